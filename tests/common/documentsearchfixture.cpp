/*
 * Builds the document set that the search tests look through. It first writes StoredDocuments'
 * master data, then records eight trade documents, two payment vouchers and three stock documents
 * on that data, using the trade, voucher and stock helpers that f inherits. It returns the fixture
 * so the tests can query by its supplier, customer, warehouse and staff ids.
 */
#include "documentsearchfixture.h"

namespace lcjxc::test {

DocumentSearchFixture DocumentSearchFixture::write(Database &db)
{
    DocumentSearchFixture f;
    // Assigning through the base reference fills the inherited part of f with the ids that
    // StoredDocuments::write returns; every call below reads them as f.supplier, f.warehouse1 and
    // the rest.
    static_cast<StoredDocuments &>(f) = StoredDocuments::write(db);
    // Wraps plain integers as Money so that the figures below stay short.
    const auto m = [](int v) { return Money(v); };
    // The external number "50%1" holds a literal '%' and starts with the same "50" as the next
    // receipt's "5012".
    f.trade(QStringLiteral("CJ240301010001"), f.supplier, f.warehouse1, QStringLiteral("2024-03-01"), m(100), m(60),
            {{QStringLiteral("A"), m(10), m(5)}, {QStringLiteral("B"), m(5), m(10)}}, QStringLiteral("50%1"));
    // The trailing arguments are an empty remark and staff2 as the handler.
    f.trade(QStringLiteral("CJ240302010001"), f.supplier, f.warehouse1, QStringLiteral("2024-03-02"), m(5), m(5),
            {{QStringLiteral("A"), m(1), m(5)}}, QStringLiteral("5012"), {}, f.staff2);
    // This is the only document dated April, and its external number is in lower case.
    f.trade(QStringLiteral("CJ240401010001"), f.supplier, f.warehouse2, QStringLiteral("2024-04-01"), m(10), m(10),
            {{QStringLiteral("B"), m(1), m(10)}}, QStringLiteral("cj240399"));
    // A purchase return carries negative totals: 24 × 5 gives −120.
    f.trade(QStringLiteral("CT240303010001"), f.supplier, f.warehouse1, QStringLiteral("2024-03-03"), m(-120), m(-120),
            {{QStringLiteral("A"), m(24), m(5)}});
    // The fourth line figure is the amount after discount: 10 × 20 is 200, but the line shows 190.
    f.trade(QStringLiteral("XS240305010001"), f.customer, f.warehouse1, QStringLiteral("2024-03-05"), m(200), m(150),
            {{QStringLiteral("A"), m(10), m(20), m(190)}}, QStringLiteral("Cj2403-B"), QStringLiteral("老客户"));
    // Partner 0 and nothing received make this the held sale, marked only by its remark.
    f.trade(QStringLiteral("XS240305010002"), 0, f.warehouse1, QStringLiteral("2024-03-05"), m(20), m(0),
            {{QStringLiteral("A"), m(1), m(20)}}, {}, QStringLiteral("gd"));
    f.trade(QStringLiteral("XS240306010001"), f.customer, f.warehouse2, QStringLiteral("2024-03-06"), m(50), m(50),
            {{QStringLiteral("B"), m(5), m(10)}}, QStringLiteral("C-77"));
    f.trade(QStringLiteral("XT240306010001"), f.customer, f.warehouse1, QStringLiteral("2024-03-06"), m(-50), m(-50),
            {{QStringLiteral("B"), m(5), m(10)}});
    f.voucher(QStringLiteral("GF240307010001"), f.supplier, QStringLiteral("2024-03-07"), m(30), QStringLiteral("现金"));
    f.voucher(QStringLiteral("KF240308010001"), f.customer, QStringLiteral("2024-03-08"), m(100), QStringLiteral("现金"));
    // A transfer names both warehouses, and its line price is 0.
    f.stock(QStringLiteral("DB240309010001"), f.warehouse1, f.warehouse2, QStringLiteral("2024-03-09"),
            {{QStringLiteral("A"), m(2), m(0)}});
    // Single-warehouse stock documents pass 0 as the second warehouse.
    f.stock(QStringLiteral("BS240310010001"), f.warehouse1, 0, QStringLiteral("2024-03-10"), {{QStringLiteral("A"), m(1), m(5)}});
    f.stock(QStringLiteral("BY240311010001"), f.warehouse2, 0, QStringLiteral("2024-03-11"), {{QStringLiteral("B"), m(2), m(10)}});
    return f;
}

} // namespace lcjxc::test
