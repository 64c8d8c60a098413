/*
 * Exercises the history tab of TransferWindow on a database seeded in init with two transfers.
 * First is five days old, from 一号仓 to 二号仓, with A×4 and B×2; Second is two days old, going back,
 * with A×1. Together they give two documents, three lines and a quantity sum of 7. Tests switch to
 * page index 1 and read the DataGrids by object name and the QueryModels behind them through
 * history()->lists(). Messages are captured by a MessageRecorder, and previews are read through
 * previewText. Most tests use the tab's default period; one sets an empty period in 2020, one
 * opens through showHistory, and the last adds 210 transfers to go past a page.
 */
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/popupnotice.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/documents/historylists.h"
#include "app/inventory/transferhistorytab.h"
#include "app/inventory/transferquerydialog.h"
#include "app/inventory/transferwindow.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/numbering.h"
#include "engine/report/reportdocument.h"
#include "dbchecks.h"
#include "testdb.h"
#include "../engine/tst_stockfixture.h"
#include "windowtest.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// These are the numbers of the two seeded transfers. The long-history test relies on First sorting
// before every "DB1…" number.
const QString First = QStringLiteral("DB000001");
const QString Second = QStringLiteral("DB000002");

// Builds the expected period text in the default locale's short format, as the window's messages
// and printouts are compared against it.
QString shortDate(const QDate &date) { return QLocale().toString(date, QLocale::ShortFormat); }

// The text of the preview a step opens, the preview closed again.
QString previewText(const std::function<void()> &step)
{
    QString text;
    // The handler must be registered before step runs, because step blocks in the preview's modal
    // loop. Rejecting the preview ends that loop, so step returns and the captured text can be
    // returned.
    whenModal<ReportPreview>([&text](ReportPreview *preview) {
        text = preview->document().body().toPlainText();
        preview->reject();
    });
    step();
    return text;
}

} // namespace

// The history tab of the transfer window driven as the operator does:
// showing it and F2 query the period, the advanced query narrows the
// lists, "查看单据" and a double click preview a listed transfer again, each
// list prints with the period, and F5 there still saves the pending
// transfer of the entry tab; a history longer than a page.
class TestTransferHistoryWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void showingTheTabAndF2Query();
    void emptyPeriodTellsAndViewAsksForAQuery();
    void advancedQueryNarrowsTheLists();
    void viewPrintsTheRowClicked();
    void listPrintShowsThePeriod_data();
    void listPrintShowsThePeriod();
    void f5OnTheHistorySavesThePendingTransfer();
    void openerShowsTheHistoryOnItsPeriod();
    void longHistoryReadsAPageSortsAndPrintsEveryRow();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    void addTransfer(const QString &number, const QDate &date, int from, int to,
                     const QList<std::pair<QString, int>> &lines);
    void openOnHistory(TransferWindow &w);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    int m_w1 = 0;
    int m_w2 = 0;
    qint64 m_staff = 0;
};

// Set once, before any test shows a notice.
void TestTransferHistoryWindow::initTestCase() { PopupNotice::setTiming(1, 1, 1); }

void TestTransferHistoryWindow::init()
{
    m_t = std::make_unique<TestDb>();
    ctx().folder().prepare();
    m_boxes = std::make_unique<MessageRecorder>();
    m_w1 = addWarehouse(db(), QStringLiteral("一号仓"));
    m_w2 = addWarehouse(db(), QStringLiteral("二号仓"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    ctx().ini().setValue(QStringLiteral("ckdb/jbr_id"), QString::number(m_staff));
    addGoods(db(), QStringLiteral("A"));
    addGoods(db(), QStringLiteral("B"));
    const QDate today = QDate::currentDate();
    // Dates are relative to today, so both transfers fall into the tab's default period on any
    // run. The 5-day and 2-day ages also split them for showHistory's three-day period.
    addTransfer(First, today.addDays(-5), m_w1, m_w2, {{QStringLiteral("A"), 4}, {QStringLiteral("B"), 2}});
    addTransfer(Second, today.addDays(-2), m_w2, m_w1, {{QStringLiteral("A"), 1}});
}

void TestTransferHistoryWindow::cleanup()
{
    // A modal dialog left open by a failed step is closed here, so the next test does not start
    // under it.
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    m_boxes.reset();
    m_t.reset();
}

void TestTransferHistoryWindow::addTransfer(const QString &number, const QDate &date, int from, int to,
                                            const QList<std::pair<QString, int>> &lines)
{
    // A remark of the number plus "的备注" lets a printout be matched to its own transfer. Lines are
    // stored as Money quantities.
    db().exec(QStringLiteral("INSERT INTO kcdbd (id, dcck, drck, dbrq, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, ?, 'admin')"),
              {number, from, to, date, m_staff, number + QStringLiteral("的备注")});
    for (const auto &[goods, quantity] : lines)
        db().exec(QStringLiteral("INSERT INTO dbsp (dbid, spid, sl, czy) VALUES (?, ?, ?, 'admin')"),
                  {number, goods, Money(quantity)});
}

void TestTransferHistoryWindow::openOnHistory(TransferWindow &w)
{
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Index 1 is the history page. Switching to it runs the query without F2, as the first test
    // checks.
    w.pages()->setCurrentIndex(1);
}

void TestTransferHistoryWindow::showingTheTabAndF2Query()
{
    TransferWindow w(ctx());
    openOnHistory(w);
    auto *documents = child<DataGrid>(&w, "dxDBGrid1");
    // There are two documents, and the dxDBGrid4 footer sums every line: 4 + 2 + 1 = 7. dxDBGrid5
    // lists the three lines.
    QCOMPARE(documents->rowCount(), 2);
    QCOMPARE(documents->footerText(0), QStringLiteral("单据合计：2"));
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid4")->footerValue(QStringLiteral("sl")), Money(7));
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid5")->rowCount(), 3);
    QVERIFY(child<QLabel>(&w, "Label15")->isVisible());
    QVERIFY(m_boxes->texts().isEmpty());

    // A transfer saved meanwhile shows after F2.
    addTransfer(QStringLiteral("DB000003"), QDate::currentDate(), m_w1, m_w2, {{QStringLiteral("B"), 1}});
    pressIn(child<DateEdit>(&w, "DateTimePicker2"), Qt::Key_F2);
    QCOMPARE(documents->rowCount(), 3);
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid4")->footerValue(QStringLiteral("sl")), Money(8));
    QCOMPARE(w.pages()->currentIndex(), 1);
}

void TestTransferHistoryWindow::emptyPeriodTellsAndViewAsksForAQuery()
{
    TransferWindow w(ctx());
    const QDate from(2020, 1, 1), to(2020, 1, 31);
    // The period is set before openOnHistory, so the first query already uses January 2020, when
    // no transfer exists. That explains the single message and the empty lists.
    w.history()->setPeriod(from, to);
    openOnHistory(w);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统提示"));
    // "\r" separates the message's lines, and both ends of the period are formatted with
    // shortDate.
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("没有符合条件的记录，查询条件为：\r调拨时间：") + shortDate(from) +
                                           QStringLiteral(" 至 ") + shortDate(to));
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid4")->rowCount(), 0);
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid5")->rowCount(), 0);

    m_boxes->clear();
    // With nothing listed, the view button refuses under its own title, which differs from the
    // query's title.
    click(&w, "Button8");
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("列表中没有数据，请先查询！")});
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统信息"));
}

void TestTransferHistoryWindow::advancedQueryNarrowsTheLists()
{
    TransferWindow w(ctx());
    openOnHistory(w);
    whenModal<TransferQueryDialog>([](TransferQueryDialog *dialog) {
        QCOMPARE(child<QComboBox>(dialog, "ComboBox1")->itemText(0), QStringLiteral("所有仓库"));
        QCOMPARE(child<QComboBox>(dialog, "ComboBox3")->itemText(0), QStringLiteral("所有经办人"));
        // 一号仓 in ComboBox1 keeps only First, which leaves that warehouse. Its sum is 4 + 2 = 6,
        // and dxDBGrid2 shows its two lines.
        child<QComboBox>(dialog, "ComboBox1")->setCurrentText(QStringLiteral("一号仓"));
        pressIn(dialog, Qt::Key_F5);
    });
    click(&w, "Button7");
    auto *documents = child<DataGrid>(&w, "dxDBGrid1");
    QCOMPARE(documents->rowCount(), 1);
    QCOMPARE(w.history()->lists()->documents()->text(0, QStringLiteral("id")), First);
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid4")->footerValue(QStringLiteral("sl")), Money(6));
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid2")->rowCount(), 2);
    // The transfers of the first goods follow the period alone.
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid3")->rowCount(), 2);
    QCOMPARE(child<QLabel>(&w, "Label27")->text(), QStringLiteral("商品A"));

    // Nothing matches: the lists close without a message.
    whenModal<TransferQueryDialog>([](TransferQueryDialog *dialog) {
        // Choosing 一号仓 in both ComboBox1 and ComboBox2 matches no transfer, since neither seeded
        // transfer has the same warehouse on both sides. Enter in ComboBox3 submits the dialog.
        child<QComboBox>(dialog, "ComboBox1")->setCurrentText(QStringLiteral("一号仓"));
        child<QComboBox>(dialog, "ComboBox2")->setCurrentText(QStringLiteral("一号仓"));
        child<QComboBox>(dialog, "ComboBox3")->setFocus();
        QTest::keyClick(child<QComboBox>(dialog, "ComboBox3"), Qt::Key_Return);
    });
    click(&w, "Button7");
    QCOMPARE(documents->rowCount(), 0);
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid4")->rowCount(), 0);
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid5")->rowCount(), 0);
    // Label27 is emptied together with the lists.
    QCOMPARE(child<QLabel>(&w, "Label27")->text(), QString());
    QVERIFY(m_boxes->texts().isEmpty());
}

void TestTransferHistoryWindow::viewPrintsTheRowClicked()
{
    TransferWindow w(ctx());
    openOnHistory(w);
    // "查看单据" prints the current transfer of the document list.
    auto *documents = child<DataGrid>(&w, "dxDBGrid1");
    // The current transfer is read through the source row, so it holds under any sort the view
    // applies.
    const QString current = w.history()->lists()->documents()->text(documents->currentSourceRow(), QStringLiteral("id"));
    QString text = previewText([&w] { click(&w, "Button8"); });
    QVERIFY2(text.contains(QStringLiteral("库 存 调 拨 单")), qPrintable(text));
    QVERIFY(text.contains(current));

    // A double click on a detail row prints that row's transfer, whichever
    // transfer the document list shows.
    auto *detail = child<DataGrid>(&w, "dxDBGrid5");
    const QueryModel *lines = w.history()->lists()->detail();
    // Whichever transfer is current, the other one is the transfer whose detail row gets
    // activated, so the preview must follow the detail row and not the document list.
    const QString other = current == First ? Second : First;
    const int row = lines->findRow(QStringLiteral("id"), other);
    QVERIFY(row >= 0);
    // Emitting rowActivated directly acts as the double click.
    text = previewText([detail, row] { Q_EMIT detail->rowActivated(row); });
    QVERIFY2(text.contains(other), qPrintable(text));
    QVERIFY(text.contains(other + QStringLiteral("的备注")));
    QVERIFY(m_boxes->texts().isEmpty());
}

void TestTransferHistoryWindow::listPrintShowsThePeriod_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("listed");
    // Each radio button selects one list. Each row gives that list's printed title and one text it
    // must contain: Second for documents, goods B for the summary and First for the detail.
    QTest::newRow("documents") << "RadioButton1" << "库存调拨单据表" << Second;
    QTest::newRow("summary") << "RadioButton2" << "库存调拨汇总表" << "商品B";
    QTest::newRow("detail") << "RadioButton3" << "库存调拨明细表" << First;
}

void TestTransferHistoryWindow::listPrintShowsThePeriod()
{
    QFETCH(QString, radio);
    QFETCH(QString, title);
    QFETCH(QString, listed);
    TransferWindow w(ctx());
    openOnHistory(w);
    child<QRadioButton>(&w, radio.toLatin1().constData())->click();
    // N10 in PopupMenu3 prints the selected list; QVERIFY ends the test here if the action is
    // absent.
    auto *print = child<QMenu>(&w, "PopupMenu3")->findChild<QAction *>(QStringLiteral("N10"));
    QVERIFY(print);
    const QString text = previewText([print] { print->trigger(); });
    QVERIFY2(text.contains(title), qPrintable(text));
    // The period is read back from the tab, so the check holds for whatever default period the tab
    // uses.
    const TransferHistoryFilter period = w.history()->period();
    QVERIFY2(text.contains(QStringLiteral("调拨时间：") + shortDate(period.from) + QStringLiteral(" 至 ") +
                           shortDate(period.to)),
             qPrintable(text));
    QVERIFY(text.contains(listed));
}

void TestTransferHistoryWindow::f5OnTheHistorySavesThePendingTransfer()
{
    // This is the number the window takes for today under the session operator's code, so the
    // staged A×3 becomes its pending line.
    const QString number =
        DocumentNumbering::next(db(), NumberKind::DB, QDate::currentDate(), ctx().session().czyCode);
    pickQuantities(db(), QStringLiteral("admin"), DocumentKind::Transfer, number, {{QStringLiteral("A"), Money(3)}});
    TransferWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    child<ChoiceField>(&w, "Edit1")->setCurrent(QStringLiteral("一号仓"), m_w1);
    child<ChoiceField>(&w, "Edit2")->setCurrent(QStringLiteral("二号仓"), m_w2);
    w.pages()->setCurrentIndex(1);
    // F5 sent to the history grid still saves the entry tab's transfer after the confirmation. The
    // header row holds the two warehouses set on Edit1 and Edit2, and the entry lines are emptied.
    pressIn(child<DataGrid>(&w, "dxDBGrid1"), Qt::Key_F5);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("单据保存后不能再修改，是否确认保存！")});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT dcck, drck FROM kcdbd WHERE id = ?"), {number}),
             QStringList{QStringLiteral("%1|%2").arg(m_w1).arg(m_w2)});
    QCOMPARE(w.lineCount(), 0);
}

void TestTransferHistoryWindow::openerShowsTheHistoryOnItsPeriod()
{
    TransferWindow w(ctx());
    w.prepare();
    const QDate today = QDate::currentDate();
    // Three days back reaches Second, which is two days old, but not First, which is five days
    // old. The window is never shown before showHistory.
    w.showHistory(today.addDays(-3), today);
    QCOMPARE(w.pages()->currentWidget(), w.history());
    QCOMPARE(child<DateEdit>(&w, "DateTimePicker2")->date(), today.addDays(-3));
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid1")->rowCount(), 1);
    QCOMPARE(w.history()->lists()->documents()->text(0, QStringLiteral("id")), Second);
    // Neither summary nor detail is filled, and no transfer's lines or
    // number are shown before the operator chooses one.
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid4")->rowCount(), 0);
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid5")->rowCount(), 0);
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid2")->rowCount(), 0);
    QVERIFY(child<QLabel>(&w, "Label15")->isHidden());
    QVERIFY(m_boxes->texts().isEmpty());
    // "查询(F2)" afterwards shows the first transfer's lines as always.
    QVERIFY(w.history()->query());
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid2")->rowCount(), 1);
    QVERIFY(!child<QLabel>(&w, "Label15")->isHidden());
    QCOMPARE(child<QLabel>(&w, "Label15")->text(), Second);
}

void TestTransferHistoryWindow::longHistoryReadsAPageSortsAndPrintsEveryRow()
{
    // More transfers of the last two days than a page holds: the fixture's
    // two, older, lie beyond the first page of every list.
    constexpr int More = 210;
    {
        Transaction t(db());
        // The numbers run from DB100000 to DB100209, padded to five digits and dated today and
        // yesterday in turn. All 210 inserts go through one commit.
        for (int i = 0; i < More; ++i)
            addTransfer(QStringLiteral("DB1%1").arg(i, 5, 10, QLatin1Char('0')), QDate::currentDate().addDays(-(i % 2)),
                        m_w1, m_w2, {{QStringLiteral("B"), 1}});
        t.commit();
    }
    // DB100209 is the largest number added.
    const QString last = QStringLiteral("DB1%1").arg(More - 1, 5, 10, QLatin1Char('0'));
    TransferWindow w(ctx());
    openOnHistory(w);
    auto *documents = child<DataGrid>(&w, "dxDBGrid1");
    auto *detail = child<DataGrid>(&w, "dxDBGrid5");
    const QueryModel *listed = w.history()->lists()->documents();
    // A page is read; the footers count and sum every row.
    QVERIFY(documents->rowCount() < More + 2);
    QCOMPARE(listed->findRow(QStringLiteral("id"), First), -1);
    QCOMPARE(documents->footerText(0), QStringLiteral("单据合计：%1").arg(More + 2));
    QVERIFY(detail->rowCount() < More + 3);
    QCOMPARE(detail->footerValue(QStringLiteral("sl")), Money(More + 7));
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid4")->footerValue(QStringLiteral("sl")), Money(More + 7));

    // A heading click orders the whole list: the smallest number, not read
    // before, comes first, its lines under it; the other way the largest.
    QHeaderView *heading = documents->view()->horizontalHeader();
    // An ascending sort by id brings DB000001, unread until now, before every DB1… number. It
    // becomes current, so Label15 and its two lines in dxDBGrid2 follow it, while the footer stays
    // at 212.
    heading->setSortIndicator(documents->columnOf(QStringLiteral("id")), Qt::AscendingOrder);
    QCOMPARE(listed->text(0, QStringLiteral("id")), First);
    QCOMPARE(documents->currentSourceRow(), 0);
    QCOMPARE(child<QLabel>(&w, "Label15")->text(), First);
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid2")->rowCount(), 2);
    QCOMPARE(documents->footerText(0), QStringLiteral("单据合计：%1").arg(More + 2));
    // In descending order DB100209 leads, and First again lies beyond the read page.
    heading->setSortIndicator(documents->columnOf(QStringLiteral("id")), Qt::DescendingOrder);
    QCOMPARE(listed->text(0, QStringLiteral("id")), last);
    QCOMPARE(listed->findRow(QStringLiteral("id"), First), -1);

    // The printed detail holds every line, also those not read yet.
    child<QRadioButton>(&w, "RadioButton3")->click();
    auto *print = child<QMenu>(&w, "PopupMenu3")->findChild<QAction *>(QStringLiteral("N10"));
    QVERIFY(print);
    const QString text = previewText([print] { print->trigger(); });
    QVERIFY2(text.contains(First) && text.contains(last), qPrintable(text.left(400)));
    // After the print the detail grid holds all 213 lines: 210 added and 3 seeded. text.left(400)
    // keeps a failure message short.
    QCOMPARE(detail->rowCount(), More + 3);
    QVERIFY(m_boxes->texts().isEmpty());
}

QTEST_MAIN(TestTransferHistoryWindow)
#include "tst_transferhistorywindow.moc"
