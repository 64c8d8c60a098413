/*
 * Tests the tip-of-the-day window, the help menu placed on a tool button, the about box, and the
 * branding shown on the main window, each against a fresh test database. The tips live in the mryt
 * table. setTips rewrites that table and marks() reads back each row's state, so a test can check
 * which row the window leaves marked after each step. The desktop link opener is replaced by a
 * recording lambda, and a MessageRecorder catches message boxes, so nothing really opens. Modal
 * windows are driven by whenModal callbacks, which are registered before the call that opens the
 * window.
 */
#include "app/common/desktoplinks.h"
#include "app/common/messages.h"
#include "app/shell/aboutbox.h"
#include "app/shell/helpmenu.h"
#include "app/shell/mainwindow.h"
#include "app/shell/tipwindow.h"
#include "engine/shell/branding.h"
#include "engine/shell/helpsettings.h"
#include "testdb.h"
#include "windowtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace lcjxc;
using namespace lcjxc::test;

// Qt Test runs each private slot as a test function, with init before it and cleanup after it. A
// slot ending in _data supplies the rows for the slot of the same name, and each row runs that
// slot once.
class TestHelpAndTips : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensOnMarkedTip_data();
    void opensOnMarkedTip();
    void nextOnLastShowsFirst();
    void previousOnFirstShowsLast();
    void pageKeysWalk();
    void tipShownLastIsShownAtNextOpening();
    void twoMarkedTips();
    void emptyTipTable();
    void untickingStopsStartUpWindowButMenuStillOpens();
    void helpMenuEntries();
    void helpMenuUnderBranding();
    void helpButtonPopsUpMenuBelowIt();
    void helpFileWithF1AndMenu();
    void supportAddress();
    void aboutBox_data();
    void aboutBox();
    void brandingOnMainWindow_data();
    void brandingOnMainWindow();

private:
    // Deletes every tip row and inserts the given ones in order. marked is indexed by text
    // position, so it must be at least as long as texts.
    void setTips(const QStringList &texts, const QList<bool> &marked);
    QList<bool> marks();
    // Owns the test database; it is rebuilt in each init and dropped in each cleanup.
    std::unique_ptr<TestDb> m_t;
    // URLs handed to the desktop opener, in call order; tests compare it to check what a help
    // entry opened.
    QList<QUrl> m_opened;
    std::unique_ptr<MessageRecorder> m_boxes;
};

void TestHelpAndTips::init()
{
    // A new database per test, so marks and ini settings written by one test never reach the next.
    m_t = std::make_unique<TestDb>();
    // Default table of four tips with the first marked. Tests that need another table call setTips
    // again, which deletes these rows first.
    setTips({QStringLiteral("第一贴"), QStringLiteral("第二贴"), QStringLiteral("第三贴"), QStringLiteral("第四贴")},
            {true, false, false, false});
    m_opened.clear();
    // The lambda returns true, so the code under test sees a successful open while the URL is only
    // recorded.
    DesktopLinks::setOpener([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
    m_boxes = std::make_unique<MessageRecorder>();
}

void TestHelpAndTips::cleanup()
{
    // Drops the recording opener, because its lambda captures this test object.
    DesktopLinks::setOpener({});
    m_boxes.reset();
    // A display name set during a test would otherwise carry into the next one.
    QApplication::setApplicationDisplayName(QString());
    m_t.reset();
}

void TestHelpAndTips::setTips(const QStringList &texts, const QList<bool> &marked)
{
    Database &db = m_t->db();
    db.exec(QStringLiteral("DELETE FROM mryt"));
    for (int i = 0; i < texts.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO mryt (ts, state) VALUES (?, ?)"), {texts[i], bool(marked[i])});
}

QList<bool> TestHelpAndTips::marks()
{
    QList<bool> result;
    // Ordering by id makes position i of the result match position i of the list last passed to
    // setTips.
    QSqlQuery q = m_t->db().exec(QStringLiteral("SELECT state FROM mryt ORDER BY id"));
    while (q.next())
        result.append(q.value(0).toBool());
    return result;
}

void TestHelpAndTips::opensOnMarkedTip_data()
{
    QTest::addColumn<QList<bool>>("marked");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first marked") << QList<bool>{true, false, false, false} << "第一贴";
    QTest::newRow("third marked") << QList<bool>{false, false, true, false} << "第三贴";
    // With no row marked, the window falls back to the first tip.
    QTest::newRow("none marked") << QList<bool>{false, false, false, false} << "第一贴";
}

void TestHelpAndTips::opensOnMarkedTip()
{
    QFETCH(QList<bool>, marked);
    QFETCH(QString, shown);
    setTips({QStringLiteral("第一贴"), QStringLiteral("第二贴"), QStringLiteral("第三贴"), QStringLiteral("第四贴")},
            marked);
    TipOfTheDayWindow w(m_t->context());
    QCOMPARE(w.windowTitle(), QStringLiteral("每日一贴"));
    // Label2 is the label that carries the tip text.
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("Label2"))->text(), shown);
    QVERIFY(w.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isChecked()); // default without sysint.ini
}

void TestHelpAndTips::nextOnLastShowsFirst()
{
    setTips({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}, {false, true, false});
    TipOfTheDayWindow w(m_t->context());
    QCOMPARE(w.tipText(), QStringLiteral("乙"));
    // Button2 steps forward. From the second of three tips it moves to the third and moves the
    // mark there. A second click wraps round to the first tip.
    QTest::mouseClick(child<QPushButton>(&w, "Button2"), Qt::LeftButton);
    QCOMPARE(w.tipText(), QStringLiteral("丙"));
    QCOMPARE(marks(), (QList<bool>{false, false, true}));
    QTest::mouseClick(child<QPushButton>(&w, "Button2"), Qt::LeftButton);
    QCOMPARE(w.tipText(), QStringLiteral("甲"));
    QCOMPARE(marks(), (QList<bool>{true, false, false}));
}

void TestHelpAndTips::previousOnFirstShowsLast()
{
    setTips({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}, {true, false, false});
    TipOfTheDayWindow w(m_t->context());
    // Button3 steps backward. From the first of three tips it wraps to the last; the next click
    // goes to the second. The mark follows each step.
    QTest::mouseClick(child<QPushButton>(&w, "Button3"), Qt::LeftButton);
    QCOMPARE(w.tipText(), QStringLiteral("丙"));
    QCOMPARE(marks(), (QList<bool>{false, false, true}));
    QTest::mouseClick(child<QPushButton>(&w, "Button3"), Qt::LeftButton);
    QCOMPARE(w.tipText(), QStringLiteral("乙"));
    QCOMPARE(marks(), (QList<bool>{false, true, false}));
}

void TestHelpAndTips::pageKeysWalk()
{
    TipOfTheDayWindow w(m_t->context());
    // Key clicks only reach an active window, so the test waits for activation before sending
    // them.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    child<QPushButton>(&w, "Button1")->setFocus();
    // PageDown moves to the next tip and PageUp to the previous one. From the second tip, two
    // PageUps pass the first tip and wrap to the fourth.
    QTest::keyClick(&w, Qt::Key_PageDown);
    QCOMPARE(w.tipText(), QStringLiteral("第二贴"));
    QTest::keyClick(&w, Qt::Key_PageUp);
    QTest::keyClick(&w, Qt::Key_PageUp);
    QCOMPARE(w.tipText(), QStringLiteral("第四贴"));
    // Escape closes the window without the test pressing any button.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void TestHelpAndTips::tipShownLastIsShownAtNextOpening()
{
    {
        TipOfTheDayWindow w(m_t->context());
        QTest::mouseClick(child<QPushButton>(&w, "Button2"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&w, "Button2"), Qt::LeftButton);
        QCOMPARE(w.tipText(), QStringLiteral("第三贴"));
        // Two forward clicks from the first tip reach the third; Button1 then closes the window on
        // that tip.
        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
    }
    m_t->reopen(); // a later run
    TipOfTheDayWindow again(m_t->context());
    QCOMPARE(again.tipText(), QStringLiteral("第三贴"));
    // Only the tip shown last stays marked, and that mark is what the reopened window starts on.
    QCOMPARE(marks(), (QList<bool>{false, false, true, false}));
}

// Two marked rows: the window opens on the first; a step clears only the row
// it leaves, the other stays marked until the walk passes it.
void TestHelpAndTips::twoMarkedTips()
{
    setTips({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")},
            {false, true, false, true});
    TipOfTheDayWindow w(m_t->context());
    QCOMPARE(w.tipText(), QStringLiteral("乙"));
    w.showNext();
    QCOMPARE(marks(), (QList<bool>{false, false, true, true}));
    // The second step moves from the third tip to the fourth, so the third loses its mark; the
    // fourth was already marked and keeps it, leaving one mark.
    w.showNext();
    QCOMPARE(marks(), (QList<bool>{false, false, false, true}));
}

void TestHelpAndTips::emptyTipTable()
{
    // With no rows, the window shows an empty text, both step buttons do nothing, and no message
    // box appears.
    setTips({}, {});
    TipOfTheDayWindow w(m_t->context());
    QCOMPARE(w.tipText(), QString());
    QTest::mouseClick(child<QPushButton>(&w, "Button2"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&w, "Button3"), Qt::LeftButton);
    QCOMPARE(w.tipText(), QString());
    QVERIFY(m_boxes->shown().isEmpty());
}

void TestHelpAndTips::untickingStopsStartUpWindowButMenuStillOpens()
{
    Context &ctx = m_t->context();
    // With no setting written yet, the start-up window is on.
    QVERIFY(TipOfTheDayWindow::shouldShowAtStart(ctx));

    // At start the window opens; the operator unticks the box and leaves.
    bool seen = false;
    // The callback runs once the window is modal: it unticks the box, then closes the window with
    // Button1.
    whenModal<TipOfTheDayWindow>([&](TipOfTheDayWindow *w) {
        seen = true;
        QTest::mouseClick(w->findChild<QCheckBox *>(QStringLiteral("CheckBox1")), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton);
    });
    // showAtStart returns true here because it opened the window.
    QVERIFY(TipOfTheDayWindow::showAtStart(ctx, nullptr));
    QVERIFY(seen);
    QSettings ini(m_t->context().folder().iniPath(), QSettings::IniFormat);
    // Unticking writes the text "0" under mryt/state in the ini file.
    QCOMPARE(ini.value(QStringLiteral("mryt/state")).toString(), QStringLiteral("0"));

    // Next start: no window.
    QVERIFY(!TipOfTheDayWindow::shouldShowAtStart(ctx));
    bool opened = false;
    // A zero timer fires only when an event loop runs. If showAtStart had opened a modal window,
    // that window's loop would fire it, set opened and close the window.
    QTimer::singleShot(0, this, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    QVERIFY(!TipOfTheDayWindow::showAtStart(ctx, nullptr));
    // Runs the timer here when no modal loop has run it, so it cannot fire inside a later test.
    QCoreApplication::processEvents();
    QVERIFY(!opened);

    // The help menu still opens it, with the box unticked.
    QToolButton helpButton;
    HelpMenu *menu = installHelpMenu(&helpButton, ctx, Branding());
    bool unticked = false;
    whenModal<TipOfTheDayWindow>([&](TipOfTheDayWindow *w) {
        unticked = !w->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isChecked();
        w->reject();
    });
    // N5 is the menu entry that opens the tip window. The callback closes it with reject, and the
    // start-up setting stays off.
    menu->entry(QStringLiteral("N5"))->trigger();
    QVERIFY(unticked);
    QVERIFY(!TipOfTheDayWindow::shouldShowAtStart(ctx));
}

void TestHelpAndTips::helpMenuEntries()
{
    QToolButton helpButton;
    HelpMenu *menu = installHelpMenu(&helpButton, m_t->context(), Branding());
    QCOMPARE(menu->objectName(), QStringLiteral("PopupMenu1"));
    QStringList names, texts;
    for (QAction *a : menu->actions()) {
        QVERIFY(a->isVisible());
        names << a->objectName();
        texts << a->text();
    }
    // Entry order in the menu: help file, support forum, tips, about box.
    QCOMPARE(names, (QStringList{"F11", "N1", "N5", "N4"}));
    QCOMPARE(texts, (QStringList{"在线帮助(F1)", "技术支持论坛 ", "每日一贴", "关于本软件"}));
}

void TestHelpAndTips::helpMenuUnderBranding()
{
    // Only the first branding field is filled. That is enough to turn oemOn on.
    const Branding branding = Branding::fromBytes(BrandingFile::write({QStringLiteral("金牛管理"), {}, {}, {}, {}}));
    QVERIFY(branding.oemOn);
    QToolButton helpButton;
    HelpMenu *menu = installHelpMenu(&helpButton, m_t->context(), branding);
    QStringList visible;
    for (QAction *a : menu->actions()) {
        if (a->isVisible())
            visible << a->text();
    }
    // Under branding, the forum entry N1 and the about entry N4 are hidden.
    QCOMPARE(visible, (QStringList{"在线帮助(F1)", "每日一贴"}));
}

void TestHelpAndTips::helpButtonPopsUpMenuBelowIt()
{
    QWidget window;
    auto *helpButton = new QToolButton(&window);
    helpButton->setObjectName(QStringLiteral("SpeedButton5"));
    // The button is placed away from the window's origin, so a menu opened at the wrong place
    // would not match by chance.
    helpButton->setGeometry(30, 10, 60, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    HelpMenu *menu = installHelpMenu(helpButton, m_t->context(), Branding());
    QCOMPARE(menu->parentWidget(), &window);
    QTest::mouseClick(helpButton, Qt::LeftButton);
    QTRY_VERIFY(menu->isVisible());
    // The menu's top-left corner sits at the button's bottom-left corner, in global coordinates.
    QCOMPARE(menu->pos(), helpButton->mapToGlobal(QPoint(0, helpButton->height())));
    menu->close();
}

void TestHelpAndTips::helpFileWithF1AndMenu()
{
    Context &ctx = m_t->context();
    // The help file comes with the program and is put into the program folder.
    ctx.folder().prepare();
    const QString path = HelpSettings::helpFilePath(ctx.folder());
    QVERIFY(QFile::exists(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains(QStringLiteral("采购进货")));
    QVERIFY(html.contains(QStringLiteral("F5")));

    QWidget window;
    auto *helpButton = new QToolButton(&window);
    auto *edit = new QLabel(&window);
    HelpMenu *menu = installHelpMenu(helpButton, ctx, Branding());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // F1 pressed in a widget other than the help button still opens the help file as a local file
    // URL.
    pressIn(edit, Qt::Key_F1);
    QCOMPARE(m_opened, (QList<QUrl>{QUrl::fromLocalFile(path)}));
    // The F11 entry opens the same file, adding a second URL to m_opened.
    menu->entry(QStringLiteral("F11"))->trigger();
    QCOMPARE(m_opened.size(), 2);
    QCOMPARE(m_opened.last(), QUrl::fromLocalFile(path));

    // A missing help file: the desktop is asked all the same and nothing is shown.
    QFile::remove(path);
    menu->entry(QStringLiteral("F11"))->trigger();
    QCOMPARE(m_opened.size(), 3);
    QVERIFY(m_boxes->shown().isEmpty());
}

void TestHelpAndTips::supportAddress()
{
    Context &ctx = m_t->context();
    {
        QToolButton helpButton;
        HelpMenu *menu = installHelpMenu(&helpButton, ctx, Branding());
        QVERIFY(!menu->entry(QStringLiteral("N1"))->isEnabled()); // no address set
    }
    // The address is stored in the ini file under install/forum, as checked at the end. A new menu
    // is then installed on a new button.
    HelpSettings::setSupportAddress(ctx.ini(), QStringLiteral("https://bbs.example.org/lcjxc"));
    QToolButton helpButton;
    HelpMenu *menu = installHelpMenu(&helpButton, ctx, Branding());
    QVERIFY(menu->entry(QStringLiteral("N1"))->isEnabled());
    menu->entry(QStringLiteral("N1"))->trigger();
    QCOMPARE(m_opened, (QList<QUrl>{QUrl(QStringLiteral("https://bbs.example.org/lcjxc"))}));
    QSettings ini(ctx.folder().iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("install/forum")).toString(), QStringLiteral("https://bbs.example.org/lcjxc"));
}

// A click anywhere on the picture closes the box, also on the edition text
// printed on it.
void TestHelpAndTips::aboutBox_data()
{
    QTest::addColumn<QString>("clicked");
    // Each row names the label clicked on the about box; every click must close it.
    QTest::newRow("picture") << "Image1";
    QTest::newRow("edition on the picture") << "Label2";
    QTest::newRow("version on the picture") << "Version";
}

void TestHelpAndTips::aboutBox()
{
    QFETCH(QString, clicked);
    Context &ctx = m_t->context();
    // The maker's web address set here must appear in the text of Label1.
    HelpSettings::setMakerWebAddress(ctx.ini(), QStringLiteral("https://www.example.com/"));
    QToolButton helpButton;
    HelpMenu *menu = installHelpMenu(&helpButton, ctx, Branding());
    bool checked = false;
    bool closedByClick = false;
    whenModal<AboutBox>([&](AboutBox *box) {
        // The comparison includes the leading spaces of the label text.
        QCOMPARE(box->findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("     标准版"));
        // The version the build gives, such as "版本 1.0".
        const QLabel *version = box->findChild<QLabel *>(QStringLiteral("Version"));
        QVERIFY(version && version->isVisible());
        // The pattern needs at least two numbers joined by dots after the label text, so "版本 1"
        // would fail while "版本 1.0" passes. The text is printed when the check fails.
        QVERIFY2(QRegularExpression(QStringLiteral("^版本 \\d+(\\.\\d+)+$")).match(version->text()).hasMatch(),
                 qPrintable(version->text()));
        QCOMPARE(box->size(), QSize(379, 172));
        QVERIFY(box->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(box->findChild<QLabel *>(QStringLiteral("Label1"))->text().contains(QStringLiteral("https://www.example.com/")));
        checked = true;
        // The click lands at (10, 10) inside the named label.
        QTest::mouseClick(box->findChild<QLabel *>(clicked), Qt::LeftButton, {}, QPoint(10, 10));
        closedByClick = !box->isVisible();
        // If the click did not close the box, reject ends the modal loop so the trigger call below
        // returns.
        if (!closedByClick)
            box->reject();
    });
    menu->entry(QStringLiteral("N4"))->trigger();
    QVERIFY(checked);
    QVERIFY(closedByClick);
    // No modal widget remains once the box has closed.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestHelpAndTips::brandingOnMainWindow_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("title");
    // With a prefix, the expected title is the prefix followed by a fixed product name. With an
    // empty prefix, the first field is the whole title, including one that itself begins with the
    // product name.
    QTest::newRow("prefix") << "某某" << "某某商业进销存管理系统";
    QTest::newRow("empty prefix: title alone") << "" << "金牛管理";
    QTest::newRow("title beginning with the product's") << "" << "岚川商业进销存管理系统(定制)";
}

void TestHelpAndTips::brandingOnMainWindow()
{
    QFETCH(QString, prefix);
    QFETCH(QString, title);
    // With a prefix, the first field gets a placeholder that the expected title does not contain,
    // which shows the title is built from the prefix.
    const QString field1 = prefix.isEmpty() ? title : QStringLiteral("标题");
    const Branding branding = Branding::fromBytes(
        BrandingFile::write({field1, QStringLiteral("某某科技"), {}, QStringLiteral("服务热线 800"), prefix}));
    QVERIFY(branding.oemOn);
    m_t->context().setBranding(branding);
    MainWindow w(m_t->context());
    HelpMenu *menu = w.helpMenu();
    QCOMPARE(w.title(), title);
    // The caption written at start with the company name.
    w.setWindowTitle(MainWindow::captionFor(w.title(), QStringLiteral("某某商店")));
    // The caption is the title, 21 spaces, then " [" plus the company name plus "]".
    QCOMPARE(w.windowTitle(), title + QString(21, u' ') + QStringLiteral(" [某某商店]"));
    // Pane 3 shows the company line. Pane 2 shows the fixed F1 hint, two spaces, and the hotline
    // text.
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("RzStatusPane3"))->text(), QStringLiteral("某某科技"));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("RzStatusPane2"))->text(),
             QStringLiteral("按F1查看帮助文档  服务热线 800"));
    // Branding hides the forum and about entries, while the help file and tips entries stay
    // visible.
    QVERIFY(!menu->entry(QStringLiteral("N1"))->isVisible());
    QVERIFY(!menu->entry(QStringLiteral("N4"))->isVisible());
    QVERIFY(menu->entry(QStringLiteral("F11"))->isVisible());
    QVERIFY(menu->entry(QStringLiteral("N5"))->isVisible());
}

QTEST_MAIN(TestHelpAndTips)
#include "tst_helpandtips.moc"
