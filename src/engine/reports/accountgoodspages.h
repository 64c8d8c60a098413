#pragma once

#include "engine/accounts/partnerbalances.h"
#include "engine/db/pagedquery.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>

namespace lcjxc {

class Database;

// The goods pages of the running accounts, read only:
//   supply       (供货商供货情况表) the purchases and purchase returns of a
//                supplier's goods, whoever they were bought from;
//   sales        (供货商商品销售情况表) the sales and customer returns of a
//                supplier's goods, with profit and margin;
//   consumption  (客户消费情况表) what a customer bought net of returns.
// A supplier's goods are the goods on any of its purchase receipts, of any
// date (returns add none). Each page has a summary per goods and a detail of
// journal rows; both are paged lists (PagedQuery) with the goods columns of
// `spxx` where the page shows them. The advanced query narrows a page to the
// goods whose number, name, initials, unit, model or colour contain a text.
namespace AccountGoodsPages {

enum class Page { Supply, Sales, Consumption };

struct Conditions
{
    qint64 partnerId = 0; // 0: nothing is found
    QDate from;
    QDate to;
    // The advanced query's goods text; empty lists every goods.
    QString goodsText;
};

// The partner of a page: the id of the supplier or customer named exactly
// `name` as typed, 0 when none is.
qint64 partnerByName(Database &db, PartnerKind kind, const QString &name);

// The summary per goods: spid, spmc, dw, sl, je, (sales: lr, lrl,) kc, ggxh,
// ys, sccs, bz, by goods number; sums of sl, je (sales: lr) and kc.
PagedQuery summary(Database &db, Page page, const Conditions &c);
// The journal rows, newest date first, then number: djh, kdrq, spid, dj,
// sl, zje, (sales and consumption: lr, lrl,) ggxh, ys, dw, jbr, ck, ywf,
// spmc; sums of sl, zje (and lr). The consumption page's rows are those
// whose partner is the customer by name.
PagedQuery detail(Database &db, Page page, const Conditions &c);
// The consumption page's lines of one goods: ywf, djh, kdrq, dj, sl, zje,
// dw, ggxh, ys of the customer's sales and returns in the period, the
// customer matched by its exact name.
QSqlQuery goodsLines(Database &db, qint64 customerId, const QString &goodsId, const QDate &from, const QDate &to);

} // namespace AccountGoodsPages
} // namespace lcjxc
