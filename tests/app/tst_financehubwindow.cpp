/*
 * Qt Test suite that drives the finance hub window and its pages against a fresh test database for
 * each test, checking what the operator would see after clicks, menu actions and dialogs. init
 * builds the database, prepares its program folder, installs a message recorder and seeds one
 * staff member and two expense/income types; cleanup releases them in reverse order. Private
 * helpers book expense rows, open the hub on its first page over the month so far, click grid
 * rows, pick combo entries and flatten a query model into "a|b" strings. Where a window runs
 * modally, each test registers its whenModal handler first and only then triggers the action that
 * opens it, then checks what the handler captured.
 */
#include "app/accounts/cashaccountwindows.h"
#include "app/accounts/expenseincomedialog.h"
#include "app/accounts/fixedassetdialog.h"
#include "app/accounts/financehubpages.h"
#include "app/accounts/financehubwindow.h"
#include "app/accounts/financereportspage.h"
#include "app/accounts/openers.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/periodfields.h"
#include "app/common/reportpreview.h"
#include "app/reports/businessanalysiswindow.h"
#include "app/shell/mainentries.h"
#include "engine/accounts/cashjournal.h"
#include "engine/accounts/financebookings.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The finance hub "财务报表管理" driven as the operator does: its entry and
// right, the expense and income summary with its detail, menus and print,
// an account's journal and the fixed-asset movements.
class TestFinanceHubWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void entryRefusedWithoutTheRight();
    void openingShowsTheMonthsSummary();
    void eachPageButtonAndItsExit_data();
    void eachPageButtonAndItsExit();
    void rowWithoutStaffCountsButIsNotListed();
    void dialogsReadTheSummaryAgain_data();
    void dialogsReadTheSummaryAgain();
    void detailRowPrintedAgain();
    void kindFiltersOfTheMenu_data();
    void kindFiltersOfTheMenu();
    void journalOfAnAccount();
    void accountsWindowIsReadAgain();
    void assetDecreasesAndTotalsLine();
    void summaryPrint();
    void businessAnalysisOpensTheReceivables();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    QDate today() const { return QDate::currentDate(); }
    // The first day of today's month, e.g. the 17th gives the 1st of the same month; every test
    // uses it as the start of the default period.
    QDate monthStart() const { return QDate(today().year(), today().month(), 1); }
    // Inserts one yyfy row with the date as ISO text, the amount parsed by Money::of from its
    // decimal text, operator 'admin', an empty note and the kind in sc; the default handler 5 is
    // the staff member seeded in init, and the tests pass negative amounts for expenses.
    void book(const QDate &date, const QString &type, const char *amount, const QString &kind, qint64 handler = 5)
    {
        db().exec(QStringLiteral("INSERT INTO yyfy (rq, lx, je, jbr, czy, bz, sc) VALUES (?, ?, ?, ?, 'admin', '', ?)"),
                  {date.toString(Qt::ISODate), type, Money::of(amount), handler, kind});
    }
    // The hub as its opener leaves it, shown.
    std::unique_ptr<FinanceHubWindow> openHub()
    {
        // Sets the periods before choosing the page so the first page reads its summary over the
        // month so far.
        auto w = std::make_unique<FinanceHubWindow>(ctx());
        w->setRanges(monthStart(), today());
        w->showPage(FinanceHubWindow::ExpensesPage);
        w->show();
        return w;
    }
    // Maps the source row to the row the view shows, since the grid may sort or filter, then
    // clicks the centre of that row's first cell in viewport coordinates.
    static void clickRow(DataGrid *grid, int sourceRow)
    {
        QTableView *view = grid->view();
        const QModelIndex index = view->model()->index(grid->visualRowOf(sourceRow), 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    static void choose(QWidget *dialog, const char *list, const QString &text)
    {
        auto *box = child<QComboBox>(dialog, list);
        // findText gives -1 for a missing entry, which clears the selection, so the check below
        // catches a name that is not in the list and reports it.
        box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
        QVERIFY2(box->currentIndex() >= 0, qPrintable(text));
    }
    static QStringList rows(const QueryModel *model, const QStringList &fields)
    {
        QStringList list;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (const QString &f : fields)
                cells << (model->value(r, f).typeId() == QMetaType::QString ? model->text(r, f)
                                                                             : model->money(r, f).toString(0));
            list << cells.join(QLatin1Char('|'));
        }
        return list;
    }

    // Rebuilt for every test in init, so no booking leaks from one test into the next.
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestFinanceHubWindow::init()
{
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    m_messages = std::make_unique<MessageRecorder>();
    // Id 5 matches book's default handler; rows with any other handler have no staff name.
    db().exec(QStringLiteral("INSERT INTO ygxx (id, ygmc, jm) VALUES (5, '张三', 'zs')"));
    // One expense type (fyfx 0) and one income type (fyfx 1); the note '每月' is looked for later in
    // the summary printout.
    db().exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx, bz) VALUES ('房租', 0, '每月'), ('租金', 1, '')"));
}

void TestFinanceHubWindow::cleanup()
{
    m_messages.reset();
    m_t.reset();
}

void TestFinanceHubWindow::entryRefusedWithoutTheRight()
{
    QWidget main;
    // Clears the fourth flag of the right string, the one the hub's entry checks, leaving the
    // other flags set.
    ctx().session().czyRights.rcgl = QStringLiteral("111011");
    // The entry must refuse, show exactly one message and leave no modal window open.
    QVERIFY(!runEntry(u"SpeedButton40", &main, ctx()));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("您没有权限进行财务报表管理！")});
    QVERIFY(!QApplication::activeModalWidget());
}

// The main window's entry opens the hub on page 1 with the month's summary,
// every period from the first of the month to today and the detail closed.
void TestFinanceHubWindow::openingShowsTheMonthsSummary()
{
    book(today(), QStringLiteral("房租"), "-150", QStringLiteral("费用"));
    book(today(), QStringLiteral("租金"), "80", QStringLiteral("收入"));
    // Dated the day before the month starts, so it falls outside the default period and its -1000
    // must not reach the summary.
    book(monthStart().addDays(-1), QStringLiteral("房租"), "-1000", QStringLiteral("费用"));
    QStringList summary;
    QList<QDate> dates;
    // Starts at the opposite of the expected values so the checks fail if the handler never ran.
    bool detailOpen = true;
    int page = 0;
    whenModal<FinanceHubWindow>([&](FinanceHubWindow *w) {
        page = w->currentPage();
        summary = rows(w->expensesPage()->summary(), {QStringLiteral("lx"), QStringLiteral("zje"), QStringLiteral("sc")});
        detailOpen = w->expensesPage()->isDetailOpen() || w->expensesPage()->detail()->rowCount() > 0;
        // Three from/to pairs; the journal test shows 1 and 2 belong to page 1 and 3 and 4 to page
        // 2, and all must open on the month so far.
        for (const char *name : {"DateTimePicker1", "DateTimePicker2", "DateTimePicker3", "DateTimePicker4",
                                 "DateTimePicker5", "DateTimePicker6"})
            dates << child<DateEdit>(w, name)->date();
        QVERIFY(w->pageButton(1)->isChecked());
        // Footer sum of the two rows in the period: -150 + 80 = -70.
        QCOMPARE(w->expensesPage()->summaryGrid()->footerValue(QStringLiteral("zje")), Money(-70));
        // Rejecting the hub ends its modal run so runEntry can return.
        w->reject();
    });
    QWidget main;
    QVERIFY(runEntry(u"SpeedButton40", &main, ctx()));
    QCOMPARE(page, 1);
    QCOMPARE(summary, (QStringList{"房租|-150|费用", "租金|80|收入"}));
    QVERIFY(!detailOpen);
    QCOMPARE(dates, (QList<QDate>{monthStart(), today(), monthStart(), today(), monthStart(), today()}));
    QVERIFY(m_messages->texts().isEmpty());
}

// Each picture button shows its page, the others let go; the page's
// "退出" closes the hub.
void TestFinanceHubWindow::eachPageButtonAndItsExit_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("exit");
    QTest::newRow("费用及收入") << 1 << "SpeedButton1" << "SpeedButton8";
    QTest::newRow("现金及银行") << 2 << "SpeedButton2" << "SpeedButton13";
    QTest::newRow("固定资产") << 3 << "SpeedButton3" << "SpeedButton18";
    QTest::newRow("财务报表") << 4 << "SpeedButton4" << "SpeedButton42";
}

void TestFinanceHubWindow::eachPageButtonAndItsExit()
{
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(QString, exit);
    auto w = openHub();
    // Switches to another page first so the click under test really changes page; page 1 starts
    // from the reports button.
    click(w.get(), page == 1 ? "SpeedButton4" : "SpeedButton1");
    click(w.get(), button.toLatin1().constData());
    QCOMPARE(w->currentPage(), page);
    // Only the button of the shown page stays checked.
    for (int other = 1; other <= 4; ++other)
        QCOMPARE(w->pageButton(other)->isChecked(), other == page);
    if (page == FinanceHubWindow::ReportsPage)
        QCOMPARE(w->reportsPage()->tabs()->currentIndex(), 0);
    click(w.get(), exit.toLatin1().constData());
    // The page's exit rejects the whole hub, not just the page.
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

// A row whose handler is no staff member is in the type's sum, but the
// detail lists only the rows with a handler.
void TestFinanceHubWindow::rowWithoutStaffCountsButIsNotListed()
{
    book(today(), QStringLiteral("房租"), "-150", QStringLiteral("费用"));
    // Handler 99 is no staff member: the sum holds -150 + -300 = -450 while the detail lists only
    // the -150 row.
    book(today(), QStringLiteral("房租"), "-300", QStringLiteral("费用"), 99);
    auto w = openHub();
    ExpenseIncomePage *page = w->expensesPage();
    QCOMPARE(page->summary()->money(0, QStringLiteral("zje")), Money(-450));
    // Before a row is chosen the caption is the generic one; choosing a row puts its type in
    // brackets.
    QCOMPARE(page->detailCaption()->text(), QStringLiteral("费用及收入明细"));
    clickRow(page->summaryGrid(), 0);
    QVERIFY(page->isDetailOpen());
    QCOMPARE(page->detailCaption()->text(), QStringLiteral("[房租]明细"));
    QCOMPARE(rows(page->detail(), {QStringLiteral("je"), QStringLiteral("ygmc")}), QStringList{"-150|张三"});
    QCOMPARE(page->detailGrid()->footerValue(QStringLiteral("je")), Money(-150));
}

// "增加费用" and the menu's add entry of a row (its type preselected): the
// dialog books 100 and closes, and the type's sum moves by 100 without
// "查询".
void TestFinanceHubWindow::dialogsReadTheSummaryAgain_data()
{
    QTest::addColumn<QString>("control"); // a tool button, or the menu entry "N4" on the row of `type`
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("preselected");
    QTest::addColumn<QString>("sum");
    // For the expense type the booked 100 is stored as an outgoing amount, so -150 - 100 = -250;
    // for income 80 + 100 = 180. An empty preselection means nothing is checked.
    QTest::newRow("增加费用") << "SpeedButton5" << "增加费用" << "房租" << "" << "-250";
    QTest::newRow("增加收入") << "SpeedButton6" << "增加收入" << "租金" << "" << "180";
    QTest::newRow("menu 增加收入") << "N4" << "增加收入" << "租金" << "租金" << "180";
}

void TestFinanceHubWindow::dialogsReadTheSummaryAgain()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(QString, type);
    QFETCH(QString, preselected);
    QFETCH(QString, sum);
    book(today(), QStringLiteral("房租"), "-150", QStringLiteral("费用"));
    book(today(), QStringLiteral("租金"), "80", QStringLiteral("收入"));
    auto w = openHub();
    ExpenseIncomePage *page = w->expensesPage();
    const int row = page->summary()->findRow(QStringLiteral("lx"), type);
    QVERIFY(row >= 0);
    QString shownCaption;
    QString shownType;
    whenModal<ExpenseIncomeDialog>([&](ExpenseIncomeDialog *dlg) {
        shownCaption = dlg->windowTitle();
        // Read before choose changes the box, so it records what the dialog preselected.
        shownType = child<QComboBox>(dlg, "ComboBox1")->currentText();
        choose(dlg, "ComboBox1", type);
        // Books 100 paid in cash by 张三; F2 ends the dialog with the booking.
        typeInto(dlg, "Edit1", QStringLiteral("100"));
        choose(dlg, "ComboBox2", QStringLiteral("张三"));
        choose(dlg, "ComboBox3", QStringLiteral("现金"));
        press(Qt::Key_F2);
    });
    if (control == QLatin1String("N4")) {
        // The menu entry acts on the selected summary row, so that row is selected before the
        // action fires.
        page->summaryGrid()->selectSourceRow(row);
        page->summaryMenu()->findChild<QAction *>(control)->trigger();
    } else {
        click(w.get(), control.toLatin1().constData());
    }
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(shownCaption, caption);
    if (!preselected.isEmpty())
        QCOMPARE(shownType, preselected);
    // The row is looked up again because reading the summary anew may reorder its rows.
    QCOMPARE(page->summary()->money(page->summary()->findRow(QStringLiteral("lx"), type), QStringLiteral("zje")),
             Money::of(sum.toLatin1().constData()));
    QVERIFY(m_messages->texts().isEmpty());
}

// "查看单据" and a double click on a detail row print the booked row again.
void TestFinanceHubWindow::detailRowPrintedAgain()
{
    book(today(), QStringLiteral("房租"), "-150", QStringLiteral("费用"));
    auto w = openHub();
    ExpenseIncomePage *page = w->expensesPage();
    // The detail grid is empty until a summary row is chosen.
    clickRow(page->summaryGrid(), 0);
    QString text;
    whenModal<ReportPreview>([&text](ReportPreview *preview) {
        text = preview->document().body().toPlainText();
        preview->reject();
    });
    QTableView *view = page->detailGrid()->view();
    // Row 0 of the view's model, the only detail row here.
    const QPoint centre = view->visualRect(view->model()->index(0, 0)).center();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    // The slip must carry its heading and the 150 amount written out in capital numerals.
    QVERIFY2(text.contains(QStringLiteral("营 业 费 用 单")) && text.contains(QStringLiteral("壹佰伍拾元整")),
             qPrintable(text));
}

void TestFinanceHubWindow::kindFiltersOfTheMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("types");
    // Depends on the kind of the summary's first row after filtering.
    QTest::addColumn<QString>("addEntry"); // the add entry's caption on the first row
    QTest::newRow("expenses") << "N1" << QStringList{"房租"} << "增加费用";
    QTest::newRow("income") << "N2" << QStringList{"租金"} << "增加收入";
    QTest::newRow("all") << "N3" << QStringList{"房租", "租金"} << "增加费用";
}

void TestFinanceHubWindow::kindFiltersOfTheMenu()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, types);
    QFETCH(QString, addEntry);
    book(today(), QStringLiteral("房租"), "-150", QStringLiteral("费用"));
    book(today(), QStringLiteral("租金"), "80", QStringLiteral("收入"));
    auto w = openHub();
    ExpenseIncomePage *page = w->expensesPage();
    QMenu *menu = page->summaryMenu();
    // Switches to income first so that each entry under test has a different filter to replace;
    // for N2 itself it shows that repeating the entry keeps it.
    menu->findChild<QAction *>(QStringLiteral("N2"))->trigger();
    menu->findChild<QAction *>(entry)->trigger();
    QCOMPARE(rows(page->summary(), {QStringLiteral("lx")}), types);
    // The menu sets its entries' captions when about to show, so the signal is emitted by hand.
    Q_EMIT menu->aboutToShow();
    QCOMPARE(menu->findChild<QAction *>(QStringLiteral("N4"))->text(), addEntry);
}

// An account's journal over page 2's own period, a stored date with
// trailing blanks included, under the title "<account>明细".
void TestFinanceHubWindow::journalOfAnAccount()
{
    CashAccounts::add(db(), QStringLiteral("工行"), QStringLiteral("基本户"));
    const QString insert = QStringLiteral("INSERT INTO xjyh (rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz) "
                                          "VALUES (?, '', '现金银行付款', ?, '', '', '', ?, '')");
    // Two trailing blanks after the date must still match the period.
    db().exec(insert, {today().toString(Qt::ISODate) + QStringLiteral("  "), Money(-20), QStringLiteral("工行")});
    db().exec(insert, {monthStart().toString(Qt::ISODate), Money(-10), QStringLiteral("工行")});
    // Before the month start, so it stays out until the period is widened below.
    db().exec(insert, {monthStart().addDays(-1).toString(Qt::ISODate), Money(-40), QStringLiteral("工行")});
    // A 现金 row that must not show in 工行's journal.
    db().exec(insert, {today().toString(Qt::ISODate), Money(-30), QStringLiteral("现金")});
    auto w = openHub();
    click(w.get(), "SpeedButton2");
    QCOMPARE(w->currentPage(), 2);
    CashBankPage *page = w->cashPage();
    QCOMPARE(rows(page->accounts(), {QStringLiteral("kmmc")}), (QStringList{"现金", "工行"}));
    QVERIFY(!page->isJournalOpen());
    clickRow(page->accountGrid(), 1);
    QCOMPARE(page->title()->text(), QStringLiteral("工行明细"));
    // Only the two 工行 rows in the period: -20 + -10 = -30.
    QCOMPARE(rows(page->journal(), {QStringLiteral("je")}), (QStringList{"-20", "-10"}));
    QCOMPARE(page->journalGrid()->footerValue(QStringLiteral("je")), Money(-30));

    // "查询" over a period of its own: page 1 keeps its range.
    child<DateEdit>(w.get(), "DateTimePicker3")->setDate(monthStart().addDays(-1));
    // Button2 queries page 2 over its own period, now one day wider, which takes in the -40 row.
    click(w.get(), "Button2");
    QCOMPARE(page->journal()->rowCount(), 3);
    // Page 1's start date does not follow page 2's.
    QCOMPARE(child<DateEdit>(w.get(), "DateTimePicker1")->date(), monthStart());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cw_xjyhmx.pdf"));
    QVERIFY(page->journalPrintout().writePdf(pdf));
    const QString text = pdfText(pdf);
    // The printout follows the widened query: -20 - 10 - 40 = -70.
    QVERIFY2(text.contains(QStringLiteral("现金银行明细")) && text.contains(QStringLiteral("帐户名称：工行")) &&
                 text.contains(QStringLiteral("合计金额：-70.00元")),
             qPrintable(text));
}

// "期初建帐" opens the accounts window; the list shows what it changed.
void TestFinanceHubWindow::accountsWindowIsReadAgain()
{
    auto w = openHub();
    click(w.get(), "SpeedButton2");
    // Adds an account while the accounts window is open, then closes it; the hub must read its
    // list again afterwards.
    whenModal<CashAccountListWindow>([this](CashAccountListWindow *list) {
        CashAccounts::add(db(), QStringLiteral("农行"), {});
        list->reject();
    });
    // SpeedButton11 is the "期初建帐" button that opens the accounts window.
    click(w.get(), "SpeedButton11");
    QCOMPARE(rows(w->cashPage()->accounts(), {QStringLiteral("kmmc")}), (QStringList{"现金", "农行"}));
}

// "资产减少" through its dialog: the list and the red totals line follow at
// once; the list's filters.
void TestFinanceHubWindow::assetDecreasesAndTotalsLine()
{
    // An opening balance of 5000 gives the one movement the page starts with.
    FinanceBookings::setAssetOpening(db(), Money(5000), today());
    auto w = openHub();
    click(w.get(), "SpeedButton3");
    FixedAssetPage *page = w->assetsPage();
    QCOMPARE(page->totalsLine()->text(), QStringLiteral("固定资产总额:5000.00元 期初金额:5000.00元"));
    whenModal<FixedAssetDialog>([](FixedAssetDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("减少资产"));
        typeInto(dlg, "Edit1", QStringLiteral("80"));
        choose(dlg, "ComboBox1", QStringLiteral("张三"));
        typeInto(dlg, "Edit2", QStringLiteral("报废"));
        // Books a decrease of 80 by 张三; F5 ends the dialog with the booking.
        press(Qt::Key_F5);
    });
    click(w.get(), "SpeedButton15");
    QVERIFY(!QApplication::activeModalWidget());
    // 5000 - 80 = 4920 against the unchanged opening 5000.
    QCOMPARE(page->totalsLine()->text(), QStringLiteral("固定资产总额:4920.00元 期初金额:5000.00元"));
    QVERIFY(page->totalsLine()->styleSheet().contains(QStringLiteral("red")));
    // The opening row and the decrease.
    QCOMPARE(page->movements()->rowCount(), 2);
    // N7 keeps only decreases and N6 only the opening; the footer follows the filter.
    page->menu()->findChild<QAction *>(QStringLiteral("N7"))->trigger();
    QCOMPARE(rows(page->movements(), {QStringLiteral("lx"), QStringLiteral("je")}), QStringList{"资产减少|-80"});
    page->menu()->findChild<QAction *>(QStringLiteral("N6"))->trigger();
    QCOMPARE(rows(page->movements(), {QStringLiteral("lx"), QStringLiteral("je")}), QStringList{"期初资产|5000"});
    QCOMPARE(page->grid()->footerValue(QStringLiteral("je")), Money(5000));
}

// "打印" of page 1: the summary of the period with its sum.
void TestFinanceHubWindow::summaryPrint()
{
    // -150.5 + 80 = -70.5, printed with two decimals as "-70.50元".
    book(today(), QStringLiteral("房租"), "-150.5", QStringLiteral("费用"));
    book(today(), QStringLiteral("租金"), "80", QStringLiteral("收入"));
    auto w = openHub();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cw_fysr.pdf"));
    QVERIFY(w->expensesPage()->printout().writePdf(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("费用及支出统计表")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("金额合计：-70.50元")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("每月")), qPrintable(text));
}

// "付款收款情况" of the business analysis: its right, then the hub with
// the receivables and payables of the summary's period in front and the
// other periods on the month.
void TestFinanceHubWindow::businessAnalysisOpensTheReceivables()
{
    // A supplier whose lwje is -500; the receivables tab is expected to show it as 500 in yfje.
    db().exec(QStringLiteral("INSERT INTO ghsxx (ghsmc, lwje) VALUES ('甲供货商', -500)"));
    BusinessAnalysisWindow analysis(ctx());
    analysis.show();
    // A fixed period apart from the current month, so the dates below show the summary's period
    // was carried into the hub.
    const ListPeriod march{QDate(2024, 3, 1), QDate(2024, 3, 31)};
    analysis.summaryPeriod()->setPeriod(march);
    click(&analysis, "Button1");

    int page = 0;
    QString tab;
    QStringList partners;
    QList<QDate> dates;
    whenModal<FinanceHubWindow>([&](FinanceHubWindow *w) {
        page = w->currentPage();
        QVERIFY(w->pageButton(FinanceHubWindow::ReportsPage)->isChecked());
        tab = w->reportsPage()->tabs()->tabText(w->reportsPage()->tabs()->currentIndex());
        partners = rows(w->reportsPage()->partners(), {QStringLiteral("mc"), QStringLiteral("yfje")});
        // 41 and 42 must hold the analysis period; 1 and 43 fall back to the month start.
        for (const char *name : {"DateTimePicker41", "DateTimePicker42", "DateTimePicker1", "DateTimePicker43"})
            dates << child<DateEdit>(w, name)->date();
        w->reject();
    });
    click(&analysis, "XP_Url6");
    QCOMPARE(page, 4);
    QCOMPARE(tab, QStringLiteral("应收应付表"));
    QVERIFY(partners.contains(QStringLiteral("甲供货商|500")));
    QCOMPARE(dates, (QList<QDate>{march.from, march.to, monthStart(), monthStart()}));
    QVERIFY(m_messages->texts().isEmpty());

    // Without `rcgl` 4 the link refuses and opens nothing.
    ctx().session().czyRights.rcgl = QStringLiteral("111011");
    click(&analysis, "XP_Url6");
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("您没有权限进行财务报表管理！")});
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestFinanceHubWindow)
#include "tst_financehubwindow.moc"
