/*
 * Turns database contents into plain lists and strings that tests can compare. rowsOf, column and
 * valueWhere read query results or ListRows by field name, and the map keys are lowercased.
 * queryRows, tableRows and allRows render rows as |-joined text, with amounts passed through
 * Money. schemaOf renders the schema for PostgreSQL or SQLite. engineFailure captures an
 * EngineError's message, and forceFailure installs a trigger that makes chosen writes fail.
 */
#include "dbchecks.h"

#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/db/pagedquery.h"
#include "engine/db/schema.h"

#include <QRegularExpression>

#include <QSqlQuery>
#include <QSqlRecord>

namespace lcjxc::test {

QList<QVariantMap> rowsOf(QSqlQuery query)
{
    QList<QVariantMap> out;
    while (query.next()) {
        QVariantMap row;
        const QSqlRecord rec = query.record();
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i).toLower(), query.value(i));
        out << row;
    }
    return out;
}

QList<QVariantMap> rowsOf(const ListRows &rows)
{
    QList<QVariantMap> out;
    for (const QVariantList &values : rows.rows) {
        QVariantMap row;
        for (int i = 0; i < rows.fields.size(); ++i)
            row.insert(rows.fields.at(i).toLower(), values.value(i));
        out << row;
    }
    return out;
}

QStringList column(const QList<QVariantMap> &rows, const QString &field)
{
    QStringList out;
    for (const QVariantMap &r : rows)
        out << r.value(field).toString();
    return out;
}

QStringList column(const ListRows &rows, const QString &field)
{
    QStringList out;
    // The field must be one of rows.fields.
    const qsizetype i = rows.fields.indexOf(field);
    for (const QVariantList &row : rows.rows)
        out << row.at(i).toString();
    return out;
}

QVariant valueWhere(const ListRows &rows, const QString &key, const QString &keyField, const QString &field)
{
    // The first row whose key field's text equals key wins; when no row matches, the result is an
    // invalid QVariant.
    const qsizetype k = rows.fields.indexOf(keyField);
    const qsizetype i = rows.fields.indexOf(field);
    for (const QVariantList &row : rows.rows) {
        if (row.at(k).toString() == key)
            return row.at(i);
    }
    return {};
}


QStringList queryRows(Database &db, const QString &sql, const QVariantList &params)
{
    // Text with exactly four decimals, such as "12.5000" or "-3.0000", is treated as an amount,
    // just like a double.
    static const QRegularExpression numeric(QStringLiteral("^-?\\d+\\.\\d{4}$"));
    QStringList out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant value = q.value(i);
            const bool amount = value.typeId() == QMetaType::Double || numeric.match(value.toString()).hasMatch();
            cells << (amount ? Money::fromVariant(value).toPlain() : value.toString());
        }
        out << cells.join(u'|');
    }
    return out;
}

QStringList tableRows(Database &db, const QStringList &tables)
{
    QStringList out;
    for (const QString &table : tables) {
        // Within each table the rows are sorted and prefixed with the table's name, so their order
        // in the database does not matter; the tables keep the order they were given in.
        QStringList rows = queryRows(db, QStringLiteral("SELECT * FROM ") + table);
        for (QString &row : rows)
            row.prepend(table + u':');
        rows.sort();
        out << rows;
    }
    return out;
}

// Every table that schema::tableNames lists.
QStringList allRows(Database &db) { return tableRows(db, schema::tableNames()); }

QStringList schemaOf(Database &db)
{
    QStringList out;
    if (db.isPostgres()) {
        // Eleven attributes per column, ordered by table and then by column name, followed by each
        // index definition, ordered by index name.
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT table_name, ordinal_position, column_name, data_type, character_maximum_length, "
            "numeric_precision, numeric_scale, is_nullable, column_default, is_identity, collation_name "
            "FROM information_schema.columns WHERE table_schema = current_schema() ORDER BY table_name, column_name"));
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 11; ++i)
                f << q.value(i).toString();
            out << f.join(u'|');
        }
        QSqlQuery ix = db.exec(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() "
                                              "ORDER BY indexname"));
        while (ix.next())
            out << ix.value(0).toString();
        return out;
    }
    QStringList tables;
    // Internal sqlite_ tables are left out, as they are for indexes below.
    QSqlQuery t = db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                         "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    while (t.next())
        tables << t.value(0).toString();
    for (const QString &table : tables) {
        // Of the table_info fields this keeps cid, name, notnull, dflt_value and pk; the declared
        // type is not part of the line.
        QSqlQuery c = db.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (c.next()) {
            // cid, name, type, notnull, dflt_value, pk
            out << QStringList{table, c.value(0).toString(), c.value(1).toString(), c.value(3).toString(),
                               c.value(4).toString(), c.value(5).toString()}
                       .join(u'|');
        }
    }
    QSqlQuery ix = db.exec(QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' "
                                          "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    while (ix.next())
        out << ix.value(0).toString() + u'|' + ix.value(1).toString() + u'|' + ix.value(2).toString();
    return out;
}

QString engineFailure(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EngineError &e) {
        return e.message();
    }
    // Returned when the action finishes; an exception of any type other than EngineError passes
    // through.
    return QStringLiteral("(no error)");
}

void forceFailure(Database &db, const QString &event, const QString &table, const QString &when)
{
    // The trigger is named after the event in lower case and the table: INSERT on kc gives
    // forced_insert_kc.
    const QString trigger = QStringLiteral("forced_%1_%2").arg(event.toLower(), table);
    if (db.isPostgres()) {
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION forced_failure() RETURNS trigger AS $$ "
                               "BEGIN RAISE EXCEPTION 'forced failure'; END; $$ LANGUAGE plpgsql"));
        // A non-empty when becomes "WHEN (when)" here and "WHEN when" for SQLite; with an empty
        // one, the trigger fails every row of the event.
        db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION forced_failure()")
                    .arg(trigger, event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(when)));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, 'forced failure'); END")
                    .arg(trigger, event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN %1").arg(when)));
    }
}

} // namespace lcjxc::test
