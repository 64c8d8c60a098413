#pragma once

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace lcjxc {

class CategoryTree;
class Context;
class DataGrid;
class MoneyEdit;
class QueryModel;

// GoodsDialog "增加商品" / "修改商品": adds and modifies goods, with the pop-up
// category tree, automatic goods numbers and the unit and colour lists.
//
//   GoodsDialog dialog(context, this);
//   dialog.prepareAdd(GoodsDialog::Caller::Purchase);          // or prepareModify(id, caller)
//   if (dialog.exec() == QDialog::Accepted)
//       offer(dialog.savedGoodsId());                    // the number it inserted
class GoodsDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Add, Modify };
    // Who opened the dialog; decides what happens after a save.
    enum class Caller {
        GoodsList,  // the goods list: an add stays open for the next goods
        Purchase,   // "CJ": purchase receipt and purchase item picker, closes with OK
        Sales,      // "XS": sale item picker, closes with OK
        StockAlarm, // "bj": modify only the minimum stock
    };

    explicit GoodsDialog(Context &context, QWidget *parent = nullptr);
    ~GoodsDialog() override;

    // A new goods. `categoryId` preselects a category (0: none); with
    // automatic numbering its next number is proposed. The category tree is
    // built from the categories with the root.
    void prepareAdd(Caller caller, int categoryId = 0);
    // An existing goods, every field from its row; the number cannot change.
    // For the stock alarm only the minimum stock is open. Returns false when
    // the goods does not exist (the dialog should then not be shown).
    bool prepareModify(const QString &goodsId, Caller caller);
    // Takes over the nodes (and opened branches) of the caller's tree.
    void copyCategoryTree(const QTreeWidget *from);

    Mode mode() const { return m_mode; }
    Caller caller() const { return m_caller; }
    // The chosen category, 0 when none.
    int categoryId() const { return m_categoryId; }
    bool autoNumbering() const { return m_autoNumbering; }
    // The number of the goods saved last: the one an add inserted, or the
    // one modified. Empty before a save.
    QString savedGoodsId() const { return m_savedId; }
    CategoryTree *categoryTree() const { return m_tree; }
    DataGrid *savedGoodsGrid() const { return m_savedGrid; }
    QAction *deleteCurrentAction() const { return m_deleteCurrent; }
    QAction *deleteAllAction() const { return m_deleteAll; }

    // "保存(F5)": checks and stores the goods.
    void save();
    // Shows the pop-up category panel ("..." beside the category field).
    void showCategoryPanel();
    // "确认" or a double click in the pop-up tree: takes the current node as
    // the goods' category when it is a category for goods.
    void chooseCategory();
    // Opens the unit / colour list writing into the drop-down.
    void openUnitList(bool moveOn);
    void openColourList();
    // The saved-goods list's "删除当前商品" and "删除所有商品".
    void deleteCurrentSaved();
    void deleteAllSaved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void buildCategoryPanel();
    void setCategory(int id, const QString &name);
    void proposeNumber();
    void reloadSaved();
    void clearAfterSave();
    void focusField(int field);
    void onCategoryDeleted(int id);

    Context &m_context;
    Mode m_mode = Mode::Add;
    Caller m_caller = Caller::GoodsList;
    int m_categoryId = 0;
    bool m_autoNumbering = false;
    bool m_listOpen = false;
    QString m_savedId;

    QLineEdit *m_number = nullptr;       // Edit1
    QLineEdit *m_name = nullptr;         // Edit2
    QComboBox *m_unit = nullptr;         // ComboBox2
    QLineEdit *m_model = nullptr;        // Edit3
    QComboBox *m_colour = nullptr;       // ComboBox3
    MoneyEdit *m_purchasePrice = nullptr; // dxCurrencyEdit1
    MoneyEdit *m_salePrice = nullptr;    // dxCurrencyEdit2
    QLineEdit *m_minimum = nullptr;      // Edit4
    QLineEdit *m_category = nullptr;     // Edit5
    QToolButton *m_categoryButton = nullptr; // SpeedButton1
    QLineEdit *m_maker = nullptr;        // Edit6
    QLineEdit *m_remark = nullptr;       // Edit7
    QCheckBox *m_special = nullptr;      // CheckBox1
    QPushButton *m_save = nullptr;       // Button1
    QPushButton *m_leave = nullptr;      // Button2
    QGroupBox *m_savedGroup = nullptr;   // GroupBox2
    QLabel *m_savedNote = nullptr;       // Label15
    DataGrid *m_savedGrid = nullptr;
    QueryModel *m_savedModel = nullptr;
    QMenu *m_savedMenu = nullptr;
    QAction *m_deleteCurrent = nullptr;
    QAction *m_deleteAll = nullptr;
    QFrame *m_panel = nullptr;           // Panel1
    CategoryTree *m_tree = nullptr;      // TreeView1
};

} // namespace lcjxc
