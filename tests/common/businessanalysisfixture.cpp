#include "businessanalysisfixture.h"

#include "engine/db/database.h"

#include <tuple>

namespace lcjxc::test {

BusinessAnalysisFixture BusinessAnalysisFixture::write(Database &db)
{
    using Line = StoredDocuments::Line;
    BusinessAnalysisFixture fixture{StoredDocuments::write(db)};
    const StoredDocuments &f = fixture.documents;
    const qint64 w1 = f.warehouse1, w2 = f.warehouse2;
    // Purchases: two receipts and a return (stored negative).
    f.trade("CJ240301010001", f.supplier, w1, "2024-03-01", 50, 30, {Line{"A", 10, 5}});
    f.trade("CJ240305010001", f.supplier, w2, "2024-03-05", 40, 40, {Line{"B", 4, 10}});
    f.trade("CT240306010001", f.supplier, w1, "2024-03-06", -10, -10, {Line{"A", 2, 5}});
    // Sales, a customer return, and a held point-of-sale sale (no customer,
    // nothing paid), which is no sale.
    f.trade("XS240307010001", f.customer, w1, "2024-03-07", 100, 80, {Line{"A", 5, 20}});
    f.trade("XS240308010001", f.customer, w2, "2024-03-08", 50, 50, {Line{"B", 1, 50}});
    f.trade("XT240331010001", f.customer, w1, "2024-03-31", -20, -20, {Line{"A", 1, 20}});
    f.trade("XS240309010001", 0, w1, "2024-03-09", 60, 0, {Line{"A", 3, 20}}, {}, QStringLiteral("gd"));
    // Stock documents.
    f.stock("DB240310010001", w1, w2, "2024-03-10", {Line{"A", 2, 0}});
    f.stock("BS240311010001", w1, 0, "2024-03-11", {Line{"A", 1, 4}});
    f.stock("BY240312010001", w2, 0, "2024-03-12", {Line{"B", 2, 9}});
    // Payments on account.
    f.voucher("GF240313010001", f.supplier, "2024-03-13", 20, QStringLiteral("现金"));
    f.voucher("KF240314010001", f.customer, "2024-03-14", 20, QStringLiteral("现金"));
    // Outside the period on either side.
    f.trade("CJ240401010001", f.supplier, w1, "2024-04-01", 70, 70, {Line{"A", 7, 10}});
    f.trade("XS240229010001", f.customer, w1, "2024-02-29", 30, 30, {Line{"A", 1, 30}});
    f.voucher("GF240229010001", f.supplier, "2024-02-29", 15, QStringLiteral("现金"));
    f.stock("DB240401010001", w2, w1, "2024-04-01", {Line{"B", 1, 0}});
    // The stock rows, at their current cost.
    for (const auto &[goods, warehouse, quantity, cost] :
         {std::tuple{"A", w1, 3, 6}, std::tuple{"A", w2, 2, 6}, std::tuple{"B", w2, 5, 10}})
        db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES (?, ?, ?, ?, 0)"),
                {QString::fromLatin1(goods), warehouse, quantity, cost});
    return fixture;
}

} // namespace lcjxc::test
