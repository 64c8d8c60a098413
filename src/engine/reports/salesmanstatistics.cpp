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
// lines, or a receipt; the joined staff `y`, customer `k` and warehouse `c`.
// Fixed SQL.
struct DocumentPart
{
    SalesBusiness kind;
    const char *header;
    const char *lines;  // null: a receipt
    const char *date;
    const char *business; // lx
    const char *profit;   // lr from the header's yfje and the cost s.cost
};

const QList<DocumentPart> &parts()
{
    static const QList<DocumentPart> table{
        {SalesBusiness::Sales, "lsxsd", "lsxssp", "xsrq", "'销售付款'", "h.yfje - s.cost"},
        {SalesBusiness::Returns, "xsthd", "xsthsp", "xsrq", "'退货支出'", "h.yfje + s.cost"},
        {SalesBusiness::Receipts, "khfk", nullptr, "fkrq", "COALESCE(h.fkfs, '')", "0"},
    };
    return table;
}

QString partSelect(const Database &db, const DocumentPart &p, const SalesmanSalesFilter &f, QVariantList &params)
{
    const bool stored = p.lines != nullptr;
    const QString from = day(f.period.from);
    const QString to = day(f.period.to);
    QString cost;
    if (stored) {
        // The cost at today's stock rows of the document's warehouse; only
        // lines with such a row count, and a document needs one of them.
        // Grouped by date first, so that the period's documents are found
        // by their date and their lines read from there, rather than every
        // line read in document order. A chosen salesman's documents are
        // the only ones the list keeps, so only theirs are costed.
        QString costWhere = QStringLiteral("WHERE d.xsrq >= ? AND d.xsrq <= ?");
        params << from << to;
        if (!f.opening && f.salesman && !f.salesman->isEmpty()) {
            costWhere += QStringLiteral(" AND d.jbr IN (SELECT id FROM ygxx WHERE ygmc = ?)");
            params << *f.salesman;
        }
        cost = QStringLiteral("JOIN (SELECT l.xsid AS xsid, SUM(k.cbj * l.sl) AS cost FROM %2 d "
                              "JOIN %1 l ON l.xsid = d.id %3 %4 GROUP BY d.xsrq, l.xsid) s ON s.xsid = h.id ")
                   .arg(QLatin1String(p.lines), QLatin1String(p.header),
                        stockCostJoin(db, QStringLiteral("l"), QStringLiteral("d.ck")), costWhere);
    }
    QString where = QStringLiteral(" WHERE h.%1 >= ? AND h.%1 <= ?").arg(QLatin1String(p.date));
    params << from << to;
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
        where += QStringLiteral(" AND k.khmc = ?");
        params.append(f.customer->trimmed());
    }
    if (stored && f.warehouse) {
        where += QStringLiteral(" AND c.ckmc = ?");
        params.append(*f.warehouse);
    }
    return QStringLiteral("SELECT h.id AS id, h.%1 AS xsrq, y.ygmc AS ygmc, %2 AS ckmc, %3 AS yfje, %4 AS sfje, "
                          "h.czy AS czy, k.khmc AS khmc, COALESCE(h.bz, '') AS bz, %5 AS lx, %6 AS lr "
                          "FROM %7 h %8JOIN ygxx y ON y.id = h.jbr JOIN khxx k ON k.id = h.kh %9%10")
        .arg(QLatin1String(p.date), stored ? QStringLiteral("c.ckmc") : QStringLiteral("''"),
             stored ? QStringLiteral("h.yfje") : QStringLiteral("0"),
             stored ? QStringLiteral("h.sfje") : QStringLiteral("h.fkje"), QString::fromUtf8(p.business),
             QLatin1String(p.profit), QLatin1String(p.header), cost,
             stored ? QStringLiteral("JOIN ckxx c ON c.id = h.ck") : QString(), where);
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
    QStringList selects;
    QVariantList params;
    for (const DocumentPart &p : parts()) {
        if (f.kind == SalesBusiness::All || f.kind == p.kind)
            selects << partSelect(db, p, f, params);
    }
    // UNION: the list holds distinct rows.
    PagedQuery q(selects.join(QStringLiteral(" UNION ")), params,
                 {{QStringLiteral("xsrq"), true}, {QStringLiteral("id"), true}});
    q.summing({QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("lr")});
    // The union is sorted whole before its first row: one pass gives the
    // totals too.
    q.totalsWithFirstPage();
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
