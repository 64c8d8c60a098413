/*
 * Drives the goods master-data windows through their widgets against a fresh test database: the
 * category tree, the goods list, the goods add/modify dialog, the unit and colour lists, and the
 * entry points that open them. init() gives every slot its own TestDb and MessageRecorder and
 * seeds two rows in dw and one in ys. cleanup() clears the static hooks before dropping the
 * database, so no slot sees another's state. Modal windows are handled by whenModal callbacks that
 * are registered before the action that opens them; each callback asserts, edits fields by object
 * name and closes the window. The outer code then checks stored rows and recorded message boxes.
 * category() and goods() build fixtures through the engine directly, bypassing the windows.
 */
#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/masterdata/categorytree.h"
#include "app/masterdata/goodsdialog.h"
#include "app/masterdata/goodslist.h"
#include "app/masterdata/openers.h"
#include "app/shell/mainentries.h"
#include "app/masterdata/unitandcolourwindows.h"
#include "engine/db/database.h"
#include "engine/masterdata/categories.h"
#include "engine/db/transaction.h"
#include "engine/masterdata/goods.h"
#include "engine/masterdata/unitsandcolours.h"
#include "gridchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Types into the in-place editor the tree opened and commits it.
void typeCaption(CategoryTree *tree, const QString &caption)
{
    // Editors of earlier edits may linger until deleted: take the open one.
    QLineEdit *editor = nullptr;
    // findChildren searches recursively below the viewport; when several editors are visible, the
    // last one in child order is kept.
    for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>()) {
        if (e->isVisible())
            editor = e;
    }
    QVERIFY(editor);
    // Chinese text cannot be typed key by key: it arrives as the input
    // method would deliver it, in one piece.
    editor->selectAll();
    // selectAll first so the caption replaces the default text the editor opened with, such as
    // 新类别1, rather than being appended to it.
    editor->insert(caption);
    QTest::keyClick(editor, Qt::Key_Return);
    // Runs pending events so that whatever committing the editor triggers (a message box, a
    // database write, a caption change) has happened before the caller asserts on it.
    QCoreApplication::processEvents();
}

} // namespace

// A Qt Test fixture: each private slot runs as a test function in declaration order, with init()
// before it and cleanup() after it.
class TestGoodsWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void findNodeByIdTakesFirstInNodeOrder();
    void threeLevelCategoryTree();
    void categoryDeleteRules();
    void goodsWithAutomaticNumbersInTwoCategories();
    void renamedGoodsFollowsInJournal();
    void fractionalMinimumStockRefused();
    void unitMissingOnModifyOpensUnitList();
    void deleteGoodsWithStockRefused();
    // The data function feeds searchByPinyinInitials; QtTest runs that slot once per row added
    // here.
    void searchByPinyinInitials_data();
    void searchByPinyinInitials();
    void treeChoosesGoods();
    void barcodeShowsWholeAndNameTakesTheWidth();
    void unitAndColourLists();
    void openerChecksRightAndLimits();
    void newGoodsFromADocument();
    void goodsDialogShowsEveryControl();

private:
    // Owns the database and context for one slot; it is recreated in init() and destroyed in
    // cleanup().
    std::unique_ptr<TestDb> m_t;
    // Records every message box the windows show and answers them; tests read texts() and shown(),
    // and set the reply with answer().
    std::unique_ptr<MessageRecorder> m_boxes;
    // Both accessors dereference m_t, so they are only usable between init() and cleanup().
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    int category(const QString &name, int parent);
    // Adds goods with the given number, category id and name; the unit defaults to 瓶, one of the
    // two units seeded in init().
    void goods(const QString &id, int lbid, const QString &name, const QString &unit = QStringLiteral("瓶"));
};

void TestGoodsWindows::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    // The unit drop-down lists these after its add-new entry: index 1 gives 瓶 and index 2 gives 箱,
    // which fractionalMinimumStockRefused and newGoodsFromADocument rely on.
    db().exec(QStringLiteral("INSERT INTO dw (dwmc) VALUES ('瓶')"));
    db().exec(QStringLiteral("INSERT INTO dw (dwmc) VALUES ('箱')"));
    // The only colour, which unitAndColourLists expects in the colour drop-down after the colour
    // list closes.
    db().exec(QStringLiteral("INSERT INTO ys (ys) VALUES ('红')"));
}

void TestGoodsWindows::cleanup()
{
    m_boxes.reset();
    // The closing hook and chooser are set through static calls and outlive the test's objects.
    // Their lambdas capture locals of the slot that set them by reference, so they are emptied
    // here before another slot could trigger them.
    GoodsListWindow::setClosingHook({});
    setNewDatabaseGoodsChooser({});
    // The database goes last, after everything that could still touch it has been released.
    m_t.reset();
}

int TestGoodsWindows::category(const QString &name, int parent)
{
    // create takes only the parent; the caption is written by a separate rename, and the new id is
    // returned.
    const int id = Categories::create(db(), parent);
    Categories::rename(db(), id, name);
    return id;
}

void TestGoodsWindows::goods(const QString &id, int lbid, const QString &name, const QString &unit)
{
    GoodsInput in;
    in.id = id;
    in.lbid = lbid;
    in.category = QStringLiteral("x");
    in.spmc = name;
    in.dw = unit;
    // The same tag string goes to add and to forgetJustAdded.
    Goods::add(db(), in, QStringLiteral("setup"));
    Goods::forgetJustAdded(db(), QStringLiteral("setup"));
}

void TestGoodsWindows::findNodeByIdTakesFirstInNodeOrder()
{
    // Each entry is {id, parent, caption, {}}; a parent that has not been placed yet cannot be
    // found, so that entry goes to the top level.
    QTreeWidget tree;
    // 7's parent 9 comes later, so 7 stays at the top level; 5 occurs twice.
    CategoryTree::fill(&tree,
                       {{5, 0, QStringLiteral("甲"), {}}, {6, 5, QStringLiteral("乙"), {}},
                        {7, 9, QStringLiteral("丙"), {}}, {5, -1, QStringLiteral("丁"), {}},
                        {8, -1, QStringLiteral("戊"), {}}},
                       CategoryTree::WithRoot);
    // Depth-first order: root 0, 5 (parent 0, under the root), 6 under 5, then 7, the second 5 and
    // 8, all beside the root.
    QCOMPARE(CategoryTree::idsInNodeOrder(&tree), (QList<int>{0, 5, 6, 7, 5, 8}));
    // Id 5 appears twice; the lookup returns the first node in that order, 甲, not 丁.
    QCOMPARE(CategoryTree::findNodeById(&tree, 5)->text(0), QStringLiteral("甲"));
    QCOMPARE(CategoryTree::level(CategoryTree::findNodeById(&tree, 6)), 2);
    // Levels count from the top: the root's child 5 is level 1 and its child 6 is level 2, while
    // 8, placed beside the root, is level 0.
    QCOMPARE(CategoryTree::level(CategoryTree::findNodeById(&tree, 8)), 0);
    QVERIFY(!CategoryTree::findNodeById(&tree, 42));
    // Only 6 qualifies: 5 has a child, and 8 has none but sits at level 0 beside the root.
    QVERIFY(CategoryTree::isGoodsCategory(CategoryTree::findNodeById(&tree, 6)));
    QVERIFY(!CategoryTree::isGoodsCategory(CategoryTree::findNodeById(&tree, 5)));
    QVERIFY(!CategoryTree::isGoodsCategory(CategoryTree::findNodeById(&tree, 8)));

    // Without a root, parent 0 and -1 both land at the top level.
    CategoryTree::fill(&tree, {{1, 0, QStringLiteral("甲"), {}}, {2, -1, QStringLiteral("乙"), {}}},
                       CategoryTree::WithoutRoot);
    // Two, not seven: fill discards the tree's earlier nodes before adding the new ones.
    QCOMPARE(tree.topLevelItemCount(), 2);
}

void TestGoodsWindows::threeLevelCategoryTree()
{
    GoodsListWindow list(ctx());
    // Shown and active so that the in-place editor opened by each action is visible, which
    // typeCaption needs.
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    CategoryTree *tree = list.categoryTree();
    QCOMPARE(tree->objectName(), QStringLiteral("T1"));
    QTreeWidgetItem *root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("所有类别"));

    // The root cannot be renamed or deleted.
    tree->setCurrentItem(root);
    // With the root current, both actions are disabled.
    QVERIFY(!tree->renameAction()->isEnabled());
    QVERIFY(!tree->deleteAction()->isEnabled());

    const QStringList captions{QStringLiteral("饮料"), QStringLiteral("碳酸饮料"), QStringLiteral("可乐类")};
    // Each new category is created under the current item and becomes current itself, so three
    // passes build a chain three levels deep, starting each time from the same default caption.
    for (const QString &caption : captions) {
        tree->newAction()->trigger();
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("新类别1"));
        typeCaption(tree, caption);
        QCOMPARE(tree->currentItem()->text(0), caption);
    }
    // Categories::all lists them in creation order here, so each stored parent is the id created
    // just before it.
    const QList<Category> stored = Categories::all(db());
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored.at(0).parentId, 0);
    QCOMPARE(stored.at(1).parentId, stored.at(0).id);
    QCOMPARE(stored.at(2).parentId, stored.at(1).id);
    // jm is filled from the committed caption; TSYL is expected for the second one.
    QCOMPARE(stored.at(1).jm, QStringLiteral("TSYL"));
    QCOMPARE(stored.at(2).name, QStringLiteral("可乐类"));

    // Renaming through the menu writes the new caption and its initials.
    tree->setCurrentItem(CategoryTree::findNodeById(tree, stored.at(2).id));
    tree->renameAction()->trigger();
    // Two spaces count as empty: the message appears and the stored name stays 可乐类.
    typeCaption(tree, QStringLiteral("  "));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("类别名称不能为空！")});
    QCOMPARE(Categories::name(db(), stored.at(2).id), QStringLiteral("可乐类"));
    tree->renameAction()->trigger();
    typeCaption(tree, QStringLiteral("可乐"));
    // Renaming also recomputes jm, KL for the new caption.
    QCOMPARE(Categories::all(db()).at(2).jm, QStringLiteral("KL"));

    // Nothing selected: a category beside the root that keeps its caption.
    tree->setCurrentItem(nullptr);
    tree->newAction()->trigger();
    // Index 1 is the slot right after the root; no editor opens, and the stored parent is -1, the
    // same value fill places beside the root.
    QCOMPARE(tree->indexOfTopLevelItem(tree->currentItem()), 1);
    for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>())
        QVERIFY(!e->isVisible());
    QCOMPARE(Categories::all(db()).at(3).parentId, -1);

    // A tree built anew elsewhere shows the same three levels.
    CategoryTree other;
    // build reads the categories from the database rather than copying the window's tree, so this
    // checks what was stored.
    other.build(db(), CategoryTree::WithRoot);
    QCOMPARE(CategoryTree::idsInNodeOrder(&other),
             (QList<int>{0, stored.at(0).id, stored.at(1).id, stored.at(2).id, Categories::all(db()).at(3).id}));
    // Level 3: below 饮料 at level 1 and 碳酸饮料 at level 2.
    QCOMPARE(CategoryTree::level(CategoryTree::findNodeById(&other, stored.at(2).id)), 3);
    QCOMPARE(CategoryTree::findNodeById(&other, stored.at(2).id)->text(0), QStringLiteral("可乐"));
}

void TestGoodsWindows::categoryDeleteRules()
{
    // Tree: 饮料 holds 汽水, 果汁 and 茶; 汽水 holds 可乐, the only category with goods.
    const int drinks = category(QStringLiteral("饮料"), 0);
    const int soda = category(QStringLiteral("汽水"), drinks);
    const int cola = category(QStringLiteral("可乐"), soda);
    const int juice = category(QStringLiteral("果汁"), drinks);
    const int tea = category(QStringLiteral("茶"), drinks);
    goods(QStringLiteral("1"), cola, QStringLiteral("禾风可乐"));
    GoodsListWindow list(ctx());
    // The window is never shown; the tree's actions work on the hidden widget.
    CategoryTree *tree = list.categoryTree();

    auto deleteNode = [&](int id) {
        // Clearing first means each assertion sees only the boxes shown by this attempt.
        m_boxes->clear();
        tree->setCurrentItem(CategoryTree::findNodeById(tree, id));
        tree->deleteAction()->trigger();
    };
    deleteNode(cola);
    // With the recorder's default reply the confirmation is passed, and only then is the goods
    // check refused.
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("该类别将会被删除，确认吗？"), QStringLiteral("该类别下有商品信息，不能删除！")}));
    QCOMPARE(m_boxes->shown().at(0).title, QStringLiteral("确认"));
    QCOMPARE(m_boxes->shown().at(1).title, QStringLiteral("系统信息"));
    deleteNode(soda);
    // 汽水 itself has no goods, but its child 可乐 blocks it with a different message.
    QCOMPARE(m_boxes->texts().last(), QStringLiteral("该类别下有子类别不能删除！"));
    // Cancel keeps it.
    m_boxes->answer(MessageRecorder::No);
    deleteNode(tea);
    // Answering No stops after the confirmation: one box, and the node is still there.
    QCOMPARE(m_boxes->texts().size(), 1);
    QVERIFY(CategoryTree::findNodeById(tree, tea));
    m_boxes->answer(MessageRecorder::Yes);
    deleteNode(tea);
    QVERIFY(!CategoryTree::findNodeById(tree, tea));
    // After the deletion the current node is 果汁, the sibling created just before 茶.
    QCOMPARE(tree->currentId(), juice);
    // Five categories minus 茶; the two refused deletions changed nothing.
    QCOMPARE(Categories::all(db()).size(), 4);
    // Nothing selected.
    m_boxes->clear();
    tree->setCurrentItem(nullptr);
    // With no node current, the warning is shown and no confirmation is asked.
    tree->deleteAction()->trigger();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("请先选择类别")});
    QCOMPARE(m_boxes->shown().at(0).title, QStringLiteral("警告"));
}

void TestGoodsWindows::goodsWithAutomaticNumbersInTwoCategories()
{
    // With this flag set, the dialog proposes numbers made of the category id followed by a
    // five-digit counter; for a category id of 2 the first would be 200001.
    db().exec(QStringLiteral("UPDATE xtcs SET spbh = ?"), {true});
    const int drinks = category(QStringLiteral("饮料"), 0);
    const int cola = category(QStringLiteral("可乐"), drinks);
    const int tea = category(QStringLiteral("茶"), drinks);
    const QString c = QString::number(cola), t = QString::number(tea);

    GoodsListWindow list(ctx());
    // 500 caps the rows loaded, as openerChecksRightAndLimits shows with 501 goods.
    list.showFirstGoods(500);
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    // The dialog opened below starts in the tree's current category.
    list.categoryTree()->setCurrentItem(CategoryTree::findNodeById(list.categoryTree(), cola));

    bool done = false;
    // Registered before F2 because the dialog runs modally and F2 returns only after it closes.
    whenModal<GoodsDialog>([&](GoodsDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("增加商品"));
        // The group with the saved-goods grid is shown in this add mode; the modify and document
        // callers hide it.
        QVERIFY(child<QGroupBox>(d, "GroupBox2")->isVisible());
        QCOMPARE(child<QLineEdit>(d, "Edit5")->text(), QStringLiteral("可乐"));
        QCOMPARE(child<QLineEdit>(d, "Edit1")->text(), c + QStringLiteral("00001"));
        auto *unit = child<QComboBox>(d, "ComboBox2");
        // Item 0 is the add-new entry, so real units start at index 1.
        QCOMPARE(unit->itemText(0), QStringLiteral("增加新单位..."));
        child<QLineEdit>(d, "Edit2")->setText(QStringLiteral("禾风可乐"));
        unit->setCurrentIndex(unit->findText(QStringLiteral("瓶")));
        child<QLineEdit>(d, "Edit4")->setText(QStringLiteral("5"));
        // F5 saves and clears for the next entry: the number advances, the name is emptied, Edit4
        // returns to 0, and the unit is kept.
        pressIn(child<QLineEdit>(d, "Edit2"), Qt::Key_F5);
        QCOMPARE(child<QLineEdit>(d, "Edit1")->text(), c + QStringLiteral("00002"));
        QCOMPARE(child<QLineEdit>(d, "Edit2")->text(), QString());
        QCOMPARE(child<QLineEdit>(d, "Edit4")->text(), QStringLiteral("0"));
        QCOMPARE(unit->currentText(), QStringLiteral("瓶"));
        QCOMPARE(d->savedGoodsGrid()->rowCount(), 1);
        child<QLineEdit>(d, "Edit2")->setText(QStringLiteral("云朵可乐"));
        // Button1 saves the same way, storing the second cola under 00002.
        click(d, "Button1");

        // The second category, chosen in the pop-up tree.
        click(d, "SpeedButton1");
        QVERIFY(child<QFrame>(d, "Panel1")->isVisible());
        auto *popupTree = child<CategoryTree>(d, "TreeView1");
        popupTree->setCurrentItem(CategoryTree::findNodeById(popupTree, drinks));
        click(d, "Button3"); // a category with subcategories is not taken
        QCOMPARE(child<QLineEdit>(d, "Edit5")->text(), QStringLiteral("可乐"));
        popupTree->setCurrentItem(CategoryTree::findNodeById(popupTree, tea));
        click(d, "Button3");
        QVERIFY(!child<QFrame>(d, "Panel1")->isVisible());
        QCOMPARE(child<QLineEdit>(d, "Edit5")->text(), QStringLiteral("茶"));
        // Changing the category restarts numbering at that category's first number.
        QCOMPARE(child<QLineEdit>(d, "Edit1")->text(), t + QStringLiteral("00001"));
        child<QLineEdit>(d, "Edit2")->setText(QStringLiteral("绿茶"));
        child<QLineEdit>(d, "Edit7")->setFocus();
        QTest::keyClick(child<QLineEdit>(d, "Edit7"), Qt::Key_Return); // Enter in the remark saves
        QCOMPARE(child<QLineEdit>(d, "Edit1")->text(), t + QStringLiteral("00002"));
        // Three rows: two colas and the tea.
        QCOMPARE(d->savedGoodsGrid()->rowCount(), 3);
        // Set after all assertions: a failing QCOMPARE returns from the lambda early, leaving done
        // false for the outer QVERIFY.
        done = true;
        pressIn(child<QLineEdit>(d, "Edit2"), Qt::Key_F4);
    });
    // F2 in the list's grid opens the add dialog.
    pressIn(list.grid()->view(), Qt::Key_F2);
    QVERIFY(done);
    QVERIFY(m_boxes->texts().isEmpty());

    QCOMPARE(Goods::find(db(), c + QStringLiteral("00001"))->spmc, QStringLiteral("禾风可乐"));
    // The 5 typed into Edit4 before the first save.
    QCOMPARE(Goods::find(db(), c + QStringLiteral("00001"))->zdkc, 5);
    QCOMPARE(Goods::find(db(), c + QStringLiteral("00002"))->lbid, cola);
    QCOMPARE(Goods::find(db(), t + QStringLiteral("00001"))->lbid, tea);
    // The unit kept across saves, so the tea also has 瓶.
    QCOMPARE(Goods::find(db(), t + QStringLiteral("00001"))->dw, QStringLiteral("瓶"));
    // tempsp is left empty once the dialog has closed.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempsp")).toInt(), 0);
    // The list shows what the dialog added.
    QCOMPARE(list.grid()->rowCount(), 3);
    // The list was refreshed after the dialog closed; the footer's column 1 counts the goods.
    QCOMPARE(list.grid()->footerText(1), QStringLiteral("商品合计：3"));
}

void TestGoodsWindows::renamedGoodsFollowsInJournal()
{
    const int drinks = category(QStringLiteral("饮料"), 0);
    const int cola = category(QStringLiteral("可乐"), drinks);
    goods(QStringLiteral("100001"), cola, QStringLiteral("可乐"));
    goods(QStringLiteral("100002"), cola, QStringLiteral("青柠"));
    // A tempxsph row that still carries the old name and jm of 100001.
    db().exec(QStringLiteral("INSERT INTO tempxsph (spid, spmc, jm) VALUES ('100001', '可乐', 'KL')"));

    GoodsListWindow list(ctx());
    list.showFirstGoods(500);
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    // selectSourceRow returns false when the row is not found, so the QVERIFY catches a missing
    // goods.
    QVERIFY(list.grid()->selectSourceRow(list.goodsModel()->findRow(QStringLiteral("id"), QStringLiteral("100001"))));
    bool done = false;
    whenModal<GoodsDialog>([&](GoodsDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("修改商品"));
        // In modify mode the number field is disabled and the saved-goods group is hidden.
        QVERIFY(!child<QLineEdit>(d, "Edit1")->isEnabled());
        QCOMPARE(child<QLineEdit>(d, "Edit5")->text(), QStringLiteral("可乐"));
        QCOMPARE(child<QComboBox>(d, "ComboBox2")->currentText(), QStringLiteral("瓶"));
        QVERIFY(!child<QGroupBox>(d, "GroupBox2")->isVisible());
        child<QLineEdit>(d, "Edit2")->setText(QStringLiteral("云朵可乐"));
        done = true;
        pressIn(child<QLineEdit>(d, "Edit2"), Qt::Key_F5);
    });
    QTest::keyClick(list.grid()->view(), Qt::Key_Return); // Enter in the grid modifies
    QVERIFY(done);
    QVERIFY(m_boxes->texts().isEmpty());
    // Saving the new name also rewrites the tempxsph row, name and initials alike.
    QCOMPARE(db().scalar(QStringLiteral("SELECT spmc FROM tempxsph")).toString(), QStringLiteral("云朵可乐"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT jm FROM tempxsph")).toString(), QStringLiteral("YDKL"));
    // The selection stays on the modified goods, and its model row shows the new name.
    QCOMPARE(list.currentGoodsId(), QStringLiteral("100001"));
    QCOMPARE(list.goodsModel()->text(list.grid()->currentSourceRow(), QStringLiteral("spmc")), QStringLiteral("云朵可乐"));
}

void TestGoodsWindows::fractionalMinimumStockRefused()
{
    const int cola = category(QStringLiteral("可乐"), category(QStringLiteral("饮料"), 0));
    goods(QStringLiteral("100001"), cola, QStringLiteral("可乐"));

    // Add: nothing stored, the cursor in the minimum stock.
    GoodsDialog add(ctx());
    // Purchase caller with 可乐 as the starting category.
    add.prepareAdd(GoodsDialog::Caller::Purchase, cola);
    add.show();
    QVERIFY(QTest::qWaitForWindowActive(&add));
    child<QLineEdit>(&add, "Edit1")->setText(QStringLiteral("200001"));
    child<QLineEdit>(&add, "Edit2")->setText(QStringLiteral("青柠"));
    // Index 1 is 瓶, the first unit after the add-new entry.
    child<QComboBox>(&add, "ComboBox2")->setCurrentIndex(1);
    child<QLineEdit>(&add, "Edit4")->setText(QStringLiteral("1.5"));
    add.save();
    // 1.5 is refused: focus goes to Edit4, the dialog stays open, and nothing is stored.
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("库存下限必须为整数！")});
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&add, "Edit4"));
    QVERIFY(add.isVisible());
    QVERIFY(!Goods::find(db(), QStringLiteral("200001")));
    // A taken number.
    m_boxes->clear();
    child<QLineEdit>(&add, "Edit4")->setText(QStringLiteral("3"));
    // With the stock now whole, the save stops at the duplicate number, and focus moves to Edit1.
    child<QLineEdit>(&add, "Edit1")->setText(QStringLiteral("100001"));
    add.save();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("商品编号已经存在请重新输入！")});
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&add, "Edit1"));
    // The purchase caller closes with OK and names the goods it added.
    child<QLineEdit>(&add, "Edit1")->setText(QStringLiteral("200001"));
    add.save();
    // For the purchase caller a successful save accepts the dialog, and savedGoodsId gives the new
    // number.
    QCOMPARE(add.result(), int(QDialog::Accepted));
    QCOMPARE(add.savedGoodsId(), QStringLiteral("200001"));

    // Modify from the stock alarm: only the minimum stock is open.
    m_boxes->clear();
    GoodsDialog alarm(ctx());
    // prepareModify returns whether the goods was found; the stock-alarm caller disables
    // everything but Edit4.
    QVERIFY(alarm.prepareModify(QStringLiteral("100001"), GoodsDialog::Caller::StockAlarm));
    QVERIFY(!child<QLineEdit>(&alarm, "Edit2")->isEnabled());
    QVERIFY(child<QLineEdit>(&alarm, "Edit4")->isEnabled());
    alarm.show();
    QVERIFY(QTest::qWaitForWindowActive(&alarm));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&alarm, "Edit4"));
    child<QLineEdit>(&alarm, "Edit4")->setText(QStringLiteral("2.5"));
    alarm.save();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("库存下限必须为整数！")});
    child<QLineEdit>(&alarm, "Edit4")->setText(QStringLiteral("12"));
    alarm.save();
    // The stock alarm's save stores the whole value.
    QCOMPARE(Goods::find(db(), QStringLiteral("100001"))->zdkc, 12);
}

void TestGoodsWindows::unitMissingOnModifyOpensUnitList()
{
    const int cola = category(QStringLiteral("可乐"), category(QStringLiteral("饮料"), 0));
    // 打 was never added to dw, so the drop-down has nothing to select and its index stays -1.
    goods(QStringLiteral("100001"), cola, QStringLiteral("可乐"), QStringLiteral("打"));
    GoodsDialog dialog(ctx());
    QVERIFY(dialog.prepareModify(QStringLiteral("100001"), GoodsDialog::Caller::GoodsList));
    QCOMPARE(child<QComboBox>(&dialog, "ComboBox2")->currentIndex(), -1);
    bool picked = false;
    // save() shows the refusal and returns; the unit list opens afterwards, and QTRY_VERIFY runs
    // the event loop until this callback has finished.
    whenModal<UnitListWindow>([&](UnitListWindow *units) {
        // The refusal put the cursor into the empty unit field: the list opens.
        QCOMPARE(units->windowTitle(), QStringLiteral("单位"));
        units->grid()->selectSourceRow(units->model()->findRow(QStringLiteral("name"), QStringLiteral("箱")));
        picked = true;
        // SpeedButton2 takes the selected unit: 箱 goes into the drop-down, and focus moves on to
        // Edit3.
        click(units, "SpeedButton2");
    });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.save();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("商品单位不能为空！")});
    QTRY_VERIFY(picked);
    QCOMPARE(child<QComboBox>(&dialog, "ComboBox2")->currentText(), QStringLiteral("箱"));
    QCOMPARE(dialog.focusWidget(), child<QLineEdit>(&dialog, "Edit3"));
    dialog.save();
    QCOMPARE(Goods::find(db(), QStringLiteral("100001"))->dw, QStringLiteral("箱"));
}

void TestGoodsWindows::deleteGoodsWithStockRefused()
{
    const int cola = category(QStringLiteral("可乐"), category(QStringLiteral("饮料"), 0));
    goods(QStringLiteral("100001"), cola, QStringLiteral("可乐"));
    goods(QStringLiteral("100002"), cola, QStringLiteral("青柠"));
    // A kc row with quantity 0 still counts: deleting 100001 is refused below.
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl) VALUES ('100001', 1, 0)"));
    GoodsListWindow list(ctx());
    list.showFirstGoods(500);
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));

    list.grid()->selectSourceRow(list.goodsModel()->findRow(QStringLiteral("id"), QStringLiteral("100001")));
    pressIn(list.grid()->view(), Qt::Key_F4);
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("是否要删除该商品信息?"), QStringLiteral("该商品已经发生过业务，不能删除！")}));
    // The delete confirmation defaults to No.
    QCOMPARE(m_boxes->shown().at(0).defaultButton, QMessageBox::No);
    QVERIFY(Goods::find(db(), QStringLiteral("100001")));

    list.grid()->selectSourceRow(list.goodsModel()->findRow(QStringLiteral("id"), QStringLiteral("100002")));
    // No leaves the goods stored; Yes deletes it and removes its row from the grid.
    m_boxes->answer(MessageRecorder::No);
    pressIn(list.grid()->view(), Qt::Key_F4);
    QVERIFY(Goods::find(db(), QStringLiteral("100002")));
    m_boxes->answer(MessageRecorder::Yes);
    pressIn(list.grid()->view(), Qt::Key_F4);
    QVERIFY(!Goods::find(db(), QStringLiteral("100002")));
    QCOMPARE(list.grid()->rowCount(), 1);
}

void TestGoodsWindows::searchByPinyinInitials_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rows");
    // Names: 禾风可乐, 云朵可乐 and 青柠. Case does not matter, a part of the initials matches both colas,
    // and the number matches too.
    QTest::newRow("upper") << "HFKL" << 1;
    QTest::newRow("lower") << "hfkl" << 1;
    QTest::newRow("mixed part") << "Kl" << 2;
    QTest::newRow("number") << "100002" << 1;
    QTest::newRow("none") << "qq" << 0;
}

void TestGoodsWindows::searchByPinyinInitials()
{
    QFETCH(QString, typed);
    QFETCH(int, rows);
    const int cola = category(QStringLiteral("可乐"), category(QStringLiteral("饮料"), 0));
    goods(QStringLiteral("100001"), cola, QStringLiteral("禾风可乐"));
    goods(QStringLiteral("100002"), cola, QStringLiteral("云朵可乐"));
    goods(QStringLiteral("100003"), cola, QStringLiteral("青柠"));
    GoodsListWindow list(ctx());
    list.showFirstGoods(500);
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    // F6 moves focus to the search field.
    pressIn(list.grid()->view(), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&list, "Edit2"));
    // Typed key by key, the grid filters as the text grows.
    QTest::keyClicks(child<QLineEdit>(&list, "Edit2"), typed);
    QCOMPARE(list.grid()->rowCount(), rows);
    if (rows > 0) {
        // With matches present, Down moves focus from the search field into the grid.
        QTest::keyClick(child<QLineEdit>(&list, "Edit2"), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), list.grid()->view());
    }
}

void TestGoodsWindows::treeChoosesGoods()
{
    const int drinks = category(QStringLiteral("饮料"), 0);
    const int soda = category(QStringLiteral("碳酸饮料"), drinks);
    const int tea = category(QStringLiteral("茶"), drinks);
    goods(QStringLiteral("1"), soda, QStringLiteral("可乐"));
    goods(QStringLiteral("2"), tea, QStringLiteral("绿茶"));
    goods(QStringLiteral("3"), drinks, QStringLiteral("矿泉水")); // filed before the subcategories came
    GoodsListWindow list(ctx());
    list.showFirstGoods(500);
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    CategoryTree *tree = list.categoryTree();
    auto clickNode = [&](int id) {
        QTreeWidgetItem *node = CategoryTree::findNodeById(tree, id);
        tree->scrollToItem(node);
        // Scrolled into view first, so that the click lands on the item's visible rectangle.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    };
    // The root shows all three goods, including the one filed directly under 饮料.
    clickNode(0);
    QCOMPARE(list.grid()->rowCount(), 3);
    // A goods category shows only its own goods and selects the first.
    clickNode(tea);
    QCOMPARE(list.currentGoodsId(), QStringLiteral("2"));
    QCOMPARE(list.grid()->rowCount(), 1);
    clickNode(drinks); // has subcategories: the list stays
    QCOMPARE(list.currentGoodsId(), QStringLiteral("2"));

    // The category search selects the node; the list follows once a key is
    // released in the tree.
    QTest::keyClicks(child<QLineEdit>(&list, "Edit1"), QStringLiteral("tsyl"));
    // Lower-case tsyl finds 碳酸饮料 by its initials, but the goods list has not changed yet.
    QCOMPARE(tree->currentId(), soda);
    QCOMPARE(list.currentGoodsId(), QStringLiteral("2"));
    QTest::keyClick(child<QLineEdit>(&list, "Edit1"), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), tree);
    // The key release in the tree is what loads that category's goods.
    QTest::keyRelease(tree, Qt::Key_Down);
    QCOMPARE(list.currentGoodsId(), QStringLiteral("1"));
}

// A goods numbered by its 13-digit barcode shows its number whole; the
// name column takes the width a larger window gives.
void TestGoodsWindows::barcodeShowsWholeAndNameTakesTheWidth()
{
    const int drinks = category(QStringLiteral("饮料"), 0);
    goods(QStringLiteral("6901234567892"), drinks, QStringLiteral("矿泉水"));
    GoodsListWindow list(ctx());
    list.showFirstGoods(500);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    DataGrid *grid = list.grid();
    QCOMPARE(grid->cellText(0, 0), QStringLiteral("6901234567892"));
    // showsWhole comes from gridchecks and checks that column 0 displays the thirteen digits
    // uncut.
    QVERIFY(showsWhole(grid, 0, QStringLiteral("6901234567892")));
    const int code = grid->columnWidth(0);
    const int name = grid->columnWidth(1);
    list.resize(list.width() + 700, list.height());
    // QTRY_COMPARE waits until the columns together fill the widened viewport.
    QTRY_COMPARE(grid->view()->horizontalHeader()->length(), grid->view()->viewport()->width());
    QVERIFY(grid->columnWidth(1) > name);
    // The extra width goes to the name column; the code column keeps its width.
    QCOMPARE(grid->columnWidth(0), code);
}

void TestGoodsWindows::unitAndColourLists()
{
    GoodsDialog dialog(ctx());
    // No starting category is given here.
    dialog.prepareAdd(GoodsDialog::Caller::Purchase);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *unit = child<QComboBox>(&dialog, "ComboBox2");
    auto *colour = child<QComboBox>(&dialog, "ComboBox3");
    QCOMPARE(colour->itemText(0), QStringLiteral("增加新颜色..."));

    // "增加新单位..." then "退出": no unit.
    unit->setCurrentIndex(0);
    whenModal<UnitListWindow>([&](UnitListWindow *units) { click(units, "SpeedButton7"); });
    Q_EMIT unit->activated(0);
    // Leaving the list with SpeedButton7 picks nothing, and the drop-down is left with no unit.
    QCOMPARE(unit->currentIndex(), -1);

    // Add a unit: it is chosen at once, even when the list is then left.
    bool added = false;
    whenModal<UnitListWindow>([&](UnitListWindow *units) {
        // The inner handler is registered before SpeedButton1 opens the add dialog from within the
        // list.
        whenModal<UnitAddDialog>([&](UnitAddDialog *add) {
            QCOMPARE(add->windowTitle(), QStringLiteral("增加单位"));
            // F5 with an empty name is refused, and the add dialog stays open.
            pressIn(child<QLineEdit>(add, "Edit1"), Qt::Key_F5);
            QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("单位名称不能为空！")});
            // Stored trimmed: the checks below find 打 without the spaces.
            child<QLineEdit>(add, "Edit1")->insert(QStringLiteral(" 打 "));
            QTest::keyClick(child<QLineEdit>(add, "Edit1"), Qt::Key_Return);
        });
        click(units, "SpeedButton1");
        // The new unit becomes the list's current row.
        QCOMPARE(units->model()->text(units->grid()->currentSourceRow(), QStringLiteral("name")), QStringLiteral("打"));
        added = true;
        // Unlike the first case, leaving with SpeedButton7 still picks the unit just added.
        click(units, "SpeedButton7");
    });
    Q_EMIT unit->activated(0);
    QVERIFY(added);
    QCOMPARE(unit->currentText(), QStringLiteral("打"));
    QCOMPARE(NameList::units().names(db()).last(), QStringLiteral("打"));

    // Deleting the unit shown: gone from the list and the drop-down, and the
    // drop-down shows no other unit in its place; Esc picks in the unit list.
    whenModal<UnitListWindow>([&](UnitListWindow *units) {
        units->grid()->selectSourceRow(units->model()->findRow(QStringLiteral("name"), QStringLiteral("打")));
        click(units, "SpeedButton3");
        QCOMPARE(m_boxes->texts().last(), QStringLiteral("是否要删除该单位信息?"));
        // With the reply defaulting to proceed, 打 is deleted, leaving the two seeded units.
        QCOMPARE(units->model()->rowCount(), 2);
        units->grid()->selectSourceRow(units->model()->findRow(QStringLiteral("name"), QStringLiteral("箱")));
        // In the unit list, Esc picks the selected unit, here 箱.
        QTest::keyClick(units->grid()->view(), Qt::Key_Escape);
    });
    Q_EMIT unit->activated(0);
    QCOMPARE(unit->findText(QStringLiteral("打")), -1);
    QCOMPARE(unit->currentText(), QStringLiteral("箱"));

    // In the colour list Esc neither picks nor closes.
    bool stayed = false;
    whenModal<ColourListWindow>([&](ColourListWindow *colours) {
        QTest::keyClick(colours->grid()->view(), Qt::Key_Escape);
        stayed = colours->isVisible();
        // SpeedButton2 picks 红, the only colour, and closes the list.
        click(colours, "SpeedButton2");
    });
    Q_EMIT colour->activated(0);
    QVERIFY(stayed);
    QCOMPARE(colour->currentText(), QStringLiteral("红"));
}

void TestGoodsWindows::openerChecksRightAndLimits()
{
    const int cola = category(QStringLiteral("可乐"), category(QStringLiteral("饮料"), 0));
    {
        // One transaction around the 501 inserts; numbers are padded to six digits, so i = 7 gives
        // 000007.
        Transaction tx(db());
        for (int i = 0; i < 501; ++i)
            db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc) VALUES (?, ?, 'x')"),
                      {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), cola});
        tx.commit();
    }
    // Refused: the system's text and no window.
    ctx().session().czyRights.qtcz = QStringLiteral("0111111111");
    runEntry(u"SpeedButton8", nullptr, ctx());
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限！")});
    // The refusal shows its message and opens no modal window.
    QVERIFY(!QApplication::activeModalWidget());

    ctx().session().czyRights.qtcz = QStringLiteral("1");
    int rows = -1;
    bool hookRan = false;
    // The hook receives the closing window; hookRan is set only if it is a GoodsListWindow.
    GoodsListWindow::setClosingHook([&](QWidget *w, Context &) { hookRan = qobject_cast<GoodsListWindow *>(w) != nullptr; });
    whenModal<GoodsListWindow>([&](GoodsListWindow *list) {
        rows = list->grid()->rowCount();
        list->reject();
    });
    runEntry(u"SpeedButton8", nullptr, ctx());
    // 500 of the 501 goods: the opener loads at most 500 rows.
    QCOMPARE(rows, 500);
    QVERIFY(hookRan);

    // A new database goes through the chooser when one is installed; once a
    // document exists the list opens directly.
    int chooserRuns = 0;
    setNewDatabaseGoodsChooser([&](QWidget *, Context &) { ++chooserRuns; });
    // No document exists yet, so the installed chooser runs in place of the list.
    runEntry(u"SpeedButton8", nullptr, ctx());
    QCOMPARE(chooserRuns, 1);
    // One document row is enough for the database to stop counting as new.
    db().exec(QStringLiteral("INSERT INTO jhd (id) VALUES ('CJ1')"));
    whenModal<GoodsListWindow>([&](GoodsListWindow *list) { list->reject(); });
    runEntry(u"SpeedButton8", nullptr, ctx());
    QCOMPARE(chooserRuns, 1);
}

void TestGoodsWindows::newGoodsFromADocument()
{
    const int cola = category(QStringLiteral("可乐"), category(QStringLiteral("饮料"), 0));
    // With 0 the call is refused and returns an empty string.
    ctx().session().czyRights.qtcz = QStringLiteral("0");
    QCOMPARE(addGoodsFrom(nullptr, ctx(), GoodsDialog::Caller::Purchase), QString());
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限！")});

    ctx().session().czyRights.qtcz = QStringLiteral("1");
    whenModal<GoodsDialog>([&](GoodsDialog *d) {
        QVERIFY(!d->findChild<QGroupBox *>(QStringLiteral("GroupBox2"))->isVisible());
        // The category tree's first node is the root, id 0.
        QCOMPARE(CategoryTree::nodeId(d->categoryTree()->topLevelItem(0)), 0);
        d->categoryTree()->setCurrentItem(CategoryTree::findNodeById(d->categoryTree(), cola));
        // chooseCategory takes the tree's current node, 可乐, into the dialog.
        d->chooseCategory();
        child<QLineEdit>(d, "Edit1")->setText(QStringLiteral("6901234567890"));
        child<QLineEdit>(d, "Edit2")->setText(QStringLiteral("青柠"));
        // Index 2 is 箱, the second seeded unit.
        child<QComboBox>(d, "ComboBox2")->setCurrentIndex(2);
        pressIn(child<QLineEdit>(d, "Edit2"), Qt::Key_F5);
    });
    // The returned string is the saved goods number; tempsp is empty again once the dialog has
    // closed.
    QCOMPARE(addGoodsFrom(nullptr, ctx(), GoodsDialog::Caller::Purchase), QStringLiteral("6901234567890"));
    QCOMPARE(Goods::find(db(), QStringLiteral("6901234567890"))->dw, QStringLiteral("箱"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempsp")).toInt(), 0);

    // Left without saving: nothing.
    whenModal<GoodsDialog>([&](GoodsDialog *d) { pressIn(child<QLineEdit>(d, "Edit2"), Qt::Key_F4); });
    QCOMPARE(addGoodsFrom(nullptr, ctx(), GoodsDialog::Caller::Sales), QString());
}

void TestGoodsWindows::goodsDialogShowsEveryControl()
{
    const int drinks = category(QStringLiteral("饮料"), 0);
    GoodsDialog dialog(ctx());
    dialog.prepareAdd(GoodsDialog::Caller::GoodsList, drinks);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The fields beside a wide neighbour are wide enough to read.
    for (const char *name : {"Edit5", "Edit1", "ComboBox2", "Edit3", "ComboBox3", "dxCurrencyEdit1",
                             "dxCurrencyEdit2", "Edit4"})
        QVERIFY2(child<QWidget>(&dialog, name)->width() >= 100, name);

    // The pop-up category panel fits in the dialog with its three buttons.
    dialog.showCategoryPanel();
    // Lets the panel's show and layout happen before the geometry is read.
    QCoreApplication::processEvents();
    for (const char *name : {"Button3", "Button4", "Button5"}) {
        QWidget *button = child<QWidget>(&dialog, name);
        // Each button's rectangle, mapped into dialog coordinates, must lie inside the dialog's
        // rect, so no button is clipped.
        const QRect shown(button->mapTo(&dialog, QPoint(0, 0)), button->size());
        QVERIFY2(dialog.rect().contains(shown), name);
    }
}

// QTEST_MAIN creates the QApplication and runs every slot; the moc include follows because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestGoodsWindows)
#include "tst_goodswindows.moc"
