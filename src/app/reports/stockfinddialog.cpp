/*
 * A 查找 dialog that collects a supplier, a stock comparison with a quantity, and a warehouse into a
 * StockList::Find. prepare() refills the warehouse list and resets the fields before each showing.
 * confirm() checks the input, stores the result in m_find and m_supplierName, and accepts the
 * dialog. The warehouse combo and m_warehouseIds are filled side by side, so an index in one names
 * the same warehouse in the other.
 */
#include "stockfinddialog.h"

#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "app/documents/documentpartner.h"
#include "app/documents/partnersearchlist.h"
#include "engine/accounts/partners.h"
#include "engine/masterdata/warehouses.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace lcjxc {

StockFindDialog::StockFindDialog(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fkccx"));
    setWindowTitle(QStringLiteral("查找"));

    const DocumentPartnerNames names{
        .caption = "Label2",
        .field = "Edit2",
        .listButton = "SpeedButton13",
        .panel = {.panel = "Panel1", .list = {.grid = "dxDBGrid1", .take = "Button3", .leave = "Button4"}}};
    m_supplier = new DocumentPartner(context, PartnerKind::Supplier, names, this);
    PartnerSearchList *list = m_supplier->panel()->list();
    // The supplier list panel is shown without its search box.
    list->hideSearch();
    list->captionKeysForConditions();

    m_comparison = new QComboBox(this);
    m_comparison->setObjectName(QStringLiteral("ComboBox1"));
    m_comparison->addItems({QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")});
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Edit1"));
    // Only digits, ".", "+" and "-" can be typed; text such as "1-2" gets past this check and is
    // rejected later by Money::parse in confirm().
    m_number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.+\\-]*")), m_number));
    // A field left empty becomes "0", so the later parse never sees an empty string.
    connect(m_number, &QLineEdit::editingFinished, this, [this] {
        if (m_number->text().isEmpty())
            m_number->setText(QStringLiteral("0"));
    });
    m_warehouse = new QComboBox(this);
    m_warehouse->setObjectName(QStringLiteral("ComboBox2"));
    // Enter in the supplier field moves on to the comparison.
    m_supplier->setNextField(m_comparison);

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("查询此供货商所供商品的库存情况:"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(heading);
    auto *grid = new QGridLayout;
    m_supplier->caption()->setText(QStringLiteral("供货商："));
    grid->addWidget(m_supplier->caption(), 0, 0);
    grid->addLayout(m_supplier->fieldRow(), 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("库存量："), this), 1, 0);
    grid->addWidget(m_comparison, 1, 1);
    grid->addWidget(m_number, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("所在仓库："), this), 2, 0);
    grid->addWidget(m_warehouse, 2, 1, 1, 2);
    layout->addLayout(grid);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("退出(F4)"));
    connect(buttons.ok, &QPushButton::clicked, this, &StockFindDialog::confirm);
    // F5 and F4 act on the supplier panel while it is shown.
    m_supplier->addKeys(this, {{Qt::Key_F5, [this] { confirm(); }}, {Qt::Key_F4, [this] { reject(); }}});

    auto *enter = new EnterMovesFocus(this);
    // The supplier part keeps its own Enter handling within this chain; Enter on the warehouse
    // combo confirms the dialog.
    m_supplier->keepEnter(enter);
    enter->setNext(m_comparison, m_number);
    enter->setNext(m_number, m_warehouse);
    enter->setAction(m_warehouse, [this] { confirm(); });

    resize(269, 217);
    centreOnScreen(this);
}

QLineEdit *StockFindDialog::supplierField() const { return m_supplier->field(); }

void StockFindDialog::prepare()
{
    // Both lists are cleared together to keep their indices aligned.
    m_warehouse->clear();
    m_warehouseIds.clear();
    m_warehouse->addItem(QStringLiteral("所有仓库"));
    // The 0 only holds index 0 in place; confirm() never reads it, because it uses ids only for
    // indices above 0.
    m_warehouseIds.append(0);
    for (const Warehouse &w : Warehouses::all(m_context.db())) {
        m_warehouse->addItem(w.ckmc);
        m_warehouseIds.append(w.id);
    }
    m_warehouse->setCurrentIndex(0);
    // No comparison is chosen at the start, so by default there is no stock-quantity condition.
    m_comparison->setCurrentIndex(-1);
    m_number->setText(QStringLiteral("0"));
}

QString StockFindDialog::warehouseName() const { return m_warehouse->currentText(); }

void StockFindDialog::confirm()
{
    StockList::Find find;
    find.comparison = StockList::comparisonOf(m_comparison->currentText());
    // The quantity is parsed only when a comparison is chosen, so bad text is ignored when there
    // is no comparison.
    if (find.comparison) {
        const std::optional<Money> number = Money::parse(m_number->text().trimmed());
        if (!number) {
            Messages::info(this, QStringLiteral("库存量必须为数字！"));
            m_number->setFocus(Qt::OtherFocusReason);
            m_number->selectAll();
            return;
        }
        find.quantity = *number;
    }
    const QString supplier = m_supplier->field()->text().trimmed();
    if (!supplier.isEmpty()) {
        // The panel's id is used only while the field still reads that supplier's name; for
        // example, taking a supplier and then editing the text leads to a lookup by name.
        if (m_supplier->id() != 0 && m_supplier->name().trimmed() == supplier) {
            find.supplierId = m_supplier->id();
        } else {
            // A name typed rather than taken from the panel names the
            // supplier it matches exactly.
            std::optional<PartnerRow> row;
            // runOrTell reports a database failure, and the dialog then stays open.
            if (!runOrTell(this, [&] { row = Partners(m_context.db(), PartnerKind::Supplier).findByName(supplier); }))
                return;
            if (!row) {
                Messages::info(this, QStringLiteral("供货商名称不正确，请重新输入！"));
                m_supplier->field()->setFocus(Qt::OtherFocusReason);
                return;
            }
            find.supplierId = row->id;
        }
    }
    const int w = m_warehouse->currentIndex();
    if (w > 0)
        find.warehouseId = m_warehouseIds.value(w);
    // m_find changes only after every check passes, so an early return leaves the previous result
    // in place; the supplier name may be empty.
    m_find = find;
    m_supplierName = supplier;
    accept();
}

} // namespace lcjxc
