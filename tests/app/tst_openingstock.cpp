/*
 * Qt Test cases for the opening-stock flow, driven through the goods-entry chooser, the goods
 * list's closing question and the OpeningStockWindow with its OpeningStockDialog. Each slot starts
 * from a fresh TestDb holding three goods, where A001 starts with kc 1, and two warehouses. Every
 * message box goes to a handler that records it in m_shown and answers from m_yes, so a test can
 * change its answer between steps. Modal dialogs are answered by whenModal callbacks, which must
 * be registered before the call that opens them. The row tests then read the kc, spxx, kcjs and
 * log tables after each dialog closes.
 */
#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/masterdata/goodslist.h"
#include "app/masterdata/openers.h"
#include "app/stock/openers.h"
#include "app/stock/openingstockdialog.h"
#include "app/stock/openingstockwindow.h"
#include "app/stock/twochoicedialog.h"
#include "dbchecks.h"
#include "engine/db/database.h"
#include "testdb.h"
#include "windowtest.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace lcjxc;
using namespace lcjxc::test;

// Opening stock: offered by the main window's goods entry (TwoChoiceDialog "选择") and
// by the goods list's closing question while no trade document exists; the
// window OpeningStockWindow enters stock rows per warehouse through OpeningStockDialog.
class TestOpeningStock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void goodsEntryChooser_data();
    void goodsEntryChooser();
    void goodsListClosingOffers();
    void addAndModifyRows();
    void searchAndDrop();

private:
    // Reads the goods' spxx.kc column through Money::fromVariant. For example, A001 starts at 1,
    // and after 2.5 is entered in one warehouse it reads 3.5.
    Quantity total(const char *id);
    QStringList shownTexts() const;
    std::unique_ptr<TestDb> m_t;
    // Every message box shown since the last clear, in the order shown; shownTexts and the title
    // and default-button checks read it.
    QList<Messages::Shown> m_shown;
    // The answer the handler gives to every question; it is read when the box appears, not when
    // the handler is installed.
    bool m_yes = true;
    Database &db() { return m_t->db(); }
};

void TestOpeningStock::init()
{
    m_t = std::make_unique<TestDb>();
    m_shown.clear();
    m_yes = true;
    // The lambda captures this, so cleanup must clear the handler before the next slot builds a
    // new fixture.
    Messages::setHandler([this](const Messages::Shown &s) {
        m_shown.append(s);
        return m_yes ? QMessageBox::Yes : QMessageBox::No;
    });
    // A001 starts with a stock of 1, so the totals checked later include it: 1 + 2.5 = 3.5, then 1
    // + 4 = 5.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc) VALUES ('A001', '苹果汁', 'PGZ', '瓶', 1), "
                             "('A002', '苹果醋', 'PGC', '瓶', 0), ('B001', '香蕉', 'XJ', '把', 0)"));
    // Inserted in this order, so 一号库 is index 0 and 二号库 is index 1 of the warehouse combo box.
    db().exec(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('一号库'), ('二号库')"));
}

void TestOpeningStock::cleanup()
{
    // The global message handler, the goods list's closing hook and the new-database chooser are
    // all reset, so no slot sees a hook left by an earlier one.
    Messages::setHandler({});
    GoodsListWindow::setClosingHook({});
    setNewDatabaseGoodsChooser({});
    m_t.reset();
}

Quantity TestOpeningStock::total(const char *id)
{
    return Money::fromVariant(db().scalar(QStringLiteral("SELECT kc FROM spxx WHERE id = ?"), {QString::fromLatin1(id)}));
}

QStringList TestOpeningStock::shownTexts() const
{
    // Keeps only the texts, in order, so a test can compare the whole sequence of boxes shown in
    // one step.
    QStringList out;
    for (const Messages::Shown &s : m_shown)
        out << s.text;
    return out;
}

void TestOpeningStock::goodsEntryChooser_data()
{
    QTest::addColumn<bool>("tradeDocument");
    // 0 picks the goods list and 1 picks opening stock; -1 presses F4 in the chooser instead of
    // choosing.
    QTest::addColumn<int>("choice"); // -1 cancel
    // Compared against the objectName of the dialog that opened: TFkcspjz is the opening-stock
    // window and Fspxx is the goods list.
    QTest::addColumn<QString>("opens"); // the window that opens, empty for none
    QTest::newRow("new database, opening stock") << false << 1 << "TFkcspjz";
    QTest::newRow("new database, goods list") << false << 0 << "Fspxx";
    QTest::newRow("new database, cancelled") << false << -1 << "";
    QTest::newRow("with a purchase receipt, goods list at once") << true << 0 << "Fspxx";
}

void TestOpeningStock::goodsEntryChooser()
{
    QFETCH(bool, tradeDocument);
    QFETCH(int, choice);
    QFETCH(QString, opens);
    // A purchase receipt in jhd means the database is no longer new, so the chooser is skipped and
    // the goods list opens directly.
    if (tradeDocument)
        db().exec(QStringLiteral("INSERT INTO jhd (id) VALUES ('CJ240105010001')"));
    bool chooserShown = false;
    QString opened;
    // The chooser callback is registered only for a new database; with a trade document,
    // chooserShown must stay false.
    if (!tradeDocument) {
        whenModal<TwoChoiceDialog>([&](TwoChoiceDialog *chooser) {
            chooserShown = true;
            QCOMPARE(chooser->windowTitle(), QStringLiteral("选择"));
            QCOMPARE(child<QRadioButton>(chooser, "RadioButton1")->text(), QStringLiteral("打开商品信息"));
            QCOMPARE(child<QRadioButton>(chooser, "RadioButton2")->text(), QStringLiteral("进行库存商品期初建帐"));
            // RadioButton1 (goods list) is checked by default, so F5 without a choice opens the
            // goods list.
            QVERIFY(child<QRadioButton>(chooser, "RadioButton1")->isChecked());
            if (choice < 0) {
                // F4 cancels the chooser. With opens empty, no named-window callback is
                // registered, and opened must stay empty.
                pressIn(chooser, Qt::Key_F4);
                return;
            }
            chooser->choose(choice);
            pressIn(chooser, Qt::Key_F5);
        });
    }
    if (!opens.isEmpty()) {
        // Matches the dialog by objectName, records the name, and rejects the dialog so that
        // openGoodsList can return.
        whenModalNamed(opens, [&](QDialog *window) {
            opened = window->objectName();
            if (opens == QLatin1String("TFkcspjz"))
                QCOMPARE(window->windowTitle(), QStringLiteral("库存商品期初建帐"));
            window->reject();
        });
    }
    // The goods list's closing question offers opening stock too: No.
    m_yes = false;
    QWidget parent;
    installOpeningStockOffers();
    // The checks right after this call rely on the chooser and the chosen window having run before
    // it returns.
    openGoodsList(&parent, m_t->context());
    QCOMPARE(chooserShown, !tradeDocument);
    QCOMPARE(opened, opens);
}

void TestOpeningStock::goodsListClosingOffers()
{
    // Installed before any goods list is built, so that rejecting the list raises the question.
    installOpeningStockOffers();
    // A new database: closing the goods list asks; Yes opens opening stock.
    bool opened = false;
    // Rejecting at once lets the test go on. QTRY_VERIFY below keeps processing events until
    // opened becomes true.
    whenModal<OpeningStockWindow>([&](OpeningStockWindow *window) {
        opened = true;
        window->reject();
    });
    {
        GoodsListWindow list(m_t->context());
        list.showFirstGoods(500);
        list.show();
        // Rejecting the list raises the question. The list is destroyed at the end of the scope,
        // before the checks.
        list.reject();
    }
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("是否建立库存商品期初帐?")});
    QCOMPARE(m_shown[0].title, QStringLiteral("系统提示"));
    // The default button is No, so it is m_yes that gives the Yes here.
    QCOMPARE(m_shown[0].defaultButton, QMessageBox::No);
    QTRY_VERIFY(opened);

    // No: nothing opens.
    m_shown.clear();
    m_yes = false;
    {
        GoodsListWindow list(m_t->context());
        list.show();
        list.reject();
    }
    QCOMPARE(m_shown.size(), 1);
    // After a No, no modal window is left open.
    QVERIFY(!QApplication::activeModalWidget());

    // Once a customer return exists the question is no longer asked.
    db().exec(QStringLiteral("INSERT INTO xsthd (id) VALUES ('XT1')"));
    m_shown.clear();
    {
        GoodsListWindow list(m_t->context());
        list.show();
        list.reject();
    }
    QVERIFY(m_shown.isEmpty());
}

void TestOpeningStock::addAndModifyRows()
{
    OpeningStockWindow window(m_t->context());
    window.showFirstGoods(500);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *goods = child<DataGrid>(&window, "dxDBGrid1");
    auto *stock = child<DataGrid>(&window, "dxDBGrid2");
    QCOMPARE(goods->rowCount(), 3);
    // Index -1 means no warehouse is chosen, and no stock rows are shown.
    QCOMPARE(child<QComboBox>(&window, "ComboBox1")->currentIndex(), -1);

    // No warehouse chosen yet.
    click(&window, "Button1");
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("请先选择仓库！")});

    // Choose 一号库 and add A001 with 2.5 at 3.20.
    child<QComboBox>(&window, "ComboBox1")->setCurrentIndex(0);
    QVERIFY(window.warehouseId() != 0);
    QCOMPARE(stock->rowCount(), 0);
    // Source row 0 is A001, as Label2 in the dialog confirms.
    goods->selectSourceRow(0);
    whenModal<OpeningStockDialog>([](OpeningStockDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("库存商品初期建帐"));
        QCOMPARE(child<QLabel>(dialog, "Label2")->text(), QStringLiteral("A001"));
        QCOMPARE(child<QLabel>(dialog, "Label8")->text(), QStringLiteral("一号库"));
        auto *quantity = child<QLineEdit>(dialog, "Edit1");
        QCOMPARE(quantity->text(), QStringLiteral("0"));
        quantity->clear();
        // The typed x is dropped by the quantity edit, so "2x.5" becomes "2.5".
        QTest::keyClicks(quantity, QStringLiteral("2x.5"));
        QCOMPARE(quantity->text(), QStringLiteral("2.5"));
        child<MoneyEdit>(dialog, "dxCurrencyEdit1")->setValue(Money::of("3.2"));
        pressIn(dialog, Qt::Key_F5);
    });
    // F2 in the window opens the add dialog, as Button1 does later.
    pressIn(&window, Qt::Key_F2);
    QCOMPARE(stock->rowCount(), 1);
    // One kc row per goods and warehouse, holding sl 2.5 and cbj 3.2. spxx.kc becomes 1 + 2.5 =
    // 3.5.
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT sl FROM kc WHERE spid = 'A001'"))), Money::of("2.5"));
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT cbj FROM kc WHERE spid = 'A001'"))), Money::of("3.2"));
    QCOMPARE(total("A001"), Money::of("3.5"));
    // Both lists show all their columns without scrolling sideways.
    QTRY_COMPARE(goods->view()->horizontalScrollBar()->maximum(), 0);
    QTRY_COMPARE(stock->view()->horizontalScrollBar()->maximum(), 0);

    // Adding it again offers to change it: Yes, then 4 at 3.00 moves the
    // total by the change of quantity only.
    m_shown.clear();
    whenModal<OpeningStockDialog>([](OpeningStockDialog *dialog) {
        QCOMPARE(child<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("2.5"));
        child<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("4"));
        child<MoneyEdit>(dialog, "dxCurrencyEdit1")->setValue(3);
        click(dialog, "Button1");
    });
    // m_yes is still true, so the question is answered Yes and the existing row is edited in
    // place.
    click(&window, "Button1");
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("仓库中已经存在该商品，是否要修改该商品?")});
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT sl FROM kc WHERE spid = 'A001'"))), Money(4));
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT cbj FROM kc WHERE spid = 'A001'"))), Money(3));
    // Only the change in quantity reaches the total: 3.5 − 2.5 + 4 = 5. The row count stays 1.
    QCOMPARE(total("A001"), Money(5));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM kc")).toInt(), 1);

    // A quantity that is not a number: "操作失败！", nothing changes.
    m_shown.clear();
    whenModal<OpeningStockDialog>([](OpeningStockDialog *dialog) {
        child<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("1..5"));
        click(dialog, "Button1");
    });
    // Button2 modifies the current stock row. "1..5" is not a number, so the failure message
    // appears and the total stays 5.
    click(&window, "Button2");
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("操作失败！")});
    QCOMPARE(total("A001"), Money(5));

    // Cancel changes nothing; a negative opening quantity is accepted; an
    // empty quantity is 0.
    whenModal<OpeningStockDialog>([](OpeningStockDialog *dialog) { pressIn(dialog, Qt::Key_F4); });
    click(&window, "Button2");
    // Source row 2 is B001, which starts at 0, so entering -2 gives a total of -2 and a second row
    // in 一号库.
    goods->selectSourceRow(2);
    whenModal<OpeningStockDialog>([](OpeningStockDialog *dialog) {
        child<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("-2"));
        click(dialog, "Button1");
    });
    click(&window, "Button1");
    QCOMPARE(total("B001"), Quantity(-2));
    QCOMPARE(stock->rowCount(), 2);

    // The other warehouse has its own rows.
    child<QComboBox>(&window, "ComboBox1")->setCurrentIndex(1);
    QCOMPARE(stock->rowCount(), 0);
    goods->selectSourceRow(0);
    whenModal<OpeningStockDialog>([](OpeningStockDialog *dialog) {
        // An emptied quantity is stored as 0. A001 now has a kc row in each warehouse, and its
        // total stays 5.
        child<QLineEdit>(dialog, "Edit1")->clear();
        click(dialog, "Button1");
    });
    click(&window, "Button1");
    QCOMPARE(stock->rowCount(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM kc WHERE spid = 'A001'")).toInt(), 2);
    QCOMPARE(total("A001"), Money(5));
    // No document, log or journal row; the month's stock row of each
    // warehouse holds its stock rows: 4 at 3 and -2 at 0, and 0.
    for (const char *table : {"rz", "tempxsph", "tempspbd", "tempyyfx"})
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).toInt(), 0);
    // kcjs, ordered by warehouse: 一号库 sums 4 + (-2) = 2 with amount 4×3 + (-2)×0 = 12, and 二号库 has
    // 0 and 0.
    QCOMPARE(lcjxc::test::queryRows(db(), QStringLiteral("SELECT sl, zje FROM kcjs ORDER BY ck")),
             (QStringList{QStringLiteral("2|12"), QStringLiteral("0|0")}));
}

void TestOpeningStock::searchAndDrop()
{
    OpeningStockWindow window(m_t->context());
    window.showFirstGoods(500);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Picks the warehouse by its name instead of by combo index.
    window.chooseWarehouse(QStringLiteral("二号库"));
    QCOMPARE(child<QComboBox>(&window, "ComboBox1")->currentText(), QStringLiteral("二号库"));
    auto *goods = child<DataGrid>(&window, "dxDBGrid1");
    auto *search = child<QLineEdit>(&window, "Edit1");

    // Two letters do not search while typing; the third does.
    search->setFocus();
    // Typing "pg" leaves all three goods listed. Adding z makes "pgz", which leaves only A001.
    QTest::keyClicks(search, QStringLiteral("pg"));
    QCOMPARE(goods->rowCount(), 3);
    QTest::keyClicks(search, QStringLiteral("z"));
    QCOMPARE(goods->rowCount(), 1);
    // Enter with exactly one goods adds it.
    whenModal<OpeningStockDialog>([](OpeningStockDialog *dialog) {
        QCOMPARE(child<QLabel>(dialog, "Label4")->text(), QStringLiteral("苹果汁"));
        child<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("7"));
        click(dialog, "Button1");
    });
    // Enter with a single hit opens the dialog for it. A001 starts at 1 in this slot's fresh
    // database, so 7 makes 8.
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(total("A001"), Quantity(8));

    // Enter with several goods moves into the list.
    // One Chinese character (two bytes) searches only on Enter.
    search->clear();
    QTest::keyClicks(search, QStringLiteral("x"));
    QCOMPARE(goods->rowCount(), 1);
    search->clear();
    // The character is sent as a raw key event that carries only its text, since no Qt key code
    // exists for it.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("苹"));
    QApplication::sendEvent(search, &typed);
    QCOMPARE(search->text(), QStringLiteral("苹"));
    QCOMPARE(goods->rowCount(), 1);
    // Enter lists the two 苹 goods and, with more than one hit, moves focus to the goods view.
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(goods->rowCount(), 2);
    QCOMPARE(window.focusWidget(), goods->view());

    // A goods row dropped on the stock list is added.
    goods->selectSourceRow(1);
    whenModal<OpeningStockDialog>([](OpeningStockDialog *dialog) {
        QCOMPARE(child<QLabel>(dialog, "Label2")->text(), QStringLiteral("A002"));
        child<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("1.25"));
        click(dialog, "Button1");
    });
    QWidget *viewport = child<DataGrid>(&window, "dxDBGrid2")->view()->viewport();
    QMimeData mime;
    // The stock list accepts this MIME type, carrying the goods id as its data.
    mime.setData(QStringLiteral("application/x-lcjxc-goods"), QByteArrayLiteral("A002"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    // The enter event must be accepted, or the view would not take the drop.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    // QTRY because the drop may open the dialog after sendEvent returns. A002 starts at 0, so its
    // total becomes 1.25.
    QTRY_COMPARE(total("A002"), Money::of("1.25"));
}

QTEST_MAIN(TestOpeningStock)
#include "tst_openingstock.moc"
