#include "staffwindows.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/shortcuts.h"
#include "engine/shell/context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

void centre(QWidget *w)
{
    if (QScreen *screen = w->screen())
        w->move(screen->availableGeometry().center() - w->rect().center());
}

// Rows of fields with their captions, and the two buttons below them.
struct FieldForm
{
    QGridLayout *grid;
    QWidget *owner;
    QLineEdit *add(int row, const QString &caption, const char *name)
    {
        grid->addWidget(new QLabel(caption, owner), row, 0, Qt::AlignRight);
        auto *edit = new QLineEdit(owner);
        edit->setObjectName(QString::fromLatin1(name));
        grid->addWidget(edit, row, 1);
        return edit;
    }
};

QPair<QPushButton *, QPushButton *> addButtons(QDialog *dialog, QVBoxLayout *layout, const QString &okText)
{
    auto *ok = new QPushButton(okText, dialog);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setAutoDefault(false);
    auto *leave = new QPushButton(QStringLiteral("退出(F4)"), dialog);
    leave->setObjectName(QStringLiteral("Button2"));
    leave->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(leave);
    layout->addLayout(buttons);
    QObject::connect(leave, &QPushButton::clicked, dialog, &QDialog::reject);
    addShortcut(dialog, Qt::Key_F5, ok);
    addShortcut(dialog, Qt::Key_F4, leave);
    return {ok, leave};
}

} // namespace

// --- TFyg ----------------------------------------------------------------------

TFyg::TFyg(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fyg"));
    auto *grid = new QGridLayout;
    FieldForm form{grid, this};
    m_name = form.add(0, QStringLiteral("员工姓名："), "Edit1");
    m_post = form.add(1, QStringLiteral("所任职务："), "Edit2");
    m_phone = form.add(2, QStringLiteral("联系电话："), "Edit3");
    m_address = form.add(3, QStringLiteral("联系地址："), "Edit4");
    m_remark = form.add(4, QStringLiteral("备    注："), "Edit5");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto [ok, leave] = addButtons(this, layout, QStringLiteral("保存(F5)"));
    Q_UNUSED(leave);
    connect(ok, &QPushButton::clicked, this, &TFyg::save);

    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    enter->setNext(m_name, m_post);
    enter->setNext(m_post, m_phone);
    enter->setNext(m_phone, m_address);
    enter->setNext(m_address, m_remark);
    enter->setAction(m_remark, [this] { save(); });

    setAddMode();
    resize(340, sizeHint().height());
    centre(this);
}

void TFyg::setAddMode()
{
    m_id = 0;
    setWindowTitle(QStringLiteral("增加员工"));
    for (QLineEdit *e : {m_name, m_post, m_phone, m_address, m_remark})
        e->clear();
}

void TFyg::setModifyMode(qint64 staffId)
{
    const auto row = Staff(m_context.db()).find(staffId);
    if (!row)
        return;
    m_id = staffId;
    setWindowTitle(QStringLiteral("修改员工"));
    m_name->setText(row->name);
    m_post->setText(row->post);
    m_phone->setText(row->phone.trimmed());
    m_address->setText(row->address);
    m_remark->setText(row->remark);
}

void TFyg::save()
{
    const StaffCard card{m_name->text(), m_post->text(), m_phone->text(), m_address->text(), m_remark->text()};
    Staff staff(m_context.db());
    try {
        if (m_id)
            staff.modify(m_id, card);
        else
            m_savedId = staff.add(card);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    accept();
}

// --- TFygcx --------------------------------------------------------------------

TFygcx::TFygcx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fygcx"));
    setWindowTitle(QStringLiteral("员工查询"));
    auto *grid = new QGridLayout;
    FieldForm form{grid, this};
    m_name = form.add(0, QStringLiteral("员工姓名："), "Edit1");
    m_name->setToolTip(QStringLiteral("可以输入员工姓名或拼音简码"));
    m_post = form.add(1, QStringLiteral("所任职务："), "Edit2");
    m_phone = form.add(2, QStringLiteral("联系电话："), "Edit3");
    m_address = form.add(3, QStringLiteral("联系地址："), "Edit4");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto [ok, leave] = addButtons(this, layout, QStringLiteral("确定(F5)"));
    Q_UNUSED(leave);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    enter->setNext(m_name, m_post);
    enter->setNext(m_post, m_phone);
    enter->setNext(m_phone, m_address);
    enter->setAction(m_address, [this] { accept(); });
    resize(320, sizeHint().height());
    centre(this);
}

StaffSearch TFygcx::criteria() const
{
    return StaffSearch{m_name->text(), m_post->text(), m_phone->text(), m_address->text()};
}

// --- TFygxx --------------------------------------------------------------------

TFygxx::TFygxx(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fygxx"));
    setWindowTitle(QStringLiteral("员工信息"));

    auto *bar = new QHBoxLayout;
    auto button = [this, bar](const char *name, const QString &text) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    QToolButton *add = button("SpeedButton1", QStringLiteral("增加"));
    QToolButton *modify = button("SpeedButton2", QStringLiteral("修改"));
    QToolButton *remove = button("SpeedButton3", QStringLiteral("删除"));
    QToolButton *find = button("SpeedButton4", QStringLiteral("查找"));
    QToolButton *all = button("SpeedButton5", QStringLiteral("全部"));
    QToolButton *print = button("SpeedButton6", QStringLiteral("打印"));
    QToolButton *leave = button("SpeedButton7", QStringLiteral("退出"));
    bar->addStretch();

    m_model = new QueryModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_grid->setColumns({
        GridColumn(QStringLiteral("ygmc"), QStringLiteral("员工姓名"), 100).count(QStringLiteral("合计人数：#")),
        GridColumn(QStringLiteral("zw"), QStringLiteral("职务"), 80),
        GridColumn(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 100),
        GridColumn(QStringLiteral("lxdz"), QStringLiteral("联系地址"), 160),
        GridColumn(QStringLiteral("bz"), QStringLiteral("备注"), 140),
    });
    m_grid->setModel(m_model);
    m_grid->rememberWidths(&context.ini());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
    resize(640, 420);
    centre(this);

    connect(add, &QToolButton::clicked, this, &TFygxx::addStaff);
    connect(modify, &QToolButton::clicked, this, &TFygxx::modifyStaff);
    connect(remove, &QToolButton::clicked, this, &TFygxx::deleteStaff);
    connect(find, &QToolButton::clicked, this, &TFygxx::searchStaff);
    connect(all, &QToolButton::clicked, this, &TFygxx::showAll);
    connect(print, &QToolButton::clicked, this, &TFygxx::printList);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::doubleClicked, this, [this](int row) {
        if (row >= 0)
            modifyStaff();
    });
    reload();
}

void TFygxx::reload()
{
    Staff staff(m_context.db());
    m_rows = m_search ? staff.search(*m_search) : staff.all();
    QList<QVariantList> data;
    for (const StaffRow &r : m_rows)
        data.append({r.id, r.name, r.code, r.post, r.phone, r.address, r.remark});
    m_model->setRows({QStringLiteral("id"), QStringLiteral("ygmc"), QStringLiteral("jm"), QStringLiteral("zw"),
                      QStringLiteral("lxdh"), QStringLiteral("lxdz"), QStringLiteral("bz")},
                     std::move(data));
}

qint64 TFygxx::currentId() const
{
    const int row = m_grid->currentSourceRow();
    return row >= 0 && row < m_rows.size() ? m_rows[row].id : 0;
}

bool TFygxx::selectStaff(qint64 id)
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return m_grid->selectSourceRow(i);
    return false;
}

void TFygxx::addStaff()
{
    TFyg dlg(m_context, this);
    dlg.setAddMode();
    const bool saved = dlg.exec() == QDialog::Accepted;
    reload();
    if (saved)
        selectStaff(dlg.staffId());
}

void TFygxx::modifyStaff()
{
    const qint64 id = currentId();
    if (!id)
        return;
    TFyg dlg(m_context, this);
    dlg.setModifyMode(id);
    dlg.exec();
    reload();
    selectStaff(id);
}

void TFygxx::deleteStaff()
{
    const qint64 id = currentId();
    if (!id)
        return;
    if (!Messages::question(this, QStringLiteral("是否要删除该员工信息?")))
        return;
    try {
        Staff(m_context.db()).remove(id);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    reload();
}

void TFygxx::searchStaff()
{
    TFygcx dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_search = dlg.criteria();
    reload();
}

void TFygxx::showAll()
{
    m_search.reset();
    reload();
}

ListReport TFygxx::printedList() const
{
    // Columns of the staff model: 1 name, 3 post, 4 telephone, 5 address, 6 remark.
    return ListReport::fromModel(windowTitle(), *m_model,
                                 {{1, QStringLiteral("员工姓名")},
                                  {3, QStringLiteral("职务")},
                                  {4, QStringLiteral("联系电话")},
                                  {5, QStringLiteral("联系地址")},
                                  {6, QStringLiteral("备注")}});
}

void TFygxx::printList()
{
    printedList().preview(this);
}

} // namespace lcjxc
