/*
 * Qt Test cases for the Database layer, each run against a fresh TestDb that holds only table t.
 * Each case drives the database through exec, insert or scalar and then checks the result by
 * querying again. The cases cover generated ids, transaction rollback and nesting, Money
 * arithmetic, bool and list binding, upserts, case-insensitive matching, refusing damaged SQLite
 * files without writing to them, the StatementReuse and SmallSortRuns guards, and retrying
 * transient failures. Cases that depend on the backend branch on isPostgres.
 */
#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/db/schema.h"
#include "engine/db/transaction.h"
#include "testdb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;

class TestDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void insertReturnsNewIds();
    void transactionRollsBackOnError();
    void nestedFailureRollsBackOuter();
    void moneyRoundTrip();
    void flagsBindAsBool();
    void upsertOnUniqueKey();
    void caseInsensitiveMatch();
    void listsBoundAsOneValue();
    void damagedFileIsRefusedUntouched();
    void brokenPagesAreRefusedUntouched();
    void statementReuseWithinGuard();
    void preparedStatementsLastAcrossSaves();
    void smallSortRunsGiveTheCacheBack();
    void transientFailuresRunAgain_data();
    void transientFailuresRunAgain();

private:
    // Owns the fixture for the current test only: init replaces it and cleanup drops it, so no
    // rows carry over from one test to the next.
    std::unique_ptr<TestDb> m_t;
    void makeTable();
};

void TestDatabase::init()
{
    // Qt Test calls init before every test function, so each test starts from an empty database
    // and a newly created table t.
    m_t = std::make_unique<TestDb>(TestDb::Empty);
    makeTable();
}

void TestDatabase::cleanup() { m_t.reset(); }

void TestDatabase::makeTable()
{
    Database &db = m_t->db();
    // db.ddl turns the @ placeholders into column types before exec runs the statement, so one
    // table definition serves both backends.
    db.exec(db.ddl(QStringLiteral(
        "CREATE TABLE t (id @ID, mc VARCHAR(50) NOT NULL DEFAULT '', je @MONEY NOT NULL DEFAULT 0, "
        "flag @FLAG NOT NULL DEFAULT @FALSE, k @DOCNO NOT NULL DEFAULT '')")));
    // Because of this unique index, every insert in these tests supplies its own k; reusing a k is
    // how the failure tests provoke a DbError.
    db.exec(QStringLiteral("CREATE UNIQUE INDEX t_k ON t (k)"));
}

void TestDatabase::insertReturnsNewIds()
{
    Database &db = m_t->db();
    db.exec(QStringLiteral("INSERT INTO t (id, mc, k) VALUES (5, 'fixed', 'a')"));
    // Row 5 was written with an explicit id, so the sequences are reset before insert generates
    // ids; the checks expect ids above 5 that rise by one per insert.
    db.resetSequences();
    const qint64 a = db.insert(QStringLiteral("INSERT INTO t (mc, k) VALUES (?, ?)"), {QStringLiteral("x"), QStringLiteral("b")});
    const qint64 b = db.insert(QStringLiteral("INSERT INTO t (mc, k) VALUES (?, ?)"), {QStringLiteral("y"), QStringLiteral("c")});
    QVERIFY(a > 5);
    QCOMPARE(b, a + 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT mc FROM t WHERE id = ?"), {b}).toString(), QStringLiteral("y"));
}

void TestDatabase::transactionRollsBackOnError()
{
    Database &db = m_t->db();
    try {
        // The second insert repeats k 'dup' and throws before commit, so tx is destroyed
        // uncommitted and the 'one' row goes too, which leaves a count of 0.
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO t (mc, k) VALUES ('one', 'dup')"));
        db.exec(QStringLiteral("INSERT INTO t (mc, k) VALUES ('two', 'dup')"));
        tx.commit();
        QFAIL("the duplicate key must fail");
    } catch (const DbError &) {
    }
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
    // The connection is usable afterwards.
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO t (mc, k) VALUES ('three', 'z')"));
    tx.commit();
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
}

void TestDatabase::nestedFailureRollsBackOuter()
{
    Database &db = m_t->db();
    Transaction outer(db);
    db.exec(QStringLiteral("INSERT INTO t (mc, k) VALUES ('outer', 'o')"));
    {
        // The inner transaction ends uncommitted, so the outer commit throws and neither the
        // 'outer' nor the 'inner' row stays.
        Transaction inner(db);
        db.exec(QStringLiteral("INSERT INTO t (mc, k) VALUES ('inner', 'i')"));
        // left without commit
    }
    QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
}

void TestDatabase::moneyRoundTrip()
{
    Database &db = m_t->db();
    // Tracing the sum: 1234567.8912 + 0.1 must come back as 1234567.9912, with all four decimal
    // places kept through the database.
    const Money price = *Money::parse("1234567.8912");
    db.exec(QStringLiteral("INSERT INTO t (je, k) VALUES (?, 'm')"), {QVariant::fromValue(price)});
    db.exec(QStringLiteral("UPDATE t SET je = je + ? WHERE k = 'm'"), {QVariant::fromValue(*Money::parse("0.1"))});
    const Money back = Money::fromVariant(db.scalar(QStringLiteral("SELECT je FROM t WHERE k = 'm'")));
    QCOMPARE(back.toPlain(), QStringLiteral("1234567.9912"));
    // Division is not integer division on either backend.
    db.exec(QStringLiteral("UPDATE t SET je = 7 WHERE k = 'm'"));
    // 7 / 2 must give 3.5, not 3.
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT je / 2 FROM t WHERE k = 'm'"))).toPlain(),
             QStringLiteral("3.5"));
}

void TestDatabase::flagsBindAsBool()
{
    Database &db = m_t->db();
    // Flags are bound as C++ bools and compared with a bound bool as well.
    db.exec(QStringLiteral("INSERT INTO t (flag, k) VALUES (?, 'f1')"), {true});
    db.exec(QStringLiteral("INSERT INTO t (flag, k) VALUES (?, 'f2')"), {false});
    QCOMPARE(db.scalar(QStringLiteral("SELECT k FROM t WHERE flag = ?"), {true}).toString(), QStringLiteral("f1"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT flag FROM t WHERE k = 'f2'")).toBool(), false);
}

void TestDatabase::upsertOnUniqueKey()
{
    Database &db = m_t->db();
    // The first exec inserts je 2.5; the second hits the conflict on k and adds excluded.je, so
    // one row is left with 2.5 + 1.25 = 3.75.
    const QString sql = QStringLiteral("INSERT INTO t (k, je) VALUES (?, ?) "
                                       "ON CONFLICT (k) DO UPDATE SET je = t.je + excluded.je");
    db.exec(sql, {QStringLiteral("u"), 2.5});
    db.exec(sql, {QStringLiteral("u"), 1.25});
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT je FROM t"))).toPlain(), QStringLiteral("3.75"));
}

void TestDatabase::caseInsensitiveMatch()
{
    Database &db = m_t->db();
    db.exec(QStringLiteral("INSERT INTO t (mc, k) VALUES ('NNai', 'c')"));
    // db.ilike supplies the operator, and 'nn%' can match 'NNai' only if case is ignored.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t WHERE mc %1 ?").arg(db.ilike()), {QStringLiteral("nn%")}).toInt(), 1);
}

void TestDatabase::listsBoundAsOneValue()
{
    // Texts that a list literal has to quote or escape find exactly their
    // own rows; ids likewise, and an empty list finds nothing.
    Database &db = m_t->db();
    // Among the keys are a double quote, a backslash, a comma, braces, spaces at the edges, a tab,
    // non-Latin text and the word NULL.
    const QStringList keys{QStringLiteral("G\"1"), QStringLiteral("a\\b"), QStringLiteral("x,y"), QStringLiteral("{z}"),
                           QStringLiteral(" sp "), QStringLiteral("tab\t"), QStringLiteral("商品"), QStringLiteral("NULL")};
    QList<qint64> ids;
    for (const QString &k : keys)
        ids << db.insert(QStringLiteral("INSERT INTO t (mc, k) VALUES (?, ?)"), {k, k});
    // 'G1' is what the first key would turn into if its quote were lost; it must not be found.
    db.insert(QStringLiteral("INSERT INTO t (mc, k) VALUES ('other', 'G1')"));
    // Binds the whole list as one parameter and returns the k of each matching row in id order.
    const auto found = [&](const QString &condition, const QVariant &list) {
        QStringList out;
        QSqlQuery q = db.exec(QStringLiteral("SELECT k FROM t WHERE %1 ORDER BY id").arg(condition), {list});
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    // Ids rise in insert order, so a full match returns exactly keys, in the same order.
    QCOMPARE(found(db.inList(QStringLiteral("k"), true), db.listValue(keys)), keys);
    // The ids are given in reverse, yet ORDER BY id returns keys[0] before keys[2].
    QCOMPARE(found(db.inList(QStringLiteral("id")), db.listValue(QList<qint64>{ids[2], ids[0]})),
             (QStringList{keys[0], keys[2]}));
    // An empty list must match nothing and must not raise an error.
    QCOMPARE(found(db.inList(QStringLiteral("id")), db.listValue(QList<qint64>{})), QStringList());
    // "G" is only a prefix of "G\"1" and "G1", so matching must be exact.
    QCOMPARE(found(db.inList(QStringLiteral("k"), true), db.listValue(QStringList{QStringLiteral("G")})), QStringList());
}

void TestDatabase::damagedFileIsRefusedUntouched()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lcdata.db"));
    // 8192 bytes of 'x' cannot pass as a database file.
    const QByteArray garbage(8192, 'x');
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    ConnectionSettings s;
    s.sqlitePath = path;
    Database db(s, QStringLiteral("damaged"));
    try {
        db.open();
        QFAIL("a damaged file must be refused");
    } catch (const EngineError &e) {
        // The refusal is recognised by text in its message.
        QVERIFY(e.message().contains(QStringLiteral("损坏")));
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is byte for byte unchanged and no -wal file appeared, so the failed open wrote
    // nothing.
    QCOMPARE(f.readAll(), garbage);
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
}

void TestDatabase::brokenPagesAreRefusedUntouched()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lcdata.db"));
    ConnectionSettings s;
    s.sqlitePath = path;
    {
        Database db(s, QStringLiteral("whole"));
        db.open();
        schema::create(db);
        // 300 rows of 200-character text make the file larger than 40000 bytes, so its middle lies
        // in data pages, not in the first page.
        for (int i = 0; i < 300; ++i)
            db.exec(QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES (?, ?, ?)"),
                    {QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("admin"), QString(200, u'日')});
        // The checkpoint moves the WAL into the main file and DELETE mode ends the WAL, so all
        // data sits in the one file that gets damaged.
        db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    // Pages in the middle overwritten; the first page, with the table list,
    // is intact, so the file opens and lists its tables.
    QByteArray content;
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 40000);
        // Overwrites 8192 bytes from the midpoint with 0xff bytes.
        QVERIFY(f.seek(f.size() / 2));
        f.write(QByteArray(8192, '\xff'));
        QVERIFY(f.seek(0));
        // The damaged bytes are kept here so the test can show that the refused open left them as
        // they were.
        content = f.readAll();
    }
    Database db(s, QStringLiteral("truncated"));
    try {
        db.open();
        QFAIL("a file with broken pages must be refused");
    } catch (const EngineError &e) {
        QVERIFY(e.message().contains(QStringLiteral("损坏")));
        // The message also names the file.
        QVERIFY(e.message().contains(QStringLiteral("lcdata.db")));
    }
    // The failed open leaves the connection closed.
    QVERIFY(!db.isOpen());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), content);
}

void TestDatabase::statementReuseWithinGuard()
{
    Database &db = m_t->db();
    const QString insert = QStringLiteral("INSERT INTO t (mc, k) VALUES (?, ?)");
    const QString update = QStringLiteral("UPDATE t SET je = je + ? WHERE k = ?");
    {
        // One guard spans three transactions, so the insert and update statements are reused
        // across commits and a rollback.
        Database::StatementReuse reuse(db);
        {
            Transaction tx(db);
            const qint64 a = db.insert(insert, {QStringLiteral("a"), QStringLiteral("k1")});
            const qint64 b = db.insert(insert, {QStringLiteral("b"), QStringLiteral("k2")});
            QCOMPARE(b, a + 1);
            QCOMPARE(db.exec(update, {Money(2), QStringLiteral("k1")}).numRowsAffected(), 1);
            // A reused update that matches no row reports 0 rows affected, and the next run
            // matches again.
            QCOMPARE(db.exec(update, {Money(3), QStringLiteral("none")}).numRowsAffected(), 0);
            QCOMPARE(db.exec(update, {Money(3), QStringLiteral("k1")}).numRowsAffected(), 1);
            tx.commit();
        }
        {
            // A refused run (rolled back) leaves the statement usable.
            Transaction tx(db);
            // k1 already exists, so this throws; tx is then destroyed uncommitted.
            QVERIFY_THROWS_EXCEPTION(DbError, db.exec(insert, {QStringLiteral("c"), QStringLiteral("k1")}));
        }
        {
            Transaction tx(db);
            db.exec(insert, {QStringLiteral("d"), QStringLiteral("k3")});
            // Reading is untouched.
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t WHERE k >= ?"), {QStringLiteral("k2")}).toInt(), 2);
            tx.commit();
        }
    }
    // je of k1 is 0 + 2 + 3 = 5; rows a, b and d remain.
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT je FROM t WHERE k = 'k1'"))), Money(5));
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 3);
}

void TestDatabase::preparedStatementsLastAcrossSaves()
{
    Database &db = m_t->db();
    const QString read = QStringLiteral("SELECT je FROM t WHERE k = ?");
    const QString write = QStringLiteral("UPDATE t SET je = je + ? WHERE k = ?");
    db.exec(QStringLiteral("INSERT INTO t (mc, k, je) VALUES ('a', 'k1', 1), ('b', 'k2', 2)"));
    // Declared in this order, tx is destroyed before reuse, so the transaction ends while the
    // guard is still alive.
    const auto save = [&](const QString &key) {
        Database::StatementReuse reuse(db);
        Transaction tx(db);
        // The first row alone is read: the statement stays unfinished.
        const Money before = Money::fromVariant(db.scalar(read, {key}));
        db.exec(write, {Money(10), key});
        tx.commit();
        return before;
    };
    QCOMPARE(save(QStringLiteral("k1")), Money(1));
    // The count is taken after the first save has prepared both statements.
    const int prepared = db.preparedStatements();
    // Another connection writes between the saves: a read left unfinished
    // past the end of its transaction would hold an old snapshot and keep
    // the next save from writing.
    const std::unique_ptr<Database> other = m_t->openSecond(QStringLiteral("other"));
    other->exec(QStringLiteral("UPDATE t SET je = je + 100 WHERE k = 'k2'"));
    // The result includes the other connection's +100: 2 + 100 = 102, so this save reads a current
    // snapshot.
    QCOMPARE(save(QStringLiteral("k2")), Money(102));
    // k1 holds the 1 it started with plus 10 from the first save: 11.
    QCOMPARE(save(QStringLiteral("k1")), Money(11));
    // The count is unchanged, so later saves reused the statements instead of preparing new ones.
    QCOMPARE(db.preparedStatements(), prepared);
}

void TestDatabase::smallSortRunsGiveTheCacheBack()
{
    Database &db = m_t->db();
    if (db.isPostgres())
        QSKIP("SQLite's page cache only");
    const auto cacheSize = [&db] { return db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(); };
    const qint64 own = cacheSize();
    // The starting size must differ from -2048, or the guard's change could not be seen.
    QVERIFY(own != -2048);
    {
        // While runs lives, cache_size is -2048; its destructor sets it back to the earlier value.
        const Database::SmallSortRuns runs(db);
        QCOMPARE(cacheSize(), qint64(-2048));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
    }
    QCOMPARE(cacheSize(), own);
    // Inside a transaction, and when not asked, the cache stays as it is.
    {
        // Opened inside a transaction, the guard leaves the cache size as it is.
        Transaction tx(db);
        const Database::SmallSortRuns runs(db);
        QCOMPARE(cacheSize(), own);
    }
    {
        // Passing false makes the guard change nothing.
        const Database::SmallSortRuns runs(db, false);
        QCOMPARE(cacheSize(), own);
    }
}

void TestDatabase::transientFailuresRunAgain_data()
{
    // transient selects the error code, failures is how many runs throw, inner wraps the retry in
    // an outer transaction, runs is the expected number of attempts and saved says whether a row
    // stays.
    QTest::addColumn<bool>("transient");
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("inner");
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("saved");
    QTest::newRow("deadlock twice, then saved") << true << 2 << false << 3 << true;
    // Three transient failures followed by a fourth, successful run; four failures stop at four
    // runs and report the error.
    QTest::newRow("three retries, then saved") << true << 3 << false << 4 << true;
    QTest::newRow("a fourth failure is reported") << true << 4 << false << 4 << false;
    QTest::newRow("other failures run once") << false << 1 << false << 1 << false;
    QTest::newRow("an inner transaction runs once") << true << 1 << true << 1 << false;
}

void TestDatabase::transientFailuresRunAgain()
{
    QFETCH(bool, transient);
    QFETCH(int, failures);
    QFETCH(bool, inner);
    QFETCH(int, runs);
    QFETCH(bool, saved);
    Database &db = m_t->db();
    // The code each backend gives a deadlock or a busy file.
    const QString code = !transient ? QStringLiteral("23505") : db.isPostgres() ? QStringLiteral("40P01") : QStringLiteral("5");
    int ran = 0;
    const auto work = [&] {
        Transaction tx(db);
        // ++ran counts the attempts and gives each one its own k, so attempts never collide on the
        // unique index.
        db.exec(QStringLiteral("INSERT INTO t (mc, k) VALUES (?, ?)"), {QStringLiteral("run"), QString::number(++ran)});
        // Failing runs throw before commit, so their rows are rolled back.
        if (ran <= failures)
            throw DbError(QStringLiteral("broken off"), QString(), code);
        tx.commit();
    };
    const int retriedBefore = db.retriedTransactions();
    try {
        // Inside an outer transaction, work runs once and its error reaches the caller.
        if (inner) {
            Transaction outer(db);
            retryingTransient(db, work);
            outer.commit();
        } else {
            retryingTransient(db, work);
        }
        QVERIFY(saved);
    } catch (const DbError &e) {
        QVERIFY(!saved);
        QCOMPARE(e.code(), code);
    }
    QCOMPARE(ran, runs);
    // Retries counted: min(failures, MaxRetries) for a transient error outside a transaction; 0
    // for other errors or when nested.
    QCOMPARE(db.retriedTransactions() - retriedBefore, transient && !inner ? std::min(failures, MaxRetries) : 0);
    // Only the run that committed left its row.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), saved ? 1 : 0);
}

// Generates a main that runs the test class without creating a GUI application.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
