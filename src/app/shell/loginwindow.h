#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lcjxc {

class Context;

// LoginWindow "用户登录": the operator picks a name, types the password and logs in;
// 退出 gives up (at start-up the program then ends).
class LoginWindow : public QDialog
{
    Q_OBJECT
public:
    // At start-up, or the main window's change of operator.
    enum class Mode { StartUp, ChangeOperator };

    explicit LoginWindow(Context &context, QWidget *parent = nullptr);

    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }
    // The names offered; the first is selected.
    void setOperators(const QStringList &names);
    // The branding file is in force: the product picture gives way to its
    // text, and the web server is not started.
    void setBrandingInForce(bool inForce);
    // After a successful login: the login maintenance's warning, if it failed.
    QString maintenanceWarning() const { return m_warning; }

    // Button1 "登录(F5)".
    void logIn();

private:
    Context &m_context;
    Mode m_mode = Mode::StartUp;
    bool m_branding = false;
    QString m_warning;
    QComboBox *m_names = nullptr;    // ComboBox1
    QLineEdit *m_password = nullptr; // Edit1
    QLabel *m_picture = nullptr;     // Image1
    QLabel *m_brandText = nullptr;   // Label5
    QLabel *m_hint = nullptr;        // Label4
};

} // namespace lcjxc
