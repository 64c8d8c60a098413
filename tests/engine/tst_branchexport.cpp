// The branch settings and the branch export: the stored branch, its checks,
// and the workbook of goods, stock, saved sales and customer returns of a
// period.

#include "engine/db/database.h"
#include "engine/shell/branch.h"
#include "testdb.h"
#include "tst_stockfixture.h"
#include "xlsxread.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Branch 01 at this moment, down to the minute, gives FileName: (01)26-07-03-14-05.xlsx.
const QDateTime Now(QDate(2026, 7, 3), QTime(14, 5, 20));
const QString FileName = QStringLiteral("(01)26-07-03-14-05.xlsx");

QStringList branchRows(Database &db)
{
    QStringList rows;
    // Each fd row comes back as did and dm joined by a bar.
    QSqlQuery q = db.exec(QStringLiteral("SELECT did, dm FROM fd"));
    while (q.next())
        rows << q.value(0).toString() + u'|' + q.value(1).toString();
    return rows;
}

// The header row always uses warehouse 1, admin as czy, and price times quantity as the amount
// due. The line gives a different czy, so the sheet shows which one the export takes.
void addSale(Database &db, const QString &header, const QString &lines, const QString &id, const QString &date,
             int customer, Money received, const QString &goods, Money price, Money quantity)
{
    db.exec(QStringLiteral("INSERT INTO %1 (id, kh, ck, xsrq, yfje, sfje, czy) VALUES (?, ?, 1, ?, ?, ?, 'admin')")
                .arg(header),
            {id, customer, date, price * quantity, received});
    db.exec(QStringLiteral("INSERT INTO %1 (xsid, spid, dj, sl, zhje, czy) VALUES (?, ?, ?, ?, ?, ?)").arg(lines),
            {id, goods, price, quantity, price * quantity, QStringLiteral("收银员")});
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestBranchExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void saveReplacesTheBranch();
    void refusedBranchLeavesTheStoredOne_data();
    void refusedBranchLeavesTheStoredOne();
    void exportWritesTheFiveSheets();
    void goodsSheetKeepsTheColumnOrderOfAnyDatabase();
    void periodStartsOnTheStoredDay_data();
    void periodStartsOnTheStoredDay();
    void secondExportInTheSameMinuteChangesNothing();
    void refusedExportWritesNothing_data();
    void refusedExportWritesNothing();

private:
    Database &db() { return m_t->db(); }
    QSettings &ini() { return m_t->context().ini(); }
    QString folder() const { return QDir(m_t->folder()).filePath(QStringLiteral("out")); }
    BranchExport::Request request() const
    {
        // The period runs from 1 July to 3 July, ending on the day of Now.
        return {folder(), QDate(2026, 7, 1), QDate(2026, 7, 3), Now};
    }
    QStringList folderFiles() const
    {
        // Hidden files count too, so a temporary file left in the folder would show up.
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    }

    std::unique_ptr<TestDb> m_t;
};

void TestBranchExport::init()
{
    m_t = std::make_unique<TestDb>();
    QVERIFY(QDir().mkpath(folder()));
}

void TestBranchExport::cleanup() { m_t.reset(); }

void TestBranchExport::saveReplacesTheBranch()
{
    // Spaces around the number and the name are trimmed before storing.
    BranchSettings::save(db(), {QStringLiteral(" 01 "), QStringLiteral("总店 ")});
    QCOMPARE(branchRows(db()), QStringList{QStringLiteral("01|总店")});
    // A second save replaces the stored row instead of adding one.
    BranchSettings::save(db(), {QStringLiteral("02"), QStringLiteral("二分店")});
    QCOMPARE(branchRows(db()), QStringList{QStringLiteral("02|二分店")});
    QCOMPARE(BranchSettings::load(db()).did, QStringLiteral("02"));
}

void TestBranchExport::refusedBranchLeavesTheStoredOne_data()
{
    QTest::addColumn<QString>("did");
    QTest::addColumn<QString>("dm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");
    // The problem fields are stored as int, because the data table holds plain columns.
    const int number = BranchSettings::Problem::Number;
    const int name = BranchSettings::Problem::Name;
    const QString unusable = QStringLiteral("分店编号中含有不能用于文件名的字符！");
    QTest::newRow("empty number") << QStringLiteral("  ") << QStringLiteral("店") << QStringLiteral("分店编号不能为空！")
                                  << number;
    QTest::newRow("empty name") << QStringLiteral("03") << QStringLiteral(" ") << QStringLiteral("分店名称不能为空！")
                                << name;
    QTest::newRow("slash") << QStringLiteral("01/x") << QStringLiteral("店") << unusable << number;
    QTest::newRow("colon") << QStringLiteral("a:b") << QStringLiteral("店") << unusable << number;
    QTest::newRow("control character") << QStringLiteral("0\t1") << QStringLiteral("店") << unusable << number;
    // A number of dots alone is refused like a path separator.
    QTest::newRow("leading dot") << QStringLiteral("..") << QStringLiteral("店") << unusable << number;
    // One character over each limit: 20 for the number, 200 for the name.
    QTest::newRow("21 characters") << QString(21, u'1') << QStringLiteral("店")
                                   << QStringLiteral("分店编号不能超过20个字符！") << number;
    QTest::newRow("201 characters") << QStringLiteral("03") << QString(201, u'店')
                                    << QStringLiteral("分店名称不能超过200个字符！") << name;
}

void TestBranchExport::refusedBranchLeavesTheStoredOne()
{
    QFETCH(QString, did);
    QFETCH(QString, dm);
    QFETCH(QString, message);
    QFETCH(int, field);
    BranchSettings::save(db(), {QStringLiteral("01"), QStringLiteral("总店")});
    // check reports the same message and field that save then raises.
    const auto problem = BranchSettings::check({did, dm});
    QVERIFY(problem);
    QCOMPARE(problem->message, message);
    QCOMPARE(int(problem->field), field);
    try {
        BranchSettings::save(db(), {did, dm});
        QFAIL("saved");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), message);
    }
    // The refused save left the earlier row in place.
    QCOMPARE(branchRows(db()), QStringList{QStringLiteral("01|总店")});
    // The longest number and name are taken on both backends.
    BranchSettings::save(db(), {QString(20, u'1'), QString(200, u'店')});
    QCOMPARE(BranchSettings::load(db()).dm.size(), 200);
}

void TestBranchExport::exportWritesTheFiveSheets()
{
    Database &d = db();
    BranchSettings::save(d, {QStringLiteral("01"), QStringLiteral("总店")});
    // Goods 0012 keeps its leading zeros only if exported as text.
    addGoods(d, QStringLiteral("0012"), {}, m("3.5"));
    addGoods(d, QStringLiteral("A"));
    addGoods(d, QStringLiteral("C"));
    const int one = addWarehouse(d, QStringLiteral("一号库"));
    const int two = addWarehouse(d, QStringLiteral("二号库"));
    // Sheet 2 expects A as 40 and 6.5, which is 10+30 and (10×5+30×7)/40. C's 5 and -5 sum to 0,
    // and its cost shows as 0.
    setStockRow(d, QStringLiteral("A"), one, m("10"), m("5"));
    setStockRow(d, QStringLiteral("A"), two, m("30"), m("7"));
    setStockRow(d, QStringLiteral("C"), one, m("5"), m("4"));
    setStockRow(d, QStringLiteral("C"), two, m("-5"), m("6"));
    const QString sales = QStringLiteral("lsxsd"), saleLines = QStringLiteral("lsxssp");
    // Only the 1 July sale lies in the period and has a customer: 30 June and 4 July fall outside,
    // and the 2 July sale has customer 0.
    addSale(d, sales, saleLines, QStringLiteral("XS260630010001"), QStringLiteral("2026-06-30"), 11, m("10"),
            QStringLiteral("A"), m("10"), m("1"));
    addSale(d, sales, saleLines, QStringLiteral("XS260701010001"), QStringLiteral("2026-07-01"), 11, m("25"),
            QStringLiteral("A"), m("12.5"), m("2"));
    addSale(d, sales, saleLines, QStringLiteral("XS260704010001"), QStringLiteral("2026-07-04"), 11, m("10"),
            QStringLiteral("A"), m("10"), m("1"));
    // A held point-of-sale sale: no customer, nothing received.
    addSale(d, sales, saleLines, QStringLiteral("XS260702010001"), QStringLiteral("2026-07-02"), 0, {},
            QStringLiteral("C"), m("4"), m("3"));
    // The 3 July return lies in the period, and its amount 4.25 × 1.5 = 6.375 appears in sheet 4;
    // the 30 June one does not.
    addSale(d, QStringLiteral("xsthd"), QStringLiteral("xsthsp"), QStringLiteral("XT260703010001"),
            QStringLiteral("2026-07-03"), 11, {}, QStringLiteral("C"), m("4.25"), m("1.5"));
    addSale(d, QStringLiteral("xsthd"), QStringLiteral("xsthsp"), QStringLiteral("XT260630010001"),
            QStringLiteral("2026-06-30"), 11, {}, QStringLiteral("C"), m("4"), m("1"));

    QList<int> steps;
    // The callback collects the progress steps the export reports.
    const QString path = BranchExport::run(d, ini(), request(), [&](int step) { steps << step; });
    QCOMPARE(path, QDir(folder()).filePath(FileName));
    QCOMPARE(folderFiles(), QStringList{FileName});
    QCOMPARE(steps, (QList<int>{1, 2, 3, 4}));
    QCOMPARE(sheetNames(path), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                            QStringLiteral("4"), QStringLiteral("5")}));

    const QList<QList<XlsxCell>> goods = sheetCells(path, 1);
    QCOMPARE(sheetTexts(path, 1).first(),
             QStringList({"id", "lbid", "spmc", "jm", "dw", "ggxh", "ys", "jj", "sj", "zdkc", "tjsp", "sccs", "bz",
                          "kc", "scjj"}));
    // One header row and three goods rows.
    QCOMPARE(goods.size(), 4);
    // The goods id stays text while the purchase price is a typed number.
    QCOMPARE(goods[1][0], (XlsxCell{QStringLiteral("0012"), false}));
    QCOMPARE(goods[1][7], (XlsxCell{QStringLiteral("3.5"), true}));

    QCOMPARE(sheetTexts(path, 2),
             (QList<QStringList>{{"spid", "kcsl", "cb"}, {"A", "40", "6.5"}, {"C", "0", "0"}}));
    QCOMPARE(sheetCells(path, 2)[1][1].number, true);

    QCOMPARE(sheetTexts(path, 3), (QList<QStringList>{{"xsid", "spid", "dj", "sl", "czy", "zhje", "xsrq"},
                                                      {"XS260701010001", "A", "12.5", "2", "收银员", "25", "2026-07-01"}}));
    QCOMPARE(sheetTexts(path, 4), (QList<QStringList>{{"xsid", "spid", "dj", "sl", "czy", "zhje", "xsrq"},
                                                      {"XT260703010001", "C", "4.25", "1.5", "收银员", "6.375",
                                                       "2026-07-03"}}));
    QCOMPARE(sheetTexts(path, 5), (QList<QStringList>{{"did", "dm"}, {"01", "总店"}}));
    // After a run the stored start holds the request's from date.
    QCOMPARE(BranchExport::storedStart(ini()), QStringLiteral("2026-07-01"));
}

// A database whose goods table holds its columns in another physical order
// (as one upgraded from an earlier version may) gives the same sheet.
void TestBranchExport::goodsSheetKeepsTheColumnOrderOfAnyDatabase()
{
    Database &d = db();
    d.exec(QStringLiteral("DROP TABLE spxx"));
    // The recreated spxx lists its columns in reverse, with id last.
    d.exec(d.ddl(QStringLiteral(
        "CREATE TABLE spxx (scjj @MONEY NOT NULL DEFAULT 0, kc @MONEY NOT NULL DEFAULT 0, bz VARCHAR(200) NOT NULL DEFAULT '', "
        "sccs VARCHAR(200) NOT NULL DEFAULT '', tjsp @FLAG NOT NULL DEFAULT @FALSE, zdkc INTEGER NOT NULL DEFAULT 0, "
        "sj @MONEY NOT NULL DEFAULT 0, jj @MONEY NOT NULL DEFAULT 0, ys VARCHAR(200) NOT NULL DEFAULT '', "
        "ggxh VARCHAR(200) NOT NULL DEFAULT '', dw VARCHAR(200) NOT NULL DEFAULT '', jm VARCHAR(200) NOT NULL DEFAULT '', "
        "spmc VARCHAR(200) NOT NULL DEFAULT '', lbid INTEGER NOT NULL DEFAULT 0, id @DOCNO NOT NULL DEFAULT '')")));
    d.exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, tjsp, scjj) VALUES (?, ?, ?, ?, ?, ?, ?)"),
           {QStringLiteral("0012"), 3, QStringLiteral("毛巾"), QStringLiteral("mj"), QStringLiteral("条"), true,
            m("1.25")});
    BranchSettings::save(d, {QStringLiteral("01"), QStringLiteral("总店")});
    const QString path = BranchExport::run(d, ini(), request());
    const QList<QStringList> goods = sheetTexts(path, 1);
    QCOMPARE(goods.first().first(), QStringLiteral("id"));
    QCOMPARE(goods.first().last(), QStringLiteral("scjj"));
    // The row follows the usual column order, and unset columns show their defaults.
    QCOMPARE(goods[1], QStringList({"0012", "3", "毛巾", "mj", "条", "", "", "0", "0", "0", "1", "", "", "0", "1.25"}));
}

void TestBranchExport::periodStartsOnTheStoredDay_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("start");
    const QDate today(2026, 7, 3);
    const QDate day(2026, 6, 20);
    QTest::newRow("yyyy-MM-dd") << QStringLiteral("2026-06-20") << day;
    // A date in the locale's short form is also accepted.
    QTest::newRow("short date form") << QLocale().toString(day, QLocale::ShortFormat) << day;
    // An empty or unreadable stored start falls back to the given day.
    QTest::newRow("empty") << QString() << today;
    QTest::newRow("no date") << QStringLiteral("abc") << today;
}

void TestBranchExport::periodStartsOnTheStoredDay()
{
    QFETCH(QString, stored);
    QFETCH(QDate, start);
    // The stored start lives under dcrq/dcrq in the ini settings.
    ini().setValue(QStringLiteral("dcrq/dcrq"), stored);
    QCOMPARE(BranchExport::periodStart(BranchExport::storedStart(ini()), QDate(2026, 7, 3)), start);
}

void TestBranchExport::secondExportInTheSameMinuteChangesNothing()
{
    BranchSettings::save(db(), {QStringLiteral("01"), QStringLiteral("总店")});
    addGoods(db(), QStringLiteral("A"));
    const QString path = BranchExport::run(db(), ini(), request());
    const QByteArray first = contents(path);
    QVERIFY(!first.isEmpty());

    addGoods(db(), QStringLiteral("B"));
    BranchExport::Request again = request();
    // A different from date and the extra goods B would change the workbook. The moment 30 seconds
    // later still falls in 14:05, so the file name is the same.
    again.from = QDate(2026, 6, 1);
    again.now = Now.addSecs(30);
    try {
        BranchExport::run(db(), ini(), again);
        QFAIL("a second workbook was written");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("导出失败,请查看导出文件是否已经存在！"));
    }
    // The refused run leaves the file, the folder and the stored start untouched.
    QCOMPARE(contents(path), first);
    QCOMPARE(folderFiles(), QStringList{FileName});
    QCOMPARE(BranchExport::storedStart(ini()), QStringLiteral("2026-07-01"));
}

void TestBranchExport::refusedExportWritesNothing_data()
{
    QTest::addColumn<QString>("did");
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder") << QStringLiteral("01") << QStringLiteral("out/none")
                                    << QStringLiteral("导出路径不存在！");
    QTest::newRow("empty folder field") << QStringLiteral("01") << QStringLiteral(" ")
                                        << QStringLiteral("导出文件不能为空！");
    // With no stored branch there is no number to put in the file name.
    QTest::newRow("no branch") << QString() << QStringLiteral("out")
                               << QStringLiteral("分店编号不能为空,请先输入分店编号后再导出数据！");
    QTest::newRow("stored number unusable in a file name")
        << QStringLiteral("../01") << QStringLiteral("out") << QStringLiteral("分店编号中含有不能用于文件名的字符！");
}

void TestBranchExport::refusedExportWritesNothing()
{
    QFETCH(QString, did);
    QFETCH(QString, folderName);
    QFETCH(QString, message);
    // Stored directly: a number an earlier installation may have written.
    if (!did.isEmpty())
        db().exec(QStringLiteral("INSERT INTO fd (did, dm) VALUES (?, '店')"), {did});
    // A known start is stored so the test can show that a refused export keeps it.
    ini().setValue(QStringLiteral("dcrq/dcrq"), QStringLiteral("2026-05-01"));
    BranchExport::Request refused = request();
    // A blank folder name is passed on as it is; any other is placed inside the test folder.
    refused.folder = folderName.trimmed().isEmpty() ? folderName : QDir(m_t->folder()).filePath(folderName);
    try {
        BranchExport::run(db(), ini(), refused);
        QFAIL("exported");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(folderFiles(), QStringList());
    // No workbook appeared in the test folder either.
    QCOMPARE(QDir(m_t->folder()).entryList({QStringLiteral("*.xlsx")}, QDir::Files).size(), 0);
    QCOMPARE(BranchExport::storedStart(ini()), QStringLiteral("2026-05-01"));
}

QTEST_GUILESS_MAIN(TestBranchExport)
#include "tst_branchexport.moc"
