/*
 * Builds the filter dialog of the salesman sales statistics: a customer field with its search
 * panel, a warehouse list and a document-kind list, laid out in a grid above the "确定(F5)" and
 * "取消(F4)" buttons. Enter moves through the fields, and Enter in the kind list accepts. The dialog
 * keeps no conditions of its own. After exec the opener reads customer(), warehouse() and kind(),
 * and each of these derives its value from the current state of its widget.
 */
#include "salesmansalesfilterdialog.h"

#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "app/documents/documentpartner.h"
#include "engine/errors.h"
#include "engine/masterdata/warehouses.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

SalesmanSalesFilterDialog::SalesmanSalesFilterDialog(Context &context, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fygxscx"));
    setWindowTitle(QStringLiteral("查询"));

    const DocumentPartnerNames names{
        .caption = "Label1",
        .field = "Edit1",
        .listButton = "SpeedButton1",
        .panel = {.panel = "Panel1", .list = {.grid = "dxDBGrid1", .take = "Button3", .leave = "Button4"}}};
    // The names tie the partner's caption, field, list button and panel to the control names
    // listed in the header.
    m_customer = new DocumentPartner(context, PartnerKind::Customer, names, this);
    PartnerSearchList *list = m_customer->panel()->list();
    list->hideSearch();
    // The search box of the panel's list is hidden, and its caption keys are used to build the
    // search conditions.
    list->captionKeysForConditions();

    m_warehouse = new QComboBox(this);
    m_warehouse->setObjectName(QStringLiteral("ComboBox1"));
    m_warehouse->addItem(QStringLiteral("所有仓库"));
    // When the warehouse names can't be read, the message is shown and the list keeps only "所有仓库",
    // so warehouse() then returns nullopt.
    try {
        m_warehouse->addItems(Warehouses::names(context.db()));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("ComboBox2"));
    m_kind->addItems({QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单"),
                      QStringLiteral("付款单")});
    // Taking a customer from the panel moves focus on to the warehouse list.
    m_customer->setNextField(m_warehouse);

    auto *grid = new QGridLayout;
    m_customer->caption()->setText(QStringLiteral("客户名称："));
    grid->addWidget(m_customer->caption(), 0, 0);
    grid->addLayout(m_customer->fieldRow(), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("仓库名称："), this), 1, 0);
    grid->addWidget(m_warehouse, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("单据类型："), this), 2, 0);
    grid->addWidget(m_kind, 2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // F5 and F4 act on the dialog, also while the customer panel is shown.
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("取消(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *enter = new EnterMovesFocus(this);
    m_customer->keepEnter(enter);
    enter->setNext(m_warehouse, m_kind);
    // Enter in the kind list, the last field of the chain, accepts the dialog just as F5 does.
    enter->setAction(m_kind, [this] { accept(); });

    resize(271, 228);
    centreOnScreen(this);
}

QLineEdit *SalesmanSalesFilterDialog::customerEdit() const { return m_customer->field(); }

std::optional<QString> SalesmanSalesFilterDialog::customer() const
{
    const QString text = m_customer->field()->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> SalesmanSalesFilterDialog::warehouse() const
{
    // Index 0 is "所有仓库" and -1 means nothing is chosen; both mean no warehouse condition.
    if (m_warehouse->currentIndex() <= 0)
        return std::nullopt;
    return m_warehouse->currentText();
}

// The list index is cast straight to SalesBusiness: 0 "所有单据", 1 "销售单", 2 "退货单", 3 "付款单". qMax
// turns -1 (no entry chosen) into 0.
SalesBusiness SalesmanSalesFilterDialog::kind() const { return SalesBusiness(qMax(0, m_kind->currentIndex())); }

} // namespace lcjxc
