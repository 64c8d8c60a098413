/*
 * Tests OpenLines against six document kinds drawn from one shared data table. pickBoth() stages
 * lines through ItemStaging under a fresh number: two lines the window lists as its own, and one
 * more line under the same number that it does not list. The tests then check that select() lists
 * only the given ids, that renumber() moves only those, and that discard() deletes them and gives
 * back the goods totals that staging changed. saveHeader() writes a header row for a number, and
 * after that the lines under it count as saved. init() builds a fresh TestDb with goods G1 and G2
 * for every test.
 */
#include "engine/db/database.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/errors.h"
#include "engine/session/session.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlRecord>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Lets DocumentKind be a data column read with QFETCH.
Q_DECLARE_METATYPE(lcjxc::DocumentKind)

// The lines a document window lists, by kind: only the window's own lines of
// its number with the columns its list shows, moved to a new number on a
// date change, and given back at close; another window's lines under the
// same number and the lines of a saved document stay where they are.
class TestOpenLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void selectListsTheWindowsOwnLines_data();
    void selectListsTheWindowsOwnLines();
    void renumberMovesOnlyTheListedLines_data();
    void renumberMovesOnlyTheListedLines();
    void discardGivesTheTotalsBack_data();
    void discardGivesTheTotalsBack();

private:
    void kinds();
    QString numberFor(DocumentKind kind, const QDate &date);
    QList<qint64> pick(DocumentKind kind, const QString &number, const QString &goods, Quantity quantity);
    struct Picked
    {
        QString number; // today's
        QList<qint64> mine; // G1 2, G2 1
        QList<qint64> theirs; // G1 1, another window's line under the same number
    };
    Picked pickBoth(DocumentKind kind);
    // Saves the header of `number`: its lines are no longer open.
    void saveHeader(DocumentKind kind, const QString &number);

    std::unique_ptr<TestDb> m_t;
    Database &db() { return m_t->db(); }
    const Session &session() { return m_t->context().session(); }
};

void TestOpenLines::init()
{
    m_t = std::make_unique<TestDb>();
    addGoods(db(), QStringLiteral("G1"), 10, 3);
    addGoods(db(), QStringLiteral("G2"), 10, 4);
}

void TestOpenLines::cleanup() { m_t.reset(); }

QString TestOpenLines::numberFor(DocumentKind kind, const QDate &date)
{
    // Turns the document kind into its number kind through the kind's code, then asks next() for
    // the session operator's code. The result is the number a new document of that kind would get
    // on that date.
    return DocumentNumbering::next(db(), *DocumentNumbering::kindOf(DocumentKinds::code(kind)), date, session().czyCode);
}

QList<qint64> TestOpenLines::pick(DocumentKind kind, const QString &number, const QString &goods, Quantity quantity)
{
    // Each call uses its own ItemStaging under the operator's name. commitTo writes the one staged
    // line under number, dated today, and returns the new line ids.
    ItemStaging staging(db(), session().czyName, kind);
    staging.stage(StagedItem::priced(goods, 2, quantity));
    return staging.commitTo(number, QDate::currentDate());
}

TestOpenLines::Picked TestOpenLines::pickBoth(DocumentKind kind)
{
    // The number is taken before any line is written, so all three lines share it; mine holds the
    // G1 and G2 lines, theirs the extra G1 line.
    Picked p;
    p.number = numberFor(kind, QDate::currentDate());
    p.mine = pick(kind, p.number, QStringLiteral("G1"), 2);
    p.mine += pick(kind, p.number, QStringLiteral("G2"), 1);
    p.theirs = pick(kind, p.number, QStringLiteral("G1"), 1);
    return p;
}

void TestOpenLines::saveHeader(DocumentKind kind, const QString &number)
{
    const DocumentKindInfo &k = DocumentKinds::info(kind);
    // Inserting a header row whose id is the number is what makes its lines count as saved in
    // these tests.
    db().exec(QStringLiteral("INSERT INTO %1 (id, czy) VALUES (?, ?)").arg(QLatin1String(k.headerTable)),
              {number, session().czyName});
    // A sale without a customer is a held sale, whose lines are still open.
    if (kind == DocumentKind::Sale)
        db().exec(QStringLiteral("UPDATE lsxsd SET kh = 1 WHERE id = ?"), {number});
}

void TestOpenLines::kinds()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::addColumn<QStringList>("columns");
    // The two totals are text that Money::parse reads. They trace G1's total from 10: a purchase
    // receipt adds, so picking 2 and 1 gives 13, and discarding the window's 2 leaves 11. A
    // return, sale or loss subtracts, giving 7 and then 9. A transfer leaves 10 both times.
    QTest::addColumn<QString>("totalAfterPick"); // G1 after picking 2 + 1
    QTest::addColumn<QString>("totalWithTheirs"); // G1 with the other window's 1 alone
    // The goods columns end the list for five kinds. The loss list spells out its own set, with
    // spbz in place of bz and bsbz, dj and zje after it.
    const QString goods = QStringLiteral("dw,ys,ggxh,kc,sccs,bz");
    const auto cols = [](const QString &text) { return text.split(u','); };
    QTest::newRow("purchase receipt") << DocumentKind::PurchaseReceipt
                                      << cols(QStringLiteral("id,jhid,spid,spmc,dj,sl,zje,") + goods) << "13" << "11";
    QTest::newRow("purchase return") << DocumentKind::PurchaseReturn
                                     << cols(QStringLiteral("id,thid,spid,spmc,dj,sl,zje,") + goods + QStringLiteral(",jj"))
                                     << "7" << "9";
    QTest::newRow("sale") << DocumentKind::Sale
                          << cols(QStringLiteral("id,xsid,spid,spmc,dj,sl,zhje,dzl,zje,") + goods) << "7" << "9";
    QTest::newRow("transfer") << DocumentKind::Transfer
                              << cols(QStringLiteral("id,dbid,spid,spmc,sl,") + goods + QStringLiteral(",jj")) << "10" << "10";
    QTest::newRow("loss") << DocumentKind::Loss
                          << cols(QStringLiteral("id,bsid,spid,spmc,sl,dw,ys,ggxh,kc,sccs,spbz,jj,bsbz,dj,zje"))
                          << "7" << "9";
    QTest::newRow("split") << DocumentKind::SplitLines
                           << cols(QStringLiteral("id,cfid,spid,spmc,dj,sl,zje,") + goods) << "13" << "11";
}

void TestOpenLines::selectListsTheWindowsOwnLines_data() { kinds(); }

void TestOpenLines::selectListsTheWindowsOwnLines()
{
    QFETCH(DocumentKind, kind);
    QFETCH(QStringList, columns);
    const auto [number, mine, theirs] = pickBoth(kind);

    // columns() must name the same fields, in the same order, that the select query returns.
    QCOMPARE(OpenLines::columns(kind), columns);
    QSqlQuery q = OpenLines::select(db(), kind, session().czyName, number, mine);
    QStringList names;
    // Field names are lowered before the comparison, so only their spelling has to match.
    for (int i = 0; i < q.record().count(); ++i)
        names << q.record().fieldName(i).toLower();
    QCOMPARE(names, columns);
    QList<qint64> listed;
    while (q.next()) {
        listed << q.value(0).toLongLong();
        QCOMPARE(q.value(1).toString(), number);
        // Each row must be under the number. Column 3 must read the fixed text followed by the
        // goods id in column 2.
        QCOMPARE(q.value(3).toString(), QStringLiteral("商品") + q.value(2).toString());
    }
    QCOMPARE(listed, mine);
    // An empty id list lists nothing, so select() never falls back to every line of the number.
    // Another operator name lists nothing even with the right ids.
    QVERIFY(!OpenLines::select(db(), kind, session().czyName, number, {}).next());
    QVERIFY(!OpenLines::select(db(), kind, QStringLiteral("other"), number, mine).next());
    // ids() takes no window list: it returns every open line of the operator and number, the
    // window's lines first.
    QCOMPARE(OpenLines::ids(db(), kind, session().czyName, number), mine + theirs);

    // Once the document is saved its lines are no longer listed.
    saveHeader(kind, number);
    QVERIFY(!OpenLines::select(db(), kind, session().czyName, number, mine).next());
    // Once a header exists, ids() returns nothing either.
    QVERIFY(OpenLines::ids(db(), kind, session().czyName, number).isEmpty());
}

void TestOpenLines::renumberMovesOnlyTheListedLines_data() { kinds(); }

void TestOpenLines::renumberMovesOnlyTheListedLines()
{
    QFETCH(DocumentKind, kind);
    const QDate today = QDate::currentDate();
    const auto [number, mine, theirs] = pickBoth(kind);

    // Yesterday has no numbers yet, so the moved lines get yesterday's prefix followed by 0001.
    const QString moved = OpenLines::renumber(db(), kind, session(), number, today.addDays(-1), mine);
    QCOMPARE(moved, DocumentNumbering::prefix(*DocumentNumbering::kindOf(DocumentKinds::code(kind)), today.addDays(-1),
                                              session().czyCode)
                        + QStringLiteral("0001"));
    QCOMPARE(OpenLines::ids(db(), kind, session().czyName, moved), mine);
    // The unlisted line keeps the old number.
    QCOMPARE(OpenLines::ids(db(), kind, session().czyName, number), theirs);
    // And back: today's number is the one the other window's line keeps.
    QCOMPARE(OpenLines::renumber(db(), kind, session(), moved, today, mine), number);
    // Moving back reunites all three lines under today's number.
    QCOMPARE(OpenLines::ids(db(), kind, session().czyName, number), mine + theirs);

    // A saved document's number is passed over.
    saveHeader(kind, moved);
    // Renumbering to yesterday again must pass over the number now saved, and the new number still
    // receives only the window's lines.
    const QString next = OpenLines::renumber(db(), kind, session(), number, today.addDays(-1), mine);
    QVERIFY(next != moved);
    QCOMPARE(OpenLines::ids(db(), kind, session().czyName, next), mine);
    QCOMPARE(OpenLines::ids(db(), kind, session().czyName, number), theirs);
}

void TestOpenLines::discardGivesTheTotalsBack_data() { kinds(); }

void TestOpenLines::discardGivesTheTotalsBack()
{
    QFETCH(DocumentKind, kind);
    QFETCH(QString, totalAfterPick);
    const auto [number, mine, theirs] = pickBoth(kind);
    // Staging has already changed G1's total by the time the lines are committed.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), *Money::parse(totalAfterPick));

    // An id that no longer exists changes nothing.
    OpenLines::discard(db(), kind, session().czyName, mine + QList<qint64>{999999});
    // Only the unlisted line is left; the unknown id 999999 was ignored without an error.
    QCOMPARE(OpenLines::ids(db(), kind, session().czyName, number), theirs);
    QFETCH(QString, totalWithTheirs);
    const Quantity oneLeft = *Money::parse(totalWithTheirs);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), oneLeft);
    // G1 drops back to the total of the unlisted line alone, and G2's single picked line is given
    // back in full.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G2")), Quantity(10));

    // A line saved by another window meanwhile is left alone.
    saveHeader(kind, number);
    OpenLines::discard(db(), kind, session().czyName, theirs);
    // After saveHeader, discarding that line leaves its row in the line table, and G1's total
    // stays where it was.
    QCOMPARE(count(db(), QLatin1String(DocumentKinds::info(kind).lineTable)), 1);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), oneLeft);
}

// Runs the tests without a GUI application; the .moc include serves the Q_OBJECT class declared
// here.
QTEST_GUILESS_MAIN(TestOpenLines)
#include "tst_openlines.moc"
