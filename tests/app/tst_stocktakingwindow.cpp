/*
 * Drives the stocktaking window with real keys and clicks against a new test database, then checks
 * its figures, its messages and the rows left in kcpd, kc, bsd and byd. Each test builds a
 * StocktakingWindow on the shared context and opens it through open. Goods are picked through
 * pick, which types into the search field and confirms with Enter. A MessageRecorder built in init
 * captures every message box, so tests clear it before a step and compare its texts afterwards.
 * Modal dialogs are handled by whenModal callbacks registered before the click that opens them,
 * because that click blocks until the dialog closes.
 */
#include "app/common/datagrid.h"
#include "app/inventory/gainlossview.h"
#include "app/inventory/stocktakingwindow.h"
#include "engine/db/database.h"
#include "engine/session/rights.h"
#include "dbchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The stocktaking window: goods counted through the search, F2 and Enter
// with the figures following; a count that is not a number refused; the
// gain and loss view's loss colour and its stock correction with the counts
// cleared afterwards.
class TestStocktakingWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void countThroughTheSearch();
    void countThatIsNotANumberIsRefused();
    void changeThroughTheDialog();
    void gainLossViewCorrectsAndClears();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    void open(StocktakingWindow &w);
    // Finds the goods by its name and picks it with Enter.
    void pick(StocktakingWindow &w, const QString &name);
    // Counts every kcpd row over all warehouses, so a result of 0 proves that nothing was written,
    // or that everything was cleared.
    int counts() { return db().scalar(QStringLiteral("SELECT count(*) FROM kcpd")).toInt(); }
    // Joins the three labels with '|' so one comparison checks them all; "3种|1种|2种" reads as three
    // goods in the warehouse, one counted and two still uncounted.
    QString figures(StocktakingWindow &w) { return w.totalText() + u'|' + w.countedText() + u'|' + w.uncountedText(); }

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    // Only W1's id is kept, because tests choose and query W1; W2's id stays local to init.
    int m_w1 = 0;
};

void TestStocktakingWindow::init()
{
    m_t = std::make_unique<TestDb>();
    ctx().folder().prepare();
    m_boxes = std::make_unique<MessageRecorder>();
    // Each test starts from a new database. W1 holds A (10 at cost 2), B (5 at 3) and C (7 at 1),
    // while D (3) lies only in W2, which lets the search test tell a search limited to one
    // warehouse from one over all warehouses.
    m_w1 = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('W1')")));
    const int w2 = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('W2')")));
    const QList<std::tuple<const char *, int, int>> stock{{"A", 10, 2}, {"B", 5, 3}, {"C", 7, 1}};
    for (const auto &[id, quantity, cost] : stock) {
        db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc) VALUES (?, ?, '个', ?)"),
                  {QLatin1String(id), QStringLiteral("商品") + QLatin1String(id), quantity});
        db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES (?, ?, ?, ?)"),
                  {QLatin1String(id), m_w1, quantity, cost});
    }
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc) VALUES ('D', '商品D', '个', 3)"));
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES ('D', ?, 3, 1)"), {w2});
}

void TestStocktakingWindow::cleanup()
{
    m_boxes.reset();
    m_t.reset();
}

void TestStocktakingWindow::open(StocktakingWindow &w)
{
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

void TestStocktakingWindow::pick(StocktakingWindow &w, const QString &name)
{
    // Typing must open the search list and Enter must close it. A failing QVERIFY returns only
    // from this helper, so the calling test goes on after it.
    typeInto(&w, "Edit1", name);
    QVERIFY(w.searchListShown());
    QTest::keyClick(child<QLineEdit>(&w, "Edit1"), Qt::Key_Return);
    QVERIFY(!w.searchListShown());
}

void TestStocktakingWindow::countThroughTheSearch()
{
    StocktakingWindow w(ctx());
    open(w);
    QCOMPARE(w.warehouseId(), 0);
    // D has no stock row in W1 but is found over every warehouse before one
    // is chosen; once W1 is chosen it is not.
    pick(w, QStringLiteral("商品A"));
    // A's only stock row is in W1, and picking A chooses W1. Edit2 and Label13 both start at A's
    // stock of 10.
    QCOMPARE(w.warehouseId(), m_w1);
    QCOMPARE(child<QComboBox>(&w, "ComboBox1")->currentText(), QStringLiteral("W1"));
    QCOMPARE(w.chosenGoods(), QStringLiteral("A"));
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("10"));
    QCOMPARE(child<QLabel>(&w, "Label13")->text(), QStringLiteral("10"));
    QCOMPARE(figures(w), QStringLiteral("3种|0种|3种"));

    // A count of 12 confirmed with F2 makes A counted, so counted goes from 0 to 1 and uncounted
    // from 3 to 2. The count then resets to "0" and the search is emptied for the next goods.
    typeInto(&w, "Edit2", QStringLiteral("12"));
    pressIn(child<QLineEdit>(&w, "Edit2"), Qt::Key_F2);
    QCOMPARE(figures(w), QStringLiteral("3种|1种|2种"));
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("0"));
    QVERIFY(child<QLineEdit>(&w, "Edit1")->text().isEmpty());

    // The chosen goods stays: Enter in the count adds to it after the question.
    typeInto(&w, "Edit2", QStringLiteral("3"));
    // Clearing the recorder leaves only the question raised by Enter to compare. The stored count
    // of 15 is 12 plus 3, booked under admin, the session operator.
    m_boxes->clear();
    QTest::keyClick(child<QLineEdit>(&w, "Edit2"), Qt::Key_Return);
    QCOMPARE(m_boxes->texts(), QStringList{"商品已经存在是否累加数量?"});
    QCOMPARE(m_boxes->shown().first().defaultButton, QMessageBox::Yes);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, pdsl, czy FROM kcpd")), QStringList{"A|15|admin"});

    typeInto(&w, "Edit1", QStringLiteral("商品D"));
    // D exists only in W2, so with W1 chosen the search grid finds nothing.
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid2")->rowCount(), 0);
    pick(w, QStringLiteral("商品B"));
    // B is counted with whatever Edit2 shows after the pick, giving two counted goods, both listed
    // in dxDBGrid1.
    pressIn(child<QLineEdit>(&w, "Edit2"), Qt::Key_F2);
    QCOMPARE(figures(w), QStringLiteral("3种|2种|1种"));
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid1")->rowCount(), 2);
}

void TestStocktakingWindow::countThatIsNotANumberIsRefused()
{
    StocktakingWindow w(ctx());
    open(w);
    m_boxes->clear();
    // F2 is refused first for the missing warehouse and then, once W1 is chosen, for missing
    // goods; each check is reached only after the one before it passes.
    pressIn(&w, Qt::Key_F2);
    QCOMPARE(m_boxes->texts(), QStringList{"仓库不能为空，请选择仓库！"});
    w.chooseWarehouse(QStringLiteral("W1"));
    m_boxes->clear();
    pressIn(&w, Qt::Key_F2);
    QCOMPARE(m_boxes->texts(), QStringList{"请选择商品或商品不存在！"});
    pick(w, QStringLiteral("商品A"));
    // "5%" stays in the field, so the refusal comes from the F2 check and not from the editor.
    // Afterwards focus returns to the count and kcpd stays empty.
    typeInto(&w, "Edit2", QStringLiteral("5%"));
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("5%"));
    m_boxes->clear();
    pressIn(child<QLineEdit>(&w, "Edit2"), Qt::Key_F2);
    QCOMPARE(m_boxes->texts(), QStringList{"数量格式不正确！"});
    QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统信息"));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit2"));
    QCOMPARE(counts(), 0);
    // Letters never reach the count.
    typeInto(&w, "Edit2", QStringLiteral("7x"));
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("7"));
}

void TestStocktakingWindow::changeThroughTheDialog()
{
    // The existing count belongs to clerk and not to the session operator admin, so the change
    // below shows that admin may edit another operator's count while czy keeps its owner.
    db().exec(QStringLiteral("INSERT INTO kcpd (spid, pdsl, ck, czy) VALUES ('A', 5, ?, 'clerk')"), {m_w1});
    StocktakingWindow w(ctx());
    open(w);
    w.chooseWarehouse(QStringLiteral("W1"));
    whenModal<CountChangeDialog>([](CountChangeDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("修改盘点数量"));
        QCOMPARE(child<QLabel>(d, "Label2")->text(), QStringLiteral("A"));
        QCOMPARE(child<QLineEdit>(d, "Edit1")->text(), QStringLiteral("5"));
        // "1..5" is refused on F5 and the dialog stays open. That refusal is what the recorder
        // holds once the click returns.
        typeInto(d, "Edit1", QStringLiteral("1..5"));
        pressIn(d, Qt::Key_F5);
        QVERIFY(d->isVisible());
        typeInto(d, "Edit1", QStringLiteral("6"));
        pressIn(d, Qt::Key_F5);
    });
    click(&w, "SpeedButton1");
    QCOMPARE(m_boxes->texts(), QStringList{"数量格式不正确！"});
    // After 6 is accepted the row keeps clerk as its owner; with one of the three goods counted,
    // the figures read 1 counted and 2 uncounted.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT pdsl, czy FROM kcpd")), QStringList{"6|clerk"});
    QCOMPARE(figures(w), QStringLiteral("3种|1种|2种"));

    // Another operator may neither change nor delete the clerk's count.
    ctx().session().czyName = QStringLiteral("other");
    m_boxes->clear();
    click(&w, "SpeedButton1");
    click(&w, "SpeedButton2");
    QCOMPARE(m_boxes->texts(), (QStringList{Rights::ownerOrAdminChangeCount.toString(),
                                            Rights::ownerOrAdminDeleteCount.toString()}));
    // Both refusals leave the single clerk row in place.
    QCOMPARE(counts(), 1);
    ctx().session().czyName = QStringLiteral("admin");
}

void TestStocktakingWindow::gainLossViewCorrectsAndClears()
{
    // Counts against W1's stock: A at 12 over 10 is a gain of 2 at cost 2, B at 4 under 5 is a
    // loss of 1 at cost 3, and C at 7 equals its stock.
    for (const auto &[goods, counted] : QList<std::pair<const char *, int>>{{"A", 12}, {"B", 4}, {"C", 7}})
        db().exec(QStringLiteral("INSERT INTO kcpd (spid, pdsl, ck, czy) VALUES (?, ?, ?, 'admin')"),
                  {QLatin1String(goods), counted, m_w1});
    StocktakingWindow w(ctx());
    open(w);
    w.chooseWarehouse(QStringLiteral("W1"));
    QCOMPARE(figures(w), QStringLiteral("3种|3种|0种"));
    bool viewed = false;
    whenModal<GainLossView>([&](GainLossView *v) {
        QCOMPARE(v->windowTitle(), QStringLiteral("盘盈盘亏信息(W1)"));
        QCOMPARE(child<QLabel>(v, "Label6")->text(), QStringLiteral("3种"));
        auto *grid = child<DataGrid>(v, "dxDBGrid1");
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->rowColor(1), QColor(211, 232, 207)); // B, a loss
        QCOMPARE(grid->rowColor(0), QColor(201, 208, 232));
        // The ce footer sums the differences in money: 2×2 − 1×3 = 4 − 3 = 1.
        QCOMPARE(grid->footerValue(QStringLiteral("ce")), Money(1));
        m_boxes->clear();
        // The correction reports completion and then asks whether to clear the counts, with No as
        // the default. The grid emptying shows the counts were cleared while the view stays open
        // on W1.
        click(v, "SpeedButton3");
        QCOMPARE(m_boxes->texts(), (QStringList{"库存修正完成！", "是否要清除该仓库的商品盘点信息?"}));
        QCOMPARE(m_boxes->shown().at(1).defaultButton, QMessageBox::No);
        QCOMPARE(v->windowTitle(), QStringLiteral("盘盈盘亏信息(W1)"));
        QCOMPARE(grid->rowCount(), 0);
        viewed = true;
        v->reject();
    });
    click(&w, "SpeedButton3");
    QVERIFY(viewed);
    // Once the view closes, kcpd is empty, every goods is uncounted again and W1's stock equals
    // the counts. C, with no difference, leaves no row, so the union holds one row from bsd and
    // one from byd.
    QCOMPARE(counts(), 0);
    QCOMPARE(figures(w), QStringLiteral("3种|0种|3种"));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl FROM kc WHERE ck = ? ORDER BY spid"), {m_w1}),
             (QStringList{"A|12", "B|4", "C|7"}));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT bz, jbr FROM bsd UNION ALL SELECT bz, jbr FROM byd")),
             (QStringList{"盘点库存报损|4", "盘点库存报溢|4"}));
}

QTEST_MAIN(TestStocktakingWindow)
#include "tst_stocktakingwindow.moc"
