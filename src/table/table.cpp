/*
 * Holds a typed, column-oriented record set with a cursor. Each Column keeps per-row null flags
 * and one value vector chosen by its field kind (64-bit integers, doubles, or spans into a UTF-8
 * byte arena), and converts between kinds on read and write. Table keeps the row count, a cursor
 * with bof/eof flags and an Inactive/Browse/Edit/Insert state; a Field reads and writes the
 * table's current row. Writes land in the columns at once, and post() only ends the state and
 * notifies observers. While controls are disabled, notices are held back and replaced by a single
 * reset.
 */
#include "table/table.h"

#include "table/formatfloat.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zelvora {

bool isKnownFieldKind(quint8 kind)
{
    // Any byte from the Text value up to the Bytes value is accepted as a kind.
    return kind >= quint8(FieldKind::Text) && kind <= quint8(FieldKind::Bytes);
}

bool isTextual(FieldKind kind)
{
    return kind == FieldKind::Text || kind == FieldKind::Memo;
}

bool isFloating(FieldKind kind)
{
    // DateTime counts as floating because dates are kept as OLE day numbers in doubles.
    return kind == FieldKind::Float || kind == FieldKind::Currency || kind == FieldKind::Bcd ||
           kind == FieldKind::DateTime;
}

QString fieldKindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Text:
        return QStringLiteral("Text");
    case FieldKind::Integer:
        return QStringLiteral("Integer");
    case FieldKind::LargeInt:
        return QStringLiteral("LargeInt");
    case FieldKind::Float:
        return QStringLiteral("Float");
    case FieldKind::Currency:
        return QStringLiteral("Currency");
    case FieldKind::Bcd:
        return QStringLiteral("Bcd");
    case FieldKind::Boolean:
        return QStringLiteral("Boolean");
    case FieldKind::DateTime:
        return QStringLiteral("DateTime");
    case FieldKind::Memo:
        return QStringLiteral("Memo");
    case FieldKind::Bytes:
        return QStringLiteral("Bytes");
    }
    return QStringLiteral("?");
}

namespace {
// This is day 0 of the OLE count, so 1.5 is 31.12.1899 12:00.
const QDate OleEpoch(1899, 12, 30);
constexpr double MsPerDay = 86400000.0;
} // namespace

double toOleDate(const QDateTime &dt)
{
    if (!dt.isValid())
        return 0;
    // Dates are wall-clock values without a zone, as the server stores them.
    const qint64 days = OleEpoch.daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / MsPerDay;
    // Before the epoch the time is a fraction subtracted from the day count: 29.12.1899 06:00
    // gives days -1 and frac 0.25, which makes -1.25.
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

QDateTime fromOleDate(double value)
{
    // Outside years 100 to 9999 (and for NaN) there is no date to show, and the
    // conversion to whole days below would overflow.
    constexpr double enKucuk = -657434.0, enBuyuk = 2958466.0;
    if (!(value >= enKucuk && value < enBuyuk))
        return QDateTime();
    // Truncating toward zero mirrors toOleDate: -1.25 gives whole -1 and frac 0.25, which is
    // 29.12.1899 06:00 again.
    const double whole = value >= 0 ? std::floor(value) : std::ceil(value);
    double frac = std::fabs(value - whole);
    qint64 ms = qRound64(frac * MsPerDay);
    qint64 days = qint64(whole);
    // Rounding to milliseconds can reach a full day; that day is carried in the direction of the
    // value's sign.
    if (ms >= qint64(MsPerDay)) {
        ms -= qint64(MsPerDay);
        days += value >= 0 ? 1 : -1;
    }
    return QDateTime(OleEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// ---------------------------------------------------------------- Column

Column::Storage Column::storage() const
{
    // Boolean lives in the integer vector as 0 or 1, and DateTime lives in the double vector as an
    // OLE date.
    switch (m_def.kind) {
    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::Boolean:
        return Storage::Int;
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
    case FieldKind::DateTime:
        return Storage::Double;
    case FieldKind::Text:
    case FieldKind::Memo:
    case FieldKind::Bytes:
        return Storage::Span;
    }
    return Storage::Span;
}

qint32 Column::int32At(qsizetype row) const
{
    switch (storage()) {
    case Storage::Int:
        return qint32(m_int[size_t(row)]);
    case Storage::Double:
        // The value is rounded half away from zero: 2.5 gives 3 and -2.5 gives -3.
        return qint32(std::llround(m_dbl[size_t(row)]));
    case Storage::Span:
        // Text is trimmed and parsed; text that is not a number, and a null cell, read as 0.
        return textAt(row).trimmed().toInt();
    }
    return 0;
}

qint64 Column::int64At(qsizetype row) const
{
    switch (storage()) {
    case Storage::Int:
        return m_int[size_t(row)];
    case Storage::Double:
        return std::llround(m_dbl[size_t(row)]);
    case Storage::Span:
        return textAt(row).trimmed().toLongLong();
    }
    return 0;
}

double Column::doubleAt(qsizetype row) const
{
    switch (storage()) {
    case Storage::Int:
        return double(m_int[size_t(row)]);
    case Storage::Double:
        return m_dbl[size_t(row)];
    case Storage::Span:
        return textAt(row).trimmed().toDouble();
    }
    return 0;
}

bool Column::boolAt(qsizetype row) const
{
    switch (storage()) {
    case Storage::Int:
        return m_int[size_t(row)] != 0;
    case Storage::Double:
        return m_dbl[size_t(row)] != 0;
    case Storage::Span: {
        const QString t = textAt(row).trimmed();
        // Text reads as true when it is "true" in any case or a non-zero integer, so the "True"
        // that textAt writes reads back as true.
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.toInt() != 0;
    }
    }
    return false;
}

std::string_view Column::utf8At(qsizetype row) const
{
    // Only span columns have bytes; numeric columns give an empty view.
    if (storage() != Storage::Span)
        return {};
    const auto &s = m_span[size_t(row)];
    return std::string_view(m_arena.data() + s.first, s.second);
}

QString Column::textAt(qsizetype row) const
{
    if (isNull(row))
        return QString();
    switch (m_def.kind) {
    case FieldKind::Text:
    case FieldKind::Memo: {
        const auto v = utf8At(row);
        return QString::fromUtf8(v.data(), qsizetype(v.size()));
    }
    case FieldKind::Bytes: {
        const auto v = utf8At(row);
        // Bytes are shown as lowercase hex, two characters per byte.
        return QString::fromLatin1(QByteArray(v.data(), qsizetype(v.size())).toHex());
    }
    case FieldKind::Integer:
    case FieldKind::LargeInt:
        return QString::number(m_int[size_t(row)]);
    case FieldKind::Boolean:
        return m_int[size_t(row)] ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::DateTime:
        // A fixed day.month.year form with seconds is used, whatever the locale.
        return fromOleDate(m_dbl[size_t(row)]).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
        // This is the shortest text that reads back to the same double, always with '.' as the
        // point.
        return QString::number(m_dbl[size_t(row)], 'g', QLocale::FloatingPointShortest);
    }
    return QString();
}

QByteArray Column::bytesAt(qsizetype row) const
{
    const auto v = utf8At(row);
    return QByteArray(v.data(), qsizetype(v.size()));
}

QVariant Column::valueAt(qsizetype row) const
{
    if (isNull(row))
        return QVariant();
    switch (m_def.kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        return textAt(row);
    case FieldKind::Bytes:
        return bytesAt(row);
    case FieldKind::Integer:
        // An Integer column comes out as a 32-bit variant and a LargeInt column as a 64-bit one.
        return qint32(m_int[size_t(row)]);
    case FieldKind::LargeInt:
        return qint64(m_int[size_t(row)]);
    case FieldKind::Boolean:
        return m_int[size_t(row)] != 0;
    case FieldKind::DateTime:
        return fromOleDate(m_dbl[size_t(row)]);
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
        return m_dbl[size_t(row)];
    }
    return QVariant();
}

void Column::appendNull()
{
    // Each append pushes one null flag and exactly one slot in the kind's vector, so m_null always
    // has the same length as that vector.
    m_null.push_back(1);
    switch (storage()) {
    case Storage::Int:
        m_int.push_back(0);
        break;
    case Storage::Double:
        m_dbl.push_back(0);
        break;
    case Storage::Span:
        // A null text cell gets an empty span at the current end of the arena.
        m_span.emplace_back(quint32(m_arena.size()), 0);
        break;
    }
}

void Column::setNull(qsizetype row)
{
    m_null[size_t(row)] = 1;
    switch (storage()) {
    case Storage::Int:
        m_int[size_t(row)] = 0;
        break;
    case Storage::Double:
        m_dbl[size_t(row)] = 0;
        break;
    case Storage::Span:
        // The span keeps its offset and only its length drops to 0; its old bytes stay in the
        // arena with nothing pointing to them.
        m_span[size_t(row)].second = 0;
        break;
    }
}

void Column::setInt64(qsizetype row, qint64 v)
{
    m_null[size_t(row)] = 0;
    switch (storage()) {
    case Storage::Int:
        // An Integer column is narrowed to 32 bits before storing, so int32At and int64At read the
        // same number.
        m_int[size_t(row)] = m_def.kind == FieldKind::Integer ? qint64(qint32(v)) : v;
        break;
    case Storage::Double:
        m_dbl[size_t(row)] = double(v);
        break;
    case Storage::Span:
        setUtf8(row, QByteArray::number(v).toStdString());
        break;
    }
    // Booleans are normalised after the switch: setInt64(row, 5) stores 1.
    if (m_def.kind == FieldKind::Boolean)
        m_int[size_t(row)] = v != 0;
}

void Column::setDouble(qsizetype row, double v)
{
    m_null[size_t(row)] = 0;
    switch (storage()) {
    case Storage::Int:
        // A Boolean stores v != 0, so 0.4 counts as true; the other integer kinds round, so 2.5
        // becomes 3.
        m_int[size_t(row)] = m_def.kind == FieldKind::Boolean ? (v != 0) : std::llround(v);
        if (m_def.kind == FieldKind::Integer)
            m_int[size_t(row)] = qint32(m_int[size_t(row)]);
        break;
    case Storage::Double:
        m_dbl[size_t(row)] = v;
        break;
    case Storage::Span:
        setUtf8(row, QByteArray::number(v, 'g', QLocale::FloatingPointShortest).toStdString());
        break;
    }
}

void Column::setBool(qsizetype row, bool v)
{
    setInt64(row, v ? 1 : 0);
}

void Column::setUtf8(qsizetype row, std::string_view v)
{
    m_null[size_t(row)] = 0;
    switch (storage()) {
    case Storage::Span: {
        // An edited value is appended; the old bytes stay as garbage until the
        // next load, which is cheaper than compacting on every edit.
        auto &span = m_span[size_t(row)];
        // A value that fits is written over the old bytes: replacing "abc" by "ab" reuses the
        // first two bytes and sets the length to 2.
        if (v.size() <= span.second) {
            std::copy(v.begin(), v.end(), m_arena.begin() + span.first);
            span.second = quint32(v.size());
        } else {
            span = {quint32(m_arena.size()), quint32(v.size())};
            m_arena.append(v);
        }
        break;
    }
    case Storage::Int:
    case Storage::Double: {
        const QString t = QString::fromUtf8(v.data(), qsizetype(v.size())).trimmed();
        // Text written into a numeric column is parsed by the same rules the readers use; text
        // that cannot be parsed stores 0 rather than failing.
        if (m_def.kind == FieldKind::Boolean)
            setBool(row, t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.toInt() != 0);
        else if (storage() == Storage::Int)
            setInt64(row, t.toLongLong());
        else
            setDouble(row, t.toDouble());
        break;
    }
    }
}

bool Column::setValue(qsizetype row, const QVariant &v)
{
    // Invalid and null variants both store null and always succeed.
    if (!v.isValid() || v.isNull()) {
        setNull(row);
        return true;
    }
    switch (m_def.kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        setText(row, v.toString());
        return true;
    case FieldKind::Bytes: {
        const QByteArray b = v.toByteArray();
        setUtf8(row, std::string_view(b.constData(), size_t(b.size())));
        return true;
    }
    case FieldKind::DateTime:
        // Only QDateTime and QDate variants are converted as dates (a QDate as its midnight). Any
        // other variant falls through and is taken as an OLE day count.
        if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate) {
            setDouble(row, toOleDate(v.toDateTime()));
            return true;
        }
        [[fallthrough]];
    default: {
        bool ok = false;
        // A bool variant is taken directly for a Boolean column; other variants go through the
        // numeric conversions below.
        if (m_def.kind == FieldKind::Boolean && v.metaType().id() == QMetaType::Bool) {
            setBool(row, v.toBool());
            return true;
        }
        if (storage() == Storage::Int) {
            const qint64 n = v.toLongLong(&ok);
            // If the integer conversion fails, the value is tried as a double, which setDouble
            // rounds. False comes back only when both conversions fail, and the cell is then left
            // as it was.
            if (!ok) {
                const double d = v.toDouble(&ok);
                if (ok)
                    setDouble(row, d);
                return ok;
            }
            setInt64(row, n);
            return true;
        }
        const double d = v.toDouble(&ok);
        if (ok)
            setDouble(row, d);
        return ok;
    }
    }
}

void Column::copyCell(qsizetype row, const Column &src, qsizetype srcRow)
{
    if (src.isNull(srcRow)) {
        setNull(row);
        return;
    }
    const Storage mine = storage();
    // With the same storage the raw value is copied without a QVariant; with different storage the
    // copy goes through valueAt and setValue.
    if (mine == src.storage()) {
        m_null[size_t(row)] = 0;
        switch (mine) {
        case Storage::Int:
            // setInt64 applies the target column's rules: an Integer target narrows to 32 bits and
            // a Boolean target stores 0 or 1.
            setInt64(row, src.m_int[size_t(srcRow)]);
            return;
        case Storage::Double:
            m_dbl[size_t(row)] = src.m_dbl[size_t(srcRow)];
            return;
        case Storage::Span:
            setUtf8(row, src.utf8At(srcRow));
            return;
        }
    }
    setValue(row, src.valueAt(srcRow));
}

void Column::removeLast()
{
    // A column with no rows is left as it is.
    if (m_null.empty())
        return;
    m_null.pop_back();
    switch (storage()) {
    case Storage::Int:
        m_int.pop_back();
        break;
    case Storage::Double:
        m_dbl.pop_back();
        break;
    case Storage::Span:
        m_span.pop_back();
        break;
    }
}

void Column::clear()
{
    m_null.clear();
    m_int.clear();
    m_dbl.clear();
    m_span.clear();
    // Clearing the arena also drops the bytes that earlier edits left unreferenced.
    m_arena.clear();
}

void Column::reserve(qsizetype rows)
{
    // Only the vector the kind uses is reserved; the arena is not sized here, since its byte count
    // doesn't follow from the row count.
    m_null.reserve(size_t(rows));
    switch (storage()) {
    case Storage::Int:
        m_int.reserve(size_t(rows));
        break;
    case Storage::Double:
        m_dbl.reserve(size_t(rows));
        break;
    case Storage::Span:
        m_span.reserve(size_t(rows));
        break;
    }
}

// ---------------------------------------------------------------- Field

QString Field::fieldName() const
{
    // A Field holds only its table and column index, so each call reads whatever row the table's
    // cursor is on at that moment.
    return m_table->column(m_column).name();
}

FieldKind Field::kind() const
{
    return m_table->column(m_column).kind();
}

bool Field::isNull() const
{
    // Each row accessor calls requireRow first, so reading a closed or empty table throws
    // std::logic_error instead of indexing.
    m_table->requireRow();
    return m_table->column(m_column).isNull(m_table->m_cursor);
}

qint32 Field::asInteger() const
{
    m_table->requireRow();
    return m_table->column(m_column).int32At(m_table->m_cursor);
}

qint64 Field::asLargeInt() const
{
    m_table->requireRow();
    return m_table->column(m_column).int64At(m_table->m_cursor);
}

double Field::asFloat() const
{
    m_table->requireRow();
    return m_table->column(m_column).doubleAt(m_table->m_cursor);
}

bool Field::asBoolean() const
{
    m_table->requireRow();
    return m_table->column(m_column).boolAt(m_table->m_cursor);
}

QString Field::asString() const
{
    m_table->requireRow();
    return m_table->column(m_column).textAt(m_table->m_cursor);
}

QDateTime Field::asDateTime() const
{
    m_table->requireRow();
    // Any column is read as a number and taken as an OLE date; a text cell that doesn't parse
    // gives 30.12.1899.
    return fromOleDate(m_table->column(m_column).doubleAt(m_table->m_cursor));
}

QVariant Field::value() const
{
    m_table->requireRow();
    return m_table->column(m_column).valueAt(m_table->m_cursor);
}

QString Field::displayText() const
{
    m_table->requireRow();
    return m_table->displayText(m_table->m_cursor, m_column);
}

QString Field::displayFormat() const
{
    return m_table->column(m_column).displayFormat();
}

void Field::setDisplayFormat(const QString &format)
{
    m_table->column(m_column).setDisplayFormat(format);
}

void Field::setValue(const QVariant &v)
{
    m_table->requireRow();
    // edit() or append() must come first. The value is written at once, and post() only ends the
    // state.
    if (m_table->m_state != Table::State::Insert && m_table->m_state != Table::State::Edit)
        throw std::logic_error("Table is not in edit or insert mode");
    // A rejected value throws std::invalid_argument naming the value and the field, and the cell
    // keeps its old content.
    if (!m_table->column(m_column).setValue(m_table->m_cursor, v))
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid value for field '%2'")
                                        .arg(v.toString(), fieldName())
                                        .toStdString());
}

void Field::setNull()
{
    setValue(QVariant());
}

// ---------------------------------------------------------------- Table

Table::Table(const Table &other)
    : m_columns(other.m_columns), m_rows(other.m_rows), m_cursor(other.m_cursor), m_eof(other.m_eof),
      m_bof(other.m_bof), m_state(other.active() ? State::Browse : State::Inactive)
{}

// The observer list and disable count stay with this table. An Edit or Insert state in other
// becomes Browse here, and this table's own observers get a reset.
Table &Table::operator=(const Table &other)
{
    if (this != &other) {
        m_columns = other.m_columns;
        m_rows = other.m_rows;
        m_cursor = other.m_cursor;
        m_eof = other.m_eof;
        m_bof = other.m_bof;
        m_state = other.active() ? State::Browse : State::Inactive;
        notifyReset();
    }
    return *this;
}

Table::Table(Table &&other) noexcept
    : m_columns(std::move(other.m_columns)), m_rows(other.m_rows), m_cursor(other.m_cursor),
      m_eof(other.m_eof), m_bof(other.m_bof),
      m_state(other.m_state == State::Inactive ? State::Inactive : State::Browse)
{
    // The moved-from table is left closed with zero rows, so its row accessors throw or return
    // empty values.
    other.m_rows = 0;
    other.m_cursor = -1;
    other.m_state = State::Inactive;
}

Table &Table::operator=(Table &&other) noexcept
{
    if (this != &other) {
        m_columns = std::move(other.m_columns);
        m_rows = other.m_rows;
        m_cursor = other.m_cursor;
        m_eof = other.m_eof;
        m_bof = other.m_bof;
        m_state = other.m_state == State::Inactive ? State::Inactive : State::Browse;
        other.m_rows = 0;
        other.m_cursor = -1;
        other.m_state = State::Inactive;
        notifyReset();
    }
    return *this;
}

Table::~Table() = default;

void Table::define(const QList<FieldDef> &fields)
{
    // The schema is replaced and all rows are dropped; the table comes out open in Browse and
    // empty, whatever its earlier state.
    m_columns.clear();
    m_columns.reserve(size_t(fields.size()));
    for (const FieldDef &f : fields)
        m_columns.emplace_back(f);
    m_rows = 0;
    m_cursor = -1;
    m_eof = m_bof = true;
    m_state = State::Browse;
    notifyReset();
}

int Table::indexOf(const QString &name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // Names match without regard to case, and when names repeat the first column wins.
        if (m_columns[i].name().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QList<FieldDef> Table::fieldDefs() const
{
    QList<FieldDef> defs;
    defs.reserve(qsizetype(m_columns.size()));
    for (const Column &c : m_columns)
        defs.append(c.def());
    return defs;
}

Field Table::fieldByName(const QString &name)
{
    const int i = indexOf(name);
    if (i < 0)
        throw std::invalid_argument(QStringLiteral("Field '%1' not found").arg(name).toStdString());
    // The Field keeps a pointer to this table, so it must not outlive it.
    return Field(this, i);
}

void Table::open()
{
    // Opening an open table does nothing. Reopening keeps the rows from before close() and puts
    // the cursor on the first one.
    if (m_state == State::Inactive) {
        m_state = State::Browse;
        m_cursor = m_rows > 0 ? 0 : -1;
        m_bof = true;
        m_eof = m_rows == 0;
        notifyReset();
    }
}

void Table::close()
{
    // Closing keeps all the data; only the state changes.
    if (m_state != State::Inactive) {
        m_state = State::Inactive;
        notifyReset();
    }
}

void Table::emptyTable()
{
    // Unlike define(), this keeps the columns and their definitions; only the row data and the
    // arena are emptied.
    requireActive();
    for (Column &c : m_columns)
        c.clear();
    m_rows = 0;
    m_cursor = -1;
    m_eof = m_bof = true;
    m_state = State::Browse;
    notifyReset();
}

void Table::setRecNo(qsizetype row)
{
    requireActive();
    if (m_rows == 0) {
        m_cursor = -1;
        m_eof = m_bof = true;
        return;
    }
    // An out-of-range row is clamped, not refused: setRecNo(99) on 10 rows goes to row 9 and
    // clears eof.
    m_cursor = std::clamp<qsizetype>(row, 0, m_rows - 1);
    m_bof = m_cursor == 0;
    m_eof = false;
}

void Table::first()
{
    requireActive();
    m_cursor = m_rows > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_rows == 0;
}

void Table::last()
{
    requireActive();
    // On an empty table the cursor becomes -1. eof is set even when rows exist, and it stays set
    // until prior() moves the cursor.
    m_cursor = m_rows - 1;
    m_eof = true;
    m_bof = m_rows == 0;
}

void Table::next()
{
    requireActive();
    // Stepping past the last row keeps the cursor on it and only sets eof, so a while(!eof) loop
    // visits each row once.
    if (m_cursor + 1 < m_rows) {
        ++m_cursor;
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void Table::prior()
{
    requireActive();
    // At row 0 the cursor stays where it is and only bof is set.
    if (m_cursor > 0) {
        --m_cursor;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

bool Table::locate(const QString &fieldName, const QVariant &value)
{
    requireActive();
    const int col = indexOf(fieldName);
    if (col < 0)
        throw std::invalid_argument(QStringLiteral("Field '%1' not found").arg(fieldName).toStdString());
    const Column &c = m_columns[size_t(col)];
    // An invalid or null variant finds the first null cell.
    const bool wantNull = !value.isValid() || value.isNull();
    for (qsizetype r = 0; r < m_rows; ++r) {
        bool hit = false;
        if (c.isNull(r)) {
            hit = wantNull;
        } else if (!wantNull) {
            switch (c.storage()) {
            case Column::Storage::Int:
                // The comparison follows the storage: integers as 64-bit, doubles exactly with no
                // tolerance, and span columns by textAt, so a Bytes cell matches its hex text.
                hit = c.int64At(r) == value.toLongLong();
                break;
            case Column::Storage::Double:
                hit = c.doubleAt(r) == value.toDouble();
                break;
            case Column::Storage::Span:
                hit = c.textAt(r) == value.toString();
                break;
            }
        }
        if (hit) {
            // The cursor moves only on a hit; when nothing matches it stays where it was.
            setRecNo(r);
            return true;
        }
    }
    return false;
}

void Table::append()
{
    requireActive();
    // A pending insert or edit is posted first, so observers hear of it before the new row exists.
    if (m_state == State::Insert || m_state == State::Edit)
        post();
    for (Column &c : m_columns)
        c.appendNull();
    // The new null row becomes current, and observers hear of it only at post().
    m_cursor = m_rows++;
    m_eof = true;
    m_bof = false;
    m_state = State::Insert;
}

void Table::edit()
{
    requireRow();
    // Calling edit() on an Insert row keeps Insert, so the next post() reports the row as
    // inserted.
    if (m_state == State::Browse)
        m_state = State::Edit;
}

void Table::post()
{
    requireActive();
    if (m_state == State::Insert) {
        m_state = State::Browse;
        notifyInserted(m_cursor, m_cursor);
    } else if (m_state == State::Edit) {
        m_state = State::Browse;
        notifyChanged(m_cursor);
    }
}

void Table::cancel()
{
    requireActive();
    // In Insert the current row is the last one, added by append(); it is removed from every
    // column.
    if (m_state == State::Insert) {
        for (Column &c : m_columns)
            c.removeLast();
        // No notice is sent, because the row was never announced; notifyInserted comes only at
        // post().
        --m_rows;
        m_cursor = m_rows - 1;
        m_eof = m_rows == 0;
    }
    // Edits write through, so cancelling an edit keeps them; callers post or
    // reload rather than cancel.
    m_state = State::Browse;
}

void Table::deleteRecord()
{
    requireRow();
    const qsizetype row = m_cursor;
    for (Column &c : m_columns) {
        auto &nulls = c.nulls();
        // A span row loses only its span; its bytes stay in the arena until clear().
        nulls.erase(nulls.begin() + row);
        switch (c.storage()) {
        case Column::Storage::Int:
            c.ints().erase(c.ints().begin() + row);
            break;
        case Column::Storage::Double:
            c.doubles().erase(c.doubles().begin() + row);
            break;
        case Column::Storage::Span:
            c.spans().erase(c.spans().begin() + row);
            break;
        }
    }
    --m_rows;
    m_state = State::Browse;
    // Deleting the last row moves the cursor up to the new last row, or to -1 when no rows remain;
    // bof is left as it was.
    if (m_cursor >= m_rows)
        m_cursor = m_rows - 1;
    m_eof = m_rows == 0;
    notifyRemoved(row, row);
}

void Table::assign(const Table &source)
{
    // Columns and rows are copied but this table's observers stay. The table lands on the first
    // row in Browse, even when source is closed.
    m_columns = source.m_columns;
    m_rows = source.m_rows;
    m_cursor = m_rows > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_rows == 0;
    m_state = State::Browse;
    notifyReset();
}

void Table::appendRowFrom(const Table &source, qsizetype row)
{
    // append() posts any pending edit, and the post() below announces the new row once its cells
    // are filled.
    append();
    // Columns pair by position, not by name; extra target columns stay null and extra source
    // columns are ignored.
    const int n = std::min(fieldCount(), source.fieldCount());
    for (int i = 0; i < n; ++i)
        m_columns[size_t(i)].copyCell(m_cursor, source.m_columns[size_t(i)], row);
    post();
}

void Table::reserve(qsizetype rows)
{
    for (Column &c : m_columns)
        c.reserve(rows);
}

void Table::finishBulkLoad(qsizetype rows)
{
    // This follows direct filling of the columns, so the row count given must match each column's
    // length; nothing here checks it.
    m_rows = rows;
    m_cursor = rows > 0 ? 0 : -1;
    m_bof = true;
    m_eof = rows == 0;
    m_state = State::Browse;
    notifyReset();
}

void Table::addObserver(TableObserver *observer)
{
    // Adding the same observer twice is ignored, so a single removeObserver undoes it.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Table::removeObserver(TableObserver *observer)
{
    // The table does not own its observers, and each must be removed before it is destroyed.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void Table::disableControls()
{
    // Calls nest: each disableControls needs its own enableControls.
    ++m_disableCount;
}

void Table::enableControls()
{
    if (m_disableCount == 0)
        return;
    // Whatever kinds of change were held back, a single reset goes out, since the row numbers of
    // single-row notices may no longer hold.
    if (--m_disableCount == 0 && m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        notifyReset();
    }
}

QVariant Table::value(qsizetype row, int column) const
{
    if (!active() || row < 0 || row >= m_rows || column < 0 || column >= fieldCount())
        return QVariant();
    return m_columns[size_t(column)].valueAt(row);
}

QString Table::displayText(qsizetype row, int column) const
{
    if (!active() || row < 0 || row >= m_rows || column < 0 || column >= fieldCount())
        return QString();
    const Column &c = m_columns[size_t(column)];
    if (c.isNull(row))
        return QString();
    // A display format applies only to Integer, LargeInt, Float, Currency and Bcd columns, read as
    // a double and formatted with the default locale.
    if (!c.displayFormat().isEmpty() && (c.storage() != Column::Storage::Span) &&
        c.kind() != FieldKind::Boolean && c.kind() != FieldKind::DateTime)
        return FormatFloat(c.displayFormat(), c.doubleAt(row));
    // A date without a time of day reads as a date, as the documents print it.
    if (c.kind() == FieldKind::DateTime) {
        const QDateTime an = fromOleDate(c.doubleAt(row));
        // Midnight means a date alone: 1.0 shows as 31.12.1899, while 1.5 shows as 31.12.1899
        // 12:00:00.
        if (an.time() == QTime(0, 0))
            return an.toString(QStringLiteral("dd.MM.yyyy"));
        return c.textAt(row);
    }
    // A number with no format of its own is shown in the user's notation,
    // shortest form, no thousands separators: 549,9 in Turkish, not 549.9.
    if (c.kind() == FieldKind::Float || c.kind() == FieldKind::Currency || c.kind() == FieldKind::Bcd) {
        QLocale yerel;
        yerel.setNumberOptions(QLocale::OmitGroupSeparator);
        return yerel.toString(c.doubleAt(row), 'g', QLocale::FloatingPointShortest);
    }
    // Text, Memo, Bytes, Boolean, and the integer kinds without a format show the text of textAt.
    return c.textAt(row);
}

void Table::requireActive() const
{
    if (m_state == State::Inactive)
        throw std::logic_error("Cannot perform this operation on a closed dataset");
}

void Table::requireRow() const
{
    requireActive();
    if (m_cursor < 0 || m_cursor >= m_rows)
        throw std::logic_error("Cannot perform this operation on an empty dataset");
}

void Table::notifyReset()
{
    // While controls are disabled, each notice only marks the table as changed.
    if (m_disableCount > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    for (TableObserver *o : m_observers)
        o->tableReset();
}

void Table::notifyInserted(qsizetype first, qsizetype last)
{
    if (m_disableCount > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    for (TableObserver *o : m_observers)
        o->rowsInserted(first, last);
}

void Table::notifyChanged(qsizetype row)
{
    if (m_disableCount > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    for (TableObserver *o : m_observers)
        o->rowChanged(row);
}

void Table::notifyRemoved(qsizetype first, qsizetype last)
{
    if (m_disableCount > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    for (TableObserver *o : m_observers)
        o->rowsRemoved(first, last);
}

void SayiFormatla(Table &table)
{
    for (int i = 0; i < table.fieldCount(); ++i) {
        // Only Float columns get this pattern; Currency and Bcd keep whatever format they had.
        if (table.column(i).kind() == FieldKind::Float)
            table.column(i).setDisplayFormat(QStringLiteral("#,###,##0.00"));
    }
}

} // namespace zelvora
