#include "account/bakiyedegistir.h"

#include "account/degistirtuslari.h"
#include "ui/ekranyardimcilari.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelvora {

QString BakiyeSayisi(double deger)
{
    // Fifteen significant digits and no exponent for any quantity a line
    // can have; trailing zeros of the decimals are left out.
    QLocale yerel;
    yerel.setNumberOptions(yerel.numberOptions() | QLocale::OmitGroupSeparator);
    return yerel.toString(deger, 'g', 15);
}

Tbakiyedegistir::Tbakiyedegistir(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("bakiyedegistir"));
    setWindowTitle(QStringLiteral("Bakiye Değiştir"));
    setFixedSize(545, 320);

    auto *kok = new QVBoxLayout(this);
    auto *izgara = new QGridLayout;
    izgara->setHorizontalSpacing(12);
    int satir = 0;
    auto etiketKur = [&](const QString &baslik, QLabel *&deger, const char *ad) {
        auto *b = new QLabel(baslik, this);
        b->setFont(tahoma(13, true));
        deger = new QLabel(this);
        deger->setObjectName(QLatin1String(ad));
        deger->setFont(tahoma(13));
        deger->setTextFormat(Qt::PlainText);
        deger->setTextInteractionFlags(Qt::TextSelectableByMouse);
        izgara->addWidget(b, satir, 0);
        izgara->addWidget(deger, satir, 1);
        ++satir;
        return b;
    };
    etiketKur(QStringLiteral("Barkod:"), barkod, "barkod");
    etiketKur(QStringLiteral("Açıklama:"), adi, "adi");
    etiketKur(QStringLiteral("Finish Kod:"), finishkod, "finishkod");
    etiketKur(QStringLiteral("Marka:"), marka, "marka");
    etiketKur(QStringLiteral("Model:"), model, "model");
    etiketKur(QStringLiteral("Alınan sipariş:"), alinansiparis, "alinansiparis");
    etiketKur(QStringLiteral("Teslim Edilen:"), teslimedilen, "teslimedilen");
    m_elimizdeBasligi = etiketKur(QStringLiteral("Elimizde:"), elimizde, "elimizde");
    etiketKur(QStringLiteral("Eski bakiye:"), eskibakiye, "eskibakiye");

    auto *adetBasligi = new QLabel(QStringLiteral("Yeni bakiye:"), this);
    adetBasligi->setFont(tahoma(13, true));
    adet = new QSpinBox(this);
    adet->setObjectName(QStringLiteral("adet"));
    adet->setRange(1, 1000);
    adet->setValue(1);
    adet->setFont(tahoma(16));
    adet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    adet->setMinimumWidth(120);
    adet->installEventFilter(this);
    izgara->addWidget(adetBasligi, satir, 0);
    izgara->addWidget(adet, satir, 1, Qt::AlignLeft);
    izgara->setColumnStretch(1, 1);
    kok->addLayout(izgara);
    kok->addStretch();

    // Enter belongs to the quantity box's own rule, never to a default button.
    kok->addLayout(DegistirVazgecTuslari(this, &Button1, &Button2));
    adet->setFocus();
}

Tbakiyedegistir::~Tbakiyedegistir() = default;

void Tbakiyedegistir::elimizdeGoster(bool goster)
{
    m_elimizdeBasligi->setVisible(goster);
    elimizde->setVisible(goster);
}

int Tbakiyedegistir::yeniBakiye() const
{
    // A half-typed box falls back to the last whole number it held, so the
    // answer always lies within 1..1000.
    adet->interpretText();
    return adet->value();
}

bool Tbakiyedegistir::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == adet && event->type() == QEvent::KeyPress) {
        const int tus = static_cast<QKeyEvent *>(event)->key();
        if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
            adetEnter();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tbakiyedegistir::adetEnter()
{
    // What the box reads, not the value it last held: an emptied box reads
    // nothing and must not close the dialog.
    bool okundu = false;
    const int okunan = adet->locale().toInt(adet->cleanText().trimmed(), &okundu);
    if (okundu && okunan > 0) {
        adet->interpretText();
        accept();
    }
}

} // namespace zelvora
