/*
 * Builds the GoodsPickerSetup of each stock document kind and runs the picker modally. member()
 * holds what differs per kind: names, captions, the stock column title, the category grid and two
 * flags. goodsColumns, stagedColumns and namesOf derive the grids and control names from these.
 * setup adds keys, goods filters and item dialog callbacks, all bound to the kind. pick builds the
 * picker, loads the document under a busy cursor, runs it, and reports whether it was confirmed,
 * the new line ids and the number used.
 */
#include "stockpickers.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "engine/errors.h"

namespace lcjxc::StockPickers {

namespace {

// What sets the five pickers apart.
struct Member
{
    const char *name;
    const char *caption;
    const char *suffix;      // the item dialog's caption suffix
    const char *stockTitle;  // the goods lists' stock column
    const char *categoryGrid;
    bool remark = false;     // loss and surplus: a remark per goods
    bool splitOrBundle = false;
};

// Only five kinds are known; any other kind reaches the throw below.
Member member(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Transfer:
        return {"Fkcdbsp", "增加商品（库存调拨商品）", "（库存调拨）", "库存量", "dxDBGrid4"};
    case DocumentKind::Loss:
        return {"Fbssp", "增加商品（商品报损）", "（商品报损）", "库存", "dxDBGrid4", true};
    case DocumentKind::Surplus:
        return {"Fbysp", "增加商品（商品报溢）", "（商品报溢）", "库存", "dxDBGrid3", true};
    case DocumentKind::SplitLines:
        return {"Fcfsp", "增加商品（拆分商品）", "（商品拆分）", "库存数", "dxDBGrid4", false, true};
    case DocumentKind::BundleComponents:
        return {"Fkbsp", "增加商品（捆绑商品）", "（商品捆绑）", "库存数", "dxDBGrid4", false, true};
    default:
        break;
    }
    // An unknown kind is reported as a save failure, so callers see it as an EngineError.
    throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("no stock goods picker for this kind"));
}

QString yuan(Money price) { return QStringLiteral("￥") + price.toString(2) + QStringLiteral("元"); }

// The category page drops the colour column. Split lines add the reference purchase price jj, and
// bundle components add the cost cbj. Every list ends with the stock column, titled per kind.
QList<GridColumn> goodsColumns(DocumentKind kind, const Member &m, bool categoryPage)
{
    QList<GridColumn> columns{GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 90),
                              GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 150),
                              GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 50),
                              GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格"), 80)};
    if (!categoryPage)
        columns << GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 50);
    if (kind == DocumentKind::SplitLines)
        columns << GridColumn(QStringLiteral("jj"), QStringLiteral("参考进价"), 70).amount();
    if (kind == DocumentKind::BundleComponents)
        columns << GridColumn(QStringLiteral("cbj"), QStringLiteral("成本价"), 70).amount();
    // The bundle's stock column is its warehouse's quantity.
    columns << GridColumn(QStringLiteral("kc"), QString::fromUtf8(m.stockTitle), 70).quantity();
    return columns;
}

// Transfers show specification and colour; loss and surplus add a remark. Split and bundle lines,
// the default here, show a price, the quantity and a summed total amount.
QList<GridColumn> stagedColumns(DocumentKind kind)
{
    const GridColumn name = GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 150);
    const GridColumn unit = GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 50);
    const GridColumn quantity = GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 60).quantity().sum();
    switch (kind) {
    case DocumentKind::Transfer:
        return {name, unit, GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格"), 80),
                GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 50), quantity};
    case DocumentKind::Loss:
    case DocumentKind::Surplus:
        return {name, unit, quantity, GridColumn(QStringLiteral("bz"), QStringLiteral("备注"), 120)};
    default:
        return {name, unit, GridColumn(QStringLiteral("dj"), QStringLiteral("进价"), 70).amount(), quantity,
                GridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 80).amount().sum()};
    }
}

GoodsPickerNames namesOf(const Member &m)
{
    GoodsPickerNames n;
    // The split and bundle pickers spell their search field in lower case.
    n.search = m.splitOrBundle ? QStringLiteral("edit1") : QStringLiteral("Edit1");
    n.pages = QStringLiteral("PageControl1");
    n.tree = QStringLiteral("T1");
    n.stagedGrid = QStringLiteral("dxDBGrid2");
    n.stageButton = QStringLiteral("Button1");
    n.modifyButton = QStringLiteral("Button2");
    n.removeButton = QStringLiteral("Button3");
    n.confirmButton = QStringLiteral("Button4");
    n.cancelButton = QStringLiteral("Button5");
    n.stagedMenu = QStringLiteral("PopupMenu1");
    n.modifyAction = QStringLiteral("N1");
    n.removeAction = QStringLiteral("N2");
    n.removeAllAction = QStringLiteral("N3");
    n.goodsMenu = QStringLiteral("PopupMenu2");
    n.chooseAction = QStringLiteral("N4");
    return n;
}

} // namespace

GoodsPickerSetup setup(DocumentKind kind, const StockPickerInput &input)
{
    const Member m = member(kind);
    GoodsPickerSetup s;
    s.kind = kind;
    s.name = QString::fromLatin1(m.name);
    s.caption = QString::fromUtf8(m.caption);
    s.names = namesOf(m);
    s.keys.stage = Qt::Key_F8;
    s.keys.confirm = Qt::Key_F5;
    s.keys.cancel = Qt::Key_F4;
    // Split and bundle pickers swap the modify and search keys: modify on F2 and search on F3,
    // against F3 and F2 elsewhere.
    s.keys.modify = m.splitOrBundle ? Qt::Key_F2 : Qt::Key_F3;
    s.keys.focusSearch = m.splitOrBundle ? Qt::Key_F3 : Qt::Key_F2;
    s.keys.newGoods = 0;
    s.goodsPage = {QStringLiteral("商品清单"), QStringLiteral("dxDBGrid1"), goodsColumns(kind, m, false)};
    s.categoryPage = GoodsPickerPage{QStringLiteral("商品列表"), QString::fromLatin1(m.categoryGrid),
                                     goodsColumns(kind, m, true)};
    s.stagedColumns = stagedColumns(kind);
    // Split and bundle pickers get the goods menu; the other three instead allow dropping on the
    // tree.
    s.goodsMenu = m.splitOrBundle;
    s.dropOnTree = !m.splitOrBundle;
    s.itemLayout = m.splitOrBundle ? GoodsItemDialog::Layout::SplitBundleLine : GoodsItemDialog::Layout::StockMoveLine;

    // The source goods is left out of every list except the category list.
    if (kind == DocumentKind::SplitLines) {
        // The goods being split is never offered but in the plain category list.
        const QString source = input.sourceGoods.trimmed();
        s.filter = [source](GoodsPickerList list) {
            PickerGoods::Filter f;
            if (list != GoodsPickerList::Category)
                f.excluded = source;
            return f;
        };
    } else if (kind == DocumentKind::BundleComponents) {
        // The bundle filter ignores which list asks: it always keeps only the warehouse's rows
        // with non-zero stock and leaves out the bundle goods.
        const QString bundle = input.bundleGoods.trimmed();
        const int warehouse = input.bundleWarehouse;
        s.filter = [bundle, warehouse](GoodsPickerList) {
            PickerGoods::Filter f;
            f.warehouse = warehouse;
            f.stockNotZero = true;
            f.excluded = bundle;
            return f;
        };
        s.categorySearches = true;
    }

    const QString suffix = QString::fromUtf8(m.suffix);
    // Runs before the item dialog opens for a goods row, and it always returns true for every
    // kind.
    s.prepareStage = [kind, suffix](GoodsItemDialog &dlg, const QueryModel &goods, int row) {
        dlg.setCaptionSuffix(suffix);
        switch (kind) {
        case DocumentKind::Loss:
        case DocumentKind::Surplus:
            dlg.setRemarkVisible(true);
            dlg.setRemark(QString());
            break;
        case DocumentKind::SplitLines: {
            // The split price starts at the purchase price rounded to two decimals, and the
            // operator can still change it.
            const Money price = goods.money(row, QStringLiteral("jj")).rounded(2);
            dlg.setPrice(price);
            dlg.setPriceHint(QStringLiteral("预设进价："), yuan(price));
            break;
        }
        case DocumentKind::BundleComponents: {
            // The price is the warehouse's cost, which the operator cannot change.
            const Money cost = goods.money(row, QStringLiteral("cbj")).rounded(2);
            dlg.setPriceVisible(false);
            dlg.setPrice(cost);
            dlg.setPriceHint(QStringLiteral("成 本 价："), yuan(cost));
            break;
        }
        default:
            break;
        }
        return true;
    };
    // Editing a staged line fills the dialog from that line: the remark bz for loss and surplus,
    // the price dj for split and bundle. Only the bundle keeps the caption suffix, hides the price
    // and shows it as a hint.
    s.prepareModify = [kind, suffix](GoodsItemDialog &dlg, const QueryModel &staged, int row) {
        switch (kind) {
        case DocumentKind::Loss:
        case DocumentKind::Surplus:
            dlg.setCaptionSuffix(QString());
            dlg.setRemarkVisible(true);
            dlg.setRemark(staged.text(row, QStringLiteral("bz")));
            break;
        case DocumentKind::SplitLines:
            dlg.setCaptionSuffix(QString());
            dlg.setPrice(staged.money(row, QStringLiteral("dj")));
            break;
        case DocumentKind::BundleComponents: {
            const Money price = staged.money(row, QStringLiteral("dj"));
            dlg.setCaptionSuffix(suffix);
            dlg.setPriceVisible(false);
            dlg.setPrice(price);
            dlg.setPriceHint(QStringLiteral("成 本 价："), yuan(price));
            break;
        }
        default:
            dlg.setCaptionSuffix(QString());
            break;
        }
    };
    // Split and bundle lines take their goods, price and quantity through StagedItem::priced. The
    // other kinds build an unpriced item with a trimmed goods id.
    s.itemFrom = [kind](const GoodsItemDialog &dlg) {
        switch (kind) {
        case DocumentKind::SplitLines:
        case DocumentKind::BundleComponents:
            return StagedItem::priced(dlg.goodsId(), dlg.price(), dlg.quantity());
        default:
            break;
        }
        // Lines without a price: the quantity (and the remark of loss and surplus).
        StagedItem item;
        item.goodsId = dlg.goodsId().trimmed();
        item.quantity = dlg.quantity();
        if (kind == DocumentKind::Loss || kind == DocumentKind::Surplus)
            item.remark = dlg.remark();
        return item;
    };
    return s;
}

StockPickerOutcome pick(QWidget *parent, Context &context, DocumentKind kind, const StockPickerInput &input)
{
    StockPickerOutcome outcome;
    outcome.number = input.number;
    BusyCursor busy;
    GoodsPicker picker(context, setup(kind, input), parent);
    try {
        // If loading the document fails, the outcome keeps the input number and confirmed stays
        // false.
        picker.setDocument(input.number);
    } catch (const EngineError &e) {
        // The busy cursor is released before the message box and before exec, so neither runs
        // under it.
        busy.release();
        Messages::info(parent, e.message());
        return outcome;
    }
    busy.release();
    picker.exec();
    outcome.confirmed = picker.confirmed();
    outcome.lineIds = picker.committedLineIds();
    // The committed number can differ from the input's when another document took that number in
    // the meantime.
    outcome.number = picker.committedNumber();
    return outcome;
}

} // namespace lcjxc::StockPickers
