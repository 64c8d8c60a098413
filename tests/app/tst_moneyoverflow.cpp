/*
 * Checks that money amounts past the range of the money type are refused as they are typed, both a
 * goods item dialog's price times quantity and a lone MoneyEdit's own figure. Each test gets a
 * fresh TestDb holding one goods row, G1, and a MessageRecorder that captures message boxes
 * instead of showing them. cleanup drops the recorder before the database. The figures are chosen
 * around 922337203685477, which the tests treat as the largest whole amount that fits.
 */
#include "app/common/numberedit.h"
#include "app/documents/goodsitemdialog.h"
#include "engine/db/database.h"
#include "testdb.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;
using Layout = GoodsItemDialog::Layout;

// Needed so Layout can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(lcjxc::GoodsItemDialog::Layout)

// Amounts beyond the money type are refused where they are typed: the item
// dialog's price × quantity and an amount field's own figure, each with
// "金额超出范围！" and the focus on the field, never a wrapped value.
class TestMoneyOverflow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void itemDialogRefusesAProductBeyondTheRange_data();
    void itemDialogRefusesAProductBeyondTheRange();
    void amountFieldRefusesAFigureBeyondTheRange();

private:
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
};

void TestMoneyOverflow::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    // Gives the dialog a real goods row, G1, with stock 3 and price 10, matching what setGoods is
    // handed below.
    m_t->db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc, jj) VALUES ('G1', '铅笔', '盒', 3, 10)"));
}

void TestMoneyOverflow::cleanup()
{
    m_boxes.reset();
    m_t.reset();
}

void TestMoneyOverflow::itemDialogRefusesAProductBeyondTheRange_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("accepted");
    // 400000000000 × 10000 is 4,000,000,000,000,000, far past 922337203685477, so F5 must be
    // refused.
    QTest::newRow("purchase: 400000000000 by 10000") << Layout::PurchaseLine << "400000000000" << "10000" << false;
    QTest::newRow("sale: 400000000000 by 10000") << Layout::SaleLine << "400000000000" << "10000" << false;
    // 92233720368.5477 × 10000 is exactly 922337203685477, the same figure the amount-field test
    // types, so it must still be accepted.
    QTest::newRow("the largest product that fits") << Layout::PurchaseLine << "92233720368.5477" << "10000" << true;
}

void TestMoneyOverflow::itemDialogRefusesAProductBeyondTheRange()
{
    QFETCH(Layout, layout);
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(bool, accepted);
    GoodsItemDialog dlg(m_t->context());
    dlg.applyLayout(layout);
    ItemEntryGoods goods;
    goods.id = QStringLiteral("G1");
    goods.name = QStringLiteral("铅笔");
    goods.unit = QStringLiteral("盒");
    goods.stock = 3;
    dlg.setGoods(goods);
    // A starting quantity is set before the fields are typed over, so typeInto replaces it.
    dlg.setQuantityText(QStringLiteral("1"));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));

    typeInto(&dlg, "dxCurrencyEdit1", price);
    typeInto(&dlg, "Edit2", quantity);
    // F5 is the dialog's accept key. pressIn delivers it to this dialog whichever window is
    // active.
    pressIn(&dlg, Qt::Key_F5);

    if (accepted) {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // On acceptance the stored price and quantity multiply to the typed figures' product, with
        // no wrapping.
        QCOMPARE(dlg.price() * dlg.quantity(), Money::parse(price).value() * Money::parse(quantity).value());
        return;
    }
    // A refusal leaves the dialog open and not accepted.
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!m_boxes->shown().isEmpty());
    const Messages::Shown &box = m_boxes->shown().last();
    QCOMPARE(box.kind, Messages::Shown::Info);
    QCOMPARE(box.title, QStringLiteral("系统信息"));
    QCOMPARE(box.text, QStringLiteral("金额超出范围！"));
    // The refusal puts the focus on the quantity field Edit2, not on the price field.
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&dlg, "Edit2"));
    // The figures stay as typed for the operator to correct.
    QCOMPARE(child<MoneyEdit>(&dlg, "dxCurrencyEdit1")->value(), Money::parse(price).value());
    QCOMPARE(child<QLineEdit>(&dlg, "Edit2")->text(), quantity);
}

void TestMoneyOverflow::amountFieldRefusesAFigureBeyondTheRange()
{
    QWidget window;
    // A MoneyEdit on its own window, so the check concerns only the field's own figure, with no
    // dialog logic involved.
    auto *amount = new MoneyEdit(&window);
    amount->setObjectName(QStringLiteral("dxCurrencyEdit1"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    amount->setFocus();
    amount->selectAll();
    // 15 digits fit; the 16th would make 9,223,372,036,854,775.x.
    QTest::keyClicks(amount, QStringLiteral("922337203685477"));
    QCOMPARE(amount->value(), Money::parse("922337203685477").value());
    QVERIFY(m_boxes->shown().isEmpty());
    QTest::keyClick(amount, Qt::Key_5);
    // The 16th digit brings exactly one refusal box and leaves the value at the 15-digit figure.
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("金额超出范围！")});
    QCOMPARE(m_boxes->shown().last().title, QStringLiteral("系统信息"));
    QCOMPARE(amount->value(), Money::parse("922337203685477").value());
    QCOMPARE(QApplication::focusWidget(), amount);
}

QTEST_MAIN(TestMoneyOverflow)
#include "tst_moneyoverflow.moc"
