/*
 * Implements the dialog that master-data lists share: a toolbar layout ending in a stretch above
 * one DataGrid bound to a QueryModel. Subclasses give it readers, an editor function, checks, a
 * removal function and printed columns through setters, and the toolbar slots combine them. Rows
 * come from m_read, which is either the full reader or the one the last search built; adding,
 * modifying and removing end in reload. Engine errors in these actions are shown with
 * Messages::info and go no further; only readRows passes them on.
 */
#include "recordlistwindow.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/windowparts.h"
#include "engine/errors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace lcjxc {

RecordListWindow::RecordListWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    auto *layout = new QVBoxLayout(this);
    m_bar = new QHBoxLayout;
    // The stretch comes first and every tool is inserted just before it, so the buttons keep their
    // order at the left and the stretch stays last.
    m_bar->addStretch();
    layout->addLayout(m_bar);

    m_model = new QueryModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_grid->setModel(m_model);
    layout->addWidget(m_grid, 1);
}

QToolButton *RecordListWindow::addTool(const char *name, const QString &text)
{
    QToolButton *button = addToolButton(this, nullptr, name, text);
    // The list opens with the focus on the first button, the first control
    // in the window.
    if (m_bar->count() == 1)
        button->setFocus();
    m_bar->insertWidget(m_bar->count() - 1, button);
    return button;
}

void RecordListWindow::addListTools()
{
    addTool("SpeedButton1", QStringLiteral("增加"), &RecordListWindow::addRecord);
    addTool("SpeedButton2", QStringLiteral("修改"), &RecordListWindow::modifyRecord);
    addTool("SpeedButton3", QStringLiteral("删除"), &RecordListWindow::deleteRecord);
    addTool("SpeedButton4", QStringLiteral("查找"), &RecordListWindow::searchRecords);
    addTool("SpeedButton5", QStringLiteral("全部"), &RecordListWindow::showAll);
    addTool("SpeedButton6", QStringLiteral("打印"), &RecordListWindow::printList);
    addTool("SpeedButton7", QStringLiteral("退出"), &QDialog::reject);
    connect(m_grid, &DataGrid::doubleClicked, this, [this](int row) {
        // A negative row means no row was hit, so nothing opens.
        if (row >= 0)
            modifyRecord();
    });
}

void RecordListWindow::setRows(const QStringList &fields, Reader readAll)
{
    m_fields = fields;
    m_readAll = std::move(readAll);
    // Giving the rows also resets m_read to the full reader, which ends any search.
    m_read = m_readAll;
}

void RecordListWindow::readRows()
{
    BusyCursor busy;
    // m_read must already be set through setRows before this is called.
    m_model->setRows(m_fields, m_read());
}

void RecordListWindow::reload()
{
    try {
        readRows();
    } catch (const EngineError &e) {
        // The rows are cleared but the fields kept; errors other than EngineError are not caught
        // here.
        m_model->setRows(m_fields, {});
        Messages::info(this, e.message());
    }
}

qint64 RecordListWindow::currentId() const
{
    const int row = m_grid->currentSourceRow();
    // With no current row the id is 0, which the actions below read as no record.
    return row < 0 ? 0 : m_model->integer(row, QStringLiteral("id"));
}

bool RecordListWindow::selectRecord(qint64 id)
{
    // An id that is not listed gives row -1 to selectSourceRow.
    return m_grid->selectSourceRow(m_model->findRow(QStringLiteral("id"), id));
}

void RecordListWindow::setEditor(std::function<qint64(qint64)> edit)
{
    m_edit = std::move(edit);
}

void RecordListWindow::setChecks(std::function<void(qint64)> beforeModify, std::function<void(qint64)> beforeRemove)
{
    m_beforeModify = std::move(beforeModify);
    m_beforeRemove = std::move(beforeRemove);
}

void RecordListWindow::setRemoval(const QString &question, std::function<void(qint64)> remove)
{
    m_deleteQuestion = question;
    m_remove = std::move(remove);
}

void RecordListWindow::setPrintedColumns(const QList<ListReportColumn> &columns, const QString &title)
{
    m_printed = columns;
    m_printTitle = title;
}

bool RecordListWindow::passes(const std::function<void(qint64)> &check, qint64 id)
{
    if (!check)
        return true;
    try {
        check(id);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return false;
    }
    return true;
}

void RecordListWindow::addRecord()
{
    qint64 saved = 0;
    try {
        // m_edit must be set (setEditor or setDialog) before the button is used.
        saved = m_edit(0);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    // The list is read again even after a cancel or an error; a saved id of 0 selects nothing.
    reload();
    if (saved)
        selectRecord(saved);
}

void RecordListWindow::modifyRecord()
{
    const qint64 id = currentId();
    // Without a record, or when the check refuses, nothing opens and the list is not read again.
    if (!id || !passes(m_beforeModify, id))
        return;
    try {
        m_edit(id);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    reload();
    // The record is selected again after the reload; if it is gone, selectRecord returns false and
    // nothing is selected.
    selectRecord(id);
}

void RecordListWindow::deleteRecord()
{
    const qint64 id = currentId();
    if (!id || !passes(m_beforeRemove, id))
        return;
    // The list is read again only when removeAfterQuestion returns true.
    if (removeAfterQuestion(this, m_deleteQuestion, [&] { m_remove(id); }))
        reload();
}

void RecordListWindow::searchRecords()
{
    if (!m_askSearch)
        return;
    // An empty Reader, from a dialog not accepted, keeps the current list and any earlier search.
    if (Reader found = m_askSearch()) {
        m_read = std::move(found);
        reload();
    }
}

void RecordListWindow::showAll()
{
    m_read = m_readAll;
    reload();
}

ListReport RecordListWindow::printedList() const
{
    // An empty print title falls back to the window's caption.
    return ListReport::fromModel(m_printTitle.isEmpty() ? windowTitle() : m_printTitle, *m_model, m_printed);
}

void RecordListWindow::printList()
{
    try {
        printedList().preview(this);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

} // namespace lcjxc
