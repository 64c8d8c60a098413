/*
 * Tests Money, a fixed-point amount kept as a 64-bit raw integer with four decimals, so 12 is raw
 * 120000 and 1234.5 is raw 12345000. Each slot ending in _data fills a QTest table with one row
 * per case. The slot of the same name without the suffix reads that row's columns with QFETCH and
 * checks them. Rounding is half to even throughout, results that leave the raw range throw
 * MoneyOverflow instead of wrapping, and values read back from a database column go through
 * fromVariant.
 */
#include "engine/db/database.h"
#include "engine/db/money.h"
#include "testdb.h"

#include <QTest>

using lcjxc::Money;
using lcjxc::MoneyOverflow;

class TestMoney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void format_data();
    void format();
    void arithmetic_data();
    void arithmetic();
    void rounding_data();
    void rounding();
    void fromVariant();
    void overflow_data();
    void overflow();
    void storedValueRange_data();
    void storedValueRange();
};

void TestMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("raw");
    // Each row expects the text times 10000 as raw, with a leading ￥, comma grouping and a plus
    // sign all accepted; rows with ok false keep raw 0, which is never compared.
    QTest::newRow("integer") << "12" << true << qint64(120000);
    QTest::newRow("decimals") << "1234.5" << true << qint64(12345000);
    QTest::newRow("negative") << "-0.25" << true << qint64(-2500);
    QTest::newRow("grouped currency") << "￥1,234.50" << true << qint64(12345000);
    QTest::newRow("plus sign") << "+3" << true << qint64(30000);
    QTest::newRow("leading point") << ".5" << true << qint64(5000);
    // The fifth decimal is rounded half to even: 0.00005 is half a raw unit and goes down to 0,
    // 0.00015 is 1.5 units and goes up to 2, and 0.000051 is above the tie, so it becomes 1.
    QTest::newRow("fifth decimal tie to even down") << "0.00005" << true << qint64(0);
    QTest::newRow("fifth decimal tie to even up") << "0.00015" << true << qint64(2);
    QTest::newRow("fifth decimal above tie") << "0.000051" << true << qint64(1);
    QTest::newRow("two points") << "1..5" << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("full-width digit") << "１２" << false << qint64(0);
    // The largest text is exactly the qint64 maximum at raw scale; one unit past it is refused and
    // is also reported by isOutOfRange below.
    QTest::newRow("largest") << "922337203685477.5807" << true << qint64(9223372036854775807);
    QTest::newRow("smallest") << "-922337203685477.5807" << true << -qint64(9223372036854775807);
    QTest::newRow("one past the largest") << "922337203685477.5808" << false << qint64(0);
    QTest::newRow("twenty digits") << "12345678901234567890" << false << qint64(0);
}

void TestMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, raw);
    const auto m = Money::parse(text);
    QCOMPARE(m.has_value(), ok);
    if (ok)
        QCOMPARE(m->raw(), raw);
    // A number too large is told apart from a text that is not a number.
    QCOMPARE(Money::isOutOfRange(text), QTest::currentDataTag() == QLatin1String("one past the largest")
                                             || QTest::currentDataTag() == QLatin1String("twenty digits"));
}

void TestMoney::format_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("plain2");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("shortest");
    // toString gives two decimals rounded half to even, toCurrency adds ￥ and comma grouping with
    // the minus before the sign, and toPlain drops trailing zeros while keeping up to four
    // decimals.
    QTest::newRow("zero") << qint64(0) << "0.00" << "￥0.00" << "0";
    QTest::newRow("thousands") << qint64(12345678900) << "1234567.89" << "￥1,234,567.89" << "1234567.89";
    QTest::newRow("negative") << qint64(-12345000) << "-1234.50" << "-￥1,234.50" << "-1234.5";
    // Raw 1250 is 0.125, a tie at the cent, so it goes down to the even 0.12; raw 1350 is 0.135
    // and goes up to 0.14.
    QTest::newRow("tie to even down") << qint64(1250) << "0.12" << "￥0.12" << "0.125";
    QTest::newRow("tie to even up") << qint64(1350) << "0.14" << "￥0.14" << "0.135";
    QTest::newRow("four decimals") << qint64(1234) << "0.12" << "￥0.12" << "0.1234";
    QTest::newRow("hundred") << qint64(1000000) << "100.00" << "￥100.00" << "100";
}

void TestMoney::format()
{
    QFETCH(qint64, raw);
    QFETCH(QString, plain2);
    QFETCH(QString, currency);
    QFETCH(QString, shortest);
    const Money m = Money::fromRaw(raw);
    QCOMPARE(m.toString(), plain2);
    QCOMPARE(m.toCurrency(), currency);
    QCOMPARE(m.toPlain(), shortest);
}

void TestMoney::arithmetic_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("quotient");
    // Products and quotients are rounded back to four decimals: 0.0005 × 0.5 is 0.00025, a tie
    // that lands on the even 0.0002, and 1 / 3 keeps 0.3333.
    QTest::newRow("simple") << "10" << "5" << "50" << "2";
    QTest::newRow("price times quantity") << "3.3333" << "3" << "9.9999" << "1.1111";
    QTest::newRow("product rounds half even") << "0.0005" << "0.5" << "0.0002" << "0.001";
    QTest::newRow("third") << "1" << "3" << "3" << "0.3333";
    QTest::newRow("negative") << "-2.5" << "2" << "-5" << "-1.25";
    // Dividing by zero is expected to give zero rather than throw.
    QTest::newRow("by zero") << "7" << "0" << "0" << "0";
    QTest::newRow("large") << "92233720" << "10000" << "922337200000" << "9223.372";
}

void TestMoney::arithmetic()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, product);
    QFETCH(QString, quotient);
    const Money x = *Money::parse(a);
    const Money y = *Money::parse(b);
    QCOMPARE((x * y).toPlain(), product);
    QCOMPARE((x / y).toPlain(), quotient);
    // Adding y and then subtracting it must give x back exactly, with no digit lost to rounding.
    QCOMPARE((x + y) - y, x);
}

void TestMoney::rounding_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("rounded");
    QTest::addColumn<QString>("truncated");
    // rounded goes half to even at the given decimals, while truncated drops the rest toward zero,
    // so -2.5 truncates to -2 and not -3.
    QTest::newRow("2.5 to even") << "2.5" << 0 << "2" << "2";
    QTest::newRow("3.5 to even") << "3.5" << 0 << "4" << "3";
    QTest::newRow("-2.5 to even") << "-2.5" << 0 << "-2" << "-2";
    QTest::newRow("cents") << "3.456" << 2 << "3.46" << "3.45";
    QTest::newRow("cents tie") << "0.125" << 2 << "0.12" << "0.12";
}

void TestMoney::rounding()
{
    QFETCH(QString, value);
    QFETCH(int, decimals);
    QFETCH(QString, rounded);
    QFETCH(QString, truncated);
    const Money m = *Money::parse(value);
    QCOMPARE(m.rounded(decimals).toPlain(), rounded);
    QCOMPARE(m.truncated(decimals).toPlain(), truncated);
}

void TestMoney::fromVariant()
{
    // A double is brought to the nearest raw unit, so 4.1, which a double cannot hold exactly,
    // still gives raw 41000 and 0.1 + 0.2 gives 3000; a null variant gives zero.
    QCOMPARE(Money::fromVariant(QVariant(0.1235)).raw(), qint64(1235));
    QCOMPARE(Money::fromVariant(QVariant(4.1)).raw(), qint64(41000));
    QCOMPARE(Money::fromVariant(QVariant(QStringLiteral("12.3400"))).raw(), qint64(123400));
    QCOMPARE(Money::fromVariant(QVariant(qlonglong(7))).raw(), qint64(70000));
    QCOMPARE(Money::fromVariant(QVariant()).raw(), qint64(0));
    QCOMPARE(Money::fromDouble(0.1 + 0.2).raw(), qint64(3000));
}

void TestMoney::overflow_data()
{
    QTest::addColumn<Money>("a");
    QTest::addColumn<QChar>("op");
    QTest::addColumn<Money>("b");
    QTest::addColumn<QString>("result"); // empty: the result does not fit

    const auto m = [](const char *text) { return Money::parse(text).value(); };
    // A product must stay within the qint64 maximum at raw scale: 92233720368.5477 × 10000 is raw
    // 9223372036854770000 and fits, while one more unit in a gives raw 9223372036854780000 and
    // overflows.
    QTest::newRow("largest product") << m("92233720368.5477") << QChar(u'*') << m("10000") << "922337203685477";
    QTest::newRow("first product over") << m("92233720368.5478") << QChar(u'*') << m("10000") << "";
    QTest::newRow("largest negative product") << m("-92233720368.5477") << QChar(u'*') << m("10000") << "-922337203685477";
    QTest::newRow("first negative product over") << m("92233720368.5478") << QChar(u'*') << m("-10000") << "";
    QTest::newRow("price 400000000000 by 10000") << m("400000000000") << QChar(u'*') << m("10000") << "";
    // Half of max(), raw 9223372036854775807, is 4611686018427387903.5 raw units, a tie that
    // rounds to the even 4611686018427387904.
    QTest::newRow("largest by a half rounds half even")
        << Money::max() << QChar(u'*') << m("0.5") << "461168601842738.7904";
    QTest::newRow("small tie rounds to even") << m("0.0003") << QChar(u'*') << m("0.5") << "0.0002";
    QTest::newRow("largest sum") << m("922337203685477.5806") << QChar(u'+') << m("0.0001") << "922337203685477.5807";
    QTest::newRow("first sum over") << Money::max() << QChar(u'+') << m("0.0001") << "";
    QTest::newRow("smallest difference") << m("-922337203685477.5806") << QChar(u'-') << m("0.0001")
                                         << "-922337203685477.5807";
    QTest::newRow("first difference under") << Money::min() << QChar(u'-') << m("0.0001") << "";
    QTest::newRow("largest minus smallest") << Money::max() << QChar(u'-') << m("-1") << "";
    // Dividing 922337203685477 by 0.5 doubles it past the raw range, while 461168601842738.7903 /
    // 0.5 gives 922337203685477.5806, one unit under the maximum.
    QTest::newRow("quotient over") << m("922337203685477") << QChar(u'/') << m("0.5") << "";
    QTest::newRow("largest quotient") << m("461168601842738.7903") << QChar(u'/') << m("0.5") << "922337203685477.5806";
}

void TestMoney::overflow()
{
    QFETCH(Money, a);
    QFETCH(QChar, op);
    QFETCH(Money, b);
    QFETCH(QString, result);
    // run applies the row's operator; any character other than *, + or - falls through to
    // division.
    const auto run = [&] {
        switch (op.unicode()) {
        case u'*':
            return a * b;
        case u'+':
            return a + b;
        case u'-':
            return a - b;
        default:
            return a / b;
        }
    };
    // An empty expected result means the operator must throw MoneyOverflow with its fixed message,
    // and checkedProduct or checkedSum must return an empty value instead of throwing.
    if (result.isEmpty()) {
        try {
            run();
            QFAIL("the result wrapped instead of being refused");
        } catch (const MoneyOverflow &e) {
            QCOMPARE(e.message(), QStringLiteral("金额超出范围！"));
        }
        if (op == u'*')
            QVERIFY(!Money::checkedProduct(a, b));
        if (op == u'+')
            QVERIFY(!Money::checkedSum(a, b));
    } else {
        QCOMPARE(run(), *Money::parse(result));
        if (op == u'*')
            QCOMPARE(Money::checkedProduct(a, b), Money::parse(result));
        if (op == u'+')
            QCOMPARE(Money::checkedSum(a, b), Money::parse(result));
    }
}

void TestMoney::storedValueRange_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("fits");
    // Money columns are REAL on SQLite: the values are those a double holds
    // exactly, so that both backends store the same value.
    QTest::newRow("largest that fits") << "922337203685477.5" << true;
    QTest::newRow("smallest that fits") << "-922337203685477.5" << true;
    QTest::newRow("four decimals") << "123456789.1234" << true;
    // 922337203685478 is the first whole number above 922337203685477.5807, so its raw value
    // cannot fit in a qint64.
    QTest::newRow("first whole beyond") << "922337203685478" << false;
    QTest::newRow("negative beyond") << "-922337203685478" << false;
    QTest::newRow("far beyond") << "999999999999999" << false;
}

void TestMoney::storedValueRange()
{
    QFETCH(QString, stored);
    QFETCH(bool, fits);
    // A TestDb is built for each row, and the amounts table it gets holds only the one inserted
    // row, which scalar then reads back.
    lcjxc::test::TestDb t(lcjxc::test::TestDb::Empty);
    lcjxc::Database &db = t.db();
    db.exec(db.ddl(QStringLiteral("CREATE TABLE amounts (id @ID, je @MONEY NOT NULL DEFAULT 0)")));
    // Written as a literal: the money type cannot hold what does not fit.
    db.exec(QStringLiteral("INSERT INTO amounts (je) VALUES (%1)").arg(stored));
    const QVariant read = db.scalar(QStringLiteral("SELECT je FROM amounts"));
    if (fits) {
        QCOMPARE(Money::fromVariant(read), *Money::parse(stored));
    } else {
        // A stored value past the range must throw when it is read back, and its text must also be
        // reported as out of range.
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, Money::fromVariant(read));
        QVERIFY(Money::isOutOfRange(stored));
    }
}

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
