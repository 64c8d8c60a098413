/*
 * Builds the payment voucher for a supplier or a customer and drives it through prepare, edit,
 * check and then save or print. The constructor lays out the labels and inputs and wires the
 * buttons and the F4, F5 and F8 keys. It also builds the Enter chain and the account list, which
 * holds the real cash accounts only when the cash journal is switched on. prepare() fills the
 * date, number, handlers, methods, debt and partner; prepareSettling() also sets and shows the
 * settled document. entered() gathers the form into one VoucherEntry that checked(), save() and
 * printout() all use, so printing and saving see the same values.
 */
#include "paymentvoucherwindow.h"

#include "app/accounts/lookuplistwindows.h"
#include "app/common/busycursor.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/reportpreview.h"
#include "app/common/shortcuts.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "app/documents/documentheader.h"
#include "engine/accounts/cashjournal.h"
#include "engine/accounts/lookuplists.h"
#include "engine/db/database.h"
#include "engine/reports/documentreprint.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

bool isSupplier(PartnerKind kind) { return kind == PartnerKind::Supplier; }

// With the default empty style, the label keeps the dialog's normal look.
QLabel *addLabel(QWidget *owner, const char *name, const QString &style = {})
{
    auto *label = new QLabel(owner);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(style);
    return label;
}

// This text is always entry 0 of the method drop-down. Activating it opens the payment-method
// list, and entered() never reports it as a method.
const QString NewMethod = QStringLiteral("新增付款方式...");

} // namespace

PaymentVoucherWindow::PaymentVoucherWindow(Context &context, PartnerKind kind, QWidget *parent)
    : QDialog(parent), m_context(context), m_kind(kind)
{
    const bool supplier = isSupplier(kind);
    setObjectName(supplier ? QStringLiteral("Fghsfkd") : QStringLiteral("Fkhfkd"));
    setWindowTitle(supplier ? QStringLiteral("付款单(供货商)") : QStringLiteral("付款单(客户)"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0;
    // The lambda reads row by reference, so each caption must be added before the row++ of the
    // field it labels; the caption then lands in column 0 of that same row.
    const auto caption = [&](const QString &text) { grid->addWidget(new QLabel(text, this), row, 0); };

    caption(supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："));
    m_partner = addLabel(this, "Label7", QStringLiteral("color: blue; font-weight: bold;"));
    grid->addWidget(m_partner, row++, 1);
    caption(QStringLiteral("欠款金额："));
    m_debt = addLabel(this, "Label8", QStringLiteral("color: red;"));
    grid->addWidget(m_debt, row++, 1);
    caption(QStringLiteral("单    号："));
    m_number = addLabel(this, "Label9");
    grid->addWidget(m_number, row++, 1);
    m_documentCaption = new QLabel(supplier ? QStringLiteral("采购单号：") : QStringLiteral("销售单号："), this);
    m_documentCaption->setObjectName(QStringLiteral("Label10"));
    grid->addWidget(m_documentCaption, row, 0);
    m_document = addLabel(this, "Label11");
    grid->addWidget(m_document, row++, 1);
    // Both are hidden until prepareSettling() shows them, and entered() uses that visibility to
    // decide whether the voucher settles a document.
    m_documentCaption->hide();
    m_document->hide();

    caption(QStringLiteral("付款金额："));
    m_amount = new MoneyEdit(this);
    m_amount->setObjectName(QStringLiteral("dxCurrencyEdit1"));
    grid->addWidget(m_amount, row++, 1);
    caption(QStringLiteral("付款日期："));
    m_date = new DateEdit(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("DateTimePicker1"));
    grid->addWidget(m_date, row++, 1);
    // The voucher number depends on the date, so every date change asks VoucherSave for a new
    // number.
    connect(m_date, &QDateEdit::dateChanged, this, [this] { renumber(); });
    caption(QStringLiteral("付款方式："));
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("ComboBox1"));
    grid->addWidget(m_method, row++, 1);
    caption(QStringLiteral("经办人："));
    m_handler = new HandlerField(context, supplier ? QStringLiteral("ghsfk") : QStringLiteral("khfk"), "Label12",
                                 "ComboBox2", this);
    grid->addWidget(m_handler, row++, 1);
    m_accountCaption = new QLabel(QStringLiteral("付款帐户："), this);
    m_accountCaption->setObjectName(QStringLiteral("Label13"));
    grid->addWidget(m_accountCaption, row, 0);
    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("ComboBox3"));
    grid->addWidget(m_account, row++, 1);
    caption(QStringLiteral("附加说明："));
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("Edit1"));
    limitLength({{m_remark, VoucherSave::remarkField(kind)}});
    grid->addWidget(m_remark, row++, 1);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    connect(addPushButton(this, buttons, "Button3", QStringLiteral("打印(F8)")), &QPushButton::clicked, this,
            &PaymentVoucherWindow::print);
    connect(addPushButton(this, buttons, "Button1", QStringLiteral("确定(F5)")), &QPushButton::clicked, this,
            &PaymentVoucherWindow::save);
    connect(addPushButton(this, buttons, "Button2", QStringLiteral("退出(F4)")), &QPushButton::clicked, this,
            &QDialog::reject);
    addShortcut(this, Qt::Key_F5, this, &PaymentVoucherWindow::save);
    addShortcut(this, Qt::Key_F4, [this] { reject(); });
    addShortcut(this, Qt::Key_F8, this, &PaymentVoucherWindow::print);

    // Enter: amount → date → method → handler → account (when shown) →
    // remark, which saves. The handler field itself is the step (entering
    // it shows its list); its list is hidden until then.
    auto *enter = new EnterMovesFocus(this);
    enter->setNext(m_amount, m_date);
    enter->setNext(m_date, m_method);
    enter->setNext(m_method, m_handler);
    Database &db = context.db();
    const bool accounts = CashJournal::switchedOn(db);
    // Without the cash journal, the hidden account box is skipped, and Enter goes straight from
    // handler to remark.
    enter->setNext(m_handler, accounts ? static_cast<QWidget *>(m_account) : m_remark);
    if (accounts)
        enter->setNext(m_account, m_remark);
    enter->setAction(m_remark, [this] { save(); });

    if (accounts) {
        m_account->addItems(CashAccounts::names(db));
    } else {
        // Without the cash journal, the single hidden entry is CashJournal::CashAccount, so
        // entered() still reports an account.
        m_account->addItem(CashJournal::CashAccount);
        m_accountCaption->hide();
        m_account->hide();
    }
    m_account->setCurrentIndex(0);
    centreOnScreen(this);
}

void PaymentVoucherWindow::prepare(const QString &partner, Money debt)
{
    Database &db = m_context.db();
    // setDate renumbers only when the date actually changes; the explicit renumber() also covers
    // the case where the date was already today.
    m_date->setDate(QDate::currentDate());
    renumber();
    QList<ChoiceField::Choice> staff;
    for (const VoucherSave::Handler &h : VoucherSave::handlers(db))
        staff.append({h.name, h.id});
    // Besides the list, fill gets a lookup that turns a handler id into a choice through
    // DocumentDefaults::handler, or into nothing when no handler is found.
    m_handler->fill(staff, [&db](qint64 id) -> std::optional<ChoiceField::Choice> {
        if (const auto h = DocumentDefaults::handler(db, id))
            return ChoiceField::Choice{h->name, h->id};
        return std::nullopt;
    });
    // The drop-down is rebuilt on each prepare. With at least one stored method, the first real
    // one (index 1) is preselected; with none, it stays on entry 0, which counts as no method.
    m_method->clear();
    m_method->addItem(NewMethod);
    for (const auto &method : PaymentMethods::list().all(db))
        m_method->addItem(method.name);
    if (m_method->count() > 1)
        m_method->setCurrentIndex(1);
    // UniqueConnection keeps repeated prepare() calls from connecting the slot again, which would
    // open the method list once per connection.
    connect(m_method, &QComboBox::activated, this, &PaymentVoucherWindow::methodChosen, Qt::UniqueConnection);
    // For example, a debt of 1234.5 shows as "1234.50元".
    m_debt->setText(debt.toString(2) + QStringLiteral("元"));
    m_partner->setText(partner);
}

void PaymentVoucherWindow::prepareOnAccount(const QString &partner, Money debt) { prepare(partner, debt); }

void PaymentVoucherWindow::prepareSettling(const QString &partner, const QString &document, Money debt,
                                           qint64 handlerId)
{
    prepare(partner, debt);
    // The document's handler; none when it is the system handler or gone.
    if (!m_handler->setCurrentId(handlerId))
        m_handler->setCurrent(QString(), QVariant());
    m_document->setText(document);
    m_documentCaption->show();
    m_document->show();
}

void PaymentVoucherWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set after the base handler on each show, so the amount is always the first field to
    // type into.
    m_amount->setFocus();
}

QString PaymentVoucherWindow::number() const { return m_number->text(); }

void PaymentVoucherWindow::renumber()
{
    try {
        // When numbering fails, the message is shown and the previous number text stays in place.
        m_number->setText(VoucherSave::number(m_context.db(), m_kind, m_date->date(), m_context.session()));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void PaymentVoucherWindow::methodChosen(int index)
{
    // Only entry 0 opens the list; given m_method as its target, the list writes its pick into the
    // drop-down itself.
    if (index != 0)
        return;
    PaymentMethodListWindow list(m_context, this);
    list.setTarget(m_method);
    list.exec();
}

VoucherSave::VoucherEntry PaymentVoucherWindow::entered() const
{
    VoucherSave::VoucherEntry e;
    e.number = m_number->text();
    e.partnerName = m_partner->text();
    e.date = m_date->date();
    e.method = m_method->currentIndex() > 0 ? m_method->currentText() : QString();
    e.amount = m_amount->value();
    e.handlerId = m_handler->handlerId();
    e.handlerName = m_handler->text();
    e.account = m_account->currentText();
    e.remark = m_remark->text();
    // isVisibleTo(this) rather than isVisible() lets printout() tell a settling voucher from one
    // on account even before the dialog is shown.
    e.settledDoc = m_document->isVisibleTo(this) ? m_document->text() : QString();
    return e;
}

bool PaymentVoucherWindow::checked()
{
    try {
        VoucherSave::check(entered());
    } catch (const DocumentInputError &e) {
        Messages::info(this, e.message());
        // The focus goes to the handler only when the error names it; every other refused field
        // sends the user to the method.
        if (e.field() == DocumentField::Handler)
            m_handler->setFocus(Qt::OtherFocusReason);
        else
            m_method->setFocus();
        return false;
    }
    return true;
}

void PaymentVoucherWindow::save()
{
    if (!checked())
        return;
    SaveQuestions questions;
    questions.confirm = [this] {
        return Messages::confirmSave(this, QStringLiteral("单据保存后不能再修改，是否确认保存！\r管理员可以在往来帐目中整单删除错误的单据！"));
    };
    try {
        const SaveResult result = VoucherSave::save(m_context.db(), m_context.session(), m_kind, entered(), questions);
        // Any outcome other than Saved leaves the dialog open with the amount selected, and
        // m_saved unchanged.
        if (result.outcome != SaveResult::Saved) {
            m_amount->setFocus();
            m_amount->selectAll();
            return;
        }
        // The stored number is written back into the label and kept for savedNumber().
        m_saved = result.number;
        m_number->setText(result.number);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        m_amount->setFocus();
        return;
    }
    accept();
}

report::Report PaymentVoucherWindow::printout() const
{
    const VoucherSave::VoucherEntry e = entered();
    ReprintHeader h;
    h.number = e.number;
    h.dateText = e.date.toString(QStringLiteral("yyyy-MM-dd"));
    // The printed remark is built by VoucherSave::recordRemark from the kind and the entry, not
    // taken as the raw remark text.
    h.remark = VoucherSave::recordRemark(m_kind, e);
    h.paid = e.amount;
    h.operatorName = m_context.session().czyName;
    h.partnerName = e.partnerName;
    h.handlerName = e.handlerName;
    return DocumentReprint::buildVoucher(m_context.db(), m_context.folder(), h, e.method);
}

void PaymentVoucherWindow::print()
{
    // Printing runs the same check as saving, so a voucher that would be refused is never
    // previewed, and nothing is written.
    if (!checked())
        return;
    try {
        BusyCursor busy;
        const report::Report r = printout();
        busy.release();
        ReportPreview::preview(this, r);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

} // namespace lcjxc
