/*
 * Drives the entry tab of TransferWindow on a database with two warehouses, a handler stored in
 * the ini file, and goods G1 to G3. G1 gets a stock row of 10 at cost 5 in the source warehouse.
 * Lines can be staged before the window opens through pendingLines, which books them under today's
 * next DB number, so the window takes them over on prepare. Warehouses are chosen through choose,
 * and a MessageRecorder both records and answers message boxes. Modal pickers and dialogs are
 * handled by whenModal callbacks registered before the key that opens them, and each test checks
 * both the widgets and the rows in kcdbd, dbsp and kc.
 */
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/popupnotice.h"
#include "app/documents/goodsitemdialog.h"
#include "app/documents/goodspicker.h"
#include "app/inventory/transferwindow.h"
#include "engine/db/database.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "dbchecks.h"
#include "testdb.h"
#include "../engine/tst_stockfixture.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Chooses the entry `text` in the choice field `name`, as the operator does.
void choose(QWidget *w, const char *name, const QString &text)
{
    auto *field = child<ChoiceField>(w, name);
    field->setFocus();
    // findText returns -1 for a missing text, which clears the selection. QComboBox emits
    // activated only on user interaction, so it is emitted by hand after setCurrentIndex to act as
    // the operator's pick.
    QComboBox *list = field->comboBox();
    list->setCurrentIndex(list->findText(text));
    Q_EMIT list->activated(list->currentIndex());
}

} // namespace

// The transfer window driven as the operator does: the date renumbers the
// document with its lines, the preview's checks, the save by F5 and the
// close question, with the database checked after each step.
class TestTransferWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dateChangeRenumbersWithTheLines();
    void previewWithoutDestinationFocusesIt();
    void pickerConfirmsAndF5SavesShowingTheNextNumber();
    void closeYesThenNoKeepsTheLines();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Lines staged and confirmed under today's number before the window opens.
    QList<qint64> pendingLines(const QList<std::pair<QString, Quantity>> &lines);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    int m_source = 0;
    int m_destination = 0;
    qint64 m_staff = 0;
};

void TestTransferWindow::initTestCase() { PopupNotice::setTiming(1, 1, 1); }

void TestTransferWindow::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    m_source = addWarehouse(db(), QStringLiteral("一号仓"));
    m_destination = addWarehouse(db(), QStringLiteral("二号仓"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    ctx().ini().setValue(QStringLiteral("ckdb/jbr_id"), QString::number(m_staff));
    for (const char *id : {"G1", "G2", "G3"})
        addGoods(db(), QString::fromLatin1(id), Money(10), Money(2));
    setStockRow(db(), QStringLiteral("G1"), m_source, Money(10), Money(5));
}

void TestTransferWindow::cleanup()
{
    // Closes any modal dialog a failed step left open before the database is dropped.
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    m_boxes.reset();
    m_t.reset();
}

QList<qint64> TestTransferWindow::pendingLines(const QList<std::pair<QString, Quantity>> &lines)
{
    // Uses the same numbering call for today and the session operator as the window, so the staged
    // lines belong to the number the window opens with.
    const QString number = DocumentNumbering::next(db(), NumberKind::DB, QDate::currentDate(), ctx().session().czyCode);
    return pickQuantities(db(), QStringLiteral("admin"), DocumentKind::Transfer, number, lines);
}

void TestTransferWindow::dateChangeRenumbersWithTheLines()
{
    const QList<qint64> lines =
        pendingLines({{QStringLiteral("G1"), Money(1)}, {QStringLiteral("G2"), Money(2)}, {QStringLiteral("G3"), Money(3)}});
    TransferWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString today = w.number();
    // The window takes over the staged lines by their ids.
    QCOMPARE(w.lineIds(), lines);
    // Neither warehouse is chosen; the handler is the remembered one.
    QCOMPARE(child<ChoiceField>(&w, "Edit1")->text(), QString());
    QCOMPARE(child<ChoiceField>(&w, "Edit2")->text(), QString());
    QCOMPARE(child<ChoiceField>(&w, "Edit4")->text(), QStringLiteral("张三"));

    const QDate other = QDate::currentDate().addDays(-3);
    auto *date = child<ChoiceField>(&w, "Edit3");
    date->setFocus();
    child<DateEdit>(&w, "DateTimePicker1")->setDate(other);
    // The expected number is built from the new date. All three dbsp rows move to it, and none
    // stay under today's number.
    const QString moved = QStringLiteral("DB") + other.toString(QStringLiteral("yyMMdd")) + QStringLiteral("010001");
    QCOMPARE(w.number(), moved);
    QCOMPARE(child<QLabel>(&w, "Label3")->text(), moved);
    QCOMPARE(w.lineIds(), lines);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM dbsp WHERE dbid = ?"), {moved}).toInt(), 3);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM dbsp WHERE dbid = ?"), {today}).toInt(), 0);

    // And back again.
    child<DateEdit>(&w, "DateTimePicker1")->setDate(QDate::currentDate());
    // Returning to today restores today's number, the same line ids and all three dbsp rows.
    QCOMPARE(w.number(), today);
    QCOMPARE(w.lineIds(), lines);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM dbsp WHERE dbid = ?"), {today}).toInt(), 3);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G3")), Money(10)); // a transfer never moves it
}

void TestTransferWindow::previewWithoutDestinationFocusesIt()
{
    pendingLines({{QStringLiteral("G1"), Money(1)}});
    TransferWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    choose(&w, "Edit1", QStringLiteral("一号仓"));
    // With only the source chosen, the preview fails on the destination. Focus lands on Edit2 or a
    // widget inside it, because the ChoiceField holds child widgets such as its combo box.
    QVERIFY(!w.printout(true));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("调入仓库名称不能为空！")});
    QCOMPARE(QApplication::focusWidget() == child<ChoiceField>(&w, "Edit2")
                 || child<ChoiceField>(&w, "Edit2")->isAncestorOf(QApplication::focusWidget()),
             true);

    // The print and the preview name an empty source each in its own words.
    child<ChoiceField>(&w, "Edit1")->setCurrent(QString(), QVariant());
    m_boxes->clear();
    QVERIFY(!w.printout(false));
    QVERIFY(!w.printout(true));
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("调出仓库名称不能为空！"), QStringLiteral("调用仓库名称不能为空！")}));

    // With both warehouses the printout holds the transfer.
    choose(&w, "Edit1", QStringLiteral("一号仓"));
    choose(&w, "Edit2", QStringLiteral("二号仓"));
    // With both warehouses chosen, the preview returns a report.
    const auto report = w.printout(true);
    QVERIFY(report);
}

void TestTransferWindow::pickerConfirmsAndF5SavesShowingTheNextNumber()
{
    TransferWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString number = w.number();
    choose(&w, "Edit1", QStringLiteral("一号仓"));
    choose(&w, "Edit2", QStringLiteral("二号仓"));
    child<QLineEdit>(&w, "Edit5")->setText(QStringLiteral("补货"));

    // One goods through the picker.
    whenModal<GoodsPicker>([](GoodsPicker *picker) {
        QCOMPARE(picker->windowTitle(), QStringLiteral("增加商品（库存调拨商品）"));
        auto *goods = child<DataGrid>(picker, "dxDBGrid1");
        goods->selectSourceRow(0); // G1
        // The item dialog handler is registered before stageSelected opens that dialog and waits;
        // the quantity 4 goes into Edit2. F5 on the picker then closes it.
        whenModal<GoodsItemDialog>([](GoodsItemDialog *dlg) {
            child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("4"));
            dlg->confirm();
        });
        picker->stageSelected();
        QVERIFY(activate(picker));
        pressIn(picker, Qt::Key_F5);
    });
    // F2 opens the picker and returns once the callback above closes it.
    pressIn(&w, Qt::Key_F2);
    QVERIFY(activate(&w));
    QCOMPARE(w.lineCount(), 1);
    QVERIFY(child<QPushButton>(&w, "Button4")->isVisible());
    // Before the save, G1's total is still 10.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Money(10));

    const int notices = PopupNotice::shownCount();
    // F5 asks for confirmation once and, after the recorded answer, shows exactly one more popup
    // notice.
    pressIn(&w, Qt::Key_F5);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].kind, Messages::Shown::ConfirmSave);
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("单据保存后不能再修改，是否确认保存！"));
    QCOMPARE(PopupNotice::shownCount(), notices + 1);
    QCOMPARE(PopupNotice::lastText(), QStringLiteral("数据保存成功！"));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT dcck, drck, jbr, bz FROM kcdbd WHERE id = ?"), {number}),
             QStringList{QStringLiteral("%1|%2|%3|补货").arg(m_source).arg(m_destination).arg(m_staff)});
    // Moving 4 of G1 leaves 10 − 4 = 6 in the source and puts 4 in the destination, both at the
    // source cost of 5.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT ck, sl, cbj FROM kc WHERE spid = 'G1' ORDER BY ck")),
             (QStringList{QStringLiteral("%1|6|5").arg(m_source), QStringLiteral("%1|4|5").arg(m_destination)}));

    // The next transfer: its number, no remark, no line buttons; the
    // warehouses and the handler stay.
    QCOMPARE(w.number(), DocumentNumbering::after(DocumentNumbering::prefixOf(number), number));
    QCOMPARE(child<QLabel>(&w, "Label3")->text(), w.number());
    QCOMPARE(w.lineCount(), 0);
    QCOMPARE(child<QLineEdit>(&w, "Edit5")->text(), QString());
    QVERIFY(!child<QPushButton>(&w, "Button4")->isVisible());
    QCOMPARE(child<ChoiceField>(&w, "Edit1")->text(), QStringLiteral("一号仓"));
    QCOMPARE(child<ChoiceField>(&w, "Edit2")->text(), QStringLiteral("二号仓"));
    QCOMPARE(child<ChoiceField>(&w, "Edit4")->text(), QStringLiteral("张三"));
}

void TestTransferWindow::closeYesThenNoKeepsTheLines()
{
    pendingLines({{QStringLiteral("G1"), Money(2)}});
    TransferWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    choose(&w, "Edit1", QStringLiteral("一号仓"));
    choose(&w, "Edit2", QStringLiteral("二号仓"));

    // Yes to the close question, then No to the confirmation: the window
    // stays with its line.
    m_boxes->answerNext(QMessageBox::Yes);
    m_boxes->answer(MessageRecorder::No);
    pressIn(&w, Qt::Key_F6);
    QVERIFY(w.isVisible());
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("当前单据还未保存是否保存?"),
                                            QStringLiteral("单据保存后不能再修改，是否确认保存！")}));
    QCOMPARE(w.lineCount(), 1);
    // Nothing was saved: kcdbd stays empty while the line remains.
    QCOMPARE(count(db(), QStringLiteral("kcdbd")), 0);

    // Yes to a refused save keeps it open on the field named.
    m_boxes->clear();
    // With the destination equal to the source, the save behind Yes is refused with its message
    // and the close is cancelled.
    child<ChoiceField>(&w, "Edit2")->setCurrent(QStringLiteral("一号仓"), m_source);
    m_boxes->answerNext(QMessageBox::Yes);
    w.close();
    QVERIFY(w.isVisible());
    QCOMPARE(m_boxes->texts().last(), QStringLiteral("调出调入仓库不能相同！"));

    // No discards the lines and closes.
    m_boxes->answerNext(QMessageBox::No);
    // No discards the staged dbsp rows, and the window closes.
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(count(db(), QStringLiteral("dbsp")), 0);
}

QTEST_MAIN(TestTransferWindow)
#include "tst_transferwindow.moc"
