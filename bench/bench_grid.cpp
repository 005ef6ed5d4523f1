// The list grid against the plainest code that computes the same result:
// sorting against std::stable_sort of a row permutation over the same values,
// the header filter against a loop over the column's storage that compares
// values, and the Excel export against the way it was written before (kept
// in this file only, for the comparison). Repetitions are interleaved, each
// pair in turn and in alternating order, so a busy machine slows both sides
// alike; medians are shown. Figures only, never a verdict.
//
//   bench_grid [rows] [runs] [export rows]
//       defaults: 1000000 rows for sorting and filtering, 5 runs (filters 3 times as many),
//       100000 rows x 35 columns exported (3 runs); 0 export rows leaves the export out.
#include "grid/excelexport.h"
#include "grid/gridmodel.h"
#include "table/formatfloat.h"
#include "table/table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

using namespace zelvora;
using namespace zelvora::grid;

namespace {

// Same figures on every run and machine.
class Random
{
public:
    // Advances a 64-bit linear congruential state and returns part of it. The multiply and add
    // wrap modulo 2^64 by the rules of unsigned arithmetic, so no overflow handling is needed.
    quint32 next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Returns bits 33..63 of the state, so each result is below 2^31. The low bits of such a
        // generator repeat with short periods, which is why they are dropped.
        return quint32(m_state >> 33);
    }
    // Gives a value in [0, n) by taking the remainder, so n must be positive. For example,
    // below(16) picks one of the 16 Parts.
    int below(int n) { return int(next() % quint32(n)); }

private:
    // Every Random starts from this fixed seed. Each table builder creates its own Random, so the
    // same row count gives the same table on every run.
    quint64 m_state = 20240611;
};

// Has 16 entries, matching the below(16) draws in both table builders. Changing this count means
// changing those draws too.
const char *const Parts[] = {"Fren Balatası", "Yağ Filtresi",  "Amortisör",         "Şanzıman Dişlisi",
                             "Debriyaj Seti", "Çamurluk",      "Far Camı",          "Rot Başı",
                             "Buji",          "Triger Kayışı", "Su Pompası",        "Ön Cam Silecek",
                             "Hava Filtresi", "Egzoz Contası", "Direksiyon Kutusu", "Vantilatör Motoru"};
// Has 14 entries, matching the below(14) draws.
const char *const Models[] = {"Doblo", "Fiorino", "Linea",  "Egea", "Clio",  "Megane", "Corolla",
                              "Focus", "Transit", "Passat", "Golf", "Astra", "Şahin",  "Kartal"};
// Has 5 entries, matching the below(5) draw for BIRIM.
const char *const Units[] = {"ADET", "TAKIM", "KUTU", "METRE", "LİTRE"};

std::string brand(int i)
{
    // One-digit numbers get a leading zero, so byte order agrees with numeric order up to 99. For
    // example, brand(3) is "MARKA 03" and brand(17) is "MARKA 17".
    return (i < 10 ? "MARKA 0" : "MARKA ") + std::to_string(i);
}

// ------------------------------------------------------------ the tables

// For sorting and filtering: the kinds of column a filter treats apart.
enum Narrow
{
    // Each enumerator is the index of its column in makeNarrowTable's define list. The enumerators
    // are therefore used directly as column numbers, both for Table::column and for the grid's
    // sortBy and filters.
    Adi,   // text, many distinct values
    Marka, // text, 50 values
    Tutar, // float with the screens' money format, mostly distinct, 5% null
    Adet,  // integer, 0..499, 10% null
    Tarih, // dates, midnight, 2,500 days
    // The number of columns, which the null pre-fill loop uses.
    NarrowCount
};

Table makeNarrowTable(qsizetype rows)
{
    Table table;
    table.define({{QStringLiteral("ADI"), FieldKind::Text, 60},
                  {QStringLiteral("MARKA"), FieldKind::Text, 20},
                  {QStringLiteral("TUTAR"), FieldKind::Float},
                  {QStringLiteral("ADET"), FieldKind::Integer},
                  {QStringLiteral("TARIH"), FieldKind::DateTime}});
    // Every column first gets `rows` null cells, so the setters below can write by row index. Any
    // cell a random draw skips stays null; that is how the 5% and 10% gaps arise.
    for (int c = 0; c < NarrowCount; ++c) {
        table.column(c).reserve(rows);
        for (qsizetype r = 0; r < rows; ++r)
            table.column(c).appendNull();
    }
    Random random;
    for (qsizetype r = 0; r < rows; ++r) {
        // Each row consumes its draws in a fixed order. Adding, removing or reordering one draw
        // shifts every value that follows it in the table.
        table.column(Adi).setUtf8(r, std::string(Parts[random.below(16)]) + ' ' + Models[random.below(14)] +
                                         ' ' + std::to_string(random.below(2000)));
        table.column(Marka).setUtf8(r, brand(random.below(50) + 1));
        // The test `!= 0` passes 19 times in 20, leaving about 5% of TUTAR null. The value is a
        // cent count divided by 100, giving 0.00 to 999999.99.
        if (random.below(20) != 0)
            table.column(Tutar).setDouble(r, random.below(100000000) / 100.0);
        // One row in 10 stays null; the others hold 0..499.
        if (random.below(10) != 0)
            table.column(Adet).setInt64(r, random.below(500));
        // The date is a whole day serial from 43000 to 45499, so it has no time of day.
        table.column(Tarih).setDouble(r, 43000 + random.below(2500));
    }
    table.finishBulkLoad(rows);
    SayiFormatla(table);
    return table;
}

constexpr int TextColumns = 14;
constexpr int IntegerColumns = 8;
constexpr int FloatColumns = 9;
constexpr int DateColumns = 3;
constexpr int BoolColumns = 1;
constexpr int WideCount = TextColumns + IntegerColumns + FloatColumns + DateColumns + BoolColumns;
static_assert(WideCount == 35);

// For the export: a stock list's 35 columns.
Table makeWideTable(qsizetype rows)
{
    // Fields are appended in the order text, integer, float, date, boolean. The fill loop below
    // advances its column counter in exactly this order, so the two must stay in step.
    QList<FieldDef> fields;
    const char *const textNames[TextColumns] = {"KOD",  "ADI",   "MARKA",    "GRUP",      "OEMNO",
                                                "RAF",  "BIRIM", "MENSEI",   "TEDARIKCI", "BARKOD",
                                                "ARAC", "MOTOR", "ACIKLAMA", "DURUM"};
    for (const char *name : textNames)
        fields.append({QString::fromLatin1(name), FieldKind::Text, 60});
    // The first integer column is LargeInt because it holds r * 1000003. That exceeds the 32-bit
    // range once r reaches 2148 (2148 * 1000003 is about 2.148e9).
    for (int i = 0; i < IntegerColumns; ++i)
        fields.append(
            {QStringLiteral("SAYI%1").arg(i + 1), i == 0 ? FieldKind::LargeInt : FieldKind::Integer});
    for (int i = 0; i < FloatColumns; ++i)
        fields.append({QStringLiteral("TUTAR%1").arg(i + 1), FieldKind::Float});
    for (int i = 0; i < DateColumns; ++i)
        fields.append({QStringLiteral("TARIH%1").arg(i + 1), FieldKind::DateTime});
    fields.append({QStringLiteral("AKTIF"), FieldKind::Boolean});

    Table table;
    table.define(fields);
    // Uses the same null pre-fill as makeNarrowTable, so the setters can address cells by row.
    for (int c = 0; c < WideCount; ++c) {
        table.column(c).reserve(rows);
        for (qsizetype r = 0; r < rows; ++r)
            table.column(c).appendNull();
    }
    Random random;
    for (qsizetype r = 0; r < rows; ++r) {
        // c runs across the row. setText post-increments it, so each call fills the next text
        // column in textNames order.
        int c = 0;
        auto setText = [&](const std::string &v) { table.column(c++).setUtf8(r, v); };
        // Each KOD is "STK" followed by 1000000 + (r * 7919) % 1000003. For example, row 0 gives
        // "STK1000000" and row 1 gives "STK1007919". r is a qsizetype, so the product does not
        // overflow.
        setText("STK" + std::to_string(1000000 + (r * 7919) % 1000003));
        setText(std::string(Parts[random.below(16)]) + ' ' + Models[random.below(14)] + ' ' +
                std::to_string(random.below(2000)));
        setText(brand(random.below(50) + 1));
        setText("GRUP " + std::to_string(random.below(20)));
        // OEMNO uses a full next() value, so almost every row's text is different.
        setText(std::to_string(random.next()) + "-" + std::to_string(random.below(999)));
        setText("R" + std::to_string(random.below(40)) + "-" + std::to_string(random.below(9)));
        setText(Units[random.below(5)]);
        setText(random.below(3) == 0 ? "İTHAL" : "YERLİ");
        setText("Tedarikçi " + std::to_string(random.below(300)));
        // BARKOD is "869" followed by a number from 100000000 to 999999999, which always gives 12
        // characters.
        setText("869" + std::to_string(100000000 + random.below(900000000)));
        setText(Models[random.below(14)]);
        setText(std::to_string(1 + random.below(3)) + "." + std::to_string(random.below(10)) + " TDI");
        // About one row in four gets the text. The others get an empty text, which
        // before::writeExcel's writeText writes as no cell.
        setText(random.below(4) == 0 ? "Kampanyalı ürün, sınırlı stok" : "");
        setText(random.below(6) == 0 ? "Yolda" : "Stokta");
        // The first integer column holds r * 1000003; the others hold -100..4899. For example, row
        // 3000 gets 3000009000.
        for (int i = 0; i < IntegerColumns; ++i)
            table.column(c++).setInt64(r, i == 0 ? qint64(r) * 1000003 : random.below(5000) - 100);
        for (int i = 0; i < FloatColumns; ++i)
            table.column(c++).setDouble(r, random.below(100000000) / 100.0);
        // Unlike the narrow table, these dates carry a time: below(1440) / 1440 adds whole minutes
        // as a fraction of a day.
        for (int i = 0; i < DateColumns; ++i)
            table.column(c++).setDouble(r, 43000 + random.below(2500) + random.below(1440) / 1440.0);
        // This is the last of the 35 columns, so c ends equal to WideCount.
        table.column(c++).setBool(r, random.below(2) == 1);
    }
    table.finishBulkLoad(rows);
    SayiFormatla(table);
    return table;
}

// Builds one ColumnDef per table field, in field order. Only the field name is set; every other
// member keeps its default.
QList<ColumnDef> columnsOf(const Table &table)
{
    QList<ColumnDef> columns;
    for (int c = 0; c < table.fieldCount(); ++c) {
        ColumnDef def;
        def.field = table.column(c).name();
        columns.append(def);
    }
    return columns;
}

// ------------------------------------------------------------ the baselines

// Null sorts with the empty text, as in the grid; plain byte order.
void stableSortTexts(const Column &c, std::vector<quint32> &rows)
{
    const auto &nulls = c.nulls();
    // stable_sort keeps rows with equal keys in their incoming order. Because `order` is reset to
    // 0..rows-1 before every timed run, ties come out in row-index order. A null compares as an
    // empty view, so it ties with "".
    std::stable_sort(rows.begin(), rows.end(), [&](quint32 a, quint32 b) {
        const std::string_view x = nulls[a] ? std::string_view() : c.utf8At(a);
        const std::string_view y = nulls[b] ? std::string_view() : c.utf8At(b);
        // string_view compares with char_traits<char>, which orders bytes as unsigned. The UTF-8
        // bytes of letters such as Ş and İ therefore sort after every ASCII character.
        return x < y;
    });
}

// Nulls first, then by value.
void stableSortNumbers(const Column &c, std::vector<quint32> &rows)
{
    const auto &nulls = c.nulls();
    const auto &values = c.doubles();
    std::stable_sort(rows.begin(), rows.end(), [&](quint32 a, quint32 b) {
        // When exactly one row is null, that row counts as smaller (true > false), so nulls lead.
        if (nulls[a] != nulls[b])
            return nulls[a] > nulls[b];
        // Two nulls compare equal both ways and keep their order. Otherwise the rows are ordered
        // by their stored double.
        return !nulls[a] && values[a] < values[b];
    });
}

// Collects in ascending order the non-null rows whose bytes equal one of `values`. Each cell is
// compared in place in the column's arena, with no conversion to QString.
void scanTexts(const Column &c, const std::vector<std::string> &values, std::vector<quint32> &out)
{
    out.clear();
    const auto &nulls = c.nulls();
    const auto &spans = c.spans();
    const char *arena = c.arena().data();
    const qsizetype n = c.rowCount();
    for (qsizetype r = 0; r < n; ++r) {
        if (nulls[size_t(r)])
            continue;
        // Each row's span gives the offset and length of its bytes inside the shared arena.
        const auto [offset, length] = spans[size_t(r)];
        for (const std::string &v : values) {
            // The length test comes first, so memcmp runs only on texts of equal size. The break
            // stops after the first match, so a row is added at most once even if `values`
            // repeats.
            if (length == v.size() && std::memcmp(arena + offset, v.data(), length) == 0) {
                out.push_back(quint32(r));
                break;
            }
        }
    }
}

// Compares values exactly with ==. This only finds rows because main takes the wanted value from
// an existing cell, not from parsed text.
void scanDouble(const Column &c, double value, std::vector<quint32> &out)
{
    out.clear();
    const auto &nulls = c.nulls();
    const auto &values = c.doubles();
    const qsizetype n = c.rowCount();
    for (qsizetype r = 0; r < n; ++r) {
        // A null row is skipped even if its stored double happens to equal the wanted value.
        if (!nulls[size_t(r)] && values[size_t(r)] == value)
            out.push_back(quint32(r));
    }
}

// Compares the column's integer storage, not doubles. Each row is added once, at its first
// matching value.
void scanInts(const Column &c, const std::vector<qint64> &values, std::vector<quint32> &out)
{
    out.clear();
    const auto &nulls = c.nulls();
    const auto &ints = c.ints();
    const qsizetype n = c.rowCount();
    for (qsizetype r = 0; r < n; ++r) {
        if (nulls[size_t(r)])
            continue;
        for (qint64 v : values) {
            if (ints[size_t(r)] == v) {
                out.push_back(quint32(r));
                break;
            }
        }
    }
}

// Collects the null rows in ascending order; this is the baseline for the "(Boş)" filter.
void scanNulls(const Column &c, std::vector<quint32> &out)
{
    out.clear();
    const auto &nulls = c.nulls();
    const qsizetype n = c.rowCount();
    for (qsizetype r = 0; r < n; ++r) {
        if (nulls[size_t(r)])
            out.push_back(quint32(r));
    }
}

// ------------------------------------------------------------ the export as it was

namespace before {

constexpr int MinWidth = 8;
constexpr int MaxWidth = 60;
constexpr int MaxMemoWidth = 50;
// Only the first 200 data rows are measured for column widths; later rows cannot widen a column.
constexpr qsizetype WidthSampleRows = 200;
// Excel's limit on the number of characters in one cell; longer texts are cut to it.
constexpr qsizetype MaxCellChars = 32767;
// This pattern is 16 characters long, so date columns are at least 17 wide.
const char *const DateFormat = "dd.mm.yyyy hh:mm";
// Serials from 1 up to this day are moved back by one when written; see the Date case below.
constexpr double FirstExcelLeapBugFreeDay = 61;

// Decides how a column's cells are written. Number, Date and Boolean cells are written as typed
// values, Text from the stored UTF-8, DisplayText from the table's shown text, and Empty columns
// are skipped.
enum class CellKind
{
    Empty,
    Number,
    Date,
    Boolean,
    Text,
    DisplayText,
};

// Holds the per-column state of one export. The format is shared between columns, and the width
// only grows while rows are being measured.
struct OutColumn
{
    int field = -1;
    CellKind kind = CellKind::Empty;
    lxw_format *format = nullptr;
    int width = MinWidth;
    int maxWidth = MaxWidth;
};

// The bench's tables use the money pattern only.
QString excelNumberFormat(const QString &pattern)
{
    return pattern.isEmpty() ? QString() : QStringLiteral("#,##0.00");
}

// A negative field (a name the table lacks) returns Empty before the table is touched. Custom
// presentation wins over the storage kind. Bytes columns and any kind outside the listed cases are
// left empty.
CellKind cellKind(const ColumnDef &def, int field, const Table *table)
{
    if (field < 0)
        return CellKind::Empty;
    if (def.presentation == Presentation::Custom)
        return CellKind::DisplayText;
    switch (table->column(field).kind()) {
    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
        return CellKind::Number;
    case FieldKind::DateTime:
        return CellKind::Date;
    case FieldKind::Boolean:
        return CellKind::Boolean;
    case FieldKind::Text:
    case FieldKind::Memo:
        return CellKind::Text;
    case FieldKind::Bytes:
        return CellKind::Empty;
    }
    return CellKind::Empty;
}

// Returns the longest line, in UTF-16 units, after splitting at '\n'. For example, "ab\ncdef"
// gives 4.
int textWidth(const QString &text)
{
    int widest = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        widest = std::max(widest, int(line.size()));
    return widest;
}

// Writes the header row, then each exported row in order, then sets the column widths, freezes the
// header and closes the workbook. It returns false only when the workbook cannot be created or
// closing it fails; the individual write calls are not checked.
bool writeExcel(const GridModel &model, const QList<int> &visibleColumns, const QString &path)
{
    const Table *table = model.table();
    // rows[i] is the table row shown at position i, after the model's filter and sort, and it
    // becomes sheet row i + 1.
    const std::vector<qsizetype> rows = model.exportRows();
    lxw_workbook_options options = {};
    // In constant_memory mode libxlsxwriter flushes each row once a later row is written. Every
    // cell must therefore be written in increasing row order, which is why the header goes first
    // and data rows follow in sequence.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!workbook)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    // Caches one lxw_format per distinct Excel number pattern, so columns with the same pattern
    // share a format.
    QHash<QString, lxw_format *> numbers;
    lxw_format *date = workbook_add_format(workbook);
    format_set_num_format(date, DateFormat);
    lxw_format *wrap = workbook_add_format(workbook);
    format_set_text_wrap(wrap);
    format_set_align(wrap, LXW_ALIGN_VERTICAL_TOP);
    lxw_format *header = workbook_add_format(workbook);
    format_set_bold(header);
    format_set_font_name(header, "Arial");
    format_set_font_size(header, 10);
    format_set_font_color(header, 0xFFFFFF);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bg_color(header, 0x3D414A);
    format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);

    std::vector<OutColumn> out;
    const QList<ColumnDef> &defs = model.columns();
    for (int c = 0; c < visibleColumns.size(); ++c) {
        // visibleColumns holds indexes into the model's columns; c is the position on the sheet.
        const ColumnDef def = defs[visibleColumns[c]];
        OutColumn col;
        col.field = table->indexOf(def.field);
        col.kind = cellKind(def, col.field, table);
        if (col.kind == CellKind::Number) {
            const QString excel = excelNumberFormat(table->column(col.field).displayFormat());
            if (!excel.isEmpty()) {
                auto it = numbers.constFind(excel);
                if (it == numbers.constEnd()) {
                    lxw_format *format = workbook_add_format(workbook);
                    format_set_num_format(format, excel.toUtf8().constData());
                    it = numbers.insert(excel, format);
                }
                col.format = *it;
            }
        } else if (col.kind == CellKind::Date) {
            col.format = date;
        } else if (col.kind == CellKind::Text && table->column(col.field).kind() == FieldKind::Memo) {
            col.format = wrap;
            col.maxWidth = MaxMemoWidth;
        }
        const QString caption = def.shownCaption();
        // The starting width is the caption plus 2, but never below 8. For example, "TUTAR1" gives
        // 8 and "ACIKLAMA" gives 10.
        col.width = std::max(MinWidth, textWidth(caption) + 2);
        if (col.kind == CellKind::Date)
            col.width = std::max(col.width, int(std::strlen(DateFormat)) + 1);
        // The header goes into row 0 before any data row, as constant_memory requires.
        worksheet_write_string(sheet, 0, lxw_col_t(c), caption.toUtf8().constData(), header);
        out.push_back(col);
    }

    // One buffer is reused for every text cell, and it supplies the NUL-terminated string the
    // library needs.
    std::string buffer;
    const auto writeText = [&](lxw_row_t r, lxw_col_t c, std::string_view utf8, lxw_format *format) {
        // An empty text writes no cell at all, so it stays blank.
        if (utf8.empty())
            return;
        buffer.assign(utf8);
        // The byte count is checked first because a text of at most 32767 bytes cannot have more
        // than 32767 characters. Only longer cells pay for the QString conversion and the cut.
        if (qsizetype(utf8.size()) > MaxCellChars) {
            const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            if (text.size() > MaxCellChars)
                buffer = text.left(MaxCellChars).toStdString();
        }
        worksheet_write_string(sheet, r, c, buffer.c_str(), format);
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const qsizetype row = rows[i];
        const auto r = lxw_row_t(i + 1);
        // Only the first 200 sheet rows feed the width measurement.
        const bool measure = qsizetype(i) < WidthSampleRows;
        for (size_t c = 0; c < out.size(); ++c) {
            OutColumn &col = out[c];
            if (col.kind == CellKind::Empty)
                continue;
            const Column &source = table->column(col.field);
            // A null cell is left blank whatever the column's kind.
            if (source.isNull(row))
                continue;
            const auto x = lxw_col_t(c);
            switch (col.kind) {
            case CellKind::Number: {
                // Cells in integer storage are read with int64At; every other kind is read with
                // doubleAt.
                const double v = source.storage() == Column::Storage::Int ? double(source.int64At(row))
                                                                          : source.doubleAt(row);
                // NaN and infinite values leave the cell blank.
                if (std::isfinite(v))
                    worksheet_write_number(sheet, r, x, v, col.format);
                break;
            }
            case CellKind::Date: {
                const double ole = source.doubleAt(row);
                if (!std::isfinite(ole))
                    break;
                // Excel's 1900 date system counts a day, 29 Feb 1900, that never existed. Serials
                // at 61 or above, and time-only values in [0, 1), are written unchanged; serials
                // from 1 up to 61 are moved back by one, so 30 becomes 29; negative serials are
                // written as display text.
                if (ole >= FirstExcelLeapBugFreeDay || (ole >= 0 && ole < 1))
                    worksheet_write_number(sheet, r, x, ole, col.format);
                else if (ole >= 1)
                    worksheet_write_number(sheet, r, x, ole - 1, col.format);
                else
                    writeText(r, x, table->displayText(row, col.field).toStdString(), nullptr);
                break;
            }
            case CellKind::Boolean:
                worksheet_write_boolean(sheet, r, x, source.boolAt(row) ? 1 : 0, nullptr);
                break;
            case CellKind::Text:
                writeText(r, x, source.utf8At(row), col.format);
                break;
            case CellKind::DisplayText:
                writeText(r, x, table->displayText(row, col.field).toStdString(), nullptr);
                break;
            case CellKind::Empty:
                break;
            }
            // A column stops being measured once it reaches its cap. Date columns measure 0 here,
            // so they keep the width set from the header and format.
            if (measure && col.width < col.maxWidth) {
                int width = 0;
                if (col.kind == CellKind::Text)
                    width = textWidth(source.textAt(row));
                else if (col.kind != CellKind::Date)
                    width = int(table->displayText(row, col.field).size());
                // Adds one character of margin to the measured width.
                col.width = std::max(col.width, width + 1);
            }
        }
    }
    // The cap is applied only here, so a long caption can have pushed the width past it earlier.
    for (size_t c = 0; c < out.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(out[c].width, out[c].maxWidth),
                             nullptr);
    // Freezes row 0 so the header stays visible while scrolling.
    worksheet_freeze_panes(sheet, 1, 0);
    return workbook_close(workbook) == LXW_NO_ERROR;
}

} // namespace before

// ------------------------------------------------------------ measuring

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double cpuMs()
{
    // std::clock reports the process's CPU time; the export's printed line labels it as all
    // threads.
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// For an even count this returns the upper of the two middle values, so {1,2,3,4} gives 3. An
// empty list gives 0, which printPairs shows as a 0 ratio.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One measure: the grid's way and its baseline, each with an untimed reset.
struct Pair
{
    std::string what;
    // Each reset runs untimed just before its matching work, so every timed run starts from the
    // same state.
    std::function<void()> resetGrid, grid, resetBase, base;
    std::function<std::string()> check; // empty when both sides agree
    // Each list gets one entry per run.
    std::vector<double> gridMs, baseMs;
    // Holds check's text from run 0.
    std::string note;
};

// Whatever ran last leaves its data in the caches, to the advantage of
// whichever side runs next on the same column; every timed run starts with
// caches full of other data instead, as a click after other work does.
void evictCaches()
{
    // A 64 MiB buffer is allocated once on the first call and reused.
    static std::vector<char> other(size_t(64) << 20);
    static char round = 0;
    // Writing every byte pulls the whole buffer through the caches, pushing out the column data
    // the previous side touched.
    std::fill(other.begin(), other.end(), ++round);
}

// Each run goes over every pair. Even runs time the grid first and odd runs the baseline first.
// With 5 runs, the grid leads in runs 0, 2 and 4.
void runInterleaved(std::vector<Pair> &pairs, int runs)
{
    for (int run = 0; run < runs; ++run) {
        for (Pair &p : pairs) {
            const auto timed = [](const std::function<void()> &reset, const std::function<void()> &work,
                                  std::vector<double> &into) {
                // Neither the reset nor the cache eviction is counted; only work() is timed.
                reset();
                evictCaches();
                QElapsedTimer t;
                t.start();
                work();
                into.push_back(msSince(t));
            };
            if (run % 2 == 0) {
                timed(p.resetGrid, p.grid, p.gridMs);
                timed(p.resetBase, p.base, p.baseMs);
            } else {
                timed(p.resetBase, p.base, p.baseMs);
                timed(p.resetGrid, p.grid, p.gridMs);
            }
            // check runs once, after both sides of run 0, so it compares the state the two sides
            // left behind.
            if (run == 0 && p.check)
                p.note = p.check();
        }
    }
}

void printPairs(const char *baseline, const std::vector<Pair> &pairs)
{
    std::printf("\n%-40s %10s %14s %7s\n", "", "grid ms", baseline, "ratio");
    for (const Pair &p : pairs) {
        const double g = median(p.gridMs);
        const double b = median(p.baseMs);
        // The ratio is grid over baseline, so a value below 1 means the grid was faster. It shows
        // 0 when the baseline median is 0.
        std::printf("%-40s %10.1f %14.1f %6.2fx   %s\n", p.what.c_str(), g, b, b > 0 ? g / b : 0.0,
                    p.note.c_str());
    }
}

std::vector<quint32> shownRows(const GridModel &model)
{
    const std::vector<qsizetype> rows = model.exportRows();
    return std::vector<quint32>(rows.begin(), rows.end());
}

// Requires the same rows in the same order. The scans produce ascending rows, so the grid's rows
// must be in table order, which is why the sort is cleared before the filters run.
std::string compareRows(const std::vector<quint32> &grid, const std::vector<quint32> &base)
{
    if (grid != base)
        return "ROWS DIFFER: " + std::to_string(grid.size()) + " / " + std::to_string(base.size());
    return std::to_string(grid.size()) + " rows";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // At least 1000 rows, so the probes of row 7 below always exist. Runs are at least 1, and
    // export rows at least 0.
    const qsizetype rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 1000000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const qsizetype exportRows = argc > 3 ? std::max(0, atoi(argv[3])) : 100000;

    QElapsedTimer build;
    build.start();
    Table table = makeNarrowTable(rows);
    std::printf("table: %lld rows (ADI, MARKA text; TUTAR money, 5%% null; ADET integer, 10%% null; "
                "TARIH date), built in %.0f ms; %d runs interleaved, medians\n",
                qlonglong(rows), build.nsecsElapsed() / 1e6, runs);

    GridModel grid;
    grid.setColumns(columnsOf(table));
    grid.setTable(&table);

    // Sorting: the first sort after a load, when the grid has no ranks yet.
    std::vector<quint32> order;
    // Clears the sort, then detaches and reattaches the table, so the next sortBy starts as the
    // first sort after a load.
    const auto reload = [&] {
        grid.sortBy(-1, Qt::AscendingOrder);
        grid.setTable(nullptr);
        grid.setTable(&table);
    };
    // Resets the baseline's permutation to 0..rows-1 before each sort, so it starts from table
    // order just as the grid does.
    const auto identity = [&] {
        order.resize(size_t(rows));
        std::iota(order.begin(), order.end(), quint32(0));
    };
    std::vector<Pair> sorts;
    // The aggregate fills what, resetGrid, grid, resetBase and base in that order. The sorts have
    // no check, so their note stays empty.
    sorts.push_back({"sort by text (ADI), first after a load",
                     reload,
                     [&] { grid.sortBy(Adi, Qt::AscendingOrder); },
                     identity,
                     [&] { stableSortTexts(table.column(Adi), order); },
                     {},
                     {},
                     {},
                     {}});
    sorts.push_back({"sort by number (TUTAR), first after a load",
                     reload,
                     [&] { grid.sortBy(Tutar, Qt::AscendingOrder); },
                     identity,
                     [&] { stableSortNumbers(table.column(Tutar), order); },
                     {},
                     {},
                     {},
                     {}});
    // Here the reset only clears the sort and leaves the table attached, so whatever the grid kept
    // from its earlier sort is still there.
    sorts.push_back({"sort by number (TUTAR), ranks kept",
                     [&] { grid.sortBy(-1, Qt::AscendingOrder); },
                     [&] { grid.sortBy(Tutar, Qt::AscendingOrder); },
                     identity,
                     [&] { stableSortNumbers(table.column(Tutar), order); },
                     {},
                     {},
                     {},
                     {}});
    runInterleaved(sorts, runs);
    // Clears the sort so the filters' shown rows come out in table order, as the scans' rows do.
    grid.sortBy(-1, Qt::AscendingOrder);
    printPairs("stable_sort ms", sorts);

    // Filtering, unsorted: the grid's filter from no filter at all against a
    // loop that collects the same rows.
    const QString money = FormatFloat(QStringLiteral("#,###,##0.00"), table.column(Tutar).doubleAt(7));
    // The wanted values are taken from row 7, so each filter matches at least that row whenever
    // its cell is not null.
    const double moneyValue = table.column(Tutar).doubleAt(7);
    const double day = table.column(Tarih).doubleAt(7);
    // The grid's filter is given as texts, so the date is passed as the grid displays it.
    const QString dayText = table.displayText(7, Tarih);
    std::vector<quint32> scanned;
    scanned.reserve(size_t(rows));
    const auto noFilter = [&] { grid.clearFilter(); };
    const auto noRows = [&] { scanned.clear(); };
    const auto check = [&] { return compareRows(shownRows(grid), scanned); };
    // Builds a GridFilter from (column, allowed texts) pairs. With two columns, the matching
    // baseline requires both conditions.
    const auto filterOf = [](std::initializer_list<std::pair<int, QSet<QString>>> parts) {
        GridFilter f;
        for (const auto &[column, allowed] : parts)
            f.setAllowed(column, allowed);
        return f;
    };
    const QString b17 = QString::fromStdString(brand(17));
    const std::vector<std::string> fiveBrands{brand(3), brand(17), brand(22), brand(40), brand(50)};
    QSet<QString> fiveBrandTexts;
    for (const std::string &b : fiveBrands)
        fiveBrandTexts.insert(QString::fromStdString(b));
    const GridFilter oneBrand = filterOf({{Marka, {b17}}});
    const GridFilter someBrands = filterOf({{Marka, fiveBrandTexts}});
    const GridFilter oneAmount = filterOf({{Tutar, {money}}});
    // A null QString in the allowed set selects the null cells, which is what scanNulls collects.
    const GridFilter noAmount = filterOf({{Tutar, {QString()}}});
    // The integers are given in text form; the baseline compares 0, 1 and 2 as integers.
    const GridFilter threeCounts =
        filterOf({{Adet, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}}});
    const GridFilter oneDay = filterOf({{Tarih, {dayText}}});
    // Selects rows that are both MARKA 17 and null in ADET.
    const GridFilter twoColumns = filterOf({{Marka, {b17}}, {Adet, {QString()}}});

    std::vector<Pair> filters;
    filters.push_back({"filter MARKA, 1 of 50 texts",
                       noFilter,
                       [&] { grid.setFilter(oneBrand); },
                       noRows,
                       [&] { scanTexts(table.column(Marka), {brand(17)}, scanned); },
                       check,
                       {},
                       {},
                       {}});
    filters.push_back({"filter MARKA, 5 of 50 texts",
                       noFilter,
                       [&] { grid.setFilter(someBrands); },
                       noRows,
                       [&] { scanTexts(table.column(Marka), fiveBrands, scanned); },
                       check,
                       {},
                       {},
                       {}});
    filters.push_back({"filter TUTAR, one amount (" + money.toStdString() + ")",
                       noFilter,
                       [&] { grid.setFilter(oneAmount); },
                       noRows,
                       [&] { scanDouble(table.column(Tutar), moneyValue, scanned); },
                       check,
                       {},
                       {},
                       {}});
    filters.push_back({"filter TUTAR, (Boş): the nulls",
                       noFilter,
                       [&] { grid.setFilter(noAmount); },
                       noRows,
                       [&] { scanNulls(table.column(Tutar), scanned); },
                       check,
                       {},
                       {},
                       {}});
    filters.push_back({"filter ADET, 3 of 500 numbers",
                       noFilter,
                       [&] { grid.setFilter(threeCounts); },
                       noRows,
                       [&] {
                           scanInts(table.column(Adet), {0, 1, 2}, scanned);
                       },
                       check,
                       {},
                       {},
                       {}});
    filters.push_back({"filter TARIH, one day (" + dayText.toStdString() + ")",
                       noFilter,
                       [&] { grid.setFilter(oneDay); },
                       noRows,
                       [&] { scanDouble(table.column(Tarih), day, scanned); },
                       check,
                       {},
                       {},
                       {}});
    filters.push_back({"filter MARKA 17 and ADET (Boş)",
                       noFilter,
                       [&] { grid.setFilter(twoColumns); },
                       noRows,
                       [&] {
                           scanned.clear();
                           const Column &marka = table.column(Marka);
                           const auto &nulls = table.column(Adet).nulls();
                           const std::string b = brand(17);
                           for (qsizetype r = 0; r < rows; ++r) {
                               // Null MARKA cells are skipped before their bytes are read.
                               if (nulls[size_t(r)] && !marka.isNull(r) && marka.utf8At(r) == b)
                                   scanned.push_back(quint32(r));
                           }
                       },
                       check,
                       {},
                       {},
                       {}});
    // A filter takes milliseconds, so it can be repeated more often against the noise.
    runInterleaved(filters, 3 * runs);
    // Clears the filter so the grid is back to showing every row.
    grid.clearFilter();
    printPairs("raw scan ms", filters);

    // An export row count of 0 ends the program after sorting and filtering.
    if (exportRows == 0)
        return 0;

    // The export of a stock list's 35 columns, every row, the old way and the new.
    Table wide = makeWideTable(exportRows);
    GridModel wideGrid;
    wideGrid.setColumns(columnsOf(wide));
    wideGrid.setTable(&wide);
    // All 35 columns are exported, in table order.
    QList<int> visible(WideCount);
    std::iota(visible.begin(), visible.end(), 0);
    // The directory and both files are removed when main returns.
    QTemporaryDir dir;
    const QString oldPath = dir.filePath(QStringLiteral("eski.xlsx"));
    const QString newPath = dir.filePath(QStringLiteral("yeni.xlsx"));
    std::vector<double> oldMs, newMs, oldCpu, newCpu;
    bool oldOk = true, newOk = true;
    QString error;
    // The export is run at most 3 times, and fewer if runs is smaller.
    const int exportRuns = std::min(runs, 3);
    for (int run = 0; run < exportRuns; ++run) {
        const auto timed = [&](bool legacy) {
            // The earlier file is deleted so every run creates its file anew.
            QFile::remove(legacy ? oldPath : newPath);
            const double cpu = cpuMs();
            QElapsedTimer t;
            t.start();
            const bool ok = legacy ? before::writeExcel(wideGrid, visible, oldPath)
                                   : writeExcel(wideGrid, visible, newPath, &error);
            (legacy ? oldMs : newMs).push_back(msSince(t));
            (legacy ? oldCpu : newCpu).push_back(cpuMs() - cpu);
            (legacy ? oldOk : newOk) = (legacy ? oldOk : newOk) && ok;
        };
        // Run 0 times the current writer first, run 1 times before::writeExcel first, and so on
        // alternating.
        timed(run % 2 == 1);
        timed(run % 2 == 0);
    }
    // Gives the size in MiB of whatever each path holds after the last run.
    const auto mb = [](const QString &path) { return QFileInfo(path).size() / 1048576.0; };
    const QByteArray what =
        QStringLiteral("Excel export, %1 rows x %2 columns").arg(exportRows).arg(WideCount).toUtf8();
    // Both sizes are shown only if every run of both writers succeeded. Otherwise the note shows
    // writeExcel's error, which is empty if only before::writeExcel failed.
    const QByteArray note = newOk && oldOk ? QStringLiteral("%1 MB now, %2 MB before")
                                                 .arg(mb(newPath), 0, 'f', 1)
                                                 .arg(mb(oldPath), 0, 'f', 1)
                                                 .toUtf8()
                                           : QStringLiteral("FAILED: %1").arg(error).toUtf8();
    std::printf("\n%-40s %10s %14s %7s\n", "", "now ms", "before ms", "ratio");
    // The ratio is now over before, so a value below 1 means the current export was faster.
    std::printf("%-40s %10.0f %14.0f %6.2fx   %s\n", what.constData(), median(newMs), median(oldMs),
                median(newMs) / median(oldMs), note.constData());
    std::printf("%-40s %10.0f %14.0f %6.2fx\n", "  CPU time (all threads)", median(newCpu), median(oldCpu),
                median(newCpu) / median(oldCpu));
    return 0;
}
