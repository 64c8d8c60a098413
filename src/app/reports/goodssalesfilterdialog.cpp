/*
 * Collects further conditions for the goods sales list: a customer field with its search panel,
 * then warehouse, handler and document kind as list choices in a two-column grid. Enter moves
 * field to field. Enter in the kind or F5 accepts, and F4 leaves. After the dialog closes,
 * filter() reads the trimmed customer text, the chosen warehouse and handler, and the kind id into
 * one GoodsSalesFilter.
 */
#include "goodssalesfilterdialog.h"

#include "app/common/choicefield.h"
#include "app/common/entermovesfocus.h"
#include "app/common/windowparts.h"
#include "app/documents/documentpartner.h"
#include "app/reports/reportfields.h"
#include "engine/shell/context.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

GoodsSalesFilterDialog::GoodsSalesFilterDialog(Context &context, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fxscx"));
    setWindowTitle(QStringLiteral("过滤"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(260, 233);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    m_customer = new DocumentPartner(context, PartnerKind::Customer,
                                     {.caption = "Label1", .field = "Edit1", .listButton = "SpeedButton1",
                                      .panel = {.panel = "Panel1",
                                                .list = {.grid = "dxDBGrid1", .take = "Button3", .leave = "Button4"}}},
                                     this);
    m_customer->caption()->setText(QStringLiteral("客户名称："));
    form->addWidget(m_customer->caption(), 0, 0);
    form->addLayout(m_customer->fieldRow(), 0, 1);

    // Puts a caption in column 0 and a new list choice in column 1 of the given row. It captures
    // form by reference, so it is only used while the constructor runs.
    const auto choice = [&](int row, const QString &caption, const char *name) {
        auto *field = new ChoiceField(ChoiceField::List, this);
        field->setObjectName(QString::fromLatin1(name));
        form->addWidget(new QLabel(caption, this), row, 0);
        form->addWidget(field, row, 1);
        return field;
    };
    m_warehouse = choice(1, QStringLiteral("仓库名称："), "ComboBox1");
    ReportChoices::fillWarehouses(m_warehouse, context.db());
    m_handler = choice(2, QStringLiteral("经办人："), "ComboBox2");
    ReportChoices::fillStaff(m_handler, context.db());
    m_kind = choice(3, QStringLiteral("单据类型："), "ComboBox3");
    // The ids are SalesLineKind values cast to int, and filter() casts them back. Each choice must
    // carry a valid SalesLineKind id.
    m_kind->setChoices({{QStringLiteral("所有单据"), int(SalesLineKind::All)},
                        {QStringLiteral("销售单"), int(SalesLineKind::Sales)},
                        {QStringLiteral("退货单"), int(SalesLineKind::Returns)}});
    // The dialog starts on every kind of document, so accepting untouched filters by nothing but
    // customer, warehouse and handler.
    m_kind->setCurrent(QStringLiteral("所有单据"), int(SalesLineKind::All));
    layout->addLayout(form);
    layout->addStretch();

    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("退出(F4)"));
    buttons.ok->setObjectName(QStringLiteral("Button1"));
    buttons.leave->setObjectName(QStringLiteral("Button2"));
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.leave, &QPushButton::clicked, this, &QDialog::reject);

    // Enter from field to field; Enter in the kind confirms. F5 and F4 act
    // on the customer panel while it is shown.
    auto *enter = new EnterMovesFocus(this);
    m_customer->keepEnter(enter);
    m_customer->setNextField(m_warehouse);
    enter->setNext(m_warehouse, m_handler);
    enter->setNext(m_handler, m_kind);
    enter->setAction(m_kind, [this] { accept(); });
    // These keys are added through the customer field, whose panel otherwise keeps the keys while
    // it is shown.
    m_customer->addKeys(this, {{Qt::Key_F5, [this] { accept(); }}, {Qt::Key_F4, [this] { reject(); }}});
    centreOnScreen(this);
}

GoodsSalesFilter GoodsSalesFilterDialog::filter() const
{
    GoodsSalesFilter f;
    f.customerText = m_customer->field()->text().trimmed();
    f.warehouse = ReportChoices::chosen(m_warehouse);
    f.handler = ReportChoices::chosen(m_handler);
    // For example, choosing 退货单 gives the id int(SalesLineKind::Returns), which becomes
    // SalesLineKind::Returns here.
    f.kind = SalesLineKind(m_kind->currentId().toInt());
    return f;
}

} // namespace lcjxc
