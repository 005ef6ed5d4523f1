#include "account/fiyatdegistir.h"

#include "account/degistirtuslari.h"
#include "catalogue/stokayarinti.h"
#include "table/formatfloat.h"
#include "ui/ekranyardimcilari.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvora {

namespace {

// At least two integer digits, as the program shows its grand totals: a net
// of 0 reads 00,00.
const QString sonucBicimi = QStringLiteral("#,###,##00.00");
const QString hesaplanmadi = QStringLiteral("Net Fiyat:");

// The server refuses prices beyond this; the box cannot hold them either.
constexpr double enCokFiyat = 999999999.99;

} // namespace

// ---- TLKutusu

TLKutusu::TLKutusu(QWidget *parent) : QDoubleSpinBox(parent)
{
    setDecimals(2);
    setSuffix(QStringLiteral(" TL"));
    setGroupSeparatorShown(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFont(tahoma(16));
    setMinimumWidth(180);
}

bool TLKutusu::okunur(double *deger) const
{
    QString yazi = cleanText();
    yazi.remove(locale().groupSeparator());
    bool okundu = false;
    *deger = locale().toDouble(yazi.trimmed(), &okundu);
    return okundu;
}

double TLKutusu::okunanDeger() const
{
    double deger = 0;
    if (!okunur(&deger))
        return 0;
    return qBound(minimum(), deger, maximum());
}

void TLKutusu::focusOutEvent(QFocusEvent *event)
{
    // An emptied box counts as 0, and says so once left, rather than
    // quietly taking back the amount it held before.
    double deger = 0;
    if (!okunur(&deger))
        setValue(qBound(minimum(), 0.0, maximum()));
    QDoubleSpinBox::focusOutEvent(event);
}

// ---- Tfiyatdegistir

Tfiyatdegistir::Tfiyatdegistir(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fiyatdegistir"));
    setWindowTitle(QStringLiteral("Fiyat Değiştir"));
    setFixedSize(432, 246);

    auto *kok = new QVBoxLayout(this);
    auto *izgara = new QGridLayout;
    izgara->setHorizontalSpacing(12);
    auto baslik = [this](const QString &metin) {
        auto *l = new QLabel(metin, this);
        l->setFont(tahoma(13, true));
        return l;
    };

    _fiyat = new TLKutusu(this);
    _fiyat->setObjectName(QStringLiteral("_fiyat"));
    _fiyat->setRange(0, enCokFiyat);
    _iskonto = new TLKutusu(this);
    _iskonto->setObjectName(QStringLiteral("_iskonto"));
    _iskonto->setRange(0, 100);
    for (TLKutusu *kutu : {_fiyat, _iskonto})
        kutu->installEventFilter(this);

    auto sonuc = [this](const char *ad) {
        auto *l = new QLabel(hesaplanmadi, this);
        l->setObjectName(QLatin1String(ad));
        l->setFont(tahoma(15, true));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    LBLNET = sonuc("LBLNET");
    LABELKDV = sonuc("LABELKDV");

    izgara->addWidget(baslik(QStringLiteral("Fiyat:")), 0, 0);
    izgara->addWidget(_fiyat, 0, 1);
    izgara->addWidget(baslik(QStringLiteral("İndirim Oranı %:")), 1, 0);
    izgara->addWidget(_iskonto, 1, 1);
    izgara->addWidget(baslik(QStringLiteral("Net Fiyat:")), 2, 0);
    izgara->addWidget(LBLNET, 2, 1);
    izgara->addWidget(baslik(QStringLiteral("KDV Dahil Fiyat:")), 3, 0);
    izgara->addWidget(LABELKDV, 3, 1);
    izgara->setColumnStretch(1, 1);
    kok->addLayout(izgara);
    kok->addStretch();

    // Enter while typing a price must not send it.
    kok->addLayout(DegistirVazgecTuslari(this, &Button1, &Button2));
    _fiyat->setFocus();
}

Tfiyatdegistir::~Tfiyatdegistir() = default;

void Tfiyatdegistir::satirOranlari(const std::array<double, 3> &digerOranlar, double kdv)
{
    m_digerOranlar = digerOranlar;
    m_kdv = kdv;
}

void Tfiyatdegistir::NetHesapla()
{
    // Priced as the server prices the line after the change: the typed first
    // rate chained with the line's stored ones, VAT at the line's own rate.
    const std::array<double, 4> oranlar = {_iskonto->okunanDeger(), m_digerOranlar[0], m_digerOranlar[1],
                                           m_digerOranlar[2]};
    const StokTutari t = StokTutariHesapla(_fiyat->okunanDeger(), 1, oranlar, m_kdv);
    LBLNET->setText(FormatFloat(sonucBicimi, t.birimNet));
    LABELKDV->setText(FormatFloat(sonucBicimi, t.kdvdahiltutar));
}

void Tfiyatdegistir::_fiyatKeyUp()
{
    NetHesapla();
}

void Tfiyatdegistir::_iskontoKeyUp()
{
    NetHesapla();
}

double Tfiyatdegistir::fiyat() const
{
    return _fiyat->okunanDeger();
}

double Tfiyatdegistir::iskonto() const
{
    return _iskonto->okunanDeger();
}

bool Tfiyatdegistir::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _fiyat || watched == _iskonto) {
        // The result labels follow the keys; a wheel turn would change a
        // price behind them.
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() == QEvent::KeyRelease) {
            const bool sonuc = QDialog::eventFilter(watched, event);
            if (watched == _fiyat)
                _fiyatKeyUp();
            else
                _iskontoKeyUp();
            return sonuc;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zelvora
