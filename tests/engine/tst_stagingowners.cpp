#include "engine/db/database.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/pickergoods.h"
#include "engine/documents/stagingowner.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

Q_DECLARE_METATYPE(lcjxc::DocumentKind)

// Two workstations logged in as the same operator (two connections to one
// database) pick for the same kind of document at once: each picker lists,
// confirms and discards only its own rows, and takes over another picker's
// rows only once that picker is gone.
class TestStagingOwners : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void livePickersKeepTheirRows_data();
    void livePickersKeepTheirRows();
    void rowsOfAGonePickerAreTakenOver_data();
    void rowsOfAGonePickerAreTakenOver();
    void rowsOfAnEarlierRunAreTakenOver();

private:
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<Database> m_b; // the second workstation
    Database &db() { return m_t->db(); }
};

namespace {

const QString Operator = QStringLiteral("admin");

QStringList goodsOf(const ItemStaging &staging)
{
    QStringList out;
    for (const StagedItem &item : staging.items())
        out << item.goodsId;
    return out;
}

// The goods of the lines a confirm wrote, in line order.
QStringList lineGoods(Database &db, DocumentKind kind, const QList<qint64> &ids)
{
    const DocumentKindInfo &k = DocumentKinds::info(kind);
    QStringList out;
    for (qint64 id : ids)
        out << db.scalar(QStringLiteral("SELECT spid FROM %1 WHERE id = ?").arg(QLatin1String(k.lineTable)), {id}).toString();
    return out;
}

} // namespace

void TestStagingOwners::init()
{
    m_t = std::make_unique<TestDb>();
    for (const char *id : {"G1", "G2", "G3"})
        addGoods(db(), QString::fromLatin1(id), 10);
    m_b = m_t->openSecond(QStringLiteral("workstation_b"));
}

void TestStagingOwners::cleanup()
{
    m_b.reset();
    m_t.reset();
}

void TestStagingOwners::livePickersKeepTheirRows_data()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::addColumn<QString>("number");
    QTest::newRow("purchase receipts") << DocumentKind::PurchaseReceipt << "CJ240105010001";
    QTest::newRow("sales") << DocumentKind::Sale << "XS240105010001";
}

void TestStagingOwners::livePickersKeepTheirRows()
{
    QFETCH(DocumentKind, kind);
    QFETCH(QString, number);
    ItemStaging a(db(), Operator, kind);
    a.stage(StagedItem::priced(QStringLiteral("G1"), 2, 1));
    a.stage(StagedItem::priced(QStringLiteral("G2"), 2, 2));

    // B opens on the other workstation while A is still picking.
    ItemStaging b(*m_b, Operator, kind);
    QCOMPARE(b.adoptLeftRows(), 0);
    b.stage(StagedItem::priced(QStringLiteral("G3"), 2, 3));
    QCOMPARE(goodsOf(b), QStringList{QStringLiteral("G3")});
    QSqlQuery listed = PickerGoods::staged(*m_b, kind, Operator, b.owner(), b.rows());
    QVERIFY(listed.next());
    QCOMPARE(listed.value(1).toString(), QStringLiteral("G3"));
    QVERIFY(!listed.next());
    // A picker opened beside A on A's own workstation takes nothing either.
    QCOMPARE(ItemStaging(db(), Operator, kind).adoptLeftRows(), 0);
    QCOMPARE(goodsOf(a), (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));

    // Each confirm writes exactly its own picker's rows.
    const QList<qint64> linesA = a.commitTo(number);
    QCOMPARE(lineGoods(db(), kind, linesA), (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    QCOMPARE(goodsOf(b), QStringList{QStringLiteral("G3")});
    const QList<qint64> linesB = b.commitTo(number);
    QCOMPARE(lineGoods(*m_b, kind, linesB), QStringList{QStringLiteral("G3")});
    QCOMPARE(count(db(), QStringLiteral("tempspxf")), 0);
    // The goods totals moved once for each pick.
    const int sign = DocumentKinds::pickSign(kind);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(10 + 1 * sign));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G2")), Quantity(10 + 2 * sign));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G3")), Quantity(10 + 3 * sign));
}

void TestStagingOwners::rowsOfAGonePickerAreTakenOver_data()
{
    // How picker A on the second workstation ends without confirming.
    QTest::addColumn<QString>("end");
    QTest::newRow("picker closed") << "picker";
    QTest::newRow("program ended") << "program";
    if (TestDb::usingPostgres())
        QTest::newRow("program crashed: the server ends its session") << "crash";
}

void TestStagingOwners::rowsOfAGonePickerAreTakenOver()
{
    QFETCH(QString, end);
    auto a = std::make_unique<ItemStaging>(*m_b, Operator, DocumentKind::PurchaseReceipt);
    const QList<qint64> rowsA{a->stage(StagedItem::priced(QStringLiteral("G1"), 2, 1)),
                              a->stage(StagedItem::priced(QStringLiteral("G2"), 2, 2))};
    // A picker of another workstation has a row of its own.
    ItemStaging other(db(), Operator, DocumentKind::PurchaseReceipt);
    const qint64 otherRow = other.stage(StagedItem::priced(QStringLiteral("G3"), 2, 3));

    if (end == QLatin1String("picker")) {
        a.reset();
    } else if (end == QLatin1String("program")) {
        a.reset();
        m_b.reset();
    } else {
        const QVariant pid = m_b->scalar(QStringLiteral("SELECT pg_backend_pid()"));
        QVERIFY(db().scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
        // The server lets the session's locks go once the backend has exited.
        QTRY_COMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt(), 0);
    }

    // The next picker takes A's rows over, and only those.
    ItemStaging next(db(), Operator, DocumentKind::PurchaseReceipt);
    QCOMPARE(next.adoptLeftRows(), 2);
    QCOMPARE(next.rows(), rowsA);
    QCOMPARE(other.rows(), QList<qint64>{otherRow});
    // Once taken over they are the new picker's: a picker opened meanwhile
    // on the other workstation takes nothing.
    {
        auto b = m_t->openSecond(QStringLiteral("workstation_c"));
        QCOMPARE(ItemStaging(*b, Operator, DocumentKind::PurchaseReceipt).adoptLeftRows(), 0);
    }
    const QList<qint64> lines = next.commitTo(QStringLiteral("CJ240105010001"));
    QCOMPARE(lineGoods(db(), DocumentKind::PurchaseReceipt, lines), (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(11));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G2")), Quantity(12));
    QCOMPARE(goodsOf(other), QStringList{QStringLiteral("G3")});
    if (end == QLatin1String("crash"))
        a.reset(); // its connection is gone: letting the token go does nothing
}

void TestStagingOwners::rowsOfAnEarlierRunAreTakenOver()
{
    // Rows a program left when it crashed (their token held by nobody now)
    // and rows staged before the owners were kept (token 0).
    for (int token : {0, 977})
        db().exec(QStringLiteral("INSERT INTO tempspxf (spid, dj, sl, zje, czy, djlx, syz) VALUES ('G1', 2, 1, 2, ?, 'XS', ?)"),
                  {Operator, token});
    ItemStaging sale(*m_b, Operator, DocumentKind::Sale);
    QCOMPARE(sale.adoptLeftRows(), 2);
    QCOMPARE(sale.count(), 2);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf WHERE syz = ?"), {sale.owner()}).toInt(), 2);
    // Live are the owners that still stand, on either workstation.
    StagingOwner owner(db());
    QVERIFY(owner.token() != 0);
    QVERIFY(owner.token() != sale.owner());
    QCOMPARE(StagingOwner::live(db(), {0, 977, sale.owner(), owner.token()}), (QSet<int>{sale.owner(), owner.token()}));
    QVERIFY(sale.discard());
    QCOMPARE(count(db(), QStringLiteral("tempspxf")), 0);
}

QTEST_GUILESS_MAIN(TestStagingOwners)
#include "tst_stagingowners.moc"
