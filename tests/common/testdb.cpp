#include "testdb.h"

#include "engine/db/programdatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace lcjxc::test {

namespace {

int g_counter = 0;

QString pgKeywords() { return qEnvironmentVariable("LCJXC_TEST_PG"); }

// Runs one statement on the server's maintenance database.
void adminExec(const QString &sql)
{
    ConnectionSettings s = ConnectionSettings::fromKeywords(pgKeywords());
    s.name = QStringLiteral("postgres");
    const QString name = QStringLiteral("lcjxc_admin_%1").arg(++g_counter);
    {
        Database admin(s, name);
        admin.open();
        admin.exec(sql);
    }
}

// Creating the schema costs far more than copying it, and most tests want a
// fresh database for every case. So the schema is made once, into a template
// (a database on the server, a file for SQLite), and each fixture copies it.
// The server's template is named after the engine library it was made with,
// so a rebuilt engine makes its own and never meets an older schema.
QString engineIdentity()
{
    const QFileInfo lib(QCoreApplication::applicationDirPath() + QStringLiteral("/liblcjxc_engine.so"));
    const QByteArray id = lib.absoluteFilePath().toUtf8() + '|' + QByteArray::number(lib.size()) + '|'
                          + QByteArray::number(lib.lastModified().toMSecsSinceEpoch());
    return QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(16));
}

// The server's template database, made once under an advisory lock so that
// test programs running side by side make it once between them.
// Another build's tests may drop this one's template as stale (a shared
// development server); `renew` makes it again.
QString postgresTemplate(bool renew = false)
{
    static QString name;
    if (renew)
        name.clear();
    if (!name.isEmpty())
        return name;
    const QString wanted = QStringLiteral("lcjxc_tpl_") + engineIdentity();
    ConnectionSettings s = ConnectionSettings::fromKeywords(pgKeywords());
    s.name = QStringLiteral("postgres");
    Database admin(s, QStringLiteral("lcjxc_admin_template"));
    admin.open();
    admin.exec(QStringLiteral("SELECT pg_advisory_lock(7311)"));
    try {
        if (!admin.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {wanted}).isValid()) {
            // Templates of earlier builds of the engine are of no more use.
            QSqlQuery old = admin.exec(
                QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE 'lcjxc\\_tpl\\_%'"));
            QStringList stale;
            while (old.next())
                stale << old.value(0).toString();
            for (const QString &db : stale)
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(db));
            const QString building = wanted + QStringLiteral("_new");
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
            admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(building));
            {
                ConnectionSettings t = ConnectionSettings::fromKeywords(pgKeywords());
                t.name = building;
                Database db(t, QStringLiteral("lcjxc_template_build"));
                openProgramDatabase(db);
                db.close();
            }
            // Renamed only when whole, so a program that stopped half-way
            // leaves no template behind that looks finished.
            admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, wanted));
        }
    } catch (...) {
        admin.exec(QStringLiteral("SELECT pg_advisory_unlock(7311)"));
        throw;
    }
    admin.exec(QStringLiteral("SELECT pg_advisory_unlock(7311)"));
    name = wanted;
    return name;
}

// This program's SQLite template: a database file with the schema, made by
// the first fixture that asks.
QString sqliteTemplate()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("template.db"));
    if (!QFileInfo::exists(path)) {
        ConnectionSettings s;
        s.sqlitePath = path;
        Database db(s, QStringLiteral("lcjxc_template_build"));
        openProgramDatabase(db);
        // One file: the write-ahead log goes back into the database.
        db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        db.close();
    }
    return path;
}

} // namespace

bool TestDb::usingPostgres() { return !pgKeywords().isEmpty(); }

TestDb::TestDb(Schema schema)
{
    const QString connection = QStringLiteral("lcjxc_test_%1").arg(++g_counter);
    if (usingPostgres()) {
        m_pgName = QStringLiteral("lcjxc_t_%1_%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        const QString create = QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 ENCODING 'UTF8'");
        if (schema == WithSchema) {
            try {
                adminExec(create.arg(m_pgName, postgresTemplate()));
            } catch (const std::exception &) {
                adminExec(create.arg(m_pgName, postgresTemplate(true)));
            }
        } else {
            adminExec(create.arg(m_pgName, QStringLiteral("template0")));
        }
        ConnectionSettings s = ConnectionSettings::fromKeywords(pgKeywords());
        s.name = m_pgName;
        m_db = std::make_unique<Database>(s, connection);
    } else {
        ConnectionSettings s;
        s.sqlitePath = m_dir.filePath(QStringLiteral("data/lcdata.db"));
        if (schema == WithSchema) {
            QDir().mkpath(m_dir.filePath(QStringLiteral("data")));
            QFile::copy(sqliteTemplate(), s.sqlitePath);
        }
        m_db = std::make_unique<Database>(s, connection);
    }
    if (schema == WithSchema) {
        openProgramDatabase(*m_db);
    } else {
        m_db->open();
        m_db->useWriteAheadLog();
    }
    m_context = std::make_unique<Context>(*m_db, ProgramFolder(m_dir.path()));
    Session &session = m_context->session();
    session.czyName = QStringLiteral("admin");
    session.czyCode = QStringLiteral("01");
    session.czyRights = {QStringLiteral("11111"), QStringLiteral("111111"), QStringLiteral("1111"),
                         QStringLiteral("1111111111"), QStringLiteral("111111"), QStringLiteral("1111111111")};
}

TestDb::~TestDb()
{
    m_context.reset();
    if (m_db)
        m_db->close();
    m_db.reset();
    if (!m_pgName.isEmpty()) {
        try {
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
        } catch (...) {
        }
    }
}

bool TestDb::isPostgres() const { return m_db->isPostgres(); }

std::unique_ptr<Database> TestDb::openSecond(const QString &connectionName) const
{
    auto db = std::make_unique<Database>(m_db->settings(), connectionName);
    db->open();
    return db;
}

void TestDb::reopen()
{
    m_db->close();
    m_db->open();
}

} // namespace lcjxc::test
