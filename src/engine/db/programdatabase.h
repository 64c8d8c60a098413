#pragma once

#include <QString>

namespace lcjxc {

class Database;

// The start-up's opening of the program's database. A damaged file is
// refused ("数据库文件已损坏或不是本系统的数据库：…"), and so is a file or
// database that holds another program's tables (ForeignDatabase); either is
// left exactly as it was, byte for byte. A new, empty database gets the
// schema. Only a database known to be this system's is written to: a SQLite
// file is switched to write-ahead logging after these checks. Throws
// EngineError with the text to show.
void openProgramDatabase(Database &db);

inline const QString ForeignDatabase = QStringLiteral("该数据库不是本系统的数据库，不能打开！");

} // namespace lcjxc
