/*
 * Builds the advanced filter dialog for one of the three lending query lists. textsOf() picks the
 * object name, title and settled-box caption from the Kind. The constructor lays out a customer
 * field with its search panel, the warehouse and handler lists, the period and the box, and wires
 * F5/F4 and the Enter order. prepare() must succeed before exec(), since it fills the lists and
 * resets the controls. After acceptance, filter() turns the controls into a LendingFilter in which
 * the first entry of each list sets no condition.
 */
#include "lendingfilterdialog.h"

#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "app/documents/documentpartner.h"
#include "engine/errors.h"
#include "engine/shell/context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Per-kind texts: the dialog's object name, its window title and the caption of the settled
// checkbox.
struct KindTexts
{
    const char *objectName;
    QString caption;
    QString settled;
};

// Goods breaks out of the switch to the shared final return, so any value other than Lines and
// Customers gets the goods texts.
KindTexts textsOf(LendingFilterDialog::Kind kind)
{
    switch (kind) {
    case LendingFilterDialog::Kind::Lines:
        return {"Flbgj", QStringLiteral("借货高级查询"), QStringLiteral("显示已还货单据")};
    case LendingFilterDialog::Kind::Customers:
        return {"Fkhgj", QStringLiteral("客户高级查询"), QStringLiteral("显示已还清货的客户")};
    case LendingFilterDialog::Kind::Goods:
        break;
    }
    return {"Fspgj", QStringLiteral("商品高级查询"), QStringLiteral("显示已还清货的商品")};
}

// Creates an empty list; its items are filled in only by prepare().
QComboBox *addList(QWidget *owner, const char *name)
{
    auto *list = new QComboBox(owner);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

} // namespace

LendingFilterDialog::LendingFilterDialog(Context &context, Kind kind, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    const KindTexts texts = textsOf(kind);
    setObjectName(QString::fromLatin1(texts.objectName));
    setWindowTitle(texts.caption);

    // These strings become the object names of the customer caption, field, list button and the
    // panel's grid and buttons.
    const DocumentPartnerNames names{
        .caption = "Label1",
        .field = "Edit1",
        .listButton = "SpeedButton1",
        .panel = {.panel = "Panel1", .list = {.grid = "dxDBGrid1", .take = "Button3", .leave = "Button4"}}};
    m_customer = new DocumentPartner(context, PartnerKind::Customer, names, this);
    PartnerSearchList *list = m_customer->panel()->list();
    // The list's own search box is hidden, so the panel is searched only through the customer
    // field.
    list->hideSearch();
    list->captionKeysForConditions();

    m_warehouse = addList(this, "ComboBox1");
    m_handler = addList(this, "ComboBox2");
    m_from = new DateEdit(this);
    m_from->setObjectName(QStringLiteral("DateTimePicker1"));
    m_to = new DateEdit(this);
    m_to->setObjectName(QStringLiteral("DateTimePicker2"));
    m_settled = new QCheckBox(texts.settled, this);
    m_settled->setObjectName(QStringLiteral("CheckBox1"));
    // Enter in the customer field goes on to the start date.
    m_customer->setNextField(m_from);

    auto *grid = new QGridLayout;
    m_customer->caption()->setText(QStringLiteral("客户名称："));
    grid->addWidget(m_customer->caption(), 0, 0);
    grid->addLayout(m_customer->fieldRow(), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("出货仓库："), this), 1, 0);
    grid->addWidget(m_warehouse, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("经 办 人："), this), 2, 0);
    grid->addWidget(m_handler, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("开始日期："), this), 3, 0);
    grid->addWidget(m_from, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("结束日期："), this), 4, 0);
    grid->addWidget(m_to, 4, 1);
    grid->addWidget(m_settled, 5, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("退出(F4)"));
    connect(buttons.ok, &QPushButton::clicked, this, &LendingFilterDialog::apply);
    // F5 and F4 act on the customer panel while it is shown.
    m_customer->addKeys(this, {{Qt::Key_F5, [this] { apply(); }}, {Qt::Key_F4, [this] { reject(); }}});

    auto *enter = new EnterMovesFocus(this);
    // The partner sets its own Enter behaviour on the shared EnterMovesFocus; the chain continues
    // from the start date.
    m_customer->keepEnter(enter);
    enter->setNext(m_from, m_to);
    enter->setNext(m_to, m_warehouse);
    enter->setNext(m_warehouse, m_handler);
    // Enter on the last field, the handler, accepts the dialog, just like F5 and the OK button.
    enter->setAction(m_handler, [this] { apply(); });

    resize(420, 300);
    centreOnScreen(this);
}

// Both lists are cleared before they are filled, so calling prepare() again does not duplicate
// entries. Index 0 of each list is the catch-all entry. If reading a list throws, the message is
// shown and false is returned before the selections, dates and box are reset, so the caller must
// not exec() the dialog.
bool LendingFilterDialog::prepare(const QDate &from, const QDate &to)
{
    try {
        m_warehouse->clear();
        m_warehouse->addItem(QStringLiteral("所有仓库"));
        m_warehouse->addItems(LendingQuery::warehouseNames(m_context.db()));
        m_handler->clear();
        m_handler->addItem(QStringLiteral("所有员工"));
        m_handler->addItems(LendingQuery::handlerNames(m_context.db()));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return false;
    }
    m_warehouse->setCurrentIndex(0);
    m_handler->setCurrentIndex(0);
    m_from->setDate(from);
    m_to->setDate(to);
    m_settled->setChecked(false);
    return true;
}

// The customer part is trimmed, and an empty part is passed on as it is. For example, warehouse
// index 0 ("所有仓库") leaves f.warehouse at its default, while index 2 sets it to the trimmed name at
// that index.
LendingFilter LendingFilterDialog::filter() const
{
    LendingFilter f;
    f.period = {m_from->date(), m_to->date()};
    f.customerPart = m_customer->field()->text().trimmed();
    // The first entries put no condition.
    if (m_warehouse->currentIndex() > 0)
        f.warehouse = m_warehouse->currentText().trimmed();
    if (m_handler->currentIndex() > 0)
        f.handler = m_handler->currentText().trimmed();
    f.showSettled = m_settled->isChecked();
    return f;
}

// Returned untrimmed, unlike customerPart in filter(), because it is shown back in the query
// window's field exactly as typed.
QString LendingFilterDialog::customerText() const { return m_customer->field()->text(); }

// Accepting only closes the dialog; the caller reads filter() afterwards.
void LendingFilterDialog::apply() { accept(); }

} // namespace lcjxc
