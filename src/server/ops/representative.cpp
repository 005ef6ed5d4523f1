/*
 * Serves a representative's customer board and reports. It builds customer lists filtered by
 * scope, by basket or order status and by a folded search text, along with the counts behind the
 * board buttons, order and best-seller report tables, and three PDF reports chosen by number.
 * Every query appends kapsamKosulu for alias c and binds its five placeholders as tur, tur,
 * saticiNo, tur, carino at the spot where that condition sits in the SQL, so the login's scope
 * bounds each result. Handlers read their arguments from Call by position, run the login check
 * first and answer through returnTable, returnInt, returnObject or returnStream. Amounts are
 * rounded with Yuvarla as they are summed, and report PDFs are assembled as media::ReportContent
 * rows and rendered by reportPdf.
 */
#include "server/media/pdf.h"
#include "server/ops/call.h"
#include "server/ops/carihesap.h"
#include "server/ops/oturum.h"
#include "server/ops/pricing.h"
#include "server/storage/schema.h"
#include "server/storage/turkish.h"
#include "wire/objects.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace zelvora::server {

namespace {

// ---------------------------------------------------------------- customer list

// The client's search box sends plain upper case; customer names are stored
// with Turkish letters. Folding the column the same way as the typed text in
// SQL keeps the match in the store (and portable: REPLACE and UPPER exist
// everywhere) rather than in a custom function.
QString katlanmis(const QString &kolon)
{
    static const char16_t *const harfler[][2] = {
        {u"ç", u"C"}, {u"Ç", u"C"}, {u"ğ", u"G"}, {u"Ğ", u"G"}, {u"ı", u"I"}, {u"İ", u"I"},
        {u"ö", u"O"}, {u"Ö", u"O"}, {u"ş", u"S"}, {u"Ş", u"S"}, {u"ü", u"U"}, {u"Ü", u"U"},
        {u"â", u"A"}, {u"Â", u"A"}, {u"î", u"I"}, {u"Î", u"I"}, {u"û", u"U"}, {u"Û", u"U"},
    };
    QString ifade = kolon;
    // Each pass wraps the whole expression built so far, so the first pair ends up innermost and
    // the column sits eighteen REPLACE calls deep.
    for (const auto &h : harfler) {
        ifade = QStringLiteral("REPLACE(") + ifade + QStringLiteral(", '") + QString::fromUtf16(h[0]) +
                QStringLiteral("', '") + QString::fromUtf16(h[1]) + QStringLiteral("')");
    }
    // UPPER is applied last so plain ASCII letters fold too; by then the listed Turkish letters
    // are already replaced, so the engine's case rules for them do not matter.
    return QStringLiteral("UPPER(") + ifade + QLatin1Char(')');
}

// A LIKE pattern that finds `metin` anywhere, its own % and _ taken literally.
QString icerenDesen(const QString &metin)
{
    QString desen;
    desen.reserve(metin.size() + 2);
    desen += QLatin1Char('%');
    // Backslash is escaped as well as % and _, because the query names backslash as its ESCAPE
    // character; for example 5%_a becomes %5\%\_a%.
    for (const QChar ch : metin) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            desen += QLatin1Char('\\');
        desen += ch;
    }
    desen += QLatin1Char('%');
    return desen;
}

// Which customers a list shows besides the scope: all, those with a basket,
// or those with an order in one status.
enum class Secim : qint64
{
    Hepsi = 0,
    Sepetli = 1,
    Durumlu = 2,
    // Hicbiri passes none of the 0, 1 and 2 tests in the list query, so the list comes back with
    // all its columns and no rows.
    Hicbiri = -1
};

// Built once into a function-local static. It has seventeen placeholders, bound in order as five
// status codes for the count columns, five scope values, the selection three times, the status,
// then the folded text and the pattern twice.
const QString &cariListesiSql()
{
    // The empty text in the sixth column reserves DURUM, which cariListesi fills after the query.
    static const QString sql =
        QStringLiteral(
            "SELECT c.CARINO, c.CARIKOD, c.CARIADI, COALESCE(t.SATICIADI, ''), "
            "(SELECT COALESCE(SUM(h.BORC - h.ALACAK), 0) FROM CARIHAREKET h WHERE h.CARINO = c.CARINO), '', "
            "c.OZELKOD, c.KOD1, c.KOD2, c.KOD3, c.KOD4, c.KOD5, c.TEL1, c.TEL2, c.ILCE, c.IL, c.GSM, "
            "(SELECT COUNT(*) FROM SEPET s WHERE s.CARINO = c.CARINO), "
            "c.YETKILI, c.INDIRIM, c.VADE, c.VADEKONTROLGUN, c.VADEKONTROLAY, c.VERGIDAIRESI, c.VERGINO, "
            "c.ADRES1, c.ADRES2, c.ANAGRUP, c.ALTGRUP, c.FAX1, c.FAX2, c.EMAIL, "
            "(SELECT COUNT(*) FROM SIPARIS o WHERE o.CARINO = c.CARINO AND o.DURUMKODU = ?), "
            "(SELECT COUNT(*) FROM SIPARIS o WHERE o.CARINO = c.CARINO AND o.DURUMKODU = ?), "
            "(SELECT COUNT(*) FROM SIPARIS o WHERE o.CARINO = c.CARINO AND o.DURUMKODU = ?), "
            "(SELECT COUNT(*) FROM SIPARIS o WHERE o.CARINO = c.CARINO AND o.DURUMKODU = ?), "
            "(SELECT COUNT(*) FROM SIPARIS o WHERE o.CARINO = c.CARINO AND o.DURUMKODU = ?) "
            "FROM CARI c LEFT JOIN SATICI t ON t.SATICINO = c.SATICINO WHERE ") +
        kapsamKosulu(QStringLiteral("c")) +
        QStringLiteral(" AND (? = 0 OR (? = 1 AND EXISTS (SELECT 1 FROM SEPET s WHERE s.CARINO = c.CARINO)) "
                       "OR (? = 2 AND EXISTS (SELECT 1 FROM SIPARIS o WHERE o.CARINO = c.CARINO "
                       "AND o.DURUMKODU = ?))) "
                       "AND (? = '' OR ") +
        katlanmis(QStringLiteral("c.CARIKOD")) + QStringLiteral(" LIKE ? ESCAPE '\\' OR ") +
        katlanmis(QStringLiteral("c.CARIADI")) +
        // TURKCE: the Turkish alphabetical order every connection registers
        // (storage/db.h); ÇELİK comes after CAN, not after YÜKSEL.
        QStringLiteral(" LIKE ? ESCAPE '\\') ORDER BY c.CARIADI COLLATE TURKCE, c.CARINO");
    return sql;
}

// Gives the integer that the queries compare with DURUMKODU, so a status can be bound as a
// parameter.
qint64 kod(SiparisDurumu d)
{
    return qint64(d);
}

// TLBAKIYE is the size of the balance and DURUM the side it is on, as the
// details panel shows them together: "1.234,56 Borçlu".
Table cariListesi(Db &db, const Kapsam &kapsam, Secim secim, qint64 durum, const QString &aranan)
{
    // The search text is trimmed and folded the same way as the columns; when the folded text is
    // empty, the ? = '' test lets every customer in scope through.
    const QString katli = foldSearchText(aranan.trimmed());
    const QString desen = icerenDesen(katli);
    // The raw Secim value is bound three times, once for each branch of the selection test.
    const qint64 tur = kapsam.tur, s = qint64(secim);
    Table t = db.query(
        cariListesiSql(),
        QStringLiteral(
            "CARINO:i, CARIKOD:s25, CARIADI:s100, SATICISI:s50, TLBAKIYE:f, DURUM:s10, OZELKOD:s50, "
            "KOD1:s50, KOD2:s50, KOD3:s50, KOD4:s50, KOD5:s50, TEL1:s30, TEL2:s30, ILCE:s50, IL:s50, "
            "GSM:s30, SEPET:i, YETKILI:s100, INDIRIM:f, VADE:i, VADEKONTROLGUN:i, VADEKONTROLAY:i, "
            "VERGIDAIRESI:s50, VERGINO:s30, ADRES1:s100, ADRES2:s100, ANAGRUP:s50, ALTGRUP:s50, "
            "FAX1:s30, FAX2:s30, EMAIL:s100, ALINDI:i, ONAYLANDI:i, GORULDU:i, HAZIRLANDI:i, "
            "PARCALIHAZIRLANDI:i"),
        {kod(SiparisDurumu::Alindi), kod(SiparisDurumu::Onaylandi), kod(SiparisDurumu::Goruldu),
         kod(SiparisDurumu::Hazirlandi), kod(SiparisDurumu::ParcaliHazirlandi), tur, tur, kapsam.saticiNo,
         tur, kapsam.carino, s, s, s, durum, katli, desen, desen});
    // Columns 4 and 5 are TLBAKIYE and DURUM; the SQL sums debit minus credit, so a positive
    // balance means the customer owes.
    Column &bakiye = t.column(4);
    Column &yon = t.column(5);
    for (qsizetype row = 0; row < t.recordCount(); ++row) {
        // The sign is tested on the rounded value, and only the size is kept in TLBAKIYE; for
        // example -150.5 becomes 150.5 with Alacaklı, and a zero balance gets an empty DURUM.
        const double b = Yuvarla(bakiye.doubleAt(row));
        bakiye.setDouble(row, std::abs(b));
        yon.setText(row, b > 0 ? QStringLiteral("Borçlu") : b < 0 ? QStringLiteral("Alacaklı") : QString());
    }
    return t;
}

Kapsam temsilciKapsami(Call &call, int girisSirasi)
{
    // The record must be there, though what it says of its sender is not read.
    call.login(girisSirasi);
    // Runs the login step on argument girisSirasi before reading the scope, then narrows it with
    // yalnizTemsilci; all the board lists and counts use this narrowed scope.
    return call.kapsam().yalnizTemsilci();
}

void CariAra(Call &call)
{
    const Kapsam kapsam = temsilciKapsami(call, 0);
    // Argument 1 is the search text; the list shows every customer in scope whose code or name
    // contains it.
    call.returnTable(cariListesi(call.db, kapsam, Secim::Hepsi, 0, call.text(1)));
}

// n is the board button: 1 the basket, 2..7 the order statuses in the order
// of SiparisDurumu, whose codes are the button numbers less one.
void CariSepetVer(Call &call)
{
    const Kapsam kapsam = temsilciKapsami(call, 0);
    const int n = call.int32(1);
    Secim secim = Secim::Hicbiri;
    qint64 durum = 0;
    // Example: n = 3 gives Durumlu with status code 2, while n = 0 or any n above
    // siparisDurumuSayisi + 1 leaves Hicbiri and an empty list.
    if (n == 1) {
        secim = Secim::Sepetli;
    } else if (n >= 2 && n <= siparisDurumuSayisi + 1) {
        secim = Secim::Durumlu;
        durum = n - 1;
    }
    // No search text is passed, so only the selection narrows the scope.
    call.returnTable(cariListesi(call.db, kapsam, secim, durum, QString()));
}

void SepetSayisi(Call &call)
{
    const Kapsam k = temsilciKapsami(call, 0);
    const qint64 tur = k.tur;
    // Counts customers in scope that have at least one basket row, not the basket rows themselves.
    call.returnInt(qint32(call.db.scalarInt(
        QStringLiteral("SELECT COUNT(*) FROM CARI c WHERE ") + kapsamKosulu(QStringLiteral("c")) +
            QStringLiteral(" AND EXISTS (SELECT 1 FROM SEPET s WHERE s.CARINO = c.CARINO)"),
        {tur, tur, k.saticiNo, tur, k.carino}, 0)));
}

void TusSonuclariVer(Call &call)
{
    const Kapsam k = temsilciKapsami(call, 0);
    const qint64 tur = k.tur;
    // One grouped pass returns the count for every status at once, rather than one query per
    // button.
    Statement st =
        call.db.prepare(QStringLiteral("SELECT o.DURUMKODU, COUNT(*) FROM SIPARIS o "
                                       "JOIN CARI c ON c.CARINO = o.CARINO WHERE ") +
                        kapsamKosulu(QStringLiteral("c")) + QStringLiteral(" GROUP BY o.DURUMKODU"));
    st.bindAll({tur, tur, k.saticiNo, tur, k.carino});
    // A status with no orders gets no setter call, so its field keeps whatever TTusSonuclari
    // starts with; a DURUMKODU outside the listed cases is skipped by the switch.
    TTusSonuclari sonuc;
    while (st.step()) {
        const auto sayi = qint32(st.int64(1));
        switch (SiparisDurumu(st.int64(0))) {
        case SiparisDurumu::Alindi:
            sonuc.setAlindi(sayi);
            break;
        case SiparisDurumu::Onaylandi:
            sonuc.setOnaylandi(sayi);
            break;
        case SiparisDurumu::Goruldu:
            sonuc.setGoruldu(sayi);
            break;
        case SiparisDurumu::ParcaliHazirlandi:
            sonuc.setParcaliHazirlandi(sayi);
            break;
        case SiparisDurumu::Hazirlandi:
            sonuc.setHazirlandi(sayi);
            break;
        case SiparisDurumu::SevkEdildi:
            sonuc.setSevkEdildi(sayi);
            break;
        }
    }
    call.returnObject(&sonuc);
}

// ---------------------------------------------------------------- report lists

// Orders of the customers the login may see, grouped by the representative
// the order belongs to. TUTAR is what the customer pays: net plus VAT.
void RaporAlinanSiparisler(Call &call)
{
    call.login(0);
    // Unlike the board handlers, the reports use call.kapsam() as it is, without yalnizTemsilci.
    const Kapsam k = call.kapsam();
    // Arguments 1 and 2 give the range; the query keeps TARIH >= bas and TARIH < son, so son is an
    // exclusive end.
    const GunAraligi aralik = gunAraligi(call.real(1), call.real(2));
    const qint64 tur = k.tur;
    // The representative comes from the order's own SATICINO when it is set, otherwise from the
    // customer's; the trailing 0.0 reserves the TUTAR column.
    Table t = call.db.query(
        QStringLiteral(
            "SELECT COALESCE(t.SATICIADI, ''), o.IDNO, o.CARINO, o.TARIH, o.KUR, o.KURTL, o.VERENIDNO, "
            "COALESCE(kc.ADI, ''), COALESCE(tc.ADI, ''), o.VEREN, c.CARIKOD, c.CARIADI, o.DURUM, "
            "COALESCE(kf.ADI, ''), "
            "(SELECT COALESCE(SUM(l.VERGITUTARI), 0) FROM SIPARISSATIR l WHERE l.IDNO = o.IDNO), "
            "(SELECT COALESCE(SUM(l.NETTUTAR), 0) FROM SIPARISSATIR l WHERE l.IDNO = o.IDNO), 0.0 "
            "FROM SIPARIS o JOIN CARI c ON c.CARINO = o.CARINO "
            "LEFT JOIN SATICI t ON t.SATICINO = COALESCE(o.SATICINO, c.SATICINO) "
            "LEFT JOIN KARGOCINSI kc ON kc.KARGOID = o.KARGOID "
            "LEFT JOIN TESLIMCINSI tc ON tc.TESLIMID = o.TESLIMID "
            "LEFT JOIN KARGOFIRMA kf ON kf.SIRANO = o.KARGOFIRMANO WHERE ") +
            kapsamKosulu(QStringLiteral("c")) +
            QStringLiteral(" AND o.TARIH >= ? AND o.TARIH < ? ORDER BY COALESCE(t.SATICIADI, '') COLLATE "
                           "TURKCE, o.TARIH, o.IDNO"),
        QStringLiteral("SATICIADI:s50, IDNO:f, CARINO:i, TARIH:d, KUR:s5, KURTL:f, VERENIDNO:i, KARGO:s50, "
                       "TESLIM:s50, VEREN:s50, CARIKOD:s25, CARIADI:s100, DURUM:s100, KARGOADI:s50, VERGI:f, "
                       "NETTUTAR:f, TUTAR:f"),
        {tur, tur, k.saticiNo, tur, k.carino, aralik.bas, aralik.son});
    // Columns 14 to 16 are VERGI, NETTUTAR and TUTAR; TUTAR is added from the already rounded
    // parts, so it equals the two figures shown beside it.
    Column &vergi = t.column(14), &net = t.column(15), &tutar = t.column(16);
    for (qsizetype row = 0; row < t.recordCount(); ++row) {
        vergi.setDouble(row, Yuvarla(vergi.doubleAt(row)));
        net.setDouble(row, Yuvarla(net.doubleAt(row)));
        tutar.setDouble(row, Yuvarla(net.doubleAt(row) + vergi.doubleAt(row)));
    }
    call.returnTable(std::move(t));
}

// What was invoiced to the customers the login may see; returns count
// against the sale. KOD is the maker's code (BARKOD is ours).
void RaporEnCokSatilanStoklar(Call &call)
{
    call.login(0);
    const Kapsam k = call.kapsam();
    const GunAraligi aralik = gunAraligi(call.real(1), call.real(2));
    const qint64 tur = k.tur;
    // Bound three times, once per SUM, so that lines of invoices whose TURU contains İade count as
    // negative; 10 sold and 3 returned give MIKTAR 7.
    const QString iade = QStringLiteral("%İade%");
    // Grouping by STOKNO keeps two stocks apart even when they share a barcode; ORDER BY 5 puts
    // the largest net quantity first, with ties ordered by barcode.
    Table t = call.db.query(
        QStringLiteral("SELECT k.BARKOD, k.URETICIKODU, k.ADI, k.DEPARTMAN, "
                       "SUM(s.STOKHAR_MIKTAR * CASE WHEN f.TURU LIKE ? THEN -1 ELSE 1 END), "
                       "SUM(s.STOKHAR_NETTLTUTAR * CASE WHEN f.TURU LIKE ? THEN -1 ELSE 1 END), "
                       "SUM(s.STOKHAR_TLVERGI * CASE WHEN f.TURU LIKE ? THEN -1 ELSE 1 END), 0.0 "
                       "FROM FATURASATIR s JOIN FATURA f ON f.IDNO = s.IDNO "
                       "JOIN CARI c ON c.CARINO = f.CARINO JOIN STOK k ON k.STOKNO = s.STOKNO WHERE ") +
            kapsamKosulu(QStringLiteral("c")) +
            QStringLiteral(" AND f.TARIH >= ? AND f.TARIH < ? "
                           "GROUP BY k.STOKNO, k.BARKOD, k.URETICIKODU, k.ADI, k.DEPARTMAN "
                           "ORDER BY 5 DESC, k.BARKOD COLLATE TURKCE"),
        QStringLiteral(
            "BARKOD:s50, KOD:s50, ADI:s100, DEPARTMAN:s50, MIKTAR:f, NETTUTAR:f, TLVERGI:f, TUTAR:f"),
        {iade, iade, iade, tur, tur, k.saticiNo, tur, k.carino, aralik.bas, aralik.son});
    // Columns 5 to 7 are NETTUTAR, TLVERGI and TUTAR, rounded the same way as the order report, so
    // TUTAR is the sum of the two rounded parts.
    Column &net = t.column(5), &vergi = t.column(6), &tutar = t.column(7);
    for (qsizetype row = 0; row < t.recordCount(); ++row) {
        net.setDouble(row, Yuvarla(net.doubleAt(row)));
        vergi.setDouble(row, Yuvarla(vergi.doubleAt(row)));
        tutar.setDouble(row, Yuvarla(net.doubleAt(row) + vergi.doubleAt(row)));
    }
    call.returnTable(std::move(t));
}

// ---------------------------------------------------------------- printed reports

QString gunMetni(double oleTarih)
{
    // Takes an OLE day number; zero or a negative value means no date and prints an empty cell.
    return oleTarih > 0 ? oleGunu(oleTarih).toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString tutarHucresi(double tutar)
{
    // Zero amounts print blank, so a movement row shows only its debit side or its credit side.
    return tutar != 0 ? tutarMetni(tutar) : QString();
}

struct CariBaslik
{
    // Holds the code, name and representative name printed at the top of a one-customer report.
    QString kod, adi, satici;
};

// The customer's heading, when the report's login may see him.
bool cariBasligi(Db &db, const Kapsam &k, qint64 carino, CariBaslik &b)
{
    const qint64 tur = k.tur;
    Statement st =
        db.prepare(QStringLiteral("SELECT c.CARIKOD, c.CARIADI, COALESCE(t.SATICIADI, '') FROM CARI c "
                                  "LEFT JOIN SATICI t ON t.SATICINO = c.SATICINO WHERE c.CARINO = ? AND ") +
                   kapsamKosulu(QStringLiteral("c")));
    st.bindAll({carino, tur, tur, k.saticiNo, tur, k.carino});
    if (!st.step())
        return false;
    b.kod = st.text(0);
    b.adi = st.text(1);
    b.satici = st.text(2);
    return true;
}

// "." stands for every representative; anything else names one.
QString temsilciSecimi(const QString &saticiadi)
{
    // Trimmed first, so a dot with blanks around it also means every representative; an empty name
    // stays empty, and callers treat that the same as the dot.
    const QString s = saticiadi.trimmed();
    return s == QStringLiteral(".") ? QString() : s;
}

// Only this many of the latest movements are listed; earlier ones are folded into one carry-over
// row.
constexpr int sonHareketSayisi = 30;

// A debit due on the report's own day is not late yet.
bool vadesiGecti(const AcikKalem &a, const GunAraligi &aralik)
{
    return a.vadeTarihi < aralik.son - 1;
}

// The account as of one day: what it owes, the latest movements with the
// balance they ran up, and the debits still open, by due date.
QByteArray cariOzeti(Call &call, const Kapsam &k, qint64 carino, const QString &saticiadi,
                     const GunAraligi &aralik)
{
    CariBaslik b;
    // An empty byte array is returned when the customer is not visible, and RaporGetir sends it on
    // unchanged.
    if (!cariBasligi(call.db, k, carino, b))
        return {};

    struct Hareket
    {
        double tarih, vade, borc, alacak;
        QString tur, evrak;
    };
    QList<Hareket> hareketler;
    // Reads every movement before the exclusive end, ordered by TARIH with SIRANO breaking ties,
    // and the running balance follows that order.
    Statement st = call.db.prepare(QStringLiteral("SELECT TARIH, VADETARIHI, TURADI, EVRAK, BORC, ALACAK "
                                                  "FROM CARIHAREKET WHERE CARINO = ? AND TARIH < ? "
                                                  "ORDER BY TARIH, SIRANO"));
    st.bindAll({carino, aralik.son});
    while (st.step())
        hareketler.append({st.real(0), st.real(1), st.real(4), st.real(5), st.text(2), st.text(3)});

    media::ReportContent content;
    content.title = QStringLiteral("Cari Özeti");
    content.customerCode = b.kod;
    content.customerName = b.adi;
    // A chosen representative name is printed as typed, trimmed; with none chosen, the customer's
    // own representative is printed.
    content.representative = temsilciSecimi(saticiadi).isEmpty() ? b.satici : saticiadi.trimmed();
    content.to = aralik.sonGun();
    content.generatedAt = QDateTime::currentDateTime();
    content.columns = {QStringLiteral("Tarih"), QStringLiteral("Tür"),  QStringLiteral("Evrak No"),
                       QStringLiteral("Vade"),  QStringLiteral("Borç"), QStringLiteral("Alacak"),
                       QStringLiteral("Bakiye")};

    double bakiye = 0, toplamBorc = 0, toplamAlacak = 0;
    // Example: 45 movements give ilk = 15, so movements 0 to 14 still count toward the balance and
    // totals, a carry-over row shows the balance after them, and the last 30 rows follow. With 30
    // or fewer movements ilk is 0 and there is no carry-over row.
    const qsizetype ilk = std::max<qsizetype>(0, hareketler.size() - sonHareketSayisi);
    for (qsizetype i = 0; i < hareketler.size(); ++i) {
        const Hareket &h = hareketler[i];
        if (i == ilk && ilk > 0)
            content.rows.append({QString(), QStringLiteral("Önceki hareketlerden devir"), QString(),
                                 QString(), QString(), QString(), tutarMetni(bakiye)});
        // Each step is rounded, so rounding differences do not build up over many movements.
        bakiye = Yuvarla(bakiye + h.borc - h.alacak);
        toplamBorc = Yuvarla(toplamBorc + h.borc);
        toplamAlacak = Yuvarla(toplamAlacak + h.alacak);
        if (i >= ilk)
            content.rows.append({gunMetni(h.tarih), h.tur, h.evrak, gunMetni(h.vade), tutarHucresi(h.borc),
                                 tutarHucresi(h.alacak), tutarMetni(bakiye)});
    }
    // The totals cover every movement before the end, including those that appear only through the
    // carry-over row.
    content.rows.append({QString(), QStringLiteral("Toplam / Bakiye"), QString(), QString(),
                         tutarMetni(toplamBorc), tutarMetni(toplamAlacak), tutarMetni(bakiye)});

    // Open debits are taken as of the same exclusive end; an empty row and a heading separate them
    // from the movements.
    const QList<AcikKalem> acik = acikKalemler(call.db, carino, aralik.son);
    if (!acik.isEmpty()) {
        content.rows.append(QStringList{});
        content.rows.append({QString(), QStringLiteral("Açık kalemler (vadesine göre)")});
        QList<AcikKalem> vadeSirali = acik;
        // stable_sort keeps acikKalemler's order among equal due dates, and kalan runs as a
        // cumulative sum in that sorted order.
        std::stable_sort(vadeSirali.begin(), vadeSirali.end(),
                         [](const AcikKalem &a, const AcikKalem &c) { return a.vadeTarihi < c.vadeTarihi; });
        double kalan = 0;
        for (const AcikKalem &a : vadeSirali) {
            kalan = Yuvarla(kalan + a.kalan);
            const QString tur =
                vadesiGecti(a, aralik) ? a.turAdi + QStringLiteral(" (vadesi geçti)") : a.turAdi;
            content.rows.append({gunMetni(a.tarih), tur, a.evrak, gunMetni(a.vadeTarihi), tutarMetni(a.kalan),
                                 QString(), tutarMetni(kalan)});
        }
    }
    return media::reportPdf(content);
}

// Every customer's open debits as of one day, split into past due and not
// yet due, the most overdue first.
QByteArray topluAlacakVadeleri(Call &call, const Kapsam &k, const QString &saticiadi,
                               const GunAraligi &aralik)
{
    const QString temsilci = temsilciSecimi(saticiadi);
    const qint64 tur = k.tur;
    Statement st = call.db.prepare(
        QStringLiteral("SELECT c.CARINO, c.CARIKOD, c.CARIADI, COALESCE(t.SATICIADI, '') FROM CARI c "
                       "LEFT JOIN SATICI t ON t.SATICINO = c.SATICINO WHERE ") +
        kapsamKosulu(QStringLiteral("c")) +
        QStringLiteral(" AND (? = '' OR c.SATICINO IN (SELECT SATICINO FROM SATICI WHERE SATICIADI = ?) "
                       "OR c.SATICINO IN (SELECT SATICINO FROM KULLANICI WHERE ADI = ? "
                       "AND MUSTERITIPI IN (1, 2))) ORDER BY c.CARIKOD COLLATE TURKCE"));
    // The scope values come first, then the representative name twice, then its upper-case form
    // for KULLANICI.ADI. An empty name lets every customer in scope through; otherwise a customer
    // is kept when its SATICINO belongs to that SATICI name or to a login of type 1 or 2 with that
    // name.
    st.bindAll({tur, tur, k.saticiNo, tur, k.carino, temsilci, temsilci, temsilci.toUpper()});
    struct Satir
    {
        QString kod, adi, satici;
        // enEskiVade stays 0 while nothing is past due, and 0 acts as the no-date value both for
        // the minimum and for the printed cell.
        double gecmis = 0, gelecek = 0, enEskiVade = 0;
    };
    std::vector<Satir> satirlar;
    while (st.step()) {
        Satir s{st.text(1), st.text(2), st.text(3)};
        // One acikKalemler query runs per customer, and vadesiGecti puts each debit into either
        // the past-due or the not-yet-due sum.
        for (const AcikKalem &a : acikKalemler(call.db, st.int64(0), aralik.son)) {
            if (vadesiGecti(a, aralik)) {
                s.gecmis = Yuvarla(s.gecmis + a.kalan);
                if (s.enEskiVade == 0 || a.vadeTarihi < s.enEskiVade)
                    s.enEskiVade = a.vadeTarihi;
            } else {
                s.gelecek = Yuvarla(s.gelecek + a.kalan);
            }
        }
        // Customers with nothing positive in either sum are left off the report.
        if (s.gecmis > 0 || s.gelecek > 0)
            satirlar.push_back(std::move(s));
    }
    // The most past-due customers come first; stable_sort keeps CARIKOD order among equal amounts,
    // such as all customers with nothing past due.
    std::stable_sort(satirlar.begin(), satirlar.end(),
                     [](const Satir &a, const Satir &b) { return a.gecmis > b.gecmis; });

    media::ReportContent content;
    content.title = QStringLiteral("Cari Toplu Alacak Vadeleri");
    content.customerName = QStringLiteral("Tüm cariler");
    // A representative sends his login name; the page shows his full name.
    content.representative =
        temsilci.isEmpty()
            ? QStringLiteral("Tüm temsilciler")
            : call.db.scalarText(
                  QStringLiteral("SELECT SATICIADI FROM SATICI WHERE SATICIADI = ? OR SATICINO IN "
                                 "(SELECT SATICINO FROM KULLANICI WHERE ADI = ? "
                                 "AND MUSTERITIPI IN (1, 2)) ORDER BY SATICINO LIMIT 1"),
                  {temsilci, temsilci.toUpper()}, temsilci);
    content.to = aralik.sonGun();
    content.generatedAt = QDateTime::currentDateTime();
    content.columns = {QStringLiteral("Cari Kod"),        QStringLiteral("Cari Adı"),
                       QStringLiteral("Temsilci"),        QStringLiteral("Vadesi Geçen"),
                       QStringLiteral("Vadesi Gelmeyen"), QStringLiteral("Toplam Alacak"),
                       QStringLiteral("En Eski Vade"),    QStringLiteral("Gecikme (Gün)")};
    double gecmis = 0, gelecek = 0;
    for (const Satir &s : satirlar) {
        gecmis = Yuvarla(gecmis + s.gecmis);
        gelecek = Yuvarla(gelecek + s.gelecek);
        // Days late are counted from son - 1 to the oldest past-due date with its time of day
        // dropped; son - 1 = 45000 and a due date of 44990.5 give 10. A negative result prints as
        // 0.
        const qint64 gecikme = s.enEskiVade > 0 ? qint64(aralik.son - 1 - std::floor(s.enEskiVade)) : 0;
        content.rows.append({s.kod, s.adi, s.satici, tutarMetni(s.gecmis), tutarMetni(s.gelecek),
                             tutarMetni(s.gecmis + s.gelecek), gunMetni(s.enEskiVade),
                             s.enEskiVade > 0 ? QString::number(std::max<qint64>(0, gecikme)) : QString()});
    }
    // The TOPLAM row is added only when at least one customer is listed.
    if (!satirlar.empty()) {
        content.rows.append({QString(), QStringLiteral("TOPLAM"), QString(), tutarMetni(gecmis),
                             tutarMetni(gelecek), tutarMetni(gecmis + gelecek), QString(), QString()});
    }
    return media::reportPdf(content);
}

QString ayAdi(int yil, int ay)
{
    static const char *const aylar[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                        "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    // The month is clamped to 1..12 before indexing, so an out-of-range month prints as Ocak or
    // Aralık instead of reading past the table.
    return QString::fromUtf8(aylar[std::clamp(ay, 1, 12) - 1]) + QLatin1Char(' ') + QString::number(yil);
}

// Sales and returns of one customer month by month, per representative.
QByteArray alisSatisTablosu(Call &call, const Kapsam &k, qint64 carino, const QString &saticiadi,
                            const GunAraligi &aralik)
{
    CariBaslik b;
    // The scope check happens here, so the invoice query below filters only by CARINO and the
    // range.
    if (!cariBasligi(call.db, k, carino, b))
        return {};

    // Holds, per month and representative, the invoice count, sales and returns before VAT, and
    // the VAT with returns subtracted.
    struct Toplam
    {
        int fatura = 0;
        double satis = 0, iade = 0, vergi = 0;
    };
    // Months come out in order, and within a month the representatives in
    // Turkish alphabetical order.
    struct AySirasi
    {
        // Year and month compare as numbers, and only when both are equal does compareTurkish
        // decide by name; names that compareTurkish calls equal share one map entry.
        bool operator()(const std::tuple<int, int, QString> &x, const std::tuple<int, int, QString> &y) const
        {
            if (std::get<0>(x) != std::get<0>(y) || std::get<1>(x) != std::get<1>(y))
                return std::tie(std::get<0>(x), std::get<1>(x)) < std::tie(std::get<0>(y), std::get<1>(y));
            return compareTurkish(std::get<2>(x), std::get<2>(y)) < 0;
        }
    };
    std::map<std::tuple<int, int, QString>, Toplam, AySirasi> aylar;
    // The net and VAT come from FATURAALT when it has them, otherwise from the sum of the invoice
    // lines, and otherwise 0.
    Statement st = call.db.prepare(QStringLiteral(
        "SELECT f.TARIH, f.TURU, COALESCE(t.SATICIADI, ''), "
        "COALESCE(a.MATRAH, (SELECT SUM(s.STOKHAR_NETTLTUTAR) FROM FATURASATIR s WHERE s.IDNO = f.IDNO), 0), "
        "COALESCE(a.KDVTUTAR, (SELECT SUM(s.STOKHAR_TLVERGI) FROM FATURASATIR s WHERE s.IDNO = f.IDNO), 0) "
        "FROM FATURA f LEFT JOIN FATURAALT a ON a.IDNO = f.IDNO LEFT JOIN SATICI t ON t.SATICINO = "
        "f.SATICINO "
        "WHERE f.CARINO = ? AND f.TARIH >= ? AND f.TARIH < ? ORDER BY f.TARIH"));
    st.bindAll({carino, aralik.bas, aralik.son});
    while (st.step()) {
        const QDate gun = oleGunu(st.real(0));
        // operator[] creates a zeroed Toplam the first time a month and representative pair
        // appears.
        Toplam &t = aylar[{gun.year(), gun.month(), st.text(2)}];
        // An invoice whose TURU contains İade goes to iade and has its VAT subtracted; 1000 sold
        // with 180 VAT and 200 returned with 36 VAT give net 800 and VAT 144.
        const bool iade = st.text(1).contains(QStringLiteral("İade"));
        ++t.fatura;
        (iade ? t.iade : t.satis) += st.real(3);
        t.vergi += iade ? -st.real(4) : st.real(4);
    }

    media::ReportContent content;
    content.title = QStringLiteral("Cari Alış Satış Tablosu");
    content.customerCode = b.kod;
    content.customerName = b.adi;
    content.representative = temsilciSecimi(saticiadi).isEmpty() ? b.satici : saticiadi.trimmed();
    content.from = aralik.ilkGun();
    content.to = aralik.sonGun();
    content.generatedAt = QDateTime::currentDateTime();
    content.columns = {QStringLiteral("Ay"),    QStringLiteral("Temsilci"), QStringLiteral("Fatura"),
                       QStringLiteral("Satış"), QStringLiteral("İade"),     QStringLiteral("Net Satış"),
                       QStringLiteral("KDV"),   QStringLiteral("KDV Dahil")};
    Toplam genel;
    for (const auto &[anahtar, t] : aylar) {
        // Each row's net and VAT are rounded for display, and the grand VAT adds the rounded row
        // VAT, so the TOPLAM row agrees with the rows above it.
        const double net = Yuvarla(t.satis - t.iade), vergi = Yuvarla(t.vergi);
        content.rows.append({ayAdi(std::get<0>(anahtar), std::get<1>(anahtar)), std::get<2>(anahtar),
                             QString::number(t.fatura), tutarMetni(t.satis), tutarMetni(t.iade),
                             tutarMetni(net), tutarMetni(vergi), tutarMetni(net + vergi)});
        genel.fatura += t.fatura;
        genel.satis = Yuvarla(genel.satis + t.satis);
        genel.iade = Yuvarla(genel.iade + t.iade);
        genel.vergi = Yuvarla(genel.vergi + vergi);
    }
    const double net = Yuvarla(genel.satis - genel.iade);
    content.rows.append({QStringLiteral("TOPLAM"), QString(), QString::number(genel.fatura),
                         tutarMetni(genel.satis), tutarMetni(genel.iade), tutarMetni(net),
                         tutarMetni(genel.vergi), tutarMetni(net + genel.vergi)});
    return media::reportPdf(content);
}

// The reports of the customer selection menu. The session's login bounds
// which customers any report may cover; `idno` (the login the client names)
// must be that login, whatever else is sent.
void RaporGetir(Call &call)
{
    // Positional arguments: 0 is the report number, 2 the login the client names, 3 the customer
    // (0 for all), 4 the representative name, and 5 and 6 the range.
    const int raporno = call.int32(0);
    const qint64 carino = call.int32(3);
    const QString saticiadi = call.text(4);
    const GunAraligi aralik = gunAraligi(call.real(5), call.real(6));
    // A mismatch is refused through reddet and still answered with an empty stream.
    if (qint64(call.int32(2)) != call.kullanici) {
        call.reddet(QStringLiteral("report for login %1").arg(call.int32(2)));
        call.returnStream(QByteArray());
        return;
    }
    const Kapsam k = call.kapsam();

    QByteArray pdf;
    // Report 6 with a customer is the account summary and with 0 the bulk due list; report 7 needs
    // a customer. Any other combination, such as 7 with 0 or a negative customer, sends an empty
    // stream.
    if (raporno == 6 && carino > 0)
        pdf = cariOzeti(call, k, carino, saticiadi, aralik);
    else if (raporno == 6 && carino == 0)
        pdf = topluAlacakVadeleri(call, k, saticiadi, aralik);
    else if (raporno == 7 && carino > 0)
        pdf = alisSatisTablosu(call, k, carino, saticiadi, aralik);
    call.returnStream(pdf);
}

} // namespace

// Binds each wire operation name to its handler; the helpers above sit in the anonymous namespace
// and are reached only through these seven entries.
void registerRepresentativeOperations(Registry &r)
{
    r.insert(QStringLiteral("CariAra"), &CariAra);
    r.insert(QStringLiteral("CariSepetVer"), &CariSepetVer);
    r.insert(QStringLiteral("SepetSayisi"), &SepetSayisi);
    r.insert(QStringLiteral("TusSonuclariVer"), &TusSonuclariVer);
    r.insert(QStringLiteral("RaporAlinanSiparisler"), &RaporAlinanSiparisler);
    r.insert(QStringLiteral("RaporEnCokSatilanStoklar"), &RaporEnCokSatilanStoklar);
    r.insert(QStringLiteral("RaporGetir"), &RaporGetir);
}

} // namespace zelvora::server
