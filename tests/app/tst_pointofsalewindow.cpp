/*
 * Drives the point-of-sale window through key presses on a fresh test database, and after each
 * step checks both the widgets and the rows the window wrote. init seeds one customer, one
 * warehouse, two staff and three goods that each have 10 in stock. openWindow then builds,
 * prepares and activates a window, and the tests press keys on whatever has focus. The stock
 * column on each goods row, read by goodsTotal, is the main check: it falls as lines are rung up
 * and comes back when lines are removed, closed unkept or deleted while held. m_boxes records
 * every message box shown and can answer the next question.
 */
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/itemlistview.h"
#include "app/common/numberedit.h"
#include "app/pos/heldsalesdialog.h"
#include "app/pos/pointofsalewindow.h"
#include "app/pos/poskeysdialog.h"
#include "app/shell/mainentries.h"
#include "engine/db/database.h"
#include "engine/documents/numbering.h"
#include "engine/pos/currentsale.h"
#include "engine/pos/till.h"
#include "dbchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStyle>
#include <QTest>
#include <QTreeView>

using namespace lcjxc;
using namespace lcjxc::test;

// The point-of-sale window driven from the keyboard alone, as the cashier
// works it, with the database checked after each step: ringing goods up,
// the quantity, the lines, the close question, the key definition reached
// by Alt+S, and holding and resuming through the keys given there.
class TestPointOfSaleWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensPreparedForToday_data();
    void opensPreparedForToday();
    void mainEntryOpensTheWindow();
    void quantityZeroBecomesOne();
    void changeQuantityWithoutLines();
    void refusedGoodsLeaveNoTrace();
    void closeWithLinesAnsweredNo();
    void resumedSaleClosedUnkeptLeavesNoHeader();
    void saleByKeysAlone();
    void customerPanelKeys();
    void keysDefinedThenHoldAndResume();
    void twoWindowsOfOneLogin();
    void rendersASaleAtScreenSize();

private:
    // Every database call goes through the TestDb that init creates, so the helpers must not be
    // used before init or after cleanup.
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    std::unique_ptr<PointOfSaleWindow> openWindow();
    // Reads the stock kept on the goods row itself, not the per-warehouse row, because that is the
    // value the tests see move as lines come and go.
    Quantity goodsTotal(const char *goods);
    QString todaysFirst() const;
    // Rings `goods` up with the quantity shown.
    void ringUp(const QString &goods);

    std::unique_ptr<TestDb> m_t;
    // Records each message box the window shows (kind, text, title, default button), and lets a
    // test choose the answer to the next question with answerNext.
    std::unique_ptr<MessageRecorder> m_boxes;
    // Row id of the seeded customer, whose short code CDCS the tests type to pick it.
    qint64 m_customer = 0;
    int m_warehouse = 0;
    // Row id of the second staff member inserted; this is the handler that the tests store in the
    // settings and select.
    qint64 m_staff = 0;
};

void TestPointOfSaleWindow::init()
{
    // A new database for every test function, so no rows, held sales or key settings carry from
    // one test into the next.
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    m_customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm, lxr) VALUES (?, ?, ?)"),
                             {QStringLiteral("城东超市"), QStringLiteral("CDCS"), QStringLiteral("赵六")});
    m_warehouse = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true}));
    // Two staff rows, so that the handler list has an entry before m_staff; in saleByKeysAlone,
    // one Down press lands on m_staff.
    db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, xss) VALUES (?, ?)"), {QStringLiteral("李四"), 0});
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, xss) VALUES (?, ?)"), {QStringLiteral("王五"), 7});
    const struct
    {
        const char *id, *name;
        int price;
    } goods[] = {{"A01", "牛奶", 2}, {"B02", "面包", 4}, {"C03", "可乐", 10}};
    // Each goods row gets stock 10 both on itself and in the one warehouse, with a cost of 1. The
    // price comes from the int in the table.
    for (const auto &g : goods) {
        db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc, sj) VALUES (?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(g.id), QString::fromUtf8(g.name), QStringLiteral("个"), Money(10), Money(g.price)});
        db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES (?, ?, ?, ?)"),
                  {QString::fromLatin1(g.id), m_warehouse, Money(10), Money(1)});
    }
    // The int field in the table cannot hold a fractional price, so A01 is set to 2.5 afterwards.
    // Totals in the tests follow from this: for example, two A01 lines of quantity -2 would come
    // to -5.
    db().exec(QStringLiteral("UPDATE spxx SET sj = ? WHERE id = 'A01'"), {Money::of("2.5")});
}

void TestPointOfSaleWindow::cleanup()
{
    // A failed check can leave a dialog open. Closing it here keeps it from blocking the next
    // test's key presses.
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    // The recorder goes first, then the database, which outlives any window still tied to it.
    m_boxes.reset();
    m_t.reset();
}

std::unique_ptr<PointOfSaleWindow> TestPointOfSaleWindow::openWindow()
{
    auto w = std::make_unique<PointOfSaleWindow>(ctx());
    // prepare comes before show, so the number, the defaults and any lines left for that number
    // are in place before the first check.
    w->prepare();
    w->show();
    // press and type send keys to the focused widget, so the window must be active. A window that
    // fails to activate only gives a warning here, and the focus checks that follow are what fail.
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the point-of-sale window did not become active");
    return w;
}

Quantity TestPointOfSaleWindow::goodsTotal(const char *goods)
{
    return Money::fromVariant(db().scalar(QStringLiteral("SELECT kc FROM spxx WHERE id = ?"), {QString::fromLatin1(goods)}));
}

QString TestPointOfSaleWindow::todaysFirst() const
{
    // Builds "XS", then the current date as yyMMdd, then a fixed suffix. This is the number that a
    // window opened with no earlier sale today is expected to show.
    return QStringLiteral("XS") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("010001");
}

void TestPointOfSaleWindow::ringUp(const QString &goods)
{
    // Fails at once if focus has left the goods number field, so a test cannot ring goods into
    // another widget without noticing.
    QCOMPARE(focusedName(), QStringLiteral("Edit1"));
    type(goods);
    press(Qt::Key_Return);
}

void TestPointOfSaleWindow::opensPreparedForToday_data()
{
    QTest::addColumn<bool>("linesLeft");
    QTest::newRow("nothing left under the number") << false;
    QTest::newRow("a line left by a till that ended") << true;
}

void TestPointOfSaleWindow::opensPreparedForToday()
{
    QFETCH(bool, linesLeft);
    ctx().ini().setValue(QStringLiteral("pos/jbr_id"), QString::number(m_staff));
    // Leaves one B02 line of quantity 2 under today's first number, written through a Till as if
    // by a till that has already closed. At 4 each this gives the total of 8 checked below.
    if (linesLeft) {
        Till ended(db(), ctx().session());
        CurrentSale::enterGoods(ended, {todaysFirst(), QStringLiteral("B02"), m_warehouse, 2});
    }
    auto w = openWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("岚川商业进销存零售销售POS端"));
    QCOMPARE(child<QLabel>(w.get(), "Label7")->text(), todaysFirst());
    QCOMPARE(child<ChoiceField>(w.get(), "Edit3")->text(), QStringLiteral("一号仓"));
    QCOMPARE(child<QLineEdit>(w.get(), "Edit2")->text(), QStringLiteral("普通客户"));
    // The default customer is expected under this fixed id; m_customer is not used here.
    QCOMPARE(w->customerId(), qint64(11));
    QCOMPARE(child<ChoiceField>(w.get(), "Edit5")->text(), QStringLiteral("王五"));
    QCOMPARE(child<ChoiceField>(w.get(), "Edit4")->text(), QStringLiteral("现金"));
    // The two labels are read as one string because the caption and the login name sit in separate
    // labels.
    QCOMPARE(child<QLabel>(w.get(), "Label9")->text() + child<QLabel>(w.get(), "Label8")->text(), QStringLiteral("收银员：admin"));
    QCOMPARE(child<QuantityEdit>(w.get(), "dxCurrencyEdit1")->value(), Money(1));
    QCOMPARE(child<QLabel>(w.get(), "Label100")->text(), QStringLiteral("/小键盘"));
    QCOMPARE(child<QLabel>(w.get(), "Label104")->text(), QStringLiteral("F6"));
    QCOMPARE(child<QLabel>(w.get(), "Label105")->text(), QStringLiteral("F7"));
    QCOMPARE(child<QLabel>(w.get(), "Label108")->text(), QStringLiteral("Page Down"));
    QCOMPARE(child<QLabel>(w.get(), "Label110")->text(), QStringLiteral("F4"));
    QCOMPARE(focusedName(), QStringLiteral("Edit1"));
    // Selling state, total, display and grid all follow whether a line was left: with the B02 line
    // they show 8 and one row, without it 0 and no rows.
    QCOMPARE(w->isSelling(), linesLeft);
    QCOMPARE(w->total(), linesLeft ? Money(8) : Money(0));
    QCOMPARE(child<QLabel>(w.get(), "dxCurrencyEdit2")->text(), linesLeft ? QStringLiteral("8.00") : QStringLiteral("0.00"));
    QCOMPARE(child<DataGrid>(w.get(), "DBGridEh1")->rowCount(), linesLeft ? 1 : 0);
    QVERIFY(m_boxes->shown().isEmpty());
}

void TestPointOfSaleWindow::mainEntryOpensTheWindow()
{
    const MainEntry *entry = mainEntry(u"TransparentButton2");
    QVERIFY(entry && entry->open);
    QString shown;
    // The handler has to be registered before runEntry, because the window opens modal and
    // runEntry only returns once it is closed. The number is taken before closing.
    whenModal<PointOfSaleWindow>([&shown](PointOfSaleWindow *w) {
        shown = w->number();
        w->close();
    });
    QVERIFY(runEntry(*entry, nullptr, ctx()));
    QCOMPARE(shown, todaysFirst());
}

void TestPointOfSaleWindow::quantityZeroBecomesOne()
{
    auto w = openWindow();
    press(Qt::Key_Space);
    QCOMPARE(focusedName(), QStringLiteral("dxCurrencyEdit1"));
    // A quantity of 0 is not kept. The field goes back to 1 and focus returns to the goods number.
    type(QStringLiteral("0"));
    press(Qt::Key_Return);
    QCOMPARE(child<QuantityEdit>(w.get(), "dxCurrencyEdit1")->value(), Money(1));
    QCOMPARE(focusedName(), QStringLiteral("Edit1"));
    // A negative quantity stays, and the quantity is 1 again after the line.
    press(Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(focusedName(), QStringLiteral("dxCurrencyEdit1"));
    type(QStringLiteral("-2"));
    press(Qt::Key_Return);
    ringUp(QStringLiteral("A01"));
    // With quantity -2, ringing up A01 raises its stock from 10 to 12, and the total becomes -2 ×
    // 2.5 = -5.
    QCOMPARE(goodsTotal("A01"), Money(12));
    QCOMPARE(w->total(), Money(-5));
    QCOMPARE(child<QuantityEdit>(w.get(), "dxCurrencyEdit1")->value(), Money(1));
}

void TestPointOfSaleWindow::changeQuantityWithoutLines()
{
    auto w = openWindow();
    // F4 with an empty grid shows one box and does not open the quantity panel.
    press(Qt::Key_F4);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("列表中没有选择商品的记录,不能修改数量!"));
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统提示"));
    QVERIFY(!child<QWidget>(w.get(), "Panel6")->isVisible());
}

void TestPointOfSaleWindow::refusedGoodsLeaveNoTrace()
{
    // D04 has a goods row with stock 0 but no warehouse row, and ringing it up is refused.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, kc, sj) VALUES ('D04', '无库存', 0, 1)"));
    auto w = openWindow();
    // A snapshot of every row in every table, compared at the end, shows that neither the refusal
    // nor the typing wrote anything.
    const QStringList before = allRows(db());
    ringUp(QStringLiteral("D04"));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("库存中没有所查询的商品")});
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统提示"));
    QCOMPARE(child<QLineEdit>(w.get(), "Edit1")->text(), QString());
    // Another character than a digit, a letter or the point empties the field.
    type(QStringLiteral("a0"));
    // Letters are upper-cased as they are typed, so "a0" shows as "A0".
    QCOMPARE(child<QLineEdit>(w.get(), "Edit1")->text(), QStringLiteral("A0"));
    type(QStringLiteral("-"));
    QCOMPARE(child<QLineEdit>(w.get(), "Edit1")->text(), QString());
    QCOMPARE(allRows(db()), before);
}

void TestPointOfSaleWindow::closeWithLinesAnsweredNo()
{
    auto w = openWindow();
    ringUp(QStringLiteral("A01"));
    ringUp(QStringLiteral("B02"));
    // Each goods row falls from 10 to 9 as soon as its line is rung up, before the sale is kept.
    QCOMPARE(goodsTotal("A01"), Money(9));
    QCOMPARE(goodsTotal("B02"), Money(9));
    m_boxes->answerNext(QMessageBox::No);
    press(Qt::Key_Escape);
    QCOMPARE(m_boxes->shown().last().kind, Messages::Shown::CloseQuestion);
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("所选商品没有保存，是否保存？"));
    // QTRY because the window hides only after the close question has been answered.
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(goodsTotal("A01"), Money(10));
    QCOMPARE(goodsTotal("B02"), Money(10));
    // Answering No deletes the sale lines and gives the stock back.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxssp")).toInt(), 0);
}

// Rung up, held, resumed, and the window closed without keeping the sale:
// the held header goes with the lines, and the next window starts on its
// number again.
void TestPointOfSaleWindow::resumedSaleClosedUnkeptLeavesNoHeader()
{
    // Hold and resume on F11 and F12.
    db().exec(QStringLiteral("UPDATE gnb SET jz = 122 WHERE id = 5"));
    db().exec(QStringLiteral("UPDATE gnb SET jz = 123 WHERE id = 6"));
    {
        auto w = openWindow();
        // Taken before any goods are rung up: this is the number the held sale keeps and the
        // resumed sale shows again.
        const QString held = w->number();
        ringUp(QStringLiteral("A01"));
        press(Qt::Key_F11);
        // The held sale becomes one header row with customer 0, under the window's number.
        QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, kh FROM lsxsd")), QStringList{held + QStringLiteral("|0")});
        // F5 in the held-sales list resumes the sale that is selected. The handler has to be in
        // place before F12 opens the modal list.
        whenModal<HeldSalesDialog>([](HeldSalesDialog *) { press(Qt::Key_F5); });
        press(Qt::Key_F12);
        // The window has to be active again, because the keys that follow go to whatever has
        // focus.
        QVERIFY(activate(w.get()));
        QCOMPARE(w->number(), held);
        QCOMPARE(goodsTotal("A01"), Money(9));

        m_boxes->answerNext(QMessageBox::No);
        press(Qt::Key_Escape);
        QCOMPARE(m_boxes->shown().last().text, QStringLiteral("所选商品没有保存，是否保存？"));
        QTRY_VERIFY(!w->isVisible());
    }
    // Closing unkept removed the header as well as the lines, and A01 is back at 10.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd")).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxssp")).toInt(), 0);
    QCOMPARE(goodsTotal("A01"), Money(10));
    // A new window gets today's first number again, because nothing is left under it.
    auto again = openWindow();
    QCOMPARE(again->number(), todaysFirst());
}

void TestPointOfSaleWindow::saleByKeysAlone()
{
    // With the pos settings removed, no stored handler exists, so the choice made below has to be
    // written back.
    ctx().ini().remove(QStringLiteral("pos"));
    auto w = openWindow();
    // To the quantity and back to the customer: goods number, payment
    // method, handler, warehouse, customer.
    press(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("dxCurrencyEdit1"));
    // Backtab from the goods number goes to the payment method, then the handler, the warehouse
    // and the customer, one press per field.
    for (const char *field : {"Edit1", "ComboBox1", "ComboBox3", "ComboBox2", "Edit2"}) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusedName(), QString::fromLatin1(field));
    }
    type(QStringLiteral("CDCS"));
    // Typing in the customer field opens the customer panel. Enter takes the match and moves focus
    // on to the warehouse.
    QVERIFY(child<QWidget>(w.get(), "Panel5")->isVisible());
    press(Qt::Key_Return);
    QCOMPARE(w->customerId(), m_customer);
    QCOMPARE(child<QLineEdit>(w.get(), "Edit2")->text(), QStringLiteral("城东超市"));
    // The warehouse list: Enter takes it and goes to the handler.
    QCOMPARE(focusedName(), QStringLiteral("ComboBox2"));
    press(Qt::Key_Return);
    QCOMPARE(focusedName(), QStringLiteral("ComboBox3"));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(w->handlerId(), m_staff);
    // Choosing a handler stores its id under pos/jbr_id at once.
    QCOMPARE(ctx().ini().value(QStringLiteral("pos/jbr_id")).toString(), QString::number(m_staff));
    QCOMPARE(focusedName(), QStringLiteral("ComboBox1"));
    press(Qt::Key_Return);
    QCOMPARE(w->paymentMethod(), QStringLiteral("现金"));

    ringUp(QStringLiteral("A01"));
    // The lower-case code is accepted. The quantity 3 set next applies to the C03 line after it,
    // not to B02.
    ringUp(QStringLiteral("b02"));
    press(Qt::Key_Space);
    type(QStringLiteral("3"));
    press(Qt::Key_Return);
    ringUp(QStringLiteral("C03"));
    DataGrid *grid = child<DataGrid>(w.get(), "DBGridEh1");
    QCOMPARE(grid->rowCount(), 3);
    // The new line is the current row, and the first column numbers the rows from 1.
    QCOMPARE(grid->currentSourceRow(), 2);
    QCOMPARE(grid->cellText(0, 0), QStringLiteral("1"));
    QCOMPARE(grid->cellText(2, 0), QStringLiteral("3"));
    // 1 × 2.5 + 1 × 4 + 3 × 10 = 36.5. The quantity footer shows 1 + 1 + 3 = 5, and C03's stock is
    // 10 − 3 = 7.
    QCOMPARE(w->total(), Money::of("36.5"));
    QCOMPARE(grid->footerValue(QStringLiteral("sl")), Money(5));
    QCOMPARE(goodsTotal("C03"), Money(7));

    // F4 on the second line: 1 becomes 5.
    press(Qt::Key_Up);
    QCOMPARE(grid->currentSourceRow(), 1);
    press(Qt::Key_F4);
    QVERIFY(child<QWidget>(w.get(), "Panel6")->isVisible());
    QCOMPARE(child<QLabel>(w.get(), "Label29")->text(), QStringLiteral("面包"));
    QCOMPARE(focusedName(), QStringLiteral("dxCurrencyEdit3"));
    type(QStringLiteral("5"));
    press(Qt::Key_Return);
    QVERIFY(!child<QWidget>(w.get(), "Panel6")->isVisible());
    // The B02 line changes from 1 to 5, so its stock falls to 10 − 5 = 5 and the total becomes 2.5
    // + 20 + 30 = 52.5.
    QCOMPARE(goodsTotal("B02"), Money(5));
    QCOMPARE(w->total(), Money::of("52.5"));

    // Delete removes the current line, the last one.
    QCOMPARE(focusedName(), QStringLiteral("Edit1"));
    press(Qt::Key_Delete);
    QCOMPARE(grid->rowCount(), 2);
    // Delete removes the C03 line and gives its 3 back. The stored lines and the total, 2.5 + 20 =
    // 22.5, agree with what is left.
    QCOMPARE(goodsTotal("C03"), Money(10));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl, zhje FROM lsxssp ORDER BY id")),
             (QStringList{"A01|1|2.5", "B02|5|20"}));
    QCOMPARE(w->total(), Money::of("22.5"));
    QCOMPARE(child<QLabel>(w.get(), "dxCurrencyEdit2")->text(), QStringLiteral("22.50"));
    QVERIFY(m_boxes->shown().isEmpty());
}

void TestPointOfSaleWindow::customerPanelKeys()
{
    // F2 given to 钱箱: with the panel shown F2 only goes to the search field
    // (no printer is set, so the drawer would say so).
    db().exec(QStringLiteral("UPDATE gnb SET jz = 113 WHERE id = 4"));
    auto w = openWindow();
    ringUp(QStringLiteral("A01"));
    // Four Backtab presses from the goods number reach the customer field, the same order as in
    // saleByKeysAlone. Typing "C" then opens the panel.
    const auto toCustomer = [] {
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusedName(), QStringLiteral("Edit2"));
        type(QStringLiteral("C"));
    };

    // F4 leaves the panel, then runs 已选商品数量, which F4 holds.
    toCustomer();
    QVERIFY(child<QWidget>(w.get(), "Panel5")->isVisible());
    press(Qt::Key_F4);
    QVERIFY(!child<QWidget>(w.get(), "Panel5")->isVisible());
    QVERIFY(child<QWidget>(w.get(), "Panel6")->isVisible());
    QCOMPARE(focusedName(), QStringLiteral("dxCurrencyEdit3"));
    // Enter keeps the quantity unchanged, which is why A01 still shows 9 at the end.
    press(Qt::Key_Return);
    QCOMPARE(focusedName(), QStringLiteral("Edit1"));

    toCustomer();
    // With the panel open, F2 moves focus to the panel's search field, and no box is shown.
    press(Qt::Key_F2);
    QCOMPARE(focusedName(), QStringLiteral("Edit7"));
    QVERIFY(m_boxes->shown().isEmpty());
    // Enter in the search field takes its single match.
    type(QStringLiteral("CDCS"));
    press(Qt::Key_Return);
    QCOMPARE(w->customerId(), m_customer);
    QCOMPARE(child<QLineEdit>(w.get(), "Edit2")->text(), QStringLiteral("城东超市"));
    QVERIFY(!child<QWidget>(w.get(), "Panel5")->isVisible());
    // Taking a customer closes the panel and moves focus to the warehouse, as in saleByKeysAlone.
    QCOMPARE(focusedName(), QStringLiteral("ComboBox2"));
    QVERIFY(m_boxes->shown().isEmpty());
    QCOMPARE(goodsTotal("A01"), Money(9));
}

void TestPointOfSaleWindow::keysDefinedThenHoldAndResume()
{
    auto w = openWindow();
    ringUp(QStringLiteral("A01"));
    ringUp(QStringLiteral("B02"));
    const QString held = w->number();
    // A snapshot of the key table, used to show that refused and ignored keys change nothing.
    const QStringList keysBefore = tableRows(db(), {QStringLiteral("gnb")});

    // "快捷键设置" by Alt+S and Enter; the start button by Enter.
    const auto defineKeys = [this, &w](const std::function<void(PosKeysDialog *)> &steps) {
        bool done = false;
        whenModal<PosKeysDialog>([&](PosKeysDialog *dialog) {
            QCOMPARE(focusedName(), QStringLiteral("Button3"));
            press(Qt::Key_Return);
            QCOMPARE(focusedName(), QStringLiteral("Edit1"));
            steps(dialog);
            press(Qt::Key_Escape);
            done = true;
        });
        press(Qt::Key_S, Qt::AltModifier);
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("设置"));
        // The menu opens with this action already current, so a single Enter chooses it.
        QCOMPARE(menu->activeAction()->objectName(), QStringLiteral("N4"));
        QTest::keyClick(menu, Qt::Key_Return);
        QVERIFY(done);
        QVERIFY(activate(w.get()));
    };
    // Enter moves between key fields. At most 8 presses are made, so a missing field fails the
    // check instead of looping forever.
    const auto moveTo = [](const char *field) {
        for (int i = 0; i < 8 && focusedName() != QLatin1String(field); ++i)
            press(Qt::Key_Return);
        QCOMPARE(focusedName(), QString::fromLatin1(field));
    };

    defineKeys([&](PosKeysDialog *) {
        // F4 is 已选商品数量's.
        press(Qt::Key_F4);
        QCOMPARE(m_boxes->shown().size(), 1);
        // A key that already belongs to another function is refused with a box that names that
        // function.
        QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("该键已经设为  “已选商品数量”  的快捷键，\r请选择其它键！"));
        QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统提示"));
        // Keys that never become a function's.
        for (Qt::Key key : {Qt::Key_A, Qt::Key_7, Qt::Key_Space, Qt::Key_Up, Qt::Key_Down, Qt::Key_F5})
            press(key);
        QCOMPARE(focusedName(), QStringLiteral("Edit1"));
        QCOMPARE(tableRows(db(), {QStringLiteral("gnb")}), keysBefore);
        // The ignored keys left focus where it was and wrote nothing.
        moveTo("Edit5");
        // Enter only moved on.
        QCOMPARE(tableRows(db(), {QStringLiteral("gnb")}), keysBefore);
        // F7 is 解挂's.
        press(Qt::Key_F7);
        QCOMPARE(m_boxes->shown().last().text, QStringLiteral("该键已经设为  “解挂”  的快捷键，\r请选择其它键！"));
        press(Qt::Key_F11);
        QCOMPARE(child<QLineEdit>(QApplication::activeModalWidget(), "Edit5")->text(), QStringLiteral("F11"));
    });
    // F11 in the hold field is stored as 122, the same value resumedSaleClosedUnkeptLeavesNoHeader
    // writes directly. The window's hold label follows at once.
    QCOMPARE(db().scalar(QStringLiteral("SELECT jz FROM gnb WHERE id = 5")).toInt(), 122);
    QCOMPARE(child<QLabel>(w.get(), "Label104")->text(), QStringLiteral("F11"));

    // F11 holds the sale now, and F6 no longer.
    m_boxes->clear();
    QCOMPARE(focusedName(), QStringLiteral("Edit1"));
    // F6, the old hold key, now does nothing: no box appears and the sale stays open.
    press(Qt::Key_F6);
    QVERIFY(m_boxes->shown().isEmpty());
    QVERIFY(w->isSelling());
    press(Qt::Key_F11);
    // Holding first asks for confirmation, with Yes as the default, and then reports success.
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("确定挂单吗?"), QStringLiteral("挂单成功！")}));
    QCOMPARE(m_boxes->shown()[0].defaultButton, QMessageBox::Yes);
    // The window moves on to the number after the held one and starts empty.
    QCOMPARE(w->number(), DocumentNumbering::after(DocumentNumbering::prefixOf(held), held));
    QVERIFY(!w->isSelling());
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, kh FROM lsxsd")), QStringList{held + QStringLiteral("|0")});

    defineKeys([&](PosKeysDialog *) {
        moveTo("Edit6");
        press(Qt::Key_F12);
    });
    // F12 in the resume field is stored as 123.
    QCOMPARE(db().scalar(QStringLiteral("SELECT jz FROM gnb WHERE id = 6")).toInt(), 123);

    // F12 resumes it through the list.
    m_boxes->clear();
    whenModal<HeldSalesDialog>([&](HeldSalesDialog *dialog) {
        QCOMPARE(dialog->list()->count(), 1);
        QCOMPARE(dialog->list()->text(0, 0), held);
        QCOMPARE(dialog->list()->text(0, 1), QStringLiteral("牛奶 面包 "));
        // The held number shows whole beside its icon.
        auto *details = qobject_cast<QTreeView *>(dialog->list()->activeView());
        QVERIFY(details);
        const QStyle *style = details->style();
        QVERIFY(details->columnWidth(0) >= details->fontMetrics().horizontalAdvance(held) +
                                               style->pixelMetric(QStyle::PM_SmallIconSize) +
                                               2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1));
        press(Qt::Key_F5);
    });
    press(Qt::Key_F12);
    QVERIFY(activate(w.get()));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("解挂成功！")});
    QCOMPARE(w->number(), held);
    QCOMPARE(w->lineIds().size(), 2);
    // Both lines come back: 2.5 + 4 = 6.5.
    QCOMPARE(w->total(), Money::of("6.5"));

    // Held again, then deleted from the list, which closes with its last entry.
    press(Qt::Key_F11);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd")).toInt(), 1);
    bool closed = false;
    whenModal<HeldSalesDialog>([&](HeldSalesDialog *dialog) {
        press(Qt::Key_F3);
        // F3 deletes the only held sale, and the list closes once it is empty.
        closed = !dialog->isVisible();
    });
    press(Qt::Key_F12);
    QVERIFY(closed);
    // Deleting the held sale removed the header and the lines, and gave back the stock of both
    // goods.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd")).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxssp")).toInt(), 0);
    QCOMPARE(goodsTotal("A01"), Money(10));
    QCOMPARE(goodsTotal("B02"), Money(10));
}

void TestPointOfSaleWindow::twoWindowsOfOneLogin()
{
    // Two tills of one login open on the same number.
    auto a = openWindow();
    auto b = openWindow();
    QCOMPARE(a->number(), todaysFirst());
    QCOMPARE(b->number(), todaysFirst());
    // B rings up B02, then A rings up A01: A shows the next number, and each
    // lists its own line alone.
    child<QLineEdit>(b.get(), "Edit1")->setText(QStringLiteral("B02"));
    b->enterGoods();
    child<QLineEdit>(a.get(), "Edit1")->setText(QStringLiteral("A01"));
    a->enterGoods();
    // B rang up first and kept today's first number. A, ringing up after it, moved on to the
    // number that follows.
    const QString second = DocumentNumbering::after(DocumentNumbering::prefixOf(todaysFirst()), todaysFirst());
    QCOMPARE(b->number(), todaysFirst());
    QCOMPARE(child<QLabel>(a.get(), "Label7")->text(), second);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT xsid, spid FROM lsxssp WHERE id = ?"), {a->lineIds().value(0)}),
             QStringList{second + QStringLiteral("|A01")});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT xsid, spid FROM lsxssp WHERE id = ?"), {b->lineIds().value(0)}),
             QStringList{todaysFirst() + QStringLiteral("|B02")});
    QCOMPARE(a->lineIds().size(), 1);
    QCOMPARE(b->lineIds().size(), 1);
    // A window opened after B closed without settling takes B's line up.
    b.reset();
    auto c = openWindow();
    QCOMPARE(c->number(), todaysFirst());
    QCOMPARE(c->total(), Money(4));
    QVERIFY(m_boxes->shown().isEmpty());
}

// Renders the window at 1280×800 with a sale rung up; with LCJXC_SCREENSHOT
// set the picture is written there (the one in docs/ is made this way).
void TestPointOfSaleWindow::rendersASaleAtScreenSize()
{
    ctx().ini().setValue(QStringLiteral("pos/jbr_id"), QString::number(m_staff));
    auto w = openWindow();
    // The size is set before anything is rung up, and the grab below has to come out at exactly
    // this size.
    w->resize(1280, 800);
    ringUp(QStringLiteral("A01"));
    press(Qt::Key_Space);
    type(QStringLiteral("2"));
    press(Qt::Key_Return);
    ringUp(QStringLiteral("B02"));
    ringUp(QStringLiteral("C03"));
    // 1 × 2.5 + 2 × 4 + 1 × 10 = 20.5. The quantity 2 applies only to B02, and C03 is back to 1.
    QCOMPARE(w->total(), Money::of("20.5"));
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The status bar follows the sale on its clock's next second.
    QTest::qWait(1100);
    const QPixmap picture = w->grab();
    QCOMPARE(picture.size(), QSize(1280, 800));
    const QString out = qEnvironmentVariable("LCJXC_SCREENSHOT");
    // The picture is written only when the variable is set and not empty. A failed save fails the
    // test.
    if (!out.isEmpty())
        QVERIFY(picture.save(out));
}

QTEST_MAIN(TestPointOfSaleWindow)
#include "tst_pointofsalewindow.moc"
