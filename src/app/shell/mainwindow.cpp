/*
 * Builds the main window: a toolbar across the top, a column of six page buttons on the left, a
 * stack of six pages beside it, and a status bar with a clock. The constructor builds these parts
 * in a fixed order because later steps look up widgets that earlier ones made. It then attaches
 * the backup timer, the navigator and the help menu, and shows page 1. start sets the caption and
 * runs the start-up login before the window appears; closeEvent asks once before leaving and logs
 * the exit. Pages are numbered 1 to 6 and stored at index page - 1.
 */
#include "mainwindow.h"

#include "app/accounts/openers.h"
#include "app/common/messages.h"
#include "app/reports/openers.h"
#include "app/shell/backuptimer.h"
#include "app/shell/helpmenu.h"
#include "app/shell/mainentries.h"
#include "app/shell/moduleicons.h"
#include "app/shell/navigator.h"
#include "app/shell/openers.h"
#include "app/shell/tipwindow.h"
#include "app/stock/openers.h"
#include "engine/db/database.h"
#include "engine/documents/operationlog.h"
#include "engine/shell/context.h"
#include "engine/shell/helpsettings.h"
#include "engine/shell/settings.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {
const char *const kTitle = "岚川商业进销存管理系统";

// The toolbar's own buttons, after its entries.
struct ToolDef
{
    // Becomes the button's object name, which toolButton and installHelpMenu look up.
    QStringView name;
    QStringView text;
    QStringView glyph;
};
// Added after the table's toolbar entries, so help and exit are the last buttons before the
// stretch.
const ToolDef kTools[] = {
    {u"SpeedButton5", u"帮助", u"?"},
    {u"SpeedButton7", u"退出系统", u"退"},
};
// A page colour washed out towards white, for the page background.
QColor washed(const QColor &c)
{
    // Keeps 14% of each channel's distance from white, with integer division rounding down. For
    // example, 0 becomes 255 - 255*14/100 = 255 - 35 = 220, and 200 becomes 255 - 55*14/100 = 255
    // - 7 = 248.
    auto mix = [](int v) { return 255 - (255 - v) * 14 / 100; };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

// Index i belongs to page i + 1, so both arrays must stay in page order.
const char *const kPageGlyphs[6] = {"采", "销", "库", "统", "基", "日"};
const char *const kPageTitles[6] = {"采购管理", "销售管理", "库存管理", "统计报表", "基础资料", "日常管理"};
} // namespace

MainWindow::MainWindow(Context &context, QWidget *parent)
    : QMainWindow(parent), m_context(context), m_title(context.branding().mainTitle(QString::fromUtf8(kTitle)))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(m_title);
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Creates m_toolbar, which is added to the layout just below. It must run before
    // installHelpMenu, which finds SpeedButton5 among the toolbar's children.
    buildToolbar(central);
    auto *body = new QWidget(central);
    auto *bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    outer->addWidget(m_toolbar);
    outer->addWidget(body, 1);
    // The navigator is built before the pages, so its column sits at the left of the horizontal
    // body layout.
    buildNavigator(body);
    buildPages(body);
    setCentralWidget(central);
    buildStatusBar();
    installOpeningStockOffers();
    installRunningAccountOpener();
    installStaffResultsOpeners();
    m_backupTimer = new BackupTimer(m_context, this);
    m_navigator = new Navigator(*this, m_context);
    m_helpMenu = installHelpMenu(toolButton(QStringLiteral("SpeedButton5")), m_context, m_context.branding());
    // Needs m_pages and m_pageButtons, which buildPages and buildNavigator create.
    showPage(1);
}

MainWindow::~MainWindow() = default;

QString MainWindow::captionFor(const QString &title, const QString &companyName)
{
    // Without a company name the caption is the title alone, not empty
    // brackets after a run of blanks.
    if (companyName.trimmed().isEmpty())
        return title;
    // The 21 blanks plus the blank in " [" make 22 blanks between the title and the bracket. For
    // example, "T" with "Co" gives "T", 22 blanks, then "[Co]". The company name itself is used
    // untrimmed.
    return title + QString(21, u' ') + QStringLiteral(" [") + companyName + u']';
}

void MainWindow::buildToolbar(QWidget *central)
{
    m_toolbar = new QWidget(central);
    m_toolbar->setObjectName(QStringLiteral("Panel1"));
    m_toolbar->setAttribute(Qt::WA_StyledBackground);
    m_toolbar->setStyleSheet(QStringLiteral(
        "#Panel1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7fbff, stop:1 #d6e6f5);"
        " border-bottom: 1px solid #9fb7cf; }"));
    auto *layout = new QHBoxLayout(m_toolbar);
    layout->setContentsMargins(6, 4, 6, 4);
    auto addTool = [this, layout](QStringView name, QStringView text, QStringView glyph) {
        auto *button = new QToolButton(m_toolbar);
        button->setObjectName(name.toString());
        button->setText(text.toString());
        button->setIcon(ModuleIcons::tile(glyph.toString(), QColor(0x1e, 0x5f, 0x9e), 28));
        button->setIconSize(QSize(28, 28));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setMinimumSize(76, 54);
        layout->addWidget(button);
    };
    // Takes only the Toolbar rows of the table, with their captions and glyphs.
    for (const MainEntry &e : mainEntries()) {
        if (e.place == EntryPlace::Toolbar)
            addTool(e.control, e.caption, e.glyph);
    }
    for (const ToolDef &def : kTools)
        addTool(def.name, def.text, def.glyph);
    layout->addStretch(1);
    // Exit goes through close, so closeEvent's question also applies to this button.
    connect(toolButton(QStringLiteral("SpeedButton7")), &QToolButton::clicked, this, &QWidget::close);
}

void MainWindow::buildNavigator(QWidget *body)
{
    auto *column = new QWidget(body);
    column->setObjectName(QStringLiteral("Panel2"));
    column->setAttribute(Qt::WA_StyledBackground);
    column->setStyleSheet(QStringLiteral(
        "#Panel2 { background: #26394d; }"
        "#Panel2 QToolButton { color: #dfe8f1; border: none; border-radius: 6px; padding: 4px; }"
        "#Panel2 QToolButton:hover { background: #34506b; }"
        "#Panel2 QToolButton:checked { background: #f0f4f8; color: #1b2b3a; font-weight: bold; }"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(4, 8, 4, 8);
    m_pageButtons = new QButtonGroup(this);
    // Only one page button can be checked at a time.
    m_pageButtons->setExclusive(true);
    for (int i = 0; i < 6; ++i) {
        auto *button = new QToolButton(column);
        button->setObjectName(QStringLiteral("fcImageBtn%1").arg(i + 1));
        button->setText(QString::fromUtf8(kPageTitles[i]));
        button->setIcon(ModuleIcons::tile(QString::fromUtf8(kPageGlyphs[i]), ModuleIcons::pageColor(i + 1), 36));
        button->setIconSize(QSize(36, 36));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumSize(96, 64);
        // The button's id is its page number, so idClicked passes it straight to showPage.
        m_pageButtons->addButton(button, i + 1);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    connect(m_pageButtons, &QButtonGroup::idClicked, this, &MainWindow::showPage);
    body->layout()->addWidget(column);
}

void MainWindow::buildPages(QWidget *body)
{
    m_pages = new QStackedWidget(body);
    m_pages->setObjectName(QStringLiteral("Notebook1"));
    for (int i = 0; i < 6; ++i) {
        auto *page = new QWidget(m_pages);
        page->setObjectName(QString::number(i + 1));
        page->setAttribute(Qt::WA_StyledBackground);
        const QColor tint = ModuleIcons::pageColor(i + 1);
        page->setStyleSheet(QStringLiteral("QWidget#%1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                           " stop:0 #ffffff, stop:1 %2); }")
                                .arg(page->objectName(), washed(tint).name()));
        auto *layout = new QVBoxLayout(page);
        auto *heading = new QLabel(QString::fromUtf8(kPageTitles[i]), page);
        heading->setObjectName(QStringLiteral("page%1Title").arg(i + 1));
        heading->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: %1; padding: 12px 16px;")
                                   .arg(tint.darker(110).name()));
        layout->addWidget(heading);
        // Most pages get stretches of 2 above and 3 below the button panel, placing it above the
        // middle. Page 4 (i == 3) gets 1 and 1, which centres its panel.
        layout->addStretch(i == 3 ? 1 : 2);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        m_panels[i] = new QWidget(page);
        m_panels[i]->setObjectName(QStringLiteral("page%1Buttons").arg(i + 1));
        row->addWidget(m_panels[i]);
        row->addStretch(1);
        layout->addLayout(row);
        layout->addStretch(i == 3 ? 1 : 3);
        auto *bottom = new QHBoxLayout;
        // Only pages 1 to 3 get a link strip; on the other pages a stretch pushes the corner area
        // to the right.
        if (i < 3) {
            m_strips[i] = new QWidget(page);
            m_strips[i]->setObjectName(QStringLiteral("page%1Links").arg(i + 1));
            bottom->addWidget(m_strips[i], 1);
        } else {
            bottom->addStretch(1);
        }
        // Each corner area starts with an empty horizontal layout with no margins.
        m_corners[i] = new QWidget(page);
        m_corners[i]->setObjectName(QStringLiteral("page%1Corner").arg(i + 1));
        auto *cornerLayout = new QHBoxLayout(m_corners[i]);
        cornerLayout->setContentsMargins(0, 0, 0, 0);
        bottom->addWidget(m_corners[i]);
        layout->addLayout(bottom);
        m_pages->addWidget(page);
    }
    body->layout()->addWidget(m_pages);
}

void MainWindow::buildStatusBar()
{
    m_operatorPane = new QLabel(this);
    m_operatorPane->setObjectName(QStringLiteral("RzStatusPane1"));
    m_operatorPane->setMinimumWidth(160);
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("RzClockStatus1"));
    const Branding &branding = m_context.branding();
    m_makerPane = new QLabel(branding.makerPaneText(QStringLiteral("岚川软件")), this);
    m_makerPane->setObjectName(QStringLiteral("RzStatusPane3"));
    m_helpPane = new QLabel(this);
    m_helpPane->setObjectName(QStringLiteral("RzStatusPane2"));
    m_helpPane->setText(branding.helpPaneText(HelpSettings::makerWebAddress(m_context.ini())));
    statusBar()->addWidget(m_operatorPane);
    statusBar()->addWidget(m_clock);
    statusBar()->addWidget(m_makerPane);
    // Stretch factor 1 lets the help pane take whatever width is left over.
    statusBar()->addWidget(m_helpPane, 1);
    m_clockTimer = new QTimer(this);
    connect(m_clockTimer, &QTimer::timeout, this, [this] {
        m_clock->setText(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")));
    });
    // Ticks once a second; the line after sets the time at once so the pane is not blank for the
    // first second.
    m_clockTimer->start(1000);
    m_clock->setText(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")));
}

QToolButton *MainWindow::toolButton(const QString &objectName) const
{
    // findChild searches all descendants of the toolbar and returns null when no button has that
    // name.
    return m_toolbar->findChild<QToolButton *>(objectName);
}

QWidget *MainWindow::buttonPanel(int page) const
{
    // A page outside 1 to 6 gives null instead of indexing past the arrays.
    return page >= 1 && page <= 6 ? m_panels[page - 1] : nullptr;
}

QWidget *MainWindow::linkStrip(int page) const
{
    return page >= 1 && page <= 6 ? m_strips[page - 1] : nullptr;
}

QWidget *MainWindow::cornerArea(int page) const
{
    return page >= 1 && page <= 6 ? m_corners[page - 1] : nullptr;
}

void MainWindow::showPage(int page)
{
    // A page outside 1 to 6 is ignored and the current page stays.
    if (page < 1 || page > 6)
        return;
    m_pages->setCurrentIndex(page - 1);
    // Keeps the navigator in step when the page is changed from code. setChecked does not emit
    // clicked, so this does not loop back through idClicked.
    if (auto *button = m_pageButtons->button(page))
        button->setChecked(true);
}

// The stack's index 0 is page 1.
int MainWindow::currentPage() const { return m_pages->currentIndex() + 1; }

MainWindow *MainWindow::of(QWidget *widget)
{
    // Walks up the parent chain starting with the widget itself. Returns null for a null widget or
    // for one that has no MainWindow above it.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *main = qobject_cast<MainWindow *>(w))
            return main;
    }
    return nullptr;
}

void MainWindow::refreshCaption()
{
    // A company name that cannot be read leaves the caption without one.
    QString company;
    try {
        // The name is read fresh on each call, so a changed name appears at the next refresh.
        company = OtherSettings::companyName(m_context);
    } catch (const EngineError &) {
    }
    setWindowTitle(captionFor(m_title, company));
}

bool MainWindow::start()
{
    // The window is still hidden at this point; showMaximized runs only after a successful login.
    showPage(1);
    refreshCaption();
    // Nothing is usable before an operator has logged in; giving up ends the
    // program.
    if (!showLogin(this, m_context, LoginWindow::Mode::StartUp))
        return false;
    m_backupTimer->rearm();
    showMaximized();
    // Runs after the window is maximized, with this window as the tip's parent.
    TipOfTheDayWindow::scheduleAtStart(m_context, this);
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // m_exitConfirmed limits the question to one time. A later close after a yes is accepted at
    // once, without another log entry.
    if (!m_exitConfirmed) {
        if (!Messages::question(this, QStringLiteral("是否要退出该系统?"))) {
            event->ignore();
            return;
        }
        m_exitConfirmed = true;
        try {
            // Records the exit under the session's current operator name; only DbError is caught.
            OperationLog::write(m_context.db(), m_context.session().czyName, QStringLiteral("退出系统"));
        } catch (const DbError &) {
            // Leaving must not fail because the log could not be written.
        }
    }
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    QMainWindow::keyPressEvent(event);
}

} // namespace lcjxc
