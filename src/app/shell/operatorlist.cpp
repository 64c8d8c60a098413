/*
 * Shows the operators in a three-column grid (id, mc, zw) filled by reload from Operators::list.
 * The add, modify and delete buttons and a double click act on the selected row's id through
 * dialogs or engine calls. The built-in operator is handled apart: modifying it only opens the
 * password change dialog, and only for an admin, while deleting it is refused. After an accepted
 * dialog or a delete attempt the grid is read again, so it follows the database rather than local
 * edits, and engine errors are shown as a message box.
 */
#include "operatorlist.h"

#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/windowparts.h"
#include "app/shell/operatoreditor.h"
#include "app/shell/passwordchange.h"
#include "engine/shell/context.h"
#include "engine/shell/operators.h"
#include "engine/session/rights.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

OperatorListWindow::OperatorListWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFczy"));
    setWindowTitle(QStringLiteral("操作员设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(520, 360);

    auto *outer = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    QPushButton *add = addPushButton(this, buttons, "SpeedButton1", QStringLiteral("增加"));
    QPushButton *modify = addPushButton(this, buttons, "SpeedButton2", QStringLiteral("修改"));
    QPushButton *remove = addPushButton(this, buttons, "SpeedButton3", QStringLiteral("删除"));
    QPushButton *quit = addPushButton(this, buttons, "SpeedButton4", QStringLiteral("退出"));
    buttons->addStretch(1);
    outer->addLayout(buttons);

    m_model = new QueryModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_grid->setColumns({GridColumn(QStringLiteral("id"), QStringLiteral("编号"), 60),
                        GridColumn(QStringLiteral("mc"), QStringLiteral("用户名称"), 160),
                        GridColumn(QStringLiteral("zw"), QStringLiteral("所任职务"), 200)});
    m_grid->setModel(m_model);
    outer->addWidget(m_grid, 1);

    connect(add, &QPushButton::clicked, this, &OperatorListWindow::addOperator);
    connect(modify, &QPushButton::clicked, this, &OperatorListWindow::modifyOperator);
    connect(remove, &QPushButton::clicked, this, &OperatorListWindow::deleteOperator);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on no row (row below zero) is ignored; otherwise it acts like the modify
    // button on the current row.
    connect(m_grid, &DataGrid::doubleClicked, this, [this](int row) {
        if (row >= 0)
            modifyOperator();
    });
    // Fills the grid once at construction so the window opens on the current list.
    reload();
}

void OperatorListWindow::reload()
{
    QList<QVariantList> rows;
    try {
        for (const Operators::Row &r : Operators::list(m_context.db()))
            rows.append({r.id, r.name, r.post});
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        // Whatever was appended before the error is dropped, so after a failed read the grid shows
        // an empty list.
        rows.clear();
    }
    // The column names are the same keys the constructor gave the grid's columns: id, mc and zw.
    m_model->setRows({QStringLiteral("id"), QStringLiteral("mc"), QStringLiteral("zw")}, rows);
}

QString OperatorListWindow::currentId() const
{
    const int row = m_grid->currentSourceRow();
    // An empty string stands for no selection, and every caller returns early on it.
    return row < 0 ? QString() : m_model->text(row, QStringLiteral("id"));
}

void OperatorListWindow::addOperator()
{
    OperatorDialog editor(m_context, OperatorDialog::Mode::Add, this);
    if (editor.exec() == QDialog::Accepted)
        reload();
}

void OperatorListWindow::modifyOperator()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    if (id == Operators::builtInId) {
        // Only the built-in operator itself may change its password; nothing
        // else of it can be edited.
        if (!Rights::isAdmin(m_context.session())) {
            Messages::info(this, Rights::adminOnlyBuiltInPassword.toString());
            return;
        }
        // PasswordChangeDialog works on the session's operator; nothing is reloaded afterwards
        // because the grid shows no password.
        PasswordChangeDialog password(m_context, this);
        password.exec();
        return;
    }
    bool found = false;
    Operators::Record record;
    try {
        record = Operators::load(m_context.db(), id, &found);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    // The id is no longer in the database, so reloading removes its stale row instead of opening
    // an empty editor.
    if (!found) {
        reload();
        return;
    }
    OperatorDialog editor(m_context, OperatorDialog::Mode::Modify, this);
    // setOperator comes before exec so the dialog opens with the loaded record's values.
    editor.setOperator(record);
    if (editor.exec() == QDialog::Accepted)
        reload();
}

void OperatorListWindow::deleteOperator()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    if (id == Operators::builtInId) {
        Messages::info(this, QStringLiteral("该操作员不能删除！"));
        return;
    }
    if (!Messages::question(this, QStringLiteral("是否要删除该操作员信息?")))
        return;
    try {
        Operators::remove(m_context.db(), id);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    // Runs after a failed delete too, so the grid shows whatever the database now holds.
    reload();
}

} // namespace lcjxc
