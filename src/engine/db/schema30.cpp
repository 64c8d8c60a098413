/*
 * Builds a version 30 database in one transaction: its tables and indexes, version 30's seed rows,
 * and `ver` rows 1 to 30.
 */
#include "schema30.h"

#include "database.h"
#include "schemacatalog.h"
#include "schemaseeds.h"
#include "transaction.h"

namespace lcjxc::schema {

void createVersion30(Database &db)
{
    Transaction tx(db);
    createTablesAt(db, 30);
    insertSeedRows(db, 30);
    for (int version = 1; version <= 30; ++version)
        db.exec(QStringLiteral("INSERT INTO ver (ver) VALUES (?)"), {version});
    db.resetSequences();
    tx.commit();
}

} // namespace lcjxc::schema
