#include "server/ops/call.h"

#include "server/auth/oturumlar.h"
#include "server/auth/parola.h"
#include "server/ops/oturum.h"
#include "wire/objects.h"

#include <QDateTime>
#include <QLoggingCategory>

namespace zelvora::server {

namespace {

Q_LOGGING_CATEGORY(lcGiris, "zelvora.server.login", QtInfoMsg)

// What a stranger typed goes into the log only shortened and on one line:
// the log must not grow by what anyone sends, nor carry lines of his making.
QString gunlukIcin(const QString &metin)
{
    QString kisa = metin.left(64);
    for (QChar &c : kisa) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('?');
    }
    return metin.size() > 64 ? kisa + QStringLiteral("…") : kisa;
}

// The client compares this with its own version before anything else and
// updates itself when they differ, so it goes out even to strangers.
qint32 yayinlananSurum(const Call &call)
{
    bool ok = false;
    const int surum =
        call.db
            .scalarText(QStringLiteral("SELECT DEGER FROM AYAR WHERE ANAHTAR = ?"), {QStringLiteral("SURUM")})
            .trimmed()
            .toInt(&ok);
    return ok && surum > 0 ? surum : call.config.clientVersion;
}

// Fills the record of login `sirano`; false when the row is gone.
bool kullaniciKaydiniDoldur(Db &db, qint64 sirano, TSonucBilgisi &kayit)
{
    Statement st = db.prepare(QStringLiteral(
        "SELECT k.SIRANO, k.ADI, k.SIFRE, k.AKTIF, k.MUSTERITIPI, k.MAIL, k.CARINO, k.SATICINO, "
        "c.CARIKOD, c.CARIADI, c.SATICINO "
        "FROM KULLANICI k LEFT JOIN CARI c ON c.CARINO = k.CARINO WHERE k.SIRANO = ?"));
    st.bindAll({sirano});
    if (!st.step())
        return false;
    const int tip = int(st.int64(4));
    const bool temsilci = tip == 1 || tip == 2;
    kayit.setSirano(qint32(st.int64(0)));
    kayit.setADI(st.text(1));
    // The password never leaves the server, not even as its hash.
    kayit.setSIFRE(QString());
    kayit.setAKTIF(qint32(st.int64(3)));
    kayit.setMusteriTipi(tip);
    kayit.setKullanicimail(st.text(5));

    // A representative picks the customer after logging in; until then the
    // record carries his own name and no account.
    qint64 saticiNo = 0;
    if (temsilci) {
        saticiNo = st.isNull(7) ? 0 : st.int64(7);
        kayit.setCARINO(0);
        kayit.setcarikod(QString());
        kayit.setCariAdi(st.text(1));
    } else {
        kayit.setCARINO(st.isNull(6) ? 0 : qint32(st.int64(6)));
        kayit.setcarikod(st.text(8));
        kayit.setCariAdi(st.text(9));
        // The customer's own representative is the one who looks after him.
        saticiNo = !st.isNull(10) ? st.int64(10) : (st.isNull(7) ? 0 : st.int64(7));
    }

    kayit.setSaticiNo(qint32(saticiNo));
    if (saticiNo > 0) {
        Statement satici =
            db.prepare(QStringLiteral("SELECT SATICIADI, TELEFON, EMAIL FROM SATICI WHERE SATICINO = ?"));
        satici.bindAll({saticiNo});
        if (satici.step()) {
            kayit.setSaticiAdi(satici.text(0));
            kayit.setSaticiTelefon(satici.text(1));
            kayit.setSaticiMail(satici.text(2));
            if (temsilci && !satici.text(0).isEmpty())
                kayit.setCariAdi(satici.text(0));
        }
    }
    return true;
}

// The record of the session's own login; the workstation named is only
// written into it. Nobody learns another login's record from an id.
void BuyukGetir(Call &call)
{
    TSonucBilgisi kayit;
    kayit.setBILGISAYARID(call.text(0));
    kayit.setMusteriTipi(0);
    kayit.setVersion(yayinlananSurum(call));
    if (kullaniciKaydiniDoldur(call.db, call.kullanici, kayit))
        kayit.setVarmi(true);
    call.returnObject(&kayit);
}

// idsi, adi, sifre; out oturum. The answer keeps the record's layout and
// gives its verdict in the fields the login window reads: `Varmi` false for a
// workstation nobody is bound to, `ADI` other than the name typed for a wrong
// name or password, `AKTIF` 0 for a passive account; a key only when all is
// well. A refused login learns nothing of the account but its kind 0.
void OturumAc(Call &call)
{
    const QString idsi = call.text(0);
    const QString adi = call.text(1);
    const QString sifre = call.text(2);
    TSonucBilgisi kayit;
    kayit.setBILGISAYARID(idsi);
    kayit.setMusteriTipi(0);
    kayit.setVersion(yayinlananSurum(call));
    QString anahtar;

    qint64 sirano = istasyonKullanicisi(call.db, idsi);
    if (sirano == 0) {
        bilinmeyenIstasyonuKaydet(call.db, idsi);
        if (call.config.bindUnknownWorkstations)
            sirano = demoBayiKullanicisi(call.db);
    }
    TSonucBilgisi hesap;
    if (sirano > 0 && kullaniciKaydiniDoldur(call.db, sirano, hesap)) {
        kayit.setVarmi(true);
        const qint64 simdi = QDateTime::currentSecsSinceEpoch();
        const QStringList denemeler = oturum::denemeAnahtarlari(adi, idsi);
        bool dogru = false;
        if (const qint64 bekle = oturum::beklemeSuresi(call.db, denemeler, simdi); bekle > 0) {
            qCInfo(lcGiris) << "login of" << gunlukIcin(adi) << "from" << gunlukIcin(idsi)
                            << "turned away for" << bekle << "s more";
        } else {
            const QString ozet =
                call.db.scalarText(QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE SIRANO = ?"), {sirano});
            dogru = adi == hesap.ADI() && parolaDogru(ozet, sifre);
            if (dogru) {
                oturum::basariliGiris(call.db, denemeler);
            } else {
                qCInfo(lcGiris) << "wrong name or password for" << gunlukIcin(adi) << "from"
                                << gunlukIcin(idsi);
                oturum::hataliGiris(call.db, denemeler, simdi);
            }
        }
        if (dogru && hesap.AKTIF() == 1) {
            kayit.Kopyala(hesap);
            kayit.setBILGISAYARID(idsi);
            kayit.setVersion(yayinlananSurum(call));
            kayit.setVarmi(true);
            anahtar = oturum::baslat(call.db, sirano, simdi);
        } else if (dogru) {
            kayit.setADI(hesap.ADI());
            kayit.setAKTIF(0);
        }
    }
    kayit.setSIFRE(QString());
    call.outs = {wire::Value::text(anahtar)};
    call.returnObject(&kayit);
}

void OturumKapat(Call &call)
{
    oturum::bitir(call.db, call.oturumAnahtari);
}

} // namespace

void registerLoginOperations(Registry &r)
{
    r.insert(QStringLiteral("BuyukGetir"), &BuyukGetir);
    r.insert(QStringLiteral("OturumAc"), &OturumAc);
    r.insert(QStringLiteral("OturumKapat"), &OturumKapat);
}

} // namespace zelvora::server
