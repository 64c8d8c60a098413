#pragma once

#include "engine/db/money.h"
#include "engine/report/report.h"

#include <QDialog>
#include <QList>

#include <optional>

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
struct PurchaseReturn;
struct ReturnFilled;
enum class DocumentField;

// PurchaseReturnWindow "采购退货": the purchase return ("CT"), goods sent
// back to one supplier out of one warehouse. The operator picks the
// supplier, warehouse, date and handler, adds goods through the return
// picker PurchaseReturnPicker (F2) or from a saved receipt (the purchase
// query fills the window), keeps them as pending lines under the number
// shown, and saves (F5), prints (F8) or closes (F6) the return. Built from
// the document kit like PurchaseReceiptWindow.
//
// Controls: Label5 number; Edit2 supplier (Button7 lists all); Edit3 /
// ComboBox2 warehouse; Edit4 / DateTimePicker1 date; Panel3 the supplier
// account strip (Label14 to Label16, SpeedButton1 "详细信息"); Button3
// "添加退货商品(F2)", Button4 "修改商品(F3)", Button5 "删除商品(F4)",
// Button6 "打印单据(F8)", Button11 "整单退货(F7)", Button8 "供货商信息"
// (hidden); DBGridEh1 the lines; dxCurrencyEdit1 the amount due back
// (read-only), dxCurrencyEdit2 the refund; Edit5 / ComboBox3 handler; Edit1
// remark; Button1 "保存(F5)", Button2 "退出(F6)"; Panel2 the supplier
// search panel (Edit7, dxDBGrid1, Button9 "确定(F5)", Button10 "退出(F4)",
// Button12 "修改(F9)"); GroupBox2 the refund account chooser (ComboBox1,
// SpeedButton2 "X", Button13 "确定", Button14 "取消"). Menus: PopupMenu1 the
// supplier's, PopupMenu2 the lines', PopupMenu3 the print menu.
class PurchaseReturnWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PurchaseReturnWindow(Context &context, QWidget *parent = nullptr);
    ~PurchaseReturnWindow() override;

    // The opener's preparation: the next number for today, the default
    // supplier and warehouse, the warehouse and staff lists, today's date,
    // the lines left under the number, the handler remembered in sysint.ini
    // [cgth]. Throws EngineError when the number cannot be given.
    void prepare();

    // Where the window was opened from, for the nesting guards of the menus
    // that lead back there (cgthFromWlzw, cgthFromCgjth). Cleared at creation;
    // set by the openers of the running account and the purchase query.
    void setOpenedFromRunningAccount(bool from) { m_fromRunningAccount = from; }
    bool openedFromRunningAccount() const { return m_fromRunningAccount; }
    void setOpenedFromPurchaseQuery(bool from) { m_fromPurchaseQuery = from; }
    bool openedFromPurchaseQuery() const { return m_fromPurchaseQuery; }

    QString number() const;
    qint64 supplierId() const;
    int warehouseId() const;
    qint64 handlerId() const;
    QString refundAccount() const;
    Money due() const;
    Money refund() const;
    int lineCount() const;
    // The line ids the window lists, in order.
    QList<qint64> lineIds() const;

    // The saved receipt `receiptNumber` goes back as a whole, or one of its
    // lines (jhsp.id): the engine fills the pending return and the window
    // takes the receipt's supplier, warehouse and staff member and the two
    // amounts. Refusals and failures are shown; false then.
    bool returnWholeReceipt(const QString &receiptNumber);
    bool returnReceiptLine(qint64 receiptLineId);

    // F2: the return picker.
    void openPicker();
    // F3: the selected line's price and quantity.
    void editLine();
    // F4: deletes the selected line after asking.
    void deleteLine();
    // F5: the save. Returns the field the operator must correct (it has the
    // focus), or null when the return was saved or the save broken off.
    QWidget *save();

    // F8's entries: the return as printed (after the header checks; empty
    // when a check failed and was shown), its preview and its direct print.
    std::optional<report::Report> printout();
    void previewReturn();
    void printReturn();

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
    void connectParts();
    void connectKeys();
    void showTotal();
    void takeFill(const ReturnFilled &filled);
    PurchaseReturn returnShown() const;
    QWidget *fieldOf(DocumentField field) const;
    void reloadLines();
    SaveOutcome runSave(QWidget **field);
    void renumberAfterRefusal();
    void resetAfterSave();
    void showPrintMenu();

    Context &m_context;
    bool m_fromRunningAccount = false;
    bool m_fromPurchaseQuery = false;
    // The pending lines this window created or found under its number when
    // it opened: it lists and saves these alone.
    QList<qint64> m_ownLines;

    DocumentPartner *m_supplier = nullptr;
    DocumentHeader *m_header = nullptr;
    DocumentLines *m_lines = nullptr;
    DocumentPayment *m_payment = nullptr;
    HandlerField *m_handler = nullptr;

    QPushButton *m_pickButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_supplierButton = nullptr;
    QPushButton *m_wholeButton = nullptr;
    QLineEdit *m_remark = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_leave = nullptr;

    QMenu *m_printMenu = nullptr;
    QMenu *m_supplierMenu = nullptr;
};

} // namespace lcjxc
