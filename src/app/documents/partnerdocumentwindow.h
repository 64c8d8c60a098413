#pragma once

#include "app/documents/documentheader.h"
#include "app/documents/documentpartner.h"
#include "app/documents/documentpayment.h"
#include "app/documents/goodsitemdialog.h"
#include "engine/db/money.h"
#include "engine/db/textfields.h"
#include "engine/documents/documentdefaults.h"
#include "engine/documents/documententry.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/documentprint.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/numbering.h"
#include "engine/report/report.h"

#include <QDialog>
#include <QList>

#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lcjxc {

class Context;
class DocumentLines;
class GoodsPicker;

// A control's name and caption.
struct NamedText
{
    const char *name = nullptr;
    QString text;
};

// Everything that sets one partner document window apart from another: its
// kind, captions and control names.
struct PartnerDocumentSetup
{
    DocumentKind kind = DocumentKind::PurchaseReceipt;
    NumberKind numberKind = NumberKind::CJ;
    StaffCounter counter = StaffCounter::Purchases;
    QString handlerSection;        // sysint.ini section of the handler: "cgjh", "lsxs"
    QString printTemplate;         // "rmcgjh", "rmlsxs"
    QString confirmation;          // the save's confirmation question
    const char *windowName = nullptr;
    QString title;                 // caption and title: "采购进货", "商品销售"
    const char *titleName = nullptr;
    const char *numberCaptionName = nullptr;

    PartnerKind partnerKind = PartnerKind::Supplier;
    DocumentPartnerNames partner;
    PartnerStripNames strip;
    DocumentHeaderNames header;
    NamedText warehouseCaption;
    NamedText dateCaption;
    DocumentPaymentNames payment;
    QString accountCaption;        // "同时请选择付款帐户" / "同时请选择收款帐户"
    NamedText payableCaption;
    NamedText paidCaption;
    NamedText handlerCaption;
    const char *handler = nullptr;
    const char *handlerList = nullptr;
    NamedText referenceCaption;    // "原始单号：", shown while `xtcs.ysdh` is set
    const char *reference = nullptr;
    NamedText remarkCaption;
    const char *remark = nullptr;
    // The columns the reference number and the remark are saved to: the
    // fields take no more.
    TextField referenceField;
    TextField remarkField;
    const char *lineGrid = nullptr;
    QString amountField;           // the line column summed as the amount due
    GoodsItemDialog::Layout lineLayout = GoodsItemDialog::Layout::PurchaseLine;

    NamedText pickButton;          // F2
    NamedText editButton;          // F3
    NamedText deleteButton;        // F4
    NamedText printButton;         // F8
    NamedText saveButton;          // F5
    NamedText leaveButton;         // F6

    const char *printMenu = nullptr;   // "打印单据", "预览单据" under the print button
    const char *partnerMenu = nullptr; // under "详细信息" of the account strip
    const char *gridMenu = nullptr;    // the line list's context menu
    // The partner menu: its first entry shows the partner's card; the others
    // belong to windows that open from here later and stay disabled with
    // their tooltip until then.
    QString partnerDetails;        // "供货商详细信息" / "客户详细信息"
    QList<std::pair<QString, QString>> laterEntries; // text, tooltip
    QString partnerSubmenu;        // "供货商信息" / "客户信息" in the line menu
};

// A document window with a partner, built from the document kit: the
// supplier or customer with its search panel and account strip, number,
// warehouse, date, the pending lines, the amounts with the account chooser,
// the handler, the reference number and the remark; the goods picker (F2),
// line change (F3) and removal (F4), printing (F8), the save (F5) and the
// close question (F6). A window of one kind supplies its picker, its save
// and its print checks; the rest is here.
//
// The window lists and saves only the pending lines it created or found
// under its number when it opened, by their ids.
class PartnerDocumentWindow : public QDialog
{
    Q_OBJECT
public:
    ~PartnerDocumentWindow() override;

    // The opener's preparation: the next number for today, the default
    // partner and warehouse, the warehouse and staff lists, today's date,
    // the lines left under the number, the handler remembered in sysint.ini
    // and the reference number's field. Throws EngineError when the number
    // cannot be given.
    void prepare();
    // The opener's part: prepare() under the hourglass, then the window
    // modally; a preparation refused is shown on the opener and nothing opens.
    void prepareAndExec();

    QString number() const;
    qint64 partnerId() const;
    int warehouseId() const;
    qint64 handlerId() const;
    QString paymentAccount() const;
    int lineCount() const;
    // The line ids the window lists, in order.
    QList<qint64> lineIds() const;
    bool isPartnerPanelShown() const;

    // F2: the goods picker.
    void openPicker();
    // F3: the selected line's price and quantity.
    void editLine();
    // F4: deletes the selected line after asking.
    void deleteLine();
    // F5: the save. Returns the field the operator must correct (it has the
    // focus), or null when the document was saved or the save broken off.
    QWidget *save();

    // F8's entries: the document as printed (after the header checks; empty
    // when a check failed and was shown), its preview and its direct print.
    std::optional<report::Report> printout();
    void previewDocument();
    void printDocument();

    // The partner menu's first entry: the partner's card.
    void partnerDetails();

    void reject() override;

protected:
    PartnerDocumentWindow(Context &context, PartnerDocumentSetup setup, QWidget *parent);

    // What the operator typed and chose, for the window's save.
    DocumentEntry entered() const;

    // The document's own engine calls: the save with its questions, and the
    // header checks printing shares with it (throwing DocumentInputError).
    virtual SaveResult saveDocument(const SaveQuestions &questions) = 0;
    virtual void checkHeader() = 0;
    // The difference dialog for a short payment.
    virtual ShortPayment askShortPayment(Money difference) = 0;
    // The goods picker for the document, set up for its number.
    virtual std::unique_ptr<GoodsPicker> makePicker() = 0;
    // After a save and the reset: the pop-up "数据保存成功！" on the window.
    virtual void saved();
    // The window's F9 while the partner panel is hidden.
    virtual void keyF9() {}

    // The buttons of the bar after the pick button, before the line buttons.
    void addBarButton(QPushButton *button);
    // Lines the window made itself (new goods entered at once) under `number`.
    void linesCommitted(const QList<qint64> &ids, const QString &number);

    Context &context() const { return m_context; }
    const PartnerDocumentSetup &setup() const { return m_setup; }
    DocumentPartner *partner() const { return m_partner; }
    DocumentHeader *header() const { return m_header; }
    DocumentLines *lines() const { return m_lines; }
    DocumentPayment *payment() const { return m_payment; }
    QPushButton *pickButton() const { return m_pickButton; }
    QMenu *partnerMenu() const { return m_partnerMenu; }

    void showEvent(QShowEvent *event) override;

private:
    enum class SaveOutcome { Saved, BrokenOff, Refused };

    void buildParts();
    void buildLayout();
    void buildMenus();
    QMenu *buildGridMenu();
    void connectParts();
    void connectKeys();
    void showTotal();
    QWidget *fieldOf(DocumentField field) const;
    void reloadLines();
    SaveOutcome runSave(QWidget **field);
    void renumberAfterRefusal();
    void resetAfterSave();
    void showPrintMenu();

    Context &m_context;
    const PartnerDocumentSetup m_setup;
    QList<qint64> m_ownLines;
    bool m_asksReference = false;

    DocumentPartner *m_partner = nullptr;
    DocumentHeader *m_header = nullptr;
    DocumentLines *m_lines = nullptr;
    DocumentPayment *m_payment = nullptr;
    HandlerField *m_handler = nullptr;

    QHBoxLayout *m_bar = nullptr;
    QPushButton *m_pickButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QLabel *m_referenceCaption = nullptr;
    QLineEdit *m_reference = nullptr;
    QLineEdit *m_remark = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_leave = nullptr;

    QMenu *m_printMenu = nullptr;
    QMenu *m_partnerMenu = nullptr;
};

} // namespace lcjxc
