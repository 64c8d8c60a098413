/*
 * Checks that DocumentReprint rebuilds a partner's past documents with the values a list row would
 * print. Each test starts from a fresh TestDb with its program folder prepared and the purchase
 * fixture written. document() then writes one goods receipt, return, payment voucher or opening
 * record and returns its number. printedValues reads the header for that number, fills a
 * ReprintForm as the supplier window does, builds the report, and compares its template and chosen
 * variables. customerDocuments does the same for a customer's sale, sales return and receipt
 * voucher.
 */
#include "engine/accounts/partners.h"
#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/reports/documentreprint.h"
#include "purchasequeryfixture.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The documents of a partner printed again as the management windows print
// them: the row's amounts and the partner shown for goods documents, the
// voucher's own amount for payments.
class TestPartnerReprint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void printedValues_data();
    void printedValues();
    void customerDocuments();

private:
    Database &db() { return m_t->db(); }
    const Session &session() { return m_t->context().session(); }
    QString document(const QString &which);
    // Created in init and reset in cleanup, so each test function starts from an empty database;
    // db() and session() are only usable between those two calls.
    std::unique_ptr<TestDb> m_t;
    // Ids of the supplier, warehouse and staff that the fixture wrote; every document written
    // below is attached to them.
    PurchaseQueryFixture m_f;
};

void TestPartnerReprint::init()
{
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    m_f = PurchaseQueryFixture::write(db(), session());
    // The company names written here are what the dwmc and dwjc variables of a printed voucher are
    // expected to show.
    db().exec(QStringLiteral("UPDATE gsxx SET gsmc = '岚川商店', gsjc = '岚川'"));
}

void TestPartnerReprint::cleanup() { m_t.reset(); }

// The document of a row of the table, written as its window would.
QString TestPartnerReprint::document(const QString &which)
{
    const QDate day = PurchaseQueryFixture::Today;
    // One line of item A whose total the row names give as 1000. With discount set, 950 paid
    // prints a due of 950 and a discount of 50. Without it, 600 paid prints a debt of 400.
    auto receipt = [&](Money paid, bool discount) {
        return PurchaseQueryFixture::saveReceipt(db(), session(), day, m_f.supplier1, m_f.warehouse1, m_f.staff,
                                                 {{QStringLiteral("A"), Money(100), Money(10)}}, paid, discount);
    };
    // settles is the number of the document the payment settles, or empty for a payment on
    // account; the number passed in is returned as the document number.
    auto voucher = [&](const QString &number, Money amount, const QString &settles) {
        Payments::writeVoucher(db(), PartnerKind::Supplier,
                               {number, m_f.supplier1, day, QStringLiteral("现金"), amount, m_f.staff,
                                QStringLiteral("付款备注"), QStringLiteral("admin"), settles});
        return number;
    };
    if (which == "discount")
        return receipt(Money(950), true);
    if (which == "debt")
        return receipt(Money(600), false);
    if (which == "paid in full")
        return receipt(Money(1000), false);
    if (which == "discount and debt") {
        // The receipt helper takes a single discount flag, so a receipt with both a discount and a
        // debt (due 950, paid 600, lines of 1000) is inserted directly into jhd and jhsp.
        db().exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, bz, czy) "
                                 "VALUES ('CJ260331010090', ?, ?, '2026-03-31', 950, 600, ?, '', 'admin')"),
                  {m_f.supplier1, m_f.warehouse1, m_f.staff});
        db().exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) VALUES ('CJ260331010090', 'A', 10, 100, 1000, 'admin')"));
        return QStringLiteral("CJ260331010090");
    }
    if (which == "return") {
        // The return is stored with negative amounts, and the print is expected to show both as
        // 300.00.
        db().exec(QStringLiteral("INSERT INTO thd (id, ghs, ck, thrq, yfje, sfje, jbr, bz, czy) "
                                 "VALUES ('CT260331010090', ?, ?, '2026-03-31', -300, -300, ?, '', 'admin')"),
                  {m_f.supplier1, m_f.warehouse1, m_f.staff});
        return QStringLiteral("CT260331010090");
    }
    if (which == "on account")
        return voucher(QStringLiteral("GF260331010090"), Money(40), {});
    // The receipt saved with nothing paid gives this voucher a document to settle.
    if (which == "settling")
        return voucher(QStringLiteral("GF260331010091"), Money(40), receipt(Money(0), false));
    if (which == "opening") {
        // Adding a supplier with an opening of 200 writes the opening record whose number is then
        // reprinted.
        const qint64 id = Partners(db(), PartnerKind::Supplier)
                              .add(PartnerCard{QStringLiteral("期初户"), {}, {}, {}, {}, false, Money(200)}, session(), day);
        return Payments::opening(db(), PartnerKind::Supplier, id)->number;
    }
    // An unknown label yields an empty number, which printedValues rejects before building
    // anything.
    return {};
}

void TestPartnerReprint::printedValues_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QStringList>("expected"); // name=value
    // An entry with nothing after '=', such as sm=, requires the variable to be empty.
    QTest::newRow("CJ lines 1000, due 950, paid 950")
        << "discount" << "rmcgjh" << QStringList{"sm=此单优惠金额:50元", "yfje=玖佰伍拾元整"};
    QTest::newRow("CJ lines 1000, due 1000, paid 600")
        << "debt" << "rmcgjh" << QStringList{"sm=此单欠款金额:400元", "sfje=陆佰元整"};
    QTest::newRow("CJ lines 1000, due 950, paid 600") << "discount and debt" << "rmcgjh" << QStringList{"sm=此单优惠金额:50元"};
    QTest::newRow("CJ fully paid, no discount") << "paid in full" << "rmcgjh" << QStringList{"sm="};
    QTest::newRow("CT stored with yfje -300") << "return" << "rmcgth" << QStringList{"yfje=300.00", "sfje=300.00"};
    QTest::newRow("GF on account, 40")
        << "on account" << "rmghsfk"
        << QStringList{"dxje=肆拾元整", "xxje=40.00", "fkfs=现金", "jbr=张三", "bz=付款备注", "czy=admin",
                       "rq=2026-03-31", "ghsmc=汇林", "lxdh=0571-1234", "dwjc=岚川", "dwmc=岚川商店"};
    QTest::newRow("GF settling a receipt with 40") << "settling" << "rmghsfk" << QStringList{"dxje=肆拾元整", "xxje=40.00"};
    QTest::newRow("opening record of 200")
        << "opening" << "rmghsfk" << QStringList{"xxje=-200.00", "dxje=负贰佰元整", "fkfs=期初应付"};
}

void TestPartnerReprint::printedValues()
{
    QFETCH(QString, which);
    QFETCH(QString, templateName);
    QFETCH(QStringList, expected);
    const QString number = document(which);
    QVERIFY(!number.isEmpty());
    const auto header = DocumentReprint::header(db(), number);
    QVERIFY(header);
    // What the supplier window passes for a row of its list.
    ReprintForm form;
    form.handlerName = header->handlerName;
    // Vouchers get only the handler, so for GF numbers the partner name, phone and company names
    // expected below must come from build's own lookups.
    if (!number.startsWith(QLatin1String("GF"))) {
        form.partnerName = QStringLiteral("汇林");
        form.payable = header->payable;
        form.paid = header->paid;
    }
    const report::Report r = DocumentReprint::build(db(), m_t->context().folder(), number, form);
    QCOMPARE(r.templateName(), templateName);
    for (const QString &pair : expected) {
        // Comparing the whole name=value text puts the variable's name into any failure message.
        const qsizetype eq = pair.indexOf(u'=');
        QCOMPARE(pair.left(eq) + u'=' + r.variable(pair.left(eq)), pair);
    }
    // Rendering must produce output too, not just fill the variables.
    QVERIFY(!r.renderHtml().isEmpty());
}

void TestPartnerReprint::customerDocuments()
{
    // A customer with contact and phone but no opening, so its only business is what is written
    // below.
    const qint64 k = Partners(db(), PartnerKind::Customer)
                         .add(PartnerCard{QStringLiteral("城东超市"), QStringLiteral("赵六"), QStringLiteral("0571-9"), {}, {},
                                          false, std::nullopt},
                              session(), PurchaseQueryFixture::Today);
    // Sale due and paid 90 on a line of 100, so the print shows a discount of 10 and 90 in words.
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                             "VALUES ('XS260331010001', ?, ?, '2026-03-31', 90, 90, ?, '', 'admin')"),
              {k, m_f.warehouse1, m_f.staff});
    db().exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje, dzl, zje, czy) "
                             "VALUES ('XS260331010001', 'A', 10, 10, 100, 1, 100, 'admin')"));
    // Sales return with due -30 and paid -20; the print shows both as positive amounts, 30.00 and
    // 20.00.
    db().exec(QStringLiteral("INSERT INTO xsthd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                             "VALUES ('XT260331010001', ?, ?, '2026-03-31', -30, -20, ?, '', 'admin')"),
              {k, m_f.warehouse1, m_f.staff});
    Payments::writeVoucher(db(), PartnerKind::Customer,
                           {QStringLiteral("KF260331010090"), k, PurchaseQueryFixture::Today, QStringLiteral("转帐"),
                            Money(25), m_f.staff, {}, QStringLiteral("admin"), {}});
    ReprintForm form;
    form.partnerName = QStringLiteral("城东超市");
    // The form carries only the partner name; the contact lxr is expected to come from the
    // customer card.
    const report::Report sale = DocumentReprint::build(db(), m_t->context().folder(), "XS260331010001", form);
    QCOMPARE(sale.templateName(), QStringLiteral("rmlsxs"));
    QCOMPARE(sale.variable("ghsmc"), QStringLiteral("城东超市"));
    QCOMPARE(sale.variable("lxr"), QStringLiteral("赵六"));
    QCOMPARE(sale.variable("sm"), QStringLiteral("此单优惠金额:10元"));
    QCOMPARE(sale.variable("yfje"), QStringLiteral("玖拾元整"));
    QCOMPARE(sale.datasets().first().rowCount(), 1);
    QCOMPARE(sale.datasets().first().text(0, "spmc"), QStringLiteral("商品A"));

    const report::Report back = DocumentReprint::build(db(), m_t->context().folder(), "XT260331010001", form);
    QCOMPARE(back.templateName(), QStringLiteral("rmxsth"));
    QCOMPARE(back.variable("yfje"), QStringLiteral("30.00"));
    QCOMPARE(back.variable("sfje"), QStringLiteral("20.00"));

    // Built without a form, the receipt voucher still finds the customer's name, and it has no
    // line dataset.
    const report::Report receipt = DocumentReprint::build(db(), m_t->context().folder(), "KF260331010090");
    QCOMPARE(receipt.templateName(), QStringLiteral("rmkhfk"));
    QCOMPARE(receipt.variable("ghsmc"), QStringLiteral("城东超市"));
    QCOMPARE(receipt.variable("xxje"), QStringLiteral("25.00"));
    QCOMPARE(receipt.variable("fkfs"), QStringLiteral("转帐"));
    QVERIFY(receipt.datasets().isEmpty());
    QVERIFY(!receipt.renderHtml().isEmpty());
}

QTEST_GUILESS_MAIN(TestPartnerReprint)
#include "tst_partnerreprint.moc"
