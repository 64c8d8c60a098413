/*
 * Exercises the purchase and return reference lists kept in table ckjth: the quantity dialogs that
 * add or change a goods row, PurchaseReferenceWindow with one page per list, their printed lists,
 * and ReferenceGoodsFinder, which proposes goods by category, by supplier or by sales and stock
 * thresholds. init builds a small category tree, four goods with stock totals, purchase and sale
 * journal lines and two suppliers. Tests then drive widgets by object name and check ckjth, the
 * ini values and the recorded message boxes. Each whenModal handler is registered before the call
 * that opens its dialog.
 */
#include "app/common/datagrid.h"
#include "app/common/numberedit.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/masterdata/categorytree.h"
#include "app/purchase/openers.h"
#include "app/purchase/referencegoodsfinder.h"
#include "app/purchase/referencequantity.h"
#include "app/purchase/referencewindow.h"
#include "engine/db/database.h"
#include "engine/documents/journals.h"
#include "engine/report/reportdocument.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAction>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Money from text keeps decimal quantities such as "3.5" exact in comparisons.
Money m(const char *text) { return Money::of(text); }

QString label(QWidget *w, const char *name) { return child<QLabel>(w, name)->text(); }

// Types a quantity into the dialog's Edit1 and confirms it with F5.
void typeQuantityAndConfirm(ReferenceQuantityBase *dialog, const QString &quantity)
{
    typeInto(dialog, "Edit1", quantity);
    // F5 is pressed in the edit itself, so the dialog must take its confirm key while the field
    // still has focus.
    pressIn(child<QLineEdit>(dialog, "Edit1"), Qt::Key_F5);
}

void ctrlClickRow(DataGrid *grid, int visualRow)
{
    // Clicks the centre of column 1 of the given model row with Ctrl held, which adds that row to
    // the grid's selection instead of replacing it.
    const QRect cell = grid->view()->visualRect(grid->view()->model()->index(visualRow, 1));
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
}

} // namespace

// The reference window, its quantity dialogs and the two candidate finders,
// driven as the operator does, with the database checked afterwards.
class TestReferenceWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void quantityDialogAddsWhatIsTyped();
    void changeAndDeleteOnEachPage();
    void printEachPage();
    void categoryChoiceRefusesParents();
    void thresholdsAreWrittenByTheConditionQueryOnly();
    void severalRowsAreAddedAtOnce();
    void returnFinderAddsTheCurrentGoods();
    void supplierPageListsWhatTheSupplierDelivered();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    void goods(const QString &id, Quantity total, int category);
    void line(JournalKind kind, const QString &goods, Quantity quantity, const QString &partner = QStringLiteral("汇林"));
    Money quantityOn(const QString &goods, ReferenceList list);
    int rowsOn(ReferenceList list);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    // Category ids from init, used to pick tree nodes and to check categoryId().
    int m_drinks = 0;
    int m_soda = 0;
    int m_snacks = 0;
};

void TestReferenceWindows::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    // parentid 0 makes a top-level category; soda's parent is drinks, so drinks has a sub-category
    // and snacks has none, the split categoryChoiceRefusesParents relies on.
    m_drinks = int(db().insert(QStringLiteral("INSERT INTO lb (parentid, name) VALUES (0, ?)"), {QStringLiteral("饮料")}));
    m_soda = int(db().insert(QStringLiteral("INSERT INTO lb (parentid, name) VALUES (?, ?)"), {m_drinks, QStringLiteral("碳酸")}));
    m_snacks = int(db().insert(QStringLiteral("INSERT INTO lb (parentid, name) VALUES (0, ?)"), {QStringLiteral("零食")}));
    // G1..G3 sell well or run low; G4 neither.
    goods(QStringLiteral("G1"), m("10"), m_soda);
    goods(QStringLiteral("G2"), m("10"), m_soda);
    goods(QStringLiteral("G3"), m("1"), m_snacks);
    goods(QStringLiteral("G4"), m("5"), m_snacks);
    line(JournalKind::Purchase, QStringLiteral("G1"), m("20"), QStringLiteral("汇林"));
    line(JournalKind::Purchase, QStringLiteral("G3"), m("2"), QStringLiteral("东方批发"));
    line(JournalKind::Sale, QStringLiteral("G1"), m("5"));
    line(JournalKind::Sale, QStringLiteral("G2"), m("4"));
    line(JournalKind::Sale, QStringLiteral("G3"), m("3"));
    line(JournalKind::Sale, QStringLiteral("G4"), m("1"));
    db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr) VALUES (?, ?, ?)"),
                {QStringLiteral("汇林"), QStringLiteral("HL"), QStringLiteral("王五")});
    db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr) VALUES (?, ?, ?)"),
                {QStringLiteral("东方批发"), QStringLiteral("DFPF"), QStringLiteral("李四")});
}

void TestReferenceWindows::cleanup()
{
    // Closes a modal dialog left open by a failed check, so the next test does not start under it.
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    m_boxes.reset();
    m_t.reset();
}

void TestReferenceWindows::goods(const QString &id, Quantity total, int category)
{
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, kc, sccs, bz) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {id, category, QStringLiteral("商品") + id, id, QStringLiteral("瓶"), total, QStringLiteral("厂家"),
               QStringLiteral("备注") + id});
}

void TestReferenceWindows::line(JournalKind kind, const QString &goods, Quantity quantity, const QString &partner)
{
    LineJournalEntry e;
    e.kind = kind;
    // Every journal line shares the number D1 and today's date, which falls inside the finder's
    // default 30-day window.
    e.number = QStringLiteral("D1");
    e.date = QDate::currentDate();
    e.goodsId = goods;
    e.goodsName = QStringLiteral("商品") + goods;
    e.quantity = quantity;
    e.partnerName = partner;
    LineJournal(db()).append(e);
}

Money TestReferenceWindows::quantityOn(const QString &goods, ReferenceList list)
{
    // Reads the quantity of one goods on the list whose code ReferenceLists::code gives, since
    // both lists share table ckjth.
    return Money::fromVariant(db().scalar(QStringLiteral("SELECT cksl FROM ckjth WHERE spid = ? AND jt = ?"),
                                          {goods, ReferenceLists::code(list)}));
}

int TestReferenceWindows::rowsOn(ReferenceList list)
{
    return db().scalar(QStringLiteral("SELECT count(*) FROM ckjth WHERE jt = ?"), {ReferenceLists::code(list)}).toInt();
}

void TestReferenceWindows::quantityDialogAddsWhatIsTyped()
{
    QWidget parent;
    whenModal<ReferenceQuantityDialog>([](ReferenceQuantityDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("输入参考进货数量"));
        QCOMPARE(label(dlg, "Label2"), QStringLiteral("参考进货数量："));
        QCOMPARE(label(dlg, "Label19"), QStringLiteral("G1"));
        QCOMPARE(label(dlg, "Label6"), QStringLiteral("商品G1"));
        QCOMPARE(label(dlg, "Label14"), QStringLiteral("厂家"));
        QCOMPARE(label(dlg, "Label16"), QStringLiteral("备注G1"));
        // The stock total kc followed by the unit dw.
        QCOMPARE(label(dlg, "Label18"), QStringLiteral("10瓶"));
        auto *edit = child<QuantityEdit>(dlg, "Edit1");
        QCOMPARE(edit->value(), m("0"));
        typeInto(dlg, "Edit1", QStringLiteral("1234.5"));
        child<QWidget>(dlg, "Button2")->setFocus();
        // Leaving the field formats the value with a thousands separator; typing 3.5 next replaces
        // it, so 3.5 is what is saved.
        QCOMPARE(edit->text(), QStringLiteral("1,234.5"));
        typeQuantityAndConfirm(dlg, QStringLiteral("3.5"));
        child<QWidget>(dlg, "Button2")->setFocus();
        QCOMPARE(edit->text(), QStringLiteral("3.5"));
    });
    openReferenceQuantity(&parent, ctx(), QStringLiteral("G1"), ReferenceList::Purchase);
    QCOMPARE(quantityOn(QStringLiteral("G1"), ReferenceList::Purchase), m("3.5"));
    // The supplier written is 汇林, the partner on G1's purchase line.
    QCOMPARE(db().scalar(QStringLiteral("SELECT ghs FROM ckjth WHERE spid = 'G1'")).toString(), QStringLiteral("汇林"));
    QVERIFY(m_boxes->shown().isEmpty());

    // Already on the list: No writes nothing and closes, Yes adds.
    m_boxes->answer(MessageRecorder::No);
    whenModal<ReferenceQuantityDialog>([](ReferenceQuantityDialog *dlg) { typeQuantityAndConfirm(dlg, QStringLiteral("2")); });
    openReferenceQuantity(&parent, ctx(), QStringLiteral("G1"), ReferenceList::Purchase);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("参考进货中已经存在该商品，是否累加数量？")});
    QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统提示"));
    QCOMPARE(m_boxes->shown().first().defaultButton, QMessageBox::No);
    QCOMPARE(quantityOn(QStringLiteral("G1"), ReferenceList::Purchase), m("3.5"));
    m_boxes->answer(MessageRecorder::Yes);
    whenModal<ReferenceQuantityDialog>([](ReferenceQuantityDialog *dlg) {
        typeInto(dlg, "Edit1", QStringLiteral("2"));
        // Return in the field confirms just as F5 does.
        QTest::keyClick(child<QLineEdit>(dlg, "Edit1"), Qt::Key_Return);
    });
    openReferenceQuantity(&parent, ctx(), QStringLiteral("G1"), ReferenceList::Purchase);
    QCOMPARE(quantityOn(QStringLiteral("G1"), ReferenceList::Purchase), m("5.5"));

    // The return list: its own captions, its own row; F4 leaves.
    m_boxes->clear();
    whenModal<ReferenceQuantityDialog>([](ReferenceQuantityDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("输入参考退货数量"));
        QCOMPARE(label(dlg, "Label2"), QStringLiteral("参考退货数量："));
        typeInto(dlg, "Edit1", QStringLiteral("9"));
        pressIn(child<QLineEdit>(dlg, "Edit1"), Qt::Key_F4);
    });
    // F4 leaves the return dialog without writing, so the return list stays empty.
    openReferenceQuantity(&parent, ctx(), QStringLiteral("G1"), ReferenceList::Return);
    QCOMPARE(rowsOn(ReferenceList::Return), 0);
    // No prompt this time: G1 has no row yet on the return list, and the purchase row is
    // untouched.
    whenModal<ReferenceQuantityDialog>([](ReferenceQuantityDialog *dlg) { typeQuantityAndConfirm(dlg, QStringLiteral("9")); });
    openReferenceQuantity(&parent, ctx(), QStringLiteral("G1"), ReferenceList::Return);
    QCOMPARE(quantityOn(QStringLiteral("G1"), ReferenceList::Return), m("9"));
    QCOMPARE(quantityOn(QStringLiteral("G1"), ReferenceList::Purchase), m("5.5"));
    QVERIFY(m_boxes->shown().isEmpty());
}

void TestReferenceWindows::changeAndDeleteOnEachPage()
{
    // Purchase page: 3 + 1 gives the cksl footer 4, and stocks 10 + 10 give the kc footer 20.
    ReferenceLists::add(db(), QStringLiteral("G1"), m("3"), ReferenceList::Purchase);
    ReferenceLists::add(db(), QStringLiteral("G2"), m("1"), ReferenceList::Purchase);
    ReferenceLists::add(db(), QStringLiteral("G1"), m("7"), ReferenceList::Return);
    ReferenceLists::add(db(), QStringLiteral("G3"), m("2"), ReferenceList::Return);
    PurchaseReferenceWindow window(ctx());
    window.load();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("进/退货参考"));
    DataGrid *purchase = child<DataGrid>(&window, "dxDBGrid1");
    DataGrid *returns = child<DataGrid>(&window, "dxDBGrid2");
    QCOMPARE(purchase->footerText(purchase->columnOf(QStringLiteral("spmc"))), QStringLiteral("记录总数：2"));
    QCOMPARE(purchase->footerValue(QStringLiteral("cksl")), m("4"));
    QCOMPARE(purchase->footerValue(QStringLiteral("kc")), m("20"));
    QCOMPARE(purchase->column(purchase->columnOf(QStringLiteral("cksl"))).caption, QStringLiteral("参考进货数量"));
    QCOMPARE(returns->column(returns->columnOf(QStringLiteral("cksl"))).caption, QStringLiteral("参考退货数量"));

    // The second row's quantity: the list comes back from its first row.
    purchase->selectSourceRow(1);
    whenModal<ReferenceQuantityChangeDialog>([](ReferenceQuantityChangeDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("修改数量"));
        QCOMPARE(label(dlg, "Label2"), QStringLiteral("参考进货数量："));
        QCOMPARE(label(dlg, "Label19"), QStringLiteral("G2"));
        QCOMPARE(child<QLineEdit>(dlg, "Edit1")->text(), QStringLiteral("1"));
        typeQuantityAndConfirm(dlg, QStringLiteral("2.25"));
    });
    click(&window, "SpeedButton5");
    QCOMPARE(quantityOn(QStringLiteral("G2"), ReferenceList::Purchase), m("2.25"));
    QCOMPARE(quantityOn(QStringLiteral("G1"), ReferenceList::Purchase), m("3"));
    // After the change the list is reloaded and its current row is back at row 0; the cksl footer
    // becomes 3 + 2.25 = 5.25.
    QCOMPARE(purchase->currentSourceRow(), 0);
    QCOMPARE(purchase->footerValue(QStringLiteral("cksl")), m("5.25"));

    // The return page: Enter opens the dialog; F4 leaves it unchanged.
    window.showPage(ReferenceList::Return);
    // Enter in the return grid opens the change dialog for its current row, G1 with 7.
    returns->view()->setFocus();
    whenModal<ReferenceQuantityChangeDialog>([](ReferenceQuantityChangeDialog *dlg) {
        QCOMPARE(label(dlg, "Label2"), QStringLiteral("参考退货数量："));
        QCOMPARE(child<QLineEdit>(dlg, "Edit1")->text(), QStringLiteral("7"));
        typeInto(dlg, "Edit1", QStringLiteral("1"));
        pressIn(child<QLineEdit>(dlg, "Edit1"), Qt::Key_F4);
    });
    QTest::keyClick(returns->view(), Qt::Key_Return);
    QCOMPARE(quantityOn(QStringLiteral("G1"), ReferenceList::Return), m("7"));

    // Deleting all of the return list: No keeps it, Yes empties it alone.
    m_boxes->answer(MessageRecorder::No);
    // N8 deletes every row of the return list after a prompt; No keeps both rows.
    window.findChild<QAction *>(QStringLiteral("N8"))->trigger();
    QCOMPARE(rowsOn(ReferenceList::Return), 2);
    m_boxes->answer(MessageRecorder::Yes);
    window.findChild<QAction *>(QStringLiteral("N8"))->trigger();
    QCOMPARE(rowsOn(ReferenceList::Return), 0);
    QCOMPARE(returns->rowCount(), 0);
    QCOMPARE(rowsOn(ReferenceList::Purchase), 2);
    // Nothing to delete or change on an empty list.
    window.findChild<QAction *>(QStringLiteral("N7"))->trigger();
    window.changeQuantity(ReferenceList::Return);

    // The purchase page's current goods, from the grid's menu.
    purchase->selectSourceRow(1);
    window.findChild<QAction *>(QStringLiteral("N4"))->trigger();
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("是否要删除所有商品的退货参考?"),
                                            QStringLiteral("是否要删除所有商品的退货参考?"),
                                            QStringLiteral("是否要删除该商品的进货参考?")}));
    QCOMPARE(m_boxes->shown().last().defaultButton, QMessageBox::No);
    QCOMPARE(purchase->rowCount(), 1);
    QCOMPARE(window.model(ReferenceList::Purchase)->text(0, QStringLiteral("spid")), QStringLiteral("G1"));
    QCOMPARE(purchase->footerText(purchase->columnOf(QStringLiteral("spmc"))), QStringLiteral("记录总数：1"));
}

void TestReferenceWindows::printEachPage()
{
    ReferenceLists::add(db(), QStringLiteral("G1"), m("3"), ReferenceList::Purchase);
    ReferenceLists::add(db(), QStringLiteral("G2"), m("1.5"), ReferenceList::Purchase);
    ReferenceLists::add(db(), QStringLiteral("G3"), m("2"), ReferenceList::Return);
    PurchaseReferenceWindow window(ctx());
    window.load();

    // printedList builds the report for one page; column 5 is the list quantity and column 7 the
    // supplier, so G2's 1.5 is at row 1, column 5.
    const ListReport purchase = window.printedList(ReferenceList::Purchase);
    QCOMPARE(purchase.title(), QStringLiteral("进货参考"));
    QCOMPARE(purchase.headings(), (QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                               QStringLiteral("规格型号"), QStringLiteral("颜色"), QStringLiteral("参考进货数量"),
                                               QStringLiteral("库存数量"), QStringLiteral("供货商")}));
    QCOMPARE(purchase.rowCount(), 2);
    QCOMPARE(purchase.text(1, 5), QStringLiteral("1.5"));
    QCOMPARE(purchase.text(0, 7), QStringLiteral("汇林"));
    const QString purchaseText = purchase.report().render()->body().toPlainText();
    QVERIFY(purchaseText.contains(QStringLiteral("进货参考")));
    QVERIFY(purchaseText.contains(QStringLiteral("记录总数：2")));
    QVERIFY(purchaseText.contains(QStringLiteral("商品G2")));

    const ListReport returns = window.printedList(ReferenceList::Return);
    QCOMPARE(returns.title(), QStringLiteral("进退参考"));
    QCOMPARE(returns.headings().at(5), QStringLiteral("参考退货数量"));
    QCOMPARE(returns.text(0, 7), QStringLiteral("东方批发"));
    const QString returnText = returns.report().render()->body().toPlainText();
    QVERIFY(returnText.contains(QStringLiteral("进退参考")));
    QVERIFY(returnText.contains(QStringLiteral("记录总数：1")));

    // "打印" shows the preview of the page.
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.showPage(ReferenceList::Return);
    // Set only if "打印" actually opened a preview; reject closes it so the click returns.
    bool shown = false;
    whenModal<ReportPreview>([&shown](ReportPreview *preview) {
        shown = true;
        preview->reject();
    });
    click(&window, "SpeedButton9");
    QVERIFY(shown);
}

void TestReferenceWindows::categoryChoiceRefusesParents()
{
    ReferenceGoodsFinder finder(ctx(), ReferenceList::Purchase);
    finder.show();
    QVERIFY(QTest::qWaitForWindowActive(&finder));
    QCOMPARE(finder.windowTitle(), QStringLiteral("添加参考进货商品"));
    auto *field = child<QLineEdit>(&finder, "Edit1");
    auto *panel = child<QFrame>(&finder, "Panel1");
    auto *tree = child<CategoryTree>(&finder, "T1");
    // Category id 0 is shown as "所有类别"; focusing the field opens Panel1 and hands focus to the
    // tree.
    QCOMPARE(field->text(), QStringLiteral("所有类别"));
    QVERIFY(!panel->isVisible());
    field->setFocus();
    QVERIFY(panel->isVisible());
    QVERIFY(tree->hasFocus());

    // A category with sub-categories is refused.
    tree->selectId(m_drinks);
    // Drinks has the sub-category soda, so Button3 keeps the panel open and the choice stays at 0.
    click(&finder, "Button3");
    QVERIFY(panel->isVisible());
    QCOMPARE(finder.categoryId(), 0);
    QCOMPARE(field->text(), QStringLiteral("所有类别"));

    tree->selectId(m_soda);
    click(&finder, "Button3");
    QVERIFY(!panel->isVisible());
    QCOMPARE(finder.categoryId(), m_soda);
    QCOMPARE(field->text(), QStringLiteral("碳酸"));
    // Soda holds G1 and G2, both over the default sales threshold, giving 2 rows.
    finder.conditionQuery();
    DataGrid *grid = child<DataGrid>(&finder, "dxDBGrid1");
    QCOMPARE(grid->rowCount(), 2);

    // A top-level category without sub-categories may be chosen; the root
    // means all categories again.
    field->setFocus();
    QVERIFY(panel->isVisible());
    tree->selectId(m_snacks);
    click(&finder, "Button3");
    QCOMPARE(finder.categoryId(), m_snacks);
    field->setFocus();
    tree->selectId(0);
    click(&finder, "Button3");
    QCOMPARE(finder.categoryId(), 0);
    QCOMPARE(field->text(), QStringLiteral("所有类别"));
    // All categories with thresholds 4 and 1: G1 (5 sold), G2 (4 sold) and G3 (1 in stock)
    // qualify; G4 (1 sold, 5 in stock) does not, giving 3 rows.
    finder.conditionQuery();
    QCOMPARE(grid->rowCount(), 3);

    // "退出" and leaving the panel hide it without a choice.
    field->setFocus();
    tree->selectId(m_snacks);
    // Button4 closes the panel without taking the selected snacks, so categoryId stays 0.
    click(&finder, "Button4");
    QVERIFY(!panel->isVisible());
    field->setFocus();
    QVERIFY(panel->isVisible());
    child<QWidget>(&finder, "RzNumericEdit1")->setFocus();
    QVERIFY(!panel->isVisible());
    QCOMPARE(finder.categoryId(), 0);
}

void TestReferenceWindows::thresholdsAreWrittenByTheConditionQueryOnly()
{
    QSettings &ini = ctx().ini();
    {
        ReferenceGoodsFinder finder(ctx(), ReferenceList::Purchase);
        finder.show();
        QVERIFY(QTest::qWaitForWindowActive(&finder));
        // Defaults when the ini holds nothing: 4 sold, 1 in stock, and sales counted from 30 days
        // back.
        QCOMPARE(child<QuantityEdit>(&finder, "RzNumericEdit1")->value(), m("4"));
        QCOMPARE(child<QuantityEdit>(&finder, "RzNumericEdit2")->value(), m("1"));
        QCOMPARE(child<QDateEdit>(&finder, "DateTimePicker1")->date(), QDate::currentDate().addDays(-30));
        // The goods page writes nothing.
        typeInto(&finder, "Edit2", QStringLiteral("g"));
        QTest::keyClick(child<QLineEdit>(&finder, "Edit2"), Qt::Key_Return);
        QCOMPARE(child<DataGrid>(&finder, "dxDBGrid1")->rowCount(), 0); // no stock rows yet
        QVERIFY(!ini.contains(QStringLiteral("ckjh/xssl")));

        // Only the condition query (Button1) stores the thresholds, under the ckjh section; the
        // return list's ckth keys stay absent.
        typeInto(&finder, "RzNumericEdit1", QStringLiteral("3.5"));
        click(&finder, "Button1");
        QCOMPARE(ini.value(QStringLiteral("ckjh/xssl")).toString(), QStringLiteral("3.5"));
        QCOMPARE(ini.value(QStringLiteral("ckjh/kcsl")).toString(), QStringLiteral("1"));
        QVERIFY(!ini.contains(QStringLiteral("ckth/xssl")));
        // 3.5 lets G2 (4 sold) in by its sales and G3 (3 sold, 1 in stock) by its stock.
        QCOMPARE(child<DataGrid>(&finder, "dxDBGrid1")->rowCount(), 3);
        QCOMPARE(child<QuantityEdit>(&finder, "RzNumericEdit1")->text(), QStringLiteral("3.5"));
    }
    // A new purchase finder reads 3.5 back, while the return finder reads its own ckth section and
    // so shows its default 1.
    ReferenceGoodsFinder again(ctx(), ReferenceList::Purchase);
    QCOMPARE(child<QuantityEdit>(&again, "RzNumericEdit1")->value(), m("3.5"));
    ReferenceGoodsFinder returns(ctx(), ReferenceList::Return);
    QCOMPARE(returns.windowTitle(), QStringLiteral("添加参考退货商品"));
    QCOMPARE(child<QuantityEdit>(&returns, "RzNumericEdit1")->value(), m("1"));
    QVERIFY(!returns.findChild<QWidget *>(QStringLiteral("CheckBox2")));
}

void TestReferenceWindows::severalRowsAreAddedAtOnce()
{
    ReferenceLists::add(db(), QStringLiteral("G2"), m("6"), ReferenceList::Purchase);
    PurchaseReferenceWindow window(ctx());
    window.load();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    whenModal<ReferenceGoodsFinder>([this](ReferenceGoodsFinder *finder) {
        click(finder, "Button1");
        // Button1 with the defaults writes 4 and 1 and lists G1, G2 and G3.
        QCOMPARE(ctx().ini().value(QStringLiteral("ckjh/xssl")).toString(), QStringLiteral("4"));
        QCOMPARE(ctx().ini().value(QStringLiteral("ckjh/kcsl")).toString(), QStringLiteral("1"));
        DataGrid *grid = child<DataGrid>(finder, "dxDBGrid1");
        QCOMPARE(grid->rowCount(), 3);
        grid->view()->setFocus();
        // Row 0 is already current, so Ctrl-clicking rows 1 and 2 makes three selected rows.
        for (int row = 1; row < 3; ++row)
            ctrlClickRow(grid, row);
        QCOMPARE(grid->selectedSourceRows().size(), 3);
        // F2 asks once for all three rows, then reports the additions.
        pressIn(grid->view(), Qt::Key_F2);
        QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("是否要把3种商品增加到参考进货中？"),
                                                QStringLiteral("添加完成，商品的参考进货数量均为0！")}));
        QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统提示"));
        QCOMPARE(m_boxes->shown().last().title, QStringLiteral("系统信息"));
        QTest::keyClick(grid->view(), Qt::Key_Escape);
    });
    click(&window, "SpeedButton4");
    QCOMPARE(rowsOn(ReferenceList::Purchase), 3);
    QCOMPARE(quantityOn(QStringLiteral("G1"), ReferenceList::Purchase), m("0"));
    // G2 was already on the list with 6 and keeps it; the new rows G1 and G3 start at 0.
    QCOMPARE(quantityOn(QStringLiteral("G2"), ReferenceList::Purchase), m("6"));
    QCOMPARE(quantityOn(QStringLiteral("G3"), ReferenceList::Purchase), m("0"));
    // G3's supplier is the partner on its purchase line.
    QCOMPARE(db().scalar(QStringLiteral("SELECT ghs FROM ckjth WHERE spid = 'G3'")).toString(), QStringLiteral("东方批发"));
    // The finder closed: the page shows the goods just added.
    QCOMPARE(window.grid(ReferenceList::Purchase)->rowCount(), 3);
}

void TestReferenceWindows::returnFinderAddsTheCurrentGoods()
{
    // The return rule: G4 sold 1 with 5 in stock is a slow seller.
    ReferenceGoodsFinder finder(ctx(), ReferenceList::Return);
    finder.show();
    QVERIFY(QTest::qWaitForWindowActive(&finder));
    QCOMPARE(child<QWidget>(&finder, "Button2")->property("text").toString(), QStringLiteral("添加到参考退货(F2)"));
    click(&finder, "Button1");
    DataGrid *grid = child<DataGrid>(&finder, "dxDBGrid1");
    QVERIFY(m_boxes->shown().isEmpty());
    // With ckth/xssl at 1 only G4 qualifies, so no box is shown and one row is listed.
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(ctx().ini().value(QStringLiteral("ckth/xssl")).toString(), QStringLiteral("1"));
    // One row at a time: Ctrl does not add a second.
    grid->view()->setFocus();
    QVERIFY(!grid->isMultiSelection());
    whenModal<ReferenceQuantityDialog>([](ReferenceQuantityDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("输入参考退货数量"));
        QCOMPARE(label(dlg, "Label19"), QStringLiteral("G4"));
        typeQuantityAndConfirm(dlg, QStringLiteral("5"));
    });
    // Return on the single row opens the quantity dialog for G4, and the 5 goes to the return list
    // alone.
    QTest::keyClick(grid->view(), Qt::Key_Return);
    QCOMPARE(quantityOn(QStringLiteral("G4"), ReferenceList::Return), m("5"));
    QCOMPARE(rowsOn(ReferenceList::Purchase), 0);
}

void TestReferenceWindows::supplierPageListsWhatTheSupplierDelivered()
{
    ReferenceGoodsFinder finder(ctx(), ReferenceList::Purchase);
    finder.show();
    QVERIFY(QTest::qWaitForWindowActive(&finder));
    auto *panel = child<QFrame>(&finder, "Panel2");
    DataGrid *suppliers = child<DataGrid>(&finder, "dxDBGrid2");
    DataGrid *grid = child<DataGrid>(&finder, "dxDBGrid1");

    // "查询" lists every supplier; the typed text narrows them.
    click(&finder, "Button7");
    QVERIFY(panel->isVisible());
    QCOMPARE(suppliers->rowCount(), 3); // with the general supplier
    // "dfp" matches 东方批发 through its short code DFPF, so the match ignores case.
    typeInto(&finder, "Edit3", QStringLiteral("dfp"));
    QVERIFY(panel->isVisible());
    QCOMPARE(suppliers->rowCount(), 1);
    // A contact's name is not searched.
    typeInto(&finder, "Edit3", QStringLiteral("王"));
    QCOMPARE(suppliers->rowCount(), 0);
    typeInto(&finder, "Edit3", QStringLiteral("HL"));
    QCOMPARE(suppliers->rowCount(), 1);
    // Return takes the single listed supplier, closes the panel and lists what 汇林 delivered: only
    // G1, with 20 in column xsl.
    QTest::keyClick(child<QLineEdit>(&finder, "Edit3"), Qt::Key_Return);
    QVERIFY(!panel->isVisible());
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->cellText(0, 0), QStringLiteral("G1"));
    QCOMPARE(grid->cellText(0, grid->columnOf(QStringLiteral("xsl"))), QStringLiteral("20"));
    // The supplier search is not a condition query, so no threshold is written.
    QVERIFY(!ctx().ini().contains(QStringLiteral("ckjh/xssl")));
}

QTEST_MAIN(TestReferenceWindows)
#include "tst_referencewindows.moc"
