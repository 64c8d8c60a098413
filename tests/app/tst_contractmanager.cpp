/*
 * Drives ContractManagerWindow and SupplierListWindow against a new TestDb for each test, the way
 * an operator clicks through them, and checks both the widgets and the rows the actions leave
 * behind. init gives each test a fresh database, a MessageRecorder that captures every message
 * box, a staff row used as the handler of every contract, and a small source file each contract is
 * given as its document. cleanup drops these in reverse order. The supplier and contract helpers
 * create data through the engine rather than raw SQL, so the window finds rows as the program
 * writes them. The tests move the window between its Kinds, Partners and Contracts levels and
 * through its tool buttons, and check what each level shows and refuses.
 */
#include "app/common/itemlistview.h"
#include "app/masterdata/contractdialogs.h"
#include "app/masterdata/contractmanager.h"
#include "app/masterdata/partnerdialog.h"
#include "app/masterdata/partnerlist.h"
#include "app/shell/mainentries.h"
#include "engine/accounts/partnercontracts.h"
#include "engine/accounts/partners.h"
#include "engine/db/database.h"
#include "dbchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace lcjxc;
using namespace lcjxc::test;

// The contract manager driven as the operator does.
class TestContractManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void levelsAndBack();
    void deleteSupplierWithContractsOnly();
    void deleteRefusals();
    void searchAndAddInAResult();
    void rights();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    qint64 supplier(const QString &name);
    ContractRow contract(PartnerKind kind, qint64 partnerId, const QString &name);
    // Clicks the QToolButton found under `w` by object name; the window's actions are reached only
    // through these buttons, as the operator reaches them.
    void press(QWidget *w, const char *name) { QTest::mouseClick(child<QToolButton>(w, name), Qt::LeftButton); }
    // Scans the list by the text of each row and returns -1 when no row has `caption`; the delete
    // tests use -1 to prove a row left the list.
    int rowOf(ItemListView *list, const QString &caption);
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    std::unique_ptr<QTemporaryDir> m_src;
    // Id of the staff row inserted in init, passed as the handler of every contract the helper
    // creates.
    qint64 m_handler = 0;
};

void TestContractManager::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    m_src = std::make_unique<QTemporaryDir>();
    // The handler must exist before any contract is added, since contract() passes its id.
    m_handler = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('张三', 'ZS')"));
    QFile f(m_src->filePath("plan.doc"));
    // qFatal ends the whole run, because every contract this file creates points at this file.
    if (!f.open(QIODevice::WriteOnly))
        qFatal("no source file");
    f.write("plan");
}

void TestContractManager::cleanup()
{
    // Released in reverse order of creation: the source folder, then the recorder, then the
    // database.
    m_src.reset();
    m_boxes.reset();
    m_t.reset();
}

qint64 TestContractManager::supplier(const QString &name)
{
    // The card holds only the name; add returns the new supplier's id, which the tests use to
    // query rows and to select it.
    return Partners(db(), PartnerKind::Supplier)
        .add(PartnerCard{name, {}, {}, {}, {}, false, std::nullopt}, ctx().session(), QDate(2024, 5, 1));
}

ContractRow TestContractManager::contract(PartnerKind kind, qint64 partnerId, const QString &name)
{
    // Each contract is dated, named, given plan.doc as its document and m_handler as its handler;
    // the returned ContractRow carries the path checked after a delete.
    return PartnerContracts::of(db(), ctx().folder(), kind)
        .add(partnerId, {QDate(2024, 5, 1), name, m_src->filePath("plan.doc"), m_handler});
}

int TestContractManager::rowOf(ItemListView *list, const QString &caption)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->text(i) == caption)
            return i;
    }
    return -1;
}

void TestContractManager::levelsAndBack()
{
    const qint64 s = supplier(QStringLiteral("东方批发"));
    contract(PartnerKind::Supplier, s, QStringLiteral("年度合同"));
    ContractManagerWindow w(ctx());
    w.showKinds();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *list = child<ItemListView>(&w, "ListView1");
    // At the Kinds level there are two rows, suppliers and customers, with their counts in column
    // 1: 2 suppliers because the database already holds a general supplier besides the one added
    // here, and 1 customer.
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->text(0, 0), QStringLiteral("供货商"));
    QCOMPARE(list->text(0, 1), QStringLiteral("2")); // the general supplier and ours
    QCOMPARE(list->text(1, 0), QStringLiteral("客户"));
    QCOMPARE(list->text(1, 1), QStringLiteral("1"));
    QCOMPARE(child<QComboBox>(&w, "ComboBox1")->currentText(), QStringLiteral("所有客户合同"));
    QCOMPARE(child<QLabel>(&w, "Label4")->text(), QStringLiteral("供货商或客户"));
    list->selectRow(0);
    // Label6 follows the selected row, giving the count of the selected kind.
    QCOMPARE(child<QLabel>(&w, "Label6")->text(), QStringLiteral("供货商数目：2"));

    // Opening row 0 moves to the Partners level in the same ListView1, so `list` stays valid
    // across levels.
    w.openItem(0);
    QCOMPARE(w.level(), ContractManagerWindow::Level::Partners);
    const int row = rowOf(list, QStringLiteral("东方批发"));
    QCOMPARE(list->text(row, 1), QStringLiteral("1"));
    list->selectRow(row);
    QCOMPARE(child<QLabel>(&w, "Label6")->text(), QStringLiteral("合同数目：1"));
    w.openItem(row);
    QCOMPARE(w.level(), ContractManagerWindow::Level::Contracts);
    QCOMPARE(child<QLabel>(&w, "Label4")->text(), QStringLiteral("东方批发"));
    QCOMPARE(list->text(0, 0), QStringLiteral("年度合同"));

    // A contract added here goes to the partner of this list.
    whenModal<ContractDialog>([this](ContractDialog *dlg) {
        typeInto(dlg, "Edit1", QStringLiteral("补充协议"));
        typeInto(dlg, "Edit2", m_src->filePath("plan.doc"));
        child<QComboBox>(dlg, "ComboBox1")->setCurrentIndex(0);
        pressIn(dlg, Qt::Key_F5);
    });
    // The whenModal callback is registered before the press because the dialog is modal and the
    // press does not return until the callback closes it with F5.
    press(&w, "SpeedButton1");
    QCOMPARE(list->count(), 2);
    // Ordered by id, so the new contract comes second; htjm holds the initials taken from each
    // name, NDHT for the first.
    QCOMPARE(queryRows(db(), "SELECT htmc, htjm FROM htgl WHERE ghs = ? ORDER BY id", {s}),
             (QStringList{"年度合同|NDHT", "补充协议|BCXY"}));

    // SpeedButton6 goes one level up, and the Partners list is refreshed: the supplier's count is
    // now 2.
    press(&w, "SpeedButton6");
    QCOMPARE(w.level(), ContractManagerWindow::Level::Partners);
    QCOMPARE(list->text(rowOf(list, QStringLiteral("东方批发")), 1), QStringLiteral("2"));
    press(&w, "SpeedButton6");
    QCOMPARE(w.level(), ContractManagerWindow::Level::Kinds);
    // At the Kinds level a further press stays there instead of failing.
    press(&w, "SpeedButton6");
    QCOMPARE(w.level(), ContractManagerWindow::Level::Kinds);
    // Delete at the Kinds level changes nothing and only shows a hint under the title the test
    // checks.
    press(&w, "SpeedButton3");
    QCOMPARE(m_boxes->shown().last().title, QStringLiteral("系统提示"));
    QCOMPARE(m_boxes->texts().last(),
             QStringLiteral("请选择并打开\"供货商/客户\"列表或\"供货商合同/客户合同\"列表才能进行删除操作!"));
}

void TestContractManager::deleteSupplierWithContractsOnly()
{
    const qint64 s = supplier(QStringLiteral("东方批发"));
    const ContractRow c = contract(PartnerKind::Supplier, s, QStringLiteral("年度合同"));
    ContractManagerWindow w(ctx());
    // showPartners opens the supplier list directly; the window is never shown, which the checks
    // here do not need.
    w.showPartners(PartnerKind::Supplier);
    auto *list = child<ItemListView>(&w, "ListView1");
    list->selectRow(rowOf(list, QStringLiteral("东方批发")));
    press(&w, "SpeedButton3");
    // Both questions are recorded in order, the general delete question before the contract
    // warning, and the recorder's answers let the delete go on.
    QCOMPARE(m_boxes->texts(), (QStringList{"是否要删除该供货商信息?", "该供货商有合同存在,是否确定删除?"}));
    QCOMPARE(rowOf(list, QStringLiteral("东方批发")), -1);
    QCOMPARE(queryRows(db(), "SELECT count(*) FROM ghsxx WHERE id = ?", {s}), QStringList{"0"});
    QCOMPARE(queryRows(db(), "SELECT count(*) FROM htgl"), QStringList{"0"});
    // The delete also removes the supplier's contract folder under the program folder and the
    // contract's own file.
    QVERIFY(!QFileInfo::exists(m_t->folder() + QStringLiteral("/ghsht/%1").arg(s)));
    QVERIFY(!QFile::exists(c.path));
}

void TestContractManager::deleteRefusals()
{
    const qint64 s = supplier(QStringLiteral("退过货的"));
    contract(PartnerKind::Supplier, s, QStringLiteral("年度合同"));
    // A thd row naming this supplier gives it business, which is what the third message refuses.
    db().exec(QStringLiteral("INSERT INTO thd (id, ghs, ck, thrq, yfje, sfje, jbr, czy) VALUES ('CT240501010001', ?, 1, '2024-05-01', -10, -10, ?, 'admin')"),
              {s, m_handler});
    // Snapshot of every row, to prove the refusal changed nothing, contracts included.
    const QStringList before = allRows(db());

    ContractManagerWindow w(ctx());
    w.showPartners(PartnerKind::Supplier);
    auto *list = child<ItemListView>(&w, "ListView1");
    list->selectRow(rowOf(list, QStringLiteral("退过货的")));
    press(&w, "SpeedButton3");
    // The business refusal comes only after both questions, so the operator confirms twice before
    // learning the supplier cannot go.
    QCOMPARE(m_boxes->texts(), (QStringList{"是否要删除该供货商信息?", "该供货商有合同存在,是否确定删除?",
                                            "该供货商已经发生过业务，不能删除！"}));
    QCOMPARE(allRows(db()), before);
    QVERIFY(rowOf(list, QStringLiteral("退过货的")) >= 0);

    // The general customer is refused before the contract question.
    m_boxes->clear();
    w.showPartners(PartnerKind::Customer);
    // Row 0 of the customer list is the general customer.
    list->selectRow(0);
    press(&w, "SpeedButton3");
    QCOMPARE(m_boxes->texts(), (QStringList{"是否要删除该客户信息?", "普通客户为系统默认，不能删除！"}));

    // The partner list still refuses a supplier with only a contract.
    m_boxes->clear();
    const qint64 t = supplier(QStringLiteral("只有合同"));
    contract(PartnerKind::Supplier, t, QStringLiteral("合同"));
    // Unlike the manager, which deleted such a supplier in the test before, SupplierListWindow
    // refuses a supplier whose only record is a contract.
    SupplierListWindow partners(ctx());
    QVERIFY(partners.selectRecord(t));
    partners.deleteRecord();
    QCOMPARE(m_boxes->texts().last(), QStringLiteral("该供货商已经发生过业务，不能删除！"));
    QVERIFY(Partners(db(), PartnerKind::Supplier).find(t));
}

void TestContractManager::searchAndAddInAResult()
{
    const qint64 s = supplier(QStringLiteral("东方批发"));
    const qint64 t = supplier(QStringLiteral("西方批发"));
    contract(PartnerKind::Supplier, s, QStringLiteral("HT采购"));
    contract(PartnerKind::Supplier, t, QStringLiteral("合同二"));
    contract(PartnerKind::Supplier, t, QStringLiteral("协议"));
    // A customer contract whose name also contains "ht", so the supplier-only search must leave it
    // out.
    contract(PartnerKind::Customer, 11, QStringLiteral("ht客户"));
    ContractManagerWindow w(ctx());
    w.showKinds();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The last partner list chosen was a customer list: the search result
    // must not take its partner.
    w.showPartners(PartnerKind::Customer);
    auto *list = child<ItemListView>(&w, "ListView1");
    list->selectRow(0);
    // SpeedButton4 shows the search group box.
    press(&w, "SpeedButton4");
    QVERIFY(child<QWidget>(&w, "GroupBox1")->isVisible());
    typeInto(&w, "Edit1", QStringLiteral("ht"));
    child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(1); // 所有供货商合同
    // Button1 runs the search; the list becomes the search result, under the caption checked next.
    QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
    QCOMPARE(child<QLabel>(&w, "Label4")->text(), QStringLiteral("查找结果"));
    QCOMPARE(child<QLabel>(&w, "Label9")->text(), QStringLiteral("共查到2个合同"));
    QStringList found;
    for (int i = 0; i < list->count(); ++i)
        found << list->text(i);
    // Of the three supplier contracts, the name with HT in upper case and 合同二 match, while 协议 and
    // the customer's contract do not.
    QCOMPARE(found, (QStringList{"HT采购", "合同二"}));

    const QStringList before = allRows(db());
    // Adding into a result list is refused because the result has no partner of its own, and the
    // database is unchanged.
    press(&w, "SpeedButton1");
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("请先选择供货商！")});
    QCOMPARE(allRows(db()), before);
}

void TestContractManager::rights()
{
    // With the last character of rcgl at 0 the entry is refused: runEntry returns false, one
    // message is shown and no dialog is created under `parent`.
    ctx().session().czyRights.rcgl = QStringLiteral("111110");
    QWidget parent;
    QVERIFY(!runEntry(u"SpeedButton41", &parent, ctx()));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限进行合同管理！")});
    QVERIFY(!parent.findChild<QDialog *>());

    m_boxes->clear();
    ctx().session().czyRights.rcgl = QStringLiteral("111111");
    // Full rcgl opens the manager; qtcz with 0 in its second position refuses adding suppliers but
    // not customers.
    ctx().session().czyRights.qtcz = QStringLiteral("10111");
    // Supplier count before, to prove the refused add wrote nothing.
    const int before = db().scalar(QStringLiteral("SELECT count(*) FROM ghsxx")).toInt();
    // Runs when runEntry below shows the manager modally; the window starts at the Kinds level.
    whenModal<ContractManagerWindow>([this](ContractManagerWindow *w) {
        QCOMPARE(w->level(), ContractManagerWindow::Level::Kinds);
        w->openItem(0);
        press(w, "SpeedButton1");
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限！")});
        // Customers are not refused.
        w->showPartners(PartnerKind::Customer);
        // The nested callback rejects the customer dialog so the press returns without adding
        // anyone.
        whenModal<CustomerDialog>([](CustomerDialog *dlg) { dlg->reject(); });
        press(w, "SpeedButton1");
        // Rejecting ends the modal manager so runEntry returns.
        w->reject();
    });
    runEntry(u"SpeedButton41", &parent, ctx());
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM ghsxx")).toInt(), before);
    // Only the supplier refusal was shown; the customer add raised no message.
    QCOMPARE(m_boxes->texts().size(), 1);
}

QTEST_MAIN(TestContractManager)
#include "tst_contractmanager.moc"
