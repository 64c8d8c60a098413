#pragma once

#include "engine/masterdata/categories.h"

#include <QTreeWidget>

class QAction;
class QMenu;

namespace lcjxc {

class Context;
class Database;

// The goods category tree. Every window that chooses goods by category shows
// one: the goods list, the goods dialog's pop-up, the goods pickers and the
// goods reports. Each node carries its category id (the root "所有类别" 0).
//
//   auto *tree = new CategoryTree(this);
//   tree->setObjectName("TreeView1");
//   tree->build(context.db(), CategoryTree::WithRoot);
//   QTreeWidgetItem *node = CategoryTree::findNodeById(tree, lbid);
//   connect(tree, &CategoryTree::nodeChosen, this, [..](QTreeWidgetItem *node) { .. });
//
// The static routines work on any QTreeWidget whose nodes were made by
// fill(), so a window may keep its own tree class.
class CategoryTree : public QTreeWidget
{
    Q_OBJECT
public:
    enum RootMode { WithRoot, WithoutRoot };

    explicit CategoryTree(QWidget *parent = nullptr);

    // Clears the tree and builds it from `lb` in id order: every category
    // hangs under the node of its parent id, or at the top level when no node
    // has that id (with the root, parent 0 means under the root and -1 beside
    // it). Throws DbError when the categories cannot be read.
    void build(Database &db, RootMode mode);
    static void fill(QTreeWidget *tree, const QList<Category> &categories, RootMode mode);

    // The first node in node order (depth-first, pre-order) carrying `id`;
    // null when none does.
    static QTreeWidgetItem *findNodeById(const QTreeWidget *tree, int id);
    // The first node in node order whose caption is exactly `caption`.
    static QTreeWidgetItem *findNodeByCaption(const QTreeWidget *tree, const QString &caption);
    // The category id a node carries (0 for the root, -1 for null).
    static int nodeId(const QTreeWidgetItem *node);
    // Depth of a node: 0 for top-level nodes (the root among them).
    static int level(const QTreeWidgetItem *node);
    // Whether goods may be filed under the node: a node without children
    // below the top level.
    static bool isGoodsCategory(const QTreeWidgetItem *node);
    // Replaces the nodes of `to` by copies of those of `from` (same captions,
    // ids and expanded nodes).
    static void copy(const QTreeWidget *from, QTreeWidget *to);
    // Every node's id in node order (tests, pickers).
    static QList<int> idsInNodeOrder(const QTreeWidget *tree);

    // The current node's category id, -1 when no node is current.
    int currentId() const { return nodeId(currentItem()); }
    // Makes the node of `id` current; false when there is none.
    bool selectId(int id);

    // --- Editing ---------------------------------------------------------
    // Adds the pop-up menu "新建类别", "重命名", "删除类别" writing through
    // `context`'s database. Captions of nodes below the top level can then be
    // edited in place.
    void enableEditing(Context &context);
    QMenu *editMenu() const { return m_menu; }
    QAction *newAction() const { return m_newAction; }
    QAction *renameAction() const { return m_renameAction; }
    QAction *deleteAction() const { return m_deleteAction; }

    // "新建类别": a category under the current node (the root gives parent
    // 0; no current node gives -1, a top-level node that keeps its caption);
    // the new node becomes current and its caption opens for editing.
    void newCategory();
    // "重命名": opens the current node's caption for editing.
    void renameCategory();
    // "删除类别", with its question and refusals; the previous sibling
    // becomes current.
    void deleteCategory();

Q_SIGNALS:
    // A node was clicked or a key was released on the tree (the goods list
    // follows the tree then, not on every move of the current node).
    void nodeChosen(QTreeWidgetItem *node);
    void categoryRenamed(int id, const QString &name);
    void categoryDeleted(int id);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void onItemChanged(QTreeWidgetItem *item, int column);
    void updateActions();
    static QTreeWidgetItem *makeNode(const QString &caption, int id);

    Context *m_context = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_newAction = nullptr;
    QAction *m_renameAction = nullptr;
    QAction *m_deleteAction = nullptr;
    bool m_filling = false;
};

} // namespace lcjxc
