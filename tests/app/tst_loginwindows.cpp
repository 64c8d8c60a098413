/*
 * Drives the login window, the operator editor and list, the password change window and the
 * other-settings window through their widgets, each test against a fresh TestDb created in init
 * and dropped in cleanup. Widgets are found by object name with child, and keys are sent with
 * pressIn or QTest. Modal windows are answered in one of two ways: by handlers queued with
 * whenModal or whenModalNamed before the call that opens them, or by closingModals, which closes
 * whatever modal appears and notes its name. Message boxes land in MessageRecorder, whose shown()
 * list gives each one's kind, title, text and default button in order. Several tests drop a table
 * to reach a failure path.
 */
#include "app/common/messages.h"
#include "app/shell/mainentries.h"
#include "app/shell/loginwindow.h"
#include "app/shell/mainwindow.h"
#include "app/shell/operatoreditor.h"
#include "app/shell/operatorlist.h"
#include "app/shell/othersettings.h"
#include "app/shell/passwordchange.h"
#include "app/common/datagrid.h"
#include "engine/shell/login.h"
#include "engine/shell/operators.h"
#include "engine/shell/rightstable.h"
#include "engine/shell/settings.h"
#include "testdb.h"
#include "windowtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace lcjxc;
using namespace lcjxc::test;

// Stands in for the browser of the connection test.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to the slot, in arrival order; tests compare its size and first entry.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices calls this by its slot name with the URL, so it must stay a slot taking a
    // QUrl.
    void open(const QUrl &url) { opened.append(url); }
};

// The login window, the operator windows and the other settings, driven
// through their controls.
class TestLoginWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void adminLogsInWithEmptyPassword();
    void loginKeys();
    void startUpShowsTheLoginFirst();
    void wrongPasswordKeepsTheWindowOpen();
    void operatorFromTheEditorLogsInAndIsRefused();
    void settingsRefusedWithoutTheRight();
    void changeOfOperatorUpdatesThePane();
    void failedMaintenanceWarnsInTheStatusBar();
    void editorTreeToggles();
    void editorKeepsWindowOnRefusal();
    void listGuardsTheBuiltInOperator();
    void renamingOneselfRenamesTheSession();
    void listReportsAFailedRead();
    void passwordChangeWindow();
    void settingsSaveAndExample();
    void settingsExample_data();
    void settingsExample();
    void settingsEnterOrder();
    void settingsSaveRenewsCaption();
    void settingsFailureKeepsInput();
    void settingsRefusesBadPort_data();
    void settingsRefusesBadPort();
    void settingsRestartTheWebServer_data();
    void settingsRestartTheWebServer();

private:
    // Rebuilt by init for every test, so no database, session or ini state carries over between
    // tests.
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    // Filled only by closingModals; init empties it.
    QStringList m_modals; // objectNames of the modal windows that appeared
    Context &ctx() { return m_t->context(); }
    // Tests that send real key events need the window active first, or QTest would deliver them to
    // no focused widget. QVERIFY returns from this helper only, not from the calling test.
    static void showActive(QWidget *w)
    {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    // Closes every modal window that opens while `run` runs, noting its name.
    void closingModals(const std::function<void()> &run)
    {
        // The timer only fires while run() spins an event loop, such as a modal exec. A modal
        // opened by run() is therefore closed within about 20 ms and its exec returns. The timer
        // is local, so it stops when this returns.
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [this] {
            // When no modal is up on a tick, nothing is recorded; a refused entry therefore leaves
            // m_modals empty.
            if (QWidget *modal = QApplication::activeModalWidget()) {
                m_modals << modal->objectName();
                modal->close();
            }
        });
        timer.start(20);
        run();
    }
};

void TestLoginWindows::init()
{
    // A fresh TestDb per test function, and for each data row of data-driven tests.
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    m_modals.clear();
}

void TestLoginWindows::cleanup()
{
    // Releases the recorder before the database, the reverse of the order init creates them in.
    m_boxes.reset();
    m_t.reset();
}

void TestLoginWindows::adminLogsInWithEmptyPassword()
{
    // A second operator besides the built-in admin makes the name list hold two entries.
    QVERIFY(Operators::add(m_t->db(), {QStringLiteral("00"), QStringLiteral("早班"), {}, {}, {}, {}}).ok());
    // Clears any logged-in state so the login has to set the session itself.
    ctx().session() = Session();
    LoginWindow login(ctx());
    login.setOperators(Operators::loginNames(m_t->db()));
    auto *names = child<QComboBox>(&login, "ComboBox1");
    QCOMPARE(names->count(), 2);
    // admin is preselected even with another operator present.
    QCOMPARE(names->currentText(), QStringLiteral("admin"));
    QCOMPARE(child<QLabel>(&login, "Label4")->text(), QStringLiteral("         admin初始密码为空"));
    QVERIFY(child<QLabel>(&login, "Image1")->isVisibleTo(&login));
    showActive(&login);
    // F5 with the empty password is enough to log admin in.
    pressIn(&login, Qt::Key_F5);
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QVERIFY(m_boxes->shown().isEmpty());
    QCOMPARE(ctx().session().czyName, QStringLiteral("admin"));
    // The session holds both the chosen name and the code looked up for it, "01" for admin.
    QCOMPARE(ctx().session().czyCode, QStringLiteral("01"));
    // A successful login writes a row to rz naming the operator.
    QCOMPARE(m_t->db().scalar(QStringLiteral("SELECT czy FROM rz WHERE nr = '登录系统'")).toString(),
             QStringLiteral("admin"));
}

// Enter in the name list goes to the password, Enter there logs in; F4 leaves.
void TestLoginWindows::loginKeys()
{
    // The first block logs in; its window is destroyed before the second block starts from an
    // empty session again.
    ctx().session() = Session();
    {
        LoginWindow login(ctx());
        login.setOperators(Operators::loginNames(m_t->db()));
        showActive(&login);
        auto *names = child<QComboBox>(&login, "ComboBox1");
        auto *password = child<QLineEdit>(&login, "Edit1");
        names->setFocus();
        QTest::keyClick(names, Qt::Key_Return);
        // Enter in the name list only moves focus; the session must still be empty here.
        QVERIFY(password->hasFocus());
        QVERIFY(!ctx().session().loggedIn());
        QTest::keyClick(password, Qt::Key_Return);
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(ctx().session().czyName, QStringLiteral("admin"));
    }
    ctx().session() = Session();
    LoginWindow login(ctx());
    login.setOperators(Operators::loginNames(m_t->db()));
    showActive(&login);
    pressIn(&login, Qt::Key_F4);
    // F4 rejects and hides the window without any box or login.
    QCOMPARE(login.result(), int(QDialog::Rejected));
    QVERIFY(!login.isVisible());
    QVERIFY(!ctx().session().loggedIn());
    QVERIFY(m_boxes->shown().isEmpty());
}

void TestLoginWindows::startUpShowsTheLoginFirst()
{
    ctx().session() = Session();
    {
        // Giving up ends the program before the main window shows; nothing is logged.
        MainWindow main(ctx());
        // The handler is queued before start() so it answers the TFdl modal that start opens.
        // Button2 gives up.
        whenModalNamed(QStringLiteral("TFdl"),
                       [](QDialog *modal) { child<QPushButton>(modal, "Button2")->click(); });
        // start returns false when the login is abandoned, and the main window is never shown.
        QVERIFY(!main.start());
        QVERIFY(!main.isVisible());
        QCOMPARE(m_t->db().scalar(QStringLiteral("SELECT COUNT(*) FROM rz")).toInt(), 0);
    }
    MainWindow main(ctx());
    // Button1 logs in with the preselected admin and empty password.
    whenModalNamed(QStringLiteral("TFdl"), [](QDialog *modal) { child<QPushButton>(modal, "Button1")->click(); });
    QVERIFY(main.start());
    QVERIFY(main.isVisible());
    QCOMPARE(main.operatorPane()->text(), QStringLiteral("操作员:admin"));
    QCOMPARE(ctx().session().czyCode, QStringLiteral("01"));
    // Hidden so the window does not stay on screen when it is destroyed.
    main.hide();
}

void TestLoginWindows::wrongPasswordKeepsTheWindowOpen()
{
    ctx().session() = Session();
    LoginWindow login(ctx());
    login.setOperators(Operators::loginNames(m_t->db()));
    showActive(&login);
    auto *password = child<QLineEdit>(&login, "Edit1");
    // admin's password is empty, so any text, here "x", is wrong.
    QTest::keyClicks(password, QStringLiteral("x"));
    QTest::keyClick(password, Qt::Key_Return);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].kind, Messages::Shown::Info);
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统信息"));
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("密码错误！"));
    QVERIFY(login.isVisible());
    // Rejected is the dialog's result before it has finished, so this confirms the window has not
    // closed.
    QCOMPARE(login.result(), int(QDialog::Rejected));
    QVERIFY(password->hasFocus());
    QVERIFY(!ctx().session().loggedIn());
    // A refused password writes nothing to rz.
    QCOMPARE(m_t->db().scalar(QStringLiteral("SELECT COUNT(*) FROM rz")).toInt(), 0);
}

void TestLoginWindows::operatorFromTheEditorLogsInAndIsRefused()
{
    // Created in the editor: every "other operation" except the settings,
    // every purchasing right, nothing else.
    OperatorDialog editor(ctx(), OperatorDialog::Mode::Add);
    // Real key clicks go to the number and password fields, so the editor is shown and active
    // first.
    showActive(&editor);
    QTest::keyClicks(child<QLineEdit>(&editor, "Edit1"), QStringLiteral("02"));
    child<QLineEdit>(&editor, "Edit2")->setText(QStringLiteral("收银员")); // typed
    QTest::keyClicks(child<QLineEdit>(&editor, "Edit4"), QStringLiteral("pw"));
    QTest::keyClicks(child<QLineEdit>(&editor, "Edit5"), QStringLiteral("pw"));
    // Checking module 6 ticks all its functions. Unchecking function 7 then clears only that one,
    // giving qtcz "1111110111", with 0 in the seventh of its ten places.
    editor.moduleNode(6)->setCheckState(0, Qt::Checked);
    editor.functionNode(6, 7)->setCheckState(0, Qt::Unchecked);
    // Module 1 checked sets all five of its functions, giving cggl "11111". Module 2 is left
    // alone, so xsgl stays "000000".
    editor.moduleNode(1)->setCheckState(0, Qt::Checked);
    // F4 saves in the editor; no box may appear, and the first box text is printed if one does.
    pressIn(&editor, Qt::Key_F4);
    QVERIFY2(m_boxes->shown().isEmpty(), m_boxes->shown().isEmpty() ? "" : qPrintable(m_boxes->shown()[0].text));
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    const Operators::Record saved = Operators::load(m_t->db(), QStringLiteral("02"));
    QCOMPARE(saved.rights.qtcz, QStringLiteral("1111110111"));
    QCOMPARE(saved.rights.cggl, QStringLiteral("11111"));
    QCOMPARE(saved.rights.xsgl, QStringLiteral("000000"));

    LoginWindow login(ctx());
    login.setOperators(Operators::loginNames(m_t->db()));
    auto *names = child<QComboBox>(&login, "ComboBox1");
    // The new operator is chosen by its name, not by its code.
    names->setCurrentText(QStringLiteral("收银员"));
    showActive(&login);
    QTest::keyClicks(child<QLineEdit>(&login, "Edit1"), QStringLiteral("pw"));
    pressIn(&login, Qt::Key_F5);
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QCOMPARE(ctx().session().czyName, QStringLiteral("收银员"));
    QCOMPARE(ctx().session().czyCode, QStringLiteral("02"));

    // A plain parent widget: runEntry needs one, and the main window is not involved.
    QWidget parent;
    // SpeedButton1 is refused because the seventh qtcz place is 0. The box is shown and no modal
    // opens.
    closingModals([&] { runEntry(u"SpeedButton1", &parent, ctx()); });
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统信息"));
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("您没有权限！"));
    QVERIFY(m_modals.isEmpty());
    // The operator list is allowed.
    m_boxes->clear();
    // SpeedButton42 is allowed for this operator and opens the TFczy window, which closingModals
    // closes.
    closingModals([&] { runEntry(u"SpeedButton42", &parent, ctx()); });
    QVERIFY(m_boxes->shown().isEmpty());
    QCOMPARE(m_modals, QStringList{QStringLiteral("TFczy")});
}

void TestLoginWindows::settingsRefusedWithoutTheRight()
{
    // Only the session's qtcz is set, with its seventh place 0; no login takes place.
    ctx().session().czyRights.qtcz = QStringLiteral("1111110111");
    MainWindow main(ctx());
    // Counting top-level widgets catches a settings window that was created even if it was never
    // shown.
    const int before = QApplication::topLevelWidgets().size();
    closingModals([&] { runEntry(u"SpeedButton1", &main, ctx()); });
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].kind, Messages::Shown::Info);
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统信息"));
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("您没有权限！"));
    QVERIFY(m_modals.isEmpty());
    QVERIFY(!main.findChild<OtherSettingsWindow *>());
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
}

void TestLoginWindows::changeOfOperatorUpdatesThePane()
{
    // An operator with the password "pw" and every right, so switching to it can succeed.
    QVERIFY(Operators::add(m_t->db(), {QStringLiteral("02"), QStringLiteral("张三"), {}, QStringLiteral("pw"),
                                       QStringLiteral("pw"), RightsTable::allAllowed()})
                .ok());
    MainWindow main(ctx());
    // The pane is preset because the main window is built without start(), so no login has filled
    // it.
    main.operatorPane()->setText(QStringLiteral("操作员:admin"));
    // Leaving the window changes nothing.
    whenModalNamed(QStringLiteral("TFdl"), [](QDialog *modal) { child<QPushButton>(modal, "Button2")->click(); });
    // SpeedButton6 opens the TFdl login again; Button2 leaves it, and the session and pane keep
    // admin.
    runEntry(u"SpeedButton6", &main, ctx());
    QCOMPARE(ctx().session().czyName, QStringLiteral("admin"));
    QCOMPARE(main.operatorPane()->text(), QStringLiteral("操作员:admin"));

    // Every operator is offered, admin first.
    whenModalNamed(QStringLiteral("TFdl"), [](QDialog *modal) {
        // The handler runs inside the modal's event loop, so these checks run while the window is
        // open.
        auto *names = child<QComboBox>(modal, "ComboBox1");
        QCOMPARE(names->itemText(0), QStringLiteral("admin"));
        names->setCurrentText(QStringLiteral("张三"));
        child<QLineEdit>(modal, "Edit1")->setText(QStringLiteral("pw"));
        child<QPushButton>(modal, "Button1")->click();
    });
    // After the switch both the session and the pane carry the new name.
    runEntry(u"SpeedButton6", &main, ctx());
    QCOMPARE(ctx().session().czyName, QStringLiteral("张三"));
    QCOMPARE(main.operatorPane()->text(), QStringLiteral("操作员:张三"));
    // A successful login leaves the status bar without a message, unlike the failed maintenance
    // case below.
    QCOMPARE(main.statusBar()->currentMessage(), QString());
}

// A login maintenance that fails does not stop the login: the operator is
// logged in and the status bar says the figures were not rebuilt.
void TestLoginWindows::failedMaintenanceWarnsInTheStatusBar()
{
    // Without tempyyfx the maintenance run at login fails, while the login itself still succeeds.
    m_t->db().exec(QStringLiteral("DROP TABLE tempyyfx"));
    MainWindow main(ctx());
    // F5 in the reopened login logs admin in with the empty password.
    whenModal<LoginWindow>([](LoginWindow *login) { pressIn(login, Qt::Key_F5); });
    runEntry(u"SpeedButton6", &main, ctx());
    QVERIFY(m_boxes->shown().isEmpty());
    QCOMPARE(main.operatorPane()->text(), QStringLiteral("操作员:admin"));
    // The message starts with the failure text; the full message is printed if it does not.
    QVERIFY2(main.statusBar()->currentMessage().startsWith(QStringLiteral("登录维护失败")),
             qPrintable(main.statusBar()->currentMessage()));
    // Exactly one rz row records the failed maintenance.
    QCOMPARE(m_t->db().scalar(QStringLiteral("SELECT COUNT(*) FROM rz WHERE nr LIKE '登录维护失败%'")).toInt(), 1);
}

void TestLoginWindows::editorTreeToggles()
{
    // In Modify mode the number field is disabled and Label5 is hidden, both checked below.
    OperatorDialog editor(ctx(), OperatorDialog::Mode::Modify);
    Operators::Record r;
    r.row = {QStringLiteral("03"), QStringLiteral("李四"), QString()};
    r.rights.cggl = QStringLiteral("11");   // shorter than its five functions
    r.rights.xsgl = QStringLiteral("111111");
    r.rights.kcgl = QStringLiteral("1010");
    // The editor works only from the record here; nothing is read from the database.
    editor.setOperator(r);
    QVERIFY(!child<QLineEdit>(&editor, "Edit1")->isEnabled());
    QVERIFY(!child<QLabel>(&editor, "Label5")->isVisibleTo(&editor));
    QCOMPARE(editor.moduleNode(1)->checkState(0), Qt::Checked);
    // cggl "11" covers only the first two of five functions, so the fifth is unchecked and the
    // string reads back padded with zeros as "11000".
    QCOMPARE(editor.functionNode(1, 5)->checkState(0), Qt::Unchecked);
    QCOMPARE(editor.moduleNode(2)->checkState(0), Qt::Checked);
    QCOMPARE(editor.moduleNode(3)->checkState(0), Qt::Unchecked);
    QCOMPARE(editor.moduleNode(4)->checkState(0), Qt::Unchecked);
    QCOMPARE(editor.moduleNode(1)->text(0), QStringLiteral("采购管理"));
    // Function indices start at 1: (3, 3) is the third function of module 3.
    QCOMPARE(editor.functionNode(3, 3)->text(0), QStringLiteral("库存报损报溢(修正库存)"));
    QCOMPARE(editor.rights().cggl, QStringLiteral("11000"));

    // A module node gives its state to its functions; a function changes
    // nothing else.
    editor.moduleNode(3)->setCheckState(0, Qt::Checked);
    QCOMPARE(editor.rights().kcgl, QStringLiteral("1111"));
    // Unchecking function 2 clears only the second place, "1111" to "1011", and leaves the module
    // node checked.
    editor.functionNode(3, 2)->setCheckState(0, Qt::Unchecked);
    QCOMPARE(editor.moduleNode(3)->checkState(0), Qt::Checked);
    QCOMPARE(editor.rights().kcgl, QStringLiteral("1011"));
    // Unchecking a module clears every one of its functions, here all six xsgl places.
    editor.moduleNode(2)->setCheckState(0, Qt::Unchecked);
    QCOMPARE(editor.rights().xsgl, QStringLiteral("000000"));
}

void TestLoginWindows::editorKeepsWindowOnRefusal()
{
    OperatorDialog editor(ctx(), OperatorDialog::Mode::Add);
    // In Add mode Label5 is visible, unlike in Modify mode.
    QVERIFY(child<QLabel>(&editor, "Label5")->isVisibleTo(&editor));
    showActive(&editor);
    auto *number = child<QLineEdit>(&editor, "Edit1");
    // The "x" is rejected by the field, so a single digit is left. That is too short and is
    // refused on Button1 with focus back on the number.
    QTest::keyClicks(number, QStringLiteral("7x"));
    QCOMPARE(number->text(), QStringLiteral("7")); // digits only
    child<QLineEdit>(&editor, "Edit2")->setText(QStringLiteral("王五"));
    child<QPushButton>(&editor, "Button1")->click();
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("用户编号用两位数字表示"));
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统信息"));
    QVERIFY(number->hasFocus());
    QVERIFY(editor.isVisible());

    // Differing passwords: the confirmation is emptied, the password selected.
    QTest::keyClicks(number, QStringLiteral("7"));
    auto *password = child<QLineEdit>(&editor, "Edit4");
    auto *confirmation = child<QLineEdit>(&editor, "Edit5");
    QTest::keyClicks(password, QStringLiteral("a"));
    QTest::keyClicks(confirmation, QStringLiteral("b"));
    confirmation->setFocus();
    // Enter in the confirmation field tries to save, like Button1.
    QTest::keyClick(confirmation, Qt::Key_Return);
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(m_boxes->shown()[1].text, QStringLiteral("密码与验证密码不一致！"));
    QVERIFY(confirmation->text().isEmpty());
    QVERIFY(password->hasFocus());
    // The password is selected so the next typing replaces it.
    QCOMPARE(password->selectedText(), QStringLiteral("a"));
    // Only the built-in operator remains in czy; neither refusal wrote a row.
    QCOMPARE(m_t->db().scalar(QStringLiteral("SELECT COUNT(*) FROM czy")).toInt(), 1);
}

void TestLoginWindows::listGuardsTheBuiltInOperator()
{
    QVERIFY(Operators::add(m_t->db(), {QStringLiteral("02"), QStringLiteral("张三"), {}, {}, {}, {}}).ok());
    // The session operator is not admin, so the list refuses to change admin's record.
    ctx().session().czyName = QStringLiteral("张三");
    OperatorListWindow list(ctx());
    QCOMPARE(list.grid()->rowCount(), 2);
    // Row 0 of the source model holds admin with code "01".
    list.grid()->selectSourceRow(0); // "01" admin
    child<QPushButton>(&list, "SpeedButton3")->click();
    // Deleting admin is refused outright, without first asking the delete question.
    QCOMPARE(m_boxes->shown().size(), 1); // refused before the question
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("该操作员不能删除！"));
    child<QPushButton>(&list, "SpeedButton2")->click();
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(m_boxes->shown()[1].text, QStringLiteral("只有admin自己才能修改！"));

    // "admin" gets its own password change.
    ctx().session().czyName = QStringLiteral("admin");
    // For admin itself, modifying admin opens the TFxgmm password change instead of the operator
    // editor.
    closingModals([&] { child<QPushButton>(&list, "SpeedButton2")->click(); });
    QCOMPARE(m_modals, QStringList{QStringLiteral("TFxgmm")});

    // Deleting another operator asks first.
    list.grid()->selectSourceRow(1);
    child<QPushButton>(&list, "SpeedButton3")->click();
    // The question defaults to No. The row count falling to 1 shows the recorder's answer let the
    // deletion go ahead.
    QCOMPARE(m_boxes->shown().last().kind, Messages::Shown::Question);
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("是否要删除该操作员信息?"));
    QCOMPARE(m_boxes->shown().last().defaultButton, QMessageBox::No);
    QCOMPARE(list.grid()->rowCount(), 1);
}

// The logged-in operator renames itself: later rows, the password change
// and the status pane use the new name.
void TestLoginWindows::renamingOneselfRenamesTheSession()
{
    QVERIFY(Operators::add(m_t->db(), {QStringLiteral("02"), QStringLiteral("张三"), {}, QStringLiteral("pw"),
                                       QStringLiteral("pw"), RightsTable::allAllowed()})
                .ok());
    // Logs in directly so the session names 张三 before the list is opened.
    QVERIFY(Login::logIn(ctx(), QStringLiteral("张三"), QStringLiteral("pw"), false).ok());
    MainWindow main(ctx());
    main.operatorPane()->setText(QStringLiteral("操作员:张三"));
    // Handlers nest: the list handler queues the editor handler before clicking SpeedButton2, so
    // it answers the editor that this click opens.
    whenModal<OperatorListWindow>([](OperatorListWindow *list) {
        // Row 1 is 张三 after admin; selectSourceRow returns false when there is no such row.
        QVERIFY(list->grid()->selectSourceRow(1));
        whenModal<OperatorDialog>([](OperatorDialog *editor) {
            auto *name = child<QLineEdit>(editor, "Edit2");
            name->setText(QStringLiteral("张小三"));
            pressIn(editor, Qt::Key_F4);
        });
        click(list, "SpeedButton2");
        // Still two rows: the rename changed the record and added none.
        QCOMPARE(list->grid()->rowCount(), 2);
        // The list is closed so runEntry can return to the checks below.
        list->reject();
    });
    runEntry(u"SpeedButton42", &main, ctx());
    QVERIFY2(m_boxes->shown().isEmpty(), qPrintable(m_boxes->texts().join(u' ')));
    QCOMPARE(ctx().session().czyName, QStringLiteral("张小三"));
    QCOMPARE(main.operatorPane()->text(), QStringLiteral("操作员:张小三"));
    // Changing the password under the new name with the old "pw" only succeeds if the stored
    // record now carries that name with its password kept.
    const Operators::Outcome changed = Operators::changePassword(m_t->db(), ctx().session().czyName,
                                                                 QStringLiteral("pw"), QStringLiteral("n"),
                                                                 QStringLiteral("n"));
    QVERIFY2(changed.ok(), qPrintable(changed.message));
}

// A read that fails is reported in a box and opens no editor; the list
// stays usable.
void TestLoginWindows::listReportsAFailedRead()
{
    QVERIFY(Operators::add(m_t->db(), {QStringLiteral("02"), QStringLiteral("张三"), {}, {}, {}, {}}).ok());
    OperatorListWindow list(ctx());
    QCOMPARE(list.grid()->rowCount(), 2);
    // Without qx, reading the selected operator for modification fails.
    m_t->db().exec(QStringLiteral("DROP TABLE qx"));
    list.grid()->selectSourceRow(1);
    // The failure shows one box and opens no editor.
    closingModals([&] { click(&list, "SpeedButton2"); });
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统信息"));
    QVERIFY(m_modals.isEmpty());

    // Without czy the reload fails too: a second box, and the grid empties.
    m_t->db().exec(QStringLiteral("DROP TABLE czy"));
    list.reload();
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(list.grid()->rowCount(), 0);
    // With no rows there is nothing selected, so modify shows no box at all.
    click(&list, "SpeedButton2"); // nothing to modify
    QCOMPARE(m_boxes->shown().size(), 2);
}

void TestLoginWindows::passwordChangeWindow()
{
    // Label5 shows the session's operator name, admin here.
    PasswordChangeDialog window(ctx());
    QCOMPARE(child<QLabel>(&window, "Label5")->text(), QStringLiteral("admin"));
    showActive(&window);
    auto *old = child<QLineEdit>(&window, "Edit1");
    QTest::keyClicks(old, QStringLiteral("wrong"));
    pressIn(&window, Qt::Key_F5);
    // F5 checks the old password first; a wrong one keeps the window open with focus back on the
    // old password field.
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("初始密码错误！"));
    QVERIFY(old->hasFocus());
    QVERIFY(window.isVisible());

    old->clear();
    // admin's old password is empty, so the emptied field is accepted. Enter moves on through the
    // new password and its repeat, and Enter in the repeat saves.
    QTest::keyClick(old, Qt::Key_Return);
    QTest::keyClicks(child<QLineEdit>(&window, "Edit2"), QStringLiteral("neu"));
    QTest::keyClick(child<QLineEdit>(&window, "Edit2"), Qt::Key_Return);
    QTest::keyClicks(child<QLineEdit>(&window, "Edit3"), QStringLiteral("neu"));
    QTest::keyClick(child<QLineEdit>(&window, "Edit3"), Qt::Key_Return);
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("密码修改成功！"));
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // The new password is read back from the database, not from the window.
    QVERIFY(Operators::checkPassword(m_t->db(), QStringLiteral("admin"), QStringLiteral("neu")));
}

void TestLoginWindows::settingsSaveAndExample()
{
    OtherSettingsWindow window(ctx());
    // Loaded settings are edited and handed to the window, so the save below must keep fields the
    // window does not show.
    OtherSettings loaded = OtherSettings::load(ctx());
    loaded.xsdj = 1; // hidden: kept as loaded
    loaded.webport = QStringLiteral("8080");
    // The address is set before the settings so the example label is built with it.
    window.setLocalAddress(QStringLiteral("10.0.0.5"));
    window.setSettings(loaded);
    auto *example = child<QLabel>(&window, "Label8");
    QVERIFY(example->text().contains(QStringLiteral("http://10.0.0.5:8080")));
    QVERIFY(example->text().startsWith(QStringLiteral("例如：端口为8080，本机的IP为：10.0.0.5。")));
    auto *port = child<QLineEdit>(&window, "Edit5");
    auto *web = child<QCheckBox>(&window, "CheckBox9");
    // With web access off the port field and Button3 are disabled; ticking CheckBox9 enables both.
    QVERIFY(!port->isEnabled());
    QVERIFY(!child<QPushButton>(&window, "Button3")->isEnabled());
    web->click();
    QVERIFY(port->isEnabled());
    QVERIFY(child<QPushButton>(&window, "Button3")->isEnabled());

    child<QLineEdit>(&window, "Edit1")->setText(QStringLiteral("某某商店"));
    // Index 1 of the price source combo comes back as cgdj 1 below.
    child<QComboBox>(&window, "ComboBox1")->setCurrentIndex(1);
    child<QCheckBox>(&window, "CheckBox2")->setChecked(true);
    child<QCheckBox>(&window, "CheckBox8")->setChecked(true);
    showActive(&window);
    // F5 saves, shows the success box and accepts the window.
    pressIn(&window, Qt::Key_F5);
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("保存成功！"));
    QCOMPARE(window.result(), int(QDialog::Accepted));

    const OtherSettings saved = OtherSettings::load(ctx());
    QCOMPARE(saved.gsmc, QStringLiteral("某某商店"));
    QCOMPARE(saved.cgdj, 1);
    // xsdj has no field in the window, so it keeps the 1 it was loaded with.
    QCOMPARE(saved.xsdj, 1);
    QVERIFY(saved.xs);
    QVERIFY(saved.xjyh);
    QVERIFY(!saved.xgdj);
    QCOMPARE(saved.webport, QStringLiteral("8080"));
    // Ticking CheckBox9 earlier is stored as webOpen.
    QVERIFY(saved.webOpen);
}

// The example names the configured port, with or without a workstation
// address, and follows the port field when it is left.
void TestLoginWindows::settingsExample_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("shownAddress");
    QTest::newRow("address, port 8080") << "10.0.0.5" << "8080" << "10.0.0.5";
    // With no workstation address the example built by setSettings uses 192.168.0.1.
    QTest::newRow("no address, port 8080") << "" << "8080" << "192.168.0.1";
    QTest::newRow("no address, default port") << "" << "888" << "192.168.0.1";
}

void TestLoginWindows::settingsExample()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, shownAddress);
    // webOpen is set so the port field can be edited later.
    OtherSettings loaded = OtherSettings::load(ctx());
    loaded.webport = port;
    loaded.webOpen = true;
    OtherSettingsWindow window(ctx());
    window.setLocalAddress(address);
    window.setSettings(loaded);
    auto *example = child<QLabel>(&window, "Label8");
    // The label equals webAccessExample for the shown address and port, and the two checks after
    // it pin its start and its URL ending.
    QCOMPARE(example->text(), webAccessExample(shownAddress, port));
    QVERIFY(example->text().startsWith(QStringLiteral("例如：端口为") + port + QStringLiteral("，本机的IP为：")));
    QVERIFY(example->text().endsWith(QStringLiteral("http://") + shownAddress + u':' + port));

    // Leaving the port field writes the example anew, with the address the
    // workstation has (none here when it has none).
    showActive(&window);
    // Tab 2 holds the port field; it must be the current tab for the field to take focus.
    child<QTabWidget>(&window, "PageControl1")->setCurrentIndex(2);
    auto *portField = child<QLineEdit>(&window, "Edit5");
    portField->setFocus();
    // Selecting all first makes the typed "9090" replace the old port rather than add to it.
    portField->selectAll();
    QTest::keyClicks(portField, QStringLiteral("9090"));
    QTest::keyClick(portField, Qt::Key_Return);
    // After Enter the example uses the window's own address, which is empty in the last two rows,
    // not 192.168.0.1.
    QCOMPARE(example->text(), webAccessExample(address, QStringLiteral("9090")));
}

// Enter walks the company fields and saves from the fourth; on the switches
// page it goes from the price source to the first two switches and saves.
void TestLoginWindows::settingsEnterOrder()
{
    {
        OtherSettingsWindow window(ctx());
        window.setSettings(OtherSettings::load(ctx()));
        showActive(&window);
        auto *first = child<QLineEdit>(&window, "Edit1");
        first->setFocus();
        // Each Enter is sent to whatever has focus, so every step depends on the one before it.
        for (const char *next : {"Edit2", "Edit3", "Edit4"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY2(child<QLineEdit>(&window, next)->hasFocus(), next);
        }
        // Moving through the first three fields saves nothing.
        QVERIFY(m_boxes->shown().isEmpty());
        QTest::keyClick(child<QLineEdit>(&window, "Edit4"), Qt::Key_Return);
        // Enter in the fourth field saves: one success box, and the window is accepted.
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("保存成功！")});
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }
    // The first window is gone; the second starts with an empty box list.
    m_boxes->clear();
    OtherSettingsWindow window(ctx());
    window.setSettings(OtherSettings::load(ctx()));
    showActive(&window);
    // Tab 1 holds the price source and the switches.
    child<QTabWidget>(&window, "PageControl1")->setCurrentIndex(1);
    auto *priceSource = child<QComboBox>(&window, "ComboBox1");
    priceSource->setFocus();
    QTest::keyClick(priceSource, Qt::Key_Return);
    QVERIFY(child<QCheckBox>(&window, "CheckBox1")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(child<QCheckBox>(&window, "CheckBox2")->hasFocus());
    QVERIFY(m_boxes->shown().isEmpty());
    // Enter on the second switch saves instead of moving on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("保存成功！")});
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

// After a save through the main window's opener the caption carries only the
// new company name, trimmed.
void TestLoginWindows::settingsSaveRenewsCaption()
{
    MainWindow main(ctx());
    // The caption starts with the old name, so the check below shows that it was replaced rather
    // than added to.
    main.setWindowTitle(MainWindow::captionFor(main.title(), QStringLiteral("旧商店")));
    whenModal<OtherSettingsWindow>([](OtherSettingsWindow *window) {
        // Spaces around the name are trimmed before it reaches the caption.
        child<QLineEdit>(window, "Edit1")->setText(QStringLiteral(" 新商店 "));
        pressIn(window, Qt::Key_F5);
    });
    // SpeedButton1 opens the settings as a modal, which the queued handler saves with F5.
    runEntry(u"SpeedButton1", &main, ctx());
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("保存成功！")});
    QCOMPARE(main.windowTitle(), MainWindow::captionFor(main.title(), QStringLiteral("新商店")));
    QVERIFY(!main.windowTitle().contains(QStringLiteral("旧商店")));
}

void TestLoginWindows::settingsFailureKeepsInput()
{
    OtherSettingsWindow window(ctx());
    window.setSettings(OtherSettings::load(ctx()));
    child<QLineEdit>(&window, "Edit1")->setText(QStringLiteral("新名字"));
    // Without xtcs the save fails after the company name in gsxx has been written in the same
    // attempt.
    m_t->db().exec(QStringLiteral("DROP TABLE xtcs"));
    showActive(&window);
    child<QPushButton>(&window, "Button1")->click();
    // A failed save shows a box, keeps the window open and leaves the typed name in the field.
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("保存失败！"));
    QVERIFY(window.isVisible());
    QCOMPARE(child<QLineEdit>(&window, "Edit1")->text(), QStringLiteral("新名字"));
    // The company part was rolled back with the switches.
    QVERIFY(m_t->db().scalar(QStringLiteral("SELECT gsmc FROM gsxx")).toString() != QStringLiteral("新名字"));
    // The ini gets no web access entry when the save fails.
    QVERIFY(!ctx().ini().contains(QStringLiteral("websvrport/open")));
}

// With web access on, a port the server cannot listen on is refused before
// anything is written, and the port field is shown for correction.
void TestLoginWindows::settingsRefusesBadPort_data()
{
    QTest::addColumn<QString>("port");
    // Each row lies outside 1 to 65535, so each one is refused.
    QTest::newRow("empty") << "";
    QTest::newRow("zero") << "0";
    QTest::newRow("too large") << "65536";
}

void TestLoginWindows::settingsRefusesBadPort()
{
    QFETCH(QString, port);
    // gsmc is read first so the check below can show that nothing was written.
    const QString before = m_t->db().scalar(QStringLiteral("SELECT gsmc FROM gsxx")).toString();
    OtherSettingsWindow window(ctx());
    window.setSettings(OtherSettings::load(ctx()));
    showActive(&window);
    child<QLineEdit>(&window, "Edit1")->setText(QStringLiteral("新名字"));
    // The port is only checked while CheckBox9 is ticked.
    child<QCheckBox>(&window, "CheckBox9")->setChecked(true);
    auto *portField = child<QLineEdit>(&window, "Edit5");
    portField->setText(port);
    pressIn(&window, Qt::Key_F5);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("远程访问端口应为1到65535之间的数字！")});
    QVERIFY(window.isVisible());
    // The refusal switches to tab 2 and focuses the port field.
    QCOMPARE(child<QTabWidget>(&window, "PageControl1")->currentIndex(), 2);
    QVERIFY(portField->hasFocus());
    QCOMPARE(m_t->db().scalar(QStringLiteral("SELECT gsmc FROM gsxx")).toString(), before);
    QVERIFY(!ctx().ini().contains(QStringLiteral("websvrport/open")));

    // Without web access the port is not the server's concern yet.
    m_boxes->clear();
    // With web access off the same bad port saves without a box about the port.
    child<QCheckBox>(&window, "CheckBox9")->setChecked(false);
    pressIn(&window, Qt::Key_F5);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("保存成功！")});
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void TestLoginWindows::settingsRestartTheWebServer_data()
{
    QTest::addColumn<bool>("webAccess");
    QTest::addColumn<bool>("branding");
    QTest::addColumn<bool>("runningAfterSave");
    QTest::addColumn<bool>("testStarts");
    // Web access on: the connection test starts the server and it runs after the save. Off:
    // neither happens.
    QTest::newRow("web access on") << true << false << true << true;
    QTest::newRow("web access off") << false << false << false << false;
    // Branding in force: the browser still opens, but neither the connection test nor the save
    // leaves the server running.
    QTest::newRow("branding in force") << true << true << false << false;
}

void TestLoginWindows::settingsRestartTheWebServer()
{
#ifndef Q_OS_UNIX
    QSKIP("the stand-in companion is a shell script");
#endif
    QFETCH(bool, webAccess);
    QFETCH(bool, branding);
    QFETCH(bool, runningAfterSave);
    QFETCH(bool, testStarts);
    // The server runs lcweb from the test folder; this script just sleeps, so a started process
    // stays alive, and it needs the owner execute bit to run.
    QFile script(m_t->folder() + QStringLiteral("/lcweb"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec sleep 60\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    WebServer &server = ctx().webServer();
    // The server is running as the window opens, and each case shows what the window does to it.
    QVERIFY(server.start()); // as the login left it

    UrlRecorder browser;
    // http URLs go to the recorder instead of a real browser; the handler is removed before the
    // recorder is destroyed.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    {
        OtherSettingsWindow window(ctx());
        window.setBrandingInForce(branding);
        window.setLocalAddress(QStringLiteral("10.0.0.5"));
        window.setSettings(OtherSettings::load(ctx()));
        child<QCheckBox>(&window, "CheckBox9")->setChecked(webAccess);
        showActive(&window);
        // The connection test: only while web access is ticked.
        server.stop();
        pressIn(&window, Qt::Key_F3);
        QCOMPARE(server.isRunning(), testStarts);
        QCOMPARE(browser.opened.size(), webAccess ? 1 : 0);
        if (webAccess)
            QCOMPARE(browser.opened[0], QUrl(QStringLiteral("http://10.0.0.5:888")));
        // Restarted so the save, not the connection test, decides whether the server runs
        // afterwards.
        server.start();
        child<QPushButton>(&window, "Button1")->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    // Checked after the window is gone; the final stop keeps the sleeping process from outliving
    // the test.
    QCOMPARE(server.isRunning(), runningAfterSave);
    server.stop();
}

QTEST_MAIN(TestLoginWindows)
#include "tst_loginwindows.moc"
