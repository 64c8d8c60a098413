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

enum ListIndex { Documents, Lines, Summary, GoodsLines, Detail };

QString nameOf(const char *name) { return name ? QString::fromLatin1(name) : QString(); }

QLabel *redLabel(QWidget *owner, const char *name)
{
    auto *l = new QLabel(owner);
    l->setObjectName(nameOf(name));
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

QString shortDate(const QDate &date) { return QLocale().toString(date, QLocale::ShortFormat); }

} // namespace

StockHistoryPage::StockHistoryPage(Context &context, const Names &n, QList<Kind> kinds, Source source,
                                   QWidget *parent)
    : QWidget(parent), m_context(context), m_kinds(std::move(kinds)), m_source(std::move(source))
{
    for (QueryModel *&m : m_models)
        m = new QueryModel(this);
    const char *gridNames[5] = {n.documents, n.lines, n.summary, n.goodsLines, n.detail};
    for (int i = 0; i < 5; ++i) {
        m_grids[i] = new DataGrid(this);
        m_grids[i]->setObjectName(nameOf(gridNames[i]));
        m_grids[i]->setModel(m_models[i]);
    }
    const bool views = bool(m_source.summary);

    auto *layout = new QVBoxLayout(this);
    auto *filter = new QHBoxLayout;
    m_periodCaption = new QLabel(m_kinds.value(0).periodCaption, this);
    m_periodCaption->setObjectName(nameOf(n.periodCaption));
    filter->addWidget(m_periodCaption);
    const QDate today = QDate::currentDate();
    m_from = new DateEdit(today, this);
    m_from->setObjectName(nameOf(n.from));
    filter->addWidget(m_from);
    filter->addWidget(new QLabel(QStringLiteral("至"), this));
    m_to = new DateEdit(today, this);
    m_to->setObjectName(nameOf(n.to));
    filter->addWidget(m_to);
    filter->addWidget(new QLabel(QStringLiteral("单据类型："), this));
    m_type = new QComboBox(this);
    m_type->setObjectName(nameOf(n.type));
    for (const Kind &k : std::as_const(m_kinds))
        m_type->addItem(k.name);
    filter->addWidget(m_type);
    if (n.goods) {
        filter->addWidget(new QLabel(QStringLiteral("商品编号："), this));
        m_goods = new QLineEdit(this);
        m_goods->setObjectName(nameOf(n.goods));
        filter->addWidget(m_goods, 1);
    }
    m_query = addPushButton(this, filter, n.query, QStringLiteral("查询(F2)"));
    if (views) {
        auto *radios = new QButtonGroup(this);
        const char *radioNames[3] = {n.documentsRadio, n.summaryRadio, n.detailRadio};
        const char *captions[3] = {"单据表", "汇总表", "明细表"};
        for (int i = 0; i < 3; ++i) {
            m_radios[i] = new QRadioButton(QString::fromUtf8(captions[i]), this);
            m_radios[i]->setObjectName(nameOf(radioNames[i]));
            radios->addButton(m_radios[i], i);
            filter->addWidget(m_radios[i]);
        }
        connect(radios, &QButtonGroup::idClicked, this, [this](int id) { showView(View(id)); });
    }
    filter->addStretch();
    layout->addLayout(filter);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_reprint = addPushButton(this, buttons, n.reprint, QStringLiteral("查看单据"));
    m_advanced = addPushButton(this, buttons, n.advanced, QStringLiteral("高级查询"));
    m_leave = addPushButton(this, buttons, n.leave, QStringLiteral("退出"));
    layout->addLayout(buttons);

    m_number = redLabel(this, n.number);
    m_goodsName = redLabel(this, n.goodsName);
    {
        // The documents over the lines of the selected one.
        auto *panel = new QWidget(this);
        auto *v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        m_group = new QGroupBox(panel);
        m_group->setObjectName(nameOf(n.documentsGroup));
        auto *g = new QVBoxLayout(m_group);
        g->addWidget(m_grids[Documents]);
        v->addWidget(m_group, 3);
        auto *caption = new QHBoxLayout;
        caption->addWidget(new QLabel(QStringLiteral("单据的详细信息："), panel));
        caption->addWidget(m_number);
        caption->addStretch();
        v->addLayout(caption);
        v->addWidget(m_grids[Lines], 2);
        m_panels[0] = panel;
    }
    {
        // The goods summary over the lines of the selected goods.
        auto *panel = new QWidget(this);
        auto *v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(m_grids[Summary], 3);
        auto *caption = new QHBoxLayout;
        caption->addWidget(new QLabel(QStringLiteral("商品明细："), panel));
        caption->addWidget(m_goodsName);
        caption->addStretch();
        v->addLayout(caption);
        v->addWidget(m_grids[GoodsLines], 2);
        m_panels[1] = panel;
    }
    m_panels[2] = m_grids[Detail];
    for (QWidget *panel : m_panels)
        layout->addWidget(panel, 1);

    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("PopupMenu9"));
    QAction *print = m_listMenu->addAction(QStringLiteral("打印"));
    print->setObjectName(QStringLiteral("N91"));
    connect(print, &QAction::triggered, this, &StockHistoryPage::printList);

    connect(m_query, &QPushButton::clicked, this, [this] { query(); });
    connect(m_advanced, &QPushButton::clicked, this, &StockHistoryPage::advancedQuery);
    connect(m_reprint, &QPushButton::clicked, this, &StockHistoryPage::previewDocument);
    connect(m_leave, &QPushButton::clicked, this, &StockHistoryPage::leaveClicked);
    connect(m_type, &QComboBox::activated, this, [this] {
        applyKind();
        query();
    });
    connect(m_grids[Documents], &DataGrid::currentRowChanged, this, [this] { showDocumentLines(); });
    connect(m_grids[Summary], &DataGrid::currentRowChanged, this, [this] { showGoodsLines(); });
    // A double click on the documents, the goods' lines or the detail prints
    // the document selected in the document list.
    for (int i : {Documents, GoodsLines, Detail})
        connect(m_grids[i], &DataGrid::doubleClicked, this, [this] { previewDocument(); });

    applyKind();
    showView(View::Documents);
}

StockHistoryPage::~StockHistoryPage()
{
    // The models go before the grids: no row change may reach the page then.
    for (DataGrid *g : m_grids)
        g->disconnect(this);
}

int StockHistoryPage::kind() const { return qMax(0, m_type->currentIndex()); }

void StockHistoryPage::setKind(int kind)
{
    m_type->setCurrentIndex(kind);
    applyKind();
    closeLists();
}

void StockHistoryPage::applyKind()
{
    const Kind &k = m_kinds.at(kind());
    m_periodCaption->setText(k.periodCaption);
    m_group->setTitle(k.groupTitle);
    const QList<GridColumn> *columns[5] = {&k.documents, &k.lines, &k.summary, &k.goodsLines, &k.detail};
    for (int i = 0; i < 5; ++i)
        m_grids[i]->setColumns(*columns[i]);
    for (int i : {Documents, Summary, Detail}) {
        const int view = i == Documents ? 0 : i == Summary ? 1 : 2;
        m_grids[i]->setContextMenu(k.listTitles[view].isEmpty() ? nullptr : m_listMenu);
    }
}

QDate StockHistoryPage::from() const { return m_from->date(); }

QDate StockHistoryPage::to() const { return m_to->date(); }

void StockHistoryPage::setPeriod(const QDate &from, const QDate &to)
{
    m_from->setDate(from);
    m_to->setDate(to);
}

QString StockHistoryPage::goodsText() const { return m_goods ? m_goods->text() : QString(); }

void StockHistoryPage::setGoodsText(const QString &text)
{
    if (m_goods)
        m_goods->setText(text);
}

QString StockHistoryPage::periodCaption() const { return m_periodCaption->text(); }

void StockHistoryPage::setPeriodCaption(const QString &caption) { m_periodCaption->setText(caption); }

void StockHistoryPage::routeEnter(EnterMovesFocus *enter)
{
    enter->setNext(m_from, m_to);
    enter->setNext(m_to, m_type);
    if (m_goods) {
        enter->setNext(m_type, m_goods);
        enter->setAction(m_goods, [this] { query(); });
    } else {
        enter->setAction(m_type, [this] { query(); });
    }
}

bool StockHistoryPage::load(QueryModel *model, const std::function<QSqlQuery()> &run)
{
    try {
        model->load(run);
        return true;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return false;
    }
}

StockHistoryFilter StockHistoryPage::baseFilter() const
{
    StockHistoryFilter f;
    f.from = from();
    f.to = to();
    f.goodsText = goodsText();
    return f;
}

bool StockHistoryPage::query()
{
    BusyCursor busy;
    m_models[Lines]->clear();
    m_number->clear();
    m_goodsName->clear();
    StockHistoryFilter documents = baseFilter();
    documents.system = StockHistoryFilter::SystemHandler::LeftOut;
    const int k = kind();
    load(m_models[Documents], [this, k, documents] { return m_source.documents(k, documents); });
    if (m_goods) {
        m_goods->setFocus(Qt::OtherFocusReason);
        m_goods->selectAll();
    }
    if (m_models[Documents]->rowCount() > 0) {
        StockHistoryFilter lists = baseFilter();
        lists.system = StockHistoryFilter::SystemHandler::Included;
        fillDependents(lists);
        return true;
    }
    busy.release();
    Messages::info(this,
                   QStringLiteral("没有符合条件的记录，查询条件为：\r") + periodCaption() + QStringLiteral(":") +
                       shortDate(from()) + QStringLiteral(" 至 ") + shortDate(to()),
                   QStringLiteral("系统提示"));
    closeLists();
    return false;
}

bool StockHistoryPage::applyConditions(const StockHistoryConditions &conditions)
{
    BusyCursor busy;
    StockHistoryFilter f = baseFilter();
    f.warehouseName = conditions.warehouseName;
    f.handlerName = conditions.handlerName;
    f.system = conditions.stocktakeOnly ? StockHistoryFilter::SystemHandler::Only
                                        : StockHistoryFilter::SystemHandler::Included;
    const int k = kind();
    load(m_models[Documents], [this, k, f] { return m_source.documents(k, f); });
    if (m_models[Documents]->rowCount() == 0) {
        closeLists();
        return false;
    }
    fillDependents(f);
    return true;
}

void StockHistoryPage::advancedQuery()
{
    StockHistoryDialog dialog(m_context, m_kinds.at(kind()).dialog, this);
    if (dialog.exec() == QDialog::Accepted)
        applyConditions(dialog.conditions());
}

void StockHistoryPage::closeLists()
{
    for (QueryModel *m : m_models)
        m->clear();
    m_number->clear();
    m_goodsName->clear();
}

void StockHistoryPage::fillDependents(const StockHistoryFilter &lists)
{
    m_listsFilter = lists;
    const int k = kind();
    if (m_source.summary) {
        load(m_models[Summary], [this, k, lists] { return m_source.summary(k, lists); });
        load(m_models[Detail], [this, k, lists] { return m_source.detail(k, lists); });
    }
    showDocumentLines();
    showGoodsLines();
}

void StockHistoryPage::showDocumentLines()
{
    const int row = currentDocument();
    if (row < 0) {
        m_models[Lines]->clear();
        m_number->clear();
        return;
    }
    const QString number = m_models[Documents]->text(row, QStringLiteral("id"));
    const int k = kind();
    load(m_models[Lines], [this, k, number] { return m_source.lines(k, number); });
    m_number->setText(number);
}

void StockHistoryPage::showGoodsLines()
{
    if (!m_source.summary)
        return;
    const int row = m_models[Summary]->rowCount() > 0 ? m_grids[Summary]->currentSourceRow() : -1;
    if (row < 0) {
        m_models[GoodsLines]->clear();
        m_goodsName->clear();
        return;
    }
    m_goodsName->setText(m_models[Summary]->text(row, QStringLiteral("spmc")));
    const QString goods = m_models[Summary]->text(row, QStringLiteral("spid"));
    const int k = kind();
    const StockHistoryFilter lists = m_listsFilter;
    load(m_models[GoodsLines], [this, k, goods, lists] { return m_source.goodsLines(k, goods, lists); });
}

int StockHistoryPage::currentDocument() const
{
    return m_models[Documents]->rowCount() > 0 ? m_grids[Documents]->currentSourceRow() : -1;
}

StockHistoryPage::View StockHistoryPage::view() const
{
    for (int i = 0; i < 3; ++i)
        if (m_radios[i] && m_radios[i]->isChecked())
            return View(i);
    return View::Documents;
}

void StockHistoryPage::showView(View which)
{
    const int index = int(which);
    if (m_radios[index])
        m_radios[index]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        m_panels[i]->setVisible(i == index);
}

std::optional<report::Report> StockHistoryPage::documentPrintout() const
{
    const int row = currentDocument();
    if (row < 0)
        return std::nullopt;
    const QueryModel &documents = *m_models[Documents];
    if (m_source.reprint)
        return m_source.reprint(kind(), documents, row);
    ReprintForm form;
    form.dateText = documents.text(row, QStringLiteral("rq"));
    form.warehouseName = documents.text(row, QStringLiteral("ckmc"));
    form.handlerName = documents.text(row, QStringLiteral("jbr"));
    form.operatorName = documents.text(row, QStringLiteral("czy"));
    return DocumentReprint::build(m_context.db(), m_context.folder(), documents.text(row, QStringLiteral("id")), form);
}

void StockHistoryPage::previewDocument()
{
    try {
        BusyCursor busy;
        const auto r = documentPrintout();
        busy.release();
        if (r)
            ReportPreview::preview(this, *r);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

std::optional<ListReport> StockHistoryPage::listReport() const
{
    const int shown = int(view());
    const QString &title = m_kinds.at(kind()).listTitles[shown];
    const int list = shown == 0 ? Documents : shown == 1 ? Summary : Detail;
    if (title.isEmpty() || m_models[list]->rowCount() == 0)
        return std::nullopt;
    ListReport r = ListReport::fromGrid(title, *m_grids[list]);
    r.setNote(periodCaption() + shortDate(from()) + QStringLiteral(" 至 ") + shortDate(to()));
    return r;
}

void StockHistoryPage::printList()
{
    try {
        if (const auto r = listReport())
            r->preview(this);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

} // namespace lcjxc
