/*
 * Checks the point-of-sale key table kept in table gnb. PosKeys::all must return the seeded rows
 * in the order schema::functionKeyNames gives, and keyName must turn each stored code into the
 * label shown for it. KeyCodes::fromQt and toQt map a Qt key plus the keypad modifier to a code
 * and back, and assignable decides which codes a function may take. The last test drives
 * PosKeys::assign and compares the whole gnb table before and after, so a refused assignment must
 * leave every row unchanged. Each database test builds its own TestDb, so no key change carries
 * from one test to another.
 */
#include "engine/db/database.h"
#include "engine/db/schemaseeds.h"
#include "engine/pos/keycodes.h"
#include "engine/pos/poskeys.h"
#include "dbchecks.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The point of sale's key table: the seeded rows, the names shown for the
// stored Windows key codes, this platform's keys turned into those codes and
// back, and a key given to a function only while no other function has it.
class TestPosKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void seededTableInIdOrder();
    void keyNames_data();
    void keyNames();
    void qtKeys_data();
    void qtKeys();
    void assignable_data();
    void assignable();
    void assignRefusesAKeyAnotherFunctionHolds();
};

void TestPosKeys::seededTableInIdOrder()
{
    // A freshly seeded database, so the codes below are the seeds and not anything left by
    // assignRefusesAKeyAnotherFunctionHolds.
    TestDb t;
    const QList<PosKey> keys = PosKeys::all(t.db());
    QStringList names;
    QList<int> codes;
    for (const PosKey &k : keys) {
        names << k.function;
        codes << k.code;
    }
    // Comparing against the seed list pins both the row count and the id order that all() returns.
    QCOMPARE(names, schema::functionKeyNames());
    QCOMPARE(names.size(), 11);
    QCOMPARE(names[0], QStringLiteral("付款"));
    QCOMPARE(names[10], QStringLiteral("已选商品数量"));
    // Hold and resume on F6 and F7, keys the sales window does not take as
    // typing.
    QCOMPARE(codes, (QList<int>{111, 107, 0, 109, 117, 118, 0, 46, 34, 0, 115}));
    // No seeded key may be one that PosKeys::types reports, so pressing a function key never also
    // types into the sales window; 0 stands for no key and is skipped.
    for (int code : codes)
        QVERIFY(code == 0 || !PosKeys::types(code));
    // 34 (Page Down) is the ninth seeded code, and 119 (F8) is in no seeded row, so it finds
    // nothing.
    QCOMPARE(PosKeys::functionOf(t.db(), 34), std::optional<int>(int(PosFunction::ClearAll)));
    QCOMPARE(PosKeys::functionOf(t.db(), 118), std::optional<int>(int(PosFunction::Resume)));
    QCOMPARE(PosKeys::functionOf(t.db(), 119), std::nullopt);
    // Functions without a key are never found by the code 0.
    QCOMPARE(PosKeys::functionOf(t.db(), 0), std::nullopt);
}

void TestPosKeys::keyNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    // Each row pairs a code with the label keyName must give; keypad keys carry 小键盘 after the key,
    // and code 0 gives an empty name.
    const struct
    {
        int code;
        const char *name;
    } rows[] = {{33, "Page Up"}, {107, "+小键盘"}, {111, "/小键盘"}, {115, "F4"}, {186, ";"}, {220, "\\"},
                {65, "A"},       {0, ""},        {34, "Page Down"}, {38, "↑"}, {46, "Delete"}, {96, "0小键盘"},
                {109, "-小键盘"}, {123, "F12"},  {192, "`"},       {222, "'"}, {55, "7"}};
    for (const auto &r : rows)
        QTest::newRow(qPrintable(QString::number(r.code))) << r.code << QString::fromUtf8(r.name);
}

void TestPosKeys::keyNames()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(PosKeys::keyName(code), name);
}

void TestPosKeys::qtKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("both"); // the code gives the key back
    // Rows with both false are codes that more than one Qt key reaches, or no code at all: keypad
    // Delete gives 46 like Delete, and toQt(46) returns Delete without the keypad flag, while
    // VolumeUp gives 0.
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << true << 111 << true;
    QTest::newRow("main /") << int(Qt::Key_Slash) << false << 191 << true;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << false << 46 << true;
    QTest::newRow("keypad Delete") << int(Qt::Key_Delete) << true << 46 << false;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << false << 34 << true;
    QTest::newRow("F4") << int(Qt::Key_F4) << false << 115 << true;
    QTest::newRow("F7") << int(Qt::Key_F7) << false << 118 << true;
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << true << 107 << true;
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << true << 109 << true;
    QTest::newRow("keypad 5") << int(Qt::Key_5) << true << 101 << true;
    QTest::newRow("main 5") << int(Qt::Key_5) << false << 53 << true;
    QTest::newRow("keypad Up") << int(Qt::Key_Up) << true << 38 << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << 13 << false;
    QTest::newRow("colon, the key of ;") << int(Qt::Key_Colon) << false << 186 << false;
    QTest::newRow("letter G") << int(Qt::Key_G) << false << 71 << true;
    QTest::newRow("unknown") << int(Qt::Key_VolumeUp) << false << 0 << false;
}

void TestPosKeys::qtKeys()
{
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, code);
    QFETCH(bool, both);
    // The keypad column becomes Qt::KeypadModifier, which is how fromQt tells keypad / (111) from
    // the main-keyboard / (191).
    const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
    QCOMPARE(KeyCodes::fromQt(key, modifiers), code);
    // Only where a code belongs to a single key must toQt return that same key and modifier.
    if (both)
        QCOMPARE(KeyCodes::toQt(code), QKeyCombination(modifiers, Qt::Key(key)));
}

void TestPosKeys::assignable_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("settable");
    // F4 and F7 already hold seeded functions yet count as settable, so assignable judges the key
    // alone and not whether a function has it.
    const struct
    {
        const char *name;
        int code;
        bool settable;
    } rows[] = {{"F4", 115, true},      {"F7", 118, true},      {"F5", 116, false},     {"Enter", 13, false},
                {"Esc", 27, false},     {"Space", 32, false},   {"Up", 38, false},      {"Down", 40, false},
                {"Left", 37, true},     {"letter", 71, false},  {"digit", 49, false},   {"keypad digit", 100, false},
                {"keypad point", 110, false}, {"point", 190, false}, {"keypad /", 111, true}, {"Delete", 46, true},
                {"Backspace", 8, false}, {"Shift", 16, false},  {"Num Lock", 144, false}, {"menu key", 93, false},
                {"none", 0, false}};
    for (const auto &r : rows)
        QTest::newRow(r.name) << r.code << r.settable;
}

void TestPosKeys::assignable()
{
    QFETCH(int, code);
    QFETCH(bool, settable);
    QCOMPARE(PosKeys::assignable(code), settable);
}

void TestPosKeys::assignRefusesAKeyAnotherFunctionHolds()
{
    TestDb t;
    Database &db = t.db();
    // Snapshot of every gnb row, used to show that the refused assign wrote nothing.
    const QStringList before = tableRows(db, {QStringLiteral("gnb")});
    try {
        // 115 (F4) is seeded on the last function, 已选商品数量, so giving it to Pay must throw
        // KeyTakenError naming that holder.
        PosKeys::assign(db, int(PosFunction::Pay), 115);
        QFAIL("F4 was given to 付款");
    } catch (const KeyTakenError &e) {
        QCOMPARE(e.holder(), QStringLiteral("已选商品数量"));
        QCOMPARE(e.message(), QStringLiteral("该键已经设为  “已选商品数量”  的快捷键，\r请选择其它键！"));
    }
    QCOMPARE(tableRows(db, {QStringLiteral("gnb")}), before);

    // The function's own key again, then a free key.
    PosKeys::assign(db, int(PosFunction::ChangeQuantity), 115);
    // ChangeQuantity already holds 115, so giving it the same key is no conflict and the table
    // stays exactly as before.
    QCOMPARE(tableRows(db, {QStringLiteral("gnb")}), before);
    // No function holds 119, so Hold (id 5) moves from its seeded 117 to 119.
    PosKeys::assign(db, int(PosFunction::Hold), 119);
    QCOMPARE(db.scalar(QStringLiteral("SELECT jz FROM gnb WHERE id = 5")).toInt(), 119);
    QCOMPARE(PosKeys::functionOf(db, 119), std::optional<int>(int(PosFunction::Hold)));
    // Its old key is free now.
    PosKeys::assign(db, int(PosFunction::Resume), 117);
    // Resume (id 6, seeded on 118) can take 117 only because Hold let go of it above; before that
    // move the same call would throw.
    QCOMPARE(db.scalar(QStringLiteral("SELECT jz FROM gnb WHERE id = 6")).toInt(), 117);
}

// Runs without a GUI application, because nothing here lays out text.
QTEST_GUILESS_MAIN(TestPosKeys)
#include "tst_poskeys.moc"
