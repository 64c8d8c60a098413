#include "engine/db/database.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/inventory/transfersave.h"
#include "engine/purchase/purchasedeletion.h"
#include "engine/reports/consistencycheck.h"
#include "engine/session/session.h"
#include "dbchecks.h"
#include "shopday.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

Q_DECLARE_METATYPE(lcjxc::TransferField)

namespace {

const QStringList TouchedTables{QStringLiteral("kcdbd"), QStringLiteral("dbsp"), QStringLiteral("kc"),
                                QStringLiteral("spxx"), QStringLiteral("rz"), QStringLiteral("kcjs"),
                                QStringLiteral("tempxsph"), QStringLiteral("tempspbd"), QStringLiteral("tempyyfx")};

// "sl@cbj" of a stock row, "none" when there is none.
QString row(Database &db, const QString &goods, int warehouse)
{
    const QStringList rows =
        queryRows(db, QStringLiteral("SELECT sl, cbj FROM kc WHERE spid = ? AND ck = ?"), {goods, warehouse});
    return rows.isEmpty() ? QStringLiteral("none") : QString(rows.first()).replace(QLatin1Char('|'), QLatin1Char('@'));
}

// "sl|zje" of a monthly stock row, "" when there is none.
QString monthRow(Database &db, const QDate &date, int warehouse)
{
    const QStringList rows = queryRows(db, QStringLiteral("SELECT sl, zje FROM kcjs WHERE rq = ? AND ck = ?"),
                                       {MonthlyStock::month(date), warehouse});
    return rows.isEmpty() ? QString() : rows.first();
}

} // namespace

// The transfer save: how each line moves the two stock rows with the goods'
// value (the destination taking them in at the source's cost, a missing row
// created at the cost of the other side, or at the purchase price when
// neither has one), the header, log and monthly figures it writes and the
// goods totals and journals it leaves, the refusals in their order, a
// failure that must leave nothing behind, and a number another window took
// first.
class TestStockTransfer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void movesTheStockRows_data();
    void movesTheStockRows();
    void writesHeaderLogAndMonthlyFigures();
    void storedFiguresAgreeAfterADeletion_data();
    void storedFiguresAgreeAfterADeletion();
    void previousMonthFiguresGoToTheirMonths();
    void refusals_data();
    void refusals();
    void declinedConfirmationWritesNothing();
    void failureOnSecondLineLeavesNothing();
    void numberTakenMeanwhileSavesUnderNext();

private:
    Database &db() { return m_t->db(); }
    Session &session() { return m_t->context().session(); }
    // Picks the goods and confirms them under `number`, as the transfer
    // picker does.
    QList<qint64> pick(const QString &number, const QList<std::pair<QString, Quantity>> &lines);
    Transfer transfer(const QList<qint64> &lines, const QDate &date = QDate::currentDate());

    std::unique_ptr<TestDb> m_t;
    int m_source = 0;
    int m_destination = 0;
    int m_other = 0;
    qint64 m_staff = 0;
    QString m_number;
};

void TestStockTransfer::init()
{
    m_t = std::make_unique<TestDb>();
    m_source = addWarehouse(db(), QStringLiteral("一号仓"));
    m_destination = addWarehouse(db(), QStringLiteral("二号仓"));
    m_other = addWarehouse(db(), QStringLiteral("三号仓"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    addGoods(db(), QStringLiteral("G1"), Money(30), m("3.5"));
    addGoods(db(), QStringLiteral("G2"), Money(20), Money(2));
    addGoods(db(), QStringLiteral("G3"), Money(10), Money(1));
    m_number = DocumentNumbering::next(db(), NumberKind::DB, QDate::currentDate(), session().czyCode);
}

void TestStockTransfer::cleanup() { m_t.reset(); }

QList<qint64> TestStockTransfer::pick(const QString &number, const QList<std::pair<QString, Quantity>> &lines)
{
    return pickQuantities(db(), session().czyName, DocumentKind::Transfer, number, lines);
}

Transfer TestStockTransfer::transfer(const QList<qint64> &lines, const QDate &date)
{
    Transfer t;
    t.number = m_number;
    t.lineIds = lines;
    t.sourceName = QStringLiteral("一号仓 ");
    t.sourceId = m_source;
    t.destinationName = QStringLiteral("二号仓");
    t.destinationId = m_destination;
    t.handlerName = QStringLiteral("张三");
    t.handlerId = m_staff;
    t.date = date;
    t.remark = QStringLiteral("补货");
    return t;
}

void TestStockTransfer::movesTheStockRows_data()
{
    QTest::addColumn<QString>("source");      // "sl@cbj" before, or "none"
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("sourceAfter");
    QTest::addColumn<QString>("destinationAfter");
    QTest::addColumn<bool>("keepsValue"); // the goods' value over the warehouses stays

    // G1 has the purchase price 3.5. The destination takes the goods in at
    // the source's cost by the receipt's moving average; the source keeps
    // its cost.
    QTest::newRow("both rows: 4 at 5 join 2 at 7") << "10@5" << "2@7" << "4" << "6@5" << "6@5.6667" << true;
    QTest::newRow("100 at 1.20 and 50 at 1.50, 20 moved")
        << "100@1.2" << "50@1.5" << "20" << "80@1.2" << "70@1.4143" << true;
    QTest::newRow("dear into cheap") << "10@7" << "2@5" << "4" << "6@7" << "6@6.3333" << true;
    QTest::newRow("destination row holding 0") << "10@5" << "0@9" << "4" << "6@5" << "4@5" << true;
    QTest::newRow("source row only") << "10@5" << "none" << "4" << "6@5" << "4@5" << true;
    QTest::newRow("destination row only") << "none" << "2@7" << "4" << "-4@7" << "6@7" << true;
    QTest::newRow("no row on either side") << "none" << "none" << "4" << "-4@3.5" << "4@3.5" << true;
    QTest::newRow("negative line moves the goods back") << "10@5" << "6@8" << "-4" << "14@5.8571" << "2@8" << true;
    // Into owed stock the goods come at their own cost: there is nothing to
    // average with.
    QTest::newRow("destination owes goods") << "10@5" << "-2@7" << "4" << "6@5" << "2@5" << false;
    // A destination with nothing to average with takes the source's cost as
    // it stands, however small the quantity, not one recomputed from an
    // amount rounded to four places.
    QTest::newRow("half a unit into a row holding 0")
        << "10@1.2345" << "0@9" << "0.5" << "9.5@1.2345" << "0.5@1.2345" << true;
    QTest::newRow("a ten-thousandth into a row holding 0")
        << "10@1.2345" << "0@9" << "0.0001" << "9.9999@1.2345" << "0.0001@1.2345" << true;
    QTest::newRow("half a unit into a row owing goods")
        << "10@1.2345" << "-2@9" << "0.5" << "9.5@1.2345" << "-1.5@1.2345" << false;
    QTest::newRow("a ten-thousandth into a row owing goods")
        << "10@1.2345" << "-2@9" << "0.0001" << "9.9999@1.2345" << "-1.9999@1.2345" << false;
}

void TestStockTransfer::movesTheStockRows()
{
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, moved);
    QFETCH(QString, sourceAfter);
    QFETCH(QString, destinationAfter);
    QFETCH(bool, keepsValue);

    for (const auto &[text, warehouse] : {std::pair{source, m_source}, std::pair{destination, m_destination}}) {
        if (text == QLatin1String("none"))
            continue;
        const QStringList parts = text.split(QLatin1Char('@'));
        setStockRow(db(), QStringLiteral("G1"), warehouse, Money::of(parts[0].toUtf8().constData()),
                    Money::of(parts[1].toUtf8().constData()));
    }
    // A row of the same goods in a third warehouse is left alone.
    setStockRow(db(), QStringLiteral("G1"), m_other, Money(1), Money(9));
    const auto value = [this] {
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT sum(sl * cbj) FROM kc WHERE spid = 'G1'")));
    };
    const Money before = value();
    const QList<qint64> lines = pick(m_number, {{QStringLiteral("G1"), Money::of(moved.toUtf8().constData())}});
    const TransferSaveResult result = TransferSave::save(db(), session(), transfer(lines), {});
    QVERIFY(result.saved);
    QCOMPARE(result.number, m_number);
    QCOMPARE(row(db(), QStringLiteral("G1"), m_source), sourceAfter);
    QCOMPARE(row(db(), QStringLiteral("G1"), m_destination), destinationAfter);
    QCOMPARE(row(db(), QStringLiteral("G1"), m_other), QStringLiteral("1@9"));
    // The goods stay in the shop, and with stock on hand their value too, to
    // the rounding of the stored cost (half of its last place on each of
    // the goods in the two rows).
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Money(30));
    if (keepsValue) {
        const double held = Money::fromVariant(db().scalar(QStringLiteral("SELECT sum(abs(sl)) FROM kc WHERE spid = 'G1' "
                                                                          "AND ck IN (?, ?)"),
                                                           {m_source, m_destination}))
                                .toDouble();
        QVERIFY2(std::abs(value().toDouble() - before.toDouble()) <= held * 0.00005 + 1e-9,
                 qPrintable(QStringLiteral("%1 before, %2 after").arg(before.toPlain(), value().toPlain())));
    }
}

void TestStockTransfer::writesHeaderLogAndMonthlyFigures()
{
    setStockRow(db(), QStringLiteral("G1"), m_source, Money(10), Money(5));
    setStockRow(db(), QStringLiteral("G2"), m_source, Money(8), Money(2));
    setStockRow(db(), QStringLiteral("G2"), m_destination, Money(1), Money(3));
    // The same goods on two lines moves twice.
    const QList<qint64> lines = pick(m_number, {{QStringLiteral("G1"), Money(4)},
                                                {QStringLiteral("G2"), Money(3)},
                                                {QStringLiteral("G1"), Money(1)}});
    int confirmations = 0;
    const TransferSaveResult result = TransferSave::save(db(), session(), transfer(lines), [&] {
        ++confirmations;
        return true;
    });
    QVERIFY(result.saved);
    QCOMPARE(confirmations, 1);

    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, dcck, drck, dbrq, jbr, bz, czy FROM kcdbd")),
             QStringList{QStringLiteral("%1|%2|%3|%4|%5|补货|admin")
                             .arg(m_number)
                             .arg(m_source)
                             .arg(m_destination)
                             .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
                             .arg(m_staff)});
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM dbsp WHERE dbid = ?"), {m_number}).toInt(), 3);
    QCOMPARE(row(db(), QStringLiteral("G1"), m_source), QStringLiteral("5@5"));
    QCOMPARE(row(db(), QStringLiteral("G1"), m_destination), QStringLiteral("5@5"));
    QCOMPARE(row(db(), QStringLiteral("G2"), m_source), QStringLiteral("5@2"));
    // 1 at 3 and 3 at 2 from the source.
    QCOMPARE(row(db(), QStringLiteral("G2"), m_destination), QStringLiteral("4@2.25"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT nr FROM rz WHERE czy = 'admin'")).toString(),
             QStringLiteral("增加调拔单%1,共3种商品").arg(m_number));
    // Both warehouses' figures: Σsl and Σsl × cbj.
    QCOMPARE(monthRow(db(), QDate::currentDate(), m_source), QStringLiteral("10|35"));
    QCOMPARE(monthRow(db(), QDate::currentDate(), m_destination), QStringLiteral("9|34"));
    for (const char *table : {"tempxsph", "tempspbd", "tempyyfx"})
        QCOMPARE(count(db(), QString::fromLatin1(table)), 0);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Money(30));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G2")), Money(20));
    // The next number follows the saved one.
    QCOMPARE(DocumentNumbering::next(db(), NumberKind::DB, QDate::currentDate(), session().czyCode),
             DocumentNumbering::after(DocumentNumbering::prefixOf(m_number), m_number));
}

void TestStockTransfer::storedFiguresAgreeAfterADeletion_data()
{
    QTest::addColumn<bool>("intoSecond"); // the deleted receipt went into the destination
    QTest::addColumn<QString>("firstAfter");
    QTest::addColumn<QString>("secondAfter");

    // What is left of a deleted receipt's warehouse keeps the cost of the
    // goods still there: the 20 moved at 1.20, or the source owing 20.
    QTest::newRow("receipt into the destination") << true << "80@1.2" << "20@1.2";
    QTest::newRow("receipt into the source") << false << "-20@1.2" << "70@1.4143";
}

// 100 received at 1.20 into the source and 50 at 1.50 into the destination,
// 20 transferred: the stock keeps its value of 195.00, and every stored
// figure agrees with the rows it is kept from, also after either receipt is
// deleted.
void TestStockTransfer::storedFiguresAgreeAfterADeletion()
{
    QFETCH(bool, intoSecond);
    QFETCH(QString, firstAfter);
    QFETCH(QString, secondAfter);

    TestDb t;
    Database &shop = t.db();
    ShopDay day(shop, t.context().session());
    shop.exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, jj, sj) VALUES ('F', '矿泉水', '瓶', 1.2, 2)"));
    const ConsistencyCheck::Snapshot opening = ConsistencyCheck::snapshot(shop);
    const auto agree = [&](const ConsistencyCheck::Snapshot &since) {
        QStringList found;
        for (const ConsistencyCheck::Difference &d : ConsistencyCheck::differences(shop, QDate::currentDate(), since))
            found << d.toString();
        return found.join(u'\n');
    };

    const QString first = day.receipt({{QStringLiteral("F"), Money(100), m("1.2")}}, Money(120));
    const QString second = day.receipt({{QStringLiteral("F"), Money(50), m("1.5")}}, Money(75), day.w2());
    const ConsistencyCheck::Snapshot received = ConsistencyCheck::snapshot(shop);
    day.transfer({{QStringLiteral("F"), Money(20), {}}});
    QCOMPARE(row(shop, QStringLiteral("F"), day.w1()), QStringLiteral("80@1.2"));
    QCOMPARE(row(shop, QStringLiteral("F"), day.w2()), QStringLiteral("70@1.4143"));
    QCOMPARE(monthRow(shop, QDate::currentDate(), day.w2()), QStringLiteral("70|99.001"));
    QCOMPARE(agree(opening), QString());
    // The check replays the transfer's cost: a destination left at its own
    // cost is a difference.
    QCOMPARE(agree(received), QString());
    shop.exec(QStringLiteral("UPDATE kc SET cbj = 1.5 WHERE spid = 'F' AND ck = ?"), {day.w2()});
    const QString leftAtItsCost = QStringLiteral("kc F/%1 cbj: stored 1.5, computed 1.4143").arg(day.w2());
    QVERIFY(agree(received).split(u'\n').contains(leftAtItsCost));
    shop.exec(QStringLiteral("UPDATE kc SET cbj = 1.4143 WHERE spid = 'F' AND ck = ?"), {day.w2()});

    PurchaseDeletion::removeReceipt(shop, t.context().session(), intoSecond ? second : first, QStringLiteral("录错"));
    QCOMPARE(row(shop, QStringLiteral("F"), day.w1()), firstAfter);
    QCOMPARE(row(shop, QStringLiteral("F"), day.w2()), secondAfter);
    QCOMPARE(agree(opening), QString());
}

void TestStockTransfer::previousMonthFiguresGoToTheirMonths()
{
    const QDate today = QDate::currentDate();
    const QDate lastMonth = today.addMonths(-1);
    setStockRow(db(), QStringLiteral("G1"), m_source, Money(10), Money(5));
    setStockRow(db(), QStringLiteral("G2"), m_destination, Money(2), Money(1));
    m_number = DocumentNumbering::next(db(), NumberKind::DB, lastMonth, session().czyCode);
    const QList<qint64> lines = pick(m_number, {{QStringLiteral("G1"), Money(4)}});
    const TransferSaveResult result = TransferSave::save(db(), session(), transfer(lines, lastMonth), {});
    QCOMPARE(result.number, m_number);
    // The source's row of the month of the save, the destination's of the
    // month of the document, each at its warehouse's totals.
    QCOMPARE(monthRow(db(), today, m_source), QStringLiteral("6|30"));
    QCOMPARE(monthRow(db(), lastMonth, m_destination), QStringLiteral("6|22"));
    QCOMPARE(monthRow(db(), lastMonth, m_source), QString());
    QCOMPARE(monthRow(db(), today, m_destination), QString());
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Money(30));
}

void TestStockTransfer::refusals_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<bool>("withLines");
    QTest::addColumn<QString>("message");
    QTest::addColumn<TransferField>("field");

    // The checks run in this order: each row breaks only the rules after the
    // ones it keeps.
    QTest::newRow("no source") << " " << "" << "" << false << TransferSave::NoSource << TransferField::Source;
    QTest::newRow("no destination") << "一号仓" << "" << "" << false << TransferSave::NoDestination
                                    << TransferField::Destination;
    QTest::newRow("no handler") << "一号仓" << "二号仓" << "  " << false << TransferSave::NoHandler
                                << TransferField::Handler;
    QTest::newRow("same warehouse") << "一号仓" << "一号仓 " << "张三" << false << TransferSave::SameWarehouse
                                    << TransferField::Source;
    QTest::newRow("no lines") << "一号仓" << "二号仓" << "张三" << false << TransferSave::NoLines
                              << TransferField::Source;
    QTest::newRow("remark too long") << "一号仓" << "二号仓" << "张三" << true
                                     << TransferSave::remarkField().tooLongMessage() << TransferField::Source;
}

void TestStockTransfer::refusals()
{
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, handler);
    QFETCH(bool, withLines);
    QFETCH(QString, message);
    QFETCH(TransferField, field);

    setStockRow(db(), QStringLiteral("G1"), m_source, Money(10), Money(5));
    Transfer t = transfer(withLines ? pick(m_number, {{QStringLiteral("G1"), Money(4)}}) : QList<qint64>{});
    t.sourceName = source;
    t.destinationName = destination;
    t.handlerName = handler;
    if (withLines)
        t.remark = QString(TransferSave::remarkField().maxLength() + 1, QLatin1Char('x'));
    const QStringList before = tableRows(db(), TouchedTables);
    bool asked = false;
    try {
        TransferSave::save(db(), session(), t, [&] { return asked = true; });
        QFAIL("the transfer was not refused");
    } catch (const TransferInputError &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.field(), field);
    }
    QVERIFY(!asked);
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestStockTransfer::declinedConfirmationWritesNothing()
{
    setStockRow(db(), QStringLiteral("G1"), m_source, Money(10), Money(5));
    const QList<qint64> lines = pick(m_number, {{QStringLiteral("G1"), Money(4)}});
    const QStringList before = tableRows(db(), TouchedTables);
    const TransferSaveResult result = TransferSave::save(db(), session(), transfer(lines), [] { return false; });
    QVERIFY(!result.saved);
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestStockTransfer::failureOnSecondLineLeavesNothing()
{
    for (const char *g : {"G1", "G2", "G3"}) {
        setStockRow(db(), QString::fromLatin1(g), m_source, Money(10), Money(5));
        setStockRow(db(), QString::fromLatin1(g), m_destination, Money(1), Money(5));
    }
    const QList<qint64> lines = pick(m_number, {{QStringLiteral("G1"), Money(4)},
                                                {QStringLiteral("G2"), Money(3)},
                                                {QStringLiteral("G3"), Money(2)}});
    // The database refuses the second line's stock change.
    if (db().isPostgres()) {
        db().exec(QStringLiteral("CREATE FUNCTION forced_failure() RETURNS trigger AS $$ "
                                 "BEGIN RAISE EXCEPTION 'forced failure'; END; $$ LANGUAGE plpgsql"));
        db().exec(QStringLiteral("CREATE TRIGGER fail_second BEFORE UPDATE ON kc FOR EACH ROW "
                                 "WHEN (NEW.spid = 'G2') EXECUTE FUNCTION forced_failure()"));
    } else {
        db().exec(QStringLiteral("CREATE TRIGGER fail_second BEFORE UPDATE ON kc WHEN NEW.spid = 'G2' "
                                 "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    }
    const QStringList before = tableRows(db(), TouchedTables);
    try {
        TransferSave::save(db(), session(), transfer(lines), {});
        QFAIL("the save did not fail");
    } catch (const TransferInputError &) {
        QFAIL("an input error instead of the save's failure");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("保存失败！"));
        QVERIFY2(e.detail().contains(QStringLiteral("forced failure")), qPrintable(e.detail()));
    }
    QCOMPARE(tableRows(db(), TouchedTables), before);
    QCOMPARE(count(db(), QStringLiteral("kcdbd")), 0);
    QCOMPARE(count(db(), QStringLiteral("rz")), 0);

    // Once the cause is gone the same transfer saves.
    db().exec(QStringLiteral("DROP TRIGGER fail_second") + (db().isPostgres() ? QStringLiteral(" ON kc") : QString()));
    QCOMPARE(TransferSave::save(db(), session(), transfer(lines), {}).number, m_number);
    QCOMPARE(row(db(), QStringLiteral("G2"), m_source), QStringLiteral("7@5"));
}

void TestStockTransfer::numberTakenMeanwhileSavesUnderNext()
{
    setStockRow(db(), QStringLiteral("G1"), m_source, Money(10), Money(5));
    const QList<qint64> mine = pick(m_number, {{QStringLiteral("G1"), Money(4)}, {QStringLiteral("G2"), Money(1)}});
    // Another transfer window of the operator picked one line under the same
    // number and saves first: it passes over the number, which holds this
    // window's lines, for the next.
    const QList<qint64> theirs = pick(m_number, {{QStringLiteral("G3"), Money(2)}});
    const QString prefix = DocumentNumbering::prefixOf(m_number);
    const QString second = DocumentNumbering::after(prefix, m_number);
    const QString third = DocumentNumbering::after(prefix, second);
    QCOMPARE(TransferSave::save(db(), session(), transfer(theirs), {}).number, second);

    // This one saves under the number after it, with its own lines only.
    QCOMPARE(TransferSave::save(db(), session(), transfer(mine), {}).number, third);
    for (qint64 id : mine)
        QCOMPARE(db().scalar(QStringLiteral("SELECT dbid FROM dbsp WHERE id = ?"), {id}).toString(), third);
    QCOMPARE(db().scalar(QStringLiteral("SELECT dbid FROM dbsp WHERE id = ?"), {theirs[0]}).toString(), second);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM dbsp WHERE dbid = ?"), {second}).toInt(), 1);
    QCOMPARE(count(db(), QStringLiteral("kcdbd")), 2);
    QCOMPARE(row(db(), QStringLiteral("G1"), m_source), QStringLiteral("6@5"));
    QCOMPARE(row(db(), QStringLiteral("G3"), m_destination), QStringLiteral("2@1"));

    // A listed line saved meanwhile is refused with nothing written.
    const QStringList before = tableRows(db(), TouchedTables);
    QCOMPARE(engineFailure([&] { TransferSave::save(db(), session(), transfer(theirs), {}); }),
             DocumentSave::LinesTaken);
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

QTEST_GUILESS_MAIN(TestStockTransfer)
#include "tst_stocktransfer.moc"
