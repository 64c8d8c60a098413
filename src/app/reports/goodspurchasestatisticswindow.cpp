/*
 * Lists purchase lines in one grid backed by a PagedQueryModel, under a row with a period, a goods
 * text and 统计. Every read goes through load(), which builds PurchaseStatistics::goodsLines from a
 * GoodsPurchaseFilter inside queryOrTell. statistics() wraps load() in runQuery so that an empty
 * result shows the condition box, while showPeriod and applyFilter call it directly under a busy
 * cursor. The 查找 dialog supplies supplier, warehouse, handler and kind, which are combined with
 * the window's period and an emptied goods text. 打印 previews the grid with the spcgtj template,
 * and 查看单据 reprints the document numbered on the current line.
 */
#include "goodspurchasestatisticswindow.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/windowparts.h"
#include "app/reports/purchasefilterdialog.h"
#include "app/reports/reportfields.h"
#include "app/common/reportlistprint.h"
#include "app/reports/reporttoolbar.h"
#include "engine/shell/context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

} // namespace

GoodsPurchaseStatisticsWindow::GoodsPurchaseStatisticsWindow(Context &context, QWidget *parent)
    : ReportWindow(context, QStringLiteral("商品采购统计"), parent)
{
    setObjectName(QStringLiteral("Fspcgtj"));
    resize(796, 529);

    QToolButton *find = toolBar()->addButton("SpeedButton1", QStringLiteral("查找"), QStyle::SP_FileDialogDetailedView);
    QToolButton *view = toolBar()->addButton("SpeedButton2", QStringLiteral("查看单据"), QStyle::SP_FileDialogContentsView);
    QToolButton *printButton = toolBar()->addButton("SpeedButton3", QStringLiteral("打印"), QStyle::SP_DialogSaveButton);
    QToolButton *leave = toolBar()->addButton("SpeedButton4", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);

    auto *row = new QHBoxLayout;
    m_period = new ReportPeriod(QStringLiteral("采购时间："), "DateTimePicker1", "DateTimePicker2", this);
    row->addWidget(m_period);
    row->addWidget(new QLabel(QStringLiteral("商品名称或编号："), this));
    m_goods = new QLineEdit(this);
    m_goods->setObjectName(QStringLiteral("Edit1"));
    m_goods->setToolTip(QStringLiteral("商品名称、编号、简码"));
    row->addWidget(m_goods, 1);
    m_run = addPushButton(this, row, "Button1", QStringLiteral("统计"));
    body()->addLayout(row);

    m_lines = new PagedQueryModel(this);
    // A page the model fails to read reports its message here, shown as an info box.
    connect(m_lines, &PagedQueryModel::pageFailed, this, [this](const QString &message) { Messages::info(this, message); });
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_grid->setColumns({GridColumn("djh", "单号", 110).count(QStringLiteral("记录数：#")), GridColumn("rq", "日期"),
                        GridColumn("ghsmc", "供货商", 100), GridColumn("spmc", "商品名称", 120), GridColumn("ckmc", "仓库"),
                        GridColumn("dw", "单位", 50), GridColumn("dj", "单价").currency(),
                        GridColumn("sl", "数量", 60).quantity().sum(), GridColumn("zje", "总金额").currency().sum(),
                        GridColumn("ggxh", "规格"), GridColumn("ys", "颜色", 50), GridColumn("ygmc", "经办人", 60)});
    m_grid->setModel(m_lines);
    m_grid->view()->setToolTip(QStringLiteral("数量或金额为：\r正表示进货，\r负表示退货！"));
    // Rows are coloured by the sign of sl, matching the tooltip: a positive value is a receipt and
    // a negative one a return.
    colorRowsBySign(m_grid, [this](int row) { return m_lines->money(row, QStringLiteral("sl")); });
    body()->addWidget(m_grid, 1);

    // Enter in the period is routed to the goods text, and Enter there runs statistics().
    m_period->routeEnter(enter(), m_goods);
    enter()->setAction(m_goods, [this] { statistics(); });
    connect(m_run, &QPushButton::clicked, this, &GoodsPurchaseStatisticsWindow::statistics);
    connect(find, &QToolButton::clicked, this, &GoodsPurchaseStatisticsWindow::openFilter);
    connect(view, &QToolButton::clicked, this, &GoodsPurchaseStatisticsWindow::viewDocument);
    // A double click that reports row -1 opens nothing.
    connect(m_grid, &DataGrid::doubleClicked, this, [this](int row) {
        if (row >= 0)
            viewDocument();
    });
    connect(printButton, &QToolButton::clicked, this, &GoodsPurchaseStatisticsWindow::print);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    centreOnScreen(this);
}

// Returns queryOrTell's result, so a failed query reads as false. statistics() uses this to tell a
// failure apart from a successful empty list.
bool GoodsPurchaseStatisticsWindow::load(const GoodsPurchaseFilter &filter)
{
    Database &db = context().db();
    return queryOrTell(this, [&] { m_lines->load(db, PurchaseStatistics::goodsLines(db, filter)); });
}

void GoodsPurchaseStatisticsWindow::statistics()
{
    GoodsPurchaseFilter filter;
    filter.period = m_period->period();
    filter.goodsText = m_goods->text();
    // run is true only when the query succeeded and gave at least one row. Otherwise runQuery gets
    // the period line and the goods text from conditions for its box.
    runQuery({.run = [&] { return load(filter) && m_lines->rowCount() > 0; },
              .conditions = [&] { return QStringList{m_period->conditionLine(), QStringLiteral("商品名称或编号：") + m_goods->text()}; },
              .goodsText = m_goods});
}

// Opens on every goods of the period: the goods text is cleared and the result of load() is not
// checked, so no empty-result box follows.
void GoodsPurchaseStatisticsWindow::showPeriod(const ListPeriod &period)
{
    m_period->setPeriod(period);
    m_goods->clear();
    GoodsPurchaseFilter filter;
    filter.period = period;
    BusyCursor busy;
    load(filter);
}

void GoodsPurchaseStatisticsWindow::openFilter()
{
    // The dialog is built inside this block so the busy cursor covers only its construction and is
    // gone before the modal exec.
    std::optional<GoodsPurchaseFilterDialog> dialog;
    {
        BusyCursor busy;
        dialog.emplace(context(), this);
    }
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The dialog gives neither period nor goods text; applyFilter supplies the window's period and
    // empties the goods text.
    GoodsPurchaseFilter filter;
    filter.supplierText = dialog->supplierText();
    filter.warehouse = dialog->warehouse();
    filter.handler = dialog->handler();
    filter.kind = dialog->kind();
    applyFilter(filter);
}

void GoodsPurchaseStatisticsWindow::applyFilter(const GoodsPurchaseFilter &filter)
{
    // Works on a copy so the caller's filter is left untouched. Both the filter's goods text and
    // the field are emptied, so the window shows the conditions actually queried.
    GoodsPurchaseFilter f = filter;
    f.period = m_period->period();
    f.goodsText.clear();
    m_goods->clear();
    BusyCursor busy;
    load(f);
}

void GoodsPurchaseStatisticsWindow::print()
{
    // An empty list opens no preview.
    if (m_lines->rowCount() == 0)
        return;
    ReportListPrint listPrint{.templateName = QStringLiteral("spcgtj"),
                              .title = QStringLiteral("商品采购统计"),
                              .period = m_period->period(),
                              .variables = {},
                              .options = {}};
    listPrint.preview(this, context().folder(), *m_grid);
}

std::optional<report::Report> GoodsPurchaseStatisticsWindow::documentPrintout() const
{
    // The grid's current row is consulted only while the model has rows; otherwise the row is -1
    // and there is no printout.
    const int row = m_lines->rowCount() > 0 ? m_grid->currentSourceRow() : -1;
    if (row < 0)
        return std::nullopt;
    const QString number = m_lines->text(row, QStringLiteral("djh")).trimmed();
    // Numbers that goodsLinePrintable rejects give no printout. The reprint form is built from the
    // line's supplier name in ghsmc.
    if (!PurchaseStatistics::goodsLinePrintable(number))
        return std::nullopt;
    return DocumentReprint::build(context().db(), context().folder(), number,
                                  PurchaseStatistics::goodsLineReprintForm(m_lines->text(row, QStringLiteral("ghsmc"))));
}

void GoodsPurchaseStatisticsWindow::viewDocument()
{
    // Same test as documentPrintout, so no preview window opens with nothing in it.
    if (m_lines->rowCount() == 0 || m_grid->currentSourceRow() < 0)
        return;
    ReportPreview::previewBuilt(this, [this] { return documentPrintout(); });
}

} // namespace lcjxc
