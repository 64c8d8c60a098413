/*
 * Builds the staff list window, the add/modify dialog for one member and the search dialog. The
 * list window hands RecordListWindow a reader for all rows, a search reader fed by
 * StaffSearchDialog::criteria, StaffDialog as the editor and a delete action. Both readers map
 * engine rows through staffRow. StaffDialog's mode lives in m_id: 0 means add, any other value
 * means modify that id. save picks add or modify accordingly and accepts only when saveOrRefocus
 * reports success.
 */
#include "staffwindows.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "engine/shell/context.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// A member as a row of the staff list, under the staff table's column names.
QVariantList staffRow(const StaffRow &r)
{
    // The order here must match the field names given to setRows: id, ygmc, jm, zw, lxdh, lxdz,
    // bz.
    return {r.id, r.name, r.code, r.post, r.phone, r.address, r.remark};
}

} // namespace

// --- StaffDialog ----------------------------------------------------------------------

StaffDialog::StaffDialog(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fyg"));
    auto *grid = new QGridLayout;
    m_name = addCaptionedEdit(this, grid, 0, QStringLiteral("员工姓名："), "Edit1");
    m_post = addCaptionedEdit(this, grid, 1, QStringLiteral("所任职务："), "Edit2");
    m_phone = addCaptionedEdit(this, grid, 2, QStringLiteral("联系电话："), "Edit3");
    m_address = addCaptionedEdit(this, grid, 3, QStringLiteral("联系地址："), "Edit4");
    m_remark = addCaptionedEdit(this, grid, 4, QStringLiteral("备    注："), "Edit5");
    const StaffFields &fields = Staff::fields();
    // Each edit is capped at the length of its engine field.
    limitLength({{m_name, fields.name}, {m_post, fields.post}, {m_phone, fields.phone}, {m_address, fields.address},
                 {m_remark, fields.remark}});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("保存(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &StaffDialog::save);

    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    // Enter steps name → post → phone → address; in the remark it saves instead.
    enter->setNext(m_name, m_post);
    enter->setNext(m_post, m_phone);
    enter->setNext(m_phone, m_address);
    enter->setNext(m_address, m_remark);
    enter->setAction(m_remark, [this] { save(); });

    // A new dialog starts in add mode, with m_id 0 and all edits cleared.
    setAddMode();
    // The width is fixed at 340; the height comes from the layout.
    resize(340, sizeHint().height());
    centreOnScreen(this);
}

void StaffDialog::setAddMode()
{
    m_id = 0;
    setWindowTitle(QStringLiteral("增加员工"));
    for (QLineEdit *e : {m_name, m_post, m_phone, m_address, m_remark})
        e->clear();
}

bool StaffDialog::setModifyMode(qint64 staffId)
{
    // Set before the lookup, so a missing member still leaves the dialog in modify mode and save
    // calls modify, never add.
    m_id = staffId;
    setWindowTitle(QStringLiteral("修改员工"));
    const auto row = Staff(m_context.db()).find(staffId);
    if (!row)
        return false;
    m_name->setText(row->name);
    m_post->setText(row->post);
    // Only the phone is trimmed on loading; the other fields are shown as stored.
    m_phone->setText(row->phone.trimmed());
    m_address->setText(row->address);
    m_remark->setText(row->remark);
    return true;
}

void StaffDialog::save()
{
    const StaffCard card{m_name->text(), m_post->text(), m_phone->text(), m_address->text(), m_remark->text()};
    Staff staff(m_context.db());
    // The lambda does the engine write, and saveOrRefocus, which is given the name edit, reports
    // whether it succeeded. m_savedId is set only by an add, so staffId() returns the new id after
    // an add and m_id after a modify.
    const bool saved = saveOrRefocus(this, m_name, [&] {
        if (m_id)
            staff.modify(m_id, card);
        else
            m_savedId = staff.add(card);
    });
    if (saved)
        accept();
}

// --- StaffSearchDialog --------------------------------------------------------------------

StaffSearchDialog::StaffSearchDialog(QWidget *parent)
    : FieldSearchDialog(QStringLiteral("Fygcx"), QStringLiteral("员工查询"),
                        {QStringLiteral("员工姓名："), QStringLiteral("所任职务："), QStringLiteral("联系电话："),
                         QStringLiteral("联系地址：")},
                        parent)
{
    // Only the name field carries a hint.
    field(0)->setToolTip(QStringLiteral("可以输入员工姓名或拼音简码"));
}

StaffSearch StaffSearchDialog::criteria() const
{
    // The four texts go into the criteria in caption order: name, post, phone, address.
    return StaffSearch{text(0), text(1), text(2), text(3)};
}

// --- StaffListWindow --------------------------------------------------------------------

StaffListWindow::StaffListWindow(Context &context, QWidget *parent) : RecordListWindow(context, parent)
{
    setObjectName(QStringLiteral("Fygxx"));
    setWindowTitle(QStringLiteral("员工信息"));
    setRows({QStringLiteral("id"), QStringLiteral("ygmc"), QStringLiteral("jm"), QStringLiteral("zw"),
             QStringLiteral("lxdh"), QStringLiteral("lxdz"), QStringLiteral("bz")},
            [&context] { return rowsOf(Staff(context.db()).all(), staffRow); });
    setSearch<StaffSearchDialog>(
        [&context](const StaffSearch &search) { return rowsOf(Staff(context.db()).search(search), staffRow); });
    addListTools();
    // staffId tells the list which member was saved, whether by add or by modify.
    setDialog<StaffDialog>(&StaffDialog::staffId);
    setRemoval(QStringLiteral("是否要删除该员工信息?"), [&context](qint64 id) { Staff(context.db()).remove(id); });

    grid()->setColumns({
        GridColumn(QStringLiteral("ygmc"), QStringLiteral("员工姓名"), 100).count(QStringLiteral("合计人数：#")),
        GridColumn(QStringLiteral("zw"), QStringLiteral("职务"), 80),
        GridColumn(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 100),
        GridColumn(QStringLiteral("lxdz"), QStringLiteral("联系地址"), 160),
        GridColumn(QStringLiteral("bz"), QStringLiteral("备注"), 140),
    });
    // Column widths are kept in the context's ini.
    grid()->rememberWidths(&context.ini());
    setPrintedColumns({{QStringLiteral("ygmc"), QStringLiteral("员工姓名")},
                       {QStringLiteral("zw"), QStringLiteral("职务")},
                       {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
                       {QStringLiteral("lxdz"), QStringLiteral("联系地址")},
                       {QStringLiteral("bz"), QStringLiteral("备注")}});
    resize(640, 420);
    centreOnScreen(this);
    // The rows are filled once when the window is opened.
    reload();
}

} // namespace lcjxc
