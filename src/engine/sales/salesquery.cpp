/*
 * Builds the sales and customer return lists by handing one of two fixed ListedDocuments
 * descriptions to DocumentListQuery, with the saved-sale condition added for sales only. The
 * SalesJournal passed in picks the description; for document lines, the number's prefix picks it.
 * Profit rates come from a SQL expression used for sorting and a C++ computation used for display.
 * Returns are filled from a sale through DocumentReturnFill as a CustomerReturn.
 */
#include "salesquery.h"

#include "engine/db/database.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/numbering.h"

namespace lcjxc::SalesQuery {

namespace {

// The sale description: header lsxsd and lines lsxssp joined on xsid, dated by xsrq, partner kh
// looked up in khxx by khmc, amount zhje, journal xs.
const ListedDocuments Sales{"lsxsd", "lsxssp", "xsid", "xsrq", "kh", "khxx", "khmc", "商品销售",
                            true, true, "zhje", "xs"};
// Returns share the line, partner and amount column names with sales but read xsthd/xsthsp and
// journal xt, with both flags false.
const ListedDocuments Returns{"xsthd", "xsthsp", "xsid", "xsrq", "kh", "khxx", "khmc", "销售退货",
                              false, false, "zhje", "xt"};

// The saved-sale condition for sales; none for returns.
QString conditionOf(SalesJournal kind) { return kind == SalesJournal::Sales ? savedSale() : QString(); }

} // namespace

// Both the lists here and the branch export take the condition from DocumentKinds, so they leave
// out the same held sales.
QString savedSale(const QString &alias) { return DocumentKinds::savedSaleCondition(alias); }

const ListedDocuments &listed(SalesJournal kind) { return kind == SalesJournal::Sales ? Sales : Returns; }

PagedQuery sales(Database &db, const QString &text, const ListPeriod &period)
{
    return DocumentListQuery::searched(db, Sales, text, period, savedSale());
}

PagedQuery returns(Database &db, const QString &text, const ListPeriod &period)
{
    return DocumentListQuery::searched(db, Returns, text, period);
}

// The empty braces pass no condition, as returns() does; ListedAmounts::Positive is the only
// difference from it.
PagedQuery returnsShownPositive(Database &db, const QString &text, const ListPeriod &period)
{
    return DocumentListQuery::searched(db, Returns, text, period, {}, ListedAmounts::Positive);
}

PagedQuery documents(Database &db, SalesJournal kind, const ListFilter &filter)
{
    // Sales match the text against customer id, name or initials; returns match the customer name
    // only.
    return DocumentListQuery::filtered(db, listed(kind), filter,
                                   kind == SalesJournal::Sales ? PartnerMatch::IdNameInitials : PartnerMatch::NameOnly,
                                   conditionOf(kind));
}

QSqlQuery documentLines(Database &db, const QString &number)
{
    // Only an XS number reads sale lines; any other number, a mistyped one included, reads return
    // lines.
    const bool sale = DocumentNumbering::kindOf(number.trimmed()) == NumberKind::XS;
    return DocumentListQuery::lines(db, sale ? Sales : Returns, number);
}

PagedQuery goodsSummary(Database &db, SalesJournal kind, const ListFilter &filter)
{
    return DocumentListQuery::lineSummary(db, listed(kind), filter, conditionOf(kind));
}

PagedQuery journalLines(Database &db, SalesJournal kind, const ListFilter &filter)
{
    PagedQuery q = DocumentListQuery::journalOfPartners(db, listed(kind), filter);
    // lrl is computed from each row's lr and zje.
    return withProfitRate(q, QStringLiteral("lrl"), QStringLiteral("lr"), QStringLiteral("zje"));
}

QSqlQuery goodsLines(Database &db, SalesJournal kind, const QString &goodsId, const QString &customerText,
                     const ListPeriod &period)
{
    return DocumentListQuery::goodsLines(db, listed(kind), goodsId, customerText, period);
}

Money profitRate(Money profit, Money amount)
{
    // Returning 0 here avoids a division by zero. Example: profit 25 on amount 200 gives 25 × 100
    // ÷ 200 = 12.50.
    if (amount.isZero())
        return Money();
    return (profit * Money(100) / amount).rounded(2);
}

PagedQuery &withProfitRate(PagedQuery &q, const QString &field, const QString &profit, const QString &amount,
                           bool emptyWithoutAmount)
{
    // With lr and zje, the SQL text becomes CASE WHEN q.zje = 0 THEN 0 ELSE q.lr * 100.0 / q.zje
    // END, used only for sorting; the lambda supplies the shown, rounded value.
    return q.computing(field,
                       QStringLiteral("CASE WHEN q.%2 = 0 THEN 0 ELSE q.%1 * 100.0 / q.%2 END").arg(profit, amount),
                       [profit, amount, emptyWithoutAmount](const ListRows &page, const QVariantList &row) {
                           // Columns are found by name in the page's field list, so the profit and
                           // amount fields must be among the selected fields.
                           const QVariant a = row.at(page.fields.indexOf(amount));
                           if (emptyWithoutAmount && a.isNull())
                               return QVariant();
                           const Money p = Money::fromVariant(row.at(page.fields.indexOf(profit)));
                           return QVariant(profitRate(p, Money::fromVariant(a)).toDouble());
                       });
}

FilledReturn returnWholeSale(Database &db, const Session &session, const ReturnTarget &target, const QString &number)
{
    return DocumentReturnFill::wholeDocument(db, session, DocumentKind::CustomerReturn, target, number);
}

FilledReturn returnSaleLine(Database &db, const Session &session, const ReturnTarget &target, const QString &number,
                            qint64 lineId)
{
    // documentLine takes the line id before the number, the reverse of this function's parameters.
    return DocumentReturnFill::documentLine(db, session, DocumentKind::CustomerReturn, target, lineId, number);
}

} // namespace lcjxc::SalesQuery
