#pragma once

#include <QStringList>
#include <QVariant>
#include <QWidget>

class QListView;
class QStackedLayout;
class QStandardItemModel;
class QTreeView;

namespace lcjxc {

// A list of captioned items with sub-items, in the four views of the
// desktop's file lists: large icons, small icons, a list of captions and
// details (one column per sub-item). Every item may carry a value for code.
// Several items may be selected; nothing is edited.
//
//   auto *list = new ItemListView(this);
//   list->setObjectName("ListView1");
//   list->setColumns({"合同名称", "加入时间", "经办人"});
//   list->addItem("年度合同", {"2024-05-01", "张三"}, contractId);
//   connect(list, &ItemListView::activated, this, &Window::open);
class ItemListView : public QWidget
{
    Q_OBJECT
public:
    enum class Style { LargeIcon, SmallIcon, List, Details };

    explicit ItemListView(QWidget *parent = nullptr);

    void setColumns(const QStringList &captions);
    void setStyle(Style style);
    Style style() const { return m_style; }

    void clear();
    // Appends an item; returns its row.
    int addItem(const QString &caption, const QStringList &subItems = {}, const QVariant &value = {});
    void removeItem(int row);
    int count() const;
    // Column 0 is the caption, 1.. the sub-items.
    QString text(int row, int column = 0) const;
    void setText(int row, int column, const QString &text);
    QVariant value(int row) const;
    void setValue(int row, const QVariant &value);

    // The current item (-1 when none is selected) and the selected items.
    int currentRow() const;
    QList<int> selectedRows() const;
    void selectRow(int row);

    // The view showing now (for focus, clicks and keys in tests).
    QWidget *activeView() const;

Q_SIGNALS:
    // The selection moved (-1: nothing selected).
    void currentChanged(int row);
    // A double click or Enter on an item (-1: a double click on no item).
    void activated(int row);
    void deletePressed();
    void contextMenuRequested(const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStandardItemModel *m_model = nullptr;
    QListView *m_icons = nullptr;
    QTreeView *m_details = nullptr;
    QStackedLayout *m_stack = nullptr;
    Style m_style = Style::Details;
};

} // namespace lcjxc
