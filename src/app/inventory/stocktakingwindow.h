#pragma once

#include "app/inventory/gainlossview.h"
#include "engine/stock/stocktaking.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace lcjxc {

class CategoryTree;
class Context;
class DataGrid;
class QueryModel;

// StocktakingWindow "库存盘点": counted quantities of one warehouse's goods,
// entered by any operator and kept until deleted; the header shows how many
// of the warehouse's goods are counted. The second tab lists the goods not
// counted yet; "盘盈盘亏" opens the gain and loss view with the stock
// correction. Counting changes no stock.
class StocktakingWindow : public QDialog
{
    Q_OBJECT
public:
    explicit StocktakingWindow(Context &context, QWidget *parent = nullptr);

    // Fills the warehouse lists with nothing chosen.
    void prepare();

    // "选择仓库：": the warehouse's counts and figures.
    void chooseWarehouse(const QString &name);
    int warehouseId() const { return m_warehouse; }
    // The goods chosen by the last pick ("" when none).
    const QString &chosenGoods() const { return m_goods; }

    // Typing in the search field; Enter in it.
    void searchTyped(const QString &text);
    void searchOnEnter();
    // Picks the current row of the search list.
    void pickSearchRow();
    bool searchListShown() const;

    // "确定(F2)": counts the chosen goods.
    void addCount();
    // "修改", "删除", menu "全部删除".
    void changeCount();
    void deleteCount();
    void deleteAllCounts();
    // "盘盈盘亏".
    void openGainLoss();

    // "查询" and "打印" of the uncounted goods.
    void queryUncounted();
    void printUncounted();
    // Chooses the category of the uncounted goods through the tree.
    void chooseCategory(int categoryId);

    // The header figures as shown ("3种").
    QString totalText() const;
    QString countedText() const;
    QString uncountedText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildEntryTab();
    QWidget *buildUncountedTab();
    void buildSearchPanel(QWidget *tab);
    void buildCategoryPanel(QWidget *tab);
    void reloadCounts();
    void showFigures();
    void showSearchList(const QString &text);
    void hideSearchList();
    void showCategoryTree();
    void confirmCategory();
    bool onEntryTab() const;

    Context &m_context;
    int m_warehouse = 0;
    QString m_warehouseName;
    QString m_goods;
    int m_uncountedWarehouse = 0;
    int m_category = 0;
    bool m_uncountedTabFilled = false;
    CountFigures m_figures;

    CountFigureLabels m_figureLabels;
    QTabWidget *m_tabs = nullptr;
    QComboBox *m_warehouses = nullptr;
    QLineEdit *m_search = nullptr;
    QLineEdit *m_count = nullptr;
    QLabel *m_stock = nullptr;
    DataGrid *m_countsGrid = nullptr;
    QueryModel *m_counts = nullptr;
    QMenu *m_countsMenu = nullptr;
    QFrame *m_searchPanel = nullptr;
    DataGrid *m_searchGrid = nullptr;
    QueryModel *m_searchRows = nullptr;

    QLineEdit *m_uncountedText = nullptr;
    QLineEdit *m_categoryField = nullptr;
    QComboBox *m_uncountedWarehouses = nullptr;
    QFrame *m_categoryPanel = nullptr;
    CategoryTree *m_tree = nullptr;
    DataGrid *m_uncountedGrid = nullptr;
    QueryModel *m_uncounted = nullptr;
};

// CountChangeDialog "修改盘点数量": changes one count of the warehouse.
class CountChangeDialog : public QDialog
{
    Q_OBJECT
public:
    CountChangeDialog(Context &context, int warehouse, QWidget *parent = nullptr);

    void setGoods(const QString &id, const QString &name, const QString &unit, const QString &model);
    void setCount(const QString &text);
    // "确定(F5)": writes the count and closes; a refusal keeps it open.
    void confirm();

private:
    Context &m_context;
    int m_warehouse;
    QLabel *m_id = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_unit = nullptr;
    QLabel *m_model = nullptr;
    QLineEdit *m_count = nullptr;
};

} // namespace lcjxc
