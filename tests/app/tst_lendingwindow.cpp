/*
 * Drives the new-lending window, opened on its own or from the lending query, as an operator
 * would, and checks the database after each step. init fills a fresh test database with one
 * customer, two warehouses with 总仓 as the default, two staff members with 张三 stored as the lending
 * handler, and goods G with stock 20 and H with stock 0. pendingLines stages goods under today's
 * first lending number before a window opens, as a crashed window would leave them, so the window
 * has to take those lines over. Boxes are answered through the MessageRecorder, nested modal
 * windows are driven with whenModal, and stock and document rows are read back with SQL.
 */
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/popupnotice.h"
#include "app/documents/goodsitemdialog.h"
#include "app/sales/lendingpicker.h"
#include "app/sales/lendingquerywindow.h"
#include "app/sales/lendingwindow.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "dbchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Builds today's lending number as "JH", the date as yyMMdd, "01", then the sequence padded to
// four digits, so sequence 12 ends in "010012".
QString lendingNumber(int sequence)
{
    return QStringLiteral("JH") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("01")
        + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
}

// Reads a single value through Money::fromVariant, so stock and amounts are compared as Money
// rather than as raw variants.
Money money(Database &db, const QString &sql, const QVariantList &params = {})
{
    return Money::fromVariant(db.scalar(sql, params));
}

} // namespace

// The new-lending window opened from the lending query, driven as the
// operator does, with the database checked after each step.
class TestLendingWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all slots, so the popup notice timing holds for every test.
    void initTestCase();
    void init();
    void cleanup();
    void opensFromTheQueryPrepared();
    void queryEntryChecksTheSalesRight();
    void pickedQuantityAboveTheGoodsTotal_data();
    void pickedQuantityAboveTheGoodsTotal();
    void saveWithF5ResetsAndTellsTheQuery();
    void declinedConfirmationAtClosingKeepsTheLines();
    void accountStrip_data();
    void accountStrip();
    void generalCustomerHasNoStrip();
    void previewShowsCustomerWarehouseAndGoods();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Goods picked and confirmed under today's first number before the
    // window opens, as a window closed by a crash leaves them.
    void pendingLines(const QList<std::pair<QString, Quantity>> &lines);
    std::unique_ptr<LendingQueryWindow> openQuery();
    std::unique_ptr<LendingWindow> openWindow(QWidget *parent = nullptr);
    void takeCustomer(LendingWindow *w, const QString &typed);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    // Ids returned by the inserts in init, used in expected rows and in the handler setting.
    qint64 m_customer = 0;
    int m_warehouse = 0;
    qint64 m_handler = 0;
};

void TestLendingWindow::initTestCase() { PopupNotice::setTiming(1, 1, 1); }

void TestLendingWindow::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    // The customer's jm is JSD; takeCustomer types "jsd" in lower case and expects this customer
    // to be matched.
    m_customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm, lxr, lxdh, lxdz) VALUES (?, ?, ?, ?, ?)"),
                             {QStringLiteral("甲商店"), QStringLiteral("JSD"), QStringLiteral("老甲"),
                              QStringLiteral("0571-1111"), QStringLiteral("湖滨路1号")});
    db().insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"), {QStringLiteral("分仓")});
    // 总仓 is inserted second but marked as the default warehouse, which the window is expected to
    // preselect.
    m_warehouse = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("总仓"), true}));
    db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, xss) VALUES (?, ?)"), {QStringLiteral("李四"), 9});
    m_handler = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, xss) VALUES (?, ?)"), {QStringLiteral("张三"), 0});
    // The handler id is stored under jhgl/jbr_id, so the lending window opens with 张三 as its
    // handler.
    ctx().ini().setValue(QStringLiteral("jhgl/jbr_id"), QString::number(m_handler));
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj, sj) VALUES ('G', '钢笔', 'GB', '支', 20, 6, 9)"));
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj, sj) VALUES ('H', '铅笔', 'QB', '支', 0, 3, 5)"));
    // Only G has a stock row, with quantity 20 at cost 4; H has stock 0 and no stock row.
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES ('G', ?, 20, 4)"), {m_warehouse});
}

void TestLendingWindow::cleanup()
{
    // A modal window left open by a failed check is closed so it cannot block the next slot.
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    m_boxes.reset();
    m_t.reset();
}

void TestLendingWindow::pendingLines(const QList<std::pair<QString, Quantity>> &lines)
{
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::Lending);
    for (const auto &[goods, quantity] : lines)
        staging.stage(StagedItem::priced(goods, Money(), quantity));
    // The lines are committed under sequence 1, the number a newly opened window takes.
    staging.commitTo(lendingNumber(1), QDate::currentDate());
}

std::unique_ptr<LendingQueryWindow> TestLendingWindow::openQuery()
{
    auto query = std::make_unique<LendingQueryWindow>(ctx());
    query->prepare(QDate::currentDate());
    query->show();
    // A window that never becomes active only logs a warning; the slot's own checks then fail.
    if (!QTest::qWaitForWindowActive(query.get()))
        qWarning("the lending query did not become active");
    return query;
}

std::unique_ptr<LendingWindow> TestLendingWindow::openWindow(QWidget *parent)
{
    auto w = std::make_unique<LendingWindow>(ctx(), parent);
    w->prepare();
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the lending window did not become active");
    return w;
}

void TestLendingWindow::takeCustomer(LendingWindow *w, const QString &typed)
{
    auto *field = child<QLineEdit>(w, "Edit2");
    field->setFocus();
    field->selectAll();
    // The typed text is expected to open the partner panel, and Return to take the match and close
    // it.
    QTest::keyClicks(field, typed);
    QVERIFY(w->isPartnerPanelShown());
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!w->isPartnerPanelShown());
}

void TestLendingWindow::opensFromTheQueryPrepared()
{
    const auto query = openQuery();
    QString caption, title, number, customer, warehouse, date, handler;
    QStringList buttons;
    bool amounts = true;
    whenModal<LendingWindow>([&](LendingWindow *w) {
        caption = w->windowTitle();
        title = child<QLabel>(w, "Label1")->text();
        number = child<QLabel>(w, "Label5")->text();
        customer = child<QLineEdit>(w, "Edit2")->text();
        warehouse = child<ChoiceField>(w, "Edit3")->text();
        handler = child<ChoiceField>(w, "Edit5")->text();
        // Each hidden button is recorded as "-", so the comparison also checks which buttons are
        // shown.
        for (const char *name : {"Button3", "Button4", "Button5", "Button6", "Button1", "Button2"}) {
            auto *b = child<QPushButton>(w, name);
            buttons << (b->isVisible() ? b->text() : QStringLiteral("-"));
        }
        // Looking the amount field up by name shows whether the lending window has one at all.
        amounts = w->findChild<QWidget *>(QStringLiteral("dxCurrencyEdit1")) != nullptr;
        QVERIFY(!child<QWidget>(w, "Panel3")->isVisible());
        w->close();
    });
    // The click opens the lending window modally, and the callback above inspects and closes it.
    QTest::mouseClick(child<QWidget>(query.get(), "SpeedButton4"), Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("新增借货"));
    QCOMPARE(title, QStringLiteral("客户借货"));
    QCOMPARE(number, lendingNumber(1));
    QCOMPARE(customer, QStringLiteral("普通客户"));
    QCOMPARE(warehouse, QStringLiteral("总仓"));
    QCOMPARE(handler, QStringLiteral("张三"));
    QCOMPARE(buttons, (QStringList{QStringLiteral("添加商品(F2)"), "-", "-", "-", QStringLiteral("确定(F5)"),
                                   QStringLiteral("退出(F6)")}));
    QVERIFY(!amounts);
    QCOMPARE(m_boxes->texts(), QStringList());
}

void TestLendingWindow::queryEntryChecksTheSalesRight()
{
    // The xsgl rights string is set so that opening a new lending must be refused.
    ctx().session().czyRights.xsgl = QStringLiteral("011111");
    const auto query = openQuery();
    // A window that opens all the same is closed again, and noted.
    bool opened = false;
    QTimer guard;
    // The timer checks every 20 ms while newLending runs and closes any lending window that opens
    // anyway, noting it.
    connect(&guard, &QTimer::timeout, &guard, [&opened] {
        if (auto *w = activeModal<LendingWindow>()) {
            opened = true;
            w->close();
        }
    });
    guard.start(20);
    query->newLending();
    guard.stop();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限进行商品销售！")});
    QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统信息"));
    QVERIFY(!opened);
}

void TestLendingWindow::pickedQuantityAboveTheGoodsTotal_data()
{
    QTest::addColumn<bool>("allowed"); // xtcs.xs
    QTest::newRow("xs off: refused") << false;
    QTest::newRow("xs on: asked") << true;
}

void TestLendingWindow::pickedQuantityAboveTheGoodsTotal()
{
    QFETCH(bool, allowed);
    // xs decides whether a quantity above the goods' stock is refused or asked about.
    db().exec(QStringLiteral("UPDATE xtcs SET xs = ?"), {allowed});
    const auto w = openWindow();
    bool priceShown = true;
    whenModal<LendingPicker>([&](LendingPicker *picker) {
        auto *goods = child<DataGrid>(picker, "dxDBGrid1");
        // H, with stock 0, is selected, so any quantity picked exceeds its stock.
        for (int r = 0; r < goods->rowCount(); ++r) {
            if (goods->cellText(r, goods->columnOf(QStringLiteral("id"))) == QLatin1String("H"))
                goods->selectSourceRow(r);
        }
        // The item dialog's price field must be hidden; quantity 2 is confirmed, and the dialog is
        // rejected if confirming did not close it.
        whenModal<GoodsItemDialog>([&](GoodsItemDialog *dlg) {
            priceShown = child<QWidget>(dlg, "dxCurrencyEdit1")->isVisible();
            child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("2"));
            dlg->confirm();
            if (dlg->isVisible())
                dlg->reject();
        });
        // Yes is set before staging so the stock question, when xs is on, is accepted.
        m_boxes->answer(MessageRecorder::Yes);
        picker->stageSelected();
        QVERIFY(activate(picker));
        pressIn(picker, Qt::Key_F5);
        // Nothing staged: F5 confirms nothing, the picker is left with F4.
        if (picker->isVisible())
            pressIn(picker, Qt::Key_F4);
    });
    pressIn(w.get(), Qt::Key_F2);
    QVERIFY(activate(w.get()));
    QVERIFY(!priceShown);
    // When allowed, the line is kept and H's stock drops from 0 to -2; when refused, nothing is
    // staged and the stock stays at 0.
    if (allowed) {
        QCOMPARE(m_boxes->texts().first(), QStringLiteral("库存数量小于借货数量，继续借货吗？"));
        QCOMPARE(w->lineCount(), 1);
        QCOMPARE(queryRows(db(), QStringLiteral("SELECT jhid, spid, sl, COALESCE(jh, '') FROM jhgl")),
                 QStringList{lendingNumber(1) + QStringLiteral("|H|2|")});
        QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'H'")), Money(-2));
        for (const char *name : {"Button4", "Button5", "Button6"})
            QVERIFY(child<QPushButton>(w.get(), name)->isVisible());
    } else {
        QCOMPARE(m_boxes->texts().first(), QStringLiteral("库存数量小于借货数量，不能借货！"));
        QCOMPARE(w->lineCount(), 0);
        QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'H'")), Money(0));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf")).toInt(), 0);
    }
    // No at closing discards the staged line, which puts H's stock back to 0 in both cases.
    m_boxes->answer(MessageRecorder::No);
    w->close();
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'H'")), Money(0));
}

void TestLendingWindow::saveWithF5ResetsAndTellsTheQuery()
{
    // Five of G are pending under sequence 1, already taken from the stock of 20.
    pendingLines({{QStringLiteral("G"), 5}});
    const auto query = openQuery();
    int notices = 0;
    whenModal<LendingWindow>([&](LendingWindow *w) {
        // The lines left under the number are this window's.
        QCOMPARE(w->number(), lendingNumber(1));
        QCOMPARE(w->lineCount(), 1);
        QCOMPARE(child<DataGrid>(w, "DBGridEh1")->footerValue(QStringLiteral("sl")), Money(5));

        // The customer is taken by its jm, and the remark is typed before saving with F5 from the
        // remark field.
        takeCustomer(w, QStringLiteral("jsd"));
        auto *remark = child<QLineEdit>(w, "Edit1");
        remark->setFocus();
        typeInto(w, "Edit1", QStringLiteral("样品"));
        notices = PopupNotice::shownCount();
        pressIn(remark, Qt::Key_F5);
        QCOMPARE(m_boxes->shown().size(), 1);
        QCOMPARE(m_boxes->shown()[0].kind, Messages::Shown::ConfirmSave);
        QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("单据保存后不能再修改，是否确认保存！"));
        // Saving shows exactly one more popup notice, the success notice.
        QCOMPARE(PopupNotice::shownCount(), notices + 1);
        QCOMPARE(PopupNotice::lastText(), QStringLiteral("数据保存成功！"));

        // The next document: defaults, today, the handler kept.
        QVERIFY(w->isVisible());
        // After the save the window stays open on sequence 2, with the defaults restored and the
        // same handler.
        QCOMPARE(w->number(), lendingNumber(2));
        QCOMPARE(child<QLabel>(w, "Label5")->text(), lendingNumber(2));
        QCOMPARE(w->lineCount(), 0);
        QCOMPARE(child<QLineEdit>(w, "Edit2")->text(), QStringLiteral("普通客户"));
        QCOMPARE(child<ChoiceField>(w, "Edit3")->text(), QStringLiteral("总仓"));
        QCOMPARE(child<ChoiceField>(w, "Edit5")->text(), QStringLiteral("张三"));
        QCOMPARE(w->handlerId(), m_handler);
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString());
        QVERIFY(!child<QWidget>(w, "Panel3")->isVisible());
        for (const char *name : {"Button4", "Button5", "Button6"})
            QVERIFY(!child<QPushButton>(w, name)->isVisible());
        w->close();
    });
    query->newLending();
    QCOMPARE(m_boxes->texts().join(u'|'), QStringLiteral("单据保存后不能再修改，是否确认保存！"));
    // The saved line is marked jh 'j' and carries the customer, warehouse, handler and remark
    // typed in.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT jhid, jh, khid, ckid, jbr, bz FROM jhgl")),
             QStringList{QStringLiteral("%1|j|%2|%3|%4|样品").arg(lendingNumber(1)).arg(m_customer).arg(m_warehouse).arg(m_handler)});
    // Both the warehouse stock and the goods total show 20 - 5 = 15.
    QCOMPARE(money(db(), QStringLiteral("SELECT sl FROM kc WHERE spid = 'G'")), Money(15));
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G'")), Money(15));

    // The query lists the customer's line at stock cost.
    QCOMPARE(child<QLineEdit>(query.get(), "Edit1")->text(), QStringLiteral("甲商店"));
    auto *lines = child<DataGrid>(query.get(), "dxDBGrid1");
    QCOMPARE(lines->rowCount(), 1);
    QCOMPARE(lines->cellText(0, lines->columnOf(QStringLiteral("jhid"))), lendingNumber(1));
    // The query takes over the customer name and lists the new line at stock cost: 5 times 4 gives
    // je 20.
    QCOMPARE(lines->footerValue(QStringLiteral("je")), Money(20));
}

void TestLendingWindow::declinedConfirmationAtClosingKeepsTheLines()
{
    pendingLines({{QStringLiteral("G"), 5}});
    const auto w = openWindow();
    child<QLineEdit>(w.get(), "Edit2")->setText(QStringLiteral("甲商店"));
    // The first box, asking whether to save, is answered Yes; the confirmation that follows is
    // answered No, so closing is cancelled.
    m_boxes->answerNext(QMessageBox::Yes);
    m_boxes->answer(MessageRecorder::No);
    w->close();
    QVERIFY(w->isVisible());
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("当前单据还未保存是否保存?"),
                                            QStringLiteral("单据保存后不能再修改，是否确认保存！")}));
    QCOMPARE(w->lineCount(), 1);
    // Nothing was saved, yet stock stays at 15 because the staged lines are kept.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhgl WHERE jh = 'j'")).toInt(), 0);
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G'")), Money(15));

    // No at the close question gives the goods back.
    m_boxes->answer(MessageRecorder::No);
    w->close();
    QVERIFY(!w->isVisible());
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhgl")).toInt(), 0);
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G'")), Money(20));
}

void TestLendingWindow::accountStrip_data()
{
    QTest::addColumn<QString>("due");  // lsxsd.yfje
    QTest::addColumn<QString>("paid"); // khfk.fkje
    QTest::addColumn<QString>("open");
    // The open amount is due minus paid: 0 - 20 gives -20.00 and 50 - 20 gives 30.00.
    QTest::newRow("paid 20 ahead") << "0" << "20" << QStringLiteral("未收金额:-20.00元");
    QTest::newRow("owes 30") << "50" << "20" << QStringLiteral("未收金额:30.00元");
}

void TestLendingWindow::accountStrip()
{
    QFETCH(QString, due);
    QFETCH(QString, paid);
    QFETCH(QString, open);
    // A sale and a customer payment are written today for the customer, so the strip shows them
    // when the customer is taken.
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, czy) VALUES ('XS1', ?, ?, ?, ?, 0, 'admin')"),
              {m_customer, m_warehouse, QDate::currentDate().toString(Qt::ISODate), Money::of(due.toUtf8().constData())});
    db().exec(QStringLiteral("INSERT INTO khfk (id, kh, fkrq, fkje, czy) VALUES ('KF1', ?, ?, ?, 'admin')"),
              {m_customer, QDate::currentDate().toString(Qt::ISODate), Money::of(paid.toUtf8().constData())});
    const auto w = openWindow();
    takeCustomer(w.get(), QStringLiteral("jsd"));
    QVERIFY(child<QWidget>(w.get(), "Panel3")->isVisible());
    // The due label shows the sale's amount with two decimals.
    QCOMPARE(child<QLabel>(w.get(), "Label14")->text(), QStringLiteral("应收金额:%1元").arg(Money::of(due.toUtf8().constData()).toString(2)));
    QCOMPARE(child<QLabel>(w.get(), "Label16")->text(), open);
    w->close();
}

void TestLendingWindow::generalCustomerHasNoStrip()
{
    const auto w = openWindow();
    takeCustomer(w.get(), QStringLiteral("jsd"));
    QVERIFY(child<QWidget>(w.get(), "Panel3")->isVisible());
    auto *menu = child<QMenu>(w.get(), "PopupMenu2");
    QAction *customerInfo = nullptr;
    for (QAction *a : menu->actions()) {
        if (a->objectName() == QLatin1String("N7"))
            customerInfo = a;
    }
    QVERIFY(customerInfo);
    // aboutToShow is emitted by hand so the menu updates its actions without being opened.
    Q_EMIT menu->aboutToShow();
    QVERIFY(customerInfo->isEnabled());

    // Typing ptkh takes the customer with id 11; the strip is then hidden and the customer-info
    // action is disabled.
    takeCustomer(w.get(), QStringLiteral("ptkh"));
    QCOMPARE(w->partnerId(), qint64(11));
    QVERIFY(!child<QWidget>(w.get(), "Panel3")->isVisible());
    Q_EMIT menu->aboutToShow();
    QVERIFY(!customerInfo->isEnabled());
    w->close();
}

void TestLendingWindow::previewShowsCustomerWarehouseAndGoods()
{
    // The program folder is prepared only here, where a report is written to it.
    ProgramFolder(m_t->folder()).prepare();
    pendingLines({{QStringLiteral("G"), 5}, {QStringLiteral("H"), 2}});
    const auto w = openWindow();
    // A partial customer name is refused with a message and no report is made.
    child<QLineEdit>(w.get(), "Edit2")->setText(QStringLiteral("甲商"));
    QVERIFY(!w->printout());
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("客户名称不正确，请重新输入！")});

    child<QLineEdit>(w.get(), "Edit2")->setText(QStringLiteral("甲商店"));
    const std::optional<report::Report> report = w->printout();
    QVERIFY(report);
    const QString pdf = QDir(m_t->folder()).filePath(QStringLiteral("lending.pdf"));
    QVERIFY(report->writePdf(pdf));
    const QString text = pdfText(pdf);
    for (const QString &expected : {lendingNumber(1), QStringLiteral("甲商店"), QStringLiteral("老甲"), QStringLiteral("总仓"),
                                    QStringLiteral("钢笔"), QStringLiteral("5"), QStringLiteral("铅笔"), QStringLiteral("2"),
                                    QStringLiteral("张三")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    // Printing saves nothing.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhgl WHERE jh = 'j'")).toInt(), 0);
    // No at closing discards the pending lines left by printing.
    m_boxes->answer(MessageRecorder::No);
    w->close();
}

// QTEST_MAIN runs all slots in one application; the moc include provides the meta-object code for
// the test class declared in this file.
QTEST_MAIN(TestLendingWindow)
#include "tst_lendingwindow.moc"
