// The report windows: the template design window ReportDesignWindow, the designer, the
// print preview and the list report of a grid.

#include "app/common/datagrid.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/reportdesigner.h"
#include "app/common/reportpreview.h"
#include "app/shell/reportdesign.h"
#include "engine/report/reportcatalog.h"
#include "testdb.h"
#include "testprintsystem.h"
#include "xlsxread.h"
#include "windowtest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Reads the whole file as UTF-8 and returns an empty string when it cannot be opened, so a missing
// file makes the later contains() or equality checks fail instead of stopping the run.
QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Pictures of the windows for a person to look at, when LCJXC_REPORT_OUT names a folder.
void keepPicture(QWidget *w, const QString &name)
{
    // Does nothing unless the variable names a folder; otherwise it writes name plus ".png" there.
    // No assertion depends on these pictures.
    const QString dir = qEnvironmentVariable("LCJXC_REPORT_OUT");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace

// Each test slot gets a fresh database folder from init() and loses it in cleanup(), so a template
// that one test edits or deletes never reaches the next test.
class TestReportWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void designWindowButtonsInOrderWholesaleHidden();
    void designerSavesTemplateThatNextPreviewUses();
    void missingTemplateOpensEmptyDesignerAndSaveCreatesIt();
    void closingChangedDesignerAsksFirst();
    void previewDesignButtonShowsSavedDesign();
    void previewOfMissingTemplateIsReportedAndNotShown();
    void previewFindsZoomsSavesAndExports();
    void listReportOfGridAsShown();
    void modelListReportAndExport();
    void directPrintGoesToDefaultPrinterOnly_data();
    void directPrintGoesToDefaultPrinterOnly();
    void previewPrintsWithPageSetupPaper();

private:
    // Valid only between init() and cleanup(), while m_db exists.
    Context &ctx() { return m_db->context(); }
    // The "report" subfolder of the test database folder, where template files such as
    // rmcgjh.html, rmkb.html and rmfy.html are read and written.
    QString reportDir() const { return QDir(m_db->folder()).filePath(QStringLiteral("report")); }

    // Rebuilt for every test in init(), from the Empty database.
    std::unique_ptr<TestDb> m_db;
    // Records every message box instead of showing it. Tests read shown() or texts(), queue
    // answers with answerNext() before the box appears, and clear() between parts of a test.
    std::unique_ptr<MessageRecorder> m_boxes;
};

// Qt Test calls this before each test slot. The database comes first because both the program
// folder and the recorder are used against it.
void TestReportWindows::init()
{
    m_db = std::make_unique<TestDb>(TestDb::Empty);
    // After this the report folder holds the templates: later tests open rmcgjh.html and
    // rmfy.html, and one test requires rmkb.html to exist so it can remove it.
    ProgramFolder(m_db->folder()).prepare();
    m_boxes = std::make_unique<MessageRecorder>(MessageRecorder::DefaultButton);
}

void TestReportWindows::cleanup()
{
    // Tears down in the reverse order of init(), so no message box is recorded against a database
    // that is already gone.
    m_boxes.reset();
    m_db.reset();
}

// The design window has one button per document template, tagged 1 to 17. Sorting the visible
// buttons by row and then column gives the reading order a user sees.
void TestReportWindows::designWindowButtonsInOrderWholesaleHidden()
{
    ReportDesignWindow window(ctx());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    keepPicture(&window, QStringLiteral("TFbbsj"));
    QCOMPARE(window.windowTitle(), QStringLiteral("常用报表设计"));

    QList<QPushButton *> shown;
    // Tags are one-based, so tag 17 is the last entry of documentTemplates().
    for (int tag = 1; tag <= 17; ++tag) {
        QPushButton *b = window.button(tag);
        QVERIFY(b);
        QCOMPARE(b->property("tag").toInt(), tag);
        // The list is zero-based, hence tag - 1: tag 1's caption is entry 0.
        QCOMPARE(b->text(), report::documentTemplates().at(tag - 1).caption);
        if (b->isVisible())
            shown.append(b);
    }
    // Button 8 exists and carries its caption, but it is hidden, so shown ends up with 16 buttons.
    QVERIFY(!window.button(8)->isVisible());
    QCOMPARE(window.button(8)->text(), QStringLiteral("批发销售单"));
    // Compare y first and x only within the same row, for example (y=10, x=200) before (y=40,
    // x=0).
    std::sort(shown.begin(), shown.end(), [](QPushButton *a, QPushButton *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QList<int> order;
    for (QPushButton *b : shown)
        order.append(b->property("tag").toInt());
    // Sixteen tags, every tag except 8; the layout order differs from the tag order, for example 9
    // comes before 10.
    QCOMPARE(order, (QList<int>{1, 2, 3, 4, 5, 6, 9, 12, 13, 10, 11, 14, 15, 7, 17, 16}));
}

void TestReportWindows::designerSavesTemplateThatNextPreviewUses()
{
    ReportDesignWindow window(ctx());
    bool designed = false;
    // designed is set only inside this callback, so QVERIFY(designed) after BtnCli(1) shows that
    // the designer appeared during that call.
    whenModal<ReportDesigner>([&](ReportDesigner *designer) {
        QVERIFY(!designer->isNewTemplate());
        QCOMPARE(QFileInfo(designer->templatePath()).fileName(), QStringLiteral("rmcgjh.html"));
        QVERIFY(designer->source().contains(QStringLiteral("采 购 进 货 单")));
        // The field list offers the receipt's variables and line fields.
        const QStringList fields = designer->insertableFields();
        for (const char *f : {"{{ghsmc}}", "{{yfje}}", "{{sm}}", "{{spmc}}", "{{rows_sum.zje}}", "{{page}}"})
            QVERIFY2(fields.contains(QString::fromLatin1(f)), f);
        QVERIFY(designer->previewPageCount() >= 1);
        keepPicture(designer, QStringLiteral("designer"));

        QString source = designer->source();
        source.replace(QStringLiteral("采 购 进 货 单"), QStringLiteral("门市进货单（新版）"));
        designer->setSource(source);
        // The preview is rebuilt from the edited source before saving, and an empty previewError()
        // means the renderer accepted it.
        designer->refreshPreview();
        QVERIFY(designer->previewError().isEmpty());
        click(designer, "SaveButton");
        QVERIFY(designer->wasSaved());
        QVERIFY(!designer->isModified());
        click(designer, "ExitButton");
        designed = true;
    });
    window.BtnCli(1);
    QVERIFY(designed);
    QVERIFY(m_boxes->shown().isEmpty());
    QVERIFY(readFile(QDir(reportDir()).filePath(QStringLiteral("rmcgjh.html"))).contains(QStringLiteral("门市进货单（新版）")));

    // A differently cased name with a backslash path and a .mtf extension still finds the
    // rmcgjh.html just saved, as the new title in the rendered text shows.
    report::Report receipt(ctx().folder(), QStringLiteral("report\\RMcgjh.mtf"));
    receipt.setVariable(QStringLiteral("id"), QStringLiteral("CJ240115010001"));
    ReportPreview preview(receipt);
    const QString text = preview.document().body().toPlainText();
    QVERIFY(text.contains(QStringLiteral("门市进货单（新版）")));
    QVERIFY(text.contains(QStringLiteral("CJ240115010001")));
    // The purchase return keeps its own template.
    ReportPreview other(report::Report(ctx().folder(), QStringLiteral("rmcgth")));
    QVERIFY(!other.document().body().toPlainText().contains(QStringLiteral("门市进货单（新版）")));
}

void TestReportWindows::missingTemplateOpensEmptyDesignerAndSaveCreatesIt()
{
    // Removing the file makes the designer open with isNewTemplate() set and an empty source. The
    // QVERIFY also requires that init() created the file.
    QVERIFY(QFile::remove(QDir(reportDir()).filePath(QStringLiteral("rmkb.html"))));
    ReportDesignWindow window(ctx());
    bool designed = false;
    whenModal<ReportDesigner>([&](ReportDesigner *designer) {
        QVERIFY(designer->isNewTemplate());
        QVERIFY(designer->source().isEmpty());
        QVERIFY(designer->windowTitle().contains(QStringLiteral("rmkb.html")));
        // The two insertField calls land after this text and in order, as the rendered result
        // further down shows: a heading paragraph with the id, then one paragraph per row.
        designer->setSource(QStringLiteral("<p>捆绑单 "));
        designer->insertField(QStringLiteral("{{id}}"));
        designer->insertField(QStringLiteral("</p>{{#rows}}<p>{{spmc}}</p>{{/rows}}"));
        designer->refreshPreview();
        QCOMPARE(designer->previewPageCount(), 1);
        // save() creates the missing file. reject() then closes without a question, because
        // nothing has changed since the save.
        QVERIFY(designer->save());
        designer->reject();
        designed = true;
    });
    window.BtnCli(11);
    QVERIFY(designed);
    QVERIFY(m_boxes->shown().isEmpty());

    // Resolved by name alone, in upper case and without extension, to the newly created rmkb.html.
    report::Report bundle(ctx().folder(), QStringLiteral("RMkb"));
    bundle.setVariable(QStringLiteral("id"), QStringLiteral("KB0001"));
    report::ReportDataset rows;
    rows.addRow(QVariantMap{{QStringLiteral("spmc"), QStringLiteral("毛巾")}});
    bundle.addDataset(rows);
    // Worked case: id KB0001 and one row with spmc 毛巾 give the paragraphs "捆绑单 KB0001" and "毛巾",
    // which become two lines of plain text.
    QCOMPARE(bundle.render()->body().toPlainText().trimmed(), QStringLiteral("捆绑单 KB0001\n毛巾"));
}

void TestReportWindows::closingChangedDesignerAsksFirst()
{
    const QString path = QDir(reportDir()).filePath(QStringLiteral("rmfy.html"));
    const QString before = readFile(path);
    ReportDesignWindow window(ctx());
    bool stayedOpen = false;
    whenModal<ReportDesigner>([&](ReportDesigner *designer) {
        designer->setSource(QStringLiteral("<p>改过的</p>"));
        // The answer is queued before reject(), so the close question gets Cancel and the designer
        // has to stay visible.
        m_boxes->answerNext(QMessageBox::Cancel);
        designer->reject();
        stayedOpen = designer->isVisible();
        // The second close is answered No, which closes without saving; the file must equal its
        // earlier content.
        m_boxes->answerNext(QMessageBox::No);
        designer->reject();
    });
    window.BtnCli(14);
    QVERIFY(stayedOpen);
    // Two boxes were shown, one for each close attempt; the first must be the close question with
    // this exact text.
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(m_boxes->shown()[0].kind, Messages::Shown::CloseQuestion);
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("报表模板已经修改，是否保存？"));
    QCOMPARE(readFile(path), before);

    // A template the renderer cannot read is saved only after a Yes.
    m_boxes->clear();
    whenModal<ReportDesigner>([&](ReportDesigner *designer) {
        // {{#rows}} has no matching {{/rows}}, so the renderer cannot read the template.
        designer->setSource(QStringLiteral("<p>{{#rows}}未结束</p>"));
        // This first No answers the question that save() asks about an unreadable template, so
        // save() returns false and the file stays unwritten.
        m_boxes->answerNext(QMessageBox::No);
        QVERIFY(!designer->save());
        QVERIFY(!designer->previewError().isEmpty());
        // This second No answers the close question, so exactly two boxes are shown and the first
        // is of kind Question.
        m_boxes->answerNext(QMessageBox::No);
        designer->reject();
    });
    window.BtnCli(14);
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(m_boxes->shown()[0].kind, Messages::Shown::Question);
    QCOMPARE(readFile(path), before);
}

void TestReportWindows::previewDesignButtonShowsSavedDesign()
{
    report::Report voucher(ctx().folder(), QStringLiteral("rmghsfk"));
    // Fills the voucher with the sample values of its own template; the dereference assumes
    // findDocumentTemplate finds rmghsfk.
    report::fillSampleData(voucher, *report::findDocumentTemplate(QStringLiteral("rmghsfk")));
    ReportPreview preview(voucher);
    QVERIFY(preview.findChild<QPushButton *>(QStringLiteral("DesignButton"))->isVisibleTo(&preview));
    // The sample amount appears here written out in words; after the redesign below it appears as
    // 1280.00 through xxje.
    QVERIFY(preview.document().body().toPlainText().contains(QStringLiteral("壹仟贰佰捌拾元整")));

    bool designed = false;
    whenModal<ReportDesigner>([&](ReportDesigner *designer) {
        // The preview's own values fill the designer's preview.
        QVERIFY(designer->insertableFields().contains(QStringLiteral("{{dxje}}")));
        designer->setSource(QStringLiteral("<p>付款 {{ghsmc}} {{xxje}}</p>"));
        QVERIFY(designer->save());
        designer->reject();
        designed = true;
    });
    // After the designer closes, the preview renders again from the saved template: its whole text
    // becomes "付款", the supplier name and 1280.00.
    click(&preview, "DesignButton");
    QVERIFY(designed);
    QCOMPARE(preview.document().body().toPlainText().trimmed(),
             QStringLiteral("付款 %1 1280.00").arg(voucher.variable(QStringLiteral("ghsmc"))));

    // List reports have no template to design.
    ListReport list(QStringLiteral("清单"));
    ReportPreview listPreview(list.report());
    QVERIFY(!listPreview.findChild<QPushButton *>(QStringLiteral("DesignButton"))->isVisibleTo(&listPreview));
}

void TestReportWindows::previewOfMissingTemplateIsReportedAndNotShown()
{
    // If the preview wrongly opened a modal window, this timer closes it after 3 seconds so the
    // test cannot hang. guard.isActive() afterwards shows that the call returned before that.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    guard.start(3000);
    // The static preview reports the missing template in a single message box and returns without
    // showing a preview.
    ReportPreview::preview(nullptr, report::Report(ctx().folder(), QStringLiteral("rmnothere")));
    QVERIFY(guard.isActive());
    QCOMPARE(m_boxes->shown().size(), 1);
    QVERIFY(m_boxes->shown()[0].text.startsWith(QStringLiteral("找不到报表模板文件：")));
    // The message names the resolved file, rmnothere.html, not just the bare name.
    QVERIFY(m_boxes->shown()[0].text.contains(QStringLiteral("rmnothere.html")));
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统信息"));
}

void TestReportWindows::previewFindsZoomsSavesAndExports()
{
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("金额")});
    // Ids are padded to four digits, for example i=7 gives "0007" and i=150 gives "0150". Amounts
    // are i × 1.5 stored as numbers.
    for (int i = 1; i <= 150; ++i) {
        auto *amount = new QStandardItem;
        amount->setData(i * 1.5, Qt::EditRole);
        model.appendRow({new QStandardItem(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))),
                         new QStandardItem(QStringLiteral("商品%1号").arg(i)), amount});
    }
    const ListReport list = ListReport::fromModel(
        QStringLiteral("商品清单"), model,
        {{QStringLiteral("编号"), {}, report::Format::Text},
         {QStringLiteral("名称"), {}, report::Format::Auto},
         {QStringLiteral("金额"), {}, report::Format::Money}},
        {{1, QStringLiteral("记录数：150")}});
    ReportPreview preview(list.report());
    // list is captured by value, so the exporter owns its own copy. Exporting then goes through
    // writeXlsx instead of the rendered pages.
    preview.setExporter([list](const QString &path) { list.writeXlsx(path); });
    preview.resize(900, 700);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));

    const int pages = preview.document().pageCount();
    // 150 rows need at least three pages at this report's page size.
    QVERIFY(pages >= 3);
    auto *label = preview.findChild<QLabel *>(QStringLiteral("PageLabel"));
    QCOMPARE(label->text(), QStringLiteral("第 1 页 / 共 %1 页").arg(pages));

    // findText moves the view to the page holding the match. "商品149号" is on the last page, which
    // is index pages - 1, and the page label follows it.
    QVERIFY(preview.findText(QStringLiteral("商品149号")));
    QCOMPARE(preview.pageView()->currentPage(), pages - 1);
    keepPicture(&preview, QStringLiteral("preview"));
    QCOMPARE(label->text(), QStringLiteral("第 %1 页 / 共 %1 页").arg(pages));
    // "商品1号" does not match "商品10号" or "商品149号", because 号 follows the digit directly, so the view
    // goes back to page 0.
    QVERIFY(preview.findText(QStringLiteral("商品1号")));
    QCOMPARE(preview.pageView()->currentPage(), 0);
    QVERIFY(!preview.findText(QStringLiteral("没有这个")));

    const QSize before = preview.pageView()->widget()->size();
    // At double zoom the page widget must grow to more than 1.5 times its earlier height; the
    // margin leaves room for rounding in layout.
    preview.setZoom(2.0);
    QVERIFY(preview.pageView()->widget()->height() > before.height() * 3 / 2);

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("清单.pdf"));
    preview.savePdf(pdf);
    // The PDF header is ASCII, so decoding the file as UTF-8 still shows it.
    QVERIFY(readFile(pdf).startsWith(QStringLiteral("%PDF")));

    const QString xlsx = out.filePath(QStringLiteral("清单.xlsx"));
    preview.exportXlsx(xlsx);
    const QString sheet = zipMember(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    // The last row's amount is written as a numeric cell value rather than display text.
    QVERIFY2(sheet.contains(QStringLiteral("<v>225</v>")), qPrintable(sheet.left(2000))); // 150 × 1.5 as a number
    // The Text format keeps "0150" as a string, so its leading zero survives in Excel.
    QVERIFY(zipMember(xlsx, QStringLiteral("xl/sharedStrings.xml")).contains(QStringLiteral("<t>0150</t>")));

    // Without a list exporter the prepared pages are exported.
    ReportPreview plain(report::Report(ctx().folder(), QStringLiteral("rmkcdb")));
    const QString pages2 = out.filePath(QStringLiteral("调拨.xlsx"));
    plain.exportXlsx(pages2);
    QVERIFY(zipMember(pages2, QStringLiteral("xl/sharedStrings.xml")).contains(QStringLiteral("调出仓库")));
}

void TestReportWindows::listReportOfGridAsShown()
{
    QWidget window;
    auto *grid = new DataGrid(&window);
    auto *model = new QueryModel(&window);
    // tjsp mixes 1, 0 and the string "True", to check how the check-box column turns each value
    // into text.
    model->setRows({QStringLiteral("id"), QStringLiteral("spmc"), QStringLiteral("sl"), QStringLiteral("jj"),
                    QStringLiteral("tjsp"), QStringLiteral("bz")},
                   {
                       {QStringLiteral("0001"), QStringLiteral("毛巾 <大>"), 2.5, 1234.5678, 1, QStringLiteral("甲")},
                       {QStringLiteral("0002"), QStringLiteral("牙膏"), 10.0, 3.2, 0, QStringLiteral("乙")},
                       {QStringLiteral("0003"), QStringLiteral("香皂"), 1.0, 0.5, QStringLiteral("True"), QString()},
                   });
    // The count text's "#" is replaced by the row count; sl and jj are summed; bz is hidden and
    // must not reach the report.
    grid->setColumns({
        GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 60),
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 120).count(QStringLiteral("商品合计：#")),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量")).quantity().sum(),
        GridColumn(QStringLiteral("jj"), QStringLiteral("预设进价")).currency().sum(),
        GridColumn(QStringLiteral("tjsp"), QStringLiteral("特价商品")).checkBox(),
        GridColumn(QStringLiteral("bz"), QStringLiteral("备注")).hidden(),
    });
    grid->setModel(model);
    // Sorting by sl descending gives 10.0 (0002), 2.5 (0001), 1.0 (0003), so list row 0 is 牙膏 and
    // row 1 is 毛巾.
    grid->sortBy(2, Qt::DescendingOrder);

    const ListReport list = ListReport::fromGrid(QStringLiteral("商品信息"), *grid);
    // Five headings: the hidden 备注 column is left out.
    QCOMPARE(list.headings(),
             (QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("数量"),
                          QStringLiteral("预设进价"), QStringLiteral("特价商品")}));
    QCOMPARE(list.rowCount(), 3);
    // Rows in the order shown, texts as shown.
    QCOMPARE(list.text(0, 1), QStringLiteral("牙膏"));
    // Row 1 is 0001; the currency column shows 1234.5678 rounded to 2 decimals with thousands
    // grouping.
    QCOMPARE(list.text(1, 3), QStringLiteral("￥1,234.57"));
    // 1 and "True" both show √, and 0 shows an empty text.
    QCOMPARE(list.text(1, 4), QStringLiteral("√"));
    QCOMPARE(list.text(0, 4), QString());
    QCOMPARE(list.text(2, 4), QStringLiteral("√"));
    // "商品合计：#" with 3 rows gives "商品合计：3"; the sum of sl is 10 + 2.5 + 1 = 13.5.
    QCOMPARE(list.totals().value(1), QStringLiteral("商品合计：3"));
    QCOMPARE(list.totals().value(2), QStringLiteral("13.5"));

    const auto document = list.report().render();
    const QString text = document->body().toPlainText();
    QVERIFY(text.contains(QStringLiteral("商品信息")));
    // The header carries today's date as yyyy-MM-dd, so this line depends on the day the test
    // runs.
    QVERIFY(text.contains(QStringLiteral("打印日期：") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    // The angle brackets of the item name are shown as text, not read as markup.
    QVERIFY(text.contains(QStringLiteral("毛巾 <大>")));
    QVERIFY(text.contains(QStringLiteral("商品合计：3")));
    QVERIFY(!text.contains(QStringLiteral("备注")));
    // The rendered report keeps the grid's sorted order.
    QVERIFY(text.indexOf(QStringLiteral("牙膏")) < text.indexOf(QStringLiteral("毛巾")));

    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("goods.xlsx"));
    // The workbook holds raw values: the price as 1234.5678 rather than the ￥ text, and the
    // quantity total as the number 13.5.
    list.writeXlsx(path); // what the preview's export writes
    const QString sheet = zipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString strings = zipMember(path, QStringLiteral("xl/sharedStrings.xml"));
    QVERIFY(strings.contains(QStringLiteral("<t>0001</t>")));
    // Cell text is XML-escaped in the shared strings.
    QVERIFY(strings.contains(QStringLiteral("毛巾 &lt;大&gt;")));
    QVERIFY2(sheet.contains(QStringLiteral("<v>1234.5678</v>")), qPrintable(sheet.left(3000)));
    QVERIFY(sheet.contains(QStringLiteral("<v>13.5</v>")));
}

void TestReportWindows::modelListReportAndExport()
{
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("仓库编号"), QStringLiteral("仓库名称")});
    model.appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(QStringLiteral("总仓库"))});
    model.appendRow({new QStandardItem(QStringLiteral("2")), new QStandardItem(QStringLiteral("门市 & 仓"))});
    // No column formats are given; the total text is attached to column 0.
    ListReport list = ListReport::fromModel(QStringLiteral("仓库信息"), model, {}, {{0, QStringLiteral("记录数：2")}});
    list.setNote(QStringLiteral("全部仓库"));
    QCOMPARE(list.headings(), (QStringList{QStringLiteral("仓库编号"), QStringLiteral("仓库名称")}));
    const QString text = list.report().render()->body().toPlainText();
    QVERIFY(text.contains(QStringLiteral("仓库信息")));
    QVERIFY(text.contains(QStringLiteral("全部仓库")));
    QVERIFY(text.contains(QStringLiteral("门市 & 仓")));
    QVERIFY(text.contains(QStringLiteral("记录数：2")));

    // An empty list still prints its headings with "没有记录".
    QStandardItemModel empty(0, 1);
    empty.setHorizontalHeaderLabels({QStringLiteral("员工姓名")});
    const auto document = ListReport::fromModel(QStringLiteral("员工信息"), empty).report().render();
    QCOMPARE(document->pageCount(), 1);
    QVERIFY(document->body().toPlainText().contains(QStringLiteral("（没有记录）")));

    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("ck.xlsx"));
    list.writeXlsx(path);
    // "&" stays plain in the rendered text but is escaped as &amp; in the workbook XML.
    QVERIFY(zipMember(path, QStringLiteral("xl/sharedStrings.xml")).contains(QStringLiteral("门市 &amp; 仓")));
}

namespace {

// Presses the preview's "打印"; true when a dialog opened (and was closed).
bool pressPrint(ReportPreview &preview)
{
    // The zero timer is queued before the click. If the click runs a modal dialog, its event loop
    // fires the timer, which closes the dialog; otherwise processEvents() fires it and finds no
    // other modal window.
    bool dialogOpened = false;
    QTimer::singleShot(0, [&dialogOpened, &preview] {
        // The preview itself does not count, so only a separate dialog sets dialogOpened.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != &preview) {
            dialogOpened = true;
            modal->close();
        }
    });
    preview.findChild<QPushButton *>(QStringLiteral("PrintButton"))->click();
    QApplication::processEvents();
    return dialogOpened;
}

} // namespace

// Runs once before all test slots.
void TestReportWindows::initTestCase()
{
    // The machine's print server is one that does not exist: no test depends
    // on, or prints to, the printers of the machine it runs on.
    qputenv("CUPS_SERVER", QByteArrayLiteral("/nonexistent/lcjxc-test/cups.sock"));
    // PRINTER and LPDEST can name a default destination for CUPS and lp, so they are cleared along
    // with pointing CUPS_SERVER at a socket path that does not exist.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

// machine true uses the machine's print system, which initTestCase has made unreachable. Otherwise
// a TestPrintSystem provides the given queues and default.
void TestReportWindows::directPrintGoesToDefaultPrinterOnly_data()
{
    QTest::addColumn<bool>("machine");
    QTest::addColumn<QStringList>("queues");
    QTest::addColumn<QString>("defaultQueue");

    // Without a reachable server the default printer name is empty, like the row whose queues have
    // no default.
    QTest::newRow("no print server") << true << QStringList() << QString();
    QTest::newRow("a queue exists but none is the default") << false << QStringList{QStringLiteral("receipt")}
                                                            << QString();
    QTest::newRow("the default among other queues")
        << false << QStringList{QStringLiteral("receipt"), QStringLiteral("office")} << QStringLiteral("office");
}

void TestReportWindows::directPrintGoesToDefaultPrinterOnly()
{
    QFETCH(bool, machine);
    QFETCH(QStringList, queues);
    QFETCH(QString, defaultQueue);
    QTemporaryDir spool;
    // Held in an optional so the fake print system exists only for rows where machine is false,
    // and ends when the function returns.
    std::optional<TestPrintSystem> printers;
    if (!machine)
        printers.emplace(spool.path(), queues, defaultQueue);
    QCOMPARE(report::PrintSystem::current().defaultPrinterName(), defaultQueue);
    // Printing is expected only on the default queue. When there is no default, each print attempt
    // should give exactly one "no default printer" message.
    const QStringList expected = defaultQueue.isEmpty() ? QStringList() : QStringList{defaultQueue};
    const QStringList noPrinter = defaultQueue.isEmpty() ? QStringList{QStringLiteral("没有找到默认打印机！")}
                                                         : QStringList();

    // A report without a page prints nothing and says nothing.
    report::Report empty = report::Report::fromSource(QStringLiteral("<html><body>{{#rows}}{{spmc}}{{/rows}}</body></html>"));
    QVERIFY(!ReportPreview::printDirect(nullptr, empty));
    QVERIFY(m_boxes->shown().isEmpty());

    // A document printed straight from its window.
    report::Report receipt(ctx().folder(), QStringLiteral("rmcgjh"));
    // Returns true only when a default queue exists; the first row has none, because the server is
    // unreachable.
    QCOMPARE(ReportPreview::printDirect(nullptr, receipt), !defaultQueue.isEmpty());
    QCOMPARE(m_boxes->texts(), noPrinter);
    if (printers) {
        QCOMPARE(printers->queuesPrinted(), expected);
        // The spool output is removed before the preview prints again; the later check expects the
        // same single-entry list.
        QFile::remove(printers->output(defaultQueue));
    }

    // The preview's "打印" prints on the same printer straight away, without
    // a print dialog.
    m_boxes->clear();
    ReportPreview preview(receipt);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // Printing from the preview opens no dialog in any row, and gives the same message as
    // printDirect when no default exists.
    QVERIFY(!pressPrint(preview));
    QCOMPARE(m_boxes->texts(), noPrinter);
    if (printers)
        QCOMPARE(printers->queuesPrinted(), expected);

    // A missing template is reported before any printer is looked for.
    m_boxes->clear();
    // Even in rows without a default printer, only the template message is expected as the first
    // box, because the template is looked for before any printer.
    QVERIFY(!ReportPreview::printDirect(nullptr, report::Report(ctx().folder(), QStringLiteral("rmnothere"))));
    QVERIFY(m_boxes->shown().value(0).text.startsWith(QStringLiteral("找不到报表模板文件：")));
}

void TestReportWindows::previewPrintsWithPageSetupPaper()
{
    QTemporaryDir spool;
    TestPrintSystem printers(spool.path(), {QStringLiteral("receipt"), QStringLiteral("office")},
                             QStringLiteral("office"));
    ReportPreview preview(report::Report(ctx().folder(), QStringLiteral("rmcgjh")));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // Page size of the rendered receipt in millimetres; portrait means it is taller than wide.
    const QSizeF a4 = preview.document().pageLayout().fullRect(QPageLayout::Millimeter).size();
    QVERIFY2(a4.height() > a4.width(), "the receipt's template is an upright A4");

    // The page setup turns the paper; "打印" prints on that paper.
    bool answered = false;
    // answered is set only if the dialog has a radio button named "landscape". The dialog is
    // accepted either way, so the click below returns.
    whenModal<QDialog>([&answered](QDialog *dialog) {
        if (auto *landscape = dialog->findChild<QRadioButton *>(QStringLiteral("landscape"))) {
            landscape->click();
            answered = true;
        }
        dialog->accept();
    });
    preview.findChild<QPushButton *>(QStringLiteral("PageSetupButton"))->click();
    QVERIFY(answered);
    // The print goes straight to the default queue "office", with no dialog and no message.
    QVERIFY(!pressPrint(preview));
    QVERIFY(m_boxes->shown().isEmpty());
    QCOMPARE(printers.queuesPrinted(), QStringList{QStringLiteral("office")});
    // Landscape output swaps the sides: the printed width matches the A4 height and the printed
    // height matches the A4 width, each within 1 mm.
    const QSizeF printed = pdfPageSizeMm(printers.output(QStringLiteral("office")));
    QVERIFY2(qAbs(printed.width() - a4.height()) < 1 && qAbs(printed.height() - a4.width()) < 1,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(printed.width()).arg(printed.height())));
}

// QTEST_MAIN creates the application object and runs every private slot. The .moc include is
// needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
