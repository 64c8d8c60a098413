#pragma once

namespace lcjxc {

class Database;

namespace schema {

constexpr int CurrentVersion = 60;

// Creates every table, index and reserved row of a new database at the
// current version, in one transaction.
void create(Database &db);

// True when the database has no tables of this system yet.
bool isEmpty(Database &db);

} // namespace schema
} // namespace lcjxc
