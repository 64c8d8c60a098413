/*
 * Binds the purchase receipt and return kinds to DocumentListQuery's shared lists and builds the
 * goods summary and line detail over the journal tempxsph. Receipts and Returns give each kind's
 * tables and columns; listed picks one by PurchaseJournal, and documentLines picks one from the
 * number. goodsSummary and journalLines share journalConditions, which fills the parameters in the
 * order of the placeholders it writes, and both wrap their statement in a PagedQuery.
 */
#include "purchasequery.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/documents/numbering.h"

namespace lcjxc::PurchaseQuery {

namespace {

// Each kind's tables, columns, label and code, given in ListedDocuments' member order; the two
// kinds share the supplier table and the amount column.
const ListedDocuments Receipts{"jhd", "jhsp", "jhid", "jhrq", "ghs", "ghsxx", "ghsmc", "采购进货",
                               true, true, "zje", "cj"};
const ListedDocuments Returns{"thd", "thsp", "thid", "thrq", "ghs", "ghsxx", "ghsmc", "采购退货",
                              false, false, "zje", "ct"};

// Goods on a saved receipt of a supplier whose name or initials match;
// two parameters.
QString goodsOfSuppliers(const TextSearch &s)
{
    // The subquery reads receipts (jhd, jhsp) for both kinds, so return lines too are chosen by
    // the goods a matching supplier delivered on receipts. %1 holds one placeholder, used twice.
    return QStringLiteral("t.spid IN (SELECT l.spid FROM jhd r JOIN jhsp l ON r.id = l.jhid "
                          "JOIN ghsxx rg ON r.ghs = rg.id WHERE rg.ghsmc %1 OR rg.jm %1) ")
        .arg(s.match);
}

// The summary's and the detail's conditions over the journal `t`.
QString journalConditions(Database &db, PurchaseJournal kind, const JournalFilter &f, QVariantList &params)
{
    const TextSearch s = textSearch(db, f.partnerText);
    QString where = QStringLiteral("WHERE ") + goodsOfSuppliers(s) +
                    QStringLiteral("AND t.bz = ? AND t.kdrq >= ? AND t.kdrq <= ? ");
    // The two patterns fill the subquery, then come the journal code and the period bounds, in the
    // order of the ? marks in `where`; addJournalPlaceAndOperator appends its own conditions and
    // values after them.
    params << s.pattern << s.pattern << QString::fromLatin1(listed(kind).journalCode) << f.period.from
           << f.period.to;
    DocumentListQuery::addJournalPlaceAndOperator(f, where, params);
    return where;
}

} // namespace

// Every kind other than Receipts maps to Returns.
const ListedDocuments &listed(PurchaseJournal kind) { return kind == PurchaseJournal::Receipts ? Receipts : Returns; }

PagedQuery receipts(Database &db, const QString &text, const PurchasePeriod &period)
{
    return DocumentListQuery::searched(db, Receipts, text, period);
}

PagedQuery returns(Database &db, const QString &text, const PurchasePeriod &period)
{
    return DocumentListQuery::searched(db, Returns, text, period);
}

PagedQuery documents(Database &db, PurchaseJournal kind, const DocumentFilter &f)
{
    return DocumentListQuery::filtered(db, listed(kind), f, PartnerMatch::IdNameInitials);
}

QSqlQuery documentLines(Database &db, const QString &number)
{
    // Only a number of kind CJ reads the receipt tables; every other number, unrecognised ones
    // included, reads the return tables.
    const bool receipt = DocumentNumbering::kindOf(number.trimmed()) == NumberKind::CJ;
    return DocumentListQuery::lines(db, receipt ? Receipts : Returns, number);
}

PagedQuery goodsSummary(Database &db, PurchaseJournal kind, const JournalFilter &filter)
{
    QVariantList params;
    const QString where = journalConditions(db, kind, filter, params);
    // Grouping by the goods columns as well as spid lets each goods' texts and kc stand beside its
    // sums; COALESCE turns a SUM with no values into 0.
    PagedQuery q(QStringLiteral("SELECT t.spid, s.spmc, s.dw, COALESCE(SUM(t.sl), 0) AS sl, "
                                  "COALESCE(SUM(t.zje), 0) AS je, s.kc, s.ggxh, s.ys, s.sccs, s.bz "
                                  "FROM tempxsph t JOIN spxx s ON s.id = t.spid ") +
                       where +
                     QStringLiteral("GROUP BY t.spid, s.spmc, s.dw, s.kc, s.ggxh, s.ys, s.sccs, s.bz"),
                 params, {{QStringLiteral("spid"), false}});
    // The goods are grouped whole before the first row: one pass gives both.
    q.summing({QStringLiteral("sl"), QStringLiteral("je"), QStringLiteral("kc")}).totalsWithFirstPage();
    return q;
}

PagedQuery journalLines(Database &db, PurchaseJournal kind, const JournalFilter &filter)
{
    QVariantList params;
    const QString where = journalConditions(db, kind, filter, params);
    // No grouping: each journal row is one line; sl, zje and lr are summed over the whole result.
    PagedQuery q(QStringLiteral("SELECT t.ywf, t.kdrq, t.djh, t.spid, t.spmc, t.dj, t.sl, t.zje, t.lr, t.dw, "
                                "t.ggxh, t.ys, t.ck, t.jbr, t.id FROM tempxsph t ") +
                     where,
                 params, {{QStringLiteral("kdrq"), true}, {QStringLiteral("djh"), true}, {QStringLiteral("id"), true}});
    q.summing({QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")});
    return q;
}

QSqlQuery goodsLines(Database &db, PurchaseJournal kind, const QString &goodsId, const QString &supplierText,
                     const PurchasePeriod &period)
{
    return DocumentListQuery::goodsLines(db, listed(kind), goodsId, supplierText, period);
}

} // namespace lcjxc::PurchaseQuery
