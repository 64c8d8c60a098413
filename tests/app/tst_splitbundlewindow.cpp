/*
 * Drives the split and bundle window through its widgets against a fresh test database built for
 * each test, and checks both what the widgets show and what lands in the tables. init seeds two
 * warehouses, one handler id for both tabs' settings sections, five goods with kc values, and
 * per-warehouse stock rows. line commits pending lines under the next number before openWindow
 * builds, prepares and shows the window. Each test then types into named widgets, answers modal
 * dialogs through whenModal and message boxes through MessageRecorder, and reads the results back
 * through total, StockRows and direct queries.
 */
#include "app/common/dateedit.h"
#include "app/common/datagrid.h"
#include "app/common/numberedit.h"
#include "app/common/popupnotice.h"
#include "app/documents/goodsitemdialog.h"
#include "app/documents/goodspicker.h"
#include "app/inventory/splitbundlereview.h"
#include "app/inventory/splitbundletab.h"
#include "app/inventory/splitbundlewindow.h"
#include "engine/db/database.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/stock/stockrows.h"
#include "dbchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The split and bundle window driven through its controls: the main goods
// field with its search panel, the warehouse and date of each tab, the line
// edits, the save with its confirmation list and the close questions.
class TestSplitBundleWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Sets all three PopupNotice timings to 1 once for the whole run, before any test shows a
    // notice.
    void initTestCase();
    void init();
    void cleanup();
    void saveReadsTheGoodsTypedLast();
    void typingSearchesFromThreeBytes_data();
    void typingSearchesFromThreeBytes();
    void goodsWithoutStockAreNotSplit();
    void warehouseChangeEmptiesTheGoods();
    void lineChangesMoveTheGoodsTotal();
    void lastComponentDeletedHidesItsTabsButtons();
    void bundleDateRenumbersItsOwnLines();
    void closingAsksAboutTheSplitFirst();
    void declinedCloseSaveKeepsTheWindow();
    void bundlePickedAndSaved();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Asks DocumentNumbering for the next number of the kind on the date with the code "01". The
    // tests compare a tab's number with this value, so both must read the same numbering state.
    QString next(NumberKind kind, const QDate &date = QDate::currentDate())
    {
        return DocumentNumbering::next(db(), kind, date, QStringLiteral("01"));
    }
    // A pending line committed under the tab's number before the window opens.
    qint64 line(DocumentKind kind, const QString &goods, Money price, Quantity quantity);
    // A prepared window, shown and active.
    std::unique_ptr<SplitBundleWindow> openWindow();
    // Reads the goods' kc column from spxx. Committed pending lines move it at once: a split line
    // adds its quantity and a bundle component takes its quantity away. The tests use this to see
    // lines staged and undone.
    Quantity total(const QString &goods)
    {
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT kc FROM spxx WHERE id = ?"), {goods}));
    }

    // Owns the database and context for one test. It is recreated in init and dropped in cleanup.
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    // Id of 一号仓, inserted with mrck true. It holds the stock rows of A and B01 and L1's row of 3,
    // and documents open on it.
    int m_warehouse = 0;
    // Id of 二号仓, which holds only L1's row of 17.
    int m_other = 0;
};

void TestSplitBundleWindow::initTestCase() { PopupNotice::setTiming(1, 1, 1); }

void TestSplitBundleWindow::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    m_warehouse = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true}));
    m_other = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("二号仓"), false}));
    const qint64 staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    // Both the spcf and spkb sections get the same staff id under jbr_id, so each tab finds the
    // same handler in the settings.
    for (const char *section : {"spcf", "spkb"})
        ctx().ini().setValue(QString::fromLatin1(section) + QStringLiteral("/jbr_id"), QString::number(staff));
    // L1's kc of 20 matches its two stock rows (3 + 17). ZZZ has kc 0 and no stock row at all.
    const QList<std::pair<const char *, int>> goods{{"A", 10}, {"B01", 10}, {"L1", 20}, {"L2", 20}, {"ZZZ", 0}};
    for (const auto &[id, total] : goods)
        db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc) VALUES (?, ?, '个', ?)"),
                  {QString::fromLatin1(id), QStringLiteral("货") + QString::fromLatin1(id), total});
    StockRows stock(db());
    // Stock rows are given as quantity, then cost: A 10 at 6, B01 10 at 4, and L1 3 and 17 at 4.
    // The bundle save later averages against A's 10 at 6.
    stock.set(QStringLiteral("A"), m_warehouse, Money(10), Money(6));
    stock.set(QStringLiteral("B01"), m_warehouse, Money(10), Money(4));
    stock.set(QStringLiteral("L1"), m_warehouse, Money(3), Money(4));
    stock.set(QStringLiteral("L1"), m_other, Money(17), Money(4));
}

void TestSplitBundleWindow::cleanup()
{
    // The recorder is dropped before the database, the reverse of the order in which init created
    // them.
    m_boxes.reset();
    m_t.reset();
}

qint64 TestSplitBundleWindow::line(DocumentKind kind, const QString &goods, Money price, Quantity quantity)
{
    // The number kind follows the document kind: split lines take a CF number and anything else
    // takes a KB number. The line is committed under the number the tab is expected to show, so it
    // is already pending when the window opens.
    const QString number = next(kind == DocumentKind::SplitLines ? NumberKind::CF : NumberKind::KB);
    return ItemStaging(db(), QStringLiteral("admin"), kind)
        .stageAndCommit(StagedItem::priced(goods, price, quantity), number)
        .value(0);
}

std::unique_ptr<SplitBundleWindow> TestSplitBundleWindow::openWindow()
{
    // prepare is called before show, and the tests read numbers, lines and labels straight after
    // opening. qFatal ends the whole run, because no test can go on with a window that never
    // became active.
    auto w = std::make_unique<SplitBundleWindow>(ctx());
    w->prepare();
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qFatal("the window did not become active");
    return w;
}

void TestSplitBundleWindow::saveReadsTheGoodsTypedLast()
{
    // Committed under the current CF number, so the split tab opens with this one line.
    line(DocumentKind::SplitLines, QStringLiteral("L1"), Money(4), Money(1));
    auto w = openWindow();
    SplitBundleTab *split = w->splitTab();
    // Take A from the panel: Enter searches any text, a single hit is taken.
    typeInto(w.get(), "Edit2", QStringLiteral("A"));
    // One letter stays under the search threshold, so the panel stays hidden until Return is
    // pressed.
    QVERIFY(!split->isPanelShown());
    QTest::keyClick(split->goodsField(), Qt::Key_Return);
    QVERIFY(split->isPanelShown());
    // The second Return takes the only hit, A. The labels then show A's name and values from its
    // stock row.
    QTest::keyClick(split->goodsField(), Qt::Key_Return);
    QVERIFY(!split->isPanelShown());
    QCOMPARE(child<QLabel>(w.get(), "Label52")->text(), QStringLiteral("货A"));
    QCOMPARE(child<QLabel>(w.get(), "Label57")->text(), QStringLiteral("6"));
    QCOMPARE(child<QLabel>(w.get(), "Label58")->text(), QStringLiteral("6"));

    // Then B01 is typed: the panel opens again and is left with F4; F5 saves
    // what the field names now, not what was taken.
    split->goodsField()->setFocus();
    // Three bytes reach the search threshold, so typing B01 reopens the panel without Return.
    typeInto(w.get(), "Edit2", QStringLiteral("B01"));
    QVERIFY(split->isPanelShown());
    pressIn(split->goodsField(), Qt::Key_F4);
    QVERIFY(!split->isPanelShown());
    QString shownGoods, shownStock;
    QStringList listed;
    // The handler is registered before F5 opens the modal review, which would otherwise block the
    // test on that line.
    whenModal<SplitBundleReviewDialog>([&](SplitBundleReviewDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("拆分确认"));
        shownGoods = dlg->valueText("Label5");
        shownStock = dlg->valueText("Label7");
        // The line goods' quantity of the document's warehouse, not of both.
        listed << dlg->list()->cellText(0, 0) << dlg->list()->cellText(0, 1) << dlg->list()->cellText(0, 3);
        pressIn(dlg, Qt::Key_F5);
    });
    pressIn(split->goodsField(), Qt::Key_F5);
    QCOMPARE(shownGoods, QStringLiteral("货B01"));
    // 10 is B01's quantity in the first warehouse. It does not come from A, the goods taken
    // earlier.
    QCOMPARE(shownStock, QStringLiteral("10"));
    QCOMPARE(listed, (QStringList{QStringLiteral("货L1"), QStringLiteral("3"), QStringLiteral("4")}));
    // Cost 4 × 1 against the line's 4: no cost question, only the confirmation.
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("单据保存后不能再修改，是否确认保存！")});
    // cfd holds the saved document with B01 and cost 4 from B01's stock row. A's stock row stays
    // at 10 and 6, so the goods taken through the panel does not reach the save.
    QCOMPARE(db().scalar(QStringLiteral("SELECT spid FROM cfd")).toString(), QStringLiteral("B01"));
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT cbj FROM cfd"))), Money(4));
    const auto a = StockRows(db()).find(QStringLiteral("A"), m_warehouse);
    QCOMPARE(a->quantity, Money(10));
    QCOMPARE(a->cost, Money(6));
    // The tab starts the next document.
    QCOMPARE(split->lineCount(), 0);
    QCOMPARE(split->goodsField()->text(), QString());
    QCOMPARE(split->number(), next(NumberKind::CF));
    QCOMPARE(PopupNotice::lastText(), PopupNotice::savedText());
}

void TestSplitBundleWindow::typingSearchesFromThreeBytes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("searched");
    QTest::newRow("two letters") << "ab" << false;
    // Two Latin letters stay under the threshold and three reach it. One Chinese character stays
    // under and two reach it, so each Chinese character counts as more than one unit but fewer
    // than three.
    QTest::newRow("three letters") << "abc" << true;
    QTest::newRow("one Chinese character") << "货" << false;
    QTest::newRow("two Chinese characters") << "货物" << true;
}

void TestSplitBundleWindow::typingSearchesFromThreeBytes()
{
    QFETCH(QString, typed);
    QFETCH(bool, searched);
    auto w = openWindow();
    w->splitTab()->goodsField()->setFocus();
    typeInto(w.get(), "Edit2", typed);
    QCOMPARE(w->splitTab()->isPanelShown(), searched);
}

void TestSplitBundleWindow::goodsWithoutStockAreNotSplit()
{
    auto w = openWindow();
    // Counts the rows of a named search grid in the window.
    const auto rowsOf = [&](const char *grid) { return child<DataGrid>(w.get(), grid)->rowCount(); };
    w->splitTab()->goodsField()->setFocus();
    typeInto(w.get(), "Edit2", QStringLiteral("ZZZ"));
    QVERIFY(w->splitTab()->isPanelShown());
    // ZZZ has no stock row and kc 0. The split field's search opens the panel but lists nothing,
    // so goods without stock can't become the goods of a split.
    QCOMPARE(rowsOf("dxDBGrid1"), 0);
    // The panel's own box searches every goods.
    typeInto(w.get(), "Edit7", QStringLiteral("ZZZ"));
    QCOMPARE(rowsOf("dxDBGrid1"), 1);
    // So does the bundle's field.
    w->tabs()->setCurrentWidget(w->bundleTab());
    w->bundleTab()->goodsField()->setFocus();
    typeInto(w.get(), "Edit12", QStringLiteral("ZZZ"));
    QVERIFY(w->bundleTab()->isPanelShown());
    QCOMPARE(rowsOf("dxDBGrid2"), 1);
}

void TestSplitBundleWindow::warehouseChangeEmptiesTheGoods()
{
    const qint64 id = line(DocumentKind::SplitLines, QStringLiteral("L1"), Money(4), Money(2));
    auto w = openWindow();
    SplitBundleTab *split = w->splitTab();
    typeInto(w.get(), "Edit2", QStringLiteral("A"));
    QTest::keyClick(split->goodsField(), Qt::Key_Return);
    QTest::keyClick(split->goodsField(), Qt::Key_Return);
    // 10 is A's quantity in the first warehouse, which the document opened on.
    QCOMPARE(child<QLabel>(w.get(), "Label56")->text(), QStringLiteral("10"));

    auto *warehouses = child<QComboBox>(w.get(), "ComboBox2");
    const int second = warehouses->findText(QStringLiteral("二号仓"));
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
    // window's reaction to a user's choice.
    warehouses->setCurrentIndex(second);
    Q_EMIT warehouses->activated(second);
    // The goods and its labels are cleared and the document moves to the second warehouse, but the
    // pending split line stays.
    QCOMPARE(split->goodsField()->text(), QString());
    QCOMPARE(child<QLabel>(w.get(), "Label52")->text(), QString());
    for (const char *name : {"Label56", "Label57", "Label58"})
        QCOMPARE(child<QLabel>(w.get(), name)->text(), QStringLiteral("0"));
    QCOMPARE(split->lineIds(), QList<qint64>{id});
    QCOMPARE(split->document().warehouseId, m_other);
}

void TestSplitBundleWindow::lineChangesMoveTheGoodsTotal()
{
    line(DocumentKind::SplitLines, QStringLiteral("L1"), Money(4), Money(2));
    line(DocumentKind::BundleComponents, QStringLiteral("L2"), Money(3), Money(5));
    // init left both goods at 20. The split line's 2 gives 22 and the component's 5 gives 15.
    QCOMPARE(total(QStringLiteral("L1")), Money(22));
    QCOMPARE(total(QStringLiteral("L2")), Money(15));
    auto w = openWindow();

    child<DataGrid>(w.get(), "DBGridEh1")->selectSourceRow(0);
    whenModal<GoodsItemDialog>([](GoodsItemDialog *dlg) {
        // The split quantity goes from 2 to 5, so the difference of 3 lifts L1 from 22 to 25 once
        // F3 has run the dialog.
        child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("5"));
        dlg->confirm();
    });
    pressIn(w.get(), Qt::Key_F3);
    QCOMPARE(total(QStringLiteral("L1")), Money(25));

    w->tabs()->setCurrentWidget(w->bundleTab());
    child<DataGrid>(w.get(), "DBGridEh2")->selectSourceRow(0);
    // The window is active again once the item dialog has gone.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    bool priceShown = true;
    QString caption;
    whenModal<GoodsItemDialog>([&](GoodsItemDialog *dlg) {
        priceShown = child<QWidget>(dlg, "dxCurrencyEdit1")->isVisible();
        caption = dlg->windowTitle();
        // The component goes from 5 to 2 and gives back 3, which moves L2 from 15 to 18.
        child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("2"));
        dlg->confirm();
    });
    pressIn(w.get(), Qt::Key_F3);
    QVERIFY2(caption.endsWith(QStringLiteral("（商品捆绑）")), qPrintable(caption));
    // The bundle's item dialog hides the price edit, and its title carries the bundle marker.
    QVERIFY(!priceShown);
    QCOMPARE(total(QStringLiteral("L2")), Money(18));
    // The component keeps its cost: 2 × 3.
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT zje FROM kbsp"))), Money(6));
}

void TestSplitBundleWindow::lastComponentDeletedHidesItsTabsButtons()
{
    line(DocumentKind::SplitLines, QStringLiteral("L1"), Money(4), Money(2));
    line(DocumentKind::BundleComponents, QStringLiteral("L2"), Money(3), Money(5));
    auto w = openWindow();
    // Each tab starts with one line, so all six line buttons are showing.
    for (const char *name : {"Button4", "Button5", "Button6", "Button14", "Button15", "Button16"})
        QVERIFY2(!child<QPushButton>(w.get(), name)->isHidden(), name);
    w->tabs()->setCurrentWidget(w->bundleTab());
    child<DataGrid>(w.get(), "DBGridEh2")->selectSourceRow(0);
    // Yes is answered to the delete question. Deleting the only component returns its 5 to L2 (15
    // to 20) and hides the bundle tab's buttons; the split tab's buttons stay.
    m_boxes->answer(MessageRecorder::Yes);
    pressIn(w.get(), Qt::Key_F4);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("是否要删除该商品信息?")});
    QCOMPARE(w->bundleTab()->lineCount(), 0);
    QCOMPARE(total(QStringLiteral("L2")), Money(20));
    for (const char *name : {"Button14", "Button15", "Button16"})
        QVERIFY2(child<QPushButton>(w.get(), name)->isHidden(), name);
    for (const char *name : {"Button4", "Button5", "Button6"})
        QVERIFY2(!child<QPushButton>(w.get(), name)->isHidden(), name);
}

void TestSplitBundleWindow::bundleDateRenumbersItsOwnLines()
{
    const qint64 splitLine = line(DocumentKind::SplitLines, QStringLiteral("L1"), Money(4), Money(2));
    const qint64 component = line(DocumentKind::BundleComponents, QStringLiteral("L2"), Money(3), Money(5));
    auto w = openWindow();
    const QString splitNumber = w->splitTab()->number();
    w->tabs()->setCurrentWidget(w->bundleTab());
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // The tab is expected to take the KB number for yesterday. The label shows it, and the pending
    // component's kbid in kbsp is rewritten to it, while the split line's cfid keeps the split
    // number.
    const QString expected = next(NumberKind::KB, yesterday);
    child<DateEdit>(w.get(), "DateTimePicker2")->setDate(yesterday);
    QCOMPARE(w->bundleTab()->number(), expected);
    QCOMPARE(child<QLabel>(w.get(), "Label15")->text(), expected);
    QCOMPARE(w->bundleTab()->lineIds(), QList<qint64>{component});
    QCOMPARE(db().scalar(QStringLiteral("SELECT kbid FROM kbsp WHERE id = ?"), {component}).toString(), expected);
    QCOMPARE(w->splitTab()->number(), splitNumber);
    QCOMPARE(db().scalar(QStringLiteral("SELECT cfid FROM cfsp WHERE id = ?"), {splitLine}).toString(), splitNumber);
}

void TestSplitBundleWindow::closingAsksAboutTheSplitFirst()
{
    line(DocumentKind::SplitLines, QStringLiteral("L1"), Money(4), Money(2));
    line(DocumentKind::BundleComponents, QStringLiteral("L2"), Money(3), Money(5));
    auto w = openWindow();
    w->tabs()->setCurrentWidget(w->bundleTab());
    // Cancel to the split question stops the close. The window stays visible, the split tab is
    // brought forward and both tabs keep their lines, even though the bundle tab was current. The
    // bundle question is never reached.
    m_boxes->answerNext(QMessageBox::Cancel);
    w->close();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("当前拆分单还未保存是否保存?")});
    QVERIFY(w->isVisible());
    QCOMPARE(w->tabs()->currentWidget(), w->splitTab());
    QCOMPARE(w->splitTab()->lineCount(), 1);
    QCOMPARE(w->bundleTab()->lineCount(), 1);

    // No to both discards both and closes.
    m_boxes->clear();
    // No to both questions undoes the pending lines: both line tables empty and L1 and L2 fall
    // back to 20.
    m_boxes->answer(MessageRecorder::No);
    w->close();
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("当前拆分单还未保存是否保存?"),
                                            QStringLiteral("当前捆绑单还未保存是否保存?")}));
    QVERIFY(!w->isVisible());
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM cfsp")).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM kbsp")).toInt(), 0);
    QCOMPARE(total(QStringLiteral("L1")), Money(20));
    QCOMPARE(total(QStringLiteral("L2")), Money(20));
}

void TestSplitBundleWindow::declinedCloseSaveKeepsTheWindow()
{
    // Lines worth 6, the cost of A times 1: no cost question.
    line(DocumentKind::SplitLines, QStringLiteral("L1"), Money(6), Money(1));
    line(DocumentKind::BundleComponents, QStringLiteral("L2"), Money(3), Money(5));
    auto w = openWindow();
    typeInto(w.get(), "Edit2", QStringLiteral("A"));
    QTest::keyClick(w->splitTab()->goodsField(), Qt::Key_Return);
    QTest::keyClick(w->splitTab()->goodsField(), Qt::Key_Return);
    // Yes to the close question, the list confirmed, No to the save
    // confirmation.
    whenModal<SplitBundleReviewDialog>([](SplitBundleReviewDialog *dlg) { dlg->accept(); });
    m_boxes->answer(MessageRecorder::No);
    m_boxes->answerNext(QMessageBox::Yes);
    w->close();
    // Nothing is asked about the bundle.
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("当前拆分单还未保存是否保存?"),
                                            QStringLiteral("单据保存后不能再修改，是否确认保存！")}));
    // The declined confirmation keeps the window open with both lines and no cfd row.
    QVERIFY(w->isVisible());
    QCOMPARE(w->splitTab()->lineCount(), 1);
    QCOMPARE(w->bundleTab()->lineCount(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM cfd")).toInt(), 0);
    // The window is hidden rather than closed, so the close questions are not raised again.
    w->hide();
}

void TestSplitBundleWindow::bundlePickedAndSaved()
{
    auto w = openWindow();
    w->tabs()->setCurrentWidget(w->bundleTab());
    SplitBundleTab *bundle = w->bundleTab();
    bundle->goodsField()->setFocus();
    typeInto(w.get(), "Edit12", QStringLiteral("A"));
    QTest::keyClick(bundle->goodsField(), Qt::Key_Return);
    QTest::keyClick(bundle->goodsField(), Qt::Key_Return);
    QCOMPARE(child<QLabel>(w.get(), "Label68")->text(), QStringLiteral("6"));

    // The components come from the warehouse's stock rows, the bundle goods
    // left out, at their cost.
    QStringList offered;
    whenModal<GoodsPicker>([&](GoodsPicker *picker) {
        QCOMPARE(picker->windowTitle(), QStringLiteral("增加商品（捆绑商品）"));
        auto *goods = child<DataGrid>(picker, "dxDBGrid1");
        for (int r = 0; r < goods->rowCount(); ++r)
            offered << goods->cellText(r, 0);
        goods->selectSourceRow(0); // B01
        whenModal<GoodsItemDialog>([](GoodsItemDialog *dlg) {
            child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("2"));
            dlg->confirm();
        });
        // The nested item dialog is registered inside the picker's handler because it opens while
        // the picker is modal. stageSelected then stages B01 with the quantity 2 set there.
        picker->stageSelected();
        picker->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(picker));
        pressIn(picker, Qt::Key_F5);
    });
    pressIn(w.get(), Qt::Key_F2);
    QCOMPARE(offered, (QStringList{QStringLiteral("B01"), QStringLiteral("L1")}));
    QCOMPARE(bundle->lineCount(), 1);
    QVERIFY(!child<QPushButton>(w.get(), "Button14")->isHidden());
    // Staging 2 of B01 takes its kc from 10 to 8.
    QCOMPARE(total(QStringLiteral("B01")), Money(8));

    // Components worth 8 against a total of 6: the cost question, then the
    // confirmation.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    whenModal<SplitBundleReviewDialog>([](SplitBundleReviewDialog *dlg) { dlg->accept(); });
    m_boxes->clear();
    pressIn(w.get(), Qt::Key_F5);
    // Two boxes appear: first the cost question, titled 系统信息 with Yes as its default, then the
    // save confirmation.
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统信息"));
    QCOMPARE(m_boxes->shown()[0].defaultButton, QMessageBox::Yes);
    QVERIFY(m_boxes->shown()[0].text.startsWith(QStringLiteral("捆绑成的商品总额与被捆绑的商品总额不相等")));
    QCOMPARE(db().scalar(QStringLiteral("SELECT spid FROM kbd")).toString(), QStringLiteral("A"));
    // After the save, A's row in the first warehouse gains 1 to reach 11, and its cost becomes (10
    // × 6 + 2 × 4) / 11 = 68 / 11 = 6.1818. B01's row drops by 2 to 8 at cost 4.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl, cbj FROM kc WHERE ck = ? AND spid IN ('A', 'B01') ORDER BY spid"),
                       {m_warehouse}),
             (QStringList{QStringLiteral("A|11|6.1818"), QStringLiteral("B01|8|4")}));
    QCOMPARE(total(QStringLiteral("A")), Money(11));
    QCOMPARE(bundle->lineCount(), 0);
}

QTEST_MAIN(TestSplitBundleWindow)
#include "tst_splitbundlewindow.moc"
