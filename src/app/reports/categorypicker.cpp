/*
 * Implements a drop-down category chooser: a read-only field that opens a framed tree panel placed
 * under it in the owning window. The field's event filter opens the panel on focus or on a click.
 * The panel closes on take(), on "退出", or when focus moves outside both the field and the panel.
 * m_closing stops hidePanel()'s refocus of the field from opening the panel again.
 */
#include "categorypicker.h"

#include "app/common/windowparts.h"
#include "app/masterdata/categorytree.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {
// Used both for the field's initial text and for reset().
const QString AllCategories = QStringLiteral("所有类别");
// A null name gives an empty object name.
QString nameOf(const char *name) { return name ? QString::fromLatin1(name) : QString(); }
} // namespace

CategoryPicker::CategoryPicker(Database &db, const CategoryPickerNames &names, QWidget *window)
    : QFrame(window), m_db(db), m_window(window)
{
    setObjectName(nameOf(names.panel));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    hide();

    // The field is parented to the window, not to the panel, so it stays visible while the panel
    // is hidden. The caller lays it out.
    m_field = new QLineEdit(window);
    m_field->setObjectName(nameOf(names.field));
    m_field->setReadOnly(true);
    m_field->setText(AllCategories);
    m_field->installEventFilter(this);

    m_tree = new CategoryTree(this);
    m_tree->setObjectName(nameOf(names.tree));
    m_tree->setHeaderHidden(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_tree, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *ok = addPushButton(this, buttons, names.take, QStringLiteral("确认"));
    QPushButton *leave = addPushButton(this, buttons, names.leave, QStringLiteral("退出"));
    layout->addLayout(buttons);
    resize(220, 260);

    connect(ok, &QPushButton::clicked, this, [this] { take(); });
    connect(leave, &QPushButton::clicked, this, &CategoryPicker::hidePanel);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { take(); });
    m_tree->installEventFilter(this);
    // Focus changes anywhere in the application are watched so the panel can close when focus
    // leaves it.
    connect(qApp, &QApplication::focusChanged, this, &CategoryPicker::onFocusChanged);
    rebuild();
}

void CategoryPicker::rebuild()
{
    m_tree->build(m_db, CategoryTree::WithRoot);
    m_tree->expandAll();
}

void CategoryPicker::reset()
{
    m_id = 0;
    m_field->setText(AllCategories);
}

void CategoryPicker::showPanel()
{
    // The panel is a child of the window, so the field's bottom-left corner is mapped into window
    // coordinates.
    if (m_window)
        move(m_field->mapTo(m_window, QPoint(0, m_field->height())));
    raise();
    show();
    m_tree->expandAll();
    // The current category is preselected only when nothing is current, so the user's last
    // selection survives reopening.
    if (!m_tree->currentItem())
        m_tree->setCurrentItem(CategoryTree::findNodeById(m_tree, m_id));
    m_tree->setFocus(Qt::OtherFocusReason);
}

void CategoryPicker::hidePanel()
{
    if (!isVisible())
        return;
    // The focus goes back to the field without opening the panel again.
    m_closing = true;
    hide();
    m_field->setFocus(Qt::OtherFocusReason);
    m_closing = false;
}

bool CategoryPicker::take()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node)
        return false;
    const int id = CategoryTree::nodeId(node);
    // Only a category without sub-categories, or the root (all categories).
    if (id != 0 && node->childCount() > 0)
        return false;
    m_id = id;
    m_field->setText(node->text(0));
    // The field gets its caption before the signal, so a slot reading the field or categoryId()
    // sees the new choice.
    hidePanel();
    Q_EMIT taken(id);
    return true;
}

bool CategoryPicker::eventFilter(QObject *watched, QEvent *event)
{
    // Opens only from a hidden state, and not during hidePanel()'s refocus.
    if (watched == m_field && !m_closing && !isVisible()
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress))
        showPanel();
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            take();
            // The key is consumed even when take() refuses a node with children.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void CategoryPicker::onFocusChanged(QWidget *, QWidget *now)
{
    // Hides without refocusing the field. A null `now` (focus left the application) leaves the
    // panel open.
    if (isVisible() && now && now != m_field && !isAncestorOf(now))
        hide();
}

} // namespace lcjxc
