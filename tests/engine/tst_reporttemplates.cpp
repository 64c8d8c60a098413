// Every shipped document template renders with made-up data: no template
// error, at least one page, its fields filled. Each is written as PDF and as
// a PNG of its first page to the test's folder (LCJXC_REPORT_OUT keeps them).

#include "engine/db/programfolder.h"
#include "engine/errors.h"
#include "engine/report/report.h"
#include "engine/report/reportcatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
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

private:
    QTemporaryDir m_home;
    QString m_out;
};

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
    QVERIFY(findDocumentTemplate(QStringLiteral("report\\RMkcdb.mtf")));
    QCOMPARE(findDocumentTemplate(QStringLiteral("RMcgjh"))->tag, 1);
}

void TestReportTemplates::rendersWithSampleData_data()
{
    QTest::addColumn<QString>("name");
    for (const TemplateInfo &info : documentTemplates())
        QTest::newRow(qPrintable(info.baseName)) << info.baseName;
}

void TestReportTemplates::rendersWithSampleData()
{
    QFETCH(QString, name);
    const TemplateInfo *info = findDocumentTemplate(name);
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
    if (!info->datasets.isEmpty())
        QVERIFY2(text.contains(QStringLiteral("复印纸")), qPrintable(name + QStringLiteral(": lines missing")));

    const QString pdf = QDir(m_out).filePath(name + QStringLiteral(".pdf"));
    QVERIFY(document->writePdf(pdf));
    QVERIFY(QFileInfo(pdf).size() > 1000);
    const QImage page = document->pageImage(0, 96);
    QVERIFY(!page.isNull());
    QVERIFY(page.save(QDir(m_out).filePath(name + QStringLiteral(".png"))));
}

// Laying out text needs fonts, which need a GUI application (no widgets).
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestReportTemplates test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reporttemplates.moc"
