#include "dbchecks.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/inventory/lossreport.h"
#include "engine/inventory/openingstock.h"
#include "engine/inventory/splitbundlesave.h"
#include "engine/inventory/stockcorrection.h"
#include "engine/inventory/transfersave.h"
#include "engine/purchase/receiptsave.h"
#include "engine/purchase/returnsave.h"
#include "engine/sales/customerreturnsave.h"
#include "engine/sales/lendingconversionsave.h"
#include "engine/sales/lendingreturnsave.h"
#include "engine/sales/lendingsave.h"
#include "engine/sales/salelines.h"
#include "engine/sales/salesave.h"
#include "engine/stock/stocktaking.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Every kind of change to the stock rows.
enum class Change {
    Receipt,
    PurchaseReturn,
    Sale,
    CustomerReturn,
    Lending,
    LendingReturn,
    LendingConversion,
    Transfer,
    Loss,
    Surplus,
    Split,
    Bundle,
    OpeningStockAdded,
    OpeningStockModified,
    OpeningStockEmptied,
    StockCorrection,
    StockCorrectionAfterAReceipt,
};

// A goods and its figures as a line of a document: "A 4@7".
struct Line
{
    QString goods;
    Quantity quantity;
    Money price;
};

} // namespace

Q_DECLARE_METATYPE(Change)

// The month's stock statistics of a warehouse (`kcjs` sl, zje) follow every
// writer of stock rows: after any kind of stock change the month's row of
// each warehouse holds Σ sl and Σ sl × cbj of the warehouse's stock rows,
// whether the change is the month's first (the row is made from the
// warehouse) or a later one (the row takes the change). A change dated in an
// earlier month goes to that month's row and leaves this month's alone.
class TestMonthlyStock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void rowHoldsTheWarehousesStock_data();
    void rowHoldsTheWarehousesStock();
    void openingStockBetweenTwoLosses();
    void earlierMonthTakesTheChange_data();
    void earlierMonthTakesTheChange();

private:
    Database &db() { return m_t->db(); }
    const Session &session() { return m_t->context().session(); }
    static QDate today() { return QDate::currentDate(); }
    static QDate lastMonth() { return today().addMonths(-1); }

    // The lines staged for `kind` and confirmed under the next number of
    // `numberKind` on `date`; the number is returned in `number`.
    QList<qint64> pick(DocumentKind kind, NumberKind numberKind, const QList<Line> &lines, QString *number,
                       const QDate &date = today());
    // Saves the change, on `date` where the change has one.
    void make(Change change, const QDate &date = today());
    // What a change needs before the month's rows are there: the lending a
    // return or conversion settles (dated last month, so the change stays
    // the month's first), the counts a correction applies.
    void prepare(Change change);
    // A lending from the first warehouse; its first line is kept for a
    // return or a conversion.
    void lend(const QList<Line> &lines, const QDate &date);
    void loss(DocumentKind kind, int warehouse, const QList<Line> &lines);
    void splitOrBundle(SplitBundleKind kind, const QString &goods, Quantity quantity, const QList<Line> &lines);
    void count(const QString &goods, const QString &counted);

    // `kcjs` "sl|zje" of a warehouse and month; empty when there is no row.
    QString monthRow(int warehouse, const QDate &date = today());
    // Σ sl and Σ sl × cbj over the warehouse's stock rows, as "sl|zje".
    QString stockOf(int warehouse);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<Transaction> m_case;
    int m_w1 = 0;
    int m_w2 = 0;
    qint64 m_staff = 0;
    qint64 m_lendingLine = 0;
    QList<CountDifference> m_counts;
};

// One database for every case: each case works inside one transaction
// that its end rolls back (the saves' own transactions join it), so the next
// case starts from the same rows.
void TestMonthlyStock::initTestCase() { m_t = std::make_unique<TestDb>(); }

void TestMonthlyStock::cleanupTestCase() { m_t.reset(); }

void TestMonthlyStock::init()
{
    m_case = std::make_unique<Transaction>(db());
    m_w1 = addWarehouse(db(), QStringLiteral("一号仓"));
    m_w2 = addWarehouse(db(), QStringLiteral("二号仓"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    db().exec(QStringLiteral("INSERT INTO ghsxx (ghsmc) VALUES (?)"), {QStringLiteral("东方批发")});
    db().exec(QStringLiteral("INSERT INTO khxx (khmc) VALUES (?)"), {QStringLiteral("城东超市")});
    // C has no stock row anywhere: a document meeting it creates one.
    addGoods(db(), QStringLiteral("A"), Money(13), Money(6));
    addGoods(db(), QStringLiteral("B"), Money(6), Money(3));
    addGoods(db(), QStringLiteral("C"), Money(), Money(2));
    setStockRow(db(), QStringLiteral("A"), m_w1, Money(10), Money(5));
    setStockRow(db(), QStringLiteral("B"), m_w1, Money(6), m("2.5"));
    setStockRow(db(), QStringLiteral("A"), m_w2, Money(3), Money(4));
    m_lendingLine = 0;
    m_counts.clear();
}

void TestMonthlyStock::cleanup() { m_case.reset(); }

QList<qint64> TestMonthlyStock::pick(DocumentKind kind, NumberKind numberKind, const QList<Line> &lines,
                                     QString *number, const QDate &date)
{
    *number = DocumentNumbering::next(db(), numberKind, date, session().czyCode);
    ItemStaging staging(db(), session().czyName, kind);
    for (const Line &l : lines)
        staging.stage(kind == DocumentKind::Sale ? SaleLines::picked(l.goods, l.price, 1, l.quantity)
                                                 : StagedItem::priced(l.goods, l.price, l.quantity));
    return staging.commitTo(*number, date);
}

void TestMonthlyStock::lend(const QList<Line> &lines, const QDate &date)
{
    DocumentEntry e;
    e.lineIds = pick(DocumentKind::Lending, NumberKind::JH, lines, &e.number, date);
    e.partnerName = QStringLiteral("城东超市");
    e.warehouseName = QStringLiteral("一号仓");
    e.warehouseId = m_w1;
    e.handlerName = QStringLiteral("张三");
    e.handlerId = m_staff;
    e.date = date;
    QCOMPARE(LendingSave::save(db(), session(), e, {}).outcome, SaveResult::Saved);
    m_lendingLine = e.lineIds.first();
}

void TestMonthlyStock::loss(DocumentKind kind, int warehouse, const QList<Line> &lines)
{
    LossReport r;
    r.kind = kind;
    r.lineIds = pick(kind, kind == DocumentKind::Loss ? NumberKind::BS : NumberKind::BY, lines, &r.number);
    r.warehouseName = QStringLiteral("W");
    r.warehouseId = warehouse;
    r.handlerName = QStringLiteral("张三");
    r.handlerId = m_staff;
    r.date = today();
    QCOMPARE(LossReportSave::save(db(), session(), r, {}).outcome, LossReportResult::Saved);
}

void TestMonthlyStock::splitOrBundle(SplitBundleKind kind, const QString &goods, Quantity quantity,
                                     const QList<Line> &lines)
{
    SplitBundleDocument d;
    d.kind = kind;
    d.lineIds = pick(SplitBundleSave::texts(kind).lineKind,
                     kind == SplitBundleKind::Split ? NumberKind::CF : NumberKind::KB, lines, &d.number);
    d.warehouseName = QStringLiteral("一号仓");
    d.warehouseId = m_w1;
    d.date = today();
    d.goodsId = goods;
    d.quantity = quantity;
    d.handlerName = QStringLiteral("张三");
    d.handlerId = m_staff;
    QCOMPARE(SplitBundleSave::save(db(), session(), d, {}).outcome, SplitBundleSaveResult::Saved);
}

void TestMonthlyStock::count(const QString &goods, const QString &counted)
{
    Stocktaking::add(db(), session(), m_w1, goods, counted, [] { return true; });
}

void TestMonthlyStock::prepare(Change change)
{
    switch (change) {
    case Change::LendingReturn:
    case Change::LendingConversion:
        lend({{QStringLiteral("A"), 4, {}}}, lastMonth());
        break;
    case Change::StockCorrection:
    case Change::StockCorrectionAfterAReceipt:
        count(QStringLiteral("A"), QStringLiteral("12"));
        count(QStringLiteral("B"), QStringLiteral("4"));
        m_counts = Stocktaking::differences(db(), m_w1);
        break;
    default:
        break;
    }
}

void TestMonthlyStock::make(Change change, const QDate &date)
{
    const QString customer = QStringLiteral("城东超市");
    switch (change) {
    case Change::Receipt: {
        PurchaseReceipt r;
        r.lineIds = pick(DocumentKind::PurchaseReceipt, NumberKind::CJ,
                         {{QStringLiteral("A"), 4, 7}, {QStringLiteral("C"), 2, m("1.5")}}, &r.number, date);
        r.supplierName = QStringLiteral("东方批发");
        r.warehouseName = QStringLiteral("一号仓");
        r.warehouseId = m_w1;
        r.handlerName = QStringLiteral("张三");
        r.handlerId = m_staff;
        r.date = date;
        r.payable = PendingLines(db(), DocumentKind::PurchaseReceipt, session().czyName).total(r.number);
        QCOMPARE(ReceiptSave::save(db(), session(), r, {}).outcome, SaveResult::Saved);
        break;
    }
    case Change::PurchaseReturn: {
        // Dearer than the stock: the cost of A moves too.
        PurchaseReturn r;
        r.lineIds = pick(DocumentKind::PurchaseReturn, NumberKind::CT,
                         {{QStringLiteral("A"), 2, 8}, {QStringLiteral("C"), 1, 2}}, &r.number, date);
        r.supplierName = QStringLiteral("东方批发");
        r.warehouseName = QStringLiteral("一号仓");
        r.warehouseId = m_w1;
        r.handlerName = QStringLiteral("张三");
        r.handlerId = m_staff;
        r.date = date;
        r.due = PendingLines(db(), DocumentKind::PurchaseReturn, session().czyName).total(r.number);
        QCOMPARE(ReturnSave::save(db(), session(), r, {}).outcome, ReturnSaveResult::Saved);
        break;
    }
    case Change::Sale:
    case Change::CustomerReturn: {
        const bool sale = change == Change::Sale;
        const DocumentKind kind = sale ? DocumentKind::Sale : DocumentKind::CustomerReturn;
        Sale s;
        s.lineIds = pick(kind, sale ? NumberKind::XS : NumberKind::XT,
                         {{QStringLiteral("A"), 3, 10}, {QStringLiteral("C"), 1, 9}}, &s.number, date);
        s.partnerName = customer;
        s.warehouseName = QStringLiteral("一号仓");
        s.warehouseId = m_w1;
        s.handlerName = QStringLiteral("张三");
        s.handlerId = m_staff;
        s.date = date;
        s.payable = PendingLines(db(), kind, session().czyName).total(s.number);
        const SaveResult result = sale ? SaleSave::save(db(), session(), s, {})
                                       : CustomerReturnSave::save(db(), session(), CustomerReturn(s), {});
        QCOMPARE(result.outcome, SaveResult::Saved);
        break;
    }
    case Change::Lending:
        lend({{QStringLiteral("A"), 4, {}}, {QStringLiteral("C"), 1, {}}}, date);
        break;
    case Change::LendingReturn: {
        LendingReturn r;
        r.lineId = m_lendingLine;
        r.shownOutstanding = 4;
        r.quantityText = QStringLiteral("3");
        r.date = date;
        r.handlerId = m_staff;
        r.handlerName = QStringLiteral("张三");
        QCOMPARE(LendingReturnSave::save(db(), session(), r, {}).outcome, LendingReturnResult::Saved);
        break;
    }
    case Change::LendingConversion: {
        LendingConversion c;
        c.lineId = m_lendingLine;
        c.quantity = 4;
        c.date = date;
        c.handlerId = m_staff;
        c.handlerName = QStringLiteral("张三");
        c.price = 10;
        QVERIFY(LendingConversionSave::save(db(), session(), c, {}).saved);
        break;
    }
    case Change::Transfer: {
        Transfer t;
        t.number = DocumentNumbering::next(db(), NumberKind::DB, date, session().czyCode);
        t.lineIds = pickQuantities(db(), session().czyName, DocumentKind::Transfer, t.number,
                                   {{QStringLiteral("A"), 4}, {QStringLiteral("C"), 1}});
        t.sourceName = QStringLiteral("一号仓");
        t.sourceId = m_w1;
        t.destinationName = QStringLiteral("二号仓");
        t.destinationId = m_w2;
        t.handlerName = QStringLiteral("张三");
        t.handlerId = m_staff;
        t.date = date;
        QVERIFY(!TransferSave::save(db(), session(), t, {}).number.isEmpty());
        break;
    }
    case Change::Loss:
    case Change::Surplus:
        loss(change == Change::Loss ? DocumentKind::Loss : DocumentKind::Surplus, m_w1,
             {{QStringLiteral("A"), 3, {}}, {QStringLiteral("C"), 1, {}}});
        break;
    case Change::Split:
        splitOrBundle(SplitBundleKind::Split, QStringLiteral("A"), 2,
                      {{QStringLiteral("B"), 3, m("2.5")}, {QStringLiteral("C"), 2, 2}});
        break;
    case Change::Bundle:
        splitOrBundle(SplitBundleKind::Bundle, QStringLiteral("A"), 1,
                      {{QStringLiteral("B"), 2, m("2.5")}, {QStringLiteral("C"), 1, 2}});
        break;
    case Change::OpeningStockAdded:
        OpeningStock(db()).add(QStringLiteral("C"), m_w1, QStringLiteral("10"), 2, date);
        break;
    case Change::OpeningStockModified:
        OpeningStock(db()).modify(OpeningStock(db()).row(m_w1, QStringLiteral("B"))->id, QStringLiteral("8"), 3, date);
        break;
    case Change::OpeningStockEmptied:
        OpeningStock(db()).modify(OpeningStock(db()).row(m_w1, QStringLiteral("B"))->id, QString(), {}, date);
        break;
    case Change::StockCorrection:
        StockCorrection::correct(db(), session(), m_w1, m_counts, date);
        break;
    case Change::StockCorrectionAfterAReceipt:
        // The counts were read before a receipt elsewhere moved the cost of
        // A; the correction moves A's row at the cost it has now.
        make(Change::Receipt, date);
        StockCorrection::correct(db(), session(), m_w1, m_counts, date);
        break;
    }
}

QString TestMonthlyStock::monthRow(int warehouse, const QDate &date)
{
    const QStringList rows = queryRows(db(), QStringLiteral("SELECT sl, zje FROM kcjs WHERE rq = ? AND ck = ?"),
                                       {MonthlyStock::month(date), warehouse});
    return rows.isEmpty() ? QString() : rows.first();
}

QString TestMonthlyStock::stockOf(int warehouse)
{
    WarehouseStock sum;
    QSqlQuery q = db().exec(QStringLiteral("SELECT sl, cbj FROM kc WHERE ck = ?"), {warehouse});
    while (q.next()) {
        StockRow row;
        row.quantity = Money::fromVariant(q.value(0));
        row.cost = Money::fromVariant(q.value(1));
        sum += WarehouseStock::of(row);
    }
    return sum.quantity.toPlain() + u'|' + sum.value.toPlain();
}

void TestMonthlyStock::rowHoldsTheWarehousesStock_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("rowsThereBefore"); // another document of the month made them
    const QList<std::pair<const char *, Change>> changes{
        {"purchase receipt", Change::Receipt},
        {"purchase return", Change::PurchaseReturn},
        {"sale", Change::Sale},
        {"customer return", Change::CustomerReturn},
        {"lending", Change::Lending},
        {"return of lent goods", Change::LendingReturn},
        {"lending converted to a sale", Change::LendingConversion},
        {"transfer", Change::Transfer},
        {"loss", Change::Loss},
        {"surplus", Change::Surplus},
        {"split", Change::Split},
        {"bundle", Change::Bundle},
        {"opening stock added", Change::OpeningStockAdded},
        {"opening stock modified", Change::OpeningStockModified},
        {"opening stock modified to nothing", Change::OpeningStockEmptied},
        {"stock correction", Change::StockCorrection},
        {"stock correction after a receipt moved a cost", Change::StockCorrectionAfterAReceipt},
    };
    for (const auto &[name, change] : changes) {
        QTest::addRow("%s, the month's first", name) << change << false;
        QTest::addRow("%s, after the month's rows", name) << change << true;
    }
}

void TestMonthlyStock::rowHoldsTheWarehousesStock()
{
    QFETCH(Change, change);
    QFETCH(bool, rowsThereBefore);
    prepare(change);
    if (rowsThereBefore) {
        for (int w : {m_w1, m_w2}) {
            MonthlyStock(db()).record(today(), w, {});
            QCOMPARE(monthRow(w), stockOf(w));
        }
    } else {
        QCOMPARE(monthRow(m_w1), QString());
        QCOMPARE(monthRow(m_w2), QString());
    }
    const QString before = stockOf(m_w1) + u' ' + stockOf(m_w2);

    make(change);
    // Every change but the conversion moves the stock of the first
    // warehouse; the goods a conversion sells left with the lending.
    if (change != Change::LendingConversion)
        QVERIFY2(stockOf(m_w1) + u' ' + stockOf(m_w2) != before, qPrintable(before));
    QCOMPARE(monthRow(m_w1), stockOf(m_w1));
    if (rowsThereBefore || change == Change::Transfer)
        QCOMPARE(monthRow(m_w2), stockOf(m_w2));
    else
        QCOMPARE(monthRow(m_w2), QString());
}

void TestMonthlyStock::openingStockBetweenTwoLosses()
{
    // A warehouse holding 20 of G at 4.5 from before the month.
    const int w = addWarehouse(db(), QStringLiteral("三号仓"));
    addGoods(db(), QStringLiteral("G"), Money(20), m("4.5"));
    addGoods(db(), QStringLiteral("H"));
    setStockRow(db(), QStringLiteral("G"), w, Money(20), m("4.5"));

    // The month's first document makes the row.
    loss(DocumentKind::Loss, w, {{QStringLiteral("G"), 3, {}}});
    QCOMPARE(monthRow(w), QStringLiteral("17|76.5"));
    // Losses are no trade documents: opening stock is still offered.
    QVERIFY(OpeningStock::isOffered(db()));
    OpeningStock(db()).add(QStringLiteral("H"), w, QStringLiteral("10"), 2);
    QCOMPARE(monthRow(w), QStringLiteral("27|96.5"));
    loss(DocumentKind::Loss, w, {{QStringLiteral("G"), 1, {}}});
    QCOMPARE(stockOf(w), QStringLiteral("26|92"));
    QCOMPARE(monthRow(w), QStringLiteral("26|92"));
}

void TestMonthlyStock::earlierMonthTakesTheChange_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("lending") << Change::Lending;
    QTest::newRow("return of lent goods") << Change::LendingReturn;
}

void TestMonthlyStock::earlierMonthTakesTheChange()
{
    // Dated in the month before: that month's row takes the change (the
    // save-time rule of every document dated back); this month's row keeps
    // what it held.
    QFETCH(Change, change);
    prepare(change);
    for (const QDate &month : {lastMonth(), today()})
        MonthlyStock(db()).record(month, m_w1, {});
    const QString thisMonth = monthRow(m_w1);
    make(change, lastMonth());
    QVERIFY(stockOf(m_w1) != thisMonth);
    QCOMPARE(monthRow(m_w1, lastMonth()), stockOf(m_w1));
    QCOMPARE(monthRow(m_w1), thisMonth);
}

QTEST_GUILESS_MAIN(TestMonthlyStock)
#include "tst_monthlystock.moc"
