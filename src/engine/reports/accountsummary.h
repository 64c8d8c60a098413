#pragma once

#include "engine/accounts/partnerbalances.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>

namespace lcjxc {

class Database;

// The account summary page of the running accounts (供货商帐务 / 客户帐务信息):
// per partner and period what was bought, returned and paid, and how much of
// the partner's goods (a customer: of its purchases) the shop sold and took
// back. The figures are built into the operator's rows of a work table
// (`tempghs` for suppliers, `tempkh` for customers), then shown.
//
// A row is built for every partner with a purchase receipt (a customer: a
// saved sale) dated in the period: yfje and sfje of those documents, plus
// the period's returns (stored negative) and, in sfje, every payment row of
// the period, whoever its handler (opening and carried-forward rows of the
// system handler included). spxs / spth: for a supplier the amounts after
// discount of the period's sale lines / minus its customer-return lines of
// goods it ever delivered; for a customer the payable of its sales / of its
// returns. Held point-of-sale sales are no sales.
namespace AccountSummary {

inline const QString BuildFailed = QStringLiteral("统计失败！");

// Replaces the operator's rows with those of the period, in one
// transaction; two runs under one operator name follow one another (the
// operator's `czy` row is locked first). Throws EngineError("统计失败！")
// with the operator's earlier rows kept when the build fails.
void build(Database &db, PartnerKind kind, const QString &operatorName, const QDate &from, const QDate &to);

// The operator's rows: id, ghs / kh, ghsmc / khmc, spxs, spth, zje (= spxs +
// spth), yfje, sfje, ce1 (= yfje − sfje) and, for suppliers, jhe (= yfje);
// only partners whose name contains `partnerText`, unless it is empty or the
// all-partners text ("全部供货商" / "全部客户").
QSqlQuery rows(Database &db, PartnerKind kind, const QString &operatorName, const QString &partnerText);

} // namespace AccountSummary
} // namespace lcjxc
