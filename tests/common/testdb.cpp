#include "testdb.h"

#include "engine/db/programdatabase.h"

#include <QCoreApplication>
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

} // namespace

bool TestDb::usingPostgres() { return !pgKeywords().isEmpty(); }

TestDb::TestDb(Schema schema)
{
    const QString connection = QStringLiteral("lcjxc_test_%1").arg(++g_counter);
    if (usingPostgres()) {
        m_pgName = QStringLiteral("lcjxc_t_%1_%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(m_pgName));
        ConnectionSettings s = ConnectionSettings::fromKeywords(pgKeywords());
        s.name = m_pgName;
        m_db = std::make_unique<Database>(s, connection);
    } else {
        ConnectionSettings s;
        s.sqlitePath = m_dir.filePath(QStringLiteral("data/lcdata.db"));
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
