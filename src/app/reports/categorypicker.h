#pragma once

#include <QFrame>
#include <QPointer>

class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

namespace lcjxc {

class CategoryTree;
class Database;

// The control names of a report page's category picker.
struct CategoryPickerNames
{
    const char *field = nullptr;  // shows "所有类别" or the chosen category
    const char *panel = nullptr;
    const char *tree = nullptr;
    const char *take = nullptr;   // "确认"
    const char *leave = nullptr;  // "退出"
};

// The goods category condition of a report page: a field showing the
// category, and a panel with the category tree laid over the window under
// it. Entering the field shows the panel with the tree expanded and
// focused. A double click or "确认" takes a node without children or the
// root "所有类别" (id 0): the field shows its caption, the panel hides and
// taken() is emitted (the page runs its query); a node with children is not
// taken. "退出" and leaving the panel hide it.
//
//   auto *category = new CategoryPicker(db, names, this);
//   connect(category, &CategoryPicker::taken, this, [this] { query(); });
//   conditions.categoryId = category->categoryId();
class CategoryPicker : public QFrame
{
    Q_OBJECT
public:
    // `window` holds the panel; the field is placed by the caller (field()).
    CategoryPicker(Database &db, const CategoryPickerNames &names, QWidget *window);

    QLineEdit *field() const { return m_field; }
    CategoryTree *tree() const { return m_tree; }
    int categoryId() const { return m_id; }
    // Back to "所有类别" (id 0), without a query.
    void reset();
    // The tree read again from the categories.
    void rebuild();
    bool isShown() const { return isVisible(); }
    void showPanel();
    void hidePanel();
    // Takes the current node; false (nothing taken) for a node with children.
    bool take();

Q_SIGNALS:
    void taken(int categoryId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onFocusChanged(QWidget *old, QWidget *now);

    Database &m_db;
    QPointer<QWidget> m_window;
    QLineEdit *m_field = nullptr;
    CategoryTree *m_tree = nullptr;
    int m_id = 0;
    bool m_closing = false;
};

} // namespace lcjxc
