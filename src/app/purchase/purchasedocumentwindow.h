#pragma once

#include "app/documents/documentheader.h"
#include "app/documents/documentpartner.h"
#include "app/documents/documentpayment.h"
#include "app/documents/partnerstrip.h"
#include "engine/db/money.h"
#include "engine/db/textfields.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/numbering.h"
#include "engine/report/report.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lcjxc {

class Context;
class DocumentLines;
class EnterMovesFocus;
class GoodsPicker;
class HandlerField;
enum class DocumentField;

// The control names of the menus of a purchase document window.
struct PurchaseMenuNames
{
    // The print menu under the print button (F8): print, preview.
    const char *printMenu, *print, *preview;
    // The supplier menu under the account strip's "详细信息": details,
    // running account, receipt query, return query.
    const char *supplierMenu, *details, *account, *receipts, *returns;
    // The lines' menu: add, change, delete, the print submenu with print
    // and preview, the supplier submenu with details and running account.
    const char *linesMenu, *add, *edit, *remove, *printSub, *printSubPrint, *printSubPreview, *supplierSub,
        *supplierSubDetails, *supplierSubAccount;
};

// The captions of a purchase document window's form, with their names.
struct PurchaseFormCaptions
{
    QString warehouse, date, due, paid;
    const char *warehouseName, *dateName, *dueName, *paidName, *handlerName, *remarkName, *numberName;
};

// What sets one purchase document window apart: its kind, numbering and
// control names.
struct PurchaseDocumentSetup
{
    DocumentKind kind;
    NumberKind numberKind;
    QString objectName; // "Fcgjh"
    QString caption;    // "采购进货"
    DocumentPartnerNames supplier;
    PartnerStripNames strip;
    DocumentHeaderNames header;
    DocumentPaymentNames payment;
    QString chooserCaption; // "同时请选择付款帐户"
    QString handlerSection; // the sysint.ini section of the remembered handler
    const char *handler, *handlerList, *remark;
    TextField remarkField; // the columns the remark is saved to
    // The buttons: pick goods, change, delete and print a line, save, leave.
    const char *pickButton, *editButton, *deleteButton, *printButton, *saveButton, *leaveButton;
    QString pickCaption;
    PurchaseMenuNames menus;
};

// The window both purchase documents, the receipt ("CJ") and the return
// ("CT"), are built on: the document kit's supplier with its search panel
// and account strip, number, warehouse and date, handler, lines with their
// buttons, amounts with the account chooser, remark, save and leave, and
// what the two do alike: the preparation, the lines the window owns, the
// picker's outcome, the renumbering after a refused save, the reset for the
// next document, printing through ReceiptPrint, the menus and the close
// question. A window adds its layout, its keys and its save.
class PurchaseDocumentWindow : public QDialog
{
    Q_OBJECT
public:
    ~PurchaseDocumentWindow() override;

    // The opener's preparation: the next number for today, the default
    // supplier and warehouse, the warehouse and staff lists, today's date,
    // the lines left under the number, the handler remembered in sysint.ini.
    // Throws EngineError when the number cannot be given.
    void prepare();

    QString number() const;
    qint64 supplierId() const;
    int warehouseId() const;
    qint64 handlerId() const;
    // The account the payment leaves or the refund goes into.
    QString paymentAccount() const;
    int lineCount() const;
    // The line ids the window lists, in order.
    QList<qint64> lineIds() const;
    bool isSupplierPanelShown() const;

    // F2: the goods picker.
    virtual void openPicker() = 0;
    // F3: the selected line's price and quantity.
    virtual void editLine();
    // F4: deletes the selected line after asking.
    void deleteLine();
    // F5: the save. Returns the field the operator must correct (it has the
    // focus), or null when the document was saved or the save broken off.
    QWidget *save();

    // F8's entries: the document as printed (after the save's first four
    // checks; empty when a check failed and was shown), its preview and its
    // direct print. A document prints before it is saved.
    std::optional<report::Report> printout();
    void preview();
    void print();

    // "供货商详细信息".
    void supplierDetails();

    void reject() override;

protected:
    enum class SaveOutcome { Saved, BrokenOff, Refused };

    PurchaseDocumentWindow(Context &context, PurchaseDocumentSetup setup, QWidget *parent);

    static QLabel *caption(const QString &text, QWidget *parent, const char *name);
    // The fields both documents' save structs share, as the window shows
    // them: number, listed lines, supplier, warehouse, handler, date,
    // remark and account.
    template <typename Document>
    Document shown() const
    {
        Document d;
        d.number = number();
        d.lineIds = lineIds();
        d.supplierName = m_supplier->name();
        d.warehouseName = m_header->warehouse()->text();
        d.warehouseId = warehouseId();
        d.handlerName = remarkOrHandler(false);
        d.handlerId = handlerId();
        d.date = m_header->date();
        d.remark = remarkOrHandler(true);
        d.account = m_payment->account();
        return d;
    }
    // The form: title and number, supplier, warehouse and date, the account
    // strip, the buttons of `bar`, the lines, the amounts and the handler,
    // `beforeRemark` and the remark, save and leave.
    void layOut(const PurchaseFormCaptions &captions, const QList<QPushButton *> &bar,
                const QList<QWidget *> &beforeRemark);

    // The save itself: the window's engine call with its questions.
    virtual SaveOutcome runSave(QWidget **field) = 0;
    // Runs the engine's save `call`; a refusal is shown, the field to correct
    // gets the focus and false comes back. A failed transaction renumbers the
    // document, a line saved elsewhere reloads the lines.
    bool saveRefused(const std::function<void()> &call, QWidget **field);
    virtual QWidget *fieldOf(DocumentField field) const;
    // After the preparation, and after the reset for the next document.
    virtual void prepared() {}
    virtual void resetMore() {}
    // The date changed and the lines moved to a new number.
    virtual void renumbered();

    // The amount due becomes the lines' total (the amount paid follows).
    void showTotal();
    void reloadLines();
    // Takes what the picker committed: its lines and the number they went
    // under; the amounts follow the lines when it confirmed.
    void takePicked(const GoodsPicker &picker);
    // The window ready for the next document.
    void resetAfterSave();
    void showPrintMenu();
    // Window shortcuts F2, F3, F6, the panel's F4 and F5 with `more`, and the
    // Enter order from the supplier to the save, which the window may extend.
    EnterMovesFocus *connectKeys(const QList<std::pair<int, std::function<void()>>> &more);
    // Enter in the handler field.
    virtual void focusAfterHandler();

    Context &m_context;
    const PurchaseDocumentSetup m_setup;
    // The pending lines this window created or found under its number when
    // it opened: it lists and saves these alone.
    QList<qint64> m_ownLines;

    DocumentPartner *m_supplier = nullptr;
    DocumentHeader *m_header = nullptr;
    DocumentLines *m_lines = nullptr;
    DocumentPayment *m_payment = nullptr;
    HandlerField *m_handler = nullptr;
    QPushButton *m_pickButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QLineEdit *m_remark = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_leave = nullptr;
    QMenu *m_printMenu = nullptr;
    QMenu *m_supplierMenu = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString remarkOrHandler(bool remark) const;
    void buildMenus();
    void connectParts();
    void renumberAfterRefusal();
};

} // namespace lcjxc
