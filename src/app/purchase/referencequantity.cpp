/*
 * Builds the two reference quantity dialogs on one shared base. The base constructor lays the
 * goods texts out in a two-column grid above the quantity field, setGoods fills the value labels
 * in table order, and setList swaps the quantity caption. Both the OK button and Enter in the
 * quantity field call the virtual confirm(), so each subclass decides what accepting means. The
 * add dialog writes through ReferenceLists::add and closes only when that raises no EngineError,
 * while the change dialog only accepts and leaves the write to its opener.
 */
#include "referencequantity.h"

#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/windowparts.h"
#include "app/documents/goodsitemdialog.h"
#include "engine/shell/context.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The goods texts of the group: caption control, caption, value control.
struct GoodsText
{
    const char *captionName;
    const char *caption;
    const char *valueName;
};

// The order of this table fixes the order of m_values, which setGoods fills by index from its own
// text list; reordering one without the other puts texts under the wrong caption.
const GoodsText GoodsTexts[] = {
    {"Label1", "商品编号：", "Label19"}, {"Label5", "商品名称：", "Label6"},  {"Label7", "单    位：", "Label8"},
    {"Label9", "规格型号：", "Label10"}, {"Label11", "颜    色：", "Label12"}, {"Label13", "生产厂商：", "Label14"},
    {"Label15", "商品备注：", "Label16"}, {"Label17", "当前库存：", "Label18"},
};

QString quantityCaption(ReferenceList list)
{
    // Any list other than Purchase gets the return caption.
    return list == ReferenceList::Purchase ? QStringLiteral("参考进货数量：") : QStringLiteral("参考退货数量：");
}

} // namespace

ReferenceQuantityBase::ReferenceQuantityBase(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    auto *group = new QGroupBox(QStringLiteral("商品信息"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(group);
    int index = 0;
    for (const GoodsText &t : GoodsTexts) {
        auto *caption = new QLabel(QString::fromUtf8(t.caption), group);
        caption->setObjectName(QLatin1String(t.captionName));
        auto *value = new QLabel(group);
        value->setObjectName(QLatin1String(t.valueName));
        value->setMinimumWidth(120);
        m_values << value;
        // Entries go two to a row, caption then value: entry 3 lands in row 1, with its caption in
        // column 2 and its value in column 3.
        grid->addWidget(caption, index / 2, (index % 2) * 2);
        grid->addWidget(value, index / 2, (index % 2) * 2 + 1);
        ++index;
    }

    // m_list still holds its default Purchase here, so the purchase caption shows until setList is
    // called.
    m_quantityCaption = new QLabel(quantityCaption(m_list), this);
    m_quantityCaption->setObjectName(QStringLiteral("Label2"));
    m_quantity = new QuantityEdit(this);
    m_quantity->setObjectName(QStringLiteral("Edit1"));
    m_quantity->setDisplayPattern(QStringLiteral(",#"));
    m_quantity->setAllowNegative(false);
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(m_quantityCaption);
    quantityRow->addWidget(m_quantity, 1);
    auto *note = new QLabel(QStringLiteral("（数量只作为一个进货或退货的参考，不修改实际库存。）"), this);
    note->setObjectName(QStringLiteral("Label4"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(quantityRow);
    layout->addWidget(note);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    // The button does not accept by itself; closing is left to the subclass's confirm().
    connect(buttons.ok, &QPushButton::clicked, this, [this] { confirm(); });
    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    enter->setAction(m_quantity, [this] { confirm(); });
}

ReferenceQuantityBase::~ReferenceQuantityBase() = default;

void ReferenceQuantityBase::setGoods(const ItemEntryGoods &goods)
{
    // The trimmed id is the one written by confirm, while the first label below shows goods.id
    // untrimmed.
    m_goodsId = goods.id.trimmed();
    // The stock label joins the plain stock text and the unit with no space between them.
    const QStringList texts{goods.id,     goods.name,  goods.unit,   goods.model,
                            goods.colour, goods.maker, goods.remark, goods.stock.toPlain() + goods.unit};
    // QStringList::value gives an empty string past the end, so any label without a matching text
    // is cleared instead of failing.
    for (int i = 0; i < m_values.size(); ++i)
        m_values.at(i)->setText(texts.value(i));
}

void ReferenceQuantityBase::setList(ReferenceList list)
{
    m_list = list;
    m_quantityCaption->setText(quantityCaption(list));
}

Quantity ReferenceQuantityBase::quantity() const
{
    return m_quantity->value();
}

void ReferenceQuantityBase::setQuantity(Quantity quantity)
{
    m_quantity->setValue(quantity);
}

void ReferenceQuantityBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
    // The focus call waits for the next event-loop pass, after showing has finished; giving
    // m_quantity as the context drops the call if the field is gone by then.
    QTimer::singleShot(0, m_quantity, [this] { m_quantity->setFocus(Qt::OtherFocusReason); });
}

// --- ReferenceQuantityDialog -------------------------------------------------

ReferenceQuantityDialog::ReferenceQuantityDialog(Context &context, QWidget *parent)
    : ReferenceQuantityBase(context, parent)
{
    setObjectName(QStringLiteral("Fsl"));
    // Virtual dispatch from the derived constructor reaches this class's setList, so the window
    // title is set along with the caption.
    setList(ReferenceList::Purchase);
}

void ReferenceQuantityDialog::setList(ReferenceList list)
{
    ReferenceQuantityBase::setList(list);
    setWindowTitle(list == ReferenceList::Purchase ? QStringLiteral("输入参考进货数量") : QStringLiteral("输入参考退货数量"));
}

void ReferenceQuantityDialog::confirm()
{
    const QString question = list() == ReferenceList::Purchase
        ? QStringLiteral("参考进货中已经存在该商品，是否累加数量？")
        : QStringLiteral("参考退货中已经存在该商品，是否累加数量？");
    try {
        // add asks the callback only when the goods is already on the list; question is captured
        // by reference, which holds because add runs within this scope.
        ReferenceLists::add(m_context.db(), goodsId(), quantity(), list(),
                            [this, &question] { return Messages::question(this, question); });
    } catch (const EngineError &e) {
        // On an error the message is shown and the dialog stays open, keeping the entered
        // quantity.
        Messages::info(this, e.message());
        return;
    }
    // Only reached when add returned without an EngineError.
    accept();
}

// --- ReferenceQuantityChangeDialog -------------------------------------------

ReferenceQuantityChangeDialog::ReferenceQuantityChangeDialog(Context &context, QWidget *parent)
    : ReferenceQuantityBase(context, parent)
{
    setObjectName(QStringLiteral("Fxgsl"));
    setWindowTitle(QStringLiteral("修改数量"));
}

void ReferenceQuantityChangeDialog::confirm()
{
    // Nothing is written here; the opener checks for Accepted and then reads quantity().
    accept();
}

} // namespace lcjxc
