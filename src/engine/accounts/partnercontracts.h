#pragma once

#include "engine/accounts/partnerbalances.h"
#include "engine/masterdata/contracts.h"

namespace lcjxc {

class Database;
class ProgramFolder;

// The contracts of suppliers and customers, by partner kind.
namespace PartnerContracts {

const ContractBook &book(PartnerKind kind);
Contracts of(Database &db, const ProgramFolder &home, PartnerKind kind);

// The contract manager's partner delete: refused as Partners::remove refuses
// it, its contract rows aside; otherwise the partner and its contract rows
// go in one transaction and, after the commit, its contract folder (a folder
// that cannot be removed stays).
void removePartner(Database &db, const ProgramFolder &home, PartnerKind kind, qint64 partnerId);

} // namespace PartnerContracts
} // namespace lcjxc
