/*
 * Checks the pinyin initials that Getpy gives for a string and the letter that GetPYIndexChar
 * gives for a two-byte GBK code. Getpy is tested on whole strings, where ASCII stays as it is and
 * every other character becomes a letter or a blank. GetPYIndexChar is tested on the first and
 * last code of each letter's range and on codes outside every range. The last test joins the two:
 * each level-1 hanzi is decoded from its GBK code, passed through Getpy, and must get the letter
 * for that code.
 */
#include "engine/text/pinyin.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace lcjxc;

class TestPinyin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gbkIsAvailable();
    void initials_data();
    void initials();
    void rangeBoundaries_data();
    void rangeBoundaries();
    void everyLevel1HanziThroughText();
};

// Decodes one two-byte code, high byte first, into the character GBK gives it, so a test holds the
// character and its code together.
static QString fromGbk(quint16 code)
{
    QStringDecoder decoder("GBK");
    const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
    return decoder.decode(QByteArray(bytes, 2));
}

void TestPinyin::gbkIsAvailable()
{
    // Without the GBK code page every hanzi would silently become a blank.
    QVERIFY(QStringEncoder("GBK").isValid());
    QVERIFY(QStringDecoder("GBK").isValid());
}

void TestPinyin::initials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("goods info") << QStringLiteral("商品信息") << QStringLiteral("SPXX");
    QTest::newRow("ascii kept") << QStringLiteral("禾风可乐500ml") << QStringLiteral("HFKL500ml");
    QTest::newRow("study") << QStringLiteral("学习") << QStringLiteral("XX");
    QTest::newRow("name") << QStringLiteral("张三") << QStringLiteral("ZS");
    // A level-2 hanzi has no letter and becomes a single blank.
    QTest::newRow("level-2 hanzi") << QStringLiteral("鑫") << QStringLiteral(" ");
    QTest::newRow("mixed case kept") << QStringLiteral("Abc牛奶") << QStringLiteral("AbcNN");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("punctuation kept") << QStringLiteral("a-b (c)") << QStringLiteral("a-b (c)");
    // Full-width characters are not ASCII, so the letter and the comma each become a blank, and
    // only the final hanzi gets a letter.
    QTest::newRow("full-width letter and comma") << QStringLiteral("Ａ，啊") << QStringLiteral("  A");
    // The emoji, which is two UTF-16 units, becomes a single blank.
    QTest::newRow("not in GBK") << QStringLiteral("好😀猫") << QStringLiteral("H M");
    // The euro sign becomes a blank, while the digit after it stays.
    QTest::newRow("euro single byte") << QStringLiteral("€1") << QStringLiteral(" 1");
    // An unpaired surrogate costs one blank, and the hanzi on either side keep their letters.
    QTest::newRow("lone surrogate") << (QStringLiteral("大") + QChar(0xD800) + QStringLiteral("小"))
                                    << QStringLiteral("D X");
    QTest::newRow("first and last level-1") << QStringLiteral("啊座") << QStringLiteral("AZ");
}

void TestPinyin::initials()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Getpy(text), expected);
}

void TestPinyin::rangeBoundaries_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("letter");
    struct R { int from, to; const char *letter; };
    const R ranges[] = {
        {0xB0A1, 0xB0C4, "A"}, {0xB0C5, 0xB2C0, "B"}, {0xB2C1, 0xB4ED, "C"}, {0xB4EE, 0xB6E9, "D"},
        {0xB6EA, 0xB7A1, "E"}, {0xB7A2, 0xB8C0, "F"}, {0xB8C1, 0xB9FD, "G"}, {0xB9FE, 0xBBF6, "H"},
        {0xBBF7, 0xBFA5, "J"}, {0xBFA6, 0xC0AB, "K"}, {0xC0AC, 0xC2E7, "L"}, {0xC2E8, 0xC4C2, "M"},
        {0xC4C3, 0xC5B5, "N"}, {0xC5B6, 0xC5BD, "O"}, {0xC5BE, 0xC6D9, "P"}, {0xC6DA, 0xC8BA, "Q"},
        {0xC8BB, 0xC8F5, "R"}, {0xC8F6, 0xCBF9, "S"}, {0xCBFA, 0xCDD9, "T"}, {0xCDDA, 0xCEF3, "W"},
        {0xCEF4, 0xD1B8, "X"}, {0xD1B9, 0xD4D0, "Y"}, {0xD4D1, 0xD7F9, "Z"},
    };
    for (const R &r : ranges) {
        // Each range is tested at both ends, so moving an end by one code makes a row fail.
        QTest::addRow("%s from %X", r.letter, r.from) << r.from << QString::fromLatin1(r.letter);
        QTest::addRow("%s to %X", r.letter, r.to) << r.to << QString::fromLatin1(r.letter);
    }
    // Codes outside every range get a blank, including a code made of two ASCII bytes.
    QTest::newRow("below level 1") << 0xB0A0 << QStringLiteral(" ");
    QTest::newRow("level 2 start") << 0xD8A1 << QStringLiteral(" ");
    QTest::newRow("full-width punctuation") << 0xA3AC << QStringLiteral(" ");
    QTest::newRow("ascii pair") << 0x4142 << QStringLiteral(" ");
}

void TestPinyin::rangeBoundaries()
{
    QFETCH(int, code);
    QFETCH(QString, letter);
    QCOMPARE(QString(GetPYIndexChar(quint16(code))), letter);
}

// Every level-1 hanzi typed as text gets the letter of its GBK code, which
// proves the encoder hands the expected bytes to the table; every code from
// 0xCEF4 to 0xD1B8 gives X.
void TestPinyin::everyLevel1HanziThroughText()
{
    int checked = 0;
    for (int hi = 0xB0; hi <= 0xD7; ++hi) {
        for (int lo = 0xA1; lo <= 0xFE; ++lo) {
            const quint16 code = quint16(hi << 8 | lo);
            // Only the last high byte runs past the table, so its row stops at its last code,
            // 0xD7F9.
            if (code > 0xD7F9)
                break;
            const QString ch = fromGbk(code);
            // Each code must decode to exactly one character, so that no code is lost before Getpy
            // sees it.
            QCOMPARE(ch.size(), 1);
            const QString got = Getpy(ch);
            QCOMPARE(got, QString(GetPYIndexChar(code)));
            QVERIFY2(got != QLatin1String(" "), qPrintable(QString::number(code, 16)));
            if (code >= 0xCEF4 && code <= 0xD1B8)
                QCOMPARE(got, QStringLiteral("X"));
            ++checked;
        }
    }
    // 39 full rows of 94 codes (high bytes 0xB0 to 0xD6) plus 89 codes from 0xD7A1 to 0xD7F9 give
    // 3755.
    QCOMPARE(checked, 3755);
}

QTEST_GUILESS_MAIN(TestPinyin)
#include "tst_pinyin.moc"
