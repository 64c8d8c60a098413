/*
 * Builds the stock alarm window: an upper grid of the goods StockAlarm::goods returns and, below a
 * period row, a grid of the current goods' trade lines from StockMovements::tradeLines. prepare()
 * fills the upper grid and empties the lower one; a click on a row, the release of an up or down
 * arrow in the upper grid, or "查询" reloads the lower grid for the current row and period. The
 * current row's trimmed id also drives modifying the goods through GoodsDialog and adding it to
 * the purchase or return reference list, and print() previews the upper grid.
 */
#include "stockalarmwindow.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/querymodel.h"
#include "app/common/windowparts.h"
#include "app/masterdata/goodsdialog.h"
#include "app/purchase/openers.h"
#include "app/reports/reportfields.h"
#include "app/common/reportlistprint.h"
#include "app/reports/reporttoolbar.h"
#include "engine/reports/stockalarm.h"
#include "engine/reports/stockmovements.h"
#include "engine/shell/context.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

} // namespace

StockAlarmWindow::StockAlarmWindow(Context &context, QWidget *parent)
    : ReportWindow(context, QStringLiteral("库存报警查询"), parent)
{
    setObjectName(QStringLiteral("Fkcbj"));
    resize(760, 540);
    QToolButton *modify = toolBar()->addButton("SpeedButton1", QStringLiteral("修改商品"), QStyle::SP_FileDialogDetailedView);
    QToolButton *purchase = toolBar()->addButton("SpeedButton2", QStringLiteral("进货参考"), QStyle::SP_ArrowDown);
    QToolButton *returns = toolBar()->addButton("SpeedButton3", QStringLiteral("退货参考"), QStyle::SP_ArrowUp);
    QToolButton *print = toolBar()->addButton("SpeedButton4", QStringLiteral("打印"), QStyle::SP_FileDialogContentsView);
    QToolButton *leave = toolBar()->addButton("SpeedButton5", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);

    m_alarmGrid = new DataGrid(this);
    m_alarmGrid->setObjectName(QStringLiteral("dxDBGrid1"));
    // Only the name column counts rows; the stock columns are formatted as quantities without a
    // total.
    m_alarmGrid->setColumns({
        GridColumn("id", "商品编号"),
        GridColumn("spmc", "商品名称", 140).count(QStringLiteral("商品合计：#")),
        GridColumn("dw", "单位", 50),
        GridColumn("ggxh", "规格型号"),
        GridColumn("ys", "颜色", 50),
        GridColumn("kc", "当前库存").quantity(),
        GridColumn("zdkc", "最低库存").quantity(),
    });
    m_alarm = new QueryModel(this);
    m_alarmGrid->setModel(m_alarm);
    // The two actions are wired to addToReference() further down.
    m_menu = new QMenu(this);
    QAction *addPurchase = m_menu->addAction(QStringLiteral("添加到进货参考中"));
    addPurchase->setObjectName(QStringLiteral("N1"));
    QAction *addReturn = m_menu->addAction(QStringLiteral("添加到退货参考中"));
    addReturn->setObjectName(QStringLiteral("N2"));
    m_alarmGrid->setContextMenu(m_menu);
    body()->addWidget(m_alarmGrid, 1);

    auto *row = new QHBoxLayout;
    m_period = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker1", "DateTimePicker2", this);
    row->addWidget(m_period);
    QPushButton *run = addPushButton(this, row, "Button1", QStringLiteral("查询"));
    row->addSpacing(20);
    row->addWidget(new QLabel(QStringLiteral("进货销售明细："), this));
    m_goodsName = new QLabel(this);
    m_goodsName->setObjectName(QStringLiteral("Label3"));
    m_goodsName->setStyleSheet(QStringLiteral("color: red;"));
    row->addWidget(m_goodsName);
    row->addStretch(1);
    body()->addLayout(row);

    m_movementGrid = new DataGrid(this);
    m_movementGrid->setObjectName(QStringLiteral("dxDBGrid2"));
    m_movementGrid->setColumns({
        GridColumn("rq", "日期"),
        GridColumn("id", "单据号", 110).count(QStringLiteral("单据合计：#")),
        GridColumn("sm", "说明"),
        GridColumn("gk", "供货商/客户", 100),
        GridColumn("js", "入库数", 60).quantity().sum(),
        GridColumn("cs", "出库数", 60).quantity().sum(),
        GridColumn("ckmc", "仓库"),
        GridColumn("ygmc", "经办人", 60),
        GridColumn("czy", "操作员", 60),
    });
    m_movements = new QueryModel(this);
    m_movementGrid->setModel(m_movements);
    body()->addWidget(m_movementGrid, 1);

    m_period->routeEnter(enter(), run);
    connect(run, &QPushButton::clicked, this, &StockAlarmWindow::queryMovements);
    // A click on a row reloads the lower grid for that row; the filter installed next covers
    // moving by keys.
    connect(m_alarmGrid->view(), &QTableView::clicked, this, &StockAlarmWindow::queryMovements);
    m_alarmGrid->view()->installEventFilter(this);
    // A double click on a goods opens the same modify dialog as the toolbar button.
    connect(m_alarmGrid, &DataGrid::doubleClicked, this, &StockAlarmWindow::modifyGoods);
    connect(modify, &QToolButton::clicked, this, &StockAlarmWindow::modifyGoods);
    connect(addPurchase, &QAction::triggered, this, [this] { addToReference(ReferenceList::Purchase); });
    connect(addReturn, &QAction::triggered, this, [this] { addToReference(ReferenceList::Return); });
    connect(purchase, &QToolButton::clicked, this,
            [this] { openPurchaseReference(this, this->context(), ReferenceList::Purchase); });
    connect(returns, &QToolButton::clicked, this,
            [this] { openPurchaseReference(this, this->context(), ReferenceList::Return); });
    connect(print, &QToolButton::clicked, this, &StockAlarmWindow::print);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    centreOnScreen(this);
}

bool StockAlarmWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Releasing an up or down arrow in the alarm list shows the row reached.
    if (watched == m_alarmGrid->view() && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only the up and down arrows refresh the lower grid; other keys that move the current row
        // do not.
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            queryMovements();
    }
    // The event always goes on to the base class, so the grid still handles the key itself.
    return ReportWindow::eventFilter(watched, event);
}

void StockAlarmWindow::prepare()
{
    Database &db = context().db();
    // Loading the alarm list empties the lower grid too, since its lines belonged to a row of the
    // earlier list.
    m_alarm->load([&db] { return StockAlarm::goods(db); });
    m_movements->clear();
}

QString StockAlarmWindow::currentGoods() const
{
    const int row = m_alarmGrid->currentSourceRow();
    // The id is trimmed before use; an empty result means no current row, which the callers take
    // as nothing to do.
    return row < 0 ? QString() : m_alarm->text(row, QStringLiteral("id")).trimmed();
}

void StockAlarmWindow::queryMovements()
{
    // Both the lines and the name label are cleared first, so with no current row the lower part
    // stays empty instead of showing the previous goods.
    m_movements->clear();
    m_goodsName->clear();
    const int row = m_alarmGrid->currentSourceRow();
    if (row < 0)
        return;
    BusyCursor busy;
    Database &db = context().db();
    const QString goods = m_alarm->text(row, QStringLiteral("id")).trimmed();
    const ListPeriod period = m_period->period();
    // The goods id and period are captured by value, the database by reference, for the model's
    // load call.
    m_movements->load([&db, goods, period] { return StockMovements::tradeLines(db, goods, period); });
    m_goodsName->setText(m_alarm->text(row, QStringLiteral("spmc")));
}

void StockAlarmWindow::modifyGoods()
{
    const QString goods = currentGoods();
    if (goods.isEmpty())
        return;
    GoodsDialog dialog(context(), this);
    // The dialog is shown only when prepareModify() accepts the goods.
    if (dialog.prepareModify(goods, GoodsDialog::Caller::StockAlarm))
        dialog.exec();
}

void StockAlarmWindow::addToReference(ReferenceList list)
{
    const QString goods = currentGoods();
    if (!goods.isEmpty())
        openReferenceQuantity(this, context(), goods, list);
}

void StockAlarmWindow::print()
{
    ReportListPrint p{.templateName = QStringLiteral("kcbj"),
                      .title = QStringLiteral("库存报警商品"),
                      .period = m_period->period(),
                      .variables = {},
                      .options = {.design = false}};
    // The print date goes to the template as "dysj" in yyyy-MM-dd form, beside the period and the
    // alarm grid's rows.
    p.variables.insert(QStringLiteral("dysj"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    p.preview(this, context().folder(), *m_alarmGrid);
}

} // namespace lcjxc
