/*
 * Tests Yuvarla, which rounds a double to two decimals with halves going away from zero, either
 * with a given locale or with the default one. rounds checks every case under tr_TR and under C,
 * then again with that locale made the default. cleanup sets the default back to C so no row's
 * locale leaks into the next. withoutTextsSameAsFormatted sweeps many values and requires the
 * one-argument form to give exactly the double the locale form gives.
 */
#include "service/yuvarla.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace zelvora;

class TestYuvarla : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void rounds_data();
    void rounds();
    void notFiniteStaysAsItIs();
    void withoutTextsSameAsFormatted();
};

void TestYuvarla::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void TestYuvarla::rounds_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    // Values such as 2.675 and 1.005 are stored just below the half, yet must round up as written.
    // 99999.995 carries into a new digit, giving 100000.
    const struct
    {
        const char *name;
        double value;
        double expected;
    } cases[] = {
        {"0.456", 0.456, 0.46},
        {"2.675 (binary just below)", 2.675, 2.68},
        {"1.005 (binary just below)", 1.005, 1.01},
        {"-2.675 half away from zero", -2.675, -2.68},
        {"-0.005", -0.005, -0.01},
        {"1234567.891 with separators", 1234567.891, 1234567.89},
        {"0.5 (no digit before the point)", 0.5, 0.5},
        {"-0.5", -0.5, -0.5},
        {"1.004 down", 1.004, 1.0},
        {"0", 0.0, 0.0},
        {"0.001 to zero", 0.001, 0.0},
        {"99999.995 carries", 99999.995, 100000.0},
        {"12345678901.235", 12345678901.235, 12345678901.24},
        {"already two decimals", 19.99, 19.99},
    };
    // Each case runs under both locales; tr_TR writes a comma as the decimal point, yet both must
    // give the same double.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    for (const auto &c : cases) {
        QTest::addRow("tr_TR %s", c.name) << turkish << c.value << c.expected;
        QTest::addRow("C %s", c.name) << QLocale::c() << c.value << c.expected;
    }
}

void TestYuvarla::rounds()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(double, expected);
    // Exactly the double the two-decimal text stands for, not merely close.
    QCOMPARE(Yuvarla(value, locale), expected);
    // QCOMPARE on doubles is fuzzy, so == is what demands the exact double.
    QVERIFY(Yuvarla(value, locale) == expected);
    // The user's locale is the default one.
    QLocale::setDefault(locale);
    // After setDefault, the one-argument form must follow the new default locale.
    QVERIFY(Yuvarla(value) == expected);
}

void TestYuvarla::notFiniteStaysAsItIs()
{
    QVERIFY(std::isnan(Yuvarla(std::numeric_limits<double>::quiet_NaN())));
    QCOMPARE(Yuvarla(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

void TestYuvarla::withoutTextsSameAsFormatted()
{
    // Every amount of three decimals up to 100,000 in steps that hit every
    // last digit, their negatives, and values around the 15-digit edge: the
    // rounding without texts must give the very double the format gives.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // Every mismatch is counted, but only the first five are logged.
    int differences = 0;
    auto check = [&](double v) {
        const double formatted = Yuvarla(v, turkish);
        if (!(Yuvarla(v) == formatted) && differences++ < 5)
            qWarning("%.17g: %.17g against %.17g", v, Yuvarla(v), formatted);
    };
    // 997 shares no factor with 1000, so across the roughly 100,000 steps up to 100,000.000 the
    // value k modulo 1000 takes every three-decimal ending. Times 1.2 gives values off that grid.
    for (qint64 k = 0; k < 100000000; k += 997) {
        check(double(k) / 1000);
        check(-double(k) / 1000);
        check(double(k) / 1000 * 1.2);
    }
    for (double v : {0.005, 0.0049999999, 1e-9, 123456789012.345, 999999999999.995, 1e15 + 0.5, 4.35 * 100,
                     0.1 + 0.2, 1.015, 8.325, 1e300, 5e-324})
        check(v);
    QCOMPARE(differences, 0);
}

// No GUI application is needed for pure arithmetic.
QTEST_GUILESS_MAIN(TestYuvarla)
#include "tst_yuvarla.moc"
