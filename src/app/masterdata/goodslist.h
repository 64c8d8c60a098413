#pragma once

#include "engine/masterdata/goods.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

namespace lcjxc {

class CategoryTree;
class Context;
class DataGrid;
class QueryModel;

// GoodsListWindow "商品信息": the goods list with the category tree; goods are added,
// modified and deleted through the goods dialog, categories in the tree.
class GoodsListWindow : public QDialog
{
    Q_OBJECT
public:
    explicit GoodsListWindow(Context &context, QWidget *parent = nullptr);
    ~GoodsListWindow() override;

    // The goods shown when the window opens: the first `limit` goods.
    void showFirstGoods(int limit);

    // Runs whenever a goods list window closes, before it goes (the opening
    // stock offer of a new database hangs here).
    using ClosingHook = std::function<void(QWidget *goodsList, Context &context)>;
    static void setClosingHook(ClosingHook hook);

    CategoryTree *categoryTree() const { return m_tree; }
    DataGrid *grid() const { return m_grid; }
    QueryModel *goodsModel() const { return m_model; }
    // Number of the goods at the grid's current row, empty when none.
    QString currentGoodsId() const;

    // " 增加(F2)", "修改(F3)", "删除(F4)".
    void addGoods();
    void modifyGoods();
    void deleteGoods();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void chooseNode(QTreeWidgetItem *node);
    void searchCategory(const QString &text);
    void searchGoods(const QString &text);
    void loadGoods(std::function<QList<GoodsRecord>()> source);
    void reloadGoods();
    void takeTreeBack(const class GoodsDialog &dialog);

    Context &m_context;
    CategoryTree *m_tree = nullptr;      // T1
    QLineEdit *m_categorySearch = nullptr; // Edit1
    QLineEdit *m_goodsSearch = nullptr;  // Edit2
    DataGrid *m_grid = nullptr;          // dxDBGrid1
    QueryModel *m_model = nullptr;
    std::function<QList<GoodsRecord>()> m_source;
    bool m_closing = false;
};

} // namespace lcjxc
