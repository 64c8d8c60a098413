#include "schema.h"

#include "database.h"
#include "transaction.h"

namespace lcjxc::schema {

bool isEmpty(Database &db)
{
    return !db.tableExists(QStringLiteral("ver"));
}

void create(Database &db)
{
    Transaction tx(db);
    db.exec(db.ddl(QStringLiteral("CREATE TABLE ver (id @ID, ver INTEGER NOT NULL DEFAULT 0)")));
    db.exec(QStringLiteral("INSERT INTO ver (ver) VALUES (?)"), {CurrentVersion});
    tx.commit();
}

} // namespace lcjxc::schema
