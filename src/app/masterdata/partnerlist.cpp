#include "partnerlist.h"

#include "app/common/datagrid.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/recordrows.h"
#include "app/common/windowparts.h"
#include "app/masterdata/listtoolbar.h"
#include "app/masterdata/partnerdialog.h"
#include "app/masterdata/partnermodel.h"
#include "engine/shell/context.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

// --- Search dialog -----------------------------------------------------------

PartnerSearchDialog::PartnerSearchDialog(PartnerKind kind, QWidget *parent)
    : FieldSearchDialog(kind == PartnerKind::Supplier ? QStringLiteral("Fghscx") : QStringLiteral("Fkhcx"),
                        kind == PartnerKind::Supplier ? QStringLiteral("供货商查找") : QStringLiteral("客户查找"),
                        {kind == PartnerKind::Supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："),
                         QStringLiteral("联系人："), QStringLiteral("联系电话："), QStringLiteral("联系地址：")},
                        parent)
{
    field(0)->setToolTip(kind == PartnerKind::Supplier ? QStringLiteral("可以输入供货商名称或拼音简码")
                                                       : QStringLiteral("可以输入客户名称或拼音简码"));
}

PartnerSearch PartnerSearchDialog::criteria() const
{
    return PartnerSearch{text(0), text(1), text(2), text(3)};
}

SupplierSearchDialog::SupplierSearchDialog(QWidget *parent) : PartnerSearchDialog(PartnerKind::Supplier, parent) {}

CustomerSearchDialog::CustomerSearchDialog(QWidget *parent) : PartnerSearchDialog(PartnerKind::Customer, parent) {}

// --- List window -------------------------------------------------------------

PartnerListWindow::PartnerListWindow(Context &context, PartnerKind kind, QWidget *parent)
    : QDialog(parent), m_context(context), m_kind(kind)
{
    const bool supplier = kind == PartnerKind::Supplier;
    setObjectName(supplier ? QStringLiteral("Fghsxx") : QStringLiteral("Fkhxx"));
    setWindowTitle(supplier ? QStringLiteral("供货商信息") : QStringLiteral("客户信息"));

    auto *layout = new QVBoxLayout(this);
    const ListToolbar bar = addListToolbar(this, layout);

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

    layout->addWidget(m_grid, 1);
    resize(820, 480);
    centreOnScreen(this);

    connect(bar.add, &QToolButton::clicked, this, &PartnerListWindow::addPartner);
    connect(bar.modify, &QToolButton::clicked, this, &PartnerListWindow::modifyPartner);
    connect(bar.remove, &QToolButton::clicked, this, &PartnerListWindow::deletePartner);
    connect(bar.find, &QToolButton::clicked, this, &PartnerListWindow::searchPartners);
    connect(bar.all, &QToolButton::clicked, this, &PartnerListWindow::showAll);
    connect(bar.print, &QToolButton::clicked, this, &PartnerListWindow::printList);
    connect(bar.leave, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::doubleClicked, this, [this](int row) {
        if (row >= 0)
            modifyPartner();
    });

    reload();
}

void PartnerListWindow::reload()
{
    Partners partners(m_context.db(), m_kind);
    try {
        m_rows = m_search ? partners.search(*m_search) : partners.all();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        m_rows.clear();
    }
    fillPartnerModel(m_model, m_kind, m_rows);
}

qint64 PartnerListWindow::currentId() const
{
    return currentRecordId(*m_grid, m_rows);
}

bool PartnerListWindow::selectPartner(qint64 id)
{
    return selectRecord(*m_grid, m_rows, id);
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
    if (removeAfterQuestion(this,
                            supplier ? QStringLiteral("是否要删除该供货商信息?") : QStringLiteral("是否要删除该客户信息?"),
                            [&] { Partners(m_context.db(), m_kind).remove(id); }))
        reload();
}

void PartnerListWindow::searchPartners()
{
    std::optional<PartnerSearch> criteria;
    if (m_kind == PartnerKind::Supplier) {
        SupplierSearchDialog dlg(this);
        if (dlg.exec() == QDialog::Accepted)
            criteria = dlg.criteria();
    } else {
        CustomerSearchDialog dlg(this);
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

SupplierListWindow::SupplierListWindow(Context &context, QWidget *parent) : PartnerListWindow(context, PartnerKind::Supplier, parent) {}

CustomerListWindow::CustomerListWindow(Context &context, QWidget *parent) : PartnerListWindow(context, PartnerKind::Customer, parent) {}

} // namespace lcjxc
