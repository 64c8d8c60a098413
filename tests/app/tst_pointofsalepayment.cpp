/*
 * Builds a test database for each test with one customer, one warehouse, one staff member, the
 * goods A01 with stock and a bank account. It also writes settings that point the receipt printer
 * at an empty file in the test folder. Tests work the point-of-sale window mostly through press()
 * and type() on the focused widget, arming whenModal before the key that opens a dialog. Results
 * are read back through queryRows(), allRows() and the bytes printed() finds in that file.
 * MessageRecorder collects the message boxes shown and supplies queued answers.
 */
#include "app/common/choicefield.h"
#include "app/common/numberedit.h"
#include "app/common/popupnotice.h"
#include "app/pos/pointofsalewindow.h"
#include "app/pos/pospaymentdialog.h"
#include "app/pos/receiptsettingsdialog.h"
#include "engine/accounts/cashjournal.h"
#include "engine/db/database.h"
#include "engine/documents/numbering.h"
#include "dbchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

QByteArray gbk(const QString &text)
{
    // The receipt is compared byte for byte with the printer file, so expected texts are encoded
    // to GBK first.
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

// Byte sequence the tests expect at the start of each receipt job and as the whole output of the
// drawer key.
const QByteArray Pulse = QByteArray::fromHex("1b70003cff");

} // namespace

// Paying at the point of sale from the keyboard alone: the payment window,
// the posted sale and the window's next sale, the raw receipt and the drawer
// pulse written to a file that stands for the receipt printer, the printers
// that cannot be used, leaving the payment window, the refused header
// fields, and the receipt settings reached from the menu.
class TestPointOfSalePayment : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void payWithKeysPrintsTheReceipt();
    void unusablePrinterLeavesTheSalePosted_data();
    void unusablePrinterLeavesTheSalePosted();
    void leavingThePaymentWindow();
    void refusedFieldIsFocused();
    void menuOpensTheReceiptSettings();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Prepares and shows the window and waits for it to become active.
    std::unique_ptr<PointOfSaleWindow> openWindow();
    // Optional quantity entered through Space, then the goods number in Edit1 and Return.
    void ringUp(const QString &goods, const QString &quantity = {});
    // F5 and, in the payment window, `paid` typed and Enter.
    void payByKeys(const QString &paid);
    // Whole contents of the printer file, or a marker text if it cannot be opened.
    QByteArray printed() const;

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    // Path of the file the printer setting points at.
    QString m_device;
    // Ids set in init(), used to check the chosen customer and for the handler setting.
    qint64 m_customer = 0;
    qint64 m_staff = 0;
};

void TestPointOfSalePayment::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    // CDCS is the code typed into the customer field in the payment test.
    m_customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES (?, ?)"),
                             {QStringLiteral("城东超市"), QStringLiteral("CDCS")});
    const qint64 warehouse =
        db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true});
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, xss) VALUES (?, ?)"), {QStringLiteral("王五"), 7});
    // A01 sells at 2.5, so three come to 7.50 and one to 2.50 in the tests below.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc, sj, jj) VALUES ('A01', '牛奶', '盒', 10, ?, ?)"),
              {Money::of("2.5"), Money::of("1.8")});
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES ('A01', ?, 10, 2)"), {warehouse});
    CashAccounts::add(db(), QStringLiteral("工商银行"), QString());

    // An existing empty file stands for the receipt printer's device.
    m_device = QDir(m_t->folder()).filePath(QStringLiteral("lp0"));
    QFile device(m_device);
    QVERIFY(device.open(QIODevice::WriteOnly));
    device.close();
    // The handler setting names m_staff and dyj/dyj names the device file; sync() writes them out
    // before any window reads them.
    QSettings &ini = ctx().ini();
    ini.setValue(QStringLiteral("pos/jbr_id"), QString::number(m_staff));
    ini.setValue(QStringLiteral("dyxp/dyxp_YN"), QStringLiteral("1"));
    ini.setValue(QStringLiteral("dyfs/dyfs"), QStringLiteral("1"));
    ini.setValue(QStringLiteral("dkqx/dkqx_YN"), QStringLiteral("1"));
    ini.setValue(QStringLiteral("dyj/dyj"), m_device);
    ini.sync();
}

void TestPointOfSalePayment::cleanup()
{
    // A test can stop with a modal dialog still open; closing it first keeps it from outliving the
    // window and the database reset below.
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    m_boxes.reset();
    m_t.reset();
}

std::unique_ptr<PointOfSaleWindow> TestPointOfSalePayment::openWindow()
{
    auto w = std::make_unique<PointOfSaleWindow>(ctx());
    w->prepare();
    w->show();
    // Warns instead of using QVERIFY, which only works in a function returning void.
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the point-of-sale window did not become active");
    return w;
}

void TestPointOfSalePayment::ringUp(const QString &goods, const QString &quantity)
{
    // Space starts quantity entry and Return confirms the typed quantity, after which focus must
    // be back on Edit1.
    if (!quantity.isEmpty()) {
        press(Qt::Key_Space);
        type(quantity);
        press(Qt::Key_Return);
    }
    QCOMPARE(focusedName(), QStringLiteral("Edit1"));
    type(goods);
    press(Qt::Key_Return);
}

void TestPointOfSalePayment::payByKeys(const QString &paid)
{
    // Set only inside the callback, so a payment window that never opened fails the check after
    // F5.
    bool shown = false;
    whenModal<PosPaymentDialog>([&](PosPaymentDialog *) {
        shown = true;
        type(paid);
        press(Qt::Key_Return);
    });
    press(Qt::Key_F5);
    QVERIFY(shown);
}

QByteArray TestPointOfSalePayment::printed() const
{
    QFile f(m_device);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void TestPointOfSalePayment::payWithKeysPrintsTheReceipt()
{
    auto w = openWindow();
    const QString number = w->number();
    // The customer by typing, then on through warehouse, handler and payment
    // method to the goods number.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Backtab, Qt::ShiftModifier);
    // Four Backtabs from the goods number reach the customer field Edit2; CDCS and Return pick the
    // customer by its code.
    QCOMPARE(focusedName(), QStringLiteral("Edit2"));
    type(QStringLiteral("CDCS"));
    press(Qt::Key_Return);
    QCOMPARE(w->customerId(), m_customer);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Return);
    ringUp(QStringLiteral("A01"), QStringLiteral("3"));
    // 3 × 2.5 = 7.5.
    QCOMPARE(w->total(), Money::of("7.5"));

    bool checked = false;
    whenModal<PosPaymentDialog>([&](PosPaymentDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("付款"));
        QCOMPARE(child<QLabel>(dialog, "dxCurrencyEdit3")->text(), QStringLiteral("7.50"));
        auto *paid = child<MoneyEdit>(dialog, "dxCurrencyEdit1");
        QCOMPARE(QApplication::focusWidget(), paid);
        // The paid field opens holding the 7.50 due.
        QCOMPARE(paid->value(), Money::of("7.5"));
        // Selected once the window has taken the focus from its opener.
        QTRY_VERIFY(!paid->text().isEmpty() && paid->selectedText() == paid->text());
        type(QStringLiteral("10"));
        // Paying 10 against 7.50 gives 2.50 change.
        QCOMPARE(child<MoneyEdit>(dialog, "dxCurrencyEdit2")->value(), Money::of("2.5"));
        press(Qt::Key_Return);
        checked = true;
    });
    const int popups = PopupNotice::shownCount();
    press(Qt::Key_F5);
    QVERIFY(checked);
    QVERIFY(m_boxes->shown().isEmpty());

    // Posted under the shown number, to the customer chosen.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, kh, yfje, sfje FROM lsxsd")),
             QStringList{QStringLiteral("%1|%2|7.5|7.5").arg(number).arg(m_customer)});
    // One cash row of 7.5. With the sale row above, the amount posted is the 7.5 due, not the 10
    // handed over.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT je, kmmc FROM xjyh")), QStringList{"7.5|现金"});
    // The window is at the next sale, with the defaults again.
    QCOMPARE(w->number(), DocumentNumbering::after(DocumentNumbering::prefixOf(number), number));
    QCOMPARE(child<QLineEdit>(w.get(), "Edit2")->text(), QStringLiteral("普通客户"));
    // 11 is the id the window gives its default customer 普通客户 in the test database.
    QCOMPARE(w->customerId(), qint64(11));
    QVERIFY(!w->isSelling());
    QCOMPARE(child<QLabel>(w.get(), "dxCurrencyEdit2")->text(), QStringLiteral("0.00"));
    // Quantity back to 1 and total back to 0.00 for the next sale, plus exactly one success popup.
    QCOMPARE(child<QuantityEdit>(w.get(), "dxCurrencyEdit1")->value(), Money(1));
    QCOMPARE(PopupNotice::shownCount(), popups + 1);
    QCOMPARE(PopupNotice::lastText(), QStringLiteral("数据保存成功！"));

    // One job: the pulse, the posted sale's number and customer, five feeds.
    const QByteArray job = printed();
    QVERIFY(job.startsWith(Pulse));
    QVERIFY(job.contains(gbk(QStringLiteral("销售单号:") + number + u'\n')));
    QVERIFY(job.contains(gbk(QStringLiteral("客户名称:城东超市\n"))));
    // The last line's feed, then five empty lines.
    QVERIFY(job.endsWith(QByteArray(6, '\n')));
    QVERIFY(!job.endsWith(QByteArray(7, '\n')));
    // The pulse appears once in the sale's job.
    QCOMPARE(job.count(Pulse), 1);

    // The drawer key (keypad "-") sends the pulse alone.
    QVERIFY(activate(w.get()));
    QCOMPARE(focusedName(), QStringLiteral("Edit1"));
    press(Qt::Key_Minus, Qt::KeypadModifier);
    // The device file is appended to, so the second write follows the receipt unchanged.
    QCOMPARE(printed(), job + Pulse);
    QVERIFY(m_boxes->shown().isEmpty());
}

void TestPointOfSalePayment::unusablePrinterLeavesTheSalePosted_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("message");
    // Three printer settings that cannot print: a path that does not exist, a queue name the print
    // system refuses, and none at all.
    QTest::newRow("a device that does not exist") << "/nonexistent/usb/lp0" << "小票打印机无法使用！";
    QTest::newRow("a queue CUPS refuses") << "lcjxc-no-such-queue" << "小票打印机无法使用！";
    QTest::newRow("no printer set") << "" << "没有设置打印机，不能打印销售单!";
}

void TestPointOfSalePayment::unusablePrinterLeavesTheSalePosted()
{
    QFETCH(QString, printer);
    QFETCH(QString, message);
    ctx().ini().setValue(QStringLiteral("dyj/dyj"), printer);
    auto w = openWindow();
    const QString number = w->number();
    ringUp(QStringLiteral("A01"));
    // Nothing typed, so Return accepts the prefilled 2.50 for one A01.
    payByKeys(QString());
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统信息"));
    const QStringList lines = m_boxes->shown()[0].text.split(u'\n');
    QCOMPARE(lines.first(), message);
    // The reason names the printer.
    if (!printer.isEmpty())
        QVERIFY2(lines.size() == 2 && lines[1].contains(printer), qPrintable(m_boxes->shown()[0].text));
    // The sale stays posted with 2.5 paid, and the window has moved on to a fresh sale.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, sfje FROM lsxsd")),
             QStringList{number + QStringLiteral("|2.5")});
    QVERIFY(!w->isSelling());

    // The drawer key tells the same.
    m_boxes->clear();
    QVERIFY(activate(w.get()));
    press(Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].text.split(u'\n').first(), QStringLiteral("小票打印机无法使用！"));
}

void TestPointOfSalePayment::leavingThePaymentWindow()
{
    auto w = openWindow();
    ringUp(QStringLiteral("A01"));
    // Snapshot of the database rows, compared after each way out of the payment window to show
    // nothing was written.
    const QStringList before = allRows(db());
    // The bank account chosen as the payment method.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusedName(), QStringLiteral("ComboBox1"));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(w->paymentMethod(), QStringLiteral("工商银行"));
    QCOMPARE(focusedName(), QStringLiteral("Edit1"));

    // Esc leaves the payment window: nothing posted, the method back to cash.
    bool left = false;
    whenModal<PosPaymentDialog>([&](PosPaymentDialog *dialog) {
        press(Qt::Key_Escape);
        // Read inside the callback, after Esc, to show that the dialog has closed.
        left = !dialog->isVisible();
    });
    press(Qt::Key_F5);
    QVERIFY(left);
    QCOMPARE(allRows(db()), before);
    QVERIFY(w->isSelling());
    QCOMPARE(w->paymentMethod(), QStringLiteral("现金"));

    // The close question's Yes, then Esc in the payment window: the sales
    // window stays open with its sale.
    QVERIFY(activate(w.get()));
    left = false;
    whenModal<PosPaymentDialog>([&](PosPaymentDialog *) {
        press(Qt::Key_F4);
        left = true;
    });
    // With Yes queued for the close question, Esc leads to the payment window, where F4 leaves it.
    // The sales window then stays open with its sale unposted.
    m_boxes->answerNext(QMessageBox::Yes);
    press(Qt::Key_Escape);
    QVERIFY(left);
    QCOMPARE(m_boxes->shown().last().kind, Messages::Shown::CloseQuestion);
    QVERIFY(w->isVisible());
    QVERIFY(w->isSelling());
    QCOMPARE(allRows(db()), before);

    // Yes and a posted sale close it.
    QVERIFY(activate(w.get()));
    // This time F5 in the payment window posts the sale, so after the Yes the window closes.
    whenModal<PosPaymentDialog>([&](PosPaymentDialog *) { press(Qt::Key_F5); });
    m_boxes->answerNext(QMessageBox::Yes);
    press(Qt::Key_Escape);
    QTRY_VERIFY(!w->isVisible());
    // One sale to customer 11, the default, posted on the way out.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd WHERE kh = 11")).toInt(), 1);
}

void TestPointOfSalePayment::refusedFieldIsFocused()
{
    auto w = openWindow();
    ringUp(QStringLiteral("A01"));
    // A customer name that names no customer exactly.
    auto *customer = child<QLineEdit>(w.get(), "Edit2");
    // Signals are blocked so setting the text does not set off the field's own handling; the name
    // stays a partial match of 城东超市.
    customer->blockSignals(true);
    customer->setText(QStringLiteral("城东"));
    customer->blockSignals(false);
    // Should the payment window open, it is closed again.
    bool opened = false;
    // Closes a payment window after a second so the test cannot wait on it forever, and records
    // that one opened.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [&opened] {
        if (auto *dialog = activeModal<PosPaymentDialog>()) {
            opened = true;
            dialog->reject();
        }
    });
    guard.start(1000);
    press(Qt::Key_F5);
    QVERIFY(!opened);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("客户名称不正确，请重新输入！")});
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统信息"));
    // Focus goes back to the refused customer field.
    QCOMPARE(focusedName(), QStringLiteral("Edit2"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd")).toInt(), 0);
}

void TestPointOfSalePayment::menuOpensTheReceiptSettings()
{
    auto w = openWindow();
    bool shown = false;
    whenModal<ReceiptSettingsDialog>([&](ReceiptSettingsDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("打印设置"));
        // Focus starts on CheckBox1, and the printer box shows the device file from init().
        QCOMPARE(focusedName(), QStringLiteral("CheckBox1"));
        QCOMPARE(child<QComboBox>(dialog, "ComboBox2")->currentText(), m_device);
        press(Qt::Key_Escape);
        shown = true;
    });
    // Alt+S opens the menu; one Down reaches N5, and Return opens the settings dialog.
    press(Qt::Key_S, Qt::AltModifier);
    QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction()->objectName(), QStringLiteral("N5"));
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(shown);
}

QTEST_MAIN(TestPointOfSalePayment)
#include "tst_pointofsalepayment.moc"
