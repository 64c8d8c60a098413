#pragma once

#include "app/pos/pospaymentdialog.h"
#include "engine/db/money.h"
#include "engine/documents/documentsave.h"

#include <QDialog>
#include <QList>

#include <memory>
#include <optional>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTimer;

namespace lcjxc {

class Context;
class DocumentHeader;
class DocumentLines;
class DocumentPartner;
class ChoiceField;
class HandlerField;
class QuantityEdit;
class Till;

// PointOfSaleWindow "岚川商业进销存零售销售POS端" (with a branding file its
// caption follows the branding): the cashier's sales window, worked from the
// keyboard. A goods number typed into Edit1 and Enter rings the goods up at
// once as a stored line of the current sale (the quantity from
// dxCurrencyEdit1); the lines listed are the ones this window made or took
// up, by id. The window is one till (Till): its lines carry the till's owner
// token, so a second window of the same login never lists, holds, pays or
// clears them and never shows the same number; lines of a window that ended
// without settling them are taken up by the next window of the login. Keys: F5 pays, Space goes to the quantity, Esc closes; the
// cashier functions run from their keys in the key table `gnb` (PosKeys),
// read at every key press, which the menu "设置" → "快捷键设置" (Alt+S)
// changes. Holding parks the sale under a bare header, resuming takes it up
// through HeldSalesDialog.
//
// Controls: Edit2 customer (Button7 lists all, Panel5 the search panel with
// Edit7, dxDBGrid1, Button9 "确定(F5)", Button10 "退出(F4)", Button11
// "新增客户(F8)", Button12 "修改(F9)"); Edit3 / ComboBox2 warehouse; Edit5 /
// ComboBox3 handler; Edit4 / ComboBox1 payment method; Label7 the number;
// Label8 the cashier; Edit1 goods number, dxCurrencyEdit1 quantity,
// dxCurrencyEdit2 grand total; DBGridEh1 the lines; Label100 to Label110 the
// keys of the functions; Panel6 the quantity change (Label29, Label31,
// dxCurrencyEdit3, Button1 "确定", Button2 "退出"); menu N1 "设置" with N4
// "快捷键设置" and N5 "打印设置"; StatusBar1.
class PointOfSaleWindow : public QDialog
{
    Q_OBJECT
public:
    // What paying came to: nothing to pay, a sale posted, the payment window
    // left without posting, or a header field refused (and focused).
    enum class PayResult { Nothing, Posted, Left, Refused };

    explicit PointOfSaleWindow(Context &context, QWidget *parent = nullptr);
    ~PointOfSaleWindow() override;

    // The number of today's next sale, the defaults, the lists and the lines
    // of this operator left under the number. Throws EngineError.
    void prepare();

    QString number() const;
    QList<qint64> lineIds() const;
    // The grand total: the sum of the lines' amounts.
    Money total() const;
    // posState: the current sale has lines ("销售状态"), else it waits.
    bool isSelling() const;
    qint64 customerId() const;
    int warehouseId() const;
    qint64 handlerId() const;
    QString paymentMethod() const;

    // The cashier functions of the key table.
    void focusQuantity();  // 数量
    void deleteLine();     // 删除
    void clearAll();       // 全清
    void changeQuantity(); // 已选商品数量
    void hold();           // 挂单
    void resume();         // 解挂
    void defineKeys();     // 定义键盘, "快捷键设置"
    // 付款: F5, the pay key and the close question's Yes.
    PayResult pay();
    // 钱箱: the cash-drawer key.
    void openDrawer();
    // "设置" → "打印设置".
    void receiptSettings();

    // Enter in the goods number field.
    void enterGoods();
    // The key names beside the function captions, read from `gnb`.
    void showKeyHints();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Esc and closing: asks about the lines of the current sale.
    void reject() override;

private:
    QFrame *buildHeader();
    QFrame *buildEntryBar();
    QFrame *buildKeyHints();
    void buildQuantityPanel();
    void buildMenu();
    QFrame *buildStatusBar();
    void setTabOrder();

    // Dispatch of one key press as the window sees it first; true when the
    // key was used up.
    bool handleKey(QKeyEvent *event, QWidget *receiver);
    static bool isGoodsCharacter(const QString &text);
    // The function whose key is `code` in the key table, read now.
    std::optional<int> functionOf(int code);
    // Runs the function `id` of the key table.
    void runFunction(int id, bool fromWindow);
    // The sale `number` with the lines `ids` as the current sale.
    void showSale(const QString &number, const QList<qint64> &ids);
    // The lines read again, the last one current, the total shown.
    void reloadLines();
    void showTotal();
    void moveCurrentLine(int step);
    void quantityEntered();
    void confirmNewQuantity();
    void hideQuantityPanel();
    void showStatus();
    void moveArrow();
    // The header field a refused payment points at.
    QWidget *fieldOf(DocumentField field) const;
    // The payment window's posting of the current sale; `posted` gets the
    // number it was posted under.
    PosPaymentDialog::Outcome post(QWidget *dialog, qint64 customer, const QString &account, Money paid,
                                   QString &posted);
    // The next sale with the defaults, the pop-up and the receipt.
    void afterPosting(const QString &posted, Money paid, const QString &account);

    Context &m_context;
    QString m_op;
    // The till whose lines this window works on.
    std::unique_ptr<Till> m_till;
    QList<qint64> m_ownLines;
    DocumentPartner *m_customer = nullptr;
    DocumentHeader *m_header = nullptr;
    HandlerField *m_handler = nullptr;
    ChoiceField *m_payment = nullptr;
    DocumentLines *m_lines = nullptr;
    QLabel *m_cashier = nullptr;
    QLineEdit *m_goods = nullptr;
    QuantityEdit *m_quantity = nullptr;
    QLabel *m_total = nullptr;
    QList<QLabel *> m_keyLabels;
    QWidget *m_quantityPanel = nullptr;
    QLabel *m_changedGoods = nullptr;
    QLabel *m_oldQuantity = nullptr;
    QuantityEdit *m_newQuantity = nullptr;
    qint64 m_changedLine = 0;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_settings = nullptr;
    QLabel *m_statusCashier = nullptr;
    QLabel *m_statusState = nullptr;
    QLabel *m_statusClock = nullptr;
    QLabel *m_arrow = nullptr;
    QTimer *m_arrowTimer = nullptr;
    int m_arrowMoves = 0;
};

} // namespace lcjxc
