#pragma once

#include "engine/errors.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace lcjxc {

enum class Backend { SQLite, PostgreSQL };

// Where the database is: the embedded SQLite file, or a PostgreSQL server
// named in sysint.ini [database].
struct ConnectionSettings
{
    Backend backend = Backend::SQLite;
    QString sqlitePath;
    QString host;
    int port = 5432;
    QString name;
    QString user;
    QString password;

    static ConnectionSettings fromIni(const QString &iniPath, const QString &sqlitePath);
    // "host=/tmp port=5432 user=postgres [password=..] [dbname=..]", as in
    // LCJXC_TEST_PG.
    static ConnectionSettings fromKeywords(const QString &keywords);
};

// One open connection and the statement helpers every engine class uses.
// Values always travel as bound parameters ('?' placeholders); Money, QDate
// and bool are converted to what the backend expects.
class Database
{
public:
    explicit Database(ConnectionSettings settings, QString connectionName = QStringLiteral("lcjxc"));
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the connection; throws EngineError with a clear message when the
    // file is damaged or the server cannot be reached. A missing SQLite file is
    // created empty and private (the caller then creates the schema). Opening
    // only reads: an existing file is not written until useWriteAheadLog()
    // or a statement of the caller does.
    void open();
    // Switches a SQLite file to write-ahead logging (kept in the file); a
    // no-op on PostgreSQL. Called once the file is known to be this system's;
    // a file that cannot switch keeps its journal.
    void useWriteAheadLog();
    void close();
    bool isOpen() const;

    Backend backend() const { return m_settings.backend; }
    bool isPostgres() const { return m_settings.backend == Backend::PostgreSQL; }
    const ConnectionSettings &settings() const { return m_settings; }
    QSqlDatabase handle() const;

    // Runs a statement; throws DbError on failure.
    QSqlQuery exec(const QString &sql, const QVariantList &params = {}) const;
    // First column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {}) const;
    // Runs an INSERT into a table with an `id` autonumber and returns the id
    // the insert gave the row.
    qint64 insert(const QString &sql, const QVariantList &params = {}) const;
    bool tableExists(const QString &table) const;
    QStringList columns(const QString &table) const;

    // Dialect: case-insensitive LIKE operator. Text an operator typed is
    // searched through textSearch() (textsearch.h), which escapes it.
    QString ilike() const { return isPostgres() ? QStringLiteral("ILIKE") : QStringLiteral("LIKE"); }
    // The width of document numbers and goods numbers (@DOCNO).
    static constexpr int DocumentNumberWidth = 50;
    // Replaces the type tokens of a DDL text: @ID (autonumber primary key),
    // @MONEY, @FLAG, @FALSE, @TRUE, @DOCNO (document numbers and goods ids).
    QString ddl(QString text) const;
    // Moves every identity sequence past the largest id of its table (no-op on
    // SQLite, whose AUTOINCREMENT follows the rows).
    void resetSequences() const;

    // Transaction nesting; used by Transaction. An outermost SQLite
    // transaction takes the write lock at once (BEGIN IMMEDIATE).
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    int transactionDepth() const { return m_depth; }

    // Dialect: "`column` is one of a list of values bound as one parameter"
    // (listValue()): json_each on SQLite, an array on PostgreSQL. One bound
    // value costs the same whatever the list's length, where an IN list of
    // placeholders costs a bound value per entry. `text` for a list of texts
    // (goods ids), else of whole numbers (row ids).
    QString inList(const QString &column, bool text = false) const;
    QVariant listValue(const QList<qint64> &values) const;
    QVariant listValue(const QStringList &values) const;

    static QVariant bindable(const QVariant &value);
    // "?,?,?": the placeholders of an IN list of `count` values.
    static QString marks(qsizetype count)
    {
        QString out;
        for (qsizetype i = 0; i < count; ++i)
            out += i ? QStringLiteral(",?") : QStringLiteral("?");
        return out;
    }

    // While a guard lives, statements (reads and writes) are prepared once
    // per text and run again from then on, for a save that runs the same
    // statements line after line and save after save. The prepared
    // statements last for the life of the connection; each is reset when the
    // transaction ends. The query exec() returns then shares its result with
    // the next run of the same text: read its rows, affected rows or
    // inserted id before that text runs again. Nothing changes outside a
    // guard.
    class StatementReuse
    {
    public:
        explicit StatementReuse(Database &db);
        ~StatementReuse();
        StatementReuse(const StatementReuse &) = delete;
        StatementReuse &operator=(const StatementReuse &) = delete;

    private:
        Database &m_db;
    };

    // While a guard lives, SQLite sorts a statement's rows in runs of a few
    // MiB that it merges, rather than in one run as large as the page cache
    // allows: a run of hundreds of thousands of rows sorts in memory far
    // slower than small runs that stay in the processor's cache (a year's
    // movement journal grouped per goods takes a half longer). The page
    // cache is shrunk for the guard's life and given back its size after; a
    // no-op on PostgreSQL, inside a transaction, or when `when` is false.
    class SmallSortRuns
    {
    public:
        explicit SmallSortRuns(const Database &db, bool when = true);
        ~SmallSortRuns();
        SmallSortRuns(const SmallSortRuns &) = delete;
        SmallSortRuns &operator=(const SmallSortRuns &) = delete;

    private:
        const Database *m_db = nullptr;
        qint64 m_cacheSize = 0;
    };

    // Whether a failure broke the transaction off only because of other
    // connections' work, so that running the whole transaction again may
    // succeed: a deadlock (40P01) or serialization failure (40001) on
    // PostgreSQL, a database still busy or locked after the busy timeout on
    // SQLite.
    bool isTransient(const DbError &error) const;
    // Counts a transaction run again after a transient failure.
    void noteRetry() { ++m_retries; }
    // Figures of this connection so far, for the benchmarks: transactions run
    // again, and statements compiled by the database.
    int retriedTransactions() const { return m_retries; }
    int preparedStatements() const { return m_prepared; }

private:
    QSqlQuery execReused(const QString &sql, const QVariantList &params) const;

    ConnectionSettings m_settings;
    QString m_name;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    void beginOutermost();
    void resetReused() const;

    int m_reuseDepth = 0;
    mutable QHash<QString, QSqlQuery> m_reused;
    // The kept statements run since they were last reset: only these can
    // hold an unfinished read.
    mutable QList<QSqlQuery> m_run;
    mutable int m_prepared = 0;
    int m_retries = 0;
};

} // namespace lcjxc
