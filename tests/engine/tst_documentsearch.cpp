/*
 * Checks DocumentSearch against the documents DocumentSearchFixture writes into a fresh TestDb
 * before each test. It covers which number or remark texts find which documents, the columns their
 * list rows show, and which lines are read for a listed number. search turns a text into a
 * PagedQuery and reads all its rows, returning empty rows when no query is given. field reads a
 * column by name. Numbers are compared as ordered lists, so the order the search returns is
 * checked too.
 */
#include "documentsearchfixture.h"
#include "engine/db/database.h"
#include "engine/documents/openlines.h"
#include "engine/reports/documentsearch.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The universal document search: what each kind of text finds, the columns
// each kind of document lists, and the lines of a listed document.
class TestDocumentSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void textsFindTheirDocuments_data();
    void textsFindTheirDocuments();
    void emptyNumberTextSearchesNothing();
    void rowsOfEveryKind_data();
    void rowsOfEveryKind();
    void documentOfDeletedHandlerIsFound();
    void linesOfListedDocuments_data();
    void linesOfListedDocuments();

private:
    Database &db() { return m_t->db(); }
    // An empty ListRows here stands for both a refused text and a search that found nothing.
    ListRows search(const QString &text, bool remarks = false)
    {
        const std::optional<PagedQuery> q = DocumentSearch::documents(db(), text, remarks);
        return q ? q->all(db()) : ListRows{};
    }
    // The column is found by its position in rows.fields, so the name must be among the listed
    // fields.
    static QString field(const ListRows &rows, int row, const char *name)
    {
        return rows.rows.at(row).at(rows.fields.indexOf(QString::fromLatin1(name))).toString();
    }

    std::unique_ptr<TestDb> m_t;
    DocumentSearchFixture m_f;
};

void TestDocumentSearch::init()
{
    m_t = std::make_unique<TestDb>();
    m_f = DocumentSearchFixture::write(db());
}

void TestDocumentSearch::cleanup() { m_t.reset(); }

void TestDocumentSearch::textsFindTheirDocuments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("remarks");
    QTest::addColumn<QStringList>("numbers");

    // An upper-case text that starts with a kind's letters matches numbers from their start.
    // CJ2403 finds both 2403 receipts but not CJ240401010001.
    QTest::newRow("a kind and a month: every receipt numbered from it")
        << "CJ2403" << false << QStringList{"CJ240301010001", "CJ240302010001"};
    QTest::newRow("the kind alone") << "CJ" << false
                                    << QStringList{"CJ240301010001", "CJ240302010001", "CJ240401010001"};
    // Blanks around the text are dropped before matching.
    QTest::newRow("blanks around the text") << "  CJ2403 " << false
                                            << QStringList{"CJ240301010001", "CJ240302010001"};
    QTest::newRow("one whole number") << "CT240303010001" << false << QStringList{"CT240303010001"};
    // XS lists two sales; the held document is not among them.
    QTest::newRow("sales: the held one is not a sale") << "XS" << false
                                                       << QStringList{"XS240305010001", "XS240306010001"};
    // Any other text is matched case-insensitively against the start of yd. cj2403 meets the
    // sale's yd Cj2403-B, and receipts are listed before sales.
    QTest::newRow("lower case: external numbers of receipts, then of sales")
        << "cj2403" << false << QStringList{"CJ240401010001", "XS240305010001"};
    QTest::newRow("one letter: external numbers") << "C" << false
                                                  << QStringList{"CJ240401010001", "XS240305010001", "XS240306010001"};
    // % and _ are matched literally: 50% finds the receipt whose yd is 50%1, but 50_ finds
    // nothing.
    QTest::newRow("a typed % matches itself") << "50%" << false << QStringList{"CJ240301010001"};
    QTest::newRow("a typed _ matches itself") << "50_" << false << QStringList{};
    QTest::newRow("an external number begins with the text") << "012" << false << QStringList{};
    QTest::newRow("a number of no kind") << "ZZ24" << false << QStringList{};
    // With remarks on, the text is matched against the start of saved sales' remarks only. An
    // empty text lists them all, and held sales never appear.
    QTest::newRow("remarks: an empty text lists every saved sale")
        << "" << true << QStringList{"XS240305010001", "XS240306010001"};
    QTest::newRow("remarks: the held sale's mark finds nothing") << "gd" << true << QStringList{};
    QTest::newRow("remarks: the beginning of a remark") << "老" << true << QStringList{"XS240305010001"};
    QTest::newRow("remarks: not within a remark") << "客户" << true << QStringList{};
}

void TestDocumentSearch::textsFindTheirDocuments()
{
    QFETCH(QString, text);
    QFETCH(bool, remarks);
    QFETCH(QStringList, numbers);
    const ListRows rows = search(text, remarks);
    QStringList found;
    for (int i = 0; i < rows.rows.size(); ++i)
        found << field(rows, i, "did");
    QCOMPARE(found, numbers);
}

void TestDocumentSearch::emptyNumberTextSearchesNothing()
{
    // An empty or blank number text gives no query at all, but an empty remark text still gives
    // one.
    QVERIFY(!DocumentSearch::documents(db(), QString(), false));
    QVERIFY(!DocumentSearch::documents(db(), QStringLiteral("   "), false));
    QVERIFY(DocumentSearch::documents(db(), QString(), true));
}

void TestDocumentSearch::rowsOfEveryKind_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("lx");
    QTest::addColumn<QString>("gkmc");
    QTest::addColumn<QString>("ckmc");
    QTest::addColumn<QString>("yf");
    QTest::addColumn<QString>("sf");
    QTest::addColumn<QString>("yd");
    QTest::addColumn<QString>("zy");

    QTest::newRow("receipt") << "CJ240301010001" << "采购进货单" << "汇林" << "一号仓" << "100" << "60" << "50%1" << "";
    // Returns list their due and paid as positive values. Columns a kind lacks show dash
    // placeholders, whose widths differ by kind.
    QTest::newRow("purchase return shown positive")
        << "CT240303010001" << "采购退货单" << "汇林" << "一号仓" << "120" << "120" << "  ------" << "";
    QTest::newRow("sale") << "XS240305010001" << "商品销售单" << "王五" << "一号仓" << "200" << "150" << "Cj2403-B" << "";
    QTest::newRow("customer return shown positive")
        << "XT240306010001" << "顾客退货单" << "王五" << "一号仓" << "50" << "50" << "  ------" << "";
    QTest::newRow("supplier payment as stored")
        << "GF240307010001" << "供货商收款单" << "汇林" << "  ------" << "0" << "30" << "  ------" << "现金";
    // The supplier payment keeps its stored 30, while the customer receipt's 100 is listed negated
    // as -100.
    QTest::newRow("customer receipt negated")
        << "KF240308010001" << "客户付款单" << "王五" << "  ------" << "0" << "-100" << "  ------" << "现金";
    QTest::newRow("transfer: the source warehouse")
        << "DB240309010001" << "库存调拔单" << "   ---------------" << "一号仓" << "0" << "0" << "  ------" << "";
    QTest::newRow("loss") << "BS240310010001" << "商品报损单" << "    ---------------" << "一号仓" << "0" << "0"
                          << "------" << "";
    QTest::newRow("surplus") << "BY240311010001" << "商品报溢单" << "    ---------------" << "二号仓" << "0" << "0"
                             << "------" << "";
}

void TestDocumentSearch::rowsOfEveryKind()
{
    QFETCH(QString, number);
    const ListRows rows = search(number);
    QCOMPARE(rows.rows.size(), 1);
    QCOMPARE(field(rows, 0, "id"), number);
    QCOMPARE(field(rows, 0, "did"), number);
    QFETCH(QString, lx);
    QCOMPARE(field(rows, 0, "lx"), lx);
    QFETCH(QString, gkmc);
    QCOMPARE(field(rows, 0, "gkmc"), gkmc);
    QFETCH(QString, ckmc);
    QCOMPARE(field(rows, 0, "ckmc"), ckmc);
    QFETCH(QString, yf);
    // Amounts are compared through Money::toPlain, so 100 compares as "100" without decimals.
    QCOMPARE(Money::fromVariant(rows.rows.at(0).at(rows.fields.indexOf(QStringLiteral("yf")))).toPlain(), yf);
    QFETCH(QString, sf);
    QCOMPARE(Money::fromVariant(rows.rows.at(0).at(rows.fields.indexOf(QStringLiteral("sf")))).toPlain(), sf);
    QFETCH(QString, yd);
    QCOMPARE(field(rows, 0, "yd"), yd);
    QFETCH(QString, zy);
    QCOMPARE(field(rows, 0, "zy"), zy);
    QCOMPARE(field(rows, 0, "ygmc"), QStringLiteral("张三"));
    QCOMPARE(field(rows, 0, "czy"), QStringLiteral("admin"));
    // Only the year and month part of kdrq is compared.
    QCOMPARE(field(rows, 0, "kdrq").left(7), QStringLiteral("2024-03"));
}

void TestDocumentSearch::documentOfDeletedHandlerIsFound()
{
    // After staff2 and warehouse2 are deleted, their documents are still listed, with empty names
    // instead of missing rows.
    db().exec(QStringLiteral("DELETE FROM ygxx WHERE id = ?"), {m_f.staff2});
    db().exec(QStringLiteral("DELETE FROM ckxx WHERE id = ?"), {m_f.warehouse2});
    ListRows rows = search(QStringLiteral("CJ240302"));
    QCOMPARE(rows.rows.size(), 1);
    QCOMPARE(field(rows, 0, "ygmc"), QString());
    QCOMPARE(field(rows, 0, "gkmc"), QStringLiteral("汇林"));
    rows = search(QStringLiteral("BY"));
    QCOMPARE(rows.rows.size(), 1);
    QCOMPARE(field(rows, 0, "ckmc"), QString());
}

void TestDocumentSearch::linesOfListedDocuments_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("hasLines");
    QTest::addColumn<QString>("amountField");
    QTest::addColumn<bool>("priced");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("amount"); // the sum of the amount field

    QTest::newRow("receipt") << "CJ240301010001" << true << "zje" << true << 2 << "100";
    QTest::newRow("return") << "CT240303010001" << true << "zje" << true << 1 << "120";
    // Sales and customer returns sum zhje, the amount after discount: 190 for the sale whose due
    // is 200.
    QTest::newRow("sale: the amount after discount") << "XS240305010001" << true << "zhje" << true << 1 << "190";
    QTest::newRow("customer return") << "XT240306010001" << true << "zhje" << true << 1 << "50";
    // Transfers, losses and surpluses have lines but no prices, so no sum is compared.
    QTest::newRow("transfer without prices") << "DB240309010001" << true << "zje" << false << 1 << "";
    QTest::newRow("loss without prices") << "BS240310010001" << true << "zje" << false << 1 << "";
    QTest::newRow("surplus without prices") << "BY240311010001" << true << "zje" << false << 1 << "";
    QTest::newRow("supplier payment: no lines") << "GF240307010001" << false << "" << false << 0 << "";
    // The leading blank shows that lines still answers for a padded number.
    QTest::newRow("customer receipt: no lines") << " KF240308010001" << false << "" << false << 0 << "";
}

void TestDocumentSearch::linesOfListedDocuments()
{
    QFETCH(QString, number);
    QFETCH(bool, hasLines);
    // lines decides from the number alone, without the database, and gives no value for kinds
    // without lines.
    const std::optional<DocumentSearchLines> shown = DocumentSearch::lines(number);
    QCOMPARE(bool(shown), hasLines);
    if (!shown)
        return;
    QFETCH(QString, amountField);
    QCOMPARE(shown->amountField, amountField);
    QFETCH(bool, priced);
    QCOMPARE(shown->priced, priced);
    // The trimmed number is used to read the saved lines of the kind that lines reported.
    QSqlQuery q = OpenLines::saved(db(), shown->kind, number.trimmed());
    const ListRows read = ListRows::from(q);
    QFETCH(int, rows);
    QCOMPARE(read.rows.size(), rows);
    QFETCH(QString, amount);
    if (amount.isEmpty())
        return;
    // The amount field of every line is added up and compared as plain text.
    Money sum;
    for (const QVariantList &r : read.rows)
        sum = sum + Money::fromVariant(r.at(read.fields.indexOf(amountField)));
    QCOMPARE(sum.toPlain(), amount);
}

QTEST_GUILESS_MAIN(TestDocumentSearch)
#include "tst_documentsearch.moc"
