/*
 * Exercises the finance bookings and the finance hub's lists and charts against a fresh test
 * database per test. Bookings are checked by reading back the yyfy expense rows, the xjyh journal,
 * the yhzh account totals and the fixed-asset tables zcmx and gdzc. Separate checks force a later
 * statement to fail and expect every table to be unchanged. The hub queries are fed rows inserted
 * directly, through the file's book helper or raw SQL. Dates at both range ends, rows outside the
 * range and rows with unknown handlers pin down what each list and total includes.
 */
#include "engine/accounts/cashjournal.h"
#include "engine/accounts/financebookings.h"
#include "engine/accounts/financehub.h"
#include "engine/db/database.h"
#include "engine/documents/soldquantities.h"
#include "dbchecks.h"
#include "testdb.h"

#include <QTest>

#include <functional>

using namespace lcjxc;
using lcjxc::test::TestDb;
using Direction = ExpenseJournal::Direction;
using Action = std::function<void(Database &)>;
// Lets data rows carry an Action, a booking that runs against whatever database the test passes
// in.
Q_DECLARE_METATYPE(Action)

// The finance hub's bookings: expenses and income with their journal rows,
// payouts and pay-ins, fixed-asset movements and the opening, each one whole
// change or none.
class TestFinanceHub : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void bookings_data();
    void bookings();
    void assetOpeningKeepsOneRow();
    void assetOpeningRefused_data();
    void assetOpeningRefused();
    void failureLeavesEverything_data();
    void failureLeavesEverything();
    void latestHandler();
    void expenseSummary_data();
    void expenseSummary();
    void expenseDetailNeedsStaff();
    void accountJournal();
    void assetMovements_data();
    void assetMovements();
    void pies();
    void monthlyCharts();

private:
    Database &db() { return m_t->db(); }
    QStringList rows(const QString &sql) { return test::queryRows(db(), sql); }
    // Reads an account's running total zje from yhzh by its account name kmmc.
    Money balance(const QString &name)
    {
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = ?"), {name}));
    }
    // Builds an expense or income dated 2024-03-05, handled by 张三 and entered by 管理员, with type 房租
    // unless another is given.
    FinanceBookings::ExpenseIncome expense(Direction direction, const char *amount, const QString &account,
                                           const QString &type = QStringLiteral("房租"))
    {
        return {QDate(2024, 3, 5), direction, type, Money::of(amount), QStringLiteral("张三"), account,
                QStringLiteral("管理员"), QStringLiteral("备注")};
    }
    std::unique_ptr<TestDb> m_t;
};

void TestFinanceHub::init()
{
    m_t = std::make_unique<TestDb>();
    // Two staff rows. Bookings name their handler by ygmc, and yyfy keeps the matching id, which
    // the join in bookings turns back into a name.
    db().exec(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('张三', 'zs'), ('李四', 'ls')"));
    // Adds the 工行 account that the bank rows book into.
    CashAccounts::add(db(), QStringLiteral("工行"), {});
    // Both asset totals start at 5000, so an untouched ledger reads 5000, and moves of 80 or 120
    // show as 4920 or 5120.
    db().exec(QStringLiteral("UPDATE gdzc SET qcje = 5000, ljje = 5000"));
}
void TestFinanceHub::cleanup() { m_t.reset(); }

// Each action and what it leaves in `yyfy`, the journal, the balances and
// the fixed assets.
void TestFinanceHub::bookings_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("yyfy");    // lx|je|sc|handler name
    QTest::addColumn<QStringList>("journal"); // dlx|je|jbr|kmmc
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QStringList>("assets");  // lx|je|jbr, then gdzc ljje
    using namespace FinanceBookings;
    // Each helper packs its values into an Action now. The booking itself only runs when bookings
    // calls it, on that row's own database.
    auto book = [this](Direction d, const char *amount, const QString &account) {
        const ExpenseIncome e = expense(d, amount, account);
        return Action([e](Database &db) { bookExpenseIncome(db, e); });
    };
    auto cash = [](bool payIn, const char *amount) {
        return Action([payIn, amount](Database &db) {
            moveCash(db, CashMovement{QDate(2024, 3, 5), payIn, Money::of(amount), QStringLiteral("李四"),
                                      QStringLiteral("工行"), QString()});
        });
    };
    auto asset = [](bool increase, const char *amount) {
        return Action([increase, amount](Database &db) {
            moveAssets(db, AssetMovement{QDate(2024, 3, 5), increase, Money::of(amount), QStringLiteral("李四"),
                                         QStringLiteral("说明")});
        });
    };
    const QStringList none;
    const QStringList untouchedAssets{QStringLiteral("5000")};
    QTest::newRow("expense 150 from cash")
        << book(Direction::Expense, "150", QStringLiteral("现金")) << QStringList{"房租|-150|费用|张三"}
        << QStringList{"费用付款|-150|张三|现金"} << "-150" << "0" << untouchedAssets;
    QTest::newRow("income 150 into the bank")
        << book(Direction::Income, "150", QStringLiteral("工行")) << QStringList{"房租|150|收入|张三"}
        << QStringList{"收入收款|150|张三|工行"} << "0" << "150" << untouchedAssets;
    // A zero expense still writes its yyfy row, but no journal row, and both balances stay at 0.
    QTest::newRow("expense 0") << book(Direction::Expense, "0", QStringLiteral("现金"))
                               << QStringList{"房租|0|费用|张三"} << none << "0" << "0" << untouchedAssets;
    // An expense of -20 is stored in yyfy as 20 and adds 20 to cash: the same sign flip that turns
    // an expense of 150 into -150.
    QTest::newRow("negative expense booked with its sign")
        << book(Direction::Expense, "-20", QStringLiteral("现金")) << QStringList{"房租|20|费用|张三"}
        << QStringList{"费用付款|20|张三|现金"} << "20" << "0" << untouchedAssets;
    QTest::newRow("payout 200 from the bank") << cash(false, "200") << none
                                              << QStringList{"现金银行付款|-200|李四|工行"} << "0" << "-200"
                                              << untouchedAssets;
    QTest::newRow("pay-in 75 into the bank") << cash(true, "75") << none
                                             << QStringList{"现金银行收款|75|李四|工行"} << "0" << "75"
                                             << untouchedAssets;
    // A zero pay-in writes nothing at all.
    QTest::newRow("pay-in 0") << cash(true, "0") << none << none << "0" << "0" << untouchedAssets;
    // Asset moves touch neither the journal nor the balances. A decrease of 80 is stored as -80
    // and takes ljje from 5000 to 4920.
    QTest::newRow("asset decrease 80") << asset(false, "80") << none << none << "0" << "0"
                                       << QStringList{"资产减少|-80|李四", "4920"};
    QTest::newRow("asset increase 120") << asset(true, "120") << none << none << "0" << "0"
                                        << QStringList{"资产增加|120|李四", "5120"};
}

void TestFinanceHub::bookings()
{
    QFETCH(Action, action);
    QFETCH(QStringList, yyfy);
    QFETCH(QStringList, journal);
    QFETCH(QString, cash);
    QFETCH(QString, bank);
    QFETCH(QStringList, assets);
    action(db());
    QCOMPARE(rows(QStringLiteral("SELECT y.lx, y.je, y.sc, g.ygmc FROM yyfy y LEFT JOIN ygxx g ON g.id = y.jbr")),
             yyfy);
    // Opening-amount rows are left out, so only what the action wrote is compared.
    QCOMPARE(rows(QStringLiteral("SELECT dlx, je, jbr, kmmc FROM xjyh WHERE dlx <> '期初金额'")), journal);
    // Expected balances arrive as text and are parsed with Money::of before comparing.
    QCOMPARE(balance(QStringLiteral("现金")), Money::of(cash.toUtf8().constData()));
    QCOMPARE(balance(QStringLiteral("工行")), Money::of(bank.toUtf8().constData()));
    // Movement rows followed by the gdzc total form one list, matching the layout of the assets
    // column.
    QCOMPARE(rows(QStringLiteral("SELECT lx, je, jbr FROM zcmx")) + rows(QStringLiteral("SELECT ljje FROM gdzc")),
             assets);
    // Every journal and yyfy row written must carry the booking's date, 2024-03-05. The check is
    // skipped when the action wrote neither.
    if (!journal.isEmpty() || !yyfy.isEmpty())
        QCOMPARE(rows(QStringLiteral("SELECT DISTINCT rq FROM (SELECT rq FROM xjyh WHERE dlx <> '期初金额' "
                                     "UNION ALL SELECT rq FROM yyfy) d")),
                 QStringList{QStringLiteral("2024-03-05")});
}

void TestFinanceHub::assetOpeningKeepsOneRow()
{
    // Zeroed so the opening alone sets both totals.
    db().exec(QStringLiteral("UPDATE gdzc SET qcje = 0, ljje = 0"));
    FinanceBookings::setAssetOpening(db(), Money(3000), QDate(2024, 3, 1));
    // A second opening replaces the first: the result is one zcmx row with 5000 and the later
    // date, not two rows.
    FinanceBookings::setAssetOpening(db(), Money(5000), QDate(2024, 3, 2));
    QCOMPARE(rows(QStringLiteral("SELECT lx, je, jbr, rq FROM zcmx")), QStringList{"期初资产|5000||2024-03-02"});
    const FinanceBookings::FixedAssets assets = FinanceBookings::fixedAssets(db());
    QCOMPARE(assets.opening, Money(5000));
    QCOMPARE(assets.total, Money(5000));
    // Both amounts are printed with two decimals in the summary line.
    QCOMPARE(FinanceBookings::fixedAssetsLine(assets), QStringLiteral("固定资产总额:5000.00元 期初金额:5000.00元"));
}

// Once a movement of another kind exists the opening is closed, the
// year-end row included, and nothing is written.
void TestFinanceHub::assetOpeningRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("increase") << FinanceBookings::AssetKind::Increase;
    QTest::newRow("decrease") << FinanceBookings::AssetKind::Decrease;
    QTest::newRow("year-end") << FinanceBookings::AssetKind::YearEnd;
}

void TestFinanceHub::assetOpeningRefused()
{
    QFETCH(QString, kind);
    // One movement row of the kind under test, dated before the opening that is attempted next.
    db().exec(QStringLiteral("INSERT INTO zcmx (rq, bz, je, jbr, lx) VALUES ('2024-01-02', '', 100, '', ?)"), {kind});
    const QStringList before = test::tableRows(db(), {QStringLiteral("zcmx"), QStringLiteral("gdzc")});
    const QString refusal = QStringLiteral("固定资产已经存在资产增加或减少，不能再期初建帐！");
    // The check alone and the setter both refuse, with the same text.
    QCOMPARE(test::engineFailure([&] { FinanceBookings::checkAssetOpening(db()); }), refusal);
    QCOMPARE(test::engineFailure([&] { FinanceBookings::setAssetOpening(db(), Money(3000), QDate(2024, 3, 1)); }),
             refusal);
    QCOMPARE(test::tableRows(db(), {QStringLiteral("zcmx"), QStringLiteral("gdzc")}), before);
}

// A write that fails after the first statement of a booking leaves every
// table as it was and reports "保存失败！".
void TestFinanceHub::failureLeavesEverything_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("table");
    QTest::addColumn<Action>("action");
    using namespace FinanceBookings;
    QTest::newRow("payout: journal row after the balance")
        << "INSERT" << "xjyh" << Action([](Database &db) {
               moveCash(db, CashMovement{QDate(2024, 3, 5), false, Money(200), QStringLiteral("李四"),
                                         QStringLiteral("工行"), QString()});
           });
    const ExpenseIncome e = expense(Direction::Expense, "150", QStringLiteral("现金"));
    QTest::newRow("expense: journal after the yyfy row")
        << "INSERT" << "xjyh" << Action([e](Database &db) { bookExpenseIncome(db, e); });
    QTest::newRow("asset decrease: totals after the movement")
        << "UPDATE" << "gdzc" << Action([](Database &db) {
               moveAssets(db, AssetMovement{QDate(2024, 3, 5), false, Money(80), QStringLiteral("李四"), QString()});
           });
    QTest::newRow("opening: movement after the totals")
        << "INSERT" << "zcmx"
        << Action([](Database &db) { setAssetOpening(db, Money(3000), QDate(2024, 3, 1)); });
}

void TestFinanceHub::failureLeavesEverything()
{
    QFETCH(QString, event);
    QFETCH(QString, table);
    QFETCH(Action, action);
    // A snapshot of every table, not only the one forced to fail, since each booking writes to
    // several.
    const QStringList before = test::allRows(db());
    // Makes the given statement kind on that table fail. In each row this is a statement that
    // follows the booking's first write.
    test::forceFailure(db(), event, table);
    QCOMPARE(test::engineFailure([&] { action(db()); }), QStringLiteral("保存失败！"));
    // Equal rows show that the earlier statements were undone as well.
    QCOMPARE(test::allRows(db()), before);
}

void TestFinanceHub::latestHandler()
{
    // With no bookings there is no handler to preselect.
    QCOMPARE(FinanceBookings::latestHandler(db()), QString());
    FinanceBookings::bookExpenseIncome(db(), expense(Direction::Expense, "10", QStringLiteral("现金")));
    auto income = expense(Direction::Income, "10", QStringLiteral("现金"));
    income.handler = QStringLiteral("李四");
    FinanceBookings::bookExpenseIncome(db(), income);
    // The handler of the newer of two bookings wins.
    QCOMPARE(FinanceBookings::latestHandler(db()), QStringLiteral("李四"));
    // A handler that is gone preselects nobody.
    db().exec(QStringLiteral("DELETE FROM ygxx WHERE ygmc = '李四'"));
    // The result is empty rather than 张三, the handler of the earlier booking who still exists.
    QCOMPARE(FinanceBookings::latestHandler(db()), QString());
}

namespace {
// A list's rows as "field|field|..." texts, amounts in their shortest form.
QStringList texts(Database &db, const PagedQuery &query, const QStringList &fields)
{
    QStringList out;
    for (const QVariantMap &row : test::rowsOf(query.all(db))) {
        QStringList cells;
        for (const QString &f : fields) {
            const QVariant v = row.value(f);
            // je and zje go through Money, so amounts compare in one plain form such as -150
            // whatever type the column returns.
            cells << (f == QLatin1String("je") || f == QLatin1String("zje") ? Money::fromVariant(v).toPlain()
                                                                              : v.toString());
        }
        out << cells.join(u'|');
    }
    return out;
}

// Inserts a yyfy row directly, bypassing the bookings, with handler id 4 unless another is given.
// word fills sc.
void book(Database &db, const QString &date, const QString &type, const char *amount, const QString &word,
          qint64 handler = 4)
{
    db.exec(QStringLiteral("INSERT INTO yyfy (rq, lx, je, jbr, czy, bz, sc) VALUES (?, ?, ?, ?, '管理员', '', ?)"),
            {date, type, Money::of(amount), handler, word});
}
} // namespace

// The page-1 summary of March: per type and kind, types without a row in
// the range left out, expenses negative; the kind filters.
void TestFinanceHub::expenseSummary_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("total");
    QTest::newRow("all") << int(FinanceHub::KindFilter::All)
                         << QStringList{"房租|-450|费用", "租金|80|收入"} << "-370";
    QTest::newRow("expenses") << int(FinanceHub::KindFilter::Expenses) << QStringList{"房租|-450|费用"} << "-450";
    QTest::newRow("income") << int(FinanceHub::KindFilter::Income) << QStringList{"租金|80|收入"} << "80";
}

void TestFinanceHub::expenseSummary()
{
    QFETCH(int, filter);
    QFETCH(QStringList, expected);
    QFETCH(QString, total);
    db().exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx, bz) VALUES ('房租', 0, ''), ('租金', 1, ''), ('水电', 0, '')"));
    // Both range ends count: 03-01 and 03-31 give -150 + -300 = -450 for 房租, the row with handler
    // 99 included. The 02-29 and 04-01 rows fall outside, so 水电 has no row and the total is -450 +
    // 80 = -370.
    book(db(), QStringLiteral("2024-03-01"), QStringLiteral("房租"), "-150", QStringLiteral("费用"));
    book(db(), QStringLiteral("2024-03-31"), QStringLiteral("房租"), "-300", QStringLiteral("费用"), 99);
    book(db(), QStringLiteral("2024-03-15"), QStringLiteral("租金"), "80", QStringLiteral("收入"));
    book(db(), QStringLiteral("2024-02-29"), QStringLiteral("水电"), "-70", QStringLiteral("费用"));
    book(db(), QStringLiteral("2024-04-01"), QStringLiteral("房租"), "-1", QStringLiteral("费用"));
    const PagedQuery summary = FinanceHub::expenseSummary(QDate(2024, 3, 1), QDate(2024, 3, 31),
                                                          FinanceHub::KindFilter(filter));
    QCOMPARE(texts(db(), summary, {QStringLiteral("lx"), QStringLiteral("zje"), QStringLiteral("sc")}), expected);
    QCOMPARE(summary.totals(db()).sum(QStringLiteral("zje")), Money::of(total.toUtf8().constData()));
}

// A row whose handler is no staff member counts in the summary but is not
// listed in the detail.
void TestFinanceHub::expenseDetailNeedsStaff()
{
    db().exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx, bz) VALUES ('房租', 0, '')"));
    book(db(), QStringLiteral("2024-03-01"), QStringLiteral("房租"), "-150", QStringLiteral("费用"));
    book(db(), QStringLiteral("2024-03-02"), QStringLiteral("房租"), "-300", QStringLiteral("费用"), 99);
    const PagedQuery detail = FinanceHub::expenseDetail(QStringLiteral("房租"), QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Only the 03-01 row remains, shown with the name 系统.
    QCOMPARE(texts(db(), detail, {QStringLiteral("rq"), QStringLiteral("je"), QStringLiteral("ygmc")}),
             QStringList{"2024-03-01|-150|系统"});
}

// Newest first, by the trimmed account name; a date with trailing blanks is
// still its day; rows outside the range or of another account are left out.
void TestFinanceHub::accountJournal()
{
    const QString insert = QStringLiteral("INSERT INTO xjyh (rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz) "
                                          "VALUES (?, '', '现金银行付款', ?, '', '', '', ?, '')");
    // Five rows: two 工行 rows inside March, one 现金 row inside March, and one 工行 row on each side of
    // the range.
    db().exec(insert, {QStringLiteral("2024-03-01"), Money(-10), QStringLiteral("工行")});
    db().exec(insert, {QStringLiteral("2024-03-31  "), Money(-20), QStringLiteral("工行")});
    db().exec(insert, {QStringLiteral("2024-03-15"), Money(-30), QStringLiteral("现金")});
    db().exec(insert, {QStringLiteral("2024-04-01"), Money(-40), QStringLiteral("工行")});
    db().exec(insert, {QStringLiteral("2024-02-29"), Money(-50), QStringLiteral("工行")});
    const PagedQuery journal = FinanceHub::accountJournal(QStringLiteral(" 工行 "), QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Only the two 工行 rows in March remain, 03-31 before 03-01, so the total is -20 + -10 = -30.
    QCOMPARE(texts(db(), journal, {QStringLiteral("je")}), (QStringList{"-20", "-10"}));
    QCOMPARE(journal.totals(db()).sum(QStringLiteral("je")), Money(-30));
}

void TestFinanceHub::assetMovements_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all") << int(FinanceHub::AssetFilter::All) << QStringList{"期初资产|0", "资产增加|100", "资产减少|-80"};
    QTest::newRow("increases") << int(FinanceHub::AssetFilter::Increases) << QStringList{"期初资产|0", "资产增加|100"};
    QTest::newRow("decreases") << int(FinanceHub::AssetFilter::Decreases) << QStringList{"资产减少|-80"};
}

void TestFinanceHub::assetMovements()
{
    QFETCH(int, filter);
    QFETCH(QStringList, expected);
    db().exec(QStringLiteral("UPDATE gdzc SET qcje = 0, ljje = 0"));
    // An opening of 0 still writes its 期初资产 row, which the increases filter keeps alongside 资产增加.
    FinanceBookings::setAssetOpening(db(), Money(), QDate(2024, 3, 1));
    FinanceBookings::moveAssets(db(), {QDate(2024, 3, 2), true, Money(100), QStringLiteral("李四"), QString()});
    // The decrease of 80 is listed as -80.
    FinanceBookings::moveAssets(db(), {QDate(2024, 3, 3), false, Money(80), QStringLiteral("李四"), QString()});
    // Dated April, outside the range, so the 5 never appears.
    FinanceBookings::moveAssets(db(), {QDate(2024, 4, 1), true, Money(5), QStringLiteral("李四"), QString()});
    const PagedQuery list = FinanceHub::assetMovements(QDate(2024, 3, 1), QDate(2024, 3, 31),
                                                       FinanceHub::AssetFilter(filter));
    QCOMPARE(texts(db(), list, {QStringLiteral("lx"), QStringLiteral("je")}), expected);
}

// The pies over all dates: sales (a held sale is none) and their cost first,
// then each type with rows.
void TestFinanceHub::pies()
{
    // One stock row for g1 with cbj 30. The expected cost of sales, 270, is 30 × (10 − 1): the 10
    // sold less the 1 returned.
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES ('g1', 1, 70, 30, 0)"));
    const QString header = QStringLiteral("INSERT INTO %1 (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                                          "VALUES (?, ?, 1, '2024-03-01', ?, ?, 4, '', '管理员')");
    const QString line = QStringLiteral("INSERT INTO %1 (xsid, spid, dj, sl, zhje, dzl, czy, zje) "
                                        "VALUES (?, 'g1', 0, ?, 0, 1, '管理员', 0)");
    db().exec(header.arg(QStringLiteral("lsxsd")), {QStringLiteral("XS1"), 11, Money(500), Money(500)});
    db().exec(line.arg(QStringLiteral("lsxssp")), {QStringLiteral("XS1"), Money(10)});
    // XS2, with kh 0 and nothing paid, is the held sale: neither its 900 nor its 9 units appear in
    // the pies.
    db().exec(header.arg(QStringLiteral("lsxsd")), {QStringLiteral("XS2"), 0, Money(900), Money()});
    db().exec(line.arg(QStringLiteral("lsxssp")), {QStringLiteral("XS2"), Money(9)});
    // The return carries negative amounts, so sales income is 500 − 50 = 450.
    db().exec(header.arg(QStringLiteral("xsthd")), {QStringLiteral("XT1"), 11, Money(-50), Money(-50)});
    db().exec(line.arg(QStringLiteral("xsthsp")), {QStringLiteral("XT1"), Money(1)});
    rebuildSoldQuantities(db()); // as the saves keep it
    db().exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx, bz) VALUES ('房租', 0, ''), ('租金', 1, ''), ('水电', 0, '')"));
    // Dated 2023 yet counted, since the pies cover all dates, so 房租 sums to -150 + -50 = -200.
    book(db(), QStringLiteral("2023-03-01"), QStringLiteral("房租"), "-150", QStringLiteral("费用"));
    book(db(), QStringLiteral("2024-03-01"), QStringLiteral("房租"), "-50", QStringLiteral("费用"));
    book(db(), QStringLiteral("2024-03-01"), QStringLiteral("租金"), "80", QStringLiteral("收入"));
    const auto labels = [](const QList<FinanceHub::Figure> &figures) {
        QStringList out;
        for (const auto &f : figures)
            out << f.label + u'|' + f.value.toPlain();
        return out;
    };
    // Sales come first, then each type with rows.
    QCOMPARE(labels(FinanceHub::incomePie(db())), (QStringList{"销售收入|450", "租金|80"}));
    QCOMPARE(labels(FinanceHub::expensePie(db())), (QStringList{"销售成本|270", "房租|-200"}));
}

// Every month of the range, the last three included; the expense chart
// takes expense types only.
void TestFinanceHub::monthlyCharts()
{
    db().exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx, bz) VALUES ('房租', 0, ''), ('租金', 1, '')"));
    for (int month = 1; month <= 12; ++month) {
        // Months as zero-padded yyyy-MM, the same form as the range bounds and the labels.
        const QString m = QStringLiteral("2024-%1").arg(month, 2, 10, QLatin1Char('0'));
        for (int warehouse : {1, 2})
            db().exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xslr, xscb) "
                                     "VALUES (?, ?, 0, 0, 0, 0, 0, ?, 0, ?)"),
                      {m, warehouse, Money(100 * month), Money(10 * month)});
        // The monthly rent and 租金 rows do not appear in the expected profit, which is sales minus
        // cost alone.
        book(db(), m + QStringLiteral("-28"), QStringLiteral("房租"), "-100", QStringLiteral("费用"));
        book(db(), m + QStringLiteral("-28"), QStringLiteral("租金"), "7", QStringLiteral("收入"));
    }
    // A January 2025 row just outside the range, which must not add a thirteenth month.
    book(db(), QStringLiteral("2025-01-01"), QStringLiteral("房租"), "-100", QStringLiteral("费用"));
    const auto profit = FinanceHub::monthlyProfit(db(), QStringLiteral("2024-01"), QStringLiteral("2024-12"));
    const auto expenses = FinanceHub::monthlyExpenses(db(), QStringLiteral("2024-01"), QStringLiteral("2024-12"));
    QCOMPARE(profit.size(), 12);
    QCOMPARE(expenses.size(), 12);
    QCOMPARE(profit.last().label, QStringLiteral("2024-12"));
    // 2 × (1200 − 120) = 2160 for December.
    QCOMPARE(profit.last().value, Money(2 * (1200 - 120)));
    // Index 9 holding 2024-10 shows the months run in order from January.
    QCOMPARE(expenses.at(9).label, QStringLiteral("2024-10"));
    // December's expense is the rent of -100 alone; 租金's 7 is left out because 租金 is an income
    // type.
    QCOMPARE(expenses.last().value, Money(-100));
    // A three-month range gives 2024-10 to 2024-12, both ends included.
    QCOMPARE(FinanceHub::monthlyProfit(db(), QStringLiteral("2024-10"), QStringLiteral("2024-12")).size(), 3);
}

QTEST_GUILESS_MAIN(TestFinanceHub)
#include "tst_financehub.moc"
