/*
 * Builds the 付款 window as a grid of three large captions beside the amount due (a red label), the
 * amount paid (an editable MoneyEdit that starts at the due) and the change (a read-only
 * MoneyEdit). The paid field's valueChanged signal keeps the change at paid minus due. The OK
 * button and Enter in the paid field both go to confirm(), which hands the amount paid to the
 * opener's posting function and turns its Outcome into accept, reject or a return to the paid
 * field. m_busy stops a second confirm while a posting runs.
 */
#include "pospaymentdialog.h"

#include "app/common/numberedit.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The shared face of the captions and amounts: the widget's own font at 20 points, bold.
QFont largeFont(const QWidget *w)
{
    QFont f = w->font();
    f.setPointSize(20);
    f.setBold(true);
    return f;
}

// Both roles are set so the colour reaches labels, which paint with WindowText, and line edits,
// which paint their text with Text.
void colour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

} // namespace

PosPaymentDialog::PosPaymentDialog(Money due, Posting posting, QWidget *parent)
    : QDialog(parent), m_due(due), m_posting(std::move(posting))
{
    setObjectName(QStringLiteral("TFposfk"));
    setWindowTitle(QStringLiteral("付款"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout;
    // Each caption goes into column 0 of its row, right-aligned, so the amounts in column 1 line
    // up against it.
    const auto caption = [this, grid](int row, const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(largeFont(this));
        grid->addWidget(l, row, 0, Qt::AlignRight);
    };
    caption(0, "Label1", QStringLiteral("应付金额："));
    caption(1, "Label2", QStringLiteral("付款金额："));
    caption(2, "Label3", QStringLiteral("找零金额："));

    auto *dueRow = new QHBoxLayout;
    auto *yen = new QLabel(QStringLiteral("￥"), this);
    yen->setObjectName(QStringLiteral("Label4"));
    yen->setFont(largeFont(this));
    colour(yen, Qt::red);
    // A label, so the due is shown with two decimals and can never be edited.
    m_dueLabel = new QLabel(due.toString(2), this);
    m_dueLabel->setObjectName(QStringLiteral("dxCurrencyEdit3"));
    m_dueLabel->setFont(largeFont(this));
    colour(m_dueLabel, Qt::red);
    dueRow->addWidget(yen);
    dueRow->addWidget(m_dueLabel, 1);
    grid->addLayout(dueRow, 0, 1);

    m_paid = new MoneyEdit(this);
    m_paid->setObjectName(QStringLiteral("dxCurrencyEdit1"));
    m_paid->setFont(largeFont(this));
    colour(m_paid, Qt::red);
    m_paid->setAllowNegative(false);
    // Starting at the due lets Enter alone post an exact payment with zero change.
    m_paid->setValue(due);
    grid->addWidget(m_paid, 1, 1);

    m_change = new MoneyEdit(this);
    m_change->setObjectName(QStringLiteral("dxCurrencyEdit2"));
    m_change->setFont(largeFont(this));
    colour(m_change, Qt::blue);
    // Read-only and without focus, so Tab and clicks pass over the change field.
    m_change->setReadOnly(true);
    m_change->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(m_change, 2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"),
                                                   QStringLiteral("退出(F4)"), Qt::Key_F5, Qt::Key_F4);
    // The buttons take no focus, so focus stays in the amount paid; their F5 and F4 keys still
    // work.
    for (QPushButton *b : {buttons.ok, buttons.leave})
        b->setFocusPolicy(Qt::NoFocus);
    connect(buttons.ok, &QPushButton::clicked, this, &PosPaymentDialog::confirm);
    connect(m_paid, &QLineEdit::returnPressed, this, &PosPaymentDialog::confirm);
    // For example, paid 100.00 on a due of 87.50 gives 12.50; an amount paid below the due gives a
    // negative change.
    connect(m_paid, &MoneyEdit::valueChanged, this, [this](Money paid) { m_change->setValue(paid - m_due); });
    // setValue(due) ran before this connect, so the change was never computed; it is set to zero
    // here, which is due minus due.
    m_change->setValue(Money());
    m_paid->setFocus(Qt::OtherFocusReason);
}

Money PosPaymentDialog::paid() const { return m_paid->value(); }

Money PosPaymentDialog::change() const { return m_change->value(); }

void PosPaymentDialog::confirm()
{
    // One posting at a time: a key repeated while it runs does nothing.
    if (m_busy)
        return;
    m_busy = true;
    // A dialog built without a posting function treats every confirm as Failed and stays open.
    const Outcome outcome = m_posting ? m_posting(paid()) : Outcome::Failed;
    // Cleared before the outcome is acted on, so a Failed posting can be confirmed again.
    m_busy = false;
    switch (outcome) {
    case Outcome::Posted:
        accept();
        break;
    case Outcome::Abandoned:
        reject();
        break;
    case Outcome::Failed:
        // After a failure the amount is selected, so the next typed amount replaces it.
        m_paid->setFocus(Qt::OtherFocusReason);
        m_paid->selectAll();
        break;
    }
}

// Runs on every show, so the window is re-centred and the amount paid is focused and selected each
// time it appears.
void PosPaymentDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
    m_paid->setFocus(Qt::OtherFocusReason);
    m_paid->selectAll();
}

} // namespace lcjxc
