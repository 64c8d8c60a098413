/*
 * Shows the login dialog and passes the chosen name and typed password to Login::logIn. Before
 * showing it, the owner fills the name list with setOperators and sets the branding with
 * setBrandingInForce. logIn closes the dialog with accept only on success and keeps the
 * maintenance warning for maintenanceWarning. On failure the dialog stays open with the password
 * selected for another try.
 */
#include "loginwindow.h"

#include "app/common/busycursor.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "engine/shell/context.h"
#include "engine/shell/login.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lcjxc {

LoginWindow::LoginWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFdl"));
    setWindowTitle(QStringLiteral("用户登录"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *outer = new QVBoxLayout(this);

    m_picture = new QLabel(QStringLiteral("岚川商业进销存"), this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumHeight(90);
    m_picture->setStyleSheet(QStringLiteral(
        "QLabel { color: white; font-size: 26px; font-weight: bold;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1565c0, stop:1 #42a5f5); }"));
    outer->addWidget(m_picture);

    m_brandText = new QLabel(QStringLiteral("商业进销存"), this);
    m_brandText->setObjectName(QStringLiteral("Label5"));
    m_brandText->setAlignment(Qt::AlignCenter);
    m_brandText->setMinimumHeight(90);
    QFont big = m_brandText->font();
    big.setPointSize(24);
    big.setBold(true);
    m_brandText->setFont(big);
    // Starts hidden; setBrandingInForce shows exactly one of this label and the picture label.
    m_brandText->hide();
    outer->addWidget(m_brandText);

    auto *fields = new QGridLayout;
    auto *nameLabel = new QLabel(QStringLiteral("用户名称："), this);
    nameLabel->setObjectName(QStringLiteral("Label1"));
    auto *passwordLabel = new QLabel(QStringLiteral("用户密码："), this);
    passwordLabel->setObjectName(QStringLiteral("Label2"));
    m_names = new QComboBox(this);
    m_names->setObjectName(QStringLiteral("ComboBox1"));
    // Not editable, so only names given to setOperators can be chosen.
    m_names->setEditable(false);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Edit1"));
    m_password->setEchoMode(QLineEdit::Password);
    // Typing stops at 20 characters.
    m_password->setMaxLength(20);
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(m_names, 0, 1);
    fields->addWidget(passwordLabel, 1, 0);
    fields->addWidget(m_password, 1, 1);
    outer->addLayout(fields);

    m_hint = new QLabel(QStringLiteral("         admin初始密码为空"), this);
    m_hint->setObjectName(QStringLiteral("Label4"));
    m_hint->setStyleSheet(QStringLiteral("color: red;"));
    outer->addWidget(m_hint);

    const DialogButtons buttons = addDialogButtons(this, outer, QStringLiteral("登录(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &LoginWindow::logIn);
    auto *enter = new EnterMovesFocus(this);
    // Enter in the name list moves to the password field. Enter in the password field runs logIn,
    // the same as the F5 button.
    enter->setNext(m_names, m_password);
    enter->setAction(m_password, [this] { logIn(); });
    enter->setOnlyListed(true);

    // Room for the product picture's text and a long operator name.
    setMinimumWidth(320);
    // adjustSize runs first so that width() and height() below are the final size. For example, a
    // 320×200 dialog on a 1920×1080 screen is moved to (800, 440). The whole screen geometry is
    // used, not only the free work area.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.width() / 2 - width() / 2, area.height() / 2 - height() / 2);
    }
    // A name is already preselected, so typing starts in the password field.
    m_password->setFocus();
}

void LoginWindow::setOperators(const QStringList &names)
{
    m_names->clear();
    m_names->addItems(names);
    // With an empty list nothing is selected, and currentText() is then empty when logging in.
    m_names->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

void LoginWindow::setBrandingInForce(bool inForce)
{
    m_branding = inForce;
    m_picture->setVisible(!inForce);
    m_brandText->setVisible(inForce);
}

void LoginWindow::logIn()
{
    Login::Result result;
    {
        // Scoped so the normal cursor returns before any message box opens.
        BusyCursor busy;
        // m_branding, set by setBrandingInForce, is handed to the login along with the name and
        // password.
        result = Login::logIn(m_context, m_names->currentText(), m_password->text(), m_branding);
    }
    if (!result.ok()) {
        Messages::info(this, result.message);
        m_password->setFocus();
        // Selecting the text lets the next keystrokes replace the rejected password.
        m_password->selectAll();
        return;
    }
    // Stored only on success; a failed attempt leaves the earlier value untouched.
    m_warning = result.maintenanceWarning;
    accept();
}

} // namespace lcjxc
