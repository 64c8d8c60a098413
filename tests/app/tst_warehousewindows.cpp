/*
 * Drives the warehouse settings windows through their real dialogs, against a fresh test database
 * for each test. Before each slot, init builds a TestDb and a MessageRecorder, and cleanup drops
 * them afterwards. Each slot queues its checks with whenModal before it clicks the button or runs
 * the entry that opens a modal window, so the checks run while that window is open. The slots
 * cover adding, renaming and the single-default rule; searching, printing and exporting; deleting
 * with and without stock; and the rights check that keeps the list from opening.
 */
#include "app/common/datagrid.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/masterdata/openers.h"
#include "app/shell/mainentries.h"
#include "app/masterdata/warehousewindows.h"
#include "engine/db/database.h"
#include "engine/masterdata/warehouses.h"
#include "testdb.h"
#include "windowtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace lcjxc;
using namespace lcjxc::test;

class TestWarehouseWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addModifyAndSingleDefault();
    void findPrintAndDelete();
    void refusedWithoutRight();

private:
    // Owns the test database and its context; db() and ctx() reach through it, so they hold only
    // between init and cleanup.
    std::unique_ptr<TestDb> m_t;
    // Collects the texts of the message boxes shown during a test and gives questions the answer
    // last set with answer().
    std::unique_ptr<MessageRecorder> m_boxes;
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    int add(const QString &name, const QString &person = {});
};

void TestWarehouseWindows::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
}

void TestWarehouseWindows::cleanup()
{
    // The recorder is dropped before the database, the reverse of the order init made them in.
    m_boxes.reset();
    m_t.reset();
}

// Saves a warehouse straight through the engine, without the dialogs; findPrintAndDelete uses the
// returned value as the warehouse in kc and as the "id" it looks up in the list.
int TestWarehouseWindows::add(const QString &name, const QString &person)
{
    WarehouseInput in;
    in.ckmc = name;
    in.fzr = person;
    return Warehouses::save(db(), in);
}

void TestWarehouseWindows::addModifyAndSingleDefault()
{
    // A tempxsph row naming 分仓 before any such warehouse exists; the check after runEntry expects
    // this name to follow the rename to 二号仓.
    db().exec(QStringLiteral("INSERT INTO tempxsph (spid, ck) VALUES ('1', '分仓')"));
    bool done = false;
    // This callback runs once runEntry at the end has opened the list modally, so every list check
    // below happens inside it.
    whenModal<WarehouseListWindow>([&](WarehouseListWindow *list) {
        QCOMPARE(list->windowTitle(), QStringLiteral("仓库设置"));
        QCOMPARE(list->grid()->rowCount(), 0);

        whenModal<WarehouseDialog>([&](WarehouseDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("增加仓库"));
            child<QLineEdit>(d, "Edit1")->setText(QStringLiteral("总仓"));
            // The shop has no default warehouse yet: the first one is offered.
            QVERIFY(d->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isChecked());
            // F5 in the name field saves the dialog, after which the list holds one row.
            pressIn(child<QLineEdit>(d, "Edit1"), Qt::Key_F5);
        });
        click(list, "SpeedButton1");
        QCOMPARE(list->grid()->rowCount(), 1);

        // A second default is refused; the dialog stays with what was typed.
        whenModal<WarehouseDialog>([&](WarehouseDialog *d) {
            auto *box = d->findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
            child<QLineEdit>(d, "Edit1")->setText(QStringLiteral("分仓"));
            QVERIFY(!box->isChecked());
            box->setChecked(true);
            pressIn(child<QLineEdit>(d, "Edit1"), Qt::Key_F5);
            QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("默认仓库只能有一个！")});
            QVERIFY(d->isVisible());
            // After the refusal, focus is on the default check box, the field at fault.
            QCOMPARE(d->focusWidget(), box);
            QCOMPARE(child<QLineEdit>(d, "Edit1")->text(), QStringLiteral("分仓"));
            box->setChecked(false);
            // Enter through the fields; Enter in the remark saves.
            child<QLineEdit>(d, "Edit5")->setFocus();
            QTest::keyClick(child<QLineEdit>(d, "Edit5"), Qt::Key_Return);
        });
        click(list, "SpeedButton1");
        QCOMPARE(list->grid()->rowCount(), 2);
        QCOMPARE(list->grid()->footerText(0), QStringLiteral("合计：2"));

        // Rename the second one: the journal's name follows.
        QVERIFY(list->grid()->selectSourceRow(list->model()->findRow(QStringLiteral("ckmc"), QStringLiteral("分仓"))));
        // The rename first tries 总仓, a name already taken, and only then a free one together with
        // a person in charge.
        whenModal<WarehouseDialog>([&](WarehouseDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("修改仓库"));
            QCOMPARE(child<QLineEdit>(d, "Edit1")->text(), QStringLiteral("分仓"));
            child<QLineEdit>(d, "Edit1")->setText(QStringLiteral("总仓"));
            pressIn(child<QLineEdit>(d, "Edit1"), Qt::Key_F5);
            QCOMPARE(m_boxes->texts().last(), QStringLiteral("仓库名称不能重复！"));
            // After the duplicate-name message, the name is left selected, so typing replaces it.
            QCOMPARE(child<QLineEdit>(d, "Edit1")->selectedText(), QStringLiteral("总仓"));
            child<QLineEdit>(d, "Edit1")->setText(QStringLiteral("二号仓"));
            child<QLineEdit>(d, "Edit2")->setText(QStringLiteral("王五"));
            pressIn(child<QLineEdit>(d, "Edit1"), Qt::Key_F5);
        });
        click(list, "SpeedButton2");
        QCOMPARE(list->model()->text(list->grid()->currentSourceRow(), QStringLiteral("ckmc")), QStringLiteral("二号仓"));
        done = true;
        // done is set before SpeedButton7 closes the list, because closing ends the modal window
        // and control returns to runEntry.
        click(list, "SpeedButton7");
    });
    runEntry(u"SpeedButton12", nullptr, ctx());
    QVERIFY(done);
    QCOMPARE(db().scalar(QStringLiteral("SELECT ck FROM tempxsph")).toString(), QStringLiteral("二号仓"));
    // After both saves and the refused second default, exactly one warehouse has mrck set, and it
    // is the first one.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM ckxx WHERE mrck = ?"), {true}).toInt(), 1);
    QCOMPARE(Warehouses::defaultWarehouse(db())->ckmc, QStringLiteral("总仓"));
}

void TestWarehouseWindows::findPrintAndDelete()
{
    const int full = add(QStringLiteral("总仓"), QStringLiteral("张三"));
    add(QStringLiteral("分仓"), QStringLiteral("李四"));
    // A stock row of quantity 0 in the first warehouse, which the delete below must still refuse.
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl) VALUES ('1', ?, 0)"), {full});
    WarehouseListWindow list(ctx());
    list.showAll();
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));

    whenModal<WarehouseSearchDialog>([&](WarehouseSearchDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("仓库查找"));
        // Typing fc into the search name finds only 分仓 of the two warehouses, as the single row
        // after SpeedButton4 shows.
        QTest::keyClicks(child<QLineEdit>(d, "Edit1"), QStringLiteral("fc"));
        child<QLineEdit>(d, "Edit4")->setFocus();
        QTest::keyClick(child<QLineEdit>(d, "Edit4"), Qt::Key_Return);
    });
    click(&list, "SpeedButton4");
    QCOMPARE(list.grid()->rowCount(), 1);
    QCOMPARE(list.model()->text(0, QStringLiteral("ckmc")), QStringLiteral("分仓"));
    // SpeedButton5 shows all rows again after the search.
    click(&list, "SpeedButton5");
    QCOMPARE(list.grid()->rowCount(), 2);

    const ListReport report = list.printedList();
    QCOMPARE(report.title(), QStringLiteral("仓库信息"));
    QCOMPARE(report.headings(), (QStringList{QStringLiteral("仓库姓名"), QStringLiteral("负责人"), QStringLiteral("联系电话"),
                                             QStringLiteral("仓库地址"), QStringLiteral("备注")}));
    QCOMPARE(report.rowCount(), 2);
    QCOMPARE(report.text(1, 1), QStringLiteral("李四"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ck.xlsx"));
    // The preview writes the file and then rejects, so the modal window closes and click returns.
    whenModal<ReportPreview>([&](ReportPreview *preview) {
        preview->exportXlsx(path);
        preview->reject();
    });
    click(&list, "SpeedButton6");
    QVERIFY(QFile::exists(path));

    // Delete: a stock row, even of quantity 0, keeps the warehouse.
    list.grid()->selectSourceRow(list.model()->findRow(QStringLiteral("id"), full));
    click(&list, "SpeedButton3");
    // The confirmation went on to the stock check, which refused with the second message and left
    // both rows.
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("是否要删除该仓库信息?"), QStringLiteral("该仓库中存有商品，不能删除！")}));
    QCOMPARE(list.grid()->rowCount(), 2);
    list.grid()->selectSourceRow(list.model()->findRow(QStringLiteral("ckmc"), QStringLiteral("分仓")));
    // With No the row stays; with Yes the second warehouse, which has no stock, is deleted.
    m_boxes->answer(MessageRecorder::No);
    click(&list, "SpeedButton3");
    QCOMPARE(list.grid()->rowCount(), 2);
    m_boxes->answer(MessageRecorder::Yes);
    click(&list, "SpeedButton3");
    QCOMPARE(list.grid()->rowCount(), 1);
    QCOMPARE(Warehouses::names(db()), QStringList{QStringLiteral("总仓")});
}

void TestWarehouseWindows::refusedWithoutRight()
{
    // An operator rights string under which the warehouse entry refuses to open.
    ctx().session().czyRights.qtcz = QStringLiteral("1111011111");
    bool opened = false;
    // Should a modal window open anyway, this timer records it and closes it, so the test does not
    // hang.
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    runEntry(u"SpeedButton12", nullptr, ctx());
    // Lets the zero-delay timer fire after runEntry has returned without a window.
    QCoreApplication::processEvents();
    QVERIFY(!opened);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限！")});
}

QTEST_MAIN(TestWarehouseWindows)
#include "tst_warehousewindows.moc"
