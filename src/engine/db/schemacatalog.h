#pragma once

#include <QList>
#include <QString>

namespace lcjxc {

class Database;

namespace schema {

// The one description of every table, column and index of the database,
// with the schema version that brought each of them. The creators of a new
// database (at version 30 or at the current version) and the upgrade steps
// all build their statements from it, so every path ends with the same
// tables, columns, types and indexes.

struct ColumnDef
{
    QString name;
    // Column type and constraints with the dialect tokens of Database::ddl().
    QString type;
    // Version whose step added the column to an existing table; 0 when the
    // column came with its table.
    int addedIn = 0;
    // A column widened by a later step: its type before that step.
    QString typeBefore;
    int widenedIn = 0;
};

struct TableDef
{
    QString name;
    int createdIn = 30; // 30: present in every version-30 database
    QList<ColumnDef> columns;
};

struct IndexDef
{
    QString table;
    QString columns; // "spid, ck"
    bool unique = false;
    // A partial index: only the rows meeting this SQL condition (fixed
    // text over the table's columns) are indexed; empty for every row.
    QString condition = {};
    // Read in the order the lists sort by, empty values first ascending and
    // last descending: on PostgreSQL its columns are declared NULLS FIRST
    // (SQLite's own order), so that a list newest first reads it backwards
    // instead of sorting the rows. Its name ends in "_lo_ix".
    bool listOrder = false;

    QString name() const;
    // The version from which the index exists: that of its table or of its
    // newest column.
    int since() const;
};

const QList<TableDef> &tables();
const QList<IndexDef> &indexes();
// Names of indexes earlier builds created that no query needs any more; an
// upgrade run drops them where they are found.
const QStringList &retiredIndexes();
const TableDef *findTable(const QString &name);

// "CREATE TABLE ..." of a table as it stood at `version`.
QString createTableSql(const Database &db, const TableDef &table, int version);
// "CREATE [UNIQUE] INDEX ..." of an index; with `ifNotExists` the form that
// leaves an index already there alone.
QString createIndexSql(const Database &db, const IndexDef &index, bool ifNotExists = false);
// The column's type at `version` (widenings applied up to it).
QString columnTypeAt(const ColumnDef &column, int version);

// "ALTER TABLE .. ALTER COLUMN .. TYPE .." giving a column its current type
// (PostgreSQL; SQLite does not enforce widths).
QString alterColumnTypeSql(const Database &db, const QString &table, const ColumnDef &column);

// Creates every table that exists at `version` with its columns and indexes
// as of that version. No rows.
void createTablesAt(Database &db, int version);

} // namespace schema
} // namespace lcjxc
