#include "stockmovements.h"

#include "engine/db/database.h"
#include "engine/documents/documentkind.h"
#include "engine/sales/lendingledger.h"

#include <QList>

namespace lcjxc::StockMovements {

namespace {

QString dayText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// One kind of line that moves a goods' stock. Every text is fixed SQL over
// the lines `l` (where the kind has lines), the header `h` and the partner
// `p`; the header's handler `y` and warehouse `c` are joined by the builder.
struct Part
{
    const char *from;        // the lines joined to their header, or the header alone
    const char *date;        // the header's date column
    const char *goods;       // the goods column the list is of
    const char *sm;          // the description
    const char *partnerJoin; // the trade documents' partner
    const char *gk;
    const char *js;
    const char *cs;
    const char *dj;
    const char *zje;
    const char *czy;
    bool sale = false; // only saved sales, never a held one
};

const char *const Supplier = " JOIN ghsxx p ON p.id = h.ghs";
const char *const Customer = " JOIN khxx p ON p.id = h.kh";

const Part Receipt{"jhsp l JOIN jhd h ON h.id = l.jhid", "jhrq", "l.spid", "'采购进货'", Supplier, "p.ghsmc",
                   "l.sl", "0", "l.dj", "l.zje", "l.czy"};
const Part Return{"thsp l JOIN thd h ON h.id = l.thid", "thrq", "l.spid", "'采购退货'", Supplier, "p.ghsmc",
                  "0", "l.sl", "l.dj", "l.zje", "l.czy"};
const Part Sale{"lsxssp l JOIN lsxsd h ON h.id = l.xsid", "xsrq", "l.spid", "'商品销售'", Customer, "p.khmc",
                "0", "l.sl", "l.dj", "l.zje", "l.czy", true};
const Part CustomerReturn{"xsthsp l JOIN xsthd h ON h.id = l.xsid", "xsrq", "l.spid", "'销售退货'", Customer,
                          "p.khmc", "l.sl", "0", "l.dj", "l.zje", "l.czy"};
const Part Loss{"bssp l JOIN bsd h ON h.id = l.bsid", "bsrq", "l.spid", "'报损:' || COALESCE(l.bz, '')", "", "''",
                "0", "l.sl", "l.dj", "l.zje", "l.czy"};
const Part Surplus{"bysp l JOIN byd h ON h.id = l.byid", "byrq", "l.spid", "'损溢:' || COALESCE(l.bz, '')", "",
                   "''", "l.sl", "0", "l.dj", "l.zje", "l.czy"};
const Part SplitMain{"cfd h", "cfrq", "h.spid", "'拆分减少'", "", "''", "0", "h.sl", "h.cbj", "h.cbj * h.sl", "h.czy"};
const Part BundleMain{"kbd h", "kbrq", "h.spid", "'捆绑增加'", "", "''", "h.sl", "0", "h.cbj", "h.sl * h.cbj", "h.czy"};
const Part SplitParts{"cfsp l JOIN cfd h ON h.id = l.cfid", "cfrq", "l.spid", "'拆分增加'", "", "''", "l.sl", "0",
                      "l.dj", "l.zje", "h.czy"};
const Part BundleParts{"kbsp l JOIN kbd h ON h.id = l.kbid", "kbrq", "l.spid", "'捆绑减少'", "", "''", "0", "l.sl",
                       "l.dj", "l.zje", "h.czy"};

// The goods, the period and the warehouse of a list, bound part by part.
struct Conditions
{
    QString goodsId;
    QString from;
    QString to;
    std::optional<QString> warehouse;
};

QString select(const Part &p, const Conditions &c, QVariantList &params)
{
    QString sql = QStringLiteral("SELECT h.%1 AS rq, h.id AS id, %2 AS sm, %3 AS gk, %4 AS js, %5 AS cs, %6 AS dj, "
                                 "%7 AS zje, c.ckmc AS ckmc, y.ygmc AS ygmc, %8 AS czy FROM %9")
                      .arg(QLatin1String(p.date), QString::fromUtf8(p.sm), QLatin1String(p.gk), QLatin1String(p.js),
                           QLatin1String(p.cs), QLatin1String(p.dj), QLatin1String(p.zje), QLatin1String(p.czy),
                           QLatin1String(p.from)) +
                  QLatin1String(p.partnerJoin) +
                  QStringLiteral(" JOIN ygxx y ON y.id = h.jbr JOIN ckxx c ON c.id = h.ck WHERE %1 = ? AND h.%2 "
                                 "BETWEEN ? AND ?")
                      .arg(QLatin1String(p.goods), QLatin1String(p.date));
    params << c.goodsId << c.from << c.to;
    if (c.warehouse) {
        sql += QStringLiteral(" AND c.ckmc = ?");
        params << *c.warehouse;
    }
    if (p.sale)
        sql += QStringLiteral(" AND ") + DocumentKinds::savedSaleCondition(QStringLiteral("h"));
    return sql;
}

// A transfer's lines: with every warehouse, one row with the quantity in
// and out under the source warehouse; with one warehouse, the side of the
// transfer that warehouse is on.
QString transfers(const Conditions &c, QVariantList &params)
{
    QString js = QStringLiteral("l.sl");
    QString cs = QStringLiteral("l.sl");
    QString ckmc = QStringLiteral("c.ckmc");
    if (c.warehouse) {
        js = QStringLiteral("CASE WHEN d.ckmc = ? THEN l.sl ELSE 0 END");
        cs = QStringLiteral("CASE WHEN c.ckmc = ? THEN l.sl ELSE 0 END");
        ckmc = QStringLiteral("CASE WHEN c.ckmc = ? THEN c.ckmc ELSE d.ckmc END");
        params << *c.warehouse << *c.warehouse << *c.warehouse;
    }
    QString sql = QStringLiteral("SELECT h.dbrq AS rq, h.id AS id, '从(' || COALESCE(c.ckmc, '') || ')调拔到(' || "
                                 "COALESCE(d.ckmc, '') || ')' AS sm, '' AS gk, %1 AS js, %2 AS cs, 0 AS dj, 0 AS zje, "
                                 "%3 AS ckmc, y.ygmc AS ygmc, l.czy AS czy FROM dbsp l JOIN kcdbd h ON h.id = l.dbid "
                                 "JOIN ygxx y ON y.id = h.jbr JOIN ckxx c ON c.id = h.dcck "
                                 "LEFT JOIN ckxx d ON d.id = h.drck WHERE l.spid = ? AND h.dbrq BETWEEN ? AND ?")
                      .arg(js, cs, ckmc);
    params << c.goodsId << c.from << c.to;
    if (c.warehouse) {
        sql += QStringLiteral(" AND (c.ckmc = ? OR d.ckmc = ?)");
        params << *c.warehouse << *c.warehouse;
    }
    return sql;
}

// Lending: each lending line ("客户借货") takes its goods out of its
// warehouse, each return ("借货还货") brings them back, and a conversion
// ("借货转销售") brings back what was still out to leave again with the sale
// it made, which is listed as a sale. A lending line shows what it took
// (LendingLedger::takenSql), so the list's in minus out follows the stock.
QString lendings(const Conditions &c, QVariantList &params)
{
    QString sql = QStringLiteral(
                      "SELECT h.rq AS rq, h.jhid AS id, CASE WHEN h.jh = 'j' THEN '客户借货' WHEN h.bz LIKE ? "
                      "THEN '借货转销售' ELSE '借货还货' END AS sm, p.khmc AS gk, "
                      "CASE WHEN h.jh = 'j' THEN 0 ELSE -h.sl END AS js, "
                      "CASE WHEN h.jh = 'j' THEN %1 ELSE 0 END AS cs, 0 AS dj, 0 AS zje, c.ckmc AS ckmc, "
                      "y.ygmc AS ygmc, h.czy AS czy FROM jhgl h "
                      "JOIN khxx p ON p.id = h.khid JOIN ygxx y ON y.id = h.jbr JOIN ckxx c ON c.id = h.ckid "
                      "WHERE h.jh IN ('j', 'h') AND h.spid = ? AND h.rq BETWEEN ? AND ?")
                      .arg(LendingLedger::takenSql(QStringLiteral("h")));
    params << QStringLiteral("%") + LendingLedger::conversionRemark() << c.goodsId << c.from << c.to;
    if (c.warehouse) {
        sql += QStringLiteral(" AND c.ckmc = ?");
        params << *c.warehouse;
    }
    return sql;
}

// The parts of a kind filter, with the filter's own texts.
QList<Part> partsOf(StockDetailKinds kinds)
{
    Part sale = Sale;
    sale.sm = "'零售销售'";
    Part loss = Loss;
    loss.dj = loss.zje = "0";
    Part surplus = Surplus;
    surplus.dj = surplus.zje = "0";
    switch (kinds) {
    case StockDetailKinds::All:
        return {Receipt, Return, Sale, CustomerReturn, Loss, Surplus, SplitMain, BundleMain, SplitParts, BundleParts};
    case StockDetailKinds::PurchaseReceipt:
        return {Receipt};
    case StockDetailKinds::PurchaseReturn:
        return {Return};
    case StockDetailKinds::Sale:
        return {sale};
    case StockDetailKinds::CustomerReturn:
        return {CustomerReturn};
    case StockDetailKinds::Transfer:
        return {};
    case StockDetailKinds::Loss:
        return {loss};
    case StockDetailKinds::Surplus:
        return {surplus};
    case StockDetailKinds::Split:
        return {SplitMain, SplitParts};
    case StockDetailKinds::Bundle:
        return {BundleMain, BundleParts};
    }
    return {};
}

QSqlQuery run(Database &db, const QStringList &selects, const QVariantList &params)
{
    return db.exec(selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY rq DESC, id DESC"), params);
}

} // namespace

QSqlQuery detail(Database &db, const QString &goodsId, const ListPeriod &period,
                 const std::optional<QString> &warehouseName, StockDetailKinds kinds)
{
    const Conditions c{goodsId.trimmed(), dayText(period.from), dayText(period.to), warehouseName};
    QStringList selects;
    QVariantList params;
    const QList<Part> parts = partsOf(kinds);
    // The transfers stand fifth, after the trade documents, as the full list has them.
    for (int i = 0; i < parts.size(); ++i) {
        if (kinds == StockDetailKinds::All && i == 4)
            selects << transfers(c, params);
        selects << select(parts.at(i), c, params);
    }
    if (kinds == StockDetailKinds::Transfer)
        selects << transfers(c, params);
    // Lending has no entry of its own in the kind filter: it shows with
    // every kind.
    if (kinds == StockDetailKinds::All)
        selects << lendings(c, params);
    return run(db, selects, params);
}

QSqlQuery tradeLines(Database &db, const QString &goodsId, const ListPeriod &period)
{
    const Conditions c{goodsId.trimmed(), dayText(period.from), dayText(period.to), std::nullopt};
    Part sale = Sale;
    sale.sm = "'零售销售'";
    QStringList selects;
    QVariantList params;
    for (Part p : {Receipt, Return, sale, CustomerReturn}) {
        p.dj = p.zje = "0";
        selects << select(p, c, params);
    }
    return run(db, selects, params);
}

SalesTotal goodsSales(Database &db, const QString &goodsId, const ListPeriod &period)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(zje), 0), COALESCE(SUM(lr), 0) FROM tempxsph "
                                         "WHERE spid = ? AND bz IN ('xs', 'xt') AND kdrq BETWEEN ? AND ?"),
                          {goodsId.trimmed(), dayText(period.from), dayText(period.to)});
    SalesTotal s;
    if (q.next() && q.value(0).toLongLong() > 0) {
        s.found = true;
        s.amount = Money::fromVariant(q.value(1));
        s.profit = Money::fromVariant(q.value(2));
    }
    return s;
}

} // namespace lcjxc::StockMovements
