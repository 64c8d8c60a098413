#pragma once

#include "app/documents/documentcommands.h"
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

#include <functional>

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
struct FilledReturn;
class GoodsPicker;

// A control's name and caption.
struct NamedText
{
    const char *name = nullptr;
    QString text;
};

// A partner menu entry that belongs to a window opening from here later: it
// stays disabled, with its tooltip (none when empty), until then.
struct LaterMenuEntry
{
    const char *name = nullptr;
    QString text;
    QString tooltip;
};

// The control names of a document window's menus. The defaults are the
// purchase receipt's.
struct DocumentMenuNames
{
    // Under the print button (F8).
    PrintMenuNames print;
    // Under the account strip's "详细信息": the partner's card, then the
    // setup's later entries.
    const char *partnerMenu = "PopupMenu3";
    const char *details = "N31";
    // The line list's menu, then its partner submenu with the card and the
    // first later entry (the running account).
    LinesMenuNames lines;
    const char *partnerSub = "N7";
    const char *partnerSubDetails = "N8";
    const char *partnerSubAccount = "N9";
};

// The amounts of a document window: due, paid and the account chooser
// under the paid amount. A document without money (lending) has none.
struct DocumentPaymentSetup
{
    DocumentPaymentNames names{.payable = "dxCurrencyEdit1",
                               .paid = "dxCurrencyEdit2",
                               .chooser = {.chooser = "GroupBox2", .caption = "Label20", .accounts = "ComboBox1",
                                           .close = "SpeedButton2", .ok = "Button13", .cancel = "Button14"}};
    QString accountCaption; // "同时请选择付款帐户" / "同时请选择收款帐户"
    NamedText payableCaption{"Label7", {}};
    NamedText paidCaption{"Label8", {}};
};

// Everything that sets one partner document window apart from another: its
// kind, captions and control names. The control names' defaults are those
// the sale and the purchase return share. A part left unset is not built:
// the amounts (`payment`), the partner's account strip (`strip.reset()`)
// and the reference number (`reference` null).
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
    const char *titleName = "Label1";
    const char *numberCaptionName = nullptr;

    PartnerKind partnerKind = PartnerKind::Supplier;
    // The panel's caption, add and modify buttons differ from window to window.
    DocumentPartnerNames partner{.caption = "Label2",
                                 .field = "Edit2",
                                 .listButton = "Button7",
                                 .panel = {.panel = "Panel2",
                                           .list = {.search = "Edit7", .grid = "dxDBGrid1", .take = "Button9",
                                                    .leave = "Button10"}}};
    // The partner's account strip under the header; none when reset.
    std::optional<PartnerStripNames> strip = PartnerStripNames{
        .strip = "Panel3", .caption = "Label17", .due = "Label14", .paid = "Label15", .open = "Label16",
        .details = "SpeedButton1"};
    DocumentHeaderNames header{.number = "Label5", .warehouse = "Edit3", .warehouseList = "ComboBox2", .date = "Edit4",
                               .datePicker = "DateTimePicker1"};
    NamedText warehouseCaption{"Label3", {}};
    NamedText dateCaption{"Label4", {}};
    // The amounts; none when unset.
    std::optional<DocumentPaymentSetup> payment;
    NamedText handlerCaption{"Label9", QStringLiteral("经办人：")};
    const char *handler = "Edit5";
    const char *handlerList = "ComboBox3";
    // "原始单号：", shown while `xtcs.ysdh` is set; no such field when
    // `reference` is null.
    NamedText referenceCaption;
    const char *reference = nullptr;
    NamedText remarkCaption{nullptr, QStringLiteral("备    注：")};
    const char *remark = "Edit1";
    // The columns the reference number and the remark are saved to: the
    // fields take no more.
    TextField referenceField;
    TextField remarkField;
    const char *lineGrid = "DBGridEh1";
    QString amountField;           // the line column summed as the amount due: "zje", "zhje"
    GoodsItemDialog::Layout lineLayout = GoodsItemDialog::Layout::PurchaseLine;

    NamedText pickButton{"Button3", {}};                            // F2
    NamedText editButton{"Button4", QStringLiteral("修改商品(F3)")};   // F3
    NamedText deleteButton{"Button5", QStringLiteral("删除商品(F4)")}; // F4
    NamedText printButton{"Button6", QStringLiteral("打印单据(F8)")};  // F8
    NamedText saveButton{"Button1", QStringLiteral("确定(F5)")};       // F5
    NamedText leaveButton{"Button2", QStringLiteral("退出(F6)")};      // F6

    DocumentMenuNames menus;
    // The partner menu: its first entry shows the partner's card; the later
    // entries follow it.
    QString partnerDetails;        // "供货商详细信息" / "客户详细信息"
    QList<LaterMenuEntry> laterEntries;
    QString partnerSubmenu;        // "供货商信息" / "客户信息" in the line menu
};

// A document window with a partner, built from the document kit: the
// supplier or customer with its search panel and account strip, number,
// warehouse, date, the pending lines, the amounts with the account chooser,
// the handler, the reference number and the remark; the goods picker (F2),
// line change (F3) and removal (F4), printing (F8), the save (F5) and the
// close question (F6). The purchase receipt and return and the sale are
// built on it. A window of one kind supplies its picker, its save and its
// print checks; the rest is here: the preparation, the lines the window
// owns, the picker's outcome, the renumbering after a refused save, the
// reset for the next document, printing through DocumentPrint, the menus
// and the close question.
//
// The window lists and saves only the pending lines it created or found
// under its number when it opened, by their ids.
//
// Keys: F2, F3 and F6 are window shortcuts; F4, F5 and F9 belong to the
// partner's search panel while it is shown, and so does F8 where the panel
// has an add button (otherwise F8 is always the print menu).
class PartnerDocumentWindow : public QDialog
{
    Q_OBJECT
public:
    ~PartnerDocumentWindow() override;

    // The opener's preparation (openDocumentWindow): the next number for
    // today, the default partner and warehouse, the warehouse and staff
    // lists, today's date, the lines left under the number, the handler
    // remembered in sysint.ini and the reference number's field; the partner
    // field gets the focus. Throws EngineError when the number cannot be
    // given.
    void prepare();

    QString number() const;
    qint64 partnerId() const;
    int warehouseId() const;
    qint64 handlerId() const;
    // The account the payment leaves or the refund goes into; empty without
    // amounts.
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
    // A document prints before it is saved.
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
    // The goods picker for the document, set up for its number.
    virtual std::unique_ptr<GoodsPicker> makePicker() = 0;
    // The difference dialog for a short payment; without one (a save that
    // never asks) the difference stays owed.
    virtual ShortPayment askShortPayment(Money) { return ShortPayment::Debt; }
    // Whether the operator may pick, change and save lines now (a right
    // asked at each of them); false when refused and shown.
    virtual bool mayEnterLines() { return true; }
    // The confirmation was answered No: the amount due becomes the lines'
    // total again (a discount chosen before is forgotten) and the paid
    // amount gets the focus.
    virtual void declined();
    // The date changed and the lines moved to a new number: the lines and
    // the amount due are read again.
    virtual void renumbered();
    // After a save and the reset: the pop-up "数据保存成功！" on the window.
    virtual void saved();
    // The window's F9 while the partner panel is hidden.
    virtual void keyF9() {}
    // The refusal of the running account's entry (a return window opened
    // from the running account); empty: the entry opens it.
    virtual QString runningAccountRefusal() const { return {}; }

    // The first later entry of the partner menu and of the line menu's
    // partner submenu ("供货商往来帐务" / "客户往来帐务") opens the running
    // account of the window's partner (openRunningAccount()), its period
    // starting on the same day of the previous month when `previousMonth`.
    void enableRunningAccount(bool previousMonth = false);
    // Opens it now.
    void openPartnerAccount(bool previousMonth);

    // Where a window's own button stands in the bar.
    enum class BarPlace { AfterPick, End };
    void addBarButton(QPushButton *button, BarPlace place = BarPlace::AfterPick);
    // Lines the window made itself (new goods entered at once, lines filled
    // from a saved document) under `number` (unchanged when empty): the
    // window owns them, the amount due follows.
    void linesCommitted(const QList<qint64> &ids, const QString &number);
    // A return filled from a saved document (DocumentReturnFill, run by
    // `fill`): the window takes the document's partner, warehouse and staff
    // member, owns the new lines and shows the fill's two amounts. Refusals
    // and failures are shown (after "请先保存本次的退货单据!" the save button
    // gets the focus); false then.
    bool takeFilledReturn(const std::function<FilledReturn()> &fill);
    // The amount due becomes the lines' total (the amount paid follows).
    void showTotal();
    // After lines were added: the paid amount (or the handler, without
    // amounts) gets the focus, the pick button when there are none.
    void focusAfterLines();

    Context &context() const { return m_context; }
    const PartnerDocumentSetup &setup() const { return m_setup; }
    DocumentPartner *partner() const { return m_partner; }
    DocumentHeader *header() const { return m_header; }
    DocumentLines *lines() const { return m_lines; }
    // Null without amounts.
    DocumentPayment *payment() const { return m_payment; }
    HandlerField *handler() const { return m_handler; }
    QLineEdit *remark() const { return m_remark; }
    QPushButton *pickButton() const { return m_pickButton; }
    QPushButton *saveButton() const { return m_save; }
    QMenu *partnerMenu() const { return m_partnerMenu; }

    void showEvent(QShowEvent *event) override;

private:
    enum class SaveOutcome { Saved, BrokenOff, Refused };

    void buildParts();
    void buildLayout();
    LineButtons lineButtons() const;
    void buildMenus();
    void connectParts();
    void connectKeys();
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

// Switches on a partner menu entry that was waiting for its window
// (`laterEntries`) and lets it run `run`.
void enableLaterEntry(QMenu *menu, const char *name, QObject *receiver, std::function<void()> run);

} // namespace lcjxc
