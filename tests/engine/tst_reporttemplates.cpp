// Every shipped document template renders with made-up data: no template
// error, at least one page, its fields filled, its page numbers on every
// page. Each is written as PDF and as a PNG of its first page to the test's
// folder (LCJXC_REPORT_OUT keeps them).

#include "engine/db/programfolder.h"
#include "engine/errors.h"
#include "engine/report/report.h"
#include "engine/report/reportcatalog.h"
#include "pdftext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::report;

class TestReportTemplates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void catalogIsComplete();
    void rendersWithSampleData_data();
    void rendersWithSampleData();
    void fieldsAreThoseTheWindowsPass_data();
    void fieldsAreThoseTheWindowsPass();
    void salesPrintTheDiscountedAmount_data();
    void salesPrintTheDiscountedAmount();
    void goodsNumberStandsOnOneLine_data();
    void goodsNumberStandsOnOneLine();
    void everyTemplateHasOneBody();
    void pageNumberOnEveryPage_data();
    void pageNumberOnEveryPage();
    void pageNumberInTheBody();

private:
    QTemporaryDir m_home;
    QString m_out;
};

namespace {

// The base names of the shipped templates ("rmcgjh").
QStringList shippedTemplates()
{
    QStringList names;
    const QDir dir(ProgramFolder::shippedTemplatesDir());
    for (const QFileInfo &file : dir.entryInfoList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
        names << file.completeBaseName();
    return names;
}

QString shippedSource(const QString &name)
{
    QFile file(ProgramFolder::findCaseInsensitive(ProgramFolder::shippedTemplatesDir(), Report::fileNameFor(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The pages of a PDF as pdftotext reads them, without white space.
QStringList pdfPages(const QString &path)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList pages = lcjxc::test::pdfText(path).split(u'\f');
    // Each page ends with a form feed.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString &page : pages)
        page.remove(space);
    return pages;
}

// What a page must not show: a page-number caption without its number.
const QRegularExpression &captionWithoutNumber()
{
    static const QRegularExpression caption(QStringLiteral("第页|共页"));
    return caption;
}

} // namespace

void TestReportTemplates::initTestCase()
{
    QVERIFY(m_home.isValid());
    ProgramFolder(m_home.path()).prepare();
    m_out = qEnvironmentVariable("LCJXC_REPORT_OUT");
    if (m_out.isEmpty())
        m_out = m_home.filePath(QStringLiteral("out"));
    QDir().mkpath(m_out);
}

void TestReportTemplates::catalogIsComplete()
{
    const QList<TemplateInfo> &all = documentTemplates();
    QCOMPARE(all.size(), 17);
    QSet<int> tags;
    for (const TemplateInfo &info : all) {
        tags.insert(info.tag);
        QVERIFY2(!ProgramFolder::findCaseInsensitive(ProgramFolder::shippedTemplatesDir(),
                                                     Report::fileNameFor(info.baseName))
                      .isEmpty(),
                 qPrintable(info.baseName + QStringLiteral(" is not shipped")));
    }
    QCOMPARE(tags.size(), 17);
    // Every shipped template is listed with the fields its windows pass, so
    // that the designer offers them and the tests below fill them.
    for (const QString &name : shippedTemplates())
        QVERIFY2(findTemplate(name), qPrintable(name + QStringLiteral(" is not in the catalogue")));
    QVERIFY(findDocumentTemplate(QStringLiteral("report\\RMkcdb.mtf")));
    QCOMPARE(findDocumentTemplate(QStringLiteral("RMcgjh"))->tag, 1);
}

void TestReportTemplates::rendersWithSampleData_data()
{
    QTest::addColumn<QString>("name");
    for (const TemplateInfo &info : documentTemplates())
        QTest::newRow(qPrintable(info.baseName)) << info.baseName;
    // The report windows' own list templates too.
    for (const TemplateInfo &info : windowTemplates())
        QTest::newRow(qPrintable(info.baseName)) << info.baseName;
}

void TestReportTemplates::rendersWithSampleData()
{
    QFETCH(QString, name);
    const TemplateInfo *info = findTemplate(name);
    QVERIFY(info);
    Report report(ProgramFolder(m_home.path()), name);
    fillSampleData(report, *info, 20);

    QString html;
    std::unique_ptr<ReportDocument> document;
    try {
        html = report.renderHtml();
        document = report.render();
    } catch (const lcjxc::EngineError &e) {
        QFAIL(e.what());
    }
    // Every variable and line field the window passes reaches the page: no
    // "{{" left over, and the document's own caption is on it.
    QVERIFY2(!html.contains(QStringLiteral("{{")), qPrintable(name));
    QVERIFY(document->pageCount() >= 1);
    const QString text = document->body().toPlainText();
    QVERIFY2(text.contains(report.variable(QStringLiteral("id"))) || info->tag == 14 || info->tag == 15
                 || info->tag == 17,
             qPrintable(name + QStringLiteral(": number missing")));
    // Lines of goods show the sample goods' names.
    bool goodsLines = false;
    for (const DatasetInfo &set : info->datasets) {
        for (const FieldInfo &f : set.fields)
            goodsLines = goodsLines || f.name == QLatin1String("spmc");
    }
    if (goodsLines)
        QVERIFY2(text.contains(QStringLiteral("复印纸")), qPrintable(name + QStringLiteral(": lines missing")));

    const QString pdf = QDir(m_out).filePath(name + QStringLiteral(".pdf"));
    QVERIFY(document->writePdf(pdf));
    QVERIFY(QFileInfo(pdf).size() > 1000);
    const QImage page = document->pageImage(0, 96);
    QVERIFY(!page.isNull());
    QVERIFY(page.save(QDir(m_out).filePath(name + QStringLiteral(".png"))));
}

void TestReportTemplates::fieldsAreThoseTheWindowsPass_data()
{
    rendersWithSampleData_data();
}

// Every field a shipped template prints is one its windows pass (a variable,
// a line field inside the band, a sum of a line field) or one every report
// has. A misspelt field would print nothing and no error would show it.
void TestReportTemplates::fieldsAreThoseTheWindowsPass()
{
    QFETCH(QString, name);
    const TemplateInfo *info = findTemplate(name);
    QVERIFY(info);
    QFile file(ProgramFolder::findCaseInsensitive(ProgramFolder::shippedTemplatesDir(), Report::fileNameFor(name)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(file.readAll());

    QSet<QString> variables;
    for (const FieldInfo &f : info->variables)
        variables.insert(f.name);
    for (const FieldInfo &f : commonFields())
        variables.insert(f.name);
    // The company heading shows where a window passes the company name.
    variables.insert(QStringLiteral("dwmc"));
    QHash<QString, QSet<QString>> lineFields;
    for (const DatasetInfo &set : info->datasets) {
        QSet<QString> fields{QStringLiteral("_no")};
        for (const FieldInfo &f : set.fields)
            fields.insert(f.name);
        lineFields.insert(set.name, fields);
        variables.insert(set.name + QStringLiteral("_count"));
        for (const FieldInfo &f : set.fields) {
            variables.insert(set.name + QStringLiteral("_sum.") + f.name);
            variables.insert(set.name + QStringLiteral("_sum_dx.") + f.name);
        }
    }

    static const QRegularExpression tag(QStringLiteral("\\{\\{\\s*([#^/]?)\\s*([^}\\s]+)\\s*\\}\\}"));
    QStringList open; // the bands the tag stands in
    auto it = tag.globalMatch(source);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString kind = m.captured(1);
        const QString field = m.captured(2);
        if (kind == u'/') {
            QVERIFY2(!open.isEmpty() && open.last() == field, qPrintable(name + u' ' + field));
            open.removeLast();
            continue;
        }
        bool known = variables.contains(field) || lineFields.contains(field);
        for (const QString &band : std::as_const(open))
            known = known || lineFields.value(band).contains(field);
        QVERIFY2(known, qPrintable(name + QStringLiteral(": unknown field ") + field));
        if (!kind.isEmpty())
            open.append(field);
    }
    QVERIFY2(open.isEmpty(), qPrintable(name + QStringLiteral(": band left open")));
}

void TestReportTemplates::salesPrintTheDiscountedAmount_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("sale") << QStringLiteral("rmlsxs");
    QTest::newRow("customer return") << QStringLiteral("rmxsth");
    QTest::newRow("wholesale") << QStringLiteral("rmpfxs");
}

// A discounted sales line prints its rate and the amount after discount, and
// the total in words is what the customer pays, not the list amount.
void TestReportTemplates::salesPrintTheDiscountedAmount()
{
    QFETCH(QString, name);
    Report report(ProgramFolder(m_home.path()), name);
    report.setVariable(QStringLiteral("yfje"), Money(90));
    ReportDataset rows;
    for (const QString &field : {QStringLiteral("spmc"), QStringLiteral("dj"), QStringLiteral("sl"),
                                 QStringLiteral("zje"), QStringLiteral("dzl"), QStringLiteral("zhje"),
                                 QStringLiteral("spid"), QStringLiteral("ggxh"), QStringLiteral("ys"),
                                 QStringLiteral("dw")})
        rows.addField(field);
    rows.addRow(QVariantList{QStringLiteral("毛巾"), QVariant::fromValue(Money(10)), QVariant::fromValue(Money(10)),
                             QVariant::fromValue(Money(100)), 0.9, QVariant::fromValue(Money(90))});
    report.addDataset(rows);
    const QString text = report.render()->body().toPlainText();
    QVERIFY2(text.contains(QStringLiteral("0.9")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("90.00")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("玖拾元整")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("壹佰元整")), qPrintable(text));
}

void TestReportTemplates::goodsNumberStandsOnOneLine_data()
{
    QTest::addColumn<QString>("name");
    for (const TemplateInfo &info : documentTemplates()) {
        for (const DatasetInfo &set : info.datasets) {
            if (std::any_of(set.fields.cbegin(), set.fields.cend(),
                            [](const FieldInfo &f) { return f.name == QLatin1String("spid"); }))
                QTest::newRow(qPrintable(info.baseName)) << info.baseName;
        }
    }
}

// Goods numbered by their 13-digit barcodes: every document that prints the
// goods number prints each one whole on one line of the page.
void TestReportTemplates::goodsNumberStandsOnOneLine()
{
    QFETCH(QString, name);
    const TemplateInfo *info = findTemplate(name);
    QVERIFY(info);
    Report sample(ProgramFolder(m_home.path()), name);
    fillSampleData(sample, *info, 6);
    Report report(ProgramFolder(m_home.path()), name);
    for (auto it = sample.variables().cbegin(); it != sample.variables().cend(); ++it)
        report.setVariable(it.key(), it.value());
    QStringList numbers;
    for (const ReportDataset &set : sample.datasets()) {
        ReportDataset barcoded(set.name());
        for (const QString &field : set.fields())
            barcoded.addField(field, set.format(field));
        for (int r = 0; r < set.rowCount(); ++r) {
            QVariantList values;
            for (const QString &field : set.fields()) {
                if (field == QLatin1String("spid")) {
                    numbers << QStringLiteral("690123456789") + QString::number(r);
                    values << numbers.last();
                } else {
                    values << set.value(r, field);
                }
            }
            barcoded.addRow(values);
        }
        report.addDataset(barcoded);
    }
    QVERIFY(!numbers.isEmpty());

    const QString pdf = QDir(m_out).filePath(name + QStringLiteral("-barcodes.pdf"));
    QVERIFY(report.render()->writePdf(pdf));
    const QString text = lcjxc::test::pdfText(pdf);
    for (const QString &number : std::as_const(numbers))
        QVERIFY2(text.contains(number), qPrintable(name + QStringLiteral(": ") + number + u'\n' + text));
}

// A template is one HTML page: one <body>, closed once.
void TestReportTemplates::everyTemplateHasOneBody()
{
    static const QRegularExpression open(QStringLiteral("<body\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression close(QStringLiteral("</body\\s*>"), QRegularExpression::CaseInsensitiveOption);
    const QStringList names = shippedTemplates();
    QVERIFY(names.size() >= 50);
    for (const QString &name : names) {
        const QString source = shippedSource(name);
        QVERIFY2(source.count(open) == 1 && source.count(close) == 1, qPrintable(name));
    }
}

void TestReportTemplates::pageNumberOnEveryPage_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : shippedTemplates()) {
        if (shippedSource(name).contains(QStringLiteral("{{page}}")))
            QTest::newRow(qPrintable(name)) << name;
    }
}

// Every shipped template that prints a page number prints the right one on
// every page, in its own form ("第 2 页 / 共 3 页", "第2页"): filled with
// enough lines for two pages or more (one page where it has no lines).
void TestReportTemplates::pageNumberOnEveryPage()
{
    QFETCH(QString, name);
    const TemplateInfo *info = findTemplate(name);
    QVERIFY(info);
    static const QRegularExpression form(
        QStringLiteral("第\\s*\\{\\{page\\}\\}\\s*页(?:\\s*/\\s*共\\s*\\{\\{pages\\}\\}\\s*页)?"));
    const auto formMatch = form.match(shippedSource(name));
    QVERIFY2(formMatch.hasMatch(), qPrintable(name));
    QString pageForm = formMatch.captured(0);
    pageForm.remove(QRegularExpression(QStringLiteral("\\s+")));

    std::unique_ptr<ReportDocument> document;
    for (int rows = 40;; rows *= 2) {
        Report report(ProgramFolder(m_home.path()), name);
        fillSampleData(report, *info, rows);
        try {
            document = report.render();
        } catch (const lcjxc::EngineError &e) {
            QFAIL(e.what());
        }
        if (info->datasets.isEmpty() || document->pageCount() >= 2 || rows >= 640)
            break;
    }
    if (info->datasets.isEmpty())
        QCOMPARE(document->pageCount(), 1);
    else
        QVERIFY2(document->pageCount() >= 2, qPrintable(name));

    const QString pdf = QDir(m_out).filePath(name + QStringLiteral("-pages.pdf"));
    QVERIFY(document->writePdf(pdf));
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), document->pageCount());
    static const QRegularExpression pageNumber(QStringLiteral("第(\\d+)页"));
    for (int n = 1; n <= pages.size(); ++n) {
        const QString &text = pages.at(n - 1);
        QString expected = pageForm;
        expected.replace(QStringLiteral("{{page}}"), QString::number(n));
        expected.replace(QStringLiteral("{{pages}}"), QString::number(pages.size()));
        QVERIFY2(text.contains(expected), qPrintable(QStringLiteral("%1 page %2: no %3 in\n%4").arg(name).arg(n).arg(expected, text)));
        QVERIFY2(!text.contains(captionWithoutNumber()), qPrintable(QStringLiteral("%1 page %2: %3").arg(name).arg(n).arg(text)));
        for (auto it = pageNumber.globalMatch(text); it.hasNext();)
            QCOMPARE(it.next().captured(1).toInt(), n);
    }
}

// A page number in the body (an installed copy of an old template, or one a
// user designed) prints the number of the page it stands on, and the page
// count, not an empty caption; a new page layout numbers it again.
void TestReportTemplates::pageNumberInTheBody()
{
    Report report = Report::fromSource(QStringLiteral(
        "<html><head><meta name=\"page-size\" content=\"A5\"/></head><body>"
        "<p>第{{page}}页，共{{pages}}页</p>{{#rows}}<p>{{spmc}}</p>{{/rows}}<p align=\"right\">第{{page}}页</p>"
        "</body></html>"));
    std::unique_ptr<ReportDocument> document;
    // Lines up to the first count that needs a second page.
    for (int count = 10; count < 200; count += 5) {
        ReportDataset rows;
        rows.addField(QStringLiteral("spmc"));
        for (int i = 0; i < count; ++i)
            rows.addRow(QVariantList{QStringLiteral("商品%1").arg(i + 1)});
        report.addDataset(rows);
        document = report.render();
        if (document->pageCount() >= 2)
            break;
    }
    QCOMPARE(document->pageCount(), 2);

    QTemporaryDir out;
    const QString twoPages = out.filePath(QStringLiteral("two.pdf"));
    QVERIFY(document->writePdf(twoPages));
    QStringList pages = pdfPages(twoPages);
    QCOMPARE(pages.size(), 2);
    QVERIFY2(pages.at(0).startsWith(QStringLiteral("第1页，共2页")), qPrintable(pages.at(0)));
    QVERIFY2(pages.at(1).endsWith(QStringLiteral("第2页")), qPrintable(pages.at(1)));
    for (const QString &page : std::as_const(pages))
        QVERIFY2(!page.contains(captionWithoutNumber()), qPrintable(page));

    // On a page long enough for everything, both are page 1 of 1.
    document->setPageLayout(QPageLayout(QPageSize(QSizeF(148, 1000), QPageSize::Millimeter, QString(),
                                                  QPageSize::ExactMatch),
                                        QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QCOMPARE(document->pageCount(), 1);
    const QString onePage = out.filePath(QStringLiteral("one.pdf"));
    QVERIFY(document->writePdf(onePage));
    pages = pdfPages(onePage);
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages.at(0).startsWith(QStringLiteral("第1页，共1页")), qPrintable(pages.at(0)));
    QVERIFY2(pages.at(0).endsWith(QStringLiteral("第1页")), qPrintable(pages.at(0)));
}

// Laying out text needs fonts, which need a GUI application (no widgets).
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestReportTemplates test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reporttemplates.moc"
