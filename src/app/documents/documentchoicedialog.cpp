/*
 * Lets the user type a document number and finds its row in the list of numbers the opener gave
 * through setNumbers. The OK button, F5 and Enter in the field all go through confirm, which
 * accepts only when the number is in the list and otherwise keeps the dialog open for another try.
 * chosenRow then gives the position found, or -1 when the dialog was left.
 */
#include "documentchoicedialog.h"

#include "app/common/messages.h"
#include "app/common/shortcuts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

DocumentChoiceDialog::DocumentChoiceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFxzdj"));
    setWindowTitle(QStringLiteral("选择单据"));

    auto *caption = new QLabel(QStringLiteral("单据号:"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Edit1"));
    m_ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_leave = new QPushButton(QStringLiteral("退出(F4)"), this);
    m_leave->setObjectName(QStringLiteral("Button2"));
    // No default button, so Enter in the field runs confirm only once, through returnPressed,
    // rather than also pressing a button.
    for (QPushButton *b : {m_ok, m_leave}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *field = new QHBoxLayout;
    field->addWidget(caption);
    field->addWidget(m_number, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_leave);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(buttons);
    // Fixed at its natural height and at least 300 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));

    connect(m_ok, &QPushButton::clicked, this, &DocumentChoiceDialog::confirm);
    connect(m_leave, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_number, &QLineEdit::returnPressed, this, &DocumentChoiceDialog::confirm);
    addShortcut(this, Qt::Key_F5, m_ok);
    addShortcut(this, Qt::Key_F4, m_leave);
}

void DocumentChoiceDialog::setNumbers(const QStringList &numbers)
{
    m_numbers = numbers;
}

void DocumentChoiceDialog::confirm()
{
    // Exact and case-sensitive, the first row of that number.
    const int row = int(m_numbers.indexOf(m_number->text().trimmed()));
    // Not found: the message shows, the dialog stays open and the typed text is selected for
    // retyping.
    if (row < 0) {
        Messages::info(this, QStringLiteral("列表中没有该单据,请重新输入!"), QStringLiteral("系统提示"));
        m_number->setFocus();
        m_number->selectAll();
        return;
    }
    // m_chosen is set only on a match, so it stays -1 after a cancel.
    m_chosen = row;
    accept();
}

} // namespace lcjxc
