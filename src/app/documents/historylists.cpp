#include "historylists.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "app/common/querymodel.h"
#include "engine/errors.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace lcjxc {

namespace {

// A panel of a list over a caption line and a second list.
QWidget *pairedPanel(QWidget *owner, const char *name, DataGrid *upper, const QString &caption, QLabel *value,
                     DataGrid *lower)
{
    auto *panel = new QWidget(owner);
    panel->setObjectName(QString::fromLatin1(name));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(upper, 3);
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(caption, panel));
    line->addWidget(value);
    line->addStretch();
    column->addLayout(line);
    column->addWidget(lower, 2);
    return panel;
}

} // namespace

DocumentHistoryLists::DocumentHistoryLists(const HistoryListLayout &layout, QWidget *parent)
    : QWidget(parent), m_layout(layout)
{
    const HistoryListNames &n = layout.names;
    for (QueryModel **m : {&m_documents, &m_lines, &m_summary, &m_goodsDocuments, &m_detail})
        *m = new QueryModel(this);

    auto *top = new QHBoxLayout;
    m_top = top;
    m_periodLabel = new QLabel(layout.periodCaption, this);
    top->addWidget(m_periodLabel);
    m_from = new DateEdit(this);
    m_from->setObjectName(QString::fromLatin1(n.from));
    top->addWidget(m_from);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    m_to = new DateEdit(this);
    m_to->setObjectName(QString::fromLatin1(n.to));
    top->addWidget(m_to);
    m_query = new QPushButton(QStringLiteral("查询(F2)"), this);
    m_query->setObjectName(QString::fromLatin1(n.query));
    m_query->setAutoDefault(false);
    top->addWidget(m_query);
    top->addStretch();
    auto *views = new QButtonGroup(this);
    const std::pair<const char *, QString> radios[3] = {{n.documentsRadio, QStringLiteral("单据表")},
                                                        {n.summaryRadio, QStringLiteral("汇总表")},
                                                        {n.detailRadio, QStringLiteral("明细表")}};
    for (int i = 0; i < 3; ++i) {
        m_radios[i] = new QRadioButton(radios[i].second, this);
        m_radios[i]->setObjectName(QString::fromLatin1(radios[i].first));
        views->addButton(m_radios[i], i);
        top->addWidget(m_radios[i]);
    }

    // Each list over its own model.
    const std::tuple<DataGrid **, QueryModel *, const char *, const QList<GridColumn> *> lists[] = {
        {&m_documentGrid, m_documents, n.documents, &layout.documentColumns},
        {&m_lineGrid, m_lines, n.lines, &layout.lineColumns},
        {&m_summaryGrid, m_summary, n.summary, &layout.summaryColumns},
        {&m_goodsDocumentGrid, m_goodsDocuments, n.goodsDocuments, &layout.goodsDocumentColumns},
        {&m_detailGrid, m_detail, n.detail, &layout.detailColumns}};
    for (const auto &[grid, model, name, columns] : lists) {
        *grid = new DataGrid(this);
        (*grid)->setObjectName(QString::fromLatin1(name));
        (*grid)->setColumns(*columns);
        (*grid)->setModel(model);
    }
    m_number = new QLabel(this);
    m_number->setObjectName(QString::fromLatin1(n.numberLabel));
    m_goodsName = new QLabel(this);
    m_goodsName->setObjectName(QString::fromLatin1(n.goodsLabel));
    for (QLabel *l : {m_number, m_goodsName})
        l->setStyleSheet(QStringLiteral("color: red"));
    m_panels[0] = pairedPanel(this, n.documentsPanel, m_documentGrid, layout.numberCaption, m_number, m_lineGrid);
    m_panels[1] =
        pairedPanel(this, n.summaryPanel, m_summaryGrid, layout.goodsCaption, m_goodsName, m_goodsDocumentGrid);
    m_panels[2] = m_detailGrid;

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addLayout(top);
    for (QWidget *panel : m_panels)
        page->addWidget(panel, 1);

    connect(views, &QButtonGroup::idClicked, this, [this](int id) { show(Shown(id)); });
    connect(m_documentGrid, &DataGrid::currentRowChanged, this, [this] { showDocumentLines(); });
    connect(m_summaryGrid, &DataGrid::currentRowChanged, this, [this] { showGoodsDocuments(); });
    for (DataGrid *g : {m_documentGrid, m_goodsDocumentGrid, m_detailGrid}) {
        const QueryModel *model = g == m_documentGrid ? m_documents
                                  : g == m_detailGrid ? m_detail
                                                      : m_goodsDocuments;
        connect(g, &DataGrid::rowActivated, this, [this, model](int row) {
            if (row >= 0 && row < model->rowCount())
                Q_EMIT documentRowActivated(model, row);
        });
    }
    m_number->hide();
    show(Shown::Documents);
}

void DocumentHistoryLists::addFilterField(const QString &caption, QWidget *field, int stretch)
{
    const int at = m_top->indexOf(m_query);
    m_top->insertWidget(at, new QLabel(caption, this));
    m_top->insertWidget(at + 1, field, stretch);
}

void DocumentHistoryLists::setViewsShown(bool shown)
{
    for (QRadioButton *r : m_radios)
        r->setVisible(shown);
    if (!shown)
        show(Shown::Documents);
}

DocumentHistoryLists::~DocumentHistoryLists()
{
    // No row change of a grid may reach these lists while they go.
    for (DataGrid *g : {m_documentGrid, m_lineGrid, m_summaryGrid, m_goodsDocumentGrid, m_detailGrid})
        g->disconnect(this);
}

QDate DocumentHistoryLists::from() const { return m_from->date(); }

QDate DocumentHistoryLists::to() const { return m_to->date(); }

void DocumentHistoryLists::setPeriod(const QDate &from, const QDate &to)
{
    m_from->setDate(from);
    m_to->setDate(to);
}

bool DocumentHistoryLists::load(QueryModel *model, const std::function<QSqlQuery()> &run)
{
    // A list without an engine call stays closed.
    if (!run) {
        model->clear();
        return false;
    }
    return runOrTell(this, [&] { model->load(run); });
}

bool DocumentHistoryLists::fill(const HistorySources &sources, bool dependents)
{
    BusyCursor busy;
    m_sources = sources;
    m_lines->clear();
    m_number->hide();
    m_goodsName->clear();
    load(m_documents, sources.documents);
    if (m_documents->rowCount() == 0) {
        closeLists();
        return false;
    }
    if (dependents) {
        load(m_summary, sources.summary);
        load(m_detail, sources.detail);
        showGoodsDocuments();
        showDocumentLines();
    } else {
        for (QueryModel *m : {m_summary, m_goodsDocuments, m_detail})
            m->clear();
    }
    return true;
}

void DocumentHistoryLists::closeLists()
{
    for (QueryModel *m : {m_documents, m_lines, m_summary, m_goodsDocuments, m_detail})
        m->clear();
    m_number->clear();
    m_number->hide();
    m_goodsName->clear();
}

void DocumentHistoryLists::closeDocuments()
{
    m_documents->clear();
    m_lines->clear();
    m_number->hide();
}

void DocumentHistoryLists::showDocumentLines()
{
    const int row = currentDocument();
    if (row < 0 || !m_sources.lines) {
        m_lines->clear();
        m_number->hide();
        return;
    }
    const QString number = m_documents->text(row, m_layout.numberField);
    load(m_lines, [this, number] { return m_sources.lines(number); });
    m_number->setText(number);
    m_number->show();
}

void DocumentHistoryLists::showGoodsDocuments()
{
    const int row = m_summary->rowCount() > 0 ? m_summaryGrid->currentSourceRow() : -1;
    if (row < 0 || !m_sources.goodsDocuments) {
        m_goodsDocuments->clear();
        m_goodsName->clear();
        return;
    }
    const QString goods = m_summary->text(row, m_layout.goodsField);
    load(m_goodsDocuments, [this, goods] { return m_sources.goodsDocuments(goods); });
    m_goodsName->setText(m_summary->text(row, m_layout.goodsNameField));
}

int DocumentHistoryLists::currentDocument() const
{
    return m_documents->rowCount() > 0 ? m_documentGrid->currentSourceRow() : -1;
}

DocumentHistoryLists::Shown DocumentHistoryLists::shown() const
{
    const int checked = int(std::find_if(std::begin(m_radios), std::end(m_radios),
                                         [](const QRadioButton *r) { return r->isChecked(); }) -
                            std::begin(m_radios));
    return checked < 3 ? Shown(checked) : Shown::Documents;
}

void DocumentHistoryLists::show(Shown which)
{
    m_radios[int(which)]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        m_panels[i]->setVisible(Shown(i) == which);
}

DataGrid *DocumentHistoryLists::viewGrid(Shown which) const
{
    switch (which) {
    case Shown::Summary:
        return m_summaryGrid;
    case Shown::Detail:
        return m_detailGrid;
    case Shown::Documents:
        break;
    }
    return m_documentGrid;
}

void DocumentHistoryLists::setListMenu(QMenu *menu)
{
    for (Shown view : {Shown::Documents, Shown::Summary, Shown::Detail})
        viewGrid(view)->setContextMenu(menu);
}

std::optional<ListReport> DocumentHistoryLists::listReport(const QString &title, const QString &note) const
{
    const DataGrid *list = viewGrid(shown());
    const QAbstractItemModel *model = list->model();
    if (!model || model->rowCount() == 0)
        return std::nullopt;
    ListReport r = ListReport::fromGrid(title, *list);
    r.setNote(note);
    return r;
}

} // namespace lcjxc
