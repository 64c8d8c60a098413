// Report files: a prepared report saved and read back as it was laid out,
// and files that are not whole report files refused without anything shown.

#include "engine/errors.h"
#include "engine/report/report.h"
#include "engine/report/reportfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

using namespace lcjxc;
using namespace lcjxc::report;

namespace {

// A list over several pages with a page footer carrying the page numbers.
QString listSource(const QString &pageMeta)
{
    // The page meta goes into the head so a data row can set paper, orientation and margins. The
    // {{page}}/{{pages}} footer makes each page's content depend on the page count.
    return QStringLiteral("<html><head>") + pageMeta
           + QStringLiteral("<style>td { padding: 2px; }</style></head><body>"
                            "<pagefooter><p>第 {{page}} 页 / 共 {{pages}} 页</p></pagefooter>"
                            "<h2>{{title}}</h2><table border=\"1\" cellspacing=\"0\">"
                            "<thead><tr><th>商品名称</th><th>数量</th></tr></thead>"
                            "{{#rows}}<tr><td>{{spmc}}</td><td>{{sl}}</td></tr>{{/rows}}</table></body></html>");
}

// Row names hold <, > and &, so text that lost or mangled markup characters on a round trip would
// no longer match. The quantity is a Money of the row number.
std::unique_ptr<ReportDocument> renderList(const QString &pageMeta, int rows)
{
    Report report = Report::fromSource(listSource(pageMeta));
    report.setVariable(QStringLiteral("title"), QStringLiteral("商品销售汇总表"));
    ReportDataset lines;
    lines.addField(QStringLiteral("spmc"));
    lines.addField(QStringLiteral("sl"));
    for (int i = 1; i <= rows; ++i)
        lines.addRow(QVariantList{QStringLiteral("商品<%1>号 & 毛巾").arg(i), QVariant::fromValue(Money(i))});
    report.addDataset(lines);
    return report.render();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // On failure QVERIFY and QCOMPARE record it in the running test and return from this void
    // helper.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields empty bytes rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds a solid red PNG of the given size, encoded in memory so it can be written to disk or
// embedded as a data: URL.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// init gives each test a fresh temporary directory and cleanup removes it, so files written by one
// test never reach another.
class TestReportFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void savedReportComesBackAsItWasLaidOut_data();
    void savedReportComesBackAsItWasLaidOut();
    void foreignOrDamagedFileIsRefused_data();
    void foreignOrDamagedFileIsRefused();
    void imagesOutsideTheFileAreNeverLoaded();
    void oversizedOrMissingFileIsRefused();
    void failedSaveIsReported();

private:
    // Builds a path inside the current test's temporary directory; it is only usable between init
    // and cleanup.
    QString path(const char *name) const { return m_dir->filePath(QString::fromUtf8(name)); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestReportFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestReportFile::cleanup() { m_dir.reset(); }

void TestReportFile::savedReportComesBackAsItWasLaidOut_data()
{
    QTest::addColumn<QString>("pageMeta");
    QTest::addColumn<int>("rows");
    // A page setup chosen in the preview after rendering (empty: none).
    QTest::addColumn<QString>("chosenPaper");

    // 120 rows on the default paper spread over several pages, exercising the page count and
    // footer numbers.
    QTest::newRow("A4 over several pages") << QString() << 120 << QString();
    QTest::newRow("landscape with its own margins")
        << QStringLiteral("<meta name=\"orientation\" content=\"landscape\"/><meta name=\"margins\" content=\"20,7,5,30\"/>")
        << 60 << QString();
    // 80xauto asks for a page as tall as its content, which the round trip must keep through
    // autoHeight.
    QTest::newRow("receipt as long as its content")
        << QStringLiteral("<meta name=\"page-size\" content=\"80xauto\"/><meta name=\"margins\" content=\"3\"/>") << 40
        << QString();
    // The text only flags that a layout is set after rendering; the layout applied is A5 landscape
    // with margins 8, 9, 10 and 11 mm.
    QTest::newRow("paper changed in the page setup") << QString() << 120 << QStringLiteral("A5 landscape");
}

void TestReportFile::savedReportComesBackAsItWasLaidOut()
{
    QFETCH(QString, pageMeta);
    QFETCH(int, rows);
    QFETCH(QString, chosenPaper);

    const auto original = renderList(pageMeta, rows);
    // Setting the layout after render checks that the file keeps the layout last chosen rather
    // than the one in the source.
    if (!chosenPaper.isEmpty())
        original->setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                                            QMarginsF(8, 9, 10, 11), QPageLayout::Millimeter));
    QVERIFY(original->pageCount() >= 1);

    const QString file = path("汇总表.lcr");
    ReportFile::save(file, *original, QStringLiteral("商品销售汇总表"));
    // Load reads back the same path, returning the title given to save alongside a new document.
    const ReportFile loaded = ReportFile::load(file);

    QCOMPARE(loaded.title, QStringLiteral("商品销售汇总表"));
    QVERIFY(loaded.document);
    const ReportDocument &copy = *loaded.document;
    // Plain text is compared, and the last row's name must appear with its markup characters
    // intact.
    QCOMPARE(copy.body().toPlainText(), original->body().toPlainText());
    QVERIFY(copy.body().toPlainText().contains(QStringLiteral("商品<%1>号 & 毛巾").arg(rows)));
    QCOMPARE(copy.pageCount(), original->pageCount());
    QCOMPARE(copy.autoHeight(), original->autoHeight());
    const QPageLayout &a = original->pageLayout();
    const QPageLayout &b = copy.pageLayout();
    QCOMPARE(b.orientation(), a.orientation());
    // Paper sizes in millimetres are compared within 0.01 rather than exactly; on failure the
    // message shows both sizes.
    const QSizeF paperA = a.fullRect(QPageLayout::Millimeter).size();
    const QSizeF paperB = b.fullRect(QPageLayout::Millimeter).size();
    QVERIFY2(qAbs(paperA.width() - paperB.width()) < 0.01 && qAbs(paperA.height() - paperB.height()) < 0.01,
             qPrintable(QStringLiteral("%1x%2 / %3x%4").arg(paperA.width()).arg(paperA.height())
                            .arg(paperB.width()).arg(paperB.height())));
    const QMarginsF marginsA = a.margins(QPageLayout::Millimeter);
    const QMarginsF marginsB = b.margins(QPageLayout::Millimeter);
    QVERIFY(qAbs(marginsA.left() - marginsB.left()) < 0.01 && qAbs(marginsA.top() - marginsB.top()) < 0.01
            && qAbs(marginsA.right() - marginsB.right()) < 0.01
            && qAbs(marginsA.bottom() - marginsB.bottom()) < 0.01);
    // The A5 size id itself must come back, not just matching dimensions.
    if (!chosenPaper.isEmpty())
        QCOMPARE(b.pageSize().id(), QPageSize::A5);

    // The last page prints its number among the count, as before.
    const int last = copy.pageCount() - 1;
    // Comparing images of the last page covers the footer too, which would differ if the pages
    // were numbered differently after loading.
    QCOMPARE(copy.pageImage(last, 48), original->pageImage(last, 48));
}

void TestReportFile::foreignOrDamagedFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    // A real saved file supplies the valid header and a whole body to cut or extend, so the
    // handmade cases below start the same way.
    const auto document = renderList({}, 3);
    QTemporaryDir dir;
    const QString goodPath = dir.filePath(QStringLiteral("good.lcr"));
    ReportFile::save(goodPath, *document, QStringLiteral("商品销售汇总表"));
    const QByteArray good = readFile(goodPath);
    QVERIFY(good.startsWith("LCJXC-REPORT 1\n"));
    const QByteArray header = QByteArrayLiteral("LCJXC-REPORT 1\n");
    // A page object with valid values, so the html rows fail only on the html field.
    const QByteArray page = QByteArrayLiteral(
        R"("page":{"width":210,"height":297,"orientation":"portrait","margins":[10,12,10,12],"autoHeight":false})");
    // Wraps a page object in an otherwise complete file, so each page row fails only on its page
    // values.
    auto withPage = [&](const QByteArray &pagePart) {
        return header + "{\"title\":\"t\"," + pagePart + ",\"html\":\"<p>x</p>\"}\n";
    };
    // Every case here but the last expects this prefix, followed by the file's native path.
    const QString invalid = QStringLiteral("不是有效的报表文件：");

    QTest::newRow("empty file") << QByteArray() << invalid;
    QTest::newRow("a PDF") << QByteArrayLiteral("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n") << invalid;
    // A header without a version number is refused as invalid, not as too new.
    QTest::newRow("header without a version") << QByteArrayLiteral("LCJXC-REPORT\n{}") << invalid;
    QTest::newRow("header alone") << header << invalid;
    // Half of a good file leaves its JSON cut short.
    QTest::newRow("cut in the middle") << good.left(good.size() / 2) << invalid;
    // Bytes after a complete report make the whole file invalid rather than being ignored.
    QTest::newRow("something after the report") << good + "<script>" << invalid;
    QTest::newRow("JSON that is not an object") << header + "[1,2]" << invalid;
    QTest::newRow("html missing") << header + "{\"title\":\"t\"," + page + "}" << invalid;
    QTest::newRow("html as a number") << header + "{\"title\":\"t\"," + page + ",\"html\":7}" << invalid;
    // Left 150 plus right 80 is 230 mm, wider than the 210 mm paper.
    QTest::newRow("margins wider than the paper")
        << withPage(R"("page":{"width":210,"height":297,"orientation":"portrait","margins":[150,12,80,12],"autoHeight":false})")
        << invalid;
    QTest::newRow("paper of no size")
        << withPage(R"("page":{"width":0,"height":297,"orientation":"portrait","margins":[0,0,0,0],"autoHeight":false})")
        << invalid;
    QTest::newRow("unknown orientation")
        << withPage(R"("page":{"width":210,"height":297,"orientation":"sideways","margins":[1,1,1,1],"autoHeight":false})")
        << invalid;
    // Only a higher version number gets its own message, here with an empty {} body.
    QTest::newRow("a later version of the format") << QByteArrayLiteral("LCJXC-REPORT 2\n{}")
                                                   << QStringLiteral("报表文件的版本太新，不能打开：");
}

void TestReportFile::foreignOrDamagedFileIsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString file = path("报表.lcr");
    writeFile(file, content);
    // Load must throw EngineError; reaching QFAIL means the content was accepted as a report.
    try {
        ReportFile::load(file);
        QFAIL("the file was read as a report");
    } catch (const EngineError &e) {
        // The message ends with the path in native separators, so on Windows the slashes from
        // path() appear as backslashes.
        QCOMPARE(e.message(), message + QDir::toNativeSeparators(file));
    }
}

void TestReportFile::imagesOutsideTheFileAreNeverLoaded()
{
    // A picture taller than a page and a style sheet beside the file, the
    // picture named by an absolute and a relative path and as a background,
    // and a small picture inside the file (data: URL).
    const QString picture = path("tall.png");
    // 1500 pixels tall is enough to push the layout past one page when the picture is loaded.
    writeFile(picture, png(40, 1500));
    writeFile(path("far.css"), "p.far { font-size: 400px; }");
    // The inside picture is 300x20, so its size tells it apart from both the tall picture and a
    // placeholder.
    const QString inside = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(300, 20).toBase64());
    const QString outside = QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"far.css\"/>"
                                           "</head><body><p class=\"far\">上</p><img src=\"%1\"/><img src=\"tall.png\"/>"
                                           "<div style=\"background-image: url(tall.png)\">下</div>"
                                           "<img src=\"%2\"/></body></html>")
                                .arg(QUrl::fromLocalFile(picture).toString(), inside);
    const QString savedCurrent = QDir::currentPath();
    // The current directory is set to the folder so relative names such as tall.png and far.css
    // would resolve there if anything tried them.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // Reads the pixel size of the font at the first character, which is 400 only when far.css was
    // applied to p.far.
    auto firstFontPixels = [](const QTextDocument &body) {
        QTextCursor cursor(body.firstBlock());
        cursor.movePosition(QTextCursor::NextCharacter);
        return cursor.charFormat().font().pixelSize();
    };

    // Laid out from its folder, both are loaded: large type, a second page …
    ReportDocument fromFolder(outside, m_dir->path());
    QCOMPARE(firstFontPixels(fromFolder.body()), 400);
    QVERIFY(fromFolder.pageCount() > 1);

    // … read back from a report file, nothing outside the file is loaded;
    // the picture inside it is.
    const QString file = path("images.lcr");
    ReportFile::save(file, fromFolder, QStringLiteral("图"));
    const ReportFile loaded = ReportFile::load(file);
    const QTextDocument &body = loaded.document->body();
    // After loading the style sheet is not applied, and without the tall picture the page count
    // drops to one.
    QVERIFY(firstFontPixels(body) != 400);
    QCOMPARE(loaded.document->pageCount(), 1);
    QVERIFY(body.toPlainText().contains(QStringLiteral("下")));
    // Looks up the document's resource for a URL; the result may be a QImage or a QPixmap, so both
    // are handled.
    auto imageSize = [&body](const QString &url) {
        const QVariant image = body.resource(QTextDocument::ImageResource, QUrl(url));
        return image.userType() == QMetaType::QImage ? qvariant_cast<QImage>(image).size()
                                                     : qvariant_cast<QPixmap>(image).size();
    };
    // Outside pictures come back as a 1x1 image instead of the 40x1500 file, whether named by an
    // absolute URL or a relative name.
    QCOMPARE(imageSize(QUrl::fromLocalFile(picture).toString()), QSize(1, 1));
    QCOMPARE(imageSize(QStringLiteral("tall.png")), QSize(1, 1));
    // The data: picture keeps its 300x20 size.
    QCOMPARE(imageSize(inside), QSize(300, 20));
    // No style sheet resource is held for far.css.
    QVERIFY(!body.resource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("far.css"))).isValid());
    // Restores the directory saved before the test changed it.
    QVERIFY(QDir::setCurrent(savedCurrent));
}

void TestReportFile::oversizedOrMissingFileIsRefused()
{
    // Too large a file is refused without being read.
    const QString large = path("large.lcr");
    {
        QFile f(large);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("LCJXC-REPORT 1\n");
        // Resize makes the file one byte past MaxSize behind a valid header, so it is refused by
        // size alone.
        QVERIFY(f.resize(ReportFile::MaxSize + 1));
    }
    const QString missing = path("none.lcr");
    // Pairs each path with the message prefix expected for it; none.lcr is never created.
    const QList<std::pair<QString, QString>> cases = {
        {large, QStringLiteral("报表文件太大，不能打开：")},
        {missing, QStringLiteral("无法读取报表文件：")},
    };
    for (const auto &[file, message] : cases) {
        try {
            ReportFile::load(file);
            QFAIL(qPrintable(file + QStringLiteral(" was read")));
        } catch (const EngineError &e) {
            // Both messages end with the path in native separators.
            QCOMPARE(e.message(), message + QDir::toNativeSeparators(file));
        }
    }
}

void TestReportFile::failedSaveIsReported()
{
    const auto document = renderList({}, 2);
    // The path lies under folders that do not exist, so the write must fail.
    const QString nowhere = path("no/such/folder/r.lcr");
    try {
        ReportFile::save(nowhere, *document, QStringLiteral("t"));
        QFAIL("a file was written into a missing folder");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(nowhere));
    }
    // A failed save leaves no file behind.
    QVERIFY(!QFile::exists(nowhere));
}

int main(int argc, char **argv)
{
    // A QGuiApplication is needed because the tests render page images and handle QImage and
    // QPixmap.
    QGuiApplication app(argc, argv);
    TestReportFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reportfile.moc"
