/*
 * Checks DXRmb, which writes a Money amount in Chinese financial numerals. Each row pairs an
 * amount text with its expected words, and words() parses the text and compares the two. The rows
 * show that places past the cent are cut, not rounded: 3.4599 gives the same words as 3.456, and
 * -0.004 becomes plain zero with no minus.
 */
#include "engine/text/moneywords.h"

#include <QTest>

using namespace lcjxc;

class TestMoneyWords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void words_data();
    void words();
};

void TestMoneyWords::words_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");
    const struct { const char *amount; const char *words; } cases[] = {
        {"12", "壹拾贰元整"},
        {"105", "壹佰零伍元整"},
        {"1050", "壹仟零伍拾元整"},
        {"10005", "壹万零伍元整"},
        {"120000", "壹拾贰万元整"},
        {"12345678", "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元整"},
        {"100010000", "壹亿零壹万元整"},
        {"1234567890", "壹拾贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾元整"},
        {"1234.56", "壹仟贰佰叁拾肆元伍角陆分"},
        {"12.05", "壹拾贰元零伍分"},
        {"12.50", "壹拾贰元伍角"},
        {"12.5", "壹拾贰元伍角"},
        {"2000.10", "贰仟元壹角"},
        {"12.00", "壹拾贰元整"},
        {"-50", "负伍拾元整"},
        {"3.456", "叁元肆角伍分"},
        {"3.4599", "叁元肆角伍分"},
        {"100000", "壹拾万元整"},
        {"1000000", "壹佰万元整"},
        {"200000000", "贰亿元整"},
        {"1000000000", "壹拾亿元整"},
        {"100000001", "壹亿零壹元整"},
        {"10100", "壹万零壹佰元整"},
        {"0", "零元整"},
        {"0.004", "零元整"},
        {"-0.004", "零元整"},
        {"0.50", "伍角"},
        {"0.05", "伍分"},
        {"0.55", "伍角伍分"},
        {"-0.50", "负伍角"},
        {"-1234.56", "负壹仟贰佰叁拾肆元伍角陆分"},
        {"50000000000", "伍佰亿元整"},
        {"1000000000000", "壹万亿元整"},
        // Places past the thirteenth carry digits without units.
        {"123456789012345.67", "壹贰叁万肆仟伍佰陆拾柒亿捌仟玖佰零壹万贰仟叁佰肆拾伍元陆角柒分"},
    };
    // Each amount text doubles as the row's data tag, so a failing row is named by its amount.
    for (const auto &c : cases)
        QTest::newRow(c.amount) << QString::fromLatin1(c.amount) << QString::fromUtf8(c.words);
}

void TestMoneyWords::words()
{
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    const std::optional<Money> m = Money::parse(amount);
    QVERIFY(m.has_value());
    QCOMPARE(DXRmb(*m), expected);
}

QTEST_GUILESS_MAIN(TestMoneyWords)
#include "tst_moneywords.moc"
