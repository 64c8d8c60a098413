#pragma once

#include "engine/db/pagedquery.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace lcjxc {

class Database;

// A period of the document lists: both days included.
struct ListPeriod
{
    QDate from;
    QDate to;

    // One calendar month back (the same day, or the last day of a shorter
    // month) to `today`.
    static ListPeriod endingOn(const QDate &today) { return {today.addMonths(-1), today}; }
};

// The conditions of an advanced query over a document list, its goods
// summary and its line detail: a partner text, the period, and a warehouse
// and operator, names compared exactly (empty: no condition).
struct ListFilter
{
    QString partnerText;
    ListPeriod period;
    QString warehouse;
    QString operatorName;
};

// One kind of saved document that the query windows list. Table and column
// names are fixed texts of the tables that describe the kinds, never input.
struct ListedDocuments
{
    const char *header;        // jhd
    const char *lines;         // jhsp
    const char *lineNumber;    // jhid: the line column naming the document
    const char *date;          // jhrq
    const char *partner;       // ghs: the header's partner id
    const char *partnerTable;  // ghsxx
    const char *partnerName;   // ghsmc: also the list's column
    const char *kindText;      // "采购进货"
    bool hasReference;         // bid (else listed empty)
    bool hasDiscount;          // yhje (else listed 0)
    const char *lineAmount;    // zje / zhje: the line amount listed and summed
    const char *journalCode;   // "cj": the kind's rows of the journal `tempxsph`
};

// Which partner columns an advanced query's partner text is matched against.
enum class PartnerMatch {
    IdNameInitials, // the partner's id, name or initials
    NameOnly,
};

// How a document list shows the amounts.
enum class ListedAmounts {
    AsStored, // returns negative, qkje = yfje − sfje, yhje
    Positive, // minus the stored amounts of a return; no qkje and yhje (null)
};

// The lists that the document query windows and the return windows' history
// pages share. Typed text is matched without regard to case, with "%" and
// "_" matching themselves.
//
// The document lists, the goods summary and the journal lines are read a
// page at a time (PagedQuery), their totals summing the amounts and
// quantities.
// Document lists, newest date first: id, rq, <partnerName>, ckmc, yfje,
// sfje, qkje, yhje, lx (the kind's text), bid, ygmc, czy, bz.
// Document lines: id (the line's row id), spid, spmc, dw, dj, sl,
// <lineAmount>, ggxh, ys.
// Goods summary: spid, spmc, dw, sl, je, kc (the goods total), ggxh, ys,
// sccs, bz; one row per goods, by goods id.
// Journal lines: ywf (partner), kdrq, djh, spid, spmc, dj, sl, zje, lr, dw,
// ggxh, ys, ck, jbr; newest date first, then the largest number (the
// partner's list adds the row's id, the last of its order).
//
// `condition`, where given, is a fixed SQL condition over the header
// aliased `h` that every listed document (and summarised line) must meet.
namespace DocumentListQuery {

// Documents of the period whose number, remark, reference (when the kind
// has one), partner name or partner initials contain the text.
PagedQuery searched(Database &db, const ListedDocuments &kind, const QString &text, const ListPeriod &period,
                    const QString &condition = {}, ListedAmounts amounts = ListedAmounts::AsStored);
// The advanced query: documents of the filter.
PagedQuery filtered(Database &db, const ListedDocuments &kind, const ListFilter &filter, PartnerMatch match,
                    const QString &condition = {});
// The lines of one saved document of the kind.
QSqlQuery lines(Database &db, const ListedDocuments &kind, const QString &number);

// The document lines of the filter's period summed per goods, over the
// documents whose partner's name or initials contain the filter's text and
// whose warehouse and operator are the filter's.
PagedQuery lineSummary(Database &db, const ListedDocuments &kind, const ListFilter &filter,
                       const QString &condition = {});
// The journal rows of the kind in the filter's period whose partner's name
// or initials contain the filter's text (goods still in `spxx`), with the
// filter's warehouse and operator (the journal holds names).
PagedQuery journalOfPartners(Database &db, const ListedDocuments &kind, const ListFilter &filter);
// The journal rows of one goods of the kind in the period whose own
// partner's name or initials contain the text.
QSqlQuery goodsLines(Database &db, const ListedDocuments &kind, const QString &goodsId, const QString &partnerText,
                     const ListPeriod &period);

// The warehouse and operator conditions of a filter over the journal `t`
// (names), appended to `where` with their parameters.
void addJournalPlaceAndOperator(const ListFilter &filter, QString &where, QVariantList &params);

} // namespace DocumentListQuery
} // namespace lcjxc
