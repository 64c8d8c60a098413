#pragma once

#include "engine/shell/settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lcjxc {

class Context;

// OtherSettingsWindow "其它设置": company data, system switches and this workstation's
// web access to the stock query.
class OtherSettingsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OtherSettingsWindow(Context &context, QWidget *parent = nullptr);

    // The values shown; the first page is selected.
    void setSettings(const OtherSettings &settings);
    // The workstation's address for the example ("" when it has none).
    void setLocalAddress(const QString &address);
    void setBrandingInForce(bool inForce) { m_branding = inForce; }
    // The values as the window shows them.
    OtherSettings settings() const;

    // Button1 "保存(F5)" and Button3 "测试连接(F3)".
    void save();
    void testConnection();

private:
    void webAccessToggled(bool on);
    void portLeft();
    void showExample();

    Context &m_context;
    OtherSettings m_loaded;
    QString m_address;
    bool m_branding = false;
    QTabWidget *m_pages = nullptr; // PageControl1
    QLineEdit *m_company[4] = {};  // Edit1 to Edit4
    QComboBox *m_purchasePrice = nullptr; // ComboBox1
    QComboBox *m_salePrice = nullptr;     // ComboBox2
    QCheckBox *m_switches[8] = {};        // CheckBox1 to CheckBox8
    QLineEdit *m_port = nullptr;          // Edit5
    QCheckBox *m_webAccess = nullptr;     // CheckBox9
    QPushButton *m_test = nullptr;        // Button3
    QLabel *m_example = nullptr;          // Label8
};

} // namespace lcjxc
