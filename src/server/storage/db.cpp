#include "server/storage/db.h"

#include "server/storage/turkish.h"

#include <QHash>
#include <QThread>

#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sqlite3.h>

namespace zelvora::server {

namespace {

// How long a writer waits for another one before it gives up. Our write
// transactions last well under a millisecond, so only a stuck writer (or a
// long demo load) ever comes near it; the client waits far longer for an
// answer than this.
constexpr int busyTimeoutMs = 10000;

[[noreturn]] void fail(sqlite3 *db, const QString &what)
{
    throw DbError(what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
}

bool openStatement(sqlite3 *db, const sqlite3_stmt *except)
{
    for (sqlite3_stmt *st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st)) {
        if (st != except && sqlite3_stmt_busy(st))
            return true;
    }
    return false;
}

int compareTurkishUtf16(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return compareTurkish(QStringView(static_cast<const char16_t *>(a), lengthA / 2),
                          QStringView(static_cast<const char16_t *>(b), lengthB / 2));
}

} // namespace

// ---------------------------------------------------------------- Statement

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail(db, QStringLiteral("prepare"));
}

Statement::Statement(Db *owner, sqlite3 *db, sqlite3_stmt *stmt, QString sql)
    : m_db(db), m_stmt(stmt), m_owner(owner), m_sql(std::move(sql))
{}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    if (!m_stmt)
        return;
    if (m_owner) {
        m_owner->giveBack(m_sql, m_stmt);
    } else {
        sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
}

Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_owner(other.m_owner), m_sql(std::move(other.m_sql))
{
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        release();
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_owner = other.m_owner;
        m_sql = std::move(other.m_sql);
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement &Statement::bind(int index, const SqlValue &value)
{
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(value)) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (const auto *i = std::get_if<qint64>(&value)) {
        rc = sqlite3_bind_int64(m_stmt, index, *i);
    } else if (const auto *d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(m_stmt, index, *d);
    } else if (const auto *s = std::get_if<QString>(&value)) {
        const QByteArray utf8 = s->toUtf8();
        rc = sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (const auto *b = std::get_if<QByteArray>(&value)) {
        rc = sqlite3_bind_blob64(m_stmt, index, b->constData(), sqlite3_uint64(b->size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        fail(m_db, QStringLiteral("bind"));
    return *this;
}

Statement &Statement::bindAll(SqlValues values)
{
    int i = 1;
    for (const SqlValue &v : values)
        bind(i++, v);
    return *this;
}

bool Statement::step()
{
    // A write in autocommit mode while another statement still reads would
    // have to upgrade that statement's read transaction, which SQLite refuses
    // at once when another connection writes: fail here, every time, rather
    // than only when two dealers happen to meet.
    if (!sqlite3_stmt_busy(m_stmt) && !sqlite3_stmt_readonly(m_stmt) && sqlite3_get_autocommit(m_db) &&
        openStatement(m_db, m_stmt))
        throw DbError(QStringLiteral("a write outside a transaction while a read is still open"));
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(m_db, QStringLiteral("step"));
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

bool Statement::isNull(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

qint64 Statement::int64(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

double Statement::real(int i) const
{
    return sqlite3_column_double(m_stmt, i);
}

QString Statement::text(int i) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i)) : QString();
}

std::string_view Statement::utf8(int i) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    return p ? std::string_view(p, size_t(sqlite3_column_bytes(m_stmt, i))) : std::string_view();
}

QByteArray Statement::blob(int i) const
{
    const auto *p = static_cast<const char *>(sqlite3_column_blob(m_stmt, i));
    return p ? QByteArray(p, sqlite3_column_bytes(m_stmt, i)) : QByteArray();
}

// ---------------------------------------------------------------- Db

std::unique_ptr<Db> Db::open(const QString &path)
{
    sqlite3 *handle = nullptr;
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<Db> db(new Db(handle));
    if (rc != SQLITE_OK)
        fail(handle, QStringLiteral("open %1").arg(path));
    // Writers queue behind each other instead of failing at once; readers never
    // wait for writers in WAL mode.
    sqlite3_busy_timeout(handle, busyTimeoutMs);
    if (sqlite3_create_collation_v2(handle, turkishCollation, SQLITE_UTF16, nullptr, &compareTurkishUtf16,
                                    nullptr) != SQLITE_OK)
        fail(handle, QStringLiteral("collation"));
    db->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // FULL: a commit is on the disk before the order is acknowledged, power
    // loss included. NORMAL could lose the last acknowledged orders then;
    // bench_senkron measures what FULL costs a commit.
    db->exec(QStringLiteral("PRAGMA synchronous=FULL"));
    db->exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    db->exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
    // Big searches read many pages. A memory map of the whole store (up to
    // SQLite's own limit) lets every worker's connection read the same pages
    // of the system's cache in place, instead of each copying them into a
    // cache of its own; the page cache is per connection, one per worker.
    db->exec(QStringLiteral("PRAGMA cache_size=-32768"));
    db->exec(QStringLiteral("PRAGMA mmap_size=2147418112"));
    return db;
}

Db::~Db()
{
    for (const auto &[sql, stmt] : m_cache)
        sqlite3_finalize(stmt);
    sqlite3_close_v2(m_db);
}

void Db::giveBack(const QString &sql, sqlite3_stmt *stmt)
{
    constexpr size_t enCok = 256;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // One kept per text; a second one (a statement run inside another of the
    // same text) and anything beyond the bound are simply finalised.
    if (m_cache.size() >= enCok || !m_cache.try_emplace(sql, stmt).second)
        sqlite3_finalize(stmt);
}

namespace {

std::mutex bostakiKilidi;
// Connections not lent out, per store; the last one given back at the end.
std::unordered_map<QString, std::vector<std::unique_ptr<Db>>> bostakiler;

} // namespace

DbKirasi::DbKirasi(const QString &path) : m_yol(path)
{
    {
        std::lock_guard kilit(bostakiKilidi);
        auto it = bostakiler.find(path);
        if (it != bostakiler.end() && !it->second.empty()) {
            m_db = std::move(it->second.back());
            it->second.pop_back();
        }
    }
    if (!m_db)
        m_db = Db::open(path);
}

DbKirasi::~DbKirasi()
{
    std::lock_guard kilit(bostakiKilidi);
    bostakiler[m_yol].push_back(std::move(m_db));
}

void Db::exec(const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        throw DbError(message);
    }
}

Statement Db::prepare(const QString &sql)
{
    const auto it = m_cache.find(sql);
    if (it != m_cache.end()) {
        sqlite3_stmt *stmt = it->second;
        m_cache.erase(it);
        return Statement(this, m_db, stmt, sql);
    }
    Statement fresh(m_db, sql);
    sqlite3_stmt *stmt = std::exchange(fresh.m_stmt, nullptr);
    return Statement(this, m_db, stmt, sql);
}

void Db::execute(const QString &sql, SqlValues values)
{
    Statement st = prepare(sql);
    st.bindAll(values);
    while (st.step()) {
    }
}

qint64 Db::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Db::changes() const
{
    return sqlite3_changes(m_db);
}

bool Db::hasOpenStatement(const sqlite3_stmt *except) const
{
    return openStatement(m_db, except);
}

qint64 Db::scalarInt(const QString &sql, SqlValues values, qint64 fallback)
{
    Statement st = prepare(sql);
    st.bindAll(values);
    return st.step() && !st.isNull(0) ? st.int64(0) : fallback;
}

double Db::scalarReal(const QString &sql, SqlValues values, double fallback)
{
    Statement st = prepare(sql);
    st.bindAll(values);
    return st.step() && !st.isNull(0) ? st.real(0) : fallback;
}

QString Db::scalarText(const QString &sql, SqlValues values, const QString &fallback)
{
    Statement st = prepare(sql);
    st.bindAll(values);
    return st.step() && !st.isNull(0) ? st.text(0) : fallback;
}

QList<FieldDef> parseShape(const QString &shape)
{
    QList<FieldDef> defs;
    const auto parts = QStringView(shape).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QStringView part : parts) {
        part = part.trimmed();
        const qsizetype colon = part.lastIndexOf(QLatin1Char(':'));
        if (colon <= 0 || colon + 1 >= part.size())
            throw DbError(QStringLiteral("bad column shape '%1'").arg(part.toString()));
        FieldDef def;
        def.name = part.left(colon).trimmed().toString();
        const QStringView type = part.mid(colon + 1).trimmed();
        switch (type[0].unicode()) {
        case 's':
            def.kind = FieldKind::Text;
            def.size = type.size() > 1 ? type.mid(1).toInt() : 50;
            break;
        case 'm':
            def.kind = FieldKind::Memo;
            break;
        case 'i':
            def.kind = FieldKind::Integer;
            break;
        case 'l':
            def.kind = FieldKind::LargeInt;
            break;
        case 'f':
            def.kind = FieldKind::Float;
            break;
        case 'c':
            def.kind = FieldKind::Currency;
            break;
        case 'b':
            def.kind = FieldKind::Boolean;
            break;
        case 'd':
            def.kind = FieldKind::DateTime;
            break;
        case 'x':
            def.kind = FieldKind::Bytes;
            break;
        default:
            throw DbError(QStringLiteral("bad column kind in '%1'").arg(part.toString()));
        }
        defs.append(def);
    }
    return defs;
}

Table Db::query(const QString &sql, const QString &shape, SqlValues values)
{
    const QList<FieldDef> defs = parseShape(shape);
    Statement st = prepare(sql);
    if (st.columnCount() != defs.size())
        throw DbError(
            QStringLiteral("query gives %1 columns, shape names %2").arg(st.columnCount()).arg(defs.size()));
    st.bindAll(values);
    Table table;
    table.define(defs);
    qsizetype rows = 0;
    while (st.step()) {
        for (int c = 0; c < defs.size(); ++c) {
            Column &col = table.column(c);
            col.appendNull();
            if (st.isNull(c))
                continue;
            switch (col.storage()) {
            case Column::Storage::Int:
                col.setInt64(rows, st.int64(c));
                break;
            case Column::Storage::Double:
                col.setDouble(rows, st.real(c));
                break;
            case Column::Storage::Span:
                if (col.kind() == FieldKind::Bytes) {
                    const QByteArray b = st.blob(c);
                    col.setUtf8(rows, std::string_view(b.constData(), size_t(b.size())));
                } else {
                    col.setUtf8(rows, st.utf8(c));
                }
                break;
            }
        }
        ++rows;
    }
    table.finishBulkLoad(rows);
    return table;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Db &db) : m_db(db)
{
    m_nested = !sqlite3_get_autocommit(m_db.handle());
    // A statement still reading holds a read transaction that BEGIN IMMEDIATE
    // would have to upgrade, the very failure this class is here to avoid.
    if (!m_nested && m_db.hasOpenStatement())
        throw DbError(QStringLiteral("a transaction begun while a read is still open"));
    m_db.exec(m_nested ? QStringLiteral("SAVEPOINT ic") : QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        if (m_nested) {
            m_db.exec(QStringLiteral("ROLLBACK TO ic"));
            m_db.exec(QStringLiteral("RELEASE ic"));
        } else if (!sqlite3_get_autocommit(m_db.handle())) {
            // A failed statement may already have ended the transaction.
            m_db.exec(QStringLiteral("ROLLBACK"));
        }
    } catch (...) {
    }
}

void Transaction::commit()
{
    if (!m_nested) {
        // A read left half-stepped would outlive the commit as a read
        // transaction of its own, pinning the old snapshot and turning this
        // connection's next write into an upgrade.
        sqlite3 *db = m_db.handle();
        for (sqlite3_stmt *st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st)) {
            if (sqlite3_stmt_busy(st))
                sqlite3_reset(st);
        }
    }
    m_db.exec(m_nested ? QStringLiteral("RELEASE ic") : QStringLiteral("COMMIT"));
    m_done = true;
}

} // namespace zelvora::server
