/*
 * Picks the supplier or customer ContractBook by partner kind and opens Contracts on it.
 * removePartner() deletes the partner together with its contract rows through Partners, and only
 * then removes the partner's contract folder.
 */
#include "partnercontracts.h"

#include "engine/accounts/partners.h"

namespace lcjxc::PartnerContracts {

const ContractBook &book(PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? ContractBook::suppliers() : ContractBook::customers();
}

Contracts of(Database &db, const ProgramFolder &home, PartnerKind kind)
{
    return Contracts(db, home, book(kind));
}

void removePartner(Database &db, const ProgramFolder &home, PartnerKind kind, qint64 partnerId)
{
    // This runs first, so a refused delete throws before the folder is touched.
    Partners(db, kind).remove(partnerId, Partners::ContractRows::Delete);
    of(db, home, kind).removePartnerFolder(partnerId);
}

} // namespace lcjxc::PartnerContracts
