#pragma once

#include "engine/db/money.h"
#include "engine/stock/itementry.h"

#include <QDialog>
#include <QList>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lcjxc {

class Context;
class DataGrid;
class EnterMovesFocus;
class MoneyEdit;
class QueryModel;
struct GoodsRecord;

// The goods texts the item dialog shows.
struct ItemEntryGoods
{
    QString id;     // spxx.id
    QString name;   // spmc
    QString unit;   // dw
    QString model;  // ggxh
    QString colour; // ys
    QString maker;  // sccs
    QString remark; // bz
    // The stock figure shown with the unit (the goods total, or a
    // warehouse's quantity where the picker says so).
    Quantity stock;

    static ItemEntryGoods from(const GoodsRecord &goods);
    // The goods of a list row holding the goods columns (id, spmc, dw, ggxh,
    // ys, sccs, bz, kc), as the pickers list them; document lines name the
    // goods id `spid`.
    static ItemEntryGoods fromRow(const QueryModel &model, int row, const QString &idField = QStringLiteral("id"));
};

// GoodsItemDialog "商品信息": price, quantity and, where the document needs them,
// discount rate and remark of one document line. The pickers and document
// windows of purchasing, sales, lending and stock operations open it to add
// a picked goods (quantity "1") or to change a line, then read the accepted
// values. It writes nothing itself; for a new sale or lending line it checks
// the quantity against the goods total, and in the sale layout it warns when
// the price falls below the purchase price.
//
//   GoodsItemDialog dlg(context, this);
//   dlg.applyLayout(GoodsItemDialog::Layout::PurchaseLine);
//   dlg.setGoods(ItemEntryGoods::from(goods));
//   dlg.setPrice(goods.jj);
//   dlg.setQuantityText("1");
//   dlg.setHistory(ItemHistory::supplierReceipts(db, supplierId, goods.id));
//   if (dlg.exec() == QDialog::Accepted)
//       stage(dlg.goodsId(), dlg.price(), dlg.quantity());
class GoodsItemDialog : public QDialog
{
    Q_OBJECT
public:
    // The seven layouts of the documents. Each sets the caption suffix, the
    // price caption and which parts show; the setters below adjust them (a
    // bundle hides the price of the split layout, loss and surplus show the
    // remark of the stock layout, a changed line drops the suffix).
    enum class Layout {
        PurchaseLine,       // "（采购进货）", "参考进价："
        PurchaseReturnLine, // "（采购退货）", "退货单价："
        SaleLine,           // "（商品销售）", "参考售价：", discount rate
        CustomerReturnLine, // "（销售退货）", "退货单价："
        LendingLine,        // "（商品借货）", price hidden
        SplitBundleLine,    // "（商品拆分）", "拆分单价："
        StockMoveLine,      // "（库存调拨）", price hidden
    };

    explicit GoodsItemDialog(Context &context, QWidget *parent = nullptr);
    ~GoodsItemDialog() override;

    void applyLayout(Layout layout);
    Layout layoutKind() const { return m_layout; }
    // Caption "商品信息" followed by the suffix; empty for the bare caption.
    void setCaptionSuffix(const QString &suffix);

    void setGoods(const ItemEntryGoods &goods);
    void setPrice(Money price);
    void setPriceCaption(const QString &caption);
    void setPriceVisible(bool visible);
    // Read-only prices still take the focus first (sale prices that
    // `xtcs.xgdj` does not let the operator change).
    void setPriceReadOnly(bool readOnly);
    // Extra information beside the price, e.g. "上次进价：" and "￥12.00元".
    void setPriceHint(const QString &caption, const QString &value);
    void setQuantityText(const QString &text);
    // The discount rate (sale layout; 1 = no discount).
    void setRate(Money rate);
    void setRemarkVisible(bool visible);
    void setRemark(const QString &remark);
    // New sale and lending lines check the quantity against the goods total.
    void setStockCheck(ItemEntry::StockCheck check);
    ItemEntry::StockCheck stockCheck() const { return m_stockCheck; }

    // The history of this goods with the document's partner; shows the
    // history group. The columns and group title follow the layout; `title`
    // replaces the group title when given.
    void setHistory(const QList<ItemHistoryRow> &rows, const QString &title = {});
    int historyRowCount() const;

    // Results, valid after OK.
    QString goodsId() const { return m_goodsId; }
    Money price() const;
    QString quantityText() const;
    Quantity quantity() const;
    Money rate() const;
    // Price × rate, and quantity × rate × price, as the dialog computes them.
    Money discountedPrice() const;
    Money lineTotal() const;
    QString remark() const;

    // Button1 "确定(F5)": the checks, then OK.
    void confirm();
    // The history menu's "确定" (also a double click): the current history
    // row's price and quantity.
    void takeHistoryRow();
    // The history menu's "查询": choose a row by its document number.
    void findHistoryDocument();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void updateEnterRoutes();
    void recalculate();
    void recalculateTotal();
    void checkPriceOnLeave();
    void checkRateOnLeave();
    void focusQuantity();
    bool rateShown() const;
    bool remarkShown() const;
    void setRateShown(bool shown);
    void takeHistory(int sourceRow);
    void leaveRefused();

    Context &m_context;
    Layout m_layout = Layout::PurchaseLine;
    ItemEntry::StockCheck m_stockCheck = ItemEntry::StockCheck::None;
    QString m_goodsId;
    QString m_unit;
    bool m_checking = false;
    // A price question answered No while the cursor was leaving for
    // "确定(F5)": the click that moved it there must not confirm.
    bool m_leaveRefused = false;

    QGroupBox *m_entryGroup = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_unitLabel = nullptr;
    QLabel *m_model = nullptr;
    QLabel *m_colour = nullptr;
    QLabel *m_maker = nullptr;
    QLabel *m_goodsRemark = nullptr;
    QLabel *m_stock = nullptr;
    QLabel *m_goodsIdLabel = nullptr;
    QLabel *m_priceCaption = nullptr;
    MoneyEdit *m_price = nullptr;
    QLabel *m_priceUnit = nullptr;
    QLabel *m_hintCaption = nullptr;
    QLabel *m_hintValue = nullptr;
    QLabel *m_quantityCaption = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLabel *m_rateCaption = nullptr;
    MoneyEdit *m_rate = nullptr;
    QList<QWidget *> m_rateRow;
    QLabel *m_discounted = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_rateHint = nullptr;
    QLabel *m_remarkCaption = nullptr;
    QLineEdit *m_remark = nullptr;
    QGroupBox *m_historyGroup = nullptr;
    DataGrid *m_historyGrid = nullptr;
    QueryModel *m_historyModel = nullptr;
    QMenu *m_historyMenu = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_leave = nullptr;
    EnterMovesFocus *m_enter = nullptr;
};

} // namespace lcjxc
