#pragma once

#include "app/common/rightscheck.h"
#include "app/documents/documentlists.h"
#include "app/documents/documentopener.h"
#include "engine/session/rights.h"
#include "engine/documents/documentkind.h"
#include "engine/report/report.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QToolButton;

namespace lcjxc {

class Context;
class ReturnDocumentWindow;

// The return window that opened a document query to take a return from it:
// the two return actions go into that window, and the query gives the focus
// back to it when it closes, however it closes.
struct ReturnLink
{
    std::function<bool(const QString &number)> wholeDocument;
    std::function<bool(const QString &number, qint64 lineId)> documentLine;
    std::function<void()> closed;
};

// A document query window: saved documents of a period by a search text,
// the lines of the selected one, the goods of the period with their journal
// lines, the line detail, a document printed again, the three lists
// printed, and a return started from a whole document ("整单退货") or one of
// its lines ("退货"). A document of a kind the return takes no goods from is
// refused before anything else, with the focus back on the search text.
//
// Opened by the main window or another window (each return goes into a new
// return window, created by newReturnWindow()), or by a return window,
// which passes a ReturnLink: the return then goes into that window and this
// one closes.
//
// Controls: the lists of DocumentLists; toolbar SpeedButton4 "详细查找",
// SpeedButton5 "查看单据", SpeedButton11 "打印", SpeedButton9 "整单退货",
// SpeedButton7 "退出"; the document list's menu N1 "整单退货", the line
// list's menu N2 "退货". F2 runs the query.
class DocumentQueryWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { NewReturn, IntoReturn };

    Mode mode() const { return m_mode; }
    // The return window the return actions go into.
    void setReturnLink(ReturnLink link);
    DocumentLists *lists() const { return m_lists; }

    // "查询(F2)".
    void query();
    // An opener's preparation: the documents of the default period whose
    // texts contain `text`, their summary and the first document's lines.
    void showDocumentsOf(const QString &text);
    // "详细查找".
    void advancedQuery();
    // "查看单据": the current document printed again; nothing when the list
    // is closed or empty.
    std::optional<report::Report> documentPrintout() const;
    void previewDocument();
    // "打印": the list shown.
    void printList();
    // "整单退货" on the current document, "退货" on the current line.
    void returnWholeDocument();
    void returnLine();

protected:
    DocumentQueryWindow(Context &context, DocumentListSource source, const DocumentListNames &names,
                        DocumentKind returnKind, const char *windowName, const QString &title, QWidget *parent);

    // A new return window for a return started here, with its right; null
    // when the right is refused (shown).
    virtual std::unique_ptr<ReturnDocumentWindow> newReturnWindow() = 0;
    Context &context() const { return m_context; }
    void done(int result) override;

private:
    // Refuses a number the return takes no goods from; false then.
    bool returnable(const QString &number);
    void startReturn(const std::function<bool(ReturnDocumentWindow &)> &fill, bool requery);

    Context &m_context;
    DocumentKind m_returnKind;
    Mode m_mode = Mode::NewReturn;
    ReturnLink m_link;
    DocumentLists *m_lists = nullptr;
};

// A new return window of type `Window` for a return started from a query:
// the right to enter a return first, then the window's preparation; null
// when either is refused (shown).
template <typename Window>
std::unique_ptr<ReturnDocumentWindow> preparedReturnWindow(QWidget *parent, Context &context,
                                                           const Rights::Guard &right)
{
    if (!ensureRight(parent, context, right))
        return nullptr;
    auto window = std::make_unique<Window>(context, parent);
    if (!prepareDocumentWindow(parent, *window))
        return nullptr;
    return window;
}

// Opens a query window of type `Query` on the documents whose texts contain
// `text` (a document window's "消费信息查询", "进货信息查询"), after the right.
template <typename Query>
void openDocumentQuery(QWidget *parent, Context &context, const Rights::Guard &right, const QString &text)
{
    if (!ensureRight(parent, context, right))
        return;
    Query query(context, parent);
    query.showDocumentsOf(text);
    query.exec();
}

} // namespace lcjxc
