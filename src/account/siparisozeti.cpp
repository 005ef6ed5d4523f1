#include "account/siparisozeti.h"

#include "basket/sepettoplam.h"
#include "table/formatfloat.h"
#include "wire/objects.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zelvora {

namespace {

const QString paraBicimi = QStringLiteral("#,###,##0.00");
const QString genelToplamBicimi = QStringLiteral("#,###,##00.00");

QPlainTextEdit *notKutusu(const char *ad, QWidget *parent)
{
    auto *kutu = new QPlainTextEdit(parent);
    kutu->setObjectName(QLatin1String(ad));
    kutu->setReadOnly(true);
    kutu->setMinimumWidth(180);
    // As tall as the groups beside them and no taller: the lines above get
    // every pixel the notes do not need.
    kutu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    return kutu;
}

} // namespace

TSiparisOzeti::TSiparisOzeti(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("siparisozeti"));
    auto *satir = new QHBoxLayout(this);
    satir->setContentsMargins(0, 0, 0, 0);

    auto *bilgiler = new QGroupBox(QStringLiteral("Sipariş Bilgileri"), this);
    bilgiler->setObjectName(QStringLiteral("siparisbilgileri"));
    auto *bilgiIzgara = new QGridLayout(bilgiler);
    bilgiIzgara->setContentsMargins(8, 4, 8, 4);
    bilgiIzgara->setVerticalSpacing(2);
    const QString bilgiBasliklari[] = {QStringLiteral("Sipariş Durumu:"), QStringLiteral("Teslim Cinsi:"),
                                       QStringLiteral("Kargo Cinsi:"), QStringLiteral("Kargo:"),
                                       QStringLiteral("Veren:")};
    QLabel **bilgiEtiketleri[] = {&_sipdurun, &_teslimcinsi, &_kargocinsi, &_kargo, &_veren};
    const char *bilgiAdlari[] = {"_sipdurun", "_teslimcinsi", "_kargocinsi", "_kargo", "_veren"};
    for (int i = 0; i < 5; ++i) {
        bilgiIzgara->addWidget(new QLabel(bilgiBasliklari[i], bilgiler), i, 0);
        auto *deger = new QLabel(bilgiler);
        deger->setObjectName(QLatin1String(bilgiAdlari[i]));
        deger->setMinimumWidth(160);
        deger->setTextFormat(Qt::PlainText);
        bilgiIzgara->addWidget(deger, i, 1);
        *bilgiEtiketleri[i] = deger;
    }
    bilgiIzgara->setColumnStretch(1, 1);
    satir->addWidget(bilgiler, 2);

    auto notSutunu = [this](const QString &baslik, QPlainTextEdit *kutu) {
        auto *sutun = new QVBoxLayout;
        sutun->addWidget(new QLabel(baslik, this));
        sutun->addWidget(kutu, 1);
        return sutun;
    };
    _sizin = notKutusu("_sizin", this);
    _bizim = notKutusu("_bizim", this);
    satir->addLayout(notSutunu(QStringLiteral("Mesajınız:"), _sizin), 2);
    satir->addLayout(notSutunu(QStringLiteral("Siparişi Alanın Notu:"), _bizim), 2);

    auto *tutar = new QGroupBox(QStringLiteral("Tutar"), this);
    tutar->setObjectName(QStringLiteral("tutar"));
    auto *tutarIzgara = new QGridLayout(tutar);
    tutarIzgara->setContentsMargins(8, 4, 8, 4);
    tutarIzgara->setVerticalSpacing(2);
    const QString tutarBasliklari[] = {QStringLiteral("Toplam:"), QStringLiteral("İndirim Toplam:"),
                                       QStringLiteral("Ara Toplam:"), QStringLiteral("Vergi:"),
                                       QStringLiteral("Genel Toplam:")};
    QLabel **tutarEtiketleri[] = {&aratoplaml, &indiriml, &nettutarl, &vergil, &geneltoplaml};
    const char *tutarAdlari[] = {"aratoplaml", "indiriml", "nettutarl", "vergil", "geneltoplaml"};
    for (int i = 0; i < 5; ++i) {
        tutarIzgara->addWidget(new QLabel(tutarBasliklari[i], tutar), i, 0);
        auto *deger = new QLabel(tutar);
        deger->setObjectName(QLatin1String(tutarAdlari[i]));
        deger->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for a total in the hundreds of millions without wrapping.
        deger->setMinimumWidth(deger->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99")) + 8);
        tutarIzgara->addWidget(deger, i, 1);
        *tutarEtiketleri[i] = deger;
    }
    satir->addWidget(tutar, 1);
}

TSiparisOzeti::~TSiparisOzeti() = default;

void TSiparisOzeti::toplamlariYaz(const SepetToplamlari &t)
{
    aratoplaml->setText(FormatFloat(paraBicimi, t.toplam));
    indiriml->setText(FormatFloat(paraBicimi, t.indirim));
    vergil->setText(FormatFloat(paraBicimi, t.vergi));
    nettutarl->setText(FormatFloat(paraBicimi, t.araToplam));
    geneltoplaml->setText(FormatFloat(genelToplamBicimi, t.genelToplam));
}

void TSiparisOzeti::bilgileriYaz(const TSiparisDipAyrinti &dip, bool saticiNotuEkle)
{
    _sipdurun->setText(dip.Durumu());
    _teslimcinsi->setText(dip.TeslimCinsi());
    _kargocinsi->setText(dip.KargoCinsi());
    _kargo->setText(dip.Kargo());
    _veren->setText(dip.Veren());
    _sizin->setPlainText(dip.SizinMesaj());
    _bizim->setPlainText(dip.BizimMesaj());
    if (saticiNotuEkle && !dip.SaticiNotu().trimmed().isEmpty()) {
        _bizim->appendPlainText(QStringLiteral("----------------------"));
        _bizim->appendPlainText(QStringLiteral("Satıcı Notu:"));
        _bizim->appendPlainText(dip.SaticiNotu());
    }
}

} // namespace zelvora
