/*
 * Exercises the stock-document goods pickers against a fresh test database. Each test opens a
 * picker for the next number of one document kind, then types into its search field, selects rows
 * or presses keys. whenModal callbacks, registered before the action that opens it, answer the
 * item dialog each pick raises. Results are read from the picker's grid, from the staging table
 * tempspxf and from each goods total. MessageRecorder records and answers message boxes, so
 * answerNext must be queued before any close that asks a question.
 */
#include "app/common/datagrid.h"
#include "app/common/numberedit.h"
#include "app/documents/goodsitemdialog.h"
#include "app/documents/goodspicker.h"
#include "app/inventory/stockpickers.h"
#include "engine/db/database.h"
#include "engine/documents/numbering.h"
#include "dbchecks.h"
#include "testdb.h"
#include "../engine/tst_stockfixture.h"
#include "windowtest.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Registered so DocumentKind can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(lcjxc::DocumentKind)

namespace {

// The goods ids a list shows, in order.
QStringList idsOf(DataGrid *grid)
{
    // Reads column 0 of each row in view order, so a comparison checks both which goods are shown
    // and their order; an empty grid gives an empty list.
    QStringList ids;
    for (int r = 0; r < grid->rowCount(); ++r)
        ids << grid->cellText(r, 0);
    return ids;
}

// Types `text` into the search field one character at a time, as the
// operator (or an input method) does.
void typeEach(QLineEdit *search, const QString &text)
{
    for (const QChar c : text) {
        // insert() does not emit textEdited, which Qt reserves for operator edits, so the signal
        // is sent by hand after each character; a single setText would skip the in-between lengths
        // the search reacts to.
        search->insert(QString(c));
        Q_EMIT search->textEdited(search->text());
    }
}

} // namespace

// The five stock document pickers as the operator drives them: the search
// as you type above two GBK bytes and on Enter, one hit and Enter opening
// the item dialog, the goods each offers, the bundle's fixed cost and the
// loss picker's close question giving the goods totals back.
class TestStockPickers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void searchStartsAboveTwoBytes_data();
    void searchStartsAboveTwoBytes();
    void oneHitAndEnterOpensTheDialog();
    void splitNeverOffersItsSource();
    void bundleOffersItsWarehouseAndFixesTheCost();
    void lossCloseAnsweredNoGivesTotalsBack();
    void closeFailureKeepsThePicker_data();
    void closeFailureKeepsThePicker();

private:
    // Both forward to m_t, so they are valid only between init and cleanup.
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // A picker of `kind` shown for the next number of its document.
    std::unique_ptr<GoodsPicker> open(DocumentKind kind, const StockPickerInput &extra = {});

    std::unique_ptr<TestDb> m_t;
    // Records every message box and supplies the answers queued with answerNext.
    std::unique_ptr<MessageRecorder> m_boxes;
    // Id of the warehouse init adds; the bundle test puts its stock rows there.
    int m_warehouse = 0;
};

// Every test function starts from a fresh database, so nothing staged or totalled carries over.
// Each of the five goods gets stock total 10 and purchase price 2: 10 is the baseline the
// goodsTotal checks return to, and 2 is the price the split dialog presets.
void TestStockPickers::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    m_warehouse = addWarehouse(db(), QStringLiteral("一号仓"));
    const QList<std::pair<const char *, const char *>> goods{
        {"A1", "苹果"}, {"A2", "苹果汁"}, {"B1", "Box"}, {"B2", "香蕉"}, {"S", "梨"}};
    for (const auto &[id, name] : goods)
        db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, lbid, kc, jj) VALUES (?, ?, '个', 1, 10, 2)"),
                  {QString::fromLatin1(id), QString::fromUtf8(name)});
}

void TestStockPickers::cleanup()
{
    // A modal dialog left open by a failed check would block the next test, so it is closed before
    // teardown.
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    m_boxes.reset();
    m_t.reset();
}

// Draws the next number of the kind's document for today and the session operator, builds the
// picker from it and waits until it is active; qFatal stops the run, since keys sent to an
// inactive picker would go nowhere.
std::unique_ptr<GoodsPicker> TestStockPickers::open(DocumentKind kind, const StockPickerInput &extra)
{
    // Copied so the caller's input stays as given while the number is filled in.
    StockPickerInput input = extra;
    const auto numberKind = DocumentNumbering::kindOf(DocumentKinds::code(kind));
    input.number = DocumentNumbering::next(db(), *numberKind, QDate::currentDate(), ctx().session().czyCode);
    auto picker = std::make_unique<GoodsPicker>(ctx(), StockPickers::setup(kind, input));
    picker->setDocument(input.number);
    picker->show();
    if (!QTest::qWaitForWindowActive(picker.get()))
        qFatal("the picker did not show");
    return picker;
}

void TestStockPickers::searchStartsAboveTwoBytes_data()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::addColumn<QString>("searchField");
    QTest::addColumn<QString>("shortText"); // two bytes: the list stays
    QTest::addColumn<QString>("longText");  // the next character searches
    QTest::addColumn<QStringList>("found");

    // Each short text is two GBK bytes: two Latin letters, or one Chinese character. The split
    // picker's field is named edit1 in lower case.
    QTest::newRow("transfer, letters") << DocumentKind::Transfer << "Edit1" << "bo" << "box" << QStringList{"B1"};
    QTest::newRow("loss, Chinese") << DocumentKind::Loss << "Edit1" << "苹" << "苹果" << QStringList{"A1", "A2"};
    // Upper-case BOX still finds B1, named Box, so the match ignores case.
    QTest::newRow("surplus, any case") << DocumentKind::Surplus << "Edit1" << "BO" << "BOX" << QStringList{"B1"};
    // 苹果汁 narrows to A2 alone, while 苹果 on the loss row matches both A1 and A2.
    QTest::newRow("split, Chinese") << DocumentKind::SplitLines << "edit1" << "苹" << "苹果汁" << QStringList{"A2"};
}

void TestStockPickers::searchStartsAboveTwoBytes()
{
    QFETCH(DocumentKind, kind);
    QFETCH(QString, searchField);
    QFETCH(QString, shortText);
    QFETCH(QString, longText);
    QFETCH(QStringList, found);

    const auto picker = open(kind);
    auto *goods = child<DataGrid>(picker.get(), "dxDBGrid1");
    auto *search = child<QLineEdit>(picker.get(), searchField.toLatin1().constData());
    const QStringList all{"A1", "A2", "B1", "B2", "S"};
    QCOMPARE(idsOf(goods), all);

    // Transfer row traced: after b and o all five goods remain; x makes three bytes and the list
    // becomes B1 alone.
    search->setFocus();
    typeEach(search, shortText);
    QCOMPARE(idsOf(goods), all);
    // Only the rest of longText is typed, so the search must start on the character that passes
    // two bytes.
    typeEach(search, longText.mid(shortText.size()));
    QCOMPARE(idsOf(goods), found);

    // Enter on an empty field lists every goods again.
    search->clear();
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(idsOf(goods), all);
    QCOMPARE(m_boxes->shown().size(), 0);
}

void TestStockPickers::oneHitAndEnterOpensTheDialog()
{
    const auto picker = open(DocumentKind::Transfer);
    auto *search = child<QLineEdit>(picker.get(), "Edit1");
    search->setFocus();
    // 香 matches only B2, so one hit is left and Enter goes straight to the item dialog.
    typeEach(search, QStringLiteral("香"));
    QString caption;
    // Registered before the key click because the dialog is modal: the callback runs inside its
    // event loop, enters quantity 3 in Edit2 and confirms.
    whenModal<GoodsItemDialog>([&caption](GoodsItemDialog *dlg) {
        caption = dlg->windowTitle();
        child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("3"));
        dlg->confirm();
    });
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(caption.endsWith(QStringLiteral("（库存调拨）")));
    // Rows read as spid|sl|djlx; a transfer stages DB.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl, djlx FROM tempspxf")), QStringList{"B2|3|DB"});
    // A transfer pick never moves the goods total.
    QCOMPARE(goodsTotal(db(), QStringLiteral("B2")), Money(10));
    // Closing with a staged row asks whether to save, so the answer is queued first; No discards
    // the row.
    m_boxes->answerNext(QMessageBox::No);
    picker->close();
}

void TestStockPickers::splitNeverOffersItsSource()
{
    StockPickerInput input;
    input.sourceGoods = QStringLiteral("A1");
    // The source goods A1 is left out of the list from the start.
    const auto picker = open(DocumentKind::SplitLines, input);
    auto *goods = child<DataGrid>(picker.get(), "dxDBGrid1");
    QCOMPARE(idsOf(goods), (QStringList{"A2", "B1", "B2", "S"}));
    auto *search = child<QLineEdit>(picker.get(), "edit1");
    search->setFocus();
    // setText sends no textEdited, so nothing is searched until Enter; 苹 then matches only A2,
    // because A1 is excluded.
    search->setText(QStringLiteral("苹"));
    Money price;
    // Reads the preset price and rejects, so nothing reaches tempspxf.
    whenModal<GoodsItemDialog>([&price](GoodsItemDialog *dlg) {
        price = child<MoneyEdit>(dlg, "dxCurrencyEdit1")->value();
        dlg->reject();
    });
    QTest::keyClick(search, Qt::Key_Return); // one hit: A2
    // The split price is preset to the goods' purchase price.
    QCOMPARE(price, Money(2));
    QCOMPARE(idsOf(goods), QStringList{"A2"});
    QCOMPARE(count(db(), QStringLiteral("tempspxf")), 0);
}

void TestStockPickers::bundleOffersItsWarehouseAndFixesTheCost()
{
    // Of these three stock rows, only A1 is offered; S is the bundle goods itself.
    setStockRow(db(), QStringLiteral("A1"), m_warehouse, Money(-2), m("3.1416"));
    setStockRow(db(), QStringLiteral("A2"), m_warehouse, Money(0), Money(4));
    setStockRow(db(), QStringLiteral("S"), m_warehouse, Money(5), Money(1));
    StockPickerInput input;
    input.bundleGoods = QStringLiteral("S");
    input.bundleWarehouse = m_warehouse;
    const auto picker = open(DocumentKind::BundleComponents, input);
    auto *goods = child<DataGrid>(picker.get(), "dxDBGrid1");
    QCOMPARE(idsOf(goods), QStringList{"A1"});

    // F8 acts on the selected row, so a row is selected first.
    goods->selectSourceRow(0);
    QString hint;
    bool priceShown = true;
    whenModal<GoodsItemDialog>([&](GoodsItemDialog *dlg) {
        priceShown = child<MoneyEdit>(dlg, "dxCurrencyEdit1")->isVisible();
        hint = child<QLabel>(dlg, "Label23")->text();
        child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("4"));
        dlg->confirm();
    });
    pressIn(picker.get(), Qt::Key_F8);
    QVERIFY(!priceShown);
    // The cost 3.1416 shows rounded to 3.14; with quantity 4 the staged amount is 4 × 3.14 =
    // 12.56, and staging drops the total from 10 to 6.
    QCOMPARE(hint, QStringLiteral("￥3.14元"));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, dj, sl, zje, djlx FROM tempspxf")),
             QStringList{"A1|3.14|4|12.56|KB"});
    // A bundle component lowers the goods total at once.
    QCOMPARE(goodsTotal(db(), QStringLiteral("A1")), Money(6));
    // No discards the component and gives the 4 back, so the total returns to 10.
    m_boxes->answerNext(QMessageBox::No);
    picker->close();
    QCOMPARE(goodsTotal(db(), QStringLiteral("A1")), Money(10));
}

void TestStockPickers::lossCloseAnsweredNoGivesTotalsBack()
{
    const auto picker = open(DocumentKind::Loss);
    auto *goods = child<DataGrid>(picker.get(), "dxDBGrid1");
    // Source rows 0 and 2 are A1 and B1 in init's order; each is staged with quantity 3 and the
    // same remark, so each total falls from 10 to 7 before anything is saved.
    for (int row : {0, 2}) {
        goods->selectSourceRow(row);
        whenModal<GoodsItemDialog>([](GoodsItemDialog *dlg) {
            child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("3"));
            child<QLineEdit>(dlg, "Edit1")->setText(QStringLiteral("破损"));
            dlg->confirm();
        });
        picker->stageSelected();
    }
    QCOMPARE(goodsTotal(db(), QStringLiteral("A1")), Money(7));
    QCOMPARE(goodsTotal(db(), QStringLiteral("B1")), Money(7));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl, bz, djlx FROM tempspxf ORDER BY id")),
             (QStringList{"A1|3|破损|BS", "B1|3|破损|BS"}));

    m_boxes->answerNext(QMessageBox::No);
    // F4, which closes the picker, reaches it only once the picker is the active window.
    QVERIFY(activate(picker.get()));
    pressIn(picker.get(), Qt::Key_F4);
    QVERIFY(!picker->isVisible());
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("所选商品还未保存是否保存?"));
    QCOMPARE(goodsTotal(db(), QStringLiteral("A1")), Money(10));
    QCOMPARE(goodsTotal(db(), QStringLiteral("B1")), Money(10));
    QCOMPARE(count(db(), QStringLiteral("tempspxf")), 0);
    QVERIFY(!picker->confirmed());
}

void TestStockPickers::closeFailureKeepsThePicker_data()
{
    // Yes saves into bssp, so an INSERT trigger there makes it fail; No deletes from tempspxf, so
    // a DELETE trigger there does.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("refusedTable"); // the table a trigger refuses
    QTest::addColumn<QString>("refusedEvent");
    QTest::addColumn<QString>("failure");

    QTest::newRow("Yes, the confirm refused") << int(QMessageBox::Yes) << "bssp" << "INSERT" << "保存失败！";
    QTest::newRow("No, the discard refused") << int(QMessageBox::No) << "tempspxf" << "DELETE" << "删除失败！";
}

void TestStockPickers::closeFailureKeepsThePicker()
{
    QFETCH(int, answer);
    QFETCH(QString, refusedTable);
    QFETCH(QString, refusedEvent);
    QFETCH(QString, failure);

    const auto picker = open(DocumentKind::Loss);
    child<DataGrid>(picker.get(), "dxDBGrid1")->selectSourceRow(0);
    whenModal<GoodsItemDialog>([](GoodsItemDialog *dlg) {
        child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("3"));
        dlg->confirm();
    });
    // One row staged: A1 × 3, so the total is 10 − 3 = 7.
    picker->stageSelected();
    QCOMPARE(goodsTotal(db(), QStringLiteral("A1")), Money(7));

    // PostgreSQL triggers call a function that raises; the other branch uses SQLite's RAISE(ABORT)
    // inside the trigger body. Both refuse every row of the chosen event.
    if (db().isPostgres()) {
        db().exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; "
                                 "END; $$ LANGUAGE plpgsql"));
        db().exec(QStringLiteral("CREATE TRIGGER refused BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION refuse()")
                      .arg(refusedEvent, refusedTable));
    } else {
        db().exec(QStringLiteral("CREATE TRIGGER refused BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                      .arg(refusedEvent, refusedTable));
    }
    // The failure is reported and rolled back; the picker stays open with
    // its row staged and the goods total as the pick left it.
    m_boxes->clear();
    m_boxes->answerNext(QMessageBox::StandardButton(answer));
    picker->close();
    QVERIFY(picker->isVisible());
    // Exactly two boxes: the question, then the row's failure text.
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("所选商品还未保存是否保存?"), failure}));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl, djlx FROM tempspxf")), QStringList{"A1|3|BS"});
    QCOMPARE(count(db(), QStringLiteral("bssp")), 0);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A1")), Money(7));
    QVERIFY(!picker->confirmed());

    // Once the database accepts it, the same answer closes the picker.
    db().exec(QStringLiteral("DROP TRIGGER refused") + (db().isPostgres() ? QStringLiteral(" ON ") + refusedTable : QString()));
    m_boxes->answerNext(QMessageBox::StandardButton(answer));
    picker->close();
    QVERIFY(!picker->isVisible());
    QCOMPARE(count(db(), QStringLiteral("tempspxf")), 0);
    // Yes leaves one saved row and keeps the total at 7; No gives the 3 back, so the total returns
    // to 10.
    QCOMPARE(count(db(), QStringLiteral("bssp")), answer == QMessageBox::Yes ? 1 : 0);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A1")), Money(answer == QMessageBox::Yes ? 7 : 10));
}

QTEST_MAIN(TestStockPickers)
#include "tst_stockpickers.moc"
