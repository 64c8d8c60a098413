#pragma once

#include "engine/db/money.h"
#include "engine/db/textfields.h"

#include <QFrame>
#include <QGroupBox>
#include <QSqlQuery>
#include <QStringList>

#include <array>
#include <functional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace lcjxc {

class DataGrid;
struct GridColumn;
class QueryModel;

// The pieces the management windows (partners, staff) share.

// A label with its control name.
QLabel *namedLabel(QWidget *owner, const char *name, const QString &text = {});
// An amount of the card: "0.00" followed by "元".
QString yuanText(Money amount);

// The search pop-up `Panel2` under a search field: a grid `dxDBGrid1` of
// the hits with "确定" (`Button2`) and a leave button (`Button3`), hidden
// until a search shows rows. Each change of the field runs the finder on
// its text; Enter in the field takes a single hit at once, moves into the
// grid when there are several, and lists every row while the pop-up is
// hidden; Enter or a double click in the grid and "确定" take the current
// row. The pop-up hides when the focus leaves it and the field, and
// "Button3" hides it and drops its rows.
class SearchPopup : public QFrame
{
    Q_OBJECT
public:
    // The rows matching a typed text (every row for an empty one), their
    // values in the order of the fields given with it.
    using Finder = std::function<QList<QVariantList>(const QString &text)>;

    SearchPopup(QLineEdit *field, const QList<GridColumn> &columns, const QStringList &fields, Finder finder,
                const QString &leaveText, QWidget *parent);

    // Shows the pop-up with the rows matching `text`; an engine failure is
    // shown in its own words.
    void search(const QString &text);
    // "查询": every row, with the hourglass.
    void listAll();
    // Hides it and drops its rows.
    void dismiss();
    DataGrid *grid() const { return m_grid; }
    QueryModel *model() const { return m_model; }

Q_SIGNALS:
    // A hit taken: its row in model().
    void chosen(int row);

private:
    void takeCurrent();
    void enterInField();
    void focusChanged(QWidget *old, QWidget *now);

    QLineEdit *m_field;
    QStringList m_fields;
    Finder m_finder;
    DataGrid *m_grid;
    QueryModel *m_model;
};

// The group "详细内容" with the grid `dxDBGrid3` of a document's lines:
// "商品编号", "商品名称", "单位", "单价", "数量" and "总金额" with their sums.
class DocumentLinesGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit DocumentLinesGroup(QWidget *parent);

    // The lines of document `number` that `load` reads; a document without
    // lines (a payment, `load` null) leaves the grid unbound and empty, and
    // no number (no row) empties it. An engine failure is shown.
    void showLines(const QString &number, const std::function<QSqlQuery()> &load);
    void clear();
    DataGrid *grid() const { return m_grid; }

private:
    DataGrid *m_grid;
    QueryModel *m_model;
};

// The grid `dxDBGrid2` of a management window's documents, in `group`: its
// pop-up menu "查看单据" (action `viewAction`) and a double click on a row
// run `view`, and a change of the current row runs `rowChanged`.
DataGrid *addDocumentsGrid(QGroupBox *group, const QList<GridColumn> &columns, QueryModel *model,
                           const char *viewAction, const std::function<void()> &view,
                           const std::function<void(int)> &rowChanged);

// The group "备注" with the memo `Memo1`, limited to `field`, and its "保存"
// button `buttonName`, which runs `save`.
QPlainTextEdit *addRemarkGroup(QWidget *page, QBoxLayout *layout, const TextField &field, const char *buttonName,
                               const std::function<void()> &save);

// The row of "增加", "修改", "删除" under a log grid, named `names`.
void addLogButtons(QWidget *group, QBoxLayout *layout, const std::array<const char *, 3> &names,
                   const std::array<std::function<void()>, 3> &actions);

} // namespace lcjxc
