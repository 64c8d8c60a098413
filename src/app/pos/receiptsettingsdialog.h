#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSettings;

namespace lcjxc {

// ReceiptSettingsDialog "打印设置": the workstation's receipt settings
// (engine/pos/receiptsettings.h): whether a receipt is printed, whether the
// cash drawer opens before a raw receipt, the print mode ("普通打印机" or
// "POS打印机"), the receipt printer and the two titles and footers. The
// printer list offers the CUPS queues and the receipt printers' device nodes
// (/dev/usb/lp*, /dev/lp*), and any device path or queue name can be typed;
// the name is stored whole. "确定(F5)", F5 or Enter in the last footer save
// every value and close; "退出(F4)", F4 or Esc close without writing.
//
// Keyboard alone: the window opens on "是否打印销售单"; Enter in a check box
// turns it over, Down goes from the first box to the second and from there
// to the printer; Enter in the other fields goes on to the next.
class ReceiptSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReceiptSettingsDialog(QSettings &ini, QWidget *parent = nullptr);

    // The printer list's entries: the CUPS queues, then the device nodes.
    static QStringList printerChoices();

    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void load();

    QSettings &m_ini;
    QCheckBox *m_print = nullptr;
    QCheckBox *m_drawer = nullptr;
    QComboBox *m_mode = nullptr;
    QComboBox *m_printer = nullptr;
    QLineEdit *m_title1 = nullptr;
    QLineEdit *m_title2 = nullptr;
    QLineEdit *m_footer1 = nullptr;
    QLineEdit *m_footer2 = nullptr;
};

} // namespace lcjxc
