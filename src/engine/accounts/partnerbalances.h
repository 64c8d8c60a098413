#pragma once

#include "engine/db/money.h"

#include <QString>

namespace lcjxc {

class Database;

// The two kinds of trading partner. Suppliers and customers keep the same
// kind of running balance with opposite meanings (see PartnerBalances).
enum class PartnerKind { Supplier, Customer };

// The running balance `lwje` of every supplier (`ghsxx`) and customer
// (`khxx`), one rule in one place.
//
//   supplier lwje = Σ(sfje − yfje) over its jhd and thd rows + Σ ghsfk.fkje
//                   (money paid minus money payable; negative: the shop owes)
//   customer lwje = Σ(yfje − sfje) over its lsxsd and xsthd rows − Σ khfk.fkje
//                   (money receivable minus money received; positive: it owes)
//
// Returns store their header amounts negative, so the same sums cover them.
// Every save and deletion of a document or payment moves the balance at once
// through the functions below (a relative update joined to the caller's
// transaction); recomputeAll rebuilds the whole column from the rows.
namespace PartnerBalances {

// Whether a change is the effect of saving, or its reversal when the
// document or payment is deleted again.
enum class Effect { Save, Undo };

// Moves one partner's balance by `delta`. Throws EngineError("保存失败！")
// when no partner has that id, so a document never loses its balance effect
// silently, and MoneyOverflow ("金额超出范围！") when the balance would leave
// the range a balance keeps (RunningSum), with the balance unchanged.
void move(Database &db, PartnerKind kind, qint64 partnerId, Money delta);

// Purchase receipt "CJ": lwje += paid − due (amounts as typed, positive).
void purchaseReceipt(Database &db, qint64 supplierId, Money due, Money paid, Effect effect = Effect::Save);
// Purchase return "CT": lwje −= refunded − toBeRefunded.
void purchaseReturn(Database &db, qint64 supplierId, Money toBeRefunded, Money refunded,
                    Effect effect = Effect::Save);
// Sale "XS": lwje += due − received.
void sale(Database &db, qint64 customerId, Money due, Money received, Effect effect = Effect::Save);
// Customer return "XT": lwje −= toPayBack − paidBack.
void customerReturn(Database &db, qint64 customerId, Money toPayBack, Money paidBack,
                    Effect effect = Effect::Save);
// Supplier payment voucher "GF": lwje += amount (on account or settling a receipt).
void supplierPayment(Database &db, qint64 supplierId, Money amount, Effect effect = Effect::Save);
// Customer receipt voucher "KF": lwje −= amount (on account or settling a sale).
void customerReceipt(Database &db, qint64 customerId, Money amount, Effect effect = Effect::Save);

// What the rule gives for one partner from its rows (0 when it has none).
Money computed(Database &db, PartnerKind kind, qint64 partnerId);
// Stores the rule's value on one partner (used when an opening amount
// changes, so carried-forward rows keep counting). Throws like move().
void recomputeOne(Database &db, PartnerKind kind, qint64 partnerId);
// The stored balance.
Money stored(Database &db, PartnerKind kind, qint64 partnerId);

// Rebuilds `lwje` of every supplier and customer that has at least one
// document or payment row, with set-based statements inside one transaction
// (joined to the caller's, as at login or after a restore). Partners without
// any row keep their stored value; rows of customer 0 (held point-of-sale
// sales) update nothing.
void recomputeAll(Database &db);

} // namespace PartnerBalances
} // namespace lcjxc
