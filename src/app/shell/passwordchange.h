#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace lcjxc {

class Context;

// PasswordChangeDialog "修改密码": the logged-in operator changes its own password.
class PasswordChangeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PasswordChangeDialog(Context &context, QWidget *parent = nullptr);

    // Button1 "确认(F5)".
    void confirm();

private:
    Context &m_context;
    QLineEdit *m_old = nullptr;          // Edit1
    QLineEdit *m_new = nullptr;          // Edit2
    QLineEdit *m_confirmation = nullptr; // Edit3
};

} // namespace lcjxc
