/*
 * Drives the customer lending query window through its Qt Test slots. Each slot gets a fresh test
 * database from init, with the lending fixture dated today and a MessageRecorder that records
 * every message box so tests can check texts and titles; cleanup drops both. Windows are opened
 * directly through openWindow, or through the shell entry with whenModal, whose callback inspects
 * and closes the modal window that the following call opens. Results are read from the DataGrid
 * lists by row count, cell text and footer sums, and printouts are written to a PDF whose
 * extracted text is searched.
 */
#include "app/common/datagrid.h"
#include "app/common/querymodel.h"
#include "app/documents/partnerpanel.h"
#include "app/sales/lendingfilterdialog.h"
#include "app/sales/lendingquerywindow.h"
#include "app/shell/mainentries.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "lendingfixture.h"
#include "pdftext.h"
#include "testdb.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace lcjxc;
using namespace lcjxc::test;

// The customer lending query "客户借货查询" over the lending fixture, written
// today since the window opens with every period on today.
class TestLendingQueryWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void entryNeedsTheLendingRight();
    void opensOnTheLinesWithoutAList();
    void queryWithoutNameListsEveryCustomer();
    void unknownNameGivesTheEmptyResultMessage();
    void takenCustomerListsItsLinesAtPurchasePrice();
    void modifyingACustomerNeedsItsRight();
    void documentShowsWhatIsStillOut();
    void printedLinesCarryPeriodAndTotals();
    void filterShowsSettledLinesAtCost();

private:
    // The session and settings of the test database, so rights strings changed here apply to
    // windows opened afterwards in the same slot.
    Context &ctx() { return m_t->context(); }
    std::unique_ptr<LendingQueryWindow> openWindow();
    // Dates in the window's messages and printouts are compared in the default locale's short
    // format, so this must match how the window formats them.
    QString shortDate() const { return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat); }

    // Owns the test database and its folder; reset in cleanup after the recorder.
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    // Ids the fixture wrote, such as lineA, returnA, customerA, lendingA and handler, which the
    // slots compare against grid cells and printouts.
    LendingFixture m_f;
};

void TestLendingQueryWindow::init()
{
    // The database comes first, because every later step writes into it or reads its folder.
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    m_boxes = std::make_unique<MessageRecorder>();
    // The fixture is dated today so its lines fall inside the window's default period, which
    // starts and ends on today.
    m_f = LendingFixture::write(m_t->db(), QDate::currentDate());
}

void TestLendingQueryWindow::cleanup()
{
    // The recorder is dropped before the database it may still refer to through open boxes.
    m_boxes.reset();
    m_t.reset();
}

std::unique_ptr<LendingQueryWindow> TestLendingQueryWindow::openWindow()
{
    auto w = std::make_unique<LendingQueryWindow>(ctx());
    // prepare with today sets every period picker to today; the slots rely on this for their
    // expected row counts.
    w->prepare(QDate::currentDate());
    w->show();
    // A window that never becomes active only logs a warning, and the slot goes on, failing later
    // on its own checks.
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window not active");
    return w;
}

void TestLendingQueryWindow::entryNeedsTheLendingRight()
{
    // The rcgl rights string is set so that the lending entry must refuse.
    ctx().session().czyRights.rcgl = QStringLiteral("111101");
    // The count of top-level widgets before the entry shows that the refused entry left no window
    // behind.
    const int before = QApplication::topLevelWidgets().size();
    QVERIFY(!runEntry(u"SpeedButton36", nullptr, ctx()));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限进行客户借货管理！")});
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
}

void TestLendingQueryWindow::opensOnTheLinesWithoutAList()
{
    QString shown;
    int tab = -1;
    QStringList dates;
    int rows = -1;
    // The callback runs while the entry's window is modal; it only captures values, which are
    // compared after runEntry returns.
    whenModal<LendingQueryWindow>([&](LendingQueryWindow *w) {
        shown = QString::fromLatin1(w->metaObject()->className());
        tab = child<QTabWidget>(w, "PageControl1")->currentIndex();
        for (const char *name : {"DateTimePicker1", "DateTimePicker2", "DateTimePicker3", "DateTimePicker4",
                                 "DateTimePicker5", "DateTimePicker6"})
            dates.append(child<QDateEdit>(w, name)->date().toString(Qt::ISODate));
        // The three list grids summed; zero shows that opening fills no list.
        rows = child<DataGrid>(w, "dxDBGrid1")->rowCount() + child<DataGrid>(w, "dxDBGrid4")->rowCount()
               + child<DataGrid>(w, "dxDBGrid7")->rowCount();
        // Return and conversion do nothing without a list.
        QVERIFY(child<QWidget>(w, "SpeedButton4")->isEnabled());
        // Return and conversion are clicked with no list; the empty message list checked at the
        // end shows they raised no box.
        click(w, "SpeedButton5");
        click(w, "SpeedButton6");
        w->close();
    });
    // runEntry returns true here because the rights allow the window to open.
    QVERIFY(runEntry(u"SpeedButton36", nullptr, ctx()));
    QCOMPARE(shown, QStringLiteral("lcjxc::LendingQueryWindow"));
    QCOMPARE(tab, 0);
    // All six pickers, two per tab, are expected on today's date.
    QCOMPARE(dates, QStringList(6, QDate::currentDate().toString(Qt::ISODate)));
    QCOMPARE(rows, 0);
    QVERIFY(m_boxes->texts().isEmpty());
}

namespace {

// A click on the list row showing the model row whose `field` is `value`.
bool clickRow(DataGrid *grid, const QString &field, const QVariant &value)
{
    // A model other than a QueryModel, or a value not found, gives -1 and the helper returns false
    // without clicking.
    auto *model = qobject_cast<QueryModel *>(grid->model());
    const int row = model ? model->findRow(field, value) : -1;
    if (row < 0)
        return false;
    QTableView *view = grid->view();
    // The grid may show source rows in another order, so the source row is mapped to its visual
    // row before the index is built.
    const QModelIndex index = view->model()->index(grid->visualRowOf(row), 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    // Success means the click made exactly that source row current, not merely that a row was hit.
    return grid->currentSourceRow() == row;
}

} // namespace

void TestLendingQueryWindow::queryWithoutNameListsEveryCustomer()
{
    auto w = openWindow();
    // F2 with an empty name checks CheckBox1 and writes "全部客户" into the name field, so every
    // customer is listed.
    pressIn(w.get(), Qt::Key_F2);
    QVERIFY(child<QCheckBox>(w.get(), "CheckBox1")->isChecked());
    QCOMPARE(child<QLineEdit>(w.get(), "Edit1")->text(), QStringLiteral("全部客户"));
    auto *lines = child<DataGrid>(w.get(), "dxDBGrid1");
    QCOMPARE(lines->rowCount(), 2);
    // The je footer sums both fixture lines to 24.
    QCOMPARE(lines->footerValue(QStringLiteral("je")), Money(24));
    QVERIFY(m_boxes->texts().isEmpty());

    // A click on a line lists the returns of its customer and goods.
    QVERIFY(clickRow(lines, QStringLiteral("id"), m_f.lineA));
    QCOMPARE(child<QLabel>(w.get(), "Label11")->text(), QStringLiteral("甲商店：钢笔"));
    auto *returns = child<DataGrid>(w.get(), "dxDBGrid3");
    QCOMPARE(returns->rowCount(), 1);
    QCOMPARE(returns->cellText(0, returns->columnOf(QStringLiteral("jhid"))), m_f.returnA);
    // The returns grid leaves the je cell empty, while its hhsl footer still sums the returned
    // quantity.
    QCOMPARE(returns->cellText(0, returns->columnOf(QStringLiteral("je"))), QString());
    QCOMPARE(returns->footerValue(QStringLiteral("hhsl")), Money(2));

    // The tab-2 list and its detail.
    child<QTabWidget>(w.get(), "PageControl1")->setCurrentIndex(1);
    pressIn(w.get(), Qt::Key_F2);
    auto *customers = child<DataGrid>(w.get(), "dxDBGrid4");
    QCOMPARE(customers->rowCount(), 2);
    QCOMPARE(customers->footerValue(QStringLiteral("zje")), Money(16));
    QVERIFY(clickRow(customers, QStringLiteral("khmc"), QStringLiteral("乙商店")));
    QCOMPARE(child<DataGrid>(w.get(), "dxDBGrid6")->rowCount(), 1);
    QCOMPARE(child<QLabel>(w.get(), "Label13")->text(), QStringLiteral("乙商店"));
    // Changing the tab closes the lists but the line list.
    child<QTabWidget>(w.get(), "PageControl1")->setCurrentIndex(2);
    // After the tab change the customer list is emptied while the line list of tab 0 keeps its two
    // rows.
    QCOMPARE(customers->rowCount(), 0);
    QCOMPARE(lines->rowCount(), 2);
    QVERIFY(m_boxes->texts().isEmpty());
}

void TestLendingQueryWindow::unknownNameGivesTheEmptyResultMessage()
{
    auto w = openWindow();
    auto *field = child<QLineEdit>(w.get(), "Edit1");
    field->setFocus();
    field->insert(QStringLiteral("丙"));
    // textEdited is emitted by hand so the window reacts to the inserted text as to typing.
    Q_EMIT field->textEdited(field->text());
    pressIn(w.get(), Qt::Key_F2);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统提示"));
    // The message joins its parts with \r and repeats the period, from today to today, and the
    // typed name.
    QCOMPARE(m_boxes->shown().first().text, QStringLiteral("没有符合条件的记录，查询条件为：\r查询时间：") + shortDate()
                                                + QStringLiteral(" 至 ") + shortDate()
                                                + QStringLiteral("\r客户名称：丙"));
    QCOMPARE(child<DataGrid>(w.get(), "dxDBGrid1")->rowCount(), 0);

    // The goods tab reports by its own caption.
    m_boxes->clear();
    child<QTabWidget>(w.get(), "PageControl1")->setCurrentIndex(2);
    auto *goods = child<QLineEdit>(w.get(), "Edit3");
    goods->setText(QStringLiteral("橡皮"));
    // On the goods tab Return in Edit3 runs the query, and the empty-result message names the
    // goods caption instead of the customer's.
    QTest::keyClick(goods, Qt::Key_Return);
    QVERIFY(m_boxes->texts().value(0).endsWith(QStringLiteral("\r商品名称或编号：橡皮")));
}

void TestLendingQueryWindow::takenCustomerListsItsLinesAtPurchasePrice()
{
    auto w = openWindow();
    auto *field = child<QLineEdit>(w.get(), "Edit1");
    field->setFocus();
    field->insert(QStringLiteral("甲"));
    Q_EMIT field->textEdited(field->text());
    // Typing a partial name shows the partner panel; Return takes the match, hides the panel and
    // writes the full name.
    QVERIFY(child<QWidget>(w.get(), "Panel3")->isVisible());
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!child<QWidget>(w.get(), "Panel3")->isVisible());
    QCOMPARE(field->text(), QStringLiteral("甲商店"));
    auto *lines = child<DataGrid>(w.get(), "dxDBGrid1");
    QCOMPARE(lines->rowCount(), 1);
    // Taking the customer lists line A at the purchase price: jj 6.00 and je 18.00, which is 3
    // still out times 6.00.
    QCOMPARE(lines->cellText(0, lines->columnOf(QStringLiteral("jj"))), QStringLiteral("6.00"));
    QCOMPARE(lines->cellText(0, lines->columnOf(QStringLiteral("je"))), QStringLiteral("18.00"));
    // The taken line becomes current, so return and conversion would act on it.
    QCOMPARE(w->currentLineId(), m_f.lineA);

    // "查询(F2)" with the name: the same line at cost.
    pressIn(w.get(), Qt::Key_F2);
    // F2 with the same name relists the line at cost, so jj changes from 6.00 to 4.00.
    QCOMPARE(lines->cellText(0, lines->columnOf(QStringLiteral("jj"))), QStringLiteral("4.00"));
    QVERIFY(m_boxes->texts().isEmpty());
}

void TestLendingQueryWindow::modifyingACustomerNeedsItsRight()
{
    // The qtcz rights string is set so that modifying a customer must be refused.
    ctx().session().czyRights.qtcz = QStringLiteral("1101111111");
    auto w = openWindow();
    child<QToolButton>(w.get(), "Button1")->click();
    auto *panel = qobject_cast<PartnerPanel *>(child<QWidget>(w.get(), "Panel3"));
    QVERIFY(panel && panel->isShown());
    QVERIFY(panel->list()->select(m_f.customerA));
    int dialogs = 0;
    // A zero-delay timer counts any modal dialog active once the event loop runs, catching a
    // customer dialog opened despite the refusal.
    QTimer::singleShot(0, [&dialogs] {
        if (QApplication::activeModalWidget())
            ++dialogs;
    });
    pressIn(w.get(), Qt::Key_F9);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限！")});
    QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统信息"));
    // The short wait lets the timer fire before the count is read.
    QTest::qWait(20);
    QCOMPARE(dialogs, 0);
}

void TestLendingQueryWindow::documentShowsWhatIsStillOut()
{
    auto w = openWindow();
    // Lines are listed through the window's method, without typing into the name field.
    w->queryLinesOfCustomer(QStringLiteral("甲商店"));
    const std::optional<report::Report> printout = w->documentPrintout();
    QVERIFY(printout);
    const QString pdf = QDir(m_t->folder()).filePath(QStringLiteral("lending.pdf"));
    QVERIFY(printout->writePdf(pdf));
    const QString text = pdfText(pdf);
    for (const QString &expected : {m_f.lendingA, QStringLiteral("甲商店"), QStringLiteral("总仓"),
                                    QStringLiteral("钢笔"), QStringLiteral("张三"), QStringLiteral("老甲")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    // The line shows the 3 still out, not the 5 lent.
    const QString goodsLine = text.section(QStringLiteral("钢笔"), 1, 1).section(u'\n', 0, 0);
    QVERIFY2(goodsLine.contains(QStringLiteral("3")) && !goodsLine.contains(QStringLiteral("5")), qPrintable(goodsLine));
}

void TestLendingQueryWindow::printedLinesCarryPeriodAndTotals()
{
    auto w = openWindow();
    // Before any query the line list is empty and no list report is made.
    QVERIFY(!w->listReport(LendingQueryWindow::PrintedList::Lines));
    pressIn(w.get(), Qt::Key_F2);
    const std::optional<ListReport> list = w->listReport(LendingQueryWindow::PrintedList::Lines);
    QVERIFY(list);
    const QString pdf = QDir(m_t->folder()).filePath(QStringLiteral("lines.pdf"));
    QVERIFY(list->report().writePdf(pdf));
    const QString text = pdfText(pdf);
    for (const QString &expected : {QStringLiteral("客户借货统计"), QStringLiteral("统计日期：") + shortDate(),
                                    QStringLiteral("至") + shortDate(), QStringLiteral("记录数：2"),
                                    QStringLiteral("金额合计：24.00"), QStringLiteral("打印时间：")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    // The footer label is 打印时间, so the date form 打印日期 must not appear.
    QVERIFY2(!text.contains(QStringLiteral("打印日期")), qPrintable(text));
}

void TestLendingQueryWindow::filterShowsSettledLinesAtCost()
{
    // Giving back 3 on line A, which the fixture leaves 3 out, settles the line before the window
    // opens.
    LendingFixture::giveBack(m_t->db(), QDate::currentDate(), m_f.lineA, m_f.handler, Money(3));
    auto w = openWindow();
    // The dialog picks warehouse 总仓, name 甲 and its CheckBox1, then confirms with F5; the settled
    // line is expected to come back at cost.
    whenModal<LendingFilterDialog>([](LendingFilterDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("借货高级查询"));
        auto *warehouses = child<QComboBox>(dlg, "ComboBox1");
        QCOMPARE(warehouses->itemText(0), QStringLiteral("所有仓库"));
        QCOMPARE(child<QComboBox>(dlg, "ComboBox2")->itemText(0), QStringLiteral("所有员工"));
        warehouses->setCurrentIndex(warehouses->findText(QStringLiteral("总仓")));
        child<QLineEdit>(dlg, "Edit1")->setText(QStringLiteral("甲"));
        child<QCheckBox>(dlg, "CheckBox1")->setChecked(true);
        pressIn(dlg, Qt::Key_F5);
    });
    child<QToolButton>(w.get(), "SpeedButton7")->click();
    auto *lines = child<DataGrid>(w.get(), "dxDBGrid1");
    QCOMPARE(lines->rowCount(), 1);
    QCOMPARE(lines->cellText(0, lines->columnOf(QStringLiteral("jj"))), QStringLiteral("4.00"));
    // The remaining quantity of the settled line sums to zero.
    QCOMPARE(lines->footerValue(QStringLiteral("sl")), Money());
    // The filter's partial name is copied to the window's name field as typed, not expanded.
    QCOMPARE(child<QLineEdit>(w.get(), "Edit1")->text(), QStringLiteral("甲"));
    QVERIFY(m_boxes->texts().isEmpty());
}

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestLendingQueryWindow)
#include "tst_lendingquerywindow.moc"
