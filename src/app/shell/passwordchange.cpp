/*
 * Lets the logged-in operator change its own password through three masked fields for the old, new
 * and confirmation texts. Enter moves from field to field and confirms from the last one. confirm
 * hands the session's operator name and all three texts to Operators::changePassword, which does
 * the checks. On a failed outcome its message is shown and the field it names gets focus;
 * otherwise a success message is shown and the dialog is accepted.
 */
#include "passwordchange.h"

#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "engine/shell/context.h"
#include "engine/shell/operators.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

PasswordChangeDialog::PasswordChangeDialog(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFxgmm"));
    setWindowTitle(QStringLiteral("修改密码"));
    setMinimumWidth(300);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *outer = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The name is read once at construction; confirm uses the same session name as the key for the
    // change.
    auto *operatorName = new QLabel(context.session().czyName, this);
    operatorName->setObjectName(QStringLiteral("Label5"));
    operatorName->setStyleSheet(QStringLiteral("color: blue;"));
    form->addRow(QStringLiteral("操 作 员："), operatorName);
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // Each of the three fields takes at most 20 characters.
        e->setMaxLength(20);
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    m_old = edit("Edit1");
    m_new = edit("Edit2");
    m_confirmation = edit("Edit3");
    form->addRow(QStringLiteral("初始密码："), m_old);
    form->addRow(QStringLiteral("新 密 码："), m_new);
    form->addRow(QStringLiteral("验证密码："), m_confirmation);
    outer->addLayout(form);

    const DialogButtons buttons = addDialogButtons(this, outer, QStringLiteral("确认(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &PasswordChangeDialog::confirm);
    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    enter->setNext(m_old, m_new);
    enter->setNext(m_new, m_confirmation);
    enter->setAction(m_confirmation, [this] { confirm(); });
    // Focus starts in the old password field.
    m_old->setFocus();
}

void PasswordChangeDialog::confirm()
{
    const Operators::Outcome outcome = Operators::changePassword(
        m_context.db(), m_context.session().czyName, m_old->text(), m_new->text(), m_confirmation->text());
    if (!outcome.ok()) {
        Messages::info(this, outcome.message);
        // Only the old and new fields are mapped; any other field named by the outcome, the
        // confirmation included, leaves focus where it is.
        QLineEdit *field = outcome.focus == Operators::Field::OldPassword ? m_old
            : outcome.focus == Operators::Field::NewPassword              ? m_new
                                                                          : nullptr;
        if (field) {
            field->setFocus();
            field->selectAll();
        }
        return;
    }
    Messages::info(this, QStringLiteral("密码修改成功！"));
    accept();
}

} // namespace lcjxc
