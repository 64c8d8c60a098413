/*
 * Builds the three saved-document views over five query models and their grids. It keeps the two
 * linked lists, the selected document's lines and the selected goods' lines, in step with the
 * current rows of the document grid and the summary grid. Filling goes through fill() or
 * listDocuments(): the document list comes first, and only when it has rows are the summary and
 * detail read; their grids then move to their first rows and the connected row-change handlers
 * read the linked lines. m_listingOnly lets listDocuments keep that automatic first row from
 * opening the lines. Each engine call runs through runOrTell, which shows a refusal and gives
 * false.
 */
#include "documentviews.h"

#include "app/common/captionlabels.h"
#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/querymodel.h"
#include "app/common/windowparts.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace lcjxc {

namespace {

// A null name gives an empty object name, so a control left null in DocumentViewNames stays
// unnamed.
QString nameOf(const char *name) { return name ? QString::fromLatin1(name) : QString(); }

// The grid is parented to `owner`, while the model keeps the parent it was created with, the
// DocumentViews itself.
DataGrid *grid(QWidget *owner, const char *name, const QList<GridColumn> &columns, QueryModel *model)
{
    auto *g = new DataGrid(owner);
    g->setObjectName(nameOf(name));
    g->setColumns(columns);
    g->setModel(model);
    return g;
}

// A panel of a list over a caption line with its values and a second list.
QWidget *pairedPanel(QWidget *owner, const char *name, DataGrid *upper, const QString &caption,
                     std::initializer_list<QLabel *> values, DataGrid *lower)
{
    auto *panel = new QWidget(owner);
    panel->setObjectName(nameOf(name));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    // The upper list takes three parts of the height and the lower list two, with the caption line
    // at its natural height between them.
    column->addWidget(upper, 3);
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(caption, panel));
    // A null label, such as m_partner when names.partner is null, is skipped, so the line holds
    // only labels that exist.
    for (QLabel *value : values) {
        if (value)
            line->addWidget(value);
    }
    // The stretch keeps the caption and its values packed to the left.
    line->addStretch();
    column->addLayout(line);
    column->addWidget(lower, 2);
    return panel;
}

} // namespace

DocumentViews::DocumentViews(Database &db, const DocumentViewLayout &layout, QWidget *parent)
    : QWidget(parent), m_db(db), m_layout(layout)
{
    const DocumentViewNames &n = layout.names;
    // The document list, the summary and the detail are paged; the two linked lists are plain
    // query models, read whole for one key.
    m_documents = new PagedQueryModel(this);
    m_lines = new QueryModel(this);
    m_summary = new PagedQueryModel(this);
    m_goodsLines = new QueryModel(this);
    m_detail = new PagedQueryModel(this);
    // A later page read that fails, as on scrolling or sorting, is told to the operator as
    // information.
    for (PagedQueryModel *m : {m_documents, m_summary, m_detail})
        connect(m, &PagedQueryModel::pageFailed, this, [this](const QString &message) { Messages::info(this, message); });

    auto *views = new QButtonGroup(this);
    // Button ids 0, 1 and 2 match Shown::Documents, Summary and Detail, so idClicked's id converts
    // straight to Shown.
    const char *radioNames[3] = {n.documentsRadio, n.summaryRadio, n.detailRadio};
    const QString radioCaptions[3] = {QStringLiteral("单据表"), QStringLiteral("汇总表"), QStringLiteral("明细表")};
    for (int i = 0; i < 3; ++i) {
        m_radios[i] = new QRadioButton(radioCaptions[i], this);
        m_radios[i]->setObjectName(nameOf(radioNames[i]));
        views->addButton(m_radios[i], i);
    }

    m_documentGrid = grid(this, n.documents, layout.documentColumns, m_documents);
    m_lineGrid = grid(this, n.lines, layout.lineColumns, m_lines);
    m_summaryGrid = grid(this, n.summary, layout.summaryColumns, m_summary);
    m_goodsLineGrid = grid(this, n.goodsLines, layout.goodsLineColumns, m_goodsLines);
    m_detailGrid = grid(this, n.detail, layout.detailColumns, m_detail);
    // The partner label exists only when it is named; otherwise m_partner stays null and every use
    // here checks for that.
    m_number = redLabel(this, n.number);
    if (n.partner)
        m_partner = redLabel(this, n.partner);
    m_goodsName = redLabel(this, n.goodsName);
    // Panel i belongs to Shown(i): the documents over their lines, the summary over its goods
    // lines, and the detail grid alone.
    m_panels[0] = pairedPanel(this, n.documentsPanel, m_documentGrid, layout.numberCaption, {m_number, m_partner},
                              m_lineGrid);
    m_panels[1] = pairedPanel(this, n.summaryPanel, m_summaryGrid, layout.goodsCaption, {m_goodsName}, m_goodsLineGrid);
    m_panels[2] = m_detailGrid;

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    // All three panels share one column with equal stretch; show() keeps exactly one of them
    // visible.
    for (QWidget *panel : m_panels)
        page->addWidget(panel, 1);

    connect(views, &QButtonGroup::idClicked, this, [this](int id) { show(Shown(id)); });
    connect(m_documentGrid, &DataGrid::currentRowChanged, this, [this] {
        // While listDocuments fills the list, the grid's own move to the first row must not open
        // any lines.
        if (!m_listingOnly)
            showDocumentLines();
    });
    // A click chooses a document also when it is the current row already
    // (the first row of a list filled by listDocuments).
    connect(m_documentGrid->view(), &QAbstractItemView::clicked, this, [this] {
        // The number label stays hidden until lines have been opened, so a click on the current
        // row opens them; after that, a move to another row arrives through currentRowChanged.
        if (m_number->isHidden())
            showDocumentLines();
    });
    connect(m_summaryGrid, &DataGrid::currentRowChanged, this, [this] { showGoodsLines(); });

    // Both labels start hidden, and showDocumentLines shows them once a document is chosen.
    for (QLabel *l : {m_number, m_partner}) {
        if (l)
            l->hide();
    }
    show(Shown::Documents);
}

DocumentViews::~DocumentViews()
{
    // No row change of a grid may reach these lists while they go.
    for (DataGrid *g : {m_documentGrid, m_lineGrid, m_summaryGrid, m_goodsLineGrid, m_detailGrid})
        g->disconnect(this);
}

void DocumentViews::addViewButtons(QBoxLayout *row)
{
    for (QRadioButton *r : m_radios)
        row->addWidget(r);
}

void DocumentViews::setViewsShown(bool shown)
{
    // Hiding the buttons also switches back to the document view, so no hidden choice can leave
    // the summary or the detail on screen.
    for (QRadioButton *r : m_radios)
        r->setVisible(shown);
    if (!shown)
        show(Shown::Documents);
}

DocumentViews::Shown DocumentViews::shown() const
{
    // When no radio is checked, the document view is reported; otherwise the checked radio's
    // position is the Shown value, e.g. the third radio gives Shown::Detail.
    const auto checked = std::find_if(std::begin(m_radios), std::end(m_radios),
                                      [](const QRadioButton *r) { return r->isChecked(); });
    return checked == std::end(m_radios) ? Shown::Documents : Shown(checked - std::begin(m_radios));
}

void DocumentViews::show(Shown which)
{
    // setChecked does not emit the group's idClicked, so this does not call show() again, and the
    // exclusive group unchecks the other radios.
    m_radios[int(which)]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        m_panels[i]->setVisible(Shown(i) == which);
}

void DocumentViews::setLinkedReads(LinkedRead lines, LinkedRead goodsLines)
{
    m_readLines = std::move(lines);
    m_readGoodsLines = std::move(goodsLines);
}

void DocumentViews::setWithoutLines(std::function<bool(const QString &number)> withoutLines)
{
    m_withoutLines = std::move(withoutLines);
}

bool DocumentViews::load(PagedQueryModel *model, const PagedRead &read)
{
    // A list without an engine call stays closed.
    if (!read) {
        model->clear();
        return false;
    }
    // The read runs inside runOrTell, so a refusal from the engine call is shown and the result is
    // false.
    return runOrTell(this, [&] { model->load(m_db, read()); });
}

bool DocumentViews::loadLinked(QueryModel *model, const std::function<QSqlQuery()> &run)
{
    return runOrTell(this, [&] { model->load(run); });
}

bool DocumentViews::fill(const PagedRead &documents, const PagedRead &summary, const PagedRead &detail)
{
    // The busy cursor lasts for the whole fill and is released when `busy` leaves scope at either
    // return.
    BusyCursor busy;
    // The previous document's lines, number and partner go first, so nothing of them survives a
    // new fill.
    m_lines->clear();
    m_number->hide();
    if (m_partner)
        m_partner->hide();
    m_goodsName->clear();
    load(m_documents, documents);
    // With no documents, the summary and the detail are not read at all, and every list is closed.
    if (m_documents->rowCount() == 0) {
        closeLists();
        return false;
    }
    // Each grid selects its first row after a fill, which reads the linked
    // lines of that document and of that goods.
    load(m_summary, summary);
    load(m_detail, detail);
    return true;
}

bool DocumentViews::listDocuments(const PagedRead &documents)
{
    // The grid makes its first row current as it fills; that is no choice
    // of the operator's, so the lines stay closed.
    m_listingOnly = true;
    // Only the document read is given, so load() gets empty reads for the summary and the detail
    // and clears both.
    const bool found = fill(documents);
    // Reset straight after the fill, so later row moves open lines again.
    m_listingOnly = false;
    return found;
}

void DocumentViews::showDocumentLines()
{
    const int row = currentDocument();
    // With no current row, or no lines read set, the lines close and the labels hide.
    if (row < 0 || !m_readLines) {
        m_lines->clear();
        m_number->hide();
        if (m_partner)
            m_partner->hide();
        return;
    }
    const QString number = m_documents->text(row, m_layout.numberField);
    // A document without lines of its own leaves the previous lines, number and partner in place.
    if (m_withoutLines && m_withoutLines(number))
        return;
    // The number is captured by value, so the read uses the row chosen now.
    loadLinked(m_lines, [this, number] { return m_readLines(number); });
    m_number->setText(number);
    m_number->show();
    if (m_partner) {
        m_partner->setText(m_documents->text(row, m_layout.partnerField));
        m_partner->show();
    }
}

void DocumentViews::showGoodsLines()
{
    // The grid is asked for its row only when the summary has rows; an empty summary counts as no
    // goods.
    const int row = m_summary->rowCount() > 0 ? m_summaryGrid->currentSourceRow() : -1;
    if (row < 0 || !m_readGoodsLines) {
        m_goodsLines->clear();
        m_goodsName->clear();
        return;
    }
    m_goodsName->setText(m_summary->text(row, m_layout.goodsNameField));
    const QString goods = m_summary->text(row, m_layout.goodsField);
    loadLinked(m_goodsLines, [this, goods] { return m_readGoodsLines(goods); });
}

void DocumentViews::closeLists()
{
    // These are the four lists other than the document lines; closeLines then empties those lines
    // and clears the goods name.
    for (QueryModel *m : std::initializer_list<QueryModel *>{m_documents, m_summary, m_goodsLines, m_detail})
        m->clear();
    closeLines();
    // The number's text is cleared as well as hidden, while the partner's text stays but is
    // hidden.
    m_number->clear();
}

void DocumentViews::closeLines()
{
    hideDocumentLines();
    m_goodsName->clear();
}

void DocumentViews::closeDocuments()
{
    m_documents->clear();
    hideDocumentLines();
}

void DocumentViews::hideDocumentLines()
{
    m_lines->clear();
    m_number->hide();
    if (m_partner)
        m_partner->hide();
}

PagedQueryModel *DocumentViews::viewModel(Shown which) const
{
    // The array order is the order of Shown, so the enum value indexes it directly; Shown::Summary
    // gives m_summary.
    return std::array{m_documents, m_summary, m_detail}[int(which)];
}

DataGrid *DocumentViews::viewGrid(Shown which) const
{
    return std::array{m_documentGrid, m_summaryGrid, m_detailGrid}[int(which)];
}

int DocumentViews::currentDocument() const
{
    // The row count is tested first, so a closed or empty list yields -1 without asking the grid.
    return m_documents->rowCount() > 0 ? m_documentGrid->currentSourceRow() : -1;
}

QString DocumentViews::currentNumber() const
{
    const int row = currentDocument();
    // The label in showDocumentLines shows the same number untrimmed.
    return row < 0 ? QString() : m_documents->text(row, m_layout.numberField).trimmed();
}

int DocumentViews::currentLine() const
{
    return m_lines->rowCount() > 0 ? m_lineGrid->currentSourceRow() : -1;
}

void DocumentViews::setListMenu(QMenu *menu)
{
    // The lines list and the goods lines list get no menu.
    for (DataGrid *g : {m_documentGrid, m_summaryGrid, m_detailGrid})
        g->setContextMenu(menu);
}

} // namespace lcjxc
