/*
 * Encodes and decodes framed messages: a header of magic, protocol version, a zero 16-bit field
 * and a 32-bit payload length, then a message-type byte and a body. Writer appends native
 * little-endian scalars and u32-length-prefixed byte strings to a QByteArray, and Reader walks a
 * view, throwing WireError whenever a read would pass its end. Requests, responses and errors
 * share frame(), which patches the length once the body is written. Values are tagged by Kind, and
 * tables go column by column as a null bitmap followed by packed values. Decoding takes
 * parseHeader for the fixed header and decodePayload for the rest, which refuses trailing bytes.
 */
#include "wire/codec.h"

#include "wire/errors.h"

#include <QtEndian>

#include <cstring>
#include <functional>
#include <limits>

namespace zelvora::wire {

namespace {

// Checked before any reservation, so a hostile column count cannot drive a large allocation.
constexpr quint32 MaxColumns = 4096;
// The value count travels as a u16, so 65535 is the most a message can carry.
constexpr quint32 MaxValues = 65535;

// Scalars and whole value arrays are memcpy'd in host order, so the wire format is little-endian
// only because the host is.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the packet codec copies little-endian arrays as they are");

// Holds a reference to the output buffer, which must outlive it; writeValue and writeTable also
// append to that buffer directly, so both write into one stream in call order.
class Writer
{
public:
    explicit Writer(QByteArray &out) : m_out(out) {}

    void u8(quint8 v) { m_out.append(char(v)); }
    void u16(quint16 v) { raw(&v, 2); }
    void u32(quint32 v) { raw(&v, 4); }
    void i32(qint32 v) { raw(&v, 4); }
    void i64(qint64 v) { raw(&v, 8); }
    void f64(double v) { raw(&v, 8); }
    void raw(const void *p, size_t n) { m_out.append(static_cast<const char *>(p), qsizetype(n)); }
    // Length as u32, then the raw bytes; Reader::bytes reads the same layout back.
    void bytes(QByteArrayView b)
    {
        u32(quint32(b.size()));
        m_out.append(b.data(), b.size());
    }
    void string(const QString &s) { bytes(s.toUtf8()); }

private:
    QByteArray &m_out;
};

// Holds a view, not a copy: pointers from take() and views from bytes() point into the caller's
// input and are valid only while it lives.
class Reader
{
public:
    explicit Reader(QByteArrayView in) : m_in(in) {}

    qsizetype remaining() const { return m_in.size() - m_pos; }
    // A negative n is refused as well, so a size that came out negative never moves the position
    // backwards.
    void need(qsizetype n) const
    {
        if (n < 0 || n > remaining())
            throw WireError(QStringLiteral("truncated payload"));
    }
    const char *take(qsizetype n)
    {
        need(n);
        const char *p = m_in.data() + m_pos;
        m_pos += n;
        return p;
    }
    // memcpy rather than a cast, because payload positions carry no alignment guarantee.
    template<typename T> T scalar()
    {
        T v;
        std::memcpy(&v, take(sizeof(T)), sizeof(T));
        return v;
    }
    quint8 u8() { return scalar<quint8>(); }
    quint16 u16() { return scalar<quint16>(); }
    quint32 u32() { return scalar<quint32>(); }
    // take() checks the prefixed length against what remains before handing out a view.
    QByteArrayView bytes()
    {
        const quint32 n = u32();
        return QByteArrayView(take(qsizetype(n)), qsizetype(n));
    }
    QString string()
    {
        const QByteArrayView b = bytes();
        return QString::fromUtf8(b.data(), b.size());
    }
    bool atEnd() const { return m_pos == m_in.size(); }

private:
    QByteArrayView m_in;
    qsizetype m_pos = 0;
};

// Null bitmap, one bit per row, lowest bit first.
void writeNullBitmap(char *p, const std::vector<quint8> &nulls, qsizetype rows)
{
    // The caller guarantees nulls holds at least rows entries and p has room for (rows + 7) / 8
    // bytes.
    const quint8 *n = nulls.data();
    const qsizetype whole = rows / 8;
    for (qsizetype b = 0; b < whole; ++b) {
        const quint8 *e = n + b * 8;
        p[b] = char((e[0] != 0) | (e[1] != 0) << 1 | (e[2] != 0) << 2 | (e[3] != 0) << 3 | (e[4] != 0) << 4 |
                    (e[5] != 0) << 5 | (e[6] != 0) << 6 | (e[7] != 0) << 7);
    }
    // Tail rows fill the low bits of one last byte; for rows = 10, whole is 1 and rows 8 and 9
    // become bits 0 and 1 of byte 1.
    if (rows % 8) {
        quint8 v = 0;
        for (qsizetype r = whole * 8; r < rows; ++r)
            v |= quint8((n[r] != 0) << (r % 8));
        p[whole] = char(v);
    }
}

// The bytes a column's values take after its bitmap.
qsizetype columnValueBytes(const Column &col, qsizetype rows)
{
    // Must agree exactly with the writes in writeTable, or the assertion at its end fails. Text
    // cells cost four length bytes each plus their content: three cells of lengths 2, 0 and 5 take
    // 12 + 7 = 19 bytes.
    switch (col.kind()) {
    case FieldKind::Integer:
        return rows * 4;
    case FieldKind::Boolean:
        return rows;
    case FieldKind::LargeInt:
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
    case FieldKind::DateTime:
        return rows * 8;
    case FieldKind::Text:
    case FieldKind::Memo:
    case FieldKind::Bytes: {
        qsizetype total = rows * 4;
        for (qsizetype r = 0; r < rows; ++r)
            total += qsizetype(col.spans()[size_t(r)].second);
        return total;
    }
    }
    return 0;
}

// The packet is measured first and written into its final place column by
// column, so a large result is one allocation and a run of plain copies.
void writeTable(Writer &w, QByteArray &out, const Table &t)
{
    // An inactive table still sends its field definitions, but with zero rows.
    const qsizetype rows = t.active() ? t.recordCount() : 0;
    // The schema comes first: field count, then name, kind byte and i32 size for each field, all
    // appended normally before the bulk region.
    w.u32(quint32(t.fieldCount()));
    for (int c = 0; c < t.fieldCount(); ++c) {
        const FieldDef &d = t.column(c).def();
        w.string(d.name);
        w.u8(quint8(d.kind));
        w.i32(d.size);
    }
    w.u32(quint32(rows));
    // One bitmap byte per started group of eight rows: 10 rows need 2.
    const qsizetype bitmapBytes = (rows + 7) / 8;
    qsizetype total = 0;
    for (int c = 0; c < t.fieldCount(); ++c)
        total += bitmapBytes + columnValueBytes(t.column(c), rows);
    const qsizetype start = out.size();
    // A single resize sizes the whole bulk region; p is taken after it, so no later append can
    // move the buffer under it.
    out.resize(start + total);
    char *p = out.data() + start;
    for (int c = 0; c < t.fieldCount(); ++c) {
        const Column &col = t.column(c);
        writeNullBitmap(p, col.nulls(), rows);
        p += bitmapBytes;
        switch (col.kind()) {
        case FieldKind::Integer: {
            const qint64 *v = col.ints().data();
            for (qsizetype r = 0; r < rows; ++r) {
                // Integer cells are held as qint64 and narrowed to four bytes on the wire.
                const qint32 x = qint32(v[r]);
                std::memcpy(p + r * 4, &x, 4);
            }
            p += rows * 4;
            break;
        }
        case FieldKind::Boolean: {
            const qint64 *v = col.ints().data();
            for (qsizetype r = 0; r < rows; ++r)
                p[r] = char(v[r] != 0);
            p += rows;
            break;
        }
        case FieldKind::LargeInt:
            if (rows > 0)
                std::memcpy(p, col.ints().data(), size_t(rows) * 8);
            p += rows * 8;
            break;
        case FieldKind::Float:
        case FieldKind::Currency:
        case FieldKind::Bcd:
        case FieldKind::DateTime:
            if (rows > 0)
                std::memcpy(p, col.doubles().data(), size_t(rows) * 8);
            p += rows * 8;
            break;
        case FieldKind::Text:
        case FieldKind::Memo:
        case FieldKind::Bytes: {
            const auto *s = col.spans().data();
            // Cells written in row order sit back to back in the arena, and
            // then the whole run goes in one copy.
            bool backToBack = true;
            // Detects the common layout: spans (100, 3) then (103, 2) leave next at 105, and the
            // five bytes from offset 100 go out in one copy.
            quint64 next = rows > 0 ? s[0].first : 0;
            for (qsizetype r = 0; r < rows; ++r) {
                std::memcpy(p + r * 4, &s[r].second, 4);
                backToBack = backToBack && s[r].first == next;
                next = quint64(s[r].first) + s[r].second;
            }
            p += rows * 4;
            if (backToBack) {
                // next ends one past the last cell, so next minus the first offset is the length
                // of the run.
                const size_t n = rows > 0 ? size_t(next - s[0].first) : 0;
                if (n > 0)
                    std::memcpy(p, col.arena().data() + s[0].first, n);
                p += n;
            } else {
                // Cells out of arena order are copied one by one in row order, matching the
                // lengths written above.
                for (qsizetype r = 0; r < rows; ++r) {
                    if (s[r].second > 0)
                        std::memcpy(p, col.arena().data() + s[r].first, s[r].second);
                    p += s[r].second;
                }
            }
            break;
        }
        }
    }
    // Confirms that the measured total equalled the bytes actually written.
    Q_ASSERT(p == out.data() + out.size());
}

// bitmap must hold (rows + 7) / 8 bytes; readTable's take() guarantees that before the call.
void readNullBitmap(std::vector<quint8> &nulls, const char *bitmap, quint32 rows)
{
    nulls.resize(rows);
    quint8 *o = nulls.data();
    const quint32 whole = rows / 8;
    for (quint32 b = 0; b < whole; ++b) {
        const quint8 v = quint8(bitmap[b]);
        // Most columns have no nulls, and resize() has zeroed them already.
        if (v == 0)
            continue;
        quint8 *e = o + size_t(b) * 8;
        for (int k = 0; k < 8; ++k)
            e[k] = (v >> k) & 1;
    }
    // Covers the partial last byte, bit r % 8 of byte r / 8.
    for (quint32 r = whole * 8; r < rows; ++r)
        o[r] = (quint8(bitmap[r / 8]) >> (r % 8)) & 1;
}

Table readTable(Reader &in)
{
    // A column with no name, kind or size would still read, so the cap is all that limits this
    // loop.
    const quint32 columns = in.u32();
    if (columns > MaxColumns)
        throw WireError(QStringLiteral("too many columns: %1").arg(columns));
    QList<FieldDef> defs;
    defs.reserve(columns);
    for (quint32 c = 0; c < columns; ++c) {
        FieldDef d;
        d.name = in.string();
        const quint8 kind = in.u8();
        // Unknown kinds are refused here so the switches below see only the listed cases.
        if (!isKnownFieldKind(kind))
            throw WireError(QStringLiteral("unknown column kind %1").arg(kind));
        d.kind = FieldKind(kind);
        d.size = in.scalar<qint32>();
        defs.append(d);
    }
    // The count is a u32, so the later products such as rows * 8 fit in qsizetype and cannot wrap.
    const quint32 rows = in.u32();
    // Every row costs at least one byte per column somewhere, so a row count the
    // payload cannot hold is refused before anything is allocated for it.
    if (columns > 0 && quint64(rows) > quint64(in.remaining()))
        throw WireError(QStringLiteral("row count %1 exceeds the payload").arg(rows));
    // Without columns a row takes no bytes at all, so nothing above bounds
    // the count; such a table has no rows.
    if (columns == 0 && rows != 0)
        throw WireError(QStringLiteral("%1 rows without columns").arg(rows));
    Table t;
    t.define(defs);
    for (quint32 c = 0; c < columns; ++c) {
        Column &col = t.column(int(c));
        // Each column's bitmap is read before its values, the same order writeTable uses.
        const char *bitmap = in.take((qsizetype(rows) + 7) / 8);
        readNullBitmap(col.nulls(), bitmap, rows);
        switch (col.kind()) {
        case FieldKind::Integer: {
            const char *p = in.take(qsizetype(rows) * 4);
            auto &ints = col.ints();
            ints.resize(rows);
            for (quint32 r = 0; r < rows; ++r) {
                qint32 v;
                std::memcpy(&v, p + size_t(r) * 4, 4);
                ints[r] = v;
            }
            break;
        }
        case FieldKind::Boolean: {
            const char *p = in.take(qsizetype(rows));
            auto &ints = col.ints();
            ints.resize(rows);
            for (quint32 r = 0; r < rows; ++r)
                ints[r] = p[r] != 0;
            break;
        }
        case FieldKind::LargeInt: {
            const char *p = in.take(qsizetype(rows) * 8);
            col.ints().resize(rows);
            // An empty column's buffer may be null, and memcpy must not see one.
            if (rows > 0)
                std::memcpy(col.ints().data(), p, size_t(rows) * 8);
            break;
        }
        case FieldKind::Float:
        case FieldKind::Currency:
        case FieldKind::Bcd:
        case FieldKind::DateTime: {
            const char *p = in.take(qsizetype(rows) * 8);
            col.doubles().resize(rows);
            if (rows > 0)
                std::memcpy(col.doubles().data(), p, size_t(rows) * 8);
            break;
        }
        case FieldKind::Text:
        case FieldKind::Memo:
        case FieldKind::Bytes: {
            // The cell lengths come first; the content bytes follow as one block.
            const char *lens = in.take(qsizetype(rows) * 4);
            auto &spans = col.spans();
            spans.resize(rows);
            quint64 offset = 0;
            // Offsets are prefix sums of the lengths, so cells land back to back in the arena
            // starting at 0. Checking the running total against what remains throws on the first
            // overrunning length, before any content is copied.
            for (quint32 r = 0; r < rows; ++r) {
                quint32 len;
                std::memcpy(&len, lens + size_t(r) * 4, 4);
                spans[r] = {quint32(offset), len};
                offset += len;
                if (offset > quint64(in.remaining()))
                    throw WireError(QStringLiteral("text column overruns the payload"));
            }
            // All cell content goes into the arena in one copy, and the spans built above index
            // into it.
            const char *data = in.take(qsizetype(offset));
            if (offset > 0)
                col.arena().assign(data, size_t(offset));
            else
                col.arena().clear();
            break;
        }
        }
    }
    // Called only after every column has been filled, with the row count read from the payload.
    t.finishBulkLoad(rows);
    return t;
}

// A tag byte from the value's Kind, then a body whose form depends on it.
void writeValue(Writer &w, QByteArray &out, const Value &v)
{
    w.u8(quint8(v.kind()));
    switch (v.kind()) {
    case Kind::Null:
        break;
    case Kind::Text:
        w.string(v.asText());
        break;
    case Kind::Int32:
        w.i32(v.asInt32());
        break;
    case Kind::Int64:
        w.i64(v.asInt64());
        break;
    case Kind::Double:
        w.f64(v.asDouble());
        break;
    case Kind::Bool:
        w.u8(v.asBool() ? 1 : 0);
        break;
    case Kind::Object:
        w.bytes(v.asObjectJson());
        break;
    // A missing table is still sent as an empty one, so the reader always finds a table body after
    // the tag.
    case Kind::Table:
        // Not `t ? *t : Table()`: the conditional would copy the whole table.
        if (const TablePtr &t = v.asTable())
            writeTable(w, out, *t);
        else
            writeTable(w, out, Table());
        break;
    // An i64 byte count followed by the raw bytes, with no further prefix.
    case Kind::Stream: {
        const QByteArray &b = v.asStream();
        w.i64(b.size());
        out.append(b);
        break;
    }
    }
}

// A tag outside the known kinds leaves the switch and reaches the throw at the end.
Value readValue(Reader &in)
{
    const quint8 tag = in.u8();
    switch (Kind(tag)) {
    case Kind::Null:
        return Value();
    case Kind::Text:
        return Value::text(in.string());
    case Kind::Int32:
        return Value::int32(in.scalar<qint32>());
    case Kind::Int64:
        return Value::int64(in.scalar<qint64>());
    case Kind::Double:
        return Value::real(in.scalar<double>());
    case Kind::Bool: {
        const quint8 b = in.u8();
        if (b > 1)
            throw WireError(QStringLiteral("bad boolean %1").arg(b));
        return Value::boolean(b != 0);
    }
    case Kind::Object:
        return Value::object(in.bytes().toByteArray());
    case Kind::Table:
        return Value::table(readTable(in));
    case Kind::Stream: {
        const qint64 n = in.scalar<qint64>();
        // The length is checked against the remaining bytes before anything is allocated for it.
        if (n < 0 || n > in.remaining())
            throw WireError(QStringLiteral("stream length %1 exceeds the payload").arg(n));
        return Value::stream(QByteArray(in.take(qsizetype(n)), qsizetype(n)));
    }
    }
    throw WireError(QStringLiteral("unknown value tag %1").arg(tag));
}

Values readValues(Reader &in)
{
    // Reserving at most 65535 slots is bounded; each value read still throws if the payload runs
    // short.
    const quint16 count = in.u16();
    Values values;
    values.reserve(count);
    for (quint16 i = 0; i < count; ++i)
        values.append(readValue(in));
    return values;
}

void writeValues(Writer &w, QByteArray &out, const Values &values)
{
    // Refused rather than truncated, since the count written below is only 16 bits wide.
    if (quint32(values.size()) > MaxValues)
        throw WireError(QStringLiteral("too many values"));
    w.u16(quint16(values.size()));
    for (const Value &v : values)
        writeValue(w, out, v);
}

// Writes the header with a zero length, runs the body, then patches the real length in at offset
// 8.
QByteArray frame(MessageType type, const std::function<void(Writer &, QByteArray &)> &body)
{
    QByteArray out;
    out.reserve(256);
    out.append(Magic, 4);
    Writer w(out);
    w.u16(ProtocolVersion);
    // Written as zero; parseHeader does not read it.
    w.u16(0);
    w.u32(0); // patched below
    w.u8(quint8(type));
    body(w, out);
    // Everything after the first HeaderSize bytes counts as payload, and that is what
    // parseHeader's limit is compared against.
    const qint64 payload = out.size() - HeaderSize;
    if (payload > qint64(std::numeric_limits<quint32>::max()))
        throw WireError(QStringLiteral("frame too large"));
    const quint32 len = quint32(payload);
    std::memcpy(out.data() + 8, &len, 4);
    return out;
}

} // namespace

// Command, user, password and parameters, in the order decodePayload reads them back.
QByteArray encodeRequest(const Request &request)
{
    return frame(MessageType::Request, [&](Writer &w, QByteArray &out) {
        w.string(request.command);
        w.string(request.user);
        w.string(request.password);
        writeValues(w, out, request.params);
    });
}

// A response body is nothing but the result values.
QByteArray encodeResponse(const Values &values)
{
    return frame(MessageType::Response, [&](Writer &w, QByteArray &out) { writeValues(w, out, values); });
}

// An error body is the exception class name followed by its message text.
QByteArray encodeError(const QString &className, const QString &message)
{
    return frame(MessageType::Error, [&](Writer &w, QByteArray &) {
        w.string(className);
        w.string(message);
    });
}

// Checks magic, version and a nonzero length no greater than limit, and returns that length so the
// caller knows how many payload bytes to read next.
quint32 parseHeader(QByteArrayView header, quint32 limit)
{
    if (header.size() < HeaderSize)
        throw WireError(QStringLiteral("truncated frame header"));
    if (std::memcmp(header.data(), Magic, 4) != 0)
        throw WireError(QStringLiteral("not a Zelvora frame"));
    quint16 version;
    std::memcpy(&version, header.data() + 4, 2);
    if (version != ProtocolVersion)
        throw WireError(QStringLiteral("unsupported protocol version %1").arg(version));
    quint32 length;
    std::memcpy(&length, header.data() + 8, 4);
    // A payload always holds at least its type byte, so a zero length cannot be a valid frame.
    if (length == 0)
        throw WireError(QStringLiteral("empty frame"));
    if (length > limit)
        throw WireError(QStringLiteral("frame of %1 bytes exceeds the limit of %2").arg(length).arg(limit));
    return length;
}

// Reads the type byte, then the body in the order its encoder wrote it; any byte left over makes
// the whole message invalid.
Message decodePayload(QByteArrayView payload)
{
    Reader in(payload);
    Message m;
    const quint8 type = in.u8();
    switch (MessageType(type)) {
    case MessageType::Request:
        m.type = MessageType::Request;
        m.request.command = in.string();
        m.request.user = in.string();
        m.request.password = in.string();
        m.request.params = readValues(in);
        break;
    case MessageType::Response:
        m.type = MessageType::Response;
        m.values = readValues(in);
        break;
    case MessageType::Error:
        m.type = MessageType::Error;
        m.errorClass = in.string();
        m.errorMessage = in.string();
        break;
    default:
        throw WireError(QStringLiteral("unknown message type %1").arg(type));
    }
    if (!in.atEnd())
        throw WireError(QStringLiteral("%1 bytes after the message").arg(in.remaining()));
    return m;
}

// Writes a bare table, with no frame or value tag, onto the end of out.
void appendTable(QByteArray &out, const Table &table)
{
    Writer w(out);
    writeTable(w, out, table);
}

// The inverse of appendTable; the bytes must hold exactly one table and nothing after it.
Table decodeTable(QByteArrayView bytes)
{
    Reader in(bytes);
    Table t = readTable(in);
    if (!in.atEnd())
        throw WireError(QStringLiteral("bytes after the table"));
    return t;
}

} // namespace zelvora::wire
