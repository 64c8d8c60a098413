/*
 * Tests GoodsItemDialog, the dialog that enters one goods line, across its layouts: captions,
 * visible fields, first focus, quantity checks, stock checks, price warnings, the discount rate,
 * Enter and function keys, and the history grid. init inserts goods G1 into spxx and installs a
 * Messages handler. The handler records each box in m_shown and answers Yes or No according to
 * m_yes, so a test scripts the operator's answer by setting m_yes before the step that asks. open
 * builds a shown, active dialog on G1 with quantity "1", because several checks run when focus
 * leaves a field. Stock checks also read the xs switch in xtcs, which tests set with an UPDATE
 * before opening the dialog.
 */
#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/documents/goodsitemdialog.h"
#include "app/documents/documentchoicedialog.h"
#include "engine/db/database.h"
#include "testdb.h"
#include "windowtest.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace lcjxc;
using namespace lcjxc::test;
using Layout = GoodsItemDialog::Layout;

// Registers Layout as a metatype so it can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(lcjxc::GoodsItemDialog::Layout)

namespace {

// Builds one history row from text values read by Money::of. amount is derived as price times
// quantity: for example "7.5" and "-3" give -22.5.
ItemHistoryRow historyRow(qint64 id, const char *date, const char *number, const char *price, const char *quantity)
{
    ItemHistoryRow r;
    r.id = id;
    r.date = QString::fromLatin1(date);
    r.number = QString::fromLatin1(number);
    r.price = Money::of(price);
    r.quantity = Money::of(quantity);
    r.amount = r.price * r.quantity;
    return r;
}

} // namespace

// The goods item entry dialog GoodsItemDialog over its seven layouts: caption,
// price and first focus, rate and remark, the quantity checks, the stock
// check of new sale and lending lines, the price warnings and the history.
class TestItemEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void layouts_data();
    void layouts();
    void quantityKeysAreFiltered();
    void stockCheck_data();
    void stockCheck();
    void changedLineIsNotChecked();
    void discountRecalculation();
    void priceWarnings();
    void enterRoutes();
    void historyChoiceByNumber();
    void functionKeys();

private:
    // A dialog on goods G1 (total 3, purchase price 10), shown and active.
    std::unique_ptr<GoodsItemDialog> open(Layout layout);
    // Texts of the recorded message boxes, in the order they were shown.
    QStringList shownTexts() const;
    std::unique_ptr<TestDb> m_t;
    // Every box the handler received since the last clear.
    QList<Messages::Shown> m_shown;
    // The answer the handler gives to the next question: Yes when true, No when false.
    bool m_yes = true;
};

void TestItemEntry::init()
{
    m_t = std::make_unique<TestDb>();
    m_shown.clear();
    m_yes = true;
    // The handler returns an answer without showing anything, so questions never block the test.
    Messages::setHandler([this](const Messages::Shown &s) {
        m_shown.append(s);
        return m_yes ? QMessageBox::Yes : QMessageBox::No;
    });
    // The price warnings compare against jj = 10 and the stock checks against kc = 3, so the test
    // values are chosen around these two numbers.
    m_t->db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc, jj) VALUES ('G1', '铅笔', '盒', 3, 10)"));
}

void TestItemEntry::cleanup()
{
    // Removes the handler, because its lambda captures this test object.
    Messages::setHandler({});
    m_t.reset();
}

QStringList TestItemEntry::shownTexts() const
{
    QStringList out;
    for (const Messages::Shown &s : m_shown)
        out << s.text;
    return out;
}

std::unique_ptr<GoodsItemDialog> TestItemEntry::open(Layout layout)
{
    auto dlg = std::make_unique<GoodsItemDialog>(m_t->context());
    dlg->applyLayout(layout);
    ItemEntryGoods goods;
    goods.id = QStringLiteral("G1");
    goods.name = QStringLiteral("铅笔");
    goods.unit = QStringLiteral("盒");
    // The stock given matches kc, so Label18 shows "3盒" in every layout.
    goods.stock = 3;
    dlg->setGoods(goods);
    dlg->setQuantityText(QStringLiteral("1"));
    dlg->show();
    // QVERIFY cannot be used in a function that returns a value, so a window that fails to
    // activate only logs a warning here.
    if (!QTest::qWaitForWindowActive(dlg.get()))
        qWarning("dialog not active");
    return dlg;
}

void TestItemEntry::layouts_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("priceCaption"); // empty: price hidden
    QTest::addColumn<QString>("firstFocus");
    QTest::addColumn<bool>("rate");
    QTest::addColumn<QString>("historyTitle");
    // The lending and stock-move layouts hide the price and start in the quantity field Edit2.
    // Only the sale layout shows the rate and the total.
    QTest::newRow("purchase") << Layout::PurchaseLine << "商品信息（采购进货）" << "参考进价：" << "dxCurrencyEdit1"
                              << false << "进货该商品记录";
    QTest::newRow("purchase return") << Layout::PurchaseReturnLine << "商品信息（采购退货）" << "退货单价："
                                     << "dxCurrencyEdit1" << false << "货供商供货记录";
    QTest::newRow("sale") << Layout::SaleLine << "商品信息（商品销售）" << "参考售价：" << "dxCurrencyEdit1" << true
                          << "客户消费该商品记录";
    QTest::newRow("customer return") << Layout::CustomerReturnLine << "商品信息（销售退货）" << "退货单价："
                                     << "dxCurrencyEdit1" << false << "客户消费该商品记录";
    QTest::newRow("lending") << Layout::LendingLine << "商品信息（商品借货）" << "" << "Edit2" << false
                             << "客户消费该商品记录";
    QTest::newRow("split and bundle") << Layout::SplitBundleLine << "商品信息（商品拆分）" << "拆分单价："
                                      << "dxCurrencyEdit1" << false << "客户消费该商品记录";
    QTest::newRow("transfer, loss, surplus") << Layout::StockMoveLine << "商品信息（库存调拨）" << "" << "Edit2"
                                             << false << "客户消费该商品记录";
}

void TestItemEntry::layouts()
{
    QFETCH(Layout, layout);
    QFETCH(QString, caption);
    QFETCH(QString, priceCaption);
    QFETCH(QString, firstFocus);
    QFETCH(bool, rate);
    QFETCH(QString, historyTitle);
    auto dlg = open(layout);
    QCOMPARE(dlg->windowTitle(), caption);
    auto *price = child<MoneyEdit>(dlg.get(), "dxCurrencyEdit1");
    QCOMPARE(price->isVisible(), !priceCaption.isEmpty());
    // Label21 is shown or hidden together with the price field.
    QCOMPARE(child<QLabel>(dlg.get(), "Label21")->isVisible(), !priceCaption.isEmpty());
    if (!priceCaption.isEmpty())
        QCOMPARE(child<QLabel>(dlg.get(), "Label2")->text(), priceCaption);
    QCOMPARE(dlg->focusWidget()->objectName(), firstFocus);
    QCOMPARE(child<MoneyEdit>(dlg.get(), "dxCurrencyEdit2")->isVisible(), rate);
    QCOMPARE(child<QLabel>(dlg.get(), "Label25")->isVisible(), rate);
    QCOMPARE(child<QLabel>(dlg.get(), "dxCurrencyEdit4")->isVisible(), rate);
    QVERIFY(!child<QLineEdit>(dlg.get(), "Edit1")->isVisible());
    QVERIFY(!child<QGroupBox>(dlg.get(), "GroupBox2")->isVisible());
    QCOMPARE(child<QLabel>(dlg.get(), "Label18")->text(), QStringLiteral("3盒"));

    // Loss and surplus show the remark; Enter in the quantity then goes there.
    auto *remark = child<QLineEdit>(dlg.get(), "Edit1");
    dlg->setRemarkVisible(true);
    dlg->setRemark(QStringLiteral("破损"));
    QVERIFY(remark->isVisible());

    // A history row of a return (-3) gives the quantity 3 and its price.
    dlg->setHistory({historyRow(1, "2024-01-02", "XT240102010001", "7.5", "-3")});
    auto *history = child<QGroupBox>(dlg.get(), "GroupBox2");
    QVERIFY(history->isVisible());
    QCOMPARE(history->title(), historyTitle);
    // The window grows to show every history column.
    QTableView *historyView = child<DataGrid>(dlg.get(), "dxDBGrid1")->view();
    // QTRY waits for the later resize. A scroll-bar maximum of 0 means no horizontal scrolling is
    // needed.
    QTRY_COMPARE(historyView->horizontalScrollBar()->maximum(), 0);
    // The quantity -3 is taken as 3 without its sign, and the row's price 7.5 is taken too.
    dlg->takeHistoryRow();
    auto *quantity = child<QLineEdit>(dlg.get(), "Edit2");
    QCOMPARE(quantity->text(), QStringLiteral("3"));
    QCOMPARE(dlg->price(), Money::of("7.5"));
    // (In the sale layout leaving a price of 7.50 below the purchase price
    // 10 asks first; Yes moves on.)
    quantity->setFocus(Qt::TabFocusReason);
    QCOMPARE(shownTexts(), layout == Layout::SaleLine ? QStringList{QStringLiteral("售价小于进价,继续销售吗?")}
                                                      : QStringList());

    // The quantity checks keep the dialog open.
    for (const auto &[text, message] : {std::pair{"1..5", "数量格式不正确！"}, std::pair{"0", "数量不能为0！"},
                                        std::pair{"0.00", "数量不能为0！"}, std::pair{"5%", "数量格式不正确！"}}) {
        m_shown.clear();
        quantity->setText(QString::fromLatin1(text));
        dlg->confirm();
        QCOMPARE(shownTexts(), QStringList{QString::fromUtf8(message)});
        QCOMPARE(m_shown.value(0).title, QStringLiteral("系统信息"));
        QVERIFY(dlg->isVisible());
        // After each refused confirm, the focus goes back to the quantity field.
        QCOMPARE(dlg->focusWidget(), quantity);
    }
    // Empty becomes 1 without a message; the second confirm takes it.
    m_shown.clear();
    quantity->clear();
    dlg->confirm();
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(quantity->text(), QStringLiteral("1"));
    QVERIFY(dlg->isVisible());
    // open set no stock check, so a negative fractional quantity passes every check, keeps its
    // fraction and is accepted.
    quantity->setText(QStringLiteral("-1.5"));
    dlg->confirm();
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(dlg->goodsId(), QStringLiteral("G1"));
    QCOMPARE(dlg->quantity(), Money::of("-1.5"));
    QCOMPARE(dlg->remark(), QStringLiteral("破损"));
}

void TestItemEntry::quantityKeysAreFiltered()
{
    auto dlg = open(Layout::PurchaseLine);
    auto *quantity = child<QLineEdit>(dlg.get(), "Edit2");
    quantity->clear();
    quantity->setFocus();
    // The letters, the blank and the x are dropped; digits, '.', '%', the apostrophe, '-' and '+'
    // are kept, giving "1.5%'-+".
    QTest::keyClicks(quantity, QStringLiteral("a1b.5 %'x-+"));
    QCOMPARE(quantity->text(), QStringLiteral("1.5%'-+"));
    // Backspace is not filtered and removes the last kept character.
    QTest::keyClick(quantity, Qt::Key_Backspace);
    QCOMPARE(quantity->text(), QStringLiteral("1.5%'-"));
}

void TestItemEntry::stockCheck_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<ItemEntry::StockCheck>("check");
    QTest::addColumn<bool>("mayGoOn"); // xtcs.xs
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message"); // empty: no box
    QTest::addColumn<bool>("accepted");
    // The goods total is 3.
    QTest::newRow("sale of the whole total") << Layout::SaleLine << ItemEntry::StockCheck::Sale << false << "3"
                                             << true << "" << true;
    QTest::newRow("sale short, switch off: refused")
        << Layout::SaleLine << ItemEntry::StockCheck::Sale << false << "3.5" << true << "库存数量小于销售数量，不能销售！"
        << false;
    QTest::newRow("sale short, switch on: Yes accepts")
        << Layout::SaleLine << ItemEntry::StockCheck::Sale << true << "4" << true << "库存数量小于销售数量，继续销售吗！"
        << true;
    QTest::newRow("sale short, switch on: No stays")
        << Layout::SaleLine << ItemEntry::StockCheck::Sale << true << "4" << false << "库存数量小于销售数量，继续销售吗！"
        << false;
    QTest::newRow("negative sale never short") << Layout::SaleLine << ItemEntry::StockCheck::Sale << false << "-2"
                                               << true << "" << true;
    QTest::newRow("lending short, switch off: refused")
        << Layout::LendingLine << ItemEntry::StockCheck::Lending << false << "5" << true
        << "库存数量小于借货数量，不能借货！" << false;
    QTest::newRow("lending short, switch on: asked")
        << Layout::LendingLine << ItemEntry::StockCheck::Lending << true << "5" << true
        << "库存数量小于借货数量，继续借货吗？" << true;
}

void TestItemEntry::stockCheck()
{
    QFETCH(Layout, layout);
    QFETCH(ItemEntry::StockCheck, check);
    QFETCH(bool, mayGoOn);
    QFETCH(QString, quantity);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    QFETCH(bool, accepted);
    // The switch is written before the dialog is opened.
    m_t->db().exec(QStringLiteral("UPDATE xtcs SET xs = ?"), {mayGoOn});
    auto dlg = open(layout);
    dlg->setStockCheck(check);
    // A price of 12 is at or above jj = 10, so no price question mixes into the recorded boxes.
    dlg->setPrice(12);
    child<QLineEdit>(dlg.get(), "Edit2")->setText(quantity);
    m_yes = answer;
    m_shown.clear();
    dlg->confirm();
    QCOMPARE(shownTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        QCOMPARE(m_shown[0].title, QStringLiteral("系统信息"));
        // With the switch on the box is a question the operator may accept; with it off it is an
        // information box that refuses.
        QCOMPARE(m_shown[0].kind, mayGoOn ? Messages::Shown::Question : Messages::Shown::Info);
    }
    // An accepted line closes the dialog and resets the stock check to None. A refused line keeps
    // the dialog open with the focus in Edit2.
    QCOMPARE(dlg->result() == QDialog::Accepted, accepted);
    QCOMPARE(dlg->isVisible(), !accepted);
    if (!accepted)
        QCOMPARE(dlg->focusWidget()->objectName(), QStringLiteral("Edit2"));
    else
        QCOMPARE(dlg->stockCheck(), ItemEntry::StockCheck::None);
}

void TestItemEntry::changedLineIsNotChecked()
{
    m_t->db().exec(QStringLiteral("UPDATE xtcs SET xs = ?"), {false});
    auto dlg = open(Layout::SaleLine);
    // 100 is far above the stock of 3, yet with no stock check set nothing is asked and the line
    // is accepted.
    child<QLineEdit>(dlg.get(), "Edit2")->setText(QStringLiteral("100"));
    dlg->confirm();
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
}

void TestItemEntry::discountRecalculation()
{
    auto dlg = open(Layout::SaleLine);
    // The rate starts at 1, meaning no discount.
    QCOMPARE(dlg->rate(), Money(1));
    dlg->setPrice(12);
    auto *rate = child<MoneyEdit>(dlg.get(), "dxCurrencyEdit2");
    auto *quantity = child<QLineEdit>(dlg.get(), "Edit2");
    quantity->setText(QStringLiteral("2"));
    // 12 × 0.8 gives the discounted price 9.60 in dxCurrencyEdit3. With quantity 2 the total is
    // 19.20; with quantity 2.5 it becomes 24.00.
    rate->setValue(Money::of("0.8"));
    QCOMPARE(child<QLabel>(dlg.get(), "dxCurrencyEdit3")->text(), QStringLiteral("9.60"));
    QCOMPARE(child<QLabel>(dlg.get(), "dxCurrencyEdit4")->text(), QStringLiteral("19.20"));
    quantity->setText(QStringLiteral("2.5"));
    QCOMPARE(child<QLabel>(dlg.get(), "dxCurrencyEdit4")->text(), QStringLiteral("24.00"));
    // While the quantity is not a number the total keeps its last value.
    quantity->setText(QStringLiteral("2.."));
    QCOMPARE(child<QLabel>(dlg.get(), "dxCurrencyEdit4")->text(), QStringLiteral("24.00"));
    // The discounted price stays 9.6 while the quantity text is not a number.
    QCOMPARE(dlg->discountedPrice(), Money::of("9.6"));
    // Entering the rate shows the hint.
    QVERIFY(!child<QLabel>(dlg.get(), "Label30")->isVisible());
    rate->setFocus(Qt::MouseFocusReason);
    QVERIFY(child<QLabel>(dlg.get(), "Label30")->isVisible());
}

void TestItemEntry::priceWarnings()
{
    auto dlg = open(Layout::SaleLine);
    auto *price = child<MoneyEdit>(dlg.get(), "dxCurrencyEdit1");
    auto *rate = child<MoneyEdit>(dlg.get(), "dxCurrencyEdit2");
    auto *quantity = child<QLineEdit>(dlg.get(), "Edit2");
    // In the sale layout the first focus is the price field.
    QCOMPARE(QApplication::focusWidget(), price);

    // Price 8 below the purchase price 10: No goes back to the price.
    price->setValue(8);
    m_yes = false;
    // Leaving the price by Tab runs the check. The question's default button is No, and answering
    // No puts the focus back in the price.
    quantity->setFocus(Qt::TabFocusReason);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("售价小于进价,继续销售吗?")});
    QCOMPARE(m_shown[0].title, QStringLiteral("系统提示"));
    QCOMPARE(m_shown[0].defaultButton, QMessageBox::No);
    QCOMPARE(QApplication::focusWidget(), price);
    // Yes moves on.
    m_yes = true;
    m_shown.clear();
    quantity->setFocus(Qt::TabFocusReason);
    // The same question is asked again; Yes lets the focus land on the quantity.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(QApplication::focusWidget(), quantity);

    // Rate 0.5 on price 12 gives 6.00, below 10.
    price->setValue(12);
    // The rate is focused before its value changes, so leaving it runs the check on the discounted
    // price.
    rate->setFocus(Qt::MouseFocusReason);
    m_shown.clear();
    rate->setValue(Money::of("0.5"));
    m_yes = false;
    quantity->setFocus(Qt::TabFocusReason);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("打折后售价小于进价,继续销售吗?")});
    // Answering No returns the focus to the rate, and the hint Label30 stays visible. After a Yes
    // the hint is hidden.
    QCOMPARE(QApplication::focusWidget(), rate);
    QVERIFY(child<QLabel>(dlg.get(), "Label30")->isVisible());
    m_yes = true;
    m_shown.clear();
    quantity->setFocus(Qt::TabFocusReason);
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(!child<QLabel>(dlg.get(), "Label30")->isVisible());

    // A price at or above the purchase price asks nothing; neither does a
    // goods that no longer exists.
    m_shown.clear();
    price->setFocus(Qt::MouseFocusReason);
    // 10 equals jj, so no question is asked.
    price->setValue(10);
    quantity->setFocus(Qt::TabFocusReason);
    QVERIFY(m_shown.isEmpty());

    // A click on "确定(F5)" leaves the price first: No keeps the dialog open
    // with the cursor in the price, the click confirms nothing.
    price->setFocus(Qt::MouseFocusReason);
    price->setValue(8);
    m_yes = false;
    QTest::mouseClick(child<QPushButton>(dlg.get(), "Button1"), Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("售价小于进价,继续销售吗?")});
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    QCOMPARE(QApplication::focusWidget(), price);
    // Answered Yes, the click goes on and confirms.
    QCoreApplication::processEvents();
    m_yes = true;
    m_shown.clear();
    QTest::mouseClick(child<QPushButton>(dlg.get(), "Button1"), Qt::LeftButton);
    QCOMPARE(m_shown.size(), 1);
    // The second click asks once more, gets Yes and accepts the line.
    QCOMPARE(dlg->result(), int(QDialog::Accepted));

    // "退出(F4)" clicked from a low price leaves without a question.
    auto leaving = open(Layout::SaleLine);
    child<MoneyEdit>(leaving.get(), "dxCurrencyEdit1")->setValue(8);
    m_shown.clear();
    QTest::mouseClick(child<QPushButton>(leaving.get(), "Button2"), Qt::LeftButton);
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(leaving->result(), int(QDialog::Rejected));
    QVERIFY(!leaving->isVisible());
}

void TestItemEntry::enterRoutes()
{
    // In the stock-move layout the first focus is the quantity field. With the remark visible,
    // Return moves to the remark, and Return there confirms.
    auto dlg = open(Layout::StockMoveLine);
    dlg->setRemarkVisible(true);
    auto *quantity = child<QLineEdit>(dlg.get(), "Edit2");
    auto *remark = child<QLineEdit>(dlg.get(), "Edit1");
    quantity->setFocus();
    QTest::keyClick(quantity, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), remark);
    QTest::keyClick(remark, Qt::Key_Return);
    QCOMPARE(dlg->result(), int(QDialog::Accepted));

    // In the purchase layout, Return in the price moves to the quantity, and Return there confirms
    // with the quantity "1" set by open.
    auto purchase = open(Layout::PurchaseLine);
    auto *price = child<MoneyEdit>(purchase.get(), "dxCurrencyEdit1");
    QCOMPARE(QApplication::focusWidget(), price);
    QTest::keyClick(price, Qt::Key_Return);
    auto *q = child<QLineEdit>(purchase.get(), "Edit2");
    QCOMPARE(QApplication::focusWidget(), q);
    QTest::keyClick(q, Qt::Key_Return);
    QCOMPARE(purchase->result(), int(QDialog::Accepted));
}

void TestItemEntry::historyChoiceByNumber()
{
    auto dlg = open(Layout::SaleLine);
    // Rows 2 and 3 share a document number with different prices, 6 and 9.
    dlg->setHistory({historyRow(1, "2024-01-02", "XS240102010001", "5", "2"),
                     historyRow(2, "2024-01-03", "XS240103010001", "6", "4.5"),
                     historyRow(3, "2024-01-03", "XS240103010001", "9", "9")});
    QCOMPARE(dlg->historyRowCount(), 3);

    // A number not in the list: the choice says so and stays open.
    whenModal<DocumentChoiceDialog>([this](DocumentChoiceDialog *choose) {
        child<QLineEdit>(choose, "Edit1")->setText(QStringLiteral("XS999"));
        QTest::mouseClick(child<QPushButton>(choose, "Button1"), Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("列表中没有该单据,请重新输入!")});
        QCOMPARE(m_shown[0].title, QStringLiteral("系统提示"));
        QVERIFY(choose->isVisible());
        // Button2 cancels the choice dialog.
        QTest::mouseClick(child<QPushButton>(choose, "Button2"), Qt::LeftButton);
    });
    dlg->findHistoryDocument();
    // A cancelled choice leaves the quantity at "1" and puts the focus in the history grid's view.
    QCOMPARE(child<QLineEdit>(dlg.get(), "Edit2")->text(), QStringLiteral("1"));
    QCOMPARE(dlg->focusWidget(), child<DataGrid>(dlg.get(), "dxDBGrid1")->view());

    // The number typed with blanks finds the first line of that document.
    whenModal<DocumentChoiceDialog>([](DocumentChoiceDialog *choose) {
        child<QLineEdit>(choose, "Edit1")->setText(QStringLiteral("  XS240103010001 "));
        QTest::keyClick(child<QLineEdit>(choose, "Edit1"), Qt::Key_Return);
    });
    dlg->findHistoryDocument();
    // 4.5 is taken as the even 4.
    QCOMPARE(child<QLineEdit>(dlg.get(), "Edit2")->text(), QStringLiteral("4"));
    // The price 6 comes from row 2, the first line of that document, not from row 3 with price 9.
    QCOMPARE(dlg->price(), Money(6));
}

void TestItemEntry::functionKeys()
{
    auto dlg = open(Layout::PurchaseLine);
    // F4 leaves the dialog as Rejected and asks nothing.
    pressIn(dlg.get(), Qt::Key_F4);
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    QVERIFY(m_shown.isEmpty());

    auto again = open(Layout::PurchaseLine);
    again->setPrice(Money::of("2.5"));
    child<QLineEdit>(again.get(), "Edit2")->setText(QStringLiteral("0"));
    // F5 confirms through the same quantity checks as a click, so "0" is refused; "4" is then
    // accepted with the price set earlier.
    pressIn(again.get(), Qt::Key_F5);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("数量不能为0！")});
    child<QLineEdit>(again.get(), "Edit2")->setText(QStringLiteral("4"));
    pressIn(again.get(), Qt::Key_F5);
    QCOMPARE(again->result(), int(QDialog::Accepted));
    QCOMPARE(again->price(), Money::of("2.5"));
    QCOMPARE(again->quantity(), Quantity(4));
}

QTEST_MAIN(TestItemEntry)
#include "tst_itementry.moc"
