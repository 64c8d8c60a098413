/*
 * Drives GoodsPicker, the shared goods picker, through its keys and checks the staging rows and
 * stock totals in the database. A loss picker is built only from a GoodsPickerSetup. Staged rows
 * are kept per operator and document kind, and staging already moves spxx.kc; F5 confirm copies
 * the loss rows into bssp and clears their staging. Rows held by a live ItemStaging on another
 * connection stay out of a new picker until that staging is destroyed. A last data-driven test
 * opens the picker of each document kind on two left rows and checks that the footers and figures
 * show in full.
 */
#include "app/common/datagrid.h"
#include "app/common/querymodel.h"
#include "app/documents/goodsitemdialog.h"
#include "app/documents/goodspicker.h"
#include "app/inventory/stockpickers.h"
#include "app/purchase/itempicker.h"
#include "app/purchase/returnpicker.h"
#include "app/sales/customerreturnpicker.h"
#include "app/sales/lendingpicker.h"
#include "engine/db/database.h"
#include "engine/documents/itemstaging.h"
#include "gridchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Reads one value through Database::scalar as Money; used for the stock totals kc, which the
// staging rows change.
Money money(Database &db, const QString &sql, const QVariantList &params = {})
{
    return Money::fromVariant(db.scalar(sql, params));
}

// A loss picker built from its setup alone: one goods page whose first list
// holds the goods of one warehouse while searches offer every goods, the
// stock pickers' control names and keys, and a remark with each row.
GoodsPickerSetup lossSetup(int warehouse)
{
    GoodsPickerSetup s;
    s.kind = DocumentKind::Loss;
    s.name = QStringLiteral("Fbssp");
    s.caption = QStringLiteral("增加商品（商品报损）");
    s.names.stageButton = QStringLiteral("Button1");
    s.names.modifyButton = QStringLiteral("Button2");
    s.names.removeButton = QStringLiteral("Button3");
    s.names.confirmButton = QStringLiteral("Button4");
    s.names.cancelButton = QStringLiteral("Button5");
    // F3 and F2 are set here; F8 (stage) and F5 (confirm), pressed below, are not part of this
    // setup.
    s.keys.modify = Qt::Key_F3;
    s.keys.focusSearch = Qt::Key_F2;
    // Title, grid object name and columns of the one goods page; kc is shown as a quantity.
    s.goodsPage = {QStringLiteral("商品清单"), QStringLiteral("dxDBGrid1"),
                   {GridColumn(QStringLiteral("id"), QStringLiteral("商品编号")),
                    GridColumn(QStringLiteral("kc"), QStringLiteral("库存")).quantity()}};
    // The summed sl column gives the staged footer: 1 left over plus 2 staged makes the 3 checked
    // after F8.
    s.stagedColumns = {GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称")),
                       GridColumn(QStringLiteral("sl"), QStringLiteral("数量")).quantity().sum(),
                       GridColumn(QStringLiteral("bz"), QStringLiteral("备注"))};
    s.goodsMenu = false;
    // Only the first list is limited to the warehouse; any other list gets a default Filter. So
    // the empty search lists G2 too, which has no kc row in the warehouse: 1 row becomes 2.
    s.filter = [warehouse](GoodsPickerList list) {
        PickerGoods::Filter f;
        if (list == GoodsPickerList::First)
            f.warehouse = warehouse;
        return f;
    };
    s.itemLayout = GoodsItemDialog::Layout::StockMoveLine;
    // Gives the item dialog the loss suffix and shows its remark field, which answerItemDialog
    // fills through Edit1.
    s.prepareStage = [](GoodsItemDialog &dlg, const QueryModel &, int) {
        dlg.setCaptionSuffix(QStringLiteral("（商品报损）"));
        dlg.setRemarkVisible(true);
        return true;
    };
    s.itemFrom = [](const GoodsItemDialog &dlg) {
        // A loss row carries no price, only the dialog's quantity and remark; the remark ends up
        // in bssp.bz.
        StagedItem item = StagedItem::priced(dlg.goodsId(), Money(), dlg.quantity());
        item.remark = dlg.remark();
        return item;
    };
    return s;
}

void answerItemDialog(const QString &quantity, const QString &remark)
{
    // Queues the answer for the next modal GoodsItemDialog, so it must be called before the key
    // that opens it. It fills quantity (Edit2) and remark (Edit1), then confirms.
    whenModal<GoodsItemDialog>([quantity, remark](GoodsItemDialog *dlg) {
        child<QLineEdit>(dlg, "Edit2")->setText(quantity);
        child<QLineEdit>(dlg, "Edit1")->setText(remark);
        dlg->confirm();
    });
}

} // namespace

// A goods picker configured for another document kind than the purchase
// receipt, driven through its keys and checked in the database.
class TestGoodsPicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void listsStagesAndConfirmsOnlyItsKind();
    void leavesTheRowsOfAPickerOpenElsewhere();
    void stagedFiguresShowWhole_data();
    void stagedFiguresShowWhole();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    // Id of the one warehouse made in init, used by the filter and by each document.
    int m_warehouse = 0;
};

void TestGoodsPicker::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    m_warehouse = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true}));
    // G1 has 10 in spxx and a kc row of 10 in the warehouse; G2 has 5 but no kc row, so only G1 is
    // in the first list.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc) VALUES ('G1', '可乐', 'KL', '瓶', 10), "
                             "('G2', '青柠', 'QN', '瓶', 5)"));
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES ('G1', ?, 10, 4)"), {m_warehouse});
}

void TestGoodsPicker::cleanup()
{
    // A modal dialog left open by a failed check would block the next test's event loop.
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    m_boxes.reset();
    m_t.reset();
}

void TestGoodsPicker::listsStagesAndConfirmsOnlyItsKind()
{
    // The same operator has a purchase row staged, and a loss row left by
    // a loss picker that did not close.
    ItemStaging(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt)
        .stage(StagedItem::priced(QStringLiteral("G2"), Money(2), Money(2)));
    StagedItem left = StagedItem::priced(QStringLiteral("G1"), Money(), Money(1));
    left.remark = QStringLiteral("过期");
    ItemStaging(db(), QStringLiteral("admin"), DocumentKind::Loss).stage(left);
    // Staging has already moved the totals: the loss row took G1 from 10 to 9, the purchase row
    // raised G2 from 5 to 7.
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(9));
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G2'")), Money(7));

    GoodsPicker picker(ctx(), lossSetup(m_warehouse));
    // Sets the document number and warehouse before showing; committedNumber returns the number
    // after confirm.
    picker.setDocument(QStringLiteral("BS2405010100001"), m_warehouse);
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    QCOMPARE(picker.objectName(), QStringLiteral("Fbssp"));
    QCOMPARE(picker.windowTitle(), QStringLiteral("增加商品（商品报损）"));
    // A single page, from the one goodsPage, and neither CheckBox1 nor SpeedButton1 is created for
    // this setup.
    QCOMPARE(child<QTabWidget>(&picker, "PageControl1")->count(), 1);
    QVERIFY(!picker.findChild<QCheckBox *>(QStringLiteral("CheckBox1")));
    QVERIFY(!picker.findChild<QPushButton *>(QStringLiteral("SpeedButton1")));
    QCOMPARE(child<QPushButton>(&picker, "Button2")->text(), QStringLiteral("修改(F3)"));
    QCOMPARE(child<QPushButton>(&picker, "Button4")->text(), QStringLiteral("确定(F5)"));

    // Only the loss row is listed; the first list holds the warehouse's goods.
    auto *staged = child<DataGrid>(&picker, "dxDBGrid4");
    auto *goods = child<DataGrid>(&picker, "dxDBGrid1");
    // The operator's purchase row is left out; staged rows are listed by kind as well as operator.
    QCOMPARE(staged->rowCount(), 1);
    QCOMPARE(goods->rowCount(), 1);

    // Enter on an empty search lists every goods; F8 stages the selected one
    // with its remark, lowering its total.
    auto *search = child<QLineEdit>(&picker, "Edit1");
    pressIn(&picker, Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), search);
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(goods->rowCount(), 2);
    goods->selectSourceRow(1); // G2
    answerItemDialog(QStringLiteral("2"), QStringLiteral("破损"));
    pressIn(&picker, Qt::Key_F8);
    QCOMPARE(staged->rowCount(), 2);
    // G2 goes from 7 to 5: staging 2 lowers the total at once, before any confirm.
    QCOMPARE(staged->footerValue(QStringLiteral("sl")), Money(3));
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G2'")), Money(5));

    // F5 commits both loss rows into the loss lines; the purchase row stays.
    picker.activateWindow(); // the offscreen platform does not give it back after the dialog
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    pressIn(&picker, Qt::Key_F5);
    QVERIFY(!picker.isVisible());
    QVERIFY(picker.confirmed());
    // Both loss rows become lines of the given number. Confirm leaves kc as it is, since staging
    // already moved it; it removes only the BS staging rows, and the CJ purchase row remains.
    QCOMPARE(picker.committedLineIds().size(), 2);
    QCOMPARE(picker.committedNumber(), QStringLiteral("BS2405010100001"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM bssp WHERE bsid = ?"), {picker.committedNumber()}).toInt(), 2);
    QCOMPARE(db().scalar(QStringLiteral("SELECT bz FROM bssp WHERE spid = 'G2'")).toString(), QStringLiteral("破损"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf WHERE djlx = 'BS'")).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf WHERE djlx = 'CJ'")).toInt(), 1);
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(9));
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G2'")), Money(5));
}

void TestGoodsPicker::leavesTheRowsOfAPickerOpenElsewhere()
{
    // The same operator has a loss picker open on another workstation.
    const std::unique_ptr<Database> other = m_t->openSecond(QStringLiteral("workstation_b"));
    // The row belongs to this ItemStaging for as long as the object lives on the second
    // connection.
    auto open = std::make_unique<ItemStaging>(*other, QStringLiteral("admin"), DocumentKind::Loss);
    open->stage(StagedItem::priced(QStringLiteral("G1"), Money(), Money(1)));
    {
        GoodsPicker picker(ctx(), lossSetup(m_warehouse));
        picker.setDocument(QStringLiteral("BS2405010100001"), m_warehouse);
        // A row held by live staging elsewhere is neither listed nor counted, though operator and
        // kind match.
        QCOMPARE(child<DataGrid>(&picker, "dxDBGrid4")->rowCount(), 0);
        QCOMPARE(picker.stagedCount(), 0);
    }
    // Building and destroying a picker here left the other workstation's row in place.
    QCOMPARE(open->count(), 1);

    // Once that picker is gone without confirming, its row is listed here.
    open.reset();
    GoodsPicker picker(ctx(), lossSetup(m_warehouse));
    picker.setDocument(QStringLiteral("BS2405010100001"), m_warehouse);
    QCOMPARE(child<DataGrid>(&picker, "dxDBGrid4")->rowCount(), 1);
    QCOMPARE(picker.stagedCount(), 1);
}

void TestGoodsPicker::stagedFiguresShowWhole_data()
{
    // The pickers built on GoodsPicker (the sale's: tst_salepicker), and the
    // staged list's footers with 10 × 10.00 and 1 × 3.00 staged.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("footers"); // field=text
    // Quantities 10 + 1 = 11, amount 10 × 10.00 + 1 × 3.00 = 103.00; kinds given only quantity are
    // checked on sl alone.
    const QStringList both{QStringLiteral("sl=11"), QStringLiteral("zje=103.00")};
    const QStringList quantity{QStringLiteral("sl=11")};
    // The purchase picker's staged list is dxDBGrid4; every other kind's is dxDBGrid2.
    QTest::newRow("purchase") << int(DocumentKind::PurchaseReceipt) << "dxDBGrid4" << both;
    QTest::newRow("purchase return") << int(DocumentKind::PurchaseReturn) << "dxDBGrid2" << quantity;
    QTest::newRow("customer return") << int(DocumentKind::CustomerReturn) << "dxDBGrid2" << both;
    QTest::newRow("lending") << int(DocumentKind::Lending) << "dxDBGrid2" << quantity;
    QTest::newRow("transfer") << int(DocumentKind::Transfer) << "dxDBGrid2" << quantity;
    QTest::newRow("loss") << int(DocumentKind::Loss) << "dxDBGrid2" << quantity;
    QTest::newRow("surplus") << int(DocumentKind::Surplus) << "dxDBGrid2" << quantity;
    QTest::newRow("split") << int(DocumentKind::SplitLines) << "dxDBGrid2" << both;
    QTest::newRow("bundle") << int(DocumentKind::BundleComponents) << "dxDBGrid2" << both;
}

void TestGoodsPicker::stagedFiguresShowWhole()
{
    QFETCH(int, kind);
    QFETCH(QString, grid);
    QFETCH(QStringList, footers);
    const auto k = DocumentKind(kind);
    // A name as long as the list measures, which the name column would take
    // the width for; left staged by a picker that is gone.
    db().exec(QStringLiteral("UPDATE spxx SET spmc = ? WHERE id = 'G1'"), {QStringLiteral("特级纯牛奶饮料家庭装礼盒二十四瓶")});
    {
        // The block's end destroys the staging, so both rows are left over for the picker to list,
        // as in the previous test.
        ItemStaging staging(db(), QStringLiteral("admin"), k);
        staging.stage(StagedItem::priced(QStringLiteral("G1"), Money(10), Money(10)));
        staging.stage(StagedItem::priced(QStringLiteral("G2"), Money(3), Money(1)));
    }

    std::unique_ptr<GoodsPicker> picker;
    // Each kind with its own picker class gets that class and its own set-up call; the stock kinds
    // are built from StockPickers::setup.
    switch (k) {
    case DocumentKind::PurchaseReceipt: {
        auto *p = new PurchaseItemPicker(ctx());
        picker.reset(p);
        p->setReceipt(QStringLiteral("CJ2405010100001"), 0, m_warehouse);
        break;
    }
    case DocumentKind::PurchaseReturn: {
        auto *p = new PurchaseReturnPicker(ctx());
        picker.reset(p);
        p->setReturn(QStringLiteral("CT2405010100001"), 0);
        break;
    }
    case DocumentKind::CustomerReturn: {
        auto *p = new CustomerReturnPicker(ctx());
        picker.reset(p);
        p->setReturn(QStringLiteral("XT2405010100001"), QString());
        break;
    }
    case DocumentKind::Lending:
        picker = std::make_unique<LendingPicker>(ctx());
        picker->setDocument(QStringLiteral("JH2405010100001"), 0, QDate::currentDate());
        break;
    default:
        picker = std::make_unique<GoodsPicker>(ctx(), StockPickers::setup(k, {.number = QStringLiteral("DB2405010100001"),
                                                                             .bundleWarehouse = m_warehouse}));
        picker->setDocument(QStringLiteral("DB2405010100001"), m_warehouse);
        break;
    }
    picker->show();
    QVERIFY(QTest::qWaitForWindowActive(picker.get()));
    // Handles pending events before the footers are read and hiddenFigures checks the columns.
    QApplication::processEvents();

    auto *staged = child<DataGrid>(picker.get(), grid.toLatin1().constData());
    QCOMPARE(staged->rowCount(), 2);
    for (const QString &footer : footers) {
        // Each expected footer is written as field=text and split at the '='.
        const QString field = footer.section(u'=', 0, 0);
        QCOMPARE(staged->footerText(staged->columnOf(field)), footer.section(u'=', 1));
    }
    const QStringList hidden = hiddenFigures(staged);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u'\n')));
    // Queues a No answer in case closing with staged rows asks a question.
    m_boxes->answer(MessageRecorder::No);
    picker->close();
}

QTEST_MAIN(TestGoodsPicker)
#include "tst_goodspicker.moc"
