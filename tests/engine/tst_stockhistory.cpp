/*
 * Checks the loss, surplus, split and bundle history queries against the documents
 * StockHistoryFixture writes into a fresh TestDb before each test. It also checks the re-prints
 * DocumentReprint builds from those same saved documents. Each list test builds a
 * StockHistoryFilter from a data row and runs the history query. It flattens the result with
 * rowsOf into a comma-separated text of keys and optional figures, and compares that text with the
 * expected string. The list tests also check that the totals a PagedQuery reports agree with
 * counting and summing its rows. The re-print tests compare template names, header variables and
 * dataset rows.
 */
#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/db/programfolder.h"
#include "engine/inventory/stockhistory.h"
#include "engine/report/reportdataset.h"
#include "engine/reports/documentreprint.h"
#include "stockhistoryfixture.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Registers the filter's SystemHandler enum as a metatype so a QTest data column can hold it and
// QFETCH can read it back.
Q_DECLARE_METATYPE(StockHistoryFilter::SystemHandler)

namespace {

// "id field, id field, ...": the rows of a list in order, each as its key
// and, when given, one more field in its shortest form.
QString rowsOf(const ListRows &rows, const QString &key, const QString &figure = {})
{
    QStringList out;
    // indexOf gives -1 for a field the list lacks; QList::value(-1) then yields an invalid
    // QVariant, so each entry becomes an empty text instead of failing.
    const qsizetype k = rows.fields.indexOf(key);
    // With no figure asked, v is looked up for an empty name but never read.
    const qsizetype v = rows.fields.indexOf(figure);
    for (const QVariantList &row : rows.rows) {
        QString text = row.value(k).toString();
        // The figure goes through Money::toPlain so the result matches the expected strings, for
        // example "A 5" for spid A with sl 5.
        if (!figure.isEmpty())
            text += QLatin1Char(' ') + Money::fromVariant(row.value(v)).toPlain();
        out << text;
    }
    // Rows keep the query's order, so the expected strings also check ordering, such as "BS2,
    // BS1"; an empty result gives an empty string.
    return out.join(QStringLiteral(", "));
}

// Same formatting for a raw query, after reading it into ListRows.
QString rowsOf(QSqlQuery q, const QString &key, const QString &figure = {})
{
    return rowsOf(ListRows::from(q), key, figure);
}

} // namespace

// The loss and surplus and the split and bundle histories: which saved
// documents, lines and goods each list shows for a period, a warehouse, a
// handler, the stocktake's documents and a goods text; the re-prints of the
// four kinds through the entry's printouts.
class TestStockHistory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void lossLists_data();
    void lossLists();
    void lineOfGoodsWithoutCategoryIsListed();
    void splitBundleDocuments_data();
    void splitBundleDocuments();
    void splitBundleLinesAndAmount();
    void olderSurplusReprintsWithEachLinesRemark();
    void lossReprintTakesTheHeaderRemarkAndTheRow();
    void splitBundleReprintReadsTheMainGoods_data();
    void splitBundleReprintReadsTheMainGoods();

private:
    Database &db() { return m_t->db(); }
    // Re-prints a saved document by number with the test database's folder; tests that set no
    // header texts use the empty ReprintForm.
    report::Report reprint(const QString &number, const ReprintForm &form = {})
    {
        return DocumentReprint::build(db(), m_t->context().folder(), number, form);
    }

    // Built in init and dropped in cleanup, so each test starts on a fresh database.
    std::unique_ptr<TestDb> m_t;
    StockHistoryFixture m_f;
};

void TestStockHistory::init()
{
    m_t = std::make_unique<TestDb>();
    // Prepares the test's program folder, the one reprint hands to DocumentReprint.
    ProgramFolder(m_t->folder()).prepare();
    // Writes the saved documents every test reads; each expected string below depends on exactly
    // these rows.
    m_f = StockHistoryFixture::write(db());
}

void TestStockHistory::cleanup() { m_t.reset(); }

// list is "documents", "summary", "detail" or "goods " followed by a goods id; expected is written
// in rowsOf's form.
void TestStockHistory::lossLists_data()
{
    using System = StockHistoryFilter::SystemHandler;
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("surplus");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<System>("system");
    QTest::addColumn<QString>("expected");

    // One period for most rows here and in the split and bundle tests; the stocktake's document
    // BSC, dated 2024-12-11, falls inside it.
    const QString from = QStringLiteral("2024-11-14");
    const QString to = QStringLiteral("2024-12-14");
    // LeftOut drops the system handler's document BSC, although the detail row below, with
    // Included, lists it.
    QTest::newRow("documents: newest first, without the stocktake's")
        << "documents" << false << from << to << "" << "" << System::LeftOut << "BS2, BS1";
    // Summary rows are keyed by spid with their sl summed: A 5 is BS2's 2 plus BS1's 3 from the
    // detail row, B 4 is BSC's line and N 1 is BS1's second line.
    QTest::newRow("summary of the plain query includes the stocktake's")
        << "summary" << false << from << to << "" << "" << System::Included << "A 5, B 4, N 1";
    QTest::newRow("detail: one row per line")
        << "detail" << false << from << to << "" << "" << System::Included << "BS2 2, BSC 4, BS1 3, BS1 1";
    // goodsLines takes only the kind, the goods and the dates, so Only has no effect here; B's
    // single line is in BSC, and nothing is listed.
    QTest::newRow("goods' lines never show the stocktake's")
        << "goods B" << false << from << to << "" << "" << System::Only << "";
    QTest::newRow("goods' lines of A in the period")
        << "goods A" << false << from << to << "" << "" << System::Included << "BS2 2, BS1 3";
    // A one-day period holding only BSC: LeftOut lists nothing, while Only in the next row lists
    // BSC alone.
    QTest::newRow("a period of the stocktake's alone lists nothing")
        << "documents" << false << "2024-12-11" << "2024-12-11" << "" << "" << System::LeftOut << "";
    QTest::newRow("stocktake only lists them")
        << "documents" << false << "2024-12-11" << "2024-12-11" << "" << "" << System::Only << "BSC";
    QTest::newRow("stocktake only: summary")
        << "summary" << false << from << to << "" << "" << System::Only << "B 4";
    // Warehouse W1 keeps BSC and BS1 but drops BS2.
    QTest::newRow("advanced, every handler: the stocktake's included")
        << "documents" << false << from << to << "W1" << "" << System::Included << "BSC, BS1";
    QTest::newRow("advanced, handler 李四")
        << "documents" << false << from << to << "" << "李四" << System::Included << "BS2";
    QTest::newRow("advanced, W2 and 张三: nothing")
        << "documents" << false << from << to << "W2" << "张三" << System::Included << "";
    // The wildcard character is matched as itself, so no warehouse name matches.
    QTest::newRow("advanced, a name with a wildcard matches no other")
        << "documents" << false << from << to << "W%" << "" << System::Included << "";
    // The surplus kind lists the older-form number that olderSurplusReprintsWithEachLinesRemark
    // re-prints.
    QTest::newRow("surplus documents, the older number form listed")
        << "documents" << true << from << to << "" << "" << System::LeftOut << "BY202412050001";
    QTest::newRow("surplus summary")
        << "summary" << true << from << to << "" << "" << System::Included << "A 1, B 2, H 2";
}

void TestStockHistory::lossLists()
{
    QFETCH(QString, list);
    QFETCH(bool, surplus);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, warehouse);
    QFETCH(QString, handler);
    QFETCH(StockHistoryFilter::SystemHandler, system);
    QFETCH(QString, expected);
    const DocumentKind kind = surplus ? DocumentKind::Surplus : DocumentKind::Loss;
    StockHistoryFilter f;
    f.from = QDate::fromString(from, Qt::ISODate);
    f.to = QDate::fromString(to, Qt::ISODate);
    f.warehouseName = warehouse;
    f.handlerName = handler;
    f.system = system;
    // For "goods X" rows, the text after the six-character prefix is the goods id; only the period
    // is passed on, none of the other filter fields.
    if (list.startsWith(QLatin1String("goods "))) {
        QCOMPARE(rowsOf(LossHistory::goodsLines(db(), kind, list.mid(6), f.from, f.to), QStringLiteral("id"),
                        QStringLiteral("sl")),
                 expected);
        return;
    }
    // The list name picks the query; any name other than documents or summary falls through to
    // detail.
    const PagedQuery paged = list == QLatin1String("documents") ? LossHistory::documents(db(), kind, f)
                             : list == QLatin1String("summary") ? LossHistory::summary(db(), kind, f)
                                                                : LossHistory::detail(db(), kind, f);
    // Summary rows are keyed by goods id, the others by document id; the documents list compares
    // keys alone.
    const QString key = list == QLatin1String("summary") ? QStringLiteral("spid") : QStringLiteral("id");
    const QString figure = list == QLatin1String("documents") ? QString() : QStringLiteral("sl");
    // all reads every row of the query, with no paging.
    const ListRows rows = paged.all(db());
    QCOMPARE(rowsOf(rows, key, figure), expected);
    // The footers' figures: every row counted, the quantities summed, also
    // as the first page gives them.
    Money quantity;
    // sl is summed for every list but compared only where the list shows a figure.
    for (const QVariantList &row : rows.rows)
        quantity += Money::fromVariant(row.value(rows.fields.indexOf(QStringLiteral("sl"))));
    // The totals from totals() and those that come with the first page must both match the whole
    // list, not just one page of it.
    for (const ListTotals &totals : {paged.totals(db()), paged.firstPage(db(), std::nullopt, 1).totals}) {
        QCOMPARE(totals.count, qint64(rows.rows.size()));
        if (!figure.isEmpty())
            QCOMPARE(totals.sum(figure), quantity);
    }
}

void TestStockHistory::lineOfGoodsWithoutCategoryIsListed()
{
    // BS1 has two lines, read in the order A then N.
    QSqlQuery q = LossHistory::lines(db(), DocumentKind::Loss, QStringLiteral("BS1"));
    QVERIFY(q.next());
    QCOMPARE(q.value("spid").toString(), QStringLiteral("A"));
    QCOMPARE(q.value("lb").toString(), QStringLiteral("食品"));
    QCOMPARE(q.value("bz").toString(), QStringLiteral("破损"));
    QCOMPARE(Money::fromVariant(q.value("zje")), Money(6));
    QVERIFY(q.next());
    QCOMPARE(q.value("spid").toString(), QStringLiteral("N"));
    // N's goods has no category, yet its line is still returned, with an empty lb.
    QCOMPARE(q.value("lb").toString(), QString());
    QVERIFY(!q.next());
}

// Same period as the loss lists; goods, warehouse and handler fill the filter's texts, and
// expected lists document ids.
void TestStockHistory::splitBundleDocuments_data()
{
    QTest::addColumn<bool>("bundle");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("expected");

    QTest::newRow("splits, never the system handler's") << false << "" << "" << "" << "CF4, CF3, CF2, CF1";
    // The goods text matches CF1 to CF3 but not CF4.
    QTest::newRow("饼 in name, colour or id") << false << "饼" << "" << "" << "CF3, CF2, CF1";
    // Blanks around the text are dropped, and the longer text narrows the match to CF1 alone.
    QTest::newRow("text trimmed") << false << "  饼干 " << "" << "" << "CF1";
    // The wildcard character is matched as itself, so no document is listed.
    QTest::newRow("a wildcard matches itself only") << false << "%" << "" << "" << "";
    QTest::newRow("advanced, W2") << false << "" << "W2" << "" << "CF2";
    QTest::newRow("advanced, 张三 and 饼") << false << "饼" << "" << "张三" << "CF3, CF1";
    QTest::newRow("bundles") << true << "" << "" << "" << "KB1";
    // Matching by initials ignores case.
    QTest::newRow("initials without regard to case") << true << "bing" << "" << "" << "KB1";
    QTest::newRow("unit, model") << true << "大号" << "" << "" << "KB1";
    // KB1 is in W2, as the reprint data shows, so W1 lists no bundle.
    QTest::newRow("bundles, W1") << true << "" << "W1" << "" << "";
}

void TestStockHistory::splitBundleDocuments()
{
    QFETCH(bool, bundle);
    QFETCH(QString, goods);
    QFETCH(QString, warehouse);
    QFETCH(QString, handler);
    QFETCH(QString, expected);
    StockHistoryFilter f;
    f.from = QDate(2024, 11, 14);
    f.to = QDate(2024, 12, 14);
    f.goodsText = goods;
    f.warehouseName = warehouse;
    f.handlerName = handler;
    // Whatever the filter asks, the system handler's stay out.
    f.system = StockHistoryFilter::SystemHandler::Included;
    const SplitBundleKind kind = bundle ? SplitBundleKind::Bundle : SplitBundleKind::Split;
    QCOMPARE(rowsOf(SplitBundleHistory::documents(db(), kind, f).all(db()), QStringLiteral("id")), expected);
}

void TestStockHistory::splitBundleLinesAndAmount()
{
    StockHistoryFilter f;
    // One day holding CF1: its row shows CF1's main goods, warehouse, handler and zje 20, which is
    // dj 10 times sl 2 in the reprint data below.
    f.from = QDate(2024, 12, 3);
    f.to = QDate(2024, 12, 3);
    const ListRows docs = SplitBundleHistory::documents(db(), SplitBundleKind::Split, f).all(db());
    QVERIFY(!docs.rows.isEmpty());
    // Reads a field of the first row by name; a missing field gives an invalid QVariant.
    const auto value = [&docs](const char *field) { return docs.rows.first().value(docs.fields.indexOf(QLatin1String(field))); };
    QCOMPARE(value("spmc").toString(), QStringLiteral("饼干"));
    QCOMPARE(value("ckmc").toString(), QStringLiteral("W1"));
    QCOMPARE(value("jbr").toString(), QStringLiteral("张三"));
    QCOMPARE(Money::fromVariant(value("zje")), Money(20));
    // The footers sum the quantities and the amounts of every document.
    Money quantity, amount;
    for (const QVariantList &row : docs.rows) {
        quantity += Money::fromVariant(row.value(docs.fields.indexOf(QStringLiteral("sl"))));
        amount += Money::fromVariant(row.value(docs.fields.indexOf(QStringLiteral("zje"))));
    }
    // A fresh query for the same filter must report the same count and sums as the rows that were
    // read.
    const ListTotals totals = SplitBundleHistory::documents(db(), SplitBundleKind::Split, f).totals(db());
    QCOMPARE(totals.count, qint64(docs.rows.size()));
    QCOMPARE(totals.sum(QStringLiteral("sl")), quantity);
    QCOMPARE(totals.sum(QStringLiteral("zje")), amount);
    // Ensures the sums are not equal merely because every amount is zero.
    QVERIFY(amount > Money());
    // CF1's single line has zje 20, the same as the document's own zje.
    QCOMPARE(rowsOf(SplitBundleHistory::lines(db(), SplitBundleKind::Split, QStringLiteral("CF1")),
                    QStringLiteral("spmc"), QStringLiteral("zje")),
             QStringLiteral("苹果 20"));
    // KB1's single line, goods A, has dj 21, the figure that KB1's zje shows in the reprint data.
    QCOMPARE(rowsOf(SplitBundleHistory::lines(db(), SplitBundleKind::Bundle, QStringLiteral("KB1")),
                    QStringLiteral("spid"), QStringLiteral("dj")),
             QStringLiteral("A 21"));
}

void TestStockHistory::olderSurplusReprintsWithEachLinesRemark()
{
    ReprintForm form;
    // The form's texts fill the header; the warehouse comes back as dcck.
    form.dateText = QStringLiteral("2024-12-05");
    form.warehouseName = QStringLiteral("W1");
    const report::Report r = reprint(QStringLiteral("BY202412050001"), form);
    QCOMPARE(r.templateName(), QStringLiteral("rmspby"));
    QCOMPARE(r.variable(QStringLiteral("dcck")), QStringLiteral("W1"));
    // The header remark bz comes from the saved document, while each row carries its own bybz
    // remark.
    QCOMPARE(r.variable(QStringLiteral("bz")), QStringLiteral("旧单"));
    const report::ReportDataset &rows = r.datasets().first();
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(rows.text(0, QStringLiteral("bybz")), QStringLiteral("盘点多出"));
    QCOMPARE(rows.text(1, QStringLiteral("bybz")), QStringLiteral("退回未登记"));
    // The rows' zje add up to zero.
    QCOMPARE(rows.sum(QStringLiteral("zje")), Money());
    const QString html = r.renderHtml();
    // The rendered page shows the second row's remark and the spaced title text.
    QVERIFY(html.contains(QStringLiteral("退回未登记")));
    QVERIFY(html.contains(QStringLiteral("商 品 报 溢 单")));
}

void TestStockHistory::lossReprintTakesTheHeaderRemarkAndTheRow()
{
    ReprintForm form;
    // The date text goes into rq unchanged, slash form included; the handler goes into jbr and the
    // operator into czy.
    form.dateText = QStringLiteral("2024/12/10");
    form.handlerName = QStringLiteral("张三");
    form.operatorName = QStringLiteral("李四");
    const report::Report r = reprint(QStringLiteral("BS1"), form);
    QCOMPARE(r.templateName(), QStringLiteral("rmspbs"));
    // Header variables paired with their expected values; bz is BS1's header remark, not a line
    // remark.
    const QList<std::pair<const char *, QString>> expected{
        {"id", QStringLiteral("BS1")},     {"dcck", QStringLiteral("W1")}, {"rq", QStringLiteral("2024/12/10")},
        {"bz", QStringLiteral("报损一")}, {"jbr", QStringLiteral("张三")}, {"czy", QStringLiteral("李四")}};
    for (const auto &[name, value] : expected)
        QCOMPARE(r.variable(QString::fromLatin1(name)), value);
    const report::ReportDataset &rows = r.datasets().first();
    QCOMPARE(rows.rowCount(), 2);
    // The first row carries the line remark bsbz, the same one LossHistory::lines gives for BS1's
    // first line.
    QCOMPARE(rows.text(0, QStringLiteral("bsbz")), QStringLiteral("破损"));
}

void TestStockHistory::splitBundleReprintReadsTheMainGoods_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QStringList>("expected"); // spmc, ggxh, dw, ys, dj, sl, zje, ck
    QTest::addColumn<int>("lines");

    QTest::newRow("split") << "CF1" << "rmcf"
                           << QStringList{"饼干", "", "盒", "", "10", "2", "20", "W1"} << 1;
    // The ggxh expected here is the one the test writes into spxx for goods Q, not a value saved
    // with the document.
    QTest::newRow("bundle") << "KB1" << "rmkb"
                            << QStringList{"礼盒", "大号", "箱", "红", "7", "3", "21", "W2"} << 1;
    // CF3 has no lines, yet its main goods fields still fill and the dataset stays empty.
    QTest::newRow("split without lines") << "CF3" << "rmcf"
                                         << QStringList{"其他", "", "个", "", "1", "1", "1", "W1"} << 0;
}

void TestStockHistory::splitBundleReprintReadsTheMainGoods()
{
    QFETCH(QString, number);
    QFETCH(QString, templateName);
    QFETCH(QStringList, expected);
    QFETCH(int, lines);
    // The goods table as it is now gives the texts.
    db().exec(QStringLiteral("UPDATE spxx SET ggxh = '大号' WHERE id = 'Q'"));
    const report::Report r = reprint(number);
    QCOMPARE(r.templateName(), templateName);
    // Each name is compared with the expected entry at the same position.
    const QStringList names{"spmc", "ggxh", "dw", "ys", "dj", "sl", "zje", "ck"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(r.variable(names.at(i)), expected.at(i));
    QCOMPARE(r.datasets().first().rowCount(), lines);
    // The main goods name appears in the rendered page.
    QVERIFY(r.renderHtml().contains(expected.first()));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestStockHistory)
#include "tst_stockhistory.moc"
