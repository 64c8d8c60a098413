/*
 * Builds the query lists of one document type: a filter row with a period, an upper-cased search
 * text and a query button, over DocumentViews showing documents with their lines, a goods summary
 * with each goods' journal lines, and a detail journal. A DocumentListSource supplies the column
 * sets, sort fields, colouring and every read function, so the widget itself holds no SQL. query,
 * loadDocuments and applyFilter fill all three views at once with reads that capture the database,
 * text and period when they are built. listReport turns whichever view is shown into a printable
 * ListReport, and documentPrintout rebuilds the form of the selected document. Free functions
 * supply the fixed control names and the standard column sets.
 */
#include "documentlists.h"

#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/reportpreview.h"
#include "app/documents/documentfilterdialog.h"
#include "engine/errors.h"
#include "engine/shell/context.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

// The values fill DocumentListNames in its field order, so the fixed names of a query window come
// first and the caller passes only the names that differ per view.
DocumentListNames queryWindowNames(const char *summary, const char *goodsLines, const char *detail,
                                   const char *searchCaption, const char *goodsLinesCaption)
{
    return {"DateTimePicker1", "DateTimePicker2", "Edit1", "Button1", "dxDBGrid1", "dxDBGrid2", summary, goodsLines,
            detail, "Label4", "Label6", "Label13", searchCaption, goodsLinesCaption};
}

// The same layout of names as queryWindowNames, with the control names used on a return page.
DocumentListNames returnPageNames(const char *summary, const char *goodsLines, const char *detail,
                                  const char *searchCaption, const char *goodsLinesCaption)
{
    return {"DateTimePicker2", "DateTimePicker3", "Edit6", "Button15", "dxDBGrid2", "dxDBGrid3", summary, goodsLines,
            detail, "Label19", "Label26", "Label27", searchCaption, goodsLinesCaption};
}

namespace DocumentListColumns {

// The field is read as Latin-1 and the caption as UTF-8, so captions may be written as plain
// Chinese string literals.
GridColumn column(const char *field, const char *caption, int width)
{
    return GridColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
}

QList<GridColumn> documents(const char *partnerField, const char *partnerCaption, const char *payable,
                            const char *paid, bool reference)
{
    // The order of these columns matters: the reference column is hidden below by its position.
    QList<GridColumn> c{
        column("id", "单据号", 130).count(QStringLiteral("单据合计：#")),
        column("rq", "开单日期", 90),
        column(partnerField, partnerCaption, 140),
        column("ckmc", "仓库名称", 90),
        column("yfje", payable).amount().sum(),
        column("sfje", paid).amount().sum(),
        column("qkje", "欠款金额").amount().sum(),
        column("yhje", "优惠金额").amount().sum(),
        column("lx", "单据类型"),
        column("bid", "原始单号", 100),
        column("ygmc", "经办人"),
        column("czy", "操作员"),
        column("bz", "备注", 140),
    };
    // Index 9 is the "bid" (original number) column; inserting or moving a column above it must
    // keep this index in step.
    if (!reference)
        c[9].hidden();
    return c;
}

QList<GridColumn> lines(const char *amountField)
{
    // The line id is kept as a hidden column with an empty caption, so it can be read from each
    // row without being shown.
    return {column("id", "").hidden(),
            column("spid", "商品编号", 100),
            column("spmc", "商品名称", 140).count(QStringLiteral("品种合计：#")),
            column("dw", "单位", 50),
            column("dj", "单价").amount(),
            column("sl", "数量").quantity().sum(),
            column(amountField, "总金额").amount().sum(),
            column("ggxh", "规格型号"),
            column("ys", "颜色", 60)};
}

QList<GridColumn> summary(const char *quantity, const char *amount)
{
    return {column("spid", "商品编号", 100),
            column("spmc", "商品名称", 140).count(QStringLiteral("品种合计：#")),
            column("dw", "单位", 50),
            column("sl", quantity).quantity().sum(),
            column("je", amount).amount().sum(),
            column("kc", "库存数量").quantity().sum(),
            column("ggxh", "规格型号"),
            column("ys", "颜色", 60),
            column("sccs", "生产厂商", 100),
            column("bz", "备注", 100)};
}

QList<GridColumn> journal(const char *partnerCaption, bool partnerLast, bool profit)
{
    // The profit columns, when asked for, follow the amount; the partner column goes last or
    // first, so with partnerLast false "ywf" becomes column 0 and "kdrq" moves to column 1.
    QList<GridColumn> c{column("kdrq", "开单日期", 90),
                        column("djh", "单据号", 130).count(QStringLiteral("记录数：#")),
                        column("spid", "商品编号", 100),
                        column("spmc", "商品名称", 140),
                        column("dj", "单价").amount(),
                        column("sl", "数量").quantity().sum(),
                        column("zje", "总金额").amount().sum()};
    if (profit)
        c << column("lr", "利润").amount().sum() << column("lrl", "利润率(%)").amount();
    c << column("dw", "单位", 50) << column("ggxh", "规格型号") << column("ys", "颜色", 60) << column("ck", "仓库")
      << column("jbr", "经办人");
    const GridColumn partner = column("ywf", partnerCaption, 140);
    if (partnerLast)
        c.append(partner);
    else
        c.prepend(partner);
    return c;
}

} // namespace DocumentListColumns

namespace {

// One printed column of a list report: its field, its heading, and the number format, which stays
// Auto unless given.
struct Printed
{
    QString field;
    QString heading;
    report::Format format = report::Format::Auto;
};

} // namespace

DocumentLists::DocumentLists(Context &context, DocumentListSource source, const DocumentListNames &n,
                             QWidget *parent)
    : QWidget(parent), m_context(context), m_source(std::move(source))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The filter row.
    auto *filter = new QHBoxLayout;
    // The period opens as the one ListPeriod gives for a period ending today.
    const ListPeriod period = ListPeriod::endingOn(QDate::currentDate());
    filter->addWidget(new QLabel(QString::fromUtf8(n.periodCaption), this));
    m_from = new DateEdit(period.from, this);
    m_from->setObjectName(QString::fromLatin1(n.from));
    filter->addWidget(m_from);
    filter->addWidget(new QLabel(QStringLiteral("至"), this));
    m_to = new DateEdit(period.to, this);
    m_to->setObjectName(QString::fromLatin1(n.to));
    filter->addWidget(m_to);
    filter->addWidget(new QLabel(QString::fromUtf8(n.searchCaption), this));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QString::fromLatin1(n.search));
    m_search->setToolTip(QStringLiteral("按回车键开始查询"));
    filter->addWidget(m_search, 1);
    // Letters show in upper case as they are typed.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end, so the position is saved and put back to let typing
        // in the middle continue in place.
        const int at = m_search->cursorPosition();
        m_search->setText(upper);
        m_search->setCursorPosition(at);
    });
    m_query = new QPushButton(QStringLiteral("查询(F2)"), this);
    m_query->setObjectName(QString::fromLatin1(n.query));
    m_query->setAutoDefault(false);
    filter->addWidget(m_query);
    connect(m_query, &QPushButton::clicked, this, [this] { query(); });

    // Documents over the lines of the selected document, the goods summary
    // over the journal lines of the selected goods, the detail.
    DocumentViewLayout views;
    views.names = {.documentsRadio = n.documentsRadio,
                   .summaryRadio = n.summaryRadio,
                   .detailRadio = n.detailRadio,
                   .documentsPanel = n.documentsPanel,
                   .summaryPanel = n.summaryPanel,
                   .documents = n.documents,
                   .lines = n.lines,
                   .summary = n.summary,
                   .goodsLines = n.goodsLines,
                   .detail = n.detail,
                   .number = n.number,
                   .partner = n.partner,
                   .goodsName = n.goodsName};
    views.numberCaption = QStringLiteral("单据的详细信息：");
    views.goodsCaption = QString::fromUtf8(n.goodsLinesCaption);
    views.documentColumns = m_source.documentColumns;
    views.lineColumns = m_source.lineColumns;
    views.summaryColumns = m_source.summaryColumns;
    views.goodsLineColumns = m_source.goodsLineColumns;
    views.detailColumns = m_source.detailColumns;
    views.partnerField = m_source.partnerField;
    m_views = new DocumentViews(context.db(), views, this);
    m_views->addViewButtons(filter);
    layout->addLayout(filter);
    layout->addWidget(m_views, 1);
    // The goods' journal lines follow the search text and period as they
    // stand when a goods is chosen.
    Database &db = context.db();
    // The documents' lines read only needs the number; the goods read calls searchText() and
    // period() each time it runs, so it uses the filter row as it stands when a goods is chosen,
    // not when the lists were filled.
    m_views->setLinkedReads([&db, lines = m_source.lines](const QString &number) { return lines(db, number); },
                            [this, &db](const QString &goods) {
                                return m_source.goodsLines(db, goods, searchText(), this->period());
                            });

    DataGrid *documents = m_views->documentGrid();
    DataGrid *lines = m_views->lineGrid();
    DataGrid *summary = m_views->summaryGrid();
    DataGrid *goodsLines = m_views->goodsLineGrid();
    DataGrid *detail = m_views->detailGrid();
    // Each sort field is optional; an empty one leaves that grid in the order the read returns.
    if (!m_source.sortField.isEmpty())
        documents->sortBy(documents->columnOf(m_source.sortField));
    if (!m_source.lineSortField.isEmpty())
        lines->sortBy(lines->columnOf(m_source.lineSortField));
    if (m_source.rowColour)
        documents->setRowColorizer(
            [this](int row) { return m_source.rowColour(m_views->documents()->text(row, QStringLiteral("id"))); });
    // Without a summary sort field the goods' journal lines show newest first by "kdrq"; with one,
    // the summary and its journal lines both sort by that field.
    if (m_source.summarySortField.isEmpty()) {
        goodsLines->sortBy(goodsLines->columnOf(QStringLiteral("kdrq")), Qt::DescendingOrder);
    } else {
        summary->sortBy(summary->columnOf(m_source.summarySortField));
        goodsLines->sortBy(goodsLines->columnOf(m_source.summarySortField));
    }
    detail->sortBy(detail->columnOf(QStringLiteral("kdrq")), Qt::DescendingOrder);

    // documentActivated is emitted only when a document row is current, so a double click on an
    // empty list does nothing.
    connect(documents, &DataGrid::doubleClicked, this, [this] {
        if (currentDocument() >= 0)
            Q_EMIT documentActivated();
    });
}

DocumentLists::~DocumentLists()
{
    // No double click may reach this list while it goes.
    m_views->documentGrid()->disconnect(this);
}

ListPeriod DocumentLists::period() const { return {m_from->date(), m_to->date()}; }

void DocumentLists::setPeriod(const ListPeriod &period)
{
    m_from->setDate(period.from);
    m_to->setDate(period.to);
}

void DocumentLists::routeEnter(EnterMovesFocus *enter)
{
    enter->setNext(m_from, m_to);
    enter->setNext(m_to, m_search);
    enter->setAction(m_search, [this] { query(); });
}

QString DocumentLists::searchText() const { return m_search->text(); }

void DocumentLists::setSearchText(const QString &text) { m_search->setText(text.toUpper()); }

QString DocumentLists::dateText(const QDate &date) const
{
    return Messages::shortDate(date);
}

DocumentViews::PagedRead DocumentLists::searched(const QString &text) const
{
    // The text and period are captured now, so every page this read fetches later uses the same
    // filter even if the filter row is edited meanwhile.
    return [&db = m_context.db(), search = m_source.search, text, p = period()] { return search(db, text, p); };
}

DocumentViews::PagedRead DocumentLists::listed(
    const std::function<PagedQuery(Database &, const ListFilter &)> &read, const ListFilter &filter) const
{
    // The read function and filter are copied into the closure, so it stays valid after the
    // caller's filter goes.
    return [&db = m_context.db(), read, filter] { return read(db, filter); };
}

bool DocumentLists::query()
{
    const QString text = searchText();
    // Only the text and period are set; the other two filter members stay default.
    const ListFilter filter{text, period(), {}, {}};
    const bool found = m_views->fill(searched(text), listed(m_source.summary, filter), listed(m_source.detail, filter));
    // The search text is selected again so the next typing replaces it, whether or not anything
    // was found.
    m_search->setFocus(Qt::OtherFocusReason);
    m_search->selectAll();
    if (found)
        return true;
    const ListPeriod p = filter.period;
    // The no-records message names both conditions, for example the period and the search caption
    // followed by the text typed.
    Messages::noRecords(this, {Messages::periodCondition(QStringLiteral("查询日期："), p.from, p.to),
                               m_source.searchName + m_search->text()});
    return false;
}

void DocumentLists::loadDocuments(const QString &text)
{
    // setSearchText upper-cases the text, so the filter uses the text as shown; unlike query,
    // nothing is reported when no document is found.
    setSearchText(text);
    const QString typed = searchText();
    const ListFilter filter{typed, period(), {}, {}};
    m_views->fill(searched(typed), listed(m_source.summary, filter), listed(m_source.detail, filter));
}

void DocumentLists::loadDocumentsFrom(const std::function<PagedQuery(Database &)> &read)
{
    // The first document's lines follow as the grid selects it.
    m_views->load(m_views->documents(), [&db = m_context.db(), read] { return read(db); });
}

bool DocumentLists::applyFilter(const ListFilter &filter)
{
    // When the source copies back, the filter's period and partner text go into the filter row, so
    // a later plain query repeats them.
    if (m_source.filter.copiesBack) {
        setPeriod(filter.period);
        setSearchText(filter.partnerText);
    }
    return m_views->fill(listed(m_source.filtered, filter), listed(m_source.summary, filter),
                         listed(m_source.detail, filter));
}

void DocumentLists::advancedQuery()
{
    // Before the dialog opens either every list is closed or only the open lines, as the source
    // asks.
    if (m_source.filterClosesLists)
        closeLists();
    else
        m_views->closeLines();
    DocumentFilterDialog dialog(m_context, m_source.filter, period(), this);
    // The dialog may apply a filter while it stays open; each apply fills all three views again.
    dialog.setApply([this](const ListFilter &filter) { applyFilter(filter); });
    dialog.exec();
}

void DocumentLists::closeLists() { m_views->closeLists(); }

std::optional<ListReport> DocumentLists::listReport() const
{
    const DocumentListSource &s = m_source;
    // The model of the view shown; the switch below picks the title and columns for the same view.
    PagedQueryModel *model = m_views->viewModel(shown());
    QString title;
    QList<Printed> columns;
    auto text = [](const char *t) { return QString::fromUtf8(t); };
    switch (shown()) {
    case Shown::Documents:
        title = s.documentsTitle;
        columns = {{"rq", text("日期")},
                   {s.partnerField, s.partnerHeading},
                   {"id", text("单据号")},
                   {"lx", text("内容摘要")},
                   {"yfje", s.payableHeading, report::Format::Money},
                   {"sfje", s.paidHeading, report::Format::Money},
                   {"ygmc", text("经办人")},
                   {"bz", text("备注")},
                   {"czy", text("操作员")}};
        break;
    case Shown::Summary:
        title = s.summaryTitle;
        columns = {{"spid", text("商品编号")},
                   {"spmc", text("商品名称")},
                   {"dw", text("单位")},
                   {"sl", text("数量"), report::Format::Quantity},
                   {"je", text("总金额"), report::Format::Money},
                   {"kc", text("库存数量"), report::Format::Quantity},
                   {"ggxh", text("规格型号")},
                   {"ys", text("颜色")}};
        break;
    case Shown::Detail:
        title = s.detailTitle;
        columns = {{"kdrq", text("开单日期")},
                   {"djh", s.detailNumberHeading},
                   {"spmc", text("商品名称")},
                   {"dw", text("单位")},
                   {"ggxh", text("规格型号")},
                   {"ys", text("颜色")},
                   {"dj", text("单价"), report::Format::Money},
                   {"sl", text("数量"), report::Format::Quantity},
                   {"zje", text("总金额"), report::Format::Money}};
        break;
    }
    // No report is made when the shown view has no model or no rows, so printList then shows
    // nothing.
    if (!model || model->rowCount() == 0)
        return std::nullopt;
    // The printed list holds every row, also those not shown yet.
    model->fetchAll();

    // Sums a money field over every row; it runs after fetchAll, so the totals cover rows not yet
    // shown in the grid.
    auto total = [model](const char *field) {
        Money sum;
        for (int r = 0; r < model->rowCount(); ++r)
            sum += model->money(r, QString::fromLatin1(field));
        return sum;
    };
    QList<ListReportColumn> printed;
    for (const Printed &c : std::as_const(columns)) {
        // Number and amount columns (id, djh, yfje, sfje) print 130 wide, every other column 80.
        const bool wide = c.field == QLatin1String("id") || c.field == QLatin1String("djh") ||
                          c.field == QLatin1String("yfje") || c.field == QLatin1String("sfje");
        printed.append({c.field, c.heading, c.format, wide ? 130 : 80});
    }
    const QString count = QString::number(model->rowCount());
    QMap<int, QString> totals;
    // Totals are keyed by printed column position: for documents 4 and 5 are yfje and sfje; for
    // the summary 3 is sl and 4 is je; for the detail 7 is sl and 8 is zje.
    switch (shown()) {
    case Shown::Documents:
        totals = {{4, QStringLiteral("应付金额合计：") + total("yfje").toString(2) + QStringLiteral("元")},
                  {5, QStringLiteral("实付金额合计：") + total("sfje").toString(2) + QStringLiteral("元")}};
        break;
    case Shown::Summary:
        totals = {{0, QStringLiteral("合计")},
                  {1, QStringLiteral("记录数：") + count},
                  {3, total("sl").toPlain()},
                  {4, total("je").toString(2)}};
        break;
    case Shown::Detail:
        totals = {{0, QStringLiteral("合计")},
                  {1, QStringLiteral("记录数:") + count},
                  {7, total("sl").toPlain()},
                  {8, total("zje").toString(2)}};
        break;
    }
    ListReport r = ListReport::fromModel(title, *model, printed, totals);
    const ListPeriod p = period();
    // The note shows the period as it stands in the filter row when printing, as short dates.
    r.setNote(QStringLiteral("查询日期：") + dateText(p.from) + QStringLiteral("至") + dateText(p.to));
    if (!s.printTimeCaption.isEmpty())
        r.setPrintTime(s.printTimeCaption, QDateTime::currentDateTime());
    // Report files are offered only for the goods summary, and only when the source allows them.
    r.setReportFiles(shown() == Shown::Summary && s.summaryReportFiles);
    return r;
}

void DocumentLists::printList()
{
    // An EngineError raised while building or previewing the list is shown as a message rather
    // than passed on.
    try {
        if (const auto r = listReport())
            r->preview(this);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

std::optional<report::Report> DocumentLists::documentPrintout() const
{
    // Nothing is built without a current document, or when the source gives no reprint form for
    // that row.
    const int row = currentDocument();
    if (row < 0)
        return std::nullopt;
    const std::optional<ReprintForm> form = m_source.reprintForm(*m_views->documents(), row);
    if (!form)
        return std::nullopt;
    return DocumentReprint::build(m_context.db(), m_context.folder(), currentNumber(), *form);
}

void DocumentLists::previewDocument()
{
    // The builder is passed rather than its result, so the printout is built by the preview when
    // it needs it.
    ReportPreview::previewBuilt(this, [this] { return documentPrintout(); });
}

} // namespace lcjxc
