#include "documentlists.h"

#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/db/textsearch.h"


namespace lcjxc {

namespace DocumentListQuery {

namespace {

QString name(const char *text) { return QString::fromLatin1(text); }

// The amounts of a document list over header `h`: yfje, sfje, qkje, yhje.
QString amountColumns(const ListedDocuments &k, ListedAmounts amounts)
{
    return amounts == ListedAmounts::Positive
               // Typed, so that PostgreSQL can sum the empty columns in the totals.
               ? QStringLiteral("-h.yfje AS yfje, -h.sfje AS sfje, CAST(NULL AS NUMERIC) AS qkje, "
                                "CAST(NULL AS NUMERIC) AS yhje")
               : QStringLiteral("h.yfje, h.sfje, h.yfje - h.sfje AS qkje, %1 AS yhje")
                     .arg(k.hasDiscount ? QStringLiteral("h.yhje") : QStringLiteral("0"));
}

// The columns of a document list over header `h`, partner `p`, warehouse `c`
// and staff `y`.
QString documentColumns(const ListedDocuments &k, ListedAmounts amounts)
{
    return QStringLiteral("SELECT h.id, h.%1 AS rq, COALESCE(p.%2, '') AS %2, COALESCE(c.ckmc, '') AS ckmc, %3, "
                          "'%4' AS lx, %5 AS bid, COALESCE(y.ygmc, '') AS ygmc, h.czy, h.bz "
                          "FROM %6 h LEFT JOIN %7 p ON p.id = h.%8 LEFT JOIN ckxx c ON c.id = h.ck "
                          "LEFT JOIN ygxx y ON y.id = h.jbr ")
        .arg(name(k.date), name(k.partnerName), amountColumns(k, amounts), QString::fromUtf8(k.kindText),
             k.hasReference ? QStringLiteral("COALESCE(h.bid, '')") : QStringLiteral("''"), name(k.header),
             name(k.partnerTable), name(k.partner));
}

// Newest first; the number makes the order unique.
const QList<ListSort> DocumentOrder{{QStringLiteral("rq"), true}, {QStringLiteral("id"), true}};
const QStringList DocumentSums{QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("qkje"),
                               QStringLiteral("yhje")};

PagedQuery documentList(QString select, QVariantList params)
{
    PagedQuery q(std::move(select), std::move(params), DocumentOrder);
    q.summing(DocumentSums);
    return q;
}

QString also(const QString &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral("AND (%1) ").arg(condition);
}

// The filter's warehouse (by name, warehouse `c`) and operator (`h.czy`).
void addPlaceAndOperator(const ListFilter &f, QString &where, QVariantList &params)
{
    if (!f.warehouse.isEmpty()) {
        where += QStringLiteral("AND c.ckmc = ? ");
        params << f.warehouse;
    }
    if (!f.operatorName.isEmpty()) {
        where += QStringLiteral("AND h.czy = ? ");
        params << f.operatorName;
    }
}

} // namespace

PagedQuery searched(Database &db, const ListedDocuments &k, const QString &text, const ListPeriod &period,
                    const QString &condition, ListedAmounts amounts)
{
    const TextSearch s = textSearch(db, text);
    QStringList tests{QStringLiteral("h.id"), QStringLiteral("h.bz")};
    if (k.hasReference)
        tests << QStringLiteral("h.bid");
    tests << QStringLiteral("p.") + name(k.partnerName) << QStringLiteral("p.jm");
    QVariantList params;
    QStringList matches;
    for (const QString &column : std::as_const(tests)) {
        matches << column + QLatin1Char(' ') + s.match;
        params << s.pattern;
    }
    // An empty text matches every number (never empty): no test then, so
    // that counting the period reads no partner.
    if (text.trimmed().isEmpty()) {
        matches = QStringList{QStringLiteral("1 = 1")};
        params.clear();
    }
    params << period.from << period.to;
    const QString inPeriod = QStringLiteral("h.%1 >= ? AND h.%1 <= ? ").arg(name(k.date)) + also(condition);
    PagedQuery q = documentList(documentColumns(k, amounts) +
                                    QStringLiteral("WHERE (%1) AND ").arg(matches.join(QStringLiteral(" OR "))) +
                                    inPeriod,
                                params);
    // Without a text every document of the period counts: its totals read
    // the headers alone (the list's other tables are joined by their keys,
    // at most one row each).
    if (text.trimmed().isEmpty())
        q.totalsFrom(QStringLiteral("SELECT %1 FROM %2 h WHERE ").arg(amountColumns(k, amounts), name(k.header)) +
                         inPeriod,
                     {period.from, period.to});
    return q;
}

PagedQuery filtered(Database &db, const ListedDocuments &k, const ListFilter &f, PartnerMatch match,
                    const QString &condition)
{
    const TextSearch s = textSearch(db, f.partnerText);
    QString where;
    QVariantList params;
    if (match == PartnerMatch::NameOnly) {
        where = QStringLiteral("WHERE p.%1 %2 ").arg(name(k.partnerName), s.match);
        params << s.pattern;
    } else {
        where = QStringLiteral("WHERE (CAST(p.id AS TEXT) %2 OR p.%1 %2 OR p.jm %2) ").arg(name(k.partnerName), s.match);
        params << s.pattern << s.pattern << s.pattern;
    }
    where += QStringLiteral("AND h.%1 >= ? AND h.%1 <= ? ").arg(name(k.date));
    params << f.period.from << f.period.to;
    addPlaceAndOperator(f, where, params);
    return documentList(documentColumns(k, ListedAmounts::AsStored) + where + also(condition), params);
}

QSqlQuery lines(Database &db, const ListedDocuments &k, const QString &number)
{
    return db.exec(QStringLiteral("SELECT l.id, l.spid, COALESCE(s.spmc, '') AS spmc, COALESCE(s.dw, '') AS dw, l.dj, "
                                  "l.sl, l.%1, COALESCE(s.ggxh, '') AS ggxh, COALESCE(s.ys, '') AS ys "
                                  "FROM %2 l LEFT JOIN spxx s ON s.id = l.spid WHERE l.%3 = ? ORDER BY l.id")
                       .arg(name(k.lineAmount), name(k.lines), name(k.lineNumber)),
                   {number.trimmed()});
}

PagedQuery lineSummary(Database &db, const ListedDocuments &k, const ListFilter &f, const QString &condition)
{
    const TextSearch s = textSearch(db, f.partnerText);
    QString where = QStringLiteral("WHERE h.%1 >= ? AND h.%1 <= ? AND (p.%2 %3 OR p.jm %3) ")
                        .arg(name(k.date), name(k.partnerName), s.match);
    QVariantList params{f.period.from, f.period.to, s.pattern, s.pattern};
    addPlaceAndOperator(f, where, params);
    PagedQuery q(QStringLiteral("SELECT t.spid, s.spmc, s.dw, t.sl, t.je, s.kc, s.ggxh, s.ys, s.sccs, s.bz "
                                  "FROM (SELECT l.spid, SUM(l.sl) AS sl, SUM(l.%1) AS je FROM %2 h "
                                  "JOIN %3 l ON l.%4 = h.id JOIN %5 p ON p.id = h.%6 "
                                  "LEFT JOIN ckxx c ON c.id = h.ck ")
                           .arg(name(k.lineAmount), name(k.header), name(k.lines), name(k.lineNumber),
                                name(k.partnerTable), name(k.partner)) +
                       where + also(condition) +
                     QStringLiteral("GROUP BY l.spid) t JOIN spxx s ON s.id = t.spid"),
                 params, {{QStringLiteral("spid"), false}});
    // The goods are grouped whole before the first row: one pass gives both.
    q.summing({QStringLiteral("sl"), QStringLiteral("je"), QStringLiteral("kc")}).totalsWithFirstPage();
    return q;
}

void addJournalPlaceAndOperator(const ListFilter &f, QString &where, QVariantList &params)
{
    if (!f.warehouse.isEmpty()) {
        where += QStringLiteral("AND t.ck = ? ");
        params << f.warehouse;
    }
    if (!f.operatorName.isEmpty()) {
        where += QStringLiteral("AND t.czy = ? ");
        params << f.operatorName;
    }
}

namespace {

const char *const JournalColumns = "t.ywf, t.kdrq, t.djh, t.spid, t.spmc, t.dj, t.sl, t.zje, t.lr, t.dw, t.ggxh, "
                                   "t.ys, t.ck, t.jbr";

} // namespace

PagedQuery journalOfPartners(Database &db, const ListedDocuments &k, const ListFilter &f)
{
    const TextSearch s = textSearch(db, f.partnerText);
    QString where = QStringLiteral("WHERE (p.jm %1 OR p.%2 %1) AND t.bz = ? AND t.kdrq >= ? AND t.kdrq <= ? ")
                        .arg(s.match, name(k.partnerName));
    QVariantList params{s.pattern, s.pattern, name(k.journalCode), f.period.from, f.period.to};
    addJournalPlaceAndOperator(f, where, params);
    // The partners the text names lead, each one's rows of the period read
    // through the journal's (bz, ywf, kdrq) index, which also carries the
    // goods and the summed columns: the totals read no journal row itself.
    // SQLite cannot estimate a LIKE and would otherwise scan the whole
    // period; CROSS JOIN fixes its join order, PostgreSQL plans it as an
    // inner join.
    const QString partnersFirst = QStringLiteral("FROM %1 p CROSS JOIN tempxsph t JOIN spxx s ON s.id = t.spid ")
                                      .arg(name(k.partnerTable)) +
                                  where + QStringLiteral("AND p.%1 = t.ywf ").arg(name(k.partnerName));
    // Every partner: the first page read in the journal's (bz, kdrq, djh)
    // order, which saves sorting the period; a searched partner's few rows
    // are read as the totals read them.
    const QString from = f.partnerText.isEmpty()
                             ? QStringLiteral("FROM tempxsph t JOIN spxx s ON s.id = t.spid JOIN %1 p ON p.%2 = t.ywf ")
                                       .arg(name(k.partnerTable), name(k.partnerName)) +
                                   where
                             : partnersFirst;
    PagedQuery q(QStringLiteral("SELECT %1, t.id ").arg(QLatin1String(JournalColumns)) + from, params,
                 {{QStringLiteral("kdrq"), true}, {QStringLiteral("djh"), true}, {QStringLiteral("id"), true}});
    q.totalsFrom(QStringLiteral("SELECT t.sl, t.zje, t.lr ") + partnersFirst, params);
    q.summing({QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")});
    return q;
}

QSqlQuery goodsLines(Database &db, const ListedDocuments &k, const QString &goodsId, const QString &partnerText,
                     const ListPeriod &period)
{
    const TextSearch s = textSearch(db, partnerText);
    return db.exec(QStringLiteral("SELECT %1 FROM tempxsph t JOIN %3 p ON t.ywf = p.%4 "
                                  "WHERE t.spid = ? AND t.bz = ? AND t.kdrq >= ? AND t.kdrq <= ? "
                                  "AND (p.%4 %2 OR p.jm %2) ORDER BY t.kdrq DESC, t.djh DESC")
                       .arg(QLatin1String(JournalColumns), s.match, name(k.partnerTable), name(k.partnerName)),
                   {goodsId, name(k.journalCode), period.from, period.to, s.pattern, s.pattern});
}

} // namespace DocumentListQuery
} // namespace lcjxc
