#pragma once

#include <QString>

namespace lcjxc {

// Files that hold business data or a password (the SQLite database, sysint.ini,
// backups) are readable and writable by their owner only.
namespace PrivateFile {

// Creates an empty file at `path` with mode 0600 unless a file is there
// already; an existing file keeps its content and its mode. Returns whether
// a file is at `path` afterwards. Create a file this way first and then let
// its writer open it: SQLite gives the database's -wal and -shm files the
// database file's mode, and QSettings and QSaveFile keep the mode of the
// file they replace.
bool create(const QString &path);

} // namespace PrivateFile
} // namespace lcjxc
