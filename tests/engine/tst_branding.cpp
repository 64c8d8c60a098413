/*
 * Checks the branding file end to end. BrandingFile writes five GBK text fields plus a marker
 * field, and Branding reads bytes, a path or the program folder into an OemInfo with an oemOn
 * flag. BF::layout builds a file from raw fields and chosen per-field counts, so the tests can
 * make damaged files that the writer never produces. Each failed read must leave oemOn false and
 * the OemInfo at its default.
 */
#include "engine/db/programfolder.h"
#include "engine/errors.h"
#include "engine/shell/branding.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace lcjxc;
namespace BF = lcjxc::BrandingFile;

class TestBranding : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writtenFileReadsBack_data();
    void writtenFileReadsBack();
    void captionsAndPanes();
    void absentFileIsNoBranding();
    void damagedFiles_data();
    void damagedFiles();
    void fileNameWithoutRegardToCase();
    void writerRefusesWhatCannotBeStored_data();
    void writerRefusesWhatCannotBeStored();
};

// Encodes to GBK, two bytes per hanzi, which is what the byte limits below count; 35 hanzi come to
// 70 bytes.
static QByteArray gbk(const QString &text)
{
    QStringEncoder e("GBK");
    return e.encode(text);
}

// Builds the six raw fields of a well-formed file for BF::layout: the five texts in GBK, then the
// marker as field 6.
static QList<QByteArray> plainFields(const QStringList &texts)
{
    QList<QByteArray> fields;
    for (const QString &t : texts)
        fields.append(gbk(t));
    fields.append(BF::marker());
    return fields;
}

void TestBranding::writtenFileReadsBack_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all fields") << QStringList{"某某商贸", "某某科技有限公司", "第三", "www.example.net", "某某"}
                                << QStringList{"某某商贸", "某某科技有限公司", "第三", "www.example.net", "某某"};
    QTest::newRow("empty prefix") << QStringList{"金牛管理", "金牛软件", "", "服务电话 123", ""}
                                  << QStringList{"金牛管理", "金牛软件", "", "服务电话 123", ""};
    // Only the trailing ASCII blank of the first text is dropped; a leading blank, an inner blank
    // and a trailing ideographic space U+3000 all survive the round trip.
    QTest::newRow("trailing blank dropped") << QStringList{"Shop ", " lead", "a b", "x\u3000", "P"}
                                            << QStringList{"Shop", " lead", "a b", "x\u3000", "P"};
    // This is the limit case: 70 ASCII bytes and 35 hanzi (also 70 GBK bytes) both fit.
    QTest::newRow("seventy bytes") << QStringList{QString(70, u'a'), QString(35, u'鑫'), "", "", ""}
                                   << QStringList{QString(70, u'a'), QString(35, u'鑫'), "", "", ""};
}

void TestBranding::writtenFileReadsBack()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, expected);
    const OemInfo info{texts[0], texts[1], texts[2], texts[3], texts[4]};
    const QByteArray file = BF::write(info);
    QVERIFY(BF::check(file));
    const Branding b = Branding::fromBytes(file);
    QVERIFY(b.oemOn);
    QCOMPARE(b.oemInfo, (OemInfo{expected[0], expected[1], expected[2], expected[3], expected[4]}));
}

void TestBranding::captionsAndPanes()
{
    const QString product = QStringLiteral("岚川商业进销存管理系统");
    Branding none;
    QCOMPARE(none.mainTitle(product), product);
    QCOMPARE(none.makerPaneText(QStringLiteral("岚川软件")), QStringLiteral("岚川软件"));
    QCOMPARE(none.helpPaneText(QStringLiteral("http://a")), QStringLiteral("按F1查看帮助文档  http://a"));
    QVERIFY(none.showsMakerEntries());

    // The fields are title, company text, an empty third, help pane text and the prefix 某某. With a
    // prefix, neither caption uses the title, and in both examples the prefix replaces the product
    // name's first two characters.
    const Branding prefixed = Branding::fromBytes(
        BF::write({QStringLiteral("标题"), QStringLiteral("某某公司"), {}, QStringLiteral("电话 1"), QStringLiteral("某某")}));
    QCOMPARE(prefixed.mainTitle(product), QStringLiteral("某某商业进销存管理系统"));
    QCOMPARE(none.posTitle(QStringLiteral("岚川商业进销存零售销售POS端")), QStringLiteral("岚川商业进销存零售销售POS端"));
    QCOMPARE(prefixed.posTitle(QStringLiteral("岚川商业进销存零售销售POS端")), QStringLiteral("某某商业进销存零售销售POS端"));
    QCOMPARE(prefixed.makerPaneText(QStringLiteral("岚川软件")), QStringLiteral("某某公司"));
    QCOMPARE(prefixed.helpPaneText(QStringLiteral("http://a")), QStringLiteral("按F1查看帮助文档  电话 1"));
    QVERIFY(!prefixed.showsMakerEntries());

    // An empty prefix: the main caption is the title alone, the point of
    // sale's the title + "零售销售POS端".
    const Branding titled = Branding::fromBytes(BF::write({QStringLiteral("金牛管理"), {}, {}, {}, {}}));
    QVERIFY(titled.oemOn);
    QCOMPARE(titled.mainTitle(product), QStringLiteral("金牛管理"));
    QCOMPARE(titled.posTitle(QStringLiteral("岚川商业进销存零售销售POS端")), QStringLiteral("金牛管理零售销售POS端"));
    // With no company text, the maker pane is empty rather than showing the default maker name.
    QCOMPARE(titled.makerPaneText(QStringLiteral("岚川软件")), QString());
}

void TestBranding::absentFileIsNoBranding()
{
    QTemporaryDir dir;
    // An empty temporary folder has no branding file, and fromFile gives the same result for a
    // missing path and for an empty one.
    const Branding b = Branding::load(ProgramFolder(dir.path()));
    QVERIFY(!b.oemOn);
    QCOMPARE(b.oemInfo, OemInfo());
    QVERIFY(!Branding::fromFile(dir.filePath(QStringLiteral("msvken.dll"))).oemOn);
    QVERIFY(!Branding::fromFile(QString()).oemOn);
}

void TestBranding::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("inForce");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("company");

    // The reference file has title and company set and the other texts empty; each damaged row
    // below is cut or altered from it.
    const QList<QByteArray> good = plainFields({"标题", "公司", "", "", ""});
    const QByteArray valid = BF::layout(good);
    QTest::newRow("valid") << valid << true << "标题" << "公司";
    QTest::newRow("empty file") << QByteArray() << false << "" << "";
    // Field offsets count from 1, so field 6 is the marker. A cut 4 bytes past its start fails,
    // and so does a cut 10 bytes into its sixteenth record; the next row shows that reaching
    // fieldOffset(6) + 16 * RecordSize is enough.
    QTest::newRow("ends before field 6")
        << valid.left(BF::fieldOffset(6) + 4) << false << "" << "";
    QTest::newRow("ends inside field 6")
        << valid.left(BF::fieldOffset(6) + 15 * BF::RecordSize + 10) << false << "" << "";
    QTest::newRow("just holds field 6") << valid.left(BF::fieldOffset(6) + 16 * BF::RecordSize) << true << "标题"
                                        << "公司";

    // The marker must match exactly: a different text, one byte too few or one byte extra each
    // take the branding out of force.
    QList<QByteArray> wrong = good;
    wrong[5] = QByteArray("LCJXC-OEM-V1.0#8");
    QTest::newRow("other marker") << BF::layout(wrong) << false << "" << "";
    wrong[5] = BF::marker().left(15);
    QTest::newRow("marker cut short") << BF::layout(wrong) << false << "" << "";
    wrong[5] = BF::marker() + "X";
    QTest::newRow("marker with more") << BF::layout(wrong) << false << "" << "";
    // The second argument sets each field's stored count. Rows that stay in force give the marker
    // 16, while a marker count of 0, a huge value or a negative value each reject the file.
    QTest::newRow("marker count 0") << BF::layout(good, {2, 4, 0, 0, 0, 0}) << false << "" << "";
    QTest::newRow("marker count huge") << BF::layout(good, {2, 4, 0, 0, 0, 0x7fffffff}) << false << "" << "";
    QTest::newRow("marker count negative") << BF::layout(good, {2, 4, 0, 0, 0, -16}) << false << "" << "";

    // These are deterministic noise bytes reaching a hundred records past field 6, so the length
    // alone cannot reject them.
    QByteArray noise(BF::fieldOffset(6) + 100 * BF::RecordSize, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 131 + 7) & 0xFF);
    QTest::newRow("noise") << noise << false << "" << "";

    // In force, with fields that cannot be read as stored.
    QTest::newRow("count above 90 gives empty") << BF::layout(good, {91, 4, 0, 0, 0, 16}) << true << "" << "公司";
    QTest::newRow("negative count gives empty") << BF::layout(good, {-1, 4, 0, 0, 0, 16}) << true << "" << "公司";
    QTest::newRow("huge count gives empty") << BF::layout(good, {qint32(0x80000000), 4, 0, 0, 0, 16}) << true << ""
                                            << "公司";
    // Counts are in bytes and a read stops at BF::MaxLength. 90 'a's read back as 70. 'a' plus 44
    // hanzi (89 bytes) reads back as 'a' plus 34 hanzi (69 bytes), because the thirty-fifth hanzi
    // would cross byte 70.
    QList<QByteArray> longFields = good;
    longFields[0] = QByteArray(90, 'a');
    longFields[1] = "a" + gbk(QString(44, u'鑫'));
    QTest::newRow("cut at 70 bytes")
        << BF::layout(longFields, {90, 89, 0, 0, 0, 16}) << true << QString(70, u'a')
        << QString(QStringLiteral("a") + QString(34, u'鑫'));
    // A count that reaches past field 1's slot reads the reserved bytes that
    // follow, never past the buffer.
    QTest::newRow("count 90 over short text") << BF::layout(good, {90, 4, 0, 0, 0, 16}) << true << "*" << "公司";
}

void TestBranding::damagedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, inForce);
    QFETCH(QString, title);
    QFETCH(QString, company);
    const Branding b = Branding::fromBytes(file);
    QCOMPARE(b.oemOn, inForce);
    if (title == QLatin1String("*")) {
        // Whatever the noise reads as: at most 70 bytes worth of text.
        QVERIFY(b.oemInfo.title.startsWith(QStringLiteral("标题")));
        QVERIFY(gbk(b.oemInfo.title).size() <= BF::MaxLength);
    } else {
        QCOMPARE(b.oemInfo.title, title);
    }
    QCOMPARE(b.oemInfo.companyText, company);
    // A file that is out of force must leave every OemInfo field at its default, not just the two
    // compared above.
    if (!inForce)
        QCOMPARE(b.oemInfo, OemInfo());

    // The same through a file on disk.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("msvken.dll")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    QCOMPARE(Branding::load(ProgramFolder(dir.path())).oemOn, inForce);
}

void TestBranding::fileNameWithoutRegardToCase()
{
    QTemporaryDir dir;
    BF::writeFile(dir.filePath(QStringLiteral("MSVKEN.DLL")), {QStringLiteral("标题"), {}, {}, {}, {}});
    const Branding b = Branding::load(ProgramFolder(dir.path()));
    QVERIFY(b.oemOn);
    QCOMPARE(b.oemInfo.title, QStringLiteral("标题"));
}

void TestBranding::writerRefusesWhatCannotBeStored_data()
{
    QTest::addColumn<QString>("title");
    // Each title breaks one rule: 71 bytes is one over the limit, 36 hanzi are 72 GBK bytes, the
    // emoji has no GBK code, and the tab is a control character.
    QTest::newRow("71 bytes") << QString(71, u'a');
    QTest::newRow("36 hanzi") << QString(36, u'鑫');
    QTest::newRow("not in GBK") << QStringLiteral("店😀");
    QTest::newRow("control character") << QStringLiteral("a\tb");
}

void TestBranding::writerRefusesWhatCannotBeStored()
{
    QFETCH(QString, title);
    // writeFile gets the bad text in the prefix field instead, and it must throw without leaving a
    // file at the path.
    QVERIFY_THROWS_EXCEPTION(EngineError, BF::write({title, {}, {}, {}, {}}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("msvken.dll"));
    QVERIFY_THROWS_EXCEPTION(EngineError, BF::writeFile(path, {{}, {}, {}, {}, title}));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestBranding)
#include "tst_branding.moc"
