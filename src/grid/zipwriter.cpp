/*
 * Writes a ZIP archive of deflated members straight to a file, one member at a time. The caller
 * opens the file, then for each member calls begin, any number of writes and end (or add for all
 * three), and finally finish; Private tracks the one open member and keeps the first error for
 * errorString. Each write becomes a Piece, deflated as its own sync-flushed raw stream either
 * inline or on helper threads, and the calling thread appends finished pieces in call order while
 * combining their CRCs and sizes. end adds the closing block and seeks back to rewrite the
 * member's local header with the real values; finish writes the central directory and the end
 * record.
 */
#include "grid/zipwriter.h"

#include <QDateTime>
#include <QFile>

#include <zlib.h>

#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zelvora::grid {

namespace {

constexpr quint32 LocalHeaderSignature = 0x04034b50;
constexpr quint32 CentralHeaderSignature = 0x02014b50;
constexpr quint32 EndSignature = 0x06054b50;
constexpr quint16 VersionNeeded = 20; // deflate
constexpr quint16 Deflated = 8;
// Sizes, offsets and CRC-related fields are all 32-bit in the records written here, so any value
// above this makes the writer fail with tooLarge rather than wrap around.
constexpr quint64 Limit = std::numeric_limits<quint32>::max();

QString tooLarge()
{
    return QStringLiteral("4 GB sınırı aşıldı");
}

// Little-endian, as ZIP fields are: put16(0x1234) appends 0x34 and then 0x12.
void put16(std::string &out, quint16 v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void put32(std::string &out, quint32 v)
{
    put16(out, quint16(v & 0xFFFF));
    put16(out, quint16(v >> 16));
}

// One member, filled in as its pieces are appended; finish copies these values into the central
// directory.
struct Entry
{
    std::string name;
    quint32 crc = 0;
    quint64 packed = 0;
    quint64 size = 0;
    quint64 offset = 0; // of the local header
};

// A piece of a member, deflated on its own: a fresh stream that ends on a
// byte boundary without closing, so pieces deflated apart, even on other
// threads, follow one another as one valid stream.
struct Piece
{
    std::string data;
    std::string packed;
    quint32 crc = 0;
    bool done = false;
};

class Deflater
{
public:
    // Negative window bits select raw deflate, with no zlib header or trailer, which is the form
    // ZIP members hold. If initialisation fails, m_ok stays false and every pack call fails.
    explicit Deflater(int level)
    {
        m_ok = deflateInit2(&m_zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater()
    {
        if (m_ok)
            deflateEnd(&m_zs);
    }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    // Resets the stream for each piece, so a piece never refers back to data in an earlier one;
    // this is what lets pieces be packed on different threads. The CRC is taken over the raw
    // input.
    bool pack(Piece &piece)
    {
        if (!m_ok || deflateReset(&m_zs) != Z_OK)
            return false;
        piece.crc =
            quint32(crc32_z(0, reinterpret_cast<const Bytef *>(piece.data.data()), piece.data.size()));
        // deflateBound is computed for a finishing call. The extra 16 bytes leave room for the
        // sync-flush marker that this call writes instead.
        piece.packed.resize(deflateBound(&m_zs, uLong(piece.data.size())) + 16);
        m_zs.next_in = reinterpret_cast<Bytef *>(piece.data.data());
        m_zs.avail_in = uInt(piece.data.size());
        m_zs.next_out = reinterpret_cast<Bytef *>(piece.packed.data());
        m_zs.avail_out = uInt(piece.packed.size());
        const int rc = deflate(&m_zs, Z_SYNC_FLUSH);
        // Fails if any input was not consumed, or if the output buffer was filled completely,
        // since then more output may still be waiting inside zlib. Z_BUF_ERROR is accepted because
        // it only means no further progress was possible.
        if ((rc != Z_OK && rc != Z_BUF_ERROR) || m_zs.avail_in != 0 || m_zs.avail_out == 0)
            return false;
        piece.packed.resize(piece.packed.size() - m_zs.avail_out);
        return true;
    }

private:
    z_stream m_zs{};
    bool m_ok = false;
};

// The last block of a stream: empty, fixed codes, marked final.
constexpr char FinalBlock[] = {0x03, 0x00};
// Pieces handed out and not yet written, at most.
constexpr size_t InFlight = 6;

} // namespace

// While streaming, entries.back() is the open member. The queues, the stopping flag, packFailed
// and each piece's done flag are read and written only under mutex.
struct ZipWriter::Private
{
    QFile file;
    int level;
    QString error;
    quint16 dosTime = 0;
    quint16 dosDate = 0;
    std::vector<Entry> entries;
    bool streaming = false;
    bool packFailed = false;
    std::unique_ptr<Deflater> deflater; // on this thread, when there are no helpers

    // Helpers deflate the pieces; this thread writes them out in order.
    std::vector<std::thread> helpers;
    std::mutex mutex;
    std::condition_variable queued;
    std::condition_variable packed;
    std::deque<std::shared_ptr<Piece>> waiting; // not yet taken by a helper
    std::deque<std::shared_ptr<Piece>> pending; // not yet written, in order
    bool stopping = false;

    // Keeps only the first error, so a later failure does not hide its cause. It returns false so
    // callers can write return fail(...).
    bool fail(const QString &why)
    {
        if (error.isEmpty())
            error = why;
        return false;
    }

    // A short write counts as a failure and records the file's error text.
    bool put(const char *data, qint64 size)
    {
        if (file.write(data, size) != size)
            return fail(file.errorString());
        return true;
    }

    // The local header with what is known so far; end() writes it again.
    std::string localHeader(const Entry &e) const
    {
        // Flags are 0 (no data descriptor), so this header itself must carry the real CRC and
        // sizes. At begin they are all zero; end writes the header again with the same name and
        // therefore the same length, so overwriting it in place does not shift the data after it.
        std::string h;
        put32(h, LocalHeaderSignature);
        put16(h, VersionNeeded);
        put16(h, 0); // flags
        put16(h, Deflated);
        put16(h, dosTime);
        put16(h, dosDate);
        put32(h, e.crc);
        put32(h, quint32(e.packed));
        put32(h, quint32(e.size));
        put16(h, quint16(e.name.size()));
        put16(h, 0); // extra
        h += e.name;
        return h;
    }

    // Each helper owns its Deflater, because a z_stream must not be shared between threads. A
    // helper exits only once stopping is set and waiting is empty, so pieces already queued are
    // still packed before stop() returns.
    void help()
    {
        Deflater own(level);
        for (;;) {
            std::shared_ptr<Piece> piece;
            {
                std::unique_lock lock(mutex);
                queued.wait(lock, [this] { return stopping || !waiting.empty(); });
                if (waiting.empty())
                    return;
                piece = std::move(waiting.front());
                waiting.pop_front();
            }
            const bool ok = own.pack(*piece);
            {
                std::lock_guard lock(mutex);
                // packFailed never goes back to false, so one failed piece makes drain fail the
                // member.
                packFailed = packFailed || !ok;
                piece->done = true;
            }
            // notify_all, because drain waits on one particular piece (the front of pending) and
            // must see whichever piece has just finished.
            packed.notify_all();
        }
    }

    bool append(const Piece &piece)
    {
        Entry &e = entries.back();
        // crc32_combine joins the member's CRC so far with this piece's CRC, given the piece's
        // length, so the result equals the CRC of all the member's data. The first piece combines
        // with 0, which is the CRC of nothing.
        e.crc = quint32(crc32_combine(e.crc, piece.crc, z_off_t(piece.data.size())));
        e.size += piece.data.size();
        e.packed += piece.packed.size();
        // The limits are checked before this piece's bytes are written.
        if (e.size > Limit || e.packed > Limit)
            return fail(tooLarge());
        return put(piece.packed.data(), qint64(piece.packed.size()));
    }

    // Writes the pieces that are done, in order, until at most `keep` are left.
    bool drain(size_t keep)
    {
        // Pieces that are done are always written. An unfinished front piece is waited for only
        // while more than keep pieces are pending; for example with keep = 6 and 7 pending, it
        // waits for the front piece, then writes it and stops at 6 if the next one is not done.
        // drain(0) waits for every piece.
        std::unique_lock lock(mutex);
        while (!pending.empty()) {
            // A copy of the shared pointer keeps the piece alive after it is popped, while it is
            // written without the lock held.
            std::shared_ptr<Piece> front = pending.front();
            if (!front->done) {
                if (pending.size() <= keep)
                    break;
                packed.wait(lock, [&] { return front->done; });
            }
            pending.pop_front();
            if (packFailed)
                return fail(QStringLiteral("deflate"));
            // The lock is released during file I/O so helpers can keep marking pieces done.
            lock.unlock();
            const bool ok = append(*front);
            lock.lock();
            if (!ok)
                return false;
        }
        return true;
    }

    // Safe to call more than once, because helpers is cleared after the threads are joined.
    void stop()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        queued.notify_all();
        for (std::thread &t : helpers)
            t.join();
        helpers.clear();
    }
};

ZipWriter::ZipWriter(const QString &fileName, int level, int threads) : d(std::make_unique<Private>())
{
    d->file.setFileName(fileName);
    d->level = level;
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    // DOS time keeps seconds in units of two. For example 14:37:50 gives (14 << 11) | (37 << 5) |
    // 25 = 28672 + 1184 + 25 = 29881.
    d->dosTime = quint16((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
    // Years are stored as an offset from 1980 in the top bits, with earlier years clamped to 0,
    // then the month and the day. Every member gets this same construction-time stamp.
    d->dosDate = quint16(((std::max(date.year(), 1980) - 1980) << 9) | (date.month() << 5) | date.day());
    // Helpers start at once. Each lambda holds a raw pointer to Private, which stays valid because
    // the destructor joins the helpers before d is destroyed.
    for (int i = 0; i < threads; ++i)
        d->helpers.emplace_back([p = d.get()] { p->help(); });
    // With no helper threads, writes are packed inline by this deflater; with helpers it stays
    // null and is never used.
    if (threads <= 0)
        d->deflater = std::make_unique<Deflater>(level);
}

ZipWriter::~ZipWriter()
{
    d->stop();
}

bool ZipWriter::open()
{
    // Truncates any existing file; begin refuses to start a member until the file is open.
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return d->fail(d->file.errorString());
    return true;
}

// The offset is taken before the header is written, since it marks where end must seek back to.
// Only one member can be open at a time.
bool ZipWriter::begin(std::string_view name)
{
    if (d->streaming || !d->file.isOpen())
        return d->fail(QStringLiteral("zip: no member may begin here"));
    Entry e;
    e.name = std::string(name);
    e.offset = quint64(d->file.pos());
    if (e.offset > Limit)
        return d->fail(tooLarge());
    const std::string header = d->localHeader(e);
    if (!d->put(header.data(), qint64(header.size())))
        return false;
    d->entries.push_back(std::move(e));
    d->streaming = true;
    return true;
}

bool ZipWriter::write(std::string_view data)
{
    if (!d->streaming)
        return d->fail(QStringLiteral("zip: no member begun"));
    // Returns early so that no empty piece is queued or written.
    if (data.empty())
        return true;
    // zlib counts in 32 bits.
    if (data.size() > (1u << 30))
        return write(data.substr(0, 1u << 30)) && write(data.substr(1u << 30));
    auto piece = std::make_shared<Piece>();
    piece->data.assign(data);
    // The inline path packs and appends at once, so no pieces are ever pending.
    if (d->helpers.empty()) {
        if (!d->deflater->pack(*piece))
            return d->fail(QStringLiteral("deflate"));
        return d->append(*piece);
    }
    {
        // The piece goes into both queues under one lock, so the write order in pending matches
        // the order of calls, whichever helper packs it.
        std::lock_guard lock(d->mutex);
        d->waiting.push_back(piece);
        d->pending.push_back(piece);
    }
    d->queued.notify_one();
    // Writes whatever is done and blocks only while more than InFlight pieces are pending, which
    // bounds memory held in queued pieces.
    return d->drain(InFlight);
}

bool ZipWriter::end()
{
    if (!d->streaming)
        return d->fail(QStringLiteral("zip: no member begun"));
    // All pieces must be written before the final block, since the block has to follow the last
    // piece's data.
    if (!d->drain(0))
        return false;
    // From here the member is closed, even if a step below fails.
    d->streaming = false;
    Entry &e = d->entries.back();
    // The final block carries no data, so it adds to the packed size only, not to the CRC or the
    // raw size.
    e.packed += sizeof FinalBlock;
    if (e.packed > Limit)
        return d->fail(tooLarge());
    if (!d->put(FinalBlock, sizeof FinalBlock))
        return false;
    // The current position is saved so the file returns to the end after the header is rewritten,
    // leaving the next member or the directory to follow the data.
    const qint64 here = d->file.pos();
    const std::string header = d->localHeader(e);
    if (!d->file.seek(qint64(e.offset)) || !d->put(header.data(), qint64(header.size())) ||
        !d->file.seek(here))
        return d->fail(d->file.errorString());
    return true;
}
// Short-circuits: a failed step skips the rest, and the error is already recorded by fail.
bool ZipWriter::add(std::string_view name, std::string_view data)
{
    return begin(name) && write(data) && end();
}

// Must come after the last end(). It writes one central record per entry, in the order the entries
// were added, then the end record, flushes and closes. The helpers are stopped by the destructor,
// not here.
bool ZipWriter::finish()
{
    if (d->streaming)
        return d->fail(QStringLiteral("zip: a member is still open"));
    const quint64 start = quint64(d->file.pos());
    std::string dir;
    for (const Entry &e : d->entries) {
        put32(dir, CentralHeaderSignature);
        put16(dir, VersionNeeded); // made by: MS-DOS attributes, version 2.0
        put16(dir, VersionNeeded);
        put16(dir, 0);
        put16(dir, Deflated);
        put16(dir, d->dosTime);
        put16(dir, d->dosDate);
        put32(dir, e.crc);
        put32(dir, quint32(e.packed));
        put32(dir, quint32(e.size));
        put16(dir, quint16(e.name.size()));
        put16(dir, 0); // extra
        put16(dir, 0); // comment
        put16(dir, 0); // disk
        put16(dir, 0); // internal attributes
        put32(dir, 0); // external attributes
        put32(dir, quint32(e.offset));
        dir += e.name;
    }
    const size_t size = dir.size();
    // Rejects a directory that would end past the 32-bit range, or more than 65535 entries, since
    // the entry counts below are 16-bit.
    if (start + size > Limit || d->entries.size() > 0xFFFF)
        return d->fail(tooLarge());
    put32(dir, EndSignature);
    put16(dir, 0); // this disk
    put16(dir, 0); // the directory's disk
    // The entry count on this disk and the total count are the same, because the archive is a
    // single disk.
    put16(dir, quint16(d->entries.size()));
    put16(dir, quint16(d->entries.size()));
    put32(dir, quint32(size));
    put32(dir, quint32(start));
    put16(dir, 0); // comment
    if (!d->put(dir.data(), qint64(dir.size())))
        return false;
    if (!d->file.flush())
        return d->fail(d->file.errorString());
    d->file.close();
    return true;
}

QString ZipWriter::errorString() const
{
    return d->error;
}

} // namespace zelvora::grid
