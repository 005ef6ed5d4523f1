/*
 * Checks the add-to-basket dialog and the amount rule behind it. The pure StokTutariHesapla rule
 * is checked with worked numbers, then the dialog's shown amounts, discount-row visibility, the F4
 * price key and the quantity range on Enter and on the button. Against a real test server it then
 * adds, changes and cancels a basket line through StokSatiriAc and SepetSatirDegistir. Dialog
 * tests keep a ScriptedSeams in scope and read the dialogs it records. ModaldaYap is given the
 * steps to run on the next Tstokayarinti before the call that opens it.
 */
#include "../support/modalda.h"
#include "../support/scriptedseams.h"
#include "../support/testserver.h"
#include "basket/sepettablosu.h"
#include "catalogue/stokayarinti.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "table/table.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace zelvora;

class TestStokayarinti : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hesap_data();
    void hesap();
    void dialogShowsWorkedExample();
    void discountRow_data();
    void discountRow();
    void f4TwiceDividesBy144();
    void enterInPriceDoesNothing();
    void quantityOutOfRange_data();
    void quantityOutOfRange();
    void quantityZeroShowsZeroAmounts();
    void lineChangeSendsItsOwnRates();
    void addThenChangeAgainstServer();
};

void TestStokayarinti::hesap_data()
{
    QTest::addColumn<double>("fiyat");
    QTest::addColumn<int>("miktar");
    QTest::addColumn<double>("d1");
    QTest::addColumn<double>("d2");
    QTest::addColumn<double>("kdv");
    QTest::addColumn<double>("ind");
    QTest::addColumn<double>("birimNet");
    QTest::addColumn<double>("kdvdahil");
    QTest::addColumn<double>("genel");
    // 100 less 10 % is 90, less 5 % is 85.5 a piece. Two pieces make 171 net, so the discount is
    // 200 − 171 = 29. With 20 % VAT that is 102.6 a piece and 205.2 in total.
    QTest::newRow("worked example") << 100.0 << 2 << 10.0 << 5.0 << 20.0 << 29.0 << 85.5 << 102.6 << 205.2;
    // The -10 is dropped and only 5 % applies: 95 a piece, 10 of discount on two pieces, 95 × 1.2
    // = 114, and 190 × 1.2 = 228.
    QTest::newRow("negative rate ignored")
        << 100.0 << 2 << -10.0 << 5.0 << 20.0 << 10.0 << 95.0 << 114.0 << 228.0;
    // With zero quantity the unit net and the VAT-inclusive unit amount are also zero, not only
    // the totals.
    QTest::newRow("quantity 0") << 100.0 << 0 << 10.0 << 0.0 << 20.0 << 0.0 << 0.0 << 0.0 << 0.0;
    // Unit net 6,70, line net 20,10; VAT 18 % of 20,10 is 3,618 → 3,62: 23,72
    // (not 3 × 7,91 = 23,73, which the basket would not hold).
    QTest::newRow("VAT on the line's net") << 10.0 << 3 << 33.0 << 0.0 << 18.0 << 9.9 << 6.7 << 7.91 << 23.72;
    // 1.039,90 less 30 % and 5 % is 691,5335 a piece → 691,53, as the stock
    // list shows it; × 1,20 = 829,836 → 829,84. Two pieces: line net
    // 1.383,06, discount 2.079,80 − 1.383,06 = 696,74, VAT 276,612 → 276,61,
    // total 1.659,67. Working from the line total would give 691,54 a piece.
    QTest::newRow("unit price first, as the stock list")
        << 1039.90 << 2 << 30.0 << 5.0 << 20.0 << 696.74 << 691.53 << 829.84 << 1659.67;
}

void TestStokayarinti::hesap()
{
    QFETCH(double, fiyat);
    QFETCH(int, miktar);
    QFETCH(double, d1);
    QFETCH(double, d2);
    QFETCH(double, kdv);
    QFETCH(double, ind);
    QFETCH(double, birimNet);
    QFETCH(double, kdvdahil);
    QFETCH(double, genel);
    // The four rates apply one after the other; the last two are zero here.
    const StokTutari s = StokTutariHesapla(fiyat, miktar, {d1, d2, 0, 0}, kdv);
    // indtutar is a difference of rounded amounts, so it is compared within 1e-9. The other three
    // are compared exactly and must therefore come out already rounded to cents.
    QVERIFY2(qAbs(s.indtutar - ind) < 1e-9, qPrintable(QString::number(s.indtutar)));
    QCOMPARE(s.birimNet, birimNet);
    QCOMPARE(s.kdvdahiltutar, kdvdahil);
    QCOMPARE(s.geneltutar, genel);
}

// A demo login on a real server, the demo dealer unless told: the main
// connection's parameters, a direct client to set the basket up and read it
// back, and the login record. A representative works for the first customer
// of his, as if he had picked it in the customer list.
struct SunucudakiBayi
{
    // Not started by construction; baslat starts it.
    TestServer server;
    // The connection the code under test uses; baslat sets its parameters and logs it in.
    Connection bagc;
    // The test's own connection, so setting up and reading the basket never goes through bagc.
    std::unique_ptr<Connection> dogrudan;
    std::unique_ptr<TServerMethods1Client> istemci;
    TSonucBilgisi sbilgi;

    bool baslat(ScriptedSeams &seams, QString *hata, const QString &kullanici = QStringLiteral("DEMO"))
    {
        if (!server.start(hata))
            return false;
        // Set before login, the same way as in the picture tests' init.
        seams.deployment.webAdresi = QStringLiteral("http://127.0.0.1:%1/").arg(server.httpPort());
        bagc.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        bagc.setParam(QStringLiteral("Port"), QString::number(server.port()));
        if (!server.oturumAc(bagc, kullanici)) {
            if (hata)
                *hata = kullanici + QStringLiteral(" could not log in");
            return false;
        }
        dogrudan = server.openConnection(kullanici);
        istemci = std::make_unique<TServerMethods1Client>(dogrudan.get());
        // The demo server gives an unknown workstation the demo dealer.
        const QString istasyon = server.istasyon(kullanici);
        sbilgi.Kopyala(
            *istemci->BuyukGetir(istasyon.isEmpty() ? QStringLiteral("TST-UNKNOWN-WS") : istasyon));
        // Rejects a record for another user, such as the demo dealer given to an unknown
        // workstation when a representative was asked for.
        if (sbilgi.ADI() != kullanici)
            return false;
        // For customer types 1 and 2, the customer is the lowest CARINO among those whose SATICINO
        // is this user's, as a pick in the customer list would give.
        if (sbilgi.MusteriTipi() == 1 || sbilgi.MusteriTipi() == 2)
            sbilgi.setCARINO(
                qint32(server.tamsayi(QStringLiteral("SELECT MIN(CARINO) FROM CARI WHERE SATICINO = "
                                                     "(SELECT SATICINO FROM KULLANICI WHERE SIRANO = %1)")
                                          .arg(sbilgi.Sirano()))));
        // Succeeds only with a positive customer number, so every server test has a basket to work
        // on.
        return sbilgi.CARINO() > 0;
    }

    // Server calls take a TSonucBilgisi by unique_ptr, so each call needs a fresh copy.
    std::unique_ptr<TSonucBilgisi> kopya() const
    {
        auto b = std::make_unique<TSonucBilgisi>();
        b->Kopyala(sbilgi);
        return b;
    }
};

static std::unique_ptr<Tstokayarinti> OrnekDiyalog(double d1, double d2, double d3 = 0, double d4 = 0)
{
    // These values make the worked example: 100 net, 20 % VAT (120 with VAT) and quantity 2; d1 to
    // d4 fill the four discount boxes.
    auto d = Tstokayarinti::Ac(nullptr, 7);
    d->kdvoran = 20;
    d->kdvlifiyat = 120;
    d->birimfiyat->setValue(100);
    d->adet->setValue(2);
    d->edindirim1->setValue(d1);
    d->edindirim2->setValue(d2);
    d->edindirim3->setValue(d3);
    d->edindirim4->setValue(d4);
    return d;
}

void TestStokayarinti::dialogShowsWorkedExample()
{
    ScriptedSeams seams;
    auto d = OrnekDiyalog(10, 5);
    // Values a caller leaves in the result boxes are replaced on show.
    d->geneltutar->setValue(999);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QCOMPARE(d->windowTitle(), QStringLiteral("Sepete Ekle"));
    // These are the same numbers as the hesap worked example, shown with two decimals and a point.
    QCOMPARE(d->indtutar->text(), QStringLiteral("29.00"));
    QCOMPARE(d->kdvdahiltutar->text(), QStringLiteral("102.60"));
    QCOMPARE(d->geneltutar->text(), QStringLiteral("205.20"));
    QVERIFY(d->indtutar->isVisibleTo(d.get()));
    QVERIFY(d->indirimoran->isVisibleTo(d.get()));

    // A changed quantity recomputes at once.
    d->adet->kutu()->selectAll();
    QTest::keyClicks(d->adet->kutu(), QStringLiteral("3"));
    // Three pieces: 85.5 × 3 = 256.5 net, × 1.2 = 307.80.
    QCOMPARE(d->geneltutar->text(), QStringLiteral("307.80"));
}

void TestStokayarinti::discountRow_data()
{
    QTest::addColumn<double>("d1");
    QTest::addColumn<double>("d2");
    QTest::addColumn<bool>("gorunur");
    QTest::addColumn<QString>("genel");
    // 100 × 0.995 × 0.996 = 99.102, which rounds to 99.10 a piece; two pieces are 198.20, and ×
    // 1.2 gives 237.84. A plain sum of 15 shows the row in dialogShowsWorkedExample, while the
    // sums of 0.9, 1, −5 and 0 in these rows keep it hidden.
    QTest::newRow("0.5 and 0.4 stay hidden but apply") << 0.5 << 0.4 << false << QStringLiteral("237.84");
    // 100 × 0.994 × 0.996 = 99.0024, which rounds to 99.00; × 2 × 1.2 gives 237.60.
    QTest::newRow("exactly 1 stays hidden") << 0.6 << 0.4 << false << QStringLiteral("237.60");
    // The -10 is dropped and 5 % applies: 95 × 2 × 1.2 = 228.00.
    QTest::newRow("negative rate ignored, row by the plain sum")
        << -10.0 << 5.0 << false << QStringLiteral("228.00");
    QTest::newRow("no discount") << 0.0 << 0.0 << false << QStringLiteral("240.00");
}

void TestStokayarinti::discountRow()
{
    QFETCH(double, d1);
    QFETCH(double, d2);
    QFETCH(bool, gorunur);
    QFETCH(QString, genel);
    // The pure rule and the dialog's visibility are checked on the same rates.
    QCOMPARE(IndirimSatiriGorunur({d1, d2, 0, 0}), gorunur);
    ScriptedSeams seams;
    auto d = OrnekDiyalog(d1, d2);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QCOMPARE(d->indtutar->isVisibleTo(d.get()), gorunur);
    QCOMPARE(d->indirimoran->isVisibleTo(d.get()), gorunur);
    QCOMPARE(d->geneltutar->text(), genel);
}

void TestStokayarinti::f4TwiceDividesBy144()
{
    ScriptedSeams seams;
    auto d = OrnekDiyalog(0, 0);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    // Read-only for a dealer, yet F4 still works in the price and result boxes.
    QVERIFY(d->birimfiyat->isReadOnly());
    QTest::keyClick(d->birimfiyat, Qt::Key_F4);
    QTest::keyClick(d->geneltutar, Qt::Key_F4);
    // Each F4 divides by 1.2, so two presses give 100 / 1.44 ≈ 69.444. The value keeps full
    // precision while the text shows two decimals.
    QVERIFY(qAbs(d->birimfiyat->value() - 100.0 / 1.44) < 1e-9);
    QCOMPARE(d->birimfiyat->text(), QStringLiteral("69.44"));
    QCOMPARE(F4Fiyati(F4Fiyati(100.0)), 100.0 / 1.2 / 1.2);
    // 69,444… is priced as 69,44 a piece; with VAT 83,328 → 83,33.
    QCOMPARE(d->kdvdahiltutar->text(), QStringLiteral("83.33"));
}

void TestStokayarinti::enterInPriceDoesNothing()
{
    ScriptedSeams seams;
    auto d = OrnekDiyalog(0, 0);
    // After DuzenlemeyeAc(true), GridPanel2 is expected to be visible.
    d->DuzenlemeyeAc(true);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QVERIFY(d->GridPanel2->isVisibleTo(d.get()));
    // Enter in the price box must neither close nor accept the dialog, so result stays 0.
    QTest::keyClick(d->birimfiyat, Qt::Key_Return);
    QVERIFY(d->isVisible());
    QCOMPARE(d->result(), 0);
    // Enter in the quantity box confirms.
    QTest::keyClick(d->adet, Qt::Key_Return);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(d->adetSonucu(), 2.0);
}

void TestStokayarinti::quantityOutOfRange_data()
{
    QTest::addColumn<QString>("yazilan");
    QTest::addColumn<bool>("dugmeyle"); // "Sipariş ekle" rather than Enter
    QTest::addColumn<bool>("kabul");
    // Every value is tried by Enter and again by the button, which gives fourteen rows.
    const QList<std::pair<const char *, bool>> yollar = {{"Enter", false}, {"Sipariş ekle", true}};
    for (const auto &[yol, dugme] : yollar) {
        QTest::addRow("99999999, %s", yol) << QStringLiteral("99999999") << dugme << false;
        QTest::addRow("10001, %s", yol) << QStringLiteral("10001") << dugme << false;
        QTest::addRow("0, %s", yol) << QStringLiteral("0") << dugme << false;
        QTest::addRow("-1, %s", yol) << QStringLiteral("-1") << dugme << false;
        QTest::addRow("empty, %s", yol) << QString() << dugme << false;
        // 10000 and 1 are the accepted bounds; 10001 and 0 are the nearest rejected values.
        QTest::addRow("10000, %s", yol) << QStringLiteral("10000") << dugme << true;
        QTest::addRow("1, %s", yol) << QStringLiteral("1") << dugme << true;
    }
}

void TestStokayarinti::quantityOutOfRange()
{
    QFETCH(QString, yazilan);
    QFETCH(bool, dugmeyle);
    QFETCH(bool, kabul);
    ScriptedSeams seams;
    auto d = OrnekDiyalog(0, 0);
    d->show();
    // Waits for the window to be active, not only exposed, because focus is checked below.
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    d->adet->setFocus();
    d->adet->kutu()->selectAll();
    // Select-all followed by Backspace empties the box, so the empty row leaves nothing typed.
    QTest::keyClick(d->adet->kutu(), Qt::Key_Backspace);
    QTest::keyClicks(d->adet->kutu(), yazilan);
    if (dugmeyle) {
        // The click takes the focus from the box before it confirms.
        QSignalSpy odak(qApp, &QApplication::focusChanged);
        QTest::mouseClick(d->ParcaliTus1, Qt::LeftButton);
        QVERIFY(!odak.isEmpty());
        // The second argument of focusChanged is the widget gaining focus, and the button must be
        // the first to take it.
        QCOMPARE(odak.first().at(1).value<QWidget *>(), static_cast<QWidget *>(d->ParcaliTus1));
    } else {
        QTest::keyClick(d->adet, Qt::Key_Return);
    }

    if (kabul) {
        QVERIFY(seams.dialogs().isEmpty());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // The accepted quantity is the typed number itself.
        QCOMPARE(d->adetSonucu(), yazilan.toDouble());
        return;
    }
    QCOMPARE(seams.dialogs().size(), 1);
    QCOMPARE(seams.dialogs().first().text, QStringLiteral("Lütfen 1 ile 10000 arasında bir adet giriniz."));
    QVERIFY(d->isVisible());
    QCOMPARE(d->result(), 0);
    // What the user typed is still there to correct, not a quantity of the box's own.
    QCOMPARE(d->adet->kutu()->text(), yazilan);
}

void TestStokayarinti::quantityZeroShowsZeroAmounts()
{
    ScriptedSeams seams;
    auto d = OrnekDiyalog(0, 0);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    // Text set directly, without typing, also recomputes the amounts.
    d->adet->kutu()->setText(QStringLiteral("0"));
    QCOMPARE(d->geneltutar->text(), QStringLiteral("0.00"));
    QCOMPARE(d->kdvdahiltutar->text(), QStringLiteral("0.00"));
}

void TestStokayarinti::addThenChangeAgainstServer()
{
    ScriptedSeams seams;
    SunucudakiBayi bayi;
    QString hata;
    QVERIFY2(bayi.baslat(seams, &hata), qPrintable(hata));
    Connection &bagc = bayi.bagc;
    TServerMethods1Client &istemci = *bayi.istemci;
    TSonucBilgisi &sbilgi = bayi.sbilgi;

    // The first stock row found is the item that is added and changed below.
    Table stok;
    {
        auto b = std::make_unique<TSonucBilgisi>();
        b->Kopyala(sbilgi);
        stok.assign(istemci.StokAraGetir(QStringLiteral("BALATA"), std::move(b)).table());
    }
    QVERIFY(stok.recordCount() > 0);
    stok.first();
    const qint32 no = stok.fieldByName(QStringLiteral("STOK_STOKNO")).asInteger();

    // Reads the basket from the server on every call and returns the table with that item's row
    // indexes, so a duplicated line shows up as more than one row.
    auto sunucuSatirlari = [&] {
        Table t;
        t.assign(istemci.SepetVer2(sbilgi.CARINO()).table());
        QList<qsizetype> satirlar;
        for (qsizetype r = 0; r < t.recordCount(); ++r) {
            if (t.value(r, t.indexOf(QStringLiteral("STOKNO"))).toInt() == no)
                satirlar.append(r);
        }
        return std::make_pair(t, satirlar);
    };
    // Precondition: the item is not yet in this customer's basket.
    QCOMPARE(sunucuSatirlari().second.size(), 0);

    Table sepet; // never loaded: the entry loads it before looking
    SayfaBaglami baglam;
    baglam.bagc = &bagc;
    baglam.sbilgi = &sbilgi;
    baglam.MusteriTipi = 1; // a representative may type discounts
    baglam.stok = &stok;
    baglam.sepet = &sepet;

    // "Sipariş ekle" sends the line.
    ModaldaYap<Tstokayarinti>([](Tstokayarinti *d) {
        // These steps run on the dialog that the next StokSatiriAc opens.
        d->adet->kutu()->setText(QStringLiteral("3"));
        QTest::mouseClick(d->ParcaliTus1, Qt::LeftButton);
    });
    StokSatiriAc(baglam, stok, SatirKaynagi::StokListesi, nullptr);
    {
        auto [t, satirlar] = sunucuSatirlari();
        QCOMPARE(satirlar.size(), 1);
        QCOMPARE(t.value(satirlar[0], t.indexOf(QStringLiteral("MIKTAR"))).toDouble(), 3.0);
    }
    // The rate the server stored on adding, which is the baseline for proving that the typed rate
    // below is not sent.
    const double depolanan1 = [&] {
        auto [t, satirlar] = sunucuSatirlari();
        return t.value(satirlar[0], t.indexOf(QStringLiteral("INDIRIMORANI1"))).toDouble();
    }();

    // The second double-click changes that line: the dialog comes with the
    // basket's quantity, and a discount typed in the box is not sent.
    bool degisiklikMi = false;
    ModaldaYap<Tstokayarinti>([&](Tstokayarinti *d) {
        // A quantity of 3 in the opened dialog shows that it opened as a change of the existing
        // line.
        degisiklikMi = d->adet->text() == QStringLiteral("3");
        d->edindirim1->setValue(depolanan1 + 7);
        d->adet->kutu()->setText(QStringLiteral("5"));
        QTest::keyClick(d->adet, Qt::Key_Enter);
    });
    StokSatiriAc(baglam, stok, SatirKaynagi::StokListesi, nullptr);
    QVERIFY(degisiklikMi);
    {
        auto [t, satirlar] = sunucuSatirlari();
        QCOMPARE(satirlar.size(), 1);
        QCOMPARE(t.value(satirlar[0], t.indexOf(QStringLiteral("MIKTAR"))).toDouble(), 5.0);
        // The stored rate is unchanged even though 7 more was typed.
        QCOMPARE(t.value(satirlar[0], t.indexOf(QStringLiteral("INDIRIMORANI1"))).toDouble(), depolanan1);
    }

    // Cancel leaves the line alone.
    ModaldaYap<Tstokayarinti>([](Tstokayarinti *d) { QTest::mouseClick(d->ParcaliTus2, Qt::LeftButton); });
    StokSatiriAc(baglam, stok, SatirKaynagi::StokListesi, nullptr);
    QCOMPARE(sunucuSatirlari().second.size(), 1);
    // Neither the add, the change nor the cancel recorded an error.
    QVERIFY(seams.errors().isEmpty());
}

void TestStokayarinti::lineChangeSendsItsOwnRates()
{
    ScriptedSeams seams;
    SunucudakiBayi bayi;
    QString hata;
    // A representative: the server keeps the rates he sends, where a
    // dealer's line always gets the catalogue's.
    QVERIFY2(bayi.baslat(seams, &hata, QStringLiteral("AHMET")), qPrintable(hata));
    Connection &bagc = bayi.bagc;
    TServerMethods1Client &istemci = *bayi.istemci;
    TSonucBilgisi &sbilgi = bayi.sbilgi;
    // Each server call below receives its own copy of the login record.
    auto kopya = [&] { return bayi.kopya(); };
    // Empties the basket first, so only the two lines added here are in it.
    istemci.SepetHepsiniSil(kopya());
    Table stok;
    stok.assign(istemci.StokAraGetir(QStringLiteral("BALATA"), kopya()).table());
    QVERIFY(stok.recordCount() >= 2);
    // Two lines with their own VAT and discount; the one to change comes
    // second, so a reload leaves the cursor on the other.
    auto ekle = [&](int satir, double kdv, double ind1) {
        stok.setRecNo(satir);
        // Each add is expected to return 1.
        return istemci.SepetEkle2(kopya(), sbilgi.CARINO(),
                                  stok.fieldByName(QStringLiteral("STOK_STOKNO")).asInteger(), QString(),
                                  QString(), 1, kdv, 100, ind1, sbilgi.Sirano(), 0, 0, 0, 0);
    };
    QCOMPARE(ekle(0, 8, 20), 1);
    QCOMPARE(ekle(1, 20, 5), 1);

    Table sepet;
    SayfaBaglami baglam;
    baglam.bagc = &bagc;
    baglam.sbilgi = &sbilgi;
    baglam.sepet = &sepet;
    // Two rows are expected, and the line to change, degisen, is the second.
    SepetYukle(baglam);
    QCOMPARE(sepet.recordCount(), 2);
    sepet.setRecNo(1);
    const qint32 degisen = sepet.fieldByName(QStringLiteral("SIRANO")).asInteger();
    sepet.setRecNo(0);
    const qint32 diger = sepet.fieldByName(QStringLiteral("SIRANO")).asInteger();

    // Reloading inside the open dialog and moving the cursor to the first row checks that the
    // change goes to the line named by degisen, not to the table's current row.
    ModaldaYap<Tstokayarinti>([&](Tstokayarinti *d) {
        // The basket page's load lands while the dialog is open.
        SepetYukle(baglam);
        sepet.first();
        d->adet->kutu()->setText(QStringLiteral("4"));
        QTest::keyClick(d->adet, Qt::Key_Enter);
    });
    SepetSatirDegistir(baglam, degisen, nullptr);

    Table sonra;
    sonra.assign(istemci.SepetVer2(sbilgi.CARINO()).table());
    QVERIFY(sonra.locate(QStringLiteral("SIRANO"), degisen));
    QCOMPARE(sonra.fieldByName(QStringLiteral("MIKTAR")).asFloat(), 4.0);
    // 20 and 5 are this line's own rates from ekle(1, 20, 5). The other line's 8 and 20 would show
    // up here if the moved cursor were followed.
    QCOMPARE(sonra.fieldByName(QStringLiteral("KDV")).asFloat(), 20.0);
    QCOMPARE(sonra.fieldByName(QStringLiteral("INDIRIMORANI1")).asFloat(), 5.0);
    // 4 × 100,00 = 400,00; 5 % off leaves 380,00; 20 % VAT on that is 76,00.
    QCOMPARE(sonra.fieldByName(QStringLiteral("NETTUTAR")).asFloat(), 380.0);
    QCOMPARE(sonra.fieldByName(QStringLiteral("VERGITUTARI")).asFloat(), 76.0);
    // The other line keeps its quantity and discount.
    QVERIFY(sonra.locate(QStringLiteral("SIRANO"), diger));
    QCOMPARE(sonra.fieldByName(QStringLiteral("MIKTAR")).asFloat(), 1.0);
    QCOMPARE(sonra.fieldByName(QStringLiteral("INDIRIMORANI1")).asFloat(), 20.0);
    // A valid change of quantity raises no dialog.
    QVERIFY(seams.dialogs().isEmpty());
}

QTEST_MAIN(TestStokayarinti)
#include "tst_stokayarinti.moc"
