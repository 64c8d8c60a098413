/*
 * Builds and edits the goods category tree: each node stores its category id and its last stored
 * caption in item data roles, and the static helpers find, copy and measure nodes in any
 * QTreeWidget built by fill(). build() reads all categories and fills the tree. After
 * enableEditing() hands over a Context, the pop-up menu creates, renames and deletes categories
 * through the database and keeps the nodes in step. m_filling marks changes made by code, so
 * onItemChanged ignores them and sends only the operator's in-place edits to the database.
 * nodeChosen fires on clicks and key releases, not on every move of the current node.
 */
#include "categorytree.h"

#include "app/common/messages.h"
#include "engine/db/database.h"
#include "engine/shell/context.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QTreeWidgetItemIterator>

namespace lcjxc {

namespace {
// Item data role holding the category id; nodeId() reads it, and the root carries 0.
constexpr int IdRole = Qt::UserRole;
// Item data role holding the caption as last stored. onItemChanged compares the edited text
// against it and restores it when a rename fails.
constexpr int StoredNameRole = Qt::UserRole + 1;
} // namespace

CategoryTree::CategoryTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Clicks are passed on as nodeChosen. Plain moves of the current node are not, so the goods
    // list updates only on a click or key release.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { Q_EMIT nodeChosen(item); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        // The node the selection moves to opens, so its subcategories show.
        if (current)
            current->setExpanded(true);
        // The menu actions follow the new current node: rename and delete are disabled on the root
        // and on top-level nodes.
        updateActions();
    });
    connect(this, &QTreeWidget::itemChanged, this, &CategoryTree::onItemChanged);
}

QTreeWidgetItem *CategoryTree::makeNode(const QString &caption, int id)
{
    auto *node = new QTreeWidgetItem(QStringList{caption});
    node->setData(0, IdRole, id);
    node->setData(0, StoredNameRole, caption);
    node->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_DirIcon));
    return node;
}

void CategoryTree::build(Database &db, RootMode mode)
{
    const QList<Category> categories = Categories::all(db);
    // m_filling keeps onItemChanged from treating the rebuilt captions as renames.
    m_filling = true;
    fill(this, categories, mode);
    m_filling = false;
    updateActions();
}

// A category finds its parent only if that parent's node already exists. With id-ordered input, a
// parent id that has not been seen yet, or that no node carries, puts the category at the top
// level. Only nodes placed under a parent become editable, so top-level captions can never be
// edited in place.
void CategoryTree::fill(QTreeWidget *tree, const QList<Category> &categories, RootMode mode)
{
    // Blocks the tree's signals, so clearing and refilling emit neither itemChanged nor
    // currentItemChanged.
    const QSignalBlocker blocker(tree);
    tree->clear();
    if (mode == WithRoot)
        tree->addTopLevelItem(makeNode(QStringLiteral("所有类别"), 0));
    for (const Category &c : categories) {
        QTreeWidgetItem *node = makeNode(c.name, c.id);
        if (QTreeWidgetItem *parent = findNodeById(tree, c.parentId)) {
            parent->addChild(node);
            node->setFlags(node->flags() | Qt::ItemIsEditable);
        } else {
            tree->addTopLevelItem(node);
        }
    }
    // Leaves no node current after a rebuild, so currentId() is -1 until the operator chooses one.
    tree->setCurrentItem(nullptr);
}

QTreeWidgetItem *CategoryTree::findNodeById(const QTreeWidget *tree, int id)
{
    // QTreeWidgetItemIterator walks every node depth-first in pre-order. With duplicate ids, the
    // first one met wins.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        if (nodeId(*it) == id)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem *CategoryTree::findNodeByCaption(const QTreeWidget *tree, const QString &caption)
{
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        if ((*it)->text(0) == caption)
            return *it;
    }
    return nullptr;
}

int CategoryTree::nodeId(const QTreeWidgetItem *node)
{
    // A node stored without an id would read as 0 here, the same as the root.
    return node ? node->data(0, IdRole).toInt() : -1;
}

int CategoryTree::level(const QTreeWidgetItem *node)
{
    int depth = 0;
    // Counts ancestors: the root and other top-level nodes give 0, their children 1, and a null
    // node 0.
    for (const QTreeWidgetItem *p = node ? node->parent() : nullptr; p; p = p->parent())
        ++depth;
    return depth;
}

bool CategoryTree::isGoodsCategory(const QTreeWidgetItem *node)
{
    // Example: the root with no categories under it has no children but is level 0, so it is not a
    // goods category. A childless node under it is.
    return node && node->childCount() == 0 && level(node) > 0;
}

void CategoryTree::copy(const QTreeWidget *from, QTreeWidget *to)
{
    const QSignalBlocker blocker(to);
    to->clear();
    // clone() copies each node's data roles and children, so ids and stored captions carry over
    // with the captions.
    for (int i = 0; i < from->topLevelItemCount(); ++i)
        to->addTopLevelItem(from->topLevelItem(i)->clone());
    // Expansion is state of the view, not of the nodes: carry it over.
    QTreeWidgetItemIterator src(const_cast<QTreeWidget *>(from));
    QTreeWidgetItemIterator dst(to);
    // Both trees now have the same shape, so walking them in step pairs each copy with its source
    // node.
    for (; *src && *dst; ++src, ++dst)
        (*dst)->setExpanded((*src)->isExpanded());
    to->setCurrentItem(nullptr);
}

QList<int> CategoryTree::idsInNodeOrder(const QTreeWidget *tree)
{
    QList<int> out;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        out << nodeId(*it);
    return out;
}

bool CategoryTree::selectId(int id)
{
    QTreeWidgetItem *node = findNodeById(this, id);
    if (!node)
        return false;
    setCurrentItem(node);
    scrollToItem(node);
    return true;
}

void CategoryTree::keyReleaseEvent(QKeyEvent *event)
{
    QTreeWidget::keyReleaseEvent(event);
    // Auto-repeat releases are skipped, so holding an arrow key emits nodeChosen once, on the
    // final release.
    if (!event->isAutoRepeat() && currentItem())
        Q_EMIT nodeChosen(currentItem());
}

void CategoryTree::enableEditing(Context &context)
{
    m_context = &context;
    // A second call only switches the context; the menu and its connections are created once.
    if (m_menu)
        return;
    m_menu = new QMenu(this);
    m_newAction = m_menu->addAction(QStringLiteral("新建类别"), this, &CategoryTree::newCategory);
    m_renameAction = m_menu->addAction(QStringLiteral("重命名"), this, &CategoryTree::renameCategory);
    m_deleteAction = m_menu->addAction(QStringLiteral("删除类别"), this, &CategoryTree::deleteCategory);
    m_newAction->setObjectName(QStringLiteral("N1"));
    m_renameAction->setObjectName(QStringLiteral("N2"));
    m_deleteAction->setObjectName(QStringLiteral("N3"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A right click on a node selects it first; outside the nodes it
        // changes nothing.
        if (QTreeWidgetItem *node = itemAt(pos))
            setCurrentItem(node);
        m_menu->popup(viewport()->mapToGlobal(pos));
    });
    updateActions();
}

void CategoryTree::updateActions()
{
    if (!m_menu)
        return;
    // The root and the top-level nodes are neither renamed nor deleted.
    const QTreeWidgetItem *node = currentItem();
    // With no current node, rename and delete stay enabled. Their handlers then report that no
    // category is chosen.
    const bool editable = !node || level(node) > 0;
    m_renameAction->setEnabled(editable);
    m_deleteAction->setEnabled(editable);
}

void CategoryTree::newCategory()
{
    if (!m_context)
        return;
    QTreeWidgetItem *parent = currentItem();
    // The root's id 0 makes the new category a child of the root. No current node gives -1, which
    // fill() places at the top level.
    const int parentId = parent ? nodeId(parent) : -1;
    int id = 0;
    try {
        id = Categories::create(m_context->db(), parentId);
    } catch (const EngineError &) {
        Messages::info(this, QStringLiteral("保存失败！"));
        return;
    }
    // The caption is whatever name the database gave the new category.
    QTreeWidgetItem *node = makeNode(Categories::name(m_context->db(), id), id);
    // Inserting the node and calling setFlags both emit itemChanged. m_filling keeps onItemChanged
    // from sending the default caption back as a rename.
    m_filling = true;
    if (parent) {
        parent->addChild(node);
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        parent->setExpanded(true);
    } else {
        addTopLevelItem(node);
    }
    m_filling = false;
    setCurrentItem(node);
    scrollToItem(node);
    // Top-level nodes are not editable, so a category created without a parent node opens no
    // editor.
    if (node->flags() & Qt::ItemIsEditable)
        editItem(node, 0);
}

void CategoryTree::renameCategory()
{
    QTreeWidgetItem *node = currentItem();
    if (!node) {
        Messages::info(this, QStringLiteral("请先选择类别"), QStringLiteral("系统提示"));
        return;
    }
    if (node->flags() & Qt::ItemIsEditable)
        editItem(node, 0);
}

void CategoryTree::onItemChanged(QTreeWidgetItem *item, int column)
{
    // Ignores changes made by code (m_filling), changes outside the caption column, and trees
    // where editing was never enabled.
    if (m_filling || column != 0 || !m_context)
        return;
    const QString stored = item->data(0, StoredNameRole).toString();
    const QString typed = item->text(0).trimmed();
    const int id = nodeId(item);
    auto show = [this, item](const QString &caption) {
        m_filling = true;
        item->setText(0, caption);
        item->setData(0, StoredNameRole, caption);
        m_filling = false;
    };
    // Example: stored "饮料" and typed " 饮料 " trim to the same text. The caption is reset to "饮料"
    // without a database call.
    if (typed == stored) {
        show(stored);
        return;
    }
    // On a refused rename the old caption comes back and the engine's message is shown. Only a
    // successful rename emits categoryRenamed.
    try {
        Categories::rename(m_context->db(), id, typed);
    } catch (const EngineError &e) {
        show(stored);
        Messages::info(this, e.message());
        return;
    }
    show(typed);
    Q_EMIT categoryRenamed(id, typed);
}

void CategoryTree::deleteCategory()
{
    if (!m_context)
        return;
    QTreeWidgetItem *node = currentItem();
    if (!node) {
        Messages::info(this, QStringLiteral("请先选择类别"), QStringLiteral("警告"));
        return;
    }
    // Top-level nodes, the root among them, are silently left alone, even though the menu entry is
    // already disabled for them.
    if (level(node) == 0)
        return;
    if (!Messages::confirm(this, QStringLiteral("该类别将会被删除，确认吗？")))
        return;
    const int id = nodeId(node);
    try {
        Categories::remove(m_context->db(), id);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    QTreeWidgetItem *parent = node->parent();
    // The level check guarantees a parent here. The sibling is taken before the delete, because
    // deleting the node shifts the indices.
    const int index = parent->indexOfChild(node);
    QTreeWidgetItem *previous = index > 0 ? parent->child(index - 1) : nullptr;
    delete node;
    if (previous) {
        setCurrentItem(previous);
        previous->setExpanded(true);
    } else {
        // When the deleted node was the first child, no node stays current, not even its parent.
        setCurrentItem(nullptr);
    }
    Q_EMIT categoryDeleted(id);
}

} // namespace lcjxc
