/*
 * Drives the payment method list and the expense type list windows through their keys, buttons and
 * modal dialogs, then checks the database, the window's grid and the opener drop-down after each
 * step. Each test gets a fresh TestDb and MessageRecorder from init, and cleanup drops them again.
 * The recorder collects every message box's text, title and default button, and gives the answers
 * the tests set beforehand. Every test fills m_opener first, builds a window on ctx(), and hands
 * it the opener through showList before acting on it. Callbacks for dialogs are registered with
 * whenModal before the click or key that opens them.
 */
#include "app/accounts/lookuplistwindows.h"
#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "engine/accounts/expensejournal.h"
#include "engine/accounts/lookuplists.h"
#include "engine/db/database.h"
#include "testdb.h"
#include "windowtest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;
using Direction = ExpenseTypes::Direction;

// The opener's drop-down is a plain QComboBox standing in for the voucher's
// or the expense entry's: its first entry opens the list, the names follow,
// and it stands on the first entry as it does when the list is opened.
class TestLookupListWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void paymentMethodAdd();
    void paymentMethodPickAndLeave();
    void paymentMethodDelete();
    void typeAdd();
    void typeDeleteRules();
    void typeLeaveOnFirstEntry();

private:
    // A drop-down holding `first` and then `names`, on its first entry.
    void fillOpener(const QString &first, const QStringList &names)
    {
        // Clearing first keeps a second fill from appending to the entries of an earlier one.
        m_opener.clear();
        m_opener.addItem(first);
        m_opener.addItems(names);
        m_opener.setCurrentIndex(0);
    }
    template <typename Window>
    void showList(Window &window)
    {
        // The target is set before the window shows, so it already holds the opener when it
        // appears. Waiting for it to become active lets the key clicks that follow reach it.
        window.setTarget(&m_opener);
        window.show();
        // A failing QVERIFY here returns only from this helper; the calling test goes on to its
        // next step.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    void selectRow(RecordListWindow &window, const QString &field, const QString &name)
    {
        // findRow looks the name up in the given column, which is "name" for payment methods and
        // "lxmc" for types. selectSourceRow returns false when that row can't be selected, which
        // fails the check.
        QVERIFY(window.grid()->selectSourceRow(window.model()->findRow(field, name)));
    }
    QStringList openerItems() const
    {
        // Every entry is read, the opening first entry included, so comparisons list it too.
        QStringList out;
        for (int i = 0; i < m_opener.count(); ++i)
            out << m_opener.itemText(i);
        return out;
    }

    // Owns the database and context for one test; init replaces it and cleanup drops it.
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    // One drop-down lives across all tests; fillOpener resets its entries each time.
    QComboBox m_opener;
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
};

void TestLookupListWindows::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
}

void TestLookupListWindows::cleanup()
{
    // The recorder goes before the database that the windows were built on.
    m_boxes.reset();
    m_t.reset();
}

void TestLookupListWindows::paymentMethodAdd()
{
    // The opener holds 银行汇款 although the database does not, so its entries and the list's rows
    // need not match.
    fillOpener(QStringLiteral("新增付款方式"), {QStringLiteral("现金"), QStringLiteral("银行汇款")});
    PaymentMethodListWindow window(ctx());
    QCOMPARE(window.windowTitle(), QStringLiteral("付款方式"));
    showList(window);

    // Inside the dialog, F5 on the empty name and Return on a name of blanks each refuse with the
    // same message. The dialog stays open with focus on the name, and F5 on " 支票 " then adds the
    // trimmed name.
    whenModal<PaymentMethodAddDialog>([this](PaymentMethodAddDialog *add) {
        QCOMPARE(add->windowTitle(), QStringLiteral("增加付款方式"));
        auto *name = child<QLineEdit>(add, "Edit1");
        pressIn(name, Qt::Key_F5);
        typeInto(add, "Edit1", QStringLiteral("   "));
        QTest::keyClick(name, Qt::Key_Return);
        // Two identical texts: the first from F5 on the empty field, the second from Return on the
        // blanks.
        QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("付款方式不能为空！"), QStringLiteral("付款方式不能为空！")}));
        QCOMPARE(m_boxes->shown().last().title, QStringLiteral("系统信息"));
        QVERIFY(add->isVisible());
        QCOMPARE(add->focusWidget(), name);
        typeInto(add, "Edit1", QStringLiteral(" 支票 "));
        pressIn(name, Qt::Key_F5);
    });
    click(&window, "SpeedButton1");
    // The dialog closed once the valid name was added.
    QVERIFY(!activeModal<PaymentMethodAddDialog>());
    // After the cash a new database starts with.
    QCOMPARE(PaymentMethods::list().names(db()), (QStringList{QStringLiteral("现金"), QStringLiteral("支票")}));
    // The new method is appended to the drop-down and chosen there: with four entries, the index
    // is 3.
    QCOMPARE(openerItems().last(), QStringLiteral("支票"));
    QCOMPARE(m_opener.currentIndex(), m_opener.count() - 1);
    // The list stays open on the new method.
    QVERIFY(window.isVisible());
    QCOMPARE(window.model()->text(window.grid()->currentSourceRow(), QStringLiteral("name")), QStringLiteral("支票"));

    // F4 leaves the add dialog without a method.
    whenModal<PaymentMethodAddDialog>([](PaymentMethodAddDialog *add) {
        typeInto(add, "Edit1", QStringLiteral("刷卡"));
        pressIn(child<QLineEdit>(add, "Edit1"), Qt::Key_F4);
    });
    click(&window, "SpeedButton1");
    // Still only 现金 and 支票, and the drop-down keeps the method chosen before.
    QCOMPARE(PaymentMethods::list().names(db()).size(), 2);
    QCOMPARE(m_opener.currentText(), QStringLiteral("支票"));
}

void TestLookupListWindows::paymentMethodPickAndLeave()
{
    // The database now lists 现金, 支票 and 刷卡, while the drop-down lacks 刷卡.
    for (const char *name : {"支票", "刷卡"})
        PaymentMethods::list().add(db(), QString::fromUtf8(name));
    fillOpener(QStringLiteral("新增付款方式"), {QStringLiteral("现金"), QStringLiteral("银行汇款"), QStringLiteral("支票")});
    {
        // Enter on a row picks the method with that text.
        PaymentMethodListWindow window(ctx());
        showList(window);
        selectRow(window, QStringLiteral("name"), QStringLiteral("支票"));
        // Enter on the grid's view picks the row, hides the list and chooses the same text in the
        // opener.
        QTest::keyClick(window.grid()->view(), Qt::Key_Return);
        QVERIFY(!window.isVisible());
        QCOMPARE(m_opener.currentText(), QStringLiteral("支票"));
        QCOMPARE(window.pickedName(), QStringLiteral("支票"));
    }
    {
        // A method the drop-down does not hold selects nothing.
        m_opener.setCurrentIndex(0);
        PaymentMethodListWindow window(ctx());
        showList(window);
        selectRow(window, QStringLiteral("name"), QStringLiteral("刷卡"));
        // A double-click at the centre of the current cell picks as Enter does. 刷卡 has no entry in
        // the opener, so it ends with index -1.
        QTest::mouseDClick(window.grid()->view()->viewport(), Qt::LeftButton, {},
                           window.grid()->view()->visualRect(window.grid()->view()->currentIndex()).center());
        QVERIFY(!window.isVisible());
        QCOMPARE(m_opener.currentIndex(), -1);
    }
    {
        // Left on the first entry: the drop-down shows nothing.
        m_opener.setCurrentIndex(0);
        PaymentMethodListWindow window(ctx());
        showList(window);
        // Leaving through SpeedButton7 while the opener stands on its first entry clears its
        // choice, giving index -1 and empty text.
        click(&window, "SpeedButton7");
        QCOMPARE(m_opener.currentIndex(), -1);
        QCOMPARE(m_opener.currentText(), QString());
    }
}

void TestLookupListWindows::paymentMethodDelete()
{
    PaymentMethods::list().add(db(), QStringLiteral("支票"));
    PaymentMethods::list().add(db(), QStringLiteral("刷卡"));
    fillOpener(QStringLiteral("新增付款方式"), {QStringLiteral("现金"), QStringLiteral("支票"), QStringLiteral("刷卡")});
    PaymentMethodListWindow window(ctx());
    showList(window);
    selectRow(window, QStringLiteral("name"), QStringLiteral("支票"));
    // The first delete is answered No and removes nothing, so three methods remain; the second is
    // answered Yes.
    m_boxes->answer(MessageRecorder::No);
    click(&window, "SpeedButton3");
    QCOMPARE(PaymentMethods::list().names(db()).size(), 3);
    m_boxes->answer(MessageRecorder::Yes);
    click(&window, "SpeedButton3");
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("是否要删除该付款方式?"), QStringLiteral("是否要删除该付款方式?")}));
    // The question defaults to No, so a stray Enter keeps the method.
    QCOMPARE(m_boxes->shown().first().defaultButton, QMessageBox::No);
    QCOMPARE(PaymentMethods::list().names(db()), (QStringList{QStringLiteral("现金"), QStringLiteral("刷卡")}));
    // The deleted name leaves the drop-down too, while its first entry and the other names stay.
    QCOMPARE(openerItems(), (QStringList{QStringLiteral("新增付款方式"), QStringLiteral("现金"), QStringLiteral("刷卡")}));
    QCOMPARE(window.grid()->rowCount(), 2);
}

void TestLookupListWindows::typeAdd()
{
    // The drop-down gets the expense names only, so it starts with the first entry plus the one
    // expense type the fresh database holds.
    fillOpener(QStringLiteral("增加新类型"), ExpenseTypes::names(db(), Direction::Expense));
    TypeListWindow window(ctx(), Direction::Expense);
    QCOMPARE(window.windowTitle(), QStringLiteral("类型"));
    showList(window);
    QCOMPARE(window.grid()->rowCount(), 1); // the expense types only
    auto *name = child<QLineEdit>(&window, "Edit1");
    auto *note = child<QLineEdit>(&window, "Edit2");

    // Enter moves from the name to the note and adds from the note.
    typeInto(&window, "Edit1", QStringLiteral(" 运费 "));
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), note);
    typeInto(&window, "Edit2", QStringLiteral("送货"));
    QTest::keyClick(note, Qt::Key_Return);
    // The type was stored with direction 0 for an expense, under the trimmed name.
    QCOMPARE(db().scalar(QStringLiteral("SELECT fyfx FROM fylx WHERE lxmc = ?"), {QStringLiteral("运费")}).toInt(), 0);
    // No stored name keeps surrounding blanks, which shows the input was trimmed before storing.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM fylx WHERE lxmc <> TRIM(lxmc)")).toInt(), 0);
    QCOMPARE(openerItems().last(), QStringLiteral("运费"));
    QCOMPARE(m_opener.currentText(), QStringLiteral("运费"));
    QCOMPARE(window.chosenType(), QStringLiteral("运费"));
    QCOMPARE(window.grid()->rowCount(), 2);
    // After an add both fields are emptied and focus returns to the name, ready for the next type.
    QVERIFY(name->text().isEmpty() && note->text().isEmpty());
    QCOMPARE(window.focusWidget(), name);
    QVERIFY(m_boxes->texts().isEmpty());

    // The same name again is refused; a name of blanks adds nothing.
    typeInto(&window, "Edit1", QStringLiteral("运费 "));
    click(&window, "SpeedButton1");
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("该类型已经存在，请选择其它表示！")});
    QCOMPARE(m_boxes->shown().last().title, QStringLiteral("系统提示"));
    // Blanks add nothing and show no message, so the message count stays at 1.
    typeInto(&window, "Edit1", QStringLiteral("   "));
    click(&window, "SpeedButton1");
    QCOMPARE(m_boxes->texts().size(), 1);
    // Three rows: the fresh database's one expense type and one income type, plus 运费.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM fylx")).toInt(), 3);
    // The drop-down holds its first entry, the seeded expense type and 运费.
    QCOMPARE(m_opener.count(), 3);
}

void TestLookupListWindows::typeDeleteRules()
{
    // Two income types are added, and a journal entry uses 房租收入, which puts it in use.
    ExpenseTypes::add(db(), QStringLiteral("房租收入"), Direction::Income, {});
    ExpenseTypes::add(db(), QStringLiteral("利息"), Direction::Income, {});
    ExpenseJournal::record(db(), {QDate(2026, 7, 3), QStringLiteral("房租收入"), Direction::Income, Money(500), 1,
                                  QStringLiteral("admin"), {}});
    fillOpener(QStringLiteral("增加新类型"), ExpenseTypes::names(db(), Direction::Income));
    // The opener stands on 利息, which this test later deletes.
    m_opener.setCurrentIndex(m_opener.findText(QStringLiteral("利息")));
    TypeListWindow window(ctx(), Direction::Income);
    showList(window);
    // The seeded income type plus the two just added.
    QCOMPARE(window.grid()->rowCount(), 3);

    // Reserved: refused before the question.
    selectRow(window, QStringLiteral("lxmc"), QStringLiteral("商品报溢收入"));
    click(&window, "SpeedButton2");
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("该类型为系统保留,不能删除!")});
    QCOMPARE(m_boxes->shown().last().title, QStringLiteral("系统提示"));

    // In use: refused after the question.
    m_boxes->clear();
    selectRow(window, QStringLiteral("lxmc"), QStringLiteral("房租收入"));
    // A type in use is asked about first; the refusal comes after the question and the type stays.
    click(&window, "SpeedButton2");
    QCOMPARE(m_boxes->texts(),
             (QStringList{QStringLiteral("是否要删除该类型信息?"), QStringLiteral("该类型已经参于过费用记帐，不能删除！")}));
    QCOMPARE(m_boxes->shown().first().defaultButton, QMessageBox::No);
    QCOMPARE(m_boxes->shown().last().title, QStringLiteral("系统信息"));
    QVERIFY(ExpenseTypes::exists(db(), QStringLiteral("房租收入")));
    // Nothing was deleted, so the drop-down keeps its four entries.
    QCOMPARE(m_opener.count(), 4);

    // Deleted: gone from the list and the drop-down, which stands on its
    // first type.
    m_boxes->clear();
    // Deleting the type the opener stands on moves the opener to index 1, its first type.
    selectRow(window, QStringLiteral("lxmc"), QStringLiteral("利息"));
    click(&window, "SpeedButton2");
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("是否要删除该类型信息?")});
    QVERIFY(!ExpenseTypes::exists(db(), QStringLiteral("利息")));
    QCOMPARE(window.grid()->rowCount(), 2);
    QCOMPARE(openerItems(), (QStringList{QStringLiteral("增加新类型"), QStringLiteral("商品报溢收入"), QStringLiteral("房租收入")}));
    QCOMPARE(m_opener.currentIndex(), 1);
    QCOMPARE(window.focusWidget(), child<QLineEdit>(&window, "Edit1"));
}

void TestLookupListWindows::typeLeaveOnFirstEntry()
{
    fillOpener(QStringLiteral("增加新类型"), ExpenseTypes::names(db(), Direction::Expense));
    {
        TypeListWindow window(ctx(), Direction::Expense);
        showList(window);
        // SpeedButton3 leaves the type list; with the opener on its first entry, the choice is
        // cleared and no type is chosen.
        click(&window, "SpeedButton3");
        QCOMPARE(m_opener.currentIndex(), -1);
        QVERIFY(window.chosenType().isEmpty());
    }
    {
        // A type chosen before stays chosen.
        m_opener.setCurrentIndex(1);
        TypeListWindow window(ctx(), Direction::Expense);
        showList(window);
        click(&window, "SpeedButton3");
        QCOMPARE(m_opener.currentText(), ExpenseJournal::LossExpense);
    }
}

QTEST_MAIN(TestLookupListWindows)
#include "tst_lookuplistwindows.moc"
