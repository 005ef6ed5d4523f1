// "Tarih Seç": how it opens, the one-day form without the second date, and
// what the caller gets back after "Seç" or a cancel.
#include "representative/tarihsec.h"

#include "modalda.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zelvora;

namespace {

// What the window showed while it was up.
struct Gorulen
{
    bool acildi = false;
    bool label2 = false;
    bool picker2 = false;
    QPoint merkez;
};

} // namespace

class TestTarihSec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acilis();
    void sec_data();
    void sec();
    void vazgec();
    void tekTarihKucukPencere();
};

void TestTarihSec::acilis()
{
    const QDate once = QDate::currentDate();
    Ttarihsec p;
    const QDate sonra = QDate::currentDate();

    QCOMPARE(p.windowTitle(), QStringLiteral("Tarih Seç"));
    QVERIFY(p.windowFlags().testFlag(Qt::Tool));
    QCOMPARE(p.font().pixelSize(), 13);
    QVERIFY(p.font().bold());
    QCOMPARE(p.Label1->text(), QStringLiteral("Tarih 1:"));
    QCOMPARE(p.Button1->text(), QStringLiteral("Seç"));
    QVERIFY(p.ikinciTarihGorunur());
    // Both start at today; the test may run across midnight.
    for (const QDateTimeEdit *kutu : {p.DateTimePicker1, p.DateTimePicker2}) {
        QVERIFY2(kutu->date() == once || kutu->date() == sonra, qPrintable(kutu->objectName()));
        QCOMPARE(kutu->date(), p.DateTimePicker1->date());
    }
    QCOMPARE(p.tarih1(), p.DateTimePicker1->date());
    QCOMPARE(p.tarih2(), p.DateTimePicker2->date());
}

void TestTarihSec::sec_data()
{
    QTest::addColumn<bool>("ikiTarih");
    QTest::addColumn<QDate>("ilk");
    QTest::addColumn<QDate>("ikinci");
    QTest::addColumn<QDate>("beklenenIkinci");
    // The days come back as picked, a later first day included.
    QTest::newRow("two days, later first")
        << true << QDate(2025, 3, 10) << QDate(2025, 2, 1) << QDate(2025, 2, 1);
    QTest::newRow("two days, in order")
        << true << QDate(2024, 12, 31) << QDate(2025, 1, 1) << QDate(2025, 1, 1);
    // Without the second day the first one stands for both.
    QTest::newRow("one day") << false << QDate(2025, 3, 10) << QDate(2025, 2, 1) << QDate(2025, 3, 10);
}

void TestTarihSec::sec()
{
    QFETCH(bool, ikiTarih);
    QFETCH(QDate, ilk);
    QFETCH(QDate, ikinci);
    QFETCH(QDate, beklenenIkinci);

    QWidget sahip;
    sahip.setGeometry(200, 150, 900, 600);
    sahip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sahip));

    Gorulen g;
    ModaldaYap<Ttarihsec>([&](Ttarihsec *p) {
        g.acildi = true;
        g.label2 = p->Label2->isVisible();
        g.picker2 = p->DateTimePicker2->isVisible();
        g.merkez = p->frameGeometry().center();
        p->DateTimePicker1->setDate(ilk);
        // A hidden picker may still hold anything; it must not come back.
        p->DateTimePicker2->setDate(ikinci);
        p->Button1->click();
    });
    const std::optional<SecilenTarihler> secilen = TarihSor(&sahip, ikiTarih);

    QVERIFY(g.acildi);
    QCOMPARE(g.label2, ikiTarih);
    QCOMPARE(g.picker2, ikiTarih);
    const QPoint fark = g.merkez - sahip.frameGeometry().center();
    QVERIFY2(fark.manhattanLength() <= 4, "centred on its owner");
    QVERIFY(secilen.has_value());
    QCOMPARE(secilen->tarih1, ilk);
    QCOMPARE(secilen->tarih2, beklenenIkinci);
}

void TestTarihSec::vazgec()
{
    bool acildi = false;
    ModaldaYap<Ttarihsec>([&](Ttarihsec *p) {
        acildi = true;
        p->DateTimePicker1->setDate(QDate(2025, 1, 2));
        p->close();
    });
    QVERIFY(!TarihSor(nullptr, true).has_value());
    QVERIFY(acildi);

    ModaldaYap<Ttarihsec>([](Ttarihsec *p) { QTest::keyClick(p, Qt::Key_Escape); });
    QVERIFY(!TarihSor(nullptr, false).has_value());
}

void TestTarihSec::tekTarihKucukPencere()
{
    Ttarihsec iki;
    Ttarihsec tek;
    tek.ikinciTarihiGizle();
    QVERIFY(!tek.ikinciTarihGorunur());
    iki.show();
    tek.show();
    QVERIFY(QTest::qWaitForWindowExposed(&iki));
    QVERIFY(QTest::qWaitForWindowExposed(&tek));
    QVERIFY(!tek.Label2->isVisible());
    QVERIFY(!tek.DateTimePicker2->isVisible());
    QVERIFY(tek.Label1->isVisible());
    QVERIFY(tek.DateTimePicker1->isVisible());
    // No empty row where the second day was.
    QVERIFY(tek.height() < iki.height());
    QCOMPARE(tek.width(), iki.width());
}

QTEST_MAIN(TestTarihSec)
#include "tst_tarihsec.moc"
