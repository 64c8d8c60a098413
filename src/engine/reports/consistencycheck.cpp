#include "consistencycheck.h"

#include "engine/accounts/documentdeletion.h"
#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/goodstotalsrebuild.h"
#include "engine/documents/journals.h"
#include "engine/documents/soldquantities.h"
#include "engine/documents/suppliergoods.h"
#include "engine/stock/stockrows.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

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


QString stockKey(const QString &goodsId, int warehouse)
{
    return goodsId + QLatin1Char('/') + QString::number(warehouse);
}

// Every saved document line as the stock movements it made: (ref, spid, ck,
// signed quantity, amount, date, cost rule, the warehouse a transfer moved
// the goods between). Pending lines and held sales have moved no stock row
// yet; a lending line moves its outstanding quantity (what was converted
// went on as a sale line, what came back returned to the row).
QString movementsSql()
{
    const QString receipt = QString::number(int(Movement::Receipt));
    const QString giveBack = QString::number(int(Movement::Return));
    const QString own = QString::number(int(Movement::OwnCost));
    const QString moved = QString::number(int(Movement::Transfer));
    const auto line = [](const char *ref, const char *table, const char *number, const char *header,
                         const char *warehouse, const char *sign, const char *amount, const char *date,
                         const QString &cost, const QString &where = {}, const char *other = "0") {
        return QStringLiteral("SELECT '%1:' || CAST(l.id AS VARCHAR(20)), l.spid, h.%5, %6l.sl, %7, h.%8, %9, %11 "
                              "FROM %2 l JOIN %4 h ON h.id = l.%3%10")
            .arg(QLatin1String(ref), QLatin1String(table), QLatin1String(number), QLatin1String(header),
                 QLatin1String(warehouse), QLatin1String(sign), QLatin1String(amount), QLatin1String(date), cost,
                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where, QLatin1String(other));
    };
    const QString keeps = QStringLiteral("0");
    QStringList parts{
        line("jhsp", "jhsp", "jhid", "jhd", "ck", "", "l.zje", "jhrq", receipt),
        line("thsp", "thsp", "thid", "thd", "ck", "-", "l.zje", "thrq", giveBack),
        line("lsxssp", "lsxssp", "xsid", "lsxsd", "ck", "-", "0", "xsrq", keeps,
             DocumentKinds::savedSaleCondition(QStringLiteral("h"))),
        line("xsthsp", "xsthsp", "xsid", "xsthd", "ck", "", "0", "xsrq", keeps),
        line("dbsp-out", "dbsp", "dbid", "kcdbd", "dcck", "-", "0", "dbrq", moved, {}, "h.drck"),
        line("dbsp-in", "dbsp", "dbid", "kcdbd", "drck", "", "0", "dbrq", moved, {}, "h.dcck"),
        line("bssp", "bssp", "bsid", "bsd", "ck", "-", "0", "bsrq", keeps),
        line("bysp", "bysp", "byid", "byd", "ck", "", "0", "byrq", keeps),
        line("cfsp", "cfsp", "cfid", "cfd", "ck", "", "0", "cfrq", own),
        line("kbsp", "kbsp", "kbid", "kbd", "ck", "-", "0", "kbrq", own),
        QStringLiteral("SELECT 'cfd:' || h.id, h.spid, h.ck, -h.sl, 0, h.cfrq, %1, 0 FROM cfd h").arg(own),
        QStringLiteral("SELECT 'kbd:' || h.id, h.spid, h.ck, h.sl, 0, h.kbrq, %1, 0 FROM kbd h").arg(own),
        QStringLiteral("SELECT 'jhgl:' || CAST(l.id AS VARCHAR(20)), l.spid, l.ckid, -l.sl, 0, l.rq, 0, 0 "
                       "FROM jhgl l WHERE l.jh = 'j'"),
    };
    return parts.join(QStringLiteral(" UNION ALL "));
}

QHash<QString, Movement> readMovements(Database &db)
{
    QHash<QString, Movement> out;
    QSqlQuery q = db.exec(movementsSql());
    while (q.next()) {
        Movement m;
        m.goodsId = q.value(1).toString();
        m.warehouse = q.value(2).toInt();
        m.quantity = Money::fromVariant(q.value(3));
        m.amount = Money::fromVariant(q.value(4));
        m.date = q.value(5).toString();
        m.cost = Movement::Cost(q.value(6).toInt());
        m.otherWarehouse = q.value(7).toInt();
        out.insert(q.value(0).toString(), m);
    }
    return out;
}

// The days closed years cover: from the year's first day to its last, or to
// the closing day when the year was closed while it ran.
QList<std::pair<QString, QString>> closedPeriods(Database &db)
{
    QList<std::pair<QString, QString>> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT nf, jsrq FROM nj"));
    while (q.next()) {
        const QString year = q.value(0).toString().trimmed();
        const QString yearEnd = year + QStringLiteral("-12-31");
        const QString closedOn = q.value(1).toString();
        out.append({year + QStringLiteral("-01-01"), std::min(yearEnd, closedOn.isEmpty() ? yearEnd : closedOn)});
    }
    return out;
}

bool isClosed(const QList<std::pair<QString, QString>> &periods, const QString &date)
{
    return std::any_of(periods.begin(), periods.end(),
                       [&date](const auto &p) { return date >= p.first && date <= p.second; });
}

QHash<QString, Snapshot::Row> readStock(Database &db)
{
    QHash<QString, Snapshot::Row> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT spid, ck, sl, cbj FROM kc"));
    while (q.next())
        out.insert(stockKey(q.value(0).toString(), q.value(1).toInt()),
                   {Money::fromVariant(q.value(2)), Money::fromVariant(q.value(3))});
    return out;
}

QHash<QString, QMap<QString, Money>> readJournal(Database &db)
{
    QHash<QString, QMap<QString, Money>> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT kmmc, rq, sum(je) FROM xjyh GROUP BY kmmc, rq"));
    while (q.next())
        out[q.value(0).toString()].insert(q.value(1).toString(), Money::fromVariant(q.value(2)));
    return out;
}

int readDeletions(Database &db)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM rz WHERE nr LIKE ?"),
                     {QLatin1Char('%') + DocumentDeletion::ReasonSeparator + QLatin1Char('%')})
        .toInt();
}

QHash<QString, Money> readAccounts(Database &db)
{
    QHash<QString, Money> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT kmmc, zje FROM yhzh"));
    while (q.next())
        out.insert(q.value(0).toString(), Money::fromVariant(q.value(1)));
    return out;
}

// Every stock row against its quantity in `since` moved by the lines written,
// changed or removed since; its cost against the one the receipts and
// returns since give, when no saved line was removed and no document
// deleted meanwhile.
void compareStockRows(Database &db, QList<Difference> &found, const Snapshot &since,
                      const QList<std::pair<QString, QString>> &closed)
{
    const QHash<QString, Snapshot::Row> stock = readStock(db);
    const QHash<QString, Movement> now = readMovements(db);
    QHash<QString, Quantity> moved;
    QHash<QString, QList<std::pair<qint64, Movement>>> costLines; // new receipt and return lines per row
    QHash<QString, QList<std::pair<qint64, Movement>>> transfersIn;
    QSet<QString> ownCost;
    bool removed = readDeletions(db) != since.deletions;
    for (auto it = since.movements.begin(); it != since.movements.end(); ++it) {
        const auto current = now.constFind(it.key());
        if (current != now.end())
            continue;
        // Removed since: by a deletion, or folded away by a year-end closing.
        removed = true;
        if (!isClosed(closed, it->date))
            moved[stockKey(it->goodsId, it->warehouse)] -= it->quantity;
    }
    for (auto it = now.begin(); it != now.end(); ++it) {
        const QString key = stockKey(it->goodsId, it->warehouse);
        const auto before = since.movements.constFind(it.key());
        moved[key] += it->quantity - (before == since.movements.end() ? Quantity() : before->quantity);
        if (before != since.movements.end())
            continue;
        const qint64 id = it.key().section(u':', 1).toLongLong();
        if (it->cost == Movement::OwnCost)
            ownCost.insert(key);
        else if (it->cost == Movement::Transfer && it->quantity > Quantity())
            transfersIn[key].append({id, *it});
        else if (it->cost == Movement::Receipt || it->cost == Movement::Return)
            costLines[key].append({id, *it});
    }
    // Goods a transfer brought in came at the cost of the row they left. That
    // cost is known when the row's own cost has not moved since the snapshot:
    // it is the cost it had then. Otherwise the row they reached is left
    // unchecked.
    QSet<QString> unknownCost;
    QList<std::pair<QString, std::pair<qint64, Movement>>> transferReceipts;
    for (auto it = transfersIn.begin(); it != transfersIn.end(); ++it) {
        for (auto [id, m] : std::as_const(it.value())) {
            const QString from = stockKey(m.goodsId, m.otherWarehouse);
            if (costLines.contains(from) || transfersIn.contains(from) || ownCost.contains(from)
                || !since.stock.contains(from)) {
                unknownCost.insert(it.key());
                continue;
            }
            m.cost = Movement::Receipt;
            m.amount = m.quantity * since.stock.value(from).cost;
            transferReceipts.append({it.key(), {id, m}});
        }
    }
    for (const auto &[key, line] : std::as_const(transferReceipts))
        costLines[key].append(line);

    QStringList keys = stock.keys() + since.stock.keys();
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const QString &key : keys) {
        const Snapshot::Row before = since.stock.value(key);
        const auto row = stock.constFind(key);
        const Snapshot::Row after = row == stock.end() ? Snapshot::Row{} : *row;
        compare(found, QStringLiteral("kc"), key, QStringLiteral("sl"), after.quantity,
                before.quantity + moved.value(key));
        if (removed || ownCost.contains(key) || unknownCost.contains(key) || row == stock.end())
            continue;
        const bool existed = since.stock.contains(key);
        QList<std::pair<qint64, Movement>> lines = costLines.value(key);
        if (!existed && lines.isEmpty())
            continue; // a row made by a move takes a cost from elsewhere
        // Receipts first, then returns, each in line order: the order within
        // one document.
        std::sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) {
            return std::pair(a.second.cost, a.first) < std::pair(b.second.cost, b.first);
        });
        Quantity quantity = before.quantity;
        Money cost = before.cost;
        for (const auto &[id, m] : lines) {
            if (m.cost == Movement::Receipt) {
                cost = StockRows::receiptCost(quantity, cost, m.quantity, m.amount);
            } else if (!existed && quantity.isZero()) {
                cost = after.cost; // a missing row takes the goods' purchase price
            } else {
                cost = StockRows::returnCost(quantity, cost, -m.quantity, m.amount);
            }
            quantity += m.quantity;
        }
        compare(found, QStringLiteral("kc"), key, QStringLiteral("cbj"), after.cost, cost);
    }
}

// The balances against the balances then moved by the journal rows since;
// rows of closed years are left out on both sides.
void compareAccountsSince(Database &db, QList<Difference> &found, const Snapshot &since,
                          const QList<std::pair<QString, QString>> &closed)
{
    const QHash<QString, Money> accounts = readAccounts(db);
    const QHash<QString, QMap<QString, Money>> journal = readJournal(db);
    const auto open = [&closed](const QMap<QString, Money> &days) {
        Money sum;
        for (auto it = days.begin(); it != days.end(); ++it) {
            if (!isClosed(closed, it.key()))
                sum += it.value();
        }
        return sum;
    };
    QStringList names = accounts.keys();
    std::sort(names.begin(), names.end());
    for (const QString &name : names)
        compare(found, QStringLiteral("yhzh"), name, QStringLiteral("zje"), accounts.value(name),
                since.accounts.value(name) + open(journal.value(name)) - open(since.journal.value(name)));
}

// The line journal against the saved lines of its four kinds, per document
// and goods: receipts and sales with their quantity, returns with it negated.
void compareLineJournal(Database &db, QList<Difference> &found)
{
    const QString lines = QStringLiteral(
        "SELECT 'cj' AS bz, l.jhid AS djh, l.spid AS spid, l.sl AS sl FROM jhsp l JOIN jhd h ON h.id = l.jhid "
        "UNION ALL SELECT 'ct', l.thid, l.spid, -l.sl FROM thsp l JOIN thd h ON h.id = l.thid "
        "UNION ALL SELECT 'xs', l.xsid, l.spid, l.sl FROM lsxssp l JOIN lsxsd h ON h.id = l.xsid WHERE %1 "
        "UNION ALL SELECT 'xt', l.xsid, l.spid, -l.sl FROM xsthsp l JOIN xsthd h ON h.id = l.xsid")
                              .arg(DocumentKinds::savedSaleCondition(QStringLiteral("h")));
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT x.bz, x.djh, x.spid, sum(x.j), sum(x.d) FROM ("
        "SELECT bz, djh, spid, sl AS j, 0 AS d FROM tempxsph WHERE bz IN ('cj', 'ct', 'xs', 'xt') "
        "UNION ALL SELECT d.bz, d.djh, d.spid, 0, d.sl FROM (%1) d) x "
        "GROUP BY x.bz, x.djh, x.spid ORDER BY x.bz, x.djh, x.spid").arg(lines));
    while (q.next())
        compare(found, QStringLiteral("tempxsph"),
                q.value(0).toString() + QLatin1Char('/') + q.value(1).toString() + QLatin1Char('/') + q.value(2).toString(),
                QStringLiteral("sl"), Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4)));
}

// The goods each supplier delivered against the receipts and purchase
// returns: their lines per supplier and goods.
void compareSupplierGoods(Database &db, QList<Difference> &found)
{
    QSqlQuery q = db.exec(SupplierGoods::differencesSql());
    while (q.next()) {
        const QString key = q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
        compare(found, QStringLiteral("ghssp"), key, QStringLiteral("jh"), Money::fromVariant(q.value(2)),
                Money::fromVariant(q.value(3)));
        compare(found, QStringLiteral("ghssp"), key, QStringLiteral("th"), Money::fromVariant(q.value(4)),
                Money::fromVariant(q.value(5)));
    }
}

// The day figures against the month figures, which every save writes
// together, and the quantities and the sales cost against the line journal.
// Over all days: a deletion books its figures on the day it is made.
void compareBusinessFigures(Database &db, QList<Difference> &found)
{
    const QStringList columns{QStringLiteral("cgsl"), QStringLiteral("cgje"), QStringLiteral("xssl"),
                              QStringLiteral("xsje"), QStringLiteral("xscb"), QStringLiteral("xslr")};
    QStringList sums;
    for (const QString &c : columns)
        sums << QStringLiteral("COALESCE(sum(%1), 0)").arg(c);
    // Each read whole before the next: a PostgreSQL connection holds one result.
    const auto sumsOf = [&db](const QString &sql, int count) {
        QList<Money> out;
        QSqlQuery q = db.exec(sql);
        if (q.next()) {
            for (int i = 0; i < count; ++i)
                out << Money::fromVariant(q.value(i));
        }
        return out;
    };
    const QList<Money> days = sumsOf(QStringLiteral("SELECT %1 FROM tempyyfx").arg(sums.join(u',')), columns.size());
    const QList<Money> months = sumsOf(QStringLiteral("SELECT %1 FROM kcjs").arg(sums.join(u',')), columns.size());
    const QList<Money> journal = sumsOf(QStringLiteral(
        "SELECT COALESCE(sum(CASE WHEN bz IN ('cj', 'ct') THEN sl ELSE 0 END), 0), "
        "COALESCE(sum(CASE WHEN bz IN ('xs', 'xt') THEN sl ELSE 0 END), 0), "
        "COALESCE(sum(CASE WHEN bz IN ('xs', 'xt') THEN zje - lr ELSE 0 END), 0) FROM tempxsph"), 3);
    if (days.size() != columns.size() || months.size() != columns.size() || journal.size() != 3)
        return;
    const QString all = QStringLiteral("all days");
    for (int i = 0; i < columns.size(); ++i)
        compare(found, QStringLiteral("tempyyfx"), all, columns[i], days[i], months[i]);
    compare(found, QStringLiteral("tempyyfx"), all, QStringLiteral("cgsl"), days[0], journal[0]);
    compare(found, QStringLiteral("tempyyfx"), all, QStringLiteral("xssl"), days[2], journal[1]);
    compare(found, QStringLiteral("tempyyfx"), all, QStringLiteral("xscb"), days[4], journal[2]);
}

// Every held sale stands over lines: a held header without any line is
// listed nowhere, can be neither resumed nor deleted, and keeps its number.
void compareHeldSales(Database &db, QList<Difference> &found)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT h.id FROM lsxsd h WHERE NOT (%1) "
                                         "AND NOT EXISTS (SELECT 1 FROM lsxssp l WHERE l.xsid = h.id) ORDER BY h.id")
                              .arg(DocumentKinds::savedSaleCondition(QStringLiteral("h"))));
    while (q.next())
        found << Difference{QStringLiteral("lsxsd"), q.value(0).toString(), QStringLiteral("lsxssp"),
                            QStringLiteral("held sale without lines"), QStringLiteral("no held sale")};
}

void compareAccounts(Database &db, QList<Difference> &found)
{
    QSqlQuery accounts = db.exec(QStringLiteral("SELECT y.kmmc, y.zje, (SELECT sum(x.je) FROM xjyh x WHERE x.kmmc = y.kmmc) "
                                                "FROM yhzh y ORDER BY y.id"));
    while (accounts.next())
        compare(found, QStringLiteral("yhzh"), accounts.value(0).toString(), QStringLiteral("zje"),
                Money::fromVariant(accounts.value(1)), Money::fromVariant(accounts.value(2)));
}

QList<Difference> common(Database &db, const QDate &day, bool accounts)
{
    QList<Difference> found;
    compareColumn(db, found, goodsTotalsColumn());
    compareColumn(db, found, soldQuantitiesColumn());
    compareColumn(db, found, PartnerBalances::balanceColumn(PartnerKind::Supplier));
    compareColumn(db, found, PartnerBalances::balanceColumn(PartnerKind::Customer));
    if (accounts)
        compareAccounts(db, found);

    const StockRows rows(db);
    QList<std::pair<int, WarehouseStock>> months;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ck, sl, zje FROM kcjs WHERE rq = ? ORDER BY ck"),
                          {MonthlyStock::month(day)});
    while (q.next())
        months.append({q.value(0).toInt(), {Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2))}});
    q.finish();
    for (const auto &[warehouse, stored] : months) {
        const WarehouseStock totals = rows.warehouseTotals(warehouse);
        const QString key = MonthlyStock::month(day) + QLatin1Char('/') + QString::number(warehouse);
        compare(found, QStringLiteral("kcjs"), key, QStringLiteral("sl"), stored.quantity, totals.quantity);
        compare(found, QStringLiteral("kcjs"), key, QStringLiteral("zje"), stored.value, totals.value);
    }
    compareLineJournal(db, found);
    compareSupplierGoods(db, found);
    compareBusinessFigures(db, found);
    compareHeldSales(db, found);
    return found;
}

} // namespace

QString Difference::toString() const
{
    return QStringLiteral("%1 %2 %3: stored %4, computed %5").arg(table, key, column, stored, computed);
}

Snapshot snapshot(Database &db)
{
    Snapshot s;
    s.stock = readStock(db);
    s.movements = readMovements(db);
    s.accounts = readAccounts(db);
    s.journal = readJournal(db);
    s.deletions = readDeletions(db);
    return s;
}

QList<Difference> differences(Database &db, const QDate &day)
{
    return common(db, day, true);
}

QList<Difference> differences(Database &db, const QDate &day, const Snapshot &since)
{
    const QList<std::pair<QString, QString>> closed = closedPeriods(db);
    // Before any closing the journal holds every movement of the balances.
    QList<Difference> found = common(db, day, closed.isEmpty());
    if (!closed.isEmpty())
        compareAccountsSince(db, found, since, closed);
    compareStockRows(db, found, since, closed);
    return found;
}

} // namespace lcjxc::ConsistencyCheck
