#pragma once

#include "app/reports/reportwindow.h"
#include "engine/purchase/referencelists.h"

#include <optional>

class QLineEdit;
class QMenu;
class QTabWidget;

namespace lcjxc {

class CategoryPicker;
class ChoiceField;
class DataGrid;
class PagedQueryModel;
class ReportPeriod;

// 当前库存查询 / 库存商品变动查询 (the caption is the opener's): page
// "库存变动情况" lists each goods' stock over all warehouses or one
// (StockList), filled by "查询(F2)", "全部", a warehouse or category choice
// or the find dialog, printed with a choice of columns; page "商品变动情况"
// lists the goods movement journal of a period (StockList::movements). From
// a goods row it opens the stock detail, the reference lists and the split
// and bundle window.
class StockQueryWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit StockQueryWindow(Context &context, QWidget *parent = nullptr);

    // The opener's part: the caption, the warehouse list on "所有仓库" and
    // the full list.
    void prepare(const QString &caption);

    QTabWidget *pages() const { return m_pages; }
    ChoiceField *warehouseField() const { return m_warehouse; }
    CategoryPicker *category() const { return m_category; }
    QLineEdit *goodsText() const { return m_goodsText; }
    DataGrid *stockGrid() const { return m_stockGrid; }
    PagedQueryModel *stock() const { return m_stock; }
    ReportPeriod *period() const { return m_period; }
    QLineEdit *movementText() const { return m_movementText; }
    DataGrid *movementGrid() const { return m_movementGrid; }
    PagedQueryModel *movements() const { return m_movements; }
    QMenu *stockMenu() const { return m_menu; }
    // The supplier of the last find (empty after any other fill).
    QString supplierName() const { return m_supplierName; }

    // "查询(F2)" of the first page.
    void queryStock();
    // "全部": every goods of every warehouse, no message.
    void showAll();
    // "查找": the find dialog.
    void find();
    // "打印" of the first page: the columns dialog, then the preview.
    void printStock();
    // "查看明细", double clicks, "查看该商品变动情况": the stock detail of the
    // current row of the page shown.
    void showDetail();
    // "查询(F2)" of the second page.
    void queryMovements();
    // "打印" of the second page; nothing on an empty list.
    void printMovements();
    // "添加到进货参考中" / "添加到退货参考中": the current goods with the row's stock.
    void addToReference(ReferenceList list);
    // "复制商品名称" / "复制商品编号".
    void copyField(const QString &field);

private:
    std::optional<int> warehouseId() const;
    void fillStock(const std::function<void()> &fill);

    QTabWidget *m_pages = nullptr;
    ChoiceField *m_warehouse = nullptr;
    CategoryPicker *m_category = nullptr;
    QLineEdit *m_goodsText = nullptr;
    DataGrid *m_stockGrid = nullptr;
    PagedQueryModel *m_stock = nullptr;
    QMenu *m_menu = nullptr;
    ReportPeriod *m_period = nullptr;
    QLineEdit *m_movementText = nullptr;
    DataGrid *m_movementGrid = nullptr;
    PagedQueryModel *m_movements = nullptr;
    QString m_supplierName;
};

} // namespace lcjxc
