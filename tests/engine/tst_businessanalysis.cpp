/*
 * Tests BusinessAnalysis on a fresh TestDb per test, seeded by BusinessAnalysisFixture. summary()
 * computes a Summary for a period and an optional warehouse, figures() turns it into named Figure
 * entries with formatted text, and format() renders a single value. byDay() and byMonth() return
 * PagedQuery objects over day and month tables; the tests fill those tables directly and read them
 * back through all() and totals(). init() rebuilds the database before every test, so rows
 * inserted by one test never reach another.
 */
#include "engine/db/database.h"
#include "engine/reports/businessanalysis.h"
#include "businessanalysisfixture.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// The fixture's documents fall in this month, and both ends of a ListPeriod count, since byDay
// keeps the 2024-03-01 row.
const ListPeriod March{QDate(2024, 3, 1), QDate(2024, 3, 31)};

} // namespace

// The business analysis: the summary of a period over one fixture of March
// 2024 (every figure for all warehouses and for one), its formats, and the
// day and month tables.
class TestBusinessAnalysis : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void summaryFigures_data();
    void summaryFigures();
    void emptyPeriodShowsZerosAndTheStock();
    void soldCostRoundsEachLine();
    void formats_data();
    void formats();
    void dayOfWeek();
    void byDayNewestFirstWithProfitAndMargin();
    void byMonthSumsWarehousesOldestFirst();
    void byMonthStartAfterEndGivesNoRow();

private:
    Database &db() { return m_t->db(); }
    // Returns the text of the figure with that variable, or (none), so a missing variable fails
    // the comparison visibly.
    static QString text(const QList<BusinessAnalysis::Figure> &figures, const QString &variable)
    {
        for (const BusinessAnalysis::Figure &f : figures)
            if (f.variable == variable)
                return f.text;
        return QStringLiteral("(none)");
    }
    // Finds the column by field name and renders the cell through Money, so numbers compare as
    // plain text such as 26.67.
    static QString field(const ListRows &rows, int row, const char *name)
    {
        const qsizetype column = rows.fields.indexOf(QString::fromLatin1(name));
        return Money::fromVariant(rows.rows.at(row).at(column)).toPlain();
    }

    // Rebuilt in init() and dropped in cleanup(); m_f keeps the fixture's warehouse and customer
    // ids and its trade() helper for later tests.
    std::unique_ptr<TestDb> m_t;
    StoredDocuments m_f;
};

void TestBusinessAnalysis::init()
{
    m_t = std::make_unique<TestDb>();
    m_f = BusinessAnalysisFixture::write(db()).documents;
}

void TestBusinessAnalysis::cleanup() { m_t.reset(); }

void TestBusinessAnalysis::summaryFigures_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("all");
    QTest::addColumn<QString>("one"); // warehouse W1

    // Each row gives the text for all warehouses and then for W1, and the values agree with each
    // other. xszje is xsje less xsthje (150 − 20 = 130), and xslr is xszje less xscb (130 − 34 =
    // 96). mll is xslr over xszje: 96 / 130 = 73.85%, and 56 / 80 = 70.00% for W1.
    const QList<std::tuple<const char *, const char *, const char *>> rows{
        {"cgds", "2", "1"},         {"thds", "1", "1"},         {"cgsl", "14", "10"},
        {"cgje", "90元", "50元"},   {"thsl", "2", "2"},         {"thje", "10元", "10元"},
        {"cgzsl", "12", "8"},       {"cgzje", "80元", "40元"},  {"xsds", "2", "1"},
        {"xsthds", "1", "1"},       {"xssl", "6", "5"},         {"xsje", "150元", "100元"},
        {"xsthsl", "1", "1"},       {"xsthje", "20元", "20元"}, {"xszsl", "5", "4"},
        {"xszje", "130元", "80元"}, {"dbds", "1", "1"},         {"dbsl", "2", "2"},
        {"drsl", "2", "0"},         {"bsds", "1", "1"},         {"byds", "1", "0"},
        {"bssl", "1", "1"},         {"bsje", "6元", "6元"},     {"bysl", "2", "0"},
        {"byje", "20元", "0元"},    {"kczl", "10", "3"},        {"kczj", "80元", "18元"},
        {"ghsfkd", "1", "1"},       {"khfkd", "1", "1"},        {"ghsys", "80元", "40元"},
        {"ghsss", "80元", "40元"},  {"khyf", "130元", "80元"},  {"khsf", "130元", "80元"},
        {"xscb", "34.0000元", "24.0000元"},
        {"xslr", "96.0000元", "56.0000元"},
        {"mll", "73.85%", "70.00%"},
    };
    for (const auto &[variable, all, one] : rows)
        QTest::newRow(variable) << QString::fromLatin1(variable) << QString::fromUtf8(all) << QString::fromUtf8(one);
}

void TestBusinessAnalysis::summaryFigures()
{
    QFETCH(QString, variable);
    QFETCH(QString, all);
    QFETCH(QString, one);
    // nullopt asks for all warehouses, while m_f.warehouse1 narrows every figure to W1.
    QCOMPARE(text(BusinessAnalysis::figures(BusinessAnalysis::summary(db(), March, std::nullopt)), variable), all);
    QCOMPARE(text(BusinessAnalysis::figures(BusinessAnalysis::summary(db(), March, m_f.warehouse1)), variable), one);
}

void TestBusinessAnalysis::emptyPeriodShowsZerosAndTheStock()
{
    // January 2023 has no fixture document, so the period figures are zero while kczl and kczj
    // still show the stock held, 10 and 80元.
    const BusinessAnalysis::Summary s = BusinessAnalysis::summary(db(), {QDate(2023, 1, 1), QDate(2023, 1, 31)}, std::nullopt);
    for (const BusinessAnalysis::Figure &f : BusinessAnalysis::figures(s)) {
        if (f.variable == QLatin1String("kczl"))
            QCOMPARE(f.text, QStringLiteral("10"));
        else if (f.variable == QLatin1String("kczj"))
            QCOMPARE(f.text, QStringLiteral("80元"));
        else if (f.variable == QLatin1String("xscb") || f.variable == QLatin1String("xslr"))
            QCOMPARE(f.text, QStringLiteral("0.0000元"));
        else if (f.variable == QLatin1String("mll"))
            QCOMPARE(f.text, QStringLiteral("0%"));
        else
            QVERIFY2(f.text == QLatin1String("0") || f.text == QStringLiteral("0元"), qPrintable(f.variable + f.text));
    }
    // Only the transfer-in quantity stays off the print.
    int unprinted = 0;
    for (const BusinessAnalysis::Figure &f : BusinessAnalysis::figures(s))
        unprinted += f.printed ? 0 : 1;
    QCOMPARE(unprinted, 1);
}

void TestBusinessAnalysis::soldCostRoundsEachLine()
{
    // Each line's cost is rounded to four decimals before it is summed:
    // 0.9 at 0.0007 is 0.00063, so two such lines cost 0.0012, where pricing
    // their summed 1.8 would give 0.0013.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, jm) VALUES ('C', '商品C', '个', 'SPC')"));
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES ('C', ?, 0, 0.0007, 0)"), {m_f.warehouse1});
    const StoredDocuments::Line line{QStringLiteral("C"), Money::of("0.9"), Money(1)};
    // The sale is dated June 2023, outside the fixture's March, so the June summary sees only its
    // two 0.9 lines.
    m_f.trade("XS230601010001", m_f.customer, m_f.warehouse1, "2023-06-01", 2, 2, {line, line});
    const BusinessAnalysis::Summary s =
        BusinessAnalysis::summary(db(), {QDate(2023, 6, 1), QDate(2023, 6, 30)}, std::nullopt);
    QCOMPARE(s.soldQuantity, Money::of("1.8"));
    QCOMPARE(s.soldCost, Money::of("0.0012"));
}

void TestBusinessAnalysis::formats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("value"); // empty: no value
    QTest::addColumn<QString>("expected");

    using F = BusinessAnalysis::Format;
    // Number drops trailing zeros but keeps a real fraction, Amount appends 元, Cost shows four
    // decimals, and Margin shows two with a % sign; a missing value prints as 0%.
    QTest::newRow("count") << int(F::Count) << "3" << "3";
    QTest::newRow("number keeps a fraction") << int(F::Number) << "12.5" << "12.5";
    QTest::newRow("number without trailing zeros") << int(F::Number) << "3.0000" << "3";
    QTest::newRow("amount") << int(F::Amount) << "1234.5" << QStringLiteral("1234.5元");
    QTest::newRow("negative amount") << int(F::Amount) << "-120" << QStringLiteral("-120元");
    QTest::newRow("cost four decimals") << int(F::Cost) << "50" << QStringLiteral("50.0000元");
    QTest::newRow("margin two decimals") << int(F::Margin) << "25" << "25.00%";
    QTest::newRow("margin of a negative N") << int(F::Margin) << "-12.34" << "-12.34%";
    QTest::newRow("no margin when N is 0") << int(F::Margin) << "" << "0%";
}

void TestBusinessAnalysis::formats()
{
    QFETCH(int, format);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // An empty value column means no value at all, which format() receives as nullopt.
    const std::optional<Money> v = value.isEmpty() ? std::nullopt : Money::parse(value);
    QCOMPARE(BusinessAnalysis::format(BusinessAnalysis::Format(format), v), expected);
}

void TestBusinessAnalysis::dayOfWeek()
{
    // 2024-03-03 was a Sunday, so these three dates test both ends of the week.
    QCOMPARE(BusinessAnalysis::dayOfWeek(QDate(2024, 3, 3)), QStringLiteral("星期日"));
    QCOMPARE(BusinessAnalysis::dayOfWeek(QDate(2024, 3, 4)), QStringLiteral("星期一"));
    QCOMPARE(BusinessAnalysis::dayOfWeek(QDate(2024, 3, 9)), QStringLiteral("星期六"));
}

void TestBusinessAnalysis::byDayNewestFirstWithProfitAndMargin()
{
    // Every day row stores xslr as 999, so a correct lr shows it is recomputed from xsje and xscb.
    const auto day = [this](const char *rq, int cgsl, int xsje, int xscb) {
        db().exec(QStringLiteral("INSERT INTO tempyyfx (rq, czy, cgsl, cgje, xssl, xsje, xscb, xslr) "
                                 "VALUES (?, 'admin', ?, 0, 0, ?, ?, 999)"),
                  {QString::fromLatin1(rq), cgsl, xsje, xscb});
    };
    day("2024-02-29", 1, 10, 5);
    day("2024-03-01", 0, 200, 150);
    day("2024-03-02", 5, 0, 0);
    day("2024-04-01", 1, 10, 5);
    // Only the two March days remain, newest first. Row 0 (03-02) has no sales, so its ll is 0.
    // Row 1 (03-01) has lr 200 − 150 = 50 and ll 50 / 200 = 25.
    const PagedQuery q = BusinessAnalysis::byDay(March);
    const ListRows rows = q.all(db());
    QCOMPARE(rows.rows.size(), 2);
    QCOMPARE(rows.rows.at(0).at(rows.fields.indexOf(QStringLiteral("rq"))).toString(), QStringLiteral("2024-03-02"));
    QCOMPARE(field(rows, 0, "ll"), QStringLiteral("0"));
    QCOMPARE(field(rows, 1, "lr"), QStringLiteral("50"));
    QCOMPARE(field(rows, 1, "ll"), QStringLiteral("25"));
    // Totals cover the same filtered rows: lr 50 comes only from 03-01, and cgsl 5 only from
    // 03-02.
    const ListTotals totals = q.totals(db());
    QCOMPARE(totals.count, 2);
    QCOMPARE(totals.sum(QStringLiteral("lr")), Money(50));
    QCOMPARE(totals.sum(QStringLiteral("cgsl")), Money(5));
}

void TestBusinessAnalysis::byMonthSumsWarehousesOldestFirst()
{
    // Every month row gets cgsl 1, xssl 2 and a stored xslr of 999 that the query must not use.
    const auto month = [this](const char *rq, qint64 ck, int sl, int zje, int xsje, int xscb) {
        db().exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xslr, xscb) "
                                 "VALUES (?, ?, ?, ?, 1, 10, 2, ?, 999, ?)"),
                  {QString::fromLatin1(rq), ck, sl, zje, xsje, xscb});
    };
    month("2024-03", m_f.warehouse1, 10, 100, 200, 150);
    month("2024-03", m_f.warehouse2, 5, 50, 100, 70);
    month("2024-02", m_f.warehouse1, 8, 80, 0, 0);
    month("2024-04", m_f.warehouse1, 7, 70, 50, 10);
    // Both bounds are inclusive months. March's two warehouse rows merge into one: zsl 10 + 5 =
    // 15, xsj 200 + 100 = 300, cb 150 + 70 = 220, xsl 300 − 220 = 80 and ll 80 / 300 = 26.67.
    const PagedQuery q = BusinessAnalysis::byMonth(QStringLiteral("2024-02"), QStringLiteral("2024-03"));
    const ListRows rows = q.all(db());
    QCOMPARE(rows.rows.size(), 2);
    QCOMPARE(rows.rows.at(0).at(rows.fields.indexOf(QStringLiteral("rq"))).toString(), QStringLiteral("2024-02"));
    QCOMPARE(field(rows, 0, "ll"), QStringLiteral("0"));
    QCOMPARE(field(rows, 1, "zsl"), QStringLiteral("15"));
    QCOMPARE(field(rows, 1, "je"), QStringLiteral("150"));
    QCOMPARE(field(rows, 1, "xsj"), QStringLiteral("300"));
    QCOMPARE(field(rows, 1, "cb"), QStringLiteral("220"));
    QCOMPARE(field(rows, 1, "xsl"), QStringLiteral("80")); // recomputed, not the stored 999s
    QCOMPARE(field(rows, 1, "ll"), QStringLiteral("26.67"));
    const ListTotals totals = q.totals(db());
    // Three rows fall in range, two in March and one in February, each with cgsl 1, so cgs sums to
    // 3.
    QCOMPARE(totals.sum(QStringLiteral("cgs")), Money(3));
    QCOMPARE(totals.sum(QStringLiteral("xsl")), Money(80));
}

void TestBusinessAnalysis::byMonthStartAfterEndGivesNoRow()
{
    db().exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl) VALUES ('2024-04', ?, 1)"), {m_f.warehouse1});
    // A start month after the end month gives an empty range, even though 2024-04 lies between the
    // two bounds.
    const PagedQuery q = BusinessAnalysis::byMonth(QStringLiteral("2024-05"), QStringLiteral("2024-03"));
    QCOMPARE(q.all(db()).rows.size(), 0);
    QCOMPARE(q.totals(db()).count, 0);
}

QTEST_GUILESS_MAIN(TestBusinessAnalysis)
#include "tst_businessanalysis.moc"
