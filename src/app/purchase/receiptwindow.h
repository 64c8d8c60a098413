#pragma once

#include "engine/db/money.h"
#include "engine/report/report.h"

#include <QDialog>
#include <QList>

#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace lcjxc {

class ChoiceField;
class Context;
class DataGrid;
class MoneyEdit;
class QueryModel;

// PurchaseReceiptWindow "采购进货": the purchase receipt ("CJ"). The operator picks the
// supplier, warehouse, date and handler, adds goods through the picker PurchaseItemPicker
// (F2) or as new goods (F9), keeps them as pending lines under the number
// shown, and saves (F5), prints (F8) or closes (F6) the receipt.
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

    QString number() const { return m_number; }
    qint64 supplierId() const { return m_supplierId; }
    int warehouseId() const;
    qint64 handlerId() const;
    QString paymentAccount() const { return m_account; }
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

    // The supplier search panel.
    void searchSuppliers(const QString &text);
    void listAllSuppliers();
    void takeSupplier();
    void newSupplier();
    void modifySupplier();
    void hideSupplierPanel();
    // "供货商详细信息".
    void supplierDetails();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class SaveOutcome { Saved, BrokenOff, Refused };

    void buildWindow();
    void buildSupplierPanel();
    void buildAccountChooser();
    void connectKeys();
    void reloadLines();
    void setPayable(Money payable);
    Money linesTotal();
    void setLineButtonsShown(bool shown);
    void showSupplierPanel();
    void placeSupplierPanel();
    void supplierFieldKey(int key);
    void showAccount(qint64 supplierId);
    void setSupplier(qint64 id, const QString &name);
    void changeDate(const QDate &date);
    void chooseHandler(const QString &name, const QVariant &id);
    void enterPaid();
    void hideAccountChooser();
    void takeAccount();
    SaveOutcome runSave(QWidget **field);
    void resetAfterSave();
    void focusPaid();
    void showPrintMenu();
    void onFocusChanged(QWidget *old, QWidget *now);

    Context &m_context;
    QString m_number;
    // The pending lines this window created or found under its number when
    // it opened: it lists and saves these alone.
    QList<qint64> m_ownLines;
    qint64 m_supplierId = 0;
    QString m_account;
    bool m_accountsFilled = false;
    bool m_asksSupplierNumber = false;
    QDate m_date;

    QLabel *m_numberLabel = nullptr;
    QLineEdit *m_supplier = nullptr;
    QLabel *m_supplierCaption = nullptr;
    QToolButton *m_allSuppliers = nullptr;
    ChoiceField *m_warehouse = nullptr;
    ChoiceField *m_dateField = nullptr;
    QFrame *m_strip = nullptr;
    QLabel *m_due = nullptr;
    QLabel *m_paidSoFar = nullptr;
    QLabel *m_open = nullptr;
    QPushButton *m_details = nullptr;
    QPushButton *m_pickButton = nullptr;
    QPushButton *m_newGoodsButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_printButton = nullptr;
    DataGrid *m_grid = nullptr;
    QueryModel *m_lines = nullptr;
    MoneyEdit *m_payable = nullptr;
    MoneyEdit *m_paid = nullptr;
    ChoiceField *m_handler = nullptr;
    QLabel *m_supplierNumberCaption = nullptr;
    QLineEdit *m_supplierNumber = nullptr;
    QLineEdit *m_remark = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_leave = nullptr;

    QFrame *m_panel = nullptr;
    DataGrid *m_panelGrid = nullptr;
    QueryModel *m_suppliers = nullptr;
    QLineEdit *m_panelSearch = nullptr;

    QFrame *m_chooser = nullptr;
    QComboBox *m_accounts = nullptr;

    QMenu *m_printMenu = nullptr;
    QMenu *m_supplierMenu = nullptr;
    QMenu *m_gridMenu = nullptr;
};

} // namespace lcjxc
