/*
 * Wraps a DocumentHistoryLists with a type list, an optional goods text, a row of buttons and the
 * advanced query. The index in the type list picks a Kind, and applyKind copies that kind's
 * captions and columns onto the lists and decides which views get the print menu. query and
 * applyConditions build StockHistoryFilters from the period and the goods text. fill then binds
 * the filters and the kind into closures over the Source functions and hands them to the lists. A
 * document re-print uses Source::reprint when it is set, or else DocumentReprint with columns of
 * the selected row.
 */
#include "stockhistorypage.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/windowparts.h"
#include "engine/errors.h"
#include "engine/reports/documentreprint.h"
#include "engine/shell/context.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// A null name gives an empty QString, so pages without a given control name leave its objectName
// empty.
QString nameOf(const char *name) { return name ? QString::fromLatin1(name) : QString(); }

// The lists start with the first kind's captions and columns; applyKind later replaces them with
// those of the chosen kind.
HistoryListLayout listLayout(const StockHistoryPage::Names &n, const StockHistoryPage::Kind &first)
{
    HistoryListLayout l;
    l.names = n.lists;
    l.periodCaption = first.periodCaption;
    l.views.names = n.views;
    l.views.numberCaption = QStringLiteral("单据的详细信息：");
    l.views.goodsCaption = QStringLiteral("商品明细：");
    l.views.documentColumns = first.documents;
    l.views.lineColumns = first.lines;
    l.views.summaryColumns = first.summary;
    l.views.goodsLineColumns = first.goodsLines;
    l.views.detailColumns = first.detail;
    return l;
}

} // namespace

StockHistoryPage::StockHistoryPage(Context &context, const Names &n, QList<Kind> kinds, Source source,
                                   QWidget *parent)
    : QWidget(parent), m_context(context), m_kinds(std::move(kinds)), m_source(std::move(source))
{
    // m_kinds.at(0) requires at least one kind.
    m_lists = new DocumentHistoryLists(context.db(), listLayout(n, m_kinds.at(0)), this);
    m_lists->periodLabel()->setObjectName(nameOf(n.periodCaption));
    const QDate today = QDate::currentDate();
    m_lists->setPeriod(today, today);
    m_type = new QComboBox(this);
    m_type->setObjectName(nameOf(n.type));
    for (const Kind &k : std::as_const(m_kinds))
        m_type->addItem(k.name);
    m_lists->addFilterField(QStringLiteral("单据类型："), m_type);
    if (n.goods) {
        m_goods = new QLineEdit(this);
        m_goods->setObjectName(nameOf(n.goods));
        m_lists->addFilterField(QStringLiteral("商品编号："), m_goods, 1);
    }
    // The summary and detail views are offered only when a summary source is given.
    m_lists->setViewsShown(bool(m_source.summary));

    // The document list in its group, captioned by the kind.
    DataGrid *documents = m_lists->documentGrid();
    // The document grid is moved into a titled group: replaceWidget puts the group where the grid
    // was and returns the grid's old layout item, which is deleted. The grid itself is then added
    // to the group's own layout.
    m_group = new QGroupBox(documents->parentWidget());
    m_group->setObjectName(nameOf(n.documentsGroup));
    delete documents->parentWidget()->layout()->replaceWidget(documents, m_group);
    auto *inGroup = new QVBoxLayout(m_group);
    inGroup->addWidget(documents);

    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_reprint = addPushButton(this, buttons, n.reprint, QStringLiteral("查看单据"));
    m_advanced = addPushButton(this, buttons, n.advanced, QStringLiteral("高级查询"));
    m_leave = addPushButton(this, buttons, n.leave, QStringLiteral("退出"));
    layout->addLayout(buttons);
    layout->addWidget(m_lists, 1);

    // One menu is shared by the three views' grids; applyKind attaches it only to views whose kind
    // has a print title.
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("PopupMenu9"));
    QAction *print = m_listMenu->addAction(QStringLiteral("打印"));
    print->setObjectName(QStringLiteral("N91"));
    connect(print, &QAction::triggered, this, &StockHistoryPage::printList);

    connect(m_lists->queryButton(), &QPushButton::clicked, this, [this] { query(); });
    connect(m_advanced, &QPushButton::clicked, this, &StockHistoryPage::advancedQuery);
    connect(m_reprint, &QPushButton::clicked, this, &StockHistoryPage::previewDocument);
    connect(m_leave, &QPushButton::clicked, this, &StockHistoryPage::leaveClicked);
    // Choosing from the type list applies the kind and queries at once, whereas setKind closes the
    // lists instead.
    connect(m_type, &QComboBox::activated, this, [this] {
        applyKind();
        query();
    });
    // Enter or a double click on the documents, the goods' lines or the
    // detail prints the document selected in the document list.
    connect(m_lists, &DocumentHistoryLists::documentRowActivated, this, [this] { previewDocument(); });

    // After the kinds are added the type list is on its first entry, so this applies that kind.
    applyKind();
}

StockHistoryPage::~StockHistoryPage() = default;

// qMax turns the -1 of an empty type list into 0.
int StockHistoryPage::kind() const { return qMax(0, m_type->currentIndex()); }

void StockHistoryPage::setKind(int kind)
{
    m_type->setCurrentIndex(kind);
    applyKind();
    // Closing the lists means no rows from the previous kind stay under the new kind's columns.
    closeLists();
}

void StockHistoryPage::applyKind()
{
    const Kind &k = m_kinds.at(kind());
    // This replaces any caption set through setPeriodCaption.
    m_lists->periodLabel()->setText(k.periodCaption);
    m_group->setTitle(k.groupTitle);
    m_lists->documentGrid()->setColumns(k.documents);
    m_lists->lineGrid()->setColumns(k.lines);
    m_lists->summaryGrid()->setColumns(k.summary);
    m_lists->goodsDocumentGrid()->setColumns(k.goodsLines);
    m_lists->detailGrid()->setColumns(k.detail);
    // Each View is cast by its integer value to the lists' Shown; an empty print title removes the
    // menu from that grid.
    for (const View v : {View::Documents, View::Summary, View::Detail})
        m_lists->viewGrid(DocumentHistoryLists::Shown(v))
            ->setContextMenu(k.listTitles[int(v)].isEmpty() ? nullptr : m_listMenu);
}

QDate StockHistoryPage::from() const { return m_lists->from(); }

QDate StockHistoryPage::to() const { return m_lists->to(); }

void StockHistoryPage::setPeriod(const QDate &from, const QDate &to) { m_lists->setPeriod(from, to); }

QString StockHistoryPage::goodsText() const { return m_goods ? m_goods->text() : QString(); }

void StockHistoryPage::setGoodsText(const QString &text)
{
    if (m_goods)
        m_goods->setText(text);
}

QString StockHistoryPage::periodCaption() const { return m_lists->periodLabel()->text(); }

void StockHistoryPage::setPeriodCaption(const QString &caption) { m_lists->periodLabel()->setText(caption); }

void StockHistoryPage::routeEnter(EnterMovesFocus *enter)
{
    enter->setNext(m_lists->fromEdit(), m_lists->toEdit());
    enter->setNext(m_lists->toEdit(), m_type);
    if (m_goods) {
        enter->setNext(m_type, m_goods);
        enter->setAction(m_goods, [this] { query(); });
    } else {
        enter->setAction(m_type, [this] { query(); });
    }
}

// Only the period and goods text are set; callers add the handler, warehouse and system-handler
// rule.
StockHistoryFilter StockHistoryPage::baseFilter() const
{
    StockHistoryFilter f;
    f.from = from();
    f.to = to();
    f.goodsText = goodsText();
    return f;
}

// The kind and the filters are captured by value, so pages read later still use the conditions of
// this fill even if the widgets change.
bool StockHistoryPage::fill(const StockHistoryFilter &documents, const StockHistoryFilter &lists)
{
    const int k = kind();
    HistorySources sources;
    sources.documents = [this, k, documents] { return m_source.documents(k, documents); };
    sources.lines = [this, k](const QString &number) { return m_source.lines(k, number); };
    // Without a summary source, the summary, detail and goods-lines sources stay empty functions.
    if (m_source.summary) {
        sources.summary = [this, k, lists] { return m_source.summary(k, lists); };
        sources.detail = [this, k, lists] { return m_source.detail(k, lists); };
        sources.goodsDocuments = [this, k, lists](const QString &goods) { return m_source.goodsLines(k, goods, lists); };
    }
    return m_lists->fill(sources);
}

bool StockHistoryPage::query()
{
    // The plain query leaves the system handler's documents out of the document list but keeps
    // them in the summary and detail.
    StockHistoryFilter documents = baseFilter();
    documents.system = StockHistoryFilter::SystemHandler::LeftOut;
    StockHistoryFilter lists = baseFilter();
    lists.system = StockHistoryFilter::SystemHandler::Included;
    const bool found = fill(documents, lists);
    // The goods text gets focus with its text selected, so a new goods number can be typed over
    // it.
    if (m_goods) {
        m_goods->setFocus(Qt::OtherFocusReason);
        m_goods->selectAll();
    }
    if (!found)
        Messages::noRecords(this, {Messages::periodCondition(periodCaption() + u':', from(), to())});
    return found;
}

// Unlike query(), this uses one filter for all the lists and shows no message when nothing is
// found.
bool StockHistoryPage::applyConditions(const StockHistoryConditions &conditions)
{
    StockHistoryFilter f = baseFilter();
    f.warehouseName = conditions.warehouseName;
    // The stocktake's documents are those of the system handler: the
    // handler chosen in the list does not narrow them.
    if (!conditions.stocktakeOnly)
        f.handlerName = conditions.handlerName;
    // For example, with stocktake-only ticked and handler "A" chosen, the filter has no handler
    // name and keeps only system-handler documents. With it unticked, the filter keeps handler "A"
    // and includes system documents.
    f.system = conditions.stocktakeOnly ? StockHistoryFilter::SystemHandler::Only
                                        : StockHistoryFilter::SystemHandler::Included;
    return fill(f, f);
}

void StockHistoryPage::advancedQuery()
{
    // The dialog's texts come from the current kind, so each kind can give its own captions or
    // leave out the check box.
    StockHistoryDialog dialog(m_context, m_kinds.at(kind()).dialog, this);
    if (dialog.exec() == QDialog::Accepted)
        applyConditions(dialog.conditions());
}

void StockHistoryPage::closeLists() { m_lists->closeLists(); }

StockHistoryPage::View StockHistoryPage::view() const { return View(int(m_lists->shown())); }

void StockHistoryPage::showView(View which) { m_lists->show(DocumentHistoryLists::Shown(int(which))); }

std::optional<report::Report> StockHistoryPage::documentPrintout() const
{
    // -1 means the document list is closed or empty, so there is nothing to print.
    const int row = currentDocument();
    if (row < 0)
        return std::nullopt;
    const QueryModel &documents = *this->documents();
    if (m_source.reprint)
        return m_source.reprint(kind(), documents, row);
    // Default re-print: the row's id column is the document number, and the date, warehouse,
    // handler and operator come from its rq, ckmc, jbr and czy columns.
    ReprintForm form;
    form.dateText = documents.text(row, QStringLiteral("rq"));
    form.warehouseName = documents.text(row, QStringLiteral("ckmc"));
    form.handlerName = documents.text(row, QStringLiteral("jbr"));
    form.operatorName = documents.text(row, QStringLiteral("czy"));
    return DocumentReprint::build(m_context.db(), m_context.folder(), documents.text(row, QStringLiteral("id")), form);
}

void StockHistoryPage::previewDocument()
{
    // The printout is passed as a function, so it is built only inside previewBuilt.
    ReportPreview::previewBuilt(this, [this] { return documentPrintout(); });
}

std::optional<ListReport> StockHistoryPage::listReport() const
{
    // The title is indexed by the view now shown; an empty title means that view has no print.
    const QString &title = m_kinds.at(kind()).listTitles[int(view())];
    if (title.isEmpty())
        return std::nullopt;
    return m_lists->listReport(title, Messages::periodCondition(periodCaption(), from(), to()));
}

void StockHistoryPage::printList()
{
    // An engine error from building or previewing the list is shown as a message rather than
    // passed on.
    try {
        if (const auto r = listReport())
            r->preview(this);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

} // namespace lcjxc
