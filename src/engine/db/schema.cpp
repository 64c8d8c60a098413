/*
 * Tells whether a database holds this system's tables, by the presence of `ver`. It lists the
 * catalog's table names and creates a new database at CurrentVersion.
 */
#include "schema.h"

#include "database.h"
#include "schemacatalog.h"
#include "schemaseeds.h"
#include "transaction.h"

namespace lcjxc::schema {

bool isEmpty(Database &db)
{
    return !db.tableExists(QStringLiteral("ver"));
}

QStringList tableNames()
{
    QStringList out;
    for (const TableDef &t : tables())
        out << t.name;
    return out;
}

void create(Database &db)
{
    Transaction tx(db);
    createTablesAt(db, CurrentVersion);
    // Seed rows start at version 30, the oldest version the catalog describes.
    for (int version = 30; version <= CurrentVersion; ++version)
        insertSeedRows(db, version);
    insertNewDatabaseRows(db);
    for (int version = 1; version <= CurrentVersion; ++version)
        db.exec(QStringLiteral("INSERT INTO ver (ver) VALUES (?)"), {version});
    db.resetSequences();
    tx.commit();
}

} // namespace lcjxc::schema
