/*
 * Tests the payment-method and expense-type lookup lists, each test on a fresh TestDb made in init
 * and dropped in cleanup. Payment methods go through the NameList that PaymentMethods::list()
 * returns, while expense types go through static ExpenseTypes calls that take a Direction. Every
 * refusal test counts rows before and after the call and compares the exact EngineError message,
 * so a refused add or remove must leave its table unchanged. Type removal is checked in two steps,
 * checkRemovable and then remove, to show which refusals come from the first alone.
 */
#include "engine/accounts/expensejournal.h"
#include "engine/accounts/lookuplists.h"
#include "engine/db/database.h"
#include "engine/masterdata/unitsandcolours.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;
using Direction = ExpenseTypes::Direction;

class TestLookupLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void paymentMethodAddTrimsOnce();
    void paymentMethodRefusals_data();
    void paymentMethodRefusals();
    void paymentMethodRemove();
    void reservedTypesAreSeeded();
    void typeAddTrimsOnceAndKeepsDirection();
    void typeAddRefusals_data();
    void typeAddRefusals();
    void typeRemoveRules_data();
    void typeRemoveRules();

private:
    Database &db() { return m_t->db(); }
    // Row counts taken before and after a refused call; equal counts show nothing was written.
    int methodRows() { return db().scalar(QStringLiteral("SELECT count(*) FROM fkfs")).toInt(); }
    int typeRows() { return db().scalar(QStringLiteral("SELECT count(*) FROM fylx")).toInt(); }
    // typeRemoveRules reads a 0 from here as the type having no row any more.
    qint64 typeId(const QString &name)
    {
        return db().scalar(QStringLiteral("SELECT id FROM fylx WHERE lxmc = ?"), {name}).toLongLong();
    }
    std::unique_ptr<TestDb> m_t;
};

// A new TestDb per test function, so every test starts from the seeded rows: the cash method and
// the two reserved expense types.
void TestLookupLists::init() { m_t = std::make_unique<TestDb>(); }
void TestLookupLists::cleanup() { m_t.reset(); }

void TestLookupLists::paymentMethodAddTrimsOnce()
{
    const NameList &methods = PaymentMethods::list();
    const int id = methods.add(db(), QStringLiteral(" 支票 "));
    // The stored name has the surrounding blanks removed.
    QCOMPARE(db().scalar(QStringLiteral("SELECT fkfs FROM fkfs WHERE id = ?"), {id}).toString(), QStringLiteral("支票"));
    // Names need not be unique: vouchers keep copies.
    methods.add(db(), QStringLiteral("支票"));
    // After the cash a new database starts with.
    QCOMPARE(methods.names(db()), (QStringList{QStringLiteral("现金"), QStringLiteral("支票"), QStringLiteral("支票")}));
}

void TestLookupLists::paymentMethodRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Empty and blanks-only names get the same message, so the emptiness check looks at the name
    // without its blanks.
    QTest::newRow("empty") << QString() << QStringLiteral("付款方式不能为空！");
    QTest::newRow("blanks only") << QStringLiteral("  \t ") << QStringLiteral("付款方式不能为空！");
    // The vouchers' copies take 200 characters.
    QTest::newRow("longer than the vouchers take") << QString(201, u'票') << QStringLiteral("付款方式不能超过200个字符！");
}

void TestLookupLists::paymentMethodRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // Counted before the call, so a refusal that wrote a row and then threw would still fail the
    // final compare.
    const int before = methodRows();
    try {
        PaymentMethods::list().add(db(), name);
        // Reached only if add returned without throwing.
        QFAIL("accepted");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(methodRows(), before);
}

void TestLookupLists::paymentMethodRemove()
{
    const NameList &methods = PaymentMethods::list();
    const int cheque = methods.add(db(), QStringLiteral("支票"));
    methods.add(db(), QStringLiteral("刷卡"));
    // Removing by id deletes only that row; the seeded cash and the other new method stay.
    methods.remove(db(), cheque);
    QCOMPARE(methods.names(db()), (QStringList{QStringLiteral("现金"), QStringLiteral("刷卡")}));
}

void TestLookupLists::reservedTypesAreSeeded()
{
    // A fresh database already holds the reserved loss and surplus types, each listed only under
    // its own direction.
    QVERIFY(ExpenseTypes::names(db(), Direction::Expense).contains(ExpenseJournal::LossExpense));
    QVERIFY(ExpenseTypes::names(db(), Direction::Income).contains(ExpenseJournal::SurplusIncome));
    QVERIFY(!ExpenseTypes::names(db(), Direction::Income).contains(ExpenseJournal::LossExpense));
}

void TestLookupLists::typeAddTrimsOnceAndKeepsDirection()
{
    // The name is trimmed but the note is stored as given, blanks included, as the checks below
    // show.
    const qint64 freight = ExpenseTypes::add(db(), QStringLiteral(" 运费 "), Direction::Expense, QStringLiteral(" 每月 "));
    const qint64 rent = ExpenseTypes::add(db(), QStringLiteral("房租收入"), Direction::Income, {});
    const QList<ExpenseTypes::Type> expenses = ExpenseTypes::list(db(), Direction::Expense);
    QCOMPARE(expenses.last().id, freight);
    QCOMPARE(expenses.last().name, QStringLiteral("运费"));
    QCOMPARE(expenses.last().note, QStringLiteral(" 每月 "));
    // Direction::Expense is stored as fyfx 0 and Direction::Income as 1.
    QCOMPARE(db().scalar(QStringLiteral("SELECT fyfx FROM fylx WHERE id = ?"), {freight}).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT fyfx FROM fylx WHERE id = ?"), {rent}).toInt(), 1);
    QVERIFY(!ExpenseTypes::names(db(), Direction::Income).contains(QStringLiteral("运费")));
    // exists finds the stored "运费" though the argument has a trailing blank.
    QVERIFY(ExpenseTypes::exists(db(), QStringLiteral("运费 ")));
}

void TestLookupLists::typeAddRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("message");
    const QString taken = QStringLiteral("该类型已经存在，请选择其它表示！");
    // direction is 0 for Expense and 1 for Income, mapped back in typeAddRefusals.
    QTest::newRow("same name") << QStringLiteral("运费") << 0 << QString() << taken;
    QTest::newRow("same name with blanks") << QStringLiteral("  运费 ") << 0 << QString() << taken;
    // One name is one type: the finance report joins the rows by name alone.
    QTest::newRow("same name, other direction") << QStringLiteral("运费") << 1 << QString() << taken;
    // The reserved name is already seeded, so it is refused with the same message as any taken
    // name.
    QTest::newRow("reserved name") << QStringLiteral("商品报溢收入") << 1 << QString() << taken;
    QTest::newRow("blanks only") << QStringLiteral("   ") << 0 << QString() << QStringLiteral("类型名称不能为空！");
    QTest::newRow("name longer than the rows take")
        << QString(201, u'费') << 0 << QString() << QStringLiteral("类型名称不能超过200个字符！");
    QTest::newRow("note too long") << QStringLiteral("杂费") << 0 << QString(201, u'注')
                                   << QStringLiteral("附加说明不能超过200个字符！");
}

void TestLookupLists::typeAddRefusals()
{
    QFETCH(QString, name);
    QFETCH(int, direction);
    QFETCH(QString, note);
    QFETCH(QString, message);
    // Every row needs an existing "运费" to clash with; typeRows is counted after it so only the
    // refused add is measured.
    ExpenseTypes::add(db(), QStringLiteral("运费"), Direction::Expense, {});
    const int before = typeRows();
    try {
        ExpenseTypes::add(db(), name, direction ? Direction::Income : Direction::Expense, note);
        QFAIL("accepted");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(typeRows(), before);
}

void TestLookupLists::typeRemoveRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: deleted
    QTest::addColumn<bool>("refusedBeforeQuestion");
    // Reserved types are refused by checkRemovable itself; a type used by an expense passes that
    // check and is refused only by remove.
    QTest::newRow("loss expense") << ExpenseJournal::LossExpense << QStringLiteral("该类型为系统保留,不能删除!") << true;
    QTest::newRow("surplus income") << ExpenseJournal::SurplusIncome << QStringLiteral("该类型为系统保留,不能删除!") << true;
    QTest::newRow("used by an expense") << QStringLiteral("运费") << QStringLiteral("该类型已经参于过费用记帐，不能删除！")
                                        << false;
    QTest::newRow("unused") << QStringLiteral("杂费") << QString() << false;
}

void TestLookupLists::typeRemoveRules()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(bool, refusedBeforeQuestion);
    ExpenseTypes::add(db(), QStringLiteral("运费"), Direction::Expense, {});
    ExpenseTypes::add(db(), QStringLiteral("杂费"), Direction::Expense, {});
    // Makes "运费" used by one expense record while "杂费" stays unused.
    ExpenseJournal::record(db(), {QDate(2026, 7, 3), QStringLiteral("运费"), Direction::Expense, Money(20), 1,
                                  QStringLiteral("admin"), {}});
    const qint64 id = typeId(name);
    QVERIFY(id > 0);

    bool checkRefused = false;
    try {
        // checkRemovable throws only for the reserved rows; refusedBeforeQuestion records which
        // rows expect that.
        ExpenseTypes::checkRemovable(db(), id);
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), message);
        checkRefused = true;
    }
    QCOMPARE(checkRefused, refusedBeforeQuestion);

    try {
        ExpenseTypes::remove(db(), id);
        // Reaching here means remove did not throw, which only the unused row expects.
        QVERIFY(message.isEmpty());
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), message);
    }
    // The type is gone exactly when the row expected no message.
    QCOMPARE(typeId(name) == 0, message.isEmpty());
    // A type that is gone already: nothing to refuse, nothing deleted.
    const int before = typeRows();
    ExpenseTypes::checkRemovable(db(), 999999);
    ExpenseTypes::remove(db(), 999999);
    QCOMPARE(typeRows(), before);
}

QTEST_MAIN(TestLookupLists)
#include "tst_lookuplists.moc"
