/*
 * Turns a grid into an .xlsx package in two stages. ExcelSnapshot copies the visible columns'
 * captions, kinds and formats, the export rows, and only the fields those columns show into a Data
 * that every copy shares. writeExcel reads nothing but that Data. For each column it first works
 * out a style, its ready-made cell markup and a width measured on the first rows. It then opens a
 * ZipWriter, adds the fixed package parts, streams the sheet XML in pieces of about a megabyte,
 * and adds the workbook, theme and styles afterwards; once the zip is open, any failure removes
 * the file.
 */
#include "grid/excelexport.h"

#include "grid/gridmodel.h"
#include "grid/xlsxdosyalari.h"
#include "grid/zipwriter.h"
#include "table/formatfloat.h"
#include "table/table.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace zelvora::grid {

namespace {

// Excel counts widths in characters of the default font.
constexpr int MinWidth = 8;
constexpr int MaxWidth = 60;
constexpr int MaxMemoWidth = 50;
// Widths come from the first rows only: measuring 100,000 rows would cost more
// than the export itself and rarely changes the result.
constexpr qsizetype WidthSampleRows = 200;
// Excel refuses longer cell texts, more rows and more columns.
constexpr qsizetype MaxCellChars = 32767;
constexpr qsizetype MaxRows = 1048576;
constexpr qsizetype MaxColumns = 16384;

constexpr double FirstExcelLeapBugFreeDay = 61; // 1900-03-01, where OLE and Excel serials agree

// Deflate's fastest level: the sheet is mostly markup, which even the fastest
// level shrinks almost fivefold; the default level would take nearly three
// times as long for a file a fifth smaller. Deflating is still most of the
// work, so it is shared out among the cores.
constexpr int Compression = 1;

// The sheet goes to the compressor in pieces of about this size.
constexpr size_t Piece = 1 << 20;
constexpr qsizetype ProgressEvery = 1024;
// Below this many cells the sheet is a piece or two, not worth a thread.
constexpr qsizetype SharedOutCells = 100000;

// Below SharedOutCells cells no helper thread is used; otherwise one per core, clamped to 1..4, so
// a hardware_concurrency of 0 still yields one.
int helperThreads(qsizetype cells)
{
    if (cells < SharedOutCells)
        return 0;
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

enum class CellKind
{
    Empty,
    Number,
    Date,
    Boolean,
    Text,
    DisplayText, // the grid's text of a custom-drawn cell
};

// Strips both quote characters, then wraps what is left in double quotes so Excel reads a prefix
// or suffix as literal text; an empty or all-quote literal adds nothing to the format.
QString quoted(QString literal)
{
    literal.remove(QLatin1Char('\''));
    literal.remove(QLatin1Char('"'));
    return literal.isEmpty() ? QString() : QLatin1Char('"') + literal + QLatin1Char('"');
}

// The screens write number patterns the FormatFloat way ("#,###,##0.00");
// Excel wants its own spelling ("#,##0.00") or it shows the pattern's literal
// digits. Only the first section counts, as in FormatFloat. Empty means the
// cell keeps Excel's general format.
QString excelNumberFormat(const QString &pattern)
{
    const SayiDeseni p = SayiDeseniniOku(pattern);
    // A pattern without placeholders has no number format to carry over.
    if (!p.placeholders)
        return QString();
    // Built as thousands marker, integer digits, then decimals: with thousands on, minInt 1 and
    // minDec and maxDec both 2 this gives "#,##" + "0" + ".00" = "#,##0.00"; minDec 1 with maxDec
    // 3 would give ".0##".
    QString format = p.thousands ? QStringLiteral("#,##") : QString();
    format += p.minInt == 0 ? QStringLiteral("#") : QString(p.minInt, QLatin1Char('0'));
    if (p.maxDec > 0)
        format += QLatin1Char('.') + QString(p.minDec, QLatin1Char('0')) +
                  QString(p.maxDec - p.minDec, QLatin1Char('#'));
    // A lone "#" would show zero as nothing at all; general does better.
    if (format == QLatin1String("#"))
        return QString();
    return quoted(p.prefix) + format + quoted(p.suffix);
}

// An unbound column writes nothing, and a custom-drawn one writes its display text whatever its
// field kind; only then is the field's kind read, so `table` may be null when `field` is negative.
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
        return CellKind::Empty; // picture bytes mean nothing in a cell
    }
    return CellKind::Empty;
}

// Longest line of a cell text, for the width.
int textWidth(const QString &text)
{
    int widest = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        widest = std::max(widest, int(line.size()));
    return widest;
}

// The extension is added only when the name has none: "list" and "list." both become "list.xlsx",
// while "list.csv" is kept as it is.
QString withExtension(const QString &fileName)
{
    if (!QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName +
           (fileName.endsWith(QLatin1Char('.')) ? QStringLiteral("xlsx") : QStringLiteral(".xlsx"));
}

// Stores the reason only when the caller asked for one, and always returns false so callers can
// return its result directly.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Zero-based column to letters in bijective base 26: 0 gives "A"; 25 gives "Z" (c=26, digit 25,
// then c=0); 26 gives "AA" (c=27, digit 0, then c=1, digit 0).
std::string columnLetters(qsizetype column)
{
    std::string letters;
    for (qsizetype c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters;
}

// libxlsxwriter's reckoning of a width in characters as Excel stores it.
double storedWidth(int characters)
{
    constexpr double DigitWidth = 7;
    constexpr double Padding = 5;
    // For 8 characters: (8*7+5)/7*256 = 2230.86, truncated to 2230, then divided by 256 gives
    // 8.7109375.
    return double(int((characters * DigitWidth + Padding) / DigitWidth * 256)) / 256;
}

// std::to_chars ignores the locale, so the sheet never gets a decimal comma; doubles come out in
// their shortest round-trip form, and 32 bytes hold any such form.
template<typename T> void appendNumber(std::string &out, T value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, size_t(end - text));
}

// Bytes overstate characters; cut only what Excel would count as too long.
std::string_view fitted(std::string_view utf8, std::string &keep)
{
    // A UTF-8 text never has fewer bytes than UTF-16 units, so one of at most MaxCellChars bytes
    // cannot be too long and needs no decoding.
    if (qsizetype(utf8.size()) <= MaxCellChars)
        return utf8;
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    if (text.size() <= MaxCellChars)
        return utf8;
    // If the last kept unit were a high surrogate, cutting there would split a pair, so one unit
    // fewer is kept. The cut text is stored in `keep` so the returned view stays valid after
    // return.
    const qsizetype chars = text.at(MaxCellChars - 1).isHighSurrogate() ? MaxCellChars - 1 : MaxCellChars;
    keep = text.left(chars).toStdString();
    return keep;
}

} // namespace

// ------------------------------------------------------------ the snapshot

struct ExcelSnapshot::Data
{
    struct OutColumn
    {
        QString caption;
        CellKind kind = CellKind::Empty;
        // Indexes the snapshot's own table, whose fields are numbered in the order they were first
        // needed, not as in the source table.
        int field = -1; // in `table`
        QString excelFormat;
        bool memo = false;
    };

    Table table; // the fields the columns show, and only those
    // Source row numbers in export order; they also index `table`, since it is finished with the
    // source's record count.
    std::vector<qsizetype> rows;
    std::vector<OutColumn> columns;
};

ExcelSnapshot::ExcelSnapshot(const GridModel &model, const QList<int> &visibleColumns)
{
    auto data = std::make_shared<Data>();
    const Table *table = model.table();
    // With no table or an inactive one there are no rows and every column becomes Empty, yet the
    // captions still make the header row.
    const bool readable = table && table->active();
    if (readable)
        data->rows = model.exportRows();
    const QList<ColumnDef> &defs = model.columns();
    QList<FieldDef> fields;
    std::vector<int> sources; // the table's field behind each copied field
    for (int gridColumn : visibleColumns) {
        // An out-of-range grid column gets a default ColumnDef, whose empty field makes it an
        // Empty column.
        const ColumnDef def = gridColumn >= 0 && gridColumn < defs.size() ? defs[gridColumn] : ColumnDef();
        Data::OutColumn col;
        col.caption = def.shownCaption();
        const int field = readable && !def.field.isEmpty() ? table->indexOf(def.field) : -1;
        col.kind = cellKind(def, field, table);
        if (col.kind != CellKind::Empty) {
            const Column &source = table->column(field);
            // Two columns showing the same field share one copied field: sources[i] is the source
            // field behind snapshot field i, so a repeat just takes the existing i.
            auto it = std::find(sources.begin(), sources.end(), field);
            if (it == sources.end()) {
                sources.push_back(field);
                fields.append(source.def());
                it = std::prev(sources.end());
            }
            col.field = int(it - sources.begin());
            if (col.kind == CellKind::Number)
                col.excelFormat = excelNumberFormat(source.displayFormat());
            col.memo = col.kind == CellKind::Text &&
                       (def.presentation == Presentation::Memo || source.kind() == FieldKind::Memo);
        }
        data->columns.push_back(col);
    }
    if (readable) {
        data->table.define(fields);
        // Defines the copied fields in the order of `sources`, then assigns each source column
        // into its slot, so snapshot field i holds source field sources[i].
        for (size_t i = 0; i < sources.size(); ++i)
            data->table.column(int(i)) = table->column(sources[i]);
        data->table.finishBulkLoad(table->recordCount());
    }
    d = std::move(data);
}

ExcelSnapshot::~ExcelSnapshot() = default;
ExcelSnapshot::ExcelSnapshot(const ExcelSnapshot &) = default;
ExcelSnapshot &ExcelSnapshot::operator=(const ExcelSnapshot &) = default;

qsizetype ExcelSnapshot::rowCount() const
{
    return qsizetype(d->rows.size());
}

qsizetype ExcelSnapshot::columnCount() const
{
    return qsizetype(d->columns.size());
}

// ------------------------------------------------------------ the file

namespace {

// How one column's cells are spelled, worked out once.
struct Spelling
{
    // A cell's markup is `open` + row number + one of the tails below, so writing a cell appends
    // three prepared strings instead of building attributes.
    std::string open;        // `<c r="B`, the row number follows
    std::string value;       // after the row number up to the value
    std::string text;        // after the row number up to a text
    std::string keptText;    // the same for a text with blanks at an end
    std::string displayText; // the same for a custom cell's text
    std::string keptDisplay; // and with blanks at an end
    // Grows from the caption and the sampled cells; the width written is capped at maxWidth, which
    // memo columns lower to MaxMemoWidth.
    int width = MinWidth;
    int maxWidth = MaxWidth;
};

std::string styleAttribute(int style)
{
    // Plain cells carry no s attribute at all.
    return style == xlsx::Plain ? std::string() : " s=\"" + std::to_string(style) + "\"";
}

} // namespace

bool writeExcel(const ExcelSnapshot &snapshot, const QString &fileName, QString *error,
                const std::function<void(qsizetype rows)> &progress)
{
    const ExcelSnapshot::Data &s = *snapshot.d;
    const QString path = withExtension(fileName);
    // The +1 is the header row, so at most MaxRows - 1 = 1048575 data rows fit.
    if (qsizetype(s.rows.size()) + 1 > MaxRows)
        return fail(error, QStringLiteral("Excel bir sayfada en çok %1 satır alır; listede %2 satır var.")
                               .arg(MaxRows - 1)
                               .arg(s.rows.size()));
    if (qsizetype(s.columns.size()) > MaxColumns)
        return fail(error, QStringLiteral("Excel bir sayfada en çok %1 sütun alır.").arg(MaxColumns));

    // Styles and widths first: the sheet states them before its rows.
    std::vector<QString> numberFormats;
    std::vector<Spelling> spell(s.columns.size());
    const Table &table = s.table;
    for (size_t c = 0; c < s.columns.size(); ++c) {
        const ExcelSnapshot::Data::OutColumn &col = s.columns[c];
        Spelling &sp = spell[c];
        int style = xlsx::Plain;
        // Each distinct format is kept once, and its style is NumberStyle plus its position in
        // numberFormats; that list goes to xlsx::styles in the same order, so the positions must
        // not change.
        if (col.kind == CellKind::Number && !col.excelFormat.isEmpty()) {
            auto it = std::find(numberFormats.begin(), numberFormats.end(), col.excelFormat);
            if (it == numberFormats.end())
                it = numberFormats.insert(numberFormats.end(), col.excelFormat);
            style = xlsx::NumberStyle + int(it - numberFormats.begin());
        } else if (col.kind == CellKind::Date) {
            style = xlsx::Date;
        } else if (col.memo) {
            style = xlsx::Wrap;
            sp.maxWidth = MaxMemoWidth;
        }
        const std::string attribute = styleAttribute(style);
        sp.open = "<c r=\"" + columnLetters(qsizetype(c));
        sp.value = "\"" + attribute + "><v>";
        sp.text = "\"" + attribute + " t=\"inlineStr\"><is><t>";
        sp.keptText = "\"" + attribute + " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
        // Custom cells' tails carry no style attribute, so they keep the plain style whatever the
        // column's format.
        sp.displayText = "\" t=\"inlineStr\"><is><t>";
        sp.keptDisplay = "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
        sp.width = std::max(MinWidth, textWidth(col.caption) + 2); // bold text is wider
        if (col.kind == CellKind::Date)
            sp.width = std::max(sp.width, int(std::strlen(xlsx::DateFormat)) + 1);
    }
    // Only the first WidthSampleRows export rows are measured. A column is no longer measured once
    // it reaches its cap, and null cells are skipped; dates are skipped too, since their width
    // comes from the date format.
    for (qsizetype i = 0; i < std::min<qsizetype>(WidthSampleRows, qsizetype(s.rows.size())); ++i) {
        const qsizetype row = s.rows[size_t(i)];
        for (size_t c = 0; c < s.columns.size(); ++c) {
            const ExcelSnapshot::Data::OutColumn &col = s.columns[c];
            Spelling &sp = spell[c];
            if (col.kind == CellKind::Empty || col.kind == CellKind::Date || sp.width >= sp.maxWidth ||
                table.column(col.field).isNull(row))
                continue;
            // Texts count their widest line, since a newline breaks the cell; other kinds count
            // the length of the grid's display text.
            const int width = col.kind == CellKind::Text ? textWidth(table.column(col.field).textAt(row))
                                                         : int(table.displayText(row, col.field).size());
            sp.width = std::max(sp.width, width + 1);
        }
    }

    ZipWriter zip(path, Compression, helperThreads(qsizetype(s.rows.size() * s.columns.size())));
    if (!zip.open())
        return fail(error, QStringLiteral("Excel dosyası yazılamadı: %1 (%2)").arg(path, zip.errorString()));
    // Every failure after opening ends here: the reason is read before the file is removed, so the
    // message still names the zip error and no partial file stays behind.
    const auto broken = [&] {
        const QString reason = zip.errorString();
        QFile::remove(path);
        return fail(error, QStringLiteral("Excel dosyası yazılamadı: %1 (%2)").arg(path, reason));
    };
    // The fixed parts are added before the sheet is begun; the sheet is then streamed with write()
    // until end().
    if (!zip.add("[Content_Types].xml", xlsx::contentTypes()) ||
        !zip.add("_rels/.rels", xlsx::packageRelations()) ||
        !zip.add("xl/_rels/workbook.xml.rels", xlsx::workbookRelations()) ||
        !zip.begin("xl/worksheets/sheet1.xml"))
        return broken();

    // Data rows plus the header: 10 rows under 3 columns give the dimension A1:C11.
    const qsizetype lastRow = qsizetype(s.rows.size()) + 1;
    std::string x;
    // The buffer is flushed only after a whole row once it reaches Piece, so it can pass Piece by
    // one row's markup.
    x.reserve(Piece + 64 * 1024);
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    x += "<dimension ref=\"A1";
    if (!s.columns.empty()) {
        x += ':' + columnLetters(qsizetype(s.columns.size()) - 1);
        appendNumber(x, lastRow);
    }
    x += "\"/>";
    // Freezes row 1 so the header stays in view while the rows scroll.
    x +=
        "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" "
        "activePane=\"bottomLeft\" state=\"frozen\"/><selection "
        "pane=\"bottomLeft\"/></sheetView></sheetViews>"
        "<sheetFormatPr defaultRowHeight=\"15\"/>";
    if (!s.columns.empty()) {
        x += "<cols>";
        char width[32];
        for (size_t c = 0; c < spell.size(); ++c) {
            const auto end = std::to_chars(width, width + sizeof width,
                                           storedWidth(std::min(spell[c].width, spell[c].maxWidth)))
                                 .ptr;
            x += "<col min=\"" + std::to_string(c + 1) + "\" max=\"" + std::to_string(c + 1) + "\" width=\"" +
                 std::string(width, end) + "\" customWidth=\"1\"/>";
        }
        x += "</cols>";
    }
    if (s.columns.empty()) {
        x += "<sheetData/>";
    } else {
        x += "<sheetData><row r=\"1\">";
        for (size_t c = 0; c < s.columns.size(); ++c) {
            const std::string caption = s.columns[c].caption.toStdString();
            x += spell[c].open;
            x += '1';
            // An empty caption still writes a self-closed cell with the header style, but no text.
            if (caption.empty()) {
                x += "\" s=\"1\"/>";
                continue;
            }
            x += xlsx::needsPreserve(caption) ? "\" s=\"1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                              : "\" s=\"1\" t=\"inlineStr\"><is><t>";
            xlsx::appendText(x, caption);
            x += "</t></is></c>";
        }
        x += "</row>";
    }

    // Outlives each writeText call, because the view that `fitted` returns may point into it while
    // it is appended.
    std::string kept;
    const auto writeText = [&](const Spelling &sp, std::string_view rowNumber, std::string_view utf8,
                               bool display) {
        // An empty text writes no cell at all, the same as a null.
        if (utf8.empty())
            return;
        utf8 = fitted(utf8, kept);
        x += sp.open;
        x += rowNumber;
        const bool preserve = xlsx::needsPreserve(utf8);
        x += display ? (preserve ? sp.keptDisplay : sp.displayText) : (preserve ? sp.keptText : sp.text);
        xlsx::appendText(x, utf8);
        x += "</t></is></c>";
    };
    for (size_t i = 0; i < s.rows.size(); ++i) {
        const qsizetype row = s.rows[i];
        char numberText[24];
        // Sheet rows are numbered from 1 and row 1 is the header, so export row i becomes sheet
        // row i + 2.
        const std::string_view rowNumber(
            numberText,
            size_t(std::to_chars(numberText, numberText + sizeof numberText, i + 2).ptr - numberText));
        // rowStart marks where the row's tag began and cellsStart where its cells begin, so an
        // all-empty row can be cut back off.
        const size_t rowStart = x.size();
        x += "<row r=\"";
        x += rowNumber;
        x += "\">";
        const size_t cellsStart = x.size();
        for (size_t c = 0; c < s.columns.size(); ++c) {
            const ExcelSnapshot::Data::OutColumn &col = s.columns[c];
            if (col.kind == CellKind::Empty)
                continue;
            const Column &source = table.column(col.field);
            if (source.nulls()[size_t(row)])
                continue;
            const Spelling &sp = spell[c];
            const auto number = [&](auto value) {
                x += sp.open;
                x += rowNumber;
                x += sp.value;
                appendNumber(x, value);
                x += "</v></c>";
            };
            switch (col.kind) {
            case CellKind::Number:
                // Integer storage is written from the stored integer itself, with no round trip
                // through a double.
                if (source.storage() == Column::Storage::Int) {
                    number(source.ints()[size_t(row)]);
                } else {
                    const double v = source.doubleAt(row);
                    // NaN or infinity would make the sheet's XML invalid.
                    if (std::isfinite(v))
                        number(v);
                }
                break;
            case CellKind::Date: {
                const double ole = source.doubleAt(row);
                if (!std::isfinite(ole))
                    break;
                // OLE serials from 61 up, and the time-only fraction 0..1, match Excel. Those from
                // 1 up to 61 are one day ahead, so OLE 60 is written as 59. Negative serials,
                // which Excel's serials cannot hold, go out as the grid's text.
                if (ole >= FirstExcelLeapBugFreeDay || (ole >= 0 && ole < 1))
                    number(ole);
                else if (ole >= 1)
                    number(ole - 1); // Excel's serials count a 29 February 1900 that never was
                else
                    writeText(sp, rowNumber, table.displayText(row, col.field).toStdString(), true);
                break;
            }
            case CellKind::Boolean:
                x += sp.open;
                x += rowNumber;
                // t="b" makes Excel read 1 and 0 as TRUE and FALSE rather than as numbers.
                x += source.boolAt(row) ? "\" t=\"b\"><v>1</v></c>" : "\" t=\"b\"><v>0</v></c>";
                break;
            case CellKind::Text:
                writeText(sp, rowNumber, source.utf8At(row), false);
                break;
            case CellKind::DisplayText:
                writeText(sp, rowNumber, table.displayText(row, col.field).toStdString(), true);
                break;
            case CellKind::Empty:
                break;
            }
        }
        if (x.size() == cellsStart)
            x.resize(rowStart); // a row of empty cells is left out, as Excel leaves it out
        else
            x += "</row>";
        // Flushing after whole rows keeps memory at about one Piece whatever the row count.
        if (x.size() >= Piece) {
            if (!zip.write(x))
                return broken();
            x.clear();
        }
        // Reported every 1024 rows; the full count is reported after the file is finished.
        if (progress && (qsizetype(i) + 1) % ProgressEvery == 0)
            progress(qsizetype(i) + 1);
    }
    // The sheet data is closed only when it was opened; with no columns "<sheetData/>" is already
    // complete.
    if (!s.columns.empty())
        x += "</sheetData>";
    x +=
        "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
        "</worksheet>";
    // The sheet is ended before the remaining parts are added; finish() completes the package, and
    // a failure at any step goes through `broken`, which removes the file.
    if (!zip.write(x) || !zip.end() || !zip.add("xl/workbook.xml", xlsx::workbook()) ||
        !zip.add("xl/theme/theme1.xml", xlsx::theme()) ||
        !zip.add("xl/styles.xml", xlsx::styles(numberFormats)) ||
        !zip.add("docProps/core.xml", xlsx::coreProperties()) ||
        !zip.add("docProps/app.xml", xlsx::appProperties()) || !zip.finish())
        return broken();
    if (progress)
        progress(qsizetype(s.rows.size()));
    return true;
}

bool writeExcel(const GridModel &model, const QList<int> &visibleColumns, const QString &fileName,
                QString *error)
{
    return writeExcel(ExcelSnapshot(model, visibleColumns), fileName, error);
}

} // namespace zelvora::grid
