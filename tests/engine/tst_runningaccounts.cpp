/*
 * Checks the running account lists that RunningAccounts builds for suppliers and customers, and
 * the document lines from PartnerDocuments. Before every test, init fills a fresh TestDb with one
 * handler, three suppliers, two customers and a fixed set of dated rows; cleanup drops it, so each
 * test reads the same data. Most tests build a PagedQuery, run it with all() and compare the id
 * column, the zy text, the totals or the debt text with figures traced from that setup. The period
 * in m_march decides which dated rows count.
 */
#include "engine/accounts/partnerdocuments.h"
#include "engine/accounts/runningaccounts.h"
#include "engine/db/database.h"
#include "dbchecks.h"
#include "testdb.h"

#include <QLocale>
#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;
using lcjxc::test::column;
using lcjxc::test::rowsOf;

// The running account lists: which rows each entry lists, in which order,
// with which totals and debt text.
class TestRunningAccounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void supplierById();
    void byName_data();
    void byName();
    void customerEmptyResultMessage();
    void filters_data();
    void filters();
    void debtText_data();
    void debtText();
    void rowColours();
    void linesCarrySizeAndColour();

private:
    // Inserts a row with the given name into ghsxx or khxx, chosen by kind, and returns the id
    // that insert gives back. jm is left empty.
    qint64 partner(PartnerKind kind, const QString &name);
    // Gives the id column of every row in the order the query yields them, so a comparison checks
    // the ordering as well as which rows are listed.
    QStringList numbers(const PagedQuery &q) { return column(rowsOf(q.all(m_t->db())), QStringLiteral("id")); }

    std::unique_ptr<TestDb> m_t;
    // Id of supplier "S", the only partner with rows in three tables, so tests can query it by id.
    qint64 m_s = 0;
    qint64 m_handler = 0;
    // Runs from 1 March to 31 March 2024, so the row dated 2024-04-01 stays out of every list
    // below.
    const RunningAccounts::Period m_march{QDate(2024, 3, 1), QDate(2024, 3, 31)};
};

qint64 TestRunningAccounts::partner(PartnerKind kind, const QString &name)
{
    return m_t->db().insert(kind == PartnerKind::Supplier ? QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES (?, '')")
                                                          : QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES (?, '')"),
                            {name});
}

void TestRunningAccounts::init()
{
    // A new TestDb for each test: rows added by one test would otherwise shift the ids and totals
    // of the next.
    m_t = std::make_unique<TestDb>();
    Database &db = m_t->db();
    m_handler = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('张三', 'ZS')"));
    m_s = partner(PartnerKind::Supplier, QStringLiteral("S"));
    const qint64 a = partner(PartnerKind::Supplier, QStringLiteral("A"));
    const qint64 ab = partner(PartnerKind::Supplier, QStringLiteral("AB"));
    const qint64 c = partner(PartnerKind::Customer, QStringLiteral("C"));
    const qint64 cd = partner(PartnerKind::Customer, QStringLiteral("CD"));
    const QString receipt = QStringLiteral(
        "INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, bz, czy, yhje) VALUES (?, ?, 1, ?, ?, ?, ?, '', 'admin', ?)");
    // Values bind to id, ghs, jhrq, yfje, sfje, jbr and yhje. Here yfje 1000 and sfje 600 differ
    // by 400, the qkje total that supplierById expects.
    db.exec(receipt, {"CJ240305010001", m_s, "2024-03-05", 1000, 600, m_handler, 0});
    db.exec(receipt, {"CJ240306010001", a, "2024-03-06", 50, 50, m_handler, 0});
    // The only row with a nonzero yhje (20), so it is the only one the discounted filter lists.
    db.exec(receipt, {"CJ240307010001", ab, "2024-03-07", 80, 60, m_handler, 20});
    // Outside the period: never listed.
    db.exec(receipt, {"CJ240401010001", m_s, "2024-04-01", 70, 0, m_handler, 0});
    // The thd row has equal negative yfje and sfje (−100), which keeps it out of the unpaid
    // filter.
    db.exec(QStringLiteral("INSERT INTO thd (id, ghs, ck, thrq, yfje, sfje, jbr, bz, czy) "
                           "VALUES ('CT240310010001', ?, 1, '2024-03-10', -100, -100, ?, '', 'admin')"),
            {m_s, m_handler});
    // A March payment of 200 for S. The sums in supplierById show that it adds 200 to sf and
    // nothing to yf.
    db.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkfs, fkje, jbr, bz, czy, jhid, je) "
                           "VALUES ('GF240312010001', ?, '2024-03-12', '现金', 200, ?, '', 'admin', '', 0)"),
            {m_s, m_handler});
    const QString sale = QStringLiteral(
        "INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy, yhje) VALUES (?, ?, 1, ?, ?, ?, ?, '', 'admin', 0)");
    // Customer C's sale has sfje below yfje, so it is the one the customer unpaid filter lists.
    // Both sales have yhje 0.
    db.exec(sale, {"XS240305010001", c, "2024-03-05", 300, 100, m_handler});
    db.exec(sale, {"XS240306010001", cd, "2024-03-06", 90, 90, m_handler});
}

void TestRunningAccounts::cleanup() { m_t.reset(); }

void TestRunningAccounts::supplierById()
{
    const PagedQuery q = RunningAccounts::ofPartner(m_t->db(), PartnerKind::Supplier, m_s, m_march);
    QCOMPARE(numbers(q), (QStringList{"CJ240305010001", "CT240310010001", "GF240312010001"}));
    const QList<QVariantMap> rows = rowsOf(q.all(m_t->db()));
    QCOMPARE(rows.at(0).value("zy").toString(), QStringLiteral("进货支付"));
    QCOMPARE(rows.at(1).value("zy").toString(), QStringLiteral("退货返还"));
    QCOMPARE(rows.at(2).value("zy").toString(), QStringLiteral("现金"));
    QCOMPARE(rows.at(0).value("ygmc").toString(), QStringLiteral("张三"));
    QCOMPARE(rows.at(0).value("jbrid").toLongLong(), m_handler);
    const ListTotals totals = q.totals(m_t->db());
    QCOMPARE(totals.count, 3);
    // Worked sum over the three listed rows: yf is 1000 + (−100) + 0 = 900, and sf is 600 + (−100)
    // + 200 = 700.
    QCOMPARE(totals.sum("yf"), Money(900));
    QCOMPARE(totals.sum("sf"), Money(700));
    QCOMPARE(totals.sum("qkje"), Money(400));
    // The debt handed to debtText is 900 − 700 = 200, and the text shows it with two decimals.
    QCOMPARE(RunningAccounts::debtText(PartnerKind::Supplier, RunningAccounts::debt(totals)),
             QStringLiteral("欠款金额200.00元"));
}

void TestRunningAccounts::byName_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const int supplier = int(PartnerKind::Supplier);
    // byName lists by number, newest first, while ofPartner and the All filter list S's rows
    // oldest first.
    QTest::newRow("newest number first") << supplier << "S"
                                         << QStringList{"GF240312010001", "CT240310010001", "CJ240305010001"};
    // Matching is on the whole name: "A" finds supplier A but not AB.
    QTest::newRow("one name inside another") << supplier << "A" << QStringList{"CJ240306010001"};
    QTest::newRow("letter case ignored") << supplier << "a" << QStringList{"CJ240306010001"};
    // For suppliers a typed % matches any tail, so "A%" reaches both A and AB.
    QTest::newRow("typed % is a wildcard") << supplier << "A%" << QStringList{"CJ240307010001", "CJ240306010001"};
    QTest::newRow("customer by exact name") << int(PartnerKind::Customer) << "C" << QStringList{"XS240305010001"};
    // For customers the same % is taken literally, so "C%" matches neither C nor CD.
    QTest::newRow("customer % is plain") << int(PartnerKind::Customer) << "C%" << QStringList{};
}

void TestRunningAccounts::byName()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(numbers(RunningAccounts::byName(m_t->db(), PartnerKind(kind), text, m_march)), expected);
}

void TestRunningAccounts::customerEmptyResultMessage()
{
    const QString message = RunningAccounts::emptyResultMessage(PartnerKind::Customer, m_march, QStringLiteral("C%"));
    QVERIFY(message.startsWith(QStringLiteral("没有符合条件的记录，查询条件为：\r往来时间：")));
    // The date is checked through the current QLocale's short format, so the check holds under any
    // locale. The message lines are separated by "\r".
    QVERIFY(message.contains(QLocale().toString(m_march.from, QLocale::ShortFormat)));
    // The last line names the partner label for the kind and repeats the typed text unchanged, %
    // included.
    QVERIFY(message.endsWith(QStringLiteral("\r客户名称：C%")));
    QVERIFY(RunningAccounts::emptyResultMessage(PartnerKind::Supplier, m_march, QStringLiteral("X"))
                .endsWith(QStringLiteral("\r供货商：X")));
}

void TestRunningAccounts::filters_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("summary");
    const int supplier = int(PartnerKind::Supplier);
    const int customer = int(PartnerKind::Customer);
    using F = RunningAccounts::Filter;
    // Empty text means every partner, and "S" narrows the list to that supplier.
    QTest::newRow("all documents of S") << supplier << int(F::All) << "S"
                                        << QStringList{"CJ240305010001", "CT240310010001", "GF240312010001"} << "进货支付";
    // Only the three March rows of jhd for all suppliers are listed. The April row stays out by
    // date.
    QTest::newRow("receipts of everyone") << supplier << int(F::Documents) << ""
                                          << QStringList{"CJ240305010001", "CJ240306010001", "CJ240307010001"}
                                          << "进货支付";
    QTest::newRow("returns") << supplier << int(F::Returns) << "" << QStringList{"CT240310010001"} << "退货返还";
    QTest::newRow("payments") << supplier << int(F::Payments) << "" << QStringList{"GF240312010001"} << "现金";
    // The return has −100 as both sfje and yfje, and the payment row is not listed either, so only
    // the first row with S remains.
    QTest::newRow("unpaid of S: the return has sf = yf") << supplier << int(F::Unpaid) << "S"
                                                         << QStringList{"CJ240305010001"} << "进货支付";
    QTest::newRow("discounted receipt listed") << supplier << int(F::Discounted) << ""
                                               << QStringList{"CJ240307010001"} << "进货支付";
    QTest::newRow("customer unpaid sale") << customer << int(F::Unpaid) << "" << QStringList{"XS240305010001"}
                                          << "商品销售欠款";
    // Both sales were inserted with yhje 0, so the list is empty and no zy value is checked.
    QTest::newRow("sale without discount not listed") << customer << int(F::Discounted) << "" << QStringList{} << "";
}

void TestRunningAccounts::filters()
{
    QFETCH(int, kind);
    QFETCH(int, filter);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(QString, summary);
    const PagedQuery q =
        RunningAccounts::filtered(m_t->db(), PartnerKind(kind), RunningAccounts::Filter(filter), text, m_march);
    const QList<QVariantMap> rows = rowsOf(q.all(m_t->db()));
    QCOMPARE(column(rows, QStringLiteral("id")), expected);
    // An empty expected list has no first row to read zy from.
    if (!rows.isEmpty())
        QCOMPARE(rows.first().value("zy").toString(), summary);
}

void TestRunningAccounts::debtText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("expected");
    // Paid above due gives a negative debt (1000 − 1200 = −200), which each kind words
    // differently.
    QTest::newRow("advance to the supplier") << int(PartnerKind::Supplier) << "1000" << "1200" << "我方预支200.00元";
    QTest::newRow("customer's deposit") << int(PartnerKind::Customer) << "1000" << "1200" << "客户预存200.00元";
    // A zero debt uses the same wording as a positive one.
    QTest::newRow("even") << int(PartnerKind::Customer) << "1000" << "1000" << "欠款金额0.00元";
}

void TestRunningAccounts::debtText()
{
    QFETCH(int, kind);
    QFETCH(QString, due);
    QFETCH(QString, paid);
    QFETCH(QString, expected);
    ListTotals totals;
    // Money::of takes a C string, so the QString goes through UTF-8 first.
    totals.sums.insert("yf", Money::of(due.toUtf8().constData()));
    totals.sums.insert("sf", Money::of(paid.toUtf8().constData()));
    QCOMPARE(RunningAccounts::debtText(PartnerKind(kind), RunningAccounts::debt(totals)), expected);
}

void TestRunningAccounts::rowColours()
{
    QCOMPARE(RunningAccounts::rowColor(PartnerKind::Supplier, "CJ1"), std::optional<quint32>(0xC9D0E8));
    QCOMPARE(RunningAccounts::rowColor(PartnerKind::Supplier, "CT1"), std::optional<quint32>(0xD3E8CF));
    QCOMPARE(RunningAccounts::rowColor(PartnerKind::Supplier, "GF1"), std::optional<quint32>(0xE2E2E2));
    // A customer "XT" number gets the same value as a supplier "CT" number.
    QCOMPARE(RunningAccounts::rowColor(PartnerKind::Customer, "XT1"), std::optional<quint32>(0xD3E8CF));
    // A prefix that the kind does not use gives no colour at all.
    QCOMPARE(RunningAccounts::rowColor(PartnerKind::Customer, "CJ1"), std::nullopt);
}

void TestRunningAccounts::linesCarrySizeAndColour()
{
    Database &db = m_t->db();
    db.exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, ggxh, ys) VALUES ('G1', '螺丝', 'LS', '个', 'M3', '黑')"));
    // Adds one line to the row that init created with this id, so the lines query has a document
    // to find.
    db.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) VALUES ('CJ240305010001', 'G1', 2, 5, 10, 'admin')"));
    const QList<QVariantMap> rows = rowsOf(PartnerDocuments::lines(db, PartnerKind::Supplier, "CJ240305010001"));
    QCOMPARE(rows.size(), 1);
    // The jhsp row was inserted without ggxh or ys, so these values come from the spxx row of G1.
    QCOMPARE(rows.first().value("ggxh").toString(), QStringLiteral("M3"));
    QCOMPARE(rows.first().value("ys").toString(), QStringLiteral("黑"));
}

QTEST_GUILESS_MAIN(TestRunningAccounts)
#include "tst_runningaccounts.moc"
