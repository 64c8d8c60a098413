#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;

namespace lcjxc {

class Context;

// What the advanced query of a stock document history narrows its lists to.
struct StockHistoryConditions
{
    QString warehouseName;      // empty: "所有仓库"
    QString handlerName;        // empty: "所有经办人"
    bool stocktakeOnly = false; // only the stock correction's documents
};

// The texts of one advanced query dialog.
struct StockHistoryDialogTexts
{
    const char *objectName = ""; // "Fbsbycx"
    QString caption;            // "库存报损查询"
    QString warehouseCaption;   // "报损仓库："
    QString stocktakeCaption;   // "只查询盘点报损商品"; empty: no check box
};

// The advanced query dialog of the stock document histories ("库存报损查询"
// and "库存报溢查询" of the loss and surplus window, "拆分/捆绑查询" of the
// split and bundle window): the warehouse (ComboBox1, "所有仓库" then every
// warehouse), the handler (ComboBox2, "所有经办人" then the staff without
// the system handler), both starting on their first entry, and an optional
// check box (CheckBox1) for the stocktake's documents alone. Enter moves
// from the warehouse to the handler and confirms there; "确定(F5)" (Button1)
// and F5 confirm, "退出(F4)" (Button2) and F4 leave.
class StockHistoryDialog : public QDialog
{
    Q_OBJECT
public:
    StockHistoryDialog(Context &context, const StockHistoryDialogTexts &texts, QWidget *parent = nullptr);

    StockHistoryConditions conditions() const;

private:
    QComboBox *m_warehouse = nullptr;
    QComboBox *m_handler = nullptr;
    QCheckBox *m_stocktake = nullptr;
};

} // namespace lcjxc
