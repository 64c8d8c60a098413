/*
 * Builds what the management windows list for one partner: one UNION ALL query over its document
 * headers, its return headers and its payment rows, and the lines of one goods document. The first
 * two characters of a number, upper-cased, pick its DocumentKind. Only the four goods kinds have
 * lines, and the partner-kind overloads also require the document to be on that partner's side.
 * linesOf() takes the line table and number column from DocumentKinds::info().
 */
#include "partnerdocuments.h"

#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/documents/documentkind.h"
#include "engine/errors.h"

namespace lcjxc::PartnerDocuments {

namespace {

// The goods document a number names (CJ, CT, XS, XT), whose lines are listed.
std::optional<DocumentKind> goodsKind(const QString &number)
{
    // The prefix is upper-cased, so "cj…" is treated like "CJ…". Any kind outside the four goods
    // kinds gives nullopt.
    const auto found = DocumentKinds::fromCode(number.left(2).toUpper());
    if (found && (*found == DocumentKind::PurchaseReceipt || *found == DocumentKind::PurchaseReturn
                  || *found == DocumentKind::Sale || *found == DocumentKind::CustomerReturn))
        return found;
    return std::nullopt;
}

bool isSupplierSide(DocumentKind kind)
{
    return kind == DocumentKind::PurchaseReceipt || kind == DocumentKind::PurchaseReturn;
}

std::optional<DocumentKind> linesKind(PartnerKind kind, const QString &number)
{
    const auto found = goodsKind(number);
    // Supplier accepts only CJ and CT, Customer only XS and XT; for example, an XS number under
    // Supplier gives nullopt.
    if (found && isSupplierSide(*found) == (kind == PartnerKind::Supplier))
        return found;
    return std::nullopt;
}

QSqlQuery linesOf(Database &db, std::optional<DocumentKind> kind, const QString &number)
{
    // A number without a goods kind throws instead of running a query.
    if (!kind)
        throw EngineError(QStringLiteral("查询失败！"), QStringLiteral("no lines for %1").arg(number));
    const DocumentKindInfo &info = DocumentKinds::info(*kind);
    // The LEFT JOIN keeps lines whose goods row is missing, with null goods columns.
    return db.exec(QStringLiteral("SELECT l.id, l.spid, g.spmc, g.dw, l.dj, l.sl, l.zje, g.ggxh, g.ys FROM %1 l "
                                  "LEFT JOIN spxx g ON g.id = l.spid WHERE l.%2 = ? ORDER BY l.id")
                       .arg(QString::fromLatin1(info.lineTable), QString::fromLatin1(info.numberColumn)),
                   {number});
}

} // namespace

QSqlQuery list(Database &db, PartnerKind kind, qint64 partnerId, OpeningRow openingRow)
{
    const bool supplier = kind == PartnerKind::Supplier;
    const QString column = Payments::partnerColumn(kind);
    const QString payments = Payments::table(kind);
    const QString documents = supplier ? QStringLiteral("jhd") : QStringLiteral("lsxsd");
    const QString returns = supplier ? QStringLiteral("thd") : QStringLiteral("xsthd");
    // Each header arm binds two values in order: the lx label, then the partner id. In the payment
    // arms, ckmc is an empty string and lx is fkfs.
    const QString header = QStringLiteral(
        "SELECT d.id, c.ckmc, d.yfje, d.sfje, y.ygmc, CAST(? AS VARCHAR(20)) AS lx FROM %1 d "
        "LEFT JOIN ckxx c ON c.id = d.ck LEFT JOIN ygxx y ON y.id = d.jbr WHERE d.%2 = ?");
    const QString payment = QStringLiteral(
        "SELECT f.id, CAST('' AS VARCHAR(20)), %1, %2, y.ygmc, f.fkfs FROM %3 f LEFT JOIN ygxx y ON y.id = f.jbr "
        "WHERE f.%4 = ? AND %5");
    const QString opening = Payments::openingMethod(kind);
    // All payment rows form one arm with 0 due and fkje paid. "1 = 1" fills %5 without a
    // placeholder, so five values are bound.
    if (openingRow == OpeningRow::AsPaid) {
        const QString sql = header.arg(documents, column) + QStringLiteral(" UNION ALL ") + header.arg(returns, column)
            + QStringLiteral(" UNION ALL ")
            + payment.arg(QStringLiteral("0"), QStringLiteral("f.fkje"), payments, column, QStringLiteral("1 = 1"));
        return db.exec(sql, {supplier ? QStringLiteral("进货单") : QStringLiteral("销售单"), partnerId,
                             QStringLiteral("退货单"), partnerId, partnerId});
    }
    // Payments are split by method. Rows of the opening method show -fkje as due (fkje -500 shows
    // 500) and 0 paid. All others, null fkfs included through COALESCE, show fkje as paid. Eight
    // values are bound in placeholder order.
    const QString sql = header.arg(documents, column) + QStringLiteral(" UNION ALL ") + header.arg(returns, column)
        + QStringLiteral(" UNION ALL ")
        + payment.arg(QStringLiteral("-f.fkje"), QStringLiteral("0"), payments, column, QStringLiteral("f.fkfs = ?"))
        + QStringLiteral(" UNION ALL ")
        + payment.arg(QStringLiteral("0"), QStringLiteral("f.fkje"), payments, column,
                      QStringLiteral("COALESCE(f.fkfs, '') <> ?"));
    return db.exec(sql, {supplier ? QStringLiteral("进货单") : QStringLiteral("销售单"), partnerId, QStringLiteral("退货单"),
                         partnerId, partnerId, opening, partnerId, opening});
}

bool hasLines(PartnerKind kind, const QString &number)
{
    // This is the same test lines() applies before it queries, so a window can ask first instead
    // of catching the throw.
    return linesKind(kind, number).has_value();
}

QSqlQuery lines(Database &db, PartnerKind kind, const QString &number)
{
    return linesOf(db, linesKind(kind, number), number);
}

bool hasLines(const QString &number)
{
    // Accepts any of the four goods kinds, from either side.
    return goodsKind(number).has_value();
}

QSqlQuery lines(Database &db, const QString &number)
{
    return linesOf(db, goodsKind(number), number);
}

} // namespace lcjxc::PartnerDocuments
