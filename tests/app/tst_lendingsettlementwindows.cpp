/*
 * Tests the return and conversion windows that the lending query opens on its current line,
 * answering their boxes through a MessageRecorder and then checking the database rows they leave
 * behind. init writes the lending fixture dated today and sets goods G's sale price to 10, so
 * customer A's single line holds 3 of G worth 30 at that price. queryOnLineA opens the query,
 * lists A's lines and makes A's line current; each slot then registers a whenModal callback that
 * drives the child window before clicking the query button that opens it. Afterwards the slots
 * compare stored quantities, handler, amounts, account and numbering, and what the query or sale
 * window shows next.
 */
#include "app/common/datagrid.h"
#include "app/common/numberedit.h"
#include "app/common/popupnotice.h"
#include "app/sales/lendingconversionwindow.h"
#include "app/sales/lendingquerywindow.h"
#include "app/sales/lendingreturnwindow.h"
#include "app/sales/salewindow.h"
#include "dbchecks.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/sales/salelines.h"
#include "lendingfixture.h"
#include "testdb.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The return and conversion windows driven from the lending query's current
// line ("客户还货", "借转销售"), with their boxes answered, and what they leave
// in the database.
class TestLendingSettlementWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void conversionNeedsTheSalesRight();
    void returnRefusesThenSaves();
    // Qt Test runs the conversion slot once for each row added here, with the price switch on and
    // off.
    void conversionPriceFollowsTheSwitch_data();
    void conversionPriceFollowsTheSwitch();
    void conversionLeavesPendingSaleLinesToTheSaleWindow();

private:
    Context &ctx() { return m_t->context(); }
    Database &db() { return m_t->db(); }
    // The lending query listing customer A's lines, A's line current.
    std::unique_ptr<LendingQueryWindow> queryOnLineA();
    // Query results come back as strings, one per row, with the columns joined by '|', as in
    // "-2|5".
    QStringList rows(const QString &sql, const QVariantList &params = {}) { return queryRows(db(), sql, params); }

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    LendingFixture m_f;
};

void TestLendingSettlementWindows::init()
{
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    m_boxes = std::make_unique<MessageRecorder>();
    // The popup notice timing is set before any window opens; the slots read the last notice text
    // through PopupNotice::lastText.
    PopupNotice::setTiming(1, 1, 1);
    // A holds 3 of G (sale price 10) on one line, today.
    m_f = LendingFixture::write(db(), QDate::currentDate());
    // With the sale price at 10, the conversion's default price is 10 and its amount is 3 times
    // 10, giving 30.
    db().exec(QStringLiteral("UPDATE spxx SET sj = 10 WHERE id = 'G'"));
}

void TestLendingSettlementWindows::cleanup()
{
    m_boxes.reset();
    m_t.reset();
}

std::unique_ptr<LendingQueryWindow> TestLendingSettlementWindows::queryOnLineA()
{
    auto w = std::make_unique<LendingQueryWindow>(ctx());
    w->prepare(QDate::currentDate());
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window not active");
    // The customer is passed by full name, so no partner panel is involved.
    w->queryLinesOfCustomer(QStringLiteral("甲商店"));
    auto *lines = child<DataGrid>(w.get(), "dxDBGrid1");
    // If A's line is not the single listed row, or cannot be selected, the helper only warns, and
    // the slot's later checks fail.
    if (lines->rowCount() != 1 || !lines->selectSourceRow(0))
        qWarning("line of A not listed");
    return w;
}

void TestLendingSettlementWindows::conversionNeedsTheSalesRight()
{
    // The xsgl rights string is set so the conversion, being a sale, must be refused.
    ctx().session().czyRights.xsgl = QStringLiteral("011111");
    auto w = queryOnLineA();
    QCOMPARE(w->currentLineId(), m_f.lineA);
    // A snapshot of every row, compared after the click, shows that the refusal wrote nothing.
    const QStringList before = allRows(db());
    click(w.get(), "SpeedButton6");
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限进行商品销售！")});
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(allRows(db()), before);
}

void TestLendingSettlementWindows::returnRefusesThenSaves()
{
    auto w = queryOnLineA();
    const qint64 staff = m_f.handler;
    // The expected return number is taken before the window opens, so nothing may use a number of
    // kind HH in between.
    const QString expectedNumber = DocumentNumbering::next(db(), NumberKind::HH, QDate::currentDate(), QStringLiteral("01"));
    QString number, customer, outstanding, typedBack;
    QStringList boxesAtMinus;
    bool quantityFocused = false;
    // The callback runs inside the click on SpeedButton5, while the return window is modal, and
    // stores what it sees for the checks below.
    whenModal<LendingReturnWindow>([&](LendingReturnWindow *r) {
        number = child<QLabel>(r, "Label5")->text();
        customer = child<QLineEdit>(r, "Edit2")->text();
        outstanding = child<QLabel>(r, "Label15")->text();
        QVERIFY(child<QLineEdit>(r, "Edit2")->focusPolicy() == Qt::NoFocus);
        // The handler chosen here.
        auto *list = child<QComboBox>(r, "ComboBox3");
        list->setCurrentIndex(list->findText(QStringLiteral("张三")));
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as if
        // the operator had chosen 张三.
        Q_EMIT list->activated(list->currentIndex());

        auto *quantity = child<QLineEdit>(r, "Edit6");
        quantity->setFocus();
        quantity->selectAll();
        // Letters are dropped as they are typed.
        QTest::keyClicks(quantity, QStringLiteral("-2x"));
        QCOMPARE(quantity->text(), QStringLiteral("-2"));
        QTest::keyClick(quantity, Qt::Key_Return);
        boxesAtMinus = m_boxes->texts();
        // After the refusal the field must keep focus with -2 selected, ready to be typed over.
        quantityFocused = quantity->hasFocus() && quantity->selectedText() == QStringLiteral("-2");

        // An empty field gets what is still out back, nothing saved.
        quantity->clear();
        // F5 on an empty field writes the outstanding 3 back into it and saves nothing.
        pressIn(r, Qt::Key_F5);
        typedBack = quantity->text();

        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("2"));
        // Typing 2 and pressing Return saves once the confirmation box is answered; that box is
        // the second recorded text.
        QTest::keyClick(quantity, Qt::Key_Return);
    });
    click(w.get(), "SpeedButton5");

    QCOMPARE(number, expectedNumber);
    QCOMPARE(customer, QStringLiteral("甲商店"));
    QCOMPARE(outstanding, QStringLiteral("3"));
    QCOMPARE(boxesAtMinus, QStringList{QStringLiteral("还货数量必须大于0！")});
    QVERIFY(quantityFocused);
    QCOMPARE(typedBack, QStringLiteral("3"));
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("还货数量必须大于0！"),
                                            QStringLiteral("单据保存后不能再修改，是否确认保存！")}));
    QCOMPARE(PopupNotice::lastText(), QStringLiteral("数据保存成功！"));
    // The line keeps 3 - 2 = 1 still out, and the return is stored under its own number with -2
    // and the chosen handler.
    QCOMPARE(rows(QStringLiteral("SELECT sl FROM jhgl WHERE id = ?"), {m_f.lineA}), QStringList{"1"});
    QCOMPARE(rows(QStringLiteral("SELECT sl, jbr FROM jhgl WHERE jhid = ?"), {number}),
             QStringList{QStringLiteral("-2|%1").arg(staff)});
    // The query lists the line as it stands now.
    auto *lines = child<DataGrid>(w.get(), "dxDBGrid1");
    // The query's line list is refreshed, so its quantity footer shows the 1 left.
    QCOMPARE(lines->footerValue(QStringLiteral("sl")), Money(1));

    // The staff member chosen becomes the sale window's handler, not the
    // next return's.
    QCOMPARE(ctx().ini().value(QStringLiteral("lsxs/jbr_id")).toString(), QString::number(staff));
    // The handler is stored under the sale window's key, lsxs/jbr_id, and the return key
    // jhgl/jbr_id stays unset.
    QVERIFY(!ctx().ini().contains(QStringLiteral("jhgl/jbr_id")));
    SaleWindow sale(ctx());
    sale.prepare();
    QCOMPARE(sale.handlerId(), staff);
}

void TestLendingSettlementWindows::conversionPriceFollowsTheSwitch_data()
{
    QTest::addColumn<bool>("xgdj");
    QTest::newRow("prices may be changed") << true;
    QTest::newRow("prices fixed") << false;
}

void TestLendingSettlementWindows::conversionPriceFollowsTheSwitch()
{
    QFETCH(bool, xgdj);
    // xjyh is switched on for both rows; only xgdj, the price switch, changes between rows.
    db().exec(QStringLiteral("UPDATE xtcs SET xgdj = ?, xjyh = ?"), {xgdj, true});
    // An account listed before the cash account: the chooser still shows
    // the one the save books.
    db().exec(QStringLiteral("INSERT INTO yhzh (id, kmlb, kmmc, zje) VALUES (0, ?, ?, 0)"),
              {QStringLiteral("银行"), QStringLiteral("工商银行")});
    // The handler is preset in the settings before the window opens.
    ctx().ini().setValue(QStringLiteral("jhgl/jbr_id"), QString::number(m_f.handler));
    auto w = queryOnLineA();
    bool readOnly = false;
    QString due, paid, account;
    bool chooserShown = false;
    whenModal<LendingConversionWindow>([&](LendingConversionWindow *c) {
        auto *price = child<MoneyEdit>(c, "dxCurrencyEdit1");
        readOnly = price->isReadOnly();
        QCOMPARE(price->value(), Money(10));
        QCOMPARE(child<MoneyEdit>(c, "dxCurrencyEdit2")->value(), Money(30));
        // Only an editable price is retyped: 11 times 3 gives 33; a fixed price keeps 10 times 3,
        // that is 30.
        if (!readOnly) {
            price->setFocus();
            price->selectAll();
            QTest::keyClicks(price, QStringLiteral("11"));
        }
        due = child<MoneyEdit>(c, "dxCurrencyEdit2")->value().toPlain();
        paid = child<MoneyEdit>(c, "dxCurrencyEdit3")->value().toPlain();
        // Focusing the paid field shows the account chooser; QTRY_VERIFY polls until it appears or
        // the wait runs out.
        child<MoneyEdit>(c, "dxCurrencyEdit3")->setFocus();
        QTRY_VERIFY(c->chooser()->isShown());
        chooserShown = true;
        account = child<QComboBox>(c, "ComboBox1")->currentText();
        pressIn(c, Qt::Key_F5);
    });
    click(w.get(), "SpeedButton6");

    const QString expected = xgdj ? QStringLiteral("33") : QStringLiteral("30");
    QCOMPARE(readOnly, !xgdj);
    QCOMPARE(due, expected);
    QCOMPARE(paid, expected);
    QVERIFY(chooserShown);
    QCOMPARE(account, QStringLiteral("现金"));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("单据保存后不能再修改，是否确认保存！")});
    // The sale stores equal due and paid amounts and refers back to the lending document through
    // bid.
    QCOMPARE(rows(QStringLiteral("SELECT yfje, sfje, bid FROM lsxsd")),
             QStringList{QStringLiteral("%1|%1|%2").arg(expected, m_f.lendingA)});
    QCOMPARE(rows(QStringLiteral("SELECT je, kmmc FROM xjyh")), QStringList{expected + QStringLiteral("|现金")});
    // Converting all 3 leaves the lending line with 0 out, so the query drops it from its list.
    QCOMPARE(rows(QStringLiteral("SELECT sl FROM jhgl WHERE id = ?"), {m_f.lineA}), QStringList{"0"});
    // The settled line has left the list.
    QCOMPARE(child<DataGrid>(w.get(), "dxDBGrid1")->rowCount(), 0);
}

void TestLendingSettlementWindows::conversionLeavesPendingSaleLinesToTheSaleWindow()
{
    ctx().ini().setValue(QStringLiteral("jhgl/jbr_id"), QString::number(m_f.handler));
    const QDate today = QDate::currentDate();
    // A sale line for goods H is staged and committed under the next sale number n before the
    // conversion window opens.
    const QString n = DocumentNumbering::next(db(), NumberKind::XS, today, QStringLiteral("01"));
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::Sale);
    staging.stage(SaleLines::picked(QStringLiteral("H"), Money(4), Money(1), Money(2)));
    staging.commitTo(n);

    auto w = queryOnLineA();
    QString shown;
    whenModal<LendingConversionWindow>([&](LendingConversionWindow *c) {
        shown = c->number();
        pressIn(c, Qt::Key_F5);
    });
    click(w.get(), "SpeedButton6");
    // The conversion window takes that same number n for its sale.
    QCOMPARE(shown, n);
    // Only the converted G line, 3 of it, is saved under n; H's pending line is not written with
    // it.
    QCOMPARE(rows(QStringLiteral("SELECT spid, sl FROM lsxssp WHERE xsid = ?"), {n}), QStringList{"G|3"});

    SaleWindow sale(ctx());
    sale.prepare();
    // The sale window then moves on to the number after n and holds one line, the pending H line.
    QCOMPARE(sale.number(), DocumentNumbering::after(DocumentNumbering::prefixOf(n), n));
    QCOMPARE(sale.lineCount(), 1);
}

// QTEST_MAIN creates the application and runs the slots; the moc file is included because the test
// class is declared here.
QTEST_MAIN(TestLendingSettlementWindows)
#include "tst_lendingsettlementwindows.moc"
