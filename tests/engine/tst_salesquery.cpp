/*
 * Checks the sales lists and the return filling against a fresh database written by the fixture
 * for every test row. init builds a TestDb, prepares its program folder and writes the sales and
 * return fixture. The slots then read the SalesQuery lists over the period Month and compare them
 * in several ways: ids in order through the fixture's numbers, footer totals against sums of the
 * listed rows, and pages against the whole list. The reprint slots build a DocumentReprint report
 * from listed values, and the return slots fill returns from saved sales. cleanup drops the
 * database so no row written by one test reaches the next.
 */
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/numbering.h"
#include "engine/reports/documentreprint.h"
#include "engine/sales/salesquery.h"
#include "dbchecks.h"
#include "salesqueryfixture.h"
#include "testdb.h"

#include <algorithm>
#include <QSqlRecord>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Every list in this file is read over this period; it ends on the fixture's Today, so the
// documents the fixture dates on that day fall inside it.
const ListPeriod Month = ListPeriod::endingOn(SalesQueryFixture::Today);

} // namespace

// The lists of the sales document query and of the customer return page
// over saved sales and returns (only saved sales count), the profit rate,
// the re-print of a listed sale, and the returns started from a listed sale
// or line.
class TestSalesQuery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    // Each _data slot feeds the slot after it one row at a time, and QTest runs init and cleanup
    // around every row, so each row starts from the same fixture.
    void salesSearch_data();
    void salesSearch();
    void heldSaleIsNotListed();
    void summaryAndDetail();
    void pagesAndTotals();
    void totalsAreThoseOfTheListedRows_data();
    void totalsAreThoseOfTheListedRows();
    void profitRate_data();
    void profitRate();
    void advancedConditions_data();
    void advancedConditions();
    void returnsAsStoredAndPositive();
    void saleReprint_data();
    void saleReprint();
    void returnReprintReadsTheStoredAmounts();
    void wholeSaleReturn();
    void lineOfAReturnIsRefused();

private:
    // Valid only between init and cleanup; outside them m_t is null.
    Database &db() { return m_t->db(); }
    const Session &session() { return m_t->context().session(); }
    // Maps the labels used in the data tables to the fixture's saved sale numbers. Any label other
    // than "xs1" or "xs2" yields xs3, so callers must resolve "xt1" themselves.
    QString number(const QString &which) const
    {
        return which == QLatin1String("xs1") ? m_f.xs1 : which == QLatin1String("xs2") ? m_f.xs2 : m_f.xs3;
    }

    // Owns the test database for one test row; init creates it and cleanup resets it.
    std::unique_ptr<TestDb> m_t;
    // Holds the document numbers, warehouse and staff the fixture wrote; it is replaced on every
    // init.
    SalesQueryFixture m_f;
};

void TestSalesQuery::init()
{
    // The database must exist before the folder and fixture steps, which both reach it through
    // m_t.
    m_t = std::make_unique<TestDb>();
    // The folder is prepared before the fixture is written; the reprint slots later pass this
    // context's folder to DocumentReprint::build.
    ProgramFolder(m_t->folder()).prepare();
    m_f = SalesQueryFixture::write(db(), session());
}

// Resetting m_t discards every row the test wrote, so the next init starts from an empty database.
void TestSalesQuery::cleanup() { m_t.reset(); }

void TestSalesQuery::salesSearch_data()
{
    // found lists fixture labels in the expected order, and salesSearch maps them to numbers.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("empty text: newest first, no return") << "" << QStringList{"xs3", "xs2", "xs1"};
    QTest::newRow("a remark") << "急件" << QStringList{"xs1"};
    QTest::newRow("a customer's initials, any case") << "zl" << QStringList{"xs3"};
    QTest::newRow("a customer name") << "王五" << QStringList{"xs2", "xs1"};
    // The text matches only the return, and sales() lists sales only, so nothing is found.
    QTest::newRow("the return's remark finds no sale") << "破损" << QStringList{};
    // A "%" in the text finds nothing, so it is matched as a plain character rather than as a
    // wildcard.
    QTest::newRow("a percent sign matches itself") << "%" << QStringList{};
}

// Besides the order of ids, every listed row must be a sale and show qkje as yfje minus sfje; for
// example, due 60 and paid 35 leave 25 owed.
void TestSalesQuery::salesSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QStringList numbers;
    for (const QString &which : std::as_const(found))
        numbers << number(which);
    const auto rows = rowsOf(SalesQuery::sales(db(), text, Month).all(db()));
    QCOMPARE(column(rows, QStringLiteral("id")), numbers);
    for (const QVariantMap &r : rows) {
        QCOMPARE(r.value(QStringLiteral("lx")).toString(), QStringLiteral("商品销售"));
        QCOMPARE(Money::fromVariant(r.value(QStringLiteral("qkje"))),
                 Money::fromVariant(r.value(QStringLiteral("yfje"))) - Money::fromVariant(r.value(QStringLiteral("sfje"))));
    }
    // The number of a sale finds that sale.
    if (!found.isEmpty())
        QCOMPARE(column(rowsOf(SalesQuery::sales(db(), numbers.first(), Month).all(db())), QStringLiteral("id")),
                 QStringList{numbers.first()});
}

// The held sale gets a real sale number and a line of 7 units of G, yet it must stay out of every
// list. Otherwise G's summed quantity would read 19 instead of the fixture's 12.
void TestSalesQuery::heldSaleIsNotListed()
{
    // A held point-of-sale sale: no customer, nothing received.
    const QString held = DocumentNumbering::next(db(), NumberKind::XS, SalesQueryFixture::Today, session().czyCode);
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, xsrq, ck, jbr, yfje, sfje, czy, bz) "
                             "VALUES (?, 0, ?, ?, ?, 0, 0, ?, 'gd')"),
              {held, SalesQueryFixture::Today, m_f.warehouse, m_f.staff, session().czyName});
    db().exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje, dzl, zje, czy) "
                             "VALUES (?, 'G', 10, 7, 70, 1, 70, ?)"),
              {held, session().czyName});
    QVERIFY(!column(rowsOf(SalesQuery::sales(db(), QString(), Month).all(db())), QStringLiteral("id")).contains(held));
    // A ListFilter holds, in order, the search text, the period, the warehouse and the operator
    // name, as advancedConditions builds it.
    QVERIFY(rowsOf(SalesQuery::documents(db(), SalesJournal::Sales, {QString(), Month, {}, {}}).all(db())).size() == 3);
    const auto summary = rowsOf(SalesQuery::goodsSummary(db(), SalesJournal::Sales, {QString(), Month, {}, {}}).all(db()));
    QCOMPARE(Money::fromVariant(summary.at(0).value(QStringLiteral("sl"))), Money(12));
}

// The sales summary has one row per goods, G before H: 12 units for 120 and 4 units for 80. These
// add up to the 16 and 200 that pagesAndTotals expects in the footer.
void TestSalesQuery::summaryAndDetail()
{
    const ListFilter all{QString(), Month, {}, {}};
    const auto summary = rowsOf(SalesQuery::goodsSummary(db(), SalesJournal::Sales, all).all(db()));
    QCOMPARE(column(summary, QStringLiteral("spid")), (QStringList{"G", "H"}));
    QCOMPARE(Money::fromVariant(summary.at(0).value(QStringLiteral("sl"))), Money(12));
    QCOMPARE(Money::fromVariant(summary.at(0).value(QStringLiteral("je"))), Money(120));
    QCOMPARE(Money::fromVariant(summary.at(1).value(QStringLiteral("sl"))), Money(4));
    QCOMPARE(Money::fromVariant(summary.at(1).value(QStringLiteral("je"))), Money(80));
    QCOMPARE(summary.at(0).value(QStringLiteral("spmc")).toString(), QStringLiteral("纯牛奶"));

    // The detail: the "xs" journal rows, newest first, each with its rate.
    const ListRows detail = SalesQuery::journalLines(db(), SalesJournal::Sales, all).all(db());
    QCOMPARE(detail.rows.size(), 4);
    const int djh = detail.fields.indexOf(QStringLiteral("djh"));
    const int lr = detail.fields.indexOf(QStringLiteral("lr"));
    const int zje = detail.fields.indexOf(QStringLiteral("zje"));
    const int lrl = detail.fields.indexOf(QStringLiteral("lrl"));
    // indexOf gives -1 for a missing field, so this confirms that the rate column is present
    // before its values are compared.
    QVERIFY(lrl > 0);
    QCOMPARE(detail.rows.first().at(djh).toString(), m_f.xs3);
    for (const QVariantList &row : detail.rows)
        QCOMPARE(Money::fromVariant(row.at(lrl)),
                 SalesQuery::profitRate(Money::fromVariant(row.at(lr)), Money::fromVariant(row.at(zje))));

    // A sale number as text chooses customers by name or initials: nothing.
    QVERIFY(rowsOf(SalesQuery::goodsSummary(db(), SalesJournal::Sales, {m_f.xs1, Month, {}, {}}).all(db())).isEmpty());
    // The sales of one goods, of the customers the text names.
    const auto g = rowsOf(SalesQuery::goodsLines(db(), SalesJournal::Sales, QStringLiteral("G"), QStringLiteral("ww"), Month));
    QCOMPARE(column(g, QStringLiteral("djh")), (QStringList{m_f.xs2, m_f.xs1}));
    // The return page's summary: what came back, negative in the journal.
    const auto back = rowsOf(SalesQuery::goodsSummary(db(), SalesJournal::Returns, all).all(db()));
    QCOMPARE(column(back, QStringLiteral("spid")), QStringList{"G"});
    QCOMPARE(Money::fromVariant(back.at(0).value(QStringLiteral("je"))), Money(10));
    const ListRows backDetail = SalesQuery::journalLines(db(), SalesJournal::Returns, all).all(db());
    QCOMPARE(backDetail.rows.size(), 1);
    QCOMPARE(Money::fromVariant(backDetail.rows.at(0).at(backDetail.fields.indexOf(QStringLiteral("zje")))), Money(-10));
}

void TestSalesQuery::pagesAndTotals()
{
    const ListFilter all{QString(), Month, {}, {}};
    // The detail in pages of one row, sorted by the rate it computes: every
    // row once, highest rate first; the totals are those of every row.
    const PagedQuery detail = SalesQuery::journalLines(db(), SalesJournal::Sales, all);
    const ListRows whole = detail.all(db());
    QList<Money> rates;
    QStringList seen;
    for (int offset = 0; offset < whole.rows.size(); ++offset) {
        // The second ListSort member set to true sorts in descending order, as the ids xs3 then
        // xs2 show further down.
        const ListRows page = detail.page(db(), ListSort{QStringLiteral("lrl"), true}, offset, 1);
        QCOMPARE(page.rows.size(), 1);
        rates << Money::fromVariant(page.rows.first().at(page.fields.indexOf(QStringLiteral("lrl"))));
        seen << page.rows.first().at(page.fields.indexOf(QStringLiteral("id"))).toString();
    }
    // is_sorted over reverse iterators checks that the rates never rise from the first page to the
    // last; equal rates are allowed.
    QVERIFY(std::is_sorted(rates.rbegin(), rates.rend()));
    // If a page repeated a row, removing duplicates would leave fewer ids than rows, and the next
    // comparison would fail.
    seen.removeDuplicates();
    QCOMPARE(seen.size(), whole.rows.size());
    const ListTotals totals = detail.totals(db());
    QCOMPARE(totals.count, whole.rows.size());
    // With its count known the list is read as a short one: the same rows
    // in the same order, page by page.
    QStringList again;
    for (int offset = 0; offset < whole.rows.size(); ++offset) {
        const ListRows page = detail.page(db(), ListSort{QStringLiteral("lrl"), true}, offset, 1);
        QCOMPARE(page.rows.size(), 1);
        again << page.rows.first().at(page.fields.indexOf(QStringLiteral("id"))).toString();
    }
    QCOMPARE(again, seen);
    Money zje;
    for (const QVariantList &row : whole.rows)
        zje += Money::fromVariant(row.at(whole.fields.indexOf(QStringLiteral("zje"))));
    QCOMPARE(totals.sum(QStringLiteral("zje")), zje);

    // The summary's totals come with its first page, also when the page is
    // shorter than the list.
    const PagedQuery summary = SalesQuery::goodsSummary(db(), SalesJournal::Sales, all);
    // A limit of 1 is shorter than the two-goods list and a limit of 5 is longer, so qMin gives 1
    // row and then 2, while the totals stay those of both goods.
    for (int limit : {1, 5}) {
        // A ListSort given only a field sorts ascending.
        const PagedQuery::FirstPage first = summary.firstPage(db(), ListSort{QStringLiteral("dw")}, limit);
        QCOMPARE(first.rows.rows.size(), qMin(limit, 2));
        QCOMPARE(first.rows.fields, summary.all(db()).fields);
        QCOMPARE(first.totals.count, 2);
        QCOMPARE(first.totals.sum(QStringLiteral("sl")), Money(16));
        QCOMPARE(first.totals.sum(QStringLiteral("je")), Money(200));
    }
    // A documents list shorter than its page counts itself.
    const PagedQuery sales = SalesQuery::sales(db(), QString(), Month);
    // A page of 200 holds all three sales, so the count comes from the page itself, in ascending
    // id order.
    const PagedQuery::FirstPage first = sales.firstPage(db(), ListSort{QStringLiteral("id")}, 200);
    QCOMPARE(first.totals.count, 3);
    QCOMPARE(first.totals.sum(QStringLiteral("yfje")), sales.totals(db()).sum(QStringLiteral("yfje")));
    QCOMPARE(column(rowsOf(first.rows), QStringLiteral("id")), (QStringList{m_f.xs1, m_f.xs2, m_f.xs3}));
    // A first page shorter than the list: its rows in order, the totals of
    // every row.
    const PagedQuery::FirstPage two = sales.firstPage(db(), ListSort{QStringLiteral("id"), true}, 2);
    QCOMPARE(column(rowsOf(two.rows), QStringLiteral("id")), (QStringList{m_f.xs3, m_f.xs2}));
    QCOMPARE(two.totals.count, 3);
    QCOMPARE(two.totals.sum(QStringLiteral("yfje")), first.totals.sum(QStringLiteral("yfje")));
}

void TestSalesQuery::totalsAreThoseOfTheListedRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<int>("documents");
    QTest::addColumn<int>("journalRows");

    // The journal's sale rows of the period: XS1 two, XS2 one, XS3 one.
    QTest::newRow("every document and partner") << "" << "" << 4 << 4;
    // That customer's sales are xs1 and xs2, with journal rows 2 + 1 = 3. XS9's row of goods X
    // under this name is not counted.
    QTest::newRow("a customer's name") << "王五" << "" << 2 << 3;
    QTest::newRow("a customer's initials") << "zl" << "" << 1 << 1;
    // sales() takes no warehouse, so the documents count ignores that column; only the journal
    // rows are filtered by it.
    QTest::newRow("every partner in the fixture's warehouse") << "" << "一号仓" << 4 << 4;
    // No journal row lies in this warehouse, so 0 rows are listed, while the documents stay at 4.
    QTest::newRow("every partner in another warehouse") << "" << "二号仓" << 4 << 0;
}

// The footers' totals are read by statements shaped for aggregating (the
// headers alone, the partners first): they count and sum exactly the rows
// the lists show, also where a row's customer or goods is gone.
void TestSalesQuery::totalsAreThoseOfTheListedRows()
{
    QFETCH(QString, text);
    QFETCH(QString, warehouse);
    QFETCH(int, documents);
    QFETCH(int, journalRows);

    // A sale whose customer row is gone is listed (without a name); journal
    // rows of a customer or goods no longer there are not.
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, yhje, czy) VALUES ('XS9', 999, ?, ?, 70, 50, 0, 'admin')"),
              {m_f.warehouse, SalesQueryFixture::Today});
    // Both rows are in the fixture's warehouse and dated Today. Only the missing customer or goods
    // can keep them out of the lists, and the second row would otherwise match the text 王五 by
    // name.
    for (const auto &[spid, ywf] : {std::pair{"G", "钱七"}, std::pair{"X", "王五"}})
        db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, ywf, ck, sl, zje, lr) "
                                 "VALUES ('xs', 'XS9', ?, ?, ?, '一号仓', 5, 50, 20)"),
                  {SalesQueryFixture::Today, QString::fromUtf8(spid), QString::fromUtf8(ywf)});

    // The totals come from statements separate from all(). This ties their count and each summed
    // field to the rows all() actually returns.
    const auto check = [this](const PagedQuery &list, const QStringList &summed, int count) {
        const ListRows rows = list.all(db());
        const ListTotals totals = list.totals(db());
        QCOMPARE(rows.rows.size(), count);
        QCOMPARE(totals.count, count);
        for (const QString &field : summed) {
            Money sum;
            for (const QVariantList &row : rows.rows)
                sum += Money::fromVariant(row.at(rows.fields.indexOf(field)));
            QCOMPARE(totals.sum(field), sum);
        }
    };
    // These are the header amounts whose sums the sales list's footer shows.
    check(SalesQuery::sales(db(), text, Month), {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("qkje"), QStringLiteral("yhje")},
          documents);
    check(SalesQuery::journalLines(db(), SalesJournal::Sales, {text, Month, warehouse, {}}),
          {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")}, journalRows);
}

// The rate is profit over amount in percent, rounded to two decimals: 5/40 gives 12.5 and 1/3
// gives 33.33. A zero amount gives 0, and a return's two negatives give a positive 40.
void TestSalesQuery::profitRate_data()
{
    QTest::addColumn<Money>("profit");
    QTest::addColumn<Money>("amount");
    QTest::addColumn<Money>("rate");
    QTest::newRow("exact") << Money(5) << Money(40) << Money::of("12.5");
    QTest::newRow("rounded to two decimals") << Money(1) << Money(3) << Money::of("33.33");
    QTest::newRow("no amount") << Money(2) << Money(0) << Money(0);
    QTest::newRow("a return: both negative") << Money(-4) << Money(-10) << Money(40);
}

void TestSalesQuery::profitRate()
{
    QFETCH(Money, profit);
    QFETCH(Money, amount);
    QFETCH(Money, rate);
    QCOMPARE(SalesQuery::profitRate(profit, amount), rate);
}

void TestSalesQuery::advancedConditions_data()
{
    // A kind of 0 reads the sales journal; any other value reads the returns journal.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("operatorName");
    QTest::addColumn<QStringList>("found");

    // For sales, "12" matches a customer id and finds xs2 and xs1. For returns, the same text
    // finds nothing, since only names are matched there.
    QTest::newRow("sales: a customer id") << 0 << "12" << "" << "" << QStringList{"xs2", "xs1"};
    QTest::newRow("returns: names only") << 1 << "12" << "" << "" << QStringList{};
    QTest::newRow("returns: a name") << 1 << "王" << "" << "" << QStringList{"xt1"};
    QTest::newRow("sales: the warehouse exactly") << 0 << "" << "一号仓" << "" << QStringList{"xs3", "xs2", "xs1"};
    // The warehouse must match in full; a part of its name finds nothing.
    QTest::newRow("sales: a part of the warehouse") << 0 << "" << "一号" << "" << QStringList{};
    // An operator name that no saved sale carries gives an empty list.
    QTest::newRow("sales: another operator") << 0 << "" << "" << "没有" << QStringList{};
}

void TestSalesQuery::advancedConditions()
{
    QFETCH(int, kind);
    QFETCH(QString, customer);
    QFETCH(QString, warehouse);
    QFETCH(QString, operatorName);
    QFETCH(QStringList, found);
    QStringList numbers;
    for (const QString &which : std::as_const(found))
        numbers << (which == QLatin1String("xt1") ? m_f.xt1 : number(which));
    const ListFilter filter{customer, Month, warehouse, operatorName};
    const SalesJournal journal = kind == 0 ? SalesJournal::Sales : SalesJournal::Returns;
    QCOMPARE(column(rowsOf(SalesQuery::documents(db(), journal, filter).all(db())), QStringLiteral("id")), numbers);
}

void TestSalesQuery::returnsAsStoredAndPositive()
{
    // returns() shows the header as stored: a negative amount due and the return's type.
    const auto stored = rowsOf(SalesQuery::returns(db(), QStringLiteral("破损"), Month).all(db()));
    QCOMPARE(column(stored, QStringLiteral("id")), QStringList{m_f.xt1});
    QCOMPARE(Money::fromVariant(stored.at(0).value(QStringLiteral("yfje"))), Money(-10));
    QCOMPARE(stored.at(0).value(QStringLiteral("lx")).toString(), QStringLiteral("销售退货"));
    // The positive view flips the amounts to 10 and leaves qkje null.
    const auto shown = rowsOf(SalesQuery::returnsShownPositive(db(), QStringLiteral("王五"), Month).all(db()));
    QCOMPARE(Money::fromVariant(shown.at(0).value(QStringLiteral("yfje"))), Money(10));
    QCOMPARE(Money::fromVariant(shown.at(0).value(QStringLiteral("sfje"))), Money(10));
    QVERIFY(shown.at(0).value(QStringLiteral("qkje")).isNull());
    // documentLines reads a return's lines as well as a sale's, as the xs1 check below shows.
    const auto lines = rowsOf(SalesQuery::documentLines(db(), m_f.xt1));
    QCOMPARE(column(lines, QStringLiteral("spid")), QStringList{"G"});
    QCOMPARE(column(rowsOf(SalesQuery::documentLines(db(), m_f.xs1)), QStringLiteral("spid")), (QStringList{"G", "H"}));
}

void TestSalesQuery::saleReprint_data()
{
    // sm is expected empty for the sale paid in full. The amounts are expected in the report's
    // written form, unlike the return's plain figures below.
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("sm");
    QTest::addColumn<QString>("yfje");
    QTest::addColumn<QString>("sfje");
    QTest::newRow("XS2: a discount") << "xs2" << "此单优惠金额:10元" << "玖拾元整" << "玖拾元整";
    QTest::newRow("XS3: a debt") << "xs3" << "此单欠款金额:25元" << "陆拾元整" << "叁拾伍元整";
    QTest::newRow("XS1: paid in full") << "xs1" << "" << "肆拾元整" << "肆拾元整";
}

void TestSalesQuery::saleReprint()
{
    QFETCH(QString, which);
    QFETCH(QString, sm);
    QFETCH(QString, yfje);
    QFETCH(QString, sfje);
    // As the query shows it: the listed row's values.
    const auto rows = rowsOf(SalesQuery::sales(db(), number(which), Month).all(db()));
    QCOMPARE(rows.size(), 1);
    // The form takes the listed row's amounts and customer name, so the report reflects what the
    // query showed.
    ReprintForm form;
    form.payable = Money::fromVariant(rows.at(0).value(QStringLiteral("yfje")));
    form.paid = Money::fromVariant(rows.at(0).value(QStringLiteral("sfje")));
    form.partnerName = rows.at(0).value(QStringLiteral("khmc")).toString();
    const report::Report r = DocumentReprint::build(db(), m_t->context().folder(), number(which), form);
    QCOMPARE(r.variable(QStringLiteral("sm")), sm);
    QCOMPARE(r.variable(QStringLiteral("yfje")), yfje);
    QCOMPARE(r.variable(QStringLiteral("sfje")), sfje);
}

void TestSalesQuery::returnReprintReadsTheStoredAmounts()
{
    // The lending window lists a return positive; the print reads the
    // stored header by number, so one template shows one sign.
    const auto shown = rowsOf(SalesQuery::returnsShownPositive(db(), QString(), Month).all(db()));
    ReprintForm form;
    // Only the partner name is set here; payable and paid keep their defaults, yet the figures
    // still come out as 10.00.
    form.partnerName = shown.at(0).value(QStringLiteral("khmc")).toString();
    const report::Report r = DocumentReprint::build(db(), m_t->context().folder(), m_f.xt1, form);
    QCOMPARE(r.variable(QStringLiteral("yfje")), QStringLiteral("10.00"));
    QCOMPARE(r.variable(QStringLiteral("sfje")), QStringLiteral("10.00"));
}

void TestSalesQuery::wholeSaleReturn()
{
    // The return is numbered from the real current date, not from the fixture's Today.
    const QString ret = DocumentNumbering::next(db(), NumberKind::XT, QDate::currentDate(), session().czyCode);
    // Stock is read first so that the rise by the returned quantity can be checked: before + 3.
    const Money before = Money::fromVariant(db().scalar(QStringLiteral("SELECT kc FROM spxx WHERE id = 'H'")));
    // Filling from xs3 copies its customer, its 60 due and 35 received, and its single line of 3
    // units of H.
    const FilledReturn filled = SalesQuery::returnWholeSale(db(), session(), {ret, 0, 0}, m_f.xs3);
    QCOMPARE(filled.partnerId, SalesQueryFixture::Zhaoliu);
    QCOMPARE(filled.partnerName, QStringLiteral("赵六"));
    QCOMPARE(filled.due, Money(60));
    QCOMPARE(filled.refund, Money(35));
    QCOMPARE(filled.lineIds.size(), 1);
    QSqlQuery line = db().exec(QStringLiteral("SELECT spid, sl FROM xsthsp WHERE xsid = ?"), {ret});
    QVERIFY(line.next());
    QCOMPARE(line.value(0).toString(), QStringLiteral("H"));
    QCOMPARE(Money::fromVariant(line.value(1)), Money(3));
    QVERIFY(!line.next());
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT kc FROM spxx WHERE id = 'H'"))), before + Money(3));

    // The return itself is not a sale to return.
    try {
        // Appending "9" gives a number not yet used, so the refusal can come only from the
        // document being a return.
        SalesQuery::returnWholeSale(db(), session(), {ret + QStringLiteral("9"), 0, 0}, m_f.xt1);
        QFAIL("a return was returned");
    } catch (const ReturnFillRefused &e) {
        QCOMPARE(e.message(), QStringLiteral("单据") + m_f.xt1 + QStringLiteral("不能退货,只有\"XS\"开头的单据才能退货！"));
    }
}

void TestSalesQuery::lineOfAReturnIsRefused()
{
    // Takes the id of one line of the fixture's return to offer as a line to return.
    const qint64 line = db().scalar(QStringLiteral("SELECT id FROM xsthsp WHERE xsid = ?"), {m_f.xt1}).toLongLong();
    const QString ret = DocumentNumbering::next(db(), NumberKind::XT, QDate::currentDate(), session().czyCode);
    const QStringList touched{QStringLiteral("xsthsp"), QStringLiteral("spxx")};
    // Snapshots both tables so the refusal can be shown to have written nothing to them.
    const QStringList before = tableRows(db(), touched);
    try {
        SalesQuery::returnSaleLine(db(), session(), {ret, 0, 0}, m_f.xt1, line);
        QFAIL("a line of a return was returned");
    } catch (const ReturnFillRefused &e) {
        QCOMPARE(e.message(), QStringLiteral("单据") + m_f.xt1 + QStringLiteral("不能退货,只有\"XS\"开头的单据才能退货！"));
    }
    // Because nothing was written, the same number ret can be used again for the sale line below.
    QCOMPARE(tableRows(db(), touched), before);

    // A line of a sale goes back at its amount.
    const qint64 saleLine =
        db().scalar(QStringLiteral("SELECT id FROM lsxssp WHERE xsid = ? AND spid = 'H'"), {m_f.xs1}).toLongLong();
    // The H line of xs1 comes back at its amount: 20 due and 20 refunded.
    const FilledReturn filled = SalesQuery::returnSaleLine(db(), session(), {ret, 0, 0}, m_f.xs1, saleLine);
    QCOMPARE(filled.due, Money(20));
    QCOMPARE(filled.refund, Money(20));
}

// Runs the tests without a GUI application; the moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSalesQuery)
#include "tst_salesquery.moc"
