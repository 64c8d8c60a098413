/*
 * Searches saved documents and shows the lines and the reprint of the one picked. A row with a
 * remark checkbox, a caption, a search text and 查询 sits above a DocumentViews pairing a documents
 * grid with a lines grid. search() passes the text and the checkbox state to
 * DocumentSearch::documents and fills the documents grid from the paged query it returns. Picking
 * a document makes DocumentViews run the linked read, which reshapes the lines grid for the
 * document's kind before reading its saved lines through OpenLines. 查看单据 and a double click
 * preview the reprint that documentPrintout builds from the current document row.
 */
#include "documentsearchwindow.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/windowparts.h"
#include "app/documents/documentviews.h"
#include "app/reports/reporttoolbar.h"
#include "engine/documents/openlines.h"
#include "engine/reports/documentsearch.h"
#include "engine/shell/context.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The documentPrintout reads the fields did, kdrq, bz, gkmc, ckmc and ygmc by name from the rows
// behind these columns, so renaming a field here means renaming it there too.
QList<GridColumn> documentColumns()
{
    return {
        GridColumn("did", "单据号", 110),   GridColumn("kdrq", "开单日期"),       GridColumn("lx", "单据类型"),
        GridColumn("gkmc", "供货商/客户", 110), GridColumn("ckmc", "仓库名称"),        GridColumn("yf", "应付金额").currency(),
        GridColumn("sf", "实付金额").currency(), GridColumn("ygmc", "经办人", 60), GridColumn("yd", "原始单号", 100),
        GridColumn("bz", "备注", 120),
    };
}

// Every kind of document gets the same eight columns in the same order. amountField names the
// field behind 总金额, and priced false only hides columns. For example, lineColumns("zje", false)
// still has eight columns, with 单价 and 总金额 not shown.
QList<GridColumn> lineColumns(const char *amountField, bool priced)
{
    QList<GridColumn> columns{
        GridColumn("spid", "商品编号"),
        GridColumn("spmc", "商品名称", 140).count(QStringLiteral("记录数：#")),
        GridColumn("dw", "单位", 50),
        GridColumn("ggxh", "规格型号"),
        GridColumn("ys", "颜色", 50),
        GridColumn("dj", "单价").currency(),
        GridColumn("sl", "数量", 60).quantity().sum(),
        GridColumn(QString::fromLatin1(amountField), "总金额").currency().sum(),
    };
    // Index 5 is 单价 and index 7 is the amount column in the list above; a column inserted before
    // them shifts these indices.
    if (!priced) {
        columns[5].hidden();
        columns[7].hidden();
    }
    return columns;
}

const QString Hint = QStringLiteral("万能单据查询可以查询系统中的所有有关库存操作的单据，包括：\r"
                                    "采购进货单、采购退货单、销售单、销售退货单、库存调拨单、库存报损单、库存报溢单等。");

} // namespace

DocumentSearchWindow::DocumentSearchWindow(Context &context, QWidget *parent)
    : ReportWindow(context, QStringLiteral("单据查询"), parent)
{
    setObjectName(QStringLiteral("Fdjcx"));
    resize(727, 503);

    QToolButton *view = toolBar()->addButton("SpeedButton4", QStringLiteral("查看单据"), QStyle::SP_FileDialogContentsView);
    QToolButton *leave = toolBar()->addButton("SpeedButton1", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    toolBar()->addText("Label2", Hint);

    auto *row = new QHBoxLayout;
    m_remarks = new QCheckBox(QStringLiteral("查询销售单备注"), this);
    m_remarks->setObjectName(QStringLiteral("CheckBox1"));
    m_caption = new QLabel(QStringLiteral("输入单据号："), this);
    m_caption->setObjectName(QStringLiteral("Label1"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    row->addWidget(m_remarks);
    row->addWidget(m_caption);
    row->addWidget(m_search, 1);
    m_query = addPushButton(this, row, "Button1", QStringLiteral("查询"));
    body()->addLayout(row);

    DocumentViewLayout layout;
    layout.names = {.documentsRadio = nullptr, .summaryRadio = nullptr, .detailRadio = nullptr,
                    .documentsPanel = "GroupBox1", .summaryPanel = nullptr,
                    .documents = "dxDBGrid1", .lines = "dxDBGrid2", .summary = nullptr, .goodsLines = nullptr,
                    .detail = nullptr, .number = "Label3", .partner = nullptr, .goodsName = nullptr};
    layout.numberCaption = QStringLiteral("详细内容");
    layout.documentColumns = documentColumns();
    // Starting columns only: the linked read replaces them through showLineColumns once a document
    // of another kind is picked.
    layout.lineColumns = lineColumns("zje", true);
    layout.numberField = QStringLiteral("did");
    m_views = new DocumentViews(context.db(), layout, this);
    m_views->setViewsShown(false);
    m_views->documentGrid()->setFooterVisible(false);
    m_views->documentGrid()->setFixedHeight(170);
    Database &db = context.db();
    // The first callable runs for the number of the picked document. It resets the grid's columns
    // before returning the read, so the lines arrive in columns that fit their kind. The saved
    // lines are read with the trimmed number, under the kind that DocumentSearch::lines reports.
    m_views->setLinkedReads(
        [this, &db](const QString &number) {
            const std::optional<DocumentSearchLines> shown = DocumentSearch::lines(number);
            showLineColumns(shown->amountField, shown->priced);
            return OpenLines::saved(db, shown->kind, number.trimmed());
        },
        {});
    // A voucher has no lines: the lines of the document clicked before stay.
    m_views->setWithoutLines([](const QString &number) { return !DocumentSearch::lines(number); });
    body()->addWidget(m_views, 1);

    // The search has no function keys: F2 runs nothing here.
    enter()->setAction(m_search, [this] { search(); });
    connect(m_query, &QPushButton::clicked, this, &DocumentSearchWindow::search);
    // The checkbox only relabels the caption; search() reads the box's state itself each time it
    // runs.
    connect(m_remarks, &QCheckBox::toggled, this, [this](bool remarks) {
        m_caption->setText(remarks ? QStringLiteral("输入备注：") : QStringLiteral("输入单据号："));
    });
    connect(view, &QToolButton::clicked, this, &DocumentSearchWindow::viewDocument);
    connect(m_views->documentGrid(), &DataGrid::doubleClicked, this, &DocumentSearchWindow::viewDocument);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    centreOnScreen(this);
}

// Compares field name and visibility position by position and calls setColumns only when some pair
// differs. Clicking through documents of one kind therefore leaves the grid as it is. A sales
// document followed by a stock document differs at index 7 (visible, then hidden), so the columns
// are replaced.
void DocumentSearchWindow::showLineColumns(const QString &amountField, bool priced)
{
    DataGrid *grid = m_views->lineGrid();
    const QList<GridColumn> columns = lineColumns(amountField.toLatin1().constData(), priced);
    const QList<GridColumn> current = grid->columns();
    bool same = current.size() == columns.size();
    for (int i = 0; same && i < columns.size(); ++i)
        same = current[i].field == columns[i].field && current[i].visible == columns[i].visible;
    if (!same)
        grid->setColumns(columns);
}

// Focus goes back to the search text with all of it selected, so the next typing replaces the old
// search.
void DocumentSearchWindow::search()
{
    m_search->setFocus(Qt::OtherFocusReason);
    m_search->selectAll();
    Database &db = context().db();
    const QString text = m_search->text();
    const bool remarks = m_remarks->isChecked();
    std::optional<PagedQuery> read;
    // No empty-result box: a search that matches nothing shows empty lists.
    queryOrTell(this, [&] {
        read = DocumentSearch::documents(db, text, remarks);
        // When documents() returns no query, the documents grid is not refilled and keeps what it
        // showed. The fill callable captures its own copy of the query.
        if (read)
            m_views->fill([read = *read] { return read; });
    });
}

// Builds a DocumentSearchRow from the current row's fields, lets DocumentSearch::reprintForm turn
// it into the reprint form, and hands both to DocumentReprint::build with the trimmed number.
std::optional<report::Report> DocumentSearchWindow::documentPrintout() const
{
    const int row = m_views->currentDocument();
    // A currentDocument of -1 means no document row is current, which gives no printout.
    if (row < 0)
        return std::nullopt;
    const PagedQueryModel &d = *m_views->documents();
    DocumentSearchRow r;
    r.number = d.text(row, QStringLiteral("did")).trimmed();
    r.dateText = d.text(row, QStringLiteral("kdrq"));
    r.remark = d.text(row, QStringLiteral("bz"));
    r.partnerName = d.text(row, QStringLiteral("gkmc"));
    r.warehouseName = d.text(row, QStringLiteral("ckmc"));
    r.handlerName = d.text(row, QStringLiteral("ygmc"));
    r.operatorName = d.text(row, QStringLiteral("czy"));
    return DocumentReprint::build(context().db(), context().folder(), r.number, DocumentSearch::reprintForm(r));
}

// The same no-row test as documentPrintout, so no preview window opens on an empty list.
void DocumentSearchWindow::viewDocument()
{
    if (m_views->currentDocument() < 0)
        return;
    ReportPreview::previewBuilt(this, [this] { return documentPrintout(); });
}

} // namespace lcjxc
