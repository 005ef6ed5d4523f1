#pragma once

#include "table/table.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace zelvora::server {

class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// One bound parameter. Statements are always parameterised with '?'.
using SqlValue = std::variant<std::nullptr_t, qint64, double, QString, QByteArray>;
using SqlValues = std::initializer_list<SqlValue>;

class Db;

class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql);
    // A statement of `owner`'s cache, returned there, reset, when it ends.
    Statement(Db *owner, sqlite3 *db, sqlite3_stmt *stmt, QString sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, const SqlValue &value); // 1-based, as SQL counts
    Statement &bindAll(SqlValues values);
    bool step(); // true while a row is there
    void reset();

    int columnCount() const;
    bool isNull(int i) const;
    qint64 int64(int i) const;
    double real(int i) const;
    QString text(int i) const;
    QByteArray blob(int i) const;
    std::string_view utf8(int i) const; // valid until the next step

private:
    friend class Db;
    void release();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    Db *m_owner = nullptr;
    QString m_sql;
};

// One connection to the store, used by one thread at a time; a request
// borrows one for its length (see DbKirasi).
class Db
{
public:
    static std::unique_ptr<Db> open(const QString &path);
    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    void exec(const QString &sql); // unparameterised DDL and pragmas only
    Statement prepare(const QString &sql);
    void execute(const QString &sql, SqlValues values = {});
    qint64 lastInsertId() const;
    int changes() const;

    // Scalar shortcuts: the first column of the first row, or the fallback.
    qint64 scalarInt(const QString &sql, SqlValues values = {}, qint64 fallback = 0);
    double scalarReal(const QString &sql, SqlValues values = {}, double fallback = 0);
    QString scalarText(const QString &sql, SqlValues values = {}, const QString &fallback = QString());

    // Runs a query into a table whose columns are described by `shape`, a
    // compact list such as "STOK_STOKNO:i, BARKOD:s50, KALAN:f, TARIH:d".
    // Kinds: s text (with size), m memo, i 32-bit, l 64-bit, f float, c currency,
    // b boolean, d date-time (stored as an OLE date REAL), x bytes.
    Table query(const QString &sql, const QString &shape, SqlValues values = {});

    sqlite3 *handle() const { return m_db; }

    // True while a statement of this connection has stepped and not yet run
    // to its end or been reset, other than `except`.
    bool hasOpenStatement(const sqlite3_stmt *except = nullptr) const;

private:
    friend class Statement;
    explicit Db(sqlite3 *db) : m_db(db) {}
    void giveBack(const QString &sql, sqlite3_stmt *stmt);

    sqlite3 *m_db = nullptr;
    // Prepared statements by their text, ready to run again: a worker runs
    // the same few dozen statements all day, and parsing one again costs as
    // much as running the small ones. Bounded, and only ever touched by the
    // connection's own thread.
    std::unordered_map<QString, sqlite3_stmt *> m_cache;
};

// A connection of the store for one request, back to the others when the
// request is done. The one given back last is handed out first: its prepared
// statements are there, and after a write of its own it need not read again
// the pages it changed, as a connection that did not make the write must.
class DbKirasi
{
public:
    explicit DbKirasi(const QString &path);
    ~DbKirasi();
    DbKirasi(const DbKirasi &) = delete;
    DbKirasi &operator=(const DbKirasi &) = delete;

    Db &operator*() const { return *m_db; }
    Db *operator->() const { return m_db.get(); }

private:
    QString m_yol;
    std::unique_ptr<Db> m_db;
};

// All-or-nothing: rolls back unless commit() was reached. It takes the write
// lock at once (BEGIN IMMEDIATE), so an operation that reads and then writes
// opens it before its first read: with SQLite, a read transaction that later
// wants to write cannot wait for another writer and fails at once with
// "database is locked", whatever the busy timeout. Inside another
// Transaction it becomes a savepoint of that one.
class Transaction
{
public:
    explicit Transaction(Db &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Db &m_db;
    bool m_nested = false;
    bool m_done = false;
};

// The collation that puts names in Turkish alphabetical order, registered on
// every connection Db::open makes. SQL names it in an ORDER BY as
// "<column> COLLATE TURKCE"; a PostgreSQL store creates a collation of the
// same name (CREATE COLLATION turkce (provider = icu, locale = 'tr-TR')), so
// the statements stay the same on both.
inline constexpr char turkishCollation[] = "TURKCE";

QList<FieldDef> parseShape(const QString &shape);

} // namespace zelvora::server
