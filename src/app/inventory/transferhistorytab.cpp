/*
 * Builds the transfer history tab: a DocumentHistoryLists set up by transferLayout, with period
 * pickers, three views and their grids, plus buttons for advanced query, viewing a document and
 * leaving, and a print menu on the lists. Each query turns a TransferHistoryFilter into
 * HistorySources, a set of lambdas over TransferHistory that the lists call when they fill.
 * Viewing a document rebuilds its printout from the listed row's values through DocumentReprint
 * and previews it. Printing a list takes its title from the view shown and puts the period under
 * it.
 */
#include "transferhistorytab.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/windowparts.h"
#include "app/inventory/transferquerydialog.h"
#include "engine/errors.h"
#include "engine/reports/documentreprint.h"
#include "engine/shell/context.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The names and columns of the transfer history.
HistoryListLayout transferLayout()
{
    // The names are the object names the lists give their period pickers, query button, radios,
    // panels, grids and labels.
    HistoryListLayout l;
    l.names = {.from = "DateTimePicker2", .to = "DateTimePicker3", .query = "Button10"};
    l.periodCaption = QStringLiteral("调拨时间：");
    DocumentViewLayout &v = l.views;
    v.names = {.documentsRadio = "RadioButton1",
               .summaryRadio = "RadioButton2",
               .detailRadio = "RadioButton3",
               .documentsPanel = "Panel5",
               .summaryPanel = "Panel6",
               .documents = "dxDBGrid1",
               .lines = "dxDBGrid2",
               .summary = "dxDBGrid4",
               .goodsLines = "dxDBGrid3",
               .detail = "dxDBGrid5",
               .number = "Label15",
               .partner = nullptr,
               .goodsName = "Label27"};
    v.numberCaption = QStringLiteral("单据的详细信息：");
    v.goodsCaption = QStringLiteral("商品调拨明细：");
    // These columns are declared once so that the document, goods-lines and detail views show the
    // same keys and captions for the header fields.
    const GridColumn source = GridColumn("dcck", "调出仓库", 90), destination = GridColumn("drck", "调入仓库", 90),
                     date = GridColumn("dbrq", "调拨日期", 90), handler = GridColumn("jbr", "经办人"),
                     operatorName = GridColumn("czy", "操作员"), remark = GridColumn("bz", "备注", 140);
    const GridColumn number = GridColumn("id", "调拨单号", 130).count(QStringLiteral("单据合计：#"));
    v.documentColumns = {number, source, destination, date, handler, operatorName, remark};
    // In the lines view the goods number carries the count footer, while in the summary view the
    // goods name does; the quantity column is summed in every view that has it.
    v.lineColumns = {GridColumn("spid", "商品编号", 100).count(QStringLiteral("商品合计：#")),
                     GridColumn("spmc", "商品名称", 160),
                     GridColumn("sl", "数量").quantity().sum(),
                     GridColumn("dw", "单位", 50),
                     GridColumn("ggxh", "规格", 100),
                     GridColumn("ys", "颜色", 60)};
    v.summaryColumns = {GridColumn("spid", "商品编号", 100),
                        GridColumn("spmc", "商品名称", 160).count(QStringLiteral("品种合计：#")),
                        GridColumn("sl", "调拨数量").quantity().sum(),
                        GridColumn("dw", "单位", 50),
                        GridColumn("ggxh", "规格型号", 100),
                        GridColumn("ys", "颜色", 60),
                        GridColumn("sccs", "生产厂商", 110),
                        GridColumn("bz", "备注", 120)};
    // This view lists the transfers that hold one goods, so it repeats the document header columns
    // and leaves out the goods name, which Label27 shows instead.
    v.goodsLineColumns = {number,      GridColumn("spid", "商品编号", 100), GridColumn("sl", "数量").quantity().sum(),
                              source,      destination,
                              date,        handler,
                              operatorName, remark};
    // Detail has one row per transferred line, led by date and then number, with the header
    // columns repeated on each row.
    v.detailColumns = {date,
                       number,
                       GridColumn("spid", "商品编号", 100),
                       GridColumn("spmc", "商品名称", 160),
                       GridColumn("sl", "调拨数量").quantity().sum(),
                       source,
                       destination,
                       handler,
                       operatorName,
                       remark};
    return l;
}

} // namespace

TransferHistoryTab::TransferHistoryTab(Context &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet2"));
    m_lists = new DocumentHistoryLists(context.db(), transferLayout(), this);
    // Only the from and to dates of this filter are used; the warehouse and handler conditions
    // play no part in the opening period.
    const TransferHistoryFilter opening = TransferHistoryFilter::endingOn(QDate::currentDate());
    m_lists->setPeriod(opening.from, opening.to);
    // Documents and the transfers of a goods show by handler.
    m_lists->documentGrid()->sortBy(m_lists->documentGrid()->columnOf(QStringLiteral("jbr")));
    m_lists->goodsDocumentGrid()->sortBy(m_lists->goodsDocumentGrid()->columnOf(QStringLiteral("jbr")));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_advanced = addPushButton(this, buttons, "Button7", QStringLiteral("高级查询"));
    m_view = addPushButton(this, buttons, "Button8", QStringLiteral("查看单据"));
    m_leave = addPushButton(this, buttons, "Button9", QStringLiteral("退出"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lists, 1);
    layout->addLayout(buttons);

    // The lists get this one menu through setListMenu, so its single "打印" action prints whichever
    // list is shown when it is triggered.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu3"));
    QAction *print = m_menu->addAction(QStringLiteral("打印"));
    print->setObjectName(QStringLiteral("N10"));
    m_lists->setListMenu(m_menu);

    connect(print, &QAction::triggered, this, &TransferHistoryTab::printList);
    // A query started from the button goes through query(), so an empty period gets the "系统提示"
    // box.
    connect(m_lists->queryButton(), &QPushButton::clicked, this, [this] { query(); });
    connect(m_advanced, &QPushButton::clicked, this, &TransferHistoryTab::advancedQuery);
    connect(m_view, &QPushButton::clicked, this, &TransferHistoryTab::previewCurrent);
    connect(m_leave, &QPushButton::clicked, this, &TransferHistoryTab::leaveRequested);
    // Activating a document row previews the transfer in that row of the list model the lists pass
    // in.
    connect(m_lists, &DocumentHistoryLists::documentRowActivated, this,
            [this](const QueryModel *list, int row) { preview(*list, row); });
}

void TransferHistoryTab::setPeriod(const QDate &from, const QDate &to) { m_lists->setPeriod(from, to); }

// The three empty members are the source warehouse, destination warehouse and handler, in the
// order TransferQueryDialog::filter fills them, so a plain query applies no narrowing.
TransferHistoryFilter TransferHistoryTab::period() const { return {m_lists->from(), m_lists->to(), {}, {}, {}}; }

HistorySources TransferHistoryTab::sources(const TransferHistoryFilter &filter) const
{
    Database &db = m_context.db();
    HistorySources s;
    // Each source captures the filter by value and the database by reference, so the lambdas can
    // run after sources() returns, as long as the context's Database is still alive.
    s.documents = [&db, filter] { return TransferHistory::documents(db, filter); };
    s.summary = [&db, filter] { return TransferHistory::summary(db, filter); };
    s.detail = [&db, filter] { return TransferHistory::detail(db, filter); };
    // Lines depend only on the document number chosen, not on the filter.
    s.lines = [&db](const QString &number) { return TransferHistory::documentLines(db, number); };
    // The transfers of a goods follow the period alone.
    s.goodsDocuments = [&db, filter](const QString &goods) {
        return TransferHistory::goodsDocuments(db, goods, filter.from, filter.to);
    };
    return s;
}

bool TransferHistoryTab::query()
{
    const TransferHistoryFilter p = period();
    // fill reports whether anything was found; when it finds nothing, the message names the
    // queried period.
    if (m_lists->fill(sources(p)))
        return true;
    Messages::info(this, TransferHistory::noRecordsMessage(p.from, p.to), QStringLiteral("系统提示"));
    return false;
}

// Unlike query(), this shows no message when nothing is found.
bool TransferHistoryTab::applyFilter(const TransferHistoryFilter &filter) { return m_lists->fill(sources(filter)); }

void TransferHistoryTab::advancedQuery()
{
    const TransferHistoryFilter p = period();
    TransferQueryDialog dialog(m_context, p.from, p.to, this);
    // The callback refills the lists while the dialog is still open, using the dialog's filter,
    // which carries the period passed in here. The bool result is dropped.
    dialog.setApply([this](const TransferHistoryFilter &filter) { applyFilter(filter); });
    dialog.exec();
}

// The false argument keeps this fill to the documents list, as the header describes.
void TransferHistoryTab::listDocuments() { m_lists->fill(sources(period()), false); }

void TransferHistoryTab::closeDocuments() { m_lists->closeDocuments(); }

std::optional<report::Report> TransferHistoryTab::reprint(const QueryModel &list, int row) const
{
    // This rejects -1 from an empty current selection and any row past the end of the list.
    if (row < 0 || row >= list.rowCount())
        return std::nullopt;
    // Every form field comes from the row as listed, using the same column keys as transferLayout,
    // so the reprint shows what the list shows.
    ReprintForm form;
    form.dateText = list.text(row, QStringLiteral("dbrq"));
    form.remark = list.text(row, QStringLiteral("bz"));
    form.operatorName = list.text(row, QStringLiteral("czy"));
    form.warehouseName = list.text(row, QStringLiteral("dcck"));
    form.destinationName = list.text(row, QStringLiteral("drck"));
    form.handlerName = list.text(row, QStringLiteral("jbr"));
    return DocumentReprint::build(m_context.db(), m_context.folder(), list.text(row, QStringLiteral("id")), form);
}

void TransferHistoryTab::preview(const QueryModel &list, int row)
{
    // The report is built through the callback that previewBuilt receives, not before it is
    // called.
    ReportPreview::previewBuilt(this, [&] { return reprint(list, row); });
}

void TransferHistoryTab::previewCurrent()
{
    // A negative row means no document is current, which covers an empty list.
    const int row = m_lists->currentDocument();
    if (row < 0) {
        Messages::info(this, QStringLiteral("列表中没有数据，请先查询！"));
        return;
    }
    preview(*m_lists->documents(), row);
}

QString TransferHistoryTab::periodNote() const
{
    // A default-constructed QLocale formats both dates in the application's default short date
    // format.
    const QLocale locale;
    return QStringLiteral("调拨时间：") + locale.toString(m_lists->from(), QLocale::ShortFormat) +
           QStringLiteral(" 至 ") + locale.toString(m_lists->to(), QLocale::ShortFormat);
}

void TransferHistoryTab::printList()
{
    QString title;
    // Each of the three views has its own title; the switch covers every Shown value.
    switch (m_lists->shown()) {
    case DocumentHistoryLists::Shown::Documents:
        title = QStringLiteral("库存调拨单据表");
        break;
    case DocumentHistoryLists::Shown::Summary:
        title = QStringLiteral("库存调拨汇总表");
        break;
    case DocumentHistoryLists::Shown::Detail:
        title = QStringLiteral("库存调拨明细表");
        break;
    }
    try {
        // When listReport returns nothing, nothing is previewed. An EngineError raised while
        // building or previewing the report is shown as a message.
        if (const std::optional<ListReport> r = m_lists->listReport(title, periodNote()))
            r->preview(this);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

} // namespace lcjxc
