/*
 * Builds the "拆分/捆绑" dialog from three pages in one QTabWidget: the split entry tab, the bundle
 * entry tab and a StockHistoryPage. The history page reads saved documents through two lambdas
 * over the context's database, with kindAt turning its kind index into a SplitBundleKind. Function
 * keys are window shortcuts that call a member on whichever entry tab is shown, or query when the
 * history is shown. prepare() must follow construction to fill both tabs and set the history's
 * period. Closing goes through reject(), which refreshes both tabs' lines and asks about each
 * unsaved one in turn.
 */
#include "splitbundlewindow.h"

#include "app/common/messages.h"
#include "app/common/shortcuts.h"
#include "app/common/entermovesfocus.h"
#include "app/common/windowparts.h"
#include "app/inventory/splitbundletab.h"
#include "app/inventory/stockhistorypage.h"
#include "engine/inventory/stockhistory.h"
#include "engine/shell/context.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Index 1 gives Bundle and any other index gives Split, matching the order of the kinds handed to
// StockHistoryPage in buildHistory (split at 0, bundle at 1).
SplitBundleKind kindAt(int index) { return index == 1 ? SplitBundleKind::Bundle : SplitBundleKind::Split; }

// The history's captions and columns of a kind: "拆分" or "捆绑" in the
// number, date, period and group.
StockHistoryPage::Kind historyKind(SplitBundleKind kind)
{
    const bool bundle = kind == SplitBundleKind::Bundle;
    const QString word = bundle ? QStringLiteral("捆绑") : QStringLiteral("拆分");
    // Columns are 80 wide unless a width is given; for example, "cbj" and "zje" take that default.
    const auto col = [](const char *field, const QString &caption, int width = 80) {
        return GridColumn(QString::fromLatin1(field), caption, width);
    };
    const auto text = [](const char *utf8) { return QString::fromUtf8(utf8); };
    StockHistoryPage::Kind k;
    k.name = text("商品") + word;
    k.periodCaption = word + text("时间:");
    k.groupTitle = text("商品") + word + text("单列表");
    // The number column counts the listed documents under its caption, while quantity and total
    // are summed; the lines grid below does the same per goods.
    k.documents = {col("id", word + text("单号"), 130).count(text("单据合计：#")),
                   col("rq", word + text("日期"), 90),
                   col("ckmc", text("仓库名称"), 100),
                   col("spid", text("商品编号"), 100),
                   col("spmc", text("商品名称"), 140),
                   col("cbj", text("成本价")).amount(),
                   col("sl", text("数量"), 60).quantity().sum(),
                   col("zje", text("总金额")).amount().sum(),
                   col("jbr", text("经办人")),
                   col("czy", text("操作员")),
                   col("bz", text("备注"), 140)};
    k.lines = {col("spid", text("商品编号"), 100).count(text("商品合计：#")),
               col("spmc", text("商品名称"), 140),
               col("dj", text("单价")).amount(),
               col("sl", text("数量"), 60).quantity().sum(),
               col("zje", text("总金额")).amount().sum(),
               col("dw", text("单位"), 50),
               col("ggxh", text("规格")),
               col("ys", text("颜色"), 60)};
    k.dialog = {"Fcfcx", text("拆分/捆绑查询"), word + text("仓库："), QString()};
    return k;
}

const StockHistoryPage::Names HistoryNames{
    .lists = {.from = "DateTimePicker3", .to = "DateTimePicker4", .query = "Button21"},
    .views = {.documentsRadio = nullptr, .summaryRadio = nullptr, .detailRadio = nullptr, .documentsPanel = "Panel5",
              .summaryPanel = nullptr, .documents = "dxDBGrid3", .lines = "dxDBGrid4", .summary = nullptr,
              .goodsLines = nullptr, .detail = nullptr, .number = "Label33", .partner = nullptr, .goodsName = nullptr},
    .periodCaption = "Label21", .type = "ComboBox5", .goods = "Edit9", .advanced = "Button22", .reprint = "Button23",
    .leave = "Button24", .documentsGroup = "GroupBox3"};

} // namespace

SplitBundleWindow::SplitBundleWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fcf"));
    setWindowTitle(QStringLiteral("拆分/捆绑"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    // The entry tabs are added before the history, so the split is tab 0, the bundle tab 1 and the
    // history tab 2.
    m_split = new SplitBundleTab(context, SplitBundleKind::Split, this);
    m_bundle = new SplitBundleTab(context, SplitBundleKind::Bundle, this);
    m_tabs->addTab(m_split, QStringLiteral("拆分商品"));
    m_tabs->addTab(m_bundle, QStringLiteral("捆绑商品"));
    buildHistory();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    for (SplitBundleTab *tab : {m_split, m_bundle})
        connect(tab, &SplitBundleTab::closeClicked, this, &SplitBundleWindow::close);
    connect(m_history, &StockHistoryPage::leaveClicked, this, &SplitBundleWindow::close);
    // Any change of tab closes the history's lists; no query runs by itself.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { m_history->closeLists(); });
    // Enter routes in the history alone; the entry tabs keep their own.
    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    m_history->routeEnter(enter);

    // Wraps a SplitBundleTab member as a slot for the tab shown; on the history page currentTab()
    // is null, so the key does nothing there.
    const auto onTab = [this](void (SplitBundleTab::*action)()) {
        return [this, action] {
            if (SplitBundleTab *tab = currentTab())
                (tab->*action)();
        };
    };
    addShortcut(this, Qt::Key_F2, [this, pick = onTab(&SplitBundleTab::openPicker)] {
        if (m_tabs->currentWidget() == m_history)
            m_history->query();
        else
            pick();
    });
    addShortcut(this, Qt::Key_F3, onTab(&SplitBundleTab::editLine));
    addShortcut(this, Qt::Key_F4, onTab(&SplitBundleTab::pressF4));
    addShortcut(this, Qt::Key_F5, onTab(&SplitBundleTab::pressF5));
    // QDialog::close ends in reject(), so F6 passes through the same unsaved-document questions as
    // the window's close button.
    addShortcut(this, Qt::Key_F6, [this] { close(); });
    addShortcut(this, Qt::Key_F8, onTab(&SplitBundleTab::showPrintMenu));
    resize(820, 600);
}

SplitBundleWindow::~SplitBundleWindow() = default;

void SplitBundleWindow::buildHistory()
{
    Database &db = m_context.db();
    StockHistoryPage::Source source;
    // The lambdas hold a reference to the database, so the Context must outlive the history page.
    source.documents = [&db](int kind, const StockHistoryFilter &f) {
        return SplitBundleHistory::documents(db, kindAt(kind), f);
    };
    source.lines = [&db](int kind, const QString &number) { return SplitBundleHistory::lines(db, kindAt(kind), number); };
    m_history = new StockHistoryPage(m_context, HistoryNames,
                                     {historyKind(SplitBundleKind::Split), historyKind(SplitBundleKind::Bundle)},
                                     std::move(source), m_tabs);
    m_history->setObjectName(QStringLiteral("TabSheet3"));
    m_tabs->addTab(m_history, QStringLiteral("拆分/捆绑查询"));
}

void SplitBundleWindow::prepare()
{
    m_split->prepare();
    m_bundle->prepare();
    // The history: this month up to today, splits.
    const QDate today = QDate::currentDate();
    // The period runs from the first of the current month to today; on the 15th of a month that is
    // the 1st to the 15th.
    m_history->setPeriod(QDate(today.year(), today.month(), 1), today);
    m_history->setKind(0);
    m_history->setPeriodCaption(QStringLiteral("拆分时间："));
    m_tabs->setCurrentWidget(m_split);
}

SplitBundleTab *SplitBundleWindow::currentTab() const { return qobject_cast<SplitBundleTab *>(m_tabs->currentWidget()); }

void SplitBundleWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
}

bool SplitBundleWindow::askToClose(SplitBundleTab *tab, const QString &question)
{
    // A tab without pending lines has nothing to lose, so it closes without a question.
    if (tab->lineCount() == 0)
        return true;
    m_tabs->setCurrentWidget(tab);
    switch (Messages::closeQuestion(this, question)) {
    case QMessageBox::Yes: {
        // Closed only when saved: a save refused or broken off keeps the
        // window with its lines, and nothing more is asked.
        QWidget *field = nullptr;
        // The field to correct is not used here, because the window stays open on the tab already
        // shown and the operator corrects it there.
        return tab->runSave(&field) == SplitBundleTab::SaveOutcome::Saved;
    }
    case QMessageBox::No:
        return tab->discard();
    default:
        return false;
    }
}

void SplitBundleWindow::reject()
{
    // The lines are read again first so each question rests on the lines stored now, not on what
    // the tabs held before.
    m_split->reloadLines();
    m_bundle->reloadLines();
    // Returning without QDialog::reject keeps the dialog open; if the split keeps it open, the
    // bundle is not asked about.
    if (!askToClose(m_split, QStringLiteral("当前拆分单还未保存是否保存?")))
        return;
    if (!askToClose(m_bundle, QStringLiteral("当前捆绑单还未保存是否保存?")))
        return;
    QDialog::reject();
}

} // namespace lcjxc
