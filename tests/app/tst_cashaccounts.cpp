/*
 * Tests the cash account list window and its dialogs on a fresh TestDb for each test, with a
 * MessageRecorder capturing message boxes and whenModal filling each dialog as it opens. The tests
 * cover adding a bank and its opening amount, renaming, and deleting, along with the refusals for
 * the cash row, for a bank that already has movements, for a name already taken and for a balance
 * that is not zero. Results are checked both in the grid and in the database, through CashAccounts
 * and the xjyh rows.
 */
#include "app/accounts/cashaccountwindows.h"
#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "engine/accounts/cashjournal.h"
#include "engine/db/database.h"
#include "testdb.h"
#include "windowtest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace lcjxc;
using namespace lcjxc::test;

class TestCashAccounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addBankAndOpeningAmount();
    void renameRules();
    void deleteRules();

private:
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
};

void TestCashAccounts::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
}

void TestCashAccounts::cleanup()
{
    m_boxes.reset();
    m_t.reset();
}

void TestCashAccounts::addBankAndOpeningAmount()
{
    CashAccountListWindow window(ctx());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // A new database lists one account, the cash row that the later tests find in the first row.
    QCOMPARE(window.grid()->rowCount(), 1);

    whenModal<BankAccountDialog>([](BankAccountDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("增加银行"));
        // The name is typed with surrounding spaces and is expected stored without them.
        typeInto(dlg, "Edit1", QStringLiteral(" 工商银行 "));
        typeInto(dlg, "Edit2", QStringLiteral("基本户"));
        QTest::keyClick(child<QLineEdit>(dlg, "Edit2"), Qt::Key_Return);
    });
    click(&window, "SpeedButton1");
    QCOMPARE(window.grid()->rowCount(), 2);
    // After the add, the new bank is the current row, so its id is read from the window.
    const qint64 bank = window.currentId();
    QCOMPARE(CashAccounts::find(db(), bank)->name, QStringLiteral("工商银行"));

    whenModal<OpeningAmountDialog>([](OpeningAmountDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("期初金额"));
        QCOMPARE(child<QLabel>(dlg, "Label2")->text(), QStringLiteral("工商银行"));
        auto *amount = child<MoneyEdit>(dlg, "dxCurrencyEdit1");
        amount->setFocus();
        amount->selectAll();
        // selectAll first, so 800 replaces whatever the edit held.
        QTest::keyClicks(amount, QStringLiteral("800"));
        QTest::keyClick(amount, Qt::Key_Return);
    });
    click(&window, "SpeedButton4");
    QCOMPARE(CashAccounts::find(db(), bank)->balance, Money(800));
    QCOMPARE(window.grid()->footerValue(QStringLiteral("zje")), Money(800));
    // Setting the opening amount also writes exactly one xjyh row marked '期初金额'.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM xjyh WHERE dlx = '期初金额'")).toInt(), 1);

    // After a movement the opening amount is refused before any dialog.
    CashJournal::record(db(), {QStringLiteral("2024-05-01"), {}, CashJournal::Kind::Expense, Money(-10), {}, {}, {},
                               QStringLiteral("工商银行"), {}});
    click(&window, "SpeedButton4");
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("该银行帐户已有业务发生，不能建立期初帐！")});
    QVERIFY(!QApplication::activeModalWidget());
}

void TestCashAccounts::renameRules()
{
    // This bank gets an income of 50, so renaming is checked on an account with a movement, and
    // the new name must reach that movement's xjyh row.
    const qint64 bank = CashAccounts::add(db(), QStringLiteral("交通银行"), QStringLiteral("旧备注"));
    CashAccounts::add(db(), QStringLiteral("中国银行"), {});
    CashJournal::record(db(), {QStringLiteral("2024-05-01"), {}, CashJournal::Kind::Income, Money(50), {}, {}, {},
                               QStringLiteral("交通银行"), {}});
    CashAccountListWindow window(ctx());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The cash account (first row) is not renamed.
    click(&window, "SpeedButton2");
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("“现金”不能被修改！")});

    QVERIFY(window.selectRecord(bank));
    whenModal<BankAccountDialog>([this](BankAccountDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("修改"));
        QCOMPARE(child<QLineEdit>(dlg, "Edit1")->text(), QStringLiteral("交通银行"));
        QCOMPARE(child<QLineEdit>(dlg, "Edit2")->text(), QStringLiteral("旧备注"));
        // Both the cash account's name and another bank's name are refused, and the dialog stays
        // open for another try each time.
        for (const QString &taken : {QStringLiteral("现金"), QStringLiteral("中国银行")}) {
            typeInto(dlg, "Edit1", taken);
            click(dlg, "Button1");
            QCOMPARE(m_boxes->shown().last().text, QStringLiteral("该银行帐户已经存在！"));
            QCOMPARE(m_boxes->shown().last().title, QStringLiteral("系统信息"));
            QVERIFY(dlg->isVisible());
        }
        typeInto(dlg, "Edit1", QStringLiteral("交行"));
        click(dlg, "Button1");
    });
    click(&window, "SpeedButton2");
    QCOMPARE(CashAccounts::find(db(), bank)->name, QStringLiteral("交行"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT kmmc FROM xjyh")).toString(), QStringLiteral("交行"));
    // The renamed bank stays selected.
    QCOMPARE(window.currentId(), bank);
}

void TestCashAccounts::deleteRules()
{
    // held has an opening amount of 300, so its balance is not zero; empty has no movements.
    const qint64 held = CashAccounts::add(db(), QStringLiteral("有余额"), {});
    CashAccounts::setOpening(db(), held, Money(300), QStringLiteral("2024-05-01"));
    const qint64 empty = CashAccounts::add(db(), QStringLiteral("空帐户"), {});
    CashAccountListWindow window(ctx());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The first click falls on the cash row and is refused; then held is refused for its balance;
    // then empty is kept on No and deleted on Yes.
    click(&window, "SpeedButton3");
    window.selectRecord(held);
    click(&window, "SpeedButton3");
    window.selectRecord(empty);
    m_boxes->answer(MessageRecorder::No);
    click(&window, "SpeedButton3");
    m_boxes->answer(MessageRecorder::Yes);
    click(&window, "SpeedButton3");
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("“现金”不能被删除！"), QStringLiteral("该银行帐户余额不为零，不能删除！"),
                                   QStringLiteral("是否要删除该银行帐户?"), QStringLiteral("是否要删除该银行帐户?")}));
    QVERIFY(CashAccounts::find(db(), held));
    QVERIFY(!CashAccounts::find(db(), empty));
    // The cash row and held remain.
    QCOMPARE(window.grid()->rowCount(), 2);
}

QTEST_MAIN(TestCashAccounts)
#include "tst_cashaccounts.moc"
