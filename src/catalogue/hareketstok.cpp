#include "catalogue/hareketstok.h"

#include "grid/grid.h"
#include "grid/griddelegate.h"
#include "grid/kolonlar.h"
#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/datapacket.h"
#include "service/errorhandler.h"
#include "service/servermethods.h"
#include "ui/ekranyardimcilari.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace zelvora {

namespace {

const QSize istenenBoyut(1857, 619);

} // namespace

Thareket_stok::Thareket_stok(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Stok Hareketleri"));
    setObjectName(QStringLiteral("hareket_stok"));

    auto *kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);

    cxGrid1DBTableView1 = new grid::Grid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    kok->addWidget(cxGrid1DBTableView1, 1);

    auto *alt = new QWidget(this);
    alt->setObjectName(QStringLiteral("Panel1"));
    auto *satir = new QHBoxLayout(alt);
    satir->setContentsMargins(8, 6, 8, 6);
    satir->addStretch(1);
    Button1 = new QPushButton(QStringLiteral("Kapat"), alt);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setMinimumSize(100, 40);
    Button1->setAutoDefault(false);
    satir->addWidget(Button1);
    kok->addWidget(alt);

    connect(Button1, &QPushButton::clicked, this, &Thareket_stok::Button1Click);
    kolonlariKur();
    yerlestir(AOwner);
}

Thareket_stok::~Thareket_stok()
{
    // The grid must let go of the table before the table goes.
    cxGrid1DBTableView1->setTable(nullptr);
}

std::unique_ptr<Thareket_stok> Thareket_stok::Ac(QWidget *AOwner, const DataPacket &_data)
{
    auto pencere = std::make_unique<Thareket_stok>(AOwner);
    // The values stay as the service sent them: no display format here.
    pencere->har.assign(_data.table());
    pencere->cxGrid1DBTableView1->setTable(&pencere->har);
    return pencere;
}

void Thareket_stok::Button1Click()
{
    reject();
}

void Thareket_stok::kolonlariKur()
{
    using grid::ColumnDef;
    // No captions of their own: each header reads its field name.
    auto kolon = [](const char *alan, bool gorunur = true) {
        return grid::Kolon(QLatin1String(alan), QString(), gorunur, 1);
    };
    auto gizli = [&](const char *alan) { return kolon(alan, false); };
    auto ozetli = [&](const char *alan, grid::Summary ozet) {
        ColumnDef k = kolon(alan);
        k.footer = ozet;
        return k;
    };

    const QList<ColumnDef> kolonlar = {
        gizli("BARKOD"),
        kolon("TARIH"),
        kolon("TURU"),
        kolon("EVRAKSERI"),
        kolon("EVRAKSIRA"),
        ozetli("MIKTAR", grid::Summary::Count),
        kolon("TLBIRIMFIYAT"),
        kolon("TLVERGI"),
        kolon("TLTUTAR"),
        gizli("INDIRIM1"),
        gizli("INDIRIM2"),
        gizli("INDIRIM3"),
        gizli("INDIRIM4"),
        gizli("INDIRIM5"),
        gizli("INDIRIM6"),
        gizli("INDIRIM7"),
        gizli("INDIRIM8"),
        kolon("TOPLAMINDIRIM"),
        kolon("MASRAF1"),
        kolon("MASRAF2"),
        gizli("TOPLAMMASRAF"),
        // Averages, not sums: a price summed over movements means nothing.
        ozetli("NETBIRIMFIYAT", grid::Summary::Average),
        ozetli("NETTLTUTAR", grid::Summary::Average),
        gizli("VADE"),
        gizli("STOKCARIKOD"),
        ozetli("KDVDAHILBIRIMFIYAT", grid::Summary::Average),
        ozetli("KDVDAHILTUTAR", grid::Summary::Average),
        gizli("SATICI"),
    };

    grid::Grid *g = cxGrid1DBTableView1;
    g->setFont(arial(13));
    g->setColumns(kolonlar);
    g->setHeaderHeight(40);
    g->setRowHeight(40);
    g->setFilterButtonsVisible(true);
    g->setFooterVisible(true);
    g->setSelectedRowStyle(grid::look::selectedRow, grid::look::selectedText);
    // The grid has no setting for the indicator's width; the table view
    // never makes its row header wider than the header allows.
    g->view()->verticalHeader()->setMaximumWidth(5);
}

void Thareket_stok::yerlestir(QWidget *owner)
{
    QWidget *anaPencere = owner ? owner->window() : nullptr;
    QScreen *ekran = anaPencere ? anaPencere->screen() : QGuiApplication::primaryScreen();
    if (!ekran) {
        resize(istenenBoyut);
        return;
    }
    // A laptop screen is narrower than the window was drawn for; it must not
    // open with its "Kapat" button off the screen.
    const QRect alan = ekran->availableGeometry();
    resize(istenenBoyut.boundedTo(alan.size()));
    const QPoint merkez = anaPencere ? anaPencere->frameGeometry().center() : alan.center();
    QRect yer(QPoint(0, 0), size());
    yer.moveCenter(merkez);
    yer.moveLeft(qBound(alan.left(), yer.left(), alan.right() - yer.width() + 1));
    yer.moveTop(qBound(alan.top(), yer.top(), alan.bottom() - yer.height() + 1));
    move(yer.topLeft());
}

void StokHareketGoster(SayfaBaglami &baglam, qint32 stokno, QWidget *owner)
{
    if (!baglam.bagc || !baglam.sbilgi)
        return;
    std::unique_ptr<Connection> baglanti = AcikKopya(*baglam.bagc, 0);
    if (!baglanti)
        return;
    DataPacket paket;
    try {
        TServerMethods1Client istemci(baglanti.get());
        paket = istemci.StokHareketVer(baglam.sbilgi->CARINO(), stokno);
    } catch (...) {
        GenelHataGoster(std::current_exception());
        return;
    }
    // Nothing more is asked of the server while the window is open.
    baglanti.reset();
    const std::unique_ptr<Thareket_stok> pencere = Thareket_stok::Ac(owner, paket);
    pencere->exec();
}

} // namespace zelvora
