/*
 * Each test starts from a fresh TestDb filled by StoredDocuments::write, whose warehouses,
 * supplier, customer, staff and goods are reused through m_f, plus a new category that init
 * assigns to every goods row so far; the goods helper defaults to it as well. Tests add goods,
 * stock rows and documents by raw SQL or through m_f, then read a report through its query or
 * paged list. bySpid and rowsOf turn the results into hashes keyed by field name, so checks name
 * columns instead of positions. Amounts are compared as Money parsed from text.
 */
#include "engine/db/database.h"
#include "engine/reports/stockalarm.h"
#include "engine/reports/stockcost.h"
#include "engine/reports/stocklist.h"
#include "engine/reports/stockmovements.h"
#include "engine/shell/context.h"
#include "shopday.h"
#include "storeddocuments.h"
#include "testdb.h"

#include <QSqlRecord>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The stock reports: the stock list per goods with its three ways of
// filling, the movement list of the goods journal, the stock detail of one
// goods, the monthly stock cost with its chart bars, and the stock alarm.
class TestStockReports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void stockFigures_data();
    void stockFigures();
    void goodsTextSearchesSixColumns();
    void goodsWithoutCategoryRow();
    void findComparesTheQuantity();
    void findWithSupplierTakesItsReceipts();
    void movementListPerJournalName();
    void detailTotalsByWarehouse_data();
    void detailTotalsByWarehouse();
    void heldSaleIsNoMovement();
    void lendingFollowsTheStock();
    void kindFiltersTexts();
    void salesTotalIgnoresWarehouse();
    void stockCostMonths();
    void alarmList();

private:
    Database &db() { return m_t->db(); }
    // Inserts one goods row with its total and minimum stock; a category of 0 takes the test's
    // category, and the total text goes through Money::of.
    void goods(const QString &id, const QString &name, const QString &unit, qint64 category = 0,
               const QString &total = QStringLiteral("0"), int minimum = 0)
    {
        db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, lbid, kc, zdkc) VALUES (?, ?, ?, ?, ?, ?)"),
                  {id, name, unit, category ? category : m_category, Money::of(total.toUtf8().constData()), minimum});
    }
    // Inserts one stock row of a goods in a warehouse with its quantity and cost and xssl 0.
    void stockRow(const QString &id, qint64 warehouse, const char *quantity, const char *cost)
    {
        db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES (?, ?, ?, ?, 0)"),
                  {id, warehouse, Money::of(quantity), Money::of(cost)});
    }
    // The rows of a list by goods id: field -> value.
    static QHash<QString, QVariantHash> bySpid(const ListRows &rows)
    {
        // A later row with the same spid replaces an earlier one, so this suits lists with one row
        // per goods.
        QHash<QString, QVariantHash> out;
        for (const QVariantList &r : rows.rows) {
            QVariantHash h;
            for (int i = 0; i < rows.fields.size(); ++i)
                h.insert(rows.fields.at(i), r.at(i));
            out.insert(h.value(QStringLiteral("spid")).toString(), h);
        }
        return out;
    }
    // Collects every row of a query, in query order, as field name to value.
    static QList<QVariantHash> rowsOf(QSqlQuery q)
    {
        QList<QVariantHash> out;
        while (q.next()) {
            QVariantHash h;
            for (int i = 0; i < q.record().count(); ++i)
                h.insert(q.record().fieldName(i), q.value(i));
            out << h;
        }
        return out;
    }
    // Adds up one field over all rows as Money; an empty list gives a default Money.
    static Money sum(const QList<QVariantHash> &rows, const char *field)
    {
        Money s;
        for (const QVariantHash &r : rows)
            s += Money::fromVariant(r.value(QString::fromLatin1(field)));
        return s;
    }
    // The period that every March fixture falls in.
    static ListPeriod march() { return {QDate(2024, 3, 1), QDate(2024, 3, 31)}; }
    // The detail fixture: goods A in March, receipt 10, return 2, sale 5 and
    // customer return 1 in W1, transfer of 5 from W1 to W2.
    void writeMovementsOfA();

    std::unique_ptr<TestDb> m_t;
    StoredDocuments m_f;
    qint64 m_category = 0;
};

void TestStockReports::init()
{
    m_t = std::make_unique<TestDb>();
    m_f = StoredDocuments::write(db());
    // The new category id is kept so goods() can default to it and a test can name the next id as
    // a category holding no goods.
    m_category = db().insert(QStringLiteral("INSERT INTO lb (parentid, name) VALUES (0, '食品')"));
    db().exec(QStringLiteral("UPDATE spxx SET lbid = ?"), {m_category});
}

void TestStockReports::cleanup() { m_t.reset(); }

void TestStockReports::stockFigures_data()
{
    QTest::addColumn<QStringList>("rows"); // warehouse:quantity@cost
    QTest::addColumn<int>("warehouse");    // 0: every warehouse
    QTest::addColumn<QString>("kcsl");
    QTest::addColumn<QString>("cb");
    QTest::addColumn<QString>("zcb");

    // Warehouse 1 holds −2 at 5 and warehouse 2 holds 5 at 8. Over both, the quantity is −2 + 5 =
    // 3, the value −10 + 40 = 30 and the cost 30 / 3 = 10, so the negative row takes part.
    // Warehouse 2 alone gives 5, 8 and 5 × 8 = 40.
    const QStringList mixed{"1:-2@5", "2:5@8"};
    QTest::newRow("negative row takes part, weighted by quantity") << mixed << 0 << "3" << "10" << "30";
    QTest::newRow("one warehouse alone") << mixed << 2 << "5" << "8" << "40";
    // When the quantities sum to 0 (2 − 2), cost and total cost are both 0, although the row
    // values 20 and −8 do not cancel.
    QTest::newRow("rows summing to 0: no cost") << QStringList{"1:2@10", "2:-2@4"} << 0 << "0" << "0" << "0";
}

void TestStockReports::stockFigures()
{
    QFETCH(QStringList, rows);
    QFETCH(int, warehouse);
    QFETCH(QString, kcsl);
    QFETCH(QString, cb);
    QFETCH(QString, zcb);
    goods(QStringLiteral("G"), QStringLiteral("商品G"), QStringLiteral("个"));
    // Index 0 is a placeholder so the data's warehouse numbers 1 and 2 index straight into the
    // fixture ids.
    const qint64 ids[] = {0, m_f.warehouse1, m_f.warehouse2};
    for (const QString &r : rows) {
        // Splits "1:-2@5" into "1", "-2" and "5".
        const QStringList parts = r.split(QRegularExpression(QStringLiteral("[:@]")));
        stockRow(QStringLiteral("G"), ids[parts.at(0).toInt()], parts.at(1).toUtf8().constData(),
                 parts.at(2).toUtf8().constData());
    }
    // Warehouse 0 in the data means no scope, so every warehouse counts.
    const std::optional<int> scope = warehouse ? std::optional<int>(int(ids[warehouse])) : std::nullopt;
    // The full list and the filtered list with category 0 and no text must give the same figures,
    // and each list's zcb total must equal the one goods row's zcb.
    for (const PagedQuery &q : {StockList::full(db(), scope), StockList::filtered(db(), scope, 0, QString())}) {
        const QVariantHash g = bySpid(q.all(db())).value(QStringLiteral("G"));
        QCOMPARE(Money::fromVariant(g.value("kcsl")), Money::of(kcsl.toLatin1().constData()));
        QCOMPARE(Money::fromVariant(g.value("cb")), Money::of(cb.toLatin1().constData()));
        QCOMPARE(Money::fromVariant(g.value("zcb")), Money::of(zcb.toLatin1().constData()));
        QCOMPARE(q.totals(db()).sum("zcb"), Money::of(zcb.toLatin1().constData()));
    }
}

void TestStockReports::goodsTextSearchesSixColumns()
{
    goods(QStringLiteral("C1"), QStringLiteral("饼干"), QStringLiteral("盒"));
    goods(QStringLiteral("C2"), QStringLiteral("糖果"), QStringLiteral("盒"));
    goods(QStringLiteral("C3"), QStringLiteral("面包"), QStringLiteral("个"));
    for (const char *id : {"C1", "C2", "C3"})
        stockRow(QString::fromLatin1(id), m_f.warehouse1, "1", "1");
    // The text has spaces around it and still matches the unit of C1 and C2 but not C3.
    const auto listed = bySpid(StockList::filtered(db(), std::nullopt, 0, QStringLiteral(" 盒 ")).all(db()));
    QCOMPARE(QSet<QString>(listed.keyBegin(), listed.keyEnd()), (QSet<QString>{"C1", "C2"}));
}

void TestStockReports::goodsWithoutCategoryRow()
{
    // 999 names no lb row.
    goods(QStringLiteral("N"), QStringLiteral("无类"), QStringLiteral("个"), 999);
    goods(QStringLiteral("K"), QStringLiteral("有类"), QStringLiteral("个"));
    stockRow(QStringLiteral("N"), m_f.warehouse1, "1", "1");
    stockRow(QStringLiteral("K"), m_f.warehouse1, "1", "1");
    // The filtered list leaves out goods whose category row does not exist, and filtering by a
    // category id that has no goods leaves K out too; the full list and found with an empty Find
    // still show N.
    QVERIFY(!bySpid(StockList::filtered(db(), std::nullopt, 0, {}).all(db())).contains(QStringLiteral("N")));
    QVERIFY(bySpid(StockList::filtered(db(), std::nullopt, 0, {}).all(db())).contains(QStringLiteral("K")));
    QVERIFY(!bySpid(StockList::filtered(db(), std::nullopt, int(m_category) + 1, {}).all(db())).contains("K"));
    QVERIFY(bySpid(StockList::full(db()).all(db())).contains(QStringLiteral("N")));
    QVERIFY(bySpid(StockList::found(db(), {}).all(db())).contains(QStringLiteral("N")));
}

void TestStockReports::findComparesTheQuantity()
{
    goods(QStringLiteral("Z"), QStringLiteral("零"), QStringLiteral("个"));
    goods(QStringLiteral("M"), QStringLiteral("负"), QStringLiteral("个"));
    goods(QStringLiteral("P"), QStringLiteral("正"), QStringLiteral("个"));
    // Quantities 0, −1.5 and 2, compared against the number 0.
    stockRow(QStringLiteral("Z"), m_f.warehouse1, "0", "1");
    stockRow(QStringLiteral("M"), m_f.warehouse1, "-1.5", "1");
    stockRow(QStringLiteral("P"), m_f.warehouse1, "2", "1");
    StockList::Find find;
    find.comparison = StockList::comparisonOf(QStringLiteral("<="));
    find.quantity = Money();
    // "<=" 0 takes 0 and −1.5; "<>" 0 below takes −1.5 and 2.
    auto listed = bySpid(StockList::found(db(), find).all(db()));
    QCOMPARE(QSet<QString>(listed.keyBegin(), listed.keyEnd()), (QSet<QString>{"Z", "M"}));
    find.comparison = StockList::comparisonOf(QStringLiteral("<>"));
    listed = bySpid(StockList::found(db(), find).all(db()));
    QCOMPARE(QSet<QString>(listed.keyBegin(), listed.keyEnd()), (QSet<QString>{"M", "P"}));
    find.comparison = std::nullopt; // the number alone is no condition
    QCOMPARE(StockList::found(db(), find).all(db()).rows.size(), 3);
    // comparisonOf gives no value for text that is not a known comparison.
    QVERIFY(!StockList::comparisonOf(QStringLiteral("; DROP")));
}

void TestStockReports::findWithSupplierTakesItsReceipts()
{
    const qint64 other = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc) VALUES ('别家')"));
    // The supplier's receipt brings A into warehouse 2, its return takes B out of warehouse 1, and
    // the other supplier's receipt brings O into warehouse 1.
    m_f.trade(QStringLiteral("CJ240301010001"), m_f.supplier, m_f.warehouse2, QStringLiteral("2024-03-01"),
              Money::of("10"), Money(), {{QStringLiteral("A"), Money::of("1"), Money::of("10")}});
    m_f.trade(QStringLiteral("CT240302010001"), m_f.supplier, m_f.warehouse1, QStringLiteral("2024-03-02"),
              Money::of("-10"), Money(), {{QStringLiteral("B"), Money::of("1"), Money::of("10")}});
    goods(QStringLiteral("O"), QStringLiteral("别家货"), QStringLiteral("个"));
    m_f.trade(QStringLiteral("CJ240303010001"), other, m_f.warehouse1, QStringLiteral("2024-03-03"), Money::of("1"),
              Money(), {{QStringLiteral("O"), Money::of("1"), Money::of("1")}});
    stockRow(QStringLiteral("A"), m_f.warehouse1, "4", "2");
    stockRow(QStringLiteral("A"), m_f.warehouse2, "6", "3");
    stockRow(QStringLiteral("B"), m_f.warehouse1, "1", "1");
    stockRow(QStringLiteral("O"), m_f.warehouse1, "1", "1");
    // Only A is listed: the supplier's receipt counts although it went into warehouse 2, the
    // return of B does not count, and O came from the other supplier. The figures are A's
    // warehouse 1 row, 4 at 2, not the 6 at 3 of warehouse 2.
    StockList::Find find;
    find.warehouseId = int(m_f.warehouse1);
    find.supplierId = m_f.supplier;
    const auto listed = bySpid(StockList::found(db(), find).all(db()));
    QCOMPARE(listed.keys(), QStringList{"A"});
    QCOMPARE(Money::fromVariant(listed.value("A").value("kcsl")), Money::of("4"));
    QCOMPARE(Money::fromVariant(listed.value("A").value("cb")), Money::of("2"));
}

void TestStockReports::movementListPerJournalName()
{
    // The goods row's kc is what the list shows as stock, 7 here, whatever the journal rows add up
    // to.
    db().exec(QStringLiteral("UPDATE spxx SET kc = 7 WHERE id = 'A'"));
    const auto journal = [&](const char *name, const char *date, int cg, int ct, int xs, int xt) {
        db().exec(QStringLiteral("INSERT INTO tempspbd (spid, spmc, cg, ct, xs, xt, czy, rq) "
                                 "VALUES ('A', ?, ?, ?, ?, ?, 'admin', ?)"),
                  {QString::fromUtf8(name), cg, ct, xs, xt, QString::fromLatin1(date)});
    };
    // Under the old name: bought 10, returned 2, sold 3. Under the new name in March: sold 4,
    // customers returned 1. The April row falls outside the period.
    journal("旧名", "2024-03-01", 10, 0, 0, 0);
    journal("旧名", "2024-03-02", 0, 2, 3, 0);
    journal("新名", "2024-03-31", 0, 0, 4, 1);
    journal("新名", "2024-04-01", 100, 0, 0, 0); // after the period
    // One row per journal name within the period.
    const ListRows rows = StockList::movements(db(), march(), QString()).all(db());
    QCOMPARE(rows.rows.size(), 2);
    const auto value = [&](int row, const char *field) {
        return Money::fromVariant(rows.rows.at(row).at(rows.fields.indexOf(QString::fromLatin1(field))));
    };
    QCOMPARE(rows.rows.at(0).at(rows.fields.indexOf("spmc")).toString(), QStringLiteral("新名"));
    // The new name's xj is sold minus returned, 4 − 1 = 3; the old name's cj is bought minus
    // returned, 10 − 2 = 8.
    QCOMPARE(value(0, "xj"), Money::of("3"));
    QCOMPARE(value(1, "cj"), Money::of("8"));
    QCOMPARE(value(1, "xs"), Money::of("3"));
    QCOMPARE(value(1, "kc"), Money::of("7"));
    // The text filters on the name.
    QCOMPARE(StockList::movements(db(), march(), QStringLiteral("新")).all(db()).rows.size(), 1);
}

void TestStockReports::writeMovementsOfA()
{
    using L = StoredDocuments::Line;
    // Receipt of 10 at 5 = 50, return of 2, sale of 5 at 10 and customer return of 1, all in
    // warehouse 1 from the 1st to the 4th, then the transfer of 5 on the 5th.
    m_f.trade(QStringLiteral("CJ240301010001"), m_f.supplier, m_f.warehouse1, QStringLiteral("2024-03-01"),
              Money::of("50"), Money(), {L{QStringLiteral("A"), Money::of("10"), Money::of("5")}});
    m_f.trade(QStringLiteral("CT240302010001"), m_f.supplier, m_f.warehouse1, QStringLiteral("2024-03-02"),
              Money::of("-10"), Money(), {L{QStringLiteral("A"), Money::of("2"), Money::of("5")}});
    m_f.trade(QStringLiteral("XS240303010001"), m_f.customer, m_f.warehouse1, QStringLiteral("2024-03-03"),
              Money::of("50"), Money::of("50"), {L{QStringLiteral("A"), Money::of("5"), Money::of("10")}});
    m_f.trade(QStringLiteral("XT240304010001"), m_f.customer, m_f.warehouse1, QStringLiteral("2024-03-04"),
              Money::of("-10"), Money::of("-10"), {L{QStringLiteral("A"), Money::of("1"), Money::of("10")}});
    m_f.stock(QStringLiteral("DB240305010001"), m_f.warehouse1, m_f.warehouse2, QStringLiteral("2024-03-05"),
              {L{QStringLiteral("A"), Money::of("5"), Money()}});
}

void TestStockReports::detailTotalsByWarehouse_data()
{
    QTest::addColumn<QString>("warehouse"); // empty: every warehouse
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("transferIn");
    QTest::addColumn<QString>("transferOut");
    QTest::addColumn<QString>("transferWarehouse");

    // Every warehouse: in is 10 + 1 + 5 = 16 and out 2 + 5 + 5 = 12, the transfer counting both
    // ways and shown under the source warehouse. Warehouse 1 alone: in 11, out 12, the transfer
    // only out. Warehouse 2 alone: just the transfer, 5 in, shown under warehouse 2.
    QTest::newRow("every warehouse: the transfer in and out") << "" << 5 << "16" << "12" << "5" << "5" << "一号仓";
    QTest::newRow("source warehouse: the transfer out") << "一号仓" << 5 << "11" << "12" << "0" << "5" << "一号仓";
    QTest::newRow("destination warehouse: the transfer alone, in") << "二号仓" << 1 << "5" << "0" << "5" << "0"
                                                                  << "二号仓";
}

void TestStockReports::detailTotalsByWarehouse()
{
    QFETCH(QString, warehouse);
    QFETCH(int, rows);
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(QString, transferIn);
    QFETCH(QString, transferOut);
    QFETCH(QString, transferWarehouse);
    writeMovementsOfA();
    // An empty warehouse name in the data means no warehouse filter.
    const std::optional<QString> w = warehouse.isEmpty() ? std::nullopt : std::optional<QString>(warehouse);
    const QList<QVariantHash> list = rowsOf(StockMovements::detail(db(), QStringLiteral("A"), march(), w));
    QCOMPARE(list.size(), rows);
    QCOMPARE(sum(list, "js"), Money::of(in.toLatin1().constData()));
    QCOMPARE(sum(list, "cs"), Money::of(out.toLatin1().constData()));
    // Newest first: the transfer of the 5th leads.
    const QVariantHash transfer = list.first();
    QCOMPARE(transfer.value("id").toString(), QStringLiteral("DB240305010001"));
    QCOMPARE(transfer.value("sm").toString(), QStringLiteral("从(一号仓)调拔到(二号仓)"));
    QCOMPARE(Money::fromVariant(transfer.value("js")), Money::of(transferIn.toLatin1().constData()));
    QCOMPARE(Money::fromVariant(transfer.value("cs")), Money::of(transferOut.toLatin1().constData()));
    QCOMPARE(transfer.value("ckmc").toString(), transferWarehouse);
    QCOMPARE(transfer.value("gk").toString(), QString());
    // With all five rows they run newest first: transfer, customer return, sale, return, receipt;
    // the sale and the receipt carry the customer and supplier names, and the receipt its amount
    // 50.
    if (rows == 5) {
        QCOMPARE(list.at(1).value("sm").toString(), QStringLiteral("销售退货"));
        QCOMPARE(list.at(2).value("sm").toString(), QStringLiteral("商品销售"));
        QCOMPARE(list.at(2).value("gk").toString(), QStringLiteral("王五"));
        QCOMPARE(list.at(4).value("gk").toString(), QStringLiteral("汇林"));
        QCOMPARE(Money::fromVariant(list.at(4).value("zje")), Money::of("50"));
    }
}

// Goods A, 20 in the first warehouse: 7 lent and 3 lent again, 2 of the
// first lending returned, the second converted into a sale. The detail
// lists each step, every lending with what it took, and its in minus out
// follows the stock, in total and up to each step.
void TestStockReports::lendingFollowsTheStock()
{
    // A separate TestDb instead of m_t, because ShopDay works on it with its context's session;
    // the detail is read for today only.
    TestDb t;
    ShopDay day(t.db(), t.context().session());
    // Warehouse 1 quantity of A, read afresh at each call.
    const auto stock = [&] {
        return Money::fromVariant(
            t.db().scalar(QStringLiteral("SELECT sl FROM kc WHERE spid = 'A' AND ck = ?"), {day.w1()}));
    };
    const auto listed = [&](const std::optional<QString> &warehouse) {
        const QList<QVariantHash> rows =
            rowsOf(StockMovements::detail(t.db(), QStringLiteral("A"), {QDate::currentDate(), QDate::currentDate()},
                                          warehouse));
        return sum(rows, "js") - sum(rows, "cs");
    };
    // The stock before any lending; every check compares the change since then.
    const Quantity opening = stock();
    const qint64 first = day.lend({{QStringLiteral("A"), Money(7), {}}});
    QCOMPARE(listed(std::nullopt), stock() - opening);
    const qint64 second = day.lend({{QStringLiteral("A"), Money(3), {}}});
    // returnLending takes the lending id with its quantity 7 and the 2 returned.
    day.returnLending(first, Money(7), Money(2));
    QCOMPARE(listed(std::nullopt), stock() - opening);
    // The second lending's 3 are sold at 9 for 27; the stock stays where the lending left it, so
    // the net is −7 − 3 + 2 = −8.
    day.convertLending(second, Money(3), Money(9), Money(27));
    QCOMPARE(stock(), opening - Money(8));
    QCOMPARE(listed(std::nullopt), stock() - opening);
    // All of the movement is in warehouse 1; the second warehouse shows none.
    QCOMPARE(listed(QStringLiteral("一号仓")), stock() - opening);
    QCOMPARE(listed(QStringLiteral("二号仓")), Quantity());

    QStringList steps;
    for (const QVariantHash &row : rowsOf(StockMovements::detail(t.db(), QStringLiteral("A"),
                                                                 {QDate::currentDate(), QDate::currentDate()},
                                                                 std::nullopt))) {
        // Each step as the first two characters of its id, its text, in/out and the customer.
        steps << QStringLiteral("%1 %2 %3/%4 %5")
                     .arg(row.value("id").toString().left(2), row.value("sm").toString(),
                          Money::fromVariant(row.value("js")).toPlain(), Money::fromVariant(row.value("cs")).toPlain(),
                          row.value("gk").toString());
    }
    // Sorting makes the comparison independent of the order of same-day rows. The five steps sum
    // to in 3 + 2 = 5 and out 3 + 7 + 3 = 13, a net of −8; the conversion shows as 3 in and a sale
    // of 3 out.
    steps.sort();
    QCOMPARE(steps, (QStringList{QStringLiteral("HH 借货转销售 3/0 城东超市"), QStringLiteral("HH 借货还货 2/0 城东超市"),
                                 QStringLiteral("JH 客户借货 0/3 城东超市"), QStringLiteral("JH 客户借货 0/7 城东超市"),
                                 QStringLiteral("XS 商品销售 0/3 城东超市")}));
    // The other kinds alone leave lending out, as before.
    QCOMPARE(rowsOf(StockMovements::detail(t.db(), QStringLiteral("A"), {QDate::currentDate(), QDate::currentDate()},
                                           std::nullopt, StockDetailKinds::Sale))
                 .size(),
             1);
}

void TestStockReports::heldSaleIsNoMovement()
{
    using L = StoredDocuments::Line;
    writeMovementsOfA();
    // A held point-of-sale sale: no customer, nothing received. Its customer
    // row exists here, so that only the held sale's own marks keep it out.
    db().exec(QStringLiteral("INSERT INTO khxx (id, khmc) VALUES (0, '散客')"));
    m_f.trade(QStringLiteral("XS240306010001"), 0, m_f.warehouse1, QStringLiteral("2024-03-06"), Money::of("30"),
              Money(), {L{QStringLiteral("A"), Money::of("3"), Money::of("10")}}, {}, QStringLiteral("gd"));
    // Neither the detail, its sale-only view nor the trade lines may list the held sale.
    for (const QList<QVariantHash> &list :
         {rowsOf(StockMovements::detail(db(), QStringLiteral("A"), march(), std::nullopt)),
          rowsOf(StockMovements::detail(db(), QStringLiteral("A"), march(), std::nullopt, StockDetailKinds::Sale)),
          rowsOf(StockMovements::tradeLines(db(), QStringLiteral("A"), march()))}) {
        for (const QVariantHash &r : list)
            QVERIFY(r.value("id").toString() != QStringLiteral("XS240306010001"));
    }
    // In is receipt 10 + customer return 1 = 11 and out is return 2 + sale 5 = 7; the zje of the
    // four rows adds up to 0 although each line has an amount.
    const QList<QVariantHash> trade = rowsOf(StockMovements::tradeLines(db(), QStringLiteral("A"), march()));
    QCOMPARE(trade.size(), 4); // receipt, return, sale, customer return; no transfer
    QCOMPARE(sum(trade, "js"), Money::of("11"));
    QCOMPARE(sum(trade, "cs"), Money::of("7"));
    QCOMPARE(sum(trade, "zje"), Money());
}

void TestStockReports::kindFiltersTexts()
{
    using L = StoredDocuments::Line;
    writeMovementsOfA();
    // A loss of 1 of A at 5 in warehouse 1, with an empty remark.
    db().exec(QStringLiteral("INSERT INTO bsd (id, ck, bsrq, jbr, bz, czy) VALUES ('BS240307010001', ?, '2024-03-07', ?, "
                             "'', 'admin')"),
              {m_f.warehouse1, m_f.staff});
    db().exec(QStringLiteral("INSERT INTO bssp (bsid, spid, sl, dj, zje, czy) VALUES ('BS240307010001', 'A', 1, 5, 5, "
                             "'admin')"));
    // A stock document on warehouse 2 for 2 of A at 4; its text carries the line's remark.
    m_f.stock(QStringLiteral("BY240308010001"), m_f.warehouse2, 0, QStringLiteral("2024-03-08"),
              {L{QStringLiteral("A"), Money::of("2"), Money::of("4")}});
    // A split of 2 of A into 10 of B, then a bundle making 1 of B from 1 of A.
    db().exec(QStringLiteral("INSERT INTO cfd (id, ck, cfrq, spid, cbj, sl, jbr, czy) VALUES ('CF1', ?, '2024-03-09', "
                             "'A', 5, 2, ?, 'admin')"),
              {m_f.warehouse1, m_f.staff});
    db().exec(QStringLiteral("INSERT INTO cfsp (cfid, spid, dj, sl, zje, czy) VALUES ('CF1', 'B', 1, 10, 10, 'admin')"));
    db().exec(QStringLiteral("INSERT INTO kbd (id, ck, kbrq, spid, cbj, sl, jbr, czy) VALUES ('KB1', ?, '2024-03-10', "
                             "'B', 3, 1, ?, 'admin')"),
              {m_f.warehouse1, m_f.staff});
    db().exec(QStringLiteral("INSERT INTO kbsp (kbid, spid, dj, sl, zje, czy) VALUES ('KB1', 'A', 3, 1, 3, 'admin')"));

    const auto only = [&](StockDetailKinds kinds) {
        return rowsOf(StockMovements::detail(db(), QStringLiteral("A"), march(), std::nullopt, kinds));
    };
    const QList<QVariantHash> all = only(StockDetailKinds::All);
    // The fixture's five movements and these four.
    QCOMPARE(all.size(), 9);
    QHash<QString, QVariantHash> byNumber;
    for (const QVariantHash &r : all)
        byNumber.insert(r.value("id").toString(), r);
    // The loss text ends at the colon because bz is empty.
    QCOMPARE(byNumber.value("BS240307010001").value("sm").toString(), QStringLiteral("报损:"));
    QCOMPARE(Money::fromVariant(byNumber.value("BS240307010001").value("zje")), Money::of("5"));
    QCOMPARE(byNumber.value("BY240308010001").value("sm").toString(), QStringLiteral("损溢:行备注"));
    QCOMPARE(byNumber.value("CF1").value("sm").toString(), QStringLiteral("拆分减少"));
    QCOMPARE(Money::fromVariant(byNumber.value("CF1").value("cs")), Money::of("2"));
    QCOMPARE(Money::fromVariant(byNumber.value("CF1").value("zje")), Money::of("10"));
    QCOMPARE(byNumber.value("KB1").value("sm").toString(), QStringLiteral("捆绑减少"));
    QCOMPARE(Money::fromVariant(byNumber.value("KB1").value("cs")), Money::of("1"));

    // Asked for alone, the loss row keeps its text but carries price and amount 0, unlike its
    // amount 5 in the full list.
    const QList<QVariantHash> loss = only(StockDetailKinds::Loss);
    QCOMPARE(loss.size(), 1);
    QCOMPARE(loss.first().value("sm").toString(), QStringLiteral("报损:"));
    QCOMPARE(Money::fromVariant(loss.first().value("dj")), Money());
    QCOMPARE(Money::fromVariant(loss.first().value("zje")), Money());
    // Alone, the sale shows under a different text from the full list's sale row.
    const QList<QVariantHash> sale = only(StockDetailKinds::Sale);
    QCOMPARE(sale.size(), 1);
    QCOMPARE(sale.first().value("sm").toString(), QStringLiteral("零售销售"));
    // Only the fixture's transfer; the stock document on warehouse 2 is not counted as one.
    QCOMPARE(only(StockDetailKinds::Transfer).size(), 1);
    QCOMPARE(only(StockDetailKinds::Split).size(), 1);
    QCOMPARE(only(StockDetailKinds::Bundle).size(), 1);
    // The parts obtained by the split and the bundle made are B's movements.
    const QList<QVariantHash> b = rowsOf(StockMovements::detail(db(), QStringLiteral("B"), march(), std::nullopt));
    // Newest first: the bundle of the 10th before the split of the 9th.
    QCOMPARE(b.size(), 2);
    QCOMPARE(b.at(0).value("sm").toString(), QStringLiteral("捆绑增加"));
    QCOMPARE(b.at(1).value("sm").toString(), QStringLiteral("拆分增加"));
}

void TestStockReports::salesTotalIgnoresWarehouse()
{
    // Writes one sales journal row: kind in bz, date, warehouse name, amount and profit.
    const auto journal = [&](const char *kind, const char *date, const char *ck, const char *zje, const char *lr) {
        db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, sl, zje, lr, ck) "
                                 "VALUES (?, 'X', ?, 'A', '商品A', 1, ?, ?, ?)"),
                  {QString::fromLatin1(kind), QString::fromLatin1(date), Money::of(zje), Money::of(lr),
                   QString::fromUtf8(ck)});
    };
    // Sales of 100 and 50 in two warehouses and a customer return of −20 give 100 + 50 − 20 = 130,
    // with profit 30 + 10 − 6 = 34. The cj row is not a sale and the April row lies outside March.
    journal("xs", "2024-03-01", "一号仓", "100", "30");
    journal("xs", "2024-03-31", "二号仓", "50", "10");
    journal("xt", "2024-03-15", "一号仓", "-20", "-6");
    journal("cj", "2024-03-15", "一号仓", "999", "0");
    journal("xs", "2024-04-01", "一号仓", "999", "9");
    const StockMovements::SalesTotal s = StockMovements::goodsSales(db(), QStringLiteral("A"), march());
    QVERIFY(s.found);
    QCOMPARE(s.amount, Money::of("130"));
    QCOMPARE(s.profit, Money::of("34"));
    // found is false when no sales row falls in the period.
    QVERIFY(!StockMovements::goodsSales(db(), QStringLiteral("A"), {QDate(2024, 2, 1), QDate(2024, 2, 29)}).found);
}

void TestStockReports::stockCostMonths()
{
    // Writes one kcjs month row; the purchase, sale and cost columns are fixed, so each row's cgje
    // is 2.
    const auto month = [&](const char *rq, qint64 ck, int sl, int zje, int xslr) {
        db().exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xslr, xscb) "
                                 "VALUES (?, ?, ?, ?, 1, 2, 3, 4, ?, 0)"),
                  {QString::fromLatin1(rq), ck, sl, zje, xslr});
    };
    month("2004-02", m_f.warehouse1, 99, 99, 99); // before the range
    month("2004-03", m_f.warehouse1, 10, 100, 5);
    month("2004-03", m_f.warehouse2, 20, 200, 6);
    month("2004-12", m_f.warehouse2, 7, 70, 1);
    month("2005-02", m_f.warehouse1, 1, 10, 2);
    month("2005-03", m_f.warehouse1, 99, 99, 99); // after it
    // From March 2004 to February 2005.
    const MonthRange range{2004, 3, 2005, 2};
    const QList<StockCostMonth> all = StockCost::months(db(), range, std::nullopt);
    // Three months have rows, newest first; the two March 2004 rows merge under the all-warehouses
    // label: quantity 10 + 20 = 30, value 300, purchase 2 + 2 = 4, profit 5 + 6 = 11.
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.at(0).month, QStringLiteral("2005-02"));
    QCOMPARE(all.at(2).month, QStringLiteral("2004-03"));
    QCOMPARE(all.at(2).warehouse, QStringLiteral("所有仓库"));
    QCOMPARE(all.at(2).quantity, Money::of("30"));
    QCOMPARE(all.at(2).value, Money::of("300"));
    QCOMPARE(all.at(2).purchaseAmount, Money::of("4"));
    QCOMPARE(all.at(2).profit, Money::of("11"));

    // One bar per month of the range, 12 here, with unpadded month labels; a month without a row
    // gets a bar of 0.
    const QList<StockCostBar> bars = StockCost::bars(all, range, StockCostStatistic::Value);
    QCOMPARE(bars.size(), 12);
    QCOMPARE(bars.at(0).label, QStringLiteral("2004-3"));
    QCOMPARE(bars.at(9).label, QStringLiteral("2004-12"));
    QCOMPARE(bars.at(10).label, QStringLiteral("2005-1"));
    QCOMPARE(bars.at(11).label, QStringLiteral("2005-2"));
    QCOMPARE(bars.at(0).value, Money::of("300"));
    QCOMPARE(bars.at(1).value, Money()); // April: no row, a bar of 0
    QCOMPARE(bars.at(11).value, Money::of("10"));
    // The statistic picks the field: quantity 7 for December 2004, profit 11 for March 2004.
    QCOMPARE(StockCost::bars(all, range, StockCostStatistic::Quantity).at(9).value, Money::of("7"));
    QCOMPARE(StockCost::bars(all, range, StockCostStatistic::Profit).at(0).value, Money::of("11"));
    // A range that ends before it starts gives no bars.
    QVERIFY(StockCost::bars(all, MonthRange{2005, 2, 2005, 1}, StockCostStatistic::Value).isEmpty());

    // Warehouse 2 alone has rows in December 2004 and March 2004, the latter with value 200.
    const QList<StockCostMonth> one = StockCost::months(db(), range, QStringLiteral("二号仓"));
    QCOMPARE(one.size(), 2);
    QCOMPARE(one.at(0).month, QStringLiteral("2004-12"));
    QCOMPARE(one.at(1).warehouse, QStringLiteral("二号仓"));
    QCOMPARE(one.at(1).value, Money::of("200"));
    QVERIFY(StockCost::months(db(), MonthRange{2005, 7, 2005, 7}, std::nullopt).isEmpty());
}

void TestStockReports::alarmList()
{
    // Goods whose total is at or below their minimum are listed: P0 0 ≤ 0, PN −2 ≤ 0, R 3 ≤ 3 (its
    // rows 1 + 2), while S 4 > 3 is not. Q has no stock row and is left out although 0 is below
    // its 5.
    goods(QStringLiteral("P0"), QStringLiteral("零零"), QStringLiteral("个"), 0, QStringLiteral("0"), 0);
    goods(QStringLiteral("PN"), QStringLiteral("负"), QStringLiteral("个"), 0, QStringLiteral("-2"), 0);
    goods(QStringLiteral("Q"), QStringLiteral("从未入库"), QStringLiteral("个"), 0, QStringLiteral("0"), 5);
    goods(QStringLiteral("R"), QStringLiteral("正好"), QStringLiteral("个"), 0, QStringLiteral("3"), 3);
    goods(QStringLiteral("S"), QStringLiteral("充足"), QStringLiteral("个"), 0, QStringLiteral("4"), 3);
    stockRow(QStringLiteral("P0"), m_f.warehouse2, "0", "0");
    stockRow(QStringLiteral("PN"), m_f.warehouse1, "-2", "0");
    stockRow(QStringLiteral("R"), m_f.warehouse1, "1", "1");
    stockRow(QStringLiteral("R"), m_f.warehouse2, "2", "1");
    stockRow(QStringLiteral("S"), m_f.warehouse1, "4", "1");
    QStringList ids;
    for (const QVariantHash &r : rowsOf(StockAlarm::goods(db())))
        ids << r.value("id").toString();
    QCOMPARE(ids, (QStringList{"P0", "PN", "R"}));
}

QTEST_GUILESS_MAIN(TestStockReports)
#include "tst_stockreports.moc"
