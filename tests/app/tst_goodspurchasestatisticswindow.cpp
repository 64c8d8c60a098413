/*
 * Drives the goods purchase statistics window as an operator would, over a fresh test database for
 * each test function. That window is reached in four ways: built directly, through its filter
 * dialog, through the main window's entry and through the business-analysis opener. init builds
 * the database, prepares its program folder, starts a message recorder and writes the purchase
 * fixture dated today. Each test queues a whenModal handler before the click or call that shows a
 * modal window, and the handler acts inside that window. The tests then check the listed document
 * numbers, grid footers, row colours, printouts and recorded boxes against the fixture's numbers
 * in m_f.
 */
#include "app/common/datagrid.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/reportpreview.h"
#include "app/documents/partnerpicker.h"
#include "app/reports/goodspurchasestatisticswindow.h"
#include "app/reports/openers.h"
#include "app/reports/purchasefilterdialog.h"
#include "app/reports/reportfields.h"
#include "app/shell/mainentries.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "purchasestatisticsfixture.h"
#include "testdb.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lcjxc;
using namespace lcjxc::test;

// The goods purchase statistics "商品采购统计" driven as the operator does:
// "统计" and Enter in the goods text, the dialog "查找" with its supplier
// picker, the print and the re-print of a line, the main window's entry
// with its right and the business analysis' "采购情况" on its period.
class TestGoodsPurchaseStatisticsWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void goodsPurchaseList();
    void goodsPurchaseDialog();
    void goodsPurchasePrints();
    void entryRefusesWithoutItsRight();
    void businessAnalysisOpensThePeriod();

private:
    // Both helpers forward to the TestDb made in init, so they are usable only between init and
    // cleanup.
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Collects one field from every row and sorts it, so the checks do not depend on the order the
    // query returns rows in.
    static QStringList listed(const QueryModel *m, const char *field)
    {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->text(r, QString::fromLatin1(field));
        out.sort();
        return out;
    }
    // Takes the list by value so a brace list of fixture numbers can be passed and compared
    // against listed.
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    // Recreated in init for each test function, so no test sees another's rows or session rights.
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_messages;
    // Holds the fixture's document numbers; cj1, ct1 and cj2 are the three lines every unfiltered
    // query lists.
    PurchaseStatisticsFixture m_f;
};

void TestGoodsPurchaseStatisticsWindow::init()
{
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    // Made before the fixture and any window, so the boxes shown later in the test are the ones it
    // records.
    m_messages = std::make_unique<MessageRecorder>();
    // Dated today: the windows' own period holds it.
    m_f = PurchaseStatisticsFixture::write(db(), QDate::currentDate());
}

void TestGoodsPurchaseStatisticsWindow::cleanup()
{
    // Released in the reverse order of init: the recorder first, then the database.
    m_messages.reset();
    m_t.reset();
}

void TestGoodsPurchaseStatisticsWindow::goodsPurchaseList()
{
    GoodsPurchaseStatisticsWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Showing the window runs no query; the list stays empty until asked.
    QCOMPARE(w.lines()->rowCount(), 0);
    // "统计" queries the window's default period, which holds the today-dated fixture.
    click(&w, "Button1");
    QCOMPARE(listed(w.lines(), "djh"), sorted({m_f.cj1, m_f.ct1, m_f.cj2}));
    DataGrid *grid = w.grid();
    // The three lines give the record count 3, a quantity total of 8 and an amount total of 40.
    QCOMPARE(grid->footerText(grid->columnOf(QStringLiteral("djh"))), QStringLiteral("记录数：3"));
    QCOMPARE(grid->footerValue(grid->columnOf(QStringLiteral("sl"))), Money(8));
    QCOMPARE(grid->footerValue(grid->columnOf(QStringLiteral("zje"))), Money(40));
    const int ct = w.lines()->findRow(QStringLiteral("djh"), m_f.ct1);
    // A return line (ct1) and a purchase line (cj1) are told apart by their row colour.
    QCOMPARE(grid->rowColor(ct), QColor(211, 232, 207));
    QCOMPARE(grid->rowColor(w.lines()->findRow(QStringLiteral("djh"), m_f.cj1)), QColor(201, 208, 232));
    QVERIFY(m_messages->shown().isEmpty());

    // Enter in the goods text runs it; nothing found shows the conditions.
    typeInto(&w, "Edit1", QStringLiteral("XX"));
    // "XX" matches no goods, so exactly one box is recorded.
    press(Qt::Key_Return);
    QCOMPARE(w.lines()->rowCount(), 0);
    QCOMPARE(m_messages->texts().size(), 1);
    const QString box = m_messages->texts().constFirst();
    QVERIFY2(box.startsWith(QStringLiteral("没有符合条件的记录，查询条件为：")) && box.contains(QStringLiteral("采购时间：")) &&
                 box.contains(QStringLiteral("商品名称或编号：XX")),
             qPrintable(box));
    // After the box, focus is back in the goods text.
    QCOMPARE(focusedName(), QStringLiteral("Edit1"));

    // F2 runs nothing: the window binds no function keys.
    m_messages->clear();
    // The goods text is emptied first: a query run by F2 would then list all three lines, so the
    // empty result shows that F2 ran nothing.
    typeInto(&w, "Edit1", QString());
    press(Qt::Key_F2);
    QCOMPARE(w.lines()->rowCount(), 0);
    QVERIFY(m_messages->shown().isEmpty());
}

void TestGoodsPurchaseStatisticsWindow::goodsPurchaseDialog()
{
    GoodsPurchaseStatisticsWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Filled before the dialog runs, so the check after the first dialog can show that its query
    // empties it.
    w.goodsEdit()->setText(QStringLiteral("商品"));

    // Supplier "A" matches both suppliers; the goods text is emptied.
    whenModal<GoodsPurchaseFilterDialog>([](GoodsPurchaseFilterDialog *d) {
        // The handler runs once the click on SpeedButton1 shows the dialog, and checks the
        // dialog's size and lists before acting.
        QCOMPARE(d->size(), QSize(274, 230));
        QCOMPARE(d->handlerList()->itemText(0), QStringLiteral("所有业务员"));
        QCOMPARE(d->handlerList()->findText(QStringLiteral("系统")), -1);
        // Three kinds; index 2 is used below to list returns only.
        QCOMPARE(d->kindList()->count(), 3);
        d->supplierEdit()->setText(QStringLiteral("A"));
        // F5 confirms the dialog and runs its query.
        press(Qt::Key_F5);
    });
    click(&w, "SpeedButton1");
    QCOMPARE(listed(w.lines(), "djh"), sorted({m_f.cj1, m_f.ct1, m_f.cj2}));
    QCOMPARE(w.goodsEdit()->text(), QString());

    // Returns only; a dialog that finds nothing shows no box.
    whenModal<GoodsPurchaseFilterDialog>([](GoodsPurchaseFilterDialog *d) {
        // Kind index 2 leaves only the return ct1.
        d->kindList()->setCurrentIndex(2);
        press(Qt::Key_F5);
    });
    click(&w, "SpeedButton1");
    QCOMPARE(listed(w.lines(), "djh"), QStringList{m_f.ct1});
    whenModal<GoodsPurchaseFilterDialog>([](GoodsPurchaseFilterDialog *d) {
        d->supplierEdit()->setText(QStringLiteral("无此供货商"));
        press(Qt::Key_F5);
    });
    click(&w, "SpeedButton1");
    QCOMPARE(w.lines()->rowCount(), 0);
    // Unlike Enter in the goods text, a dialog query that finds nothing records no box.
    QVERIFY(m_messages->shown().isEmpty());

    // F4 leaves without a query.
    whenModal<GoodsPurchaseFilterDialog>([](GoodsPurchaseFilterDialog *d) {
        d->supplierEdit()->setText(QStringLiteral("AB"));
        // F4 closes the dialog; the list stays at the previous empty result, whereas supplier "AB"
        // would have listed cj2.
        press(Qt::Key_F4);
    });
    click(&w, "SpeedButton1");
    QCOMPARE(w.lines()->rowCount(), 0);

    // The picture button: the supplier picker puts its choice in the field.
    whenModal<GoodsPurchaseFilterDialog>([](GoodsPurchaseFilterDialog *d) {
        // Nested: this handler runs when the dialog's picture button opens the supplier picker.
        whenModal<SupplierPicker>([](SupplierPicker *p) {
            QVERIFY(!child<QPushButton>(p, "Button3")->isVisible());
            p->setSearchText(QStringLiteral("AB"));
            p->choose();
        });
        click(d, "SpeedButton1");
        // Brings the dialog back to the front after the picker closes, before its field and focus
        // are checked.
        QVERIFY(activate(d));
        QCOMPARE(d->supplierEdit()->text(), QStringLiteral("AB"));
        // After the choice, focus moves on to ComboBox1.
        QCOMPARE(focusedName(), QStringLiteral("ComboBox1"));
        press(Qt::Key_F5);
    });
    click(&w, "SpeedButton1");
    QCOMPARE(listed(w.lines(), "djh"), QStringList{m_f.cj2});
}

void TestGoodsPurchaseStatisticsWindow::goodsPurchasePrints()
{
    GoodsPurchaseStatisticsWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Nothing listed: "打印" and "查看单据" do nothing.
    QVERIFY(!opensModal<ReportPreview>([&w] { click(&w, "SpeedButton3"); }));
    QVERIFY(!opensModal<ReportPreview>([&w] { click(&w, "SpeedButton2"); }));
    QVERIFY(!w.documentPrintout());

    click(&w, "Button1");
    // The temporary directory and the PDF in it are removed when the test returns.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("spcgtj.pdf"));
    // The handler saves the previewed report as a PDF and rejects, so the click returns and the
    // file can then be read.
    whenModal<ReportPreview>([&pdf](ReportPreview *preview) {
        preview->savePdf(pdf);
        preview->reject();
    });
    click(&w, "SpeedButton3");
    // The PDF text must carry the title, the totals 8 and 40.00, and the return's number.
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("商品采购统计")) && text.contains(QStringLiteral("数量合计：8")) &&
                 text.contains(QStringLiteral("金额合计：40.00")) && text.contains(m_f.ct1),
             qPrintable(text));

    // The return of a line re-prints positive, with the row's supplier.
    w.grid()->selectSourceRow(w.lines()->findRow(QStringLiteral("djh"), m_f.ct1));
    // The printout follows the grid's selected row; for the return the amount yfje is printed
    // positive as 15.00.
    std::optional<report::Report> r = w.documentPrintout();
    QVERIFY(r);
    QCOMPARE(r->templateName(), QStringLiteral("rmcgth"));
    QCOMPARE(r->variable(QStringLiteral("yfje")), QStringLiteral("15.00"));
    QCOMPARE(r->variable(QStringLiteral("ghsmc")), QStringLiteral("A"));
    w.grid()->selectSourceRow(w.lines()->findRow(QStringLiteral("djh"), m_f.cj2));
    r = w.documentPrintout();
    QVERIFY(r);
    QCOMPARE(r->variable(QStringLiteral("ghsmc")), QStringLiteral("AB"));
    // cj2 prints its own supplier and warehouse.
    QCOMPARE(r->variable(QStringLiteral("ck")), QStringLiteral("二号仓"));
}

void TestGoodsPurchaseStatisticsWindow::entryRefusesWithoutItsRight()
{
    QWidget main;
    // All ten flags of tjbb are set except the second, which the entry checks.
    QString rights(10, u'1');
    rights[1] = u'0';
    ctx().session().czyRights.tjbb = rights;
    // runEntry returns false on refusal and records the refusal text.
    QVERIFY(!runEntry(u"SpeedButton4", &main, ctx()));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("您没有权限统计商品采购！")});
    // With every flag restored, the entry opens the window as a modal.
    ctx().session().czyRights.tjbb = QString(10, u'1');
    bool empty = false;
    whenModal<GoodsPurchaseStatisticsWindow>([&empty](GoodsPurchaseStatisticsWindow *w) {
        // Opened from the entry, the window shows no lines and its period starts on the first day
        // of a month.
        empty = w->lines()->rowCount() == 0 && w->period()->period().from.day() == 1;
        w->reject();
    });
    QVERIFY(runEntry(u"SpeedButton4", &main, ctx()));
    QVERIFY(empty);
}

void TestGoodsPurchaseStatisticsWindow::businessAnalysisOpensThePeriod()
{
    // Today, the date the fixture was written with.
    const QDate day = QDate::currentDate();
    ListPeriod period;
    QStringList shown;
    // Captures the window's period and list while it is modal, then rejects so the opener returns.
    whenModal<GoodsPurchaseStatisticsWindow>([&](GoodsPurchaseStatisticsWindow *w) {
        period = w->period()->period();
        shown = listed(w->lines(), "djh");
        w->reject();
    });
    QWidget parent;
    openGoodsPurchaseStatisticsFor(&parent, ctx(), day, day);
    // The opener sets both ends of the period to the given day and lists the three lines at once,
    // without a box.
    QCOMPARE(period.from, day);
    QCOMPARE(period.to, day);
    QCOMPARE(shown, sorted({m_f.cj1, m_f.ct1, m_f.cj2}));
    QVERIFY(m_messages->shown().isEmpty());
}

QTEST_MAIN(TestGoodsPurchaseStatisticsWindow)
#include "tst_goodspurchasestatisticswindow.moc"
