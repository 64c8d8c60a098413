/*
 * Checks the length limit of each typed text field. One table pairs a TextField with its expected
 * limit. For each pair it checks the limit, both sides of the boundary and the refusal message. A
 * second table picks a save by a text tag and runs it once with a value exactly at the limit. It
 * then snapshots the tables that save touches and runs it again with one character more, expecting
 * an EngineError with the exact message and unchanged tables.
 */
#include "engine/accounts/cashjournal.h"
#include "engine/db/database.h"
#include "engine/masterdata/categories.h"
#include "engine/masterdata/goods.h"
#include "engine/masterdata/staff.h"
#include "engine/masterdata/unitsandcolours.h"
#include "engine/masterdata/warehouses.h"
#include "engine/purchase/receiptsave.h"
#include "engine/shell/operators.h"
#include "engine/shell/rightstable.h"
#include "dbchecks.h"
#include "testdb.h"

#include <QTest>

#include <functional>

using namespace lcjxc;
using namespace lcjxc::test;

// Registers TextField with the meta-type system so the first data table can carry it as a column.
Q_DECLARE_METATYPE(lcjxc::TextField)

namespace {

// A text of `length` characters, the last one beyond the Basic Multilingual
// Plane: the databases count it once, UTF-16 twice.
QString textOf(int length)
{
    // For length 200 this gives 199 copies of 长 plus U+20000. QString::size() is then 201 but the
    // code-point count is 200, so the boundary checks below pass only if the limit counts code
    // points, not UTF-16 units.
    return QString(length - 1, u'长') + QString::fromUcs4(U"\U00020000");
}

} // namespace

// Every save of a card or document with typed text: a value as long as its
// field takes is stored on both backends alike, one character more is
// refused with the field's name before anything is written.
class TestFieldLengths : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fieldsTakeTheirNarrowestColumn_data();
    void fieldsTakeTheirNarrowestColumn();
    void longerValueIsRefusedBeforeTheWrite_data();
    void longerValueIsRefusedBeforeTheWrite();

private:
    Database &db() { return m_t->db(); }
    std::unique_ptr<TestDb> m_t;
};

// Runs before each test, so every data row starts from a new database and nothing saved by an
// earlier row shows up in the snapshots.
void TestFieldLengths::init() { m_t = std::make_unique<TestDb>(); }
void TestFieldLengths::cleanup() { m_t.reset(); }

void TestFieldLengths::fieldsTakeTheirNarrowestColumn_data()
{
    QTest::addColumn<TextField>("field");
    QTest::addColumn<int>("length");
    QTest::newRow("goods number") << Goods::fields().number << 50;
    QTest::newRow("goods name") << Goods::fields().name << 200;
    QTest::newRow("staff phone") << Staff::fields().phone << 50;
    QTest::newRow("warehouse name") << Warehouses::fields().name << 200;
    QTest::newRow("unit") << NameList::units().field() << 200;
    QTest::newRow("bank account") << CashAccounts::fields().name << 200;
    QTest::newRow("operator name") << Operators::fields().name << 50;
    QTest::newRow("supplier's number") << ReceiptSave::fields().supplierNumber << 50;
    // The receipt keeps 1000 characters, its cash journal row 200.
    QTest::newRow("receipt remark") << ReceiptSave::fields().remark << 200;
}

void TestFieldLengths::fieldsTakeTheirNarrowestColumn()
{
    QFETCH(TextField, field);
    QFETCH(int, length);
    // The limit the field reports must equal the narrowest column its value is written to, for
    // example 200 for the receipt remark, not 1000.
    QCOMPARE(field.maxLength(), length);
    // Exactly the limit is accepted and one more character is refused, both measured with a
    // supplementary character at the end.
    QVERIFY(!field.tooLong(textOf(length)));
    QVERIFY(field.tooLong(textOf(length + 1)));
    // The message is the field's caption followed by the limit, for example caption 商品名称 and 200
    // give 商品名称不能超过200个字符！.
    QCOMPARE(field.tooLongMessage(), field.caption + QStringLiteral("不能超过%1个字符！").arg(length));
}

void TestFieldLengths::longerValueIsRefusedBeforeTheWrite_data()
{
    QTest::addColumn<QString>("save");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("message");
    QTest::newRow("goods name") << "goods" << 200 << "商品名称不能超过200个字符！";
    QTest::newRow("goods number") << "goods number" << 50 << "商品编号不能超过50个字符！";
    QTest::newRow("staff name") << "staff" << 200 << "员工姓名不能超过200个字符！";
    QTest::newRow("warehouse address") << "warehouse" << 200 << "仓库地址不能超过200个字符！";
    QTest::newRow("unit") << "unit" << 200 << "单位名称不能超过200个字符！";
    QTest::newRow("colour") << "colour" << 200 << "颜色名称不能超过200个字符！";
    QTest::newRow("bank account") << "bank" << 200 << "银行名称不能超过200个字符！";
    QTest::newRow("category") << "category" << 200 << "类别名称不能超过200个字符！";
    QTest::newRow("operator name") << "operator" << 50 << "用户名称不能超过50个字符！";
}

void TestFieldLengths::longerValueIsRefusedBeforeTheWrite()
{
    QFETCH(QString, save);
    QFETCH(int, length);
    QFETCH(QString, message);
    const Session &session = m_t->context().session();
    const int category = Categories::create(db(), 0);
    int serial = 0;

    // One save of the kind under test with `value` in the field under test.
    std::function<void(const QString &)> run;
    QStringList tables;
    if (save == QLatin1String("goods") || save == QLatin1String("goods number")) {
        tables = {QStringLiteral("spxx"), QStringLiteral("tempsp")};
        run = [&](const QString &value) {
            GoodsInput in;
            // Each goods save needs its own id. The name row numbers them G1 and G2, while the
            // number row puts the value under test into the id itself.
            in.id = save == QLatin1String("goods") ? QStringLiteral("G%1").arg(++serial) : value;
            in.lbid = category;
            in.category = QStringLiteral("饮料");
            in.spmc = save == QLatin1String("goods") ? value : QStringLiteral("可乐");
            in.dw = QStringLiteral("瓶");
            Goods::add(db(), in, session.czyName);
        };
    } else if (save == QLatin1String("staff")) {
        tables = {QStringLiteral("ygxx")};
        run = [&](const QString &value) { Staff(db()).add(StaffCard{value, {}, {}, {}, {}}); };
    } else if (save == QLatin1String("warehouse")) {
        tables = {QStringLiteral("ckxx")};
        run = [&](const QString &value) {
            WarehouseInput in;
            // A new name per save, 仓1 then 仓2, so the two saves differ in name and the address is
            // the only long value.
            in.ckmc = QStringLiteral("仓%1").arg(++serial);
            in.dz = value;
            Warehouses::save(db(), in);
        };
    } else if (save == QLatin1String("unit") || save == QLatin1String("colour")) {
        const NameList &list = save == QLatin1String("unit") ? NameList::units() : NameList::colours();
        tables = {list.table()};
        run = [&list, this](const QString &value) { list.add(db(), value); };
    } else if (save == QLatin1String("bank")) {
        tables = {QStringLiteral("yhzh"), QStringLiteral("xjyh")};
        run = [&](const QString &value) { CashAccounts::add(db(), value, QStringLiteral("备")); };
    } else if (save == QLatin1String("category")) {
        tables = {QStringLiteral("lb")};
        // The category created above is renamed in place, so both runs touch the same lb row.
        run = [&](const QString &value) { Categories::rename(db(), category, value); };
    } else {
        // Any tag not matched above must be operator, so an unknown tag fails here instead of
        // quietly running the operator save.
        QCOMPARE(save, QStringLiteral("operator"));
        tables = {QStringLiteral("czy"), QStringLiteral("qx")};
        run = [&](const QString &value) {
            const Operators::Outcome o = Operators::add(
                db(), {QStringLiteral("0%1").arg(++serial + 1), value, {}, {}, {}, RightsTable::allAllowed()});
            // Operators::add reports failure through its Outcome, so the failure is turned into an
            // EngineError for the catch below to compare.
            if (!o.ok())
                throw EngineError(o.message);
        };
    }
    // The save at the limit runs outside the try, so a refusal there is not caught and ends the
    // row.
    run(textOf(length));
    // Taken after the accepted save, so the comparison below only sees what the too-long save
    // might add.
    const QStringList before = tableRows(db(), tables);
    try {
        run(textOf(length + 1));
        QFAIL("a value one character too long was stored");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(tableRows(db(), tables), before);
}

QTEST_GUILESS_MAIN(TestFieldLengths)
#include "tst_fieldlengths.moc"
