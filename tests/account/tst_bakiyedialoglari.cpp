// The two change dialogs of the order balances on their own: the price
// dialog's result labels and money boxes, the quantity dialog's box, its
// Enter rule and the way it writes numbers.
#include "account/bakiyedegistir.h"
#include "account/fiyatdegistir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace zelvora;

namespace {

// Replaces what a box holds by typing, as a user does; an empty text
// empties it.
void yaz(QAbstractSpinBox *kutu, const QString &metin)
{
    // Focus comes first so the key events reach the box the way a user's would. selectAll makes
    // the typed text replace the whole content instead of being inserted at the cursor.
    kutu->setFocus();
    kutu->selectAll();
    // QTest::keyClicks with an empty text types nothing. With everything selected, one Backspace
    // is what clears the box.
    if (metin.isEmpty())
        QTest::keyClick(kutu, Qt::Key_Backspace);
    else
        QTest::keyClicks(kutu, metin);
}

} // namespace

// Each slot builds its own dialog on the stack, so no dialog state carries from one test to the
// next.
class TestBakiyeDialoglari : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void fiyatPenceresi();
    void netHesapla_data();
    void netHesapla();
    void paraKutusu();
    void indirimEnCok100();
    void bakiyeSayisi_data();
    void bakiyeSayisi();
    void bakiyePenceresi();
    void enterIleTamam();
    void bosKutudaEnter();
};

void TestBakiyeDialoglari::initTestCase()
{
    // Every expected string, such as "1.000,00" or "2,5", assumes a comma decimal and a dot
    // thousands separator. initTestCase runs before all other slots, so each dialog is built under
    // this locale.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TestBakiyeDialoglari::fiyatPenceresi()
{
    Tfiyatdegistir d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Fiyat Değiştir"));
    // Both the size and the captions are compared exactly, so changing the form's layout means
    // changing these expectations.
    QCOMPARE(d.size(), QSize(432, 246));
    QCOMPARE(d.Button1->text(), QStringLiteral("Değiştir"));
    QCOMPARE(d.Button2->text(), QStringLiteral("Vazgeç"));
    // Until the first key both result labels read "Net Fiyat:".
    d._fiyat->setValue(120);
    // setValue changes the values without a key event, and the labels are expected to stay on
    // their caption until something is typed.
    d._iskonto->setValue(25);
    QCOMPARE(d.LBLNET->text(), QStringLiteral("Net Fiyat:"));
    QCOMPARE(d.LABELKDV->text(), QStringLiteral("Net Fiyat:"));

    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The spy on finished catches both accept and reject, so a count of 0 proves Enter closed the
    // dialog in no way at all.
    QSignalSpy bitti(&d, &QDialog::finished);
    // Enter while typing sends nothing.
    d._fiyat->setFocus();
    QTest::keyClick(d._fiyat, Qt::Key_Return);
    QVERIFY(d.isVisible());
    QCOMPARE(bitti.count(), 0);
    // A click on Button1 is what accepts. fiyat() and iskonto() then return the values set above.
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.fiyat(), 120.0);
    QCOMPARE(d.iskonto(), 25.0);
}

void TestBakiyeDialoglari::netHesapla_data()
{
    // Price and discount are given as text so that typing can exercise empty boxes and separators.
    // ind2 to ind4 are the line's stored extra rates, kdv is its VAT percent, and net and kdvli
    // are the exact label texts expected.
    QTest::addColumn<QString>("fiyat");
    QTest::addColumn<QString>("iskonto");
    QTest::addColumn<double>("ind2");
    QTest::addColumn<double>("ind3");
    QTest::addColumn<double>("ind4");
    QTest::addColumn<double>("kdv");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("kdvli");

    // 1.000 with no discount stays 1.000. Adding 20 % VAT gives 1.200,00.
    QTest::newRow("no discount: the price itself") << "1000"
                                                   << "0" << 0.0 << 0.0 << 0.0 << 20.0 << "1.000,00"
                                                   << "1.200,00";
    // A 100 % discount gives zero. The label pads the whole part to two digits, so zero reads
    // "00,00", as 5,50 reads "05,50" below.
    QTest::newRow("discount 100: 00,00") << "1000"
                                         << "100" << 0.0 << 0.0 << 0.0 << 20.0 << "00,00"
                                         << "00,00";
    // 1.000 × 0,90 × 0,95 = 855; at the line's 10 %: 940,50.
    QTest::newRow("stored second rate, line's own VAT") << "1000"
                                                        << "10" << 5.0 << 0.0 << 0.0 << 10.0 << "855,00"
                                                        << "940,50";
    // 86,35 × 0,70 × 0,90 × 0,95 × 0,975 = 50,388…, rounded once: 50,39;
    // × 1,20 = 60,468: 60,47.
    QTest::newRow("four rates chained") << "86,35"
                                        << "30" << 10.0 << 5.0 << 2.5 << 20.0 << "50,39"
                                        << "60,47";
    // 5,5 × 1,20 = 6,6, written as "06,60" under the same two-digit padding.
    QTest::newRow("under ten keeps two digits") << "5,5"
                                                << "0" << 0.0 << 0.0 << 0.0 << 20.0 << "05,50"
                                                << "06,60";
    // An empty price box counts as 0, so any discount still gives zero.
    QTest::newRow("emptied price counts as 0") << ""
                                               << "10" << 0.0 << 0.0 << 0.0 << 20.0 << "00,00"
                                               << "00,00";
    // With the discount box empty, only the stored 5 % applies: 250 × 0,95 = 237,50, and × 1,20 =
    // 285,00.
    QTest::newRow("emptied discount counts as 0") << "250"
                                                  << "" << 5.0 << 0.0 << 0.0 << 20.0 << "237,50"
                                                  << "285,00";
    // In Turkish "1.200" is twelve hundred. Halved that is 600, and at 8 % VAT it is 648,00.
    QTest::newRow("thousands typed with separators") << "1.200"
                                                     << "50" << 0.0 << 0.0 << 0.0 << 8.0 << "600,00"
                                                     << "648,00";
}

void TestBakiyeDialoglari::netHesapla()
{
    QFETCH(QString, fiyat);
    QFETCH(QString, iskonto);
    QFETCH(double, ind2);
    QFETCH(double, ind3);
    QFETCH(double, ind4);
    QFETCH(double, kdv);
    QFETCH(QString, net);
    QFETCH(QString, kdvli);

    Tfiyatdegistir d;
    // These start values differ from every row's input, so the labels can only match when they
    // were computed from the typed text.
    d._fiyat->setValue(77);
    d._iskonto->setValue(3);
    // The line's rates are given before show, so the dialog has them ready when the first key
    // arrives.
    d.satirOranlari({ind2, ind3, ind4}, kdv);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    yaz(d._fiyat, fiyat);
    yaz(d._iskonto, iskonto);
    QCOMPARE(d.LBLNET->text(), net);
    QCOMPARE(d.LABELKDV->text(), kdvli);
}

void TestBakiyeDialoglari::paraKutusu()
{
    Tfiyatdegistir d;
    d._fiyat->setValue(1000);
    d._iskonto->setValue(12.5);
    // The money boxes show two decimals, a thousands separator and a " TL" suffix.
    QCOMPARE(d._fiyat->text(), QStringLiteral("1.000,00 TL"));
    QCOMPARE(d._iskonto->text(), QStringLiteral("12,50 TL"));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Being edited, the box still reads as money.
    d._fiyat->setFocus();
    QVERIFY(d._fiyat->hasFocus());
    QCOMPARE(d._fiyat->text(), QStringLiteral("1.000,00 TL"));
    // "1234,5" uses the Turkish decimal comma and is read as 1234.5 while the box still has focus.
    yaz(d._fiyat, QStringLiteral("1234,5"));
    QCOMPARE(d.fiyat(), 1234.5);
    // Leaving the box writes the typed amount in the same form.
    d._iskonto->setFocus();
    // Moving focus to the discount box is what rewrites the price box in money form.
    QCOMPARE(d._fiyat->text(), QStringLiteral("1.234,50 TL"));
    QCOMPARE(d.fiyat(), 1234.5);
    // An emptied box counts as 0 and, once left, says so.
    yaz(d._fiyat, QString());
    // Emptying the box gives 0 at once, before focus leaves it.
    QCOMPARE(d.fiyat(), 0.0);
    d._iskonto->setFocus();
    QCOMPARE(d._fiyat->text(), QStringLiteral("0,00 TL"));
    QCOMPARE(d.fiyat(), 0.0);
}

void TestBakiyeDialoglari::indirimEnCok100()
{
    Tfiyatdegistir d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    yaz(d._iskonto, QStringLiteral("150"));
    // Only an upper bound is checked. Which value the box keeps after "150" is not asserted.
    QVERIFY(d.iskonto() <= 100);
    yaz(d._iskonto, QStringLiteral("100"));
    // Exactly 100 is taken as typed.
    QCOMPARE(d.iskonto(), 100.0);
}

void TestBakiyeDialoglari::bakiyeSayisi_data()
{
    QTest::addColumn<double>("deger");
    QTest::addColumn<QString>("yazi");
    // BakiyeSayisi writes a whole number with no decimal part.
    QTest::newRow("whole") << 2.0 << "2";
    QTest::newRow("zero") << 0.0 << "0";
    // Fractions use the Turkish comma and drop trailing zeros: 2.5 becomes "2,5", not "2,50".
    QTest::newRow("a half") << 2.5 << "2,5";
    QTest::newRow("three decimals") << 0.125 << "0,125";
    // Unlike the money boxes, no thousands separator is used: 1250 becomes "1250".
    QTest::newRow("no thousands separator") << 1250.0 << "1250";
    QTest::newRow("large") << 1000000.0 << "1000000";
}

void TestBakiyeDialoglari::bakiyeSayisi()
{
    QFETCH(double, deger);
    QFETCH(QString, yazi);
    QCOMPARE(BakiyeSayisi(deger), yazi);
}

void TestBakiyeDialoglari::bakiyePenceresi()
{
    Tbakiyedegistir d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Bakiye Değiştir"));
    QCOMPARE(d.size(), QSize(545, 320));
    // The new balance ranges from 1 to 1000 and starts at 1.
    QCOMPARE(d.adet->minimum(), 1);
    QCOMPARE(d.adet->maximum(), 1000);
    QCOMPARE(d.adet->value(), 1);
    QCOMPARE(d.Button1->text(), QStringLiteral("Değiştir"));
    QCOMPARE(d.Button2->text(), QStringLiteral("Vazgeç"));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The stock-at-hand label shows by default. elimizdeGoster(false) hides it.
    QVERIFY(d.elimizde->isVisible());
    d.elimizdeGoster(false);
    QVERIFY(!d.elimizde->isVisible());
    // A new balance of 0 cannot be typed.
    yaz(d.adet, QStringLiteral("0"));
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(d.yeniBakiye() >= 1);
}

void TestBakiyeDialoglari::enterIleTamam()
{
    Tbakiyedegistir d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    yaz(d.adet, QStringLiteral("7"));
    // In this dialog Return accepts, unlike the price dialog, where Enter while typing sends
    // nothing.
    QTest::keyClick(d.adet, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
    QCOMPARE(d.yeniBakiye(), 7);
}

void TestBakiyeDialoglari::bosKutudaEnter()
{
    Tbakiyedegistir d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QSignalSpy bitti(&d, &QDialog::finished);
    // After the box is emptied, Enter must neither accept nor reject, so the spy stays at 0.
    yaz(d.adet, QString());
    QTest::keyClick(d.adet, Qt::Key_Return);
    QVERIFY(d.isVisible());
    QCOMPARE(bitti.count(), 0);
    // Typed again, Enter takes it.
    QTest::keyClicks(d.adet, QStringLiteral("12"));
    // The keypad Enter key accepts just as Return does.
    QTest::keyClick(d.adet, Qt::Key_Enter);
    QCOMPARE(bitti.count(), 1);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.yeniBakiye(), 12);
}

// QTEST_MAIN creates the application object the widgets need and runs the private slots in
// declaration order. The moc include is needed because the Q_OBJECT class is declared in this
// .cpp.
QTEST_MAIN(TestBakiyeDialoglari)
#include "tst_bakiyedialoglari.moc"
