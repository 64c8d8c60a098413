#include "app/accounts/paymentvoucherwindow.h"
#include "app/common/choicefield.h"
#include "app/documents/partnerdocumentwindow.h"
#include "app/masterdata/warehousewindows.h"
#include "app/pos/heldsalesdialog.h"
#include "app/pos/pointofsalewindow.h"
#include "app/pos/pospaymentdialog.h"
#include "app/purchase/openers.h"
#include "app/sales/openers.h"
#include "engine/db/database.h"
#include "dbchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

using DocumentOpener = void (*)(QWidget *, Context &);
Q_DECLARE_METATYPE(DocumentOpener)

// A new shop on a database as the first start makes it: the owner adds a
// warehouse, a staff member and a goods with stock, nothing more, and the
// point of sale, the documents and the vouchers work at once.
class TestNewShop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pointOfSaleSellsByKeysAlone();
    void documentsOpenWithTheDefaults_data();
    void documentsOpenWithTheDefaults();
    void voucherOffersCash();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // The key the point of sale's hint shows under `label`.
    static Qt::Key hintedKey(QWidget *window, const char *label);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    int m_warehouse = 0;
};

void TestNewShop::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    // The first warehouse, added as the owner adds it: the dialog offers it
    // as the default.
    WarehouseDialog dialog(ctx());
    dialog.setAddMode();
    typeInto(&dialog, "Edit1", QStringLiteral("总仓"));
    dialog.save();
    m_warehouse = dialog.savedId();
    QVERIFY(m_warehouse > 0);
    db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES (?, ?)"), {QStringLiteral("张三"), QStringLiteral("ZS")});
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc, sj) VALUES ('6901234567892', '牛奶', '盒', 10, ?)"),
              {Money::of("2.5")});
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES ('6901234567892', ?, 10, 2)"), {m_warehouse});
}

void TestNewShop::cleanup()
{
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    m_boxes.reset();
    m_t.reset();
}

Qt::Key TestNewShop::hintedKey(QWidget *window, const char *label)
{
    const QKeySequence key = QKeySequence::fromString(child<QLabel>(window, label)->text());
    return key.isEmpty() ? Qt::Key_unknown : key[0].key();
}

void TestNewShop::pointOfSaleSellsByKeysAlone()
{
    PointOfSaleWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("普通客户"));
    QCOMPARE(child<ChoiceField>(&w, "Edit3")->text(), QStringLiteral("总仓"));
    QCOMPARE(w.paymentMethod(), QStringLiteral("现金"));
    // The hint names function keys the window does not take as typing.
    const Qt::Key hold = hintedKey(&w, "Label104");
    const Qt::Key resume = hintedKey(&w, "Label105");
    QCOMPARE(hold, Qt::Key_F6);
    QCOMPARE(resume, Qt::Key_F7);

    // The handler, chosen once from its list.
    QCOMPARE(focusedName(), QStringLiteral("Edit1"));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusedName(), QStringLiteral("ComboBox3"));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QVERIFY(w.handlerId() != 0);
    press(Qt::Key_Return);
    QCOMPARE(focusedName(), QStringLiteral("Edit1"));

    // Rung up, held and resumed by the hinted keys.
    const QString number = w.number();
    type(QStringLiteral("6901234567892"));
    press(Qt::Key_Return);
    QVERIFY(w.isSelling());
    press(hold);
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("确定挂单吗?"), QStringLiteral("挂单成功！")}));
    QVERIFY(!w.isSelling());
    QVERIFY(w.number() != number);
    m_boxes->clear();
    bool listed = false;
    whenModal<HeldSalesDialog>([&](HeldSalesDialog *) {
        listed = true;
        press(Qt::Key_F5);
    });
    press(resume);
    QVERIFY(listed);
    QVERIFY(activate(&w));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("解挂成功！")});
    QCOMPARE(w.number(), number);

    // Paid with F5, the amount typed in the payment window.
    bool paid = false;
    whenModal<PosPaymentDialog>([&](PosPaymentDialog *) {
        paid = true;
        type(QStringLiteral("5"));
        press(Qt::Key_Return);
    });
    press(Qt::Key_F5);
    QVERIFY(paid);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("解挂成功！")});
    // Posted to the general customer, into cash.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, kh, ck, yfje, sfje FROM lsxsd")),
             QStringList{QStringLiteral("%1|11|%2|2.5|2.5").arg(number).arg(m_warehouse)});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT je, kmmc FROM xjyh")), QStringList{"2.5|现金"});
    // The next sale has the general customer again.
    QCOMPARE(w.customerId(), qint64(11));
}

void TestNewShop::documentsOpenWithTheDefaults_data()
{
    QTest::addColumn<DocumentOpener>("open");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<qint64>("partnerId");
    QTest::newRow("采购进货") << DocumentOpener(openPurchaseReceipt) << "普通供货商" << qint64(2);
    QTest::newRow("商品销售") << DocumentOpener(openSale) << "普通客户" << qint64(11);
}

void TestNewShop::documentsOpenWithTheDefaults()
{
    QFETCH(DocumentOpener, open);
    QFETCH(QString, partner);
    QFETCH(qint64, partnerId);
    bool checked = false;
    whenModal<PartnerDocumentWindow>([&](PartnerDocumentWindow *w) {
        QCOMPARE(w->partnerId(), partnerId);
        QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), partner);
        QCOMPARE(w->warehouseId(), m_warehouse);
        checked = true;
        w->reject();
    });
    open(nullptr, ctx());
    QVERIFY(checked);
    QVERIFY(m_boxes->shown().isEmpty());
}

void TestNewShop::voucherOffersCash()
{
    PaymentVoucherWindow voucher(ctx(), PartnerKind::Customer);
    voucher.prepareOnAccount(QStringLiteral("普通客户"), Money());
    auto *methods = child<QComboBox>(&voucher, "ComboBox1");
    QCOMPARE(methods->count(), 2);
    QCOMPARE(methods->itemText(1), QStringLiteral("现金"));
    QCOMPARE(methods->currentText(), QStringLiteral("现金"));
}

QTEST_MAIN(TestNewShop)
#include "tst_newshop.moc"
