#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentlists.h"

#include <QSqlQuery>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// Which documents' lines a stock detail list shows: every kind that moves
// stock, or one kind of the "单据过滤" menu.
enum class StockDetailKinds {
    All,
    PurchaseReceipt, // 采购进货单
    PurchaseReturn,  // 采购退货单
    Sale,            // 商品销售单
    CustomerReturn,  // 销售退货单
    Transfer,        // 库存调拨单
    Loss,            // 商品报损单
    Surplus,         // 商品报溢单
    Split,           // 商品拆分单: the goods taken apart and the parts obtained
    Bundle,          // 商品捆绑单: the goods made and the parts used
};

// The stock movements of one goods: each line of each saved document that
// moves its stock, with the document's handler and warehouse (and partner,
// for the trade documents) still present. Every list gives
//   rq, id (the document number), sm (the description), gk (the partner's
//   name, empty for stock documents), js (in), cs (out), dj, zje, ckmc,
//   ygmc (the handler), czy (the line's operator),
// newest first (then the largest number). Held point-of-sale sales are
// never a movement (DocumentKinds::savedSaleCondition).
namespace StockMovements {

// The sales of one goods over a period from the line journal `tempxsph`:
// the net amount and profit of its sale and customer-return rows, whatever
// the warehouse (returns are journalled negative).
struct SalesTotal
{
    bool found = false; // no sale or return row in the period
    Money amount;       // Σ zje
    Money profit;       // Σ lr
};

// The stock detail list of `goodsId` over the period (document dates, both
// days included), in the warehouse named exactly `warehouseName` (nullopt:
// every warehouse). Descriptions: "采购进货", "采购退货", "商品销售" ("零售销售"
// under the sale filter), "销售退货", "从(A)调拔到(B)", "报损:" and "损溢:"
// followed by the line's remark, "拆分减少", "捆绑增加", "拆分增加", "捆绑减少";
// a loss or surplus line shows its price and amount in the full list and 0
// under its own filter. A transfer lists its quantity both in and out with
// its source warehouse; with a warehouse chosen, a transfer out of it shows
// 0 in, one into it 0 out, and its warehouse column names the chosen one.
// With every kind, lending shows too: "客户借货" out, "借货还货" in, and
// "借货转销售" in beside the sale the conversion made, so that the list's in
// minus out follows the stock through a lending, its returns and its
// conversion.
QSqlQuery detail(Database &db, const QString &goodsId, const ListPeriod &period,
                 const std::optional<QString> &warehouseName, StockDetailKinds kinds = StockDetailKinds::All);

// The stock alarm's list of one goods over the period: its purchase
// receipts ("采购进货"), purchase returns ("采购退货"), sales ("零售销售") and
// customer returns ("销售退货") in every warehouse, without price or amount
// (dj and zje are 0).
QSqlQuery tradeLines(Database &db, const QString &goodsId, const ListPeriod &period);

// The sales total and profit of one goods over the period.
SalesTotal goodsSales(Database &db, const QString &goodsId, const ListPeriod &period);

} // namespace StockMovements
} // namespace lcjxc
