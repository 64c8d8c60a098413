/*
 * A modal entry of one document line for one goods. It shows the goods' texts, a price, an
 * optional discount rate with the discounted price and line total recomputed as fields change, an
 * optional remark, a quantity, and the goods' past lines with the document's partner, from which a
 * price and quantity can be taken. applyLayout() chooses the captions, the visible fields and the
 * history columns for a line kind; an opener then sets the goods, price, hints and history before
 * exec(). confirm() reads the quantity, checks the money range and the stock check set by
 * setStockCheck, then accepts. Leaving the price or rate at a price under the purchase price asks
 * first, and a "no" holds off confirm for that event round through m_leaveRefused.
 */
#include "goodsitemdialog.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/numberformat.h"
#include "app/common/querymodel.h"
#include "app/common/shortcuts.h"
#include "app/documents/documentchoicedialog.h"
#include "engine/masterdata/goods.h"
#include "engine/shell/context.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Each label gets an object name; the caller keeps the pointer only for the labels it updates
// later.
QLabel *label(QWidget *parent, const char *name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// The history's columns as each layout shows them.
struct HistoryColumns
{
    // The history rows are stored under these field names by setHistory, and the grid columns read
    // the same names, so both always agree for a layout.
    QString dateField;
    QString dateCaption;
    QString numberField;
    QString priceCaption;
    QString title;
    // Whether the grid gets the tooltip saying that positive quantities are sales and negative
    // quantities are returns.
    bool hint;
};

HistoryColumns historyColumnsOf(GoodsItemDialog::Layout layout)
{
    // Purchase layouts read the date and number from the purchase fields, and the sale layout from
    // the sale fields; any layout not named here uses the sale fields with the hint.
    switch (layout) {
    case GoodsItemDialog::Layout::PurchaseLine:
        return {QStringLiteral("jhrq"), QStringLiteral("供货日期"), QStringLiteral("jhid"), QStringLiteral("采购单价"),
                QStringLiteral("进货该商品记录"), false};
    case GoodsItemDialog::Layout::PurchaseReturnLine:
        return {QStringLiteral("jhrq"), QStringLiteral("开单日期"), QStringLiteral("jhid"), QStringLiteral("单价"),
                QStringLiteral("货供商供货记录"), true};
    case GoodsItemDialog::Layout::SaleLine:
        return {QStringLiteral("xsrq"), QStringLiteral("消费日期"), QStringLiteral("xsid"), QStringLiteral("销售单价"),
                QStringLiteral("客户消费该商品记录"), false};
    default:
        return {QStringLiteral("xsrq"), QStringLiteral("消费日期"), QStringLiteral("xsid"), QStringLiteral("销售单价"),
                QStringLiteral("客户消费该商品记录"), true};
    }
}

// The quantity field takes digits, the point, the signs, "%" and "'".
bool quantityKeyAllowed(const QString &text)
{
    for (const QChar c : text) {
        // Only ASCII digits pass, because the code-point bound refuses digits of other scripts
        // that isDigit accepts: "5" passes, "a" is refused, and a full-width "５" is refused
        // because its code is above '9'.
        if (!(c.isDigit() && c.unicode() <= u'9') && c != u'.' && c != u'+' && c != u'-' && c != u'%' && c != u'\'')
            return false;
    }
    return true;
}

} // namespace

ItemEntryGoods ItemEntryGoods::from(const GoodsRecord &g)
{
    // The values are listed in the order fromRow fills them: id, name, unit, model, colour, maker,
    // remark, stock.
    return {g.id, g.spmc, g.dw, g.ggxh, g.ys, g.sccs, g.bz, g.kc};
}

// The caller names the id column because the lists differ there; the other columns are read under
// fixed names, and the stock is read as money.
ItemEntryGoods ItemEntryGoods::fromRow(const QueryModel &model, int row, const QString &idField)
{
    ItemEntryGoods g;
    g.id = model.text(row, idField);
    g.name = model.text(row, QStringLiteral("spmc"));
    g.unit = model.text(row, QStringLiteral("dw"));
    g.model = model.text(row, QStringLiteral("ggxh"));
    g.colour = model.text(row, QStringLiteral("ys"));
    g.maker = model.text(row, QStringLiteral("sccs"));
    g.remark = model.text(row, QStringLiteral("bz"));
    g.stock = model.money(row, QStringLiteral("kc"));
    return g;
}

GoodsItemDialog::GoodsItemDialog(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFzjspxx"));
    buildWindow();
    // The window starts in the purchase layout, and an opener applies its own layout afterward.
    applyLayout(Layout::PurchaseLine);
    // applyLayout has just set the purchase suffix; this turns the title back to the bare caption
    // until an opener applies a layout.
    setCaptionSuffix({});
}

GoodsItemDialog::~GoodsItemDialog() = default;

void GoodsItemDialog::buildWindow()
{
    m_entryGroup = new QGroupBox(this);
    m_entryGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(m_entryGroup);

    // Goods texts: every opener overwrites these placeholders.
    grid->addWidget(label(m_entryGroup, "Label5", QStringLiteral("商品名称：")), 0, 0);
    grid->addWidget(m_name = label(m_entryGroup, "Label6", QStringLiteral("商品名称")), 0, 1, 1, 2);
    grid->addWidget(label(m_entryGroup, "Label1", QStringLiteral("商品编号：")), 0, 3);
    grid->addWidget(m_goodsIdLabel = label(m_entryGroup, "Label19", QStringLiteral("商品编号")), 0, 4, 1, 2);
    grid->addWidget(label(m_entryGroup, "Label7", QStringLiteral("单    位：")), 1, 0);
    grid->addWidget(m_unitLabel = label(m_entryGroup, "Label8", QStringLiteral("单位")), 1, 1, 1, 2);
    grid->addWidget(label(m_entryGroup, "Label9", QStringLiteral("规格型号：")), 1, 3);
    grid->addWidget(m_model = label(m_entryGroup, "Label10", QStringLiteral("规格型号")), 1, 4, 1, 2);
    grid->addWidget(label(m_entryGroup, "Label11", QStringLiteral("颜    色：")), 2, 0);
    grid->addWidget(m_colour = label(m_entryGroup, "Label12", QStringLiteral("颜色")), 2, 1, 1, 2);
    grid->addWidget(label(m_entryGroup, "Label13", QStringLiteral("生产厂商：")), 2, 3);
    grid->addWidget(m_maker = label(m_entryGroup, "Label14", QStringLiteral("生产厂商")), 2, 4, 1, 2);
    grid->addWidget(label(m_entryGroup, "Label15", QStringLiteral("商品备注：")), 3, 0);
    grid->addWidget(m_goodsRemark = label(m_entryGroup, "Label16", QStringLiteral("备注")), 3, 1, 1, 2);
    grid->addWidget(label(m_entryGroup, "Label17", QStringLiteral("当前库存：")), 3, 3);
    grid->addWidget(m_stock = label(m_entryGroup, "Label18", QStringLiteral("100盒")), 3, 4, 1, 2);

    // Price with its hint.
    m_priceCaption = label(m_entryGroup, "Label2", QStringLiteral("商品单价："));
    m_price = new MoneyEdit(m_entryGroup);
    m_price->setObjectName(QStringLiteral("dxCurrencyEdit1"));
    m_price->setDisplayPattern(NumberPattern::Currency);
    m_priceUnit = label(m_entryGroup, "Label21", QStringLiteral("元"));
    m_hintCaption = label(m_entryGroup, "Label22");
    m_hintValue = label(m_entryGroup, "Label23");
    m_hintValue->setStyleSheet(QStringLiteral("color: red;"));
    m_hintCaption->hide();
    m_hintValue->hide();
    auto *spare = label(m_entryGroup, "Label24");
    spare->hide();
    grid->addWidget(m_priceCaption, 4, 0);
    grid->addWidget(m_price, 4, 1);
    grid->addWidget(m_priceUnit, 4, 2);
    grid->addWidget(m_hintCaption, 4, 3);
    grid->addWidget(m_hintValue, 4, 4, 1, 2);

    // Discount rate with the discounted price and the line total.
    m_rateCaption = label(m_entryGroup, "Label25", QStringLiteral("打折率："));
    m_rate = new MoneyEdit(m_entryGroup);
    m_rate->setObjectName(QStringLiteral("dxCurrencyEdit2"));
    m_rate->setFocusPolicy(Qt::ClickFocus); // reached by click or from the price, not by Tab
    m_rate->setValue(1);
    m_rateHint = label(m_entryGroup, "Label30", QStringLiteral("1为不打折,0.8为打八折!"));
    m_rateHint->setStyleSheet(QStringLiteral("color: red;"));
    m_rateHint->hide();
    grid->addWidget(m_rateCaption, 5, 0);
    grid->addWidget(m_rate, 5, 1);
    grid->addWidget(m_rateHint, 5, 3, 1, 3);
    auto *discountedCaption = label(m_entryGroup, "Label26", QStringLiteral("折后单价："));
    // The discounted price and the total are read-only labels, written by recalculate() and
    // recalculateTotal().
    m_discounted = label(m_entryGroup, "dxCurrencyEdit3", QStringLiteral("10000.00"));
    auto *discountedUnit = label(m_entryGroup, "Label27", QStringLiteral("元"));
    auto *totalCaption = label(m_entryGroup, "Label28", QStringLiteral("总计："));
    m_total = label(m_entryGroup, "dxCurrencyEdit4", QStringLiteral("10000.00"));
    auto *totalUnit = label(m_entryGroup, "Label29", QStringLiteral("元"));
    grid->addWidget(discountedCaption, 6, 0);
    grid->addWidget(m_discounted, 6, 1);
    grid->addWidget(discountedUnit, 6, 2);
    grid->addWidget(totalCaption, 6, 3);
    grid->addWidget(m_total, 6, 4);
    grid->addWidget(totalUnit, 6, 5);
    // m_rateRow lists every control that setRateShown shows or hides together; the hint is kept
    // apart because it appears when the rate takes the focus.
    m_rateRow = {m_rateCaption, m_rate, discountedCaption, m_discounted, discountedUnit, totalCaption, m_total, totalUnit};

    // Line remark (loss and surplus) and the quantity.
    m_remarkCaption = label(m_entryGroup, "Label20", QStringLiteral("备注："));
    m_remark = new QLineEdit(m_entryGroup);
    m_remark->setObjectName(QStringLiteral("Edit1"));
    m_remark->setMaxLength(200);
    grid->addWidget(m_remarkCaption, 7, 0);
    grid->addWidget(m_remark, 7, 1, 1, 5);
    m_quantityCaption = label(m_entryGroup, "Label3", QStringLiteral("数    量："));
    m_quantity = new QLineEdit(m_entryGroup);
    m_quantity->setObjectName(QStringLiteral("Edit2"));
    // The filter drops keys the quantity may not take, as described at eventFilter.
    m_quantity->installEventFilter(this);
    grid->addWidget(m_quantityCaption, 8, 0);
    grid->addWidget(m_quantity, 8, 1);
    grid->setColumnStretch(4, 1);

    m_ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_leave = new QPushButton(QStringLiteral("退出(F4)"), this);
    m_leave->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {m_ok, m_leave}) {
        // With no default button, Enter in a field follows the EnterMovesFocus routes instead of
        // pressing "确定(F5)".
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // History of this goods with the document's partner.
    m_historyGroup = new QGroupBox(QStringLiteral("客户消费该商品记录"), this);
    m_historyGroup->setObjectName(QStringLiteral("GroupBox2"));
    m_historyGrid = new DataGrid(m_historyGroup);
    m_historyGrid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_historyModel = new QueryModel(this);
    m_historyMenu = new QMenu(this);
    m_historyMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *take = m_historyMenu->addAction(QStringLiteral("确定"));
    take->setObjectName(QStringLiteral("N1"));
    QAction *find = m_historyMenu->addAction(QStringLiteral("查询"));
    find->setObjectName(QStringLiteral("N2"));
    m_historyGrid->setContextMenu(m_historyMenu);
    auto *historyLayout = new QVBoxLayout(m_historyGroup);
    historyLayout->addWidget(m_historyGrid);
    // The history stays hidden until setHistory fills it, and historyRowCount reports 0 in the
    // meantime.
    m_historyGroup->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_leave);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_entryGroup);
    layout->addLayout(buttons);
    layout->addWidget(m_historyGroup, 1);

    // The rate has click focus only, so Tab goes from the price to the remark (skipped while
    // hidden), then the quantity and the buttons.
    setTabOrder(m_price, m_remark);
    setTabOrder(m_remark, m_quantity);
    setTabOrder(m_quantity, m_ok);
    setTabOrder(m_ok, m_leave);

    connect(m_ok, &QPushButton::clicked, this, &GoodsItemDialog::confirm);
    connect(m_leave, &QPushButton::clicked, this, &QDialog::reject);
    addShortcut(this, Qt::Key_F5, m_ok);
    addShortcut(this, Qt::Key_F4, m_leave);
    connect(take, &QAction::triggered, this, &GoodsItemDialog::takeHistoryRow);
    connect(find, &QAction::triggered, this, &GoodsItemDialog::findHistoryDocument);
    // A negative row is ignored.
    connect(m_historyGrid, &DataGrid::doubleClicked, this, [this](int row) {
        if (row >= 0)
            takeHistory(row);
    });

    // A change of the price or the rate recomputes the discounted price and the total; a change of
    // the quantity recomputes only the total.
    connect(m_price, &NumberEdit::valueChanged, this, [this] { recalculate(); });
    connect(m_rate, &NumberEdit::valueChanged, this, [this] { recalculate(); });
    connect(m_quantity, &QLineEdit::textChanged, this, [this] { recalculateTotal(); });
    m_price->installEventFilter(this);
    m_rate->installEventFilter(this);

    m_enter = new EnterMovesFocus(this);
    m_enter->setOnlyListed(true);
    updateEnterRoutes();
}

void GoodsItemDialog::updateEnterRoutes()
{
    // Price → next field in tab order (the remark where shown, else the
    // quantity); rate → quantity; quantity → remark where shown, else
    // confirm; remark → confirm.
    m_enter->setAction(m_price, [this] {
        // remarkShown is read when Enter is pressed, not when the route is set, so the routes
        // follow setRemarkVisible without being set again.
        if (remarkShown())
            m_remark->setFocus(Qt::TabFocusReason);
        else
            m_quantity->setFocus(Qt::TabFocusReason);
    });
    m_enter->setAction(m_rate, [this] { m_quantity->setFocus(Qt::TabFocusReason); });
    m_enter->setAction(m_quantity, [this] {
        if (remarkShown())
            m_remark->setFocus(Qt::TabFocusReason);
        else
            confirm();
    });
    m_enter->setAction(m_remark, [this] { confirm(); });
}

void GoodsItemDialog::applyLayout(Layout layout)
{
    // Each layout starts from the same base: the price shown and editable, the rate row and the
    // remark hidden. Applying a second layout therefore leaves nothing of the first.
    m_layout = layout;
    setPriceVisible(true);
    setPriceReadOnly(false);
    setRateShown(false);
    setRemarkVisible(false);
    switch (layout) {
    case Layout::PurchaseLine:
        setCaptionSuffix(QStringLiteral("（采购进货）"));
        setPriceCaption(QStringLiteral("参考进价："));
        break;
    case Layout::PurchaseReturnLine:
        setCaptionSuffix(QStringLiteral("（采购退货）"));
        setPriceCaption(QStringLiteral("退货单价："));
        break;
    case Layout::SaleLine:
        setCaptionSuffix(QStringLiteral("（商品销售）"));
        setPriceCaption(QStringLiteral("参考售价："));
        // Only the sale line shows the discount rate, and it is reset to 1, meaning no discount.
        setRateShown(true);
        setRate(1);
        break;
    case Layout::CustomerReturnLine:
        setCaptionSuffix(QStringLiteral("（销售退货）"));
        setPriceCaption(QStringLiteral("退货单价："));
        break;
    case Layout::LendingLine:
        setCaptionSuffix(QStringLiteral("（商品借货）"));
        setPriceCaption(QStringLiteral("参考售价："));
        // Lending and stock-move lines hide the price, so showEvent puts the first focus on the
        // quantity.
        setPriceVisible(false);
        break;
    case Layout::SplitBundleLine:
        setCaptionSuffix(QStringLiteral("（商品拆分）"));
        setPriceCaption(QStringLiteral("拆分单价："));
        break;
    case Layout::StockMoveLine:
        setCaptionSuffix(QStringLiteral("（库存调拨）"));
        setPriceCaption(QStringLiteral("商品单价："));
        setPriceVisible(false);
        break;
    }
    const HistoryColumns h = historyColumnsOf(layout);
    m_historyGroup->setTitle(h.title);
    // The columns use the layout's history field names, the same names setHistory gives its rows.
    m_historyGrid->setColumns({
        GridColumn(h.dateField, h.dateCaption, 90),
        GridColumn(h.numberField, QStringLiteral("单据号"), 130),
        GridColumn(QStringLiteral("dj"), h.priceCaption, 90).currency(),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 70).quantity().sum(),
        GridColumn(QStringLiteral("zhje"), QStringLiteral("总金额"), 100).currency(),
    });
    // The tooltip is cleared for layouts without the hint, so one kept from an earlier layout does
    // not stay.
    m_historyGrid->setToolTip(h.hint ? QStringLiteral("正数为消费数量,负数为退货数量") : QString());
}

void GoodsItemDialog::setCaptionSuffix(const QString &suffix)
{
    setWindowTitle(QStringLiteral("商品信息") + suffix);
}

void GoodsItemDialog::setGoods(const ItemEntryGoods &goods)
{
    // The trimmed id is the one the purchase-price reads and the stock check use.
    m_goodsId = goods.id.trimmed();
    m_unit = goods.unit;
    m_name->setText(goods.name);
    m_unitLabel->setText(goods.unit);
    m_model->setText(goods.model);
    m_colour->setText(goods.colour);
    m_maker->setText(goods.maker);
    m_goodsRemark->setText(goods.remark);
    // The stock is shown as a plain number followed by the unit: stock 100 with unit "盒" shows
    // "100盒".
    m_stock->setText(formatNumber(goods.stock, NumberPattern::Plain) + goods.unit);
    m_goodsIdLabel->setText(m_goodsId);
}

void GoodsItemDialog::setPrice(Money price) { m_price->setValue(price); }

void GoodsItemDialog::setPriceCaption(const QString &caption) { m_priceCaption->setText(caption); }

void GoodsItemDialog::setPriceVisible(bool visible)
{
    m_priceCaption->setVisible(visible);
    m_price->setVisible(visible);
    m_priceUnit->setVisible(visible);
}

void GoodsItemDialog::setPriceReadOnly(bool readOnly) { m_price->setReadOnly(readOnly); }

void GoodsItemDialog::setPriceHint(const QString &caption, const QString &value)
{
    m_hintCaption->setText(caption);
    m_hintValue->setText(value);
    // Both hint labels show when either text is non-empty, so setPriceHint({}, {}) hides the hint.
    m_hintCaption->setVisible(!caption.isEmpty() || !value.isEmpty());
    m_hintValue->setVisible(!caption.isEmpty() || !value.isEmpty());
}

void GoodsItemDialog::setQuantityText(const QString &text) { m_quantity->setText(text); }

void GoodsItemDialog::setRate(Money rate)
{
    m_rate->setValue(rate);
    recalculate();
}

void GoodsItemDialog::setRateShown(bool shown)
{
    for (QWidget *w : m_rateRow)
        w->setVisible(shown);
    // The hint is only hidden here, never shown, since it follows the rate's focus.
    if (!shown)
        m_rateHint->hide();
    // recalculate() returns at once when the row is hidden, so this only refreshes the values when
    // the row is shown.
    recalculate();
}

// isHidden rather than isVisible, so the answer is right before the dialog itself is shown.
bool GoodsItemDialog::rateShown() const { return !m_rate->isHidden(); }

void GoodsItemDialog::setRemarkVisible(bool visible)
{
    m_remarkCaption->setVisible(visible);
    m_remark->setVisible(visible);
}

bool GoodsItemDialog::remarkShown() const { return !m_remark->isHidden(); }

void GoodsItemDialog::setRemark(const QString &remark) { m_remark->setText(remark); }

// The check stays set until a confirm passes it; confirm then resets it to None.
void GoodsItemDialog::setStockCheck(ItemEntry::StockCheck check) { m_stockCheck = check; }

void GoodsItemDialog::setHistory(const QList<ItemHistoryRow> &rows, const QString &title)
{
    const HistoryColumns h = historyColumnsOf(m_layout);
    QList<QVariantList> data;
    data.reserve(rows.size());
    for (const ItemHistoryRow &r : rows)
        data << QVariantList{r.id, r.date, r.number, r.price.toDouble(), r.quantity.toDouble(), r.amount.toDouble()};
    m_historyModel->setRows({QStringLiteral("id"), h.dateField, h.numberField, QStringLiteral("dj"),
                             QStringLiteral("sl"), QStringLiteral("zhje")},
                            data);
    m_historyGrid->setModel(m_historyModel);
    // Column 0 holds the id, so the rows are shown with the largest id first.
    m_historyGrid->sortBy(0, Qt::DescendingOrder);
    // The window grows so that every history column shows without scrolling.
    QTableView *view = m_historyGrid->view();
    // Example: with a frame of 1, a scroll bar of 17, no vertical header and the columns of
    // applyLayout (90+130+90+70+100), the minimum width is 2+17+480 = 499 pixels.
    int width = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    if (view->verticalHeader()->isVisible())
        width += view->verticalHeader()->sizeHint().width();
    for (int c = 0; c < m_historyGrid->columnCount(); ++c)
        width += m_historyGrid->columnWidth(c);
    m_historyGrid->setMinimumWidth(width);
    // An empty title keeps the title that the layout set.
    if (!title.isEmpty())
        m_historyGroup->setTitle(title);
    m_historyGroup->show();
}

int GoodsItemDialog::historyRowCount() const
{
    // A hidden history counts as empty, whatever the grid still holds.
    return m_historyGroup->isHidden() ? 0 : m_historyGrid->rowCount();
}

Money GoodsItemDialog::price() const { return m_price->value(); }

QString GoodsItemDialog::quantityText() const { return m_quantity->text(); }

Quantity GoodsItemDialog::quantity() const { return ItemEntry::readQuantity(m_quantity->text()).value; }

Money GoodsItemDialog::rate() const { return m_rate->value(); }

Money GoodsItemDialog::discountedPrice() const { return m_price->value() * m_rate->value(); }

// The rate is part of the product whether the rate row is shown or not; the rate edit starts at 1.
Money GoodsItemDialog::lineTotal() const { return quantity() * m_rate->value() * m_price->value(); }

QString GoodsItemDialog::remark() const { return m_remark->text(); }

void GoodsItemDialog::recalculate()
{
    // With the rate row hidden, the discounted price and the total are not kept up to date.
    if (!rateShown())
        return;
    // A product beyond the money type leaves the shown discounted price as it was.
    if (const auto discounted = Money::checkedProduct(m_price->value(), m_rate->value()))
        m_discounted->setText(formatNumber(*discounted, NumberPattern::TwoDecimals));
    recalculateTotal();
}

void GoodsItemDialog::recalculateTotal()
{
    // An empty quantity leaves the total as it was.
    if (!rateShown() || m_quantity->text().isEmpty())
        return;
    // While the quantity is not a number the total keeps its last value.
    const ItemEntry::QuantityReading q = ItemEntry::readQuantity(m_quantity->text());
    if (q.problem == ItemEntry::QuantityProblem::NotNumber || q.problem == ItemEntry::QuantityProblem::Empty)
        return;
    // A product beyond the money type is refused at confirm.
    const auto rated = Money::checkedProduct(q.value, m_rate->value());
    // Example: quantity 3, rate 0.8 and price 12.50 give 2.4, then 30.00 is shown; an overflow at
    // either step leaves the old total.
    const auto total = rated ? Money::checkedProduct(*rated, m_price->value()) : std::nullopt;
    if (total)
        m_total->setText(formatNumber(*total, NumberPattern::TwoDecimals));
}

void GoodsItemDialog::focusQuantity()
{
    m_quantity->setFocus(Qt::OtherFocusReason);
    // Selecting the text lets the next typed value replace the refused one.
    m_quantity->selectAll();
}

void GoodsItemDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The price when it is shown and enabled (also read-only), else the
    // quantity.
    if (!m_price->isHidden() && m_price->isEnabled())
        m_price->setFocus(Qt::OtherFocusReason);
    else
        m_quantity->setFocus(Qt::OtherFocusReason);
}

bool GoodsItemDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_quantity && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Only printable keys without Ctrl or Alt are checked, so Backspace, arrows and shortcuts
        // such as copy and paste still reach the edit.
        const bool printable = !text.isEmpty() && text.at(0).isPrint()
                               && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Example: typing "7" or "%" passes, while typing "x" is dropped before the edit sees it.
        if (printable && !quantityKeyAllowed(text))
            return true; // swallowed
        return false;
    }
    if (watched == m_rate && event->type() == QEvent::FocusIn) {
        // The rate hint appears as the rate takes the focus; it goes again on setRateShown(false)
        // or on a discount accepted below cost.
        m_rateHint->show();
        return false;
    }
    if ((watched == m_price || watched == m_rate) && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the dialog, a box of its own, or "退出" run no check.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !isVisible()
            || QApplication::focusWidget() == m_leave || !rateShown() || m_checking)
            return false;
        if (watched == m_price)
            checkPriceOnLeave();
        else
            checkRateOnLeave();
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void GoodsItemDialog::checkPriceOnLeave()
{
    std::optional<Money> purchase;
    try {
        // No purchase price means there is nothing to compare with, and leaving goes on.
        purchase = ItemEntry::purchasePrice(m_context.db(), m_goodsId);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    // Example: with purchase 8.00, a price of 7.50 asks; a price of 8.00 does not, because equal
    // is allowed.
    if (!purchase || !(m_price->value() < *purchase))
        return;
    // m_checking stays set while the question is open, so the focus change the box causes runs no
    // second check.
    m_checking = true;
    const bool goOn = Messages::question(this, QStringLiteral("售价小于进价,继续销售吗?"));
    m_checking = false;
    if (!goOn) {
        // On "no", the focus goes back to the price, and a confirm click already under way is held
        // off.
        m_price->setFocus(Qt::OtherFocusReason);
        leaveRefused();
    }
}

void GoodsItemDialog::checkRateOnLeave()
{
    std::optional<Money> purchase;
    try {
        purchase = ItemEntry::purchasePrice(m_context.db(), m_goodsId);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    // The discounted price as shown.
    const auto discounted = Money::checkedProduct(m_price->value(), m_rate->value());
    // Rounding to two places compares the price the operator sees: 9.99 × 0.8 = 7.992 shows as
    // 7.99, so a purchase price of 7.99 does not ask.
    if (!purchase || !discounted || !(discounted->rounded(2) < *purchase))
        return;
    m_checking = true;
    const bool goOn = Messages::question(this, QStringLiteral("打折后售价小于进价,继续销售吗?"));
    m_checking = false;
    if (goOn) {
        // Once the discount is accepted, the hint goes, so it does not stay over the accepted
        // rate.
        m_rateHint->hide();
    } else {
        m_rate->setFocus(Qt::OtherFocusReason);
        m_rate->selectAll();
        leaveRefused();
    }
}

void GoodsItemDialog::leaveRefused()
{
    // A mouse click on "确定(F5)" first takes the focus from the price or
    // the rate, which asks; the click itself arrives after the answer. The
    // refusal holds until the events of that click are through.
    m_leaveRefused = true;
    QTimer::singleShot(0, this, [this] { m_leaveRefused = false; });
}

void GoodsItemDialog::confirm()
{
    // A refusal from a leave check in the same event round swallows this confirm, so the click
    // that triggered the question accepts nothing.
    if (m_leaveRefused)
        return;
    const ItemEntry::QuantityReading q = ItemEntry::readQuantity(m_quantity->text());
    // Zero and a non-number are refused with a message, and an empty quantity becomes 1; only None
    // goes on to the range and stock checks.
    switch (q.problem) {
    case ItemEntry::QuantityProblem::Zero:
        Messages::info(this, QStringLiteral("数量不能为0！"));
        focusQuantity();
        return;
    case ItemEntry::QuantityProblem::NotNumber:
        Messages::info(this, QStringLiteral("数量格式不正确！"));
        m_quantity->setFocus(Qt::OtherFocusReason);
        return;
    case ItemEntry::QuantityProblem::Empty:
        // An empty quantity becomes 1; the next confirm accepts it.
        m_quantity->setText(QStringLiteral("1"));
        m_quantity->setFocus(Qt::OtherFocusReason);
        return;
    case ItemEntry::QuantityProblem::None:
        break;
    }
    // Quantity × price (× rate) must fit the money type.
    const auto rated = Money::checkedProduct(q.value, rateShown() ? m_rate->value() : Money(1));
    if (!rated || !Money::checkedProduct(*rated, m_price->value())) {
        Messages::info(this, Money::OutOfRange);
        focusQuantity();
        return;
    }
    // The stock check runs last, once the quantity is known to be good, and uses the quantity as
    // read.
    if (m_stockCheck != ItemEntry::StockCheck::None) {
        ItemEntry::StockVerdict verdict;
        try {
            verdict = ItemEntry::checkStock(m_context.db(), m_stockCheck, m_goodsId, q.value);
        } catch (const EngineError &e) {
            Messages::info(this, e.message());
            focusQuantity();
            return;
        }
        // Ask lets the operator go past the verdict and Refuse does not; any other verdict passes.
        if (verdict.kind == ItemEntry::StockVerdict::Ask) {
            if (!Messages::question(this, verdict.message, QStringLiteral("系统信息"))) {
                focusQuantity();
                return;
            }
        } else if (verdict.kind == ItemEntry::StockVerdict::Refuse) {
            Messages::info(this, verdict.message);
            m_quantity->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The check is spent on acceptance, so a reused dialog does not check again unless it is set
    // again.
    m_stockCheck = ItemEntry::StockCheck::None;
    accept();
}

void GoodsItemDialog::takeHistory(int sourceRow)
{
    // An out-of-range row, including -1 from an empty grid, changes nothing.
    if (sourceRow < 0 || sourceRow >= m_historyModel->rowCount())
        return;
    // The price's valueChanged recomputes the discounted price, and setting the quantity text
    // recomputes the total.
    m_price->setValue(m_historyModel->money(sourceRow, QStringLiteral("dj")));
    m_quantity->setText(formatNumber(ItemEntry::historyQuantity(m_historyModel->money(sourceRow, QStringLiteral("sl"))),
                                     NumberPattern::Plain));
}

void GoodsItemDialog::takeHistoryRow()
{
    // A hidden or empty history has nothing to take.
    if (historyRowCount() == 0)
        return;
    takeHistory(m_historyGrid->currentSourceRow());
}

void GoodsItemDialog::findHistoryDocument()
{
    // A hidden or empty history has nothing to choose from.
    if (historyRowCount() == 0)
        return;
    // The rows in the order shown, by the number column.
    const QString numberField = historyColumnsOf(m_layout).numberField;
    QStringList numbers;
    QList<int> sourceRows;
    // The choice dialog lists the numbers in visual order, so its chosen row maps back through
    // sourceRows to a model row; after sorting, visual row 0 may be source row 4.
    for (int visual = 0; visual < m_historyGrid->rowCount(); ++visual) {
        const int source = m_historyGrid->sourceRowAt(visual);
        numbers << m_historyModel->text(source, numberField);
        sourceRows << source;
    }
    DocumentChoiceDialog choose(this);
    choose.setNumbers(numbers);
    if (choose.exec() == QDialog::Accepted && choose.chosenRow() >= 0) {
        // A choice beyond the list yields -1, which takeHistory ignores.
        const int source = sourceRows.value(choose.chosenRow(), -1);
        m_historyGrid->selectSourceRow(source);
        takeHistory(source);
    } else {
        // A cancelled choice gives the focus back to the history grid.
        m_historyGrid->view()->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace lcjxc
