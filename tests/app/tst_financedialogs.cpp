/*
 * Exercises the finance dialogs through the free functions that open them modally:
 * addExpenseOrIncome, moveCashOutOrIn, moveFixedAssets, setFixedAssetOpening and
 * reprintExpenseIncome. Each test drives the dialog with keys and combo choices, then checks the
 * rows in yyfy, xjyh, yhzh, zcmx and gdzc. init gives every test a fresh TestDb seeded with two
 * staff members, a 工行 account, three types, a fixed-asset total of 5000 and a company short name.
 * whenModal installs the step that runs once the dialog is shown, and the opener's bool says
 * whether anything was saved. MessageRecorder catches the boxes, and data-driven rows carry
 * openers and fill steps as std::function values.
 */
#include "app/accounts/cashaccountwindows.h"
#include "app/accounts/cashmovementdialog.h"
#include "app/accounts/expenseincomedialog.h"
#include "app/accounts/financedialogs.h"
#include "app/accounts/fixedassetdialog.h"
#include "app/accounts/lookuplistwindows.h"
#include "app/common/numberedit.h"
#include "app/common/reportpreview.h"
#include "engine/accounts/cashjournal.h"
#include "engine/accounts/expensejournal.h"
#include "engine/accounts/financebookings.h"
#include "engine/accounts/lookuplists.h"
#include "engine/db/database.h"
#include "dbchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>

using namespace lcjxc;
using namespace lcjxc::test;
using Direction = ExpenseJournal::Direction;

namespace {

// One of the hub's dialogs opened through its opener: the step runs on the
// dialog once it is shown; the opener's answer (whether something was
// written) comes back.
using Opener = std::function<bool(Context &)>;

// All item texts in index order, the opener entry included, so comparing lists also checks
// positions.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Selects by exact text. findText gives -1 when the text is absent, which clears the selection,
// and QVERIFY2 then fails naming the text; being inside this helper, the check returns from it
// alone, so the caller's step goes on.
void choose(QWidget *dialog, const char *list, const QString &text)
{
    auto *box = child<QComboBox>(dialog, list);
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
    QVERIFY2(box->currentIndex() >= 0, qPrintable(text));
}

} // namespace

// QTest columns and QFETCH need these types registered with the meta-type system.
Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Direction)

// The finance hub's small dialogs driven as the operator does it: expense
// and income, payout and pay-in, fixed-asset movements and opening, and the
// expense and income slips printed from the dialog and from a booked row.
class TestFinanceDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void expenseAndIncome_data();
    void expenseAndIncome();
    void listsOfTheExpenseDialog();
    void handlerPreselection_data();
    void handlerPreselection();
    void expenseRefusals_data();
    void expenseRefusals();
    void failedSaveKeepsTheDialog_data();
    void failedSaveKeepsTheDialog();
    void enterChainSavesAndF3Leaves();
    void newTypeIsSelected();
    void cashMovements_data();
    void cashMovements();
    void assetMovements_data();
    void assetMovements();
    void assetOpening();
    void dialogPrint();
    void reprintOfABookedRow_data();
    void reprintOfABookedRow();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    QStringList rows(const QString &sql) { return queryRows(db(), sql); }
    // Stored balance zje of the yhzh row whose kmmc is the account name, such as 现金 or 工行.
    Money balance(const QString &account)
    {
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = ?"), {account}));
    }
    // ygxx id for a staff name; yyfy stores this id in jbr, which is why expenseAndIncome joins
    // ygxx to read the name back.
    qint64 staffId(const QString &name)
    {
        return db().scalar(QStringLiteral("SELECT id FROM ygxx WHERE ygmc = ?"), {name}).toLongLong();
    }
    // An entry of `amount` as its dialog books it (an expense stored negative).
    qint64 book(Direction direction, const char *amount, const QString &handler, const QString &date = {})
    {
        // Writes through ExpenseJournal::record, not through a dialog. The type is 房租 for an
        // expense and 租金 for an income, and the date is today unless an ISO date is given. The two
        // fixed strings after the handler id are what reprintOfABookedRow later finds on the slip.
        return ExpenseJournal::record(db(), {date.isEmpty() ? QDate::currentDate() : QDate::fromString(date, Qt::ISODate),
                                             direction == Direction::Expense ? QStringLiteral("房租") : QStringLiteral("租金"),
                                             direction, Money::of(amount), staffId(handler), QStringLiteral("王五"), QStringLiteral("三月")});
    }
    // What a dialog's save may touch.
    QStringList written()
    {
        // Every row of the five tables a save can touch; equal snapshots before and after show
        // that a refused or failed save left nothing behind.
        return tableRows(db(), {QStringLiteral("yyfy"), QStringLiteral("xjyh"), QStringLiteral("yhzh"),
                                QStringLiteral("zcmx"), QStringLiteral("gdzc")});
    }

    // Fresh for each test from init, so balances start at zero and the journals start empty.
    std::unique_ptr<TestDb> m_t;
    // Catches the message boxes the dialogs raise, so their texts and titles can be asserted
    // without a user.
    std::unique_ptr<MessageRecorder> m_boxes;
};

void TestFinanceDialogs::init()
{
    m_t = std::make_unique<TestDb>();
    ctx().folder().prepare(); // the shipped templates
    m_boxes = std::make_unique<MessageRecorder>();
    // Two staff members, 张三 and 李四; the staff lists and handler checks below rely on exactly
    // these.
    db().exec(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('张三', 'zs'), ('李四', 'ls')"));
    // 工行 joins the existing 现金 account; listsOfTheExpenseDialog shows both, 现金 first.
    CashAccounts::add(db(), QStringLiteral("工行"), {});
    ExpenseTypes::add(db(), QStringLiteral("房租"), Direction::Expense, {});
    ExpenseTypes::add(db(), QStringLiteral("水费"), Direction::Expense, {});
    ExpenseTypes::add(db(), QStringLiteral("租金"), Direction::Income, {});
    // The opening qcje and the running total ljje both start at 5000, so asset movements of 80 end
    // at 4920 or 5080.
    db().exec(QStringLiteral("UPDATE gdzc SET qcje = 5000, ljje = 5000"));
    // The short name prints as dwmc on the slips.
    db().exec(QStringLiteral("UPDATE gsxx SET gsjc = '岚川商行'"));
}

void TestFinanceDialogs::cleanup()
{
    m_boxes.reset();
    m_t.reset();
}

// An entry booked through the dialog, the amount as typed.
void TestFinanceDialogs::expenseAndIncome_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("yyfy");    // lx|je|sc|handler|czy|bz
    QTest::addColumn<QStringList>("journal"); // dlx|je|jbr|kmmc|bz
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QString>("bank");
    // Typing 150 for an expense stores -150 in yyfy and xjyh and takes cash to -150; an income
    // stores +150 and raises the bank.
    QTest::newRow("expense 150 from cash")
        << Direction::Expense << "房租" << "现金" << "150" << QStringList{"房租|-150|费用|张三|admin|备用"}
        << QStringList{"费用付款|-150|张三|现金|备用"} << "-150" << "0";
    QTest::newRow("income 150 into the bank")
        << Direction::Income << "租金" << "工行" << "150" << QStringList{"租金|150|收入|张三|admin|备用"}
        << QStringList{"收入收款|150|张三|工行|备用"} << "0" << "150";
    // Going by the rows, -20 typed for an expense is stored as +20 and raises cash by 20: the
    // stored amount is the typed one negated, 150 to -150 and -20 to 20.
    QTest::newRow("a negative expense keeps its sign")
        << Direction::Expense << "水费" << "现金" << "-20" << QStringList{"水费|20|费用|张三|admin|备用"}
        << QStringList{"费用付款|20|张三|现金|备用"} << "20" << "0";
    // An amount of 0 still writes the yyfy row, but no xjyh row, and both balances stay at 0.
    QTest::newRow("an expense of 0 moves no money")
        << Direction::Expense << "房租" << "工行" << "0" << QStringList{"房租|0|费用|张三|admin|备用"} << QStringList{}
        << "0" << "0";
}

void TestFinanceDialogs::expenseAndIncome()
{
    QFETCH(Direction, direction);
    QFETCH(QString, type);
    QFETCH(QString, account);
    QFETCH(QString, amount);
    const bool expense = direction == Direction::Expense;
    // The step checks the captions for the direction, that the type passed to the opener is
    // preselected and that the amount is empty; it then fills the fields and saves with F2.
    whenModal<ExpenseIncomeDialog>([&](ExpenseIncomeDialog *dlg) {
        QCOMPARE(dlg->objectName(), expense ? QStringLiteral("Fzjfy") : QStringLiteral("Fzjsr"));
        QCOMPARE(dlg->windowTitle(), expense ? QStringLiteral("增加费用") : QStringLiteral("增加收入"));
        QCOMPARE(child<QLabel>(dlg, "Label2")->text(), expense ? QStringLiteral("费用金额：") : QStringLiteral("收入金额："));
        QCOMPARE(child<QLabel>(dlg, "Label4")->text(), expense ? QStringLiteral("付款帐户：") : QStringLiteral("收款帐户："));
        QCOMPARE(child<QComboBox>(dlg, "ComboBox1")->currentText(), type);
        QCOMPARE(child<QLineEdit>(dlg, "Edit1")->text(), QString());
        typeInto(dlg, "Edit1", amount);
        choose(dlg, "ComboBox2", QStringLiteral("张三"));
        choose(dlg, "ComboBox3", account);
        typeInto(dlg, "Edit2", QStringLiteral("备用"));
        press(Qt::Key_F2);
    });
    // The step is installed first because the opener blocks in the modal dialog; true means the
    // save went through.
    QVERIFY(addExpenseOrIncome(nullptr, ctx(), direction, type));
    // A saved dialog closes itself, and no box is shown.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(m_boxes->texts().isEmpty());
    QTEST(rows(QStringLiteral("SELECT y.lx, y.je, y.sc, g.ygmc, y.czy, y.bz FROM yyfy y JOIN ygxx g ON g.id = y.jbr")),
          "yyfy");
    QTEST(rows(QStringLiteral("SELECT dlx, je, jbr, kmmc, bz FROM xjyh")), "journal");
    QFETCH(QString, cash);
    QFETCH(QString, bank);
    // Money::parse returns an optional, dereferenced here because every bank and cash value in the
    // data is a number.
    QCOMPARE(balance(QStringLiteral("现金")), *Money::parse(cash));
    QCOMPARE(balance(QStringLiteral("工行")), *Money::parse(bank));
}

// The type list starts with its opener entry, then the direction's types in
// table order, on the first type or the one asked for; the staff list leaves
// out the system handler; the accounts stand on the first.
void TestFinanceDialogs::listsOfTheExpenseDialog()
{
    {
        // Built without being shown, so its lists can be read directly.
        ExpenseIncomeDialog dlg(ctx(), Direction::Expense);
        auto *types = child<QComboBox>(&dlg, "ComboBox1");
        QCOMPARE(items(types), (QStringList{"增加新类型", "商品报损支出", "房租", "水费"}));
        // Index 1 is the first real type, 商品报损支出, not the opener entry at 0.
        QCOMPARE(types->currentIndex(), 1);
        dlg.selectType(QStringLiteral("水费"));
        QCOMPARE(types->currentText(), QStringLiteral("水费"));
        // An income type is not in the expense list: no type.
        dlg.selectType(QStringLiteral("租金"));
        QCOMPARE(types->currentIndex(), -1);
        // The staff list holds just the two staff members inserted in init.
        QCOMPARE(items(child<QComboBox>(&dlg, "ComboBox2")), (QStringList{"张三", "李四"}));
        auto *accounts = child<QComboBox>(&dlg, "ComboBox3");
        // 现金 comes before 工行 and is preselected.
        QCOMPARE(items(accounts), (QStringList{"现金", "工行"}));
        QCOMPARE(accounts->currentIndex(), 0);
    }
    ExpenseIncomeDialog income(ctx(), Direction::Income);
    // The income dialog lists income types only, its built-in type right after the opener entry.
    QCOMPARE(items(child<QComboBox>(&income, "ComboBox1")), (QStringList{"增加新类型", "商品报溢收入", "租金"}));
}

void TestFinanceDialogs::handlerPreselection_data()
{
    QTest::addColumn<QString>("latest"); // handler of the latest entry; empty: no entry
    QTest::addColumn<QString>("shown");
    QTest::newRow("no entry yet") << "" << "";
    QTest::newRow("the latest entry's handler, of either kind") << "李四" << "李四";
    QTest::newRow("the system handler is not offered") << "系统" << "";
}

void TestFinanceDialogs::handlerPreselection()
{
    QFETCH(QString, latest);
    // The expense is booked first and the income with the given handler last, so preselecting that
    // handler in the expense dialog shows that the latest entry counts whatever its direction.
    if (!latest.isEmpty()) {
        book(Direction::Expense, "10", QStringLiteral("张三"));
        book(Direction::Income, "10", latest);
    }
    ExpenseIncomeDialog dlg(ctx(), Direction::Expense);
    auto *staff = child<QComboBox>(&dlg, "ComboBox2");
    QTEST(staff->currentText(), "shown");
    // A selection exists only for a real handler; for 系统 the list stays at -1 with empty text.
    QCOMPARE(staff->currentIndex() >= 0, !latest.isEmpty() && latest != QStringLiteral("系统"));
}

using DialogStep = std::function<void(QWidget *)>;
Q_DECLARE_METATYPE(DialogStep)

// The refusals in their order: each leaves the dialog open with the focus on
// its field and nothing written.
void TestFinanceDialogs::expenseRefusals_data()
{
    QTest::addColumn<DialogStep>("fill");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Picks 张三, so only the field under test is wrong.
    const auto staff = [](QWidget *dlg) { choose(dlg, "ComboBox2", QStringLiteral("张三")); };
    // Amount and type are both wrong here, yet the amount refusal comes first, so the amount is
    // checked before the type.
    QTest::newRow("empty amount, before the type")
        << DialogStep([staff](QWidget *dlg) {
               staff(dlg);
               child<QComboBox>(dlg, "ComboBox1")->setCurrentIndex(0);
           })
        << "金额不能为空！" << "Edit1";
    // Ctrl+A and Backspace empty the edit after 15 was typed, and focus then leaves it; the
    // emptied edit is refused like one never filled.
    QTest::newRow("an amount typed and emptied again")
        << DialogStep([staff](QWidget *dlg) {
               staff(dlg);
               typeInto(dlg, "Edit1", QStringLiteral("15"));
               QTest::keyClick(child<QLineEdit>(dlg, "Edit1"), Qt::Key_A, Qt::ControlModifier);
               QTest::keyClick(child<QLineEdit>(dlg, "Edit1"), Qt::Key_Backspace);
               child<QComboBox>(dlg, "ComboBox3")->setFocus();
           })
        << "金额不能为空！" << "Edit1";
    // With a valid amount, the opener entry at index 0 is refused as a type.
    QTest::newRow("增加新类型 still chosen")
        << DialogStep([staff](QWidget *dlg) {
               staff(dlg);
               typeInto(dlg, "Edit1", QStringLiteral("15"));
               child<QComboBox>(dlg, "ComboBox1")->setCurrentIndex(0);
           })
        << "请选择正确类型！" << "ComboBox1";
    // Index -1, no type at all, gets the same refusal.
    QTest::newRow("no type")
        << DialogStep([staff](QWidget *dlg) {
               staff(dlg);
               typeInto(dlg, "Edit1", QStringLiteral("15"));
               child<QComboBox>(dlg, "ComboBox1")->setCurrentIndex(-1);
           })
        << "请选择正确类型！" << "ComboBox1";
    // The amount is typed and the type left on its preselected first real entry, but no staff
    // member is chosen: the last check in the order.
    QTest::newRow("no staff member") << DialogStep([](QWidget *dlg) { typeInto(dlg, "Edit1", QStringLiteral("15")); })
                                     << "请选择经办人！" << "ComboBox2";
}

void TestFinanceDialogs::expenseRefusals()
{
    QFETCH(DialogStep, fill);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    const QStringList before = written();
    // After F2, exactly one box with the expected text and the title 系统信息 is recorded, the dialog
    // stays visible with focus on the refused field, and F3 then leaves.
    whenModal<ExpenseIncomeDialog>([&](ExpenseIncomeDialog *dlg) {
        fill(dlg);
        press(Qt::Key_F2);
        QCOMPARE(m_boxes->texts(), QStringList{message});
        QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统信息"));
        QVERIFY(dlg->isVisible());
        QCOMPARE(focusedName(), focus);
        press(Qt::Key_F3);
    });
    // Leaving by F3 makes the opener return false.
    QVERIFY(!addExpenseOrIncome(nullptr, ctx(), Direction::Expense));
    QCOMPARE(written(), before);
}

// A save that fails in the database shows "保存失败！" and leaves the dialog
// open with what was typed; nothing is written. The cancel key then leaves.
void TestFinanceDialogs::failedSaveKeepsTheDialog_data()
{
    QTest::addColumn<Opener>("open");
    QTest::addColumn<QString>("failingTable");
    QTest::addColumn<QString>("staffList");
    QTest::addColumn<int>("saveKey");
    QTest::addColumn<int>("leaveKey");
    // Each row names the opener, the table whose statement is forced to fail, the staff combo and
    // the dialog's save and leave keys. Expense and income use F2 and F3; the cash and asset
    // dialogs use F5 and F4, and their staff lists are ComboBox2 and ComboBox1.
    QTest::newRow("expense, the journal row fails")
        << Opener([](Context &c) { return addExpenseOrIncome(nullptr, c, Direction::Expense); }) << "xjyh"
        << "ComboBox2" << int(Qt::Key_F2) << int(Qt::Key_F3);
    QTest::newRow("income, the balance fails")
        << Opener([](Context &c) { return addExpenseOrIncome(nullptr, c, Direction::Income); }) << "yhzh"
        << "ComboBox2" << int(Qt::Key_F2) << int(Qt::Key_F3);
    QTest::newRow("payout") << Opener([](Context &c) { return moveCashOutOrIn(nullptr, c, false); }) << "xjyh"
                            << "ComboBox2" << int(Qt::Key_F5) << int(Qt::Key_F4);
    QTest::newRow("asset increase, the total fails")
        << Opener([](Context &c) { return moveFixedAssets(nullptr, c, true); }) << "gdzc" << "ComboBox1"
        << int(Qt::Key_F5) << int(Qt::Key_F4);
}

void TestFinanceDialogs::failedSaveKeepsTheDialog()
{
    QFETCH(Opener, open);
    QFETCH(QString, failingTable);
    QFETCH(QString, staffList);
    QFETCH(int, saveKey);
    QFETCH(int, leaveKey);
    // The journal table is made to fail on INSERT, the balance and asset tables on UPDATE.
    forceFailure(db(), failingTable == QStringLiteral("xjyh") ? QStringLiteral("INSERT") : QStringLiteral("UPDATE"),
                 failingTable);
    const QStringList before = written();
    // QDialog as the step's type serves all three dialog classes, which share the field names
    // Edit1 and Edit2 and a staff combo.
    whenModal<QDialog>([&](QDialog *dlg) {
        typeInto(dlg, "Edit1", QStringLiteral("150"));
        // child takes a const char * name, hence the Latin-1 conversion of the column value.
        choose(dlg, staffList.toLatin1().constData(), QStringLiteral("李四"));
        typeInto(dlg, "Edit2", QStringLiteral("备用"));
        press(Qt::Key(saveKey));
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("保存失败！")});
        QVERIFY(dlg->isVisible());
        // Edit1 still holds 150 after the failure, and the staff choice and remark are kept too.
        QCOMPARE(child<MoneyEdit>(dlg, "Edit1")->value(), Money(150));
        QCOMPARE(child<QComboBox>(dlg, staffList.toLatin1().constData())->currentText(), QStringLiteral("李四"));
        QCOMPARE(child<QLineEdit>(dlg, "Edit2")->text(), QStringLiteral("备用"));
        press(Qt::Key(leaveKey));
    });
    QVERIFY(!open(ctx()));
    QVERIFY(!QApplication::activeModalWidget());
    // The five tables are as they were, so no partial write from the failing save remains.
    QCOMPARE(written(), before);
}

// Enter walks type → amount → staff → account → remark and saves from the
// remark; F3 leaves from any field without writing.
void TestFinanceDialogs::enterChainSavesAndF3Leaves()
{
    // F3 leaves even with an amount typed; the opener returns false and yyfy stays empty.
    whenModal<ExpenseIncomeDialog>([](ExpenseIncomeDialog *dlg) {
        child<QComboBox>(dlg, "ComboBox1")->setFocus();
        typeInto(dlg, "Edit1", QStringLiteral("30"));
        press(Qt::Key_F3);
    });
    QVERIFY(!addExpenseOrIncome(nullptr, ctx(), Direction::Income));
    QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM yyfy")), QStringList{"0"});

    // Return and the keypad Enter both move focus on; Return in the remark saves.
    whenModal<ExpenseIncomeDialog>([](ExpenseIncomeDialog *dlg) {
        child<QComboBox>(dlg, "ComboBox1")->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("Edit1"));
        type(QStringLiteral("88.5"));
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("ComboBox2"));
        choose(dlg, "ComboBox2", QStringLiteral("李四"));
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("ComboBox3"));
        choose(dlg, "ComboBox3", QStringLiteral("工行"));
        press(Qt::Key_Enter);
        QCOMPARE(focusedName(), QStringLiteral("Edit2"));
        type(QStringLiteral("note"));
        press(Qt::Key_Return);
    });
    QVERIFY(addExpenseOrIncome(nullptr, ctx(), Direction::Income));
    // The income type left on its first real entry, 商品报溢收入, is saved with 88.5 stored as a
    // positive amount and added to the 工行 balance.
    QCOMPARE(rows(QStringLiteral("SELECT lx, je, bz FROM yyfy")), QStringList{"商品报溢收入|88.5|note"});
    QCOMPARE(balance(QStringLiteral("工行")), Money::of("88.5"));
}

// Choosing "增加新类型" opens the type list of the dialog's direction; the
// type added there is chosen and nothing else changes.
void TestFinanceDialogs::newTypeIsSelected()
{
    // The inner step is installed before Key_Up, because moving to 增加新类型 opens TypeListWindow
    // modally from inside this dialog.
    whenModal<ExpenseIncomeDialog>([this](ExpenseIncomeDialog *dlg) {
        typeInto(dlg, "Edit1", QStringLiteral("42"));
        auto *types = child<QComboBox>(dlg, "ComboBox1");
        types->setFocus();
        whenModal<TypeListWindow>([](TypeListWindow *list) {
            typeInto(list, "Edit1", QStringLiteral("快递费"));
            // Return in the list's Edit1 moves to Edit2; after the second Return the list is
            // rejected, and 快递费 is still among the expense types afterwards.
            press(Qt::Key_Return);
            QCOMPARE(focusedName(), QStringLiteral("Edit2"));
            press(Qt::Key_Return);
            list->reject();
        });
        QTest::keyClick(types, Qt::Key_Up); // from the first type to "增加新类型"
        // activate makes the dialog the active window again after the nested list closes, so F2
        // reaches it.
        QVERIFY(activate(dlg));
        QCOMPARE(types->currentText(), QStringLiteral("快递费"));
        QCOMPARE(items(types).first(), QStringLiteral("增加新类型"));
        // The amount 42 and the account 现金 survive the detour through the list.
        QCOMPARE(child<MoneyEdit>(dlg, "Edit1")->value(), Money(42));
        QCOMPARE(child<QComboBox>(dlg, "ComboBox3")->currentText(), QStringLiteral("现金"));
        choose(dlg, "ComboBox2", QStringLiteral("张三"));
        press(Qt::Key_F2);
    });
    QVERIFY(addExpenseOrIncome(nullptr, ctx(), Direction::Expense));
    QCOMPARE(ExpenseTypes::names(db(), Direction::Expense).last(), QStringLiteral("快递费"));
    // The new type saves like any other type, the expense of 42 stored as -42.
    QCOMPARE(rows(QStringLiteral("SELECT lx, je FROM yyfy")), QStringList{"快递费|-42"});
}

void TestFinanceDialogs::cashMovements_data()
{
    QTest::addColumn<bool>("payIn");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("journal"); // dlx|je|jbr|kmmc|bz
    QTest::addColumn<QString>("bank");
    // A payout of 200 is stored as -200 and lowers the bank to -200; a pay-in of 75 is stored and
    // added as +75.
    QTest::newRow("payout 200 from the bank")
        << false << "200" << true << QStringList{"现金银行付款|-200|李四|工行|借款"} << "-200";
    QTest::newRow("pay-in 75 into the bank")
        << true << "75" << true << QStringList{"现金银行收款|75|李四|工行|借款"} << "75";
    // Zero and an empty amount make the opener return false, with no journal row and no change to
    // the balance.
    QTest::newRow("pay-in 0 writes nothing") << true << "0" << false << QStringList{} << "0";
    QTest::newRow("payout without an amount writes nothing") << false << "" << false << QStringList{} << "0";
}

void TestFinanceDialogs::cashMovements()
{
    QFETCH(bool, payIn);
    QFETCH(QString, amount);
    whenModal<CashMovementDialog>([&](CashMovementDialog *dlg) {
        QCOMPARE(dlg->objectName(), QStringLiteral("Fsfk"));
        QCOMPARE(dlg->windowTitle(), payIn ? QStringLiteral("进款") : QStringLiteral("出款"));
        QCOMPARE(child<QLabel>(dlg, "Label1")->text(), payIn ? QStringLiteral("进款帐户：") : QStringLiteral("出款帐户："));
        QCOMPARE(child<QLabel>(dlg, "Label2")->text(), payIn ? QStringLiteral("进款金额：") : QStringLiteral("出款金额："));
        QCOMPARE(child<QLabel>(dlg, "Label5")->text(),
                 payIn ? QStringLiteral("（进款：如还款，转款等款项收入的项目。）")
                       : QStringLiteral("（出款：如借款，转款等款项支出的项目。）"));
        // The account starts on 现金, and no staff member is preselected.
        QCOMPARE(child<QComboBox>(dlg, "ComboBox1")->currentText(), QStringLiteral("现金"));
        QCOMPARE(child<QComboBox>(dlg, "ComboBox2")->currentIndex(), -1);
        // Enter: account → amount → staff → remark, which confirms.
        child<QComboBox>(dlg, "ComboBox1")->setFocus();
        choose(dlg, "ComboBox1", QStringLiteral("工行"));
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("Edit1"));
        type(amount);
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("ComboBox2"));
        press(Qt::Key_Return);
        typeInto(dlg, "Edit2", QStringLiteral("借款"));
        // Return in the remark confirms and is refused for the missing handler, which returns
        // focus to ComboBox2; even with an empty or zero amount, this is the only box so far.
        press(Qt::Key_Return);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("请选择经办人！")});
        QCOMPARE(focusedName(), QStringLiteral("ComboBox2"));
        choose(dlg, "ComboBox2", QStringLiteral("李四"));
        // F5 confirms once the handler is chosen.
        press(Qt::Key_F5);
    });
    QTEST(moveCashOutOrIn(nullptr, ctx(), payIn), "written");
    QVERIFY(!QApplication::activeModalWidget());
    QTEST(rows(QStringLiteral("SELECT dlx, je, jbr, kmmc, bz FROM xjyh")), "journal");
    QFETCH(QString, bank);
    QCOMPARE(balance(QStringLiteral("工行")), *Money::parse(bank));
    // Cash stays 0 because 工行 was chosen.
    QCOMPARE(balance(QStringLiteral("现金")), Money());
}

void TestFinanceDialogs::assetMovements_data()
{
    QTest::addColumn<bool>("increase");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("movements"); // lx|je|jbr|bz
    QTest::addColumn<QString>("total");
    // A decrease of 80 is stored as -80 and lowers the total from 5000 to 4920; an increase stores
    // 80 and raises it to 5080. zcmx keeps the handler's name in jbr, where yyfy keeps an id.
    QTest::newRow("decrease 80") << false << "减少资产" << "减少金额" << QStringList{"资产减少|-80|张三|报废"} << "4920";
    QTest::newRow("increase 80") << true << "资产增加" << "增加金额：" << QStringList{"资产增加|80|张三|报废"} << "5080";
}

void TestFinanceDialogs::assetMovements()
{
    QFETCH(bool, increase);
    QFETCH(QString, caption);
    QFETCH(QString, label);
    whenModal<FixedAssetDialog>([&](FixedAssetDialog *dlg) {
        QCOMPARE(dlg->objectName(), QStringLiteral("Fzc"));
        QCOMPARE(dlg->windowTitle(), caption);
        QCOMPARE(child<QLabel>(dlg, "Label1")->text(), label);
        // No staff member is preselected.
        QCOMPARE(child<QComboBox>(dlg, "ComboBox1")->currentIndex(), -1);
        // Enter: amount → staff → remark, which confirms.
        typeInto(dlg, "Edit1", QStringLiteral("80"));
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("ComboBox1"));
        choose(dlg, "ComboBox1", QStringLiteral("张三"));
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("Edit2"));
        typeInto(dlg, "Edit2", QStringLiteral("报废"));
        // Return in the remark confirms the movement.
        press(Qt::Key_Return);
    });
    QVERIFY(moveFixedAssets(nullptr, ctx(), increase));
    QTEST(rows(QStringLiteral("SELECT lx, je, jbr, bz FROM zcmx")), "movements");
    // gdzc holds one row, so joining the rows gives the total as one string.
    QTEST(rows(QStringLiteral("SELECT ljje FROM gdzc")).join(QString()), "total");
    // The summary line shows the new total and the unchanged opening of 5000, both with two
    // decimals.
    QCOMPARE(FinanceBookings::fixedAssetsLine(FinanceBookings::fixedAssets(db())),
             QStringLiteral("固定资产总额:%1.00元 期初金额:5000.00元").arg(increase ? 5080 : 4920));
}

// The opening: refused once a movement exists; otherwise asked for in the
// opening-amount dialog, saved and confirmed with "保存成功！".
void TestFinanceDialogs::assetOpening()
{
    whenModal<OpeningAmountDialog>([](OpeningAmountDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("固定资产期初建帐"));
        QCOMPARE(child<QLabel>(dlg, "Label1")->text(), QString());
        typeInto(dlg, "dxCurrencyEdit1", QStringLiteral("3000"));
        // Return in the amount edit saves the opening.
        press(Qt::Key_Return);
    });
    QVERIFY(setFixedAssetOpening(nullptr, ctx()));
    // One box, 保存成功！, with the title 系统信息.
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("保存成功！")});
    QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统信息"));
    // The opening of 3000 replaces init's 5000 in both qcje and ljje, and a 期初资产 movement row with
    // an empty jbr is written.
    QCOMPARE(rows(QStringLiteral("SELECT qcje, ljje FROM gdzc")), QStringList{"3000|3000"});
    QCOMPARE(rows(QStringLiteral("SELECT lx, je, jbr FROM zcmx")), QStringList{"期初资产|3000|"});

    // Cancelled: nothing changes.
    whenModal<OpeningAmountDialog>([](OpeningAmountDialog *dlg) {
        typeInto(dlg, "dxCurrencyEdit1", QStringLiteral("7000"));
        // reject makes the opener return false and keeps the 3000.
        dlg->reject();
    });
    QVERIFY(!setFixedAssetOpening(nullptr, ctx()));
    QCOMPARE(rows(QStringLiteral("SELECT qcje, ljje FROM gdzc")), QStringList{"3000|3000"});

    // A movement booked directly through FinanceBookings. From now on the opening is refused
    // before any dialog opens, which is why no step is installed and no modal is seen.
    FinanceBookings::moveAssets(db(), {QDate::currentDate(), true, Money(100), QStringLiteral("张三"), {}});
    const QStringList before = written();
    // Cleared so that only the refusal is counted.
    m_boxes->clear();
    QVERIFY(!setFixedAssetOpening(nullptr, ctx()));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("固定资产已经存在资产增加或减少，不能再期初建帐！")});
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(written(), before);
}

// The dialog's print (F4 from any field) fills the slip with what the dialog
// shows and writes nothing.
void TestFinanceDialogs::dialogPrint()
{
    // The slip is built from the fields as filled, before anything is saved.
    whenModal<ExpenseIncomeDialog>([this](ExpenseIncomeDialog *dlg) {
        typeInto(dlg, "Edit1", QStringLiteral("1234.56"));
        choose(dlg, "ComboBox1", QStringLiteral("水费"));
        choose(dlg, "ComboBox2", QStringLiteral("李四"));
        choose(dlg, "ComboBox3", QStringLiteral("工行"));
        typeInto(dlg, "Edit2", QStringLiteral("季度"));
        // printout uses template rmfy and exactly these nine variables. The amount is shown as
        // typed, positive although this is an expense, in figures and in words; the date is
        // today's in ISO form, and admin is the operator.
        const report::Report r = dlg->printout();
        QCOMPARE(r.templateName(), QStringLiteral("rmfy"));
        const QMap<QString, QString> expected{
            {"dwmc", "岚川商行"}, {"rq", QDate::currentDate().toString(Qt::ISODate)},
            {"ghsmc", "水费"},    {"fkfs", "工行"},
            {"xxje", "1234.56"},  {"dxje", "壹仟贰佰叁拾肆元伍角陆分"},
            {"jbr", "李四"},      {"czy", "admin"},
            {"bz", "季度"}};
        QCOMPARE(r.variables(), expected);

        QString text;
        whenModal<ReportPreview>([&text](ReportPreview *preview) {
            text = preview->document().body().toPlainText();
            preview->reject();
        });
        // F4 is pressed from the type combo, away from the amount edit, to show that the key works
        // from any field.
        child<QComboBox>(dlg, "ComboBox1")->setFocus();
        press(Qt::Key_F4);
        QVERIFY2(text.contains(QStringLiteral("营 业 费 用 单")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("壹仟贰佰叁拾肆元伍角陆分")));
        // activate makes the dialog the active window again after the preview closes; the dialog
        // is still open, and F3 leaves.
        QVERIFY(activate(dlg));
        QVERIFY(dlg->isVisible());
        press(Qt::Key_F3);
    });
    // Printing wrote nothing and raised no box.
    QVERIFY(!addExpenseOrIncome(nullptr, ctx(), Direction::Expense));
    QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM yyfy")), QStringList{"0"});
    QVERIFY(m_boxes->texts().isEmpty());
}

// A booked row printed again: its kind chooses the slip, the amount prints
// as the operator gave it, the row's own date, handler, operator and remark.
void TestFinanceDialogs::reprintOfABookedRow_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("type");
    // Each direction prints its own slip title with its own type.
    QTest::newRow("expense") << Direction::Expense << "营 业 费 用 单" << "房租";
    QTest::newRow("income") << Direction::Income << "营 业 收 入 单" << "租金";
}

void TestFinanceDialogs::reprintOfABookedRow()
{
    QFETCH(Direction, direction);
    QFETCH(QString, title);
    QFETCH(QString, type);
    // A row of 300 booked with its own date and 李四 as handler.
    const qint64 id = book(direction, "300", QStringLiteral("李四"), QStringLiteral("2024-03-05"));
    QString text;
    whenModal<ReportPreview>([&text](ReportPreview *preview) {
        text = preview->document().body().toPlainText();
        preview->reject();
    });
    // reprintExpenseIncome opens the preview modally, so the step that copies its text and rejects
    // it is installed beforehand.
    reprintExpenseIncome(nullptr, ctx(), id);
    QVERIFY2(text.contains(title), qPrintable(text));
    // The slip shows the amount in words and as ￥300.00, the row's own date and handler, the two
    // fixed strings from book, the company short name and the type.
    for (const QString &shown : {QStringLiteral("叁佰元整"), QStringLiteral("￥300.00"), QStringLiteral("2024-03-05"),
                                 QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("三月"),
                                 QStringLiteral("岚川商行"), type})
        QVERIFY2(text.contains(shown), qPrintable(shown));
    QVERIFY(!text.contains(QStringLiteral("负"))); // an expense prints as the amount paid
    QVERIFY(m_boxes->texts().isEmpty());

    // A row of no printable kind prints nothing.
    db().exec(QStringLiteral("UPDATE yyfy SET sc = '其它' WHERE id = ?"), {id});
    reprintExpenseIncome(nullptr, ctx(), id);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(m_boxes->texts().isEmpty());
}

QTEST_MAIN(TestFinanceDialogs)
#include "tst_financedialogs.moc"
