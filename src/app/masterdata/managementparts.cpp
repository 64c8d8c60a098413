/*
 * Builds the widgets that the partner and staff management windows share: named labels, an amount
 * text, the search pop-up, the group of document lines, the documents grid, the remark group and
 * the row of log buttons. SearchPopup links a line edit to a grid: typing runs the finder, Enter
 * and the grid pick a row and emit chosen, and changes of the application's focus hide it. The
 * builder functions add their widgets to the layouts they are given and connect the callbacks they
 * are given to buttons, menus and grid signals.
 */
#include "managementparts.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "engine/errors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lcjxc {

QLabel *namedLabel(QWidget *owner, const char *name, const QString &text)
{
    auto *label = new QLabel(text, owner);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QString yuanText(Money amount)
{
    // Two decimals followed by the currency sign.
    return amount.toString(2) + QStringLiteral("元");
}

SearchPopup::SearchPopup(QLineEdit *field, const QList<GridColumn> &columns, const QStringList &fields, Finder finder,
                         const QString &leaveText, QWidget *parent)
    : QFrame(parent), m_field(field), m_fields(fields), m_finder(std::move(finder))
{
    setObjectName(QStringLiteral("Panel2"));
    setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_model = new QueryModel(this);
    m_grid->setColumns(columns);
    m_grid->setModel(m_model);
    layout->addWidget(m_grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *take = addPushButton(this, buttons, "Button2", QStringLiteral("确定"));
    QPushButton *leave = addPushButton(this, buttons, "Button3", leaveText);
    layout->addLayout(buttons);
    // Starts hidden; search shows it after every successful lookup, even one that returns no rows.
    hide();
    connect(take, &QPushButton::clicked, this, &SearchPopup::takeCurrent);
    connect(m_grid, &DataGrid::rowActivated, this, &SearchPopup::takeCurrent);
    connect(leave, &QPushButton::clicked, this, &SearchPopup::dismiss);
    // textEdited fires only when the user types, so setting the field's text in code does not
    // start a search.
    connect(m_field, &QLineEdit::textEdited, this, &SearchPopup::search);
    connect(m_field, &QLineEdit::returnPressed, this, &SearchPopup::enterInField);
    // Watching the whole application's focus lets the pop-up hide when the focus moves elsewhere
    // in its window.
    connect(qApp, &QApplication::focusChanged, this, &SearchPopup::focusChanged);
}

void SearchPopup::search(const QString &text)
{
    try {
        // When the finder fails, the model keeps its old rows and the pop-up stays as it was.
        m_model->setRows(m_fields, m_finder(text));
        show();
    } catch (const EngineError &e) {
        Messages::info(window(), e.message());
    }
}

void SearchPopup::listAll()
{
    BusyCursor busy;
    search(QString());
}

void SearchPopup::dismiss()
{
    hide();
    // Dropping the rows means the next time it shows, it starts from a new search.
    m_model->clear();
}

void SearchPopup::takeCurrent()
{
    const int row = m_grid->currentSourceRow();
    // With no current row nothing is emitted.
    if (row >= 0)
        Q_EMIT chosen(row);
}

void SearchPopup::enterInField()
{
    // Hidden: Enter lists every row. Shown with exactly one row: that row is taken. Otherwise,
    // zero rows included, the focus goes to the grid.
    if (!isVisible())
        listAll();
    else if (m_model->rowCount() == 1)
        Q_EMIT chosen(0);
    else
        m_grid->view()->setFocus();
}

void SearchPopup::focusChanged(QWidget *, QWidget *now)
{
    // Focus that moves into the field or the pop-up, leaves the application (null) or goes to
    // another window, such as a message box, does not hide it.
    if (!isVisible() || !now || now == m_field || isAncestorOf(now) || now->window() != window())
        return;
    hide();
}

DocumentLinesGroup::DocumentLinesGroup(QWidget *parent) : QGroupBox(QStringLiteral("详细内容"), parent)
{
    auto *layout = new QVBoxLayout(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid3"));
    m_model = new QueryModel(this);
    m_grid->setColumns({GridColumn("spid", "商品编号", 90), GridColumn("spmc", "商品名称", 140), GridColumn("dw", "单位", 50),
                        GridColumn("dj", "单价", 70).amount(), GridColumn("sl", "数量", 60).quantity().sum(),
                        GridColumn("zje", "总金额", 80).amount().sum()});
    m_grid->setModel(m_model);
    layout->addWidget(m_grid);
}

void DocumentLinesGroup::showLines(const QString &number, const std::function<QSqlQuery()> &load)
{
    // The model is bound again first, because an earlier call with a null loader left the grid
    // unbound.
    m_grid->setModel(m_model);
    if (number.isEmpty()) {
        m_model->clear();
        return;
    }
    // A document without lines leaves the grid unbound, so no columns of the previous document
    // remain.
    if (!load) {
        m_grid->setModel(nullptr);
        return;
    }
    try {
        m_model->load(load);
    } catch (const EngineError &e) {
        Messages::info(window(), e.message());
    }
}

void DocumentLinesGroup::clear()
{
    m_grid->setModel(m_model);
    m_model->clear();
}

// The group must already have a layout, because the grid is added through group->layout().
DataGrid *addDocumentsGrid(QGroupBox *group, const QList<GridColumn> &columns, QueryModel *model,
                           const char *viewAction, const std::function<void()> &view,
                           const std::function<void(int)> &rowChanged)
{
    auto *grid = new DataGrid(group);
    grid->setObjectName(QStringLiteral("dxDBGrid2"));
    grid->setColumns(columns);
    grid->setModel(model);
    auto *menu = new QMenu(group);
    QAction *action = menu->addAction(QStringLiteral("查看单据"));
    action->setObjectName(QString::fromLatin1(viewAction));
    QObject::connect(action, &QAction::triggered, group, view);
    grid->setContextMenu(menu);
    QObject::connect(grid, &DataGrid::doubleClicked, group, [view](int row) {
        // A double click views a document only when it is on a real row.
        if (row >= 0)
            view();
    });
    QObject::connect(grid, &DataGrid::currentRowChanged, group, rowChanged);
    group->layout()->addWidget(grid);
    return grid;
}

QPlainTextEdit *addRemarkGroup(QWidget *page, QBoxLayout *layout, const TextField &field, const char *buttonName,
                               const std::function<void()> &save)
{
    auto *group = new QGroupBox(QStringLiteral("备注"), page);
    auto *row = new QHBoxLayout(group);
    auto *memo = new QPlainTextEdit(group);
    memo->setObjectName(QStringLiteral("Memo1"));
    limitLength(memo, field);
    // The memo takes the spare width of the row, and the group takes the spare height of the
    // page's layout.
    row->addWidget(memo, 1);
    QPushButton *button = addPushButton(group, row, buttonName, QStringLiteral("保存"));
    QObject::connect(button, &QPushButton::clicked, page, save);
    layout->addWidget(group, 1);
    return memo;
}

void addLogButtons(QWidget *group, QBoxLayout *layout, const std::array<const char *, 3> &names,
                   const std::array<std::function<void()>, 3> &actions)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    const std::array<QString, 3> texts{QStringLiteral("增加"), QStringLiteral("修改"), QStringLiteral("删除")};
    // names, actions and texts are paired by index: 0 is add, 1 is modify and 2 is delete.
    for (size_t i = 0; i < 3; ++i) {
        QPushButton *button = addPushButton(group, row, names[i], texts[i]);
        QObject::connect(button, &QPushButton::clicked, group, actions[i]);
    }
    layout->addLayout(row);
}

} // namespace lcjxc
