/*
 * Implements a frame over the document window, just under the paid amount, holding a caption, the
 * account list, an X button and two 1×1 buttons. An event filter on the paid field queues open()
 * on focus-in or double click. While the frame is shown, the same filter sends Up and Down to the
 * list. The application's focusChanged signal hides the frame when focus moves elsewhere in the
 * same window. m_account holds the taken account; it is set on activation, by take(), and by the
 * Enter action from routeEnter(). The list is filled once, on the first open with the cash and
 * bank function on.
 */
#include "paymentaccountchooser.h"

#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/windowparts.h"
#include "engine/accounts/cashjournal.h"
#include "engine/shell/context.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace lcjxc {

PaymentAccountChooser::PaymentAccountChooser(Context &context, MoneyEdit *paid, const AccountChooserNames &names,
                                             const QString &caption, QWidget *window)
    : QFrame(window), m_context(context), m_paid(paid), m_window(window), m_account(CashJournal::CashAccount)
{
    setObjectName(QString::fromLatin1(names.chooser));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto *label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(names.caption));
    m_accounts = new QComboBox(this);
    m_accounts->setObjectName(QString::fromLatin1(names.accounts));
    auto *x = new QToolButton(this);
    x->setObjectName(QString::fromLatin1(names.close));
    x->setText(QStringLiteral("X"));
    QPushButton *ok = addPushButton(this, nullptr, names.ok, QStringLiteral("确定"));
    QPushButton *cancel = addPushButton(this, nullptr, names.cancel, QStringLiteral("取消"));
    // Reached with the keyboard only.
    ok->setFixedSize(1, 1);
    cancel->setFixedSize(1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(label);
    layout->addWidget(m_accounts, 1);
    layout->addWidget(x);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    // Shown only by open().
    hide();

    // activated fires only on a user's choice, so filling the list and setting its index in open()
    // leave m_account alone.
    connect(m_accounts, &QComboBox::activated, this, [this](int) { m_account = m_accounts->currentText(); });
    connect(ok, &QPushButton::clicked, this, &PaymentAccountChooser::take);
    connect(cancel, &QPushButton::clicked, this, &PaymentAccountChooser::hideChooser);
    connect(x, &QToolButton::clicked, this, &PaymentAccountChooser::hideChooser);
    paid->installEventFilter(this);
    // Watches focus across the whole application, because the list, the buttons and the paid field
    // are separate widgets.
    connect(qApp, &QApplication::focusChanged, this, &PaymentAccountChooser::onFocusChanged);
}

void PaymentAccountChooser::open()
{
    // Both are QPointers, so a destroyed paid field or window turns open() into a no-op.
    if (!m_paid || !m_window)
        return;
    // Selects even while the strip is already shown, so re-entering the field still selects its
    // text.
    m_paid->selectAll();
    if (isVisible())
        return;
    try {
        // Checked on every open, so switching the function on later takes effect without a
        // restart.
        if (!CashJournal::switchedOn(m_context.db()))
            return;
        // m_filled is set only after a successful read, so a failed read is tried again on the
        // next open.
        if (!m_filled) {
            m_accounts->clear();
            m_accounts->addItems(CashAccounts::names(m_context.db()));
            // The list shows the account the save books.
            const int booked = m_accounts->findText(m_account);
            // If the booked account is not among the names, the first entry is shown, but
            // m_account keeps its value until something is taken.
            m_accounts->setCurrentIndex(booked >= 0 ? booked : 0);
            m_filled = true;
        }
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    // The geometry is in the window's coordinates because the frame's parent is the window. The
    // width is at least 320: a 200-wide field gives 400, a 120-wide field gives 320.
    const QPoint below = m_paid->mapTo(m_window, QPoint(0, m_paid->height()));
    setGeometry(below.x(), below.y(), std::max(320, m_paid->width() * 2), sizeHint().height());
    show();
    // Puts the frame above the sibling fields it overlaps.
    raise();
}

void PaymentAccountChooser::take()
{
    // An empty list has no text, so the previous account stays.
    if (!m_accounts->currentText().isEmpty())
        m_account = m_accounts->currentText();
    hideChooser();
}

void PaymentAccountChooser::routeEnter(EnterMovesFocus *enter, QWidget *next)
{
    // The visibility test runs at Enter time, not when routeEnter() is called.
    enter->setAction(m_paid, [this, next] {
        if (isVisible())
            m_accounts->setFocus(Qt::OtherFocusReason);
        else
            next->setFocus(Qt::OtherFocusReason);
    });
    enter->setAction(m_accounts, [this, next] {
        m_account = m_accounts->currentText();
        next->setFocus(Qt::OtherFocusReason);
    });
}

void PaymentAccountChooser::onFocusChanged(QWidget *, QWidget *now)
{
    // Focus moving into another window, such as a message box, leaves the strip as it is.
    if (!now || !m_window || now->window() != m_window)
        return;
    // Focus on the list or on the strip's own buttons counts as inside, so the strip stays open.
    if (isVisible() && now != m_paid && !isAncestorOf(now))
        hideChooser();
}

bool PaymentAccountChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_paid)
        return QFrame::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::MouseButtonDblClick) {
        // Queued, so open() runs after the paid field has handled the event rather than inside the
        // filter.
        QMetaObject::invokeMethod(this, &PaymentAccountChooser::open, Qt::QueuedConnection);
    } else if (type == QEvent::KeyPress && isVisible()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            m_accounts->setFocus(Qt::OtherFocusReason);
            // Consumed, so the paid field never sees these arrow keys while the strip is shown.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace lcjxc
