/*
 * Unit tests for the in-memory Table. They cover FormatFloat and SayiFormatla number formatting,
 * cursor moves with edit, post and cancel, locate, closing and reopening, copying through
 * TableReader, OLE date conversion, and how TableModel follows the table through insert and reset
 * signals. Most tests start from fixture(), a three-row table with one column of each field kind.
 * Tests that change the default locale set it back to C, so the tests after them read numbers the
 * same way.
 */
#include "table/formatfloat.h"
#include "table/table.h"
#include "table/tablemodel.h"
#include "table/tablereader.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace zelvora;

namespace {

// Each row is appended, filled and posted in turn. TUTAR is twice FIYAT, so the first row holds
// 1234.5 and 2469. The cursor is put back on the first row before returning, and tests read fields
// from there without moving it.
Table fixture()
{
    Table t;
    t.define({{QStringLiteral("STOKNO"), FieldKind::Integer},
              {QStringLiteral("ADI"), FieldKind::Text, 100},
              {QStringLiteral("FIYAT"), FieldKind::Float},
              {QStringLiteral("TUTAR"), FieldKind::Currency},
              {QStringLiteral("SEC"), FieldKind::Integer},
              {QStringLiteral("TARIH"), FieldKind::DateTime}});
    const struct
    {
        int no;
        const char *name;
        double price;
    } rows[] = {{10, "ÖN FREN BALATASI", 1234.5}, {11, "YAĞ FİLTRESİ", 89.9}, {12, "AMORTİSÖR", 0}};
    for (const auto &r : rows) {
        t.append();
        t.fieldByName(QStringLiteral("STOKNO")).setValue(r.no);
        t.fieldByName(QStringLiteral("ADI")).setValue(QString::fromUtf8(r.name));
        t.fieldByName(QStringLiteral("FIYAT")).setValue(r.price);
        t.fieldByName(QStringLiteral("TUTAR")).setValue(r.price * 2);
        t.fieldByName(QStringLiteral("SEC")).setValue(0);
        t.fieldByName(QStringLiteral("TARIH")).setValue(QDateTime(QDate(2026, 12, 11), QTime(14, 30)));
        t.post();
    }
    t.first();
    return t;
}

} // namespace

class TestTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatFloat_data();
    void formatFloat();
    void sayiFormatlaTouchesOnlyPlainFloats();
    void cursorAndEdits();
    void locateFindsAndPositions();
    void closedTableRefusesReads();
    void readerWithNoRowsGivesOpenEmptyTable();
    void readerCopiesRowsByPosition();
    void oleDatesRoundTrip();
    void modelFollowsTable();
    void disabledControlsSendOneReset();
    void unformattedNumbersInTheUsersNotation_data();
    void unformattedNumbersInTheUsersNotation();
    void dateWithoutTimeReadsAsDate();
};

// The rows fix the rounding rules. 2.675 and 1.005 are stored just below the half in binary, yet
// are expected to round up as written in decimal. Halves go away from zero, so -0.125 gives -0,13.
// -0.001 becomes 0,00 with no minus sign. "#" digits are optional, so "#,###,##.00" turns 0.5 into
// ",50", while "00" forces 5 to show as "05,00".
void TestTable::formatFloat_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    const QString money = QStringLiteral("#,###,##0.00");
    const QString tr = QStringLiteral("tr_TR");
    QTest::newRow("thousands tr") << money << 1234.56 << tr << QStringLiteral("1.234,56");
    QTest::newRow("zero") << money << 0.0 << tr << QStringLiteral("0,00");
    QTest::newRow("millions negative") << money << -1234567.891 << tr << QStringLiteral("-1.234.567,89");
    QTest::newRow("2.675 rounds up") << money << 2.675 << tr << QStringLiteral("2,68");
    QTest::newRow("1.005 rounds up") << money << 1.005 << tr << QStringLiteral("1,01");
    QTest::newRow("half away from zero") << money << -0.125 << tr << QStringLiteral("-0,13");
    QTest::newRow("tiny negative is zero") << money << -0.001 << tr << QStringLiteral("0,00");
    // Rounding 999999.999 to two places carries into a seventh integer digit, and a new thousands
    // separator appears in front of it.
    QTest::newRow("carry into new digit") << money << 999999.999 << tr << QStringLiteral("1.000.000,00");
    QTest::newRow("no forced integer digit")
        << QStringLiteral("#,###,##.00") << 0.5 << tr << QStringLiteral(",50");
    QTest::newRow("english separators")
        << money << 1234.5 << QStringLiteral("en_US") << QStringLiteral("1,234.50");
    QTest::newRow("optional decimals")
        << QStringLiteral("0.##") << 3.1 << QStringLiteral("en_US") << QStringLiteral("3.1");
    QTest::newRow("two forced integer digits")
        << QStringLiteral("#,###,##00.00") << 5.0 << tr << QStringLiteral("05,00");
}

void TestTable::formatFloat()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloat(pattern, value, QLocale(locale)), expected);
}

void TestTable::sayiFormatlaTouchesOnlyPlainFloats()
{
    // Only FIYAT, the Float column, gets the money pattern. The Currency TUTAR and the integer
    // STOKNO keep an empty format. The locale is set after formatting, so the separators in
    // displayText come from the default locale when the text is read.
    Table t = fixture();
    SayiFormatla(t);
    QCOMPARE(t.fieldByName(QStringLiteral("FIYAT")).displayFormat(), QStringLiteral("#,###,##0.00"));
    QVERIFY(t.fieldByName(QStringLiteral("TUTAR")).displayFormat().isEmpty());
    QVERIFY(t.fieldByName(QStringLiteral("STOKNO")).displayFormat().isEmpty());
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QCOMPARE(t.fieldByName(QStringLiteral("FIYAT")).displayText(), QStringLiteral("1.234,50"));
    QLocale::setDefault(QLocale::c());
}

void TestTable::cursorAndEdits()
{
    Table t = fixture();
    QCOMPARE(t.recordCount(), 3);
    // The name is given in lower case, so fieldByName has to match names without regard to case.
    QCOMPARE(t.fieldByName(QStringLiteral("adi")).asString(), QStringLiteral("ÖN FREN BALATASI"));
    // From the first row, two next() calls land on the last row with eof still false. A third sets
    // eof, and the fields still read row 12.
    t.next();
    t.next();
    QVERIFY(!t.eof());
    t.next();
    QVERIFY(t.eof());
    QCOMPARE(t.fieldByName(QStringLiteral("STOKNO")).asInteger(), 12);

    t.first();
    t.edit();
    t.fieldByName(QStringLiteral("SEC")).setValue(1);
    t.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("X"));
    t.post();
    QCOMPARE(t.fieldByName(QStringLiteral("SEC")).asInteger(), 1);
    QCOMPARE(t.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("X"));
    // A longer text after a shorter one must not bleed into the next row.
    t.edit();
    t.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("ÇOK DAHA UZUN BİR AÇIKLAMA"));
    t.post();
    t.next();
    QCOMPARE(t.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("YAĞ FİLTRESİ"));

    // A row that is appended and then cancelled is never counted.
    t.append();
    t.cancel();
    QCOMPARE(t.recordCount(), 3);

    // An unknown field name throws invalid_argument. setValue outside edit or append throws
    // logic_error.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, t.fieldByName(QStringLiteral("YOK")));
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             t.fieldByName(QStringLiteral("SEC")).setValue(5)); // not editing

    // emptyTable removes only the rows: the table stays open and keeps all six field definitions.
    t.emptyTable();
    QVERIFY(t.active());
    QCOMPARE(t.recordCount(), 0);
    QCOMPARE(t.fieldCount(), 6);
}

void TestTable::locateFindsAndPositions()
{
    Table t = fixture();
    // recNo counts from 0, so STOKNO 12, the third row, gives 2. A locate that finds nothing just
    // returns false.
    QVERIFY(t.locate(QStringLiteral("STOKNO"), 12));
    QCOMPARE(t.recNo(), 2);
    QVERIFY(t.locate(QStringLiteral("ADI"), QStringLiteral("YAĞ FİLTRESİ")));
    QCOMPARE(t.recNo(), 1);
    QVERIFY(!t.locate(QStringLiteral("STOKNO"), 99));
}

void TestTable::closedTableRefusesReads()
{
    Table t = fixture();
    t.close();
    QVERIFY(!t.active());
    QVERIFY_THROWS_EXCEPTION(std::logic_error, t.fieldByName(QStringLiteral("ADI")).asString());
    // Unlike a field read on a closed table, value() does not throw; it gives an invalid QVariant.
    // Reopening brings the rows back with the cursor on row 10.
    QVERIFY(!t.value(0, 0).isValid());
    t.open();
    QCOMPARE(t.fieldByName(QStringLiteral("STOKNO")).asInteger(), 10);
}

void TestTable::readerWithNoRowsGivesOpenEmptyTable()
{
    Table source;
    source.define({{QStringLiteral("ID"), FieldKind::Integer}, {QStringLiteral("ADI"), FieldKind::Text}});
    TableReader reader(std::make_shared<const Table>(source));
    Table target = fixture();
    // LoadFromReader takes its definition from the reader. The target's six fixture columns become
    // the two source columns, and it ends up open with no rows.
    LoadFromReader(reader, target);
    QVERIFY(target.active());
    QCOMPARE(target.recordCount(), 0);
    QCOMPARE(target.fieldCount(), 2);
    QCOMPARE(target.column(1).name(), QStringLiteral("ADI"));
    QVERIFY(!reader.next());
}

void TestTable::readerCopiesRowsByPosition()
{
    // Rows are copied by column position. All three fixture rows arrive with their text and
    // date-time values intact.
    TableReader reader(std::make_shared<const Table>(fixture()));
    Table target;
    LoadFromReader(reader, target);
    QCOMPARE(target.recordCount(), 3);
    QCOMPARE(target.fieldDefs().size(), 6);
    target.last();
    QCOMPARE(target.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("AMORTİSÖR"));
    QCOMPARE(target.fieldByName(QStringLiteral("TARIH")).asDateTime(),
             QDateTime(QDate(2026, 12, 11), QTime(14, 30)));
    QVERIFY(!reader.next());
}

void TestTable::oleDatesRoundTrip()
{
    // OLE dates are days since the epoch as a double. Midnight on the epoch day is 0.0, and two
    // days and six hours later is 2.25, since 6 h is a quarter of a day. The round trip at 500 ms
    // shows that milliseconds survive.
    QCOMPARE(toOleDate(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    QCOMPARE(toOleDate(QDateTime(QDate(1900, 1, 1), QTime(6, 0))), 2.25);
    const QDateTime dt(QDate(2026, 12, 11), QTime(23, 59, 59, 500));
    QCOMPARE(fromOleDate(toOleDate(dt)), dt);
}

void TestTable::modelFollowsTable()
{
    Table t = fixture();
    SayiFormatla(t);
    TableModel model;
    model.setTable(&t);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 6);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("ADI"));
    // RawRole gives the stored double behind the formatted text, here 1234.5.
    QCOMPARE(model.data(model.index(0, 2), TableModel::RawRole).toDouble(), 1234.5);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    t.append();
    t.fieldByName(QStringLiteral("STOKNO")).setValue(13);
    // The model gains a row only on post, with one rowsInserted signal, not on append.
    QCOMPARE(model.rowCount(), 3); // not posted yet
    t.post();
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model.rowCount(), 4);

    // Detaching the model and attaching it again each send a reset, so the spy counts 2.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setTable(nullptr);
    QCOMPARE(model.rowCount(), 0);
    model.setTable(&t);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(reset.count(), 2);
}

void TestTable::disabledControlsSendOneReset()
{
    Table t = fixture();
    TableModel model;
    model.setTable(&t);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // While controls are disabled, the 100 posts send no model signal. enableControls then sends a
    // single reset, and the model shows 3 + 100 = 103 rows.
    t.disableControls();
    for (int i = 0; i < 100; ++i) {
        t.append();
        t.fieldByName(QStringLiteral("STOKNO")).setValue(100 + i);
        t.post();
    }
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(reset.count(), 0);
    t.enableControls();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 103);
}

// A Float with no display format is shown in the default locale: Turkish gives a decimal comma, no
// thousands separator, and no ".0" on a whole number. asString stays in C notation whatever the
// locale.
void TestTable::unformattedNumbersInTheUsersNotation_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("asString");
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QTest::newRow("tr: decimal comma")
        << turkish << 549.9 << QStringLiteral("549,9") << QStringLiteral("549.9");
    QTest::newRow("tr: no thousands separator")
        << turkish << 12345.75 << QStringLiteral("12345,75") << QStringLiteral("12345.75");
    QTest::newRow("tr: whole number") << turkish << 2.0 << QStringLiteral("2") << QStringLiteral("2");
    QTest::newRow("C") << QLocale::c() << 549.9 << QStringLiteral("549.9") << QStringLiteral("549.9");
}

void TestTable::unformattedNumbersInTheUsersNotation()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QFETCH(QString, asString);
    QLocale::setDefault(locale);
    // The guard puts the C locale back even when a QCOMPARE fails and leaves the test early.
    const auto geriAl = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    Table t;
    t.define({{QStringLiteral("TUTAR"), FieldKind::Float}});
    t.append();
    t.fieldByName(QStringLiteral("TUTAR")).setValue(value);
    t.post();
    // What the user reads follows the locale; what code reads does not.
    QCOMPARE(t.displayText(0, 0), shown);
    QCOMPARE(t.fieldByName(QStringLiteral("TUTAR")).asString(), asString);
}

void TestTable::dateWithoutTimeReadsAsDate()
{
    Table t;
    t.define({{QStringLiteral("VADE"), FieldKind::DateTime}});
    t.append();
    t.fieldByName(QStringLiteral("VADE")).setValue(QDateTime(QDate(2026, 7, 9), QTime(0, 0)));
    t.post();
    t.append();
    t.fieldByName(QStringLiteral("VADE")).setValue(QDateTime(QDate(2026, 7, 9), QTime(15, 43, 17)));
    t.post();
    // A value whose time is midnight is shown as the date alone in dd.MM.yyyy form. Any other time
    // is shown with hours, minutes and seconds.
    QCOMPARE(t.displayText(0, 0), QStringLiteral("09.07.2026"));
    QCOMPARE(t.displayText(1, 0), QStringLiteral("09.07.2026 15:43:17"));
}

QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"
