#pragma once

// Where the time of a save goes on SQLite: every statement the connection
// runs inside a measured span, with its time as SQLite reports it (the
// COMMIT, which writes the pages to the write-ahead log, included), and the
// pages the span found in the connection's cache, read from the file and
// wrote. Two spans of the same work on two shops (no earlier documents and
// many) are printed side by side, so that a statement or a page count that
// grows with the history shows itself.

#include "engine/db/backupbackends.h"
#include "engine/db/database.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>

namespace lcjxc::bench {

struct StatementTimes
{
    struct Entry
    {
        qint64 ns = 0;
        qint64 runs = 0;
        QList<qint64> perSpan; // ns of each span that ran it, for the median
        qint64 spanNs = 0;     // of the span under way
    };
    QHash<QString, Entry> statements;
    qint64 cacheHits = 0;
    qint64 cacheMisses = 0;
    qint64 cacheWrites = 0;
    int spans = 0;
};

class StatementProfiler
{
public:
    // Does nothing unless `on` (or on PostgreSQL).
    StatementProfiler(Database &db, bool on)
    {
        if (!on || db.isPostgres())
            return;
        m_handle = BackupFiles::nativeHandle<sqlite3>(db, {"sqlite3*"});
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, &StatementProfiler::traced, this);
        m_clock.start();
    }
    ~StatementProfiler()
    {
        if (m_handle)
            sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
    }
    StatementProfiler(const StatementProfiler &) = delete;
    StatementProfiler &operator=(const StatementProfiler &) = delete;

    // Statements and pages from here to end() count into `times`.
    void begin(StatementTimes *times)
    {
        if (!m_handle)
            return;
        int current = 0, highest = 0;
        for (int op : {SQLITE_DBSTATUS_CACHE_HIT, SQLITE_DBSTATUS_CACHE_MISS, SQLITE_DBSTATUS_CACHE_WRITE})
            sqlite3_db_status(m_handle, op, &current, &highest, 1);
        m_times = times;
    }

    void end()
    {
        if (!m_handle || !m_times)
            return;
        m_times->cacheHits += status(SQLITE_DBSTATUS_CACHE_HIT);
        m_times->cacheMisses += status(SQLITE_DBSTATUS_CACHE_MISS);
        m_times->cacheWrites += status(SQLITE_DBSTATUS_CACHE_WRITE);
        for (StatementTimes::Entry &e : m_times->statements) {
            if (e.spanNs) {
                e.perSpan << e.spanNs;
                e.spanNs = 0;
            }
        }
        ++m_times->spans;
        m_times = nullptr;
    }

    // The query plan of every statement in `times`, as SQLite makes it on
    // this connection's database now (parameters unbound).
    void printPlans(QTextStream &out, const QString &what, const StatementTimes &times) const
    {
        if (!m_handle || times.statements.isEmpty())
            return;
        out << "query plans of " << what << ":\n";
        QStringList keys = times.statements.keys();
        keys.sort();
        for (const QString &k : std::as_const(keys)) {
            sqlite3_stmt *plan = nullptr;
            const QByteArray sql = "EXPLAIN QUERY PLAN " + k.toUtf8();
            QStringList steps;
            if (sqlite3_prepare_v2(m_handle, sql.constData(), -1, &plan, nullptr) == SQLITE_OK) {
                while (sqlite3_step(plan) == SQLITE_ROW)
                    steps << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3)));
            }
            sqlite3_finalize(plan);
            if (steps.isEmpty())
                continue;
            QString text = k.simplified();
            if (text.size() > 90)
                text = text.left(87) + QStringLiteral("...");
            out << "  " << text << "\n      " << steps.join(QStringLiteral("; ")) << "\n";
        }
    }

private:
    int status(int op) const
    {
        int current = 0, highest = 0;
        sqlite3_db_status(m_handle, op, &current, &highest, 1);
        return current;
    }

    static int traced(unsigned type, void *context, void *statement, void *elapsed)
    {
        // SQLite's own figure counts whole milliseconds; the time from the
        // statement's first step to its first row or its end, whichever
        // comes first, is taken here instead (a statement the program reads
        // row by row counts to its first row, so that the program's work
        // between the rows and the statements run meanwhile do not count).
        auto *self = static_cast<StatementProfiler *>(context);
        auto *stmt = static_cast<sqlite3_stmt *>(statement);
        Q_UNUSED(elapsed);
        if (type == SQLITE_TRACE_STMT) {
            self->m_started.insert(stmt, self->m_clock.nsecsElapsed());
            return 0;
        }
        if (type != SQLITE_TRACE_ROW && type != SQLITE_TRACE_PROFILE)
            return 0;
        const auto started = self->m_started.constFind(stmt);
        if (started == self->m_started.cend())
            return 0;
        const qint64 ns = self->m_clock.nsecsElapsed() - *started;
        self->m_started.erase(started);
        if (!self->m_times)
            return 0;
        const char *sql = sqlite3_sql(stmt);
        StatementTimes::Entry &e = self->m_times->statements[QString::fromUtf8(sql ? sql : "?")];
        e.ns += ns;
        e.spanNs += ns;
        ++e.runs;
        return 0;
    }

    sqlite3 *m_handle = nullptr;
    StatementTimes *m_times = nullptr;
    QElapsedTimer m_clock;
    QHash<sqlite3_stmt *, qint64> m_started;
};

// `a` and `b` side by side, per span: the pages, then each statement's
// median and mean time per span and its runs, the largest median in `b`
// first (the mean includes the spans that met a checkpoint).
inline void printProfiles(QTextStream &out, const QString &what, const QString &labelA, const StatementTimes &a,
                          const QString &labelB, const StatementTimes &b)
{
    if (!a.spans || !b.spans)
        return;
    const auto per = [](qint64 v, const StatementTimes &t) { return double(v) / t.spans; };
    const auto num = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
    out << what << ", per save, " << labelA << " -> " << labelB << ":\n";
    out << "  pages from the cache " << num(per(a.cacheHits, a), 0) << " -> " << num(per(b.cacheHits, b), 0)
        << ", read from the file " << num(per(a.cacheMisses, a), 1) << " -> " << num(per(b.cacheMisses, b), 1)
        << ", written " << num(per(a.cacheWrites, a), 1) << " -> " << num(per(b.cacheWrites, b), 1) << "\n";
    QStringList keys = b.statements.keys();
    for (const QString &k : a.statements.keys()) {
        if (!b.statements.contains(k))
            keys << k;
    }
    const auto msOf = [&per](const StatementTimes &t, const QString &k) {
        return t.statements.contains(k) ? per(t.statements.value(k).ns, t) / 1e6 : 0.0;
    };
    const auto medianOf = [](const StatementTimes &t, const QString &k) {
        QList<qint64> v = t.statements.value(k).perSpan;
        if (v.isEmpty())
            return 0.0;
        while (v.size() < t.spans)
            v << 0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2] / 1e6;
    };
    std::sort(keys.begin(), keys.end(), [&](const QString &x, const QString &y) { return medianOf(b, x) > medianOf(b, y); });
    double sumA = 0, sumB = 0, medA = 0, medB = 0;
    for (const QString &k : keys) {
        sumA += msOf(a, k);
        sumB += msOf(b, k);
        medA += medianOf(a, k);
        medB += medianOf(b, k);
    }
    out << "  statements: sum of medians " << num(medA, 3) << " -> " << num(medB, 3) << " ms, of means " << num(sumA, 3)
        << " -> " << num(sumB, 3) << " ms (median -> median, mean -> mean)\n";
    for (const QString &k : keys) {
        const double runs = per(std::max(a.statements.value(k).runs, b.statements.value(k).runs),
                                b.statements.contains(k) ? b : a);
        QString text = k.simplified();
        if (text.size() > 100)
            text = text.left(97) + QStringLiteral("...");
        out << "  " << num(medianOf(a, k), 3).rightJustified(6) << " -> " << num(medianOf(b, k), 3).rightJustified(6) << " ms, "
            << num(msOf(a, k), 3).rightJustified(6) << " -> " << num(msOf(b, k), 3).rightJustified(6) << " ms  x"
            << num(runs, 0).leftJustified(3) << " " << text << "\n";
    }
}

} // namespace lcjxc::bench
