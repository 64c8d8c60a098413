/*
 * Writes stored documents straight into the tables. write inserts the master data and returns the
 * fixture holding the database pointer and the new ids, which trade, voucher and stock then use.
 * Each of those picks its tables and columns from the number's first two letters, writes the lines
 * before the header, and takes the handler from staff. Only trade accepts another handler.
 * Purchase receipts and returns are then recorded through SupplierGoods::record once both the
 * header and the lines are in.
 */
#include "storeddocuments.h"

#include "engine/db/database.h"
#include "engine/documents/suppliergoods.h"

namespace lcjxc::test {

StoredDocuments StoredDocuments::write(Database &db)
{
    StoredDocuments f;
    // The const writers dereference this pointer, so the Database must outlive the fixture that
    // write returns.
    f.db = &db;
    db.exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, jm) VALUES ('A', '商品A', '个', 'SPA'), ('B', '商品B', '个', 'SPB')"));
    f.warehouse1 = db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('一号仓')"));
    f.warehouse2 = db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('二号仓')"));
    f.supplier = db.insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh, lxdz) "
                                          "VALUES ('汇林', 'HL', '王经理', '0571-1234', '解放路1号')"));
    f.customer = db.insert(QStringLiteral("INSERT INTO khxx (khmc, jm, lxr, lxdh, lxdz) "
                                          "VALUES ('王五', 'WW', '王五', '138', '西湖路')"));
    f.staff = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('张三')"));
    f.staff2 = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('李四')"));
    // This is an UPDATE, so the company details land only in a gsxx row the database already
    // holds.
    db.exec(QStringLiteral("UPDATE gsxx SET gsmc = '岚川商店', gsjc = '岚川', lxdh = '88', lxdz = '湖滨路'"));
    return f;
}

void StoredDocuments::trade(const QString &number, qint64 partner, qint64 warehouse, const QString &date,
                            Money payable, Money paid, const QList<Line> &lines, const QString &reference,
                            const QString &remark, qint64 handler) const
{
    // The kind is read from the trimmed number. Anything other than CJ, CT, XS or XT, such as
    // "PF1", falls through to the wholesale tables pfxsd and pfxssp.
    const QString kind = number.trimmed().left(2);
    const bool purchase = kind == QLatin1String("CJ") || kind == QLatin1String("CT");
    const QString header = kind == QLatin1String("CJ")   ? QStringLiteral("jhd")
                           : kind == QLatin1String("CT") ? QStringLiteral("thd")
                           : kind == QLatin1String("XS") ? QStringLiteral("lsxsd")
                           : kind == QLatin1String("XT") ? QStringLiteral("xsthd")
                                                         : QStringLiteral("pfxsd");
    const QString lineTable = kind == QLatin1String("CJ")   ? QStringLiteral("jhsp")
                              : kind == QLatin1String("CT") ? QStringLiteral("thsp")
                              : kind == QLatin1String("XS") ? QStringLiteral("lsxssp")
                              : kind == QLatin1String("XT") ? QStringLiteral("xsthsp")
                                                            : QStringLiteral("pfxssp");
    // All sale-side line tables key on xsid, and all sale-side headers date on xsrq.
    const QString key = kind == QLatin1String("CJ") ? QStringLiteral("jhid")
                        : kind == QLatin1String("CT") ? QStringLiteral("thid")
                                                      : QStringLiteral("xsid");
    const QString dateColumn = kind == QLatin1String("CJ")   ? QStringLiteral("jhrq")
                               : kind == QLatin1String("CT") ? QStringLiteral("thrq")
                                                             : QStringLiteral("xsrq");
    // The default handler of −1, like any negative value, means the fixture's staff.
    const qint64 jbr = handler < 0 ? staff : handler;
    for (const Line &l : lines) {
        // The line amount is quantity × price, so 3 at 2.5 stores 7.5.
        const Money amount = l.quantity * l.price;
        if (purchase)
            db->exec(QStringLiteral("INSERT INTO %1 (%2, spid, dj, sl, zje, czy) VALUES (?, ?, ?, ?, ?, 'admin')")
                         .arg(lineTable, key),
                     {number, l.goods, l.price, l.quantity, amount});
        else
            db->exec(QStringLiteral("INSERT INTO %1 (xsid, spid, dj, sl, zje, zhje, dzl, czy) "
                                    "VALUES (?, ?, ?, ?, ?, ?, 1, 'admin')")
                         .arg(lineTable),
                     {number, l.goods, l.price, l.quantity, amount, l.discounted == Money() ? amount : l.discounted});
    }
    const QString partnerColumn = purchase ? QStringLiteral("ghs") : QStringLiteral("kh");
    // Only CJ and XS headers get the bid column, and other kinds drop `reference`. The two value
    // lists must match the column list built by the same flag.
    const bool hasReference = kind == QLatin1String("CJ") || kind == QLatin1String("XS");
    db->exec(QStringLiteral("INSERT INTO %1 (id, %2, ck, %3, yfje, sfje, jbr, bz, czy%4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                            "'admin'%5)")
                 .arg(header, partnerColumn, dateColumn, hasReference ? QStringLiteral(", bid") : QString(),
                      hasReference ? QStringLiteral(", ?") : QString()),
             hasReference ? QVariantList{number, partner, warehouse, date, payable, paid, jbr, remark, reference}
                          : QVariantList{number, partner, warehouse, date, payable, paid, jbr, remark});
    if (purchase)
        SupplierGoods::record(*db, kind == QLatin1String("CJ") ? DocumentKind::PurchaseReceipt : DocumentKind::PurchaseReturn,
                              number);
}

void StoredDocuments::voucher(const QString &number, qint64 partner, const QString &date, Money amount,
                              const QString &method, Money settled) const
{
    // A GF prefix writes ghsfk with ghs, and any other number writes khfk with kh. The amount goes
    // to fkje and the settled part to je, and the handler is always staff.
    const bool supplierSide = number.startsWith(QLatin1String("GF"));
    db->exec(QStringLiteral("INSERT INTO %1 (id, %2, fkrq, fkfs, fkje, je, jbr, bz, czy) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, '', 'admin')")
                 .arg(supplierSide ? QStringLiteral("ghsfk") : QStringLiteral("khfk"),
                      supplierSide ? QStringLiteral("ghs") : QStringLiteral("kh")),
             {number, partner, date, method, amount, settled, staff});
}

void StoredDocuments::stock(const QString &number, qint64 warehouse, qint64 destination, const QString &date,
                            const QList<Line> &lines, const QString &remark) const
{
    const QString kind = number.left(2);
    // A transfer's lines carry no price. The header's dcck is `warehouse` and drck is
    // `destination`.
    if (kind == QLatin1String("DB")) {
        for (const Line &l : lines)
            db->exec(QStringLiteral("INSERT INTO dbsp (dbid, spid, sl, czy) VALUES (?, ?, ?, 'admin')"),
                     {number, l.goods, l.quantity});
        db->exec(QStringLiteral("INSERT INTO kcdbd (id, dcck, drck, dbrq, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, ?, 'admin')"),
                 {number, warehouse, destination, date, staff, remark});
        return;
    }
    // Every number that is not BS is written as a surplus report. Lines get the fixed remark 行备注
    // and zje = quantity × price, and `destination` is unused.
    const bool loss = kind == QLatin1String("BS");
    for (const Line &l : lines)
        db->exec(QStringLiteral("INSERT INTO %1 (%2, spid, sl, dj, zje, bz, czy) VALUES (?, ?, ?, ?, ?, '行备注', 'admin')")
                     .arg(loss ? QStringLiteral("bssp") : QStringLiteral("bysp"),
                          loss ? QStringLiteral("bsid") : QStringLiteral("byid")),
                 {number, l.goods, l.quantity, l.price, l.quantity * l.price});
    db->exec(QStringLiteral("INSERT INTO %1 (id, ck, %2, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, 'admin')")
                 .arg(loss ? QStringLiteral("bsd") : QStringLiteral("byd"),
                      loss ? QStringLiteral("bsrq") : QStringLiteral("byrq")),
             {number, warehouse, date, staff, remark});
}

} // namespace lcjxc::test
