/*
 * Exercises the history tab shared by the loss and surplus window and the split and bundle window,
 * on data written by StockHistoryFixture into a fresh TestDb for each test. openHistory prepares
 * and shows a window, switches to its history tab and returns the StockHistoryPage. The tests then
 * drive that page by setting the period, pressing F2, using the advanced query dialog and clicking
 * the print buttons. previewText captures the plain text of any ReportPreview a step opens.
 * Messages are recorded with the No answer and compared by text and title.
 */
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/popupnotice.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/inventory/lossandsurpluswindow.h"
#include "app/inventory/splitbundlewindow.h"
#include "app/inventory/stockhistorydialog.h"
#include "app/inventory/stockhistorypage.h"
#include "engine/db/database.h"
#include "engine/report/reportdocument.h"
#include "stockhistoryfixture.h"
#include "testdb.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

using namespace lcjxc;
using namespace lcjxc::test;

// The history tabs of the loss and surplus window and of the split and
// bundle window: F2 queries, the no-records message, the advanced query, the
// re-prints and the list prints.
class TestStockHistoryTabs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void lossF2QueriesAndStocktakeNeedsTheAdvancedQuery();
    void stocktakeOnlyLeavesTheHandlerAside();
    void surplusReprintShowsEachLinesRemark();
    void listPrintShowsThePeriod_data();
    void listPrintShowsThePeriod();
    void splitF2FilterAndTypeChange();
    void splitAdvancedQueryAndReprint();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    template <typename W>
    StockHistoryPage *openHistory(W &w, int tab);
    void setPeriod(StockHistoryPage *page, const QDate &from, const QDate &to);
    // The text of the preview a step opens.
    QString previewText(const std::function<void()> &step);
    static QString ids(const QueryModel *model);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
};

// Set once for the whole run, before any window shows a notice.
void TestStockHistoryTabs::initTestCase() { PopupNotice::setTiming(1, 1, 1); }

void TestStockHistoryTabs::init()
{
    m_t = std::make_unique<TestDb>();
    // The context's folder is prepared before the fixture rows are written.
    ctx().folder().prepare();
    // Each question box is answered with No.
    m_boxes = std::make_unique<MessageRecorder>(MessageRecorder::No);
    StockHistoryFixture::write(db());
}

void TestStockHistoryTabs::cleanup()
{
    m_boxes.reset();
    m_t.reset();
}

// Returns nullptr if the window never becomes active, so every caller checks the page with QVERIFY
// first. tab is the history tab's index: 1 in the loss and surplus window and 2 in the split and
// bundle window.
template <typename W>
StockHistoryPage *TestStockHistoryTabs::openHistory(W &w, int tab)
{
    w.prepare();
    w.show();
    if (!QTest::qWaitForWindowActive(&w))
        return nullptr;
    w.tabs()->setCurrentIndex(tab);
    return w.history();
}

void TestStockHistoryTabs::setPeriod(StockHistoryPage *page, const QDate &from, const QDate &to)
{
    page->setPeriod(from, to);
}

QString TestStockHistoryTabs::previewText(const std::function<void()> &step)
{
    QString text;
    bool shown = false;
    // The preview is modal, so the callback is set before step runs. It reads the body and then
    // rejects the preview, which lets step return.
    whenModal<ReportPreview>([&](ReportPreview *preview) {
        text = preview->document().body().toPlainText();
        shown = true;
        preview->reject();
    });
    step();
    // An empty string when no preview appeared makes the callers' contains checks fail.
    return shown ? text : QString();
}

// Joins the id column of each row in model order with commas: rows BS2 then BS1 give "BS2,BS1",
// and an empty model gives an empty string.
QString TestStockHistoryTabs::ids(const QueryModel *model)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->text(r, QStringLiteral("id"));
    return out.join(QLatin1Char(','));
}

void TestStockHistoryTabs::lossF2QueriesAndStocktakeNeedsTheAdvancedQuery()
{
    LossAndSurplusWindow w(ctx());
    StockHistoryPage *page = openHistory(w, 1);
    QVERIFY(page);
    QCOMPARE(child<QComboBox>(&w, "ComboBox4")->currentText(), QStringLiteral("商品报损"));
    setPeriod(page, {2024, 11, 14}, {2024, 12, 14});
    // F2 on the type combo runs the query for the period. Documents come newest first, and Label10
    // and the lines follow the first row, BS2.
    pressIn(child<QComboBox>(&w, "ComboBox4"), Qt::Key_F2);
    QCOMPARE(ids(page->documents()), QStringLiteral("BS2,BS1"));
    QCOMPARE(page->summary()->rowCount(), 3); // A, B (the stocktake's), N
    QCOMPARE(child<QLabel>(&w, "Label10")->text(), QStringLiteral("BS2"));
    QCOMPARE(page->lines()->rowCount(), 1);

    // A day of the stocktake's correction alone.
    setPeriod(page, {2024, 12, 11}, {2024, 12, 11});
    m_boxes->clear();
    pressIn(child<QComboBox>(&w, "ComboBox4"), Qt::Key_F2);
    QCOMPARE(page->documents()->rowCount(), 0);
    QCOMPARE(page->summary()->rowCount(), 0);
    QCOMPARE(m_boxes->shown().size(), 1);
    const QString day = QLocale().toString(QDate(2024, 12, 11), QLocale::ShortFormat);
    QCOMPARE(m_boxes->shown().first().text,
             QStringLiteral("没有符合条件的记录，查询条件为：\r报损时间：:") + day + QStringLiteral(" 至 ") + day);
    QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统提示"));

    m_boxes->clear();
    whenModal<StockHistoryDialog>([](StockHistoryDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("库存报损查询"));
        QCOMPARE(child<QLabel>(dlg, "Label1")->text(), QStringLiteral("报损仓库："));
        auto *check = child<QCheckBox>(dlg, "CheckBox1");
        QCOMPARE(check->text(), QStringLiteral("只查询盘点报损商品"));
        // Checking CheckBox1 limits the advanced query to the stocktake document BSC, with one
        // summary row and no box.
        check->setChecked(true);
        pressIn(dlg, Qt::Key_F5);
    });
    click(&w, "Button9");
    QCOMPARE(ids(page->documents()), QStringLiteral("BSC"));
    QCOMPARE(page->summary()->rowCount(), 1);
    QCOMPARE(page->goodsLines()->rowCount(), 0); // the goods' lines leave them out
    QVERIFY(m_boxes->shown().isEmpty());
    w.close();
}

void TestStockHistoryTabs::stocktakeOnlyLeavesTheHandlerAside()
{
    // The stocktake's documents carry the system handler: a handler chosen
    // in the list as well does not hide them.
    LossAndSurplusWindow w(ctx());
    StockHistoryPage *page = openHistory(w, 1);
    QVERIFY(page);
    setPeriod(page, {2024, 11, 14}, {2024, 12, 14});
    whenModal<StockHistoryDialog>([](StockHistoryDialog *dlg) {
        // Choosing 张三 as handler together with CheckBox1 still returns BSC.
        child<QComboBox>(dlg, "ComboBox2")->setCurrentText(QStringLiteral("张三"));
        child<QCheckBox>(dlg, "CheckBox1")->setChecked(true);
        pressIn(dlg, Qt::Key_F5);
    });
    click(&w, "Button9");
    QCOMPARE(ids(page->documents()), QStringLiteral("BSC"));
    QCOMPARE(page->summary()->rowCount(), 1);
    w.close();
}

void TestStockHistoryTabs::surplusReprintShowsEachLinesRemark()
{
    LossAndSurplusWindow w(ctx());
    StockHistoryPage *page = openHistory(w, 1);
    QVERIFY(page);
    setPeriod(page, {2024, 11, 14}, {2024, 12, 14});
    auto *type = child<QComboBox>(&w, "ComboBox4");
    type->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand. That switches the
    // label, the first header and the query to surplus documents.
    Q_EMIT type->activated(1);
    QCOMPARE(child<QLabel>(&w, "Label9")->text(), QStringLiteral("报溢时间："));
    QCOMPARE(page->documentGrid()->view()->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("报溢单号"));
    QCOMPARE(ids(page->documents()), QStringLiteral("BY202412050001"));
    // Button8 reprints the selected surplus document; the preview must hold each line's remark and
    // the surplus title.
    const QString text = previewText([&] { click(&w, "Button8"); });
    QVERIFY2(text.contains(QStringLiteral("盘点多出")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("退回未登记")));
    QVERIFY(text.contains(QStringLiteral("商 品 报 溢 单")));
    w.close();
}

void TestStockHistoryTabs::listPrintShowsThePeriod_data()
{
    // Each row pairs a radio button with the grid it shows, the print title expected and one value
    // that must appear in that grid's print.
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("row");
    QTest::newRow("documents") << "RadioButton1" << "dxDBGrid2" << "商品报损单据表" << "BS1";
    QTest::newRow("summary") << "RadioButton2" << "dxDBGrid4" << "商品报损汇总表" << "苹果";
    QTest::newRow("detail") << "RadioButton3" << "dxDBGrid6" << "商品报损明细表" << "BS1";
}

void TestStockHistoryTabs::listPrintShowsThePeriod()
{
    QFETCH(QString, radio);
    QFETCH(QString, grid);
    QFETCH(QString, title);
    QFETCH(QString, row);
    LossAndSurplusWindow w(ctx());
    StockHistoryPage *page = openHistory(w, 1);
    QVERIFY(page);
    setPeriod(page, {2024, 11, 14}, {2024, 12, 14});
    click(&w, "Button7");
    // The object names arrive as QString data and are converted to Latin-1 for the child lookup.
    child<QRadioButton>(&w, radio.toLatin1().constData())->click();
    QVERIFY(child<DataGrid>(&w, grid.toLatin1().constData())->isVisible());
    const QString text = previewText([&] {
        // N91 in PopupMenu9 is triggered directly, without showing the menu.
        QMetaObject::invokeMethod(child<QMenu>(&w, "PopupMenu9")->findChild<QAction *>(QStringLiteral("N91")),
                                  "trigger");
    });
    QVERIFY2(text.contains(title), qPrintable(text));
    const QLocale locale;
    // The print must carry the period as both short-format dates joined by " 至 ".
    QVERIFY2(text.contains(locale.toString(QDate(2024, 11, 14), QLocale::ShortFormat) + QStringLiteral(" 至 ") +
                           locale.toString(QDate(2024, 12, 14), QLocale::ShortFormat)),
             qPrintable(text));
    QVERIFY(text.contains(row));
    w.close();
}

void TestStockHistoryTabs::splitF2FilterAndTypeChange()
{
    SplitBundleWindow w(ctx());
    StockHistoryPage *page = openHistory(w, 2);
    QVERIFY(page);
    QCOMPARE(child<QLabel>(&w, "Label21")->text(), QStringLiteral("拆分时间："));
    setPeriod(page, {2024, 11, 14}, {2024, 12, 14});
    pressIn(child<QComboBox>(&w, "ComboBox5"), Qt::Key_F2);
    QCOMPARE(ids(page->documents()), QStringLiteral("CF4,CF3,CF2,CF1")); // never the system handler's CF5
    QCOMPARE(child<QLabel>(&w, "Label33")->text(), QStringLiteral("CF4"));

    // Typing 饼 in Edit9 and pressing Return narrows the list to CF3, CF2 and CF1, dropping CF4.
    typeInto(&w, "Edit9", QStringLiteral("饼"));
    QTest::keyClick(child<QLineEdit>(&w, "Edit9"), Qt::Key_Return);
    QCOMPARE(ids(page->documents()), QStringLiteral("CF3,CF2,CF1"));

    auto *type = child<QComboBox>(&w, "ComboBox5");
    // The goods filter is cleared before the type change, so only the type limits the bundle
    // query.
    page->setGoodsText(QString());
    type->setCurrentIndex(1);
    Q_EMIT type->activated(1);
    QCOMPARE(child<QLabel>(&w, "Label21")->text(), QStringLiteral("捆绑时间:"));
    QCOMPARE(child<QGroupBox>(&w, "GroupBox3")->title(), QStringLiteral("商品捆绑单列表"));
    const QAbstractItemModel *header = page->documentGrid()->view()->model();
    QCOMPARE(header->headerData(0, Qt::Horizontal).toString(), QStringLiteral("捆绑单号"));
    QCOMPARE(header->headerData(1, Qt::Horizontal).toString(), QStringLiteral("捆绑日期"));
    QCOMPARE(ids(page->documents()), QStringLiteral("KB1"));
    QCOMPARE(page->lines()->rowCount(), 1);

    // Another tab closes the lists; "查看单据" without documents does nothing.
    w.tabs()->setCurrentIndex(0);
    // Coming back to the history tab leaves the documents empty and Label33 blank.
    w.tabs()->setCurrentIndex(2);
    QCOMPARE(page->documents()->rowCount(), 0);
    QCOMPARE(child<QLabel>(&w, "Label33")->text(), QString());
    m_boxes->clear();
    // Button23 with no documents shows neither a box nor a modal window.
    click(&w, "Button23");
    QVERIFY(m_boxes->shown().isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
    w.close();
}

void TestStockHistoryTabs::splitAdvancedQueryAndReprint()
{
    SplitBundleWindow w(ctx());
    StockHistoryPage *page = openHistory(w, 2);
    QVERIFY(page);
    setPeriod(page, {2024, 11, 14}, {2024, 12, 14});
    whenModal<StockHistoryDialog>([](StockHistoryDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("拆分/捆绑查询"));
        QCOMPARE(child<QLabel>(dlg, "Label1")->text(), QStringLiteral("拆分仓库："));
        // Unlike the loss dialog, the split and bundle dialog has no check box at all.
        QVERIFY(!dlg->findChild<QCheckBox *>());
        auto *warehouse = child<QComboBox>(dlg, "ComboBox1");
        QCOMPARE(warehouse->itemText(0), QStringLiteral("所有仓库"));
        QCOMPARE(child<QComboBox>(dlg, "ComboBox2")->itemText(0), QStringLiteral("所有经办人"));
        warehouse->setCurrentIndex(warehouse->findText(QStringLiteral("W2")));
        // Button1 confirms the dialog as F5 does elsewhere; warehouse W2 alone gives CF2.
        click(dlg, "Button1");
    });
    click(&w, "Button22");
    QCOMPARE(ids(page->documents()), QStringLiteral("CF2"));

    // Nothing found: no message.
    m_boxes->clear();
    whenModal<StockHistoryDialog>([](StockHistoryDialog *dlg) {
        auto *handler = child<QComboBox>(dlg, "ComboBox2");
        // 张三 combined with W2 matches no document, and unlike the loss tab's plain query, no box
        // is shown.
        handler->setCurrentIndex(handler->findText(QStringLiteral("张三")));
        auto *warehouse = child<QComboBox>(dlg, "ComboBox1");
        warehouse->setCurrentIndex(warehouse->findText(QStringLiteral("W2")));
        pressIn(dlg, Qt::Key_F5);
    });
    click(&w, "Button22");
    QCOMPARE(page->documents()->rowCount(), 0);
    QVERIFY(m_boxes->shown().isEmpty());

    // After Button21, CF1 is looked up in the documents and selected for the reprint.
    click(&w, "Button21");
    page->documentGrid()->selectSourceRow(page->documents()->findRow(QStringLiteral("id"), QStringLiteral("CF1")));
    // Button23 reprints the selected split document; the preview must hold both goods and the
    // split title.
    const QString text = previewText([&] { click(&w, "Button23"); });
    QVERIFY2(text.contains(QStringLiteral("饼干")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("商 品 拆 分 单")));
    QVERIFY(text.contains(QStringLiteral("苹果")));
    w.close();
}

QTEST_MAIN(TestStockHistoryTabs)
#include "tst_stockhistorytabs.moc"
