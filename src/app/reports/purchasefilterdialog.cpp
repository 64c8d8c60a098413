/*
 * Builds the "查找" dialog of the purchase statistics and the shared salesman list. The constructor
 * lays out a supplier field with a picker button and three lists. It fills the warehouse and
 * handler lists from the database and chains Enter from field to field. The accessors read the
 * conditions back after the dialog closes, and nothing is written anywhere. The two subclasses
 * differ only in the Captions they pass: object name, handler caption, leave caption, kind entries
 * and size.
 */
#include "purchasefilterdialog.h"

#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "app/documents/partnerpicker.h"
#include "engine/errors.h"
#include "engine/masterdata/staff.h"
#include "engine/masterdata/warehouses.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace SalesmanList {

// Clears the list first, so a second call does not duplicate entries. `all` is put at index 0
// because chosen() reads index 0 as every salesman.
void fill(QComboBox *list, Database &db, const QString &all)
{
    list->clear();
    list->addItem(all);
    // If reading the staff throws, the list keeps only the `all` entry added above.
    for (const StaffRow &s : Staff(db).all()) {
        if (s.id != Staff::SystemHandler)
            list->addItem(s.name);
    }
    list->setCurrentIndex(0);
}

// Relies on fill()'s order. For example, index 0 gives nullopt, index 2 gives that entry's name,
// and index -1 (an empty list) gives an empty QString.
SalesmanChoice chosen(const QComboBox *list)
{
    if (list->currentIndex() == 0)
        return std::nullopt;
    return list->currentIndex() < 0 ? QString() : list->currentText();
}

} // namespace SalesmanList

PurchaseFilterDialog::PurchaseFilterDialog(Context &context, const Captions &captions, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QString::fromLatin1(captions.objectName));
    setWindowTitle(QStringLiteral("查找"));
    resize(captions.size);
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    layout->addLayout(fields);

    fields->addWidget(new QLabel(QStringLiteral("供货商："), this), 0, 0);
    auto *supplierRow = new QHBoxLayout;
    m_supplier = new QLineEdit(this);
    m_supplier->setObjectName(QStringLiteral("Edit1"));
    supplierRow->addWidget(m_supplier, 1);
    m_pick = new QToolButton(this);
    m_pick->setObjectName(QStringLiteral("SpeedButton1"));
    m_pick->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Keeps the picture button out of the focus chain, so Tab and Enter never stop on it.
    m_pick->setFocusPolicy(Qt::NoFocus);
    supplierRow->addWidget(m_pick);
    fields->addLayout(supplierRow, 0, 1);

    // Each entry ties an object name and a caption to the member it creates. They go to grid rows
    // 1, 2 and 3 in this order, under the supplier at row 0.
    const std::tuple<const char *, QString, QComboBox **> lists[] = {
        {"ComboBox1", QStringLiteral("仓   库："), &m_warehouse},
        {"ComboBox2", captions.handler, &m_handler},
        {"ComboBox3", QStringLiteral("单   据："), &m_kind}};
    int row = 1;
    for (const auto &[name, caption, list] : lists) {
        *list = new QComboBox(this);
        (*list)->setObjectName(QString::fromLatin1(name));
        fields->addWidget(new QLabel(caption, this), row, 0);
        fields->addWidget(*list, row++, 1);
    }
    // kind() passes the entry's index straight to PurchaseBusiness, so the order of captions.kinds
    // must follow that enumeration.
    m_kind->addItems(captions.kinds);
    // Added before the names, so that index 0 is the no-condition entry that warehouse() maps to
    // nullopt.
    m_warehouse->addItem(QStringLiteral("所有仓库"));
    // Both reads share one try block. If the warehouse names throw, the handler list is never
    // filled and stays empty, and the dialog still opens after the message.
    try {
        m_warehouse->addItems(Warehouses::names(context.db()));
        SalesmanList::fill(m_handler, context.db());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }

    // Only the accept button is connected here; F5 and F4 are handed to the helper with the two
    // captions.
    const DialogButtons buttons =
        addDialogButtons(this, layout, QStringLiteral("确认(F5)"), captions.leave, Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pick, &QToolButton::clicked, this, &PurchaseFilterDialog::pickSupplier);

    // Enter goes supplier → warehouse → handler → kind → "确认(F5)". The picker button is outside
    // this chain.
    auto *enter = new EnterMovesFocus(this);
    enter->setNext(m_supplier, m_warehouse);
    enter->setNext(m_warehouse, m_handler);
    enter->setNext(m_handler, m_kind);
    enter->setNext(m_kind, buttons.ok);
    centreOnScreen(this);
}

// The picker is modal. Accepting moves on to the warehouse list. Cancelling returns to the field
// with its text selected, so typing replaces it.
void PurchaseFilterDialog::pickSupplier()
{
    SupplierPicker picker(m_context, this);
    picker.placeUnder(m_supplier);
    if (picker.exec() == QDialog::Accepted) {
        m_supplier->setText(picker.chosenName());
        m_warehouse->setFocus(Qt::OtherFocusReason);
    } else {
        m_supplier->setFocus(Qt::OtherFocusReason);
        m_supplier->selectAll();
    }
}

// Trimmed, so a field holding only spaces reads as empty.
QString PurchaseFilterDialog::supplierText() const { return m_supplier->text().trimmed(); }

std::optional<QString> PurchaseFilterDialog::warehouse() const
{
    // Both index 0 ("所有仓库") and -1 (no entry) give nullopt. The handler list differs here: for -1
    // it yields an empty name.
    if (m_warehouse->currentIndex() <= 0)
        return std::nullopt;
    return m_warehouse->currentText();
}

SalesmanChoice PurchaseFilterDialog::handler() const { return SalesmanList::chosen(m_handler); }

PurchaseBusiness PurchaseFilterDialog::kind() const
{
    // qMax turns -1 (no entry) into 0, the same as the first entry.
    return PurchaseBusiness(qMax(0, m_kind->currentIndex()));
}

// Three kind entries, handler caption "经办人：", leave button "取消(F4)".
GoodsPurchaseFilterDialog::GoodsPurchaseFilterDialog(Context &context, QWidget *parent)
    : PurchaseFilterDialog(context,
                           {"Fspcgtjcz", QStringLiteral("经办人："), QStringLiteral("取消(F4)"),
                            {QStringLiteral("所有单据"), QStringLiteral("进货单"), QStringLiteral("退货单")},
                            QSize(274, 230)},
                           parent)
{
}

// Adds "付款单" as a fourth kind, with handler caption "业务员：" and leave button "退出(F4)".
SalesmanPurchaseFilterDialog::SalesmanPurchaseFilterDialog(Context &context, QWidget *parent)
    : PurchaseFilterDialog(context,
                           {"Fywycgtjcz", QStringLiteral("业务员："), QStringLiteral("退出(F4)"),
                            {QStringLiteral("所有单据"), QStringLiteral("进货单"), QStringLiteral("退货单"),
                             QStringLiteral("付款单")},
                            QSize(244, 221)},
                           parent)
{
}

} // namespace lcjxc
