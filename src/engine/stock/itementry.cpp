/*
 * Holds the item dialog's rules as plain functions over the database, together with the history
 * queries its pickers show. readQuantity works on the text alone. checkStock reads the goods total
 * through GoodsTotals and the switch in xtcs. purchasePrice and the history functions read one
 * table or a header–line join. The four history functions share one row reader, so every query
 * selects id, date, number, price, quantity and amount in that order.
 */
#include "itementry.h"

#include "engine/db/database.h"
#include "engine/stock/goodstotals.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace lcjxc {

namespace ItemEntry {

QuantityReading readQuantity(const QString &text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("0"))
        return {QuantityProblem::Zero, {}};
    if (t.isEmpty())
        return {QuantityProblem::Empty, {}};
    // Accepts an optional sign with digits and an optional point, or a fraction that starts at the
    // point: "-3", "1." and ".5" pass, "1e3" and "1,5" do not, so Money::parse never sees other
    // forms.
    static const QRegularExpression plainNumber(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const std::optional<Money> value = plainNumber.match(t).hasMatch() ? Money::parse(t) : std::nullopt;
    if (!value)
        return {QuantityProblem::NotNumber, {}};
    if (value->isZero())
        return {QuantityProblem::Zero, {}};
    return {QuantityProblem::None, *value};
}

StockVerdict checkStock(Database &db, StockCheck check, const QString &goodsId, Quantity quantity)
{
    if (check == StockCheck::None)
        return {};
    // Goods that are gone read as a total of 0, so any positive quantity of them falls short.
    const Quantity total = GoodsTotals::of(db, goodsId.trimmed());
    // There is a shortage only when the result is negative: a total of 5 and a quantity of 5 leave
    // 0 and pass; a quantity of 6 leaves -1 and reaches the switch.
    if (!(total - quantity).isNegative())
        return {};
    const bool mayGoOn = db.scalar(QStringLiteral("SELECT xs FROM xtcs")).toBool();
    const bool sale = check == StockCheck::Sale;
    if (mayGoOn)
        return {StockVerdict::Ask, sale ? QStringLiteral("库存数量小于销售数量，继续销售吗！")
                                        : QStringLiteral("库存数量小于借货数量，继续借货吗？")};
    return {StockVerdict::Refuse, sale ? QStringLiteral("库存数量小于销售数量，不能销售！")
                                       : QStringLiteral("库存数量小于借货数量，不能借货！")};
}

std::optional<Money> purchasePrice(Database &db, const QString &goodsId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT jj FROM spxx WHERE id = ?"), {goodsId.trimmed()});
    if (!q.next())
        return std::nullopt;
    return Money::fromVariant(q.value(0));
}

Quantity historyQuantity(Quantity quantity)
{
    // A return row's -3.6 becomes 4.
    return quantity.rounded(0).abs();
}

} // namespace ItemEntry

namespace ItemHistory {

namespace {

QList<ItemHistoryRow> read(Database &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = db.exec(sql, params);
    QList<ItemHistoryRow> out;
    while (q.next()) {
        ItemHistoryRow r;
        r.id = q.value(0).toLongLong();
        r.date = q.value(1).toString();
        r.number = q.value(2).toString();
        r.price = Money::fromVariant(q.value(3));
        r.quantity = Money::fromVariant(q.value(4));
        r.amount = Money::fromVariant(q.value(5));
        out << r;
    }
    return out;
}

const QString Receipts = QStringLiteral("SELECT l.id, h.jhrq, l.jhid, l.dj, l.sl, l.zje FROM jhd h, jhsp l "
                                        "WHERE h.id = l.jhid AND h.ghs = ? AND l.spid = ?");
// Quantity and total are negated here so that returns show as negative rows beside the receipts.
const QString Returns = QStringLiteral("SELECT l.id, h.thrq, l.thid, l.dj, -l.sl, -l.zje FROM thd h, thsp l "
                                       "WHERE h.id = l.thid AND h.ghs = ? AND l.spid = ?");
const QString Sales = QStringLiteral("SELECT l.id, h.xsrq, l.xsid, l.dj, l.sl, l.zhje FROM lsxsd h, lsxssp l "
                                     "WHERE h.id = l.xsid AND h.kh = ? AND l.spid = ?");
const QString CustomerReturns = QStringLiteral("SELECT l.id, h.xsrq, l.xsid, l.dj, -l.sl, -l.zhje FROM xsthd h, xsthsp l "
                                               "WHERE h.id = l.xsid AND h.kh = ? AND l.spid = ?");
// Applies to the whole UNION ALL: newest date first, since the "yyyy-MM-dd" texts sort by date,
// with ties ordered by line id ascending.
const QString Order = QStringLiteral(" ORDER BY 2 DESC, 1");

} // namespace

QList<ItemHistoryRow> supplierReceipts(Database &db, int supplierId, const QString &goodsId)
{
    return read(db, Receipts + Order, {supplierId, goodsId.trimmed()});
}

QList<ItemHistoryRow> supplierReceiptsAndReturns(Database &db, int supplierId, const QString &goodsId)
{
    // Each half of the union has its own two placeholders, so supplier and goods are bound twice,
    // in that order.
    return read(db, Receipts + QStringLiteral(" UNION ALL ") + Returns + Order,
                {supplierId, goodsId.trimmed(), supplierId, goodsId.trimmed()});
}

QList<ItemHistoryRow> customerSales(Database &db, int customerId, const QString &goodsId)
{
    return read(db, Sales + Order, {customerId, goodsId.trimmed()});
}

QList<ItemHistoryRow> customerSalesAndReturns(Database &db, int customerId, const QString &goodsId)
{
    return read(db, Sales + QStringLiteral(" UNION ALL ") + CustomerReturns + Order,
                {customerId, goodsId.trimmed(), customerId, goodsId.trimmed()});
}

} // namespace ItemHistory
} // namespace lcjxc
