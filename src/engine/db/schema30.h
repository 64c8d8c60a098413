#pragma once

namespace lcjxc {

class Database;

namespace schema {

// Creates a database as release 30 left it: the tables and columns of
// version 30 (before any upgrade step), its reserved rows and the `ver`
// rows 1 to 30, in one transaction. The upgrade brings it to the current
// version; tests use it as the oldest database the upgrade starts from.
void createVersion30(Database &db);

} // namespace schema
} // namespace lcjxc
