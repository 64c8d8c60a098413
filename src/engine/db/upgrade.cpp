#include "upgrade.h"

#include "database.h"
#include "schemacatalog.h"
#include "schemaseeds.h"
#include "transaction.h"

#include <QSet>
#include <QSqlQuery>

namespace lcjxc::Upgrade {

namespace {

using schema::ColumnDef;
using schema::IndexDef;
using schema::TableDef;

// Data changes of a step beyond its tables, columns and seed rows. New
// numeric columns need no filling: their default gives 0 on every
// existing row (staff counters of 31, discounts of 48, loss and surplus
// line costs of 60, and the staging owners of 61, where 0 marks a staged
// row as left by a picker that is gone; the till owners of 62, where 0
// marks a sale line no till works on). The goods each supplier delivered
// (`ghssp`, 64) are filled from the documents by the login maintenance's
// repair, which follows every upgrade (a login's and a restore's).
void migrateData(Database &db, int version)
{
    if (version == 63) {
        // Each stock row's net quantity of the saved sales (a held sale has
        // neither customer nor payment) and customer returns in its goods
        // and warehouse.
        db.exec(QStringLiteral(
            "UPDATE kc SET ljxssl = x.s FROM (SELECT u.spid, u.ck, round(sum(u.sl), 4) AS s FROM ("
            "SELECT l.spid, h.ck, l.sl FROM lsxssp l JOIN lsxsd h ON h.id = l.xsid "
            "WHERE NOT (COALESCE(h.kh, 0) = 0 AND COALESCE(h.sfje, 0) = 0) "
            "UNION ALL SELECT l.spid, h.ck, -l.sl FROM xsthsp l JOIN xsthd h ON h.id = l.xsid) u "
            "GROUP BY u.spid, u.ck) x WHERE x.spid = kc.spid AND x.ck = kc.ck"));
    }
    if (version == 37) {
        // Expenses are stored negative from this version on: every existing
        // expense row gets its direction word and its amount negated, once.
        db.exec(QStringLiteral("UPDATE yyfy SET sc = ?, je = -je "
                               "WHERE EXISTS (SELECT 1 FROM fylx WHERE fylx.lxmc = yyfy.lx AND fylx.fyfx = 0)"),
                {QStringLiteral("费用")});
        db.exec(QStringLiteral("UPDATE yyfy SET sc = ? "
                               "WHERE sc = '' AND EXISTS (SELECT 1 FROM fylx WHERE fylx.lxmc = yyfy.lx AND fylx.fyfx = 1)"),
                {QStringLiteral("收入")});
    }
}

// The changes of one version: its new tables, its new and widened columns,
// its indexes, its data changes and its seed rows.
void applyChanges(Database &db, int version)
{
    // Versions up to 30 are the base every upgrade starts from: recorded only.
    if (version <= 30)
        return;
    for (const TableDef &t : schema::tables()) {
        if (t.createdIn == version) {
            db.exec(schema::createTableSql(db, t, version));
            continue;
        }
        if (t.createdIn > version)
            continue;
        for (const ColumnDef &col : t.columns) {
            if (col.addedIn == version)
                db.exec(db.ddl(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(t.name, col.name, col.type)));
            // SQLite does not enforce widths: a widening is recorded only.
            if (col.widenedIn == version && db.isPostgres())
                db.exec(schema::alterColumnTypeSql(db, t.name, col));
        }
    }
    for (const IndexDef &i : schema::indexes()) {
        if (i.since() == version)
            db.exec(schema::createIndexSql(db, i));
    }
    migrateData(db, version);
    schema::insertSeedRows(db, version);
}

// The names of the database's indexes, read from the catalogue of the
// backend (no table is locked).
QSet<QString> indexNames(Database &db)
{
    QSqlQuery q = db.exec(db.isPostgres()
                              ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()")
                              : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    QSet<QString> names;
    while (q.next())
        names.insert(q.value(0).toString().toLower());
    return names;
}

// Every catalogue index the database's version has, created where it is
// missing: a database that reached its version before an index joined the
// catalogue gets it here; a retired index still there is dropped. Indexes
// already as they should be are left alone, so a login on an up-to-date
// database locks no table.
void ensureIndexes(Database &db, int version)
{
    const QSet<QString> present = indexNames(db);
    QList<IndexDef> missing;
    for (const IndexDef &i : schema::indexes()) {
        // A table that is not there (a damaged database) is not this
        // step's business: the login's maintenance reports it.
        if (i.since() <= version && !present.contains(i.name().toLower()) && db.tableExists(i.table))
            missing.append(i);
    }
    QStringList retired;
    for (const QString &name : schema::retiredIndexes()) {
        if (present.contains(name.toLower()))
            retired.append(name);
    }
    if (missing.isEmpty() && retired.isEmpty())
        return;
    Transaction tx(db);
    for (const IndexDef &i : std::as_const(missing))
        db.exec(schema::createIndexSql(db, i, true));
    for (const QString &name : std::as_const(retired))
        db.exec(QStringLiteral("DROP INDEX IF EXISTS ") + name);
    tx.commit();
}

} // namespace

void applyStep(Database &db, int version)
{
    applyChanges(db, version);
    db.exec(QStringLiteral("INSERT INTO ver (ver) VALUES (?)"), {version});
}

int currentVersion(Database &db)
{
    if (!db.tableExists(QStringLiteral("ver")))
        return 0;
    return db.scalar(QStringLiteral("SELECT max(ver) FROM ver")).toInt();
}

Result run(Database &db, int targetVersion)
{
    Result result;
    if (db.transactionDepth() > 0) {
        result.ok = false;
        result.error = QStringLiteral("schema upgrade started inside an open transaction");
        return result;
    }
    if (schema::isEmpty(db)) {
        try {
            schema::create(db);
            result.version = schema::CurrentVersion;
        } catch (const EngineError &e) {
            result.ok = false;
            result.failedVersion = schema::CurrentVersion;
            result.error = e.message();
            result.detail = e.detail();
        }
        return result;
    }

    int version = currentVersion(db);
    result.fromVersion = version;
    bool changed = false;
    while (version < targetVersion) {
        const int next = version + 1;
        try {
            Transaction tx(db);
            applyStep(db, next);
            tx.commit();
        } catch (const EngineError &e) {
            result.ok = false;
            result.failedVersion = next;
            result.error = e.message();
            result.detail = e.detail();
            break;
        }
        version = next;
        changed = true;
    }
    result.version = version;
    if (result.ok) {
        try {
            ensureIndexes(db, version);
        } catch (const EngineError &e) {
            result.ok = false;
            result.error = e.message();
            result.detail = e.detail();
        }
    }
    if (changed) {
        try {
            db.resetSequences();
        } catch (const EngineError &e) {
            if (result.ok) {
                result.ok = false;
                result.error = e.message();
                result.detail = e.detail();
            }
        }
    }
    return result;
}

} // namespace lcjxc::Upgrade
