/*
 * Tests the sale's goods picker against a fresh TestDb. init makes one default warehouse and two
 * goods, G1 (kc 10, sj 10) and G2 (kc 5, sj 3), with matching kc rows, then takes the next XS
 * number for the sale. Each test opens the picker through openPicker, picks goods with selectGoods
 * and answers the GoodsItemDialog through whenModal. It then checks the staged grid, the tempspxf
 * rows and spxx.kc, which staging lowers and the No answer to the close question restores.
 * Recorded message boxes get their answers before the action that asks, and tests answer No before
 * closing.
 */
#include "app/common/datagrid.h"
#include "app/common/numberedit.h"
#include "app/documents/goodsitemdialog.h"
#include "app/masterdata/goodsdialog.h"
#include "app/sales/saleitempicker.h"
#include "engine/db/database.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/sales/salelines.h"
#include "gridchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Converts the query's single value to Money, so results compare directly with Money literals such
// as Money(7).
Money money(Database &db, const QString &sql, const QVariantList &params = {})
{
    return Money::fromVariant(db.scalar(sql, params));
}

// Confirms the item dialog with a quantity.
void answerItemDialog(const QString &quantity)
{
    // The quantity is captured by value because the callback runs later, when the dialog appears.
    // confirm then applies it as the operator's OK would.
    whenModal<GoodsItemDialog>([quantity](GoodsItemDialog *dlg) {
        child<QLineEdit>(dlg, "Edit2")->setText(quantity);
        dlg->confirm();
    });
}

// Selects the goods `id` in a goods list.
void selectGoods(DataGrid *grid, const QString &id)
{
    // Rows are matched on the text of the id column, and the matching row index is selected as the
    // source row. If no row matches, QFAIL reports the id.
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->cellText(r, grid->columnOf(QStringLiteral("id"))) == id) {
            grid->selectSourceRow(r);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("goods %1 not listed").arg(id)));
}

} // namespace

// The sale's goods picker: staging with the sale's figures and stock check,
// the close question, the search rules and the customer's history.
class TestSalePicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void closeAnsweredNoGivesTheTotalsBack();
    void shortStockRefusedOrAsked_data();
    void shortStockRefusedOrAsked();
    void searchWhileTypingOrOnEnter();
    void historyOfTheNamedCustomer();
    void pickedFiguresShowWhole();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    void openPicker(SaleItemPicker &picker, const QString &customer = QStringLiteral("普通客户"));

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    int m_warehouse = 0;
    QString m_number;
};

void TestSalePicker::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    // The warehouse is inserted with mrck set, and its id goes into both kc rows and every setSale
    // call.
    m_warehouse = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true}));
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj, sj) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("G1"), QStringLiteral("牛奶饮料"), QStringLiteral("NNYL"), QStringLiteral("瓶"), Money(10), Money(4), Money(10)});
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj, sj) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("G2"), QStringLiteral("abc饼干"), QStringLiteral("ABCBG"), QStringLiteral("包"), Money(5), Money(2), Money(3)});
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES (?, ?, ?, ?)"), {QStringLiteral("G1"), m_warehouse, Money(10), Money(4)});
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES (?, ?, ?, ?)"), {QStringLiteral("G2"), m_warehouse, Money(5), Money(2)});
    // The number is taken once per test for today and the session operator, and openPicker passes
    // it to every picker.
    m_number = DocumentNumbering::next(db(), NumberKind::XS, QDate::currentDate(), ctx().session().czyCode);
}

void TestSalePicker::cleanup()
{
    // A modal left open by a failed check would outlive the test, so it is closed first. kc/sxck
    // is reset to false before the database goes.
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    ctx().ini().setValue(QStringLiteral("kc/sxck"), false);
    m_boxes.reset();
    m_t.reset();
}

void TestSalePicker::openPicker(SaleItemPicker &picker, const QString &customer)
{
    // setSale runs before show, so the picker opens already bound to the sale, its customer and
    // its warehouse.
    picker.setSale(m_number, customer, m_warehouse);
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
}

void TestSalePicker::closeAnsweredNoGivesTheTotalsBack()
{
    // A purchase of the same operator has a goods staged.
    ItemStaging(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt).stage(StagedItem::priced(QStringLiteral("G2"), 2, 1));
    // The staged footer of 36 is 3 × 10 for G1 plus 2 × 3 for G2 at their sj prices. Staging
    // lowers G1 from 10 to 7, and G2 ends at 4.
    SaleItemPicker picker(ctx());
    openPicker(picker);
    QCOMPARE(picker.windowTitle(), QStringLiteral("增加商品（商品销售）"));
    auto *goods = child<DataGrid>(&picker, "dxDBGrid1");
    auto *staged = child<DataGrid>(&picker, "dxDBGrid2");
    QCOMPARE(staged->rowCount(), 0);
    selectGoods(goods, QStringLiteral("G1"));
    answerItemDialog(QStringLiteral("3"));
    // F8 stages the selected goods through the same item dialog, answered by the callback armed
    // just above.
    pressIn(&picker, Qt::Key_F8);
    selectGoods(goods, QStringLiteral("G2"));
    answerItemDialog(QStringLiteral("2"));
    picker.stageSelected();
    QCOMPARE(staged->rowCount(), 2);
    QCOMPARE(staged->footerValue(QStringLiteral("zje")), Money(36));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf WHERE djlx = 'XS'")).toInt(), 2);
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(7));
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G2'")), Money(4));

    // answerNext gives No to the close question that F4 raises. The picker hides, G1 returns to
    // 10, and G2 returns to 6, not init's 5, because the purchase's CJ row stays staged.
    m_boxes->answerNext(QMessageBox::No);
    QVERIFY(activate(&picker));
    pressIn(&picker, Qt::Key_F4);
    QVERIFY(!picker.isVisible());
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("所选商品还未保存是否保存?"));
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(10));
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G2'")), Money(6));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf WHERE djlx = 'XS'")).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf WHERE djlx = 'CJ'")).toInt(), 1);
}

void TestSalePicker::shortStockRefusedOrAsked_data()
{
    // The value is written to xtcs.xs before the picker opens, and decides whether a sale above
    // stock is refused or asked about.
    QTest::addColumn<bool>("allowed"); // xtcs.xs
    QTest::newRow("xs off: refused") << false;
    QTest::newRow("xs on: asked") << true;
}

void TestSalePicker::shortStockRefusedOrAsked()
{
    QFETCH(bool, allowed);
    db().exec(QStringLiteral("UPDATE xtcs SET xs = ?"), {allowed});
    // 8 of the 10 are staged already by an earlier sale picker.
    ItemStaging(db(), QStringLiteral("admin"), DocumentKind::Sale).stage(SaleLines::picked(QStringLiteral("G1"), 10, 1, 8));
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(2));
    SaleItemPicker picker(ctx());
    openPicker(picker);
    auto *goods = child<DataGrid>(&picker, "dxDBGrid1");
    selectGoods(goods, QStringLiteral("G1"));
    bool stillOpen = false;
    // The callback records whether confirm left the dialog open, and rejects it in that case so
    // staging can return.
    whenModal<GoodsItemDialog>([&stillOpen](GoodsItemDialog *dlg) {
        child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("3"));
        dlg->confirm();
        stillOpen = dlg->isVisible();
        if (stillOpen)
            dlg->reject();
    });
    // Yes is set before staging, so when the picker asks, it goes on with the sale.
    m_boxes->answer(MessageRecorder::Yes);
    picker.stageSelected();
    // Allowed: 3 more from the 2 left gives kc -1 and a second XS row. Refused: kc stays 2 with
    // only the earlier row.
    if (allowed) {
        QCOMPARE(m_boxes->texts().first(), QStringLiteral("库存数量小于销售数量，继续销售吗！"));
        QVERIFY(!stillOpen);
        QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(-1));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf WHERE djlx = 'XS'")).toInt(), 2);
    } else {
        QCOMPARE(m_boxes->texts().first(), QStringLiteral("库存数量小于销售数量，不能销售！"));
        QVERIFY(stillOpen);
        QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(2));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf WHERE djlx = 'XS'")).toInt(), 1);
    }
    // No answers the close question, so the staged lines are not saved.
    m_boxes->answer(MessageRecorder::No);
    picker.close();
}

void TestSalePicker::searchWhileTypingOrOnEnter()
{
    SaleItemPicker picker(ctx());
    openPicker(picker);
    auto *goods = child<DataGrid>(&picker, "dxDBGrid1");
    auto *search = child<QLineEdit>(&picker, "edit1");
    QCOMPARE(goods->rowCount(), 2);

    // One Chinese character waits for Enter.
    search->setFocus();
    search->insert(QStringLiteral("牛"));
    // The text is inserted and textEdited is emitted by hand, the signal that typing emits,
    // without a key event.
    Q_EMIT search->textEdited(search->text());
    QCOMPARE(goods->rowCount(), 2);
    // The dialog answer is armed before Enter, so an item dialog that Enter opens is answered with
    // 1.
    answerItemDialog(QStringLiteral("1"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(goods->rowCount(), 1);

    // Three letters search while typing.
    search->clear();
    // keyClicks types one key at a time. After three letters the list is already down to G2, whose
    // id is in column 0.
    QTest::keyClicks(search, QStringLiteral("abc"));
    QCOMPARE(goods->rowCount(), 1);
    QCOMPARE(goods->cellText(0, 0), QStringLiteral("G2"));

    // Enter on an empty field lists every goods.
    search->clear();
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(goods->rowCount(), 2);
    m_boxes->answer(MessageRecorder::No);
    picker.close();
}

void TestSalePicker::historyOfTheNamedCustomer()
{
    // The customer has one earlier sale, XS1, of 3 × G1 at 8.
    const qint64 customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES (?, ?)"), {QStringLiteral("城东超市"), QStringLiteral("CDCS")});
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, czy) VALUES ('XS1', ?, ?, '2024-05-01', 24, 24, 'admin')"),
              {customer, m_warehouse});
    db().exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, zhje, dzl, czy) VALUES ('XS1', 'G1', 8, 3, 24, 24, 1, 'admin')"));
    // The name with a trailing space finds the customer, giving one history row and its id. The
    // prefix 城东 finds none, giving 0 and no rows.
    for (const auto &[name, rows] : {std::pair{QStringLiteral("城东超市 "), 1}, std::pair{QStringLiteral("城东"), 0}}) {
        SaleItemPicker picker(ctx());
        openPicker(picker, name);
        QCOMPARE(picker.historyCustomer(), rows ? customer : 0);
        int shown = -1;
        // The callback only reads the history row count and rejects the dialog, so nothing is
        // staged and the close question does not save.
        whenModal<GoodsItemDialog>([&shown](GoodsItemDialog *dlg) {
            shown = dlg->historyRowCount();
            dlg->reject();
        });
        auto *goods = child<DataGrid>(&picker, "dxDBGrid1");
        selectGoods(goods, QStringLiteral("G1"));
        picker.stageSelected();
        QCOMPARE(shown, rows);
        picker.close();
    }
}

void TestSalePicker::pickedFiguresShowWhole()
{
    // A name as long as the list measures, which the name column would
    // take the width for.
    db().exec(QStringLiteral("UPDATE spxx SET spmc = ? WHERE id = 'G1'"), {QStringLiteral("特级纯牛奶饮料家庭装礼盒二十四瓶")});
    SaleItemPicker picker(ctx());
    openPicker(picker);
    // The picker opens at a fixed 980 × 520, the width the long name competes for.
    QCOMPARE(picker.size(), QSize(980, 520));
    auto *goods = child<DataGrid>(&picker, "dxDBGrid1");
    selectGoods(goods, QStringLiteral("G1"));
    answerItemDialog(QStringLiteral("10"));
    picker.stageSelected();
    selectGoods(goods, QStringLiteral("G2"));
    answerItemDialog(QStringLiteral("1"));
    picker.stageSelected();
    QApplication::processEvents();

    auto *staged = child<DataGrid>(&picker, "dxDBGrid2");
    QCOMPARE(staged->rowCount(), 2);
    // The zje footer is 10 × 10 + 1 × 3 = 103, and the sl footer is 10 + 1 = 11.
    QCOMPARE(staged->footerText(staged->columnOf(QStringLiteral("zje"))), QStringLiteral("103.00"));
    QCOMPARE(staged->footerText(staged->columnOf(QStringLiteral("sl"))), QStringLiteral("11"));
    // hiddenFigures lists the staged cells whose figures do not fit their columns. The failure
    // message joins them one per line.
    const QStringList hidden = hiddenFigures(staged);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u'\n')));
    // The name gave up its width, down to no less than its caption.
    const int name = staged->columnOf(QStringLiteral("spmc"));
    // The name column must still show its caption in full after giving up width.
    QVERIFY(showsWhole(staged, name, QStringLiteral("商品名称")));
    m_boxes->answer(MessageRecorder::No);
    picker.close();
}

QTEST_MAIN(TestSalePicker)
#include "tst_salepicker.moc"
