/*
 * Tests DocumentNumbering's day numbers. A number is a two-letter prefix, the date as yyMMdd, the
 * operator code and a four-digit sequence, and next() continues from the highest well-formed
 * sequence stored for that kind, day and code in the kind's table. store() writes bare rows
 * straight into the table and columns that info() names, so each test seeds numbers without saving
 * documents. Every test gets a fresh TestDb from init(), which cleanup() drops. The cases cover
 * gaps, other codes and days, malformed numbers, the 9999 limit, numbers taken inside an open
 * transaction, and reading the kind back from a number.
 */
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/errors.h"
#include "engine/documents/numbering.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;

// Registers NumberKind with the meta-type system, so it can be a QTest data column and be read
// back with QFETCH in everyKindUsesItsTable.
Q_DECLARE_METATYPE(lcjxc::NumberKind)

class TestNumbering : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void purchaseReceipt_data();
    void purchaseReceipt();
    void everyKindUsesItsTable_data();
    void everyKindUsesItsTable();
    void sequenceFollowsPrefixAfterOperatorRename();
    void lastSequenceOfTheDayIsRefused();
    void numbersWithinOneTransaction();
    void kindOfNumber();

private:
    void store(NumberKind kind, const QString &number, const QString &czy = QStringLiteral("admin"),
               const QString &jh = QStringLiteral("j"));
    // Holds the database for one test function; init() recreates it, so no seeded numbers carry
    // over from one data row to the next.
    std::unique_ptr<TestDb> m_t;
};

void TestNumbering::init()
{
    m_t = std::make_unique<TestDb>();
}

void TestNumbering::cleanup() { m_t.reset(); }

// Inserts a bare row carrying number and dates it from the number itself. mid(2, 6) takes the six
// digits after the prefix: "CJ240501010001" gives "240501", "20" in front makes "20240501", and
// the date column gets "2024-05-01". The malformed numbers in purchaseReceipt still hold these six
// digits, so they land on the day under test.
void TestNumbering::store(NumberKind kind, const QString &number, const QString &czy, const QString &jh)
{
    const NumberKindInfo &k = DocumentNumbering::info(kind);
    const QDate date = QDate::fromString(QStringLiteral("20") + number.mid(2, 6), QStringLiteral("yyyyMMdd"));
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    // A kind whose number column is the table's id gets no jh value; every other kind stores the
    // number in its own column and also fills jh.
    if (k.column == QLatin1String("id")) {
        m_t->db().exec(QStringLiteral("INSERT INTO %1 (id, %2, czy) VALUES (?, ?, ?)").arg(k.table, k.dateColumn),
                       {number, day, czy});
    } else {
        m_t->db().exec(QStringLiteral("INSERT INTO %1 (%2, %3, czy, jh) VALUES (?, ?, ?, ?)")
                           .arg(k.table, k.column, k.dateColumn),
                       {number, day, czy, jh});
    }
}

// Each row gives the numbers already stored, the document date, the operator code and the number
// next() must return.
void TestNumbering::purchaseReceipt_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    const QDate may1(2024, 5, 1);
    QTest::newRow("first of the day") << QStringList() << may1 << "01" << "CJ240501010001";
    QTest::newRow("second of the day") << QStringList{"CJ240501010001"} << may1 << "01" << "CJ240501010002";
    // The result is the highest sequence plus one, not the count plus one and not the first gap:
    // with 3, 6 and 1 stored, 7 follows.
    QTest::newRow("seventh") << QStringList{"CJ240501010003", "CJ240501010006", "CJ240501010001"} << may1 << "01"
                             << "CJ240501010007";
    QTest::newRow("0009 then 0010") << QStringList{"CJ240501010008", "CJ240501010009"} << may1 << "01"
                                    << "CJ240501010010";
    // Sequences compare as four-digit values, so "0010" ranks above "0009" and 0011 follows.
    QTest::newRow("0010 sorts above 0009") << QStringList{"CJ240501010009", "CJ240501010010"} << may1 << "01"
                                           << "CJ240501010011";
    QTest::newRow("other operator starts at 0001")
        << QStringList{"CJ240501010001", "CJ240501010002"} << may1 << "02" << "CJ240501020001";
    // Numbers under codes 01 and 03 are ignored for code 02; only its own 0005 counts.
    QTest::newRow("other operators do not count")
        << QStringList{"CJ240501020005", "CJ240501030009"} << may1 << "02" << "CJ240501020006";
    QTest::newRow("other days do not count")
        << QStringList{"CJ240430010005", "CJ240502010008"} << may1 << "01" << "CJ240501010001";
    // Entered today, dated yesterday: follows yesterday's documents.
    QTest::newRow("back-dated follows that day")
        << QStringList{"CJ240430010001", "CJ240430010002", "CJ240430010003", "CJ240501010001"} << QDate(2024, 4, 30)
        << "01" << "CJ240430010004";
    // Only numbers of the exact 14-character form with four digits at the end count. A letter in
    // the sequence, a fifteenth character and a number cut short are all skipped, so the stored
    // 0004 alone gives 0005.
    QTest::newRow("other form in range passed over")
        << QStringList{"CJ240501010004", "CJ24050101000X", "CJ2405010100077", "CJ240501010"} << may1 << "01"
        << "CJ240501010005";
    // The year is written with two digits, so 2009 gives "09" after the prefix.
    QTest::newRow("year 2000 style date") << QStringList() << QDate(2009, 1, 2) << "07" << "CJ090102070001";
}

void TestNumbering::purchaseReceipt()
{
    QFETCH(QStringList, stored);
    QFETCH(QDate, date);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    for (const QString &number : stored)
        store(NumberKind::CJ, number);
    QCOMPARE(DocumentNumbering::next(m_t->db(), NumberKind::CJ, date, code), expected);
}

void TestNumbering::everyKindUsesItsTable_data()
{
    QTest::addColumn<NumberKind>("kind");
    for (const NumberKindInfo &k : DocumentNumbering::allKinds())
        QTest::newRow(qPrintable(k.prefix)) << k.kind;
}

// Each kind continues from its own numbers in its own table; numbers of
// every other kind, stored in every table, are not taken for it.
void TestNumbering::everyKindUsesItsTable()
{
    QFETCH(NumberKind, kind);
    // Every kind gets a row in its own table for the same day and code. The tested kind gets
    // sequence 0004 and every other kind 0042, so a next() that looked past its own prefix would
    // return 0043.
    for (const NumberKindInfo &k : DocumentNumbering::allKinds()) {
        const QString seq = k.kind == kind ? QStringLiteral("0004") : QStringLiteral("0042");
        // HH rows are stored with jh "h" and all other kinds with "j".
        store(k.kind, k.prefix + QStringLiteral("240501") + QStringLiteral("01") + seq, QStringLiteral("admin"),
              k.kind == NumberKind::HH ? QStringLiteral("h") : QStringLiteral("j"));
        // The same kind's number placed in another kind's table is not seen.
        if (k.kind != kind && k.table != DocumentNumbering::info(kind).table)
            store(k.kind, DocumentNumbering::info(kind).prefix + QStringLiteral("24050101") + QStringLiteral("0077"));
    }
    const QString prefix = DocumentNumbering::info(kind).prefix;
    // Only the tested kind's own 0004 counts, so 0005 follows. The 0077 row goes only into tables
    // the tested kind does not use; in its own table it would be a real number of that kind and
    // would count.
    QCOMPARE(DocumentNumbering::next(m_t->db(), kind, QDate(2024, 5, 1), QStringLiteral("01")),
             prefix + QStringLiteral("240501010005"));
}

// Documents saved under the operator's former name keep their code in the
// number; the sequence of the day goes on after a rename.
void TestNumbering::sequenceFollowsPrefixAfterOperatorRename()
{
    // The rows carry an operator name and no code column. next() finds them only through the code
    // "01" inside the numbers.
    store(NumberKind::XS, QStringLiteral("XS240501010001"), QStringLiteral("老王"));
    store(NumberKind::XS, QStringLiteral("XS240501010002"), QStringLiteral("老王"));
    // Code 01 continues after 0002, while code 05, on the same day and with the same stored rows,
    // starts at 0001.
    QCOMPARE(DocumentNumbering::next(m_t->db(), NumberKind::XS, QDate(2024, 5, 1), QStringLiteral("01")),
             QStringLiteral("XS240501010003"));
    // Another operator who took over the old name has a code of their own.
    QCOMPARE(DocumentNumbering::next(m_t->db(), NumberKind::XS, QDate(2024, 5, 1), QStringLiteral("05")),
             QStringLiteral("XS240501050001"));
}

void TestNumbering::lastSequenceOfTheDayIsRefused()
{
    Database &db = m_t->db();
    // Seeding 9998 leaves 9999 as the last number next() still hands out.
    store(NumberKind::CT, QStringLiteral("CT240501019998"));
    QCOMPARE(DocumentNumbering::next(db, NumberKind::CT, QDate(2024, 5, 1), QStringLiteral("01")),
             QStringLiteral("CT240501019999"));
    store(NumberKind::CT, QStringLiteral("CT240501019999"));
    const int before = db.scalar(QStringLiteral("SELECT count(*) FROM thd")).toInt();
    try {
        // The transaction shows the refusal leaves nothing behind. When next() throws, tx is
        // destroyed without commit() and the insert below it never runs.
        Transaction tx(db);
        const QString number = DocumentNumbering::next(db, NumberKind::CT, QDate(2024, 5, 1), QStringLiteral("01"));
        db.exec(QStringLiteral("INSERT INTO thd (id, thrq, czy) VALUES (?, '2024-05-01', 'admin')"), {number});
        tx.commit();
        QFAIL("a tenth thousand document of the day must be refused");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("当天该类单据已达9999张，不能再增加！"));
    }
    // The row count matches the count taken before the attempt.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM thd")).toInt(), before);
    // The next day and another operator are not affected.
    QCOMPARE(DocumentNumbering::next(db, NumberKind::CT, QDate(2024, 5, 2), QStringLiteral("01")),
             QStringLiteral("CT240502010001"));
    QCOMPARE(DocumentNumbering::next(db, NumberKind::CT, QDate(2024, 5, 1), QStringLiteral("02")),
             QStringLiteral("CT240501020001"));
}

// A save takes its number inside its own transaction and sees what the same
// transaction wrote before.
void TestNumbering::numbersWithinOneTransaction()
{
    Database &db = m_t->db();
    // Inside the open transaction, each insert through the same db is visible to the next call, so
    // the loop gets 0001, 0002 and 0003. arg(i, 4, 10, '0') pads i to four digits: 2 becomes
    // "0002".
    Transaction tx(db);
    for (int i = 1; i <= 3; ++i) {
        const QString number = DocumentNumbering::next(db, NumberKind::DB, QDate(2024, 12, 31), QStringLiteral("01"));
        QCOMPARE(number, QStringLiteral("DB24123101%1").arg(i, 4, 10, QLatin1Char('0')));
        db.exec(QStringLiteral("INSERT INTO kcdbd (id, dbrq, czy) VALUES (?, '2024-12-31', 'admin')"), {number});
    }
    tx.commit();
    // After commit() all three rows remain in kcdbd.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM kcdbd")).toInt(), 3);
}

void TestNumbering::kindOfNumber()
{
    // kindOf reads the number's two leading letters; an unknown prefix such as ZZ yields an empty
    // optional rather than a kind.
    QCOMPARE(DocumentNumbering::kindOf(QStringLiteral("CJ240501010007")), NumberKind::CJ);
    QCOMPARE(DocumentNumbering::kindOf(QStringLiteral("HH240501010001")), NumberKind::HH);
    QVERIFY(!DocumentNumbering::kindOf(QStringLiteral("ZZ240501010001")).has_value());
    // prefix() is the number without its sequence: the two letters, yyMMdd, then the code.
    QCOMPARE(DocumentNumbering::prefix(NumberKind::KB, QDate(2024, 5, 1), QStringLiteral("01")),
             QStringLiteral("KB24050101"));
}

// Runs the tests without a GUI application; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestNumbering)
#include "tst_numbering.moc"
