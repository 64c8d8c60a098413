/*
 * Writes the purchase statistics data as raw rows instead of going through the saves. purchase
 * inserts a line, a header and a line journal entry for a receipt or a return, choosing the tables
 * by the number's prefix. write uses it for three documents, adds a supplier payment, and adds a
 * sale of the same goods. Numbers are built by numbered rather than taken from DocumentNumbering.
 * payment and opening use the db and day that write stores, so write must run first.
 */
#include "purchasestatisticsfixture.h"

#include "engine/db/database.h"
#include "engine/documents/journals.h"
#include "engine/masterdata/staff.h"

namespace lcjxc::test {

namespace {

QString numbered(const char *kind, const QDate &day, int sequence)
{
    // The number is the prefix, the date as yyMMdd, "01", then the sequence padded to four digits.
    // For example, sequence 7 ends in "010007". A sequence wider than four digits is kept whole,
    // because rightJustified does not truncate by default.
    return QLatin1String(kind) + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("01") +
           QString::number(sequence).rightJustified(4, u'0');
}

// A receipt or return of one line of G, with its journal row (a return's
// quantity and amount negative there, as the return save books them).
void purchase(Database &db, const QString &number, qint64 supplier, qint64 warehouse, qint64 handler,
              const QDate &day, Money quantity, Money price, Money payable, Money paid)
{
    // Only a "CJ" prefix counts as a receipt; any other prefix, CT included, is written to the
    // return tables.
    const bool receipt = number.startsWith(QLatin1String("CJ"));
    // The amount is stored positive in the line, for example ct1 gives 3 × 5 = 15.
    const Money amount = quantity * price;
    // %1 and %2 pick the line table and its document-id column. The goods is always G and the
    // operator is always admin.
    db.exec(QStringLiteral("INSERT INTO %1 (%2, spid, dj, sl, zje, czy) VALUES (?, 'G', ?, ?, ?, 'admin')")
                .arg(receipt ? QStringLiteral("jhsp") : QStringLiteral("thsp"),
                     receipt ? QStringLiteral("jhid") : QStringLiteral("thid")),
            {number, price, quantity, amount});
    // The date is stored as yyyy-MM-dd text. Payable and paid are stored as given, so a return's
    // negative values must come from the caller.
    db.exec(QStringLiteral("INSERT INTO %1 (id, ghs, ck, %2, yfje, sfje, jbr, bz, czy) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, '', 'admin')")
                .arg(receipt ? QStringLiteral("jhd") : QStringLiteral("thd"),
                     receipt ? QStringLiteral("jhrq") : QStringLiteral("thrq")),
            {number, supplier, warehouse, day.toString(QStringLiteral("yyyy-MM-dd")), payable, paid, handler});
    // The sign flips only the journal's quantity and amount, so ct1 is journalled as −3 and −15.
    const int sign = receipt ? 1 : -1;
    LineJournalEntry e;
    e.kind = receipt ? JournalKind::Purchase : JournalKind::PurchaseReturn;
    e.number = number;
    e.date = day;
    e.goodsId = QStringLiteral("G");
    e.goodsName = QStringLiteral("商品G");
    e.pinyin = QStringLiteral("SPG");
    e.unit = QStringLiteral("个");
    e.model = QStringLiteral("大");
    e.colour = QStringLiteral("红");
    e.price = price;
    e.quantity = quantity * Money(sign);
    e.amount = amount * Money(sign);
    // Handler, warehouse and supplier names are read from the rows inserted in write, so those
    // rows must exist before purchase is called.
    e.handlerName = db.scalar(QStringLiteral("SELECT ygmc FROM ygxx WHERE id = ?"), {handler}).toString();
    e.operatorName = QStringLiteral("admin");
    e.warehouseName = db.scalar(QStringLiteral("SELECT ckmc FROM ckxx WHERE id = ?"), {warehouse}).toString();
    e.partnerName = db.scalar(QStringLiteral("SELECT ghsmc FROM ghsxx WHERE id = ?"), {supplier}).toString();
    LineJournal(db).append(e);
}

} // namespace

PurchaseStatisticsFixture PurchaseStatisticsFixture::write(Database &db, const QDate &day)
{
    PurchaseStatisticsFixture f;
    // The fixture keeps a pointer to db for payment and opening, so the Database must outlive the
    // fixture.
    f.db = &db;
    f.day = day;
    db.exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, jm, ggxh, ys) VALUES ('G', '商品G', '个', 'SPG', '大', '红')"));
    f.warehouse1 = db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('一号仓')"));
    f.warehouse2 = db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('二号仓')"));
    f.supplierA = db.insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh, lxdz) VALUES ('A', 'A', '王经理', '0571', '解放路')"));
    f.supplierAB = db.insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES ('AB', 'AB')"));
    const qint64 customer = db.insert(QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES ('客户甲', 'KHJ')"));
    f.zhang = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('张')"));
    f.zhangsan = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('张三')"));
    // This UPDATE has no WHERE clause, so it rewrites every gsxx row.
    db.exec(QStringLiteral("UPDATE gsxx SET gsmc = '岚川商店', gsjc = '岚川'"));

    // All five numbers share the same day. cj1 and cj2 differ only by sequence; the other
    // documents use sequence 1 under their own prefixes.
    f.cj1 = numbered("CJ", day, 1);
    f.ct1 = numbered("CT", day, 1);
    f.cj2 = numbered("CJ", day, 2);
    f.gf1 = numbered("GF", day, 1);
    f.xs1 = numbered("XS", day, 1);
    purchase(db, f.cj1, f.supplierA, f.warehouse1, f.zhang, day, Money(10), Money(5), Money(50), Money(30));
    // The return's payable and paid are passed as −15, because the header rows carry them
    // negative.
    purchase(db, f.ct1, f.supplierA, f.warehouse1, f.zhangsan, day, Money(3), Money(5), Money(-15), Money(-15));
    purchase(db, f.cj2, f.supplierAB, f.warehouse2, f.zhang, day, Money(1), Money(5), Money(5), Money(5));
    // settled is left at its default, so gf1 stores 20 in fkje and zero in je.
    f.payment(f.gf1, f.supplierA, f.zhang, QStringLiteral("现金"), Money(20));

    // A sale of G: never a purchase.
    db.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, zhje, dzl, czy) VALUES (?, 'G', 10, 2, 20, 20, 1, 'admin')"),
            {f.xs1});
    // The sale header matches its line: 2 × 10 = 20, payable and paid both 20, by 张 in warehouse1.
    db.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) VALUES (?, ?, ?, ?, 20, 20, ?, '', 'admin')"),
            {f.xs1, customer, f.warehouse1, day.toString(QStringLiteral("yyyy-MM-dd")), f.zhang});
    // This journal entry is written by hand because purchase only writes purchase kinds. Its names
    // are spelled out to match the rows inserted above.
    LineJournalEntry sale;
    sale.kind = JournalKind::Sale;
    sale.number = f.xs1;
    sale.date = day;
    sale.goodsId = QStringLiteral("G");
    sale.goodsName = QStringLiteral("商品G");
    sale.pinyin = QStringLiteral("SPG");
    sale.price = Money(10);
    sale.quantity = Money(2);
    sale.amount = Money(20);
    sale.handlerName = QStringLiteral("张");
    sale.operatorName = QStringLiteral("admin");
    sale.warehouseName = QStringLiteral("一号仓");
    sale.partnerName = QStringLiteral("客户甲");
    LineJournal(db).append(sale);
    return f;
}

void PurchaseStatisticsFixture::payment(const QString &number, qint64 supplier, qint64 handler, const QString &method,
                                        Money amount, Money settled) const
{
    db->exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkfs, fkje, je, jbr, bz, czy) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, '', 'admin')"),
             {number, supplier, day.toString(QStringLiteral("yyyy-MM-dd")), method, amount, settled, handler});
}

QString PurchaseStatisticsFixture::opening(qint64 supplier, Money amount) const
{
    // Every opening uses sequence 99, so a second opening on the same fixture repeats the same
    // number.
    const QString number = numbered("GF", day, 99);
    // Subtracting from Money() makes the amount negative: opening(s, 100) writes −100 to fkje and
    // leaves je at its default.
    payment(number, supplier, Staff::SystemHandler, QStringLiteral("期初应付"), Money() - amount);
    return number;
}

} // namespace lcjxc::test
