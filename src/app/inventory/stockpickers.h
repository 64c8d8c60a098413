#pragma once

#include "app/documents/goodspicker.h"
#include "engine/documents/documentkind.h"

#include <QList>
#include <QString>

class QWidget;

namespace lcjxc {

class Context;

// What a stock document window tells its goods picker.
struct StockPickerInput
{
    QString number;       // the pending number the lines go under
    QString sourceGoods;  // split lines: the goods being split, never offered
    QString bundleGoods;  // bundle components: the goods being made, never offered
    int bundleWarehouse = 0; // bundle components: only this warehouse's stock rows
};

// What the picker left when it closed.
struct StockPickerOutcome
{
    bool confirmed = false;  // the staged goods became pending lines
    QList<qint64> lineIds;   // the pending lines the confirm made
    QString number;          // the number they went under (the input's, or the
                             // next one when a document took it meanwhile)
};

// The goods pickers of the stock documents, one GoodsPicker configured per
// kind: DocumentKind::Transfer "增加商品（库存调拨商品）" (Fkcdbsp), Loss
// "增加商品（商品报损）" (Fbssp), Surplus "增加商品（商品报溢）" (Fbysp),
// SplitLines "增加商品（拆分商品）" (Fcfsp) and BundleComponents
// "增加商品（捆绑商品）" (Fkbsp). Each stages under its own kind and moves
// the goods totals by the kind's sign (none for transfers).
//
// The goods offered: every goods; the split lines without the source goods
// in the first list and every search (its plain category list keeps it);
// the bundle components only the stock rows of the bundle's warehouse whose
// quantity is not 0, without the bundle goods, with their cost `cbj`, the
// category list searching the category with the search text.
//
// The item dialog: the transfer asks the quantity; loss and surplus the
// quantity and a remark; the split lines a price preset to the goods'
// purchase price (hint "预设进价："); the bundle components take the
// warehouse's cost rounded to two decimals as their price, which the
// operator cannot change (hint "成 本 价：").
//
// Keys: F8 stages, F5 confirms, F4 leaves; modify F3 and search F2 in the
// transfer, loss and surplus pickers, F2 and F3 in the split and bundle ones.
namespace StockPickers {

// The setup of the picker of `kind` for `input` (Transfer, Loss, Surplus,
// SplitLines or BundleComponents).
GoodsPickerSetup setup(DocumentKind kind, const StockPickerInput &input);

// Opens the picker of `kind` for `input` modally and reports what it left.
StockPickerOutcome pick(QWidget *parent, Context &context, DocumentKind kind, const StockPickerInput &input);

} // namespace StockPickers
} // namespace lcjxc
