/*
 * Shows one warehouse's stocktaking result in a dialog with three tabs: all counted goods with
 * their difference to the stock, only the counts that differ, and the goods not yet counted. The
 * counted tab is filled by load(), which also keeps the differences in m_rows. The other two tabs
 * are read again from the database each time they are selected. Printing uses the grid of the tab
 * shown. Correcting the stock applies m_rows, so load() must run before a correction has anything
 * to apply, and the counted list is read again after it.
 */
#include "gainlossview.h"

#include "app/common/busycursor.h"
#include "app/common/captionlabels.h"
#include "app/common/datagrid.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/windowparts.h"
#include "engine/inventory/stockcorrection.h"
#include "engine/session/rights.h"
#include "engine/shell/context.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Field names of the difference models. differenceRows fills each row in this same order, so the
// two must change together.
const QStringList DifferenceFields{"id", "spid", "spmc", "sl", "pdsl", "cl", "cbj", "ce"};

// Turns each count difference into one model row, taking the values as the engine reported them;
// nothing is recomputed here.
QList<QVariantList> differenceRows(const QList<CountDifference> &rows)
{
    QList<QVariantList> out;
    out.reserve(rows.size());
    for (const CountDifference &d : rows)
        out << QVariantList{d.id, d.goodsId, d.goodsName, d.stock, d.counted, d.difference, d.cost, d.value};
    return out;
}

// A list of counts with their differences; losses on their own colour.
DataGrid *differenceGrid(QWidget *parent, const char *name, QueryModel *model, bool withCost)
{
    auto *grid = new DataGrid(parent);
    grid->setObjectName(QLatin1String(name));
    // The stock, counted and difference quantity columns sum into the footer, while the name
    // column counts the rows.
    QList<GridColumn> columns{
        GridColumn("spid", "商品编号", 90),
        GridColumn("spmc", "商品名称", 140).count("品种合计：#"),
        GridColumn("sl", "库存数量", 80).quantity().sum(),
        GridColumn("pdsl", "盘点数量", 80).quantity().sum(),
        GridColumn("cl", "盈亏数量", 80).quantity().sum(),
    };
    // Only the counted tab shows the cost price column. Both tabs still carry all eight model
    // fields, so cbj is there even when hidden from view.
    if (withCost)
        columns << GridColumn("cbj", "成本价", 90).currency();
    columns << GridColumn("ce", "盈亏金额", 100).currency().sum();
    grid->setColumns(columns);
    grid->setModel(model);
    // A negative cl marks a loss and takes the first colour. Zero and surplus rows share the
    // second.
    grid->setRowColorizer([model](int row) {
        return model->money(row, QStringLiteral("cl")).isNegative() ? QColor(211, 232, 207) : QColor(201, 208, 232);
    });
    return grid;
}

} // namespace

// Adds caption and value labels in pairs, with a gap after the warehouse. It returns the four
// value labels for setFigures to fill.
CountFigureLabels addCountFigures(QWidget *owner, QBoxLayout *row)
{
    CountFigureLabels labels;
    row->addWidget(namedLabel(owner, "Label1", QStringLiteral("盘点仓库：")));
    row->addWidget(labels.warehouse = namedLabel(owner, "Label2"));
    row->addSpacing(16);
    row->addWidget(namedLabel(owner, "Label3", QStringLiteral("商品总数：")));
    row->addWidget(labels.total = namedLabel(owner, "Label4"));
    row->addWidget(namedLabel(owner, "Label5", QStringLiteral("已盘点数：")));
    row->addWidget(labels.counted = namedLabel(owner, "Label6"));
    row->addWidget(namedLabel(owner, "Label7", QStringLiteral("未盘点数：")));
    row->addWidget(labels.uncounted = namedLabel(owner, "Label8"));
    return labels;
}

// Quantities are shown but not summed here; only the name column counts the goods.
QList<GridColumn> uncountedColumns()
{
    return {
        GridColumn("id", "商品编号", 90),
        GridColumn("spmc", "商品名称", 140).count("品种合计：#"),
        GridColumn("sl", "库存数量", 80).quantity(),
        GridColumn("dw", "单位", 50),
        GridColumn("ggxh", "规格型号", 80),
        GridColumn("ys", "颜色", 50),
        GridColumn("sccs", "生产厂商", 100),
        GridColumn("bz", "备注", 100),
        GridColumn("ckmc", "所在仓库", 90),
    };
}

GainLossView::GainLossView(Context &context, int warehouse, const QString &warehouseText, QWidget *parent)
    : QDialog(parent), m_context(context), m_warehouse(warehouse), m_warehouseText(warehouseText)
{
    setObjectName(QStringLiteral("Fpypk"));
    setWindowTitle(caption());
    buildWindow();
    resize(860, 560);
}

QString GainLossView::caption() const { return QStringLiteral("盘盈盘亏信息(") + m_warehouseText + u')'; }

void GainLossView::buildWindow()
{
    auto *header = new QHBoxLayout;
    m_figures = addCountFigures(this, header);
    header->addStretch();
    QToolButton *print = addToolButton(this, header, "SpeedButton1", QStringLiteral("打印"));
    QToolButton *leave = addToolButton(this, header, "SpeedButton2", QStringLiteral("退出"));
    QToolButton *correct = addToolButton(this, header, "SpeedButton3", QStringLiteral("修正库存"));

    // The counted and difference models get their fields with no rows, so their grids have columns
    // before anything is read.
    m_counted = new QueryModel(this);
    m_counted->setRows(DifferenceFields, {});
    m_differences = new QueryModel(this);
    m_differences->setRows(DifferenceFields, {});
    m_uncounted = new QueryModel(this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    auto *countedTab = new QWidget;
    countedTab->setObjectName(QStringLiteral("TabSheet1"));
    m_countedGrid = differenceGrid(countedTab, "dxDBGrid1", m_counted, true);
    // The context menu repeats the header's correct and print commands, and is attached to the
    // counted grid only.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *correctAction = menu->addAction(QStringLiteral("修正库存"));
    correctAction->setObjectName(QStringLiteral("N1"));
    QAction *printAction = menu->addAction(QStringLiteral("打印"));
    printAction->setObjectName(QStringLiteral("N2"));
    m_countedGrid->setContextMenu(menu);
    auto *hint = namedLabel(countedTab, "Label9", QStringLiteral("正数为盘盈负数为盘亏"));
    auto *countedLayout = new QVBoxLayout(countedTab);
    countedLayout->addWidget(m_countedGrid, 1);
    countedLayout->addWidget(hint);
    m_tabs->addTab(countedTab, QStringLiteral("已盘商品列表"));

    auto *differenceTab = new QWidget;
    differenceTab->setObjectName(QStringLiteral("TabSheet2"));
    m_differenceGrid = differenceGrid(differenceTab, "dxDBGrid2", m_differences, false);
    auto *differenceLayout = new QVBoxLayout(differenceTab);
    differenceLayout->addWidget(m_differenceGrid, 1);
    differenceLayout->addWidget(namedLabel(differenceTab, "Label10", QStringLiteral("正数为盘盈负数为盘亏")));
    m_tabs->addTab(differenceTab, QStringLiteral("数量误差商品列表"));

    auto *uncountedTab = new QWidget;
    uncountedTab->setObjectName(QStringLiteral("TabSheet3"));
    m_uncountedGrid = new DataGrid(uncountedTab);
    m_uncountedGrid->setObjectName(QStringLiteral("dxDBGrid3"));
    m_uncountedGrid->setColumns(uncountedColumns());
    m_uncountedGrid->setModel(m_uncounted);
    auto *uncountedLayout = new QVBoxLayout(uncountedTab);
    uncountedLayout->addWidget(m_uncountedGrid, 1);
    m_tabs->addTab(uncountedTab, QStringLiteral("未盘商品列表"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(m_tabs, 1);

    connect(print, &QToolButton::clicked, this, &GainLossView::print);
    connect(printAction, &QAction::triggered, this, &GainLossView::print);
    connect(correct, &QToolButton::clicked, this, &GainLossView::correctStock);
    connect(correctAction, &QAction::triggered, this, &GainLossView::correctStock);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    // Only tabs 1 and 2 are re-read when selected; tab 0 keeps what the last load() read. An
    // engine error is shown as a message.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        try {
            if (index == 1)
                loadDifferences();
            else if (index == 2)
                loadUncounted();
        } catch (const EngineError &e) {
            Messages::info(this, e.message());
        }
    });
}

void GainLossView::load()
{
    // m_rows keeps the differences exactly as listed here. correctStock applies these, not a fresh
    // read.
    m_rows = Stocktaking::differences(m_context.db(), m_warehouse);
    m_counted->setRows(DifferenceFields, differenceRows(m_rows));
}

void GainLossView::setFigures(const QString &total, const QString &counted, const QString &uncounted)
{
    m_figures.warehouse->setText(m_warehouseText);
    m_figures.total->setText(total);
    m_figures.counted->setText(counted);
    m_figures.uncounted->setText(uncounted);
}

void GainLossView::loadDifferences()
{
    // This is read with the flag set, for the list of counts that differ; nothing from it is kept
    // for the correction.
    m_differences->setRows(DifferenceFields,
                           differenceRows(Stocktaking::differences(m_context.db(), m_warehouse, true)));
}

void GainLossView::loadUncounted()
{
    Database &db = m_context.db();
    // Covers every goods item of this warehouse that has not been counted, with an empty text and
    // zero as the other filter values.
    const UncountedFilter filter{m_warehouse, QString(), 0};
    m_uncounted->load([&db, filter] { return Stocktaking::uncounted(db, filter); });
}

void GainLossView::print()
{
    const int tab = m_tabs->currentIndex();
    // Tab 0 prints the counted grid, tab 1 the differences, and any other tab the uncounted grid.
    // The title follows the same choice.
    const DataGrid &grid = tab == 0 ? *m_countedGrid : tab == 1 ? *m_differenceGrid : *m_uncountedGrid;
    const QString title = tab == 0   ? QStringLiteral("库存盘点表(全部)")
                          : tab == 1 ? QStringLiteral("库存盘点表(数量误差)")
                                     : QStringLiteral("未盘商品列表");
    ListReport report = ListReport::fromGrid(title, grid);
    // The warehouse text goes on the report as its note.
    report.setNote(QStringLiteral("仓库：") + m_warehouseText);
    report.preview(this);
}

void GainLossView::correctStock()
{
    // Only an administrator may correct the stock; anyone else gets the rights message and nothing
    // changes.
    if (!Rights::isAdmin(m_context.session())) {
        Messages::info(this, Rights::adminOnlyCorrectStock.toString());
        return;
    }
    BusyCursor busy;
    // The title asks the user to wait. Every way out below sets caption() back.
    setWindowTitle(QStringLiteral("正在修正库存请稍等..."));
    try {
        // The differences as listed when the view was opened.
        StockCorrection::correct(m_context.db(), m_context.session(), m_warehouse, m_rows);
    } catch (const EngineError &e) {
        // The busy cursor is released before any message box, so the pointer is normal while the
        // message shows.
        busy.release();
        setWindowTitle(caption());
        Messages::info(this, e.message());
        return;
    }
    busy.release();
    Messages::info(this, QStringLiteral("库存修正完成！"));
    // Clearing the counts is a separate question asked after a finished correction. Declining
    // keeps the counts, and a failure to clear them is only reported.
    if (Messages::question(this, QStringLiteral("是否要清除该仓库的商品盘点信息?"))) {
        try {
            Stocktaking::removeAll(m_context.db(), m_context.session(), m_warehouse);
        } catch (const EngineError &e) {
            Messages::info(this, e.message());
        }
    }
    try {
        // The counted list and m_rows are read again whether or not the counts were cleared.
        load();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    setWindowTitle(caption());
}

} // namespace lcjxc
