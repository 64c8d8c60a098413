#include "salesmanstatistics.h"

#include "engine/db/database.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/numbering.h"
#include "engine/masterdata/staff.h"
#include "engine/reports/operatorrows.h"
#include "engine/stock/stockrows.h"

#include <QList>

namespace lcjxc::SalesmanStatistics {

namespace {

QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

bool isKind(const QString &number, std::initializer_list<NumberKind> kinds)
{
    const std::optional<NumberKind> kind = DocumentNumbering::kindOf(number.trimmed());
    return kind && std::find(kinds.begin(), kinds.end(), *kind) != kinds.end();
}

// One part of the document list: a sale or return header `h` with its
// lines, or a receipt; the joined staff `y`, customer `m` and warehouse `c`.
// Fixed SQL.
struct DocumentPart
{
    SalesBusiness kind;
    const char *header;
    const char *lines;  // null: a receipt
    const char *date;
    const char *business; // lx
    const char *sign;     // lr: yfje, this sign, then the cost
    bool byDocument;      // PostgreSQL reads the lines by document (many of them)
};

const QList<DocumentPart> &parts()
{
    static const QList<DocumentPart> table{
        {SalesBusiness::Sales, "lsxsd", "lsxssp", "xsrq", "'销售付款'", "-", true},
        {SalesBusiness::Returns, "xsthd", "xsthsp", "xsrq", "'退货支出'", "+", false},
        {SalesBusiness::Receipts, "khfk", nullptr, "fkrq", "COALESCE(h.fkfs, '')", nullptr, false},
    };
    return table;
}

// The part's joins of its names and its conditions on them and on the
// header: " JOIN ... WHERE ..." and their parameters.
QString partFrom(const DocumentPart &p, const SalesmanSalesFilter &f, QVariantList &params)
{
    const bool stored = p.lines != nullptr;
    QString where = QStringLiteral(" WHERE h.%1 >= ? AND h.%1 <= ?").arg(QLatin1String(p.date));
    params << day(f.period.from) << day(f.period.to);
    if (p.kind == SalesBusiness::Sales)
        where += QStringLiteral(" AND ") + DocumentKinds::savedSaleCondition(QStringLiteral("h"));
    if (f.opening) {
        if (!stored) {
            where += QStringLiteral(" AND h.jbr <> ?");
            params.append(Staff::SystemHandler);
        }
    } else {
        addSalesmanCondition(f.salesman, "y.ygmc", where, params);
    }
    if (f.customer) {
        where += QStringLiteral(" AND m.khmc = ?");
        params.append(f.customer->trimmed());
    }
    if (stored && f.warehouse) {
        where += QStringLiteral(" AND c.ckmc = ?");
        params.append(*f.warehouse);
    }
    return QStringLiteral(" JOIN ygxx y ON y.id = h.jbr JOIN khxx m ON m.id = h.kh") +
           (stored ? QStringLiteral(" JOIN ckxx c ON c.id = h.ck") : QString()) + where;
}

// The lines of the document `h` that have a stock row in its warehouse,
// with that row `k`: "FROM ... WHERE ...".
QString costedLines(const Database &db, const DocumentPart &p)
{
    return QStringLiteral("FROM %1 l %2 WHERE l.xsid = h.id")
        .arg(QLatin1String(p.lines), stockCostJoin(db, QStringLiteral("l"), QStringLiteral("h.ck")));
}

// How a part of the list costs its documents.
enum class Costing {
    // Each document from its own lines as the document is reached: cheap
    // for the first documents of the list's order, read from the date index.
    ByDocument,
    // The period's lines in one pass, summed per document and joined to the
    // headers (PostgreSQL, when the whole list is ordered by a field).
    InOnePass,
};

// One part of the listed rows. A sale or return costs at today's stock rows
// of its warehouse; only lines with such a row count, and a document needs
// one of them.
//
// SQLite reads its list costed by document: the list's statement is then a
// UNION ALL whose parts each read their headers in the list's order
// (xsrq, id) from the date index, which SQLite merges without sorting the
// whole list, so that the first page costs only its own documents. For that
// the parts' columns must have the same affinity (the receipt's typed
// constants). PostgreSQL merges no such parts: its pages in the list's order
// read each part's first rows costed by document (pagedFromParts), and a
// list ordered by a field costs the period in one pass. There the sales'
// lines are read document after document in the date index's order
// (documentLines) and priced at their stock rows as they come: the year's
// 180,000 lines of a busy shop without a scan of every year's; the customer
// returns' few lines are joined as they stand (a year's returns part took
// about half as long again read by document).
QString partRows(const Database &db, const DocumentPart &p, const SalesmanSalesFilter &f, QVariantList &params,
                 Costing costing)
{
    const bool stored = p.lines != nullptr;
    QString cost;
    QString profit = QStringLiteral("0");
    QString costed;
    if (stored && costing == Costing::InOnePass) {
        // A chosen salesman's documents are the only ones the list keeps, so
        // only theirs are costed.
        QString costWhere = QStringLiteral("WHERE d.xsrq >= ? AND d.xsrq <= ?");
        params << day(f.period.from) << day(f.period.to);
        if (!f.opening && f.salesman && !f.salesman->isEmpty()) {
            costWhere += QStringLiteral(" AND d.jbr IN (SELECT id FROM ygxx WHERE ygmc = ?)");
            params << *f.salesman;
        }
        const QString lines = documentLines(db, QLatin1String(p.header), QStringLiteral("d"), QLatin1String(p.lines),
                                            QStringLiteral("xsid"), QStringLiteral("l.spid, l.sl"), p.byDocument);
        cost = QStringLiteral(" JOIN (SELECT d.id AS xsid, SUM(k.cbj * l.sl) AS cost FROM %1 %2 %3 "
                              "GROUP BY d.xsrq, d.id) s ON s.xsid = h.id")
                   .arg(lines, stockCostJoin(db, QStringLiteral("l"), QStringLiteral("d.ck")), costWhere);
        profit = QStringLiteral("h.yfje %1 s.cost").arg(QLatin1String(p.sign));
    } else if (stored) {
        profit = QStringLiteral("h.yfje %1 (SELECT SUM(k.cbj * l.sl) %2)").arg(QLatin1String(p.sign), costedLines(db, p));
        costed = QStringLiteral(" AND EXISTS (SELECT 1 %1)").arg(costedLines(db, p));
    }
    const QString from = partFrom(p, f, params);
    return QStringLiteral("SELECT h.id AS id, h.%1 AS xsrq, y.ygmc AS ygmc, %2 AS ckmc, %3 AS yfje, %4 AS sfje, "
                          "h.czy AS czy, m.khmc AS khmc, COALESCE(h.bz, '') AS bz, %5 AS lx, %6 AS lr FROM %7 h%8%9%10")
        .arg(QLatin1String(p.date), stored ? QStringLiteral("c.ckmc") : QStringLiteral("CAST('' AS VARCHAR(200))"),
             stored ? QStringLiteral("h.yfje") : db.ddl(QStringLiteral("CAST(0 AS @MONEY)")),
             stored ? QStringLiteral("h.sfje") : QStringLiteral("h.fkje"), QString::fromUtf8(p.business), profit,
             QLatin1String(p.header), cost, from, costed);
}

// One part of the list's totals on SQLite: a row per listed document with
// its yfje, sfje and lr, each document's lines costed in one pass and summed
// as the headers are read in (xsrq, id) order, without sorting the period's
// lines; the same joins and conditions as the list, so the same documents.
QString partTotals(const Database &db, const DocumentPart &p, const SalesmanSalesFilter &f, QVariantList &params)
{
    if (!p.lines) {
        return QStringLiteral("SELECT 0 AS yfje, h.fkje AS sfje, 0 AS lr FROM %1 h").arg(QLatin1String(p.header)) +
               partFrom(p, f, params);
    }
    return QStringLiteral("SELECT MIN(h.yfje) AS yfje, MIN(h.sfje) AS sfje, MIN(h.yfje) %1 SUM(k.cbj * l.sl) AS lr "
                          "FROM %2 h JOIN %3 l ON l.xsid = h.id %4")
               .arg(QLatin1String(p.sign), QLatin1String(p.header), QLatin1String(p.lines),
                    stockCostJoin(db, QStringLiteral("l"), QStringLiteral("h.ck"))) +
           partFrom(p, f, params) + QStringLiteral(" GROUP BY h.xsrq, h.id");
}

// One part of the list's totals on PostgreSQL, one row of n (documents),
// yfje, sfje and lr, without summing the period's lines per document: the
// documents the conditions choose are counted and summed from their headers,
// their lines are costed in one pass, and those the list leaves out (no
// line with a stock row) are taken off again. Only a document with a line
// that has no stock row (or with no line) can be left out: that pass
// gathers them, normally none.
QString partTotalsPg(const Database &db, const DocumentPart &p, const SalesmanSalesFilter &f, QVariantList &params)
{
    const QString header = QLatin1String(p.header);
    if (!p.lines) {
        return QStringLiteral("SELECT COUNT(*) AS n, 0 AS yfje, COALESCE(SUM(h.fkje), 0) AS sfje, 0 AS lr FROM %1 h")
                   .arg(header) +
               partFrom(p, f, params);
    }
    const QString sums = QStringLiteral("COUNT(*) AS n, COALESCE(SUM(h.yfje), 0) AS yfje, "
                                        "COALESCE(SUM(h.sfje), 0) AS sfje");
    const QString chosen = QStringLiteral("(SELECT %1 FROM %2 h").arg(sums, header) + partFrom(p, f, params) +
                           QStringLiteral(") a");
    const QString lines = everyDocumentLines(db, header, QStringLiteral("h"), QLatin1String(p.lines),
                                             QStringLiteral("xsid"), QStringLiteral("l.spid, l.sl"), p.byDocument);
    const QString costs = QStringLiteral("(SELECT SUM(k.cbj * l.sl) AS cost, "
                                         "array_agg(DISTINCT h.id) FILTER (WHERE k.spid IS NULL) AS uncosted "
                                         "FROM %1 LEFT %2")
                              .arg(lines, stockCostJoin(db, QStringLiteral("l"), QStringLiteral("h.ck"))) +
                          partFrom(p, f, params) + QStringLiteral(") c");
    const QString left = QStringLiteral("LATERAL (SELECT %1 FROM %2 h WHERE h.id = ANY (c.uncosted) "
                                        "AND NOT EXISTS (SELECT 1 %3)) x")
                             .arg(sums, header, costedLines(db, p));
    return QStringLiteral("SELECT a.n - x.n AS n, a.yfje - x.yfje AS yfje, a.sfje - x.sfje AS sfje, "
                          "a.yfje - x.yfje %1 COALESCE(c.cost, 0) AS lr FROM %2, %3, %4")
        .arg(QLatin1String(p.sign), chosen, costs, left);
}

// The journal rows of a goods filter: `where` and its parameters.
QString journalWhere(const Database &db, const SalesmanGoodsFilter &f, QVariantList &params)
{
    QString where = QStringLiteral(" WHERE j.bz = ?");
    params.append(f.kind == SalesJournal::Sales ? QStringLiteral("xs") : QStringLiteral("xt"));
    ReportConditions c;
    c.period = f.period;
    c.warehouse = f.warehouse;
    addReportConditions(db, c, {.date = "j.kdrq", .warehouse = "j.ck"}, where, params);
    addSalesmanCondition(f.salesman, "j.jbr", where, params);
    addContainsCondition(db, f.customerText, "j.ywf", where, params);
    return where;
}

} // namespace

PagedQuery documents(Database &db, const SalesmanSalesFilter &f)
{
    const bool pg = db.isPostgres();
    QStringList rows;
    QStringList totals;
    QVariantList rowParams;
    QVariantList totalParams;
    QList<OrderedPart> ordered;
    for (const DocumentPart &p : parts()) {
        if (f.kind != SalesBusiness::All && f.kind != p.kind)
            continue;
        rows << partRows(db, p, f, rowParams, pg ? Costing::InOnePass : Costing::ByDocument);
        totals << (pg ? partTotalsPg(db, p, f, totalParams) : partTotals(db, p, f, totalParams));
        if (pg) {
            OrderedPart part;
            part.select = partRows(db, p, f, part.params, Costing::ByDocument) +
                          QStringLiteral(" ORDER BY h.%1 DESC, h.id DESC").arg(QLatin1String(p.date));
            ordered << part;
        }
    }
    // Each document is one row of its part: UNION ALL lists them as they are.
    PagedQuery q(rows.join(QStringLiteral(" UNION ALL ")), rowParams,
                 {{QStringLiteral("xsrq"), true}, {QStringLiteral("id"), true}});
    q.summing({QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("lr")});
    if (pg) {
        // A part's dates and numbers are never empty: its own order is the
        // list's (NULLS LAST or not).
        q.pagedFromParts(ordered);
        q.totalsGivenBy(QStringLiteral("SELECT COALESCE(SUM(t.n), 0), COALESCE(SUM(t.yfje), 0), "
                                       "COALESCE(SUM(t.sfje), 0), COALESCE(SUM(t.lr), 0) FROM (") +
                            totals.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") t"),
                        totalParams);
    } else {
        q.totalsFrom(totals.join(QStringLiteral(" UNION ALL ")), totalParams);
    }
    return SalesQuery::withProfitRate(q, QStringLiteral("cb"), QStringLiteral("lr"), QStringLiteral("yfje"));
}

bool hasLines(const QString &number) { return isKind(number, {NumberKind::XS, NumberKind::XT}); }

QSqlQuery documentLines(Database &db, const QString &number) { return SalesQuery::documentLines(db, number); }

PagedQuery goodsSummary(Database &db, const SalesmanGoodsFilter &f)
{
    QVariantList params;
    const QString where = journalWhere(db, f, params);
    PagedQuery q(QStringLiteral("SELECT j.spid AS spid, j.spmc AS spmc, j.dw AS dw, j.ggxh AS ggxh, j.ys AS ys, "
                                "SUM(j.sl) AS sl, SUM(j.zje) AS je, SUM(j.lr) AS lr, g.kc AS kc, g.sccs AS sccs, "
                                "g.bz AS bz FROM tempxsph j JOIN spxx g ON g.id = j.spid") +
                     where +
                     QStringLiteral(" GROUP BY j.spid, j.spmc, j.dw, j.ggxh, j.ys, g.kc, g.sccs, g.bz"),
                 params,
                 {{QStringLiteral("spid")},
                  {QStringLiteral("spmc")},
                  {QStringLiteral("dw")},
                  {QStringLiteral("ggxh")},
                  {QStringLiteral("ys")}});
    q.summing({QStringLiteral("sl"), QStringLiteral("je"), QStringLiteral("lr")});
    q.totalsWithFirstPage();
    return q;
}

PagedQuery journalLines(Database &db, const SalesmanGoodsFilter &f)
{
    QVariantList params;
    const QString where = journalWhere(db, f, params);
    PagedQuery q(QStringLiteral("SELECT j.id AS id, j.djh AS djh, j.kdrq AS kdrq, j.spid AS spid, j.spmc AS spmc, "
                                "j.dj AS dj, j.sl AS sl, j.zje AS zje, j.lr AS lr, j.ggxh AS ggxh, j.ys AS ys, "
                                "j.dw AS dw, j.jbr AS jbr, j.ck AS ck, j.ywf AS ywf FROM tempxsph j JOIN spxx g "
                                "ON g.id = j.spid") +
                     where,
                 params,
                 {{QStringLiteral("kdrq"), true}, {QStringLiteral("djh"), true}, {QStringLiteral("id"), true}});
    q.summing({QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")});
    return SalesQuery::withProfitRate(q, QStringLiteral("lrl"), QStringLiteral("lr"), QStringLiteral("zje"));
}

PagedQuery goodsDocuments(Database &db, SalesJournal kind, const QString &goodsId, const ListPeriod &period,
                          const SalesmanChoice &salesman)
{
    SalesmanGoodsFilter f;
    f.kind = kind;
    f.period = period;
    f.salesman = salesman;
    QVariantList params;
    QString where = journalWhere(db, f, params) + QStringLiteral(" AND j.spid = ?");
    params.append(goodsId);
    PagedQuery q(QStringLiteral("SELECT j.id AS id, j.ywf AS ywf, j.djh AS djh, j.kdrq AS kdrq, j.dj AS dj, "
                                "j.sl AS sl, j.zje AS zje, j.lr AS lr, j.dw AS dw, j.ggxh AS ggxh, j.ys AS ys "
                                "FROM tempxsph j") +
                     where,
                 params, {{QStringLiteral("kdrq")}, {QStringLiteral("id")}});
    q.summing({QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")});
    return q;
}

bool printable(const QString &number) { return isKind(number, {NumberKind::XS, NumberKind::XT, NumberKind::KF}); }

ReprintForm reprintForm(const ListedDocument &row)
{
    ReprintForm form;
    form.partnerName = row.customerName;
    if (!hasLines(row.number))
        return form;
    form.dateText = row.dateText;
    form.remark = row.remark;
    form.operatorName = row.operatorName;
    if (isKind(row.number, {NumberKind::XS})) {
        form.payable = row.payable;
        form.paid = row.paid;
    }
    return form;
}

void rebuildPerformance(Database &db, const QString &operatorName, const ListPeriod &period,
                        const std::function<void()> &insideTransaction)
{
    const QString from = day(period.from);
    const QString to = day(period.to);
    replaceOperatorRows(db, QStringLiteral("tempjbr"), operatorName, [&] {
        db.exec(QStringLiteral("INSERT INTO tempjbr (ygid, ygmc, czy, xsje, thje, shje) "
                               "SELECT y.id, y.ygmc, ?, COALESCE(s.yf, 0), 0 - COALESCE(r.yf, 0), "
                               "COALESCE(s.sf, 0) + COALESCE(r.sf, 0) + COALESCE(p.sf, 0) FROM ygxx y "
                               "LEFT JOIN (SELECT h.jbr AS jbr, SUM(h.yfje) AS yf, SUM(h.sfje) AS sf FROM lsxsd h "
                               "WHERE h.xsrq >= ? AND h.xsrq <= ? AND %1 GROUP BY h.jbr) s ON s.jbr = y.id "
                               "LEFT JOIN (SELECT h.jbr AS jbr, SUM(h.yfje) AS yf, SUM(h.sfje) AS sf FROM xsthd h "
                               "WHERE h.xsrq >= ? AND h.xsrq <= ? GROUP BY h.jbr) r ON r.jbr = y.id "
                               "LEFT JOIN (SELECT h.jbr AS jbr, SUM(h.fkje) AS sf FROM khfk h "
                               "WHERE h.fkrq >= ? AND h.fkrq <= ? GROUP BY h.jbr) p ON p.jbr = y.id "
                               "WHERE y.id <> ?")
                    .arg(DocumentKinds::savedSaleCondition(QStringLiteral("h"))),
                {operatorName, from, to, from, to, from, to, Staff::SystemHandler});
        if (insideTransaction)
            insideTransaction();
    });
}

PagedQuery performance(Database &, const QString &operatorName, const SalesmanChoice &salesman)
{
    QString where = QStringLiteral(" WHERE czy = ?");
    QVariantList params{operatorName};
    addSalesmanCondition(salesman, "ygmc", where, params);
    PagedQuery q(QStringLiteral("SELECT ygid, ygmc, xsje, thje, xsje - thje AS zje, shje, xsje - thje - shje AS wje "
                                "FROM tempjbr") +
                     where,
                 params, {{QStringLiteral("ygid")}});
    q.summing({QStringLiteral("xsje"), QStringLiteral("thje"), QStringLiteral("zje"), QStringLiteral("shje"),
               QStringLiteral("wje")});
    return q;
}

PagedQuery customersOf(Database &, qint64 staffId, const ListPeriod &period)
{
    const QString from = day(period.from);
    const QString to = day(period.to);
    const QString documents = QStringLiteral("SELECT h.kh AS kh, h.yfje AS yf, h.sfje AS sf FROM %1 h "
                                             "WHERE h.jbr = ? AND h.xsrq >= ? AND h.xsrq <= ?");
    PagedQuery q(QStringLiteral("SELECT b.kh AS kh, k.khmc AS khmc, SUM(b.yf) AS yfje, SUM(b.sf) AS sfje, "
                                "SUM(b.yf) - SUM(b.sf) AS zce FROM (") +
                     documents.arg(QStringLiteral("xsthd")) + QStringLiteral(" UNION ALL ") +
                     documents.arg(QStringLiteral("lsxsd")) + QStringLiteral(" AND ") +
                     DocumentKinds::savedSaleCondition(QStringLiteral("h")) +
                     QStringLiteral(" UNION ALL SELECT h.kh, 0, h.fkje FROM khfk h "
                                    "WHERE h.jbr = ? AND h.fkrq >= ? AND h.fkrq <= ?) b "
                                    "JOIN khxx k ON k.id = b.kh GROUP BY b.kh, k.khmc"),
                 {staffId, from, to, staffId, from, to, staffId, from, to},
                 {{QStringLiteral("khmc")}, {QStringLiteral("kh")}});
    q.summing({QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("zce")});
    return q;
}

} // namespace lcjxc::SalesmanStatistics
