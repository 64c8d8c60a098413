#pragma once

#include <QStringList>

namespace lcjxc {

class Database;

namespace schema {

constexpr int CurrentVersion = 64;

// Creates every table, index and reserved row of a new database at the
// current version, with the `ver` rows 1 to CurrentVersion, in one
// transaction; then moves the identity sequences past the reserved ids.
void create(Database &db);

// True when the database has no tables of this system yet.
bool isEmpty(Database &db);

// Names of the tables of a database at the current version, in creation
// order (67).
QStringList tableNames();

} // namespace schema
} // namespace lcjxc
