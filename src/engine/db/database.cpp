#include "database.h"

#include "money.h"
#include "privatefile.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlRecord>
#include <QDir>

namespace lcjxc {

ConnectionSettings ConnectionSettings::fromIni(const QString &iniPath, const QString &sqlitePath)
{
    ConnectionSettings s;
    s.sqlitePath = sqlitePath;
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("database"));
    if (ini.value(QStringLiteral("driver")).toString().compare(QLatin1String("QPSQL"), Qt::CaseInsensitive) == 0) {
        s.backend = Backend::PostgreSQL;
        s.host = ini.value(QStringLiteral("host"), QStringLiteral("localhost")).toString();
        s.port = ini.value(QStringLiteral("port"), 5432).toInt();
        s.name = ini.value(QStringLiteral("name"), QStringLiteral("lcjxc")).toString();
        s.user = ini.value(QStringLiteral("user")).toString();
        s.password = ini.value(QStringLiteral("password")).toString();
    }
    ini.endGroup();
    return s;
}

ConnectionSettings ConnectionSettings::fromKeywords(const QString &keywords)
{
    ConnectionSettings s;
    s.backend = Backend::PostgreSQL;
    s.host = QStringLiteral("localhost");
    const auto parts = keywords.split(u' ', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = part.left(eq);
        const QString value = part.mid(eq + 1);
        if (key == QLatin1String("host"))
            s.host = value;
        else if (key == QLatin1String("port"))
            s.port = value.toInt();
        else if (key == QLatin1String("user"))
            s.user = value;
        else if (key == QLatin1String("password"))
            s.password = value;
        else if (key == QLatin1String("dbname"))
            s.name = value;
    }
    return s;
}

Database::Database(ConnectionSettings settings, QString connectionName)
    : m_settings(std::move(settings)), m_name(std::move(connectionName))
{
}

Database::~Database()
{
    close();
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && handle().isOpen();
}

void Database::open()
{
    close();
    if (m_settings.backend == Backend::SQLite) {
        const QFileInfo info(m_settings.sqlitePath);
        QDir().mkpath(info.absolutePath());
        if (!info.exists()) {
            // SQLite gives the -wal and -shm files the mode of this one.
            if (!PrivateFile::create(info.absoluteFilePath()))
                throw EngineError(QStringLiteral("无法打开数据库文件：%1").arg(QDir::toNativeSeparators(info.absoluteFilePath())));
        } else if (!info.isReadable()) {
            throw EngineError(QStringLiteral("无法读取数据库文件：%1").arg(QDir::toNativeSeparators(info.absoluteFilePath())));
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(m_settings.sqlitePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open())
            throw EngineError(QStringLiteral("无法打开数据库文件：%1").arg(QDir::toNativeSeparators(info.absoluteFilePath())),
                              db.lastError().text());
        // Read before anything is written: a damaged or foreign file is
        // reported and left exactly as it was. The quick check reads every
        // page, so a file cut short or with broken pages is refused here and
        // not half-way through some later work.
        QSqlQuery probe(db);
        bool sound = probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && probe.next()
                     && probe.exec(QStringLiteral("PRAGMA quick_check")) && probe.next();
        QString why = probe.lastError().text();
        if (sound && probe.value(0).toString() != QLatin1String("ok")) {
            sound = false;
            why = probe.value(0).toString();
        }
        if (!sound) {
            probe = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw EngineError(QStringLiteral("数据库文件已损坏或不是本系统的数据库：%1")
                                  .arg(QDir::toNativeSeparators(info.absoluteFilePath())),
                              why);
        }
        probe.finish();
        // Settings of this connection only; the file stays as it is.
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        pragma.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // A page cache of up to 64 MiB (the default is 2 MiB): a save reads
        // the goods and stock rows of its lines scattered over the whole
        // file, and with the small cache those pages are read from the file
        // again on nearly every save of a shop with many goods.
        pragma.exec(QStringLiteral("PRAGMA cache_size=-65536"));
        // The write-ahead log is copied back into the file (and the file
        // synced) once it holds 4,000 pages (16 MiB; the default is 1,000).
        // A save writes some 100 pages to the log, so with the default every
        // tenth save or so waited for a copy of tens of milliseconds; fewer,
        // larger copies also write the pages every save changes (stock rows,
        // statistics rows, the ends of the journals) once per copy instead of
        // four times, so that the saves cost less in all.
        pragma.exec(QStringLiteral("PRAGMA wal_autocheckpoint=4000"));
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(m_settings.host);
        db.setPort(m_settings.port);
        db.setDatabaseName(m_settings.name);
        db.setUserName(m_settings.user);
        db.setPassword(m_settings.password);
        if (!db.open()) {
            const QString why = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw EngineError(QStringLiteral("无法连接数据库服务器 %1:%2 的数据库 %3。")
                                  .arg(m_settings.host).arg(m_settings.port).arg(m_settings.name),
                              why);
        }
        QSqlQuery q(db);
        q.exec(QStringLiteral("SET client_min_messages = warning"));
        // The server's default cost of a random page read (4, made for spinning
        // disks) makes the planner scan every line of every sale rather than
        // reach one month's lines through their document index. A shop's
        // server holds its tables in memory or on SSD, where a random read
        // costs about as much as a sequential one; a value its administrator
        // set on purpose is kept.
        q.exec(QStringLiteral("SELECT set_config('random_page_cost', '1.1', false) "
                              "WHERE current_setting('random_page_cost') = '4'"));
        // A list of a year's sales costs enough for the server to compile
        // the statement to machine code first, which takes longer than the
        // compiled statement saves: the query windows' year lists took half
        // as long again. Statements of this program are all of that size or
        // smaller, so this connection never compiles them.
        q.exec(QStringLiteral("SET jit = off"));
        // Parallel workers cost more to start and to gather than they save
        // on statements of a few hundred thousand rows, and they take the
        // processors of a server that other workstations and tills share:
        // a year's sales per supplier took twice as long with them. This
        // connection's statements run in one process.
        q.exec(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
        // A year's list hashes its period's documents (about 4 MB for a busy
        // shop) and holds its rows for their totals: at the server's default
        // of 4 MB for each sort or hash they went to temporary files, and the
        // salesman list of a year took a third longer. A value its
        // administrator set on purpose is kept.
        q.exec(QStringLiteral("SELECT set_config('work_mem', '16MB', false) "
                              "WHERE current_setting('work_mem') = '4MB'"));
    }
}

void Database::useWriteAheadLog()
{
    if (isPostgres())
        return;
    // A file that cannot switch (a read-only medium) keeps its journal.
    QSqlQuery pragma(handle());
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
}

void Database::close()
{
    m_run.clear();
    m_reused.clear();
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_depth = 0;
    m_rollbackOnly = false;
}

QVariant Database::bindable(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toDouble();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QString:
        // Text columns are NOT NULL DEFAULT '': a null QString (an untouched
        // field) is stored as empty text, not as NULL.
        if (value.toString().isNull())
            return QStringLiteral("");
        return value;
    default:
        return value;
    }
}

QString Database::inList(const QString &column, bool text) const
{
    if (isPostgres())
        return QStringLiteral("%1 = ANY(CAST(? AS %2))").arg(column, text ? QStringLiteral("text[]") : QStringLiteral("bigint[]"));
    return QStringLiteral("%1 IN (SELECT value FROM json_each(?))").arg(column);
}

QVariant Database::listValue(const QList<qint64> &values) const
{
    QString out = isPostgres() ? QStringLiteral("{") : QStringLiteral("[");
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i)
            out += u',';
        out += QString::number(values[i]);
    }
    out += isPostgres() ? u'}' : u']';
    return out;
}

QVariant Database::listValue(const QStringList &values) const
{
    // Every entry quoted, with backslash and quote escaped: the same for a
    // JSON array and a PostgreSQL array literal. JSON also escapes control
    // characters.
    QString out = isPostgres() ? QStringLiteral("{") : QStringLiteral("[");
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i)
            out += u',';
        out += u'"';
        for (const QChar c : values[i]) {
            if (c == u'"' || c == u'\\')
                out += u'\\';
            if (!isPostgres() && c.unicode() < 0x20) {
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                continue;
            }
            out += c;
        }
        out += u'"';
    }
    out += isPostgres() ? u'}' : u']';
    return out;
}

namespace {

// Different statement texts a connection keeps prepared at most; past it the
// kept statements are dropped and prepared again as they come.
constexpr int ReusedLimit = 256;

DbError statementError(const QSqlQuery &q, const QString &sql)
{
    return DbError(q.lastError().text(), sql, q.lastError().nativeErrorCode());
}

} // namespace

Database::StatementReuse::StatementReuse(Database &db) : m_db(db)
{
    ++m_db.m_reuseDepth;
}

Database::StatementReuse::~StatementReuse()
{
    if (--m_db.m_reuseDepth == 0)
        m_db.resetReused();
}

Database::SmallSortRuns::SmallSortRuns(const Database &db, bool when)
{
    if (!when || db.isPostgres() || db.transactionDepth() > 0)
        return;
    m_cacheSize = db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
    // The sorter's memory for a run is the page cache's size: 2 MiB, the
    // SQLite default.
    db.exec(QStringLiteral("PRAGMA cache_size=-2048"));
    m_db = &db;
}

Database::SmallSortRuns::~SmallSortRuns()
{
    if (!m_db)
        return;
    try {
        m_db->exec(QStringLiteral("PRAGMA cache_size=%1").arg(m_cacheSize));
    } catch (const DbError &) {
        // The connection keeps the smaller cache: slower saves, never a
        // wrong one.
    }
}

QSqlQuery Database::execReused(const QString &sql, const QVariantList &params) const
{
    auto it = m_reused.find(sql);
    if (it == m_reused.end()) {
        if (m_reused.size() >= ReusedLimit) {
            resetReused();
            m_reused.clear();
        }
        QSqlQuery q(handle());
        q.setForwardOnly(true);
        ++m_prepared;
        if (!q.prepare(sql))
            throw statementError(q, sql);
        it = m_reused.insert(sql, q);
    }
    QSqlQuery &q = *it;
    if (!q.isActive())
        m_run.append(q);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, bindable(params[i]));
    // A statement that failed stays prepared for the next run, after the
    // transaction was rolled back.
    if (!q.exec())
        throw statementError(q, sql);
    // The caller's query shares the kept statement and its result: a copy,
    // which Qt discourages for queries in general, is what keeps it prepared.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QSqlQuery shared = q;
    QT_WARNING_POP
    return shared;
}

void Database::resetReused() const
{
    // An unfinished read keeps its statement busy (on SQLite it keeps a read
    // snapshot open): every kept statement run since the last reset is
    // reset, and stays prepared.
    for (QSqlQuery &q : m_run)
        q.finish();
    m_run.clear();
}

bool Database::isTransient(const DbError &error) const
{
    const QString &code = error.code();
    if (isPostgres())
        return code == QLatin1String("40P01") || code == QLatin1String("40001");
    // SQLITE_BUSY and SQLITE_LOCKED.
    return code == QLatin1String("5") || code == QLatin1String("6");
}

QSqlQuery Database::exec(const QString &sql, const QVariantList &params) const
{
    if (m_reuseDepth > 0)
        return execReused(sql, params);
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    bool ok;
    ++m_prepared;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant &p : params)
                q.addBindValue(bindable(p));
            ok = q.exec();
        }
    }
    if (!ok)
        throw statementError(q, sql);
    return q;
}

QVariant Database::scalar(const QString &sql, const QVariantList &params) const
{
    QSqlQuery q = exec(sql, params);
    const QVariant value = q.next() ? q.value(0) : QVariant();
    // A statement kept for reuse is done with at once.
    q.finish();
    return value;
}

qint64 Database::insert(const QString &sql, const QVariantList &params) const
{
    if (isPostgres()) {
        QSqlQuery q = exec(sql + QStringLiteral(" RETURNING id"), params);
        if (!q.next())
            throw DbError(QStringLiteral("insert returned no id"), sql);
        return q.value(0).toLongLong();
    }
    QSqlQuery q = exec(sql, params);
    const QVariant id = q.lastInsertId();
    if (!id.isValid())
        throw DbError(QStringLiteral("insert returned no id"), sql);
    return id.toLongLong();
}

bool Database::tableExists(const QString &table) const
{
    if (isPostgres())
        return scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                     "WHERE table_schema = current_schema() AND table_name = ?"),
                      {table.toLower()}).toInt() > 0;
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = ?"),
                  {table.toLower()}).toInt() > 0;
}

QStringList Database::columns(const QString &table) const
{
    QStringList out;
    const QSqlRecord rec = handle().record(isPostgres() ? table.toLower() : table);
    for (int i = 0; i < rec.count(); ++i)
        out << rec.fieldName(i);
    return out;
}

QString Database::ddl(QString text) const
{
    if (isPostgres()) {
        text.replace(QLatin1String("@ID"), QLatin1String("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
        text.replace(QLatin1String("@MONEY"), QLatin1String("NUMERIC(19,4)"));
        text.replace(QLatin1String("@FLAG"), QLatin1String("BOOLEAN"));
        text.replace(QLatin1String("@FALSE"), QLatin1String("FALSE"));
        text.replace(QLatin1String("@TRUE"), QLatin1String("TRUE"));
        text.replace(QLatin1String("@DOCNO"), QStringLiteral("VARCHAR(%1) COLLATE \"C\"").arg(DocumentNumberWidth));
    } else {
        text.replace(QLatin1String("@ID"), QLatin1String("INTEGER PRIMARY KEY AUTOINCREMENT"));
        text.replace(QLatin1String("@MONEY"), QLatin1String("REAL"));
        text.replace(QLatin1String("@FLAG"), QLatin1String("INTEGER"));
        text.replace(QLatin1String("@FALSE"), QLatin1String("0"));
        text.replace(QLatin1String("@TRUE"), QLatin1String("1"));
        text.replace(QLatin1String("@DOCNO"), QStringLiteral("VARCHAR(%1)").arg(DocumentNumberWidth));
    }
    return text;
}

void Database::resetSequences() const
{
    if (!isPostgres())
        return;
    QSqlQuery q = exec(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                                      "WHERE table_schema = current_schema() AND is_identity = 'YES'"));
    QList<QPair<QString, QString>> identities;
    while (q.next())
        identities.append({q.value(0).toString(), q.value(1).toString()});
    for (const auto &[table, column] : identities) {
        exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                            "COALESCE((SELECT max(%2) FROM %1), 0) + 1, false)")
                 .arg(table, column));
    }
}

void Database::beginOutermost()
{
    if (isPostgres()) {
        if (!handle().transaction())
            throw DbError(handle().lastError().text(), QStringLiteral("BEGIN"), handle().lastError().nativeErrorCode());
        return;
    }
    // SQLite: the write lock is taken at the start, waiting up to the busy
    // timeout while another connection writes. A transaction that first read
    // and then wrote could not wait: it would fail at once when another
    // connection had written meanwhile.
    QSqlQuery q(handle());
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw statementError(q, QStringLiteral("BEGIN IMMEDIATE"));
}

void Database::beginTransaction()
{
    if (m_depth == 0) {
        beginOutermost();
        m_rollbackOnly = false;
    }
    ++m_depth;
}

void Database::commitTransaction()
{
    if (m_depth <= 0)
        return;
    if (m_depth > 1) {
        --m_depth;
        return;
    }
    m_depth = 0;
    resetReused();
    if (m_rollbackOnly) {
        handle().rollback();
        m_rollbackOnly = false;
        throw DbError(QStringLiteral("an inner change failed; the transaction was rolled back"));
    }
    if (!handle().commit()) {
        const QSqlError why = handle().lastError();
        handle().rollback();
        throw DbError(why.text(), QStringLiteral("COMMIT"), why.nativeErrorCode());
    }
}

void Database::rollbackTransaction()
{
    if (m_depth <= 0)
        return;
    if (m_depth > 1) {
        --m_depth;
        m_rollbackOnly = true;
        return;
    }
    m_depth = 0;
    m_rollbackOnly = false;
    resetReused();
    handle().rollback();
}

} // namespace lcjxc
