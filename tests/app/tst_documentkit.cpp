/*
 * Checks the document window kit, DocumentPartner, DocumentHeader, DocumentPayment, HandlerField,
 * EnterMovesFocus and the partner pickers, under control names and a partner kind other than the
 * purchase receipt's. KitWindow builds a small customer dialog from these parts, and the tests
 * drive it by keys and clicks: the partner field and its search panel, the refund account chooser,
 * the date change that renumbers, and the handler remembered in the ini file. The last two tests
 * open the real CustomerPicker and the five document windows with a partner through their opener
 * functions. init gives each test two customers beside the general one, an advance payment for the
 * first, a default warehouse and a supplier.
 */
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/numberedit.h"
#include "app/documents/documentheader.h"
#include "app/documents/documentpartner.h"
#include "app/documents/documentpayment.h"
#include "app/documents/partnerdocumentwindow.h"
#include "app/documents/partnerpanel.h"
#include "app/documents/partnerpicker.h"
#include "app/masterdata/partnerdialog.h"
#include "app/purchase/openers.h"
#include "app/sales/openers.h"
#include "engine/db/database.h"
#include "engine/errors.h"
#include "testdb.h"
#include "windowtest.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// A customer document window assembled from the kit under control names of
// its own: a customer panel without an add button, a refund account chooser
// and a handler remembered under the section "xsth".
class KitWindow : public QDialog
{
public:
    explicit KitWindow(Context &context)
    {
        // The designated initialisers give each part the object names the tests look up; no add
        // button is named, and the test checks the panel has no Button11.
        const DocumentPartnerNames customerNames{
            .caption = "Label2", .field = "Edit2", .listButton = "Button7",
            .panel = {.panel = "Panel2",
                      .list = {.caption = "Label30", .search = "Edit7", .grid = "dxDBGrid1", .take = "Button9",
                               .leave = "Button10", .modify = "Button12"}}};
        customer = new DocumentPartner(context, PartnerKind::Customer, customerNames, this);
        // The header holds the number label, the warehouse edit and list, and the date edit and
        // picker.
        header = new DocumentHeader(context, {.number = "Label5", .warehouse = "Edit3", .warehouseList = "ComboBox2",
                                              .date = "Edit4", .datePicker = "DateTimePicker1"}, this);
        // The strip shows the chosen customer's account: caption, due, paid and the open advance.
        customer->addStrip({.strip = "Panel3", .caption = "Label13", .due = "Label14", .paid = "Label15",
                            .open = "Label16", .details = "SpeedButton1"});
        const DocumentPaymentNames paymentNames{
            .payable = "dxCurrencyEdit1", .paid = "dxCurrencyEdit2",
            .chooser = {.chooser = "GroupBox2", .caption = "Label20", .accounts = "ComboBox1", .close = "SpeedButton2",
                        .ok = "Button13", .cancel = "Button14"}};
        // The text is the chooser's caption, Label20.
        payment = new DocumentPayment(context, paymentNames, QStringLiteral("同时请选择收款帐户"), this);
        // The handler is remembered under the section xsth, which the handler test reads back from
        // the ini file.
        handler = new HandlerField(context, QStringLiteral("xsth"), "Edit5", "ComboBox3", this);
        // Once a customer is taken, focus moves to the warehouse field.
        customer->setNextField(header->warehouse());

        auto *grid = new QGridLayout;
        grid->addWidget(customer->caption(), 0, 0);
        grid->addLayout(customer->fieldRow(), 0, 1);
        grid->addWidget(header->warehouse(), 0, 2);
        grid->addWidget(header->dateField(), 0, 3);
        grid->addWidget(payment->payableEdit(), 1, 0);
        grid->addWidget(payment->paidEdit(), 1, 1);
        grid->addWidget(handler, 1, 2);
        auto *layout = new QVBoxLayout(this);
        header->addTitle(layout, QStringLiteral("顾客退货"), "Label1", "Label6");
        layout->addLayout(grid);
        layout->addWidget(customer->strip());
        layout->addStretch();
        resize(700, 500);

        // Keys the partner panel does not take fall to these actions, which record the key name in
        // `keys`; the tests read it to see which keys reached the window.
        customer->addKeys(this, {{Qt::Key_F4, [this] { keys << QStringLiteral("F4"); }},
                                 {Qt::Key_F5, [this] { keys << QStringLiteral("F5"); }},
                                 {Qt::Key_F8, [this] { keys << QStringLiteral("F8"); }}});
        enter = new EnterMovesFocus(this);
        customer->keepEnter(enter);
        // Enter in the payment's account chooser moves focus on to the handler, as the chooser
        // test checks.
        payment->routeEnter(enter, handler);
    }

    DocumentPartner *customer = nullptr;
    DocumentHeader *header = nullptr;
    DocumentPayment *payment = nullptr;
    HandlerField *handler = nullptr;
    EnterMovesFocus *enter = nullptr;
    // The window's own actions the function keys ran.
    QStringList keys;
};

// Closes a modal window that should not have opened, so that the checks after
// it fail instead of the test waiting for it. The watch ends with `window`, so
// that it never closes a window a later test opens.
void closeStrayDialogSoon(QWidget *window)
{
    // Fires once after 500 ms; `window` is the context, so the timer is dropped if the window is
    // destroyed first.
    QTimer::singleShot(500, window, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
}

} // namespace

// The document window kit under the control names and partner kind of a
// window other than the purchase receipt.
class TestDocumentKit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void customerPanelWithoutAddButton();
    void refundAccountChooser();
    void dateChangeRenumbersOrGoesBack();
    void handlerRememberedUnderItsSection();
    void pickerChangesPartnersOnlyWithTheRight_data();
    void pickerChangesPartnersOnlyWithTheRight();
    void partnerFieldTakesTheFirstKeys_data();
    void partnerFieldTakesTheFirstKeys();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    qint64 m_shop = 0;
};

void TestDocumentKit::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    // The shop, with initials CXBLD, is the customer given an advance payment below.
    m_shop = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm, lxr) VALUES (?, ?, ?)"),
                         {QStringLiteral("城西便利店"), QStringLiteral("CXBLD"), QStringLiteral("赵六")});
    db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES (?, ?)"), {QStringLiteral("城东超市"), QStringLiteral("CDCS")});
    // The shop paid 100 in advance.
    db().exec(QStringLiteral("INSERT INTO khfk (id, kh, fkje, jbr) VALUES ('KF240501010009', ?, 100, 1)"), {m_shop});
    db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true});
    // The supplier whose initials the purchase windows type in the last test.
    db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES (?, ?)"), {QStringLiteral("东方批发"), QStringLiteral("DFPF")});
}

void TestDocumentKit::cleanup()
{
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    m_boxes.reset();
    m_t.reset();
}

void TestDocumentKit::customerPanelWithoutAddButton()
{
    KitWindow w(ctx());
    // Fills the warehouse list so the header has its default warehouse.
    w.header->fillWarehouses();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *field = child<QLineEdit>(&w, "Edit2");
    auto *panel = child<QWidget>(&w, "Panel2");
    auto *list = child<DataGrid>(&w, "dxDBGrid1");
    QCOMPARE(child<QLabel>(&w, "Label2")->text(), QStringLiteral("客户名称："));
    QCOMPARE(child<QLabel>(&w, "Label30")->text(), QStringLiteral("查找客户(F2)："));
    QVERIFY(!panel->findChild<QPushButton *>(QStringLiteral("Button11")));

    // A name that matches nobody: without an add button Enter goes to the
    // (empty) list and asks nothing; F8 is left to the window.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("zzz"));
    QVERIFY(panel->isVisible());
    QCOMPARE(list->rowCount(), 0);
    // Guards the Return press below, in case it opens a dialog.
    closeStrayDialogSoon(&w);
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(m_boxes->shown().isEmpty());
    // Enter went to the list view.
    QCOMPARE(QApplication::focusWidget(), list->view());
    pressIn(list->view(), Qt::Key_F8);
    QCOMPARE(w.keys, QStringList{QStringLiteral("F8")});
    QVERIFY(panel->isVisible());
    // F4 hides the panel and, taken by the panel, never reaches the window's actions.
    pressIn(list->view(), Qt::Key_F4);
    QVERIFY(!panel->isVisible());
    QCOMPARE(w.keys, QStringList{QStringLiteral("F8")});

    // One match is taken with Enter: name, id, the account strip with the
    // customer's texts (paid in advance), the focus on the next field.
    field->setFocus();
    field->clear();
    // Lower case matches CXBLD, so the search ignores case.
    QTest::keyClicks(field, QStringLiteral("cxbld"));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!panel->isVisible());
    QCOMPARE(field->text(), QStringLiteral("城西便利店"));
    QCOMPARE(w.customer->id(), m_shop);
    QVERIFY(child<QWidget>(&w, "Panel3")->isVisible());
    QCOMPARE(child<QLabel>(&w, "Label13")->text(), QStringLiteral("客户帐目"));
    // The strip shows the shop's advance of 100 from the khfk row, with nothing due.
    QCOMPARE(child<QLabel>(&w, "Label14")->text(), QStringLiteral("应收金额:0.00元"));
    QCOMPARE(child<QLabel>(&w, "Label15")->text(), QStringLiteral("实收金额:100.00元"));
    QCOMPARE(child<QLabel>(&w, "Label16")->text(), QStringLiteral("客户预存：100.00元"));
    // The focus went to the warehouse field set by setNextField.
    QVERIFY(w.header->warehouse()->isAncestorOf(QApplication::focusWidget()));

    // The general customer hides the strip; F5 takes while the panel is shown.
    QTest::mouseClick(child<QLabel>(&w, "Label2"), Qt::LeftButton);
    QVERIFY(panel->isVisible());
    // Clicking the caption lists every customer: the two inserted in init and the general one.
    QCOMPARE(list->rowCount(), 3);
    // select finds the row by id; the name checked below shows id 11 is 普通客户 here.
    QVERIFY(w.customer->panel()->list()->select(11));
    pressIn(list->view(), Qt::Key_F5);
    QCOMPARE(w.customer->id(), qint64(11));
    QCOMPARE(field->text(), QStringLiteral("普通客户"));
    QVERIFY(!child<QWidget>(&w, "Panel3")->isVisible());
    // Hidden, the panel leaves every key to the window.
    pressIn(field, Qt::Key_F5);
    QCOMPARE(w.keys, (QStringList{QStringLiteral("F8"), QStringLiteral("F5")}));
}

void TestDocumentKit::refundAccountChooser()
{
    // A bank account, so the chooser offers 工商银行 beside cash.
    db().exec(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje) VALUES ('全部银行合计', '工商银行', 0)"));
    KitWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *paid = child<MoneyEdit>(&w, "dxCurrencyEdit2");
    auto *chooser = child<QWidget>(&w, "GroupBox2");
    // The paid amount follows the payable, 30.
    w.payment->setPayable(Money(30));
    QCOMPARE(paid->value(), Money(30));

    // The cash and bank function off: no chooser, the refund goes to cash.
    paid->setFocus();
    // Gives a chooser time to appear before checking that it did not.
    QTest::qWait(20);
    QVERIFY(!chooser->isVisible());
    QCOMPARE(w.payment->account(), QStringLiteral("现金"));

    db().exec(QStringLiteral("UPDATE xtcs SET xjyh = ?"), {true});
    // Focus leaves the paid field and comes back, so it is entered again with the function now on.
    w.handler->setFocus();
    paid->setFocus();
    // QTRY_VERIFY because the chooser does not appear in the same step as the focus change.
    QTRY_VERIFY(chooser->isVisible());
    QCOMPARE(child<QLabel>(&w, "Label20")->text(), QStringLiteral("同时请选择收款帐户"));
    // Down goes into the list; Enter there takes the account and moves on.
    QTest::keyClick(paid, Qt::Key_Down);
    auto *accounts = child<QComboBox>(&w, "ComboBox1");
    QCOMPARE(QApplication::focusWidget(), accounts);
    accounts->setCurrentIndex(accounts->findText(QStringLiteral("工商银行")));
    QTest::keyClick(accounts, Qt::Key_Return);
    QCOMPARE(w.payment->account(), QStringLiteral("工商银行"));
    // Enter moved the focus to the handler, either the field itself or a widget inside it.
    QVERIFY(w.handler->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == w.handler);
    QTRY_VERIFY(!chooser->isVisible());

    // "取消" keeps the account taken before.
    paid->setFocus();
    QTRY_VERIFY(chooser->isVisible());
    // Another account is picked, then Button14 cancels the chooser.
    accounts->setCurrentIndex(0);
    child<QPushButton>(&w, "Button14")->click();
    QVERIFY(!chooser->isVisible());
    QCOMPARE(w.payment->account(), QStringLiteral("工商银行"));
}

void TestDocumentKit::dateChangeRenumbersOrGoesBack()
{
    KitWindow w(ctx());
    const QDate today = QDate::currentDate();
    w.header->setNumber(QStringLiteral("XT0001"));
    w.header->setDate(today);
    bool refuse = true;
    QList<QDate> asked;
    // Records every date it is asked for; while `refuse` is true it throws, as a failed save
    // would.
    w.header->setRenumber([&](const QDate &date) {
        asked << date;
        if (refuse)
            throw EngineError(QStringLiteral("保存失败！"));
        return QStringLiteral("XT0002");
    });
    int renumbered = 0;
    connect(w.header, &DocumentHeader::renumbered, this, [&renumbered] { ++renumbered; });
    auto *picker = child<DateEdit>(&w, "DateTimePicker1");

    // Refused: reported, the date and the number stay.
    picker->setDate(today.addDays(-1));
    // The error text is reported, the date goes back to today and no renumbered signal is sent.
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("保存失败！")});
    QCOMPARE(w.header->date(), today);
    QCOMPARE(w.header->number(), QStringLiteral("XT0001"));
    QCOMPARE(renumbered, 0);

    refuse = false;
    // Now the callback returns XT0002, which the header shows and announces once.
    picker->setDate(today.addDays(-2));
    QCOMPARE(w.header->date(), today.addDays(-2));
    QCOMPARE(child<QLabel>(&w, "Label5")->text(), QStringLiteral("XT0002"));
    QCOMPARE(renumbered, 1);
    // Putting the date back after the refusal renumbered nothing.
    QCOMPARE(asked, (QList<QDate>{today.addDays(-1), today.addDays(-2)}));
}

void TestDocumentKit::handlerRememberedUnderItsSection()
{
    const qint64 staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    // One choice; `find` maps a remembered id back to it, and returns nothing for any other id.
    const QList<ChoiceField::Choice> choices{{QStringLiteral("张三"), staff}};
    auto find = [&](qint64 id) -> std::optional<ChoiceField::Choice> {
        if (id == staff)
            return choices.first();
        return std::nullopt;
    };
    {
        KitWindow w(ctx());
        w.handler->fill(choices, find);
        // Nothing is remembered yet, so the handler starts empty.
        QCOMPARE(w.handler->text(), QString());
        auto *list = child<QComboBox>(&w, "ComboBox3");
        list->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the test emits it as the operator's choice
        // would.
        Q_EMIT list->activated(0);
        QCOMPARE(w.handler->handlerId(), staff);
    }
    // Read after the window's scope ended: the id and name are stored under xsth.
    QCOMPARE(ctx().ini().value(QStringLiteral("xsth/jbr_id")).toString(), QString::number(staff));
    QCOMPARE(ctx().ini().value(QStringLiteral("xsth/jbr_name")).toString(), QStringLiteral("张三"));
    // The section of another window is left untouched.
    QVERIFY(!ctx().ini().contains(QStringLiteral("cgjh/jbr_id")));

    // A new window restores the remembered handler through `find`.
    KitWindow next(ctx());
    next.handler->fill(choices, find);
    QCOMPARE(next.handler->text(), QStringLiteral("张三"));
    QCOMPARE(next.handler->handlerId(), staff);
}

void TestDocumentKit::pickerChangesPartnersOnlyWithTheRight_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("F8 add") << int(Qt::Key_F8);
    QTest::newRow("F9 modify") << int(Qt::Key_F9);
}

void TestDocumentKit::pickerChangesPartnersOnlyWithTheRight()
{
    QFETCH(int, key);
    // Other operations, position 3: customer information.
    ctx().session().czyRights.qtcz = QStringLiteral("1101111111");
    CustomerPicker picker(ctx());
    // Adding is enabled, so F8 would add were it not for the right.
    picker.setAddEnabled(true);
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    picker.grid()->selectSourceRow(0);
    // Guards the key below, in case it opens CustomerDialog in spite of the refusal.
    closeStrayDialogSoon(&picker);
    QTest::keyClick(&picker, Qt::Key(key));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限！")});
    QVERIFY(!activeModal<CustomerDialog>());
    // Still the general customer and the two from init.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM khxx")).toInt(), 3);
}

using DocumentOpener = void (*)(QWidget *, Context &);
// Lets QTest carry the opener function pointer as a data column for QFETCH.
Q_DECLARE_METATYPE(DocumentOpener)

void TestDocumentKit::partnerFieldTakesTheFirstKeys_data()
{
    QTest::addColumn<DocumentOpener>("open");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("partner");
    // Supplier windows type DFPF and customer windows CDCS, names inserted in init that match one
    // partner each.
    QTest::newRow("采购进货") << DocumentOpener(openPurchaseReceipt) << "DFPF" << "东方批发";
    QTest::newRow("采购退货") << DocumentOpener(openPurchaseReturn) << "DFPF" << "东方批发";
    QTest::newRow("商品销售") << DocumentOpener(openSale) << "CDCS" << "城东超市";
    QTest::newRow("顾客退货") << DocumentOpener(openCustomerReturn) << "CDCS" << "城东超市";
    QTest::newRow("客户借货") << DocumentOpener(openLending) << "CDCS" << "城东超市";
}

// Every document window with a partner opens with the focus in the partner
// field, the default partner's name selected: the clerk's first keys search.
void TestDocumentKit::partnerFieldTakesTheFirstKeys()
{
    QFETCH(DocumentOpener, open);
    QFETCH(QString, initials);
    QFETCH(QString, partner);
    // Set only inside the callback, so a window that never opened fails the check after open; the
    // messages shown are printed with it.
    bool checked = false;
    whenModal<PartnerDocumentWindow>([&](PartnerDocumentWindow *w) {
        // The focus must be in a QLineEdit; on failure the focused widget's name is printed.
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY2(field, qPrintable(focusedName()));
        // The whole text is selected, so the first keys replace it.
        QCOMPARE(field->selectedText(), field->text());
        QVERIFY(!field->text().isEmpty());
        type(initials);
        // Typing replaced the default name with the initials alone.
        QCOMPARE(field->text(), initials);
        QVERIFY(w->isPartnerPanelShown());
        DataGrid *grid = w->findChild<PartnerPanel *>()->list()->grid();
        // Exactly one partner matches the initials, and one of its cells holds the expected name.
        QCOMPARE(grid->rowCount(), 1);
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->cellText(0, c);
        QVERIFY2(cells.contains(partner), qPrintable(cells.join(u'|')));
        checked = true;
        // Rejecting ends the modal window, so `open` returns.
        w->reject();
    });
    // Opened with no parent, as the callback above requires nothing of one.
    open(nullptr, ctx());
    QVERIFY2(checked, qPrintable(m_boxes->texts().join(u'|')));
    // Opening showed no message box.
    QVERIFY(m_boxes->shown().isEmpty());
}

QTEST_MAIN(TestDocumentKit)
#include "tst_documentkit.moc"
