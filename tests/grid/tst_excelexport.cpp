/*
 * Tests the spreadsheet export of a grid. A five-row fixture table is bound to a GridModel with a
 * filter, a group column and a reordered list of visible columns, then written with writeExcel or
 * writeExcelWaiting. The file is read back through a python3 child process running openpyxl, which
 * prints each cell's type, value, number format, bold flag, font colour and solid fill as JSON.
 * init builds a fresh folder, table and model for every test, and cleanup drops the model before
 * the table it was handed by pointer. Checks on return values and file names run before a test
 * skips for lack of the reader.
 */
#include "grid/excelexport.h"
#include "grid/exportprogress.h"
#include "grid/gridmodel.h"
#include "table/table.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvora;
using namespace zelvora::grid;

namespace {

// Grid columns of the fixture, in declaration order.
enum GridColumn
{
    // Each value is both an index into the ColumnDef list built in init and a grid column number
    // in m_visible; the sheet column is the position in m_visible instead.
    Kod,
    Ad,
    Grup,
    Adet,
    Fiyat,
    Tarih,
    Aciklama,
    Onay,
    // Hidden and left out of m_visible, so sheetColumn(Gizli) would give -1.
    Gizli,
    // The only column bound to no field at all.
    Durum,
    AdetMetni,
    Resim
};

// Spreadsheet readers are judged by what a real one makes of the file, so the
// sheet is read back with openpyxl: each cell as its Python type, its value and
// its number format.
const char *const ReadBackScript = R"(
import json, sys
import openpyxl
# A file object, so a workbook saved under ".xls" is judged by its content.
sheet = openpyxl.load_workbook(open(sys.argv[1], 'rb')).worksheets[0]
rows = []
for row in sheet.iter_rows():
    cells = []
    for cell in row:
        value = cell.value
        kind = type(value).__name__
        if hasattr(value, 'isoformat'):
            value = value.isoformat()
        cells.append({'type': kind, 'value': value, 'format': cell.number_format,
                      'bold': bool(cell.font.b), 'color': str(cell.font.color.rgb) if cell.font.color else '',
                      'fill': str(cell.fill.fgColor.rgb) if cell.fill.fill_type == 'solid' else ''})
    rows.append(cells)
sys.stdout.write(json.dumps(rows))
)";

// Gives an empty string when neither the fixed path nor a PATH lookup finds an interpreter, which
// readerAvailable reads as no reader.
QString pythonProgram()
{
    // Debian's interpreter carries python3-openpyxl; a private one on PATH may not.
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// The reader counts as present only when a bare "import openpyxl" exits normally with code 0
// within 30 seconds.
bool readerAvailable()
{
    const QString python = pythonProgram();
    if (python.isEmpty())
        return false;
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Rows of cells; empty with a message on stderr when the file cannot be read.
QJsonArray readBack(const QString &fileName)
{
    QProcess p;
    // The script goes inline through -c, and the workbook path becomes sys.argv[1].
    p.start(pythonProgram(), {QStringLiteral("-c"), QString::fromUtf8(ReadBackScript), fileName});
    // A timeout or a non-zero exit, such as openpyxl rejecting the file, gives an empty array, so
    // callers check for emptiness before indexing.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("openpyxl: %s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// Each value passes through QVariant to text, so a number cell comes back as its string, for
// example "10".
QStringList columnValues(const QJsonArray &rows, int column)
{
    QStringList values;
    for (const QJsonValue &row : rows)
        values << row.toArray().at(column).toObject().value(QStringLiteral("value")).toVariant().toString();
    return values;
}

// Values are positional, matching field order; an invalid QVariant leaves that field unset, which
// is how K4 gets its empty cells.
void addRow(Table &t, const QVariantList &values)
{
    t.append();
    for (int i = 0; i < values.size(); ++i) {
        if (values[i].isValid())
            t.field(i).setValue(values[i]);
    }
    t.post();
}

// Seconds are always zero, which the date case relies on when it expects "2024-03-15T14:30:00".
QDateTime at(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

} // namespace

class TestExcelExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void headerAndRowsFollowTheGrid();
    void cellsKeepTheirTypes_data();
    void cellsKeepTheirTypes();
    void fileNameGetsXlsxOnlyWithoutExtension_data();
    void fileNameGetsXlsxOnlyWithoutExtension();
    void unwritablePathFails_data();
    void unwritablePathFails();
    void detachedGridWritesTheHeaderOnly();
    void textsKeepBlanksAndMarkup();
    void writtenOnAWorkerFromASnapshot();
    void longListIsWrittenWhole();

private:
    QString exportTo(const QString &name);
    // Maps a grid column to its sheet column, for example Kod is grid column 0 but sheet column 1,
    // because the user order puts Ad first.
    int sheetColumn(GridColumn column) const { return int(m_visible.indexOf(int(column))); }
    // Looks a data row up by its code cell, so tests do not depend on row order.
    QJsonObject cell(const QJsonArray &rows, const QString &kod, GridColumn column) const;

    // Set once in initTestCase; every read-back check skips while it is false.
    bool m_reader = false;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Table> m_table;
    std::unique_ptr<GridModel> m_model;
    // Grid column numbers in the order the sheet must show them; it is also the list handed to the
    // exporter.
    QList<int> m_visible;
};

void TestExcelExport::initTestCase()
{
    m_reader = readerAvailable();
}

void TestExcelExport::init()
{
    // A fresh folder for each test lets the file-name test expect exactly one file in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());

    m_table = std::make_unique<Table>();
    // Field indexes run 0 to 9 here while grid columns run 0 to 11; columns find their fields by
    // name, so RESIM is field 9 but grid column 11.
    m_table->define({{QStringLiteral("KOD"), FieldKind::Text, 20},
                     {QStringLiteral("ADI"), FieldKind::Text, 100},
                     {QStringLiteral("GRUP"), FieldKind::Text, 10},
                     {QStringLiteral("ADET"), FieldKind::Integer},
                     {QStringLiteral("FIYAT"), FieldKind::Float},
                     {QStringLiteral("TARIH"), FieldKind::DateTime},
                     {QStringLiteral("ACIKLAMA"), FieldKind::Memo},
                     {QStringLiteral("ONAY"), FieldKind::Boolean},
                     {QStringLiteral("GIZLI"), FieldKind::Text, 10},
                     {QStringLiteral("RESIM"), FieldKind::Bytes}});
    // Column 4 is FIYAT; the cell test expects this display format to reach the sheet as
    // "#,##0.00".
    m_table->column(4).setDisplayFormat(QStringLiteral("#,###,##0.00"));
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    // K3 is in group C and gets filtered out; K4 has only code, name, group and a zero count, with
    // the other fields left null.
    addRow(*m_table,
           {QStringLiteral("K1"), QStringLiteral("Şanzıman Dişlisi"), QStringLiteral("A"), 3, 1234.5,
            at(2024, 3, 15, 14, 30), QStringLiteral("Satır 1\nSatır 2"), true, QStringLiteral("g1"), png});
    addRow(*m_table,
           {QStringLiteral("K2"), QStringLiteral("Ön Fren Balatası"), QStringLiteral("A"), 10, 99.99,
            at(2023, 12, 31, 8, 5), QStringLiteral("Kısa"), false, QStringLiteral("g2"), QVariant()});
    addRow(*m_table,
           {QStringLiteral("K3"), QStringLiteral("Yağ Filtresi"), QStringLiteral("C"), 1, 5.0,
            at(2024, 1, 1, 0, 0), QStringLiteral("süzülen"), true, QStringLiteral("g3"), QVariant()});
    addRow(*m_table, {QStringLiteral("K4"), QStringLiteral("Çamurluk İç Davlumbaz"), QStringLiteral("B"), 0,
                      QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    addRow(*m_table,
           {QStringLiteral("K5"), QStringLiteral("ĞÜŞİÖÇ ğüşıöç"), QStringLiteral("B"), -7, 0.25,
            at(2025, 6, 1, 23, 59), QStringLiteral("Uzun açıklama"), true, QStringLiteral("g5"), png});

    // Twelve entries, indexed by GridColumn, so the bind calls below address them directly.
    QList<ColumnDef> columns(Resim + 1);
    const auto bind = [&](GridColumn c, const char *field, const QString &caption) {
        columns[c].field = QString::fromLatin1(field);
        columns[c].caption = caption;
    };
    // With an empty caption, the header test expects the field name "KOD" in the sheet.
    bind(Kod, "KOD", QString());
    bind(Ad, "ADI", QStringLiteral("Stok Adı"));
    bind(Grup, "GRUP", QStringLiteral("Grup"));
    bind(Adet, "ADET", QStringLiteral("Adet"));
    bind(Fiyat, "FIYAT", QStringLiteral("Fiyat"));
    bind(Tarih, "TARIH", QStringLiteral("Tarih"));
    bind(Aciklama, "ACIKLAMA", QStringLiteral("Açıklama"));
    columns[Aciklama].presentation = Presentation::Memo;
    bind(Onay, "ONAY", QStringLiteral("Onay"));
    columns[Onay].presentation = Presentation::CheckBox;
    columns[Onay].checkedValue = true;
    columns[Onay].uncheckedValue = false;
    bind(Gizli, "GIZLI", QStringLiteral("Gizli"));
    columns[Gizli].visible = false;
    // Custom with no field: the cell test expects an empty cell (NoneType) for it.
    columns[Durum].caption = QStringLiteral("Durum");
    columns[Durum].presentation = Presentation::Custom;
    // Custom yet bound to ADET: the cell test expects text, "10" for K2, rather than a number.
    bind(AdetMetni, "ADET", QStringLiteral("Adet Metni"));
    columns[AdetMetni].presentation = Presentation::Custom;
    bind(Resim, "RESIM", QStringLiteral("Resim"));
    // An image column holding bytes: the cell test expects the exported cell to be empty.
    columns[Resim].presentation = Presentation::Image;

    m_model = std::make_unique<GridModel>();
    m_model->setColumns(columns);
    m_model->setTable(m_table.get());
    GridFilter filter;
    // Only groups A and B pass, so four of the five rows (K1, K2, K4, K5) are exported.
    filter.setAllowed(Grup, {QStringLiteral("A"), QStringLiteral("B")});
    m_model->setFilter(filter);
    // Grouping and collapsing every group must not shorten the export, as the header test checks.
    m_model->setGroupColumn(Grup);
    m_model->collapseAll();

    // The user dragged the name in front of the code; the hidden column stays out.
    m_visible = {Ad, Kod, Grup, Adet, Fiyat, Tarih, Aciklama, Onay, Durum, AdetMetni, Resim};
}

void TestExcelExport::cleanup()
{
    m_model.reset();
    m_table.reset();
    m_dir.reset();
}

QString TestExcelExport::exportTo(const QString &name)
{
    const QString path = m_dir->filePath(name);
    QString error;
    // On failure the error text is logged and an empty path is returned, which each caller rejects
    // with QVERIFY.
    if (!writeExcel(*m_model, m_visible, path, &error)) {
        qWarning("writeExcel: %s", qPrintable(error));
        return QString();
    }
    return path;
}

QJsonObject TestExcelExport::cell(const QJsonArray &rows, const QString &kod, GridColumn column) const
{
    const int kodColumn = sheetColumn(Kod);
    for (const QJsonValue &row : rows) {
        const QJsonArray cells = row.toArray();
        // The header row's code cell holds "KOD", so it never matches a K-code.
        if (cells.at(kodColumn).toObject().value(QStringLiteral("value")).toString() == kod)
            return cells.at(sheetColumn(column)).toObject();
    }
    // An empty object means the code was not found; callers catch that with QVERIFY2.
    return {};
}

void TestExcelExport::headerAndRowsFollowTheGrid()
{
    if (!m_reader)
        QSKIP("python3-openpyxl is not installed (scripts/setup installs it)");
    const QString path = exportTo(QStringLiteral("liste.xlsx"));
    QVERIFY(!path.isEmpty());
    const QJsonArray rows = readBack(path);
    QVERIFY(!rows.isEmpty());

    const QJsonArray header = rows.first().toArray();
    QStringList captions;
    for (const QJsonValue &c : header)
        captions << c.toObject().value(QStringLiteral("value")).toString();
    // Captions follow m_visible's order, including Ad before KOD.
    QCOMPARE(captions,
             (QStringList{QStringLiteral("Stok Adı"), QStringLiteral("KOD"), QStringLiteral("Grup"),
                          QStringLiteral("Adet"), QStringLiteral("Fiyat"), QStringLiteral("Tarih"),
                          QStringLiteral("Açıklama"), QStringLiteral("Onay"), QStringLiteral("Durum"),
                          QStringLiteral("Adet Metni"), QStringLiteral("Resim")}));
    for (const QJsonValue &c : header) {
        const QJsonObject o = c.toObject();
        QVERIFY(o.value(QStringLiteral("bold")).toBool());
        // Colours are compared only on their last six characters, leaving openpyxl's leading alpha
        // pair out.
        QCOMPARE(o.value(QStringLiteral("fill")).toString().right(6), QStringLiteral("3D414A"));
        QCOMPARE(o.value(QStringLiteral("color")).toString().right(6), QStringLiteral("FFFFFF"));
    }

    // Filtered K3 is gone; both groups are collapsed and still every row is there.
    QJsonArray data = rows;
    // The first row is the header; the rest are data.
    data.removeFirst();
    QCOMPARE(columnValues(data, sheetColumn(Kod)), (QStringList{QStringLiteral("K1"), QStringLiteral("K2"),
                                                                QStringLiteral("K4"), QStringLiteral("K5")}));
    QStringList expectedOrder;
    // exportRows gives table row indexes in export order, and the sheet must follow that order
    // exactly.
    for (qsizetype row : m_model->exportRows())
        expectedOrder << m_table->column(0).textAt(row);
    QCOMPARE(columnValues(data, sheetColumn(Kod)), expectedOrder);
    QCOMPARE(columnValues(data, sheetColumn(Ad)),
             (QStringList{QStringLiteral("Şanzıman Dişlisi"), QStringLiteral("Ön Fren Balatası"),
                          QStringLiteral("Çamurluk İç Davlumbaz"), QStringLiteral("ĞÜŞİÖÇ ğüşıöç")}));
    // Header and data rows alike must have one cell per visible column, eleven here.
    for (const QJsonValue &row : rows)
        QCOMPARE(row.toArray().size(), m_visible.size());
}

void TestExcelExport::cellsKeepTheirTypes_data()
{
    QTest::addColumn<QString>("kod");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("types"); // openpyxl's Python types that qualify
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format"); // empty: not checked

    // A number cell may come back from openpyxl as either Python int or float.
    const QStringList number{QStringLiteral("int"), QStringLiteral("float")};
    QTest::newRow("Turkish text") << QStringLiteral("K5") << int(Ad) << QStringList{QStringLiteral("str")}
                                  << QVariant(QStringLiteral("ĞÜŞİÖÇ ğüşıöç")) << QString();
    // Integers keep the plain "General" format rather than the float's display format.
    QTest::newRow("integer") << QStringLiteral("K5") << int(Adet) << QStringList{QStringLiteral("int")}
                             << QVariant(-7) << QStringLiteral("General");
    QTest::newRow("zero") << QStringLiteral("K4") << int(Adet) << QStringList{QStringLiteral("int")}
                          << QVariant(0) << QString();
    QTest::newRow("float with display format")
        << QStringLiteral("K1") << int(Fiyat) << number << QVariant(1234.5) << QStringLiteral("#,##0.00");
    QTest::newRow("small float") << QStringLiteral("K5") << int(Fiyat) << number << QVariant(0.25)
                                 << QStringLiteral("#,##0.00");
    QTest::newRow("null float") << QStringLiteral("K4") << int(Fiyat)
                                << QStringList{QStringLiteral("NoneType")} << QVariant() << QString();
    // The script turns datetimes into ISO text, so the value is compared as a string.
    QTest::newRow("date") << QStringLiteral("K1") << int(Tarih) << QStringList{QStringLiteral("datetime")}
                          << QVariant(QStringLiteral("2024-03-15T14:30:00"))
                          << QStringLiteral("dd.mm.yyyy hh:mm");
    QTest::newRow("null date") << QStringLiteral("K4") << int(Tarih)
                               << QStringList{QStringLiteral("NoneType")} << QVariant() << QString();
    QTest::newRow("memo lines") << QStringLiteral("K1") << int(Aciklama) << QStringList{QStringLiteral("str")}
                                << QVariant(QStringLiteral("Satır 1\nSatır 2")) << QString();
    QTest::newRow("check box") << QStringLiteral("K1") << int(Onay) << QStringList{QStringLiteral("bool")}
                               << QVariant(true) << QString();
    QTest::newRow("unchecked") << QStringLiteral("K2") << int(Onay) << QStringList{QStringLiteral("bool")}
                               << QVariant(false) << QString();
    // The expected value is an invalid QVariant, meaning the read-back value must be JSON null.
    QTest::newRow("unbound custom") << QStringLiteral("K1") << int(Durum)
                                    << QStringList{QStringLiteral("NoneType")} << QVariant() << QString();
    QTest::newRow("custom with field")
        << QStringLiteral("K2") << int(AdetMetni) << QStringList{QStringLiteral("str")}
        << QVariant(QStringLiteral("10")) << QString();
    QTest::newRow("picture bytes") << QStringLiteral("K1") << int(Resim)
                                   << QStringList{QStringLiteral("NoneType")} << QVariant() << QString();
}

void TestExcelExport::cellsKeepTheirTypes()
{
    QFETCH(QString, kod);
    QFETCH(int, column);
    QFETCH(QStringList, types);
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    if (!m_reader)
        QSKIP("python3-openpyxl is not installed (scripts/setup installs it)");

    const QString path = exportTo(QStringLiteral("hucreler.xlsx"));
    QVERIFY(!path.isEmpty());
    const QJsonObject c = cell(readBack(path), kod, GridColumn(column));
    QVERIFY2(!c.isEmpty(), qPrintable(kod));
    const QString type = c.value(QStringLiteral("type")).toString();
    QVERIFY2(types.contains(type), qPrintable(type));
    const QJsonValue got = c.value(QStringLiteral("value"));
    // Numbers are compared as doubles, so an int-versus-float cell type cannot fail a case that
    // passed the type check above.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int)
        QCOMPARE(got.toDouble(), value.toDouble());
    else if (value.typeId() == QMetaType::Bool)
        QCOMPARE(got.toBool(), value.toBool());
    else if (value.isValid())
        QCOMPARE(got.toString(), value.toString());
    else
        QVERIFY(got.isNull());
    // Rows with an empty format leave the number format unchecked.
    if (!format.isEmpty())
        QCOMPARE(c.value(QStringLiteral("format")).toString(), format);
}

void TestExcelExport::fileNameGetsXlsxOnlyWithoutExtension_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");

    // An extension is appended only when the name has none or ends in a bare dot; ".xls" is kept
    // as given.
    QTest::newRow("no extension") << QStringLiteral("rapor") << QStringLiteral("rapor.xlsx");
    QTest::newRow("xls kept") << QStringLiteral("rapor.xls") << QStringLiteral("rapor.xls");
    QTest::newRow("xlsx kept") << QStringLiteral("rapor.xlsx") << QStringLiteral("rapor.xlsx");
    QTest::newRow("trailing dot") << QStringLiteral("rapor.") << QStringLiteral("rapor.xlsx");
    QTest::newRow("Turkish name") << QStringLiteral("Sipariş Hareketleri")
                                  << QStringLiteral("Sipariş Hareketleri.xlsx");
}

void TestExcelExport::fileNameGetsXlsxOnlyWithoutExtension()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);

    QString error;
    QVERIFY2(writeExcel(*m_model, m_visible, m_dir->filePath(chosen), &error), qPrintable(error));
    const QStringList files = QDir(m_dir->path()).entryList(QDir::Files);
    // The fresh folder must hold exactly one file, so no second name was written alongside it.
    QCOMPARE(files, QStringList{written});
    if (!m_reader)
        QSKIP("python3-openpyxl is not installed (scripts/setup installs it)");
    // Whatever the name, the content is a workbook a spreadsheet program opens.
    QCOMPARE(readBack(m_dir->filePath(written)).size(), 5);
}

void TestExcelExport::unwritablePathFails_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("missing folder") << QStringLiteral("yok/rapor.xlsx");
    QTest::newRow("folder in the way") << QStringLiteral("klasor.xlsx");
}

void TestExcelExport::unwritablePathFails()
{
    QFETCH(QString, name);
    // Made for every row; in the "folder in the way" row the target path is this directory.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("klasor.xlsx")));

    QString error;
    QVERIFY(!writeExcel(*m_model, m_visible, m_dir->filePath(name), &error));
    QVERIFY(!error.isEmpty());
    // The message must name the full path that failed.
    QVERIFY2(error.contains(m_dir->filePath(name)), qPrintable(error));
    // For the folder case the path stays a directory, so isFile still fails.
    QVERIFY(!QFileInfo(m_dir->filePath(name)).isFile());
}

void TestExcelExport::detachedGridWritesTheHeaderOnly()
{
    // With no table the model still has its columns, so the export writes just the header row.
    m_model->setTable(nullptr);
    const QString path = exportTo(QStringLiteral("bos.xlsx"));
    QVERIFY(!path.isEmpty());
    if (!m_reader)
        QSKIP("python3-openpyxl is not installed (scripts/setup installs it)");
    const QJsonArray rows = readBack(path);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(columnValues(rows, sheetColumn(Ad)), QStringList{QStringLiteral("Stok Adı")});
}

void TestExcelExport::textsKeepBlanksAndMarkup()
{
    if (!m_reader)
        QSKIP("python3-openpyxl is not installed (scripts/setup installs it)");
    // Leading and trailing blanks, markup characters, quotes and a tab must all survive the round
    // trip unchanged.
    const QString name = QStringLiteral("  <Ön> & \"kısa\"\tcam  ");
    // Record numbers start at zero, so 1 is the second appended row.
    m_table->setRecNo(1); // K2
    m_table->edit();
    m_table->fieldByName(QStringLiteral("ADI")).setValue(name);
    m_table->post();

    const QString path = exportTo(QStringLiteral("metin.xlsx"));
    QVERIFY(!path.isEmpty());
    const QJsonArray rows = readBack(path);
    QCOMPARE(cell(rows, QStringLiteral("K2"), Ad).value(QStringLiteral("value")).toString(), name);
    // A neighbouring row is checked too, so the edit did not spill over.
    QCOMPARE(cell(rows, QStringLiteral("K5"), Ad).value(QStringLiteral("value")).toString(),
             QStringLiteral("ĞÜŞİÖÇ ğüşıöç"));
}

// Detects the busy panel's showing without depending on how long it is up.
class PanelSpy final : public QObject
{
public:
    int shown = 0;

protected:
    // Counts Show events of any ExportProgress in the application and returns false so the event
    // still reaches the widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<ExportProgress *>(watched))
            ++shown;
        return false;
    }
};

void TestExcelExport::writtenOnAWorkerFromASnapshot()
{
    // A shown top-level window serves as the parent for the progress panel.
    QWidget window;
    window.resize(640, 480);
    window.show();
    // The snapshot takes the four filtered rows and the eleven visible columns at this moment.
    const ExcelSnapshot snapshot(*m_model, m_visible);
    QCOMPARE(snapshot.rowCount(), 4);
    QCOMPARE(snapshot.columnCount(), m_visible.size());
    // The user changes the list at once; the file keeps what was asked for.
    m_table->setRecNo(0);
    m_table->edit();
    m_table->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Değişti"));
    m_table->post();
    m_table->setRecNo(4);
    m_table->deleteRecord();

    PanelSpy spy;
    // The filter is installed only around the call and removed right after it, so only this
    // export's panel is counted.
    qApp->installEventFilter(&spy);
    const QString path = m_dir->filePath(QStringLiteral("arkada"));
    QString error;
    const bool written = writeExcelWaiting(&window, snapshot, path, &error, 0);
    qApp->removeEventFilter(&spy);
    QVERIFY2(written, qPrintable(error));
    // The panel must have shown exactly once and must be gone afterwards.
    QCOMPARE(spy.shown, 1);
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<ExportProgress *>(w));
    // The path had no extension, so the file lands under the ".xlsx" name.
    QVERIFY(QFileInfo(path + QStringLiteral(".xlsx")).isFile());

    if (!m_reader)
        QSKIP("python3-openpyxl is not installed (scripts/setup installs it)");
    QJsonArray rows = readBack(path + QStringLiteral(".xlsx"));
    QVERIFY(!rows.isEmpty());
    rows.removeFirst();
    QCOMPARE(columnValues(rows, sheetColumn(Kod)), (QStringList{QStringLiteral("K1"), QStringLiteral("K2"),
                                                                QStringLiteral("K4"), QStringLiteral("K5")}));
    QCOMPARE(columnValues(rows, sheetColumn(Ad)),
             (QStringList{QStringLiteral("Şanzıman Dişlisi"), QStringLiteral("Ön Fren Balatası"),
                          QStringLiteral("Çamurluk İç Davlumbaz"), QStringLiteral("ĞÜŞİÖÇ ğüşıöç")}));
}

void TestExcelExport::longListIsWrittenWhole()
{
    // Enough rows for the sheet to be deflated in several pieces, on helper threads.
    constexpr int Long = 40000;
    Table table;
    table.define({{QStringLiteral("KOD"), FieldKind::Text, 20},
                  {QStringLiteral("ADET"), FieldKind::Integer},
                  {QStringLiteral("FIYAT"), FieldKind::Float}});
    // Every column first gets Long null rows, and the per-row setters then fill rows that already
    // exist.
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < Long; ++r)
            table.column(c).appendNull();
    }
    for (int r = 0; r < Long; ++r) {
        table.column(0).setUtf8(r, "K" + std::to_string(r));
        table.column(1).setInt64(r, r);
        // Quarters are exact in binary, so exact double comparison holds, for example r = 12345
        // gives 3086.25.
        table.column(2).setDouble(r, r / 4.0);
    }
    // Completes the bulk load with the row count filled in above.
    table.finishBulkLoad(Long);
    GridModel model;
    // The columns get no captions, so the header falls back to whatever the exporter derives.
    QList<ColumnDef> columns(3);
    columns[0].field = QStringLiteral("KOD");
    columns[1].field = QStringLiteral("ADET");
    columns[2].field = QStringLiteral("FIYAT");
    model.setColumns(columns);
    model.setTable(&table);

    const QString path = m_dir->filePath(QStringLiteral("uzun.xlsx"));
    QString error;
    QVERIFY2(writeExcel(model, {0, 1, 2}, path, &error), qPrintable(error));
    if (!m_reader)
        QSKIP("python3-openpyxl is not installed (scripts/setup installs it)");
    const QJsonArray rows = readBack(path);
    // One header row plus 40000 data rows makes 40001.
    QCOMPARE(rows.size(), Long + 1);
    // The samples cover the first row, the second, one in the middle and the last; r + 1 skips the
    // header.
    for (int r : {0, 1, 12345, 39999}) {
        const QJsonArray cells = rows.at(r + 1).toArray();
        QCOMPARE(cells.at(0).toObject().value(QStringLiteral("value")).toString(),
                 QStringLiteral("K%1").arg(r));
        QCOMPARE(cells.at(1).toObject().value(QStringLiteral("value")).toInt(), r);
        QCOMPARE(cells.at(2).toObject().value(QStringLiteral("value")).toDouble(), r / 4.0);
    }
}

QTEST_MAIN(TestExcelExport)
#include "tst_excelexport.moc"
