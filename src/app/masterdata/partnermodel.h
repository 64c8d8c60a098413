#pragma once

#include "engine/accounts/partners.h"

#include <QStringList>
#include <QVariant>

namespace lcjxc {

class QueryModel;

// Fills a list model with partner rows under the partner table's own column
// names (id, ghsmc/khmc, jm, lxr, lxdh, lxdz, bz, lwje, mrghs/mrkh). The
// `lwje` column holds the amount the lists show: debt positive (a supplier's
// payable, a customer's receivable).
void fillPartnerModel(QueryModel *model, PartnerKind kind, const QList<PartnerRow> &rows);
// The fields of that model, and one partner as a row of them.
QStringList partnerFields(PartnerKind kind);
QVariantList partnerRow(const PartnerRow &row);

} // namespace lcjxc
