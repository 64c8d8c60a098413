/*
 * Drives the salesman purchase statistics window and its ways in through Qt Test. It checks the
 * listed documents with their footers and row colours, the lines of a clicked document, the
 * conditions dialog, the single and list prints, and the right that guards the window. Each test
 * function gets a new database from init, a prepared program folder, a recorder that catches the
 * boxes shown, and the purchase fixture written for today. cleanup drops the recorder first, then
 * the database. The helpers read a model column sorted, so checks do not depend on row order, and
 * click a row where the grid shows it.
 */
#include "app/common/datagrid.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/reportpreview.h"
#include "app/masterdata/staffmanagement.h"
#include "app/reports/openers.h"
#include "app/reports/purchasefilterdialog.h"
#include "app/reports/reportfields.h"
#include "app/reports/salesmanpurchasestatisticswindow.h"
#include "app/shell/mainentries.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/text/moneywords.h"
#include "purchasestatisticsfixture.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lcjxc;
using namespace lcjxc::test;

// The salesman purchase statistics "业务员采购统计" driven as the operator
// does: "统计" and Enter in the salesman list, the lines of the document
// clicked, the dialog "查找", the print and the re-prints, the main window's
// entry with its right and the staff management window's "采购业绩".
class TestSalesmanPurchaseStatisticsWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void salesmanPurchaseList();
    void salesmanPurchaseDialog();
    void salesmanPurchaseReprints();
    void entryRefusesWithoutItsRight();
    void staffWindowOpensSalesmanPurchases();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Collects the field's text from every row and sorts it, so the result can be compared with a
    // sorted list whatever order the query or the grid keeps.
    static QStringList listed(const QueryModel *m, const char *field)
    {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->text(r, QString::fromLatin1(field));
        out.sort();
        return out;
    }
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
    // The grid may show rows in another order than the model holds them, so the source row is
    // mapped to its visual row first. The click lands in the centre of that row's cell in column
    // 1, on the viewport, which is where the view takes mouse input.
    static void clickRow(DataGrid *grid, int sourceRow)
    {
        QTableView *view = grid->view();
        const int visual = grid->visualRowOf(sourceRow);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(visual, 1)).center());
    }

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_messages;
    // Holds the document numbers and ids the fixture wrote; the tests compare against these rather
    // than against fixed numbers.
    PurchaseStatisticsFixture m_f;
};

void TestSalesmanPurchaseStatisticsWindow::init()
{
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    // The boxes the windows show are read back from this recorder through texts() and shown().
    m_messages = std::make_unique<MessageRecorder>();
    // Dated today: the windows' own period holds it.
    m_f = PurchaseStatisticsFixture::write(db(), QDate::currentDate());
}

void TestSalesmanPurchaseStatisticsWindow::cleanup()
{
    // Released in the reverse order of init: the recorder before the database.
    m_messages.reset();
    m_t.reset();
}

void TestSalesmanPurchaseStatisticsWindow::salesmanPurchaseList()
{
    SalesmanPurchaseStatisticsWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.salesmanList()->itemText(0), QStringLiteral("所有业务员"));
    // The first entry stands for all salesmen, and the system entry is left out of the list.
    QCOMPARE(w.salesmanList()->findText(QStringLiteral("系统")), -1);
    // The window lists nothing until the operator asks for it.
    QCOMPARE(w.documents()->rowCount(), 0);
    click(&w, "Button1");
    // "Button1" runs the statistics and lists all four of the fixture's documents for the window's
    // period.
    QCOMPARE(listed(w.documents(), "id"), sorted({m_f.cj1, m_f.ct1, m_f.cj2, m_f.gf1}));
    DataGrid *grid = w.documentGrid();
    // The footers give a record count of 4 under the date column and 40 under both the payable and
    // the paid columns.
    QCOMPARE(grid->footerText(grid->columnOf(QStringLiteral("rq"))), QStringLiteral("记录数：4"));
    QCOMPARE(grid->footerValue(grid->columnOf(QStringLiteral("yfje"))), Money(40));
    QCOMPARE(grid->footerValue(grid->columnOf(QStringLiteral("sfje"))), Money(40));
    const int gf = w.documents()->findRow(QStringLiteral("id"), m_f.gf1);
    const int cj = w.documents()->findRow(QStringLiteral("id"), m_f.cj1);
    const int ct = w.documents()->findRow(QStringLiteral("id"), m_f.ct1);
    // Each kind of document is drawn on its own row colour; the three kinds are compared with
    // three different colours.
    QCOMPARE(grid->rowColor(cj), QColor(201, 208, 232));
    QCOMPARE(grid->rowColor(ct), QColor(211, 232, 207));
    QCOMPARE(grid->rowColor(gf), QColor(226, 226, 226));
    // No lines until a row is clicked.
    QCOMPARE(w.lines()->rowCount(), 0);
    QCOMPARE(w.numberLabel()->text(), QString());

    // Clicking a purchase fills its lines and the number, salesman and supplier labels from that
    // document.
    clickRow(grid, cj);
    QCOMPARE(w.lines()->rowCount(), 1);
    QCOMPARE(w.lines()->text(0, QStringLiteral("spmc")), QStringLiteral("商品G"));
    QCOMPARE(w.numberLabel()->text(), m_f.cj1);
    QCOMPARE(w.salesmanLabel()->text(), QStringLiteral("张"));
    QCOMPARE(w.supplierLabel()->text(), QStringLiteral("A"));
    // A payment has no lines.
    clickRow(grid, gf);
    QCOMPARE(w.lines()->rowCount(), 0);
    QCOMPARE(w.numberLabel()->text(), m_f.gf1);
    QCOMPARE(w.documents()->text(gf, QStringLiteral("lx")), QStringLiteral("现金"));

    // 张 exactly: not 张三's return; Enter in the list runs it.
    w.chooseSalesman(QStringLiteral("张"));
    // chooseSalesman matches 张 exactly, so 张三's return ct1 drops out and cj1, cj2 and gf1 remain.
    // Enter must reach the combo box, so it takes the focus first.
    w.salesmanList()->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(listed(w.documents(), "id"), sorted({m_f.cj1, m_f.cj2, m_f.gf1}));
    QVERIFY(m_messages->shown().isEmpty());

    // Nothing found: the box names the salesman.
    w.period()->setPeriod({QDate(2000, 1, 1), QDate(2000, 1, 31)});
    // A period with no business finds nothing; the box's text ends with the salesman condition.
    click(&w, "Button1");
    QCOMPARE(w.documents()->rowCount(), 0);
    QVERIFY2(m_messages->texts().value(0).endsWith(QStringLiteral("业务员名称：张")), qPrintable(m_messages->texts().value(0)));
}

void TestSalesmanPurchaseStatisticsWindow::salesmanPurchaseDialog()
{
    SalesmanPurchaseStatisticsWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Payments whatever the warehouse.
    whenModal<SalesmanPurchaseFilterDialog>([](SalesmanPurchaseFilterDialog *d) {
        // QCOMPARE inside this callback returns only from the callback, not from the test
        // function.
        QCOMPARE(d->size(), QSize(244, 221));
        QCOMPARE(d->kindList()->count(), 4);
        // Kind 3 of the four, together with a warehouse, brings back only the payment gf1, so the
        // warehouse does not narrow the payments.
        d->kindList()->setCurrentIndex(3);
        d->warehouseList()->setCurrentIndex(d->warehouseList()->findText(QStringLiteral("二号仓")));
        press(Qt::Key_F5);
    });
    // whenModal is armed before the click, because the dialog runs its own modal loop and the
    // click returns only after the dialog closes.
    click(&w, "SpeedButton1");
    QCOMPARE(listed(w.documents(), "id"), QStringList{m_f.gf1});

    // The dialog's salesman becomes the window's.
    whenModal<SalesmanPurchaseFilterDialog>([](SalesmanPurchaseFilterDialog *d) {
        // Choosing 张三 in the dialog's handler list lists his return ct1 and sets the window's own
        // salesman list to the same name.
        d->handlerList()->setCurrentIndex(d->handlerList()->findText(QStringLiteral("张三")));
        press(Qt::Key_F5);
    });
    click(&w, "SpeedButton1");
    QCOMPARE(listed(w.documents(), "id"), QStringList{m_f.ct1});
    QCOMPARE(w.salesmanList()->currentText(), QStringLiteral("张三"));
    QVERIFY(m_messages->shown().isEmpty());
}

void TestSalesmanPurchaseStatisticsWindow::salesmanPurchaseReprints()
{
    SalesmanPurchaseStatisticsWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Before any query the list is empty, and the list print opens no preview.
    QVERIFY(!opensModal<ReportPreview>([&w] { click(&w, "SpeedButton3"); }));
    click(&w, "Button1");
    // Selects the row holding the number and asks for that document's printout without opening a
    // preview.
    const auto printout = [&w](const QString &number) {
        w.documentGrid()->selectSourceRow(w.documents()->findRow(QStringLiteral("id"), number));
        return w.documentPrintout();
    };
    std::optional<report::Report> r = printout(m_f.cj1);
    QVERIFY(r);
    // The purchase's payable is printed in words through DXRmb, while the return below keeps
    // figures.
    QCOMPARE(r->variable(QStringLiteral("yfje")), DXRmb(Money(50)));
    QCOMPARE(r->variable(QStringLiteral("sm")), QStringLiteral("此单欠款金额:20元"));
    r = printout(m_f.ct1);
    QVERIFY(r);
    QCOMPARE(r->variable(QStringLiteral("yfje")), QStringLiteral("15.00"));
    r = printout(m_f.gf1);
    QVERIFY(r);
    // A payment is printed from its own template, and its amount goes into the field read here.
    QCOMPARE(r->templateName(), QStringLiteral("rmghsfk"));
    QCOMPARE(r->variable(QStringLiteral("xxje")), QStringLiteral("20.00"));

    // The list print.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("ywycgtj.pdf"));
    // The preview is saved as PDF and rejected inside its own modal loop; pdfText then reads back
    // what was printed.
    whenModal<ReportPreview>([&pdf](ReportPreview *preview) {
        preview->savePdf(pdf);
        preview->reject();
    });
    click(&w, "SpeedButton3");
    const QString text = pdfText(pdf);
    // The printed list carries its title, the payable total of 40.00 seen in the grid footer, and
    // the payment's number.
    QVERIFY2(text.contains(QStringLiteral("业务员采购统计")) && text.contains(QStringLiteral("合计应付金额：40.00元")) &&
                 text.contains(m_f.gf1),
             qPrintable(text));
}

void TestSalesmanPurchaseStatisticsWindow::entryRefusesWithoutItsRight()
{
    QWidget main;
    // Ten rights characters, all granted except the third. The entry then refuses with the box and
    // opens nothing.
    QString rights(10, u'1');
    rights[2] = u'0';
    ctx().session().czyRights.tjbb = rights;
    QVERIFY(!runEntry(u"SpeedButton29", &main, ctx()));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("您没有权限统计业务员采购情况！")});
    ctx().session().czyRights.tjbb = QString(10, u'1');
    bool empty = false;
    // With all rights back, the entry opens the window modally with nothing listed and the first
    // salesman entry chosen.
    whenModal<SalesmanPurchaseStatisticsWindow>([&empty](SalesmanPurchaseStatisticsWindow *w) {
        empty = w->documents()->rowCount() == 0 && w->salesmanList()->currentIndex() == 0;
        w->reject();
    });
    QVERIFY(runEntry(u"SpeedButton29", &main, ctx()));
    QVERIFY(empty);
}

void TestSalesmanPurchaseStatisticsWindow::staffWindowOpensSalesmanPurchases()
{
    // Installs the openers that the staff window's result actions call.
    installStaffResultsOpeners();
    StaffManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(child<QPushButton>(&w, "Button10")->isEnabled());
    QVERIFY(w.findChild<QAction *>(QStringLiteral("N1"))->isEnabled());
    QVERIFY(w.findChild<QAction *>(QStringLiteral("N2"))->isEnabled());
    // The member chosen here decides which salesman the opened window starts with.
    w.chooseMember(m_f.zhang);

    QStringList shown;
    QString chosen;
    whenModal<SalesmanPurchaseStatisticsWindow>([&](SalesmanPurchaseStatisticsWindow *s) {
        shown = listed(s->documents(), "id");
        chosen = s->salesmanList()->currentText();
        s->reject();
    });
    // N1 opens the window for 张 and runs it at once, giving his documents and not 张三's.
    w.findChild<QAction *>(QStringLiteral("N1"))->trigger();
    QCOMPARE(chosen, QStringLiteral("张"));
    QCOMPARE(shown, sorted({m_f.cj1, m_f.cj2, m_f.gf1}));
    QVERIFY(m_messages->shown().isEmpty());

    // Refused without the right.
    ctx().session().czyRights.tjbb = QStringLiteral("1101111111");
    // "1101111111" clears the third character, the same one the main entry checks. The action
    // shows the box and leaves no window behind.
    w.findChild<QAction *>(QStringLiteral("N1"))->trigger();
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("您没有权限统计业务员采购情况！")});
    QVERIFY(!w.findChild<SalesmanPurchaseStatisticsWindow *>());

    // A name the list does not hold chooses no entry: nothing is listed.
    m_messages->clear();
    int index = 0;
    int rows = -1;
    whenModal<SalesmanPurchaseStatisticsWindow>([&](SalesmanPurchaseStatisticsWindow *s) {
        index = s->salesmanList()->currentIndex();
        rows = s->documents()->rowCount();
        s->reject();
    });
    // 王 is not in the list: currentIndex stays -1, nothing is listed, and the box names an empty
    // salesman.
    openSalesmanPurchaseStatisticsFor(&w, ctx(), QStringLiteral("王"));
    QCOMPARE(index, -1);
    QCOMPARE(rows, 0);
    QVERIFY(m_messages->texts().value(0).endsWith(QStringLiteral("业务员名称：")));
    // Sets the Purchase opener back to its right with an empty open function, so the opener
    // installed for this test function does not stay for the next one.
    StaffManagementWindow::setResultsOpener(StaffManagementWindow::Results::Purchase, {Rights::tjbb_ywycgtj, {}});
}

QTEST_MAIN(TestSalesmanPurchaseStatisticsWindow)
#include "tst_salesmanpurchasestatisticswindow.moc"
