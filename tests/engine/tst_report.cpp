// The report engine: templates found by name, typed values inserted as text,
// detail bands, pages with header and footer, PDF, printing and workbooks.

#include "engine/errors.h"
#include "engine/report/report.h"
#include "engine/report/xlsxexport.h"
#include "pdftext.h"
#include "testdb.h"
#include "xlsxread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace lcjxc;
using lcjxc::test::pdfText;
using lcjxc::test::zipMember;
using namespace lcjxc::report;

namespace {

// The purchase slip the tests install as rmcgjh.html: it prints variables, yfje_dx as the words of
// the amount yfje, a band of rows numbered by _no, the sums rows_sum.sl and rows_sum.zje, the
// money words rows_sum_dx.zje and, through {{^rows}}, a line shown only when there are no rows;
// its page footer carries the page number and the page count.
const char *const DocumentTemplate = R"(<html><head>
<meta name="page-size" content="A4"/>
<style>.t { font-size: 14pt; }</style>
</head><body>
<pagefooter><p>第 {{page}} 页 / 共 {{pages}} 页</p></pagefooter>
<p class="t">{{dwmc}} 采购进货单</p>
<p>供货商：{{ghsmc}}</p>
<p>应付金额：{{yfje}}</p>
<p>大写：{{yfje_dx}}</p>
<p>金额合计：{{rows_sum_dx.zje}}</p>
<table border="1" cellspacing="0">
<thead><tr><th>序号</th><th>商品名称</th><th>数量</th><th>单价</th><th>金额</th></tr></thead>
{{#rows}}<tr><td>{{_no}}</td><td>{{spmc}}</td><td>{{sl}}</td><td>{{dj}}</td><td>{{zje}}</td></tr>
{{/rows}}
<tr><td></td><td>合计</td><td>{{rows_sum.sl}}</td><td></td><td>{{rows_sum.zje}}</td></tr>
</table>
{{^rows}}<p>没有商品</p>{{/rows}}
</body></html>)";

// QVERIFY only returns from this helper, so a failed open is recorded as a failure while the
// caller goes on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Row i has quantity i, price 12.5 + i and amount price × i; for 20 rows the quantities add to 210
// and the amounts to 12.5 × 210 + 2870 = 5495.00, and row 20 is 20 at 32.50 for 650.00.
ReportDataset goodsLines(int count)
{
    ReportDataset rows;
    rows.addField(QStringLiteral("spmc"));
    rows.addField(QStringLiteral("sl"));
    rows.addField(QStringLiteral("dj"));
    rows.addField(QStringLiteral("zje"));
    for (int i = 1; i <= count; ++i) {
        const Money price = Money::of("12.5") + Money(i);
        rows.addRow(QVariantList{QStringLiteral("商品%1号").arg(i), QVariant::fromValue(Money(i)),
                                 QVariant::fromValue(price), QVariant::fromValue(price * Money(i))});
    }
    return rows;
}

} // namespace

// Each test function gets a fresh temporary program folder whose report subfolder holds the slip
// template; reports are made either from that folder by name or straight from source text.
class TestReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void pdfHoldsVariablesAndTwentyRows();
    void valuesPrintAsTyped_data();
    void valuesPrintAsTyped();
    void missingTemplateIsReportedAndNothingWritten();
    void brokenTemplateNamesItsFile();
    void fieldsTheRowsDoNotGiveAreErrors_data();
    void fieldsTheRowsDoNotGiveAreErrors();
    void templateFoundWithoutRegardToCase_data();
    void templateFoundWithoutRegardToCase();
    void longListRunsOverPagesWithNumbers();
    void emptyReportPrintsNothing();
    void receiptPageIsAsLongAsItsContent();
    void datasetFromQueryFormatsMoneyAndQuantities();
    void workbookKeepsTextAndNumbers();
    void documentWorkbookShowsFiguresAsPrinted();
    void workbookInMissingFolderFails();
    void workbookOfSeveralSheetsKeepsAnExistingFile();

private:
    // Set up in init() and reset in cleanup(); QTemporaryDir removes the folder and everything
    // written into it.
    std::unique_ptr<QTemporaryDir> m_home;
    QString reportDir() const { return m_home->filePath(QStringLiteral("report")); }
    // Report looks up templates in the report subfolder of this folder, as the path in the
    // missing-template message shows.
    ProgramFolder folder() const { return ProgramFolder(m_home->path()); }
};

void TestReport::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    // A failed check here stops the test function that would follow, as it would have no folder to
    // work in.
    QVERIFY(m_home->isValid());
    QVERIFY(QDir().mkpath(reportDir()));
    writeFile(QDir(reportDir()).filePath(QStringLiteral("rmcgjh.html")), DocumentTemplate);
}

void TestReport::cleanup() { m_home.reset(); }

// The supplier text holds quotes, angle brackets and an ampersand and must reach the PDF exactly;
// setAmount gives yfje as 123.45 and yfje_dx as 壹佰贰拾叁元肆角伍分.
void TestReport::pdfHoldsVariablesAndTwentyRows()
{
    Report report(folder(), QStringLiteral("rmcgjh"));
    report.setVariable(QStringLiteral("dwmc"), QStringLiteral("岚川商贸"));
    report.setVariable(QStringLiteral("ghsmc"), QStringLiteral("王'老五\"<商行> & 分号"));
    report.setAmount(QStringLiteral("yfje"), Money::of("123.45"));
    report.addDataset(goodsLines(20));

    const QString pdf = m_home->filePath(QStringLiteral("out.pdf"));
    QVERIFY(report.writePdf(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("供货商：王'老五\"<商行> & 分号")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("应付金额：123.45")));
    QVERIFY(text.contains(QStringLiteral("大写：壹佰贰拾叁元肆角伍分")));
    QVERIFY(text.contains(QStringLiteral("金额合计：伍仟肆佰玖拾伍元整")));
    QVERIFY(text.contains(QStringLiteral("岚川商贸 采购进货单")));
    for (int i = 1; i <= 20; ++i)
        QVERIFY2(text.contains(QStringLiteral("商品%1号").arg(i)), qPrintable(QString::number(i)));
    // Row 20: quantity 20, price 32.50, amount 650.00; sums over the rows.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("商品20号\\s+20\\s+32\\.50\\s+650\\.00"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("合计\\s+210\\s+5495\\.00"))));
    // The template writes 第 {{page}} 页 with spaces, so spaces are removed before looking for the
    // footer; twenty rows fit on one page.
    QVERIFY(QString(text).remove(u' ').contains(QStringLiteral("第1页/共1页")));
    // With rows present the {{^rows}} line is not printed.
    QVERIFY(!text.contains(QStringLiteral("没有商品")));
}

// Each row sets v and expects it printed exactly as typed: markup stays text, the unescaped forms
// {{{v}}} and {{&v}} still escape, and a value holding {{secret}} is printed as it is though
// secret is set.
void TestReport::valuesPrintAsTyped_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("markup") << "<p>{{v}}</p>" << "<b>粗体</b>&amp;" << "<b>粗体</b>&amp;";
    QTest::newRow("triple braces still escaped") << "<p>{{{v}}}</p>" << "<i>x</i>" << "<i>x</i>";
    QTest::newRow("ampersand form") << "<p>{{&v}}</p>" << "a<b" << "a<b";
    QTest::newRow("template field in a value") << "<p>{{v}}</p>" << "{{secret}}" << "{{secret}}";
    // {{>v}} prints the value as text rather than running it as a template.
    QTest::newRow("value used as a partial is not run") << "<p>{{>v}}</p>" << "{{secret}}" << "{{secret}}";
    QTest::newRow("line break") << "<p>{{v}}</p>" << "第一行\n第二行" << "第一行\n第二行";
    QTest::newRow("quotes") << "<p title=\"{{v}}\">{{v}}</p>" << "\"引号\" '单引号'" << "\"引号\" '单引号'";
}

void TestReport::valuesPrintAsTyped()
{
    QFETCH(QString, source);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // The source is wrapped in html and body, and only the plain text of the rendered body is
    // compared.
    Report report = Report::fromSource(QStringLiteral("<html><body>") + source + QStringLiteral("</body></html>"));
    report.setVariable(QStringLiteral("v"), value);
    report.setVariable(QStringLiteral("secret"), QStringLiteral("泄露"));
    const auto document = report.render();
    QString text = document->body().toPlainText();
    // Any line separator in the plain text is turned into \n so the line-break row can be written
    // with \n.
    text.replace(QChar::LineSeparator, u'\n');
    QCOMPARE(text.trimmed(), expected);
}

void TestReport::missingTemplateIsReportedAndNothingWritten()
{
    // A report of an existing template succeeds first: the missing one must
    // not print with it.
    Report first(folder(), QStringLiteral("rmcgjh"));
    first.setVariable(QStringLiteral("ghsmc"), QStringLiteral("甲"));
    QVERIFY(first.render()->pageCount() > 0);

    Report missing(folder(), QStringLiteral("report\\RMxsth.mtf"));
    missing.setVariable(QStringLiteral("ghsmc"), QStringLiteral("乙"));
    const QString pdf = m_home->filePath(QStringLiteral("missing.pdf"));
    try {
        missing.writePdf(pdf);
        QFAIL("a missing template printed");
    } catch (const EngineError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("找不到报表模板文件：")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(QDir(reportDir()).filePath(QStringLiteral("RMxsth.html")))),
                 qPrintable(e.message()));
    }
    QVERIFY(!QFileInfo::exists(pdf));
    QVERIFY_THROWS_EXCEPTION(EngineError, missing.renderHtml());
}

void TestReport::brokenTemplateNamesItsFile()
{
    // The band {{#rows}} is never closed, so rendering must fail with a message naming rmfy.html
    // and a non-empty detail.
    writeFile(QDir(reportDir()).filePath(QStringLiteral("rmfy.html")), "<p>{{#rows}}没有结束</p>");
    Report report(folder(), QStringLiteral("rmfy"));
    try {
        report.render();
        QFAIL("a broken template rendered");
    } catch (const EngineError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("报表模板有错误：")), qPrintable(e.message()));
        QVERIFY(e.message().contains(QStringLiteral("rmfy.html")));
        QVERIFY(!e.detail().isEmpty());
    }
}

// An empty missing column means the source must render; otherwise rendering must fail with a
// message ending in 没有字段： and that name. A field inside a section that does not render is no
// error: bz is empty and czy is set, so the {{#bz}} and {{^czy}} parts are skipped.
void TestReport::fieldsTheRowsDoNotGiveAreErrors_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("missing"); // empty: renders
    QTest::newRow("field of the rows") << "{{#rows}}{{spmc}}{{/rows}}" << "";
    // Inside the band czy is found among the report variables, and {{#czy}} over a set variable
    // still reads the row's spmc.
    QTest::newRow("variable in the band") << "{{#rows}}{{czy}}{{#czy}}{{spmc}}{{/czy}}{{/rows}}" << "";
    QTest::newRow("row number") << "{{#rows}}{{_no}}{{/rows}}" << "";
    QTest::newRow("empty variable outside") << "{{bz}}{{#bz}}{{bz}}{{/bz}}" << "";
    QTest::newRow("sums of money and quantities") << "{{rows_sum.zje}}{{rows_sum.sl}}{{rows_sum_dx.zje}}" << "";
    QTest::newRow("field the rows lack, left out") << "{{#rows}}{{#bz}}{{je}}{{/bz}}{{^czy}}{{je}}{{/czy}}{{/rows}}"
                                                   << "";
    QTest::newRow("field the rows lack") << "{{#rows}}{{spmc}}{{je}}{{/rows}}" << "je";
    QTest::newRow("field the rows lack, nested") << "{{#rows}}{{#czy}}{{{je}}}{{/czy}}{{/rows}}" << "je";
    // Sums are only given for fields the rows hold: je is absent, spmc is text, and money words
    // are not given for sl.
    QTest::newRow("sum of a field the rows lack") << "{{rows_sum.je}}" << "rows_sum.je";
    QTest::newRow("sum of a text") << "{{rows_sum.spmc}}" << "rows_sum.spmc";
    QTest::newRow("money words of a quantity") << "{{rows_sum_dx.sl}}" << "rows_sum_dx.sl";
}

// A field a template's band reads that its rows do not give stops the
// report with the template error naming it: never an empty column.
void TestReport::fieldsTheRowsDoNotGiveAreErrors()
{
    QFETCH(QString, source);
    QFETCH(QString, missing);
    Report report = Report::fromSource(source);
    report.setVariable(QStringLiteral("czy"), QStringLiteral("admin"));
    report.setVariable(QStringLiteral("bz"), QString());
    ReportDataset rows = goodsLines(2);
    // spmc is marked as text so that rows_sum.spmc asks for the sum of a text field.
    rows.setFormat(QStringLiteral("spmc"), Format::Text);
    report.addDataset(rows);
    try {
        report.renderHtml();
        // Reached only when rendering succeeded, which must be a case that names no field.
        QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral(" went unnoticed")));
    } catch (const EngineError &e) {
        QVERIFY2(!missing.isEmpty(), e.what());
        QVERIFY2(e.message().startsWith(QStringLiteral("报表模板有错误：")), e.what());
        QVERIFY2(e.message().endsWith(QStringLiteral("没有字段：") + missing), e.what());
    }
}

// Each row writes a template under one spelling and opens it by another; lookup ignores the case
// of name and extension, and report\RMkcdb.mtf reaches rmkcdb.html.
void TestReport::templateFoundWithoutRegardToCase_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reference");
    QTest::newRow("upper-case file") << "RMkcdb.html" << "rmkcdb";
    QTest::newRow("system reference") << "rmkcdb.html" << "report\\RMkcdb.mtf";
    QTest::newRow("mixed") << "RmSpBs.HTML" << "RMspbs";
}

void TestReport::templateFoundWithoutRegardToCase()
{
    QFETCH(QString, fileName);
    QFETCH(QString, reference);
    writeFile(QDir(reportDir()).filePath(fileName), "<p>调拨 {{id}}</p>");
    Report report(folder(), reference);
    report.setVariable(QStringLiteral("id"), QStringLiteral("DB0001"));
    // templatePath() names the file as it is on disk, with its own case.
    QCOMPARE(QFileInfo(report.templatePath()).fileName(), fileName);
    QCOMPARE(report.render()->body().toPlainText().trimmed(), QStringLiteral("调拨 DB0001"));
}

void TestReport::longListRunsOverPagesWithNumbers()
{
    Report report(folder(), QStringLiteral("rmcgjh"));
    report.addDataset(goodsLines(150));
    const auto document = report.render();
    const int pages = document->pageCount();
    // 150 rows need at least three pages; every page has its own footer with number and count, its
    // own table head, and each row is printed once.
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

    const QString pdf = m_home->filePath(QStringLiteral("long.pdf"));
    QVERIFY(document->writePdf(pdf));
    const QString text = pdfText(pdf);
    QString compact = text;
    // Spaces and tabs are removed because the template writes 第 {{page}} 页 with spaces.
    compact.remove(QRegularExpression(QStringLiteral("[ \\t]")));
    for (int p = 1; p <= pages; ++p)
        QVERIFY2(compact.contains(QStringLiteral("第%1页/共%2页").arg(p).arg(pages)), qPrintable(text.right(400)));
    // The table head repeats on every page; every row is printed once.
    QCOMPARE(text.count(QStringLiteral("商品名称")), pages);
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("商品\\d+号"))), 150);
    // Pages in the extracted text are separated by form feeds; when the text does not end with
    // one, the last page adds one more, so the sum equals the page count.
    QCOMPARE(text.count(QChar(u'\f')) + (text.endsWith(u'\f') ? 0 : 1), pages);

    // A page range chosen in the print dialog prints those pages only.
    const QString printed = m_home->filePath(QStringLiteral("range.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    // Printing pages 2 to 2 gives one table head and page 2's footer, which still shows the full
    // page count.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    QVERIFY(document->print(printer));
    QString range = pdfText(printed);
    QCOMPARE(range.count(QStringLiteral("商品名称")), 1);
    range.remove(QRegularExpression(QStringLiteral("[ \\t]")));
    QVERIFY2(range.contains(QStringLiteral("第2页/共%1页").arg(pages)), qPrintable(range.right(200)));
    QVERIFY(!range.contains(QStringLiteral("第1页/")));
    // A range past the last page prints nothing.
    printer.setFromTo(pages + 1, pages + 2);
    // print() returns false when the range lies wholly past the last page.
    QVERIFY(!document->print(printer));
}

void TestReport::emptyReportPrintsNothing()
{
    writeFile(QDir(reportDir()).filePath(QStringLiteral("rmempty.html")),
              "<html><body><pagefooter>第 {{page}} 页</pagefooter>{{#rows}}<p>{{spmc}}</p>{{/rows}}</body></html>");
    Report report(folder(), QStringLiteral("rmempty"));
    ReportDataset none;
    none.addField(QStringLiteral("spmc"));
    report.addDataset(none);
    QCOMPARE(report.render()->pageCount(), 0);

    const QString pdf = m_home->filePath(QStringLiteral("empty.pdf"));
    QVERIFY(!report.writePdf(pdf));
    QVERIFY(!QFileInfo::exists(pdf));

    const QString printed = m_home->filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    QVERIFY(!report.print(printer));
    QVERIFY(!QFileInfo::exists(printed));

    // With one row the same template prints one page.
    ReportDataset one;
    one.addRow(QVariantMap{{QStringLiteral("spmc"), QStringLiteral("毛巾")}});
    // After a dataset with one row is added, given as a map without addField(), the same report
    // prints a page holding 毛巾.
    report.addDataset(one);
    QVERIFY(report.print(printer));
    QVERIFY(pdfText(printed).contains(QStringLiteral("毛巾")));
}

void TestReport::receiptPageIsAsLongAsItsContent()
{
    // page-size 80xauto fixes the width at 80 mm and lets the height follow the content, with
    // margins of 3; 3 rows and 90 rows both give a single page, the second more than five times as
    // tall.
    const QString source = QStringLiteral(
        "<html><head><meta name=\"page-size\" content=\"80xauto\"/><meta name=\"margins\" content=\"3\"/></head>"
        "<body>{{#rows}}<p>{{spmc}} {{zje}}</p>{{/rows}}</body></html>");
    Report short_ = Report::fromSource(source);
    short_.addDataset(goodsLines(3));
    Report long_ = Report::fromSource(source);
    long_.addDataset(goodsLines(90));
    const auto a = short_.render();
    const auto b = long_.render();
    QCOMPARE(a->pageCount(), 1);
    QCOMPARE(b->pageCount(), 1);
    const QSizeF mmA = a->pageLayout().fullRect(QPageLayout::Millimeter).size();
    const QSizeF mmB = b->pageLayout().fullRect(QPageLayout::Millimeter).size();
    QCOMPARE(qRound(mmA.width()), 80);
    QVERIFY(mmB.height() > mmA.height() * 5);
    const QString pdf = m_home->filePath(QStringLiteral("receipt.pdf"));
    QVERIFY(b->writePdf(pdf));
    QVERIFY(pdfText(pdf).contains(QStringLiteral("商品90号")));
}

void TestReport::datasetFromQueryFormatsMoneyAndQuantities()
{
    // An Empty TestDb has no tables; ddl() turns @ID and @MONEY into the backend's column types.
    test::TestDb testDb(test::TestDb::Empty);
    Database &db = testDb.db();
    db.exec(db.ddl(QStringLiteral("CREATE TABLE lines (id @ID, spmc VARCHAR(50), sl @MONEY NOT NULL DEFAULT 0, "
                                  "dj @MONEY NOT NULL DEFAULT 0, zje @MONEY NOT NULL DEFAULT 0)")));
    db.exec(QStringLiteral("INSERT INTO lines (spmc, sl, dj, zje) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("大米"), Money::of("2.5"), Money::of("3.1"), Money::of("7.75")});
    db.exec(QStringLiteral("INSERT INTO lines (spmc, sl, dj, zje) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("面粉"), Money::of("1"), Money::of("0.333"), Money::of("0.333")});
    QSqlQuery query = db.exec(QStringLiteral("SELECT spmc, sl, dj, zje FROM lines ORDER BY id"));
    // sl, dj and zje share one column type, yet sl prints as a quantity with its own decimals
    // (2.5) while dj prints as money with two (3.1 gives 3.10, 0.333 gives 0.33).
    const ReportDataset rows = ReportDataset::fromQuery(QStringLiteral("rows"), query);
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(rows.text(0, QStringLiteral("sl")), QStringLiteral("2.5"));
    QCOMPARE(rows.text(0, QStringLiteral("dj")), QStringLiteral("3.10"));
    QCOMPARE(rows.text(1, QStringLiteral("dj")), QStringLiteral("0.33"));
    // sum() adds the stored values, 7.75 + 0.333 = 8.083; only the printed sum is rounded, to
    // 8.08.
    QCOMPARE(rows.sum(QStringLiteral("zje")), Money::of("8.083"));

    // rows_count gives the number of rows, 2, and rows_sum.sl gives 2.5 + 1 = 3.5.
    Report report = Report::fromSource(QStringLiteral("<p>{{#rows}}{{spmc}}={{sl}}×{{dj}};{{/rows}}"
                                                      " 共{{rows_count}}行 数量{{rows_sum.sl}} 金额{{rows_sum.zje}}</p>"));
    report.addDataset(rows);
    QCOMPARE(report.render()->body().toPlainText().trimmed(),
             QStringLiteral("大米=2.5×3.10;面粉=1×0.33; 共2行 数量3.5 金额8.08"));
}

void TestReport::workbookKeepsTextAndNumbers()
{
    SheetTable table;
    table.title = QStringLiteral("商品信息");
    table.notes = {QStringLiteral("打印日期：2024-01-15")};
    // The title names the sheet in workbook.xml; text cells are shared strings with their XML
    // escaped, so 0001 keeps its zeros and =SUM(A1) is stored as text with no <f> formula, while
    // the money text ￥1,234.50 is stored as the number 1234.5.
    table.columns = {{QStringLiteral("商品编号"), Format::Text},
                     {QStringLiteral("商品名称"), Format::Auto},
                     {QStringLiteral("数量"), Format::Quantity},
                     {QStringLiteral("预设进价"), Format::Money}};
    table.rows = {{QStringLiteral("0001"), QStringLiteral("毛巾 & <浴巾>"), QVariant::fromValue(Money::of("2.5")),
                   QStringLiteral("￥1,234.50")},
                  {QStringLiteral("0002"), QStringLiteral("=SUM(A1)"), 3, QVariant::fromValue(Money::of("0.1"))}};
    table.totals = {QStringLiteral("合计"), QVariant(), QVariant::fromValue(Money::of("5.5")), QVariant()};
    const QString path = m_home->filePath(QStringLiteral("goods.xlsx"));
    writeXlsx(path, table);

    const QString strings = zipMember(path, QStringLiteral("xl/sharedStrings.xml"));
    const QString sheet = zipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY2(strings.contains(QStringLiteral("<t>0001</t>")), qPrintable(strings));
    QVERIFY(strings.contains(QStringLiteral("毛巾 &amp; &lt;浴巾&gt;")));
    QVERIFY(strings.contains(QStringLiteral("=SUM(A1)"))); // text, never a formula
    QVERIFY(!sheet.contains(QStringLiteral("<f>")));
    QVERIFY2(sheet.contains(QStringLiteral("<v>1234.5</v>")), qPrintable(sheet));
    QVERIFY(sheet.contains(QStringLiteral("<v>2.5</v>")));
    QVERIFY(sheet.contains(QStringLiteral("<v>5.5</v>")));
    QCOMPARE(zipMember(path, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"商品信息\"")), true);
}

// A prepared report written to a workbook: money stays money, a quantity
// keeps its own decimals, a number without a decimal point stays text.
void TestReport::documentWorkbookShowsFiguresAsPrinted()
{
    // Cells of a rendered table are judged by their text: 460.20 and 1,234.50, with two decimals,
    // get the money format #,##0.00 and are stored as 460.2 and 1234.5, 12.5 and -0.125 get no
    // number format, and 0001 stays text.
    Report report = Report::fromSource(QStringLiteral("<table><tr><td>12.5</td><td>460.20</td><td>1,234.50</td>"
                                                      "<td>0001</td><td>-0.125</td></tr></table>"));
    const QString path = m_home->filePath(QStringLiteral("slip.xlsx"));
    writeDocumentXlsx(path, *report.render());
    QCOMPARE(lcjxc::test::sheetFormats(path, 1).value(0),
             (QStringList{"", "#,##0.00", "#,##0.00", "", ""}));
    QCOMPARE(lcjxc::test::sheetTexts(path, 1).value(0), (QStringList{"12.5", "460.2", "1234.5", "0001", "-0.125"}));

    // A list: its page header once at the top and its footer once at the
    // end, without the page numbers; the rows' quantities and amounts, whole
    // ones too, and their sums are numbers in their formats; goods numbers,
    // phone numbers and a sum among words stay text.
    Report list = Report::fromSource(QStringLiteral(
        "<html><body>"
        "<pageheader><table><tr><td>查询日期：{{rq1}}</td><td>第 {{page}} 页</td></tr></table></pageheader>"
        "<pagefooter><table><tr><td>打印日期：{{printdate}}</td><td>第 {{page}} 页 / 共 {{pages}} 页</td></tr>"
        "</table></pagefooter>"
        "<p>库存清单</p>"
        "<table><thead><tr><th>商品编号</th><th>数量</th><th>金额</th></tr></thead>"
        "{{#rows}}<tr><td>{{spid}}</td><td>{{sl}}</td><td>{{zje}}</td></tr>{{/rows}}"
        "<tr><td>合计</td><td><b>{{rows_sum.sl}}</b></td><td>{{rows_sum.zje}}</td></tr></table>"
        "<p>金额合计：{{rows_sum.zje}}元</p></body></html>"));
    list.setVariable(QStringLiteral("rq1"), QStringLiteral("2005-03-01"));
    list.setVariable(QStringLiteral("printdate"), QStringLiteral("2005-03-05"));
    ReportDataset rows;
    // spid is marked as text so the goods number 0001 and the phone number 13800138000 stay text
    // in the workbook.
    rows.addField(QStringLiteral("spid"), Format::Text);
    rows.addField(QStringLiteral("sl"));
    rows.addField(QStringLiteral("zje"));
    rows.addRow(QVariantList{QStringLiteral("0001"), QVariant::fromValue(Money(8)), QVariant::fromValue(Money(40))});
    rows.addRow(QVariantList{QStringLiteral("13800138000"), 12.5, QVariant::fromValue(Money::of("460.2"))});
    list.addDataset(rows);
    const auto document = list.render();
    // The print shows the figures as before, the marks nowhere.
    const QString shown = document->body().toPlainText();
    // The printed text keeps money at two decimals: 40.00, and the sum 40 + 460.2 = 500.20 beside
    // the quantities 8 + 12.5 = 20.5.
    QVERIFY2(shown.contains(QStringLiteral("0001\n8\n40.00")) && shown.contains(QStringLiteral("合计\n20.5\n500.20")),
             qPrintable(shown));
    const QString listPath = m_home->filePath(QStringLiteral("list.xlsx"));
    writeDocumentXlsx(listPath, *document);
    // One sheet row per printed line: the header line without its page cell, the table rows and
    // their sums, the closing sentence as text, and the footer line without its page numbers.
    QCOMPARE(lcjxc::test::sheetTexts(listPath, 1),
             (QList<QStringList>{{"查询日期：2005-03-01"},
                                 {"库存清单"},
                                 {"商品编号", "数量", "金额"},
                                 {"0001", "8", "40"},
                                 {"13800138000", "12.5", "460.2"},
                                 {"合计", "20.5", "500.2"},
                                 {"金额合计：500.20元"},
                                 {"打印日期：2005-03-05"}}));
    // Only the amount column takes the money format; quantities carry none, nor do the text lines.
    const QStringList figures{"", "", "#,##0.00"};
    QCOMPARE(lcjxc::test::sheetFormats(listPath, 1),
             (QList<QStringList>{{""}, {""}, {"", "", ""}, figures, figures, figures, {""}, {""}}));
    // The fourth row's second cell is the whole quantity 8 stored as a number; the fifth row's
    // first cell is the phone number stored as text.
    QCOMPARE(lcjxc::test::sheetCells(listPath, 1).value(3).value(1), (lcjxc::test::XlsxCell{"8", true}));
    QCOMPARE(lcjxc::test::sheetCells(listPath, 1).value(4).value(0), (lcjxc::test::XlsxCell{"13800138000", false}));
}

void TestReport::workbookInMissingFolderFails()
{
    SheetTable table;
    table.columns = {{QStringLiteral("名称")}};
    table.rows = {{QStringLiteral("甲")}};
    const QString path = m_home->filePath(QStringLiteral("no/such/folder/x.xlsx"));
    // Writing into a folder that does not exist throws EngineError and creates nothing; a later
    // write into an existing folder succeeds and leaves no .lcjxc-export-* file behind.
    QVERIFY_THROWS_EXCEPTION(EngineError, writeXlsx(path, table));
    QVERIFY(!QFileInfo::exists(path));
    // No half-written file is left beside a target that exists.
    const QString existing = m_home->filePath(QStringLiteral("keep.xlsx"));
    writeXlsx(existing, table);
    const qint64 size = QFileInfo(existing).size();
    QVERIFY(size > 0);
    QCOMPARE(QDir(m_home->path()).entryList({QStringLiteral(".lcjxc-export-*")}, QDir::Files | QDir::Hidden).size(), 0);
}

void TestReport::workbookOfSeveralSheetsKeepsAnExistingFile()
{
    SheetTable goods;
    goods.sheetName = QStringLiteral("1");
    goods.columns = {{QStringLiteral("id"), Format::Text}, {QStringLiteral("sl"), Format::Quantity}};
    goods.rows = {{QStringLiteral("0012"), 2.5}};
    SheetTable branch;
    branch.sheetName = QStringLiteral("2");
    branch.columns = {{QStringLiteral("did"), Format::Text}};
    branch.rows = {{QStringLiteral("01")}};
    const QString path = m_home->filePath(QStringLiteral("two.xlsx"));
    // Each SheetTable becomes one sheet named by its sheetName, in the order given; with no title
    // a sheet starts with its header row, so the goods sheet has two rows.
    writeXlsx(path, {goods, branch}, ExistingFile::Keep);
    QCOMPARE(test::sheetNames(path), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // A header row and no title line; the goods id stays text, the quantity a number.
    const QList<QList<test::XlsxCell>> first = test::sheetCells(path, 1);
    QCOMPARE(first.size(), 2);
    QCOMPARE(first[1], (QList<test::XlsxCell>{{QStringLiteral("0012"), false}, {QStringLiteral("2.5"), true}}));
    QCOMPARE(test::sheetTexts(path, 2), (QList<QStringList>{{QStringLiteral("did")}, {QStringLiteral("01")}}));

    // Keep: a second workbook of that name fails and leaves the first as it was.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes read before the failed write show that ExistingFile::Keep leaves the file
    // untouched, and no .lcjxc-export-* file is left behind either.
    const QByteArray before = file.readAll();
    file.close();
    QVERIFY_THROWS_EXCEPTION(EngineError, writeXlsx(path, {branch}, ExistingFile::Keep));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(m_home->path()).entryList({QStringLiteral(".lcjxc-export-*")}, QDir::Files | QDir::Hidden).size(), 0);
    // Replace (the one-sheet call) writes over it.
    writeXlsx(path, branch);
    QCOMPARE(test::sheetNames(path), QStringList{QStringLiteral("2")});
}

// Laying out text needs fonts, which need a GUI application (no widgets).
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestReport test;
    // qExec runs init() and cleanup() around each test function of the object and returns the
    // number of failures.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report.moc"
