// The maintenance hub with the windows it opens, the operation-log viewer,
// the branch settings and the branch export window, driven through their
// controls.

#include "app/common/datagrid.h"
#include "app/common/querymodel.h"
#include "app/shell/branchwindows.h"
#include "app/shell/maintenancehub.h"
#include "app/shell/mainwindow.h"
#include "app/shell/operationlogwindow.h"
#include "engine/db/database.h"
#include "engine/shell/branch.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Records and closes every modal window that opens while it lives (the
// windows a hub button opens), with what the year-end window starts on.
class OpenedWindows
{
public:
    // Polls every 20 ms rather than waiting for a signal. A modal dialog runs its own event loop
    // and keeps the opening click from returning, but the timer still fires inside that loop,
    // records the dialog and rejects it, so the click returns.
    explicit OpenedWindows(QWidget *owner)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, owner] {
            QWidget *modal = QApplication::activeModalWidget();
            // The window under test is never counted, even when it is the active modal one.
            if (!modal || modal == owner)
                return;
            m_names << modal->objectName();
            auto *years = modal->findChild<QSpinBox *>(QStringLiteral("SpinEdit1"));
            // For TFnjs with a SpinEdit1, the minimum, maximum and value plus the Label5 text are
            // stored as strings, in that order, to compare against a literal list.
            if (modal->objectName() == QLatin1String("TFnjs") && years)
                m_yearEnd = QStringList{QString::number(years->minimum()), QString::number(years->maximum()),
                                        QString::number(years->value()),
                                        modal->findChild<QLabel *>(QStringLiteral("Label5"))->text()};
            // Modal widgets that are not dialogs are recorded but left open; a QDialog is always
            // rejected, never accepted, so nothing it would confirm is carried out.
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        m_timer.start(20);
    }
    QStringList names() const { return m_names; }
    QStringList yearEnd() const { return m_yearEnd; }

private:
    // Being a member, the timer stops polling when the recorder leaves scope at the end of the
    // test.
    QTimer m_timer;
    QStringList m_names;
    // Stays empty unless TFnjs opened with its spin box.
    QStringList m_yearEnd;
};

// Two entries of 2026-07-03 and one on either side of it.
void addEntriesAround(Database &db)
{
    // Timestamp and text alternate in one flat list. The outer two sit one second before the day's
    // first moment and exactly at the next midnight, probing both bounds of a day filter.
    const QStringList entries{
        QStringLiteral("2026-07-02 10:00:00"), QStringLiteral("登录系统"),
        QStringLiteral("2026-07-03 09:05:00"), QStringLiteral("增加采购进货单CJ260703010001"),
        QStringLiteral("2026-07-03 23:59:59"), QStringLiteral("退出系统"),
        QStringLiteral("2026-07-04 00:00:00"), QStringLiteral("登录系统")};
    // Steps by two, so the list must keep an even size for entries[i + 1] to exist.
    for (int i = 0; i < entries.size(); i += 2)
        db.exec(QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES (?, 'admin', ?)"), {entries[i], entries[i + 1]});
}

} // namespace

class TestMaintenanceWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void hubRefusesWithoutTheRight_data();
    void hubRefusesWithoutTheRight();
    void hubOpensEveryWindowForAdmin_data();
    void hubOpensEveryWindowForAdmin();
    void mainWindowOpensTheHub();
    void logViewerShowsTheDayAndSearches();
    void logClearNeedsTheRightAndDeletesEveryEntry_data();
    void logClearNeedsTheRightAndDeletesEveryEntry();
    void branchNameSavesAndRefuses();
    void branchExportStartsOnTheStoredDayAndStaysOpen();

private:
    Context &ctx() { return m_t->context(); }
    // Both are rebuilt in init for every test function and data row, so session edits and recorded
    // boxes never carry over between rows.
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
};

void TestMaintenanceWindows::init()
{
    m_t = std::make_unique<TestDb>();
    // Questions are answered Yes unless a test switches the answer.
    m_boxes = std::make_unique<MessageRecorder>(MessageRecorder::Yes);
}

void TestMaintenanceWindows::cleanup()
{
    m_boxes.reset();
    m_t.reset();
}

void TestMaintenanceWindows::hubRefusesWithoutTheRight_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("qtcz");
    QTest::addColumn<QString>("operatorName");
    QTest::addColumn<QString>("refusal");
    const QString admin = QStringLiteral("admin");
    const QString adminOnly = QStringLiteral("本功能只能admin操作员才有权限！");
    // The first two rows clear one flag of qtcz, the eighth and ninth character respectively, with
    // the admin operator. The last two keep every flag set and use another operator, so those
    // refusals come from the operator, not the flags.
    QTest::newRow("备份/恢复数据") << QStringLiteral("SpeedButton1") << QStringLiteral("1111111011") << admin << QStringLiteral("您没有权限！");
    QTest::newRow("查看日志") << QStringLiteral("SpeedButton5") << QStringLiteral("1111111101") << admin << QStringLiteral("您没有权限查看日志！");
    QTest::newRow("系统初始化") << QStringLiteral("SpeedButton2") << QStringLiteral("1111111111") << QStringLiteral("收银员") << adminOnly;
    QTest::newRow("年终结算") << QStringLiteral("SpeedButton4") << QStringLiteral("1111111111") << QStringLiteral("收银员") << adminOnly;
}

void TestMaintenanceWindows::hubRefusesWithoutTheRight()
{
    QFETCH(QString, button);
    QFETCH(QString, qtcz);
    QFETCH(QString, operatorName);
    QFETCH(QString, refusal);
    ctx().session().czyName = operatorName;
    // The code follows the name, 01 for admin and 02 otherwise, so both session fields agree.
    ctx().session().czyCode = operatorName == QLatin1String("admin") ? QStringLiteral("01") : QStringLiteral("02");
    ctx().session().czyRights.qtcz = qtcz;
    MaintenanceHubWindow hub(ctx());
    hub.show();
    // Started after show, so only windows the click opens are counted. The empty list asserted
    // below proves the refusal came before any window opened.
    OpenedWindows opened(&hub);
    click(&hub, button.toLatin1().constData());
    QCOMPARE(m_boxes->texts(), QStringList{refusal});
    QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统信息"));
    QCOMPARE(opened.names(), QStringList());
}

void TestMaintenanceWindows::hubOpensEveryWindowForAdmin_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("window");
    QTest::newRow("备份/恢复数据") << QStringLiteral("SpeedButton1") << QStringLiteral("TFbfhf");
    QTest::newRow("系统初始化") << QStringLiteral("SpeedButton2") << QStringLiteral("TFxtcs");
    QTest::newRow("修改密码") << QStringLiteral("SpeedButton3") << QStringLiteral("TFxgmm");
    QTest::newRow("年终结算") << QStringLiteral("SpeedButton4") << QStringLiteral("TFnjs");
    QTest::newRow("查看日志") << QStringLiteral("SpeedButton5") << QStringLiteral("TFckrz");
    QTest::newRow("报表设计") << QStringLiteral("SpeedButton7") << QStringLiteral("TFbbsj");
    QTest::newRow("分店名设置") << QStringLiteral("N4") << QStringLiteral("TFfdsz");
    QTest::newRow("本店数据导出") << QStringLiteral("N5") << QStringLiteral("TFsjdc");
}

void TestMaintenanceWindows::hubOpensEveryWindowForAdmin()
{
    QFETCH(QString, control);
    QFETCH(QString, window);
    MaintenanceHubWindow hub(ctx());
    hub.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hub));
    OpenedWindows opened(&hub);
    // Controls starting with N are branch-menu actions rather than hub buttons.
    if (control.startsWith(u'N')) {
        // The branch entries sit in the menu dropped below 分店管理.
        click(&hub, "SpeedButton6");
        // Waiting until the menu is visible proves SpeedButton6 drops it down; it is hidden again
        // before the action is triggered directly.
        QTRY_VERIFY(hub.branchMenu()->isVisible());
        hub.branchMenu()->hide();
        hub.branchMenu()->findChild<QAction *>(control)->trigger();
    } else {
        click(&hub, control.toLatin1().constData());
    }
    // Exactly one window with the expected object name and no message box: an admin operator with
    // all flags passes every check.
    QCOMPARE(opened.names(), QStringList{window});
    QCOMPARE(m_boxes->texts(), QStringList());
    if (window == QLatin1String("TFnjs")) {
        // In year Y the year-end window should range from 1900 to Y, start on Y, and label the
        // range from Y-01-01 to today.
        const QDate today = QDate::currentDate();
        QCOMPARE(opened.yearEnd(),
                 (QStringList{QStringLiteral("1900"), QString::number(today.year()), QString::number(today.year()),
                              QString::number(today.year()) + QStringLiteral("-01-01至")
                                  + today.toString(QStringLiteral("yyyy-MM-dd"))}));
    }
}

void TestMaintenanceWindows::mainWindowOpensTheHub()
{
    MainWindow main(ctx());
    // Found by object name and checked enabled before show; clicking it must then open exactly one
    // modal window, TFxtwh.
    auto *entry = main.findChild<QToolButton *>(QStringLiteral("SpeedButton43"));
    QVERIFY(entry);
    QVERIFY(entry->isEnabled());
    main.show();
    OpenedWindows opened(&main);
    entry->click();
    QCOMPARE(opened.names(), QStringList{QStringLiteral("TFxtwh")});
}

void TestMaintenanceWindows::logViewerShowsTheDayAndSearches()
{
    Database &db = m_t->db();
    // Four entries go in, but only the two inside the chosen day should list.
    addEntriesAround(db);
    OperationLogWindow w(ctx());
    // Called before show, so the pickers and the grid already hold that day when the window
    // appears.
    w.showDay(QDate(2026, 7, 3));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *from = child<QDateTimeEdit>(&w, "DateTimePicker1");
    auto *to = child<QDateTimeEdit>(&w, "DateTimePicker2");
    // The range covers the whole day inclusively, which is why the 23:59:59 entry lists and the
    // midnight one does not.
    QCOMPARE(from->dateTime(), QDateTime(QDate(2026, 7, 3), QTime(0, 0, 0)));
    QCOMPARE(to->dateTime(), QDateTime(QDate(2026, 7, 3), QTime(23, 59, 59)));
    auto *grid = child<DataGrid>(&w, "dxDBGrid1");
    auto *rows = qobject_cast<QueryModel *>(grid->model());
    QCOMPARE(rows->rowCount(), 2);
    // Later entries come first.
    QCOMPARE(rows->text(0, QStringLiteral("sj")), QStringLiteral("2026-07-03 23:59:59"));
    QCOMPARE(rows->text(1, QStringLiteral("sj")), QStringLiteral("2026-07-03 09:05:00"));
    QCOMPARE(grid->footerText(0), QStringLiteral("记录数：2"));

    // Enter walks start, end, search field; Enter there searches.
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), to);
    QTest::keyClick(to, Qt::Key_Return);
    auto *search = child<QLineEdit>(&w, "Edit1");
    QCOMPARE(QApplication::focusWidget(), search);
    // Lower-case cj finds the entry containing CJ, so the search ignores case; it narrows two rows
    // to one.
    QTest::keyClicks(search, QStringLiteral("cj"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(rows->rowCount(), 1);
    QVERIFY(rows->text(0, QStringLiteral("nr")).contains(QStringLiteral("CJ260703010001")));
    QCOMPARE(grid->footerText(0), QStringLiteral("记录数：1"));
    // QTRY_COMPARE polls until the searched text is selected in the field.
    QTRY_COMPARE(search->selectedText(), QStringLiteral("cj"));
}

void TestMaintenanceWindows::logClearNeedsTheRightAndDeletesEveryEntry_data()
{
    QTest::addColumn<QString>("qtcz");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("left");
    // Rows cover a missing right (last flag of qtcz is 0), a No answer and a Yes answer; left is
    // how many of the four inserted entries remain afterwards.
    const QString question = QStringLiteral("将删除所有日志，删除后不可恢复，确认删除吗？");
    // Here the answer is Yes, so the refusal can only come from the flag.
    QTest::newRow("no right") << QStringLiteral("1111111110") << true << QStringList{QStringLiteral("您没有权限清空日志！")} << 4;
    QTest::newRow("answered no") << QStringLiteral("1111111111") << false << QStringList{question} << 4;
    QTest::newRow("answered yes") << QStringLiteral("1111111111") << true << QStringList{question, QStringLiteral("日志删除成功！")}
                                  << 0;
}

void TestMaintenanceWindows::logClearNeedsTheRightAndDeletesEveryEntry()
{
    QFETCH(QString, qtcz);
    QFETCH(bool, yes);
    QFETCH(QStringList, texts);
    QFETCH(int, left);
    Database &db = m_t->db();
    addEntriesAround(db);
    ctx().session().czyRights.qtcz = qtcz;
    // Set before the window is built, so the clear's question gets this row's answer.
    m_boxes->answer(yes ? MessageRecorder::Yes : MessageRecorder::No);
    OperationLogWindow w(ctx());
    w.showDay(QDate(2026, 7, 3));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // A search filter shows one entry; the clear still takes all four.
    typeInto(&w, "Edit1", QStringLiteral("CJ"));
    // SpeedButton3 runs the search, as the row count that follows confirms.
    click(&w, "SpeedButton3");
    auto *rows = qobject_cast<QueryModel *>(child<DataGrid>(&w, "dxDBGrid1")->model());
    QCOMPARE(rows->rowCount(), 1);
    click(&w, "SpeedButton1");
    QCOMPARE(m_boxes->texts(), texts);
    // Only rows that asked are inspected: the Yes row shows two boxes, the No row one question.
    // The no-right row has yes true and one box, so it is skipped.
    if (texts.size() > 1 || !yes) {
        const Messages::Shown &asked = m_boxes->shown().first();
        QCOMPARE(asked.kind, Messages::Shown::Question);
        QCOMPARE(asked.title, QStringLiteral("系统信息"));
        // The question defaults to No, so a stray Enter keeps the entries.
        QCOMPARE(asked.defaultButton, QMessageBox::No);
    }
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM rz")).toInt(), left);
    // The grid follows the table: empty after a clear, otherwise still the one filtered entry.
    QCOMPARE(rows->rowCount(), left == 0 ? 0 : 1);

    // With nothing listed the clear asks nothing.
    if (left == 0) {
        // Cleared so the check below sees only the second click's boxes.
        m_boxes->clear();
        click(&w, "SpeedButton1");
        QCOMPARE(m_boxes->texts(), QStringList());
    }
}

void TestMaintenanceWindows::branchNameSavesAndRefuses()
{
    Database &db = m_t->db();
    {
        BranchNameDialog w(ctx());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.findChild<QLabel *>()->text().contains(QStringLiteral("分店编号")));
        // The slash makes the number unusable in a file name: nothing is written, focus returns to
        // Edit1 and the dialog stays open.
        typeInto(&w, "Edit1", QStringLiteral("01/x"));
        typeInto(&w, "Edit2", QStringLiteral("总店"));
        pressIn(&w, Qt::Key_F5);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("分店编号中含有不能用于文件名的字符！")});
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit1"));
        QVERIFY(w.isVisible());
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM fd")).toInt(), 0);

        // Enter moves from the number to the name and confirms from there.
        m_boxes->clear();
        // The surrounding spaces are trimmed, so ' 01 ' is stored as 01.
        typeInto(&w, "Edit1", QStringLiteral(" 01 "));
        QTest::keyClick(child<QLineEdit>(&w, "Edit1"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit2"));
        // Enter in Edit2 saves and accepts the dialog.
        QTest::keyClick(child<QLineEdit>(&w, "Edit2"), Qt::Key_Return);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("保存成功！")});
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    QCOMPARE(db.scalar(QStringLiteral("SELECT did FROM fd")).toString(), QStringLiteral("01"));

    BranchNameDialog again(ctx());
    // setBranch fills the fields from the stored settings, so Edit2 shows the saved name.
    again.setBranch(BranchSettings::load(db));
    QCOMPARE(child<QLineEdit>(&again, "Edit2")->text(), QStringLiteral("总店"));
    // Twenty-one characters, one over the limit the message names.
    child<QLineEdit>(&again, "Edit1")->setText(QString(21, u'1'));
    m_boxes->clear();
    again.confirm();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("分店编号不能超过20个字符！")});
    child<QLineEdit>(&again, "Edit1")->setText(QStringLiteral("02"));
    again.confirm();
    // Saving again replaces the one stored row: the count stays 1 and the number becomes 02.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM fd")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT did FROM fd")).toString(), QStringLiteral("02"));
}

void TestMaintenanceWindows::branchExportStartsOnTheStoredDayAndStaysOpen()
{
    // The stored day under dcrq/dcrq seeds the start picker and Label8, while the end picker
    // starts on today.
    ctx().ini().setValue(QStringLiteral("dcrq/dcrq"), QStringLiteral("2026-06-20"));
    BranchExportWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(child<QDateTimeEdit>(&w, "DateTimePicker1")->date(), QDate(2026, 6, 20));
    QCOMPARE(child<QDateTimeEdit>(&w, "DateTimePicker2")->date(), QDate::currentDate());
    QCOMPARE(child<QLabel>(&w, "Label8")->text(), QStringLiteral("最后一次导出时间为2026-06-20"));
    // Canonical paths are compared, so separators or links in the folder path do not matter.
    QCOMPARE(QDir(child<QLineEdit>(&w, "Edit1")->text()).canonicalPath(), QDir(m_t->folder()).canonicalPath());
    auto *gauge = child<QProgressBar>(&w, "Gauge1");
    QCOMPARE(gauge->maximum(), 4);

    // Without a stored branch number the export refuses and the gauge stays at 0.
    click(&w, "Button1");
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("分店编号不能为空,请先输入分店编号后再导出数据！")});
    QCOMPARE(gauge->value(), 0);

    m_boxes->clear();
    // Once a branch number is stored, the export runs the gauge to its maximum of 4.
    BranchSettings::save(m_t->db(), {QStringLiteral("01"), QStringLiteral("总店")});
    click(&w, "Button1");
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("导出完成！")});
    QCOMPARE(gauge->value(), 4);
    QVERIFY(w.isVisible());
    // Exactly one .xlsx whose name starts with the branch number in parentheses is written to the
    // folder.
    QCOMPARE(QDir(m_t->folder()).entryList({QStringLiteral("(01)*.xlsx")}, QDir::Files).size(), 1);
    // The stored day is still the seeded one after the export.
    QCOMPARE(ctx().ini().value(QStringLiteral("dcrq/dcrq")).toString(), QStringLiteral("2026-06-20"));
}

QTEST_MAIN(TestMaintenanceWindows)
#include "tst_maintenancewindows.moc"
