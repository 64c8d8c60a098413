/*
 * Resets stored summary figures to what their source rows give, in two phases over one Column
 * description. read() compares each stored figure with the sums subquery and keeps the ids that
 * differ; write() locks those rows on PostgreSQL, recomputes their sums into a temporary table and
 * updates the column from it. repair() runs both phases in one Transaction.
 */
#include "storedfigurerepair.h"

#include "database.h"
#include "transaction.h"

#include <QSqlQuery>

namespace lcjxc {

namespace {

const QString Work = QStringLiteral("stored_figure_work");

} // namespace

StoredFigureRepair::StoredFigureRepair(Database &db, Column column) : m_db(db), m_column(std::move(column)) {}

int StoredFigureRepair::read()
{
    // The stored figures and the rows they come from in one statement, so
    // that both are read in the same snapshot.
    const Column &c = m_column;
    // With zeroWithoutSums the LEFT JOIN compares a row without sums to 0; without it the inner
    // JOIN drops such rows. A goods total of 5 with no source rows is selected in the first case
    // and ignored in the second.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT t.id FROM %1 t %2 (%3) x ON x.k = t.id WHERE t.%4 <> %5")
                                .arg(c.table, c.zeroWithoutSums ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN"),
                                     c.sums, c.column,
                                     c.zeroWithoutSums ? QStringLiteral("COALESCE(x.s, 0)") : QStringLiteral("x.s")));
    // Cleared so a second read() replaces the keys instead of appending to them.
    m_keys.clear();
    while (q.next())
        m_keys << q.value(0).toString();
    return int(m_keys.size());
}

QVariant StoredFigureRepair::keyValue() const
{
    // Keys are held as text; integer ids are converted so the bound list matches the column's
    // type.
    if (m_column.textKey)
        return m_db.listValue(m_keys);
    QList<qint64> ids;
    ids.reserve(m_keys.size());
    for (const QString &key : m_keys)
        ids << key.toLongLong();
    return m_db.listValue(ids);
}

void StoredFigureRepair::write()
{
    // Nothing to repair: no lock is taken and no work table is created.
    if (m_keys.isEmpty())
        return;
    const Column &c = m_column;
    const QVariant keys = keyValue();
    if (m_db.isPostgres()) {
        // Locks are taken in lockOrder, the same order the saves use for these rows.
        m_db.exec(QStringLiteral("SELECT id FROM %1 WHERE %2 ORDER BY %3 FOR UPDATE")
                      .arg(c.table, m_db.inList(QStringLiteral("id"), c.textKey), c.lockOrder),
                  {keys});
    }
    // Computed only now, in a statement that begins after the locks are
    // held: every change to these figures committed before it is counted.
    m_db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Work));
    // Any work table left on this connection by an earlier write() is dropped first, so that
    // CREATE does not fail.
    m_db.exec(m_db.ddl(QStringLiteral("CREATE TEMP TABLE %1 (k %2 PRIMARY KEY, s @MONEY NOT NULL)")
                           .arg(Work, c.textKey ? QStringLiteral("@DOCNO") : QStringLiteral("INTEGER"))));
    m_db.exec(QStringLiteral("INSERT INTO %1 (k, s) SELECT x.k, x.s FROM (%2) x WHERE %3")
                  .arg(Work, c.sums, m_db.inList(QStringLiteral("x.k"), c.textKey)),
              {keys});
    // A key without sums gets 0 when zeroWithoutSums is set; otherwise COALESCE falls back to the
    // column's own value, leaving it unchanged.
    m_db.exec(QStringLiteral("UPDATE %1 SET %2 = COALESCE((SELECT w.s FROM %3 w WHERE w.k = %1.id), %4) WHERE %5")
                  .arg(c.table, c.column, Work, c.zeroWithoutSums ? QStringLiteral("0") : c.table + u'.' + c.column,
                       m_db.inList(QStringLiteral("id"), c.textKey)),
              {keys});
    m_db.exec(QStringLiteral("DROP TABLE %1").arg(Work));
}

void StoredFigureRepair::repair(Database &db, Column column)
{
    Transaction tx(db);
    StoredFigureRepair figure(db, std::move(column));
    figure.read();
    figure.write();
    tx.commit();
}

} // namespace lcjxc
