/*
 * Drives the staff list window, the staff dialog, the search dialog and the shell entry through
 * real widgets, then checks both the screens and the stored rows. Each test gets a fresh TestDb
 * and MessageRecorder from init, and cleanup drops them. So every test starts with empty tables
 * and no recorded boxes. A dialog that opens modally is handled by a callback registered with
 * whenModal before the click that opens it, because that click only returns once the dialog has
 * closed.
 */
#include "app/common/datagrid.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/shell/mainentries.h"
#include "app/masterdata/staffwindows.h"
#include "engine/db/database.h"
#include "engine/masterdata/staff.h"
#include "testdb.h"
#include "windowtest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace lcjxc;
using namespace lcjxc::test;

class TestStaffWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addWithEnterThroughTheFields();
    void modifyRenamesJournalAndRefusesDuplicate();
    void deleteAndSearch();
    void openerChecksRight();
    void memberGoneMeanwhile();

private:
    // Recreated by init for each test, so rows added in one test never reach the next.
    std::unique_ptr<TestDb> m_t;
    // Collects the message boxes shown by the code under test; tests compare their texts in the
    // order shown.
    std::unique_ptr<MessageRecorder> m_boxes;
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
};

void TestStaffWindows::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
}

void TestStaffWindows::cleanup()
{
    m_boxes.reset();
    m_t.reset();
}

void TestStaffWindows::addWithEnterThroughTheFields()
{
    StaffListWindow list(ctx());
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    QCOMPARE(list.grid()->rowCount(), 0);
    // Registered before the SpeedButton1 click below, which opens the add dialog modally and
    // returns only after this callback has filled it in and saved.
    whenModal<StaffDialog>([](StaffDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("增加员工"));
        typeInto(dlg, "Edit1", QStringLiteral("王五"));
        // Return in the name field moves focus to Edit2 instead of saving; QTRY_COMPARE waits
        // until the focus change has been processed.
        QTest::keyClick(child<QLineEdit>(dlg, "Edit1"), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(dlg, "Edit2"));
        typeInto(dlg, "Edit2", QStringLiteral("采购员"));
        typeInto(dlg, "Edit5", QStringLiteral("老员工"));
        // Enter in the remark saves.
        QTest::keyClick(child<QLineEdit>(dlg, "Edit5"), Qt::Key_Return);
    });
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton1"), Qt::LeftButton);
    // After saving, the grid holds one row and the footer counts it as one person.
    QCOMPARE(list.grid()->rowCount(), 1);
    QCOMPARE(list.grid()->footerText(0), QStringLiteral("合计人数：1"));
    const auto row = Staff(db()).find(list.currentId());
    QVERIFY(row);
    QCOMPARE(row->name, QStringLiteral("王五"));
    QCOMPARE(row->post, QStringLiteral("采购员"));
    QCOMPARE(row->remark, QStringLiteral("老员工"));
    QCOMPARE(row->purchases, 0);

    // The printed list keeps the grid's column order, so text(0, 1) is the post under the second
    // heading.
    const ListReport printed = list.printedList();
    QCOMPARE(printed.title(), QStringLiteral("员工信息"));
    QCOMPARE(printed.headings(), (QStringList{QStringLiteral("员工姓名"), QStringLiteral("职务"), QStringLiteral("联系电话"),
                                              QStringLiteral("联系地址"), QStringLiteral("备注")}));
    QCOMPARE(printed.text(0, 1), QStringLiteral("采购员"));
}

void TestStaffWindows::modifyRenamesJournalAndRefusesDuplicate()
{
    Staff staff(db());
    // The card is the name followed by four empty fields; the returned id is what modify mode
    // loads.
    const qint64 a = staff.add({QStringLiteral("孙七"), {}, {}, {}, {}});
    staff.add({QStringLiteral("周八"), {}, {}, {}, {}});
    // A journal row whose handler column holds the old name, so the test can check that the rename
    // carries over to it.
    db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, jbr) VALUES ('cj', 'CJ1', '孙七')"));
    StaffDialog dlg(ctx());
    dlg.setModifyMode(a);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("修改员工"));
    QCOMPARE(child<QLineEdit>(&dlg, "Edit1")->text(), QStringLiteral("孙七"));
    typeInto(&dlg, "Edit1", QStringLiteral("周八"));
    // Renaming to another member's name is refused with exactly one box, and the dialog stays
    // open.
    pressIn(&dlg, Qt::Key_F5);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("员工姓名不能重复！"));
    QVERIFY(dlg.isVisible());
    typeInto(&dlg, "Edit1", QStringLiteral("孙小七"));
    pressIn(&dlg, Qt::Key_F5);
    // With a unique name the dialog is accepted, and the journal's jbr now reads the new name.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(db().scalar(QStringLiteral("SELECT jbr FROM tempxsph")).toString(), QStringLiteral("孙小七"));
}

void TestStaffWindows::deleteAndSearch()
{
    Staff staff(db());
    const qint64 busy = staff.add({QStringLiteral("忙人"), QStringLiteral("销售"), {}, {}, {}});
    const qint64 idle = staff.add({QStringLiteral("闲人"), QStringLiteral("仓管"), {}, {}, {}});
    // Logs busy in ywyrz so that deleting busy is refused; idle has no such row.
    db().exec(QStringLiteral("INSERT INTO ywyrz (ywy) VALUES (?)"), {busy});
    StaffListWindow list(ctx());
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    QCOMPARE(list.grid()->rowCount(), 2);

    list.selectRecord(busy);
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton3"), Qt::LeftButton);
    // The confirmation is shown first and the refusal second, and the grid keeps both rows.
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("是否要删除该员工信息?"));
    QCOMPARE(m_boxes->shown()[1].text, QStringLiteral("该员工已经参与过业务，不能删除！"));
    QCOMPARE(list.grid()->rowCount(), 2);

    // Edit2 takes a partial text: "仓" matches only idle's post "仓管", which leaves one row,
    // selected on idle.
    whenModal<StaffSearchDialog>([](StaffSearchDialog *dlg) {
        typeInto(dlg, "Edit2", QStringLiteral("仓"));
        pressIn(dlg, Qt::Key_F5);
    });
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton4"), Qt::LeftButton);
    QCOMPARE(list.grid()->rowCount(), 1);
    QCOMPARE(list.currentId(), idle);
    // Idle has no ywyrz row, so its delete removes both the grid row and the stored member.
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton3"), Qt::LeftButton);
    QCOMPARE(list.grid()->rowCount(), 0);
    QVERIFY(!staff.find(idle));
    // SpeedButton5 lists the remaining members again, which is now only busy.
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton5"), Qt::LeftButton);
    QCOMPARE(list.grid()->rowCount(), 1);
}

void TestStaffWindows::openerChecksRight()
{
    // With qtcz set to "1110", the SpeedButton11 entry shows "您没有权限！" and opens nothing.
    ctx().session().czyRights.qtcz = QStringLiteral("1110");
    QWidget parent;
    runEntry(u"SpeedButton11", &parent, ctx());
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("您没有权限！"));
    // With "111" the entry opens the list modally; the callback checks its title and rejects it,
    // and no further box appears.
    ctx().session().czyRights.qtcz = QStringLiteral("111");
    whenModal<StaffListWindow>([](StaffListWindow *list) {
        QCOMPARE(list->windowTitle(), QStringLiteral("员工信息"));
        list->reject();
    });
    runEntry(u"SpeedButton11", &parent, ctx());
    QCOMPARE(m_boxes->shown().size(), 1);
}

void TestStaffWindows::memberGoneMeanwhile()
{
    const qint64 gone = Staff(db()).add(StaffCard{QStringLiteral("赵六"), {}, {}, {}, {}});
    StaffListWindow list(ctx());
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    QVERIFY(list.selectRecord(gone));
    // Removes the row straight from the table after the list has loaded it.
    db().exec(QStringLiteral("DELETE FROM ygxx WHERE id = ?"), {gone});
    // "修改" on a member deleted at another workstation opens nothing.
    auto opened = std::make_shared<bool>(false);
    // A zero-delay timer fires as soon as the event loop runs, including inside a modal exec. If a
    // modal widget is active then, it is recorded and closed so the test cannot hang.
    QTimer::singleShot(0, [opened] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            *opened = true;
            w->close();
        }
    });
    QTest::mouseClick(child<QToolButton>(&list, "SpeedButton2"), Qt::LeftButton);
    // Lets the timer fire even when the click opened no dialog.
    QCoreApplication::processEvents();
    QVERIFY(!*opened);
    // The modify click on the vanished member also refreshes the grid, which now has no rows.
    QCOMPARE(list.grid()->rowCount(), 0);

    // A dialog on it saves nothing new.
    StaffDialog dlg(ctx());
    // setModifyMode returns false when the id no longer exists.
    QVERIFY(!dlg.setModifyMode(gone));
    typeInto(&dlg, "Edit1", QStringLiteral("赵六"));
    // The save then shows "保存失败！" as its only box and inserts no row with that name.
    dlg.save();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("保存失败！")});
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM ygxx WHERE ygmc = ?"), {QStringLiteral("赵六")}).toInt(), 0);
}

QTEST_MAIN(TestStaffWindows)
#include "tst_staffwindows.moc"
