#include "consistencycheck.h"

#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/documents/goodstotalsrebuild.h"
#include "engine/documents/journals.h"
#include "engine/stock/stockrows.h"

#include <QSqlQuery>

namespace lcjxc::ConsistencyCheck {

namespace {

void compare(QList<Difference> &found, const QString &table, const QString &key, const QString &column, Money stored,
             Money computed)
{
    if (stored != computed)
        found << Difference{table, key, column, stored.toPlain(), computed.toPlain()};
}

// A column kept from other rows, against the sums its repair would write.
void compareColumn(Database &db, QList<Difference> &found, const StoredFigureRepair::Column &c)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT t.id, t.%1, s.s FROM %2 t LEFT JOIN (%3) s ON s.k = t.id ORDER BY t.id")
                              .arg(c.column, c.table, c.sums));
    while (q.next()) {
        const Money stored = Money::fromVariant(q.value(1));
        const Money computed = q.value(2).isNull() ? (c.zeroWithoutSums ? Money() : stored) : Money::fromVariant(q.value(2));
        compare(found, c.table, q.value(0).toString(), c.column, stored, computed);
    }
}

} // namespace

QString Difference::toString() const
{
    return QStringLiteral("%1 %2 %3: stored %4, computed %5").arg(table, key, column, stored, computed);
}

QList<Difference> differences(Database &db, const QDate &day)
{
    QList<Difference> found;
    compareColumn(db, found, goodsTotalsColumn());
    compareColumn(db, found, PartnerBalances::balanceColumn(PartnerKind::Supplier));
    compareColumn(db, found, PartnerBalances::balanceColumn(PartnerKind::Customer));

    QSqlQuery accounts = db.exec(QStringLiteral("SELECT y.kmmc, y.zje, (SELECT sum(x.je) FROM xjyh x WHERE x.kmmc = y.kmmc) "
                                                "FROM yhzh y ORDER BY y.id"));
    while (accounts.next())
        compare(found, QStringLiteral("yhzh"), accounts.value(0).toString(), QStringLiteral("zje"),
                Money::fromVariant(accounts.value(1)), Money::fromVariant(accounts.value(2)));

    const StockRows rows(db);
    QSqlQuery months = db.exec(QStringLiteral("SELECT ck, sl, zje FROM kcjs WHERE rq = ? ORDER BY ck"),
                               {MonthlyStock::month(day)});
    while (months.next()) {
        const int warehouse = months.value(0).toInt();
        const WarehouseStock totals = rows.warehouseTotals(warehouse);
        const QString key = MonthlyStock::month(day) + QLatin1Char('/') + QString::number(warehouse);
        compare(found, QStringLiteral("kcjs"), key, QStringLiteral("sl"), Money::fromVariant(months.value(1)),
                totals.quantity);
        compare(found, QStringLiteral("kcjs"), key, QStringLiteral("zje"), Money::fromVariant(months.value(2)),
                totals.value);
    }
    return found;
}

} // namespace lcjxc::ConsistencyCheck
