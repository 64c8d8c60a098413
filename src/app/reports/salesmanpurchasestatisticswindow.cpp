/*
 * Shows the salesman purchase statistics: a condition row (period, salesman, "统计"), an upper grid
 * of documents and a lower grid of the chosen document's lines. statistics() and the "查找" dialog
 * both build a SalesmanPurchaseFilter and go through load(). load() clears the lines and fills the
 * document model, with m_loading set so row changes during the load do not load lines. A click, a
 * row change or a released arrow key fills the caption labels and line grid through showLines().
 * "查看单据" and a double-click preview a reprint of the current document, and "打印" previews the whole
 * list.
 */
#include "salesmanpurchasestatisticswindow.h"

#include "app/accounts/rowcolors.h"
#include "app/common/captionlabels.h"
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
#include "engine/errors.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Up and Down released in the document list show the lines of the row
// they moved to.
class ArrowRelease : public QObject
{
public:
    ArrowRelease(QObject *parent, std::function<void()> released) : QObject(parent), m_released(std::move(released)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Auto-repeated releases are skipped, so holding an arrow key loads lines once, when
            // the key is finally released.
            if ((key == Qt::Key_Up || key == Qt::Key_Down) && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
                m_released();
        }
        // The event is passed on, so the view still moves its current row.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_released;
};

} // namespace

SalesmanPurchaseStatisticsWindow::SalesmanPurchaseStatisticsWindow(Context &context, QWidget *parent)
    : ReportWindow(context, QStringLiteral("业务员采购统计"), parent)
{
    setObjectName(QStringLiteral("Fywycgtj"));
    resize(796, 529);

    QToolButton *find = toolBar()->addButton("SpeedButton1", QStringLiteral("查找"), QStyle::SP_FileDialogDetailedView);
    QToolButton *view = toolBar()->addButton("SpeedButton2", QStringLiteral("查看单据"), QStyle::SP_FileDialogContentsView);
    QToolButton *printButton = toolBar()->addButton("SpeedButton3", QStringLiteral("打印"), QStyle::SP_DialogSaveButton);
    QToolButton *leave = toolBar()->addButton("SpeedButton4", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);

    auto *row = new QHBoxLayout;
    m_period = new ReportPeriod(QStringLiteral("采购日期："), "DateTimePicker1", "DateTimePicker2", this);
    row->addWidget(m_period);
    row->addWidget(new QLabel(QStringLiteral("业务员名称："), this));
    m_salesman = new QComboBox(this);
    m_salesman->setObjectName(QStringLiteral("ComboBox1"));
    m_salesman->setMinimumWidth(120);
    row->addWidget(m_salesman);
    m_run = addPushButton(this, row, "Button1", QStringLiteral("统计"));
    row->addStretch();
    body()->addLayout(row);
    // If the staff read throws, the list keeps only "所有业务员".
    try {
        SalesmanList::fill(m_salesman, context.db());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }

    m_documents = new PagedQueryModel(this);
    connect(m_documents, &PagedQueryModel::pageFailed, this,
            [this](const QString &message) { Messages::info(this, message); });
    m_documentGrid = new DataGrid(this);
    m_documentGrid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_documentGrid->setColumns({GridColumn("rq", "开单日期").count(QStringLiteral("记录数：#")), GridColumn("jbr", "业务员", 60),
                                GridColumn("lx", "业务类型"), GridColumn("id", "单号", 110),
                                GridColumn("yfje", "应付金额").currency().sum(), GridColumn("sfje", "实付金额").currency().sum(),
                                GridColumn("ck", "仓库"), GridColumn("ghs", "供货商", 100), GridColumn("czy", "操作员", 60),
                                GridColumn("bz", "备注", 120)});
    m_documentGrid->setModel(m_documents);
    m_documentGrid->view()->setToolTip(QStringLiteral("金额为：\r正表示进货，\r负表示退货！"));
    // Rows are coloured from the document number, read as a supplier document.
    m_documentGrid->setRowColorizer(
        [this](int r) { return documentRowColor(PartnerKind::Supplier, m_documents->text(r, QStringLiteral("id"))); });
    body()->addWidget(m_documentGrid, 3);

    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("单据的详细信息："), this));
    m_number = redLabel(this, "Label3");
    m_salesmanName = redLabel(this, "Label4");
    m_supplier = redLabel(this, "Label5");
    for (QLabel *l : {m_number, m_salesmanName, m_supplier})
        caption->addWidget(l);
    caption->addStretch();
    body()->addLayout(caption);

    m_lines = new QueryModel(this);
    m_lineGrid = new DataGrid(this);
    m_lineGrid->setObjectName(QStringLiteral("dxDBGrid2"));
    m_lineGrid->setColumns({GridColumn("spid", "商品编号"), GridColumn("spmc", "商品名称", 140).count(QStringLiteral("品种合计：#")),
                            GridColumn("dw", "单位", 50), GridColumn("dj", "单价").currency(),
                            GridColumn("sl", "数量", 60).quantity().sum(), GridColumn("zje", "总金额").currency().sum(),
                            GridColumn("ggxh", "规格"), GridColumn("ys", "颜色", 50)});
    m_lineGrid->setModel(m_lines);
    body()->addWidget(m_lineGrid, 2);

    // Enter goes from the period to the salesman list, and Enter on the salesman list runs the
    // statistics.
    m_period->routeEnter(enter(), m_salesman);
    enter()->setAction(m_salesman, [this] { statistics(); });
    connect(m_run, &QPushButton::clicked, this, &SalesmanPurchaseStatisticsWindow::statistics);
    // Skipped during load(), when the model resets and the current row moves.
    connect(m_documentGrid, &DataGrid::currentRowChanged, this, [this](int r) {
        if (!m_loading)
            showLines(r);
    });
    // Click and arrow release re-show the lines even when the current row did not change, which
    // currentRowChanged alone would miss.
    connect(m_documentGrid->view(), &QTableView::clicked, this,
            [this] { showLines(m_documentGrid->currentSourceRow()); });
    m_documentGrid->view()->installEventFilter(
        new ArrowRelease(this, [this] { showLines(m_documentGrid->currentSourceRow()); }));
    connect(find, &QToolButton::clicked, this, &SalesmanPurchaseStatisticsWindow::openFilter);
    connect(view, &QToolButton::clicked, this, &SalesmanPurchaseStatisticsWindow::viewDocument);
    // Only a double-click on a row opens the document.
    connect(m_documentGrid, &DataGrid::doubleClicked, this, [this](int r) {
        if (r >= 0)
            viewDocument();
    });
    connect(printButton, &QToolButton::clicked, this, &SalesmanPurchaseStatisticsWindow::print);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    centreOnScreen(this);
}

void SalesmanPurchaseStatisticsWindow::chooseSalesman(const QString &name)
{
    // findText gives -1 for an unknown name, which clears the selection. SalesmanList::chosen then
    // yields an empty name.
    m_salesman->setCurrentIndex(m_salesman->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

bool SalesmanPurchaseStatisticsWindow::load(const SalesmanPurchaseFilter &filter)
{
    clearLines();
    Database &db = context().db();
    // m_loading brackets the load so that showLines() and the row-change handler ignore the rows
    // while they change. read is false when queryOrTell caught a failure.
    m_loading = true;
    const bool read = queryOrTell(this, [&] { m_documents->load(db, PurchaseStatistics::salesmanDocuments(db, filter)); });
    m_loading = false;
    return read;
}

void SalesmanPurchaseStatisticsWindow::clearLines()
{
    m_number->clear();
    m_salesmanName->clear();
    m_supplier->clear();
    m_lines->clear();
}

void SalesmanPurchaseStatisticsWindow::statistics()
{
    SalesmanPurchaseFilter filter;
    filter.period = m_period->period();
    filter.salesman = SalesmanList::chosen(m_salesman);
    // Found only when the read succeeded and gave rows. The captures by reference hold, because
    // runQuery runs both functions before returning. The condition line shows the salesman list's
    // current text, e.g. "业务员名称：所有业务员".
    runQuery({.run = [&] { return load(filter) && m_documents->rowCount() > 0; },
              .conditions = [&] {
                  return QStringList{m_period->conditionLine(), QStringLiteral("业务员名称：") + m_salesman->currentText()};
              },
              .goodsText = nullptr});
}

void SalesmanPurchaseStatisticsWindow::openFilter()
{
    // The dialog is built inside the busy cursor's scope because its constructor reads warehouses
    // and staff. exec() runs after the cursor is restored.
    std::optional<SalesmanPurchaseFilterDialog> dialog;
    {
        BusyCursor busy;
        clearLines();
        dialog.emplace(context(), this);
    }
    // A cancel leaves the document list as it was and the lines cleared.
    if (dialog->exec() != QDialog::Accepted)
        return;
    SalesmanPurchaseFilter filter;
    filter.salesman = dialog->handler();
    filter.supplierText = dialog->supplierText();
    filter.warehouse = dialog->warehouse();
    filter.kind = dialog->kind();
    applyFilter(filter);
    // Both lists hold the same names in the same order.
    m_salesman->setCurrentIndex(dialog->handlerList()->currentIndex());
}

void SalesmanPurchaseStatisticsWindow::applyFilter(const SalesmanPurchaseFilter &filter)
{
    // The period always comes from this window, because the dialog has no dates.
    SalesmanPurchaseFilter f = filter;
    f.period = m_period->period();
    BusyCursor busy;
    // load()'s result is not used here, so an empty result shows no box, unlike statistics().
    load(f);
}

void SalesmanPurchaseStatisticsWindow::showLines(int row)
{
    if (m_loading || row < 0 || m_documents->rowCount() == 0)
        return;
    // The trimmed number is used both for the label and for looking up the lines.
    const QString number = m_documents->text(row, QStringLiteral("id")).trimmed();
    m_number->setText(number);
    m_salesmanName->setText(m_documents->text(row, QStringLiteral("jbr")));
    m_supplier->setText(m_documents->text(row, QStringLiteral("ghs")));
    // For a number without lines, the line grid is emptied instead of queried.
    if (!PurchaseStatistics::hasLines(number)) {
        m_lines->clear();
        return;
    }
    Database &db = context().db();
    // The number is copied into the loader; the database is captured by reference.
    queryOrTell(this, [&] { m_lines->load([&db, number] { return PurchaseStatistics::documentLines(db, number); }); });
}

void SalesmanPurchaseStatisticsWindow::print()
{
    // An empty list prints nothing.
    if (m_documents->rowCount() == 0)
        return;
    ReportListPrint listPrint{.templateName = QStringLiteral("ywycgtj"),
                              .title = QStringLiteral("业务员采购统计"),
                              .period = m_period->period(),
                              .variables = {},
                              .options = {}};
    listPrint.preview(this, context().folder(), *m_documentGrid);
}

std::optional<report::Report> SalesmanPurchaseStatisticsWindow::documentPrintout() const
{
    // -1 when there are no documents, so an empty model is never read.
    const int row = m_documents->rowCount() > 0 ? m_documentGrid->currentSourceRow() : -1;
    if (row < 0)
        return std::nullopt;
    const QString number = m_documents->text(row, QStringLiteral("id")).trimmed();
    // A document that cannot be reprinted gives nullopt.
    if (!PurchaseStatistics::salesmanDocumentPrintable(number))
        return std::nullopt;
    // The reprint form is chosen from the number, the supplier and the row's two amounts.
    const ReprintForm form = PurchaseStatistics::salesmanDocumentReprintForm(
        number, m_documents->text(row, QStringLiteral("ghs")), m_documents->money(row, QStringLiteral("yfje")),
        m_documents->money(row, QStringLiteral("sfje")));
    return DocumentReprint::build(context().db(), context().folder(), number, form);
}

void SalesmanPurchaseStatisticsWindow::viewDocument()
{
    // Same guard as documentPrintout(), so no preview opens without a current row.
    if (m_documents->rowCount() == 0 || m_documentGrid->currentSourceRow() < 0)
        return;
    ReportPreview::previewBuilt(this, [this] { return documentPrintout(); });
}

} // namespace lcjxc
