// The operation log: reading a period newest first, searching by operator
// or text, and emptying it.

#include "engine/db/database.h"
#include "engine/documents/operationlog.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// The day every read covers. init() writes one entry before it, two within it and one at the first
// second after it.
const QDate Day(2026, 7, 3);

// Writes straight into rz with the time as text, so each test fixes every entry's time itself.
void addEntry(Database &db, const QString &time, const QString &czy, const QString &nr)
{
    db.exec(QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES (?, ?, ?)"), {time, czy, nr});
}

// "time|operator|text" of each row read, in the order given.
QStringList entries(QSqlQuery query)
{
    // Reads the columns by name, so the result does not depend on the column order that read()
    // returns.
    QStringList out;
    while (query.next())
        out << QStringList{query.value(QStringLiteral("sj")).toString(), query.value(QStringLiteral("czy")).toString(),
                           query.value(QStringLiteral("nr")).toString()}
                   .join(u'|');
    return out;
}

QSqlQuery readDay(Database &db, const QString &search = {})
{
    // The period runs from the day's first second to its last. The entry at 23:59:59 falls inside
    // it, while the next day's 00:00:00 entry falls outside.
    return OperationLog::read(db, QDateTime(Day, QTime(0, 0, 0)), QDateTime(Day, QTime(23, 59, 59)), search);
}

} // namespace

class TestOperationLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void dayListsItsEntriesNewestFirst();
    void searchMatchesOperatorOrTextAsTyped_data();
    void searchMatchesOperatorOrTextAsTyped();
    void writtenEntryFallsInToday();
    void clearDeletesEveryEntry();

private:
    std::unique_ptr<TestDb> m_t;
};

void TestOperationLog::init()
{
    m_t = std::make_unique<TestDb>();
    Database &db = m_t->db();
    addEntry(db, QStringLiteral("2026-07-02 10:00:00"), QStringLiteral("admin"), QStringLiteral("登录系统"));
    addEntry(db, QStringLiteral("2026-07-03 09:05:00"), QStringLiteral("收银员"),
             QStringLiteral("增加采购进货单CJ260703010001"));
    // This text holds %, _ and a backslash, the characters a LIKE pattern treats specially.
    addEntry(db, QStringLiteral("2026-07-03 23:59:59"), QStringLiteral("admin"), QStringLiteral("退出系统 100%_完成\\"));
    addEntry(db, QStringLiteral("2026-07-04 00:00:00"), QStringLiteral("admin"), QStringLiteral("登录系统"));
}

void TestOperationLog::cleanup() { m_t.reset(); }

void TestOperationLog::dayListsItsEntriesNewestFirst()
{
    // Newest first: the 23:59:59 entry comes before the 09:05 one, and the entries of the day
    // before and the day after are left out.
    QCOMPARE(entries(readDay(m_t->db())),
             (QStringList{QStringLiteral("2026-07-03 23:59:59|admin|退出系统 100%_完成\\"),
                          QStringLiteral("2026-07-03 09:05:00|收银员|增加采购进货单CJ260703010001")}));
}

void TestOperationLog::searchMatchesOperatorOrTextAsTyped_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("times");
    const QString early = QStringLiteral("2026-07-03 09:05:00");
    const QString late = QStringLiteral("2026-07-03 23:59:59");
    // Letter case is ignored: "cj" finds the entry with CJ in its text.
    QTest::newRow("text, other letter case") << QStringLiteral("cj") << QStringList{early};
    // Blanks around the search are dropped, and a match on the operator alone is enough.
    QTest::newRow("operator") << QStringLiteral(" 收银 ") << QStringList{early};
    QTest::newRow("blank lists the period") << QStringLiteral("  ") << QStringList{late, early};
    QTest::newRow("percent is a character") << QStringLiteral("%") << QStringList{late};
    // Nothing matches: the texts hold "0%_" but never "0_", and a wildcard _ would have matched
    // "01" in the CJ number.
    QTest::newRow("underscore is a character") << QStringLiteral("0_") << QStringList{};
    QTest::newRow("underscore found") << QStringLiteral("%_") << QStringList{late};
    QTest::newRow("backslash is a character") << QStringLiteral("成\\") << QStringList{late};
    // The search only filters within the period, so login entries on the days around it stay out.
    QTest::newRow("outside the period") << QStringLiteral("登录") << QStringList{};
}

void TestOperationLog::searchMatchesOperatorOrTextAsTyped()
{
    QFETCH(QString, search);
    QFETCH(QStringList, times);
    QStringList found;
    for (const QString &entry : entries(readDay(m_t->db(), search)))
        found << entry.section(u'|', 0, 0);
    QCOMPARE(found, times);
}

void TestOperationLog::writtenEntryFallsInToday()
{
    OperationLog::write(m_t->db(), QStringLiteral("admin"), QStringLiteral("登录系统"));
    const QDate today = QDate::currentDate();
    // write() stamps the current time, so the read spans today's midnight to the next; column 0
    // must then parse with TimeFormat.
    QSqlQuery q = OperationLog::read(m_t->db(), QDateTime(today, QTime(0, 0, 0)),
                                     QDateTime(today.addDays(1), QTime(0, 0, 0)), QStringLiteral("登录系统"));
    QVERIFY(q.next());
    QVERIFY(QDateTime::fromString(q.value(0).toString(), OperationLog::TimeFormat).isValid());
}

void TestOperationLog::clearDeletesEveryEntry()
{
    OperationLog::clear(m_t->db());
    // clear() leaves rz with no rows at all.
    QCOMPARE(m_t->db().scalar(QStringLiteral("SELECT count(*) FROM rz")).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestOperationLog)
#include "tst_operationlog.moc"
