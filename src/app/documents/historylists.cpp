/*
 * Lays out a period row (two date fields, a query button and the views' buttons) above a
 * DocumentViews, and re-emits Enter or a double click on any of its three grids as
 * documentRowActivated with that grid's model and row. fill() hands the sources to the views, and
 * listReport() turns the view shown into a printable list.
 */
#include "historylists.h"

#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/querymodel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace lcjxc {

DocumentHistoryLists::DocumentHistoryLists(Database &db, const HistoryListLayout &layout, QWidget *parent)
    : QWidget(parent)
{
    const HistoryListNames &n = layout.names;
    // The row is kept in m_top so that addFilterField can later insert fields into it before the
    // query button.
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

    m_views = new DocumentViews(db, layout.views, this);
    // The view buttons are added after the stretch, so they sit at the right end of the period
    // row.
    m_views->addViewButtons(top);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addLayout(top);
    page->addWidget(m_views, 1);

    // Enter or a double click on a document row of the views.
    const std::pair<DataGrid *, const QueryModel *> activated[] = {
        {documentGrid(), documents()}, {goodsDocumentGrid(), goodsDocuments()}, {detailGrid(), detail()}};
    for (const auto &[g, model] : activated) {
        connect(g, &DataGrid::rowActivated, this, [this, model](int row) {
            // Rows outside the model, such as -1 on an empty grid, are dropped, so a handler
            // always gets a valid row of `model`.
            if (row >= 0 && row < model->rowCount())
                Q_EMIT documentRowActivated(model, row);
        });
    }
}

DocumentHistoryLists::~DocumentHistoryLists()
{
    // No row of a grid may be activated here while the lists go.
    for (DataGrid *g : {documentGrid(), goodsDocumentGrid(), detailGrid()})
        g->disconnect(this);
}

void DocumentHistoryLists::addFilterField(const QString &caption, QWidget *field, int stretch)
{
    // Each label and field go just before the query button, so fields keep the order of the calls.
    // If the query button is at 4, the label goes to 4, the field to 5, and the button moves to 6.
    const int at = m_top->indexOf(m_query);
    m_top->insertWidget(at, new QLabel(caption, this));
    m_top->insertWidget(at + 1, field, stretch);
}

QDate DocumentHistoryLists::from() const { return m_from->date(); }

QDate DocumentHistoryLists::to() const { return m_to->date(); }

void DocumentHistoryLists::setPeriod(const QDate &from, const QDate &to)
{
    m_from->setDate(from);
    m_to->setDate(to);
}

bool DocumentHistoryLists::fill(const HistorySources &sources, bool dependents)
{
    // The linked reads are set first, so both the plain listing and the full fill use them.
    m_views->setLinkedReads(sources.lines, sources.goodsDocuments);
    // Without dependents only the documents are listed, and the summary and detail sources are
    // left unused.
    if (!dependents)
        return m_views->listDocuments(sources.documents);
    return m_views->fill(sources.documents, sources.summary, sources.detail);
}

std::optional<ListReport> DocumentHistoryLists::listReport(const QString &title, const QString &note) const
{
    PagedQueryModel *model = m_views->viewModel(shown());
    // An empty view gives no report rather than an empty one.
    if (model->rowCount() == 0)
        return std::nullopt;
    // The printed list holds every row, also those not shown yet.
    model->fetchAll();
    // The report is taken from the grid after fetchAll, so it covers rows that were not yet paged
    // in.
    ListReport r = ListReport::fromGrid(title, *viewGrid(shown()));
    r.setNote(note);
    return r;
}

} // namespace lcjxc
