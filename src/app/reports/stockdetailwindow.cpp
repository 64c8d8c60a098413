/*
 * Builds the 库存明细表 window for one goods: prepare() takes the goods, the period and the warehouse
 * from the opener and then runs query(). query() fills the sales total and profit labels and loads
 * every kind of movement; a "单据过滤" entry reloads the grid with one kind only, through showKind().
 * load() reads the period and warehouse fields as they stand on each call, while the goods id
 * stays fixed in m_goodsId. "查看单据" and a double click rebuild the printout of the current row's
 * document from its number.
 */
#include "stockdetailwindow.h"

#include "app/common/captionlabels.h"
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/windowparts.h"
#include "app/reports/reportfields.h"
#include "app/reports/reporttoolbar.h"
#include "engine/documents/numbering.h"
#include "engine/reports/documentreprint.h"
#include "engine/sales/lendingquery.h"
#include "engine/shell/context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// A figure as the sales labels write it: the general number format and "元".
QString yuan(Money value) { return value.toPlain() + QStringLiteral("元"); }

} // namespace

StockDetailWindow::StockDetailWindow(Context &context, QWidget *parent)
    : ReportWindow(context, QStringLiteral("库存明细表"), parent)
{
    setObjectName(QStringLiteral("Fkcmx"));
    resize(800, 520);
    QToolButton *filter = toolBar()->addButton("SpeedButton1", QStringLiteral("单据过滤"), QStyle::SP_FileDialogListView);
    QToolButton *view = toolBar()->addButton("SpeedButton2", QStringLiteral("查看单据"), QStyle::SP_FileDialogContentsView);
    QToolButton *leave = toolBar()->addButton("SpeedButton3", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    m_kinds = new QMenu(this);
    m_kinds->setObjectName(QStringLiteral("PopupMenu1"));
    // Each menu entry is paired with the kind it filters on.
    const std::pair<const char *, StockDetailKinds> entries[] = {
        {"采购进货单", StockDetailKinds::PurchaseReceipt}, {"采购退货单", StockDetailKinds::PurchaseReturn},
        {"商品销售单", StockDetailKinds::Sale},            {"销售退货单", StockDetailKinds::CustomerReturn},
        {"库存调拨单", StockDetailKinds::Transfer},        {"商品报损单", StockDetailKinds::Loss},
        {"商品报溢单", StockDetailKinds::Surplus},         {"商品拆分单", StockDetailKinds::Split},
        {"商品捆绑单", StockDetailKinds::Bundle},          {"所有单据", StockDetailKinds::All},
    };
    for (const auto &[text, kinds] : entries) {
        QAction *a = m_kinds->addAction(QString::fromUtf8(text));
        // "所有单据" goes through query(), so the sales labels and the empty-result box are refreshed
        // too; every other entry only reloads the grid.
        connect(a, &QAction::triggered, this, [this, kinds] {
            if (kinds == StockDetailKinds::All)
                query();
            else
                showKind(kinds);
        });
    }
    // The point (0, button height) is the button's bottom-left corner, so the menu opens just
    // under "单据过滤".
    connect(filter, &QToolButton::clicked, this,
            [this, filter] { m_kinds->popup(filter->mapToGlobal(QPoint(0, filter->height()))); });

    auto *goodsRow = new QHBoxLayout;
    goodsRow->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    m_goodsName = redLabel(this, "Label8");
    goodsRow->addWidget(m_goodsName);
    goodsRow->addSpacing(20);
    goodsRow->addWidget(new QLabel(QStringLiteral("销售总额："), this));
    // Both figures read "0元" until the first query fills them.
    m_salesTotal = redLabel(this, "Label10", QStringLiteral("0元"));
    goodsRow->addWidget(m_salesTotal);
    goodsRow->addSpacing(20);
    goodsRow->addWidget(new QLabel(QStringLiteral("销售利润："), this));
    m_salesProfit = redLabel(this, "Label12", QStringLiteral("0元"));
    goodsRow->addWidget(m_salesProfit);
    goodsRow->addStretch(1);
    body()->addLayout(goodsRow);

    auto *row = new QHBoxLayout;
    m_period = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker1", "DateTimePicker2", this);
    row->addWidget(m_period);
    row->addWidget(new QLabel(QStringLiteral("所在仓库："), this));
    m_warehouse = new ChoiceField(ChoiceField::List, this);
    m_warehouse->setObjectName(QStringLiteral("ComboBox1"));
    row->addWidget(m_warehouse);
    QPushButton *run = addPushButton(this, row, "Button1", QStringLiteral("查询"));
    row->addStretch(1);
    body()->addLayout(row);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    // documentPrintout() reads the document number from the "id" column, so that field name must
    // stay as it is.
    m_grid->setColumns({
        GridColumn("rq", "日期"),
        GridColumn("id", "单据号", 110).count(QStringLiteral("单据合计：#")),
        GridColumn("sm", "说明", 140),
        GridColumn("gk", "供货商/客户", 100),
        GridColumn("js", "入库数", 60).quantity().sum(),
        GridColumn("cs", "出库数", 60).quantity().sum(),
        GridColumn("dj", "单价").currency(),
        GridColumn("zje", "总金额").currency(),
        GridColumn("ckmc", "仓库"),
        GridColumn("ygmc", "经办人", 60),
        GridColumn("czy", "操作员", 60),
    });
    m_model = new QueryModel(this);
    m_grid->setModel(m_model);
    body()->addWidget(m_grid, 1);

    // Neither F2 nor Enter runs anything here.
    enter()->setEnabled(false);
    connect(run, &QPushButton::clicked, this, &StockDetailWindow::query);
    connect(view, &QToolButton::clicked, this, &StockDetailWindow::viewDocument);
    // A negative row means no data row was hit, and then nothing opens.
    connect(m_grid, &DataGrid::doubleClicked, this, [this](int row) {
        if (row >= 0)
            viewDocument();
    });
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    centreOnScreen(this);
}

void StockDetailWindow::prepare(const QString &goodsId, const QString &goodsName, const ListPeriod &period,
                                const QString &warehouse, bool movementPage)
{
    // The id is trimmed because it is passed as it stands to every query.
    m_goodsId = goodsId.trimmed();
    m_goodsName->setText(goodsName.trimmed());
    m_period->setPeriod(period);
    ReportChoices::fillWarehouses(m_warehouse, context().db());
    // The stock query's warehouse: a name ("所有仓库" carries no condition).
    if (warehouse != QStringLiteral("所有仓库"))
        m_warehouse->setCurrent(warehouse, warehouse);
    // The movement page changes only the caption; the query is the same.
    if (movementPage)
        setWindowTitle(QStringLiteral("商品明细表"));
    // The query runs on opening, so the labels and the grid are filled at once.
    query();
}

void StockDetailWindow::load(StockDetailKinds kinds)
{
    // The goods, the period and the warehouse are copied into the loader, so it works from the
    // values taken now; only the database is held by reference.
    Database &db = context().db();
    const QString goods = m_goodsId;
    const ListPeriod period = m_period->period();
    const std::optional<QString> warehouse = ReportChoices::chosen(m_warehouse);
    m_model->load([&db, goods, period, warehouse, kinds] {
        return StockMovements::detail(db, goods, period, warehouse, kinds);
    });
}

void StockDetailWindow::query()
{
    runQuery({.run =
                  [this] {
                      // The sales figures use the goods and the period only, so they do not change
                      // with the warehouse choice.
                      const StockMovements::SalesTotal s = StockMovements::goodsSales(context().db(), m_goodsId, m_period->period());
                      m_salesTotal->setText(yuan(s.amount));
                      m_salesProfit->setText(yuan(s.profit));
                      load(StockDetailKinds::All);
                      return m_model->rowCount() > 0;
                  },
              .conditions =
                  [this] {
                      return QStringList{m_period->conditionLine(), QStringLiteral("所在仓库：") + m_warehouse->text(),
                                         QStringLiteral("商品名称：") + m_goodsName->text()};
                  }});
}

void StockDetailWindow::showKind(StockDetailKinds kinds)
{
    // queryOrTell reports a failed load; the grid is left alone then.
    if (!queryOrTell(this, [&] { load(kinds); }))
        return;
    m_grid->view()->setFocus(Qt::OtherFocusReason);
    // sourceRowAt(0) maps the top visible row to its model row, so after sorting the row selected
    // is the one shown first.
    if (m_grid->rowCount() > 0)
        m_grid->selectSourceRow(m_grid->sourceRowAt(0));
}

std::optional<report::Report> StockDetailWindow::documentPrintout() const
{
    // A negative row means there is no current row, and then there is nothing to print.
    const int row = m_grid->currentSourceRow();
    if (row < 0)
        return std::nullopt;
    const QString number = m_model->text(row, QStringLiteral("id")).trimmed();
    // A lending prints as its own window prints it; a return of lent goods
    // has no printout.
    if (DocumentNumbering::hasLendingForm(number))
        return LendingPrint::build(context().db(), context().folder(), number);
    if (DocumentNumbering::kindOf(number) == NumberKind::HH)
        return std::nullopt;
    // Every number that is neither a lending nor HH is printed again through the general reprint.
    return DocumentReprint::build(context().db(), context().folder(), number);
}

void StockDetailWindow::viewDocument()
{
    if (m_grid->currentSourceRow() < 0)
        return;
    // The printout is built by the preview call itself; an empty optional, as for HH, means no
    // preview.
    ReportPreview::previewBuilt(this, [this] { return documentPrintout(); });
}

} // namespace lcjxc
