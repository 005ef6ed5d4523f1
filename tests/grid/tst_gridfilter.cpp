/*
 * Checks that the grid model's per-column filter keeps exactly the table rows whose shown text is
 * in the allowed set. It also checks that an empty entry stands for (Boş), meaning null or empty
 * cells. fill builds a ten-row table with one field per value kind, and columns() binds one grid
 * column to each field plus one unbound column. init rebuilds table and model before every test
 * and every data row, so no filter or sort carries over. Each test sets a GridFilter on the model
 * and compares the model's rows, in order, with table row numbers. The Turkish default locale, set
 * once, decides how amounts and dates read.
 */
#include "grid/gridmodel.h"
#include "table/table.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace zelvora;
using namespace zelvora::grid;

namespace {

// Grid column indexes in the order columns() builds them. The first seven are also the table's
// field indexes in fill, so t.column(Ad) and the like address the right field.
enum Col
{
    Ad,    // text
    Adet,  // integer, shown as written
    Tutar, // float with the screens' money format
    Oran,  // float without a format: the shortest text that reads back
    Tarih, // date, with or without a time of day
    Onay,  // yes/no
    Sayi,  // integer with the format "#,###", under which zero shows nothing
    Resim, // bound to no field
};

// Stored in TUTAR row 9 and ORAN row 5; the tests expect "NAN" under the money format and "nan"
// without one.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
// fill appends this many nulls to each column, and every expected row list names table rows 0 to
// 9.
constexpr int RowCount = 10;

double ole(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return toOleDate(QDateTime(QDate(y, m, d), QTime(h, min, s)));
}

// What each cell shows, for working out the expected rows:
//
//  row  AD        ADET  TUTAR                    ORAN                       TARIH                 ONAY   SAYI
//   0   Cam       0     1.234,50                 0,3                        15.03.2024            True (zero:
//   nothing) 1   (empty)   null  null                     0,30000000000000004        15.03.2024 14:30:00
//   False  1.234 2   null      5     0,00                     null                       null null   null 3
//   cam       -3    2,68   (2.675)           0                          16.03.2024            True   1.234 4
//   "Cam "    0     2,68   (2.684999)        1E+20                      14.03.2024 23:59:59   False  null 5
//   Çanta     12    2,69   (2.685)           nan                        15.03.2024            True   7 6   İç
//   null  0,00   (-0.004)          0,3                        null                  null   (zero: nothing) 7
//   Cam       7     1,00   (1.004)           0     (negative zero)      30.12.1899 06:00:00   True   1 8 null
//   500   1,00   (0.996)           null                      30.12.1899 06:00:00   False  2
//                                                                           (0.25 before the epoch)
//   9   Ön Cam    5     NAN                      1234567,5                  15.03.2024            True   null
void fill(Table &t)
{
    // Seven fields in Col order, AD holding up to 20 characters; the unbound eighth grid column
    // has no field here.
    t.define({{QStringLiteral("AD"), FieldKind::Text, 20},
              {QStringLiteral("ADET"), FieldKind::Integer},
              {QStringLiteral("TUTAR"), FieldKind::Float},
              {QStringLiteral("ORAN"), FieldKind::Float},
              {QStringLiteral("TARIH"), FieldKind::DateTime},
              {QStringLiteral("ONAY"), FieldKind::Boolean},
              {QStringLiteral("SAYI"), FieldKind::Integer}});
    // Every cell starts null, so any value the loop below skips stays null; the load is column by
    // column and is closed by finishBulkLoad.
    for (int c = 0; c < t.fieldCount(); ++c) {
        for (int r = 0; r < RowCount; ++r)
            t.column(c).appendNull();
    }
    // nullptr leaves a name null, while "" stores an empty text; the (Boş) rows expect both, rows
    // 1, 2 and 8.
    const char *const names[RowCount] = {"Cam",   "",   nullptr, "cam",   "Cam ",
                                         "Çanta", "İç", "Cam",   nullptr, "Ön Cam"};
    const int counts[RowCount] = {0, -1, 5, -3, 0, 12, -1, 7, 500, 5}; // -1: null
    // -1 marks a null amount here too; none of the real amounts is -1.
    const double amounts[RowCount] = {1234.5, -1, 0, 2.675, 2.684999, 2.685, -0.004, 1.004, 0.996, Nan};
    // 0.1 + 0.2 is the double just above 0.3 and shows 0,30000000000000004; -0.0 is the negative
    // zero of row 7; -1 again means null.
    const double rates[RowCount] = {0.3, 0.1 + 0.2, -1, 0, 1e20, Nan, 0.3, -0.0, -1, 1234567.5};
    // -9 marks a null date; 0.25 and -0.25 lie a quarter day either side of the epoch.
    const double days[RowCount] = {ole(2024, 3, 15),
                                   ole(2024, 3, 15, 14, 30),
                                   -9,
                                   ole(2024, 3, 16),
                                   ole(2024, 3, 14, 23, 59, 59),
                                   ole(2024, 3, 15),
                                   -9,
                                   0.25,
                                   -0.25,
                                   ole(2024, 3, 15)};
    // 1 stores true, 0 false, -1 leaves the cell null.
    const int checks[RowCount] = {1, 0, -1, 1, 0, 1, -1, 1, 0, 1};
    // The zeros of rows 0 and 6 are real values that show nothing under "#,###", unlike the -1
    // nulls.
    const int numbers[RowCount] = {0, 1234, -1, 1234, -1, 7, 0, 1, 2, -1};
    for (int r = 0; r < RowCount; ++r) {
        if (names[r])
            t.column(Ad).setUtf8(r, names[r]);
        if (counts[r] != -1)
            t.column(Adet).setInt64(r, counts[r]);
        if (amounts[r] != -1)
            t.column(Tutar).setDouble(r, amounts[r]);
        if (rates[r] != -1)
            t.column(Oran).setDouble(r, rates[r]);
        if (days[r] != -9)
            t.column(Tarih).setDouble(r, days[r]);
        if (checks[r] != -1)
            t.column(Onay).setBool(r, checks[r] == 1);
        if (numbers[r] != -1)
            t.column(Sayi).setInt64(r, numbers[r]);
    }
    // Formats come after the values; with two decimals 2.675 and 2.684999 both show 2,68 and
    // 1234.5 shows 1.234,50.
    t.column(Tutar).setDisplayFormat(QStringLiteral("#,###,##0.00"));
    t.column(Sayi).setDisplayFormat(QStringLiteral("#,###"));
    // Closes the column-wise load for RowCount rows, after the display formats are in place.
    t.finishBulkLoad(RowCount);
}

// One bound column per field in Col order, then a Custom column captioned Resim with no field,
// which the unbound tests read as blank in every row.
QList<ColumnDef> columns()
{
    QList<ColumnDef> list;
    for (const char *field : {"AD", "ADET", "TUTAR", "ORAN", "TARIH", "ONAY", "SAYI"}) {
        ColumnDef c;
        c.field = QLatin1String(field);
        list << c;
    }
    ColumnDef unbound;
    unbound.caption = QStringLiteral("Resim");
    unbound.presentation = Presentation::Custom;
    list << unbound;
    return list;
}

// Maps each model row back to its table row, giving the order the tests compare against.
QList<qsizetype> shownRows(const GridModel &model)
{
    QList<qsizetype> rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows << model.tableRow(r);
    return rows;
}

} // namespace

// Each test filters one model built by init, and each list of expected rows is in model order.
class TestGridFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void oneColumn_data();
    void oneColumn();
    void columnsNarrowEachOther();
    void filteredRowsKeepTheSortOrder();

private:
    std::unique_ptr<Table> m_table;
    std::unique_ptr<GridModel> m_model;
};

// Set once for the whole run; the expected texts such as "1.234,50" and "15.03.2024" rest on it.
void TestGridFilter::initTestCase()
{
    // The program's users read 1.234,50.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

// Columns are set before the table is attached, and the table is filled first.
void TestGridFilter::init()
{
    m_table = std::make_unique<Table>();
    fill(*m_table);
    m_model = std::make_unique<GridModel>();
    m_model->setColumns(columns());
    m_model->setTable(m_table.get());
}

// The model holds the table's raw pointer, so it goes before the table.
void TestGridFilter::cleanup()
{
    m_model.reset();
    m_table.reset();
}

// Each row names a column, the allowed texts and the table rows that must remain, in model order.
void TestGridFilter::oneColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("allowed"); // an empty string is the "(Boş)" entry
    QTest::addColumn<QList<qsizetype>>("rows");

    using Rows = QList<qsizetype>;
    // Default QString used as the (Boş) entry in the allowed lists below.
    const QString blank;

    // Matching is exact: "cam" (row 3) and "Cam " with its trailing blank (row 4) stay out.
    QTest::newRow("text: the very bytes") << int(Ad) << QStringList{QStringLiteral("Cam")} << Rows{0, 7};
    // Null names (rows 2 and 8) and the empty text (row 1) both pass.
    QTest::newRow("text: (Boş) keeps null and empty texts") << int(Ad) << QStringList{blank} << Rows{1, 2, 8};
    QTest::newRow("text: (Boş) and a value")
        << int(Ad) << QStringList{blank, QStringLiteral("Çanta")} << Rows{1, 2, 5, 8};
    // Six of the ten texts match no row and add nothing; the other four pick rows 3, 4, 6 and 9.
    QTest::newRow("text: many values")
        << int(Ad) << QStringList{QStringLiteral("cam"),    QStringLiteral("Cam "),   QStringLiteral("İç"),
                                  QStringLiteral("Ön Cam"), QStringLiteral("Ayna"),   QStringLiteral("Buji"),
                                  QStringLiteral("Conta"),  QStringLiteral("Dingil"), QStringLiteral("Egzoz"),
                                  QStringLiteral("Far")}
        << Rows{3, 4, 6, 9};

    QTest::newRow("integer: one value") << int(Adet) << QStringList{QStringLiteral("0")} << Rows{0, 4};
    // Zero (rows 0 and 4) is a value, so only the null rows 1 and 6 pass.
    QTest::newRow("integer: (Boş) keeps only the nulls, not zero")
        << int(Adet) << QStringList{blank} << Rows{1, 6};
    QTest::newRow("integer: (Boş) and zero")
        << int(Adet) << QStringList{blank, QStringLiteral("0")} << Rows{0, 1, 4, 6};
    // "6" matches no row; the other five pick the rows that show them.
    QTest::newRow("integer: several values")
        << int(Adet) << QStringList{QStringLiteral("5"), QStringLiteral("-3"),  QStringLiteral("12"),
                                    QStringLiteral("7"), QStringLiteral("500"), QStringLiteral("6")}
        << Rows{2, 3, 5, 7, 8, 9};
    // Integers show as written, so "05" never appears and no row passes.
    QTest::newRow("integer: a text no integer shows")
        << int(Adet) << QStringList{QStringLiteral("05")} << Rows{};

    // Row 2 holds 0 and shows 0,00, so only the null row 1 passes.
    QTest::newRow("money: (Boş) keeps only the nulls, not 0,00")
        << int(Tutar) << QStringList{blank} << Rows{1};
    // 2.675 (row 3) and 2.684999 (row 4) both show 2,68 under the money format.
    QTest::newRow("money: rounded up and down to one amount")
        << int(Tutar) << QStringList{QStringLiteral("2,68")} << Rows{3, 4};
    // 2.685 (row 5) shows 2,69, so only that row passes.
    QTest::newRow("money: a half rounds away from zero")
        << int(Tutar) << QStringList{QStringLiteral("2,69")} << Rows{5};
    // -0.004 (row 6) shows 0,00 just like the 0 of row 2.
    QTest::newRow("money: zero, and a negative that rounds to it")
        << int(Tutar) << QStringList{QStringLiteral("0,00")} << Rows{2, 6};
    // 1.004 (row 7) and 0.996 (row 8) both show 1,00.
    QTest::newRow("money: one from above and from below")
        << int(Tutar) << QStringList{QStringLiteral("1,00")} << Rows{7, 8};
    QTest::newRow("money: thousands") << int(Tutar) << QStringList{QStringLiteral("1.234,50")} << Rows{0};
    QTest::newRow("money: several amounts")
        << int(Tutar)
        << QStringList{QStringLiteral("1.234,50"), QStringLiteral("2,69"), QStringLiteral("1,00")}
        << Rows{0, 5, 7, 8};
    // NaN in row 9 shows "NAN" under the money format.
    QTest::newRow("money: not a number") << int(Tutar) << QStringList{QStringLiteral("NAN")} << Rows{9};
    QTest::newRow("money: (Boş) and an amount")
        << int(Tutar) << QStringList{blank, QStringLiteral("0,00")} << Rows{1, 2, 6};
    // A text no cell shows matches nothing, and beside a real amount it takes nothing away.
    QTest::newRow("money: a text no amount shows")
        << int(Tutar) << QStringList{QStringLiteral("abc")} << Rows{};
    QTest::newRow("money: such a text beside an amount")
        << int(Tutar) << QStringList{QStringLiteral("abc"), QStringLiteral("2,68")} << Rows{3, 4};

    // Without a format the shortest text that reads back is shown, so 0.3 (rows 0 and 6) shows 0,3
    // while 0.1 + 0.2 (row 1) does not.
    QTest::newRow("float: 0,3 is not 0,1 + 0,2")
        << int(Oran) << QStringList{QStringLiteral("0,3")} << Rows{0, 6};
    QTest::newRow("float: 0,1 + 0,2")
        << int(Oran) << QStringList{QStringLiteral("0,30000000000000004")} << Rows{1};
    // 0 (row 3) and -0.0 (row 7) both show "0".
    QTest::newRow("float: zero and negative zero")
        << int(Oran) << QStringList{QStringLiteral("0")} << Rows{3, 7};
    QTest::newRow("float: with an exponent") << int(Oran) << QStringList{QStringLiteral("1E+20")} << Rows{4};
    // Without the money format NaN shows in lower case, unlike the "NAN" of TUTAR.
    QTest::newRow("float: not a number") << int(Oran) << QStringList{QStringLiteral("nan")} << Rows{5};
    QTest::newRow("float: (Boş) keeps only the nulls") << int(Oran) << QStringList{blank} << Rows{2, 8};

    // Midnight shows the date alone, so row 1 at 14:30 does not match the bare day.
    QTest::newRow("date: a day, at midnight only")
        << int(Tarih) << QStringList{QStringLiteral("15.03.2024")} << Rows{0, 5, 9};
    QTest::newRow("date: a day and a time")
        << int(Tarih) << QStringList{QStringLiteral("15.03.2024 14:30:00")} << Rows{1};
    QTest::newRow("date: the last second of a day")
        << int(Tarih) << QStringList{QStringLiteral("14.03.2024 23:59:59")} << Rows{4};
    // 0.25 (row 7) and -0.25 (row 8) both show 30.12.1899 06:00:00.
    QTest::newRow("date: either side of the epoch")
        << int(Tarih) << QStringList{QStringLiteral("30.12.1899 06:00:00")} << Rows{7, 8};
    QTest::newRow("date: (Boş) keeps only the nulls") << int(Tarih) << QStringList{blank} << Rows{2, 6};

    // Yes/no cells show "True" or "False"; null rows 2 and 6 are (Boş).
    QTest::newRow("yes/no: True") << int(Onay) << QStringList{QStringLiteral("True")} << Rows{0, 3, 5, 7, 9};
    QTest::newRow("yes/no: (Boş) keeps only the nulls") << int(Onay) << QStringList{blank} << Rows{2, 6};
    QTest::newRow("yes/no: False and (Boş)")
        << int(Onay) << QStringList{QStringLiteral("False"), blank} << Rows{1, 2, 4, 6, 8};

    // Rows 0 and 6 hold zero, which shows nothing under "#,###", yet (Boş) keeps only the nulls 2,
    // 4 and 9.
    QTest::newRow("formatted integer: (Boş) keeps the nulls, not the zeros that show nothing")
        << int(Sayi) << QStringList{blank} << Rows{2, 4, 9};
    // 1234 shows 1.234 under "#,###" in the Turkish locale.
    QTest::newRow("formatted integer: thousands")
        << int(Sayi) << QStringList{QStringLiteral("1.234")} << Rows{1, 3};
    QTest::newRow("formatted integer: small ones")
        << int(Sayi) << QStringList{QStringLiteral("1"), QStringLiteral("2")} << Rows{7, 8};

    // An unbound column has no value in any row, so (Boş) keeps all ten and any other text keeps
    // none.
    QTest::newRow("unbound: (Boş) is every row")
        << int(Resim) << QStringList{blank} << Rows{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("unbound: a value is no row") << int(Resim) << QStringList{QStringLiteral("x")} << Rows{};
}

// Turns the list into a set, filters the one column and checks three things agree: the shown rows,
// filteredRowCount, and rowOfTableRow, the inverse of tableRow.
void TestGridFilter::oneColumn()
{
    QFETCH(int, column);
    QFETCH(QStringList, allowed);
    QFETCH(QList<qsizetype>, rows);

    GridFilter f;
    f.setAllowed(column, QSet<QString>(allowed.cbegin(), allowed.cend()));
    m_model->setFilter(f);
    QCOMPARE(shownRows(*m_model), rows);
    QCOMPARE(m_model->filteredRowCount(), rows.size());
    // Each kept table row must map back to its own position in the shown list.
    for (qsizetype i = 0; i < rows.size(); ++i)
        QCOMPARE(m_model->rowOfTableRow(rows[i]), int(i));
}

// Filters on different columns intersect. Ad "Cam"/(Boş) keeps rows 0, 1, 2, 7, 8, and ADET (Boş)
// keeps rows 1, 6, so together they leave row 1.
void TestGridFilter::columnsNarrowEachOther()
{
    // AD: rows 0, 1, 2, 7, 8; ADET (Boş): rows 1, 6; TUTAR (Boş) or 0,00: rows 1, 2, 6.
    GridFilter f;
    f.setAllowed(Ad, {QStringLiteral("Cam"), QString()});
    f.setAllowed(Adet, {QString()});
    m_model->setFilter(f);
    QCOMPARE(shownRows(*m_model), (QList<qsizetype>{1}));

    // The new set replaces Ad's old one. Ad now keeps rows 1, 2, 6, 8, ADET keeps rows 1, 6 and
    // TUTAR keeps rows 1, 2, 6, so rows 1 and 6 are left.
    f.setAllowed(Ad, {QStringLiteral("İç"), QString()});
    f.setAllowed(Tutar, {QString(), QStringLiteral("0,00")});
    m_model->setFilter(f);
    QCOMPARE(shownRows(*m_model), (QList<qsizetype>{1, 6}));
    // A table row the filter drops has no model row.
    QCOMPARE(m_model->rowOfTableRow(0), -1);
    QCOMPARE(m_model->rowOfTableRow(6), 1);
    QCOMPARE(m_model->rowOfTableRow(1), 0);

    // The popup of a column offers what the other columns let through.
    QCOMPARE(m_model->distinctTexts(Tutar), (QStringList{QString(), QStringLiteral("0,00")}));
    // Rows passing Ad and TUTAR are 1, 2 and 6; their ADET is null, 5 and null, giving the blank
    // entry and "5".
    QCOMPARE(m_model->distinctTexts(Adet), (QStringList{QString(), QStringLiteral("5")}));
}

// Sorting by TUTAR first, then filtering, must keep the sorted order among the remaining rows.
void TestGridFilter::filteredRowsKeepTheSortOrder()
{
    // 2.685 (row 5), 2.684999 (4), 2.675 (3), 1.004 (7), 0.996 (8).
    m_model->sortBy(Tutar, Qt::DescendingOrder);
    GridFilter f;
    f.setAllowed(Tutar, {QStringLiteral("2,68"), QStringLiteral("2,69"), QStringLiteral("1,00")});
    m_model->setFilter(f);
    QCOMPARE(shownRows(*m_model), (QList<qsizetype>{5, 4, 3, 7, 8}));
    // Table row 7 is fourth in the sorted, filtered list.
    QCOMPARE(m_model->rowOfTableRow(7), 3);
    // Grouping comes after the filter and keeps it; exportRows lists the remaining table rows
    // group by group.
    m_model->setGroupColumn(Onay);
    // False (rows 4, 8) before True (rows 5, 3, 7), each in the sort order.
    QCOMPARE(m_model->exportRows(), (std::vector<qsizetype>{4, 8, 5, 3, 7}));
}

// No widgets are built, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestGridFilter)
#include "tst_gridfilter.moc"
