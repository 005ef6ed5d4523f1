/*
 * Adds one very busy dealer to the demo database: a CARI account, a KULLANICI login tied to it,
 * then 2,000 approved orders of ten lines each, spread over the two years before ctx.today. Lines
 * take random items from ctx.items, so the catalogue must be filled first. Each line also raises
 * its item's STOK.ALINANSIPARIS by the line's quantity, so stock figures agree with the open
 * lines.
 */
#include "server/auth/parola.h"
#include "server/demo/demointernal.h"
#include "server/storage/schema.h"

namespace zelvora::server::demo {

namespace {

constexpr int buyukSiparisSayisi = 2000;
constexpr int buyukSatirSayisi = 10; // per order: 20,000 open lines in all

} // namespace

// A dealer far busier than any in the ordinary data set, for measuring the
// order pages on a long history: every order still open, so the balances
// list holds every line. Its own login and workstation keep it apart from
// the accounts tests rely on.
void fillBigDealer(Context &ctx)
{
    Db &db = ctx.db;
    Rng rng(ctx.options.seed, OrderStream + 100);
    // Next free account number: one past the highest CARINO, or 1 when CARI is empty.
    const qint64 carino = db.scalarInt(QStringLiteral("SELECT COALESCE(MAX(CARINO), 0) + 1 FROM CARI"));
    // The account, its login and every order all go to the lowest-numbered SATICI.
    const qint64 saticiNo = db.scalarInt(QStringLiteral("SELECT MIN(SATICINO) FROM SATICI"));
    db.execute(QStringLiteral("INSERT INTO CARI (CARINO, CARIKOD, CARIADI, IL, ULKE, VADE, SATICINO)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {carino, QStringLiteral("120.99.001"), u8("BÜYÜK OTO YEDEK PARÇA TİC. LTD. ŞTİ."),
                QStringLiteral("ANKARA"), u8("TÜRKİYE"), qint64(30), saticiNo});
    // The login's ADI is the same 'BUYUK' that the order and line inserts write into VEREN.
    db.execute(QStringLiteral("INSERT INTO KULLANICI (ADI, SIFRE, AKTIF, MUSTERITIPI, MAIL, CARINO, SATICINO,"
                              " BILGISAYARID) VALUES (?, ?, 1, 0, ?, ?, ?, ?)"),
               {QStringLiteral("BUYUK"), parolaOzeti(QStringLiteral("1234")),
                QStringLiteral("siparis@buyukoto.com.tr"), carino, saticiNo, QStringLiteral("ZLVBUYUK01")});
    // Read straight after the KULLANICI insert, before anything else is inserted; this id becomes
    // VERENIDNO on every order and line.
    const qint64 kullanici = db.lastInsertId();
    // Lowest KARGOFIRMA row for KARGOID 1, which matches the KARGOID the order insert fixes at 1.
    const qint64 firma = db.scalarInt(QStringLiteral("SELECT MIN(SIRANO) FROM KARGOFIRMA WHERE KARGOID = 1"));

    Statement siparis = db.prepare(QStringLiteral(
        "INSERT INTO SIPARIS (CARINO, TARIH, SAAT, DURUM, DURUMKODU, TESLIMID, KARGOID, KARGOFIRMANO,"
        " VERENINNOTU, VEREN, VERENIDNO, SATICINO) VALUES (?, ?, ?, ?, ?, 2, 1, ?, ?, 'BUYUK', ?, ?)"));
    Statement satir = db.prepare(QStringLiteral(
        "INSERT INTO SIPARISSATIR (IDNO, SIRANO, CARINO, STOKNO, BARKOD, STOKADI, MIKTAR, TESLIMEDILEN, "
        "KALAN,"
        " BIRIMFIYAT, ILKFIYAT, INDIRIMORANI1, INDIRIMORANI2, INDIRIMORANI3, INDIRIMORANI4, KDV, TUTAR,"
        " INDIRIMTUTAR, NETBIRIMFIYAT, VERGITUTARI, NETTUTAR, INDIRIMYAZI, VEREN, VERENIDNO, VERILISTARIHI,"
        " SAAT) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'BUYUK', ?, ?, "
        "?)"));
    Statement alinan =
        db.prepare(QStringLiteral("UPDATE STOK SET ALINANSIPARIS = ALINANSIPARIS + ? WHERE STOKNO = ?"));

    const QString durum = siparisDurumMetni(int(SiparisDurumu::Onaylandi));
    // Line numbers continue after the highest existing SIRANO (0 on an empty table).
    // Pre-incrementing per line keeps them unique across old and new rows.
    qint64 sirano = db.scalarInt(QStringLiteral("SELECT COALESCE(MAX(SIRANO), 0) FROM SIPARISSATIR"));
    for (int i = 0; i < buyukSiparisSayisi; ++i) {
        // Two years of orders, oldest first, a few a day.
        const QDate gun = ctx.today.addDays(-730 + i * 730 / buyukSiparisSayisi);
        const int saniye = rng.between(8 * 3600, 18 * 3600);
        const double tarih = oleDate(gun, saniye);
        siparis.reset();
        // Every seventh order carries a note: i = 0, 7, …, 1995, which is 286 orders in all. The
        // rest bind an empty QString.
        siparis.bindAll({carino, tarih, saatText(saniye), durum, qint64(SiparisDurumu::Onaylandi), firma,
                         i % 7 == 0 ? u8("Acil lütfen, araç serviste bekliyor.") : QString(), kullanici,
                         saticiNo});
        siparis.step();
        // Read before any line is inserted; the order's lines link to it through IDNO.
        const qint64 idno = db.lastInsertId();
        for (int j = 0; j < buyukSatirSayisi; ++j) {
            const Item &it = ctx.items[size_t(rng.between(0, int(ctx.items.size()) - 1))];
            const double miktar = rng.between(1, 12);
            const LineAmounts a = lineAmounts(miktar, it.liste, it.ind, it.kdv);
            satir.reset();
            // MIKTAR and KALAN both take miktar while TESLIMEDILEN is fixed at 0, so each line
            // stays wholly open. The list price fills both BIRIMFIYAT and ILKFIYAT, and the line
            // shares its order's date and time.
            satir.bindAll({idno,          ++sirano,       carino,          it.stokNo,       it.barkod,
                           it.adi,        miktar,         miktar,          it.liste,        it.liste,
                           it.ind[0],     it.ind[1],      it.ind[2],       it.ind[3],       it.kdv,
                           a.tutar,       a.indirimTutar, a.netBirimFiyat, a.vergiTutari,   a.netTutar,
                           a.indirimYazi, kullanici,      tarih,           saatText(saniye)});
            satir.step();
            // Each line adds its quantity to its item's ALINANSIPARIS, keeping the stock's ordered
            // total in step with the open lines.
            alinan.reset();
            alinan.bindAll({miktar, it.stokNo});
            alinan.step();
        }
    }
}

} // namespace zelvora::server::demo
