#pragma once

#include <QString>

namespace lcjxc {

class Database;

// A search by typed text: the rows whose column contains the text exactly as
// typed. `%`, `_` and the escape character `!` in the text match themselves,
// letters match without regard to case (LIKE on SQLite, ILIKE on
// PostgreSQL), and both backends find the same rows. Every search of text an
// operator typed goes through it; patterns the program builds itself (a
// number prefix) do not need it.
//
// `match` follows the column and holds the placeholder; `pattern` is its
// parameter, once per column:
//   const TextSearch s = textSearch(db, typed);   // "50%" -> "LIKE ? ESCAPE '!'", "%50!%%"
//   db.exec(QStringLiteral("SELECT id FROM ghsxx WHERE ghsmc %1 OR jm %1").arg(s.match), {s.pattern, s.pattern});
struct TextSearch
{
    QString match;   // "LIKE ? ESCAPE '!'" / "ILIKE ? ESCAPE '!'"
    QString pattern; // '%' + the trimmed text, escaped + '%'
};

// The search for `typed`, blanks at both ends removed; an empty text matches
// every non-null value.
TextSearch textSearch(const Database &db, const QString &typed);

// The same match for the values that begin with `typed` (an external number,
// a remark typed from its start): the pattern is the escaped trimmed text
// followed by '%'.
//   prefixSearch(db, "50%")   -> "50!%%": finds "50%1", not "5012"
TextSearch prefixSearch(const Database &db, const QString &typed);

} // namespace lcjxc
