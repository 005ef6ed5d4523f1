#include "account/ayrintitahsilat.h"

#include "grid/grid.h"
#include "grid/kolonlar.h"
#include "service/baglantiac.h"
#include "service/belgekaydet.h"
#include "service/connection.h"
#include "service/errorhandler.h"
#include "service/servermethods.h"
#include "service/streamcopy.h"
#include "table/tablereader.h"
#include "ui/resimler.h"
#include "ui/sayfabaglami.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zelvora {

bool TahsilatYukle(const SayfaBaglami &baglam, qint32 idno, Table &TAH, qint32 &sirano)
{
    sirano = 0;
    if (!baglam.bagc)
        return true;
    const std::unique_ptr<Connection> baglanti = AcikKopya(*baglam.bagc, 1);
    if (!baglanti)
        return true;
    try {
        TServerMethods1Client istemci(baglanti.get());
        TableReader *okuyucu = istemci.Tahsilat(idno);
        const qint32 odemeNo = istemci.SanalposSiranoVer(idno);
        if (okuyucu) {
            // A reply that breaks off half way must not leave half a collection.
            Table satirlar;
            LoadFromReader(*okuyucu, satirlar);
            TAH.disableControls();
            TAH = std::move(satirlar);
            TAH.enableControls();
        }
        sirano = odemeNo;
    } catch (...) {
        GenelHataGoster(std::current_exception());
        return false;
    }
    baglanti->close();
    return true;
}

bool TahsilatGoster(const SayfaBaglami &baglam, qint32 idno, QWidget *owner)
{
    // The owner may go while the window is up (the program closing); Qt then
    // takes the window with it.
    QPointer<Tayrinti_tahsilat> pencere = new Tayrinti_tahsilat(owner);
    const auto sil = qScopeGuard([&pencere] { delete pencere.data(); });
    qint32 sirano = 0;
    if (!TahsilatYukle(baglam, idno, pencere->TAH, sirano))
        return false;
    pencere->EnIyile();
    pencere->belgeyaz->setVisible(sirano > 0);
    pencere->con = baglam.bagc;
    pencere->sirano = sirano;
    pencere->exec();
    return true;
}

QString MakbuzDosyaAdi(qint32 sirano)
{
    return QStringLiteral("sanalposodeme") + QString::number(sirano) + QStringLiteral(".pdf");
}

bool MakbuzuYazVeAc(const QString &yol, QIODevice *akis, qint64 boy)
{
    return BelgeyiYazVeAc(yol, CopyAnnouncedStream(akis, boy));
}

bool SanalPosMakbuzuAl(const Connection &con, qint32 sirano)
{
    // Last time's receipt goes first, so a failed download never leaves it
    // to be taken for this one.
    const QString yol = BelgeYolunuHazirla(MakbuzDosyaAdi(sirano));
    if (yol.isEmpty())
        return false;
    // A plain open, without the retries: the user is waiting on the button.
    const std::unique_ptr<Connection> baglanti = con.clone();
    try {
        baglanti->open();
    } catch (...) {
        GenelHataGoster(std::current_exception());
        return false;
    }
    bool yazildi = false;
    try {
        TServerMethods1Client istemci(baglanti.get());
        qint64 boy = 0;
        QIODevice *akis = istemci.SAnalPosPdfVer(sirano, boy);
        yazildi = MakbuzuYazVeAc(yol, akis, boy);
    } catch (...) {
        // A receipt that cannot be had leaves no file; there is nothing to open.
    }
    baglanti->close();
    return yazildi;
}

Tayrinti_tahsilat::Tayrinti_tahsilat(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ayrinti_tahsilat"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntı"));
    resize(1064, 529);

    auto *kok = new QVBoxLayout(this);

    m_grid = new grid::Grid(this);
    m_grid->setObjectName(QStringLiteral("cxGridDBTableView1"));
    kolonlariKur();
    m_grid->setTable(&TAH);
    m_grid->installEventFilter(this);
    kok->addWidget(m_grid, 1);

    auto *serit = new QHBoxLayout;
    belgeyaz = new QPushButton(QStringLiteral("PDF Al"), this);
    belgeyaz->setObjectName(QStringLiteral("belgeyaz"));
    belgeyaz->setVisible(false);
    Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(ExcelResmi(), QStringLiteral("Excel Kaydet"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *dugme : {belgeyaz, Button1, Button2}) {
        dugme->setMinimumSize(150, 40);
        dugme->setAutoDefault(false);
    }
    serit->addWidget(belgeyaz);
    serit->addStretch(1);
    serit->addWidget(Button1);
    serit->addWidget(Button2);
    kok->addLayout(serit);

    connect(belgeyaz, &QPushButton::clicked, this, &Tayrinti_tahsilat::belgeyazClick);
    connect(Button1, &QPushButton::clicked, this, &Tayrinti_tahsilat::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tayrinti_tahsilat::Button2Click);
}

Tayrinti_tahsilat::~Tayrinti_tahsilat()
{
    // The grid outlives `TAH` (children go after the members).
    m_grid->setTable(nullptr);
}

void Tayrinti_tahsilat::kolonlariKur()
{
    using grid::ColumnDef;
    // The server names the columns as the user reads them.
    auto gorunur = [](const QString &alan, int agirlik = 1) {
        return grid::Kolon(alan, QString(), true, agirlik);
    };
    auto sunulan = [](const QString &alan) { return grid::Kolon(alan, QString(), false, 1); };
    // Currency details of a collection in lira: never offered.
    auto kilitli = [](const QString &alan) {
        ColumnDef k = grid::Kolon(alan, QString(), false, 1);
        k.customizable = false;
        return k;
    };
    m_grid->setColumns({
        gorunur(QStringLiteral("Tarih")),
        gorunur(QStringLiteral("Türü")),
        gorunur(QStringLiteral("Cins")),
        gorunur(QStringLiteral("Vade")),
        gorunur(QStringLiteral("Tutar")),
        gorunur(QStringLiteral("Açıklama"), 3),
        sunulan(QStringLiteral("EvrakNo")),
        sunulan(QStringLiteral("Ref")),
        sunulan(QStringLiteral("Saat")),
        kilitli(QStringLiteral("Kur")),
        kilitli(QStringLiteral("KurTL")),
        kilitli(QStringLiteral("Döviz Tutar")),
    });
    m_grid->setHeaderHeight(40);
    m_grid->setRowHeight(40);
    m_grid->setFilterButtonsVisible(true);
}

void Tayrinti_tahsilat::EnIyile()
{
    TAH.disableControls();
    SayiFormatla(TAH);
    TAH.enableControls();
}

bool Tayrinti_tahsilat::eventFilter(QObject *watched, QEvent *event)
{
    // The columns share the grid's width whatever the window's size.
    if (watched == m_grid && event->type() == QEvent::Resize)
        m_grid->applyWeightedWidths();
    return QDialog::eventFilter(watched, event);
}

void Tayrinti_tahsilat::belgeyazClick()
{
    if (con && sirano > 0)
        SanalPosMakbuzuAl(*con, sirano);
}

void Tayrinti_tahsilat::Button1Click()
{
    reject();
}

void Tayrinti_tahsilat::Button2Click()
{
    m_grid->exportToExcel();
}

} // namespace zelvora
