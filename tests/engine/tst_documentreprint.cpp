/*
 * Checks DocumentReprint, which rebuilds a printable report from a saved document number,
 * optionally overridden by a ReprintForm. Most functions use a TestDb whose program folder is
 * prepared and whose purchase documents PurchaseQueryFixture writes in init.
 * storedDocumentsPrintAgain instead opens its own TestDb for each data row and writes
 * StoredDocuments there. The checks cover the template each number picks, the header variables and
 * the form of their amounts, the single lines dataset, and the EngineError raised for numbers
 * without a saved document.
 */
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/reports/documentreprint.h"
#include "engine/reports/documentsearch.h"
#include "purchasequeryfixture.h"
#include "storeddocuments.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Saved receipts and returns printed again from their numbers: the
// variables each kind's template receives, the lines, and the refusals.
class TestDocumentReprint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void receiptRemarkLine_data();
    void receiptRemarkLine();
    void receiptVariablesAndLines();
    void formValuesReplaceTheHeader();
    void returnPrintsPositiveAmounts();
    void unknownNumbersAreRefused_data();
    void unknownNumbersAreRefused();
    void storedDocumentsPrintAgain_data();
    void storedDocumentsPrintAgain();

private:
    Database &db() { return m_t->db(); }
    // The session writes the fixture's documents and supplies the expected operator name.
    const Session &session() { return m_t->context().session(); }
    // With the default empty form, every header value comes from the saved document.
    report::Report build(const QString &number, const ReprintForm &form = {})
    {
        return DocumentReprint::build(db(), m_t->context().folder(), number, form);
    }

    std::unique_ptr<TestDb> m_t;
    PurchaseQueryFixture m_f;
};

void TestDocumentReprint::init()
{
    m_t = std::make_unique<TestDb>();
    // The folder is prepared before the fixture is written and before any build reads from it.
    ProgramFolder(m_t->folder()).prepare();
    m_f = PurchaseQueryFixture::write(db(), session());
}

void TestDocumentReprint::cleanup() { m_t.reset(); }

void TestDocumentReprint::receiptRemarkLine_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("yfje");
    QTest::addColumn<QString>("sfje");
    QTest::addColumn<QString>("sm");

    // On receipts, yfje and sfje print in words, and sm names the unpaid or discounted difference.
    // For R1, 80 is due and 50 paid, so the debt line names 30. R3 is paid in full and gets no
    // remark.
    QTest::newRow("debt left: R1") << "r1" << "捌拾元整" << "伍拾元整" << "此单欠款金额:30元";
    QTest::newRow("discount: R2") << "r2" << "贰拾伍元整" << "贰拾伍元整" << "此单优惠金额:5元";
    QTest::newRow("paid in full: R3") << "r3" << "伍元整" << "伍元整" << "";
    // Words left empty are not compared.
    QTest::newRow("fractional debt in shortest form") << "frac" << "" << "" << "此单欠款金额:7.5元";
}

void TestDocumentReprint::receiptRemarkLine()
{
    QFETCH(QString, which);
    QString number = which == QLatin1String("r1") ? m_f.r1 : which == QLatin1String("r2") ? m_f.r2 : m_f.r3;
    // This extra receipt has one line of B, quantity 1 at 10.5, with 3 paid. The debt of 7.5 is
    // written in its shortest form, not as 7.50.
    if (which == QLatin1String("frac"))
        number = PurchaseQueryFixture::saveReceipt(db(), session(), {2026, 3, 30}, m_f.supplier1, m_f.warehouse1,
                                                   m_f.staff, {{QStringLiteral("B"), Money(1), Money::of("10.5")}},
                                                   Money(3));
    const report::Report r = build(number);
    QFETCH(QString, yfje);
    QFETCH(QString, sfje);
    if (!yfje.isEmpty()) {
        QCOMPARE(r.variable(QStringLiteral("yfje")), yfje);
        QCOMPARE(r.variable(QStringLiteral("sfje")), sfje);
    }
    QFETCH(QString, sm);
    QCOMPARE(r.variable(QStringLiteral("sm")), sm);
}

void TestDocumentReprint::receiptVariablesAndLines()
{
    // The company card is changed before building, so dwmc, dwdh and dwdz show the values current
    // at build time.
    db().exec(QStringLiteral("UPDATE gsxx SET gsmc = ?, lxdh = ?, lxdz = ?"),
              {QStringLiteral("岚川商店"), QStringLiteral("88"), QStringLiteral("西湖路")});
    const report::Report r = build(m_f.r1);
    QCOMPARE(r.templateName(), QStringLiteral("rmcgjh"));
    const QList<std::pair<const char *, QString>> expected{
        {"id", m_f.r1},           {"ck", QStringLiteral("仓_1")},      {"kdrq", QStringLiteral("2026-03-10")},
        {"jbr", QStringLiteral("张三")}, {"czy", session().czyName},      {"ghsmc", QStringLiteral("汇林")},
        {"lxr", QStringLiteral("王经理")}, {"lxdh", QStringLiteral("0571-1234")}, {"lxdz", QStringLiteral("解放路1号")},
        {"dwmc", QStringLiteral("岚川商店")}, {"dwdh", QStringLiteral("88")}, {"dwdz", QStringLiteral("西湖路")},
    };
    for (const auto &[name, value] : expected)
        QCOMPARE(r.variable(QString::fromLatin1(name)), value);

    QCOMPARE(r.datasets().size(), 1);
    const report::ReportDataset &rows = r.datasets().first();
    QCOMPARE(rows.name(), QStringLiteral("rows"));
    // R1 has two lines, A and B, and their zje sums to the 80 that yfje gives in words.
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(rows.text(0, QStringLiteral("spid")), QStringLiteral("A"));
    QCOMPARE(rows.text(1, QStringLiteral("spmc")), QStringLiteral("商品B"));
    QCOMPARE(rows.sum(QStringLiteral("zje")), Money(80));

    // The template renders with every value.
    const QString html = r.renderHtml();
    QVERIFY(html.contains(QStringLiteral("捌拾元整")));
    QVERIFY(html.contains(QStringLiteral("此单欠款金额:30元")));
}

void TestDocumentReprint::formValuesReplaceTheHeader()
{
    ReprintForm form;
    // Each form field that is set replaces the saved header value. The date text is printed as
    // typed, not reformatted.
    form.dateText = QStringLiteral("2026/3/10");
    form.payable = Money(100);
    form.operatorName = QStringLiteral("李四");
    // Extra form variables pass straight through to the report.
    form.variables.insert(QStringLiteral("extra"), QStringLiteral("x"));
    const report::Report r = build(m_f.r1, form);
    QCOMPARE(r.variable(QStringLiteral("kdrq")), QStringLiteral("2026/3/10"));
    QCOMPARE(r.variable(QStringLiteral("czy")), QStringLiteral("李四"));
    // A form payable of 100 still prints in words, like saved amounts do. It is above the 80 of
    // R1's lines, which decides the remark checked next.
    QCOMPARE(r.variable(QStringLiteral("yfje")), QStringLiteral("壹佰元整"));
    // The remark line follows the amounts printed: payable above the lines' sum.
    QCOMPARE(r.variable(QStringLiteral("sm")), QString());
    QCOMPARE(r.variable(QStringLiteral("extra")), QStringLiteral("x"));
}

void TestDocumentReprint::returnPrintsPositiveAmounts()
{
    // A return of 100 (a whole receipt of A 20 @ 5, 60 paid) with a refund of 60.
    const QString receipt = PurchaseQueryFixture::saveReceipt(db(), session(), PurchaseQueryFixture::Today,
                                                              m_f.supplier1, m_f.warehouse1, m_f.staff,
                                                              {{QStringLiteral("A"), Money(20), Money(5)}}, Money(60));
    // The whole receipt of 100 is returned with a refund of 60. The return prints with rmcgth and
    // shows 100 and 60 as positive figures with two decimals, not in words.
    const QString ct = PurchaseQueryFixture::returnWhole(db(), session(), PurchaseQueryFixture::Today, receipt, Money(60));
    const report::Report printed = build(ct);
    QCOMPARE(printed.templateName(), QStringLiteral("rmcgth"));
    QCOMPARE(printed.variable(QStringLiteral("yfje")), QStringLiteral("100.00"));
    QCOMPARE(printed.variable(QStringLiteral("sfje")), QStringLiteral("60.00"));
    QCOMPARE(printed.variable(QStringLiteral("ghsmc")), QStringLiteral("汇林"));
    QCOMPARE(printed.variable(QStringLiteral("ck")), QStringLiteral("仓_1"));
    QCOMPARE(printed.datasets().first().rowCount(), 1);
    // The single line returns the receipt's full quantity of 20.
    QCOMPARE(printed.datasets().first().sum(QStringLiteral("sl")), Money(20));
    // A list row's stored (negative) amounts print the same.
    ReprintForm form;
    // These are the negative values a search row carries for a return. The refund of -60 still
    // prints as "60.00".
    form.payable = Money(-100);
    form.paid = Money(-60);
    QCOMPARE(build(ct, form).variable(QStringLiteral("sfje")), QStringLiteral("60.00"));
    QVERIFY(!printed.renderHtml().isEmpty());
}

void TestDocumentReprint::unknownNumbersAreRefused_data()
{
    QTest::addColumn<QString>("number");
    // The rows are a CJ number that was never saved, a prefix that has no reprint, and an empty
    // text. Each must fail both the header lookup and build.
    QTest::newRow("receipt never saved") << "CJ260331010099";
    QTest::newRow("kind without a reprint") << "ZZ260331010001";
    QTest::newRow("empty") << "";
}

void TestDocumentReprint::unknownNumbersAreRefused()
{
    QFETCH(QString, number);
    // header gives a value that tests false; build must throw instead of printing.
    QVERIFY(!DocumentReprint::header(db(), number));
    try {
        build(number);
        QFAIL("a number without a saved document was printed");
    } catch (const EngineError &e) {
        // The message embeds the number exactly as passed, including the empty one.
        QCOMPARE(e.message(), QStringLiteral("找不到单据") + number + QStringLiteral("！"));
    }
}

using Expected = QMap<QString, QString>;

// What the re-print adds: the wholesale kind, the remark line of a sale,
// and the values the document search's row gives (its form). Each case
// stores its document in a database of its own.
void TestDocumentReprint::storedDocumentsPrintAgain_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<Expected>("expected");
    QTest::addColumn<int>("rows"); // -1: no lines dataset

    // The wholesale PF document prints its stored 50 and 30 as figures and leaves sm empty
    // although 20 is unpaid. The customer's card fills ghsmc and the contact fields.
    QTest::newRow("wholesale, stored amounts")
        << "pf" << "rmpfxs"
        << Expected{{"yfje", "50.00"}, {"sfje", "30.00"}, {"sm", ""}, {"ghsmc", "王五"}, {"lxr", "王五"},
                    {"lxdh", "138"}, {"lxdz", "西湖路"}, {"dwmc", "岚川商店"}, {"ck", "一号仓"}, {"jbr", "张三"}}
        << 2;
    // The document text reads "xs due price paid". For "xs 200 200 150", a due of 200 on one line
    // of 1 at 200 with 150 paid gives a debt of 50. With a due of 210 above the 200 line total, no
    // remark is written.
    QTest::newRow("sale: debt on the lines' total") << "xs 200 200 150" << "rmlsxs"
                                                    << Expected{{"sm", "此单欠款金额:50元"}, {"yfje", "贰佰元整"}} << 1;
    QTest::newRow("sale paid in full") << "xs 200 200 200" << "rmlsxs" << Expected{{"sm", ""}} << 1;
    QTest::newRow("sale due above its lines") << "xs 210 200 150" << "rmlsxs" << Expected{{"sm", ""}} << 1;
    // Here the form is built from the document search's row. The return's stored -120 still prints
    // as 120.00.
    QTest::newRow("purchase return through the search form")
        << "ct search" << "rmcgth" << Expected{{"yfje", "120.00"}, {"sfje", "120.00"}, {"ghsmc", "汇林"}} << 1;
    QTest::newRow("transfer through the search form")
        << "db search" << "rmkcdb" << Expected{{"ck1", "一号仓"}, {"ck2", "二号仓"}, {"rq", "2024-03-09"}} << 1;
    // The KF voucher has no lines, so rows is -1, and it gets its own variables such as xxje, dxje
    // and fkfs.
    QTest::newRow("customer receipt through the search form")
        << "kf search" << "rmkhfk"
        << Expected{{"xxje", "100.00"}, {"dxje", "壹佰元整"}, {"ghsmc", "王五"}, {"fkfs", "现金"}, {"dwjc", "岚川"}}
        << -1;
    // A partnerName that matches no customer blanks all four partner fields but leaves the company
    // card filled.
    QTest::newRow("a form naming no partner")
        << "no partner" << "rmlsxs"
        << Expected{{"ghsmc", ""}, {"lxr", ""}, {"lxdh", ""}, {"lxdz", ""}, {"dwmc", "岚川商店"}, {"dwdh", "88"}}
        << 1;
    // The number is asked for with surrounding blanks, yet id prints without them.
    QTest::newRow("a number with blanks") << "blanks" << "rmcgjh" << Expected{{"id", "CJ240301010001"}} << 1;
}

void TestDocumentReprint::storedDocumentsPrintAgain()
{
    QFETCH(QString, document);
    // This TestDb is local to the function and separate from m_t, so StoredDocuments never shares
    // a database with PurchaseQueryFixture.
    TestDb t;
    ProgramFolder(t.folder()).prepare();
    const StoredDocuments f = StoredDocuments::write(t.db());
    const auto m = [](int v) { return Money(v); };
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    // The row of the document search that lists `number`, as its form.
    const auto searchForm = [&t](const QString &number) {
        // Every number passed here is listed by the search, so the query exists and row 0 is that
        // number's only row.
        const ListRows rows = DocumentSearch::documents(t.db(), number, false)->all(t.db());
        const auto v = [&rows](const char *field) {
            return rows.rows.at(0).at(rows.fields.indexOf(QString::fromLatin1(field))).toString();
        };
        // reprintForm takes the values of did, kdrq, bz, gkmc, ckmc, ygmc and czy in this order.
        return DocumentSearch::reprintForm({v("did"), v("kdrq"), v("bz"), v("gkmc"), v("ckmc"), v("ygmc"), v("czy")});
    };

    QString number;
    ReprintForm form;
    if (document == QLatin1String("pf")) {
        number = QStringLiteral("PF202403010001");
        f.trade(number, f.customer, f.warehouse1, QStringLiteral("2024-03-01"), m(50), m(30),
                {{a, m(3), m(10)}, {b, m(2), m(10)}});
    } else if (document.startsWith(QLatin1String("xs "))) {
        // Splitting on the space gives ["xs", due, price, paid]. figures[1] is saved as the due,
        // figures[3] as the paid, and figures[2] as the price of the single line of quantity 1.
        const QStringList figures = document.split(u' ');
        number = QStringLiteral("XS240305010001");
        f.trade(number, f.customer, f.warehouse1, QStringLiteral("2024-03-05"), Money(figures[1].toInt()),
                Money(figures[3].toInt()), {{a, m(1), Money(figures[2].toInt())}});
    } else if (document == QLatin1String("ct search")) {
        number = QStringLiteral("CT240303010001");
        // Returns are stored with a negative due and paid, here -120 each, for 24 at 5.
        f.trade(number, f.supplier, f.warehouse1, QStringLiteral("2024-03-03"), m(-120), m(-120), {{a, m(24), m(5)}});
        form = searchForm(number);
    } else if (document == QLatin1String("db search")) {
        number = QStringLiteral("DB240309010001");
        // A transfer from warehouse1 to warehouse2, which the template shows as ck1 and ck2.
        f.stock(number, f.warehouse1, f.warehouse2, QStringLiteral("2024-03-09"), {{a, m(2), m(0)}});
        form = searchForm(number);
    } else if (document == QLatin1String("kf search")) {
        number = QStringLiteral("KF240308010001");
        f.voucher(number, f.customer, QStringLiteral("2024-03-08"), m(100), QStringLiteral("现金"));
        form = searchForm(number);
    } else if (document == QLatin1String("no partner")) {
        number = QStringLiteral("XS240305010001");
        f.trade(number, f.customer, f.warehouse1, QStringLiteral("2024-03-05"), m(20), m(20), {{a, m(1), m(20)}});
        form.partnerName = QStringLiteral("无此客户");
    } else {
        f.trade(QStringLiteral("CJ240301010001"), f.supplier, f.warehouse1, QStringLiteral("2024-03-01"), m(5), m(5),
                {{a, m(1), m(5)}});
        // The document is saved without blanks but asked for with them, and kindOf already sees CJ
        // through the blanks.
        number = QStringLiteral(" CJ240301010001 ");
        QVERIFY(DocumentReprint::kindOf(number) == NumberKind::CJ);
    }

    const report::Report r = DocumentReprint::build(t.db(), t.context().folder(), number, form);
    QFETCH(QString, templateName);
    QCOMPARE(r.templateName(), templateName);
    QFETCH(Expected, expected);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(r.variable(it.key()), it.value());
    QFETCH(int, rows);
    // A negative row count marks a kind whose report has no lines dataset at all.
    if (rows < 0) {
        QVERIFY(r.datasets().isEmpty());
    } else {
        QCOMPARE(r.datasets().size(), 1);
        QCOMPARE(r.datasets().first().rowCount(), rows);
    }
    QVERIFY(!r.renderHtml().isEmpty());
}

QTEST_GUILESS_MAIN(TestDocumentReprint)
#include "tst_documentreprint.moc"
