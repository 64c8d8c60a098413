#pragma once

#include "app/documents/partnerdocumentwindow.h"
#include "engine/session/rights.h"

#include <functional>

class QPushButton;

namespace lcjxc {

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
    bool returnDocumentLine(qint64 lineId);

protected:
    ReturnDocumentWindow(Context &context, PartnerDocumentSetup setup, const Rights::Guard &right, QWidget *parent);

    // Picking, changing and saving lines need the window's right.
    bool mayEnterLines() override;
    // Both amounts stay: a return filled from a document keeps its amount.
    void declined() override;
    // F9 changes the partner chosen in the search panel.
    void keyF9() override;
    // "整单退货(F7)" and F7 run `chooseDocument`.
    void enableWholeDocument(const std::function<void()> &chooseDocument);

private:
    QPushButton *m_wholeDocument = nullptr;
    Rights::Guard m_right;
    bool m_fromRunningAccount = false;
    bool m_fromQuery = false;
};

} // namespace lcjxc
