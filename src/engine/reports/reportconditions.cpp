/*
 * Builds SQL condition fragments and FROM clauses for the report queries. Each add function
 * appends " AND ..." pieces to the caller's `where` and the matching values to `params` in
 * placeholder order, so a caller's `where` must already hold a WHERE with a first condition.
 * `documentLines` and `everyDocumentLines` both go through `linesOf`: a plain join on SQLite or
 * when `byDocument` is false, and a LATERAL subquery per document on PostgreSQL.
 */
#include "reportconditions.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"

namespace lcjxc {

// On the first of a month the period is that single day.
ListPeriod ReportConditions::monthToDate(const QDate &today) { return {QDate(today.year(), today.month(), 1), today}; }

void addReportConditions(const Database &db, const ReportConditions &c, const ReportConditionColumns &columns,
                         QString &where, QVariantList &params)
{
    // Each call writes one placeholder and binds one value, so text and parameters stay in step.
    const auto is = [&](const char *column, const QString &op, const QVariant &value) {
        where += QStringLiteral(" AND %1 %2 ?").arg(QLatin1String(column), op);
        params.append(value);
    };
    if (columns.date) {
        // "yyyy-MM-dd" text compares in date order, so ">=" and "<=" include both end days.
        is(columns.date, QStringLiteral(">="), c.period.from.toString(QStringLiteral("yyyy-MM-dd")));
        is(columns.date, QStringLiteral("<="), c.period.to.toString(QStringLiteral("yyyy-MM-dd")));
    }
    // A condition is added only when the caller names the column and a value is chosen.
    if (columns.warehouse && c.warehouse)
        is(columns.warehouse, QStringLiteral("="), *c.warehouse);
    if (columns.handler && c.handler)
        is(columns.handler, QStringLiteral("="), *c.handler);
    if (columns.category && c.categoryId != 0)
        is(columns.category, QStringLiteral("="), c.categoryId);
    const QString text = c.goodsText.trimmed();
    // The text is trimmed first; all three goods columns must be named, otherwise the goods text
    // adds nothing.
    if (!text.isEmpty() && columns.goodsId && columns.goodsName && columns.initials) {
        const TextSearch s = textSearch(db, text);
        where += QStringLiteral(" AND (%1 %4 OR %2 %4 OR %3 %4)")
                     .arg(QLatin1String(columns.goodsId), QLatin1String(columns.goodsName),
                          QLatin1String(columns.initials), s.match);
        // Each OR branch has its own placeholder, so the same pattern is bound three times.
        params << s.pattern << s.pattern << s.pattern;
    }
}

void addSalesmanCondition(const SalesmanChoice &salesman, const char *column, QString &where, QVariantList &params)
{
    // nullopt adds nothing; an empty name adds "1 = 0" with no parameter, so no row matches.
    if (!salesman)
        return;
    if (salesman->isEmpty()) {
        where += QStringLiteral(" AND 1 = 0");
        return;
    }
    where += QStringLiteral(" AND %1 = ?").arg(QLatin1String(column));
    params.append(*salesman);
}

void addContainsCondition(const Database &db, const QString &text, const char *column, QString &where,
                          QVariantList &params)
{
    // Text that is empty or only spaces adds no condition.
    if (text.trimmed().isEmpty())
        return;
    const TextSearch s = textSearch(db, text);
    where += QStringLiteral(" AND %1 %2").arg(QLatin1String(column), s.match);
    params.append(s.pattern);
}

namespace {

// documentLines, its documents' rows kept (`left`) or not.
QString linesOf(const Database &db, const QString &header, const QString &h, const QString &lines,
                const QString &documentColumn, const QString &columns, bool byDocument, bool left)
{
    // SQLite, or a `byDocument` of false, gets a plain join, for example "lsxssp l JOIN lsxsd h ON
    // h.id = l.xsid".
    if (!byDocument || !db.isPostgres()) {
        // The kept form starts from the documents and LEFT JOINs the lines, so a document without
        // lines gives one row with NULL line columns.
        return left ? QStringLiteral("%2 %3 LEFT JOIN %1 l ON l.%4 = %3.id").arg(lines, header, h, documentColumn)
                    : QStringLiteral("%1 l JOIN %2 %3 ON %3.id = l.%4").arg(lines, header, h, documentColumn);
    }
    // OFFSET 0 keeps the lines a subquery of their document, read by
    // document as the planner would not choose to.
    return QStringLiteral("%2 %3 %6 LATERAL (SELECT %5 FROM %1 l WHERE l.%4 = %3.id OFFSET 0) l%7")
        .arg(lines, header, h, documentColumn, columns,
             left ? QStringLiteral("LEFT JOIN") : QStringLiteral("CROSS JOIN"),
             left ? QStringLiteral(" ON TRUE") : QString());
}

} // namespace

// An inner join: a document without lines gives no row.
QString documentLines(const Database &db, const QString &header, const QString &h, const QString &lines,
                      const QString &documentColumn, const QString &columns, bool byDocument)
{
    return linesOf(db, header, h, lines, documentColumn, columns, byDocument, false);
}

// On PostgreSQL this becomes "LEFT JOIN LATERAL (...) l ON TRUE", which keeps documents without
// lines.
QString everyDocumentLines(const Database &db, const QString &header, const QString &h, const QString &lines,
                           const QString &documentColumn, const QString &columns, bool byDocument)
{
    return linesOf(db, header, h, lines, documentColumn, columns, byDocument, true);
}

} // namespace lcjxc
