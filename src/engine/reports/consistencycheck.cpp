#include "consistencycheck.h"

#include "engine/accounts/documentdeletion.h"
#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/goodstotalsrebuild.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/soldquantities.h"
#include "engine/documents/suppliergoods.h"
#include "engine/inventory/splitbundlesave.h"
#include "engine/sales/lendingledger.h"
#include "engine/stock/stockrows.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <tuple>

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
// signed quantity, amount, price, date, cost rule, the warehouse a transfer
// moved the goods between, the document, the line, and a sale's reference).
// Pending lines and held sales have moved no stock row yet. A lending line
// moves what it took, each return of lent goods brings its quantity back,
// and a conversion's settlement row and sale cancel out.
QString movementsSql()
{
    const auto rule = [](Movement::Cost cost) { return QString::number(int(cost)); };
    const auto line = [](const char *ref, const char *table, const char *number, const char *header,
                         const char *warehouse, const char *sign, const char *amount, const char *price,
                         const char *date, const QString &cost, const QString &where = {}, const char *other = "0",
                         const char *reference = "''") {
        return QStringLiteral("SELECT '%1:' || CAST(l.id AS VARCHAR(20)), l.spid, h.%5, %6l.sl, %7, %8, h.%9, %10, "
                              "%12, h.id, l.id, %13 FROM %2 l JOIN %4 h ON h.id = l.%3%11")
            .arg(QLatin1String(ref), QLatin1String(table), QLatin1String(number), QLatin1String(header),
                 QLatin1String(warehouse), QLatin1String(sign), QLatin1String(amount), QLatin1String(price),
                 QLatin1String(date), cost, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                 QLatin1String(other), QLatin1String(reference));
    };
    const auto header = [](const char *ref, const char *table, const char *lines, const char *number,
                           const char *sign, const char *date, const QString &cost) {
        return QStringLiteral("SELECT '%1:' || h.id, h.spid, h.ck, %4h.sl, (SELECT COALESCE(SUM(p.zje), 0) FROM %3 p "
                              "WHERE p.%5 = h.id), 0, h.%6, %7, 0, h.id, 0, '' FROM %2 h")
            .arg(QLatin1String(ref), QLatin1String(table), QLatin1String(lines), QLatin1String(sign),
                 QLatin1String(number), QLatin1String(date), cost);
    };
    const QString keeps = rule(Movement::Keeps);
    const QString moved = rule(Movement::Transfer);
    const QStringList parts{
        line("jhsp", "jhsp", "jhid", "jhd", "ck", "", "l.zje", "l.dj", "jhrq", rule(Movement::Receipt)),
        line("thsp", "thsp", "thid", "thd", "ck", "-", "l.zje", "l.dj", "thrq", rule(Movement::Return)),
        line("lsxssp", "lsxssp", "xsid", "lsxsd", "ck", "-", "0", "0", "xsrq", keeps,
             DocumentKinds::savedSaleCondition(QStringLiteral("h")), "0", "h.bid"),
        line("xsthsp", "xsthsp", "xsid", "xsthd", "ck", "", "0", "0", "xsrq", keeps),
        line("dbsp-out", "dbsp", "dbid", "kcdbd", "dcck", "-", "0", "0", "dbrq", moved, {}, "h.drck"),
        line("dbsp-in", "dbsp", "dbid", "kcdbd", "drck", "", "0", "0", "dbrq", moved, {}, "h.dcck"),
        line("bssp", "bssp", "bsid", "bsd", "ck", "-", "0", "0", "bsrq", keeps),
        line("bysp", "bysp", "byid", "byd", "ck", "", "0", "0", "byrq", keeps),
        line("cfsp", "cfsp", "cfid", "cfd", "ck", "", "l.zje", "l.dj", "cfrq", rule(Movement::SplitPart)),
        line("kbsp", "kbsp", "kbid", "kbd", "ck", "-", "l.zje", "l.dj", "kbrq", rule(Movement::BundlePart)),
        header("cfd", "cfd", "cfsp", "cfid", "-", "cfrq", rule(Movement::Split)),
        header("kbd", "kbd", "kbsp", "kbid", "", "kbrq", rule(Movement::Bundle)),
        QStringLiteral("SELECT 'jhgl:' || CAST(l.id AS VARCHAR(20)), l.spid, l.ckid, -%1, 0, 0, l.rq, %2, 0, l.jhid, "
                       "l.id, '' FROM jhgl l WHERE l.jh = 'j'")
            .arg(LendingLedger::takenSql(QStringLiteral("l")), rule(Movement::Lending)),
        QStringLiteral("SELECT 'jhgl:' || CAST(l.id AS VARCHAR(20)), l.spid, l.ckid, -l.sl, 0, 0, l.rq, "
                       "CASE WHEN l.bz LIKE %1 THEN %2 ELSE %3 END, 0, l.jhid, l.id, '' FROM jhgl l WHERE l.jh = 'h'")
            .arg(LendingLedger::conversionRemarkPattern(), rule(Movement::Conversion), rule(Movement::Lending)),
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
        m.price = Money::fromVariant(q.value(5));
        m.date = q.value(6).toString();
        m.cost = Movement::Cost(q.value(7).toInt());
        m.otherWarehouse = q.value(8).toInt();
        m.number = q.value(9).toString().trimmed();
        m.line = q.value(10).toLongLong();
        // A sale that converts a lending names it as its reference; its
        // goods left with the lending.
        if (m.cost == Movement::Keeps && DocumentNumbering::hasLendingForm(q.value(11).toString()))
            m.cost = Movement::Conversion;
        out.insert(q.value(0).toString(), m);
    }
    return out;
}

// Where a document's save stands among the saves: the place of its entry in
// the operation log, and the operator who saved it.
struct SavePlace
{
    qint64 place = 0;
    QString operatorName;
};

// The saves the operation log records ("增加进货单CJ…,共2种商品"), by number.
// The log is written inside each save's transaction, so its order is the
// order of the saves: on SQLite the order the rows were written, one writer
// at a time; on PostgreSQL the order of the transactions that wrote them,
// which is the order of the saves of one workstation, but not always of
// saves from several at once.
QHash<QString, SavePlace> readSavePlaces(Database &db)
{
    static const QRegularExpression saved(QStringLiteral("([A-Z]{2}[0-9]{6}.{2}[0-9]{4}),共[0-9]+种商品$"));
    const QString place = db.isPostgres() ? QStringLiteral("-age(xmin)") : QStringLiteral("rowid");
    QHash<QString, SavePlace> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1, czy, nr FROM rz WHERE nr LIKE '%种商品'").arg(place));
    while (q.next()) {
        const QRegularExpressionMatch match = saved.match(q.value(2).toString());
        if (!match.hasMatch())
            continue;
        const SavePlace p{q.value(0).toLongLong(), q.value(1).toString()};
        const auto found = out.constFind(match.captured(1));
        if (found == out.constEnd() || found->place > p.place)
            out.insert(match.captured(1), p);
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

// The stock rows' costs replayed over the movements since a snapshot, in
// the order they were saved, by the rules of the saves that made them. A
// cost that cannot be told (a row made at the goods' purchase price of the
// day, a row moved by a save whose place is unknown) is nothing, and so is
// every cost taken from it.
class CostReplay
{
public:
    // `byOneWorkstation`: the save order is known only among the saves of
    // one workstation, told apart by their operator.
    CostReplay(const QHash<QString, Snapshot::Row> &since, bool byOneWorkstation)
        : m_byOneWorkstation(byOneWorkstation)
    {
        for (auto it = since.begin(); it != since.end(); ++it)
            m_rows.insert(it.key(), Row{true, it->quantity, it->cost, {}, false});
    }

    // A row moved at an unknown place among the saves.
    void untold(const QString &key) { m_rows[key].untold = true; }

    void apply(const Movement &m, const QString &operatorName)
    {
        const QString key = stockKey(m.goodsId, m.warehouse);
        Row &row = m_rows[key];
        if (m_byOneWorkstation && !row.operatorName.isEmpty() && row.operatorName != operatorName)
            row.untold = true;
        row.operatorName = operatorName;
        const Row before = row;
        row.cost = costAfter(m, before);
        row.quantity = before.quantity + m.quantity;
        row.exists = true;
    }

    std::optional<Money> cost(const QString &key) const
    {
        const auto found = m_rows.constFind(key);
        return found == m_rows.constEnd() ? std::nullopt : known(*found);
    }

private:
    struct Row
    {
        bool exists = false;
        Quantity quantity;
        std::optional<Money> cost;
        QString operatorName; // of the last save that moved it
        bool untold = false;
    };

    static std::optional<Money> known(const Row &row)
    {
        return row.exists && !row.untold ? row.cost : std::nullopt;
    }

    // The cost by `rule` of the row as it was; `needsCost` whether the rule
    // reads that cost (it does not for goods meeting no stock).
    template<typename Rule>
    static std::optional<Money> from(const Row &before, bool needsCost, Rule rule)
    {
        if (needsCost && !before.cost)
            return std::nullopt;
        return rule(before.cost.value_or(Money()));
    }

    static std::optional<SplitBundleSave::StockFigures> figures(const Row &before, Money cost)
    {
        using Figures = SplitBundleSave::StockFigures;
        return before.exists ? std::optional<Figures>(Figures{before.quantity, cost}) : std::nullopt;
    }

    std::optional<Money> costAfter(const Movement &m, const Row &before) const
    {
        const Quantity q = m.quantity;
        switch (m.cost) {
        case Movement::Keeps:
            return before.exists ? before.cost : std::nullopt;
        case Movement::Lending:
            return before.exists ? before.cost : Money();
        case Movement::Receipt:
            if (!before.exists)
                return m.price;
            return from(before, StockRows::hasStockToAverage(before.quantity),
                        [&](Money c) { return StockRows::receiptCost(before.quantity, c, q, m.amount); });
        case Movement::Return:
            if (!before.exists)
                return std::nullopt;
            return from(before, !StockRows::takenBeyondStock(before.quantity, -q),
                        [&](Money c) { return StockRows::returnCost(before.quantity, c, -q, m.amount); });
        case Movement::Transfer: {
            const auto other = m_rows.constFind(stockKey(m.goodsId, m.otherWarehouse));
            const std::optional<Money> otherCost = other == m_rows.constEnd() ? std::nullopt : known(*other);
            if (q.isNegative()) // leaving: a missing row takes the other side's cost
                return before.exists ? before.cost : otherCost;
            if (!otherCost)
                return std::nullopt;
            if (!before.exists)
                return otherCost;
            return from(before, StockRows::hasStockToAverage(before.quantity),
                        [&](Money c) { return StockRows::takeInCost(before.quantity, c, q, *otherCost); });
        }
        case Movement::Split:
        case Movement::Bundle: {
            const SplitBundleKind kind = m.cost == Movement::Split ? SplitBundleKind::Split : SplitBundleKind::Bundle;
            return from(before, before.exists, [&](Money c) {
                return SplitBundleSave::mainRowAfter(kind, figures(before, c), q.abs(), m.amount).cost;
            });
        }
        case Movement::SplitPart:
        case Movement::BundlePart: {
            const SplitBundleKind kind =
                m.cost == Movement::SplitPart ? SplitBundleKind::Split : SplitBundleKind::Bundle;
            return from(before, before.exists, [&](Money c) {
                return SplitBundleSave::lineRowAfter(kind, figures(before, c), q.abs(), m.price, m.amount).cost;
            });
        }
        case Movement::Conversion:
            break;
        }
        return before.cost;
    }

    QHash<QString, Row> m_rows;
    bool m_byOneWorkstation = false;
};

// Every stock row against its quantity in `since` moved by the lines written,
// changed or removed since; its cost against the replay of the movements
// since, when no saved line was removed and no document deleted meanwhile.
void compareStockRows(Database &db, QList<Difference> &found, const Snapshot &since,
                      const QList<std::pair<QString, QString>> &closed)
{
    const QHash<QString, Snapshot::Row> stock = readStock(db);
    const QHash<QString, Movement> now = readMovements(db);
    const QHash<QString, SavePlace> places = readSavePlaces(db);
    QHash<QString, Quantity> moved;
    CostReplay replay(since.stock, db.isPostgres());
    // The movements since, in the order of their saves; within one save in
    // the order of its lines, a transfer's goods leaving before they arrive.
    struct Step
    {
        qint64 place;
        qint64 line;
        bool arriving;
        const Movement *movement;
        const QString *operatorName;
    };
    QList<Step> steps;
    bool removed = readDeletions(db) != since.deletions;
    for (auto it = since.movements.begin(); it != since.movements.end(); ++it) {
        if (now.contains(it.key()))
            continue;
        // Removed since: by a deletion, or folded away by a year-end closing.
        removed = true;
        if (!isClosed(closed, it->date))
            moved[stockKey(it->goodsId, it->warehouse)] -= it->quantity;
    }
    for (auto it = now.begin(); it != now.end(); ++it) {
        const QString key = stockKey(it->goodsId, it->warehouse);
        const auto before = since.movements.constFind(it.key());
        const Quantity change = it->quantity - (before == since.movements.end() ? Quantity() : before->quantity);
        moved[key] += change;
        if (before != since.movements.end()) {
            if (!change.isZero())
                replay.untold(key); // a line changed at no known place
            continue;
        }
        if (it->cost == Movement::Conversion)
            continue;
        const auto place = places.constFind(it->number);
        if (place == places.constEnd()) {
            replay.untold(key);
            continue;
        }
        steps.append({place->place, it->line, it->cost == Movement::Transfer && it->quantity > Quantity(), &*it,
                      &place->operatorName});
    }
    std::sort(steps.begin(), steps.end(), [](const Step &a, const Step &b) {
        return std::tuple(a.place, a.line, a.arriving) < std::tuple(b.place, b.line, b.arriving);
    });
    for (const Step &step : std::as_const(steps))
        replay.apply(*step.movement, *step.operatorName);

    QStringList keys = stock.keys() + since.stock.keys();
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const QString &key : keys) {
        const Snapshot::Row before = since.stock.value(key);
        const auto row = stock.constFind(key);
        const Snapshot::Row after = row == stock.end() ? Snapshot::Row{} : *row;
        compare(found, QStringLiteral("kc"), key, QStringLiteral("sl"), after.quantity,
                before.quantity + moved.value(key));
        const std::optional<Money> cost = replay.cost(key);
        if (removed || row == stock.end() || !cost)
            continue;
        compare(found, QStringLiteral("kc"), key, QStringLiteral("cbj"), after.cost, *cost);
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
