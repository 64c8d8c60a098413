/*
 * Tests BusinessStatement and Receivables on a fresh TestDb per test, filled by StatementFixture
 * or by direct inserts and updates. statement() gives named rows with a period amount and an
 * all-dates amount, and detail() turns one of those rows into a PagedQuery. balanceSheet() gives
 * named rows with a single amount for one month. Receivables::list() and Receivables::detail()
 * give partner balances and one partner's documents and payments as PagedQuery objects, read
 * through all() and totals(). byName keys results by row name, so tests look rows up by name
 * unless row order is what they check.
 */
#include "engine/accounts/businessstatement.h"
#include "engine/accounts/cashjournal.h"
#include "engine/db/database.h"
#include "dbchecks.h"
#include "statementfixture.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using lcjxc::test::StatementFixture;
using lcjxc::test::TestDb;
namespace Rows = BusinessStatement::Rows;

// The business statement of a period and the balance sheet of a month over
// small fixtures of documents, payments, expenses and income.
class TestBusinessStatement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void statementOfMarch_data();
    void statementOfMarch();
    void statementRowOrder();
    void statementDetail_data();
    void statementDetail();
    void balanceSheet();
    void receivablesList();
    void partnerDetail();

private:
    Database &db() { return m_t->db(); }
    // QMap::insert replaces an existing key, so a repeated row name keeps only its last row.
    template<typename Row> static QMap<QString, Row> byName(const QList<Row> &rows)
    {
        QMap<QString, Row> map;
        for (const Row &row : rows)
            map.insert(row.name, row);
        return map;
    }
    std::unique_ptr<TestDb> m_t;
};

void TestBusinessStatement::init() { m_t = std::make_unique<TestDb>(); }
void TestBusinessStatement::cleanup() { m_t.reset(); }

void TestBusinessStatement::statementOfMarch_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("allDates");
    // Names with four leading blanks are the types under a group. The figures add up: Income 950 +
    // 30 = 980 (1450 + 230 = 1680 for all dates), Expenses 570 + 320 = 890 (870 + 620 = 1490), and
    // Profit 980 − 890 = 90 (1680 − 1490 = 190). Each Other row is the sum of its types, for
    // example 20 + 300 = 320.
    const QList<std::tuple<QString, const char *, const char *>> rows{
        {Rows::Income, "980", "1680"},           {Rows::Sales, "950", "1450"},
        {Rows::OtherIncome, "30", "230"},        {QStringLiteral("    商品报溢收入"), "30", "30"},
        {QStringLiteral("    租金"), "0", "200"}, {Rows::Expenses, "890", "1490"},
        {Rows::SalesCost, "570", "870"},         {Rows::OtherExpenses, "320", "620"},
        {QStringLiteral("    商品报损支出"), "20", "20"}, {QStringLiteral("    房租"), "300", "600"},
        {Rows::Profit, "90", "190"}};
    for (const auto &[row, period, all] : rows)
        QTest::newRow(qPrintable(row.trimmed())) << row << QString::fromLatin1(period) << QString::fromLatin1(all);
}

void TestBusinessStatement::statementOfMarch()
{
    QFETCH(QString, row);
    QFETCH(QString, period);
    QFETCH(QString, allDates);
    StatementFixture::write(db());
    const auto rows = byName(BusinessStatement::statement(db(), QDate(2024, 3, 1), QDate(2024, 3, 31)));
    QVERIFY2(rows.contains(row), qPrintable(row));
    // Money::of takes a C string, so the expected text is converted to UTF-8 first.
    QCOMPARE(rows[row].period, Money::of(period.toUtf8().constData()));
    QCOMPARE(rows[row].allDates, Money::of(allDates.toUtf8().constData()));
}

// Income rows before the expense rows, each group with its line items and
// types under it; a database without rows gives every figure 0.
void TestBusinessStatement::statementRowOrder()
{
    const auto empty = BusinessStatement::statement(db(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    QStringList names;
    for (const auto &row : empty) {
        names << row.name;
        QVERIFY(row.period.isZero() && row.allDates.isZero());
    }
    QCOMPARE(names, (QStringList{Rows::Income, Rows::Sales, Rows::OtherIncome, Rows::Expenses, Rows::SalesCost,
                                 Rows::OtherExpenses, Rows::Profit}));
    StatementFixture::write(db());
    names.clear();
    for (const auto &row : BusinessStatement::statement(db(), QDate(2024, 3, 1), QDate(2024, 3, 31)))
        names << row.name;
    // With the fixture, each Other group gains two types, making eleven rows; comparing them as
    // sets checks which types appear but not their order inside the group.
    QCOMPARE(names.size(), 11);
    QCOMPARE(names.indexOf(Rows::OtherIncome), 2);
    QCOMPARE(QSet<QString>(names.begin() + 3, names.begin() + 5),
             (QSet<QString>{QStringLiteral("    商品报溢收入"), QStringLiteral("    租金")}));
    QCOMPARE(names.indexOf(Rows::OtherExpenses), 7);
    QCOMPARE(QSet<QString>(names.begin() + 8, names.begin() + 10),
             (QSet<QString>{QStringLiteral("    商品报损支出"), QStringLiteral("    房租")}));
    QCOMPARE(names.last(), Rows::Profit);
    // A group row has no detail.
    for (const QString &group : {Rows::Income, Rows::Expenses, Rows::Profit})
        QVERIFY(!BusinessStatement::detail(group, QDate(2024, 3, 1), QDate(2024, 3, 31)).isValid());
}

// The rows behind a statement row in March: `id|sm|je`.
void TestBusinessStatement::statementDetail_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("sales") << Rows::Sales << QStringList{"XS2|商品销售|1000", "XT1|销售退货|-50"};
    QTest::newRow("sales cost") << Rows::SalesCost << QStringList{"XS2|商品销售|1000", "XT1|销售退货|-50"};
    QTest::newRow("other income") << Rows::OtherIncome << QStringList{"商品报溢收入|30"};
    QTest::newRow("other expenses") << Rows::OtherExpenses << QStringList{"商品报损支出|20", "房租|300"};
    // A type row narrows the detail to its own lines; 租金 has an all-dates amount but nothing in
    // March, so its query is valid but returns no rows.
    QTest::newRow("type") << QStringLiteral("    房租") << QStringList{"房租|300"};
    QTest::newRow("income type outside the period") << QStringLiteral("    租金") << QStringList{};
}

void TestBusinessStatement::statementDetail()
{
    QFETCH(QString, row);
    QFETCH(QStringList, expected);
    StatementFixture::write(db());
    const PagedQuery detail = BusinessStatement::detail(row, QDate(2024, 3, 1), QDate(2024, 3, 31));
    QVERIFY(detail.isValid());
    const auto rows = test::rowsOf(detail.all(db()));
    QStringList got;
    for (const QVariantMap &r : rows) {
        QString line = r.value("sm").toString() + u'|' + Money::fromVariant(r.value("je")).toPlain();
        // Only the two sales rows are compared with their document id.
        if (row == Rows::Sales || row == Rows::SalesCost)
            line.prepend(r.value("id").toString() + u'|');
        got << line;
    }
    QCOMPARE(got, expected);
    Money total;
    for (const QVariantMap &r : rows)
        total += Money::fromVariant(r.value("je"));
    // The query's own total must equal the sum of the rows it returns.
    QCOMPARE(detail.totals(db()).sum(QStringLiteral("je")), total);
}

// Stock 70 @ 30, fixed assets 5000, cash 1200 and a bank of 2000; in March a
// sale of 1000 with 600 received and a receipt of 300 on account, a purchase
// of 800 unpaid and a payment of 800 on account (headers and payments only).
void TestBusinessStatement::balanceSheet()
{
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES ('g1', 1, 70, 30, 0)"));
    db().exec(QStringLiteral("UPDATE gdzc SET ljje = 5000"));
    CashAccounts::add(db(), QStringLiteral("工行"), {});
    db().exec(QStringLiteral("UPDATE yhzh SET zje = 1200 WHERE kmmc = '现金'"));
    db().exec(QStringLiteral("UPDATE yhzh SET zje = 2000 WHERE kmmc = '工行'"));
    StatementFixture::sale(db(), QStringLiteral("lsxsd"), QStringLiteral("XS1"), 11, QStringLiteral("2024-03-10"), "1000",
                           "600", nullptr);
    StatementFixture::sale(db(), QStringLiteral("lsxsd"), QStringLiteral("XS2"), 0, QStringLiteral("2024-03-11"), "700", "0", nullptr);
    // One template serves both payment tables: %1 is the table and %2 its partner column.
    const QString payment = QStringLiteral("INSERT INTO %1 (id, %2, fkrq, fkfs, fkje, jbr, bz, czy) "
                                           "VALUES (?, ?, '2024-03-20', ?, ?, ?, '', '管理员')");
    db().exec(payment.arg(QStringLiteral("khfk"), QStringLiteral("kh")),
              {QStringLiteral("KF1"), 11, QStringLiteral("现金"), Money(300), 1});
    db().exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, bz, czy) "
                             "VALUES ('CJ1', 2, 1, '2024-03-05', 800, 0, 1, '', '管理员')"));
    db().exec(payment.arg(QStringLiteral("ghsfk"), QStringLiteral("ghs")),
              {QStringLiteral("GF1"), 2, QStringLiteral("现金"), Money(800), 1});

    // Receivables are 1000 − 600 − 300 = 100, with the second sale adding nothing. Payables are
    // 800 − 800 = 0. Assets are 2100 + 5000 + 1200 + 2000 + 100 = 10400, where stock is 70 × 30 =
    // 2100.
    auto march = byName(BusinessStatement::balanceSheet(db(), 2024, 3));
    const QList<std::pair<QString, int>> expected{
        {Rows::Stock, 2100},      {Rows::FixedAssets, 5000}, {Rows::Cash, 1200},   {Rows::Banks, 2000},
        {QStringLiteral("    工行"), 2000}, {Rows::Receivables, 100}, {Rows::Assets, 10400},
        {Rows::Payables, 0},      {Rows::Liabilities, 0}};
    for (const auto &[row, amount] : expected) {
        QVERIFY2(march.contains(row), qPrintable(row));
        QCOMPARE(march[row].amount, Money(amount));
    }
    // Only 工行 is listed under the banks; the cash account gets no line there.
    QVERIFY(!march.contains(QStringLiteral("    现金")));

    // The system handler's opening receivable counts in the month it is dated.
    db().exec(payment.arg(QStringLiteral("khfk"), QStringLiteral("kh")),
              {QStringLiteral("KF2"), 11, QStringLiteral("期初应收"), Money(-1000), 4});
    march = byName(BusinessStatement::balanceSheet(db(), 2024, 3));
    QCOMPARE(march[Rows::Receivables].amount, Money(1100));
    QCOMPARE(march[Rows::Assets].amount, Money(11400));

    // April has no documents or payments of its own, so its receivables and payables are zero,
    // while stock still reads 2100.
    const auto april = byName(BusinessStatement::balanceSheet(db(), 2024, 4));
    QCOMPARE(april[Rows::Receivables].amount, Money());
    QCOMPARE(april[Rows::Payables].amount, Money());
    QCOMPARE(april[Rows::Stock].amount, Money(2100));
}

// Suppliers first, each kind by id; what the shop owes a supplier is its
// balance turned round, a customer's balance is what the shop is owed.
void TestBusinessStatement::receivablesList()
{
    // These updates touch every existing supplier and customer before 甲客户 is added with its own
    // balance of 150.
    db().exec(QStringLiteral("UPDATE ghsxx SET lwje = -500"));
    db().exec(QStringLiteral("UPDATE khxx SET lwje = -200"));
    db().exec(QStringLiteral("INSERT INTO khxx (id, khmc, jm, lwje) VALUES (3, '甲客户', 'jkh', 150)"));
    const PagedQuery list = Receivables::list();
    QStringList got;
    for (const QVariantMap &r : test::rowsOf(list.all(db())))
        got << QStringLiteral("%1|%2|%3|%4")
                   .arg(r.value("mc").toString(), r.value("lxm").toString(),
                        Money::fromVariant(r.value("ysje")).toPlain(), Money::fromVariant(r.value("yfje")).toPlain());
    // 甲客户 (id 3) comes before 普通客户. The totals are 150 − 200 = −50 receivable and 500 payable.
    QCOMPARE(got, (QStringList{"普通供货商|供货商|0|500", "甲客户|客户|150|0", "普通客户|客户|-200|0"}));
    const ListTotals totals = list.totals(db());
    QCOMPARE(totals.sum(QStringLiteral("ysje")), Money(-50));
    QCOMPARE(totals.sum(QStringLiteral("yfje")), Money(500));
}

// A partner's documents and payments of the range in the order of their
// kinds; rows of another partner, outside the range, of a held sale or of a
// handler who is no staff member are left out.
void TestBusinessStatement::partnerDetail()
{
    StatementFixture::write(db());
    // This works like balanceSheet's template, except that the payment date is a parameter.
    const QString payment = QStringLiteral("INSERT INTO %1 (id, %2, fkrq, fkfs, fkje, jbr, bz, czy) "
                                           "VALUES (?, ?, ?, ?, ?, ?, '', '管理员')");
    db().exec(payment.arg(QStringLiteral("khfk"), QStringLiteral("kh")),
              {QStringLiteral("KF1"), 11, QStringLiteral("2024-03-20"), QStringLiteral("期初应收"), Money(-1000), 4});
    db().exec(payment.arg(QStringLiteral("khfk"), QStringLiteral("kh")),
              {QStringLiteral("KF2"), 11, QStringLiteral("2024-03-21"), QStringLiteral("现金"), Money(10), 99});
    db().exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, bz, czy) "
                             "VALUES ('CJ1', 2, 1, '2024-03-05', 800, 100, 4, '', '管理员')"));
    db().exec(payment.arg(QStringLiteral("ghsfk"), QStringLiteral("ghs")),
              {QStringLiteral("GF1"), 2, QStringLiteral("2024-03-06"), QStringLiteral("现金"), Money(700), 4});
    // Each detail row is rendered as id|zy|yf|sf|mc|ygmc so whole rows compare as text.
    const auto lines = [&](Receivables::PartnerKind kind, qint64 id) {
        const PagedQuery detail = Receivables::detail(kind, id, QDate(2024, 3, 1), QDate(2024, 3, 31));
        QStringList got;
        for (const QVariantMap &r : test::rowsOf(detail.all(db())))
            got << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(r.value("id").toString(), r.value("zy").toString(),
                            Money::fromVariant(r.value("yf")).toPlain(), Money::fromVariant(r.value("sf")).toPlain(),
                            r.value("mc").toString(), r.value("ygmc").toString());
        return got;
    };
    QCOMPARE(lines(Receivables::Customer, 11),
             (QStringList{"XS2|商品销售付款|1000|1000|普通客户|系统", "KF1|期初应收|0|-1000|普通客户|系统",
                          "XT1|销售退货支出|-50|-50|普通客户|系统"}));
    QCOMPARE(lines(Receivables::Supplier, 2),
             (QStringList{"CJ1|进货支付|800|100|普通供货商|系统", "GF1|现金|0|700|普通供货商|系统"}));
    const ListTotals totals = Receivables::detail(Receivables::Supplier, 2, QDate(2024, 3, 1), QDate(2024, 3, 31))
                                  .totals(db());
    // yf is CJ1's 800; sf is the 100 paid with CJ1 plus GF1's 700, so both totals are 800.
    QCOMPARE(totals.sum(QStringLiteral("yf")), Money(800));
    QCOMPARE(totals.sum(QStringLiteral("sf")), Money(800));
}

QTEST_GUILESS_MAIN(TestBusinessStatement)
#include "tst_businessstatement.moc"
