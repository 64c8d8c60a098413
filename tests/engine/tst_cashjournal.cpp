/*
 * Tests the cash journal and the cash and bank account list against a fresh test database for each
 * case, where the only account at the start is 现金. Each case records movements through
 * CashJournal::record and then reads balances from yhzh and journal rows from xjyh with plain SQL,
 * so it checks what was stored rather than what the API reports. Refusal cases catch EngineError,
 * compare its message, then check that nothing changed. Further cases cover adding, renaming and
 * deleting accounts, the opening amount, and which movement kinds count as money coming in.
 */
#include "engine/accounts/cashjournal.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;

class TestCashJournal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void recordMovesTheNamedAccount();
    void unknownAccountFailsTheWholeSave();
    void removeDocumentGivesMoneyBack();
    void addAccount();
    void addRefusals_data();
    void addRefusals();
    void renameCarriesJournal();
    void renameRefusals_data();
    void renameRefusals();
    void deleteRules();
    void openingAmount();
    void signs_data();
    void signs();

private:
    // Reads the stored balance column zje of the account with this exact name; Money::fromVariant
    // turns the column value into Money.
    Money balance(const QString &name)
    {
        return Money::fromVariant(m_t->db().scalar(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = ?"), {name}));
    }
    // Counts journal rows in xjyh. The condition text is spliced into the SQL with arg() while its
    // values stay bound parameters, and the default "1 = 1" counts every row.
    int rows(const QString &where = QStringLiteral("1 = 1"), const QVariantList &params = {})
    {
        return m_t->db().scalar(QStringLiteral("SELECT count(*) FROM xjyh WHERE %1").arg(where), params).toInt();
    }
    // Builds a movement dated 2024-05-01 with handler 王五 and remark 备注, an Expense with no
    // document number unless told otherwise. The amount is given as text for Money::of and is
    // passed on with the sign the caller wrote.
    CashJournal::Entry entry(const QString &account, const char *amount, const QString &kind = CashJournal::Kind::Expense,
                             const QString &doc = {})
    {
        return CashJournal::Entry{QStringLiteral("2024-05-01"), doc, kind, Money::of(amount), QStringLiteral("王五"),
                                  QString(), QString(), account, QStringLiteral("备注")};
    }
    // Relies on the cash account being listed first; deleteRules confirms this, since the account
    // this returns is refused with the cash message.
    qint64 cashId() { return CashAccounts::list(m_t->db()).first().id; }
    std::unique_ptr<TestDb> m_t;
};

void TestCashJournal::init() { m_t = std::make_unique<TestDb>(); }
void TestCashJournal::cleanup() { m_t.reset(); }

void TestCashJournal::recordMovesTheNamedAccount()
{
    Database &db = m_t->db();
    CashAccounts::add(db, QStringLiteral("工商银行"), {});
    CashJournal::record(db, entry(QStringLiteral("现金"), "-120.5"));
    // The blanks around the account name still reach 工商银行, and the kmmc checked further down shows
    // the name is stored trimmed.
    CashJournal::record(db, entry(QStringLiteral(" 工商银行 "), "300", CashJournal::Kind::Sale, QStringLiteral("XS1")));
    QCOMPARE(balance(QStringLiteral("现金")), Money::of("-120.5"));
    QCOMPARE(balance(QStringLiteral("工商银行")), Money(300));
    QSqlQuery q = db.exec(QStringLiteral("SELECT rq, did, dlx, je, jbr, kmmc, bz FROM xjyh WHERE did = 'XS1'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("2024-05-01"));
    // The Sale kind is stored as the text 商品销售 in the dlx column.
    QCOMPARE(q.value(2).toString(), QStringLiteral("商品销售"));
    QCOMPARE(Money::fromVariant(q.value(3)), Money(300));
    QCOMPARE(q.value(4).toString(), QStringLiteral("王五"));
    QCOMPARE(q.value(5).toString(), QStringLiteral("工商银行"));
}

void TestCashJournal::unknownAccountFailsTheWholeSave()
{
    Database &db = m_t->db();
    try {
        // The second record throws before commit, so the Transaction leaves scope uncommitted; the
        // checks after the catch show that the first, valid row was undone as well.
        Transaction tx(db);
        CashJournal::record(db, entry(QStringLiteral("现金"), "-10"));
        CashJournal::record(db, entry(QStringLiteral("没有的帐户"), "-10"));
        tx.commit();
        QFAIL("an unknown account must fail");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("保存失败！"));
    }
    QCOMPARE(rows(), 0);
    QCOMPARE(balance(QStringLiteral("现金")), Money(0));
}

void TestCashJournal::removeDocumentGivesMoneyBack()
{
    Database &db = m_t->db();
    CashAccounts::add(db, QStringLiteral("农业银行"), {});
    CashJournal::record(db, entry(QStringLiteral("现金"), "-60", CashJournal::Kind::PurchaseReceipt, QStringLiteral("CJ1")));
    CashJournal::record(db, entry(QStringLiteral("农业银行"), "-40", CashJournal::Kind::PurchaseReceipt, QStringLiteral("CJ1")));
    CashJournal::record(db, entry(QStringLiteral("现金"), "-5", CashJournal::Kind::SupplierPayment, QStringLiteral("GF1")));
    // Returns how many journal rows were removed, here the two CJ1 rows across both accounts, and
    // takes each amount back out of its account: 现金 goes from -65 to -5 and 农业银行 from -40 to 0.
    QCOMPARE(CashJournal::removeDocument(db, QStringLiteral("CJ1")), 2);
    QCOMPARE(balance(QStringLiteral("现金")), Money(-5));
    QCOMPARE(balance(QStringLiteral("农业银行")), Money(0));
    // With an amount given, only rows of that amount are removed: -4 matches nothing and returns
    // 0, while -5 removes the single GF1 row.
    QCOMPARE(CashJournal::removeDocument(db, QStringLiteral("GF1"), Money(-4)), 0);
    QCOMPARE(CashJournal::removeDocument(db, QStringLiteral("GF1"), Money(-5)), 1);
    QCOMPARE(balance(QStringLiteral("现金")), Money(0));
    QCOMPARE(rows(), 0);
}

void TestCashJournal::addAccount()
{
    Database &db = m_t->db();
    // Name and remark are trimmed on the way in, and add fills the group with 全部银行合计 and the
    // balance with zero.
    const qint64 id = CashAccounts::add(db, QStringLiteral("  建设银行 "), QStringLiteral(" 基本户 "));
    const auto a = CashAccounts::find(db, id);
    QVERIFY(a);
    QCOMPARE(a->name, QStringLiteral("建设银行"));
    QCOMPARE(a->remark, QStringLiteral("基本户"));
    QCOMPARE(a->group, QStringLiteral("全部银行合计"));
    QCOMPARE(a->balance, Money(0));
    // The new account is listed after 现金.
    QCOMPARE(CashAccounts::names(db), (QStringList{QStringLiteral("现金"), QStringLiteral("建设银行")}));
}

void TestCashJournal::addRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "  " << "银行名称不能为空！";
    QTest::newRow("cash") << "现金" << "该银行帐户已经存在！";
    // The duplicate check compares the trimmed name, so " 招商银行 " collides with the account added
    // in the case.
    QTest::newRow("existing with blanks") << " 招商银行 " << "该银行帐户已经存在！";
}

void TestCashJournal::addRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    Database &db = m_t->db();
    CashAccounts::add(db, QStringLiteral("招商银行"), {});
    try {
        CashAccounts::add(db, name, {});
        QFAIL("must be refused");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), message);
    }
    // Two accounts, 现金 and 招商银行, show that the refused add wrote nothing.
    QCOMPARE(CashAccounts::list(db).size(), 2);
}

void TestCashJournal::renameCarriesJournal()
{
    Database &db = m_t->db();
    const qint64 id = CashAccounts::add(db, QStringLiteral("交通银行"), {});
    CashJournal::record(db, entry(QStringLiteral("交通银行"), "-20"));
    CashJournal::record(db, entry(QStringLiteral("交通银行"), "50", CashJournal::Kind::Income));
    CashJournal::record(db, entry(QStringLiteral("现金"), "-1"));
    // The rename trims the new name and rewrites kmmc on the account's two journal rows, leaving
    // the cash row alone.
    CashAccounts::rename(db, id, QStringLiteral(" 交行 "), QStringLiteral("新备注"));
    QCOMPARE(rows(QStringLiteral("kmmc = ?"), {QStringLiteral("交行")}), 2);
    QCOMPARE(rows(QStringLiteral("kmmc = ?"), {QStringLiteral("交通银行")}), 0);
    QCOMPARE(rows(QStringLiteral("kmmc = ?"), {QStringLiteral("现金")}), 1);
    QCOMPARE(CashAccounts::find(db, id)->name, QStringLiteral("交行"));
    QCOMPARE(CashAccounts::find(db, id)->remark, QStringLiteral("新备注"));
    // Movements keep reaching the account under its new name.
    CashJournal::record(db, entry(QStringLiteral("交行"), "-5"));
    // -20 + 50 - 5 = 25.
    QCOMPARE(balance(QStringLiteral("交行")), Money(25));
}

void TestCashJournal::renameRefusals_data()
{
    QTest::addColumn<bool>("cash");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // For the cash account any new name is refused, before the new name itself is looked at.
    QTest::newRow("the cash account") << true << "零钱" << "“现金”不能被修改！";
    QTest::newRow("to cash") << false << "现金" << "该银行帐户已经存在！";
    QTest::newRow("to another account") << false << "中国银行" << "该银行帐户已经存在！";
    QTest::newRow("to nothing") << false << " " << "银行名称不能为空！";
}

void TestCashJournal::renameRefusals()
{
    QFETCH(bool, cash);
    QFETCH(QString, name);
    QFETCH(QString, message);
    Database &db = m_t->db();
    CashAccounts::add(db, QStringLiteral("中国银行"), {});
    // Either account gets one -3 journal row, which must still carry its old name after the
    // refused rename.
    const qint64 id = cash ? cashId() : CashAccounts::add(db, QStringLiteral("光大银行"), {});
    CashJournal::record(db, entry(cash ? QStringLiteral("现金") : QStringLiteral("光大银行"), "-3"));
    // Asked before the dialog opens, only the cash account is refused.
    try {
        // Only the cash account makes this throw; for any other account it returns and the rename
        // itself does the checks.
        CashAccounts::checkRenamable(db, id);
        QVERIFY(!cash);
    } catch (const EngineError &e) {
        QVERIFY(cash);
        QCOMPARE(e.message(), message);
    }
    try {
        CashAccounts::rename(db, id, name, {});
        QFAIL("must be refused");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(CashAccounts::find(db, id)->name, cash ? QStringLiteral("现金") : QStringLiteral("光大银行"));
    QCOMPARE(rows(QStringLiteral("kmmc = ?"), {CashAccounts::find(db, id)->name}), 1);
}

void TestCashJournal::deleteRules()
{
    Database &db = m_t->db();
    // Expects remove to throw with exactly this message and the account to still exist afterwards.
    auto refused = [&](qint64 id, const QString &message) {
        try {
            CashAccounts::remove(db, id);
            QFAIL("the delete must be refused");
        } catch (const EngineError &e) {
            QCOMPARE(e.message(), message);
        }
        QVERIFY(CashAccounts::find(db, id));
    };
    refused(cashId(), QStringLiteral("“现金”不能被删除！"));

    const qint64 moved = CashAccounts::add(db, QStringLiteral("有业务"), {});
    CashJournal::record(db, entry(QStringLiteral("有业务"), "-10"));
    refused(moved, QStringLiteral("该银行帐户已有业务发生，不能删除！"));

    // An account holding money keeps it: it is not deleted with its opening row.
    const qint64 opened = CashAccounts::add(db, QStringLiteral("有期初"), {});
    CashAccounts::setOpening(db, opened, Money(500), QStringLiteral("2024-05-01"));
    refused(opened, QStringLiteral("该银行帐户余额不为零，不能删除！"));
    // Setting the opening amount to zero removes the opening row, as openingAmount shows, so the
    // account can then be deleted.
    CashAccounts::setOpening(db, opened, Money(0), QStringLiteral("2024-05-01"));
    CashAccounts::remove(db, opened);
    QVERIFY(!CashAccounts::find(db, opened));

    // An account that never had a movement or an opening amount is deleted without question.
    const qint64 empty = CashAccounts::add(db, QStringLiteral("空帐户"), {});
    CashAccounts::remove(db, empty);
    QVERIFY(!CashAccounts::find(db, empty));
}

void TestCashJournal::openingAmount()
{
    Database &db = m_t->db();
    const qint64 cash = cashId();
    CashAccounts::setOpening(db, cash, Money(800), QStringLiteral("2024-05-01"));
    // A second opening amount replaces the first rather than adding to it: the balance is 1234.5,
    // not 2034.5, and a single 期初金额 row holds the later date.
    CashAccounts::setOpening(db, cash, Money::of("1234.5"), QStringLiteral("2024-05-02"));
    QCOMPARE(balance(QStringLiteral("现金")), Money::of("1234.5"));
    QCOMPARE(rows(QStringLiteral("dlx = '期初金额'")), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT rq FROM xjyh WHERE dlx = '期初金额'")).toString(), QStringLiteral("2024-05-02"));
    // A zero opening amount deletes the opening row, leaving an empty journal.
    CashAccounts::setOpening(db, cash, Money(0), QStringLiteral("2024-05-02"));
    QCOMPARE(balance(QStringLiteral("现金")), Money(0));
    QCOMPARE(rows(), 0);

    CashJournal::record(db, entry(QStringLiteral("现金"), "-10"));
    try {
        // Once any movement exists, the opening amount is refused and the balance stays at the -10
        // movement.
        CashAccounts::setOpening(db, cash, Money(100), QStringLiteral("2024-05-02"));
        QFAIL("an account with movements keeps its balance");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("该银行帐户已有业务发生，不能建立期初帐！"));
    }
    QCOMPARE(balance(QStringLiteral("现金")), Money(-10));
}

void TestCashJournal::signs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inflow");
    QTest::newRow("采购进货") << CashJournal::Kind::PurchaseReceipt << false;
    QTest::newRow("采购退货") << CashJournal::Kind::PurchaseReturn << true;
    QTest::newRow("商品销售") << CashJournal::Kind::Sale << true;
    QTest::newRow("顾客退货") << CashJournal::Kind::CustomerReturn << false;
    QTest::newRow("付款单付款") << CashJournal::Kind::SupplierPayment << false;
    QTest::newRow("收款单收款") << CashJournal::Kind::CustomerReceipt << true;
    QTest::newRow("费用付款") << CashJournal::Kind::Expense << false;
    QTest::newRow("收入收款") << CashJournal::Kind::Income << true;
    QTest::newRow("现金银行付款") << CashJournal::Kind::Payout << false;
    QTest::newRow("现金银行收款") << CashJournal::Kind::PayIn << true;
}

void TestCashJournal::signs()
{
    QFETCH(QString, kind);
    QFETCH(bool, inflow);
    // signedAmount returns the amount unchanged for kinds where money comes in and negated for
    // every other kind.
    QCOMPARE(CashJournal::signedAmount(kind, Money(7)), inflow ? Money(7) : Money(-7));
}

// Runs the test with a core application only, no GUI.
QTEST_GUILESS_MAIN(TestCashJournal)
#include "tst_cashjournal.moc"
