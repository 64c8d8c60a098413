#include "purchasedocumentlists.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/gridcolumn.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/purchase/purchasefilterdialog.h"
#include "engine/errors.h"
#include "engine/reports/documentreprint.h"
#include "engine/shell/context.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

GridColumn col(const char *field, const char *caption, int width = 80)
{
    return GridColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
}

QList<GridColumn> documentColumns(PurchaseJournal kind)
{
    QList<GridColumn> c{
        col("id", "单据号", 130).count(QStringLiteral("单据合计：#")),
        col("rq", "开单日期", 90),
        col("ghsmc", "供货商名称", 140),
        col("ckmc", "仓库名称", 90),
        col("yfje", "应付金额").amount().sum(),
        col("sfje", "实付金额").amount().sum(),
        col("qkje", "欠款金额").amount().sum(),
        col("yhje", "优惠金额").amount().sum(),
        col("lx", "单据类型"),
        col("bid", "原始单号", 100),
        col("ygmc", "经办人"),
        col("czy", "操作员"),
        col("bz", "备注", 140),
    };
    if (kind == PurchaseJournal::Returns)
        c[9].hidden();
    return c;
}

QList<GridColumn> lineColumns()
{
    return {col("id", "").hidden(),
            col("spid", "商品编号", 100),
            col("spmc", "商品名称", 140).count(QStringLiteral("品种合计：#")),
            col("dw", "单位", 50),
            col("dj", "单价").amount(),
            col("sl", "数量").quantity().sum(),
            col("zje", "总金额").amount().sum(),
            col("ggxh", "规格型号"),
            col("ys", "颜色", 60)};
}

QList<GridColumn> summaryColumns()
{
    return {col("spid", "商品编号", 100),
            col("spmc", "商品名称", 140).count(QStringLiteral("品种合计：#")),
            col("dw", "单位", 50),
            col("sl", "数量").quantity().sum(),
            col("je", "总金额").amount().sum(),
            col("kc", "库存数量").quantity().sum(),
            col("ggxh", "规格型号"),
            col("ys", "颜色", 60),
            col("sccs", "生产厂商", 100),
            col("bz", "备注", 100)};
}

// The journal lines; the detail list names the supplier last.
QList<GridColumn> journalColumns(bool supplierLast)
{
    QList<GridColumn> c{col("kdrq", "开单日期", 90),
                        col("djh", "单据号", 130).count(QStringLiteral("记录数：#")),
                        col("spid", "商品编号", 100),
                        col("spmc", "商品名称", 140),
                        col("dj", "单价").amount(),
                        col("sl", "数量").quantity().sum(),
                        col("zje", "总金额").amount().sum(),
                        col("dw", "单位", 50),
                        col("ggxh", "规格型号"),
                        col("ys", "颜色", 60),
                        col("ck", "仓库"),
                        col("jbr", "经办人")};
    const GridColumn supplier = col("ywf", "供货商名称", 140);
    if (supplierLast)
        c.append(supplier);
    else
        c.prepend(supplier);
    return c;
}

DataGrid *grid(QWidget *owner, const char *name, const QList<GridColumn> &columns, QueryModel *model)
{
    auto *g = new DataGrid(owner);
    g->setObjectName(QString::fromLatin1(name));
    g->setColumns(columns);
    g->setModel(model);
    return g;
}

QLabel *redLabel(QWidget *owner, const char *name)
{
    auto *l = new QLabel(owner);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

struct Printed
{
    const char *field;
    const char *heading;
    report::Format format = report::Format::Auto;
};

} // namespace

PurchaseDocumentLists::PurchaseDocumentLists(Context &context, PurchaseJournal kind, const PurchaseListNames &n,
                                             QWidget *parent)
    : QWidget(parent), m_context(context), m_kind(kind)
{
    m_documents = new QueryModel(this);
    m_lines = new QueryModel(this);
    m_summary = new QueryModel(this);
    m_goodsLines = new QueryModel(this);
    m_detail = new QueryModel(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The filter row.
    auto *filter = new QHBoxLayout;
    const PurchasePeriod period = PurchasePeriod::endingOn(QDate::currentDate());
    filter->addWidget(new QLabel(QStringLiteral("开单日期："), this));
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
        const int at = m_search->cursorPosition();
        m_search->setText(upper);
        m_search->setCursorPosition(at);
    });
    m_query = new QPushButton(QStringLiteral("查询(F2)"), this);
    m_query->setObjectName(QString::fromLatin1(n.query));
    m_query->setAutoDefault(false);
    filter->addWidget(m_query);
    connect(m_query, &QPushButton::clicked, this, [this] { query(); });

    auto *radios = new QButtonGroup(this);
    const char *radioNames[3] = {n.documentsRadio, n.summaryRadio, n.detailRadio};
    const char *radioCaptions[3] = {"单据表", "汇总表", "明细表"};
    for (int i = 0; i < 3; ++i) {
        m_radios[i] = new QRadioButton(QString::fromUtf8(radioCaptions[i]), this);
        m_radios[i]->setObjectName(QString::fromLatin1(radioNames[i]));
        radios->addButton(m_radios[i], i);
        filter->addWidget(m_radios[i]);
    }
    layout->addLayout(filter);

    // Documents over the lines of the selected document.
    m_documentGrid = grid(this, n.documents, documentColumns(kind), m_documents);
    m_lineGrid = grid(this, n.lines, lineColumns(), m_lines);
    m_number = redLabel(this, n.number);
    m_supplier = redLabel(this, n.supplier);
    {
        auto *panel = new QWidget(this);
        panel->setObjectName(QString::fromLatin1(n.documentsPanel));
        auto *v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(m_documentGrid, 3);
        auto *caption = new QHBoxLayout;
        caption->addWidget(new QLabel(QStringLiteral("单据的详细信息："), panel));
        caption->addWidget(m_number);
        caption->addWidget(m_supplier);
        caption->addStretch();
        v->addLayout(caption);
        v->addWidget(m_lineGrid, 2);
        m_panels[0] = panel;
    }
    // The goods summary over the journal lines of the selected goods.
    m_summaryGrid = grid(this, n.summary, summaryColumns(), m_summary);
    m_goodsLineGrid = grid(this, n.goodsLines, journalColumns(false), m_goodsLines);
    m_goodsName = redLabel(this, n.goodsName);
    {
        auto *panel = new QWidget(this);
        panel->setObjectName(QString::fromLatin1(n.summaryPanel));
        auto *v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(m_summaryGrid, 3);
        auto *caption = new QHBoxLayout;
        caption->addWidget(new QLabel(QString::fromUtf8(n.goodsLinesCaption), panel));
        caption->addWidget(m_goodsName);
        caption->addStretch();
        v->addLayout(caption);
        v->addWidget(m_goodsLineGrid, 2);
        m_panels[1] = panel;
    }
    m_detailGrid = grid(this, n.detail, journalColumns(true), m_detail);
    m_panels[2] = m_detailGrid;
    for (QWidget *panel : m_panels)
        layout->addWidget(panel, 1);

    if (kind == PurchaseJournal::Receipts) {
        // Receipts show by supplier name, every row on the list's colour.
        m_documentGrid->sortBy(m_documentGrid->columnOf(QStringLiteral("ghsmc")));
        m_documentGrid->setRowColorizer([](int) { return QColor(201, 208, 232); });
    }
    m_goodsLineGrid->sortBy(m_goodsLineGrid->columnOf(QStringLiteral("kdrq")), Qt::DescendingOrder);
    m_detailGrid->sortBy(m_detailGrid->columnOf(QStringLiteral("kdrq")), Qt::DescendingOrder);

    connect(m_documentGrid, &DataGrid::currentRowChanged, this, [this] { showDocumentLines(); });
    connect(m_documentGrid, &DataGrid::doubleClicked, this, [this] {
        if (currentDocument() >= 0)
            Q_EMIT documentActivated();
    });
    connect(m_summaryGrid, &DataGrid::currentRowChanged, this, [this] { showGoodsLines(); });
    connect(radios, &QButtonGroup::idClicked, this, [this](int id) { show(Shown(id)); });

    m_number->hide();
    m_supplier->hide();
    show(Shown::Documents);
}

PurchaseDocumentLists::~PurchaseDocumentLists()
{
    // The models go before the grids: no row change may reach this list then.
    for (DataGrid *g : {m_documentGrid, m_lineGrid, m_summaryGrid, m_goodsLineGrid, m_detailGrid})
        g->disconnect(this);
}

PurchasePeriod PurchaseDocumentLists::period() const { return {m_from->date(), m_to->date()}; }

void PurchaseDocumentLists::setPeriod(const PurchasePeriod &period)
{
    m_from->setDate(period.from);
    m_to->setDate(period.to);
}

void PurchaseDocumentLists::routeEnter(EnterMovesFocus *enter)
{
    enter->setNext(m_from, m_to);
    enter->setNext(m_to, m_search);
    enter->setAction(m_search, [this] { query(); });
}

QString PurchaseDocumentLists::searchText() const { return m_search->text(); }

void PurchaseDocumentLists::setSearchText(const QString &text) { m_search->setText(text.toUpper()); }

QString PurchaseDocumentLists::dateText(const QDate &date) const
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

bool PurchaseDocumentLists::load(QueryModel *model, const std::function<QSqlQuery()> &run)
{
    try {
        model->load(run);
        return true;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return false;
    }
}

bool PurchaseDocumentLists::query()
{
    m_lines->clear();
    m_number->hide();
    m_supplier->hide();
    m_goodsName->clear();
    BusyCursor busy;
    Database &db = m_context.db();
    const QString text = searchText();
    const PurchasePeriod p = period();
    load(m_documents, [&db, kind = m_kind, text, p] {
        return kind == PurchaseJournal::Receipts ? PurchaseQuery::receipts(db, text, p)
                                                 : PurchaseQuery::returns(db, text, p);
    });
    m_search->setFocus(Qt::OtherFocusReason);
    m_search->selectAll();
    if (m_documents->rowCount() > 0) {
        summarize({text, p, {}, {}});
        showDocumentLines();
        showGoodsLines();
        return true;
    }
    busy.release();
    Messages::info(this,
                   QStringLiteral("没有符合条件的记录，查询条件为：\r查询日期：") + dateText(p.from) +
                       QStringLiteral(" 至 ") + dateText(p.to) + QStringLiteral("\r供货商/单据号：") + m_search->text(),
                   QStringLiteral("系统提示"));
    closeLists();
    return false;
}

void PurchaseDocumentLists::loadDocuments(const QString &text)
{
    setSearchText(text);
    Database &db = m_context.db();
    const QString typed = searchText();
    const PurchasePeriod p = period();
    load(m_documents, [&db, kind = m_kind, typed, p] {
        return kind == PurchaseJournal::Receipts ? PurchaseQuery::receipts(db, typed, p)
                                                 : PurchaseQuery::returns(db, typed, p);
    });
    summarize({typed, p, {}, {}});
    showDocumentLines();
    showGoodsLines();
}

bool PurchaseDocumentLists::applyFilter(const DocumentFilter &filter)
{
    BusyCursor busy;
    setPeriod(filter.period);
    setSearchText(filter.supplierText);
    Database &db = m_context.db();
    load(m_documents, [&db, kind = m_kind, filter] { return PurchaseQuery::documents(db, kind, filter); });
    if (m_documents->rowCount() == 0) {
        m_lines->clear();
        m_summary->clear();
        m_goodsLines->clear();
        m_detail->clear();
        m_number->hide();
        m_supplier->hide();
        m_goodsName->clear();
        return false;
    }
    summarize({filter.supplierText, filter.period, filter.warehouse, filter.operatorName});
    showDocumentLines();
    showGoodsLines();
    return true;
}

void PurchaseDocumentLists::advancedQuery()
{
    closeLists();
    PurchaseFilterDialog dialog(m_context, m_kind, period(), this);
    dialog.setApply([this](const DocumentFilter &filter) { applyFilter(filter); });
    dialog.exec();
}

void PurchaseDocumentLists::closeLists()
{
    for (QueryModel *m : {m_documents, m_lines, m_summary, m_goodsLines, m_detail})
        m->clear();
    m_number->hide();
    m_supplier->hide();
    m_goodsName->clear();
}

void PurchaseDocumentLists::summarize(const JournalFilter &filter)
{
    Database &db = m_context.db();
    load(m_summary, [&db, kind = m_kind, filter] { return PurchaseQuery::goodsSummary(db, kind, filter); });
    load(m_detail, [&db, kind = m_kind, filter] { return PurchaseQuery::journalLines(db, kind, filter); });
}

void PurchaseDocumentLists::showDocumentLines()
{
    const int row = currentDocument();
    if (row < 0) {
        m_lines->clear();
        m_number->hide();
        m_supplier->hide();
        return;
    }
    const QString number = m_documents->text(row, QStringLiteral("id"));
    Database &db = m_context.db();
    load(m_lines, [&db, number] { return PurchaseQuery::documentLines(db, number); });
    m_number->setText(number);
    m_supplier->setText(m_documents->text(row, QStringLiteral("ghsmc")));
    m_number->show();
    m_supplier->show();
}

void PurchaseDocumentLists::showGoodsLines()
{
    const int row = m_summary->rowCount() > 0 ? m_summaryGrid->currentSourceRow() : -1;
    if (row < 0) {
        m_goodsLines->clear();
        m_goodsName->clear();
        return;
    }
    m_goodsName->setText(m_summary->text(row, QStringLiteral("spmc")));
    const QString goods = m_summary->text(row, QStringLiteral("spid"));
    const QString text = searchText();
    const PurchasePeriod p = period();
    Database &db = m_context.db();
    load(m_goodsLines, [&db, kind = m_kind, goods, text, p] {
        return PurchaseQuery::goodsLines(db, kind, goods, text, p);
    });
}

int PurchaseDocumentLists::currentDocument() const
{
    return m_documents->rowCount() > 0 ? m_documentGrid->currentSourceRow() : -1;
}

int PurchaseDocumentLists::currentLine() const
{
    return m_lines->rowCount() > 0 ? m_lineGrid->currentSourceRow() : -1;
}

PurchaseDocumentLists::Shown PurchaseDocumentLists::shown() const
{
    for (int i = 0; i < 3; ++i)
        if (m_radios[i]->isChecked())
            return Shown(i);
    return Shown::Documents;
}

void PurchaseDocumentLists::show(Shown which)
{
    const int index = int(which);
    m_radios[index]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        m_panels[i]->setVisible(i == index);
}

std::optional<ListReport> PurchaseDocumentLists::listReport() const
{
    const bool receipts = m_kind == PurchaseJournal::Receipts;
    const QueryModel *model = nullptr;
    QString title;
    QList<Printed> columns;
    switch (shown()) {
    case Shown::Documents:
        model = m_documents;
        title = receipts ? QStringLiteral("采购进货单据表") : QStringLiteral("采购退货单据表");
        columns = {{"rq", "日期"},
                   {"ghsmc", "供货商名称"},
                   {"id", "单据号"},
                   {"lx", "内容摘要"},
                   {"yfje", "应付金额", report::Format::Money},
                   {"sfje", "实付金额", report::Format::Money},
                   {"ygmc", "经办人"},
                   {"bz", "备注"},
                   {"czy", "操作员"}};
        break;
    case Shown::Summary:
        model = m_summary;
        title = receipts ? QStringLiteral("商品采购进货汇总表") : QStringLiteral("商品采购退货汇总表");
        columns = {{"spid", "商品编号"},
                   {"spmc", "商品名称"},
                   {"dw", "单位"},
                   {"sl", "数量", report::Format::Quantity},
                   {"je", "总金额", report::Format::Money},
                   {"kc", "库存数量", report::Format::Quantity},
                   {"ggxh", "规格型号"},
                   {"ys", "颜色"}};
        break;
    case Shown::Detail:
        model = m_detail;
        title = receipts ? QStringLiteral("商品采购进货明细表") : QStringLiteral("商品采购退货明细表");
        columns = {{"kdrq", "开单日期"},
                   {"djh", "采购单号"},
                   {"spmc", "商品名称"},
                   {"dw", "单位"},
                   {"ggxh", "规格型号"},
                   {"ys", "颜色"},
                   {"dj", "单价", report::Format::Money},
                   {"sl", "数量", report::Format::Quantity},
                   {"zje", "总金额", report::Format::Money}};
        break;
    }
    if (!model || model->rowCount() == 0)
        return std::nullopt;

    auto total = [model](const char *field) {
        Money sum;
        for (int r = 0; r < model->rowCount(); ++r)
            sum += model->money(r, QString::fromLatin1(field));
        return sum;
    };
    QList<ListReportColumn> printed;
    for (const Printed &c : std::as_const(columns)) {
        const QString field = QString::fromLatin1(c.field);
        const bool wide = field == QLatin1String("id") || field == QLatin1String("djh") ||
                          field == QLatin1String("yfje") || field == QLatin1String("sfje");
        printed.append({model->fieldIndex(field), QString::fromUtf8(c.heading), c.format, wide ? 130 : 80});
    }
    const QString count = QString::number(model->rowCount());
    QMap<int, QString> totals;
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
    const PurchasePeriod p = period();
    r.setNote(QStringLiteral("查询日期：") + dateText(p.from) + QStringLiteral("至") + dateText(p.to));
    return r;
}

void PurchaseDocumentLists::setListMenu(QMenu *menu)
{
    for (DataGrid *g : {m_documentGrid, m_summaryGrid, m_detailGrid})
        g->setContextMenu(menu);
}

void PurchaseDocumentLists::printList()
{
    try {
        if (const auto r = listReport())
            r->preview(this);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

std::optional<report::Report> PurchaseDocumentLists::documentPrintout() const
{
    const int row = currentDocument();
    if (row < 0)
        return std::nullopt;
    ReprintForm form;
    form.dateText = m_documents->text(row, QStringLiteral("rq"));
    form.remark = m_documents->text(row, QStringLiteral("bz"));
    form.payable = m_documents->money(row, QStringLiteral("yfje"));
    form.paid = m_documents->money(row, QStringLiteral("sfje"));
    form.operatorName = m_documents->text(row, QStringLiteral("czy"));
    form.partnerName = m_documents->text(row, QStringLiteral("ghsmc"));
    return DocumentReprint::build(m_context.db(), m_context.folder(), m_documents->text(row, QStringLiteral("id")),
                                  form);
}

void PurchaseDocumentLists::previewDocument()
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

} // namespace lcjxc
