/*
 * Shows one customer's record as a panel of captioned, selectable texts. The constructor makes one
 * label per value and lays them out in a two-column grid, with captions on the left aligned right.
 * doldur later fills every label from one row of a customer table, looking each field up by name.
 * A missing field, a null value or a row out of range shows as empty text, or as zero for the
 * balance.
 */
#include "representative/caribilgileri.h"

#include "table/formatfloat.h"
#include "table/table.h"
#include "ui/ekranyardimcilari.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>

namespace zelvora {

namespace {

// A field's value as plain text; a number in the user's notation, shortest
// form (a discount of 7.5 reads 7,5), not in the list's money format.
QString alanMetni(const Table &cariler, qsizetype satir, const char *alan)
{
    // Fields are looked up by name on each call; indexOf gives a negative value for an absent
    // column. A row of -1 or past the end gives empty text, with no error.
    const int kolon = cariler.indexOf(QString::fromLatin1(alan));
    if (kolon < 0 || satir < 0 || satir >= cariler.recordCount())
        return QString();
    const Column &c = cariler.column(kolon);
    if (c.isNull(satir))
        return QString();
    // Float, currency and BCD fields go through the default locale, with no group separator, in
    // the shortest form that reads back to the same double. For example, 1234.5 in a Turkish
    // locale reads 1234,5.
    if (c.kind() == FieldKind::Float || c.kind() == FieldKind::Currency || c.kind() == FieldKind::Bcd) {
        QLocale yerel;
        yerel.setNumberOptions(QLocale::OmitGroupSeparator);
        return yerel.toString(c.doubleAt(satir), 'g', QLocale::FloatingPointShortest);
    }
    // Any other kind is taken as the column's own text.
    return c.textAt(satir);
}

// Gives 0 for an absent column, a bad row or a null, so a customer without a balance shows a zero
// amount rather than empty text.
double alanSayisi(const Table &cariler, qsizetype satir, const char *alan)
{
    const int kolon = cariler.indexOf(QString::fromLatin1(alan));
    if (kolon < 0 || satir < 0 || satir >= cariler.recordCount() || cariler.column(kolon).isNull(satir))
        return 0;
    return cariler.column(kolon).doubleAt(satir);
}

} // namespace

TCariBilgileri::TCariBilgileri(QWidget *parent) : QGroupBox(QStringLiteral("Cari Bilgileri"), parent)
{
    setObjectName(QStringLiteral("cariBilgileri"));
    // The bold font is for the box title and the captions. The value labels get a regular font of
    // their own, since children take the group box's font otherwise.
    setFont(tahoma(13, true));
    setMinimumWidth(280);

    auto *izgara = new QGridLayout(this);
    izgara->setHorizontalSpacing(8);
    izgara->setVerticalSpacing(4);
    // Only the value column stretches; captions keep their natural width.
    izgara->setColumnStretch(1, 1);
    // The next free grid row, moved on by satir for each label it places.
    int sira = 0;
    auto deger = [this](const char *ad) {
        auto *etiket = new QLabel(this);
        etiket->setObjectName(QString::fromLatin1(ad));
        etiket->setFont(tahoma(13, false));
        // PlainText makes a value that looks like markup show as typed.
        etiket->setTextFormat(Qt::PlainText);
        etiket->setWordWrap(true);
        // Numbers and addresses are there to be copied into a call or a mail.
        etiket->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return etiket;
    };
    // Puts the caption in column 0 and the first label in column 1 of the current row. A second
    // label takes the next row, under the first and without a caption, as with the two address
    // lines. An empty caption leaves column 0 blank, as on the district line.
    auto satir = [&](const QString &baslik, QLabel *ilk, QLabel *ikinci = nullptr) {
        if (!baslik.isEmpty()) {
            auto *b = new QLabel(baslik, this);
            b->setAlignment(Qt::AlignRight | Qt::AlignTop);
            izgara->addWidget(b, sira, 0);
        }
        izgara->addWidget(ilk, sira++, 1);
        if (ikinci)
            izgara->addWidget(ikinci, sira++, 1);
    };
    carikod = deger("carikod");
    cariadi = deger("cariadi");
    yetkili = deger("yetkili");
    ozelkod = deger("ozelkod");
    anagrup = deger("anagrup");
    altgrup = deger("altgrup");
    adres1 = deger("adres1");
    adres2 = deger("adres2");
    ilce = deger("ilce");
    telefon1 = deger("telefon1");
    telefon2 = deger("telefon2");
    fax1 = deger("fax1");
    fax2 = deger("fax2");
    gsm = deger("gsm");
    vergi = deger("vergi");
    email = deger("email");
    bakiye = deger("bakiye");
    indirim = deger("indirim");
    vade = deger("vade");

    satir(QStringLiteral("CariKod:"), carikod);
    satir(QStringLiteral("Cari Adı:"), cariadi);
    satir(QStringLiteral("Yetkili:"), yetkili);
    satir(QStringLiteral("Özel Kod:"), ozelkod);
    satir(QStringLiteral("Ana Grup:"), anagrup);
    satir(QStringLiteral("Alt Grup:"), altgrup);
    satir(QStringLiteral("Adres:"), adres1, adres2);
    satir(QString(), ilce);
    satir(QStringLiteral("Telefon:"), telefon1, telefon2);
    satir(QStringLiteral("Fax:"), fax1, fax2);
    satir(QStringLiteral("Gsm:"), gsm);
    satir(QStringLiteral("Vergi D.:"), vergi);
    satir(QStringLiteral("E-mail:"), email);
    satir(QStringLiteral("Bakiye:"), bakiye);
    satir(QStringLiteral("İndirim %:"), indirim);
    satir(QStringLiteral("Vade (Gün):"), vade);
    // The stretch on the row after the last keeps the rows packed at the top when the box is
    // taller than its content.
    izgara->setRowStretch(sira, 1);
}

TCariBilgileri::~TCariBilgileri() = default;

// Every label is set on each call, so no value from an earlier row stays behind.
void TCariBilgileri::doldur(const Table &cariler, qsizetype satir)
{
    auto metin = [&](const char *alan) { return alanMetni(cariler, satir, alan); };
    carikod->setText(metin("CARIKOD"));
    cariadi->setText(metin("CARIADI"));
    yetkili->setText(metin("YETKILI"));
    ozelkod->setText(metin("OZELKOD"));
    anagrup->setText(metin("ANAGRUP"));
    altgrup->setText(metin("ALTGRUP"));
    adres1->setText(metin("ADRES1"));
    adres2->setText(metin("ADRES2"));
    // Two fields joined by "/"; when both are empty the label reads just "/". The same holds for
    // the tax line below.
    ilce->setText(metin("ILCE") + QLatin1Char('/') + metin("IL"));
    telefon1->setText(metin("TEL1"));
    telefon2->setText(metin("TEL2"));
    fax1->setText(metin("FAX1"));
    fax2->setText(metin("FAX2"));
    gsm->setText(metin("GSM"));
    vergi->setText(metin("VERGIDAIRESI") + QLatin1Char('/') + metin("VERGINO"));
    email->setText(metin("EMAIL"));
    // The balance is the one value in the money pattern, grouped and with two decimals, followed
    // by a space and the DURUM text. A missing TLBAKIYE is written as zero in that pattern.
    bakiye->setText(FormatFloat(QStringLiteral("#,###,##0.00"), alanSayisi(cariler, satir, "TLBAKIYE")) +
                    QLatin1Char(' ') + metin("DURUM"));
    // Discount and term go through alanMetni, so a discount of 7.5 reads 7,5 in a Turkish locale,
    // not in the money pattern.
    indirim->setText(metin("INDIRIM"));
    vade->setText(metin("VADE"));
}

} // namespace zelvora
