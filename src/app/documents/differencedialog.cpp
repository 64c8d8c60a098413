/*
 * Asks how the shortfall of a short payment is treated, with two radio choices: the difference
 * stays owed (the default) or it is a discount. setTexts fills in the opener's wording and resets
 * the choice; choice() reads it after exec. ask wraps the whole round trip and turns it into a
 * ShortPayment, with Cancel when the dialog was left. Enter on either radio button chooses that
 * button and confirms in one step through the event filter.
 */
#include "differencedialog.h"

#include "app/common/shortcuts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lcjxc {

PaymentDifferenceDialog::PaymentDifferenceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fqkyh"));
    setWindowTitle(QStringLiteral("差额处理"));
    // A fixed-size dialog with only a title, system menu and close box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    m_heading = new QLabel(QStringLiteral("商品销售的实付金额小于应付金额，"), this);
    m_heading->setObjectName(QStringLiteral("Label1"));
    auto *prompt = new QLabel(QStringLiteral("请在下面两项中对差额的处理作出选择："), this);
    prompt->setObjectName(QStringLiteral("Label2"));
    m_debt = new QRadioButton(QStringLiteral("该单据客户欠款"), this);
    m_debt->setObjectName(QStringLiteral("RadioButton1"));
    m_discount = new QRadioButton(QStringLiteral("该单据对客户优惠"), this);
    m_discount->setObjectName(QStringLiteral("RadioButton2"));
    m_debt->setChecked(true);
    auto *ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    // Neither button is auto-default, so Enter is handled only by the radio-button filter, not by
    // a default button.
    ok->setAutoDefault(false);
    auto *leave = new QPushButton(QStringLiteral("退出(F4)"), this);
    leave->setObjectName(QStringLiteral("Button2"));
    leave->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(prompt);
    layout->addSpacing(6);
    layout->addWidget(m_debt);
    layout->addWidget(m_discount);
    layout->addSpacing(6);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(leave);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    addShortcut(this, Qt::Key_F5, ok);
    addShortcut(this, Qt::Key_F4, leave);
    // Enter on a choice confirms with the choice selected at that moment.
    m_debt->installEventFilter(this);
    m_discount->installEventFilter(this);
}

void PaymentDifferenceDialog::setTexts(const QString &heading, const QString &debt, const QString &discount)
{
    m_heading->setText(heading);
    m_debt->setText(debt);
    m_discount->setText(discount);
    // Reset on every call, so a reused dialog always opens with the debt choice selected and
    // focused, ready for Enter.
    m_debt->setChecked(true);
    m_debt->setFocus(Qt::OtherFocusReason);
}

PaymentDifferenceDialog::Choice PaymentDifferenceDialog::choice() const
{
    // Any state other than discount checked counts as debt.
    return m_discount->isChecked() ? Discount : Debt;
}

bool PaymentDifferenceDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter checks the radio button that has the key focus, even if the arrow keys have not
    // selected it yet, then accepts; returning true keeps the key from reaching the dialog.
    if ((watched == m_debt || watched == m_discount) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            static_cast<QRadioButton *>(watched)->setChecked(true);
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

ShortPayment PaymentDifferenceDialog::ask(QWidget *parent, const QString &heading, const QString &debt,
                                          const QString &discount)
{
    PaymentDifferenceDialog dlg(parent);
    dlg.setTexts(heading, debt, discount);
    // The close box, F4 and the leave button all reject, and all three give Cancel.
    if (dlg.exec() != QDialog::Accepted)
        return ShortPayment::Cancel;
    return dlg.choice() == Discount ? ShortPayment::Discount : ShortPayment::Debt;
}

} // namespace lcjxc
