/*
 * Backs up and restores a PostgreSQL database with the installed PostgreSQL client programs. dump
 * has pg_dump write a custom-format archive, using Client's connection arguments and its
 * owner-only password file. writeScript checks through pg_restore's table of contents that the
 * archive holds a table `ver`, then has pg_restore turn the archive into a plain SQL script.
 * replaceWithScript drops the program's tables and runs that script over the database's own libpq
 * connection: statements run in batches between COPY blocks, and each block's data goes through
 * the copy protocol. It then puts back the session settings the script changed, so writeScript
 * must run before it.
 */
#include "backup.h"
#include "backupbackends.h"
#include "database.h"
#include "schema.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <libpq-fe.h>

#include <memory>

namespace lcjxc::PgBackup {

namespace {

// A client program of the newest installed release (an older pg_dump
// refuses a newer server), else the one on the search path.
QString tool(const QString &name)
{
    // Each subfolder here is taken as one installed release, such as "12" or "16".
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList releases = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    // Numeric mode sorts newest first: {"9.6", "12", "16"} becomes 16, 12, 9.6, where a plain
    // string compare would put "9.6" first.
    std::sort(releases.begin(), releases.end(),
              [&numeric](const QString &a, const QString &b) { return numeric.compare(a, b) > 0; });
    for (const QString &release : releases) {
        const QFileInfo program(root.filePath(release + QStringLiteral("/bin/") + name));
        // A release folder without this program is skipped, and the next older one is tried.
        if (program.isExecutable())
            return program.absoluteFilePath();
    }
    // Falls back to the search path; throws DbError when the program is found nowhere.
    const QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        throw DbError(QStringLiteral("%1 is not installed").arg(name));
    return found;
}

// How a client program reaches the configured database. The password goes
// through a password file readable by its owner only, never on the command
// line.
class Client
{
public:
    explicit Client(const ConnectionSettings &s)
    {
        // libpq prefers PGPASSWORD over a password file, so an inherited PGPASSWORD is removed to
        // keep it from overriding the configured password.
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.remove(QStringLiteral("PGPASSWORD"));
        // Without this, a server that never answers would block run(), which waits without a time
        // limit.
        m_env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
        if (!s.password.isEmpty()) {
            // The file belongs to the Client, so it exists only while the Client lives; a caller
            // must keep the Client alive until the program has finished.
            m_passfile = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("lcjxc-pgpass-XXXXXX")));
            if (!m_passfile->open())
                throw DbError(m_passfile->errorString());
            // The mode is narrowed before the password is written; libpq also ignores a password
            // file that group or others can read.
            BackupFiles::restrictToOwner(m_passfile->fileName());
            QString escaped = s.password;
            // Backslashes are escaped first, so the backslashes added for colons are not doubled.
            // For example "a:b\c" becomes "a\:b\\c".
            escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u':', QStringLiteral("\\:"));
            // Wildcards for host, port, database and user let the one line match whatever
            // connection the arguments describe.
            m_passfile->write(QStringLiteral("*:*:*:*:%1\n").arg(escaped).toUtf8());
            // Closing flushes the line to disk before a child reads it; the file stays on disk
            // until the Client is destroyed.
            m_passfile->close();
            m_env.insert(QStringLiteral("PGPASSFILE"), m_passfile->fileName());
        }
        if (!s.host.isEmpty())
            m_connection << QStringLiteral("--host=") + s.host;
        m_connection << QStringLiteral("--port=%1").arg(s.port);
        if (!s.user.isEmpty())
            m_connection << QStringLiteral("--username=") + s.user;
        // With this, the program fails instead of waiting for a password on a terminal that nobody
        // sees.
        m_connection << QStringLiteral("--no-password");
        m_connection << QStringLiteral("--dbname=") + s.name;
    }

    const QStringList &connectionArguments() const { return m_connection; }
    const QProcessEnvironment &environment() const { return m_env; }

private:
    QProcessEnvironment m_env;
    std::unique_ptr<QTemporaryFile> m_passfile;
    QStringList m_connection;
};

// The outcome of one child process, with its standard output and its trimmed standard error.
struct Run
{
    // True only when the process started, exited normally and returned code 0.
    bool ok = false;
    QByteArray output;
    QString errors;
};

Run run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    // A program that cannot start returns ok false, with QProcess's reason as the error.
    if (!process.waitForStarted(-1)) {
        result.errors = process.errorString();
        return result;
    }
    process.waitForFinished(-1);
    result.output = process.readAllStandardOutput();
    result.errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // A crash or a nonzero exit code counts as a failure, even when standard error is empty.
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

// The libpq connection under `db`, so the script shares the session that db.exec uses before and
// after it.
PGconn *connectionHandle(Database &db) { return BackupFiles::nativeHandle<PGconn>(db, {"PGconn*", "pg_conn*"}); }

// PQerrorMessage ends in a newline; trimming keeps the text to show on one line.
QString errorOf(PGconn *connection) { return QString::fromUtf8(PQerrorMessage(connection)).trimmed(); }

// Runs statements as one text (several statements in one call).
void execute(PGconn *connection, const QByteArray &sql)
{
    // A batch with only blank lines, for example between two adjacent COPY blocks, is skipped.
    if (sql.trimmed().isEmpty())
        return;
    // With several statements, PQexec returns only the last result and stops at the first
    // statement that fails.
    PGresult *result = PQexec(connection, sql.constData());
    const ExecStatusType status = PQresultStatus(result);
    const QString why = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    // The message is copied out before PQclear frees the result it points into.
    PQclear(result);
    // EMPTY_QUERY lets a batch that holds only comments pass. The error carries at most the first
    // 300 bytes of the batch.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        throw DbError(why.isEmpty() ? errorOf(connection) : why, QString::fromUtf8(sql.left(300)));
}

// Feeds the data lines of one COPY block, up to its end mark.
void copyIn(PGconn *connection, const QByteArray &statement, QFile &script)
{
    // The statement must put the connection into COPY IN; if anything else comes back, it throws
    // before reading any data.
    PGresult *started = PQexec(connection, statement.constData());
    const ExecStatusType status = PQresultStatus(started);
    const QString why = QString::fromUtf8(PQresultErrorMessage(started)).trimmed();
    PQclear(started);
    if (status != PGRES_COPY_IN)
        throw DbError(why.isEmpty() ? errorOf(connection) : why, QString::fromUtf8(statement));
    // This stays set unless the end mark is read, so a script that ends inside a block aborts the
    // copy.
    QString failure = QStringLiteral("the archive ends inside its data");
    while (!script.atEnd()) {
        const QByteArray line = script.readLine();
        // The end mark is accepted without a newline too, since it may be the file's last line.
        if (line == "\\.\n" || line == "\\.") {
            failure.clear();
            break;
        }
        // Each line is passed as is, with its newline, which COPY's text format needs to separate
        // rows.
        if (PQputCopyData(connection, line.constData(), int(line.size())) != 1) {
            failure = errorOf(connection);
            break;
        }
    }
    const QByteArray failureText = failure.toUtf8();
    // A non-null message makes the server abort the COPY with that text, and nothing of the block
    // is kept; null ends it normally.
    if (PQputCopyEnd(connection, failure.isEmpty() ? nullptr : failureText.constData()) != 1)
        failure = errorOf(connection);
    // Every pending result is read until null, so the connection is ready for the next command.
    // Only the first error is kept.
    while (PGresult *result = PQgetResult(connection)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK && failure.isEmpty())
            failure = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        PQclear(result);
    }
    if (!failure.isEmpty())
        throw DbError(failure, QString::fromUtf8(statement));
}

// Runs the script pg_restore wrote: statements in runs between the COPY
// blocks, whose data goes through the copy protocol.
void runScript(PGconn *connection, const QString &path)
{
    // Reads the script line by line, so a large script is not held in memory.
    QFile script(path);
    if (!script.open(QIODevice::ReadOnly))
        throw DbError(script.errorString(), path);
    QByteArray pending;
    while (!script.atEnd()) {
        const QByteArray line = script.readLine();
        // A COPY line starts a data block. The statements gathered so far run first, so the tables
        // they create exist before their data arrives.
        if (line.startsWith("COPY ") && line.trimmed().endsWith("FROM stdin;")) {
            execute(connection, pending);
            pending.clear();
            // copyIn reads the data lines up to the end mark from the same file, so this loop
            // resumes at the line after the block.
            copyIn(connection, line.trimmed(), script);
            continue;
        }
        // Commands of psql itself (\restrict, \unrestrict) guard a script run
        // by psql; they are not SQL.
        if (line.startsWith('\\'))
            continue;
        // Lines are collected until the next COPY, which keeps statements that span several lines
        // together.
        pending += line;
    }
    execute(connection, pending);
}

// What the script sets for the session; it gets the values it had again.
const char *const kSessionSettings[] = {
    "search_path", "statement_timeout", "lock_timeout", "idle_in_transaction_session_timeout",
    "client_min_messages", "check_function_bodies", "xmloption", "row_security", "default_tablespace",
    "default_table_access_method",
};

} // namespace

void dump(const ConnectionSettings &settings, const QString &target)
{
    // client lives until the end of this function, which keeps the password file there for the
    // whole pg_dump run.
    const Client client(settings);
    const Run dumped = run(tool(QStringLiteral("pg_dump")),
                           QStringList{QStringLiteral("--format=custom"), QStringLiteral("--file=") + target}
                               + client.connectionArguments(),
                           client.environment());
    // pg_dump's standard error is the message when it wrote one; otherwise a fixed text is used.
    if (!dumped.ok)
        throw DbError(dumped.errors.isEmpty() ? QStringLiteral("pg_dump failed") : dumped.errors);
}

void writeScript(const QString &archive, const QString &script)
{
    // A missing pg_restore is reported as RestoreFailed rather than NotABackup, because the
    // archive was never looked at.
    QString restoreTool;
    try {
        restoreTool = tool(QStringLiteral("pg_restore"));
    } catch (const DbError &e) {
        throw EngineError(Backup::RestoreFailed, e.message());
    }
    // The table of contents first: it must name the table `ver`.
    const Run listed = run(restoreTool, {QStringLiteral("--list"), archive});
    // An archive that pg_restore cannot list is not a backup.
    if (!listed.ok)
        throw EngineError(Backup::NotABackup, listed.errors);
    // Matches a table-of-contents line such as "212; 1259 16385 TABLE public ver lc".
    // MultilineOption anchors ^ at each line, and the trailing space keeps a table named "version"
    // from matching.
    static const QRegularExpression verTable(QStringLiteral("^\\d+; \\d+ \\d+ TABLE \\S+ ver "),
                                             QRegularExpression::MultilineOption);
    if (!verTable.match(QString::fromUtf8(listed.output)).hasMatch())
        throw EngineError(Backup::NotABackup, QStringLiteral("no table ver"));
    // Then the whole archive: a file cut short fails here.
    const Run written = run(restoreTool, {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                                          QStringLiteral("--file=") + script, archive});
    // Reading the whole archive here catches a file that was cut short before any table is
    // dropped.
    if (!written.ok)
        throw EngineError(Backup::NotABackup, written.errors);
}

bool othersConnected(Database &db)
{
    // The connection of a backup that has just ended may take a moment to go.
    for (int tries = 0;; ++tries) {
        // Counts the client sessions on this database other than this one, leaving out sessions
        // named pg_dump or pg_restore.
        const int others = db.scalar(QStringLiteral(
                                         "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                         "AND pid <> pg_backend_pid() AND backend_type = 'client backend' "
                                         "AND application_name NOT IN ('pg_dump', 'pg_restore')"))
                               .toInt();
        if (others == 0)
            return false;
        // Queries up to 11 times with 10 pauses of 100 ms, about one second in all, before
        // reporting other sessions.
        if (tries >= 10)
            return true;
        QThread::msleep(100);
    }
}

void replaceWithScript(Database &db, const QString &script)
{
    // Each setting's current value is read before the script's SET statements change it for the
    // session.
    QList<QPair<QString, QString>> saved;
    for (const char *name : kSessionSettings) {
        const QString setting = QString::fromLatin1(name);
        saved.append({setting, db.scalar(QStringLiteral("SELECT current_setting(?)"), {setting}).toString()});
    }
    // Every table of the program goes, also those of versions the archive
    // does not know yet; their identity sequences go with them.
    for (const QString &table : schema::tableNames())
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    // The script runs straight on libpq, outside db.exec. A failure throws, and the settings are
    // not put back.
    runScript(connectionHandle(db), script);
    // is_local false restores each value for the whole session, not just the current transaction.
    for (const auto &[setting, value] : saved)
        db.exec(QStringLiteral("SELECT set_config(?, ?, false)"), {setting, value});
}

} // namespace lcjxc::PgBackup
