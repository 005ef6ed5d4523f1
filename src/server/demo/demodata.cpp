/*
 * Builds the demo store from a seeded PCG32 generator, so the same options give the same rows. Rng
 * supplies the draws, and small helpers turn prices, dates and Turkish text into the forms the
 * tables hold. The fill steps insert rows while sharing one Context of options, day and in-memory
 * lists. fillDemoData refuses a store that already holds items, runs every step in a fixed order
 * inside one transaction, and commits only at the end.
 */
#include "server/demo/demodata.h"

#include "server/demo/demointernal.h"
#include "server/demo/yukbayileri.h"
#include "server/ops/pricing.h"
#include "server/storage/db.h"

#include <QStringList>

#include <cmath>

namespace zelvora::server {

namespace demo {

// ---------------------------------------------------------------- Rng

Rng::Rng(quint64 seed, quint64 stream) : m_inc((stream << 1u) | 1u)
{
    // The state starts at zero and is stepped, seeded and stepped again before any value is handed
    // out; the increment is always odd and differs per stream, stream 1 giving 3 and stream 2
    // giving 5.
    next();
    m_state += seed;
    next();
}

// Advances the state by one multiply-and-add step but builds the output from the old state: its
// bits are xor-folded down to 32, then rotated right by the old state's top five bits.
quint32 Rng::next()
{
    const quint64 old = m_state;
    m_state = old * 6364136223846793005ULL + m_inc;
    const auto xorshifted = quint32(((old >> 18u) ^ old) >> 27u);
    const auto rot = quint32(old >> 59u);
    // The & 31 keeps the left shift below 32; for rot 0 both halves are just xorshifted.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// Scales a 32-bit draw onto hi - lo + 1 values by multiplying and keeping the top 32 bits: for
// 0..9 the span is 10, and a draw of 2^31 gives (2^31 * 10) >> 32 = 5. When hi is not above lo, lo
// comes back without a draw.
int Rng::between(int lo, int hi)
{
    if (hi <= lo)
        return lo;
    const quint64 span = quint64(qint64(hi) - qint64(lo) + 1);
    return int(qint64(lo) + qint64((quint64(next()) * span) >> 32u));
}

// Dividing by 2^32 keeps the result below 1; a draw of 2^31 gives 0.5.
double Rng::real()
{
    return next() / 4294967296.0;
}

double Rng::between(double lo, double hi)
{
    return lo + (hi - lo) * real();
}

// Draws below the weights' sum and subtracts weights until the draw falls inside one: with {3, 1},
// draws 0..2 give index 0 and draw 3 gives index 1. With all weights zero, between returns 0
// without a draw, no weight exceeds it, and the last index comes back.
int Rng::weighted(std::initializer_list<int> weights)
{
    int total = 0;
    for (int w : weights)
        total += w;
    int x = between(0, total - 1);
    int index = 0;
    for (int w : weights) {
        if (x < w)
            return index;
        x -= w;
        ++index;
    }
    return index - 1;
}

QString Rng::digits(int n)
{
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(char('0' + between(0, 9)));
    return s;
}

// ---------------------------------------------------------------- helpers

double r2(double v)
{
    return Yuvarla(v);
}

double oleDate(QDate day, int secondsIntoDay)
{
    // Days since 1899-12-30 plus the time as a fraction of a day: 1899-12-31 at 43200 seconds
    // gives 1.5.
    static const QDate epoch(1899, 12, 30);
    return double(epoch.daysTo(day)) + secondsIntoDay / 86400.0;
}

// 3725 seconds gives 01:02:05; hours are not wrapped, so 90000 gives 25:00:00.
QString saatText(int secondsIntoDay)
{
    return QStringLiteral("%1:%2:%3")
        .arg(secondsIntoDay / 3600, 2, 10, QLatin1Char('0'))
        .arg(secondsIntoDay / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secondsIntoDay % 60, 2, 10, QLatin1Char('0'));
}

// The i letters are swapped for their Turkish capitals first, because toUpper alone turns i into
// the plain I: "çiçek" becomes "ÇİÇEK".
QString turkishUpper(const QString &text)
{
    QString s = text;
    s.replace(QChar(u'i'), QChar(u'İ'));
    s.replace(QChar(u'ı'), QChar(u'I'));
    return s.toUpper();
}

// Joins the positive rates with '+', each with a comma decimal and no trailing zeros; zero places
// are skipped, so all-zero rates give an empty text. Rates {10, 5, 2.5, 0} give "10+5+2,5".
QString indirimYazisi(const Rates &rates)
{
    QStringList parts;
    for (double r : rates) {
        if (r <= 0)
            continue;
        QString text = QString::number(r, 'f', 2);
        // Chopping stops at the dot, so "10.00" becomes "10." and then "10", not "1".
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        text.replace(QLatin1Char('.'), QLatin1Char(','));
        parts << text;
    }
    return parts.join(QLatin1Char('+'));
}

LineAmounts lineAmounts(double miktar, double birimFiyat, const Rates &rates, double kdv)
{
    // The demo history is priced by the same rule as the live basket, so an
    // old order line and a new one of the same item show the same unit net.
    const SatirTutari s = satirHesapla(miktar, birimFiyat, rates[0], rates[1], rates[2], rates[3], kdv);
    LineAmounts a;
    a.tutar = s.tutar;
    a.indirimTutar = s.indirimTutar;
    a.netBirimFiyat = s.netBirimFiyat;
    a.vergiTutari = s.vergiTutari;
    a.netTutar = s.netTutar;
    a.indirimYazi = indirimYazisi(rates);
    return a;
}

CustomerPrice customerPrice(const Item &item, const Customer &customer)
{
    CustomerPrice p;
    // Campaign pricing needs the flag, a positive campaign price and a login kind other than 4;
    // the rates then stay all zero.
    if (item.k && item.kamp > 0 && customer.userKind != 4) {
        p.birimFiyat = item.kamp;
        p.k = 1;
        return p;
    }
    // A zero in the third or fourth place takes the customer's rate: item rates {10, 5, 0, 0} for
    // a customer with 3 and 2 give {10, 5, 3, 2}.
    p.birimFiyat = item.liste;
    p.rates = {item.ind[0], item.ind[1], item.ind[2] > 0 ? item.ind[2] : customer.indirim,
               item.ind[3] > 0 ? item.ind[3] : customer.ekIndirim};
    return p;
}

// ---------------------------------------------------------------- fixed lists

void fillLookups(Context &ctx)
{
    // The order dialog preselects the second delivery kind, so the usual one,
    // sending by cargo, must come second.
    const char *const teslim[] = {"Depodan Teslim Alınacak", "Kargo ile Gönderilsin",
                                  "Servis Aracımızla Teslim", "Acil - Aynı Gün Teslim"};
    Statement st = ctx.db.prepare(QStringLiteral("INSERT INTO TESLIMCINSI (TESLIMID, ADI) VALUES (?, ?)"));
    qint64 id = 0;
    for (const char *name : teslim) {
        st.reset();
        st.bindAll({++id, u8(name)});
        st.step();
    }

    // KARGOCINSI ids 1..4 come from this order, and each firm's kargoId below refers to them, so
    // reordering this list moves firms to another kind.
    const char *const kargo[] = {"Anlaşmalı Kargo", "Ambar / Nakliyat", "Otobüs", "Şehir İçi Kurye"};
    st = ctx.db.prepare(QStringLiteral("INSERT INTO KARGOCINSI (KARGOID, ADI) VALUES (?, ?)"));
    id = 0;
    for (const char *name : kargo) {
        st.reset();
        st.bindAll({++id, u8(name)});
        st.step();
    }

    struct Firm
    {
        int kargoId;
        const char *adi;
        const char *uyari;
    };
    const Firm firms[] = {
        {1, "YURTİÇİ KARGO", "Saat 16:00'ya kadar verilen siparişler aynı gün kargoya teslim edilir."},
        {1, "ARAS KARGO", "Anlaşmalı gönderi: kargo ücreti faturanıza eklenir."},
        {1, "MNG KARGO", "Desi hesabı kargo firmasına aittir."},
        {1, "SÜRAT KARGO", "Alıcı ödemeli gönderilir."},
        {2, "ÖZ ANKARA AMBARI", "Ambar teslimatları 2-3 iş günü sürer, alıcı ödemelidir."},
        {2, "EGE NAKLİYAT", "Hacimli parçalar (tampon, radyatör) için önerilir."},
        {2, "KARADENİZ AMBARI", "Karadeniz bölgesine haftada üç sefer yapılır."},
        {3, "METRO TURİZM", "Otobüs yazıhanesinden teslim alınız; kimlik gereklidir."},
        {3, "KAMİL KOÇ", "Akşam seferine yetişmesi için siparişi 15:00'e kadar veriniz."},
        {3, "PAMUKKALE TURİZM", "Yazıhane teslimi, alıcı ödemeli."},
        {4, "ZELVORA MOTO KURYE", "Yalnızca İstanbul içi, 3 saat içinde teslim."},
    };
    st = ctx.db.prepare(
        QStringLiteral("INSERT INTO KARGOFIRMA (SIRANO, ADI, UYARI, KARGOID) VALUES (?, ?, ?, ?)"));
    id = 0;
    for (const Firm &f : firms) {
        st.reset();
        st.bindAll({++id, u8(f.adi), u8(f.uyari), qint64(f.kargoId)});
        st.step();
        // Each firm's SIRANO and cargo kind are also kept in the shared context.
        ctx.cargoFirms.push_back({id, f.kargoId});
    }
}

void fillPromotions(Context &ctx)
{
    // A notice with the search text its link carries; resimli is true unless given.
    struct Duyuru
    {
        const char *baslik;
        const char *arama;
        bool resimli = true;
    };
    // One of each kind of link: the campaign page, the new-items page, a
    // search, one too short to be searched for and one that does nothing.
    const Duyuru duyurular[] = {
        {"Kış Bakım Kampanyası Başladı!", "#KAMPANYA#"},
        {"Yeni Gelen Ürünlerimizi İnceleyin", "#YENİ#"},
        {"Fren Balatalarında Stoklar Yenilendi", "BALATA"},
        {"Triger Setlerinde Geniş Ürün Yelpazesi", "TR"}, // too short: the search turns it away
        {"Bayram Tatilinde Sevkiyat Takvimi", "", false}, // a notice without a picture
    };
    Statement st = ctx.db.prepare(
        QStringLiteral("INSERT INTO DUYURU (SIRA, BASLIK, ARAMA, RESIMLI) VALUES (?, ?, ?, ?)"));
    qint64 sira = 0;
    for (const Duyuru &d : duyurular) {
        st.reset();
        st.bindAll({++sira, u8(d.baslik), u8(d.arama), qint64(d.resimli ? 1 : 0)});
        st.step();
    }

    const char *const banners[][2] = {
        {"gif", "ZELVORA B2B - Yedek parçada güvenilir çözüm ortağınız"},
        {"gif", "Kış kampanyası: seçili filtre, akü ve silecekte net fiyatlar"},
        {"bmp", "16:00'ya kadar verilen siparişler aynı gün kargoda"},
    };
    st = ctx.db.prepare(QStringLiteral("INSERT INTO BANNER (SIRA, TUR, METIN) VALUES (?, ?, ?)"));
    sira = 0;
    for (const auto &b : banners) {
        st.reset();
        st.bindAll({++sira, u8(b[0]), u8(b[1])});
        st.step();
    }

    ctx.db.execute(
        QStringLiteral("INSERT INTO KAYANYAZI (SIRA, METIN) VALUES (?, ?)"),
        {qint64(1), u8("Değerli bayimiz, saat 16:00'ya kadar verdiğiniz siparişler aynı gün kargoya "
                       "teslim edilir.   ***   Kış bakım kampanyasında seçili ürünlerde stoklarla "
                       "sınırlı net fiyatlar!   ***   Sanal POS ile kredi kartına 3 taksit imkânı.")});

    const char *const ayarlar[][2] = {
        {"SURUM", "6"},
        {"FIRMAADI", "ZELVORA OTOMOTİV YEDEK PARÇA SAN. VE TİC. A.Ş."},
        {"WEBADRESI", "http://www.zelvora.com.tr/"},
        {"FIRMATELEFON", "0212 555 40 40"},
        {"FIRMAMAIL", "siparis@zelvora.com.tr"},
    };
    st = ctx.db.prepare(QStringLiteral("INSERT INTO AYAR (ANAHTAR, DEGER) VALUES (?, ?)"));
    for (const auto &a : ayarlar) {
        st.reset();
        st.bindAll({u8(a[0]), u8(a[1])});
        st.step();
    }
}

} // namespace demo

// ---------------------------------------------------------------- public

QList<DemoLogin> demoLogins()
{
    // Sirano 1..12 in this order; the workstation is "ZLVDEMO" + two digits of it.
    struct Row
    {
        const char *user;
        const char *password;
        int kind;
        int carino;
        int satici;
        bool active;
        const char *role;
    };
    // KARTAL2 shares KARTAL's password and account 2 but is inactive; representatives carry carino
    // 0.
    static const Row rows[] = {
        {"DEMO", "1234", 0, 1, 1, true, "Bayi (demo sunucusunda tanınmayan bilgisayarlar buna bağlanır)"},
        {"KARTAL", "KARTAL06", 0, 2, 1, true, "Bayi, Ankara"},
        {"YILDIZ", "YILDIZ35", 0, 3, 2, true, "Bayi, İzmir"},
        {"AKDENIZ", "AKDENIZ07", 0, 4, 2, true, "Bayi, Antalya"},
        {"KARADENIZ", "KARADENIZ61", 0, 5, 3, true, "Bayi, Trabzon"},
        {"ULUDAG", "ULUDAG16", 0, 6, 1, true, "Bayi, Bursa"},
        {"ANADOLU", "ANADOLU42", 3, 7, 2, true, "Bayi, stok durumu gizli (tip 3)"},
        {"MARMARA", "MARMARA41", 4, 8, 3, true, "Filo müşterisi, kampanya görmez (tip 4)"},
        {"KARTAL2", "KARTAL06", 0, 2, 1, false, "Bayinin ikinci bilgisayarı, pasif"},
        {"AHMET", "AHMET01", 1, 0, 1, true, "Satış temsilcisi (tip 1)"},
        {"MEHMET", "MEHMET02", 1, 0, 2, true, "Satış temsilcisi (tip 1)"},
        {"AYSE", "AYSE03", 2, 0, 3, true, "Satış müdürü, bakiye fiyatı değiştirebilir (tip 2)"},
    };
    QList<DemoLogin> logins;
    int sirano = 0;
    for (const Row &r : rows) {
        ++sirano;
        DemoLogin l;
        l.user = QString::fromUtf8(r.user);
        l.password = QString::fromUtf8(r.password);
        l.kind = r.kind;
        l.carino = r.carino;
        l.saticiNo = r.satici;
        l.active = r.active;
        // Numbered from 1 in row order: the ninth row, KARTAL2, gets ZLVDEMO09.
        l.workstation = QStringLiteral("ZLVDEMO%1").arg(sirano, 2, 10, QLatin1Char('0'));
        l.role = QString::fromUtf8(r.role);
        logins << l;
    }
    return logins;
}

QString demoDealerUser()
{
    return QStringLiteral("DEMO");
}

void fillDemoData(Db &db, const DemoOptions &options)
{
    if (db.scalarInt(QStringLiteral("SELECT COUNT(*) FROM STOK")) > 0)
        throw DbError(
            QStringLiteral("the store already holds items; demo data goes into an empty store only"));

    // Orders draw several distinct items; below this they would run out.
    DemoOptions effective = options;
    // A request for 10 items becomes 50; 20000 stays.
    effective.items = std::max(options.items, 50);

    // Nothing is committed until every step has run; a step that throws never reaches commit.
    Transaction tx(db);
    // The context refers to the local effective options, so the steps see the raised item count;
    // an invalid date falls back to the current day.
    demo::Context ctx{db, effective, options.today.isValid() ? options.today : QDate::currentDate(),
                      {}, {},        {},
                      {}, {},        {}};
    // The steps run in this order; fillYukBayileri comes last, numbering its accounts on from the
    // largest CARINO already in CARI and spreading them over ctx.reps.
    demo::fillCatalogue(ctx);
    demo::fillLookups(ctx);
    demo::fillAccounts(ctx);
    demo::fillPromotions(ctx);
    demo::fillHistory(ctx);
    if (options.bigDealer)
        demo::fillBigDealer(ctx);
    demo::fillYukBayileri(ctx, options.loadDealers);
    tx.commit();
}

} // namespace zelvora::server
