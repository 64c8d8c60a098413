// Times the saves of the stock documents through the engine on a synthetic
// shop (by default 100,000 goods in 3 warehouses, each goods with a stock row
// in every warehouse), on SQLite in a temporary folder, against the floor of
// the same rows written by bare prepared statements in one transaction with
// every value known beforehand.
//
// Figures: the save of a 200-line transfer between two warehouses, of a
// 200-line loss report and of a 200-line surplus report, each with its
// median and 95th percentile, its floor, and the ratio of the two medians.
// Then, on a history of saved stock documents over the three years before
// today (transfers, loss and surplus reports, splits and bundles), the
// median and 95th percentile of each history list for one month: the
// transfer history's lists, the loss and surplus history's lists, and the
// split and bundle history's document list with and without a goods text.
//
//   bench_stock_documents [--rows N] [--seed S] [--runs R] [--history L] [--statements]
//     --rows     goods in the shop (default 100000)
//     --seed     seed of the goods and quantities drawn (default 20240501)
//     --runs     saves per figure (default 40; three more warm the caches)
//     --history  stock-document lines in the history (default 1000000; 0
//                leaves the history out)
//     --statements  also each statement's time in the saves and their floors
//                (floor -> save, side by side) and the pages they read and
//                wrote
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/inventory/lossreport.h"
#include "engine/inventory/stockhistory.h"
#include "engine/inventory/transfersave.h"
#include "engine/session/session.h"
#include "engine/stock/transferhistory.h"
#include "benchfigures.h"
#include "statementprofile.h"
#include "stockhistory.h"
#include "testdb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <functional>

#include <time.h>

using namespace lcjxc;
using lcjxc::test::Figures;
using lcjxc::test::figuresOf;
using lcjxc::bench::StatementProfiler;
using lcjxc::bench::StatementTimes;
using lcjxc::bench::HistoryDays;

namespace {

constexpr int TransferLines = 200;
constexpr int ReportLines = 200;

QTextStream out(stdout);

struct Shop
{
    int goods = 0;
    QList<int> warehouses;
    qint64 staff = 0;
};

QString goodsId(int i) { return QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')); }

Shop buildShop(Database &db, int goods)
{
    Shop shop;
    shop.goods = goods;
    Transaction tx(db);
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO spxx (id, lbid, spmc, jm, dw, jj, sj, kc) "
                           "SELECT 'G' || printf('%06d', i), 1, '商品' || i, 'SP' || i, '个', 10, 15, 300 FROM n")
                .arg(goods));
    for (int i = 1; i <= 3; ++i)
        shop.warehouses << int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"),
                                         {QStringLiteral("仓库%1").arg(i)}));
    shop.staff = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('员工1', 'YG1')"));
    db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) SELECT s.id, c.id, 100, 10, 0 FROM spxx s, ckxx c"));
    tx.commit();
    return shop;
}

// The goods of one document: `count` different ones.
QList<int> documentGoods(const Shop &shop, QRandomGenerator &random, int count)
{
    QList<int> goods;
    while (goods.size() < count) {
        const int g = random.bounded(1, shop.goods + 1);
        if (!goods.contains(g))
            goods << g;
    }
    return goods;
}

QSqlQuery prepared(Database &db, const char *sql)
{
    QSqlQuery q(db.handle());
    if (!q.prepare(QString::fromUtf8(sql)))
        qFatal("%s: %s", sql, qPrintable(q.lastError().text()));
    return q;
}

void run1(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        qFatal("floor statement failed: %s", qPrintable(q.lastError().text()));
}

// The transfers: each run picks 200 goods as the picker does (not timed),
// saves the transfer through the engine, then writes the same rows of
// another transfer by bare statements.
class TransferBench
{
public:
    TransferBench(Database &db, Session &session, const Shop &shop, bool profile)
        : m_db(db), m_session(session), m_shop(shop), m_profiler(db, profile)
    {
        m_header = prepared(db, "INSERT INTO kcdbd (id, dcck, drck, dbrq, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, ?, ?)");
        m_stock = prepared(db, "UPDATE kc SET sl = sl + ? WHERE spid = ? AND ck = ?");
        m_log = prepared(db, "INSERT INTO rz (sj, czy, nr) VALUES (?, ?, ?)");
        m_month = prepared(db, "UPDATE kcjs SET sl = ?, zje = ? WHERE rq = ? AND ck = ?");
    }

    void round(QRandomGenerator &random, bool keep)
    {
        // Source and destination change every run.
        const int from = m_shop.warehouses[m_serial % 3];
        const int to = m_shop.warehouses[(m_serial + 1) % 3];
        ++m_serial;
        const Transfer t = prepare(random, from, to);
        // The write-ahead log is folded back outside the timed parts: its
        // checkpoint would land on whichever commit crosses the threshold.
        m_db.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        m_profiler.begin(keep ? &saveTimes : nullptr);
        QElapsedTimer timer;
        timer.start();
        const TransferSaveResult result = TransferSave::save(m_db, m_session, t, [] { return true; });
        const double saved = timer.nsecsElapsed() / 1e6;
        m_profiler.end();
        if (!result.saved)
            qFatal("the transfer was not saved");
        m_db.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        const double floored = floor(random, from, to, keep ? &floorTimes : nullptr);
        if (keep) {
            saves << saved;
            floors << floored;
        }
    }

    QList<double> saves;
    QList<double> floors;
    StatementTimes saveTimes, floorTimes;

private:
    Transfer prepare(QRandomGenerator &random, int from, int to)
    {
        Transfer t;
        t.date = QDate::currentDate();
        t.number = DocumentNumbering::next(m_db, NumberKind::DB, t.date, m_session.czyCode);
        ItemStaging staging(m_db, m_session.czyName, DocumentKind::Transfer);
        {
            Transaction tx(m_db);
            for (int g : documentGoods(m_shop, random, TransferLines)) {
                StagedItem item;
                item.goodsId = goodsId(g);
                item.quantity = Quantity(random.bounded(1, 30));
                staging.stage(item);
            }
            t.lineIds = staging.commitTo(t.number);
            tx.commit();
        }
        t.sourceName = QStringLiteral("仓库%1").arg(m_shop.warehouses.indexOf(from) + 1);
        t.sourceId = from;
        t.destinationName = QStringLiteral("仓库%1").arg(m_shop.warehouses.indexOf(to) + 1);
        t.destinationId = to;
        t.handlerName = QStringLiteral("员工1");
        t.handlerId = m_shop.staff;
        t.remark = QStringLiteral("基准");
        return t;
    }

    // The rows of one transfer, by bare statements: the header, both stock
    // rows of every line (relative updates by goods and warehouse, as the
    // purchase benchmark's floor writes them), the log row and the two monthly
    // rows with their new figures worked out beforehand. The lines stand
    // already, as pending lines do.
    double floor(QRandomGenerator &random, int from, int to, StatementTimes *times)
    {
        QList<std::pair<QString, double>> lines;
        for (int g : documentGoods(m_shop, random, TransferLines))
            lines.append({goodsId(g), double(random.bounded(1, 30))});
        const QString number = QStringLiteral("FL%1").arg(m_serial, 12, 10, QLatin1Char('0'));
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QString month = day.left(7);
        // The monthly rows stand (the engine's saves made them); their
        // figures do not change: the floor moves quantities at one cost.
        QList<QVariantList> months;
        for (int w : {from, to}) {
            QSqlQuery q = m_db.exec(QStringLiteral("SELECT sl, zje FROM kcjs WHERE rq = ? AND ck = ?"), {month, w});
            if (!q.next())
                qFatal("the month's statistics row is missing");
            months.append({q.value(0), q.value(1), month, w});
        }

        m_profiler.begin(times);
        QElapsedTimer timer;
        timer.start();
        Transaction tx(m_db);
        run1(m_header, {number, from, to, day, m_shop.staff, QStringLiteral("基准"), m_session.czyName});
        for (const auto &[goods, quantity] : lines) {
            run1(m_stock, {-quantity, goods, from});
            run1(m_stock, {quantity, goods, to});
        }
        run1(m_log, {day + QStringLiteral(" 10:00:00"), m_session.czyName,
                     QStringLiteral("增加调拔单%1,共%2种商品").arg(number).arg(lines.size())});
        for (const QVariantList &m : months)
            run1(m_month, m);
        tx.commit();
        const double ms = timer.nsecsElapsed() / 1e6;
        m_profiler.end();
        return ms;
    }

    Database &m_db;
    Session &m_session;
    Shop m_shop;
    StatementProfiler m_profiler;
    int m_serial = 0;
    QSqlQuery m_header, m_stock, m_log, m_month;
};

// The loss and surplus reports: each run picks 200 goods as the picker does
// (not timed), saves the report through the engine, then writes the same
// rows of another report by bare statements.
class LossBench
{
public:
    LossBench(Database &db, Session &session, const Shop &shop, DocumentKind kind, bool profile)
        : m_db(db), m_session(session), m_shop(shop), m_kind(kind), m_profiler(db, profile)
    {
        const bool loss = kind == DocumentKind::Loss;
        m_header = prepared(db, loss ? "INSERT INTO bsd (id, ck, bsrq, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, ?)"
                                     : "INSERT INTO byd (id, ck, byrq, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, ?)");
        m_stock = prepared(db, "UPDATE kc SET sl = sl + ? WHERE spid = ? AND ck = ?");
        m_line = prepared(db, loss ? "UPDATE bssp SET dj = ?, zje = ? WHERE id = ?" : "UPDATE bysp SET dj = ?, zje = ? WHERE id = ?");
        m_expense = prepared(db, "INSERT INTO yyfy (rq, lx, je, jbr, czy, bz, sc) VALUES (?, ?, ?, ?, ?, ?, ?)");
        m_log = prepared(db, "INSERT INTO rz (sj, czy, nr) VALUES (?, ?, ?)");
        m_month = prepared(db, "UPDATE kcjs SET sl = ?, zje = ? WHERE rq = ? AND ck = ?");
    }

    void round(QRandomGenerator &random, bool keep)
    {
        const int warehouse = m_shop.warehouses[m_serial % 3];
        ++m_serial;
        const LossReport r = prepare(random, warehouse);
        m_db.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        m_profiler.begin(keep ? &saveTimes : nullptr);
        QElapsedTimer timer;
        timer.start();
        const LossReportResult result = LossReportSave::save(m_db, m_session, r, {});
        const double saved = timer.nsecsElapsed() / 1e6;
        m_profiler.end();
        if (result.outcome != LossReportResult::Saved)
            qFatal("the report was not saved");
        const LossReport other = prepare(random, warehouse);
        m_db.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        const double floored = floor(other, keep ? &floorTimes : nullptr);
        if (keep) {
            saves << saved;
            floors << floored;
        }
    }

    QList<double> saves;
    QList<double> floors;
    StatementTimes saveTimes, floorTimes;

    void printPlans(const QString &what) const
    {
        m_profiler.printPlans(out, QStringLiteral("the save of the ") + what, saveTimes);
        out.flush();
    }

private:
    LossReport prepare(QRandomGenerator &random, int warehouse)
    {
        LossReport r;
        r.kind = m_kind;
        r.date = QDate::currentDate();
        r.number = DocumentNumbering::next(m_db, m_kind == DocumentKind::Loss ? NumberKind::BS : NumberKind::BY, r.date,
                                           m_session.czyCode);
        ItemStaging staging(m_db, m_session.czyName, m_kind);
        {
            Transaction tx(m_db);
            for (int g : documentGoods(m_shop, random, ReportLines)) {
                StagedItem item;
                item.goodsId = goodsId(g);
                item.quantity = Quantity(random.bounded(1, 30));
                item.remark = QStringLiteral("破损");
                staging.stage(item);
            }
            r.lineIds = staging.commitTo(r.number);
            tx.commit();
        }
        r.warehouseName = QStringLiteral("仓库%1").arg(m_shop.warehouses.indexOf(warehouse) + 1);
        r.warehouseId = warehouse;
        r.handlerName = QStringLiteral("员工1");
        r.handlerId = m_shop.staff;
        r.remark = QStringLiteral("基准");
        return r;
    }

    // The rows of one report, by bare statements: the header, the stock row
    // and the priced line of every line (the cost read beforehand), the
    // expense or income row, the log row and the monthly row with its new
    // figures worked out beforehand. The lines stand already, as pending
    // lines do.
    double floor(const LossReport &r, StatementTimes *times)
    {
        const bool loss = m_kind == DocumentKind::Loss;
        struct Line
        {
            qint64 id;
            QString goods;
            double quantity;
            double cost;
        };
        QList<Line> lines;
        double total = 0;
        {
            QSqlQuery q = m_db.exec(QStringLiteral("SELECT l.id, l.spid, l.sl, k.cbj FROM %1 l JOIN kc k ON k.spid = l.spid "
                                                   "AND k.ck = ? WHERE l.%2 = ? ORDER BY l.spid")
                                        .arg(loss ? QStringLiteral("bssp") : QStringLiteral("bysp"),
                                             loss ? QStringLiteral("bsid") : QStringLiteral("byid")),
                                    {r.warehouseId, r.number});
            while (q.next()) {
                lines.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble()});
                total += lines.last().quantity * lines.last().cost;
            }
        }
        const QString &number = r.number; // the header makes the picked lines its own
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QString month = day.left(7);
        QVariantList monthly;
        {
            QSqlQuery q = m_db.exec(QStringLiteral("SELECT sl, zje FROM kcjs WHERE rq = ? AND ck = ?"), {month, r.warehouseId});
            if (!q.next())
                qFatal("the month's statistics row is missing");
            monthly = {q.value(0), q.value(1), month, r.warehouseId};
        }

        m_profiler.begin(times);
        QElapsedTimer timer;
        timer.start();
        Transaction tx(m_db);
        run1(m_header, {number, r.warehouseId, day, m_shop.staff, QStringLiteral("基准"), m_session.czyName});
        for (const Line &l : lines) {
            run1(m_stock, {loss ? -l.quantity : l.quantity, l.goods, r.warehouseId});
            run1(m_line, {l.cost, l.quantity * l.cost, l.id});
        }
        run1(m_expense, {day, loss ? QStringLiteral("商品报损支出") : QStringLiteral("商品报溢收入"), loss ? -total : total,
                         m_shop.staff, m_session.czyName, QStringLiteral(""), loss ? QStringLiteral("费用") : QStringLiteral("收入")});
        run1(m_log, {day + QStringLiteral(" 10:00:00"), m_session.czyName,
                     QStringLiteral("增加%1单%2,共%3种商品").arg(loss ? "商品报损" : "商品报溢", number).arg(lines.size())});
        run1(m_month, monthly);
        tx.commit();
        const double ms = timer.nsecsElapsed() / 1e6;
        m_profiler.end();
        return ms;
    }

    Database &m_db;
    Session &m_session;
    Shop m_shop;
    DocumentKind m_kind;
    StatementProfiler m_profiler;
    int m_serial = 0;
    QSqlQuery m_header, m_stock, m_line, m_expense, m_log, m_month;
};

QString f2(double v) { return QString::number(v, 'f', 2); }

// The processor time of this thread so far, in milliseconds: on a machine
// other programs keep busy it tells what a list costs apart from the wait
// for a processor.
double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One timed list: wall-clock and processor milliseconds, and the rows.
struct ListTime
{
    double wall = 0;
    double cpu = 0;
    int rows = 0;
};

// Runs a history list and reads every row and column of it, as a window's
// list takes them.
ListTime timeList(const std::function<QSqlQuery()> &list)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = threadMs();
    QSqlQuery q = list();
    int rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            q.value(c);
        ++rows;
    }
    return {timer.nsecsElapsed() / 1e6, threadMs() - cpu, rows};
}

// A window's list reads its first 200 rows and the totals of the whole list
// before it shows; the rest come as it scrolls.
constexpr qint64 FirstPageRows = 200;

// Reads a paged history list as a window's list first shows it: its first
// page, every column of it, and its totals.
ListTime timeList(Database &db, const std::function<PagedQuery()> &list)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = threadMs();
    const PagedQuery::FirstPage first = list().firstPage(db, std::nullopt, FirstPageRows);
    int rows = 0;
    for (const QVariantList &row : first.rows.rows) {
        for (const QVariant &value : row)
            value.toString();
        ++rows;
    }
    return {timer.nsecsElapsed() / 1e6, threadMs() - cpu, rows};
}

// Reads every row of a paged history list at once, as the history read its
// lists before it showed them a page at a time.
ListTime timeWhole(Database &db, const std::function<PagedQuery()> &list)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = threadMs();
    const PagedQuery query = list();
    const ListRows all = query.all(db);
    const ListTotals totals = query.totals(db);
    int rows = 0;
    for (const QVariantList &row : all.rows) {
        for (const QVariant &value : row)
            value.toString();
        ++rows;
    }
    Q_UNUSED(totals);
    return {timer.nsecsElapsed() / 1e6, threadMs() - cpu, rows};
}

// The first field of a paged list's first row; empty when it has none.
QString firstOf(Database &db, const PagedQuery &list)
{
    const ListRows first = list.page(db, std::nullopt, 0, 1);
    return first.rows.isEmpty() ? QString() : first.rows.first().value(0).toString();
}

void reportList(const QString &what, const QList<ListTime> &times)
{
    QList<double> wall, cpu;
    int most = 0;
    for (const ListTime &t : times) {
        wall << t.wall;
        cpu << t.cpu;
        most = std::max(most, t.rows);
    }
    const Figures w = figuresOf(wall), c = figuresOf(cpu);
    out << what << ": median " << f2(w.median) << " ms, p95 " << f2(w.p95) << " ms; processor median " << f2(c.median)
        << " ms, p95 " << f2(c.p95) << " ms (up to " << most << " rows)\n";
    out.flush();
}

// The transfer history of one month, for `runs` months drawn from the
// history: the document list, the summary and the detail as their first
// page with the totals, the transfers of the summary's first goods and the
// lines of the first transfer read whole.
void benchTransferHistory(Database &db, const QDate &lastDay, int runs, QRandomGenerator &random)
{
    enum { Documents, Summary, Detail, GoodsDocuments, Lines, Tab, DocumentsWhole, SummaryWhole, DetailWhole, Count };
    const char *names[Count] = {"transfer history documents", "transfer history summary", "transfer history detail",
                                "transfer history transfers of a goods", "transfer history lines of a transfer",
                                "transfer history query (all five lists)",
                                "transfer history documents (every row)", "transfer history summary (every row)",
                                "transfer history detail (every row)"};
    QList<ListTime> times[Count];
    for (int run = 0; run < runs + 3; ++run) {
        const QDate to = lastDay.addDays(-random.bounded(HistoryDays - 31));
        const TransferHistoryFilter filter = TransferHistoryFilter::endingOn(to);
        ListTime t[Count];
        t[Documents] = timeList(db, [&] { return TransferHistory::documents(db, filter); });
        t[Summary] = timeList(db, [&] { return TransferHistory::summary(db, filter); });
        t[Detail] = timeList(db, [&] { return TransferHistory::detail(db, filter); });
        const QString goods = firstOf(db, TransferHistory::summary(db, filter));
        const QString number = firstOf(db, TransferHistory::documents(db, filter));
        t[GoodsDocuments] = timeList([&] { return TransferHistory::goodsDocuments(db, goods, filter.from, filter.to); });
        t[Lines] = timeList([&] { return TransferHistory::documentLines(db, number); });
        t[DocumentsWhole] = timeWhole(db, [&] { return TransferHistory::documents(db, filter); });
        t[SummaryWhole] = timeWhole(db, [&] { return TransferHistory::summary(db, filter); });
        t[DetailWhole] = timeWhole(db, [&] { return TransferHistory::detail(db, filter); });
        for (int k = 0; k < Tab; ++k) {
            t[Tab].wall += t[k].wall;
            t[Tab].cpu += t[k].cpu;
        }
        t[Tab].rows = t[Documents].rows;
        if (run < 3)
            continue; // the first months warm the caches
        for (int k = 0; k < Count; ++k)
            times[k] << t[k];
    }
    for (int k = 0; k < Count; ++k)
        reportList(QString::fromLatin1(names[k]), times[k]);
}

// The loss and surplus history and the split and bundle history of one
// month, for `runs` months drawn from the history: for each kind the
// document list, the summary and the detail (first page and totals), the
// lines of the summary's first goods and of the first document; for splits
// and bundles the document list with and without a goods text and the lines
// of its first document.
void benchLossSplitHistories(Database &db, const QDate &lastDay, int runs, QRandomGenerator &random)
{
    // A figure times `run` alone; `key` (untimed) finds the goods or the
    // document whose lines it lists.
    struct Figure
    {
        QString name;
        // A list read whole (the lines) or a paged list.
        std::function<QSqlQuery(const StockHistoryFilter &, const QString &key)> run;
        std::function<PagedQuery(const StockHistoryFilter &)> paged;
        std::function<QString(const StockHistoryFilter &)> key;
        bool whole = false; // a paged list read whole
    };
    auto included = [](StockHistoryFilter f) {
        f.system = StockHistoryFilter::SystemHandler::Included;
        return f;
    };
    QList<Figure> figures;
    for (const DocumentKind kind : {DocumentKind::Loss, DocumentKind::Surplus}) {
        const QString what = kind == DocumentKind::Loss ? QStringLiteral("loss history ") : QStringLiteral("surplus history ");
        figures.append({what + QStringLiteral("documents"), {},
                        [&db, kind](const StockHistoryFilter &f) { return LossHistory::documents(db, kind, f); }, {}});
        figures.append({what + QStringLiteral("summary"), {},
                        [&db, kind, included](const StockHistoryFilter &f) {
                            return LossHistory::summary(db, kind, included(f));
                        },
                        {}});
        figures.append({what + QStringLiteral("detail"), {},
                        [&db, kind, included](const StockHistoryFilter &f) {
                            return LossHistory::detail(db, kind, included(f));
                        },
                        {}});
        figures.append({what + QStringLiteral("lines of a goods"),
                        [&db, kind](const StockHistoryFilter &f, const QString &goods) {
                            return LossHistory::goodsLines(db, kind, goods, f.from, f.to);
                        },
                        {},
                        [&db, kind, included](const StockHistoryFilter &f) {
                            return firstOf(db, LossHistory::summary(db, kind, included(f)));
                        }});
        figures.append({what + QStringLiteral("lines of a document"),
                        [&db, kind](const StockHistoryFilter &, const QString &number) {
                            return LossHistory::lines(db, kind, number);
                        },
                        {},
                        [&db, kind](const StockHistoryFilter &f) {
                            return firstOf(db, LossHistory::documents(db, kind, f));
                        }});
    }
    for (const SplitBundleKind kind : {SplitBundleKind::Split, SplitBundleKind::Bundle}) {
        const QString what = kind == SplitBundleKind::Split ? QStringLiteral("split history ") : QStringLiteral("bundle history ");
        figures.append({what + QStringLiteral("documents"), {},
                        [&db, kind](const StockHistoryFilter &f) { return SplitBundleHistory::documents(db, kind, f); },
                        {}});
        // A goods text as typed: part of the goods' names ("商品" + n).
        figures.append({what + QStringLiteral("documents with the text \"商品12\""), {},
                        [&db, kind](const StockHistoryFilter &f) {
                            StockHistoryFilter typed = f;
                            typed.goodsText = QStringLiteral("商品12");
                            return SplitBundleHistory::documents(db, kind, typed);
                        },
                        {}});
        figures.append({what + QStringLiteral("lines of a document"),
                        [&db, kind](const StockHistoryFilter &, const QString &number) {
                            return SplitBundleHistory::lines(db, kind, number);
                        },
                        {},
                        [&db, kind](const StockHistoryFilter &f) {
                            return firstOf(db, SplitBundleHistory::documents(db, kind, f));
                        }});
    }
    // Each paged list also read whole, to compare in the same run.
    for (qsizetype k = 0, paged = figures.size(); k < paged; ++k) {
        if (figures[k].paged)
            figures.append({figures[k].name + QStringLiteral(" (every row)"), {}, figures[k].paged, {}, true});
    }
    QList<QList<ListTime>> times(figures.size());
    for (int run = 0; run < runs + 3; ++run) {
        const QDate to = lastDay.addDays(-random.bounded(HistoryDays - 31));
        StockHistoryFilter filter;
        filter.from = to.addMonths(-1);
        filter.to = to;
        for (int k = 0; k < figures.size(); ++k) {
            const QString key = figures[k].key ? figures[k].key(filter) : QString();
            const auto paged = [&] { return figures[k].paged(filter); };
            const ListTime t = !figures[k].paged ? timeList([&] { return figures[k].run(filter, key); })
                               : figures[k].whole ? timeWhole(db, paged)
                                                  : timeList(db, paged);
            if (run < 3)
                continue; // the first months warm the caches
            times[k] << t;
        }
    }
    for (int k = 0; k < figures.size(); ++k)
        reportList(figures[k].name, times[k]);
}

void report(const QString &what, const QList<double> &saves, const QList<double> &floors)
{
    const Figures save = figuresOf(saves), floor = figuresOf(floors);
    out << what << ": save median " << f2(save.median) << " ms, p95 " << f2(save.p95) << " ms\n";
    out << what << ": floor median " << f2(floor.median) << " ms, p95 " << f2(floor.p95) << " ms\n";
    out << "ratio save/floor (" << what << "): " << f2(save.median / floor.median) << "\n";
    out.flush();
}

// The statements of the saves beside those of their floors, when profiled.
void printProfiles(const QString &what, const StatementTimes &saves, const StatementTimes &floors)
{
    bench::printProfiles(out, what, QStringLiteral("floor"), floors, QStringLiteral("save"), saves);
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the saves of the stock documents."));
    parser.addHelpOption();
    const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Goods in the shop."),
                                        QStringLiteral("N"), QStringLiteral("100000"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the drawn goods."),
                                        QStringLiteral("S"), QStringLiteral("20240501"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Saves per figure."),
                                        QStringLiteral("R"), QStringLiteral("40"));
    const QCommandLineOption historyOption(QStringLiteral("history"), QStringLiteral("Stock-document lines in the history."),
                                           QStringLiteral("L"), QStringLiteral("1000000"));
    const QCommandLineOption statementsOption(QStringLiteral("statements"),
                                              QStringLiteral("Also each statement's time in the saves and their floors."));
    parser.addOptions({rowsOption, seedOption, runsOption, historyOption, statementsOption});
    parser.process(app);
    const int rows = std::max(TransferLines * 2, parser.value(rowsOption).toInt());
    const int runs = std::max(5, parser.value(runsOption).toInt());
    QRandomGenerator random(parser.value(seedOption).toUInt());

    // The benchmark measures the embedded database.
    qunsetenv("LCJXC_TEST_PG");
    test::TestDb shopDb;
    QElapsedTimer fill;
    fill.start();
    const Shop shop = buildShop(shopDb.db(), rows);
    shopDb.db().exec(QStringLiteral("ANALYZE"));
    shopDb.db().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    shopDb.db().exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    out << "backend: SQLite; a shop of " << rows << " goods in 3 warehouses (" << rows * 3 << " stock rows), built in "
        << fill.elapsed() << " ms; " << runs << " saves per figure\n";
    out.flush();

    const bool statements = parser.isSet(statementsOption);
    {
        TransferBench transfers(shopDb.db(), shopDb.context().session(), shop, statements);
        for (int round = 0; round < runs + 3; ++round)
            transfers.round(random, round >= 3); // the first rounds warm the caches
        const QString what = QStringLiteral("%1-line transfer").arg(TransferLines);
        report(what, transfers.saves, transfers.floors);
        printProfiles(what, transfers.saveTimes, transfers.floorTimes);
    }

    for (const DocumentKind kind : {DocumentKind::Loss, DocumentKind::Surplus}) {
        LossBench reports(shopDb.db(), shopDb.context().session(), shop, kind, statements);
        for (int round = 0; round < runs + 3; ++round)
            reports.round(random, round >= 3);
        const QString what =
            QStringLiteral("%1-line %2 report").arg(ReportLines).arg(kind == DocumentKind::Loss ? "loss" : "surplus");
        report(what, reports.saves, reports.floors);
        printProfiles(what, reports.saveTimes, reports.floorTimes);
        reports.printPlans(what);
    }

    const int historyLines = parser.value(historyOption).toInt();
    if (historyLines > 0) {
        // The history ends yesterday: today's saves above stay apart.
        const QDate lastDay = QDate::currentDate().addDays(-1);
        QElapsedTimer load;
        load.start();
        bench::loadStockHistory(shopDb.db(), bench::StockHistoryShop{shop.goods, shop.warehouses, shop.staff},
                                bench::stockHistoryOfLines(historyLines), lastDay);
        shopDb.db().exec(QStringLiteral("ANALYZE"));
        shopDb.db().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        out << "history: " << historyLines << " stock-document lines over " << HistoryDays << " days, loaded in "
            << load.elapsed() << " ms; " << runs << " months per figure\n";
        out.flush();
        benchTransferHistory(shopDb.db(), lastDay, runs, random);
        benchLossSplitHistories(shopDb.db(), lastDay, runs, random);
    }
    return 0;
}
