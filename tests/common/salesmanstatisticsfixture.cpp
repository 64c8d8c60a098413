/*
 * Writes the salesman statistics data as raw rows. write inserts goods G and H, two warehouses
 * with a stock row for G in the first only, two customers and two staff, and keeps db for later
 * calls. document adds one sale or customer return with its line, its header and its journal row.
 * receipt adds a customer payment. Tests call document and receipt after write, as often as they
 * need.
 */
#include "salesmanstatisticsfixture.h"

#include "engine/db/database.h"
#include "engine/documents/journals.h"

namespace lcjxc::test {

SalesmanStatisticsFixture SalesmanStatisticsFixture::write(Database &db)
{
    SalesmanStatisticsFixture f;
    f.db = &db;
    db.exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, jm, ggxh, ys, sccs, kc) "
                           "VALUES ('G', '商品G', '个', 'SPG', '大', '红', '岚川厂', 100)"));
    db.exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, jm) VALUES ('H', '商品H', '个', 'SPH')"));
    f.warehouse1 = db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('一号仓')"));
    f.warehouse2 = db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('二号仓')"));
    // This is the only stock row: G in warehouse1 at cost 60. G has none in warehouse2 and H has
    // none anywhere.
    db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES ('G', ?, 100, 60)"), {f.warehouse1});
    f.customerA = db.insert(QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES ('客户甲', 'KHJ')"));
    f.customerB = db.insert(QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES ('客户乙', 'KHY')"));
    f.zhang = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('张')"));
    f.li = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('李')"));
    return f;
}

void SalesmanStatisticsFixture::document(const QString &number, const QDate &day, qint64 customer, qint64 warehouse,
                                         qint64 staff, const QString &goods, Money quantity, Money price,
                                         Money payable, Money paid) const
{
    // Only an "XS" prefix writes to lsxssp and lsxsd; any other prefix, "XT" included, goes to
    // xsthsp and xsthd.
    const bool sale = number.startsWith(QLatin1String("XS"));
    const Money amount = quantity * price;
    // The line keeps quantity and amount positive, with zhje equal to zje and dzl set to 1.
    db->exec(QStringLiteral("INSERT INTO %1 (xsid, spid, dj, sl, zje, zhje, dzl, czy) "
                            "VALUES (?, ?, ?, ?, ?, ?, 1, 'admin')")
                 .arg(sale ? QStringLiteral("lsxssp") : QStringLiteral("xsthsp")),
             {number, goods, price, quantity, amount, amount});
    // Payable and paid are stored as given, so a return's negative header values come from the
    // caller.
    db->exec(QStringLiteral("INSERT INTO %1 (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, '', 'admin')")
                 .arg(sale ? QStringLiteral("lsxsd") : QStringLiteral("xsthd")),
             {number, customer, warehouse, day.toString(QStringLiteral("yyyy-MM-dd")), payable, paid, staff});
    const int sign = sale ? 1 : -1;
    LineJournalEntry e;
    e.kind = sale ? JournalKind::Sale : JournalKind::CustomerReturn;
    e.number = number;
    e.date = day;
    e.goodsId = goods;
    // The goods name is read from spxx, while the unit is always 个, which matches both goods rows.
    e.goodsName = db->scalar(QStringLiteral("SELECT spmc FROM spxx WHERE id = ?"), {goods}).toString();
    e.unit = QStringLiteral("个");
    e.price = price;
    e.quantity = quantity * Money(sign);
    e.amount = amount * Money(sign);
    // Profit always uses a cost of 60, whatever the goods or warehouse. G sold 2 @ 100 gives 200 −
    // 120 = 80, and a return of 1 @ 100 gives −40. H is costed at 60 too, though it has no stock
    // row.
    e.profit = (amount - quantity * Money(60)) * Money(sign);
    e.handlerName = db->scalar(QStringLiteral("SELECT ygmc FROM ygxx WHERE id = ?"), {staff}).toString();
    e.operatorName = QStringLiteral("admin");
    e.warehouseName = db->scalar(QStringLiteral("SELECT ckmc FROM ckxx WHERE id = ?"), {warehouse}).toString();
    e.partnerName = db->scalar(QStringLiteral("SELECT khmc FROM khxx WHERE id = ?"), {customer}).toString();
    LineJournal(*db).append(e);
}

void SalesmanStatisticsFixture::receipt(const QString &number, const QDate &day, qint64 customer, qint64 staff,
                                        const QString &method, Money amount) const
{
    // je is always 0; the received amount goes into fkje only.
    db->exec(QStringLiteral("INSERT INTO khfk (id, kh, fkrq, fkfs, fkje, je, jbr, bz, czy) "
                            "VALUES (?, ?, ?, ?, ?, 0, ?, '', 'admin')"),
             {number, customer, day.toString(QStringLiteral("yyyy-MM-dd")), method, amount, staff});
}

} // namespace lcjxc::test
