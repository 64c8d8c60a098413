#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lcjxc {

class Context;
class DataGrid;
class QueryModel;

// OpeningStockWindow "库存商品期初建帐": the stock a shop holds when it starts with the
// system, entered per warehouse as stock rows with quantity and cost price
// (goods list on the left, the chosen warehouse's stock rows on the right).
// Every add and change is written at once.
class OpeningStockWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OpeningStockWindow(Context &context, QWidget *parent = nullptr);

    // The openers fill the goods list with the first goods.
    void showFirstGoods(int limit = 500);
    // The warehouse chosen in the list ("选择仓库：").
    void chooseWarehouse(const QString &name);
    int warehouseId() const { return m_warehouse; }

    // "增加到仓库(F2)": the current goods into the chosen warehouse.
    void addToWarehouse();
    // "修改数量或成本价": the current stock row.
    void modifyStockRow();
    // Enter in the search field.
    void searchOnEnter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void search(const QString &text);
    void reloadStock();
    void openDialogFor(int stockRow);

    Context &m_context;
    int m_warehouse = 0;
    QString m_warehouseName;
    QLineEdit *m_search = nullptr;
    QComboBox *m_warehouses = nullptr;
    DataGrid *m_goodsGrid = nullptr;
    DataGrid *m_stockGrid = nullptr;
    QueryModel *m_goods = nullptr;
    QueryModel *m_stock = nullptr;
    QPoint m_dragStart;
};

} // namespace lcjxc
