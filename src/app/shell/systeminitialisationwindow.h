#pragma once

#include <QDialog>

class QRadioButton;

namespace lcjxc {

class Context;

// SystemInitialisationWindow "系统初始化": deletes the business data or all data
// after a question; closes after every answer.
class SystemInitialisationWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SystemInitialisationWindow(Context &context, QWidget *parent = nullptr);

    // Button1 "确定".
    void confirm();

private:
    Context &m_context;
    QRadioButton *m_businessData = nullptr; // RadioButton1
    QRadioButton *m_allData = nullptr;      // RadioButton2
};

// Opens the initialisation window for the operator "admin" only.
void openSystemInitialisation(QWidget *parent, Context &context);

} // namespace lcjxc
