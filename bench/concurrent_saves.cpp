// Saves purchase receipts from several workstations at once: N workers, each
// in its own thread with its own connection, its own operator and its own
// handler, pick and save M receipts each on one shop, as fast as they can,
// over a small range of goods so that they keep meeting on the same goods,
// stock rows, suppliers and statistics rows. A second run lets the first two
// workers share one login (the same operator on two workstations). With
// --maintenance one more workstation logs in over and over meanwhile: it runs
// the login maintenance in a loop until the others are done, each time after
// putting a few figures off, and checks right after each run that no figure
// differs from its rows. Prints per run what was saved, which picks, saves
// and maintenance runs failed, numbers saved twice and the transactions run
// again, then checks the database: every header has its lines and journal
// rows, the stock rows equal the journals, the monthly and daily statistics,
// the goods totals, the staff counters and the cash account equal their
// sums, and the supplier balances equal the recompute. With --tills N, a
// further run puts N point-of-sale tills of one login side by side, each
// ringing up goods M times (--till-rounds) and then paying the sale, or
// holding it and resuming and paying, or deleting, a held sale of the login
// (its own or another till's); it prints the failures shown to a cashier
// beyond the expected refusals (a held sale another till took or deleted
// first), the paid sales lost or holding other lines than the ones paid, and
// what the consistency check finds. Exits with 1 when anything failed or
// disagrees, never for the time taken.
//
// With --deleters N the run is one of saving and deleting workstations
// instead: the workers save receipts, sales, supplier payments and customer
// receipts settling the newest documents, while N more workstations, logged
// in as admin, delete the newest receipts, sales and vouchers until the
// workers are done, so that deletions keep meeting vouchers of the same
// document. Prints the operations done, the failures a user would have been
// shown other than "already deleted" (a document or voucher another
// workstation deleted first), the documents and vouchers lost (saved, never
// deleted, and not there), and what the consistency check finds.
//
//   bench_concurrent_saves [--pg "host=/tmp port=5432 user=postgres"]
//                          [--workers 4] [--receipts 150] [--lines 10]
//                          [--maintenance] [--deleters 2]
//                          [--tills 2 --till-rounds 150]
//
// Without --pg it runs on SQLite in a temporary folder; with it, on a new
// database of that server (dropped afterwards), as the tests take it.
#include "engine/accounts/cashjournal.h"
#include "engine/accounts/documentdeletion.h"
#include "engine/accounts/partnerbalances.h"
#include "engine/accounts/vouchersave.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/db/storedfigurerepair.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/goodstotalsrebuild.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/purchase/purchasedeletion.h"
#include "engine/purchase/receiptsave.h"
#include "engine/reports/consistencycheck.h"
#include "engine/sales/salesave.h"
#include "engine/sales/salesdeletion.h"
#include "engine/pos/currentsale.h"
#include "engine/pos/heldsales.h"
#include "engine/pos/till.h"
#include "engine/purchase/receiptsave.h"
#include "engine/reports/consistencycheck.h"
#include "engine/sales/possalesave.h"
#include "engine/session/session.h"
#include "engine/shell/loginmaintenance.h"
#include "engine/stock/stockrows.h"
#include "possale.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>

#include <atomic>
#include <thread>
#include <vector>

using namespace lcjxc;

namespace {

constexpr int GoodsCount = 200;
constexpr int SupplierCount = 20;
constexpr int WarehouseCount = 3;

QTextStream out(stdout);

struct Options
{
    QString pg;
    int workers = 4;
    int receipts = 150;
    int lines = 10;
    bool maintenance = false;
    int deleters = 0;
    int tills = 0;
    int tillRounds = 150;
};

struct Shop
{
    QList<int> warehouses;
    QStringList warehouseNames;
    QList<qint64> staff;
};

QString goodsId(int i) { return QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')); }

// Stages `lines` different goods picked at random, each at a random price
// and quantity; returns what they come to.
Money stageRandomLines(ItemStaging &staging, QRandomGenerator &random, int lines)
{
    QList<int> goods;
    while (goods.size() < lines) {
        const int g = random.bounded(1, GoodsCount + 1);
        if (!goods.contains(g))
            goods << g;
    }
    Money total;
    for (int g : goods) {
        const StagedItem item = StagedItem::priced(goodsId(g), Money(random.bounded(5, 50)),
                                                   Money(random.bounded(1, 20)));
        staging.stage(item);
        total += item.amount;
    }
    return total;
}

Shop buildShop(Database &db, int workers)
{
    Shop shop;
    Transaction tx(db);
    for (int i = 1; i <= GoodsCount; ++i)
        db.exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, jj, sj) VALUES (?, 1, ?, ?, '个', 10, 15)"),
                {goodsId(i), QStringLiteral("商品%1").arg(i), QStringLiteral("SP%1").arg(i)});
    for (int i = 1; i <= SupplierCount; ++i)
        db.exec(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES (?, ?)"),
                {QStringLiteral("供货商%1").arg(i), QStringLiteral("GHS%1").arg(i)});
    for (int i = 1; i <= WarehouseCount; ++i) {
        shop.warehouseNames << QStringLiteral("仓库%1").arg(i);
        shop.warehouses << int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"), {shop.warehouseNames.last()}));
    }
    for (int i = 1; i <= workers; ++i)
        shop.staff << db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("员工%1").arg(i)});
    tx.commit();
    return shop;
}

// What one worker did.
struct WorkerResult
{
    int saved = 0;
    int failed = 0;     // saves refused or broken off
    int failedPicks = 0; // receipts whose goods could not be picked
    int retries = 0;
    QStringList numbers;  // the numbers its saves were given
    QStringList failures; // message and cause of each failure
};

// One workstation: picks and saves `receipts` receipts as `session`.
WorkerResult work(const ConnectionSettings &settings, int worker, const Session &session, qint64 handler,
                  const Shop &shop, const Options &options)
{
    WorkerResult result;
    Database db(settings, QStringLiteral("worker%1").arg(worker));
    db.open();
    QRandomGenerator random(quint32(1000 + worker));
    SaveQuestions questions;
    questions.shortPayment = [](Money) { return ShortPayment::Debt; };
    questions.confirm = [] { return true; };
    for (int n = 0; n < options.receipts; ++n) {
        const QDate today = QDate::currentDate();
        // The window shows the next number, the picker confirms the goods
        // under it, the operator saves.
        PurchaseReceipt r;
        r.date = today;
        Money payable;
        ItemStaging staging(db, session.czyName, DocumentKind::PurchaseReceipt);
        try {
            r.number = DocumentNumbering::next(db, NumberKind::CJ, today, session.czyCode);
            payable += stageRandomLines(staging, random, options.lines);
            r.lineIds = staging.commitTo(r.number);
            // Another workstation of the same operator may have saved under
            // the number shown meanwhile: the lines went under the next.
            r.number = staging.committedNumber();
        } catch (const EngineError &e) {
            ++result.failedPicks;
            result.failures << QStringLiteral("pick: ") + e.message() + QStringLiteral(" (") + e.detail() + u')';
            // The picker closes: what it staged goes back.
            staging.discard();
            continue;
        }
        try {
            const int w = random.bounded(WarehouseCount);
            r.warehouseId = shop.warehouses[w];
            r.warehouseName = shop.warehouseNames[w];
            r.supplierName = QStringLiteral("供货商%1").arg(random.bounded(1, SupplierCount + 1));
            r.handlerId = handler;
            r.handlerName = QStringLiteral("员工%1").arg(shop.staff.indexOf(handler) + 1);
            r.payable = payable;
            // Half of the receipts leave a debt with the supplier.
            r.paid = random.bounded(2) ? payable : Money(random.bounded(0, 50));
            const SaveResult saved = ReceiptSave::save(db, session, r, questions);
            if (saved.outcome == SaveResult::Saved) {
                ++result.saved;
                result.numbers << saved.number;
            } else {
                ++result.failed;
                result.failures << QStringLiteral("not saved");
            }
        } catch (const EngineError &e) {
            ++result.failed;
            result.failures << QStringLiteral("save: ") + e.message() + QStringLiteral(" (") + e.detail() + u')';
        }
    }
    result.retries = db.retriedTransactions();
    return result;
}

// What the maintenance workstation did.
struct MaintenanceResult
{
    int runs = 0;
    int failed = 0;
    int off = 0;        // figures that differed from their rows before a run
    int wrongAfter = 0; // figures that differed from their rows right after a run
    int retries = 0;
    QStringList failures; // the last log rows of failed runs
};

// How many goods totals and supplier balances differ from their rows, each
// kind read in one snapshot.
int wrongFigures(Database &db)
{
    StoredFigureRepair goods(db, goodsTotalsColumn());
    StoredFigureRepair suppliers(db, PartnerBalances::balanceColumn(PartnerKind::Supplier));
    return goods.read() + suppliers.read();
}

// A workstation that logs in over and over: the login maintenance in a loop
// until `done` is set. Before each run it puts a few goods totals and a
// supplier balance off, as a crash may leave them, so that every run has
// figures to lock and set again beside the saves; right after each run it
// checks that no figure differs from its rows (the saves keep them in step
// in every committed state, so one that differs was undone by the run).
MaintenanceResult maintain(const ConnectionSettings &settings, const QString &operatorName,
                           const std::atomic<bool> &done)
{
    MaintenanceResult result;
    Database db(settings, QStringLiteral("maintenance"));
    db.open();
    QRandomGenerator random(7);
    while (!done.load()) {
        // One row per statement: nothing held while waiting for another.
        for (int i = 0; i < 3; ++i)
            db.exec(QStringLiteral("UPDATE spxx SET kc = kc + 1000 WHERE id = ?"),
                    {goodsId(random.bounded(1, GoodsCount + 1))});
        // A supplier without receipts keeps its balance as it stands.
        db.exec(QStringLiteral("UPDATE ghsxx SET lwje = lwje + 1000 WHERE ghsmc = ? "
                               "AND EXISTS (SELECT 1 FROM jhd h WHERE h.ghs = ghsxx.id)"),
                {QStringLiteral("供货商%1").arg(random.bounded(1, SupplierCount + 1))});
        ++result.runs;
        const int before = wrongFigures(db);
        if (!LoginMaintenance::run(db, operatorName).isEmpty()) {
            ++result.failed;
            result.failures << db.scalar(QStringLiteral("SELECT nr FROM rz WHERE czy = ? AND nr LIKE ? "
                                                        "ORDER BY sj DESC LIMIT 1"),
                                         {operatorName, QStringLiteral("登录维护失败%")})
                                   .toString();
            continue;
        }
        result.off += before;
        result.wrongAfter += wrongFigures(db);
    }
    result.retries = db.retriedTransactions();
    return result;
}

Money money(Database &db, const QString &sql, const QVariantList &params = {})
{
    return Money::fromVariant(db.scalar(sql, params));
}

// Pairs of (key, value) from a two-column query.
QHash<QString, Money> sums(Database &db, const QString &sql)
{
    QHash<QString, Money> out;
    QSqlQuery q = db.exec(sql);
    while (q.next())
        out.insert(q.value(0).toString(), Money::fromVariant(q.value(1)));
    return out;
}

// Every way the database can disagree with itself after the runs; empty
// when it is consistent.
QStringList checkConsistency(Database &db, const Shop &shop, int lines)
{
    QStringList problems;
    const auto expect = [&problems](bool ok, const QString &what) {
        if (!ok)
            problems << what;
    };
    // Every header has its lines and one line journal row per line.
    const int headers = db.scalar(QStringLiteral("SELECT count(*) FROM jhd")).toInt();
    const int short_ = db.scalar(QStringLiteral("SELECT count(*) FROM jhd h WHERE "
                                                "(SELECT count(*) FROM jhsp l WHERE l.jhid = h.id) <> ? OR "
                                                "(SELECT count(*) FROM tempxsph j WHERE j.djh = h.id) <> ?"),
                                 {lines, lines})
                           .toInt();
    expect(short_ == 0, QStringLiteral("%1 receipts without exactly their %2 lines and journal rows").arg(short_).arg(lines));
    const int orphanJournal = db.scalar(QStringLiteral("SELECT count(*) FROM tempxsph j WHERE NOT EXISTS "
                                                       "(SELECT 1 FROM jhd h WHERE h.id = j.djh)")).toInt();
    expect(orphanJournal == 0, QStringLiteral("%1 journal rows without their receipt").arg(orphanJournal));
    // Each saved line has the goods, quantity and amount of its journal row.
    const int mismatched = db.scalar(QStringLiteral("SELECT count(*) FROM jhsp l JOIN jhd h ON h.id = l.jhid WHERE NOT EXISTS "
                                                    "(SELECT 1 FROM tempxsph j WHERE j.djh = l.jhid AND j.spid = l.spid "
                                                    "AND j.sl = l.sl AND j.zje = l.zje)")).toInt();
    expect(mismatched == 0, QStringLiteral("%1 saved lines unlike their journal rows").arg(mismatched));

    // Stock rows equal the journals, per goods and warehouse and per goods.
    for (int i = 0; i < shop.warehouses.size(); ++i) {
        const QHash<QString, Money> stock = sums(db, QStringLiteral("SELECT spid, sl FROM kc WHERE ck = %1").arg(shop.warehouses[i]));
        const QHash<QString, Money> journal = sums(
            db, QStringLiteral("SELECT spid, sum(sl) FROM tempxsph WHERE ck = '%1' GROUP BY spid").arg(shop.warehouseNames[i]));
        expect(stock == journal, QStringLiteral("stock rows of %1 differ from the line journal").arg(shop.warehouseNames[i]));
        // The month's statistics row holds the warehouse's stock.
        QSqlQuery month = db.exec(QStringLiteral("SELECT sl, zje FROM kcjs WHERE rq = ? AND ck = ?"),
                                  {MonthlyStock::month(QDate::currentDate()), shop.warehouses[i]});
        const WarehouseStock totals = StockRows(db).warehouseTotals(shop.warehouses[i]);
        if (month.next()) {
            expect(Money::fromVariant(month.value(0)) == totals.quantity && Money::fromVariant(month.value(1)) == totals.value,
                   QStringLiteral("monthly statistics of %1: %2 / %3 instead of %4 / %5")
                       .arg(shop.warehouseNames[i], Money::fromVariant(month.value(0)).toPlain(),
                            Money::fromVariant(month.value(1)).toPlain(), totals.quantity.toPlain(), totals.value.toPlain()));
        } else {
            expect(totals.quantity.isZero(), QStringLiteral("no monthly statistics row for %1").arg(shop.warehouseNames[i]));
        }
    }
    expect(sums(db, QStringLiteral("SELECT spid, sum(sl) FROM kc GROUP BY spid"))
               == sums(db, QStringLiteral("SELECT spid, sum(cg) FROM tempspbd GROUP BY spid")),
           QStringLiteral("stock rows differ from the movement journal"));
    // Goods totals moved at pick time: every line, saved or still pending.
    expect(sums(db, QStringLiteral("SELECT id, kc FROM spxx WHERE kc <> 0"))
               == sums(db, QStringLiteral("SELECT spid, sum(sl) FROM jhsp GROUP BY spid")),
           QStringLiteral("goods totals differ from the lines"));

    // Day, staff counters, cash account, operation log.
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    expect(money(db, QStringLiteral("SELECT cgsl FROM tempyyfx WHERE rq = ?"), {day})
               == money(db, QStringLiteral("SELECT COALESCE(sum(l.sl), 0) FROM jhsp l JOIN jhd h ON h.id = l.jhid")),
           QStringLiteral("daily quantity differs from the saved lines"));
    expect(money(db, QStringLiteral("SELECT cgje FROM tempyyfx WHERE rq = ?"), {day})
               == money(db, QStringLiteral("SELECT COALESCE(sum(yfje), 0) FROM jhd")),
           QStringLiteral("daily amount differs from the receipts"));
    expect(db.scalar(QStringLiteral("SELECT COALESCE(sum(cgs), 0) FROM ygxx")).toInt() == headers,
           QStringLiteral("staff counters differ from the receipts"));
    expect(money(db, QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'"))
               == money(db, QStringLiteral("SELECT COALESCE(sum(je), 0) FROM xjyh WHERE kmmc = '现金'")),
           QStringLiteral("the cash account differs from the cash journal"));
    expect(db.scalar(QStringLiteral("SELECT count(*) FROM rz WHERE nr LIKE '增加进货单%'")).toInt() == headers,
           QStringLiteral("operation log rows differ from the receipts"));

    // Supplier balances equal the recompute from the documents.
    const QHash<QString, Money> balances = sums(db, QStringLiteral("SELECT ghsmc, lwje FROM ghsxx"));
    PartnerBalances::recomputeAll(db);
    expect(balances == sums(db, QStringLiteral("SELECT ghsmc, lwje FROM ghsxx")),
           QStringLiteral("supplier balances differ from the recompute"));
    return problems;
}

// One run on a fresh database: workers with their sessions; returns whether
// it was clean.
bool run(const Options &options, bool sharedLogin)
{
    test::TestDb t;
    Database &db = t.db();
    const Shop shop = buildShop(db, options.workers);
    std::vector<Session> sessions;
    for (int w = 0; w < options.workers; ++w) {
        // In the shared-login run the second worker logs in as the first.
        const int login = sharedLogin && w == 1 ? 0 : w;
        Session s;
        s.czyName = QStringLiteral("操作员%1").arg(login + 2);
        s.czyCode = QStringLiteral("%1").arg(login + 2, 2, 10, QLatin1Char('0'));
        sessions.push_back(s);
    }

    std::vector<WorkerResult> results(size_t(options.workers));
    const ConnectionSettings settings = db.settings();
    std::vector<std::thread> threads;
    QElapsedTimer timer;
    timer.start();
    for (int w = 0; w < options.workers; ++w) {
        threads.emplace_back([&, w] {
            results[size_t(w)] = work(settings, w, sessions[size_t(w)], shop.staff.at(w), shop, options);
        });
    }
    // The workstation that logs in over and over, under a login of its own.
    std::atomic<bool> done = false;
    MaintenanceResult maintenance;
    std::thread maintainer;
    if (options.maintenance) {
        maintainer = std::thread([&] {
            maintenance = maintain(settings, QStringLiteral("操作员%1").arg(options.workers + 2), done);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    done = true;
    if (maintainer.joinable())
        maintainer.join();
    const qint64 elapsed = timer.elapsed();

    int saved = 0, failed = 0, failedPicks = 0, retries = maintenance.retries;
    QStringList numbers, failures;
    for (const WorkerResult &r : results) {
        saved += r.saved;
        failed += r.failed;
        failedPicks += r.failedPicks;
        retries += r.retries;
        numbers << r.numbers;
        failures << r.failures;
    }
    for (const QString &f : maintenance.failures)
        failures << QStringLiteral("maintenance: ") + f;
    const int distinct = int(QSet<QString>(numbers.begin(), numbers.end()).size());
    const int duplicates = int(numbers.size()) - distinct
                           + db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT id FROM jhd GROUP BY id HAVING count(*) > 1) d")).toInt();
    const int headers = db.scalar(QStringLiteral("SELECT count(*) FROM jhd")).toInt();
    const QStringList problems = checkConsistency(db, shop, options.lines);

    out << (sharedLogin ? "shared-login run" : "own-login run") << " (" << (db.isPostgres() ? "PostgreSQL" : "SQLite")
        << ", " << options.workers << " workers x " << options.receipts << " receipts of " << options.lines
        << " lines" << (sharedLogin ? ", workers 1 and 2 logged in as the same operator" : "") << ")\n";
    out << "  saved " << saved << ", failed saves " << failed << ", failed picks " << failedPicks
        << ", duplicate numbers " << duplicates << ", receipts stored " << headers << ", transactions run again "
        << retries << "\n";
    if (options.maintenance)
        out << "  login maintenance: " << maintenance.runs << " runs, failed " << maintenance.failed << ", figures off before a run "
            << maintenance.off << ", figures wrong right after a run " << maintenance.wrongAfter << "\n";
    out << "  " << elapsed << " ms, " << QString::number(saved * 1000.0 / std::max<qint64>(1, elapsed), 'f', 1)
        << " saves/s\n";
    for (const QString &f : failures.mid(0, 8))
        out << "  failure: " << f << "\n";
    out << "  consistency: " << (problems.isEmpty() ? QStringLiteral("clean") : problems.join(QStringLiteral("; ")))
        << "\n";
    out.flush();
    return failed == 0 && failedPicks == 0 && maintenance.failed == 0 && maintenance.wrongAfter == 0 && duplicates == 0
           && headers == saved && problems.isEmpty();
}

// --- Saving beside deleting workstations (--deleters) ---

constexpr int CustomerCount = 20;
// How many of the newest documents a voucher or a deletion picks from.
constexpr int Newest = 12;

// One thing a workstation did and what the user was shown.
struct Outcome
{
    int done = 0;
    int alreadyDeleted = 0;  // refused because another workstation deleted the target first
    QStringList unexpected;  // any other failure shown, with its cause
    int retries = 0;
};

// What a saving workstation saved: documents, and vouchers with the
// document each settles.
struct SaverResult : Outcome
{
    int receipts = 0, sales = 0, vouchers = 0;
    QStringList documents;
    QHash<QString, QString> settling; // voucher -> document
};

struct DeleterResult : Outcome
{
    int documents = 0, vouchers = 0;
    QSet<QString> deleted; // documents and vouchers this workstation deleted
};

// A failure the engine gave because the document or voucher it was to
// change was no longer there when it held the lock: what a user sees as
// "already deleted". (Looking for the row afterwards would not do: a number
// freed by a deletion is taken again by the operator's next document.)
bool targetGone(const EngineError &e)
{
    const QString cause = e.detail();
    return cause.contains(QStringLiteral("no document")) || cause.contains(QStringLiteral("no saved document"))
           || cause.contains(QStringLiteral("no payment"));
}

void noteFailure(Outcome &result, const QString &what, const EngineError &e, bool mayBeGone)
{
    if (mayBeGone && targetGone(e))
        ++result.alreadyDeleted;
    else
        result.unexpected << what + QStringLiteral(": ") + e.message() + QStringLiteral(" (") + e.detail() + u')';
}

// One of the `Newest` newest rows of `table` (a document header or a
// voucher table), with the partner's name; empty when there is none.
std::pair<QString, QString> pickNewest(Database &db, QRandomGenerator &random, const QString &table)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("jhd"), QStringLiteral("(SELECT p.ghsmc FROM ghsxx p WHERE p.id = t.ghs)")},
        {QStringLiteral("lsxsd"), QStringLiteral("(SELECT p.khmc FROM khxx p WHERE p.id = t.kh)")},
        {QStringLiteral("ghsfk"), QStringLiteral("''")},
        {QStringLiteral("khfk"), QStringLiteral("''")}};
    QSqlQuery q = db.exec(QStringLiteral("SELECT t.id, %1 FROM %2 t ORDER BY t.id DESC LIMIT %3")
                              .arg(names.value(table), table)
                              .arg(Newest));
    QList<std::pair<QString, QString>> rows;
    while (q.next())
        rows.append({q.value(0).toString().trimmed(), q.value(1).toString()});
    if (rows.isEmpty())
        return {};
    return rows.at(random.bounded(int(rows.size())));
}

// A saving workstation: `options.receipts` operations, each a receipt, a
// sale, or a voucher settling one of the newest receipts or sales.
SaverResult saveBesideDeletions(const ConnectionSettings &settings, int worker, const Session &session,
                                qint64 handler, const Shop &shop, const Options &options)
{
    SaverResult result;
    Database db(settings, QStringLiteral("saver%1").arg(worker));
    db.open();
    QRandomGenerator random(quint32(2000 + worker));
    SaveQuestions questions;
    questions.shortPayment = [](Money) { return ShortPayment::Debt; };
    questions.confirm = [] { return true; };
    const QString handlerName = QStringLiteral("员工%1").arg(shop.staff.indexOf(handler) + 1);
    for (int n = 0; n < options.receipts; ++n) {
        const QDate today = QDate::currentDate();
        const int what = random.bounded(4);
        if (what >= 2) {
            // A voucher settling one of the newest documents of its kind.
            const PartnerKind kind = what == 2 ? PartnerKind::Supplier : PartnerKind::Customer;
            const QString table = kind == PartnerKind::Supplier ? QStringLiteral("jhd") : QStringLiteral("lsxsd");
            const auto [doc, partner] = pickNewest(db, random, table);
            if (doc.isEmpty())
                continue;
            VoucherSave::VoucherEntry e;
            e.partnerName = partner;
            e.date = today;
            e.method = CashJournal::CashAccount;
            e.amount = Money(random.bounded(1, 20));
            e.handlerId = handler;
            e.handlerName = handlerName;
            e.account = CashJournal::CashAccount;
            e.settledDoc = doc;
            try {
                e.number = VoucherSave::number(db, kind, today, session);
                const SaveResult saved = VoucherSave::save(db, session, kind, e, questions);
                ++result.done;
                ++result.vouchers;
                result.settling.insert(saved.number, doc);
            } catch (const EngineError &err) {
                noteFailure(result, QStringLiteral("voucher"), err, true);
            }
            continue;
        }
        const DocumentKind kind = what == 0 ? DocumentKind::PurchaseReceipt : DocumentKind::Sale;
        ItemStaging staging(db, session.czyName, kind);
        DocumentEntry entry;
        Money payable;
        try {
            entry.number = DocumentNumbering::next(db, what == 0 ? NumberKind::CJ : NumberKind::XS, today,
                                                   session.czyCode);
            payable += stageRandomLines(staging, random, options.lines);
            entry.lineIds = staging.commitTo(entry.number);
            entry.number = staging.committedNumber();
        } catch (const EngineError &e) {
            noteFailure(result, QStringLiteral("pick"), e, false);
            staging.discard();
            continue;
        }
        try {
            const int w = random.bounded(WarehouseCount);
            entry.warehouseId = shop.warehouses[w];
            entry.warehouseName = shop.warehouseNames[w];
            entry.handlerId = handler;
            entry.handlerName = handlerName;
            entry.date = today;
            entry.payable = payable;
            // Most leave a debt for the vouchers to settle.
            entry.paid = random.bounded(4) ? Money(random.bounded(0, 50)) : payable;
            SaveResult saved;
            if (what == 0) {
                PurchaseReceipt r;
                r.number = entry.number;
                r.lineIds = entry.lineIds;
                r.warehouseId = entry.warehouseId;
                r.warehouseName = entry.warehouseName;
                r.handlerId = handler;
                r.handlerName = handlerName;
                r.date = today;
                r.payable = payable;
                r.paid = entry.paid;
                r.supplierName = QStringLiteral("供货商%1").arg(random.bounded(1, SupplierCount + 1));
                saved = ReceiptSave::save(db, session, r, questions);
                ++result.receipts;
            } else {
                Sale sale(entry);
                sale.partnerName = QStringLiteral("客户%1").arg(random.bounded(1, CustomerCount + 1));
                saved = SaleSave::save(db, session, sale, questions);
                ++result.sales;
            }
            ++result.done;
            result.documents << saved.number;
        } catch (const EngineError &e) {
            noteFailure(result, what == 0 ? QStringLiteral("receipt") : QStringLiteral("sale"), e, false);
        }
    }
    result.retries = db.retriedTransactions();
    return result;
}

// A deleting workstation, logged in as admin: deletes one of the newest
// receipts, sales, supplier payments or customer receipts, over and over
// until `done` is set.
DeleterResult deleteBesideSaves(const ConnectionSettings &settings, int deleter, const std::atomic<bool> &done)
{
    DeleterResult result;
    Database db(settings, QStringLiteral("deleter%1").arg(deleter));
    db.open();
    Session admin;
    admin.czyName = QStringLiteral("admin");
    admin.czyCode = QStringLiteral("01");
    QRandomGenerator random(quint32(3000 + deleter));
    static const QStringList tables{QStringLiteral("jhd"), QStringLiteral("lsxsd"), QStringLiteral("ghsfk"),
                                    QStringLiteral("khfk")};
    while (!done.load()) {
        // Documents twice as often as vouchers.
        const int pick = random.bounded(6);
        const QString table = tables.at(pick < 4 ? pick % 2 : pick - 2);
        const QString id = pickNewest(db, random, table).first;
        if (id.isEmpty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        try {
            if (table == QLatin1String("jhd"))
                PurchaseDeletion::removeReceipt(db, admin, id, QStringLiteral("压力测试"));
            else if (table == QLatin1String("lsxsd"))
                SalesDeletion::removeSale(db, admin, id, QStringLiteral("压力测试"));
            else
                DocumentDeletion::removePayment(db, admin,
                                                table == QLatin1String("ghsfk") ? PartnerKind::Supplier
                                                                                : PartnerKind::Customer,
                                                id, QStringLiteral("压力测试"));
            ++result.done;
            ++(pick < 4 ? result.documents : result.vouchers);
            result.deleted.insert(id);
        } catch (const EngineError &e) {
            noteFailure(result, QStringLiteral("delete ") + id, e, true);
        }
    }
    result.retries = db.retriedTransactions();
    return result;
}

// Savers and deleters on one fresh shop; returns whether the run was clean:
// no failure shown but "already deleted", nothing lost, and the consistency
// check and the balances' recompute agreeing with the stored figures.
bool runWithDeleters(const Options &options)
{
    test::TestDb t;
    Database &db = t.db();
    const Shop shop = buildShop(db, options.workers);
    for (int i = 1; i <= CustomerCount; ++i)
        db.exec(QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES (?, ?)"),
                {QStringLiteral("客户%1").arg(i), QStringLiteral("KH%1").arg(i)});
    const ConnectionSettings settings = db.settings();

    std::vector<SaverResult> savers(size_t(options.workers));
    std::vector<DeleterResult> deleters(size_t(options.deleters));
    std::atomic<bool> done = false;
    std::vector<std::thread> saving, deleting;
    QElapsedTimer timer;
    timer.start();
    for (int w = 0; w < options.workers; ++w) {
        saving.emplace_back([&, w] {
            Session s;
            s.czyName = QStringLiteral("操作员%1").arg(w + 2);
            s.czyCode = QStringLiteral("%1").arg(w + 2, 2, 10, QLatin1Char('0'));
            savers[size_t(w)] = saveBesideDeletions(settings, w, s, shop.staff.at(w), shop, options);
        });
    }
    for (int d = 0; d < options.deleters; ++d)
        deleting.emplace_back([&, d] { deleters[size_t(d)] = deleteBesideSaves(settings, d, done); });
    for (std::thread &thread : saving)
        thread.join();
    done = true;
    for (std::thread &thread : deleting)
        thread.join();
    const qint64 elapsed = timer.elapsed();

    int receipts = 0, sales = 0, vouchers = 0, deletedDocuments = 0, deletedVouchers = 0, alreadyDeleted = 0,
        retries = 0;
    QStringList unexpected;
    QSet<QString> deleted;
    for (const DeleterResult &r : deleters) {
        deletedDocuments += r.documents;
        deletedVouchers += r.vouchers;
        alreadyDeleted += r.alreadyDeleted;
        retries += r.retries;
        unexpected << r.unexpected;
        deleted.unite(r.deleted);
    }
    // Lost: saved, deleted by no one (a voucher also goes with the document
    // it settles), and not there.
    const auto present = [&db](const QString &table, const QString &id) {
        return db.scalar(QStringLiteral("SELECT id FROM %1 WHERE id = ?").arg(table), {id}).isValid();
    };
    int lostDocuments = 0, lostVouchers = 0;
    for (const SaverResult &r : savers) {
        receipts += r.receipts;
        sales += r.sales;
        vouchers += r.vouchers;
        alreadyDeleted += r.alreadyDeleted;
        retries += r.retries;
        unexpected << r.unexpected;
        for (const QString &number : r.documents) {
            if (!deleted.contains(number) && !present(number.startsWith(u'C') ? QStringLiteral("jhd") : QStringLiteral("lsxsd"), number))
                ++lostDocuments;
        }
        for (auto it = r.settling.cbegin(); it != r.settling.cend(); ++it) {
            if (!deleted.contains(it.key()) && !deleted.contains(it.value())
                && !present(it.key().startsWith(QStringLiteral("GF")) ? QStringLiteral("ghsfk") : QStringLiteral("khfk"), it.key()))
                ++lostVouchers;
        }
    }

    QStringList problems;
    for (const ConsistencyCheck::Difference &d : ConsistencyCheck::differences(db))
        problems << d.toString();
    // Every supplier and customer balance as stored, then as recomputed.
    const auto balanceRows = [&db] {
        QStringList rows;
        for (const QString &sql : {QStringLiteral("SELECT ghsmc, lwje FROM ghsxx ORDER BY id"),
                                   QStringLiteral("SELECT khmc, lwje FROM khxx ORDER BY id")}) {
            QSqlQuery q = db.exec(sql);
            while (q.next())
                rows << q.value(0).toString() + u'=' + Money::fromVariant(q.value(1)).toPlain();
        }
        return rows;
    };
    const QStringList balances = balanceRows();
    PartnerBalances::recomputeAll(db);
    const QStringList recomputed = balanceRows();
    int wrongBalances = 0;
    for (int i = 0; i < balances.size(); ++i)
        wrongBalances += balances[i] != recomputed.value(i) ? 1 : 0;

    out << "saving and deleting run (" << (db.isPostgres() ? "PostgreSQL" : "SQLite") << ", " << options.workers
        << " savers x " << options.receipts << " operations of " << options.lines << " lines, " << options.deleters
        << " deleters)\n";
    out << "  saved " << receipts << " receipts, " << sales << " sales, " << vouchers << " settling vouchers; deleted "
        << deletedDocuments << " documents, " << deletedVouchers << " vouchers\n";
    out << "  refused as already deleted " << alreadyDeleted << ", other failures shown " << unexpected.size()
        << ", lost documents " << lostDocuments << ", lost vouchers " << lostVouchers
        << ", partner balances off the recompute " << wrongBalances << ", transactions run again " << retries << "\n";
    out << "  " << elapsed << " ms\n";
    for (const QString &f : unexpected.mid(0, 8))
        out << "  failure: " << f << "\n";
    out << "  consistency check: "
        << (problems.isEmpty() ? QStringLiteral("clean") : QString::number(problems.size()) + QStringLiteral(" differences: ")
                                                                + problems.mid(0, 8).join(QStringLiteral("; ")))
        << "\n";
    out.flush();
    return unexpected.isEmpty() && lostDocuments == 0 && lostVouchers == 0 && problems.isEmpty() && wrongBalances == 0;
}

// --- Point-of-sale tills of one login ---------------------------------------

constexpr int TillGoodsCount = 20;
constexpr qint64 TillCustomer = 11; // the general customer every database has

// What one till did. A refusal is what a cashier is told when another till
// resumed or deleted the held sale first; a failure is anything else.
struct TillResult
{
    int paid = 0;
    int held = 0;
    int resumed = 0;
    int deleted = 0;
    int refused = 0;
    int failed = 0;
    int retries = 0;
    QHash<QString, QSet<qint64>> sales; // number posted -> the lines paid
    QStringList failures;
};

// One till: `rounds` times rings up one to three goods and then pays the
// sale (half of the rounds), or holds it and resumes and pays, or deletes, a
// held sale of the login picked at random.
TillResult runTill(const ConnectionSettings &settings, int index, const Session &session, int warehouse,
                   qint64 handler, int rounds)
{
    TillResult result;
    Database db(settings, QStringLiteral("till%1").arg(index));
    db.open();
    Till till(db, session);
    QRandomGenerator random(quint32(500 + index));
    const auto failure = [&](const QString &what, const EngineError &e) {
        ++result.failed;
        result.failures << what + QStringLiteral(": ") + e.message() + QStringLiteral(" (") + e.detail() + u')';
    };
    const auto pay = [&](const QString &number, const QList<qint64> &lines) {
        const PosSale sale = test::cashSale(db, number, lines, TillCustomer, warehouse, handler, till.token());
        try {
            const QString posted = PosSaleSave::save(db, session, sale);
            ++result.paid;
            result.sales.insert(posted, QSet<qint64>(lines.begin(), lines.end()));
        } catch (const EngineError &e) {
            failure(QStringLiteral("pay"), e);
        }
    };
    for (int round = 0; round < rounds; ++round) {
        CurrentSale::OpenSale sale;
        try {
            sale = CurrentSale::takeUp(till);
            for (int n = random.bounded(1, 4); n > 0; --n) {
                const EnteredGoods entered = CurrentSale::enterGoods(
                    till, {sale.number, goodsId(random.bounded(1, TillGoodsCount + 1)), warehouse,
                           Money(random.bounded(1, 4))});
                if (entered.number != sale.number)
                    sale.lineIds.clear();
                sale.number = entered.number;
                sale.lineIds += entered.lineIds;
            }
        } catch (const EngineError &e) {
            failure(QStringLiteral("ring up"), e);
            continue;
        }
        if (random.bounded(2) == 0) {
            pay(sale.number, sale.lineIds);
            continue;
        }
        try {
            HeldSales::hold(till, sale.number, sale.lineIds);
            ++result.held;
        } catch (const EngineError &e) {
            failure(QStringLiteral("hold"), e);
            continue;
        }
        QList<HeldSale> list;
        try {
            list = HeldSales::list(till);
        } catch (const EngineError &e) {
            failure(QStringLiteral("list"), e);
            continue;
        }
        if (list.isEmpty())
            continue;
        const QString chosen = list.at(random.bounded(int(list.size()))).number;
        if (random.bounded(3) == 0) {
            try {
                HeldSales::remove(till, chosen);
                ++result.deleted;
            } catch (const EngineError &e) {
                // Resumed by the other till, or paid or deleted there, since
                // the list was read.
                if (e.message() == QStringLiteral("删除失败！")
                    && (e.detail().contains(QStringLiteral("no held sale"))
                        || e.detail().contains(QStringLiteral("resumed by another till"))))
                    ++result.refused;
                else
                    failure(QStringLiteral("delete"), e);
            }
            continue;
        }
        QList<qint64> lines;
        try {
            lines = HeldSales::resume(till, chosen);
            ++result.resumed;
        } catch (const EngineError &e) {
            if (e.message() == QStringLiteral("系统中没有该收银员的挂单单据,不能解挂!"))
                ++result.refused;
            else
                failure(QStringLiteral("resume"), e);
            continue;
        }
        if (!lines.isEmpty())
            pay(chosen, lines);
    }
    result.retries = db.retriedTransactions();
    return result;
}

// The tills' run on a fresh database; returns whether it was clean.
bool runTills(const Options &options)
{
    test::TestDb t;
    Database &db = t.db();
    int warehouse = 0;
    qint64 handler = 0;
    {
        Transaction tx(db);
        warehouse = int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('门店')")));
        handler = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('收银员')"));
        for (int i = 1; i <= TillGoodsCount; ++i) {
            db.exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, jj, sj, kc) "
                                   "VALUES (?, 1, ?, ?, '个', 10, 15, 100000)"),
                    {goodsId(i), QStringLiteral("商品%1").arg(i), QStringLiteral("SP%1").arg(i)});
            db.exec(QStringLiteral("INSERT INTO kc (spid, sl, cbj, ck) VALUES (?, 100000, 10, ?)"), {goodsId(i), warehouse});
        }
        tx.commit();
    }
    const ConsistencyCheck::Snapshot since = ConsistencyCheck::snapshot(db);
    Session session;
    session.czyName = QStringLiteral("收银员2");
    session.czyCode = QStringLiteral("02");

    std::vector<TillResult> results(size_t(options.tills));
    const ConnectionSettings settings = db.settings();
    std::vector<std::thread> threads;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < options.tills; ++i) {
        threads.emplace_back([&, i] {
            results[size_t(i)] = runTill(settings, i, session, warehouse, handler, options.tillRounds);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    const qint64 elapsed = timer.elapsed();

    TillResult all;
    for (const TillResult &r : results) {
        all.paid += r.paid;
        all.held += r.held;
        all.resumed += r.resumed;
        all.deleted += r.deleted;
        all.refused += r.refused;
        all.failed += r.failed;
        all.retries += r.retries;
        all.failures << r.failures;
        for (auto it = r.sales.begin(); it != r.sales.end(); ++it) {
            if (all.sales.contains(it.key()))
                all.failures << QStringLiteral("two payments posted under ") + it.key();
            all.sales.insert(it.key(), it.value());
        }
    }
    // A paid sale is lost when its header is gone or it holds other lines
    // than the ones paid.
    int lost = 0;
    for (auto it = all.sales.begin(); it != all.sales.end(); ++it) {
        QSqlQuery lines = db.exec(QStringLiteral("SELECT l.id FROM lsxssp l JOIN lsxsd h ON h.id = l.xsid "
                                                 "WHERE l.xsid = ? AND h.kh = ?"),
                                  {it.key(), TillCustomer});
        QSet<qint64> stored;
        while (lines.next())
            stored.insert(lines.value(0).toLongLong());
        if (stored != it.value())
            ++lost;
    }
    const int posted = db.scalar(QStringLiteral("SELECT count(*) FROM lsxsd WHERE kh = ?"), {TillCustomer}).toInt();
    QStringList problems;
    for (const ConsistencyCheck::Difference &d : ConsistencyCheck::differences(db, QDate::currentDate(), since))
        problems << d.toString();

    out << "point-of-sale run (" << (db.isPostgres() ? "PostgreSQL" : "SQLite") << ", " << options.tills
        << " tills of one login x " << options.tillRounds << " rounds)\n";
    out << "  paid " << all.paid << ", held " << all.held << ", resumed " << all.resumed << ", held sales deleted "
        << all.deleted << ", refused as taken first by another till " << all.refused << "\n";
    out << "  failures shown to a cashier " << all.failed << ", lost sales " << lost << ", sales stored " << posted
        << ", transactions run again " << all.retries << ", " << elapsed << " ms\n";
    for (const QString &f : all.failures.mid(0, 8))
        out << "  failure: " << f << "\n";
    out << "  consistency: " << (problems.isEmpty() ? QStringLiteral("clean") : problems.mid(0, 8).join(QStringLiteral("; ")))
        << "\n";
    out.flush();
    return all.failed == 0 && lost == 0 && posted == all.paid && all.failures.isEmpty() && problems.isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--maintenance")) {
            options.maintenance = true;
            continue;
        }
        if (i + 1 >= args.size())
            break;
        if (args[i] == QLatin1String("--pg"))
            options.pg = args[++i];
        else if (args[i] == QLatin1String("--workers"))
            options.workers = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--receipts"))
            options.receipts = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--lines"))
            options.lines = std::clamp(args[++i].toInt(), 1, GoodsCount);
        else if (args[i] == QLatin1String("--deleters"))
            options.deleters = std::max(0, args[++i].toInt());
        else if (args[i] == QLatin1String("--tills"))
            options.tills = std::max(0, args[++i].toInt());
        else if (args[i] == QLatin1String("--till-rounds"))
            options.tillRounds = std::max(1, args[++i].toInt());
    }
    // The test database follows LCJXC_TEST_PG: a new database on that server,
    // or SQLite in a temporary folder.
    if (options.pg.isEmpty())
        qunsetenv("LCJXC_TEST_PG");
    else
        qputenv("LCJXC_TEST_PG", options.pg.toLocal8Bit());
    if (options.deleters > 0)
        return runWithDeleters(options) ? 0 : 1;
    const bool own = run(options, false);
    const bool shared = options.workers >= 2 ? run(options, true) : true;
    const bool tills = options.tills > 0 ? runTills(options) : true;
    return own && shared && tills ? 0 : 1;
}
