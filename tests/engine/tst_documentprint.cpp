/*
 * Checks the header variables and the line dataset that DocumentPrint::build gives a purchase
 * receipt, a purchase return and a sale. For each data row, init provides a fresh TestDb with two
 * goods. The row then commits one line through ItemStaging and a second line under the same number
 * through stageAndCommit. Only the first line's ids go into the printout, so the check proves the
 * print is limited to lineIds. The expected map is compared key by key, so variables beyond it go
 * unchecked, except the one asserted absent.
 */
#include "engine/db/database.h"
#include "engine/documents/documentprint.h"
#include "engine/documents/itemstaging.h"
#include "engine/sales/salelines.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

// Lets QTest::addColumn and QFETCH carry DocumentKind values in the data table.
Q_DECLARE_METATYPE(lcjxc::DocumentKind)

using namespace lcjxc;
using namespace lcjxc::test;

// The printout values of the documents with a partner: the partner's card
// comes from the suppliers or the customers by the document's kind, and
// only the lines the window lists are printed.
class TestDocumentPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void printoutValues_data();
    void printoutValues();

private:
    Database &db() { return m_t->db(); }
    std::unique_ptr<TestDb> m_t;
};

void TestDocumentPrint::init()
{
    // init runs before each data row and cleanup after it, so the supplier and customer rows
    // inserted by one row never meet those of another.
    m_t = std::make_unique<TestDb>();
    // A1 is the line that is printed; A2 is only used for the other window's line under the same
    // number.
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, kc) VALUES ('A1', 1, '禾风可乐', 'HFKL', '瓶', 7)"));
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, kc) VALUES ('A2', 2, '云朵可乐', 'YDKL', '听', 3)"));
}

void TestDocumentPrint::cleanup() { m_t.reset(); }

void TestDocumentPrint::printoutValues_data()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("templateName");
    QTest::newRow("purchase receipt") << DocumentKind::PurchaseReceipt << "CJ240501010001" << "rmcgjh";
    QTest::newRow("purchase return") << DocumentKind::PurchaseReturn << "CT240501010001" << "rmcgth";
    QTest::newRow("sale") << DocumentKind::Sale << "XS240501010001" << "rmlsxs";
}

void TestDocumentPrint::printoutValues()
{
    QFETCH(DocumentKind, kind);
    QFETCH(QString, number);
    QFETCH(QString, templateName);
    const bool sale = kind == DocumentKind::Sale;
    // A supplier and a customer of the same name: the kind picks the card.
    db().exec(QStringLiteral("INSERT INTO ghsxx (ghsmc, lxr, lxdh, lxdz) VALUES ('东方批发', '王五', '0571-1', '解放路1号')"));
    db().exec(QStringLiteral("INSERT INTO khxx (khmc, lxr, lxdh, lxdz) VALUES ('东方批发', '赵六', '0571-2', '延安路2号')"));
    db().exec(QStringLiteral("UPDATE gsxx SET gsmc = '岚川商店', lxdh = '0571-9', lxdz = '湖滨路'"));
    ItemStaging staging(db(), QStringLiteral("admin"), kind);
    // Sale lines go through SaleLines::picked with an extra Money(1), and the other kinds through
    // StagedItem::priced. Either way A1 gets price 2.5 and quantity 4, which the zje sum of 10
    // checks (2.5 × 4).
    const auto item = [sale](const QString &goods, Money price, Money quantity) {
        return sale ? SaleLines::picked(goods, price, Money(1), quantity) : StagedItem::priced(goods, price, quantity);
    };
    staging.stage(item(QStringLiteral("A1"), Money::of("2.5"), Money(4)));
    // commitTo returns the ids of the lines it committed, and these become the printout's lineIds.
    const QList<qint64> mine = staging.commitTo(number);
    // A line of another window under the same number is not printed.
    staging.stageAndCommit(item(QStringLiteral("A2"), Money(1), Money(1)), number);

    DocumentPrintout p;
    p.lineIds = mine;
    p.number = number;
    p.warehouseName = QStringLiteral("主仓库");
    p.dateText = QStringLiteral("2024-05-01");
    p.remark = QStringLiteral("备注<1>");
    p.payable = Money(10);
    p.paid = Money::of("7.5");
    p.handlerName = QStringLiteral("张三");
    p.operatorName = QStringLiteral("admin");
    // The blanks around the name are not in the expected ghsmc, and the card is still found, so
    // the name is matched without them.
    p.partnerName = QStringLiteral(" 东方批发 ");
    const report::Report r = DocumentPrint::build(db(), ProgramFolder(m_t->folder()), kind, templateName, p);
    // Amounts appear as figures with two decimals here: 10 as "10.00" and 7.5 as "7.50". sm stays
    // empty although 2.5 of the 10 is unpaid.
    QMap<QString, QString> expected{
        {"id", number}, {"ck", "主仓库"}, {"kdrq", "2024-05-01"}, {"bz", "备注<1>"}, {"yfje", "10.00"},
        {"sfje", "7.50"}, {"jbr", "张三"}, {"czy", "admin"}, {"sm", ""}, {"ghsmc", "东方批发"},
        {"dwmc", "岚川商店"}, {"dwdh", "0571-9"}, {"dwdz", "湖滨路"}};
    if (sale)
        expected.insert({{"lxr", "赵六"}, {"lxdh", "0571-2"}, {"lxdz", "延安路2号"}});
    else
        expected.insert({{"lxr", "王五"}, {"lxdh", "0571-1"}, {"lxdz", "解放路1号"}});
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(r.variable(it.key()), it.value());
    // No yfje_dx variable is added for these templates.
    QVERIFY(!r.variables().contains(QStringLiteral("yfje_dx")));
    QCOMPARE(r.datasets().size(), 1);
    const report::ReportDataset &rows = r.datasets().first();
    // The A2 line is committed under the same number, but its id is not in lineIds, so exactly one
    // row remains.
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.text(0, QStringLiteral("spmc")), QStringLiteral("禾风可乐"));
    QCOMPARE(rows.sum(QStringLiteral("zje")), Money(10));
}

QTEST_GUILESS_MAIN(TestDocumentPrint)
#include "tst_documentprint.moc"
