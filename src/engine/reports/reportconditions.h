#pragma once

#include "engine/documents/documentlists.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

namespace lcjxc {

class Database;

// The conditions a report window's page gathers: the period, the warehouse
// and handler chosen in their lists (nullopt: "所有仓库" / "所有员工"), the
// goods category (0: "所有类别") and the goods text.
struct ReportConditions
{
    ListPeriod period;
    std::optional<QString> warehouse;
    std::optional<QString> handler;
    int categoryId = 0;
    QString goodsText;

    // The report windows' default period: the first of `today`'s month to `today`.
    static ListPeriod monthToDate(const QDate &today);
};

// The columns of a report's row source the conditions apply to; a null
// column takes no condition. Fixed SQL of the engine, never input.
struct ReportConditionColumns
{
    const char *date = nullptr;      // "yyyy-MM-dd" text: kdrq
    const char *warehouse = nullptr; // a name column (the journals store names): ck
    const char *handler = nullptr;   // a name column: jbr
    const char *category = nullptr;  // lbid
    const char *goodsId = nullptr;   // spid
    const char *goodsName = nullptr; // spmc
    const char *initials = nullptr;  // jm
};

// Appends the conditions to `where` ("AND ..." each) with their parameters
// in order: the period bound as "yyyy-MM-dd" text, both days included; a
// chosen warehouse or handler name compared with "=" ("all" binds nothing);
// a category id compared with "=" (0 binds nothing); the goods text found in
// the goods id, name or initials through textSearch (an empty text binds
// nothing).
void addReportConditions(const Database &db, const ReportConditions &conditions, const ReportConditionColumns &columns,
                         QString &where, QVariantList &params);

// Who handled the business: nullopt for every salesman ("所有业务员" /
// "所有员工", the system handler's opening and year-end rows included), a
// name for exactly that salesman, and an empty name for none (a name the
// list does not hold was asked for): no row matches it.
using SalesmanChoice = std::optional<QString>;

// Appends the salesman condition on the name column `column` (fixed SQL).
void addSalesmanCondition(const SalesmanChoice &salesman, const char *column, QString &where, QVariantList &params);
// Appends "`column` contains the trimmed text" (textSearch); an empty text
// binds nothing.
void addContainsCondition(const Database &db, const QString &text, const char *column, QString &where,
                          QVariantList &params);

// The lines `l` of the documents `header` (alias `h`), each line joined to
// its document by `l.documentColumn = h.id`, for a FROM clause to which the
// caller adds its joins and its conditions on the documents; the lines
// offer only `columns` ("l.spid, l.sl"). Fixed SQL of the engine.
//
// SQLite joins the lines to the period's documents through the lines'
// document index by itself. PostgreSQL's planner rather reads every line
// ever saved and hashes it against the period's documents (a year's
// documents hold a third of the lines or fewer); reading each document's
// lines from that index, document after document as the period's date index
// yields them, reads only the period's lines and keeps the documents' order.
// The lines of a kind with few of them (customer returns) are joined as
// they stand on both backends (`byDocument` false): for so few lines the
// planner's own choice of join was the faster in the statistics that read
// them.
QString documentLines(const Database &db, const QString &header, const QString &h, const QString &lines,
                      const QString &documentColumn, const QString &columns, bool byDocument = true);
// The same lines keeping every document: a document without a line gives
// one row whose line columns are NULL.
QString everyDocumentLines(const Database &db, const QString &header, const QString &h, const QString &lines,
                           const QString &documentColumn, const QString &columns, bool byDocument = true);

} // namespace lcjxc
