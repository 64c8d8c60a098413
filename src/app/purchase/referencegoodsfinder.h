#pragma once

#include "engine/purchase/referencelists.h"

#include <QDialog>
#include <QSqlQuery>

#include <functional>

class QCheckBox;
class QFrame;
class QLineEdit;
class QMenu;
class QTabWidget;

namespace lcjxc {

class CategoryTree;
class Context;
class Database;
class DataGrid;
class DateEdit;
class QueryModel;
class QuantityEdit;

// ReferenceGoodsFinder "添加参考进货商品" / "添加参考退货商品": proposes goods for
// one reference list and adds the chosen ones. Three pages find the goods:
// "按条件查询" by sales in a period against two thresholds (kept in
// sysint.ini [ckjh] or [ckth]) and a category, "按商品查询" by text (the
// purchase finder also offers the stock-alarm goods), "按供货商查询" the goods
// received from a supplier. The purchase finder selects several goods with
// Ctrl or Shift and adds them all at once with quantity 0; the return finder
// adds the current goods.
//
// Controls: PageControl1; RzNumericEdit1 sales, RzNumericEdit2 stock,
// DateTimePicker1 / DateTimePicker2 the period, Edit1 the category,
// Button1 "查询", Button2 "添加到参考进货(F2)"; Edit2, Button5, Button6,
// CheckBox2 "只显示库存报警商品" (purchase only); Edit3, Button7, Button8;
// Panel1 the category tree T1 with Button3 "确认" and Button4 "退出"; Panel2
// the supplier list dxDBGrid2 with Button9 "确定" and Button10 "退出";
// dxDBGrid1 the goods. F2 adds, Esc closes.
//
//   ReferenceGoodsFinder finder(context, ReferenceList::Purchase, this);
//   finder.exec();                       // then re-read the list
class ReferenceGoodsFinder : public QDialog
{
    Q_OBJECT
public:
    ReferenceGoodsFinder(Context &context, ReferenceList list, QWidget *parent = nullptr);
    ~ReferenceGoodsFinder() override;

    ReferenceList list() const { return m_list; }
    // The chosen category (0: all categories).
    int categoryId() const { return m_categoryId; }

    // "查询" of the condition page; writes the thresholds back to sysint.ini.
    void conditionQuery();
    // "查询" of the goods page (also Enter in Edit2).
    void goodsQuery();
    // CheckBox2 ticked: the stock-alarm goods.
    void stockAlarmQuery();
    // The supplier page: the search as typed, and "查询" (all suppliers).
    void searchSuppliers(const QString &text);
    void listAllSuppliers();
    // "确定" of the supplier panel: the goods received from its current supplier.
    void takeSupplier();
    // Category panel: shows it; "确认" chooses its current node.
    void showCategories();
    void takeCategory();
    // F2: adds the selected goods (one through the quantity dialog, several
    // at once with quantity 0).
    void addSelected();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildConditionPage();
    QWidget *buildGoodsPage();
    QWidget *buildSupplierPage();
    // A page with a prompt, its text field, "查询" and the add button.
    QWidget *searchPage(const QString &prompt, QLineEdit *field, const char *queryName, const char *addName,
                        const std::function<void()> &query);
    // A pop-up panel around `content` with its confirm and "退出" buttons.
    QFrame *panel(const char *name, QWidget *content, const char *okName, const QString &okText, const char *leaveName,
                  const std::function<void()> &ok);
    void buildCategoryPanel();
    void buildSupplierPanel();
    void loadGoods(std::function<QSqlQuery(Database &)> query);
    void showPanel(QFrame *panel, QWidget *under);
    void hidePanels();
    void focusChanged(QWidget *now);
    void supplierFieldEnter();
    void addAll(const QStringList &goodsIds);

    Context &m_context;
    ReferenceList m_list;
    int m_categoryId = 0;

    QTabWidget *m_pages = nullptr;
    QuantityEdit *m_sales = nullptr;
    QuantityEdit *m_stock = nullptr;
    DateEdit *m_from = nullptr;
    DateEdit *m_to = nullptr;
    QLineEdit *m_category = nullptr;
    QLineEdit *m_goodsText = nullptr;
    QCheckBox *m_alarm = nullptr;
    QLineEdit *m_supplierText = nullptr;
    QFrame *m_categoryPanel = nullptr;
    CategoryTree *m_tree = nullptr;
    QFrame *m_supplierPanel = nullptr;
    DataGrid *m_supplierGrid = nullptr;
    QueryModel *m_suppliers = nullptr;
    DataGrid *m_grid = nullptr;
    QueryModel *m_goods = nullptr;
    QMenu *m_menu = nullptr;
};

} // namespace lcjxc
