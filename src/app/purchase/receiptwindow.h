#pragma once

#include "engine/db/money.h"
#include "engine/report/report.h"

#include <QDialog>
#include <QList>

#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lcjxc {

class Context;
class DocumentHeader;
class DocumentLines;
class DocumentPartner;
class DocumentPayment;
class HandlerField;
struct PurchaseReceipt;
enum class DocumentField;

// PurchaseReceiptWindow "采购进货": the purchase receipt ("CJ"). The operator picks the
// supplier, warehouse, date and handler, adds goods through the picker PurchaseItemPicker
// (F2) or as new goods (F9), keeps them as pending lines under the number
// shown, and saves (F5), prints (F8) or closes (F6) the receipt. The window
// is built from the document kit (src/app/documents/): the supplier with its
// search panel and account strip, the header fields, the lines and the
// amounts with the payment account chooser.
//
// Controls: Label5 number; Edit2 supplier (SpeedButton5 lists all); Edit3 /
// ComboBox2 warehouse; Edit4 / DateTimePicker1 date; Panel4 the supplier
// account strip (Label21 to Label23, SpeedButton10 "详细信息"); the buttons
// SpeedButton1 "老商品添加(F2)", SpeedButton2 "新商品添加(F9)", SpeedButton3
// "修改商品(F3)", SpeedButton4 "删除商品(F4)", SpeedButton6 "打印单据(F8)";
// DBGridEh1 the lines; dxCurrencyEdit1 payable, dxCurrencyEdit2 paid; Edit5
// / ComboBox3 handler; Edit6 supplier's document number; Edit7 remark;
// Button1 "保存(F5)", Button2 "退出(F6)"; Panel3 the supplier search panel
// (dxDBGrid1, Edit1, Button3 "确定(F5)", Button4 "退出(F4)", Button5
// "新增供货商(F8)", Button6 "修改(F9)"); Panel5 the payment account chooser
// (ComboBox1, SpeedButton11 "X", Button7 "确定", Button8 "取消").
class PurchaseReceiptWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PurchaseReceiptWindow(Context &context, QWidget *parent = nullptr);
    ~PurchaseReceiptWindow() override;

    // The opener's preparation: the next number for today, the default
    // supplier and warehouse, the warehouse and staff lists, today's date,
    // the lines left under the number, the handler remembered in sysint.ini
    // [cgjh]. Throws EngineError when the number cannot be given.
    void prepare();

    QString number() const;
    qint64 supplierId() const;
    int warehouseId() const;
    qint64 handlerId() const;
    QString paymentAccount() const;
    int lineCount() const;
    // The line ids the window lists, in order.
    QList<qint64> lineIds() const;
    bool isSupplierPanelShown() const;

    // F2: the goods picker.
    void openPicker();
    // F9: new goods, then its line through the item dialog.
    void addNewGoods();
    // F3: the selected line's price and quantity.
    void editLine();
    // F4: deletes the selected line after asking.
    void deleteLine();
    // F5: the save. Returns the field the operator must correct (it has the
    // focus), or null when the receipt was saved or the save broken off.
    QWidget *save();

    // F8's entries: the receipt as printed (after the header checks; empty
    // when a check failed and was shown), its preview and its direct print.
    std::optional<report::Report> printout();
    void previewReceipt();
    void printReceipt();

    // "供货商详细信息".
    void supplierDetails();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class SaveOutcome { Saved, BrokenOff, Refused };

    void buildParts();
    void buildLayout();
    void buildMenus();
    QMenu *buildGridMenu();
    void connectParts();
    void connectKeys();
    void linesAdded();
    void showTotal();
    // The receipt as the window shows it.
    PurchaseReceipt receipt() const;
    QWidget *fieldOf(DocumentField field) const;
    void reloadLines();
    SaveOutcome runSave(QWidget **field);
    void renumberAfterRefusal();
    void resetAfterSave();
    void showPrintMenu();

    Context &m_context;
    // The pending lines this window created or found under its number when
    // it opened: it lists and saves these alone.
    QList<qint64> m_ownLines;
    bool m_asksSupplierNumber = false;

    DocumentPartner *m_supplier = nullptr;
    DocumentHeader *m_header = nullptr;
    DocumentLines *m_lines = nullptr;
    DocumentPayment *m_payment = nullptr;
    HandlerField *m_handler = nullptr;

    QPushButton *m_pickButton = nullptr;
    QPushButton *m_newGoodsButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QLabel *m_supplierNumberCaption = nullptr;
    QLineEdit *m_supplierNumber = nullptr;
    QLineEdit *m_remark = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_leave = nullptr;

    QMenu *m_printMenu = nullptr;
    QMenu *m_supplierMenu = nullptr;
};

} // namespace lcjxc
