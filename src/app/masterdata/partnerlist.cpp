#include "partnerlist.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/shortcuts.h"
#include "app/masterdata/partnerdialog.h"
#include "app/masterdata/partnermodel.h"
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

} // namespace

// --- Search dialog -----------------------------------------------------------

PartnerSearchDialog::PartnerSearchDialog(PartnerKind kind, QWidget *parent) : QDialog(parent)
{
    const bool supplier = kind == PartnerKind::Supplier;
    setObjectName(supplier ? QStringLiteral("Fghscx") : QStringLiteral("Fkhcx"));
    setWindowTitle(supplier ? QStringLiteral("供货商查找") : QStringLiteral("客户查找"));
    auto *grid = new QGridLayout;
    auto field = [this, grid](int row, const QString &caption, const char *name) {
        grid->addWidget(new QLabel(caption, this), row, 0, Qt::AlignRight);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        grid->addWidget(edit, row, 1);
        return edit;
    };
    m_name = field(0, supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："), "Edit1");
    m_name->setToolTip(supplier ? QStringLiteral("可以输入供货商名称或拼音简码") : QStringLiteral("可以输入客户名称或拼音简码"));
    m_contact = field(1, QStringLiteral("联系人："), "Edit2");
    m_phone = field(2, QStringLiteral("联系电话："), "Edit3");
    m_address = field(3, QStringLiteral("联系地址："), "Edit4");

    auto *ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setAutoDefault(false);
    auto *leave = new QPushButton(QStringLiteral("退出(F4)"), this);
    leave->setObjectName(QStringLiteral("Button2"));
    leave->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(leave);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    enter->setNext(m_name, m_contact);
    enter->setNext(m_contact, m_phone);
    enter->setNext(m_phone, m_address);
    enter->setAction(m_address, [this] { confirm(); });
    connect(ok, &QPushButton::clicked, this, &PartnerSearchDialog::confirm);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    addShortcut(this, Qt::Key_F5, ok);
    addShortcut(this, Qt::Key_F4, leave);
    resize(340, sizeHint().height());
    centre(this);
}

PartnerSearch PartnerSearchDialog::criteria() const
{
    return PartnerSearch{m_name->text(), m_contact->text(), m_phone->text(), m_address->text()};
}

TFghscx::TFghscx(QWidget *parent) : PartnerSearchDialog(PartnerKind::Supplier, parent) {}

TFkhcx::TFkhcx(QWidget *parent) : PartnerSearchDialog(PartnerKind::Customer, parent) {}

// --- List window -------------------------------------------------------------

PartnerListWindow::PartnerListWindow(Context &context, PartnerKind kind, QWidget *parent)
    : QDialog(parent), m_context(context), m_kind(kind)
{
    const bool supplier = kind == PartnerKind::Supplier;
    setObjectName(supplier ? QStringLiteral("Fghsxx") : QStringLiteral("Fkhxx"));
    setWindowTitle(supplier ? QStringLiteral("供货商信息") : QStringLiteral("客户信息"));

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
        GridColumn(QString::fromLatin1(supplier ? "ghsmc" : "khmc"),
                   supplier ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), 160)
            .count(QStringLiteral("合计：#")),
        GridColumn(QStringLiteral("lxr"), QStringLiteral("联系人"), 70),
        GridColumn(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 100),
        GridColumn(QStringLiteral("lwje"), supplier ? QStringLiteral("我方应付金额") : QStringLiteral("我方应收金额"), 100)
            .amount()
            .sum(),
        GridColumn(QStringLiteral("lxdz"), QStringLiteral("联系地址"), 160),
        GridColumn(QString::fromLatin1(supplier ? "mrghs" : "mrkh"),
                   supplier ? QStringLiteral("默认供货商") : QStringLiteral("默认客户"), 70)
            .checkBox(),
        GridColumn(QStringLiteral("bz"), QStringLiteral("备注"), 120),
    });
    m_grid->setModel(m_model);
    m_grid->rememberWidths(&context.ini());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
    resize(820, 480);
    centre(this);

    connect(add, &QToolButton::clicked, this, &PartnerListWindow::addPartner);
    connect(modify, &QToolButton::clicked, this, &PartnerListWindow::modifyPartner);
    connect(remove, &QToolButton::clicked, this, &PartnerListWindow::deletePartner);
    connect(find, &QToolButton::clicked, this, &PartnerListWindow::searchPartners);
    connect(all, &QToolButton::clicked, this, &PartnerListWindow::showAll);
    connect(print, &QToolButton::clicked, this, &PartnerListWindow::printList);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::doubleClicked, this, [this](int row) {
        if (row >= 0)
            modifyPartner();
    });

    reload();
}

void PartnerListWindow::reload()
{
    Partners partners(m_context.db(), m_kind);
    m_rows = m_search ? partners.search(*m_search) : partners.all();
    fillPartnerModel(m_model, m_kind, m_rows);
}

qint64 PartnerListWindow::currentId() const
{
    const int row = m_grid->currentSourceRow();
    return row >= 0 && row < m_rows.size() ? m_rows[row].id : 0;
}

bool PartnerListWindow::selectPartner(qint64 id)
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return m_grid->selectSourceRow(i);
    return false;
}

void PartnerListWindow::addPartner()
{
    const qint64 id = runPartnerDialog(m_context, m_kind, 0, this);
    reload();
    if (id)
        selectPartner(id);
}

void PartnerListWindow::modifyPartner()
{
    const qint64 id = currentId();
    if (!id)
        return;
    runPartnerDialog(m_context, m_kind, id, this);
    reload();
    selectPartner(id);
}

void PartnerListWindow::deletePartner()
{
    const qint64 id = currentId();
    if (!id)
        return;
    const bool supplier = m_kind == PartnerKind::Supplier;
    if (!Messages::question(this, supplier ? QStringLiteral("是否要删除该供货商信息?") : QStringLiteral("是否要删除该客户信息?")))
        return;
    try {
        Partners(m_context.db(), m_kind).remove(id);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    reload();
}

void PartnerListWindow::searchPartners()
{
    std::optional<PartnerSearch> criteria;
    if (m_kind == PartnerKind::Supplier) {
        TFghscx dlg(this);
        if (dlg.exec() == QDialog::Accepted)
            criteria = dlg.criteria();
    } else {
        TFkhcx dlg(this);
        if (dlg.exec() == QDialog::Accepted)
            criteria = dlg.criteria();
    }
    if (!criteria)
        return;
    m_search = criteria;
    reload();
}

void PartnerListWindow::showAll()
{
    m_search.reset();
    reload();
}

ListReport PartnerListWindow::printedList() const
{
    const bool supplier = m_kind == PartnerKind::Supplier;
    // Columns of the partner model: 1 name, 3 contact, 4 telephone, 5 address, 6 remark.
    return ListReport::fromModel(windowTitle(), *m_model,
                                 {{1, supplier ? QStringLiteral("供货商名称") : QStringLiteral("客户名称")},
                                  {3, QStringLiteral("联系人")},
                                  {4, QStringLiteral("联系电话")},
                                  {5, QStringLiteral("联系地址")},
                                  {6, QStringLiteral("备注")}});
}

void PartnerListWindow::printList()
{
    printedList().preview(this);
}

TFghsxx::TFghsxx(Context &context, QWidget *parent) : PartnerListWindow(context, PartnerKind::Supplier, parent) {}

TFkhxx::TFkhxx(Context &context, QWidget *parent) : PartnerListWindow(context, PartnerKind::Customer, parent) {}

} // namespace lcjxc
