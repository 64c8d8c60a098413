/*
 * Builds a modal choice between two radio buttons with OK and Cancel buttons. The first option
 * starts checked, and setChoices can replace both option texts. After the dialog closes, chosen
 * maps the checked button to 0 or 1, and choose sets that state in advance.
 */
#include "twochoicedialog.h"

#include "app/common/shortcuts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lcjxc {

TwoChoiceDialog::TwoChoiceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFsk"));
    setWindowTitle(QStringLiteral("选择收款方式"));
    m_first = new QRadioButton(QStringLiteral("新增收款单"), this);
    m_first->setObjectName(QStringLiteral("RadioButton1"));
    m_second = new QRadioButton(QStringLiteral("为此单据付款"), this);
    m_second->setObjectName(QStringLiteral("RadioButton2"));
    // Because the first option starts checked, chosen() returns 0 when the user confirms without
    // touching either button.
    m_first->setChecked(true);
    auto *ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    auto *cancel = new QPushButton(QStringLiteral("取消(F4)"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    ok->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_first);
    layout->addWidget(m_second);
    layout->addLayout(buttons);
    setMinimumWidth(280);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // F5 and F4 trigger the same buttons as a click, so they accept or reject the dialog.
    addShortcut(this, Qt::Key_F5, ok);
    addShortcut(this, Qt::Key_F4, cancel);
}

void TwoChoiceDialog::setChoices(const QString &first, const QString &second)
{
    m_first->setText(first);
    m_second->setText(second);
}

// Only the second button is tested: if neither button were checked, this would still return 0.
int TwoChoiceDialog::chosen() const { return m_second->isChecked() ? 1 : 0; }

// Any value other than 1 selects the first option. Both buttons share this dialog as parent, so
// Qt's auto-exclusive radio buttons uncheck the other one.
void TwoChoiceDialog::choose(int option) { (option == 1 ? m_second : m_first)->setChecked(true); }

} // namespace lcjxc
