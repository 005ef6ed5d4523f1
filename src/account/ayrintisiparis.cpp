#include "account/ayrintisiparis.h"

#include "account/siparisozeti.h"
#include "account/siparissatirkolonlari.h"
#include "basket/sepettoplam.h"
#include "grid/grid.h"
#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/errorhandler.h"
#include "service/servermethods.h"
#include "table/tablereader.h"
#include "ui/resimler.h"
#include "ui/sayfabaglami.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace zelvora {

bool SiparisAyrintisiYukle(const SayfaBaglami &baglam, Table &sepet, qint32 idno)
{
    if (!baglam.bagc || !baglam.sbilgi)
        return false;
    const std::unique_ptr<Connection> baglanti = AcikKopya(*baglam.bagc, 1);
    if (!baglanti)
        return false;
    try {
        TServerMethods1Client istemci(baglanti.get());
        TableReader *okuyucu = istemci.SiparisAyrintisi2(baglam.sbilgi->CARINO(), idno);
        if (!okuyucu)
            return false;
        // A reply that breaks off half way must not leave half an order.
        Table satirlar;
        LoadFromReader(*okuyucu, satirlar);
        SayiFormatla(satirlar);
        sepet.disableControls();
        sepet = std::move(satirlar);
        sepet.enableControls();
    } catch (...) {
        GenelHataGoster(std::current_exception());
        return false;
    }
    baglanti->close();
    return true;
}

bool SiparisDipYukle(const SayfaBaglami &baglam, TSiparisDipAyrinti &asagi, qint32 idno)
{
    if (!baglam.bagc)
        return false;
    const std::unique_ptr<Connection> baglanti = AcikKopya(*baglam.bagc, 1);
    if (!baglanti)
        return false;
    try {
        TServerMethods1Client istemci(baglanti.get());
        // The footer is asked for by the order number alone.
        const TSiparisDipAyrinti *dip = istemci.SiparisAytintisiDip(0, idno);
        if (!dip)
            return false;
        asagi.Kopyala(*dip);
    } catch (...) {
        GenelHataGoster(std::current_exception());
        return false;
    }
    baglanti->close();
    return true;
}

bool SiparisAyrintisiGoster(const SayfaBaglami &baglam, qint32 idno, QWidget *owner)
{
    // The owner may go while the window is up (the program closing); Qt then
    // takes the window with it.
    QPointer<Tayrinti_siparis> pencere = new Tayrinti_siparis(owner);
    const auto sil = qScopeGuard([&pencere] { delete pencere.data(); });
    // Without its lines the footer alone says nothing, and asking for it
    // would only repeat the connection's messages.
    if (!SiparisAyrintisiYukle(baglam, pencere->sepet, idno))
        return false;
    SiparisDipYukle(baglam, pencere->asagi, idno);
    pencere->SepetHesapla();
    pencere->exec();
    return true;
}

Tayrinti_siparis::Tayrinti_siparis(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ayrinti_siparis"));
    setWindowTitle(QStringLiteral("Sipariş Ayrıntısı"));
    // The window takes its size from the screen; on a small one the lower
    // part may squeeze rather than push the window off the screen.
    setMinimumSize(640, 400);

    auto *kok = new QVBoxLayout(this);

    m_grid = new grid::Grid(this);
    m_grid->setObjectName(QStringLiteral("cxGridDBTableView1"));
    m_grid->setColumns(SiparisSatirKolonlari());
    m_grid->setHeaderHeight(40);
    m_grid->setRowHeight(40);
    m_grid->setFilterButtonsVisible(true);
    m_grid->setFooterVisible(true);
    m_grid->setTable(&sepet);
    m_grid->installEventFilter(this);
    kok->addWidget(m_grid, 1);

    auto *alt = new QHBoxLayout;
    m_ozet = new TSiparisOzeti(this);
    alt->addWidget(m_ozet, 1);

    auto *tuslar = new QVBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(ExcelResmi(), QStringLiteral("Excel Kaydet"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *dugme : {Button1, Button2}) {
        dugme->setMinimumSize(150, 40);
        dugme->setAutoDefault(false);
        tuslar->addWidget(dugme);
    }
    tuslar->addStretch();
    alt->addLayout(tuslar);
    kok->addLayout(alt);

    connect(Button1, &QPushButton::clicked, this, &Tayrinti_siparis::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tayrinti_siparis::Button2Click);
}

Tayrinti_siparis::~Tayrinti_siparis()
{
    // The grid outlives `sepet` (children go after the members).
    m_grid->setTable(nullptr);
}

void Tayrinti_siparis::SepetHesapla()
{
    sepet.disableControls();
    const SepetToplamlari toplamlar = SiparisToplamHesapla(sepet);
    m_ozet->toplamlariYaz(toplamlar);
    sepet.enableControls();
    m_ozet->bilgileriYaz(asagi, true);
    yerlestir();
}

void Tayrinti_siparis::yerlestir()
{
    QWidget *sahip = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *ekran = sahip ? sahip->screen() : screen();
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    const QRect alan = ekran->geometry();
    const QRect kullanilabilir = ekran->availableGeometry();
    resize(alan.width() - 100, alan.height() - 150);
    // Centred on the owner from top to bottom, but never past the screen's
    // edges: the owner may stand half off it.
    const int orta = sahip ? sahip->frameGeometry().center().y() : kullanilabilir.center().y();
    const int enAlt = std::max(kullanilabilir.top(), kullanilabilir.bottom() + 1 - height());
    move(alan.left() + 50, std::clamp(orta - height() / 2, kullanilabilir.top(), enAlt));
}

bool Tayrinti_siparis::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::Resize)
        KolonGenislikAyarla();
    return QDialog::eventFilter(watched, event);
}

void Tayrinti_siparis::KolonGenislikAyarla()
{
    m_grid->applyWeightedWidths();
}

void Tayrinti_siparis::Button1Click()
{
    reject();
}

void Tayrinti_siparis::Button2Click()
{
    m_grid->exportToExcel();
}

} // namespace zelvora
