#include "app/common/datagrid.h"
#include "app/common/numberedit.h"
#include "app/documents/goodsitemdialog.h"
#include "app/common/popupnotice.h"
#include "app/purchase/receiptwindow.h"
#include "engine/db/database.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "testdb.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Two purchase receipt windows of the same operator under one number: each
// lists and saves the lines it holds by their ids, and a window whose lines
// another window saved meanwhile is refused and reloads what is left.
class TestReceiptOwnLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void windowsKeepTheirOwnLines();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // A line another window of the operator commits under `number`.
    QList<qint64> commitLine(const QString &number, const QString &goods, Quantity quantity);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    int m_warehouse = 0;
};

void TestReceiptOwnLines::initTestCase() { PopupNotice::setTiming(1, 1, 1); }

void TestReceiptOwnLines::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    // The shop's own default supplier in place of the general one.
    db().exec(QStringLiteral("UPDATE ghsxx SET mrghs = ?"), {false});
    db().exec(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, mrghs) VALUES ('东方批发', 'DFPF', ?)"), {true});
    m_warehouse = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true}));
    const qint64 staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    ctx().ini().setValue(QStringLiteral("cgjh/jbr_id"), QString::number(staff));
    for (const char *id : {"G1", "G2"})
        db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw) VALUES (?, ?, '个')"),
                  {QString::fromLatin1(id), QStringLiteral("商品") + QString::fromLatin1(id)});
}

void TestReceiptOwnLines::cleanup()
{
    m_boxes.reset();
    m_t.reset();
}

QList<qint64> TestReceiptOwnLines::commitLine(const QString &number, const QString &goods, Quantity quantity)
{
    return ItemStaging(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt)
        .stageAndCommit(StagedItem::priced(goods, Money(2), quantity), number);
}

void TestReceiptOwnLines::windowsKeepTheirOwnLines()
{
    const QString number = DocumentNumbering::next(db(), NumberKind::CJ, QDate::currentDate(), QStringLiteral("01"));
    // A line left under the number: both windows find it when they open.
    const QList<qint64> left = commitLine(number, QStringLiteral("G1"), 5);
    PurchaseReceiptWindow a(ctx());
    a.prepare();
    PurchaseReceiptWindow b(ctx());
    b.prepare();
    QCOMPARE(a.number(), number);
    QCOMPARE(b.number(), number);
    QCOMPARE(a.lineIds(), left);
    QCOMPARE(b.lineIds(), left);

    // A third window adds G2 ×7 under the same number: A does not list it,
    // also after changing its own line (5 becomes 6), which reloads them.
    const QList<qint64> third = commitLine(number, QStringLiteral("G2"), 7);
    a.show();
    QVERIFY(QTest::qWaitForWindowActive(&a));
    child<DataGrid>(&a, "DBGridEh1")->selectSourceRow(0);
    whenModal<GoodsItemDialog>([](GoodsItemDialog *dlg) {
        child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("6"));
        dlg->confirm();
    });
    pressIn(&a, Qt::Key_F3);
    QCOMPARE(a.lineIds(), left);
    QCOMPARE(child<MoneyEdit>(&a, "dxCurrencyEdit1")->value(), Money(12));

    // A saves: the number holds the third window's line, so A takes the
    // next one for its own line alone.
    QCOMPARE(a.save(), nullptr);
    const QString saved = DocumentNumbering::after(DocumentNumbering::prefixOf(number), number);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhd")).toInt(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT id FROM jhd")).toString(), saved);
    QCOMPARE(db().scalar(QStringLiteral("SELECT jhid FROM jhsp WHERE id = ?"), {left[0]}).toString(), saved);
    QCOMPARE(db().scalar(QStringLiteral("SELECT jhid FROM jhsp WHERE id = ?"), {third[0]}).toString(), number);
    a.close();

    // B still lists the line A saved: its save is refused, writes nothing,
    // and B reloads what is still its own (nothing).
    m_boxes->clear();
    b.show();
    QVERIFY(QTest::qWaitForWindowActive(&b));
    QCOMPARE(b.lineCount(), 1);
    QVERIFY(b.save() != nullptr);
    // Confirmed, then refused.
    QCOMPARE(m_boxes->texts().size(), 2);
    QCOMPARE(m_boxes->texts().last(), QStringLiteral("单据中的商品已被其他窗口保存，请重新录入！"));
    QCOMPARE(b.lineCount(), 0);
    QCOMPARE(child<MoneyEdit>(&b, "dxCurrencyEdit1")->value(), Money());
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhd")).toInt(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempxsph")).toInt(), 1);
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT sl FROM kc WHERE spid = 'G1'"))), Money(6));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM kc WHERE spid = 'G2'")).toInt(), 0);
    b.close();
}

QTEST_MAIN(TestReceiptOwnLines)
#include "tst_receiptownlines.moc"
