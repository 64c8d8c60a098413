/*
 * Drives the backup and restore window, the system initialisation window and the year-end closing
 * window through their named child controls. Each test gets a fresh `TestDb` and a
 * `MessageRecorder` that answers Yes, both created in `init` and destroyed in `cleanup`. `init`
 * also stores automatic backup on, a two-hour interval and a `bak` folder in `bf`, so the windows
 * open with those values. Tests that must leave data alone compare `allRows` taken before and
 * after.
 */
#include "app/shell/backuprestorewindow.h"
#include "app/shell/backuptimer.h"
#include "app/shell/loginwindow.h"
#include "app/shell/mainwindow.h"
#include "app/shell/systeminitialisationwindow.h"
#include "app/shell/yearendclosingwindow.h"
#include "engine/db/backup.h"
#include "engine/shell/backups.h"
#include "dbchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The backup window with the main window as its parent, the initialisation
// window and the year-end closing window, driven through their controls.
class TestBackupWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void backupSwitchesTheTimerOffAtOnce();
    void emptyFieldKeepsTheWindowOpen_data();
    void emptyFieldKeepsTheWindowOpen();
    void restoreLogsInAgainAndFollowsTheRestoredData();
    void initialisationAnsweredNoChangesNothing();
    void closingAClosedYearKeepsTheWindowOpen();

private:
    Context &ctx() { return m_t->context(); }
    QString backupFolder() const { return QDir(m_t->folder()).filePath(QStringLiteral("bak")); }

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
};

void TestBackupWindows::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>(MessageRecorder::Yes);
    QVERIFY(QDir().mkpath(backupFolder()));
    // These settings are what the timer and the window read: `zdbf` true, `sj` 2 hours, `lj` the
    // backup folder.
    m_t->db().exec(QStringLiteral("UPDATE bf SET zdbf = ?, sj = 2, lj = ?"), {true, backupFolder()});
}

void TestBackupWindows::cleanup()
{
    m_boxes.reset();
    m_t.reset();
}

void TestBackupWindows::backupSwitchesTheTimerOffAtOnce()
{
    MainWindow main(ctx());
    // Rearming reads the stored settings, so the timer must run with the two-hour interval before
    // the window opens.
    main.backupTimer()->rearm();
    QVERIFY(main.backupTimer()->isActive());
    QCOMPARE(main.backupTimer()->intervalHours(), 2);

    BackupRestoreWindow w(ctx(), &main);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *automatic = child<QCheckBox>(&w, "CheckBox1");
    auto *hours = child<QSpinBox>(&w, "SpinEdit1");
    QVERIFY(automatic->isChecked());
    QVERIFY(hours->isEnabled());
    QCOMPARE(hours->value(), 2);
    QCOMPARE(hours->maximum(), 10000);
    QCOMPARE(child<QLineEdit>(&w, "Edit1")->text(), backupFolder());
    // Clicking at the left edge, vertically centred, unticks automatic backup and must disable the
    // hours box at once.
    QTest::mouseClick(automatic, Qt::LeftButton, {}, QPoint(4, automatic->height() / 2));
    QVERIFY(!automatic->isChecked());
    QVERIFY(!hours->isEnabled());

    // With automatic backup unticked, the backup stops the running timer and stores `zdbf` as
    // false. It writes exactly one file, fills the gauge and closes the window as accepted.
    click(&w, "Button1");
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("备份完成！")});
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(!w.isVisible());
    QCOMPARE(child<QProgressBar>(&w, "Gauge1")->value(), 100);
    QVERIFY(!main.backupTimer()->isActive());
    QCOMPARE(m_t->db().scalar(QStringLiteral("SELECT zdbf FROM bf")).toBool(), false);
    QCOMPARE(QDir(backupFolder()).entryList(QDir::Files).size(), 1);
}

void TestBackupWindows::emptyFieldKeepsTheWindowOpen_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("message");
    QTest::newRow("backup path") << 0 << QStringLiteral("Edit1") << QStringLiteral("备份路径不能为空！");
    QTest::newRow("restore file") << 1 << QStringLiteral("Edit2") << QStringLiteral("恢复文件不能为空！");
}

void TestBackupWindows::emptyFieldKeepsTheWindowOpen()
{
    QFETCH(int, page);
    QFETCH(QString, edit);
    QFETCH(QString, message);
    const QStringList rows = allRows(m_t->db());
    MainWindow main(ctx());
    BackupRestoreWindow w(ctx(), &main);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    child<QTabWidget>(&w, "PageControl1")->setCurrentIndex(page);
    // Three spaces count as empty: the message names the field and the focus returns to it.
    typeInto(&w, edit.toLatin1().constData(), QStringLiteral("   "));
    click(&w, "Button1");
    QCOMPARE(m_boxes->texts(), QStringList{message});
    // The title is checked as well as the text, from the first recorded box.
    QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统信息"));
    QVERIFY(w.isVisible());
    QCOMPARE(QApplication::focusWidget(), w.findChild<QLineEdit *>(edit));
    QCOMPARE(allRows(m_t->db()), rows);
}

void TestBackupWindows::restoreLogsInAgainAndFollowsTheRestoredData()
{
    // The backup holds another company and no automatic backup.
    m_t->db().exec(QStringLiteral("UPDATE gsxx SET gsmc = '某某商店'"));
    m_t->db().exec(QStringLiteral("UPDATE bf SET zdbf = ?"), {false});
    const QString backup = Backup::write(m_t->db(), backupFolder(), QStringLiteral("chosen.Dat"));
    m_t->db().exec(QStringLiteral("UPDATE gsxx SET gsmc = '别的商店'"));
    m_t->db().exec(QStringLiteral("UPDATE bf SET zdbf = ?"), {true});

    MainWindow main(ctx());
    main.refreshCaption();
    main.backupTimer()->rearm();
    main.show();
    QVERIFY(main.backupTimer()->isActive());
    // A made-up operator name shows that the login after the restore replaces the session's
    // operator.
    ctx().session().czyName = QStringLiteral("旧操作员");

    bool loginShown = false;
    // The handlers answer the next modal windows in turn: first the restore page, then the login,
    // which is accepted as the admin.
    whenModal<BackupRestoreWindow>([&backup](BackupRestoreWindow *w) {
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        typeInto(w, "Edit2", backup);
        click(w, "Button1");
    });
    whenModal<LoginWindow>([&loginShown](LoginWindow *login) {
        loginShown = true;
        click(login, "Button1");
    });
    openBackupRestore(&main, ctx());

    QVERIFY(loginShown);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("恢复完成！")});
    QCOMPARE(ctx().session().czyName, QStringLiteral("admin"));
    // After the restore, the caption follows the restored company, and the timer stops because the
    // restored `bf` has automatic backup off.
    QVERIFY(main.windowTitle().endsWith(QStringLiteral(" [某某商店]")));
    QVERIFY(!main.backupTimer()->isActive());
    main.hide();
}

void TestBackupWindows::initialisationAnsweredNoChangesNothing()
{
    const QStringList rows = allRows(m_t->db());
    // Answering with the default button means No, because the question's default is No; the window
    // closes with every row unchanged.
    m_boxes->answer(MessageRecorder::DefaultButton);
    SystemInitialisationWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(child<QRadioButton>(&w, "RadioButton1")->isChecked());
    QTest::mouseClick(child<QRadioButton>(&w, "RadioButton2"), Qt::LeftButton);
    click(&w, "Button1");
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("是否要删除所有数据?")});
    QCOMPARE(m_boxes->shown().first().defaultButton, QMessageBox::No);
    QVERIFY(!w.isVisible());
    QCOMPARE(allRows(m_t->db()), rows);
}

void TestBackupWindows::closingAClosedYearKeepsTheWindowOpen()
{
    // Marks 2022 as already closed so that choosing it is refused.
    m_t->db().exec(QStringLiteral("INSERT INTO nj (nf, jsrq) VALUES ('2022', '2023-01-05')"));
    YearEndClosingWindow w(ctx());
    w.setYears(1900, 2024, 2024, QDate(2024, 2, 10));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *year = child<QSpinBox>(&w, "SpinEdit1");
    auto *period = child<QLabel>(&w, "Label5");
    QCOMPARE(period->text(), QStringLiteral("2024-01-01至2024-02-10"));
    year->setFocus();
    // Two Down presses move the year from 2024 to 2022. The period label then shows the whole year
    // instead of January 1 to today.
    QTest::keyClick(year, Qt::Key_Down);
    QTest::keyClick(year, Qt::Key_Down);
    QCOMPARE(year->value(), 2022);
    QCOMPARE(period->text(), QStringLiteral("2022-01-01至2022-12-31"));
    // Typing does not change the year.
    QTest::keyClicks(year, QStringLiteral("1999"));
    QCOMPARE(year->value(), 2022);

    const QStringList rows = allRows(m_t->db());
    // The confirmation is answered Yes, then the refusal follows; the window stays open and
    // nothing is written.
    click(&w, "Button1");
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("确定要进行年终结算吗?"),
                                            QStringLiteral("2022年已经结算过了，不能重复结算！")}));
    QVERIFY(w.isVisible());
    QCOMPARE(allRows(m_t->db()), rows);
}

// The macro supplies the test program's `main`, and the moc include is needed because the
// `Q_OBJECT` class is declared in this file.
QTEST_MAIN(TestBackupWindows)
#include "tst_backupwindows.moc"
