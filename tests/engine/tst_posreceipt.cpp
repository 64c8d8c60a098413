/*
 * Checks the point-of-sale receipt path from a sale to the bytes a printer gets. RawReceipt::build
 * turns a PosReceipt and ReceiptSettings into GBK text lines ending in '\n'. The pulse bytes come
 * first when openDrawer is set, and five newlines close every receipt tested.
 * TemplateReceipt::build instead fills a report's variables from a sale that PosSaleSave posted
 * and PosReceipt::read loaded back. ReceiptSettings round-trips through an INI file, and
 * ReceiptPrinting sends raw bytes to a printer path, appending to a device file or throwing
 * EngineError when the printer cannot be used.
 */
#include "engine/db/database.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/pos/posreceipt.h"
#include "engine/pos/receiptprinter.h"
#include "engine/pos/receiptsettings.h"
#include "engine/sales/possalesave.h"
#include "pdftext.h"
#include "possale.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Every expected raw line passes through here, so the Chinese text is compared as GBK bytes, not
// as UTF-8.
QByteArray gbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

// The bytes expected before the receipt when openDrawer is set; openDrawer alone writes the same
// bytes to the device in devicePrinterAppends.
const QByteArray Pulse = QByteArray::fromHex("1b70003cff");

// The receipt of the tests: two lines, one with a goods id of 12 bytes.
PosReceipt sampleReceipt(Money paid)
{
    PosReceipt r;
    r.number = QStringLiteral("XS241214010001");
    r.customer = QStringLiteral("普通客户");
    r.handler = QStringLiteral("张三");
    r.operatorName = QStringLiteral("admin");
    r.paymentMethod = QStringLiteral("现金");
    r.due = Money::of("19.5");
    r.paid = paid;
    // Each line is goods id, name, price, quantity and amount: 0.5 × 3 = 1.5 and 12 × 1.5 = 18,
    // which sum to the due of 19.5.
    r.lines = {{QStringLiteral("A01"), QStringLiteral("牛奶"), Money::of("0.5"), Money(3), Money::of("1.5")},
               {QStringLiteral("XYZ123456789"), QStringLiteral("面包"), Money(12), Money::of("1.5"), Money(18)}};
    return r;
}

} // namespace

// The point of sale's receipts: the raw text for a receipt printer byte by
// byte, the template receipt of a posted sale, the settings in sysint.ini
// and the two ways to a receipt printer.
class TestPosReceipt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rawReceiptBytes_data();
    void rawReceiptBytes();
    void decimalText_data();
    void decimalText();
    void templateReceiptOfAPostedSale();
    void settingsRoundTrip();
    void devicePrinterAppends();
    void unusablePrinters_data();
    void unusablePrinters();
};

void TestPosReceipt::rawReceiptBytes_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<bool>("pulse");
    QTest::addColumn<bool>("texts"); // titles and footers set
    QTest::addColumn<QString>("paidLine");
    QTest::addColumn<int>("size");   // 0: not checked

    // Paying 20 on 19.50 due leaves 0.50 in change. The sizes count the GBK bytes with the pulse,
    // so the row with the pulse off is 5 bytes shorter (453 − 448).
    QTest::newRow("paid 20.00, pulse on") << "20" << true << true << "付款金额:￥20.00,找  零:￥0.50" << 453;
    // Qt's zh_CN negative currency form follows CLDR's accounting pattern,
    // brackets instead of a minus sign; a Qt with other locale data prints
    // what its locale says.
    QTest::newRow("paid 19.00: the change in the locale's negative form")
        << "19" << true << true << "付款金额:￥19.00,找  零:(￥0.50)" << 0;
    QTest::newRow("pulse off: the title first") << "20" << false << true << "付款金额:￥20.00,找  零:￥0.50" << 448;
    // Without titles or footers, the first and last text lines are dropped, and the size is left
    // unchecked.
    QTest::newRow("no titles or footers: no lines for them")
        << "20" << true << false << "付款金额:￥20.00,找  零:￥0.50" << 0;
}

void TestPosReceipt::rawReceiptBytes()
{
    QFETCH(QString, paid);
    QFETCH(bool, pulse);
    QFETCH(bool, texts);
    QFETCH(QString, paidLine);
    QFETCH(int, size);

    ReceiptSettings settings;
    settings.openDrawer = pulse;
    if (texts) {
        settings.title1 = QStringLiteral("某某商店");
        settings.footer1 = QStringLiteral("谢谢惠顾");
    }
    // The seconds are set here but the receipt drops them, so 出单时间 shows 09:05 only.
    const QDateTime printed(QDate(2024, 12, 14), QTime(9, 5, 7));
    // paid arrives as text so that Money::of gets the exact decimal string.
    const QByteArray bytes =
        RawReceipt::build(sampleReceipt(Money::of(paid.toLatin1().constData())), settings, QLocale(QStringLiteral("zh_CN")), printed);

    // Both separator rules are 32 characters wide.
    const QString equals(32, u'=');
    const QString dashes(32, u'-');
    QStringList lines;
    if (texts)
        lines << QStringLiteral("某某商店");
    // A01 is padded to 11 characters before its price. The 12-character id XYZ123456789 overflows
    // that width, so its price 12.00 follows with no space and is not cut.
    lines << equals << QStringLiteral("销售单号:XS241214010001") << QStringLiteral("客户名称:普通客户") << dashes
          << QStringLiteral("商品名称   单价   数量   金额") << dashes << QStringLiteral("牛奶")
          << QStringLiteral("A01        .50    3      1.50") << QStringLiteral("面包")
          << QStringLiteral("XYZ12345678912.00 1.5    18.00") << dashes << QStringLiteral("消费2项,合计:￥19.50")
          << paidLine << QStringLiteral("付款方式:现金") << equals << QStringLiteral("操作员:admin")
          << QStringLiteral("经办人:张三") << QStringLiteral("出单时间:2024/12/14 09:05");
    if (texts)
        lines << QStringLiteral("谢谢惠顾");
    QByteArray expected = pulse ? Pulse : QByteArray();
    for (const QString &line : lines)
        expected += gbk(line) + '\n';
    expected += QByteArray(5, '\n');

    QCOMPARE(bytes, expected);
    QVERIFY(!bytes.contains('\r'));
    if (size)
        QCOMPARE(bytes.size(), size);
    // With the pulse off, the first bytes are the first title, with nothing put before it.
    if (!pulse)
        QVERIFY(bytes.startsWith(gbk(QStringLiteral("某某商店"))));
}

void TestPosReceipt::decimalText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    // Amounts below 1 lose the leading zero, as in .50 and -.50, and rounding to two places goes
    // half to even, so 2.125 gives 2.12 and not 2.13.
    QTest::newRow("below 1") << "0.5" << ".50";
    QTest::newRow("whole") << "12" << "12.00";
    QTest::newRow("zero") << "0" << ".00";
    QTest::newRow("negative below 1") << "-0.5" << "-.50";
    QTest::newRow("four decimals, half to even") << "2.125" << "2.12";
}

void TestPosReceipt::decimalText()
{
    QFETCH(QString, value);
    QFETCH(QString, text);
    QCOMPARE(RawReceipt::decimalText(Money::of(value.toLatin1().constData())), text);
}

void TestPosReceipt::templateReceiptOfAPostedSale()
{
    TestDb t;
    ProgramFolder(t.folder()).prepare();
    Database &db = t.db();
    Session &session = t.context().session();
    const qint64 customer = db.insert(QStringLiteral("INSERT INTO khxx (khmc, lxr, lxdh) VALUES (?, ?, ?)"),
                                      {QStringLiteral("东城超市"), QStringLiteral("王经理"), QStringLiteral("0571-8888")});
    const int warehouse = addWarehouse(db, QStringLiteral("门市"));
    const qint64 handler = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    db.exec(QStringLiteral("INSERT INTO spxx (id, spmc, sj, kc) VALUES ('A01', '纯牛奶', 2.5, 10)"));
    db.exec(QStringLiteral("UPDATE gsxx SET gsmc = '岚川商店', lxdh = '0571-9'"));
    // The number is taken first because stageAndCommit ties the staged lines to it, and save must
    // hand back the same number.
    const QString number = DocumentNumbering::next(db, NumberKind::XS, QDate::currentDate(), session.czyCode);
    ItemStaging staging(db, session.czyName, DocumentKind::Sale);
    const QList<qint64> lines =
        staging.stageAndCommit(StagedItem::priced(QStringLiteral("A01"), Money::of("2.5"), Money(3)), number);
    PosSale sale = cashSale(db, number, lines, customer, warehouse, handler);
    QCOMPARE(sale.due, Money::of("7.5"));
    // 3 × 2.5 = 7.5 due; paying 10 leaves the 2.5 change that receipt.change() returns below.
    sale.paid = Money(10);
    QCOMPARE(PosSaleSave::save(db, session, sale), number);

    ReceiptSettings settings;
    settings.title1 = QStringLiteral("岚川便利店");
    // The paid amount and payment method are given to read here, while the customer name comes
    // from khxx through the posted sale.
    const PosReceipt receipt = PosReceipt::read(db, number, Money(10), QStringLiteral("现金"));
    QCOMPARE(receipt.customer, QStringLiteral("东城超市"));
    QCOMPARE(receipt.due, Money::of("7.5"));
    QCOMPARE(receipt.change(), Money::of("2.5"));
    const report::Report r = TemplateReceipt::build(db, t.context().folder(), receipt, settings);
    // The report variables are two-decimal text: 7.50 due, 10.00 paid and 2.50 change.
    QCOMPARE(r.variable(QStringLiteral("yfje")), QStringLiteral("7.50"));
    QCOMPARE(r.variable(QStringLiteral("sfje")), QStringLiteral("10.00"));
    QCOMPARE(r.variable(QStringLiteral("zl")), QStringLiteral("2.50"));
    QCOMPARE(r.variable(QStringLiteral("fkfs")), QStringLiteral("现金"));
    QCOMPARE(r.variable(QStringLiteral("jbr")), QStringLiteral("张三"));

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("receipt.pdf"));
    QVERIFY(r.writePdf(pdf));
    const QString text = pdfText(pdf);
    // The PDF must show the customer's contact and phone from khxx, the goods name from spxx, the
    // title from settings and the number. The payment line uses a full-width colon, unlike the raw
    // receipt's ASCII one.
    for (const QString &shown : {QStringLiteral("东城超市"), QStringLiteral("王经理"), QStringLiteral("0571-8888"),
                                 QStringLiteral("纯牛奶"), QStringLiteral("7.50"), QStringLiteral("付款方式：现金"),
                                 QStringLiteral("岚川便利店"), number})
        QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" missing in:\n") + text));
}

void TestPosReceipt::settingsRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sysint.ini"));
    {
        // The inner scope destroys this QSettings, which writes its changes to disk before the
        // file is opened directly below.
        QSettings ini(path, QSettings::IniFormat);
        // Reading before anything is written gives the defaults: no receipt, no drawer, mode 0 and
        // no printer.
        const ReceiptSettings none = ReceiptSettings::read(ini);
        QVERIFY(!none.printReceipt && !none.openDrawer && none.mode == 0 && none.printer.isEmpty());
        ReceiptSettings s;
        s.printReceipt = true;
        s.mode = ReceiptSettings::RawMode;
        s.printer = QStringLiteral("receipt on usb");
        s.title1 = QStringLiteral("某某商店, 欢迎光临");
        s.write(ini);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    // Booleans are stored as 1 and 0 under dyxp_YN and dkqx_YN; the unset openDrawer is still
    // written out as 0.
    QVERIFY2(written.contains(QStringLiteral("dyxp_YN=1")) && written.contains(QStringLiteral("dkqx_YN=0")),
             qPrintable(written));
    QSettings ini(path, QSettings::IniFormat);
    const ReceiptSettings back = ReceiptSettings::read(ini);
    // RawMode, written as the mode, reads back as isRaw(), and the title containing a comma reads
    // back whole.
    QVERIFY(back.printReceipt && !back.openDrawer && back.isRaw());
    QCOMPARE(back.printer, QStringLiteral("receipt on usb"));
    QCOMPARE(back.title1, QStringLiteral("某某商店, 欢迎光临"));
}

void TestPosReceipt::devicePrinterAppends()
{
    QTemporaryDir dir;
    // A plain file at the device path, given "old" first, so the check can tell whether later
    // writes append or overwrite.
    const QString path = dir.filePath(QStringLiteral("lp0"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ReceiptSettings settings;
    settings.printer = path;
    // openDrawer writes the pulse to settings.printer and send writes the job after it; both
    // append, so the file ends as old + pulse + job.
    ReceiptPrinting::openDrawer(settings);
    DevicePrinter(path).send(QByteArray("job\n"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old") + Pulse + QByteArray("job\n"));
}

void TestPosReceipt::unusablePrinters_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("message");
    // A printer that cannot be used gives ReceiptPrinterError::Unusable with its name in the
    // detail, and an empty printer gives ReceiptPrinting::NoPrinter.
    QTest::newRow("no such device") << "/nonexistent/usb/lp9" << ReceiptPrinterError::Unusable;
    QTest::newRow("a queue CUPS refuses") << "lcjxc-no-such-queue" << ReceiptPrinterError::Unusable;
    QTest::newRow("no printer set") << "" << ReceiptPrinting::NoPrinter;
}

void TestPosReceipt::unusablePrinters()
{
    QFETCH(QString, printer);
    QFETCH(QString, message);
    ReceiptSettings settings;
    settings.printer = printer;
    try {
        ReceiptPrinting::printRaw(sampleReceipt(Money(20)), settings);
        QFAIL("the receipt went out");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), message);
        // The detail is checked only when a printer was named, since there is no name to find in
        // the empty case.
        if (!printer.isEmpty())
            QVERIFY2(e.detail().contains(printer), qPrintable(e.detail()));
    }
    // Nothing was created in place of the device.
    if (printer.startsWith(u'/'))
        QVERIFY(!QFile::exists(printer));
}

// Laying out the template receipt needs fonts, which need a GUI application.
int main(int argc, char **argv)
{
    // The application lives on main's stack for the whole qExec call, so fonts stay available to
    // every test.
    QGuiApplication app(argc, argv);
    TestPosReceipt test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_posreceipt.moc"
