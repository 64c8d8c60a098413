/*
 * Builds the form that turns everything still out on one lending line into a sale, on top of the
 * lending settlement window. The constructor builds the base form, shortens the remark limit and
 * adds the payment account chooser with an extra confirm button, then sets the Enter order.
 * prepared() loads the line's sale price, and priceChanged() derives the amount due and resets the
 * amount paid from it. renumber() draws the sale number for the document and an HH number for the
 * hidden label. save() gathers the outstanding quantity, the price, the paid amount and the chosen
 * account into one LendingConversion and hands it to LendingConversionSave through runSave.
 */
#include "lendingconversionwindow.h"

#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/documents/documentheader.h"
#include "app/documents/paymentaccountchooser.h"
#include "engine/documents/numbering.h"
#include "engine/sales/lendingconversionsave.h"
#include "engine/sales/salelines.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace lcjxc {

LendingConversionWindow::LendingConversionWindow(Context &context, QWidget *parent)
    : LendingSettlementWindow(context, "Fjx", QStringLiteral("新增借货转销售"), QStringLiteral("借转销售"), parent)
{
    // build() comes first because everything below uses m_remark, m_price and m_paid, and m_price
    // and m_paid are only created in addLineFields.
    build();
    // The saved remarks carry a suffix: the typed part takes the rest.
    m_remark->setMaxLength(LendingConversionSave::remarkField().maxLength()
                           - int(LendingConversionSave::SaleRemark.size()));

    // The chooser is tied to the paid field. The designated-initializer names become the object
    // names of its group box, caption, account list and buttons.
    m_chooser = new PaymentAccountChooser(m_context, m_paid,
                                          {.chooser = "GroupBox2", .caption = "Label31", .accounts = "ComboBox1",
                                           .close = "SpeedButton1", .ok = "Button3", .cancel = "Button4"},
                                          QStringLiteral("同时请选择收款帐户"), this);
    // Its picture saves.
    auto *picture = new QToolButton(m_chooser);
    // The extra button sits inside the chooser, so it is visible only while the chooser is.
    // Because of NoFocus it never enters the Enter or Tab chain and is reached only by clicking.
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setText(QStringLiteral("确定"));
    picture->setToolTip(QStringLiteral("确定(F5)"));
    picture->setFocusPolicy(Qt::NoFocus);
    m_chooser->layout()->addWidget(picture);
    connect(picture, &QToolButton::clicked, this, [this] { save(); });

    // Enter: remark → price → amount paid → the account list while it is
    // shown, else the save; the list → "确定(F5)".
    m_enter->setNext(m_remark, m_price);
    m_enter->setNext(m_price, m_paid);
    // Enter in the account list goes to m_saveButton; this has to be set before the m_paid action
    // below, which sends focus into that list.
    m_chooser->routeEnter(m_enter, m_saveButton);
    m_enter->setAction(m_paid, [this] {
        // While the chooser is shown, Enter on the paid field moves to the account list instead of
        // saving, so an account is picked first.
        if (m_chooser->isShown())
            m_chooser->accounts()->setFocus(Qt::OtherFocusReason);
        else
            save();
    });
}

// Price and due go on row `row` and paid on row + 1, while the note is always placed at grid row
// 2, columns 2–3, whatever `row` is. The due field is read-only and unfocusable because
// priceChanged() alone fills it.
void LendingConversionWindow::addLineFields(QGridLayout *grid, int row)
{
    m_returnNumber = new QLabel(this);
    m_returnNumber->setObjectName(QStringLiteral("Label25"));
    m_returnNumber->hide();
    m_price = new MoneyEdit(this);
    m_price->setObjectName(QStringLiteral("dxCurrencyEdit1"));
    m_price->setDisplayPattern(QStringLiteral("￥,0.00"));
    m_due = new MoneyEdit(this);
    m_due->setObjectName(QStringLiteral("dxCurrencyEdit2"));
    m_due->setReadOnly(true);
    m_due->setFocusPolicy(Qt::NoFocus);
    m_paid = new MoneyEdit(this);
    m_paid->setObjectName(QStringLiteral("dxCurrencyEdit3"));
    auto *note = new QLabel(QStringLiteral("转销售时当前的借货商品须全部销售\n（销售数量等于借货数量）"), this);
    note->setObjectName(QStringLiteral("Label27"));
    // The note states the rule that save() follows: the quantity sold is the line's whole
    // outstanding quantity.
    grid->addWidget(note, 2, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("销售单价：")), row, 0);
    grid->addWidget(m_price, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("应付金额：")), row, 2);
    grid->addWidget(m_due, row, 3);
    grid->addWidget(new QLabel(QStringLiteral("实付金额：")), row + 1, 2);
    grid->addWidget(m_paid, row + 1, 3);
    grid->addWidget(m_returnNumber, row + 1, 0);
    // Only price edits recompute due and paid; editing the paid field changes nothing else.
    connect(m_price, &MoneyEdit::valueEdited, this, &LendingConversionWindow::priceChanged);
}

// Both numbers use the same date and operator code. The document takes the XS number, and the
// hidden label, read back by returnNumber(), takes the HH number.
void LendingConversionWindow::renumber(const QDate &date)
{
    Database &db = m_context.db();
    const QString code = m_context.session().czyCode;
    setNumber(DocumentNumbering::next(db, NumberKind::XS, date, code));
    m_returnNumber->setText(DocumentNumbering::next(db, NumberKind::HH, date, code));
}

void LendingConversionWindow::prepared()
{
    // When prices may not be edited, the price field turns read-only and leaves the focus chain,
    // so Enter from the remark lands on a field the operator cannot change.
    const bool editable = SaleLines::pricesEditable(m_context.db());
    m_price->setReadOnly(!editable);
    m_price->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    m_price->setValue(line().salePrice);
    // Called directly so that due and paid show the line's sale price as soon as the line is
    // prepared.
    priceChanged(line().salePrice);
}

QString LendingConversionWindow::returnNumber() const { return m_returnNumber->text(); }

// amountDue works from the line's outstanding quantity and the price. Every price change resets
// the paid amount to the new due, so any paid amount typed earlier is lost. On MoneyOverflow the
// message is shown and both fields keep their previous values.
void LendingConversionWindow::priceChanged(Money price)
{
    Money due;
    try {
        due = LendingConversionSave::amountDue(line().line.outstanding, price);
    } catch (const MoneyOverflow &e) {
        Messages::info(this, e.message());
        return;
    }
    m_due->setValue(due);
    m_paid->setValue(due);
}

// Only DocumentField::Paid maps to this window's own field; every other field comes from the base
// window.
QWidget *LendingConversionWindow::fieldOf(DocumentField field) const
{
    return field == DocumentField::Paid ? m_paid : LendingSettlementWindow::fieldOf(field);
}

// The quantity is always the full outstanding quantity, never a typed amount. The lambda captures
// entry by reference, so it is valid only while save() is running. runSave receives m_paid
// alongside the save call, and the result is the `saved` flag of LendingConversionSave::save.
void LendingConversionWindow::save()
{
    LendingConversion entry;
    entry.lineId = line().line.id;
    entry.quantity = line().line.outstanding;
    entry.date = date();
    entry.handlerId = m_handler->handlerId();
    entry.handlerName = m_handler->text();
    entry.remark = m_remark->text();
    entry.price = m_price->value();
    entry.paid = m_paid->value();
    entry.account = m_chooser->account();
    runSave(
        [&](const std::function<bool()> &confirm) {
            return LendingConversionSave::save(m_context.db(), m_context.session(), entry, confirm).saved;
        },
        m_paid);
}

} // namespace lcjxc
