// Times the saves of the stock documents through the engine on a synthetic
// shop (by default 100,000 goods in 3 warehouses, each goods with a stock row
// in every warehouse), on SQLite in a temporary folder, against the floor of
// the same rows written by bare prepared statements in one transaction with
// every value known beforehand.
//
// Figures: the save of a 200-line transfer between two warehouses, of a
// 200-line loss report and of a 200-line surplus report, each with its
// median and 95th percentile, its floor, and the ratio of the two medians.
//
//   bench_stock_documents [--rows N] [--seed S] [--runs R]
//     --rows  goods in the shop (default 100000)
//     --seed  seed of the goods and quantities drawn (default 20240501)
//     --runs  saves per figure (default 40; three more warm the caches)
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/inventory/lossreport.h"
#include "engine/inventory/transfersave.h"
#include "engine/session/session.h"
#include "benchfigures.h"
#include "testdb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>

using namespace lcjxc;
using lcjxc::test::Figures;
using lcjxc::test::figuresOf;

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
    TransferBench(Database &db, Session &session, const Shop &shop) : m_db(db), m_session(session), m_shop(shop)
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
        QElapsedTimer timer;
        timer.start();
        const TransferSaveResult result = TransferSave::save(m_db, m_session, t, [] { return true; });
        const double saved = timer.nsecsElapsed() / 1e6;
        if (!result.saved)
            qFatal("the transfer was not saved");
        m_db.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        const double floored = floor(random, from, to);
        if (keep) {
            saves << saved;
            floors << floored;
        }
    }

    QList<double> saves;
    QList<double> floors;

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
    double floor(QRandomGenerator &random, int from, int to)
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
        return timer.nsecsElapsed() / 1e6;
    }

    Database &m_db;
    Session &m_session;
    Shop m_shop;
    int m_serial = 0;
    QSqlQuery m_header, m_stock, m_log, m_month;
};

// The loss and surplus reports: each run picks 200 goods as the picker does
// (not timed), saves the report through the engine, then writes the same
// rows of another report by bare statements.
class LossBench
{
public:
    LossBench(Database &db, Session &session, const Shop &shop, DocumentKind kind)
        : m_db(db), m_session(session), m_shop(shop), m_kind(kind)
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
        QElapsedTimer timer;
        timer.start();
        const LossReportResult result = LossReportSave::save(m_db, m_session, r, {});
        const double saved = timer.nsecsElapsed() / 1e6;
        if (result.outcome != LossReportResult::Saved)
            qFatal("the report was not saved");
        const LossReport other = prepare(random, warehouse);
        m_db.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        const double floored = floor(other);
        if (keep) {
            saves << saved;
            floors << floored;
        }
    }

    QList<double> saves;
    QList<double> floors;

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
    double floor(const LossReport &r)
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
        return timer.nsecsElapsed() / 1e6;
    }

    Database &m_db;
    Session &m_session;
    Shop m_shop;
    DocumentKind m_kind;
    int m_serial = 0;
    QSqlQuery m_header, m_stock, m_line, m_expense, m_log, m_month;
};

QString f2(double v) { return QString::number(v, 'f', 2); }

void report(const QString &what, const QList<double> &saves, const QList<double> &floors)
{
    const Figures save = figuresOf(saves), floor = figuresOf(floors);
    out << what << ": save median " << f2(save.median) << " ms, p95 " << f2(save.p95) << " ms\n";
    out << what << ": floor median " << f2(floor.median) << " ms, p95 " << f2(floor.p95) << " ms\n";
    out << "ratio save/floor (" << what << "): " << f2(save.median / floor.median) << "\n";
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
    parser.addOptions({rowsOption, seedOption, runsOption});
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

    TransferBench transfers(shopDb.db(), shopDb.context().session(), shop);
    for (int round = 0; round < runs + 3; ++round)
        transfers.round(random, round >= 3); // the first rounds warm the caches
    report(QStringLiteral("%1-line transfer").arg(TransferLines), transfers.saves, transfers.floors);

    for (const DocumentKind kind : {DocumentKind::Loss, DocumentKind::Surplus}) {
        LossBench reports(shopDb.db(), shopDb.context().session(), shop, kind);
        for (int round = 0; round < runs + 3; ++round)
            reports.round(random, round >= 3);
        report(QStringLiteral("%1-line %2 report").arg(ReportLines).arg(kind == DocumentKind::Loss ? "loss" : "surplus"),
               reports.saves, reports.floors);
    }
    return 0;
}
