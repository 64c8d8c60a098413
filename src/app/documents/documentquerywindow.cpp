/*
 * A dialog that puts a tool bar over DocumentLists and turns the selected document or line into a
 * return. Viewing, printing, the conditions dialog and F2 are passed straight to the lists. By
 * default a return opens a new return window filled with the whole document or one line. After
 * setReturnLink(), the number (and line id) go to the link's callbacks instead, and the dialog
 * closes when they succeed. Every return first passes returnable(), which shows the engine's
 * refusal and puts the focus back in the search field.
 */
#include "documentquerywindow.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "app/documents/documentopener.h"
#include "app/documents/returndocumentwindow.h"
#include "engine/documents/documentreturnfill.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

DocumentQueryWindow::DocumentQueryWindow(Context &context, DocumentListSource source, const DocumentListNames &names,
                                         DocumentKind returnKind, const char *windowName, const QString &title,
                                         QWidget *parent)
    : QDialog(parent), m_context(context), m_returnKind(returnKind)
{
    setObjectName(QString::fromLatin1(windowName));
    setWindowTitle(title);
    resize(960, 620);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    QToolButton *advanced = addToolButton(this, bar, "SpeedButton4", QStringLiteral("详细查找"));
    QToolButton *view = addToolButton(this, bar, "SpeedButton5", QStringLiteral("查看单据"));
    QToolButton *print = addToolButton(this, bar, "SpeedButton11", QStringLiteral("打印"));
    QToolButton *whole = addToolButton(this, bar, "SpeedButton9", QStringLiteral("整单退货"));
    QToolButton *leave = addToolButton(this, bar, "SpeedButton7", QStringLiteral("退出"));
    bar->addStretch();

    // The source is moved into the lists, so the dialog itself keeps only m_returnKind for the
    // return checks.
    m_lists = new DocumentLists(context, std::move(source), names, this);
    layout->addWidget(m_lists, 1);

    connect(advanced, &QToolButton::clicked, this, &DocumentQueryWindow::advancedQuery);
    connect(view, &QToolButton::clicked, this, &DocumentQueryWindow::previewDocument);
    connect(print, &QToolButton::clicked, this, &DocumentQueryWindow::printList);
    connect(whole, &QToolButton::clicked, this, &DocumentQueryWindow::returnWholeDocument);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    // A double click on the document list previews that document, like the 查看单据 button.
    connect(m_lists, &DocumentLists::documentActivated, this, &DocumentQueryWindow::previewDocument);

    auto *documentMenu = new QMenu(this);
    documentMenu->addAction(QStringLiteral("整单退货"), this, &DocumentQueryWindow::returnWholeDocument)
        ->setObjectName(QStringLiteral("N1"));
    m_lists->documentGrid()->setContextMenu(documentMenu);
    auto *lineMenu = new QMenu(this);
    lineMenu->addAction(QStringLiteral("退货"), this, &DocumentQueryWindow::returnLine)
        ->setObjectName(QStringLiteral("N2"));
    m_lists->lineGrid()->setContextMenu(lineMenu);

    addShortcut(this, Qt::Key_F2, this, &DocumentQueryWindow::query);
    m_lists->routeEnter(new EnterMovesFocus(this));
    centreOnScreen(this);
}

void DocumentQueryWindow::setReturnLink(ReturnLink link)
{
    // From now on returns go to the link's callbacks instead of a new return window, and done()
    // calls link.closed.
    m_link = std::move(link);
    m_mode = Mode::IntoReturn;
}

void DocumentQueryWindow::query() { m_lists->query(); }

void DocumentQueryWindow::showDocumentsOf(const QString &text)
{
    // The hourglass stays up while loadDocuments() reads the documents, the summary and the first
    // lines.
    BusyCursor busy;
    m_lists->loadDocuments(text);
}

void DocumentQueryWindow::advancedQuery() { m_lists->advancedQuery(); }

std::optional<report::Report> DocumentQueryWindow::documentPrintout() const { return m_lists->documentPrintout(); }

void DocumentQueryWindow::previewDocument() { m_lists->previewDocument(); }

void DocumentQueryWindow::printList() { m_lists->printList(); }

bool DocumentQueryWindow::returnable(const QString &number)
{
    const QString refusal = DocumentReturnFill::refusalOf(m_returnKind, number);
    // An empty refusal text means this number may be returned.
    if (refusal.isEmpty())
        return true;
    Messages::info(this, refusal);
    m_lists->searchEdit()->setFocus(Qt::OtherFocusReason);
    return false;
}

void DocumentQueryWindow::returnWholeDocument()
{
    const QString number = m_lists->currentNumber();
    if (number.isEmpty() || !returnable(number))
        return;
    if (m_mode == Mode::IntoReturn) {
        // A missing or refusing wholeDocument callback leaves the dialog open.
        if (m_link.wholeDocument && m_link.wholeDocument(number))
            accept();
        return;
    }
    startReturn([number](ReturnDocumentWindow &w) { return w.returnWholeDocument(number); }, true);
}

void DocumentQueryWindow::returnLine()
{
    const int row = m_lists->currentLine();
    const QString number = m_lists->currentNumber();
    if (row < 0 || number.isEmpty() || !returnable(number))
        return;
    // The line is passed on by the hidden id column of the lines model, not by its grid row.
    const qint64 line = m_lists->lines()->integer(row, QStringLiteral("id"));
    if (m_mode == Mode::IntoReturn) {
        if (m_link.documentLine && m_link.documentLine(number, line))
            accept();
        return;
    }
    startReturn([number, line](ReturnDocumentWindow &w) { return w.returnDocumentLine(line, number); }, false);
}

void DocumentQueryWindow::startReturn(const std::function<bool(ReturnDocumentWindow &)> &fill, bool requery)
{
    // When newReturnWindow() gives nothing, nothing opens.
    const std::unique_ptr<ReturnDocumentWindow> window = newReturnWindow();
    if (!window)
        return;
    // The return window opened from here refuses to open a query again.
    window->setOpenedFromQuery(true);
    // The query runs again only when showFilledReturn() reports true and the caller asked for it:
    // the whole-document path asks, a single line does not.
    if (showFilledReturn(this, *window, fill) && requery)
        query();
}

void DocumentQueryWindow::done(int result)
{
    // In link mode closed runs after QDialog::done() on every close, whether accepted or rejected.
    QDialog::done(result);
    if (m_mode == Mode::IntoReturn && m_link.closed)
        m_link.closed();
}

} // namespace lcjxc
