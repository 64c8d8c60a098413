#include "documentlists.h"

#include "app/common/busycursor.h"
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

#include <QButtonGroup>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lcjxc {

DocumentListNames queryWindowNames(const char *summary, const char *goodsLines, const char *detail,
                                   const char *searchCaption, const char *goodsLinesCaption)
{
    return {"DateTimePicker1", "DateTimePicker2", "Edit1", "Button1", "dxDBGrid1", "dxDBGrid2", summary, goodsLines,
            detail, "Label4", "Label6", "Label13", searchCaption, goodsLinesCaption};
}

DocumentListNames returnPageNames(const char *summary, const char *goodsLines, const char *detail,
                                  const char *searchCaption, const char *goodsLinesCaption)
{
    return {"DateTimePicker2", "DateTimePicker3", "Edit6", "Button15", "dxDBGrid2", "dxDBGrid3", summary, goodsLines,
            detail, "Label19", "Label26", "Label27", searchCaption, goodsLinesCaption};
}

namespace DocumentListColumns {

GridColumn column(const char *field, const char *caption, int width)
{
    return GridColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
}

QList<GridColumn> documents(const char *partnerField, const char *partnerCaption, const char *payable,
                            const char *paid, bool reference)
{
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
    if (!reference)
        c[9].hidden();
    return c;
}

QList<GridColumn> lines(const char *amountField)
{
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
    QString field;
    QString heading;
    report::Format format = report::Format::Auto;
};

} // namespace

DocumentLists::DocumentLists(Context &context, DocumentListSource source, const DocumentListNames &n,
                             QWidget *parent)
    : QWidget(parent), m_context(context), m_source(std::move(source))
{
    m_documents = new PagedQueryModel(this);
    m_lines = new QueryModel(this);
    m_summary = new PagedQueryModel(this);
    m_goodsLines = new QueryModel(this);
    m_detail = new PagedQueryModel(this);
    for (PagedQueryModel *m : {m_documents, m_summary, m_detail})
        connect(m, &PagedQueryModel::pageFailed, this, [this](const QString &message) { Messages::info(this, message); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The filter row.
    auto *filter = new QHBoxLayout;
    const ListPeriod period = ListPeriod::endingOn(QDate::currentDate());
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
    m_documentGrid = grid(this, n.documents, m_source.documentColumns, m_documents);
    m_lineGrid = grid(this, n.lines, m_source.lineColumns, m_lines);
    m_number = redLabel(this, n.number);
    m_partner = redLabel(this, n.partner);
    {
        auto *panel = new QWidget(this);
        panel->setObjectName(QString::fromLatin1(n.documentsPanel));
        auto *v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(m_documentGrid, 3);
        auto *caption = new QHBoxLayout;
        caption->addWidget(new QLabel(QStringLiteral("单据的详细信息："), panel));
        caption->addWidget(m_number);
        caption->addWidget(m_partner);
        caption->addStretch();
        v->addLayout(caption);
        v->addWidget(m_lineGrid, 2);
        m_panels[0] = panel;
    }
    // The goods summary over the journal lines of the selected goods.
    m_summaryGrid = grid(this, n.summary, m_source.summaryColumns, m_summary);
    m_goodsLineGrid = grid(this, n.goodsLines, m_source.goodsLineColumns, m_goodsLines);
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
    m_detailGrid = grid(this, n.detail, m_source.detailColumns, m_detail);
    m_panels[2] = m_detailGrid;
    for (QWidget *panel : m_panels)
        layout->addWidget(panel, 1);

    if (!m_source.sortField.isEmpty())
        m_documentGrid->sortBy(m_documentGrid->columnOf(m_source.sortField));
    if (!m_source.lineSortField.isEmpty())
        m_lineGrid->sortBy(m_lineGrid->columnOf(m_source.lineSortField));
    if (m_source.rowColour)
        m_documentGrid->setRowColorizer([this](int row) { return m_source.rowColour(m_documents->text(row, QStringLiteral("id"))); });
    if (m_source.summarySortField.isEmpty()) {
        m_goodsLineGrid->sortBy(m_goodsLineGrid->columnOf(QStringLiteral("kdrq")), Qt::DescendingOrder);
    } else {
        m_summaryGrid->sortBy(m_summaryGrid->columnOf(m_source.summarySortField));
        m_goodsLineGrid->sortBy(m_goodsLineGrid->columnOf(m_source.summarySortField));
    }
    m_detailGrid->sortBy(m_detailGrid->columnOf(QStringLiteral("kdrq")), Qt::DescendingOrder);

    connect(m_documentGrid, &DataGrid::currentRowChanged, this, [this] { showDocumentLines(); });
    connect(m_documentGrid, &DataGrid::doubleClicked, this, [this] {
        if (currentDocument() >= 0)
            Q_EMIT documentActivated();
    });
    connect(m_summaryGrid, &DataGrid::currentRowChanged, this, [this] { showGoodsLines(); });
    connect(radios, &QButtonGroup::idClicked, this, [this](int id) { show(Shown(id)); });

    m_number->hide();
    m_partner->hide();
    show(Shown::Documents);
}

DocumentLists::~DocumentLists()
{
    // The models go before the grids: no row change may reach this list then.
    for (DataGrid *g : {m_documentGrid, m_lineGrid, m_summaryGrid, m_goodsLineGrid, m_detailGrid})
        g->disconnect(this);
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
    return QLocale().toString(date, QLocale::ShortFormat);
}

bool DocumentLists::load(QueryModel *model, const std::function<QSqlQuery()> &run)
{
    return runOrTell(this, [&] { model->load(run); });
}

bool DocumentLists::load(PagedQueryModel *model, const std::function<PagedQuery()> &read)
{
    return runOrTell(this, [&] { model->load(m_context.db(), read()); });
}

bool DocumentLists::query()
{
    m_lines->clear();
    m_number->hide();
    m_partner->hide();
    m_goodsName->clear();
    BusyCursor busy;
    Database &db = m_context.db();
    const QString text = searchText();
    const ListPeriod p = period();
    load(m_documents, [&db, search = m_source.search, text, p] { return search(db, text, p); });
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
                       QStringLiteral(" 至 ") + dateText(p.to) + QStringLiteral("\r") + m_source.searchName + m_search->text(),
                   QStringLiteral("系统提示"));
    closeLists();
    return false;
}

void DocumentLists::loadDocuments(const QString &text)
{
    setSearchText(text);
    Database &db = m_context.db();
    const QString typed = searchText();
    const ListPeriod p = period();
    load(m_documents, [&db, search = m_source.search, typed, p] { return search(db, typed, p); });
    summarize({typed, p, {}, {}});
    showDocumentLines();
    showGoodsLines();
}

void DocumentLists::loadDocumentsFrom(const std::function<PagedQuery(Database &)> &read)
{
    Database &db = m_context.db();
    load(m_documents, [&db, read] { return read(db); });
    showDocumentLines();
}

bool DocumentLists::applyFilter(const ListFilter &filter)
{
    BusyCursor busy;
    if (m_source.filter.copiesBack) {
        setPeriod(filter.period);
        setSearchText(filter.partnerText);
    }
    Database &db = m_context.db();
    load(m_documents, [&db, filtered = m_source.filtered, filter] { return filtered(db, filter); });
    if (m_documents->rowCount() == 0) {
        m_lines->clear();
        m_summary->clear();
        m_goodsLines->clear();
        m_detail->clear();
        m_number->hide();
        m_partner->hide();
        m_goodsName->clear();
        return false;
    }
    summarize(filter);
    showDocumentLines();
    showGoodsLines();
    return true;
}

void DocumentLists::advancedQuery()
{
    closeLists();
    DocumentFilterDialog dialog(m_context, m_source.filter, period(), this);
    dialog.setApply([this](const ListFilter &filter) { applyFilter(filter); });
    dialog.exec();
}

void DocumentLists::closeLists()
{
    for (QueryModel *m : std::initializer_list<QueryModel *>{m_documents, m_lines, m_summary, m_goodsLines, m_detail})
        m->clear();
    m_number->hide();
    m_partner->hide();
    m_goodsName->clear();
}

void DocumentLists::summarize(const ListFilter &filter)
{
    Database &db = m_context.db();
    load(m_summary, [&db, summary = m_source.summary, filter] { return summary(db, filter); });
    load(m_detail, [&db, detail = m_source.detail, filter] { return detail(db, filter); });
}

void DocumentLists::showDocumentLines()
{
    const int row = currentDocument();
    if (row < 0) {
        m_lines->clear();
        m_number->hide();
        m_partner->hide();
        return;
    }
    const QString number = m_documents->text(row, QStringLiteral("id"));
    Database &db = m_context.db();
    load(m_lines, [&db, lines = m_source.lines, number] { return lines(db, number); });
    m_number->setText(number);
    m_partner->setText(m_documents->text(row, m_source.partnerField));
    m_number->show();
    m_partner->show();
}

void DocumentLists::showGoodsLines()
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
    const ListPeriod p = period();
    Database &db = m_context.db();
    load(m_goodsLines, [&db, goodsLines = m_source.goodsLines, goods, text, p] { return goodsLines(db, goods, text, p); });
}

int DocumentLists::currentDocument() const
{
    return m_documents->rowCount() > 0 ? m_documentGrid->currentSourceRow() : -1;
}

QString DocumentLists::currentNumber() const
{
    const int row = currentDocument();
    return row < 0 ? QString() : m_documents->text(row, QStringLiteral("id")).trimmed();
}

int DocumentLists::currentLine() const
{
    return m_lines->rowCount() > 0 ? m_lineGrid->currentSourceRow() : -1;
}

DocumentLists::Shown DocumentLists::shown() const
{
    for (int i = 0; i < 3; ++i)
        if (m_radios[i]->isChecked())
            return Shown(i);
    return Shown::Documents;
}

void DocumentLists::show(Shown which)
{
    const int index = int(which);
    m_radios[index]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        m_panels[i]->setVisible(i == index);
}

std::optional<ListReport> DocumentLists::listReport() const
{
    const DocumentListSource &s = m_source;
    PagedQueryModel *model = nullptr;
    QString title;
    QList<Printed> columns;
    auto text = [](const char *t) { return QString::fromUtf8(t); };
    switch (shown()) {
    case Shown::Documents:
        model = m_documents;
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
        model = m_summary;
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
        model = m_detail;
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
    if (!model || model->rowCount() == 0)
        return std::nullopt;
    // The printed list holds every row, also those not shown yet.
    model->fetchAll();

    auto total = [model](const char *field) {
        Money sum;
        for (int r = 0; r < model->rowCount(); ++r)
            sum += model->money(r, QString::fromLatin1(field));
        return sum;
    };
    QList<ListReportColumn> printed;
    for (const Printed &c : std::as_const(columns)) {
        const bool wide = c.field == QLatin1String("id") || c.field == QLatin1String("djh") ||
                          c.field == QLatin1String("yfje") || c.field == QLatin1String("sfje");
        printed.append({model->fieldIndex(c.field), c.heading, c.format, wide ? 130 : 80});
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
    const ListPeriod p = period();
    r.setNote(QStringLiteral("查询日期：") + dateText(p.from) + QStringLiteral("至") + dateText(p.to));
    if (!s.printTimeCaption.isEmpty())
        r.setPrintTime(s.printTimeCaption, QDateTime::currentDateTime());
    r.setReportFiles(shown() == Shown::Summary && s.summaryReportFiles);
    return r;
}

void DocumentLists::setListMenu(QMenu *menu)
{
    for (DataGrid *g : {m_documentGrid, m_summaryGrid, m_detailGrid})
        g->setContextMenu(menu);
}

void DocumentLists::printList()
{
    try {
        if (const auto r = listReport())
            r->preview(this);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

std::optional<report::Report> DocumentLists::documentPrintout() const
{
    const int row = currentDocument();
    if (row < 0)
        return std::nullopt;
    const std::optional<ReprintForm> form = m_source.reprintForm(*m_documents, row);
    if (!form)
        return std::nullopt;
    return DocumentReprint::build(m_context.db(), m_context.folder(), currentNumber(), *form);
}

void DocumentLists::previewDocument()
{
    ReportPreview::previewBuilt(this, [this] { return documentPrintout(); });
}

} // namespace lcjxc
