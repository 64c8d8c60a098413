#pragma once

#include "app/common/rightscheck.h"
#include "app/documents/documentopener.h"
#include "app/documents/partnerdocumentwindow.h"
#include "app/documents/returnhistorypage.h"
#include "engine/session/rights.h"

#include <functional>
#include <memory>

class QPushButton;
class QTabWidget;

namespace lcjxc {

class DocumentQueryWindow;

// The queries a return window opens: the documents query in return mode
// ("进货信息查询" / "销售信息查询", and "整单退货(F7)" on every document of the
// period) and its own second page "退货查询"; the rights each asks, the
// nesting refusal while the window was opened by such a query, and the
// partner menu entries that run them.
struct ReturnQueries
{
    Rights::Guard documents;
    Rights::Guard returns;
    QString queryOpen;
    const char *documentsEntry;
    const char *returnsEntry;
};

// A return window (the purchase return, the customer return): a partner
// document whose amount due is the amount to pay back (read-only) and whose
// paid amount is the amount paid back. Its lines come from the return picker
// or from a saved document (DocumentReturnFill): a whole document or one
// line, which the documents query and the running account of the partner
// start. Entering, changing and saving a return needs the window's right;
// removing lines does not, so pending lines can always be cleared. The
// button "整单退货(F7)" stands after the pick button, disabled until the
// window gives it the query that chooses the document.
class ReturnDocumentWindow : public PartnerDocumentWindow
{
    Q_OBJECT
public:
    // Where the window was opened from, for the nesting guards of the menus
    // that lead back there. Cleared at creation; set by the openers of the
    // partner's running account and of the documents query.
    void setOpenedFromRunningAccount(bool from) { m_fromRunningAccount = from; }
    bool openedFromRunningAccount() const { return m_fromRunningAccount; }
    void setOpenedFromQuery(bool from) { m_fromQuery = from; }
    bool openedFromQuery() const { return m_fromQuery; }

    // The amount to pay back and the amount paid back.
    Money due() const;
    Money refund() const;

    // The saved document `number` comes back as a whole, or one of its lines
    // (by its id): the engine fills the pending return and the window takes
    // the document's partner, warehouse and staff member and the two
    // amounts. Refusals and failures are shown; false then.
    bool returnWholeDocument(const QString &number);
    // `listedNumber`: the number the line is listed under, when known.
    bool returnDocumentLine(qint64 lineId, const QString &listedNumber = {});

    // The second page "退货查询" (after enableQueries()).
    ReturnHistoryPage *historyPage() const { return m_history; }
    bool isHistoryShown() const;
    void showHistory(bool shown);

    // F7 "整单退货(F7)": the documents query on every document of its
    // period, taking its return into this window; refused while this return
    // has lines ("请先保存本次的退货单据!", the save button gets the focus) or
    // this window was opened by a documents query.
    void wholeDocumentFromQuery();
    // The partner menu's "进货信息查询" / "销售信息查询": the documents query
    // on the documents of this window's partner, taking its return into
    // this window.
    void documentQuery();
    // The partner menu's "退货信息查询": the second page on the returns of
    // this window's partner.
    void returnQuery();

    // A return with lines is closed from the entry page: its question is
    // asked there, over the lines it asks about, and a save it runs can put
    // the focus on a field.
    void reject() override;

protected:
    ReturnDocumentWindow(Context &context, PartnerDocumentSetup setup, const Rights::Guard &right, QWidget *parent);

    // Picking, changing and saving lines need the window's right.
    bool mayEnterLines() override;
    // Both amounts stay: a return filled from a document keeps its amount.
    void declined() override;
    // F9 changes the partner chosen in the search panel.
    void keyF9() override;
    // Opened from the running account: "\"往来帐务\"已经打开,请先关闭\"<form
    // title>\"窗口再查看！".
    QString runningAccountRefusal() const override;
    // "整单退货(F7)" and F7 run `chooseDocument`.
    void enableWholeDocument(const std::function<void()> &chooseDocument);
    // The queries: F7, the two partner menu entries, and `page` as the
    // second page (the document form becomes the first, `formTitle`). F2
    // runs the page's query while it shows and picks goods otherwise.
    void enableQueries(const ReturnQueries &queries, ReturnHistoryPage *page, const QString &formTitle);
    // The documents query window the window opens (in return mode).
    virtual std::unique_ptr<DocumentQueryWindow> newQueryWindow();

private:
    void addHistoryPage(ReturnHistoryPage *page, const QString &formTitle);
    // The documents query in return mode on the documents matching `text`.
    void openQuery(const QString &text);

    QPushButton *m_wholeDocument = nullptr;
    ReturnQueries m_queries{};
    QString m_formTitle;
    QTabWidget *m_pages = nullptr;
    ReturnHistoryPage *m_history = nullptr;
    Rights::Guard m_right;
    bool m_fromRunningAccount = false;
    bool m_fromQuery = false;
};

// Shows a prepared return window filled by `fill` from a saved document
// (a documents query's or a running account's "整单退货"): lines left under
// the new return's number are settled there first, so the window shows
// them unfilled after "请先保存本次的退货单据!". True when it was filled and
// shown.
bool showFilledReturn(QWidget *parent, ReturnDocumentWindow &window,
                      const std::function<bool(ReturnDocumentWindow &)> &fill);

// Opens a return window of type `Window` on its second page with the returns
// whose texts contain `text` (a document window's "退货信息查询"), after the
// right; prepared as the main window prepares it.
template <typename Window>
void openReturnHistory(QWidget *parent, Context &context, const Rights::Guard &right, const QString &text)
{
    if (!ensureRight(parent, context, right))
        return;
    Window window(context, parent);
    if (!prepareDocumentWindow(parent, window))
        return;
    window.showHistory(true);
    window.historyPage()->showReturnsOf(text);
    window.exec();
}

} // namespace lcjxc
