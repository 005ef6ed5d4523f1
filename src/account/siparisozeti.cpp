/*
 * Builds the order footer as one row: a group of five read-only values (status, delivery kind,
 * cargo kind, cargo, who placed it), two read-only note boxes and a totals group, weighted 2:2:2:1
 * so the totals take a seventh of the width. The groups are given the addresses of the label
 * members and leave the labels they create there, which is how toplamlariYaz and bilgileriYaz can
 * later write into them. Either writer may be called again at any time, and each replaces what the
 * labels and boxes showed.
 */
#include "account/siparisozeti.h"

#include "account/degergrubu.h"
#include "basket/sepettoplam.h"
#include "table/formatfloat.h"
#include "wire/objects.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zelvora {

namespace {

const QString paraBicimi = QStringLiteral("#,###,##0.00");
const QString genelToplamBicimi = QStringLiteral("#,###,##00.00");

// Each note box is read-only, at least 180 pixels wide, and carries the given name as its object
// name.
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
    // No margins, so the row sits flush in whatever page embeds it.
    satir->setContentsMargins(0, 0, 0, 0);

    satir->addWidget(DegerGrubu(QStringLiteral("Sipariş Bilgileri"), "siparisbilgileri", Qt::AlignLeft,
                                {{QStringLiteral("Sipariş Durumu:"), "_sipdurun", &_sipdurun},
                                 {QStringLiteral("Teslim Cinsi:"), "_teslimcinsi", &_teslimcinsi},
                                 {QStringLiteral("Kargo Cinsi:"), "_kargocinsi", &_kargocinsi},
                                 {QStringLiteral("Kargo:"), "_kargo", &_kargo},
                                 {QStringLiteral("Veren:"), "_veren", &_veren}},
                                this),
                     2);

    // Each note column is a caption over its box, and the box takes all of the column's height.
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

    satir->addWidget(ToplamGrubu(QStringLiteral("Tutar"), "tutar",
                                 {&aratoplaml, &indiriml, &nettutarl, &vergil, &geneltoplaml}, this),
                     1);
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
    // setPlainText replaces the old text, so a second call does not keep an earlier record's
    // seller note.
    _bizim->setPlainText(dip.BizimMesaj());
    // Each appendPlainText call starts a new paragraph, so the rule, the heading and the note get
    // a line each, and the note more if it holds line breaks.
    if (saticiNotuEkle && !dip.SaticiNotu().trimmed().isEmpty()) {
        _bizim->appendPlainText(QStringLiteral("----------------------"));
        _bizim->appendPlainText(QStringLiteral("Satıcı Notu:"));
        _bizim->appendPlainText(dip.SaticiNotu());
    }
}

} // namespace zelvora
