#include "warehousewindows.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "app/masterdata/listtoolbar.h"
#include "engine/shell/context.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

const QStringList kFields{QStringLiteral("id"), QStringLiteral("ckmc"), QStringLiteral("fzr"), QStringLiteral("lxdh"),
                          QStringLiteral("dz"), QStringLiteral("mrck"), QStringLiteral("bz")};

} // namespace

// --- WarehouseListWindow ----------------------------------------------------------------

WarehouseListWindow::WarehouseListWindow(Context &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fckxx"));
    setWindowTitle(QStringLiteral("仓库设置"));
    auto *layout = new QVBoxLayout(this);
    const ListToolbar bar = addListToolbar(this, layout);

    m_model = new QueryModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_grid->setColumns({
        GridColumn(QStringLiteral("ckmc"), QStringLiteral("仓库名称"), 120).count(QStringLiteral("合计：#")),
        GridColumn(QStringLiteral("fzr"), QStringLiteral("负责人"), 80),
        GridColumn(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 100),
        GridColumn(QStringLiteral("dz"), QStringLiteral("仓库地址"), 160),
        GridColumn(QStringLiteral("mrck"), QStringLiteral("默认仓库"), 60).checkBox(),
        GridColumn(QStringLiteral("bz"), QStringLiteral("备注"), 120),
    });
    m_grid->setModel(m_model);
    m_grid->rememberWidths(&context.ini());
    layout->addWidget(m_grid);
    resize(720, 420);

    connect(bar.add, &QToolButton::clicked, this, &WarehouseListWindow::addWarehouse);
    connect(bar.modify, &QToolButton::clicked, this, &WarehouseListWindow::modifyWarehouse);
    connect(bar.remove, &QToolButton::clicked, this, &WarehouseListWindow::deleteWarehouse);
    connect(bar.find, &QToolButton::clicked, this, &WarehouseListWindow::findWarehouses);
    connect(bar.all, &QToolButton::clicked, this, &WarehouseListWindow::showAll);
    connect(bar.print, &QToolButton::clicked, this, &WarehouseListWindow::printList);
    connect(bar.leave, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::doubleClicked, this, [this](int row) {
        if (row >= 0)
            modifyWarehouse();
    });
}

int WarehouseListWindow::currentId() const
{
    const int row = m_grid->currentSourceRow();
    return row < 0 ? 0 : int(m_model->integer(row, QStringLiteral("id")));
}

void WarehouseListWindow::load(std::function<QList<Warehouse>()> source)
{
    m_source = std::move(source);
    reload();
}

void WarehouseListWindow::reload()
{
    if (!m_source)
        return;
    QList<QVariantList> rows;
    try {
        BusyCursor busy;
        for (const Warehouse &w : m_source())
            rows.append({w.id, w.ckmc, w.fzr, w.lxdh, w.dz, w.mrck, w.bz});
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    m_model->setRows(kFields, rows);
}

void WarehouseListWindow::showAll()
{
    Database &db = m_context.db();
    load([&db] { return Warehouses::all(db); });
}

void WarehouseListWindow::addWarehouse()
{
    WarehouseDialog dialog(m_context, this);
    dialog.prepareAdd();
    if (dialog.exec() != QDialog::Accepted)
        return;
    reload();
    m_grid->selectSourceRow(m_model->findRow(QStringLiteral("id"), dialog.savedId()));
}

void WarehouseListWindow::modifyWarehouse()
{
    const int id = currentId();
    if (id == 0)
        return;
    WarehouseDialog dialog(m_context, this);
    if (!dialog.prepareModify(id)) {
        reload();
        return;
    }
    if (dialog.exec() == QDialog::Accepted)
        reload();
    m_grid->selectSourceRow(m_model->findRow(QStringLiteral("id"), id));
}

void WarehouseListWindow::deleteWarehouse()
{
    const int id = currentId();
    if (id == 0)
        return;
    if (removeAfterQuestion(this, QStringLiteral("是否要删除该仓库信息?"), [&] { Warehouses::remove(m_context.db(), id); }))
        reload();
}

void WarehouseListWindow::findWarehouses()
{
    WarehouseSearchDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Database &db = m_context.db();
    const WarehouseFilter filter = dialog.filter();
    load([&db, filter] { return Warehouses::search(db, filter); });
}

ListReport WarehouseListWindow::listReport() const
{
    return ListReport::fromModel(QStringLiteral("仓库信息"), *m_model,
                                 {{1, QStringLiteral("仓库姓名")},
                                  {2, QStringLiteral("负责人")},
                                  {3, QStringLiteral("联系电话")},
                                  {4, QStringLiteral("仓库地址")},
                                  {6, QStringLiteral("备注")}});
}

void WarehouseListWindow::printList()
{
    try {
        listReport().preview(this);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

// --- WarehouseDialog ------------------------------------------------------------------

WarehouseDialog::WarehouseDialog(Context &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fck"));
    setWindowTitle(QStringLiteral("增加仓库"));
    auto *grid = new QGridLayout;
    m_name = addCaptionedEdit(this, grid, 0, QStringLiteral("仓库名称："), "Edit1");
    m_person = addCaptionedEdit(this, grid, 1, QStringLiteral("负责人："), "Edit2");
    m_phone = addCaptionedEdit(this, grid, 2, QStringLiteral("联系电话："), "Edit3");
    m_address = addCaptionedEdit(this, grid, 3, QStringLiteral("仓库地址："), "Edit4");
    m_remark = addCaptionedEdit(this, grid, 4, QStringLiteral("备    注："), "Edit5");
    const WarehouseFields &fields = Warehouses::fields();
    limitLength({{m_name, fields.name}, {m_person, fields.person}, {m_phone, fields.phone}, {m_address, fields.address},
                 {m_remark, fields.remark}});
    m_default = new QCheckBox(QStringLiteral("默认仓库"), this);
    m_default->setObjectName(QStringLiteral("CheckBox1"));
    grid->addWidget(m_default, 5, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("保存(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);

    auto *enter = new EnterMovesFocus(this);
    enter->setNext(m_name, m_person);
    enter->setNext(m_person, m_phone);
    enter->setNext(m_phone, m_address);
    enter->setNext(m_address, m_remark);
    enter->setAction(m_remark, [this] { save(); });
    connect(buttons.ok, &QPushButton::clicked, this, &WarehouseDialog::save);
}

void WarehouseDialog::prepareAdd()
{
    m_id = 0;
    setWindowTitle(QStringLiteral("增加仓库"));
    for (QLineEdit *e : {m_name, m_person, m_phone, m_address, m_remark})
        e->clear();
    m_default->setChecked(false);
}

bool WarehouseDialog::prepareModify(int warehouseId)
{
    const std::optional<Warehouse> w = Warehouses::find(m_context.db(), warehouseId);
    if (!w)
        return false;
    m_id = w->id;
    setWindowTitle(QStringLiteral("修改仓库"));
    m_name->setText(w->ckmc);
    m_person->setText(w->fzr);
    m_phone->setText(w->lxdh.trimmed());
    m_address->setText(w->dz);
    m_remark->setText(w->bz);
    m_default->setChecked(w->mrck);
    return true;
}

void WarehouseDialog::save()
{
    WarehouseInput input;
    input.id = m_id;
    input.ckmc = m_name->text();
    input.fzr = m_person->text();
    input.lxdh = m_phone->text();
    input.dz = m_address->text();
    input.bz = m_remark->text();
    input.mrck = m_default->isChecked();
    try {
        m_savedId = Warehouses::save(m_context.db(), input);
    } catch (const WarehouseError &e) {
        Messages::info(this, e.message());
        if (e.field() == WarehouseError::Default) {
            m_default->setFocus();
        } else {
            m_name->setFocus();
            if (e.field() == WarehouseError::TakenName)
                m_name->selectAll();
        }
        return;
    } catch (const EngineError &) {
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
    field(0)->setToolTip(QStringLiteral("可以输入仓库名称或拼音简码"));
}

WarehouseFilter WarehouseSearchDialog::filter() const
{
    return {text(0), text(1), text(2), text(3)};
}

} // namespace lcjxc
