/*
 * Writes the March 2024 goods sales with plain SQL rather than through the engine's operations. It
 * first inserts categories, goods, suppliers, customers, one warehouse and one staff member. Then
 * it adds one journal row per receipt or sale line, the suppliers' goods lists, and the saved sale
 * and return documents with their lines. Order matters: the journal insert copies each goods'
 * name, initials and unit out of spxx, so the goods must already exist. The document rows also use
 * the warehouse and staff ids inserted just before them.
 */
#include "goodssalesfixture.h"

#include "engine/db/database.h"

namespace lcjxc::test {

namespace {

// One line of the journal. kind goes to bz ("cj" for receipts, "xs" for sales, "xt" for returns),
// goods is the spxx id the row is copied from, and partner is the supplier or customer name stored
// in ywf. Receipts carry profit 0.
struct JournalRow
{
    const char *kind;
    QString number;
    const char *date;
    const char *goods;
    double quantity;
    double price;
    double amount;
    double profit;
    QString partner;
};

} // namespace

void GoodsSalesFixture::write(Database &db)
{
    // Two top-level categories (parentid 0) with the fixed ids 1 and 2 that the goods below refer
    // to.
    db.exec(QStringLiteral("INSERT INTO lb (id, parentid, name, jm) VALUES (1, 0, '饮料', 'YL'), (2, 0, '食品', 'SP')"));
    const QList<std::tuple<const char *, const char *, const char *, int>> goods{
        {"G", "苹果汁", "PGZ", 1}, {"K", "矿泉水", "KQS", 1}, {"H", "饼干", "BG", 2}};
    // Each goods row gets the unit '瓶', which the journal rows later copy.
    for (const auto &[id, name, initials, category] : goods)
        db.exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw) VALUES (?, ?, ?, ?, '瓶')"),
                {QString::fromLatin1(id), category, QString::fromUtf8(name), QString::fromLatin1(initials)});
    // Suppliers and customers take the fixed ids declared in the header so tests can name them,
    // and each starts with lwje 0.
    db.exec(QStringLiteral("INSERT INTO ghsxx (id, ghsmc, jm, lwje) VALUES (?, '甲供货商', 'JGHS', 0), "
                           "(?, '乙供货商', 'YGHS', 0)"),
            {SupplierA, SupplierB});
    db.exec(QStringLiteral("INSERT INTO khxx (id, khmc, jm, lwje) VALUES (?, '客户一', 'KHY', 0), (?, '客户二', 'KHE', 0)"),
            {Customer1, Customer2});
    // The warehouse and staff ids come from the database and serve only the saved documents below.
    // The journal names the warehouse and handler by text.
    const qint64 warehouse = db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('一号仓')"));
    const qint64 staff = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('李四')"));

    const QString a = QStringLiteral("甲供货商"), b = QStringLiteral("乙供货商");
    const QString c1 = QStringLiteral("客户一"), c2 = QStringLiteral("客户二");
    const QList<JournalRow> journal{
        {"cj", QStringLiteral("CJ2401100010001"), "2024-01-10", "G", 10, 10, 100, 0, a},
        {"cj", QStringLiteral("CJ2401150010001"), "2024-01-15", "K", 10, 4, 40, 0, a},
        {"cj", QStringLiteral("CJ2402100010001"), "2024-02-10", "G", 10, 10, 100, 0, b},
        {"cj", QStringLiteral("CJ2403010010001"), "2024-03-01", "K", 10, 5, 50, 0, a},
        {"xs", Xs1, "2024-03-05", "G", 2, 30, 60, 20, c1},
        {"xs", Xs2, "2024-03-06", "H", 1, 10, 10, 4, c1},
        {"xs", Xs3, "2024-03-07", "K", 3, 10, 30, 6, c2},
        {"xt", Xt1, "2024-03-08", "G", -1, 30, -30, -10, c1},
    };
    // INSERT … SELECT writes a row only when spxx holds the goods id, so an unknown id adds
    // nothing and raises no error. The parameters follow the placeholders: kind, number, date,
    // then price, quantity, amount, profit, partner, and lastly the id for the WHERE. For example,
    // XT1 gives −1 × 30 = −30 with profit −10.
    for (const JournalRow &r : journal)
        db.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, jm, dw, dj, sl, zje, lr, jbr, czy, ck, "
                               "ywf, ggxh, ys) SELECT ?, ?, ?, id, spmc, jm, dw, ?, ?, ?, ?, '李四', 'admin', '一号仓', "
                               "?, '', '' FROM spxx WHERE id = ?"),
                {QString::fromLatin1(r.kind), r.number, QString::fromLatin1(r.date), r.price, r.quantity, r.amount,
                 r.profit, r.partner, QString::fromLatin1(r.goods)});

    // The goods each supplier delivered, as the books keep them for the
    // receipt rows above: A's folded in by a login, B's still as its two
    // receipts added them, with an added row of A's that is held already
    // (each pair counts once).
    db.exec(QStringLiteral("INSERT INTO ghssp (ghs, spid, jh, th) VALUES (?, 'G', 1, 0), (?, 'K', 1, 0)"),
            {SupplierA, SupplierA});
    db.exec(QStringLiteral("INSERT INTO ghsspxz (djh, ghs, spid, jh, th) VALUES ('CJ1', ?, 'G', 1, 0), "
                           "('CJ2', ?, 'G', 1, 0), ('CJ3', ?, 'G', 1, 0)"),
            {SupplierB, SupplierB, SupplierA});

    // The saved documents behind the sales lines, for their re-print.
    const QList<std::tuple<QString, qint64, const char *, const char *, double, double>> sales{
        {Xs1, Customer1, "2024-03-05", "G", 2, 30}, {Xs2, Customer1, "2024-03-06", "H", 1, 10},
        {Xs3, Customer2, "2024-03-07", "K", 3, 10}};
    // Each sale gets a header in lsxsd and one line in lsxssp. Amount due and amount received are
    // both quantity × price, so XS1 records 2 × 30 = 60 in full.
    for (const auto &[number, customer, date, goodsId, quantity, price] : sales) {
        db.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, '', 'admin')"),
                {number, customer, warehouse, QString::fromLatin1(date), quantity * price, quantity * price, staff});
        db.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje, dzl, czy, zje) "
                               "VALUES (?, ?, ?, ?, ?, 1, 'admin', ?)"),
                {number, QString::fromLatin1(goodsId), price, quantity, quantity * price, quantity * price});
    }
    // The return header holds −30, while its line in xsthsp keeps a positive quantity 1 and amount
    // 30; in the journal the sign sits on the line instead (−1, −30).
    db.exec(QStringLiteral("INSERT INTO xsthd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                           "VALUES (?, ?, ?, '2024-03-08', -30, -30, ?, '破损', 'admin')"),
            {Xt1, Customer1, warehouse, staff});
    db.exec(QStringLiteral("INSERT INTO xsthsp (xsid, spid, dj, sl, zhje, dzl, czy, zje) "
                           "VALUES (?, 'G', 30, 1, 30, 1, 'admin', 30)"),
            {Xt1});
}

} // namespace lcjxc::test
