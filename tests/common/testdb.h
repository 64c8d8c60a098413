#pragma once

#include "engine/db/database.h"
#include "engine/shell/context.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace lcjxc::test {

// A fresh database for one test: SQLite in a temporary program folder, or a
// new database on the PostgreSQL server named by LCJXC_TEST_PG. Dropped again
// when the fixture goes.
class TestDb
{
public:
    enum Schema { WithSchema, Empty };
    explicit TestDb(Schema schema = WithSchema);
    ~TestDb();

    Database &db() { return *m_db; }
    // A context on this database whose program folder is the temporary
    // folder; the session is the built-in "admin" with every right.
    Context &context() { return *m_context; }
    QString folder() const { return m_dir.path(); }
    bool isPostgres() const;
    static bool usingPostgres();

    // Closes and opens the connection again (the same database).
    void reopen();
    // Another open connection to the same database, as a second workstation
    // has. Use it in the thread that opened it.
    std::unique_ptr<Database> openSecond(const QString &connectionName) const;

private:
    QTemporaryDir m_dir;
    QString m_pgName;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Context> m_context;
};
} // namespace lcjxc::test
