/*
 * Drives every entry reachable from the main window's navigator, its help menu and the maintenance
 * hub against one database seeded with a day of business. For each entry the test asserts that it
 * opens a documented window, closes by keys and leaves all rows unchanged. initTestCase builds the
 * shared database once, swaps the desktop opener for a recorder of URLs, and creates the main
 * window and hub. The data function builds its rows from those live objects, so it depends on
 * initTestCase having run first. Each row resolves its control to a callable, snapshots all rows,
 * runs and closes the window, checks the result against documentedWindows and compares a second
 * snapshot.
 */
#include "app/common/desktoplinks.h"
#include "app/shell/helpmenu.h"
#include "app/shell/maintenancehub.h"
#include "app/shell/mainentries.h"
#include "app/shell/mainwindow.h"
#include "app/shell/navigator.h"
#include "dbchecks.h"
#include "engine/shell/helpsettings.h"
#include "entryrun.h"
#include "shopday.h"
#include "testdb.h"
#include "windowsdoc.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace lcjxc;
using namespace lcjxc::test;

// Lets QTest::addColumn and QFETCH carry DocPlace as a test-data column.
Q_DECLARE_METATYPE(lcjxc::test::DocPlace)

namespace {

// Every line of `before` or `after` the other lacks, marked - and +.
QString differences(const QStringList &before, const QStringList &after)
{
    // A row counts as unchanged if any equal line exists on the other side, so order is ignored,
    // and a row present twice before and once after yields no mark.
    QStringList out;
    for (const QString &row : before) {
        if (!after.contains(row))
            out << u'-' + row;
    }
    for (const QString &row : after) {
        if (!before.contains(row))
            out << u'+' + row;
    }
    // Removals are listed before additions and the report is cut to 12 lines, so 20 removed rows
    // show only 12 '-' lines and no '+' line at all.
    return out.mid(0, 12).join(u'\n');
}

} // namespace

// Walks every entry of the main window, of its help menu and of the
// maintenance hub on a database with a day of business: each is enabled,
// opens the window docs/windows.md gives for it with that caption, closes
// with Esc or its exit key, and leaves every table as it found it.
class TestMainEntryWalk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyEntryOpensItsWindowAndChangesNothing_data();
    void everyEntryOpensItsWindowAndChangesNothing();

private:
    // Built first and reset last, so nothing made from its context outlives it.
    std::unique_ptr<TestDb> m_t;
    // Answers every question No and keeps the texts of the boxes; it is cleared before each row,
    // so its texts belong to that row alone.
    std::unique_ptr<MessageRecorder> m_boxes;
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<MaintenanceHubWindow> m_hub;
    // URLs the replacement opener received; cleared before each row, a count of exactly one marks
    // an entry that hands something to the desktop.
    QList<QUrl> m_links;
};

void TestMainEntryWalk::initTestCase()
{
    m_t = std::make_unique<TestDb>();
    ShopDay day(m_t->db(), m_t->context().session());
    day.receipt({{QStringLiteral("A"), Money(10), Money(5)}}, Money(20));
    day.purchaseReturn({{QStringLiteral("A"), Money(1), Money(5)}}, Money(5));
    // The sale's returned identifier is passed to the customer voucher, tying that voucher to it.
    const QString sale = day.sale({{QStringLiteral("B"), Money(2), Money(8)}}, Money(10), true);
    day.customerReturn({{QStringLiteral("B"), Money(1), Money(8)}}, Money(8));
    day.lend({{QStringLiteral("C"), Money(1), {}}});
    day.transfer({{QStringLiteral("D"), Money(2), {}}});
    day.loss({{QStringLiteral("E"), Money(1), {}}});
    day.split(QStringLiteral("B"), Money(1), {{QStringLiteral("C"), Money(2), Money(1)}});
    day.voucher(PartnerKind::Supplier, Money(5));
    day.voucher(PartnerKind::Customer, Money(2), sale);
    // The help menu's support entry is offered once an address is set.
    HelpSettings::setSupportAddress(m_t->context().ini(), QStringLiteral("https://example.org/forum"));

    // For the whole run, URLs are only recorded and reported as opened, so link entries launch
    // nothing and can be recognised by the count.
    DesktopLinks::setOpener([this](const QUrl &url) {
        m_links << url;
        return true;
    });
    // A question that comes while a window closes is answered No: nothing
    // is kept.
    m_boxes = std::make_unique<MessageRecorder>(MessageRecorder::No);
    m_main = std::make_unique<MainWindow>(m_t->context());
    m_main->show();
    // Parented to the main window but shown only while a hub row runs.
    m_hub = std::make_unique<MaintenanceHubWindow>(m_t->context(), m_main.get());
}

void TestMainEntryWalk::cleanupTestCase()
{
    // Windows go first, then the recorder and the opener, and the database last, reversing
    // construction.
    m_hub.reset();
    m_main.reset();
    m_boxes.reset();
    DesktopLinks::setOpener({});
    m_t.reset();
}

// The rows come from the entries themselves: the main window's table, the
// help menu's actions and the hub's buttons (its branch button only drops
// down its menu, whose actions are rows of their own).
void TestMainEntryWalk::everyEntryOpensItsWindowAndChangesNothing_data()
{
    QTest::addColumn<DocPlace>("place");
    QTest::addColumn<QString>("control");
    for (const MainEntry &e : mainEntries())
        QTest::addRow("%s", qPrintable(e.control.toString())) << DocPlace::MainWindow << e.control.toString();
    // Rows are keyed by object name, so unnamed actions and separators are skipped, as are hidden
    // ones.
    for (QAction *a : m_main->helpMenu()->actions()) {
        if (!a->objectName().isEmpty() && a->isVisible())
            QTest::addRow("help %s", qPrintable(a->objectName())) << DocPlace::HelpMenu << a->objectName();
    }
    for (QToolButton *b : m_hub->findChildren<QToolButton *>()) {
        // SpeedButton6 only drops down the branch menu, so each of its actions becomes a row named
        // button/action, such as SpeedButton6/N4.
        if (b->objectName() == QLatin1String("SpeedButton6")) {
            for (QAction *a : m_hub->branchMenu()->actions()) {
                const QString name = b->objectName() + u'/' + a->objectName();
                QTest::addRow("hub %s", qPrintable(name)) << DocPlace::MaintenanceHub << name;
            }
        } else {
            QTest::addRow("hub %s", qPrintable(b->objectName())) << DocPlace::MaintenanceHub << b->objectName();
        }
    }
}

void TestMainEntryWalk::everyEntryOpensItsWindowAndChangesNothing()
{
    QFETCH(DocPlace, place);
    QFETCH(QString, control);

    std::function<void()> run;
    bool enabled = false;
    switch (place) {
    case DocPlace::MainWindow: {
        const MainEntry *entry = mainEntry(control);
        QAbstractButton *button = m_main->navigator()->entry(control);
        // Both the entry table and the navigator must know the control, and the entry must have an
        // open function, or clicking would build no window.
        QVERIFY2(entry && button, qPrintable(control + QStringLiteral(": no such control")));
        QVERIFY2(entry->open, qPrintable(control + QStringLiteral(" (") + entry->caption.toString() +
                                         QStringLiteral("): no window is built for this entry")));
        enabled = button->isEnabled();
        run = [button] { button->click(); };
        break;
    }
    case DocPlace::HelpMenu: {
        QAction *action = m_main->helpMenu()->entry(control);
        enabled = action->isEnabled();
        run = [action] { action->trigger(); };
        break;
    }
    case DocPlace::MaintenanceHub: {
        // section(u'/', 1) takes everything after the first slash: a plain button name gives an
        // empty item, while SpeedButton6/N4 gives button SpeedButton6 and item N4.
        const QString button = control.section(u'/', 0, 0), item = control.section(u'/', 1);
        if (item.isEmpty()) {
            auto *b = m_hub->findChild<QToolButton *>(button);
            enabled = b->isEnabled();
            run = [b] { b->click(); };
        } else {
            // The menu action is triggered directly, without the menu being shown.
            QAction *action = m_hub->branchMenu()->findChild<QAction *>(item);
            enabled = action->isEnabled();
            run = [action] { action->trigger(); };
        }
        // The hub is on screen when its control fires, and it is hidden again right after the run.
        m_hub->show();
        break;
    }
    }
    QVERIFY2(enabled, qPrintable(control + QStringLiteral(" is disabled")));

    // The before snapshot is taken for every row, whichever branch below applies.
    const QStringList before = allRows(m_t->db());
    m_boxes->clear();
    m_links.clear();
    // The result tells whether a window appeared, its class and caption, whether keys closed it,
    // and what stayed open; the checks below read those fields.
    const OpenedWindow shown = runAndClose(run);
    m_hub->hide();
    const QList<DocumentedWindow> documented = documentedWindows(place, control);

    // Accepted only when all three hold: no documented window, nothing opened and exactly one URL
    // recorded. Any other mix meets the strict checks, so an undocumented entry that opened a
    // window still fails.
    if (documented.isEmpty() && !shown.opened && m_links.size() == 1) {
        // An entry that hands a file or an address to the desktop.
    } else {
        QVERIFY2(!documented.isEmpty(), qPrintable(control + QStringLiteral(": docs/windows.md lists no window for it")));
        QVERIFY2(shown.opened, qPrintable(control + QStringLiteral(" opened no window; boxes: ") +
                                          m_boxes->texts().join(QStringLiteral(" | "))));
        // Class name and caption must both agree with the same documented entry; several windows,
        // and several captions per window, may be listed.
        const auto match = std::find_if(documented.begin(), documented.end(), [&](const DocumentedWindow &d) {
            return d.className == shown.className && d.captions.contains(shown.caption);
        });
        // The message quotes only the first documented window, even when several are listed.
        QVERIFY2(match != documented.end(),
                 qPrintable(QStringLiteral("%1 opened %2 \"%3\"; docs/windows.md lists %4 \"%5\"")
                                .arg(control, shown.className, shown.caption, documented.first().className,
                                     documented.first().captions.join(QStringLiteral("\" / \"")))));
        QVERIFY2(shown.closedByKeys, qPrintable(control + QStringLiteral(": ") + shown.className +
                                                QStringLiteral(" does not close with Esc or its exit key")));
        // Fails if any further window remains or the opened one stayed open.
        QVERIFY2(shown.extra.isEmpty() && !shown.leftOpen,
                 qPrintable(control + QStringLiteral(": left open ") + shown.extra.join(QStringLiteral(", "))));
    }
    // Also compared for desktop-link rows, so entries that open nothing must not write either.
    const QStringList after = allRows(m_t->db());
    QVERIFY2(before == after, qPrintable(control + QStringLiteral(" changed the database:\n") + differences(before, after)));
}

QTEST_MAIN(TestMainEntryWalk)
#include "tst_mainentrywalk.moc"
