/*
 * Closes one year inside a single transaction that locks WrittenTables. close checks `nj` before
 * and inside the transaction, then inserts the year's row. writeFigures fills that row from the
 * documents, carryForward replaces each kind's payment rows with one net row per partner,
 * removePeriod deletes the period's documents and dated journal rows and rebuilds derived data,
 * and carryFixedAssets records the assets' opening. The figures and partner nets must be read
 * before removePeriod deletes the rows they come from. Each Documents value describes one document
 * kind and yields a date condition with two placeholders, so every query built from it takes the
 * two-value range.
 */
#include "yearendclosing.h"

#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/db/transaction.h"
#include "engine/documents/soldquantities.h"
#include "engine/documents/suppliergoods.h"
#include "engine/session/session.h"

#include <QStringList>

namespace lcjxc::YearEndClosing {

namespace {

// Every table the closing writes, locked at its start.
const QStringList WrittenTables = QStringLiteral("nj ghsfk khfk jhd jhsp thd thsp ckjth lsxsd lsxssp xsthd xsthsp "
                                                 "kcdbd dbsp bsd bssp byd bysp kc tempyyfx tempxsph kcjs xjyh zcmx gdzc "
                                                 "ghssp ghsspxz")
                                      .split(u' ');

// One kind of document: its header and lines, and which headers of the
// period belong to the closing.
struct Documents
{
    // The table and column names are formatted straight into the SQL text.
    const char *header;
    const char *lines;
    const char *number; // the lines' column naming the header
    const char *date;   // the header's date column
    bool heldSales;     // a held point-of-sale sale (customer 0) stays

    // The headers of the period, columns prefixed with `prefix`.
    QString inPeriod(const QString &prefix = {}) const
    {
        // For prefix "h." and date "jhrq", the result is "h.jhrq >= ? AND h.jhrq <= ?", and the
        // placeholders get the range's "yyyy-MM-dd" texts.
        QString condition = QStringLiteral("%1%2 >= ? AND %1%2 <= ?").arg(prefix, QLatin1String(date));
        if (heldSales)
            condition += QStringLiteral(" AND %1kh <> 0").arg(prefix);
        return condition;
    }
    QString headerTable() const { return QLatin1String(header); }
    QString lineTable() const { return QLatin1String(lines); }
};

const Documents Receipts{"jhd", "jhsp", "jhid", "jhrq", false};
const Documents Returns{"thd", "thsp", "thid", "thrq", false};
// Sales is the only kind with heldSales set.
const Documents Sales{"lsxsd", "lsxssp", "xsid", "xsrq", true};
const Documents CustomerReturns{"xsthd", "xsthsp", "xsid", "xsrq", false};
const Documents Transfers{"kcdbd", "dbsp", "dbid", "dbrq", false};
const Documents Losses{"bsd", "bssp", "bsid", "bsrq", false};
const Documents Surpluses{"byd", "bysp", "byid", "byrq", false};

QString dateText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

bool isClosed(Database &db, const QString &year)
{
    // The year is stored in `nf` as its decimal text, and any existing row means the year is
    // closed.
    return db.scalar(QStringLiteral("SELECT count(*) FROM nj WHERE nf = ?"), {year}).toInt() > 0;
}

int count(Database &db, const Documents &d, const QVariantList &range)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(d.headerTable(), d.inPeriod()), range).toInt();
}

// Σ quantity and Σ `amount` of the lines of the period's documents; an
// empty sum counts as 0.
QPair<Money, Money> lineSums(Database &db, const Documents &d, const QString &amount, const QVariantList &range)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COALESCE(sum(l.sl), 0), COALESCE(sum(l.%1), 0) FROM %2 l "
                                         "JOIN %3 h ON h.id = l.%4 WHERE %5")
                              .arg(amount, d.lineTable(), d.headerTable(), QLatin1String(d.number),
                                   d.inPeriod(QStringLiteral("h."))),
                          range);
    // An aggregate without GROUP BY always yields one row, so next succeeds even with no lines,
    // and COALESCE turns empty sums into 0.
    q.next();
    return {Money::fromVariant(q.value(0)), Money::fromVariant(q.value(1))};
}

void writeFigures(Database &db, const QString &year, const QVariantList &range)
{
    // Receipts and returns to suppliers sum `zje`; sales and customer returns sum `zhje`.
    const auto [cgsl, cgje] = lineSums(db, Receipts, QStringLiteral("zje"), range);
    const auto [cgthsl, cgthje] = lineSums(db, Returns, QStringLiteral("zje"), range);
    const auto [xssl, xsje] = lineSums(db, Sales, QStringLiteral("zhje"), range);
    const auto [xsthsl, xsthje] = lineSums(db, CustomerReturns, QStringLiteral("zhje"), range);
    // Passing "sl" as the amount makes both sums the quantity, so only the first one is used.
    const Money dbsl = lineSums(db, Transfers, QStringLiteral("sl"), range).first;
    // Loss and surplus amounts: quantity × the stock cost stored at the save.
    const Money bsje = lineSums(db, Losses, QStringLiteral("zje"), range).second;
    const Money byje = lineSums(db, Surpluses, QStringLiteral("zje"), range).second;
    // This updates the `nj` row inserted just before; each count runs its own query over the same
    // range, and the value order matches the placeholders.
    db.exec(QStringLiteral("UPDATE nj SET cgds = ?, cgtds = ?, cgsl = ?, cgje = ?, cgthsl = ?, cgthje = ?, "
                           "xsds = ?, xsthds = ?, xssl = ?, xsje = ?, xsthsl = ?, xsthje = ?, dbds = ?, dbsl = ?, "
                           "bsds = ?, bsje = ?, byds = ?, byje = ? WHERE nf = ?"),
            {count(db, Receipts, range), count(db, Returns, range), cgsl, cgje, cgthsl, cgthje,
             count(db, Sales, range), count(db, CustomerReturns, range), xssl, xsje, xsthsl, xsthje,
             count(db, Transfers, range), dbsl, count(db, Losses, range), bsje, count(db, Surpluses, range), byje,
             year});
}

struct Carried
{
    qint64 partner = 0;
    Money net;
};

// Per partner with any movement in the period, its contribution to the
// balance: paid minus payable over its documents plus its payment rows.
QList<Carried> periodNets(Database &db, PartnerKind kind, const QVariantList &range)
{
    // Each of the three parts has its own two date placeholders, so the range is passed three
    // times in order.
    const bool supplier = kind == PartnerKind::Supplier;
    const QString partner = Payments::partnerColumn(kind);
    const auto documentPart = [&partner](const Documents &d) {
        return QStringLiteral("SELECT %1 AS p, sum(sfje) - sum(yfje) AS je FROM %2 WHERE %3 GROUP BY %1")
            .arg(partner, d.headerTable(), d.inPeriod());
    };
    // Document parts add sfje minus yfje, and the payment part adds fkje. A supplier with -200
    // from documents and 150 in payments gets a net of -50. Partner 0 is left out, and the rows
    // come out ordered by partner id, which sets the carried numbering.
    QSqlQuery q = db.exec(QStringLiteral("SELECT x.p, sum(x.je) FROM (%1 UNION ALL %2 UNION ALL "
                                         "SELECT %3 AS p, sum(fkje) AS je FROM %4 WHERE fkrq >= ? AND fkrq <= ? "
                                         "GROUP BY %3) x WHERE x.p <> 0 GROUP BY x.p ORDER BY x.p")
                              .arg(documentPart(supplier ? Receipts : Sales),
                                   documentPart(supplier ? Returns : CustomerReturns), partner,
                                   Payments::table(kind)),
                          range + range + range);
    QList<Carried> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), Money::fromVariant(q.value(1))});
    return out;
}

// The period's payment rows of every partner give way to one carried row.
void carryForward(Database &db, PartnerKind kind, const Period &period, const QVariantList &range,
                  const Session &session)
{
    // The nets are read before the DELETE below, because they include the payment rows it removes.
    const QList<Carried> nets = periodNets(db, kind, range);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE fkrq >= ? AND fkrq <= ?").arg(Payments::table(kind)), range);
    // For a period ending 2023-12-31, the date part is "231231", which follows the voucher kind
    // and precedes the operator code.
    const QString prefix = Payments::voucherKind(kind) + period.end.toString(QStringLiteral("yyMMdd")) + session.czyCode;
    // The sequence is padded to four digits (1 gives "0001"), which is why more than 9999 rows
    // throws inside the transaction instead of widening the number.
    int sequence = kind == PartnerKind::Supplier ? 1 : 0;
    for (const Carried &c : nets) {
        if (sequence > 9999)
            throw DbError(QStringLiteral("more than 9999 carried rows of one kind"));
        Payments::writeCarriedForward(db, kind, prefix + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0')),
                                      c.partner, period.end, c.net, period.text() + Mark, session.czyName);
        ++sequence;
    }
}

void removeLines(Database &db, const Documents &d, const QVariantList &range)
{
    // Lines are found through their headers, so this must run before removeHeaders; otherwise the
    // subquery matches nothing and the lines stay.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT id FROM %3 WHERE %4)")
                .arg(d.lineTable(), QLatin1String(d.number), d.headerTable(), d.inPeriod()),
            range);
}

void removeHeaders(Database &db, const Documents &d, const QVariantList &range)
{
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(d.headerTable(), d.inPeriod()), range);
}

void removePeriod(Database &db, const Period &period, const QVariantList &range)
{
    removeLines(db, Receipts, range);
    removeHeaders(db, Receipts, range);
    removeLines(db, Returns, range);
    // Both reference lists, whatever their dates.
    db.exec(QStringLiteral("DELETE FROM ckjth"));
    removeHeaders(db, Returns, range);
    // The same lines-then-headers order holds for each remaining kind.
    for (const Documents *d : {&Sales, &CustomerReturns, &Transfers, &Losses, &Surpluses}) {
        removeLines(db, *d, range);
        removeHeaders(db, *d, range);
    }
    // The stock rows' sold quantities of the documents still in the books.
    rebuildSoldQuantities(db);
    db.exec(QStringLiteral("DELETE FROM tempyyfx WHERE rq >= ? AND rq <= ?"), range);
    db.exec(QStringLiteral("DELETE FROM tempxsph WHERE kdrq >= ? AND kdrq <= ?"), range);
    // `kcjs` is matched by month text, e.g. "2023-01" to "2023-12".
    db.exec(QStringLiteral("DELETE FROM kcjs WHERE rq >= ? AND rq <= ?"),
            {period.start.toString(QStringLiteral("yyyy-MM")), period.end.toString(QStringLiteral("yyyy-MM"))});
    db.exec(QStringLiteral("DELETE FROM xjyh WHERE rq >= ? AND rq <= ?"), range);
    db.exec(QStringLiteral("DELETE FROM zcmx WHERE rq >= ? AND rq <= ?"), range);
    // The goods each supplier delivered, from the receipts and returns kept.
    SupplierGoods::rebuild(db);
}

// The fixed assets open the next period with their current amount.
void carryFixedAssets(Database &db, const Period &period)
{
    // Every asset row opens with its current amount.
    db.exec(QStringLiteral("UPDATE gdzc SET qcje = ljje"));
    // The query orders by id, so the value read is the `ljje` of the first row in id order.
    const Money total = Money::fromVariant(db.scalar(QStringLiteral("SELECT ljje FROM gdzc ORDER BY id")));
    // `jbr` is left empty, and both the remark and the kind carry Mark.
    db.exec(QStringLiteral("INSERT INTO zcmx (rq, bz, je, jbr, lx) VALUES (?, ?, ?, ?, ?)"),
            {dateText(period.end), period.text() + Mark, total, QString(), Mark});
}

} // namespace

QString Period::text() const
{
    return dateText(start) + QStringLiteral("至") + dateText(end);
}

Period period(int year, const QDate &today)
{
    // For 2024 with today 2024-06-15, the period is 2024-01-01 to 2024-06-15; any other year ends
    // on 31 December.
    return {QDate(year, 1, 1), year == today.year() ? today : QDate(year, 12, 31)};
}

QString alreadyClosed(int year)
{
    return QString::number(year) + QStringLiteral("年已经结算过了，不能重复结算！");
}

Outcome close(Database &db, const Session &session, int year, const QDate &today, const std::function<bool()> &confirm)
{
    // The question comes before any database access, so declining changes nothing.
    if (!confirm())
        return Outcome::Declined;
    const QString nf = QString::number(year);
    try {
        // The first check runs outside the transaction, so a closed year returns without taking
        // the table locks.
        if (isClosed(db, nf))
            return Outcome::AlreadyClosed;
        const Period p = period(year, today);
        const QVariantList range{dateText(p.start), dateText(p.end)};
        Transaction tx(db, WrittenTables);
        // Another workstation may have closed the year meanwhile.
        if (isClosed(db, nf))
            return Outcome::AlreadyClosed;
        // The `nj` row is inserted before writeFigures, which finds it by `nf` and fills in its
        // figures.
        db.exec(QStringLiteral("INSERT INTO nj (jsrq, nf) VALUES (?, ?)"), {dateText(today), nf});
        writeFigures(db, nf, range);
        carryForward(db, PartnerKind::Supplier, p, range, session);
        carryForward(db, PartnerKind::Customer, p, range, session);
        removePeriod(db, p, range);
        carryFixedAssets(db, p);
        tx.commit();
    } catch (const EngineError &e) {
        // An early return, or a throw, after the Transaction is built leaves the scope without
        // commit; the message is kept and the title becomes Failed.
        throw EngineError(Failed, e.message());
    }
    return Outcome::Closed;
}

} // namespace lcjxc::YearEndClosing
