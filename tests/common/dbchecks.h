#pragma once

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace lcjxc {
class Database;
struct ListRows;
}

namespace lcjxc::test {

// The rows of a query as texts "cell|cell|...", amounts as their shortest
// text ("-50") whether the backend gives a double or a numeric text.
QStringList queryRows(Database &db, const QString &sql, const QVariantList &params = {});

// The rows of an executed query as field → value maps (field names in lower
// case), and one field of each row as text.
QList<QVariantMap> rowsOf(QSqlQuery query);
// The same for rows an engine list read (a PagedQuery's page or all()).
QList<QVariantMap> rowsOf(const ListRows &rows);
QStringList column(const QList<QVariantMap> &rows, const QString &field);
// One field of each row of an engine list, as text.
QStringList column(const ListRows &rows, const QString &field);
// The field of the first row whose `keyField` reads `key`; invalid when none.
QVariant valueWhere(const ListRows &rows, const QString &key, const QString &keyField, const QString &field);

// Every row of `tables` as sorted texts ("table:cell|cell|..."), for
// checking that a failed change left the database as it was.
QStringList tableRows(Database &db, const QStringList &tables);
// The same over every table of the program.
QStringList allRows(Database &db);

// Everything that makes up a database's schema, one line per column and per
// index: names, nullability and defaults on both backends, declared types on
// PostgreSQL (SQLite keeps the declared width of a widened column and does
// not enforce it).
QStringList schemaOf(Database &db);

// The message of the EngineError `action` throws; "(no error)" when it
// throws none.
QString engineFailure(const std::function<void()> &action);

// Makes every `event` ("INSERT", "UPDATE", "DELETE") on `table` fail with
// "forced failure", through a trigger on either backend; with `when`, only
// the rows that condition (over NEW) holds for.
void forceFailure(Database &db, const QString &event, const QString &table, const QString &when = {});

} // namespace lcjxc::test
