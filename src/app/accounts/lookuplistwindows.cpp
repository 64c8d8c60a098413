/*
 * Implements the lookup lists that vouchers and entries open from their drop-downs. The
 * payment-method list is a NameListWindow configured with captions and paired with its add dialog.
 * TypeListWindow shows one direction's types in a grid, with name and note edits below it. addType
 * and deleteType change the stored types through ExpenseTypes, then mirror the change into the
 * opener's drop-down through the OpenerDropDown member. m_chosen keeps the last added name for the
 * opener to read after the window closes, and done() calls leave() on the drop-down before the
 * base class closes the window.
 */
#include "lookuplistwindows.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "engine/shell/context.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lcjxc {

// --- Payment methods ------------------------------------------------------------------------

PaymentMethodListWindow::PaymentMethodListWindow(Context &context, QWidget *parent)
    : NameListWindow(context, PaymentMethods::list(), {"Ffkfs", "付款方式", "付款方式", "是否要删除该付款方式?", false},
                     parent)
{
    addWith<PaymentMethodAddDialog>();
}

PaymentMethodAddDialog::PaymentMethodAddDialog(Context &context, QWidget *parent)
    : NameAddDialog(context, PaymentMethods::list(), "Fzjfkfs", QStringLiteral("增加付款方式"),
                    QStringLiteral("付款方式："), parent)
{
}

// --- Types ----------------------------------------------------------------------------------

namespace {

const QString SystemPrompt = QStringLiteral("系统提示");

} // namespace

TypeListWindow::TypeListWindow(Context &context, ExpenseTypes::Direction direction, QWidget *parent)
    : RecordListWindow(context, parent), m_direction(direction)
{
    setObjectName(QStringLiteral("Flx"));
    setWindowTitle(QStringLiteral("类型"));
    addTool("SpeedButton1", QStringLiteral("增加"), [this] { addType(); });
    addTool("SpeedButton2", QStringLiteral("删除"), [this] { deleteType(); });
    addTool("SpeedButton3", QStringLiteral("退出"), &QDialog::reject);
    grid()->setColumns({GridColumn(QStringLiteral("lxmc"), QStringLiteral("类型名称"), 140),
                        GridColumn(QStringLiteral("bz"), QStringLiteral("附加说明"), 180)});
    grid()->setFooterVisible(false);

    auto *fields = new QGridLayout;
    m_name = addCaptionedEdit(this, fields, 0, QStringLiteral("类型名称："), "Edit1");
    m_note = addCaptionedEdit(this, fields, 1, QStringLiteral("附加说明："), "Edit2");
    limitLength({{m_name, ExpenseTypes::fields().name}, {m_note, ExpenseTypes::fields().note}});
    static_cast<QVBoxLayout *>(layout())->addLayout(fields);

    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    enter->setNext(m_name, m_note);
    enter->setAction(m_note, [this] { addType(); });

    resize(360, 340);
    centreOnScreen(this);

    Database &db = context.db();
    // The reader is stored by setRows and run again on each reload, so every refresh queries
    // ExpenseTypes::list for this window's direction. The three column names line up, in order,
    // with the three values built for each type.
    setRows({QStringLiteral("id"), QStringLiteral("lxmc"), QStringLiteral("bz")}, [&db, direction] {
        return rowsOf(ExpenseTypes::list(db, direction),
                      [](const ExpenseTypes::Type &t) { return QVariantList{t.id, t.name, t.note}; });
    });
    readRows();
    m_name->setFocus();
}

void TypeListWindow::setTarget(QComboBox *target)
{
    m_target.set(target);
}

void TypeListWindow::addType()
{
    // The one trimmed name is checked, stored and offered.
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        return;
    Database &db = context().db();
    qint64 id = 0;
    // checkNew and add sit in separate try blocks so their failures differ: a refused name is
    // shown under the "系统提示" caption with focus left where it is, while a failed insert uses the
    // default caption and returns focus to the name edit.
    try {
        ExpenseTypes::checkNew(db, name);
    } catch (const EngineError &e) {
        Messages::info(this, e.message(), SystemPrompt);
        return;
    }
    try {
        id = ExpenseTypes::add(db, name, m_direction, m_note->text());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        m_name->setFocus();
        return;
    }
    // The grid is reloaded before selectRecord so the new id is already in the model. Only after
    // the insert has succeeded does the name go into the drop-down and become the choice.
    reload();
    selectRecord(id);
    m_target.append(name);
    m_chosen = name;
    m_name->clear();
    m_note->clear();
    m_name->setFocus();
}

void TypeListWindow::deleteType()
{
    const qint64 id = currentId();
    if (!id)
        return;
    // The name is read before the removal and the reload, because afterwards the row is gone and
    // the drop-down entry can only be removed by its text.
    const QString name = model()->text(grid()->currentSourceRow(), QStringLiteral("lxmc"));
    Database &db = context().db();
    try {
        ExpenseTypes::checkRemovable(db, id);
    } catch (const EngineError &e) {
        Messages::info(this, e.message(), SystemPrompt);
        return;
    }
    // When this returns false, nothing further changes: the drop-down, m_chosen and the grid stay
    // as they were.
    if (!removeAfterQuestion(this, QStringLiteral("是否要删除该类型信息?"), [&] { ExpenseTypes::remove(db, id); }))
        return;
    m_target.remove(name);
    // Clearing the choice when the deleted type was the last one added keeps chosenType() from
    // handing back a name that is no longer stored.
    if (m_chosen == name)
        m_chosen.clear();
    reload();
    m_target.selectFirstName();
    m_name->setFocus();
    m_name->selectAll();
}

void TypeListWindow::done(int result)
{
    m_target.leave();
    RecordListWindow::done(result);
}

} // namespace lcjxc
