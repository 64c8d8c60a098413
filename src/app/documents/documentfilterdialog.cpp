/*
 * Collects the conditions of a document query (partner text, period, warehouse, operator) and
 * hands them to the opener's apply function when it is confirmed. The constructor builds the grid,
 * loads the warehouse and operator names, and chains Enter from field to field, ending in confirm.
 * confirm first sets the hidden kind box from the setup, then runs apply with filter(), then
 * closes, so the opener fills its lists while the dialog is still open. pickPartner opens a
 * supplier or customer picker according to the setup and puts the chosen name in the partner
 * field.
 */
#include "documentfilterdialog.h"

#include "app/common/busycursor.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "app/documents/partnerpicker.h"
#include "engine/errors.h"
#include "engine/masterdata/warehouses.h"
#include "engine/shell/context.h"
#include "engine/shell/operators.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace lcjxc {

DocumentFilterDialog::DocumentFilterDialog(Context &context, const DocumentFilterSetup &setup, const ListPeriod &period,
                                           QWidget *parent)
    : QDialog(parent), m_context(context), m_setup(setup)
{
    setObjectName(QString::fromLatin1(setup.name));
    setWindowTitle(QStringLiteral("查找"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    grid->addWidget(new QLabel(setup.partnerCaption, this), 0, 0);
    auto *partnerRow = new QHBoxLayout;
    m_partner = new QLineEdit(this);
    m_partner->setObjectName(QStringLiteral("Edit2"));
    partnerRow->addWidget(m_partner, 1);
    m_pick = new QToolButton(this);
    m_pick->setObjectName(QStringLiteral("Button1"));
    m_pick->setText(QStringLiteral("..."));
    partnerRow->addWidget(m_pick);
    // The partner text and its pick button share one row spanning grid columns 1 to 3.
    grid->addLayout(partnerRow, 0, 1, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("开单日期："), this), 1, 0);
    m_from = new DateEdit(period.from, this);
    m_from->setObjectName(QStringLiteral("DateTimePicker1"));
    grid->addWidget(m_from, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), this), 1, 2);
    m_to = new DateEdit(period.to, this);
    m_to->setObjectName(QStringLiteral("DateTimePicker2"));
    grid->addWidget(m_to, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("仓库名称："), this), 2, 0);
    m_warehouse = new QComboBox(this);
    m_warehouse->setObjectName(QStringLiteral("ComboBox1"));
    grid->addWidget(m_warehouse, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("操作员："), this), 3, 0);
    m_operator = new QComboBox(this);
    m_operator->setObjectName(QStringLiteral("ComboBox2"));
    grid->addWidget(m_operator, 3, 1, 1, 3);
    m_listed = new QComboBox(this);
    m_listed->setObjectName(QStringLiteral("ComboBox3"));
    m_listed->addItems(setup.listedKinds);
    // The kind box is never shown; confirm sets its index, and listedKind() reads its text back.
    m_listed->hide();

    // The "all" entries sit at index 0, which filter() reads as no condition.
    m_warehouse->addItem(QStringLiteral("所有仓库"));
    m_operator->addItem(QStringLiteral("所有操作员"));
    // If loading fails, the message shows and the dialog still opens; any list not yet loaded
    // keeps only its "all" entry, and the operator list is never reached when the warehouse names
    // fail.
    try {
        m_warehouse->addItems(Warehouses::names(context.db()));
        m_operator->addItems(Operators::loginNames(context.db()));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }

    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    // Renamed from the helper's Button1 and Button2, because Button1 is already the partner pick
    // button in this dialog.
    buttons.ok->setObjectName(QStringLiteral("Button2"));
    buttons.leave->setObjectName(QStringLiteral("Button3"));
    connect(buttons.ok, &QPushButton::clicked, this, &DocumentFilterDialog::confirm);
    connect(m_pick, &QToolButton::clicked, this, &DocumentFilterDialog::pickPartner);

    auto *enter = new EnterMovesFocus(this);
    enter->setNext(m_partner, m_from);
    enter->setNext(m_from, m_to);
    enter->setNext(m_to, m_warehouse);
    enter->setNext(m_warehouse, m_operator);
    enter->setAction(m_operator, [this] { confirm(); });
    centreOnScreen(this);
}

ListFilter DocumentFilterDialog::filter() const
{
    ListFilter f;
    f.partnerText = m_partner->text().trimmed();
    f.period = {m_from->date(), m_to->date()};
    // Index 0 is "所有仓库"; any later entry is passed on by its text.
    if (m_warehouse->currentIndex() > 0)
        f.warehouse = m_warehouse->currentText();
    if (m_operator->currentIndex() > 0)
        f.operatorName = m_operator->currentText();
    return f;
}

QString DocumentFilterDialog::listedKind() const { return m_listed->currentText(); }

void DocumentFilterDialog::confirm()
{
    // Set before apply runs, so the opener can read listedKind() inside its apply function.
    m_listed->setCurrentIndex(m_setup.listedKind);
    if (m_apply)
        m_apply(filter());
    accept();
}

void DocumentFilterDialog::pickPartner()
{
    std::unique_ptr<PartnerPicker> chosen;
    if (m_setup.partnerKind == PartnerKind::Supplier)
        chosen = std::make_unique<SupplierPicker>(m_context, this);
    else
        chosen = std::make_unique<CustomerPicker>(m_context, this);
    PartnerPicker &picker = *chosen;
    picker.placeUnder(m_partner);
    // Cancelled: the focus goes back to the partner text with it selected; after a pick it moves
    // on to the start date, the next field in the Enter chain.
    if (picker.exec() != QDialog::Accepted) {
        m_partner->setFocus(Qt::OtherFocusReason);
        m_partner->selectAll();
        return;
    }
    m_partner->setText(picker.chosenName());
    m_from->setFocus(Qt::OtherFocusReason);
}

} // namespace lcjxc
