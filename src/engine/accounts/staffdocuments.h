#pragma once

#include "engine/db/money.h"

#include <QSqlQuery>

namespace lcjxc {

class Database;

// A staff member's purchase and sales figures: the amounts due of the
// documents they handled and what was paid, payments and receipts they
// handled counting as paid. Returns, stored negative, reduce both.
struct StaffTotals
{
    Money salesDue;      // lsxsd + xsthd yfje
    Money salesPaid;     // lsxsd + xsthd sfje + khfk fkje
    Money purchaseDue;   // jhd + thd yfje
    Money purchasePaid;  // jhd + thd sfje + ghsfk fkje
};

// What the staff management window lists of one member (`jbr`).
namespace StaffDocuments {

StaffTotals totals(Database &db, qint64 staffId);

// The member's documents in six parts, in this order: purchase receipts
// ("采购进货"), purchase returns ("采购退货"), supplier payments, sales
// ("商品销售"), customer returns ("销售退货") and customer receipts; each
// part by number. Fields `id`, `lxid` (the partner's name), `ck` (the
// warehouse's name; empty for payments), `yfje`, `sfje` and `lx`. A payment
// row shows 0 due, its fkje as paid and its payment method as `lx`. A
// document whose partner or warehouse is gone is still listed, with the
// name empty. Lines of the goods documents: PartnerDocuments::lines.
QSqlQuery list(Database &db, qint64 staffId);

} // namespace StaffDocuments
} // namespace lcjxc
