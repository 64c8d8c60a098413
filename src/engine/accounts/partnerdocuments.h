#pragma once

#include "engine/accounts/partnerbalances.h"

#include <QSqlQuery>
#include <QString>

namespace lcjxc {

class Database;

// What the management windows list of one partner: its documents and payment
// rows, and the lines of one of its documents.
namespace PartnerDocuments {

// The partner's receipts and returns (sales and customer returns), its
// opening record and its other payment rows, with the fields `id`, `ckmc`,
// `yfje`, `sfje`, `ygmc` and `lx`. The opening record shows its amount owed
// (−fkje) as due; every other payment row shows fkje as paid. `lx` is
// "进货单"/"销售单", "退货单", or the payment method.
// With `OpeningRow::AsPaid` every payment row, the opening record included,
// shows fkje as paid, as the management window lists them again after the
// running account was opened from it.
enum class OpeningRow { AsDue, AsPaid };
QSqlQuery list(Database &db, PartnerKind kind, qint64 partnerId, OpeningRow opening = OpeningRow::AsDue);

// Whether a number is one of the kind's goods documents (CJ, CT / XS, XT),
// whose lines can be listed.
bool hasLines(PartnerKind kind, const QString &number);

// The saved lines of such a document joined with the goods: `id`, `spid`,
// `spmc`, `dw`, `dj`, `sl`, `zje`, `ggxh`, `ys`. Throws EngineError for a number that has
// no lines of the kind (a payment).
QSqlQuery lines(Database &db, PartnerKind kind, const QString &number);

// The same for a goods document of either side (CJ, CT, XS, XT), as the
// staff management window lists them.
bool hasLines(const QString &number);
QSqlQuery lines(Database &db, const QString &number);

} // namespace PartnerDocuments
} // namespace lcjxc
