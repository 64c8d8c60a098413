#pragma once

#include "storeddocuments.h"

namespace lcjxc::test {

// The business analysis's month, March 2024, over two warehouses W1 and W2
// (StoredDocuments, goods A and B): receipts CJ1 (W1, 10 of A, due 50, paid
// 30) and CJ2 (W2, 4 of B, 40/40); a purchase return (W1, 2 of A, −10/−10);
// sales XS1 (W1, 5 of A, 100/80) and XS2 (W2, 1 of B, 50/50); a customer
// return on the 31st (W1, 1 of A, −20/−20); a held point-of-sale sale (W1, 3
// of A); a transfer W1→W2 of 2 of A; a loss of 1 of A in W1; a surplus of 2
// of B in W2; a supplier payment and a customer receipt of 20 on account;
// the stock rows A/W1 3 @ 6, A/W2 2 @ 6, B/W2 5 @ 10; and a receipt, a sale,
// a payment and a transfer just outside the month.
struct BusinessAnalysisFixture
{
    StoredDocuments documents;

    static BusinessAnalysisFixture write(Database &db);
};

} // namespace lcjxc::test
