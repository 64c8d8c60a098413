/*
 * Provides the warehouse list window, the add and modify dialog and the search dialog. The list
 * window reads its rows through Warehouses::all or, after WarehouseSearchDialog is accepted,
 * through Warehouses::search with the dialog's criteria. It opens WarehouseDialog to add or change
 * a warehouse and reads back its savedId. It deletes through Warehouses::remove after its
 * question. WarehouseDialog is put into setAddMode or setModifyMode before it is shown. Its save
 * hands the typed fields to Warehouses::save and closes only when that succeeds; otherwise it
 * reports the error and moves the focus to the field at fault.
 */
#include "warehousewindows.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "engine/shell/context.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// A warehouse as a row of the list, under the warehouse table's column names.
QVariantList warehouseRow(const Warehouse &w)
{
    // The values are matched to the column names by position, so this order must stay the same as
    // the names given to setRows: id, ckmc, fzr, lxdh, dz, mrck, bz.
    return {w.id, w.ckmc, w.fzr, w.lxdh, w.dz, w.mrck, w.bz};
}

} // namespace

// --- WarehouseListWindow ----------------------------------------------------------------

WarehouseListWindow::WarehouseListWindow(Context &context, QWidget *parent) : RecordListWindow(context, parent)
{
    setObjectName(QStringLiteral("Fckxx"));
    setWindowTitle(QStringLiteral("仓库设置"));
    // The loader lambda keeps a reference to `context`, so the context must outlive the window.
    // The same reference is used by the search and removal lambdas below.
    setRows({QStringLiteral("id"), QStringLiteral("ckmc"), QStringLiteral("fzr"), QStringLiteral("lxdh"),
             QStringLiteral("dz"), QStringLiteral("mrck"), QStringLiteral("bz")},
            [&context] { return rowsOf(Warehouses::all(context.db()), warehouseRow); });
    // The search callback receives the filter built by WarehouseSearchDialog::criteria and turns
    // the matching warehouses into rows with the same warehouseRow mapping as the full list.
    setSearch<WarehouseSearchDialog>([&context](const WarehouseFilter &filter) {
        return rowsOf(Warehouses::search(context.db(), filter), warehouseRow);
    });
    addListTools();
    // The pointer to savedId lets the list ask the dialog for the id it stored once a save has
    // been accepted.
    setDialog<WarehouseDialog>(&WarehouseDialog::savedId);
    // The list works with qint64 ids, while Warehouses takes int, so the id is narrowed here. The
    // question text is shown before the removal runs.
    setRemoval(QStringLiteral("是否要删除该仓库信息?"), [&context](qint64 id) { Warehouses::remove(context.db(), int(id)); });

    grid()->setColumns({
        // The name column also carries the grid's row-count footer.
        GridColumn(QStringLiteral("ckmc"), QStringLiteral("仓库名称"), 120).count(QStringLiteral("合计：#")),
        GridColumn(QStringLiteral("fzr"), QStringLiteral("负责人"), 80),
        GridColumn(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 100),
        GridColumn(QStringLiteral("dz"), QStringLiteral("仓库地址"), 160),
        GridColumn(QStringLiteral("mrck"), QStringLiteral("默认仓库"), 60).checkBox(),
        GridColumn(QStringLiteral("bz"), QStringLiteral("备注"), 120),
    });
    // Column widths are kept in the context's ini, so a width the user drags survives reopening
    // the window.
    grid()->rememberWidths(&context.ini());
    // The printout has five columns; the mrck column is not among them.
    setPrintedColumns({{QStringLiteral("ckmc"), QStringLiteral("仓库姓名")},
                       {QStringLiteral("fzr"), QStringLiteral("负责人")},
                       {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
                       {QStringLiteral("dz"), QStringLiteral("仓库地址")},
                       {QStringLiteral("bz"), QStringLiteral("备注")}},
                      QStringLiteral("仓库信息"));
    // Opens empty: showAll() reads the warehouses.
    resize(720, 420);
}

// --- WarehouseDialog ------------------------------------------------------------------

WarehouseDialog::WarehouseDialog(Context &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fck"));
    setWindowTitle(QStringLiteral("增加仓库"));
    auto *grid = new QGridLayout;
    // The five captioned edits take grid rows 0 to 4. The default check box goes into row 5 below
    // them.
    m_name = addCaptionedEdit(this, grid, 0, QStringLiteral("仓库名称："), "Edit1");
    m_person = addCaptionedEdit(this, grid, 1, QStringLiteral("负责人："), "Edit2");
    m_phone = addCaptionedEdit(this, grid, 2, QStringLiteral("联系电话："), "Edit3");
    m_address = addCaptionedEdit(this, grid, 3, QStringLiteral("仓库地址："), "Edit4");
    m_remark = addCaptionedEdit(this, grid, 4, QStringLiteral("备    注："), "Edit5");
    const WarehouseFields &fields = Warehouses::fields();
    // Each edit is capped at the length of its field in the warehouse table, as reported by
    // Warehouses::fields, so typed text cannot exceed what the column stores.
    limitLength({{m_name, fields.name}, {m_person, fields.person}, {m_phone, fields.phone}, {m_address, fields.address},
                 {m_remark, fields.remark}});
    m_default = new QCheckBox(QStringLiteral("默认仓库"), this);
    m_default->setObjectName(QStringLiteral("CheckBox1"));
    // Column 1 puts the check box under the edits rather than under their captions.
    grid->addWidget(m_default, 5, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // F5 is bound to the save button and F4 to the exit button.
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("保存(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);

    // Enter walks name, person, phone, address and then remark. In the remark it saves, so the
    // whole form can be filled without leaving the keyboard. The check box is not in the chain.
    auto *enter = new EnterMovesFocus(this);
    enter->setNext(m_name, m_person);
    enter->setNext(m_person, m_phone);
    enter->setNext(m_phone, m_address);
    enter->setNext(m_address, m_remark);
    enter->setAction(m_remark, [this] { save(); });
    // save calls accept only when the store succeeds, so a refused save leaves the dialog open
    // with the typed values.
    connect(buttons.ok, &QPushButton::clicked, this, &WarehouseDialog::save);
}

void WarehouseDialog::setAddMode()
{
    // An id of 0 tells Warehouses::save to insert rather than update.
    m_id = 0;
    setWindowTitle(QStringLiteral("增加仓库"));
    for (QLineEdit *e : {m_name, m_person, m_phone, m_address, m_remark})
        e->clear();
    // The shop's first warehouse becomes its default unless the operator
    // says otherwise: the documents then open with a warehouse.
    bool hasDefault = true;
    try {
        hasDefault = Warehouses::defaultWarehouse(m_context.db()).has_value();
    } catch (const EngineError &) {
        // Left unchecked: the save reports a database it cannot use.
    }
    // The box is ticked only when no default warehouse exists yet. With one default already
    // present, a new warehouse starts as not default.
    m_default->setChecked(!hasDefault);
}

bool WarehouseDialog::setModifyMode(qint64 warehouseId)
{
    // When the id is not found, false is returned before any field or m_id changes, so the dialog
    // stays as it was.
    const std::optional<Warehouse> w = Warehouses::find(m_context.db(), int(warehouseId));
    if (!w)
        return false;
    m_id = w->id;
    setWindowTitle(QStringLiteral("修改仓库"));
    m_name->setText(w->ckmc);
    m_person->setText(w->fzr);
    // Only the phone is trimmed before display; the other fields show the stored text as it is.
    m_phone->setText(w->lxdh.trimmed());
    m_address->setText(w->dz);
    m_remark->setText(w->bz);
    m_default->setChecked(w->mrck);
    return true;
}

void WarehouseDialog::save()
{
    // The fields go to the engine exactly as typed, untrimmed. Checking them is left to
    // Warehouses::save, which reports problems through WarehouseError.
    WarehouseInput input;
    input.id = m_id;
    input.ckmc = m_name->text();
    input.fzr = m_person->text();
    input.lxdh = m_phone->text();
    input.dz = m_address->text();
    input.bz = m_remark->text();
    input.mrck = m_default->isChecked();
    try {
        // m_savedId changes only on success, so after a failure savedId still holds the previous
        // save's id.
        m_savedId = Warehouses::save(m_context.db(), input);
    } catch (const WarehouseError &e) {
        Messages::info(this, e.message());
        // An error about the default flag focuses the check box. Every other warehouse error
        // focuses the name.
        if (e.field() == WarehouseError::Default) {
            m_default->setFocus();
        } else {
            m_name->setFocus();
            // For a name already in use, the whole name is also selected so the next keystroke
            // replaces it.
            if (e.field() == WarehouseError::TakenName)
                m_name->selectAll();
        }
        return;
    } catch (const EngineError &) {
        // Any other engine failure gets one generic message and sends the focus back to the name.
        Messages::info(this, QStringLiteral("保存失败！"));
        m_name->setFocus();
        return;
    }
    accept();
}

// --- WarehouseSearchDialog ----------------------------------------------------------------

WarehouseSearchDialog::WarehouseSearchDialog(QWidget *parent)
    : FieldSearchDialog(QStringLiteral("Fckcx"), QStringLiteral("仓库查找"),
                        {QStringLiteral("仓库名称："), QStringLiteral("负责人："), QStringLiteral("联系电话："),
                         QStringLiteral("仓库地址：")},
                        parent)
{
    // The tooltip sits on the first field, the name, because that field also accepts a pinyin
    // short code.
    field(0)->setToolTip(QStringLiteral("可以输入仓库名称或拼音简码"));
}

WarehouseFilter WarehouseSearchDialog::criteria() const
{
    // The four texts follow the caption order passed to FieldSearchDialog: name, person, phone,
    // address. This order must match the member order of WarehouseFilter.
    return {text(0), text(1), text(2), text(3)};
}

} // namespace lcjxc
