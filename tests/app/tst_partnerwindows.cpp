/*
 * Drives the supplier and customer windows through keys, clicks and direct calls, and checks what
 * they show against what the database holds. Each test starts from a fresh TestDb and a
 * MessageRecorder made in init(). The recorder collects the message boxes raised, which are read
 * back through shown() and texts(), and it can be told how to answer. Partners and Payments seed
 * partners and read back balances and opening amounts. Raw SQL adds business rows (jhd) or deletes
 * and drops tables to reach the refusal paths. Modal dialogs are handled by arming whenModal with
 * a callback before the action that opens them.
 */
#include "app/common/datagrid.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/masterdata/partnerdetails.h"
#include "app/masterdata/partnerdialog.h"
#include "app/masterdata/partnerlist.h"
#include "app/shell/mainentries.h"
#include "app/documents/partnerpicker.h"
#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/accounts/partners.h"
#include "testdb.h"
#include "windowtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Text of the QLabel child with the given object name; used to read the partner card's value
// labels.
QString labelText(QWidget *w, const char *name) { return child<QLabel>(w, name)->text(); }

} // namespace

// Each private slot is one QtTest case; init() and cleanup() run around every one of them.
class TestPartnerWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void supplierWithOpeningAmountShowsOwedOnCard();
    void customerOpeningAndAdvanceOnCard();
    void modifyHidesOpeningOnceThereIsBusiness();
    void refusalsKeepTheDialogOpen();
    void fieldsTakeNoMoreThanTheirColumns();
    void pickerChoosesByPinyinAndEnter();
    void pickerKeysAndModify();
    void listSearchDeleteAndGeneralPartner();
    void openersCheckRights();
    void partnerGoneOrUnreadable();

private:
    // Remade for every test; supplies the database and the Context every window here is built on.
    std::unique_ptr<TestDb> m_t;
    // Collects the message boxes raised during a test; tests assert on its list and set its
    // answers.
    std::unique_ptr<MessageRecorder> m_boxes;
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Adds a supplier through the engine with the given name and opening amount and returns its
    // new id.
    qint64 supplier(const QString &name, Money opening = Money());
};

void TestPartnerWindows::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
}

void TestPartnerWindows::cleanup()
{
    // Released in the reverse order of init(): the recorder first, the database last.
    m_boxes.reset();
    m_t.reset();
}

qint64 TestPartnerWindows::supplier(const QString &name, Money opening)
{
    // Only the name and the opening amount are set; the other card fields stay empty and the flag
    // false, and today's date goes with the session.
    return Partners(db(), PartnerKind::Supplier)
        .add(PartnerCard{name, {}, {}, {}, {}, false, opening}, ctx().session(), QDate::currentDate());
}

void TestPartnerWindows::supplierWithOpeningAmountShowsOwedOnCard()
{
    SupplierListWindow list(ctx());
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    qint64 added = 0;
    // Armed before the click on SpeedButton1: the dialog runs modally, so the callback does its
    // work while the click is still in progress, and added is checked only after the click
    // returns.
    whenModal<SupplierDialog>([&added](SupplierDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("增加供货商"));
        // Label8 is visible when adding; the modify test checks it hidden.
        QVERIFY(child<QLabel>(dlg, "Label8")->isVisible());
        typeInto(dlg, "Edit1", QStringLiteral("华东食品"));
        // Return in the name field moves focus on to Edit2 rather than accepting the dialog.
        QTest::keyClick(child<QLineEdit>(dlg, "Edit1"), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(dlg, "Edit2"));
        typeInto(dlg, "Edit2", QStringLiteral("张三"));
        typeInto(dlg, "dxCurrencyEdit1", QStringLiteral("500"));
        // F5 pressed in Edit2 saves; partnerId() is read while the dialog is still alive inside
        // the callback.
        pressIn(child<QLineEdit>(dlg, "Edit2"), Qt::Key_F5);
        added = dlg->partnerId();
    });
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton1"), Qt::LeftButton);
    QVERIFY(added > 0);
    QVERIFY(m_boxes->shown().isEmpty());

    // The list shows what the shop owes, and the new supplier is current.
    QCOMPARE(list.currentId(), added);
    DataGrid *grid = list.grid();
    // The lwje footer totals 500, the opening typed above. The count of 2 is the new supplier plus
    // the one the test database starts with, as the list test's 3 rows after two additions also
    // shows.
    QCOMPARE(grid->footerValue(QStringLiteral("lwje")), Money(500));
    QCOMPARE(grid->footerText(0), QStringLiteral("合计：2"));

    PartnerDetailsWindow card(ctx());
    card.showPartner(PartnerKind::Supplier, added);
    QCOMPARE(labelText(&card, "Label2"), QStringLiteral("华东食品"));
    QCOMPARE(labelText(&card, "Label4"), QStringLiteral("张三"));
    QCOMPARE(labelText(&card, "Label11"), QStringLiteral("0.00元"));
    // An opening of 500 owed to a supplier shows as -500.00 here and as 500.00 owed in Label15;
    // the stored balance carries the minus sign, as the modify test's -150 for an opening of 150
    // shows.
    QCOMPARE(labelText(&card, "Label13"), QStringLiteral("-500.00元"));
    QCOMPARE(labelText(&card, "Label14"), QStringLiteral("欠款:"));
    QCOMPARE(labelText(&card, "Label15"), QStringLiteral("500.00元"));
    // Payments keeps the opening amount as the positive 500 typed.
    QCOMPARE(Payments::openingAmount(db(), PartnerKind::Supplier, added), Money(500));
}

void TestPartnerWindows::customerOpeningAndAdvanceOnCard()
{
    CustomerDialog dlg(ctx());
    // setAddMode() comes before show(), so the dialog opens as an add with its opening field.
    dlg.setAddMode();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // A customer's opening is labelled as receivable, unlike the supplier wording.
    QCOMPARE(child<QLabel>(&dlg, "Label7")->text(), QStringLiteral("期初应收："));
    typeInto(&dlg, "Edit1", QStringLiteral("城东超市"));
    typeInto(&dlg, "dxCurrencyEdit1", QStringLiteral("-80"));
    QTest::mouseClick(child<QPushButton>(&dlg, "Button1"), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const qint64 id = dlg.partnerId();
    // Unlike a supplier, a customer's balance keeps the sign typed: -80 in, -80 stored.
    QCOMPARE(Partners(db(), PartnerKind::Customer).find(id)->balance, Money(-80));

    PartnerDetailsWindow card(ctx());
    card.showPartner(PartnerKind::Customer, id);
    // A negative customer balance is shown as an advance of 80.00, with the sign dropped.
    QCOMPARE(labelText(&card, "Label14"), QStringLiteral("预存:"));
    QCOMPARE(labelText(&card, "Label15"), QStringLiteral("80.00元"));
    PartnerDetailsWindow plain(ctx());
    // With plain difference on, the same balance is shown as owed, keeping its sign: -80.00.
    plain.setPlainDifference(true);
    plain.showPartner(PartnerKind::Customer, id);
    QCOMPARE(labelText(&plain, "Label14"), QStringLiteral("欠款："));
    QCOMPARE(labelText(&plain, "Label15"), QStringLiteral("-80.00元"));
}

void TestPartnerWindows::modifyHidesOpeningOnceThereIsBusiness()
{
    const qint64 quiet = supplier(QStringLiteral("无往来"), Money(120));
    const qint64 busy = supplier(QStringLiteral("有往来"), Money(300));
    // One jhd row referencing busy is enough to count as business; quiet has none.
    db().exec(QStringLiteral("INSERT INTO jhd (id, ghs, yfje, sfje) VALUES ('CJ1', ?, 100, 100)"), {busy});

    SupplierDialog edit(ctx());
    edit.setModifyMode(quiet);
    edit.show();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    QCOMPARE(edit.windowTitle(), QStringLiteral("修改供货商"));
    // A supplier without business keeps its opening field editable, yet Label8 stays hidden in
    // modify mode.
    QVERIFY(edit.isOpeningShown());
    QVERIFY(!child<QLabel>(&edit, "Label8")->isVisible());
    QCOMPARE(child<MoneyEdit>(&edit, "dxCurrencyEdit1")->value(), Money(120));
    typeInto(&edit, "dxCurrencyEdit1", QStringLiteral("150"));
    pressIn(&edit, Qt::Key_F5);
    // Typing 150 over the 120 opening rewrites the balance to -150, the sign a supplier's balance
    // carries.
    QCOMPARE(Partners(db(), PartnerKind::Supplier).find(quiet)->balance, Money(-150));

    SupplierDialog fixed(ctx());
    fixed.setModifyMode(busy);
    fixed.show();
    QVERIFY(QTest::qWaitForWindowActive(&fixed));
    // busy has a jhd row, so the opening field and its Label7 are hidden.
    QVERIFY(!fixed.isOpeningShown());
    QVERIFY(!child<QLabel>(&fixed, "Label7")->isVisible());
    // The default flag moves left into the freed place, under the fields.
    QCOMPARE(child<QCheckBox>(&fixed, "CheckBox1")->x(), child<QLineEdit>(&fixed, "Edit2")->x());
    // Other fields still save: the phone changes while the opening amount stays at 300.
    typeInto(&fixed, "Edit3", QStringLiteral("0571-88"));
    pressIn(&fixed, Qt::Key_F5);
    const auto row = Partners(db(), PartnerKind::Supplier).find(busy);
    QCOMPARE(row->phone, QStringLiteral("0571-88"));
    QCOMPARE(Payments::openingAmount(db(), PartnerKind::Supplier, busy), Money(300));

    // The general supplier keeps its name.
    SupplierDialog general(ctx());
    // setModifyMode() alone, without show(), is enough to disable the name field for id 2.
    general.setModifyMode(2);
    QVERIFY(!child<QLineEdit>(&general, "Edit1")->isEnabled());
}

void TestPartnerWindows::refusalsKeepTheDialogOpen()
{
    supplier(QStringLiteral("已有"));
    SupplierDialog dlg(ctx());
    dlg.setAddMode();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // F5 first with the name empty, then with a name that differs from the existing one only by
    // surrounding spaces. The duplicate check trims before comparing, so both saves are refused.
    pressIn(&dlg, Qt::Key_F5);
    typeInto(&dlg, "Edit1", QStringLiteral(" 已有 "));
    pressIn(&dlg, Qt::Key_F5);
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("供货商名称不能为空！"));
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统信息"));
    QCOMPARE(m_boxes->shown()[1].text, QStringLiteral("供货商名称不能重复！"));
    QVERIFY(dlg.isVisible());
    // After a refusal the name field has focus, with its whole text, spaces included, selected.
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&dlg, "Edit1"));
    QCOMPARE(child<QLineEdit>(&dlg, "Edit1")->selectedText(), QStringLiteral(" 已有 "));
    // Two rows: the test database's own supplier and 已有. Neither refusal added one.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM ghsxx")).toInt(), 2);
}

void TestPartnerWindows::fieldsTakeNoMoreThanTheirColumns()
{
    SupplierDialog dlg(ctx());
    dlg.setAddMode();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Edit1 caps at 200 characters and Edit3 at 50, so 205 and 60 typed characters are cut to
    // those lengths.
    typeInto(&dlg, "Edit1", QString(205, u'n'));
    QCOMPARE(child<QLineEdit>(&dlg, "Edit1")->text(), QString(200, u'n'));
    typeInto(&dlg, "Edit3", QString(60, u'8'));
    QCOMPARE(child<QLineEdit>(&dlg, "Edit3")->text(), QString(50, u'8'));

    // The remark has no maximum of its own: a paste is cut where it went in,
    // and typing at the start of a full remark keeps its end.
    auto *remark = child<QPlainTextEdit>(&dlg, "Memo1");
    remark->setFocus();
    remark->insertPlainText(QString(150, u'注'));
    remark->insertPlainText(QString(100, u'尾'));
    // 150 characters plus a 100-character insert becomes 150 + 50, a total of 200; the two keys
    // typed at the start then change nothing.
    const QString full = QString(150, u'注') + QString(50, u'尾');
    QCOMPARE(remark->toPlainText(), full);
    remark->moveCursor(QTextCursor::Start);
    QTest::keyClicks(remark, QStringLiteral("ab"));
    QCOMPARE(remark->toPlainText(), full);

    pressIn(&dlg, Qt::Key_F5);
    // QVERIFY2 prints any message texts if one was raised.
    QVERIFY2(m_boxes->shown().isEmpty(), qPrintable(m_boxes->texts().join(u'\n')));
    // The stored remark is the full 200 characters, looked up by the 200-character name.
    QCOMPARE(db().scalar(QStringLiteral("SELECT bz FROM ghsxx WHERE ghsmc = ?"), {QString(200, u'n')}).toString(), full);
}

void TestPartnerWindows::pickerChoosesByPinyinAndEnter()
{
    const qint64 a = supplier(QStringLiteral("华东食品"));
    supplier(QStringLiteral("华南日化"));
    supplier(QStringLiteral("南方果蔬"));

    SupplierPicker picker(ctx());
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    // Four rows: the three added suppliers and the one the test database starts with.
    QCOMPARE(picker.grid()->rowCount(), 4);
    auto *search = child<QLineEdit>(&picker, "Edit1");
    search->setFocus();
    // dsp matches only 华东食品 by the initials of its name, and Enter with a single row accepts the
    // picker.
    QTest::keyClicks(search, QStringLiteral("dsp"));
    QCOMPARE(picker.grid()->rowCount(), 1);
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.chosenId(), a);
    QCOMPARE(picker.chosenName(), QStringLiteral("华东食品"));

    // Several matches: Enter goes to the list, Enter there chooses its row.
    SupplierPicker several(ctx());
    several.show();
    QVERIFY(QTest::qWaitForWindowActive(&several));
    auto *field = child<QLineEdit>(&several, "Edit1");
    field->setFocus();
    // hn narrows to one row. n alone leaves two, so Enter moves focus into the grid instead of
    // choosing.
    QTest::keyClicks(field, QStringLiteral("hn"));
    QCOMPARE(several.grid()->rowCount(), 1);
    field->clear();
    QTest::keyClicks(field, QStringLiteral("n"));
    QCOMPARE(several.grid()->rowCount(), 2);
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(several.isVisible());
    QCOMPARE(QApplication::focusWidget(), several.grid()->view());
    QTest::keyClick(several.grid()->view(), Qt::Key_Down);
    // Down moves to the second row, and Return there chooses 南方果蔬.
    QTest::keyClick(several.grid()->view(), Qt::Key_Return);
    QCOMPARE(several.result(), int(QDialog::Accepted));
    QCOMPARE(several.chosenName(), QStringLiteral("南方果蔬"));

    // Nothing matches: Enter does nothing.
    SupplierPicker none(ctx());
    none.show();
    QVERIFY(QTest::qWaitForWindowActive(&none));
    auto *nothing = child<QLineEdit>(&none, "Edit1");
    nothing->setFocus();
    QTest::keyClicks(nothing, QStringLiteral("zzzz"));
    QTest::keyClick(nothing, Qt::Key_Return);
    QVERIFY(none.isVisible());
    // With zero rows, Enter leaves the picker open and chosenId() at 0.
    QCOMPARE(none.chosenId(), qint64(0));
}

void TestPartnerWindows::pickerKeysAndModify()
{
    // A customer with only a name; cxbld matches it by its initials.
    Partners(db(), PartnerKind::Customer)
        .add(PartnerCard{QStringLiteral("城西便利店"), {}, {}, {}, {}, false, {}}, ctx().session(), QDate::currentDate());
    CustomerPicker picker(ctx());
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    auto *search = child<QLineEdit>(&picker, "Edit1");
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("cxbld"));
    QCOMPARE(picker.grid()->rowCount(), 1);
    // F8 does nothing while "新增(F8)" is off.
    QVERIFY(!child<QPushButton>(&picker, "Button3")->isEnabled());
    pressIn(search, Qt::Key_F8);
    // No modal appeared, so F8 with the button disabled opened nothing.
    QVERIFY(!QApplication::activeModalWidget());
    // F9 edits the listed customer; the picker shows the change.
    whenModal<CustomerDialog>([](CustomerDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("修改客户"));
        typeInto(dlg, "Edit2", QStringLiteral("李四"));
        pressIn(dlg, Qt::Key_F5);
    });
    pressIn(search, Qt::Key_F9);
    // chosenPartner() reflects the edit and shows the new contact.
    QCOMPARE(picker.chosenPartner()->contact, QStringLiteral("李四"));
    // With "新增(F8)" switched on, F8 adds and the new customer is current.
    picker.setAddEnabled(true);
    search->clear();
    // The picker is activated and waited for again, so the F8 below is delivered to it.
    picker.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    whenModal<CustomerDialog>([](CustomerDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("增加客户"));
        typeInto(dlg, "Edit1", QStringLiteral("新客户"));
        pressIn(dlg, Qt::Key_F5);
    });
    pressIn(search, Qt::Key_F8);
    QCOMPARE(picker.chosenName(), QStringLiteral("新客户"));
    picker.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    // F5 in the search field accepts the picker with the new customer current.
    pressIn(search, Qt::Key_F5);
    QCOMPARE(picker.result(), int(QDialog::Accepted));
}

void TestPartnerWindows::listSearchDeleteAndGeneralPartner()
{
    const qint64 a = supplier(QStringLiteral("华东食品"), Money(300));
    const qint64 b = supplier(QStringLiteral("南方日化"));
    // b gets a jhd row, so deleting it is refused as business.
    db().exec(QStringLiteral("INSERT INTO jhd (id, ghs) VALUES ('CJ1', ?)"), {b});
    SupplierListWindow list(ctx());
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    QCOMPARE(list.grid()->rowCount(), 3);

    whenModal<SupplierSearchDialog>([](SupplierSearchDialog *dlg) {
        // Upper-case HDSP matches 华东食品, leaving one row with a current and the footer at its 300
        // opening.
        typeInto(dlg, "Edit1", QStringLiteral("HDSP"));
        pressIn(dlg, Qt::Key_F5);
    });
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton4"), Qt::LeftButton);
    QCOMPARE(list.grid()->rowCount(), 1);
    QCOMPARE(list.currentId(), a);
    QCOMPARE(list.grid()->footerValue(QStringLiteral("lwje")), Money(300));

    // SpeedButton5 shows all three rows again.
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton5"), Qt::LeftButton);
    QCOMPARE(list.grid()->rowCount(), 3);

    // The printed list: title and the five card columns.
    const ListReport printed = list.printedList();
    QCOMPARE(printed.title(), QStringLiteral("供货商信息"));
    QCOMPARE(printed.headings(), (QStringList{QStringLiteral("供货商名称"), QStringLiteral("联系人"), QStringLiteral("联系电话"),
                                              QStringLiteral("联系地址"), QStringLiteral("备注")}));
    QCOMPARE(printed.rowCount(), 3);
    QCOMPARE(printed.text(1, 0), QStringLiteral("华东食品"));

    // No: nothing happens. Yes on the general supplier or one with business:
    // refused.
    list.selectRecord(b);
    // answer() sets the reply to the questions that follow. No first, so the first click only
    // asks; then Yes for b and for id 2, each asked and then refused, giving the five texts below.
    m_boxes->answer(MessageRecorder::No);
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton3"), Qt::LeftButton);
    m_boxes->answer(MessageRecorder::Yes);
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton3"), Qt::LeftButton);
    list.selectRecord(2);
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton3"), Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("是否要删除该供货商信息?"), QStringLiteral("是否要删除该供货商信息?"),
                                         QStringLiteral("该供货商已经发生过业务，不能删除！"),
                                         QStringLiteral("是否要删除该供货商信息?"),
                                         QStringLiteral("普通供货商为系统默认，不能删除！")}));
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统提示"));
    // Still 3 rows: no refusal deleted anything.
    QCOMPARE(list.grid()->rowCount(), 3);

    // A supplier with only its opening record is refused as well; a bare one goes.
    list.selectRecord(a);
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton3"), Qt::LeftButton);
    // a has no jhd row; its opening amount alone counts as business.
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("该供货商已经发生过业务，不能删除！"));
    const qint64 c = supplier(QStringLiteral("空供货商"));
    // SpeedButton5 reloads so that c, added after the list was filled, can be selected; deleting
    // it takes the list from 4 rows back to 3.
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton5"), Qt::LeftButton);
    QVERIFY(list.selectRecord(c));
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton3"), Qt::LeftButton);
    QCOMPARE(list.grid()->rowCount(), 3);
    QVERIFY(!Partners(db(), PartnerKind::Supplier).find(c));
}

void TestPartnerWindows::openersCheckRights()
{
    // A rights string that refuses both entries: each shows the same refusal, and no dialog is
    // made under parent.
    ctx().session().czyRights.qtcz = QStringLiteral("1001");
    QWidget parent;
    runEntry(u"SpeedButton9", &parent, ctx());
    runEntry(u"SpeedButton10", &parent, ctx());
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("您没有权限！"));
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统信息"));
    QVERIFY(!parent.findChild<QDialog *>());

    // A rights string that allows the entries: the customer list opens modally and SpeedButton7 is
    // clicked in it. The count staying at 2 shows no new refusal.
    ctx().session().czyRights.qtcz = QStringLiteral("111");
    whenModal<CustomerListWindow>([](CustomerListWindow *list) {
        QCOMPARE(list->windowTitle(), QStringLiteral("客户信息"));
        QTest::mouseClick(child<QToolButton>(list, "SpeedButton7"), Qt::LeftButton);
    });
    runEntry(u"SpeedButton10", &parent, ctx());
    QCOMPARE(m_boxes->shown().size(), 2);
}

void TestPartnerWindows::partnerGoneOrUnreadable()
{
    // A supplier deleted at another workstation while the list shows it:
    // "修改" opens nothing and adds nothing; the list drops the row.
    const qint64 gone = supplier(QStringLiteral("已删除"));
    SupplierListWindow list(ctx());
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    QVERIFY(list.selectRecord(gone));
    // The row is deleted straight in the database while the list still shows it.
    db().exec(QStringLiteral("DELETE FROM ghsxx WHERE id = ?"), {gone});
    // Shared so the flag stays valid however late the timer fires. The zero-delay timer closes any
    // modal that opens during the click and records that one did.
    auto opened = std::make_shared<bool>(false);
    QTimer::singleShot(0, [opened] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            *opened = true;
            w->close();
        }
    });
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton2"), Qt::LeftButton);
    // Lets the timer fire if nothing modal ran an event loop during the click.
    QCoreApplication::processEvents();
    QVERIFY(!*opened);
    // One row is left, the test database's own supplier: the deleted row has left the list and
    // nothing was added back.
    QCOMPARE(list.grid()->rowCount(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM ghsxx")).toInt(), 1);

    // A dialog shown on it anyway saves nothing new.
    SupplierDialog dlg(ctx());
    // setModifyMode() reports false for a missing id, yet the title is still set for modifying.
    QVERIFY(!dlg.setModifyMode(gone));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("修改供货商"));
    typeInto(&dlg, "Edit1", QStringLiteral("已删除"));
    // Saving shows 保存失败！ and inserts no row, so the count stays 1.
    dlg.save();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("保存失败！")});
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM ghsxx")).toInt(), 1);

    // A list that cannot be read says so and stays usable.
    m_boxes->clear();
    // Dropping khxx makes reading customers fail. The list's constructor shows one message and
    // leaves the grid empty, and a picker built after it shows a second.
    db().exec(QStringLiteral("DROP TABLE khxx"));
    CustomerListWindow customers(ctx());
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(customers.grid()->rowCount(), 0);
    CustomerPicker picker(ctx());
    QCOMPARE(m_boxes->shown().size(), 2);
}

QTEST_MAIN(TestPartnerWindows)
#include "tst_partnerwindows.moc"
