#pragma once

#include "schema.h"

#include <QString>

namespace lcjxc {

class Database;

// Brings a database to the current schema version by applying, in order,
// the step of every version it has not seen yet. Called after every login
// and after every restore; on a database at the current version it only
// reads the version.
namespace Upgrade {

// The database's version: the largest `ver` row; an empty `ver` table (or
// none) counts as 0.
int currentVersion(Database &db);

struct Result
{
    bool ok = true;
    int fromVersion = 0;   // the version before the run
    int version = 0;       // the version after the run
    int failedVersion = 0; // the step that failed (0 when none)
    QString error;         // the database's error text of the failure
    QString detail;        // the failing statement
};

// Applies the steps above the current version up to `targetVersion`, each in
// its own transaction that also records its `ver` row, then moves the
// identity sequences past the largest ids. A failing step is rolled back
// alone, the loop stops there and the result carries its error; the steps
// before it stay applied and the next run starts again at the failed one.
// Versions without a step of their own are only recorded. After the steps,
// every catalogue index of the version reached is created where it is
// missing (indexes added to the catalogue later than their version); a
// failure there (rows that break a unique index) fails the run. A database
// without any table of this system gets the whole schema instead.
// Must be called outside any open transaction.
Result run(Database &db, int targetVersion = schema::CurrentVersion);

// The step of one version and its `ver` row, inside the caller's
// transaction: the restore of a backup runs the steps its archive lacks
// within the transaction that loads it. Throws DbError.
void applyStep(Database &db, int version);

} // namespace Upgrade
} // namespace lcjxc
