#include "schemacatalog.h"

#include "database.h"

namespace lcjxc::schema {

namespace {

// Column types. Every numeric column is NOT NULL DEFAULT 0 and every text
// column NOT NULL DEFAULT '': several writers insert a row with its keys
// only and then add to its figures, and text is compared with '='.
const QString ID = QStringLiteral("@ID");
const QString INT = QStringLiteral("INTEGER NOT NULL DEFAULT 0");
const QString MONEY = QStringLiteral("@MONEY NOT NULL DEFAULT 0");
const QString FLAG = QStringLiteral("@FLAG NOT NULL DEFAULT @FALSE");
const QString DOC = QStringLiteral("@DOCNO NOT NULL DEFAULT ''"); // document numbers, goods numbers
QString txt(int width) { return QStringLiteral("VARCHAR(%1) NOT NULL DEFAULT ''").arg(width); }
// Widths: dates 20; operator names and codes 50; names and remarks 200;
// file paths, log texts, contact notes and the document remarks to which
// later settlements append their notes 1000.
const QString DATE = txt(20);
const QString OPER = txt(50);
const QString NAME = txt(200);
const QString LONG = txt(1000);

ColumnDef c(const QString &name, const QString &type) { return ColumnDef{name, type, 0, {}, 0}; }
ColumnDef added(int version, const QString &name, const QString &type) { return ColumnDef{name, type, version, {}, 0}; }
ColumnDef widened(int version, const QString &name, const QString &before, const QString &after)
{
    return ColumnDef{name, after, 0, before, version};
}

QList<TableDef> buildTables()
{
    // Lines of a sale, a customer return and a wholesale document share
    // their columns.
    auto saleLines = [] {
        return QList<ColumnDef>{c("id", ID), c("xsid", DOC), c("spid", DOC), c("dj", MONEY), c("sl", MONEY),
                                c("zhje", MONEY), c("dzl", MONEY), c("czy", OPER), c("zje", MONEY)};
    };
    auto saleHeader = [] {
        return QList<ColumnDef>{c("id", DOC), c("kh", INT), c("ck", INT), c("xsrq", DATE), c("yfje", MONEY),
                                c("sfje", MONEY), c("jbr", INT), c("bz", LONG), c("czy", OPER)};
    };
    auto partner = [](const QString &nameCol, const QString &defaultCol) {
        return QList<ColumnDef>{c("id", ID), c(nameCol, NAME), c("jm", NAME), c("lxr", NAME),
                                widened(36, "lxdh", txt(20), txt(50)), c("lxdz", NAME), c("bz", NAME),
                                c("lwje", MONEY), c(defaultCol, FLAG)};
    };
    auto contracts = [](const QString &partnerCol) {
        return QList<ColumnDef>{c("id", ID), c("rq", DATE), c("htmc", NAME), c("lj", LONG), c("jbr", INT),
                                c(partnerCol, INT), c("htjm", NAME)};
    };
    auto contactLog = [](const QString &partnerCol) {
        return QList<ColumnDef>{c("id", ID), c(partnerCol, INT), c("rq", DATE), c("nr", LONG), c("jbr", INT)};
    };
    auto lossHeader = [](const QString &dateCol) {
        return QList<ColumnDef>{c("id", DOC), c("ck", INT), c(dateCol, DATE), c("jbr", INT), c("bz", NAME),
                                c("czy", OPER)};
    };
    auto lossLines = [](const QString &docCol) {
        return QList<ColumnDef>{c("id", ID), c(docCol, DOC), c("spid", DOC), c("sl", MONEY), c("bz", NAME),
                                c("czy", OPER), added(60, "dj", MONEY), added(60, "zje", MONEY)};
    };
    auto splitHeader = [](const QString &dateCol) {
        return QList<ColumnDef>{c("id", DOC), c("ck", INT), c(dateCol, DATE), c("spid", DOC), c("cbj", MONEY),
                                c("sl", MONEY), c("jbr", INT), c("czy", OPER), c("bz", NAME)};
    };
    auto splitLines = [](const QString &docCol) {
        return QList<ColumnDef>{c("id", ID), c(docCol, DOC), c("spid", DOC), c("dj", MONEY), c("sl", MONEY),
                                c("zje", MONEY), c("czy", OPER)};
    };
    auto payments = [](const QString &partnerCol, const QString &docCol) {
        return QList<ColumnDef>{c("id", DOC), c(partnerCol, INT), c("fkrq", DATE), c("fkfs", NAME),
                                c("fkje", MONEY), c("jbr", INT), c("bz", NAME), c("czy", OPER),
                                added(48, docCol, DOC), added(48, "je", MONEY)};
    };
    auto accountSummary = [](const QString &partnerCol, const QString &nameCol) {
        return QList<ColumnDef>{c("id", ID), c(partnerCol, INT), c(nameCol, NAME), c("yfje", MONEY),
                                c("sfje", MONEY), c("spxs", MONEY), c("spth", MONEY), c("czy", OPER)};
    };

    QList<ColumnDef> yearColumns{c("nf", DATE), c("jsrq", DATE)};
    for (const char *money : {"cgds", "cgtds", "cgsl", "cgje", "cgthsl", "cgthje", "xsds", "xsthds", "xssl", "xsje",
                              "xsthsl", "xsthje", "dbds", "dbsl", "bsds", "bsje", "byds", "byje"})
        yearColumns << c(QString::fromLatin1(money), MONEY);

    QList<ColumnDef> lsxsd = saleHeader();
    lsxsd << c("bid", OPER) << added(48, "yhje", MONEY);

    return {
        // Administration
        {"ver", 30, {c("ver", INT)}},
        {"czy", 30, {c("id", OPER), c("mc", OPER), c("zw", NAME), c("mm", txt(255))}},
        {"qx", 30, {c("czyid", OPER), c("cggl", OPER), c("xsgl", OPER), c("kcgl", OPER), c("tjbb", OPER),
                    c("rcgl", OPER), c("qtcz", OPER)}},
        {"xtcs", 30, {c("cgdj", INT), c("xsdj", INT), c("xgdj", FLAG), c("xs", FLAG), c("ysdh", FLAG),
                      c("spbh", FLAG), c("ct", FLAG), c("xt", FLAG), added(32, "shtc", FLAG),
                      added(37, "xjyh", FLAG)}},
        {"gsxx", 30, {c("gsmc", NAME), c("gsjc", NAME), c("lxdh", NAME), c("lxdz", NAME)}},
        {"bf", 30, {c("zdbf", FLAG), c("sj", INT), c("lj", LONG)}},
        {"rz", 30, {c("sj", OPER), c("czy", OPER), c("nr", LONG)}},
        {"fd", 41, {c("did", txt(20)), c("dm", NAME)}},
        {"nj", 30, yearColumns},
        {"hz", 30, {c("id", ID), c("nr", NAME)}},
        {"mryt", 58, {c("id", ID), c("ts", NAME), c("state", FLAG)}},

        // Master data
        {"spxx", 30, {c("id", DOC), c("lbid", INT), c("spmc", NAME), c("jm", NAME), c("dw", NAME),
                      c("ggxh", NAME), c("ys", NAME), c("jj", MONEY), c("sj", MONEY), c("zdkc", INT),
                      c("tjsp", FLAG), c("sccs", NAME), c("bz", NAME), c("kc", MONEY), c("scjj", MONEY)}},
        {"lb", 30, {c("id", ID), c("parentid", INT), c("name", NAME), c("jm", NAME)}},
        {"dw", 30, {c("id", ID), c("dwmc", NAME)}},
        {"ys", 30, {c("id", ID), c("ys", NAME)}},
        {"ghsxx", 30, partner("ghsmc", "mrghs")},
        {"khxx", 30, partner("khmc", "mrkh")},
        {"ygxx", 30, {c("id", ID), c("ygmc", NAME), c("jm", NAME), c("zw", NAME),
                      widened(36, "lxdh", txt(20), txt(50)), c("lxdz", NAME), c("bz", NAME),
                      added(31, "cgs", INT), added(31, "xss", INT)}},
        {"ckxx", 30, {c("id", ID), c("ckmc", NAME), c("jm", NAME), c("fzr", NAME),
                      widened(36, "lxdh", txt(20), txt(50)), c("dz", NAME), c("bz", NAME), c("mrck", FLAG)}},
        {"fkfs", 30, {c("id", ID), c("fkfs", NAME)}},
        {"fylx", 30, {c("id", ID), c("lxmc", NAME), c("fyfx", INT), added(37, "bz", NAME)}},
        {"htgl", 30, contracts("ghs")},
        {"khhtgl", 30, contracts("kh")},
        {"ghslx", 30, contactLog("ghs")},
        {"khlx", 30, contactLog("kh")},
        {"ywyrz", 30, {c("id", ID), c("rq", DATE), c("nr", LONG), c("ywy", INT)}},
        {"tempsp", 30, {c("id", DOC), c("spmc", NAME), c("czy", OPER)}},

        // Purchasing and the stock model
        {"jhd", 30, {c("id", DOC), c("ghs", INT), c("ck", INT), c("jhrq", DATE), c("yfje", MONEY),
                     c("sfje", MONEY), c("jbr", INT), c("bz", LONG), c("czy", OPER), c("bid", OPER),
                     added(48, "yhje", MONEY)}},
        {"jhsp", 30, {c("id", ID), c("jhid", DOC), c("spid", DOC), c("dj", MONEY), c("sl", MONEY),
                      c("zje", MONEY), c("czy", OPER)}},
        {"thd", 30, {c("id", DOC), c("ghs", INT), c("ck", INT), c("thrq", DATE), c("yfje", MONEY),
                     c("sfje", MONEY), c("jbr", INT), c("bz", LONG), c("czy", OPER)}},
        {"thsp", 30, {c("id", ID), c("thid", DOC), c("spid", DOC), c("dj", MONEY), c("sl", MONEY),
                      c("zje", MONEY), c("czy", OPER)}},
        {"ckjth", 33, {c("id", ID), c("spid", DOC), c("cksl", MONEY), c("ghs", NAME), c("jt", txt(1))}},
        // djlx: the kind of document the staged row was picked for; syz:
        // the owner token of the picker staging it (StagingOwner), 0 on rows
        // staged before the owners were kept.
        {"tempspxf", 30, {c("id", ID), c("spid", DOC), c("dj", MONEY), c("sl", MONEY), c("zje", MONEY),
                          c("dzl", MONEY), c("czy", OPER), c("bz", NAME), added(60, "djlx", txt(2)),
                          added(61, "syz", INT)}},
        // ljxssl: what xssl counts of the saved sales and customer returns
        // still in the books (a year-end closing takes out those it
        // removes), kept for the statement's cost of all dates.
        {"kc", 30, {c("id", ID), c("spid", DOC), c("sl", MONEY), c("cbj", MONEY), c("ck", INT),
                    c("xssl", MONEY), added(63, "ljxssl", MONEY)}},
        // The journal copies names; its pinyin column is as wide as the
        // goods' own so that no long goods name makes a save fail.
        {"tempxsph", 30, {c("id", ID), c("bz", txt(20)), c("djh", DOC), c("kdrq", DATE), c("spid", DOC),
                          c("spmc", NAME), widened(49, "jm", txt(20), NAME), c("dw", NAME), c("dj", MONEY),
                          c("sl", MONEY), c("zje", MONEY), c("lr", MONEY), c("jbr", NAME), c("czy", OPER),
                          c("ck", NAME), widened(49, "ywf", txt(50), NAME), c("ggxh", NAME), c("ys", NAME)}},
        // The goods each supplier has delivered: per supplier and goods,
        // whether one of its saved receipts (jh) or purchase returns (th)
        // holds the goods; the pairs saves added since the last login
        // maintenance wait in ghsspxz, a row per document and goods
        // (SupplierGoods).
        {"ghssp", 64, {c("ghs", INT), c("spid", DOC), c("jh", INT), c("th", INT)}},
        {"ghsspxz", 64, {c("djh", DOC), c("ghs", INT), c("spid", DOC), c("jh", INT), c("th", INT)}},
        {"tempspbd", 30, {c("spid", DOC), c("spmc", NAME), c("cg", MONEY), c("ct", MONEY), c("xs", MONEY),
                          c("xt", MONEY), c("czy", OPER), c("rq", DATE)}},
        {"kcjs", 30, {c("id", ID), c("rq", DATE), c("ck", INT), c("sl", MONEY), c("zje", MONEY),
                      c("cgsl", MONEY), c("cgje", MONEY), c("xssl", MONEY), c("xsje", MONEY), c("xslr", MONEY),
                      c("xscb", MONEY)}},
        {"tempyyfx", 30, {c("id", ID), c("rq", DATE), c("czy", OPER), c("cgsl", MONEY), c("cgje", MONEY),
                          c("xssl", MONEY), c("xsje", MONEY), c("xscb", MONEY), c("xslr", MONEY)}},

        // Sales and lending
        {"lsxsd", 30, lsxsd},
        // syz: the owner token of the till working on an open line
        // (TillLines), 0 where none does.
        {"lsxssp", 30, saleLines() << added(62, "syz", INT)},
        {"xsthd", 30, saleHeader()},
        {"xsthsp", 30, saleLines()},
        {"pfxsd", 30, saleHeader()},
        {"pfxssp", 30, saleLines()},
        {"jhgl", 41, {c("id", ID), c("khid", INT), c("rq", DATE), c("jhid", DOC), c("spid", DOC),
                      c("dj", MONEY), c("sl", MONEY), c("ckid", INT), c("jbr", INT), c("czy", OPER),
                      c("bz", NAME), c("jh", txt(2))}},

        // Point of sale
        {"gnb", 46, {c("id", ID), c("gn", txt(50)), c("jz", INT)}},

        // Stock operations
        {"kcdbd", 30, {c("id", DOC), c("dcck", INT), c("drck", INT), c("dbrq", DATE), c("jbr", INT),
                       c("bz", NAME), c("czy", OPER)}},
        {"dbsp", 30, {c("id", ID), c("dbid", DOC), c("spid", DOC), c("sl", MONEY), c("czy", OPER)}},
        {"bsd", 30, lossHeader("bsrq")},
        {"byd", 30, lossHeader("byrq")},
        {"bssp", 30, lossLines("bsid")},
        {"bysp", 30, lossLines("byid")},
        {"cfd", 55, splitHeader("cfrq")},
        {"cfsp", 55, splitLines("cfid")},
        {"kbd", 55, splitHeader("kbrq")},
        {"kbsp", 55, splitLines("kbid")},
        {"kcpd", 30, {c("id", ID), c("spid", DOC), c("pdsl", MONEY), c("ck", INT), c("czy", OPER)}},

        // Accounts and finance. The cash journal and the asset movements copy
        // staff and warehouse names, so they are as wide as the names.
        {"ghsfk", 30, payments("ghs", "jhid")},
        {"khfk", 30, payments("kh", "xsid")},
        {"xjyh", 37, {c("rq", DATE), c("did", DOC), c("dlx", txt(50)), c("je", MONEY), c("jbr", NAME),
                      c("gkmc", NAME), c("ckmc", NAME), c("kmmc", NAME), c("bz", NAME)}},
        {"yhzh", 37, {c("id", ID), c("kmlb", NAME), c("kmmc", NAME), c("zje", MONEY), c("bz", NAME)}},
        {"yyfy", 30, {c("id", ID), c("rq", DATE), c("lx", NAME), c("je", MONEY), c("jbr", INT), c("czy", OPER),
                      c("bz", NAME), added(37, "sc", txt(20))}},
        {"gdzc", 37, {c("id", ID), c("qcje", MONEY), c("ljje", MONEY)}},
        {"zcmx", 37, {c("id", ID), c("rq", DATE), c("bz", NAME), c("je", MONEY), c("jbr", NAME),
                      c("lx", txt(20))}},
        {"tempghs", 30, accountSummary("ghs", "ghsmc")},
        {"tempkh", 30, accountSummary("kh", "khmc")},

        // Statistics
        {"tempjbr", 30, {c("ygid", INT), c("ygmc", NAME), c("czy", OPER), c("xsje", MONEY), c("thje", MONEY),
                         c("shje", MONEY)}},
    };
}

QList<IndexDef> buildIndexes()
{
    QList<IndexDef> out;
    auto unique = [&out](const char *table, const char *columns) {
        out.append(IndexDef{QString::fromLatin1(table), QString::fromLatin1(columns), true});
    };
    auto plain = [&out](const char *table, const char *columns) {
        out.append(IndexDef{QString::fromLatin1(table), QString::fromLatin1(columns), false});
    };

    // What must be unique.
    unique("ver", "ver");
    unique("czy", "id");
    unique("czy", "mc");
    unique("qx", "czyid");
    unique("nj", "nf");
    unique("spxx", "id");
    unique("ghsxx", "ghsmc");
    unique("khxx", "khmc");
    unique("ckxx", "ckmc");
    for (const char *header : {"jhd", "thd", "lsxsd", "xsthd", "pfxsd", "kcdbd", "bsd", "byd", "cfd", "kbd",
                               "ghsfk", "khfk"})
        unique(header, "id");
    unique("kc", "spid, ck");
    unique("kcpd", "spid, ck");
    unique("kcjs", "rq, ck");
    unique("tempyyfx", "rq");
    // A supplier's goods; the key the added pairs are folded in by.
    unique("ghssp", "ghs, spid");

    // Lookups of lines by document, of documents by date and partner, and of
    // the journals by date and goods.
    plain("spxx", "lbid");
    // A period's receipts and purchase returns with their numbers,
    // warehouses and amounts: the business analysis counts and sums a
    // period's documents, and finds their lines (of every warehouse or one),
    // from the index alone.
    plain("jhd", "jhrq, id, ck, yfje, sfje");
    plain("jhd", "ghs");
    // The lines of a receipt or a return, carrying the quantity that the
    // business analysis sums over a period's documents. A receipt's lines
    // also carry their goods, so that the goods a supplier delivered (the
    // running accounts' goods pages) are read from this index alone, header
    // after header, rather than by scanning every receipt line.
    plain("jhsp", "jhid, spid, sl");
    plain("jhsp", "spid");
    plain("thd", "thrq, id, ck, yfje, sfje");
    plain("thd", "ghs");
    plain("thsp", "thid, sl");
    plain("thsp", "spid");
    plain("tempspxf", "czy");
    plain("tempsp", "czy");
    // Every kind's rows in a period newest first (the goods sales lines):
    // read backwards in the lists' order.
    out.append(IndexDef{QStringLiteral("tempxsph"), QStringLiteral("kdrq"), false, {}, true});
    // One goods' rows in a period (the running accounts' goods pages: the
    // rows of a supplier's goods); also every row of one goods. It carries
    // the kind, the summed columns and the goods' name, so that the sums of
    // a period per goods read it alone, goods after goods, without sorting
    // the period's rows, and a goods' latest row of a kind is found in it.
    plain("tempxsph", "spid, kdrq, bz, sl, zje, lr, spmc");
    plain("tempxsph", "djh");
    // A goods' receipts newest first with their supplier: a goods' supplier
    // (its latest receipt's) is the index's first entry backwards, read
    // without the row.
    out.append(IndexDef{QStringLiteral("tempxsph"), QStringLiteral("spid, kdrq, id, ywf"), false, QStringLiteral("bz = 'cj'")});
    // The rows of one kind in a period, newest first, as the query windows'
    // line details list them: read in the index's order, without a sort.
    // With the goods and the summed columns, the totals of a period's rows
    // and their sums per goods read it alone.
    out.append(IndexDef{QStringLiteral("tempxsph"), QStringLiteral("bz, kdrq, djh, spid, sl, zje, lr"), false, {}, true});
    // The rows of one kind of some partners in a period: those a search text
    // names, or every partner for the totals of a period's rows. It carries
    // the goods and the summed columns, so that the totals read it alone.
    plain("tempxsph", "bz, ywf, kdrq, spid, sl, zje, lr");
    // The goods movement journal is read by period only (the movement list
    // sums a period's rows per goods); an index by goods would take every
    // saved line on a page of its own.
    // It carries the summed columns, so that a period's rows are read from
    // the index alone.
    plain("tempspbd", "rq, spid, spmc, cg, ct, xs, xt");
    // The suppliers of some goods (the goods a period sold), with whether
    // a receipt delivered them, read from the index alone. Saves do not
    // write it (they add to ghsspxz, which has no index).
    plain("ghssp", "spid, ghs, jh");
    plain("ckjth", "spid");
    // A warehouse's stock rows (counts, the totals of a month's first
    // document). Only the warehouse: an index holding the quantity and cost
    // too would move one entry per saved line to another page.
    plain("kc", "ck");
    // A stock row's cost found from its goods and warehouse without reading
    // the row (the statistics price each sold line at it, stockCostJoin).
    // Only receipts and corrections change cbj; a sale's update of sl and
    // xssl leaves this index alone.
    plain("kc", "spid, ck, cbj");
    // A period's sales and customer returns in date order, each date's
    // documents by number: the salesman sales list reads its parts newest
    // first from these and merges them without sorting the period, and sums
    // each document's lines as the headers come. They carry what tells a
    // saved sale (kh, sfje), the warehouse and the amounts, so that the
    // period's documents are chosen, counted and summed (the business
    // analysis, the single goods table, the costs of the salesman list) from
    // the index alone, without reading a header row each.
    plain("lsxsd", "xsrq, id, kh, sfje, ck, yfje");
    plain("lsxsd", "kh");
    // The lines of a sale or customer return, and the goods summaries and
    // the sums of a period's lines, which read their quantities and amounts
    // from these indexes alone: by document, and by goods for the lines of
    // some goods (a category's).
    plain("lsxssp", "xsid, spid, sl, zhje, zje");
    plain("lsxssp", "spid, xsid, sl, zje");
    // A till's own lines, and the tokens already carried.
    plain("lsxssp", "syz");
    plain("xsthd", "xsrq, id, ck, yfje, sfje");
    plain("xsthd", "kh");
    plain("xsthsp", "xsid, spid, sl, zje");
    plain("xsthsp", "spid, xsid, sl, zje");
    plain("pfxsd", "xsrq");
    plain("pfxssp", "xsid");
    plain("jhgl", "jhid");
    plain("jhgl", "khid");
    // A return or conversion number names exactly one row; the lines of a
    // lending document share its number.
    out.append(IndexDef{QStringLiteral("jhgl"), QStringLiteral("jhid"), true, QStringLiteral("jh = 'h'")});
    plain("kcdbd", "dbrq");
    plain("dbsp", "dbid, sl");
    plain("bsd", "bsrq");
    plain("bssp", "bsid, spid, sl");
    plain("byd", "byrq");
    plain("bysp", "byid, spid, sl");
    plain("cfd", "cfrq");
    plain("cfsp", "cfid");
    plain("kbd", "kbrq");
    plain("kbsp", "kbid");
    plain("ghsfk", "ghs");
    plain("ghsfk", "jhid");
    // A period's customer receipts in the same order (the salesman list).
    plain("khfk", "fkrq, id");
    plain("khfk", "kh");
    plain("khfk", "xsid");
    plain("xjyh", "did");
    plain("xjyh", "rq");
    plain("yyfy", "rq");
    plain("rz", "sj");
    plain("tempghs", "czy");
    plain("tempkh", "czy");
    plain("tempjbr", "czy");
    plain("htgl", "ghs");
    plain("khhtgl", "kh");
    plain("ghslx", "ghs");
    plain("khlx", "kh");
    plain("ywyrz", "ywy");
    return out;
}

QString bareType(const QString &type)
{
    const qsizetype cut = type.indexOf(QLatin1String(" NOT NULL"));
    return cut < 0 ? type : type.left(cut);
}

} // namespace

QString IndexDef::name() const
{
    QString cols = columns;
    cols.remove(u' ');
    cols.replace(u',', u'_');
    return table + u'_' + cols + (listOrder ? QStringLiteral("_lo") : QString()) +
           (unique ? QStringLiteral("_uq") : QStringLiteral("_ix"));
}

int IndexDef::since() const
{
    const TableDef *t = findTable(table);
    if (!t)
        return 30;
    int v = t->createdIn;
    const QStringList cols = columns.split(u',');
    for (const QString &col : cols) {
        for (const ColumnDef &def : t->columns) {
            if (def.name == col.trimmed())
                v = std::max(v, def.addedIn);
        }
    }
    return v;
}

const QList<TableDef> &tables()
{
    static const QList<TableDef> all = buildTables();
    return all;
}

const QList<IndexDef> &indexes()
{
    static const QList<IndexDef> all = buildIndexes();
    return all;
}

const QStringList &retiredIndexes()
{
    static const QStringList all{QStringLiteral("tempspbd_spid_ix"), QStringLiteral("kc_ck_sl_cbj_ix"),
                                 QStringLiteral("tempxsph_bz_kdrq_djh_ix"), QStringLiteral("tempxsph_bz_ywf_kdrq_ix"),
                                 QStringLiteral("tempxsph_spid_ix"),
                                 QStringLiteral("tempxsph_spid_kdrq_ix"),
                                 QStringLiteral("tempxsph_kdrq_ix"),
                                 QStringLiteral("tempxsph_bz_kdrq_djh_lo_ix"),
                                 QStringLiteral("lsxssp_xsid_spid_sl_zhje_ix"),
                                 QStringLiteral("lsxssp_spid_ix"),
                                 QStringLiteral("xsthsp_xsid_ix"),
                                 QStringLiteral("xsthsp_spid_ix"),
                                 QStringLiteral("jhsp_jhid_ix"),
                                 QStringLiteral("jhsp_jhid_sl_ix"),
                                 QStringLiteral("thsp_thid_ix"),
                                 QStringLiteral("tempspbd_rq_ix"),
                                 QStringLiteral("dbsp_dbid_ix"),
                                 QStringLiteral("bssp_bsid_ix"),
                                 QStringLiteral("bysp_byid_ix"),
                                 QStringLiteral("lsxsd_xsrq_ix"),
                                 QStringLiteral("xsthd_xsrq_ix"),
                                 QStringLiteral("jhd_jhrq_ix"),
                                 QStringLiteral("thd_thrq_ix"),
                                 QStringLiteral("lsxsd_xsrq_id_ix"),
                                 QStringLiteral("xsthd_xsrq_id_ix"),
                                 QStringLiteral("jhd_jhrq_id_ck_ix"),
                                 QStringLiteral("thd_thrq_id_ck_ix")};
    return all;
}

const TableDef *findTable(const QString &name)
{
    for (const TableDef &t : tables()) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

QString columnTypeAt(const ColumnDef &column, int version)
{
    if (column.widenedIn > version)
        return column.typeBefore;
    return column.type;
}

QString createTableSql(const Database &db, const TableDef &table, int version)
{
    QStringList cols;
    for (const ColumnDef &col : table.columns) {
        if (col.addedIn <= version)
            cols << col.name + u' ' + columnTypeAt(col, version);
    }
    return db.ddl(QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, cols.join(QStringLiteral(", "))));
}

QString createIndexSql(const Database &db, const IndexDef &index, bool ifNotExists)
{
    QString columns = index.columns;
    if (index.listOrder && db.isPostgres()) {
        QStringList each = columns.split(u',');
        for (QString &column : each)
            column = column.trimmed() + QStringLiteral(" NULLS FIRST");
        columns = each.join(QStringLiteral(", "));
    }
    QString sql = QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
                      .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                           ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), index.name(), index.table,
                           columns);
    if (!index.condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + index.condition;
    return sql;
}

QString alterColumnTypeSql(const Database &db, const QString &table, const ColumnDef &column)
{
    return db.ddl(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(table, column.name, bareType(column.type)));
}

void createTablesAt(Database &db, int version)
{
    for (const TableDef &t : tables()) {
        if (t.createdIn <= version)
            db.exec(createTableSql(db, t, version));
    }
    for (const IndexDef &i : indexes()) {
        if (i.since() <= version)
            db.exec(createIndexSql(db, i));
    }
}

} // namespace lcjxc::schema
