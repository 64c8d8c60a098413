#include "warehousewindows.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/shortcuts.h"
#include "engine/shell/context.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

const QStringList kFields{QStringLiteral("id"), QStringLiteral("ckmc"), QStringLiteral("fzr"), QStringLiteral("lxdh"),
                          QStringLiteral("dz"), QStringLiteral("mrck"), QStringLiteral("bz")};

QPushButton *dialogButton(QWidget *parent, const char *name, const char *text)
{
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit *field(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

// --- TFckxx ----------------------------------------------------------------

TFckxx::TFckxx(Context &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fckxx"));
    setWindowTitle(QStringLiteral("仓库设置"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto button = [this, bar](const char *name, const char *text) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(text));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    QToolButton *add = button("SpeedButton1", "增加");
    QToolButton *modify = button("SpeedButton2", "修改");
    QToolButton *remove = button("SpeedButton3", "删除");
    QToolButton *find = button("SpeedButton4", "查找");
    QToolButton *all = button("SpeedButton5", "全部");
    QToolButton *print = button("SpeedButton6", "打印");
    QToolButton *leave = button("SpeedButton7", "退出");
    bar->addStretch();
    layout->addLayout(bar);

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

    connect(add, &QToolButton::clicked, this, &TFckxx::addWarehouse);
    connect(modify, &QToolButton::clicked, this, &TFckxx::modifyWarehouse);
    connect(remove, &QToolButton::clicked, this, &TFckxx::deleteWarehouse);
    connect(find, &QToolButton::clicked, this, &TFckxx::findWarehouses);
    connect(all, &QToolButton::clicked, this, &TFckxx::showAll);
    connect(print, &QToolButton::clicked, this, &TFckxx::printList);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::doubleClicked, this, [this](int row) {
        if (row >= 0)
            modifyWarehouse();
    });
}

int TFckxx::currentId() const
{
    const int row = m_grid->currentSourceRow();
    return row < 0 ? 0 : int(m_model->integer(row, QStringLiteral("id")));
}

void TFckxx::load(std::function<QList<Warehouse>()> source)
{
    m_source = std::move(source);
    reload();
}

void TFckxx::reload()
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

void TFckxx::showAll()
{
    Database &db = m_context.db();
    load([&db] { return Warehouses::all(db); });
}

void TFckxx::addWarehouse()
{
    TFck dialog(m_context, this);
    dialog.prepareAdd();
    if (dialog.exec() != QDialog::Accepted)
        return;
    reload();
    m_grid->selectSourceRow(m_model->findRow(QStringLiteral("id"), dialog.savedId()));
}

void TFckxx::modifyWarehouse()
{
    const int id = currentId();
    if (id == 0)
        return;
    TFck dialog(m_context, this);
    if (!dialog.prepareModify(id)) {
        reload();
        return;
    }
    if (dialog.exec() == QDialog::Accepted)
        reload();
    m_grid->selectSourceRow(m_model->findRow(QStringLiteral("id"), id));
}

void TFckxx::deleteWarehouse()
{
    const int id = currentId();
    if (id == 0)
        return;
    if (!Messages::question(this, QStringLiteral("是否要删除该仓库信息?")))
        return;
    try {
        Warehouses::remove(m_context.db(), id);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    reload();
}

void TFckxx::findWarehouses()
{
    TFckcx dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Database &db = m_context.db();
    const WarehouseFilter filter = dialog.filter();
    load([&db, filter] { return Warehouses::search(db, filter); });
}

ListReport TFckxx::listReport() const
{
    return ListReport::fromModel(QStringLiteral("仓库信息"), *m_model,
                                 {{1, QStringLiteral("仓库姓名")},
                                  {2, QStringLiteral("负责人")},
                                  {3, QStringLiteral("联系电话")},
                                  {4, QStringLiteral("仓库地址")},
                                  {6, QStringLiteral("备注")}});
}

void TFckxx::printList()
{
    try {
        listReport().preview(this);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

// --- TFck ------------------------------------------------------------------

TFck::TFck(Context &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fck"));
    setWindowTitle(QStringLiteral("增加仓库"));
    m_name = field(this, "Edit1");
    m_person = field(this, "Edit2");
    m_phone = field(this, "Edit3");
    m_address = field(this, "Edit4");
    m_remark = field(this, "Edit5");
    m_default = new QCheckBox(QStringLiteral("默认仓库"), this);
    m_default->setObjectName(QStringLiteral("CheckBox1"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("仓库名称："), m_name);
    form->addRow(QStringLiteral("负责人："), m_person);
    form->addRow(QStringLiteral("联系电话："), m_phone);
    form->addRow(QStringLiteral("仓库地址："), m_address);
    form->addRow(QStringLiteral("备    注："), m_remark);
    form->addRow(QString(), m_default);
    QPushButton *save = dialogButton(this, "Button1", "保存(F5)");
    QPushButton *leave = dialogButton(this, "Button2", "退出(F4)");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(leave);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    auto *enter = new EnterMovesFocus(this);
    enter->setNext(m_name, m_person);
    enter->setNext(m_person, m_phone);
    enter->setNext(m_phone, m_address);
    enter->setNext(m_address, m_remark);
    enter->setAction(m_remark, [this] { this->save(); });
    addShortcut(this, Qt::Key_F5, save);
    addShortcut(this, Qt::Key_F4, leave);
    connect(save, &QPushButton::clicked, this, &TFck::save);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
}

void TFck::prepareAdd()
{
    m_id = 0;
    setWindowTitle(QStringLiteral("增加仓库"));
    for (QLineEdit *e : {m_name, m_person, m_phone, m_address, m_remark})
        e->clear();
    m_default->setChecked(false);
}

bool TFck::prepareModify(int warehouseId)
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

void TFck::save()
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

// --- TFckcx ----------------------------------------------------------------

TFckcx::TFckcx(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Fckcx"));
    setWindowTitle(QStringLiteral("仓库查找"));
    m_name = field(this, "Edit1");
    m_name->setToolTip(QStringLiteral("可以输入仓库名称或拼音简码"));
    m_person = field(this, "Edit2");
    m_phone = field(this, "Edit3");
    m_address = field(this, "Edit4");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("仓库名称："), m_name);
    form->addRow(QStringLiteral("负责人："), m_person);
    form->addRow(QStringLiteral("联系电话："), m_phone);
    form->addRow(QStringLiteral("仓库地址："), m_address);
    QPushButton *ok = dialogButton(this, "Button1", "确定(F5)");
    QPushButton *leave = dialogButton(this, "Button2", "退出(F4)");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(leave);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    auto *enter = new EnterMovesFocus(this);
    enter->setNext(m_name, m_person);
    enter->setNext(m_person, m_phone);
    enter->setNext(m_phone, m_address);
    enter->setAction(m_address, [this] { accept(); });
    addShortcut(this, Qt::Key_F5, ok);
    addShortcut(this, Qt::Key_F4, leave);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
}

WarehouseFilter TFckcx::filter() const
{
    return {m_name->text(), m_person->text(), m_phone->text(), m_address->text()};
}

} // namespace lcjxc
