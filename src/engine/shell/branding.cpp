/*
 * Reads and writes the branding file and derives a branded installation's captions and status bar
 * texts from it. Branding::load finds the file, readFile takes at most the bytes the six fields
 * can occupy, check accepts them only when field 6 decodes to the marker, and readField then
 * decodes fields 1 to 5. write encodes and validates the texts, layout places them among random
 * noise, and write reads each field back through readField before returning, so both directions
 * keep one set of rules.
 */
#include "engine/shell/branding.h"

#include "engine/db/programfolder.h"
#include "engine/errors.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

namespace lcjxc {

namespace {

// Product constants shared by the reader and the writer of branding files.
// Every character byte is stored combined with Scramble by exclusive or. The
// value maps every printable ASCII and every GB2312 byte to a stored byte
// above 0x20, so no stored character is mistaken for the blank tail of a
// field.
constexpr quint8 Scramble = 0x80;
// Field 6 must decode to exactly these 16 bytes for check to accept a file.
constexpr char Marker[] = "LCJXC-OEM-V1.0#7"; // 16 characters

const QString TitleSuffix = QStringLiteral("商业进销存管理系统");
const QString PosSuffix = QStringLiteral("商业进销存零售销售POS端");
const QString PosTitleSuffix = QStringLiteral("零售销售POS端");
const QString HelpHint = QStringLiteral("按F1查看帮助文档  ");

// An array holding nothing but such bytes becomes empty.
void chopControlTail(QByteArray &bytes)
{
    while (!bytes.isEmpty() && quint8(bytes.back()) <= 0x20)
        bytes.chop(1);
}

// At most `limit` bytes of GBK text, never ending inside a two-byte character.
QByteArray cutGbk(const QByteArray &bytes, int limit)
{
    // A byte of 0x80 or above starts a two-byte character: with limit 2 and "a" followed by one
    // two-byte character, i reaches 1, 1 + 2 exceeds 2, and only "a" is kept.
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype width = quint8(bytes.at(i)) >= 0x80 ? 2 : 1;
        if (i + width > limit)
            break;
        i += width;
    }
    return bytes.left(i);
}

} // namespace

namespace BrandingFile {

QByteArray marker() { return QByteArray(Marker, 16); }

QString readField(const QByteArray &bytes, int n)
{
    if (n < 1 || n > FieldCount)
        return {};
    const qint64 start = fieldOffset(n);
    // The count lies in bytes 4 to 7 of the first record, so that whole record must be present;
    // field 1 starts at 2000, field 2 at 6000.
    if (start + RecordSize > bytes.size())
        return {};
    const qint32 count = qFromLittleEndian<qint32>(bytes.constData() + start + 4);
    if (count <= 0 || count > MaxCount)
        return {};
    // Character j lies in byte 0 of record j - 1 after the field's first; the
    // whole last record must be there, as for any record read.
    if (start + qint64(count) * RecordSize > bytes.size())
        return {};
    QByteArray stored(count, '\0');
    for (qint32 j = 0; j < count; ++j)
        stored[j] = bytes.at(start + qint64(j) * RecordSize);
    // The tail is dropped before and after unscrambling, and again after the cut, which can leave
    // a new blank at the end.
    chopControlTail(stored);
    QByteArray plain = stored;
    for (char &c : plain)
        c = char(quint8(c) ^ Scramble);
    chopControlTail(plain);
    plain = cutGbk(plain, MaxLength);
    chopControlTail(plain);
    QStringDecoder decoder("GBK");
    return decoder.decode(plain);
}

bool check(const QByteArray &bytes)
{
    return readField(bytes, 6) == QString::fromLatin1(marker());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // fieldOffset(6) + 90 * 20 = 22000 + 1800 = 23800 bytes, enough for field 6 at its largest
    // accepted count.
    return file.read(fieldOffset(FieldCount) + qint64(MaxCount) * RecordSize);
}

QByteArray layout(const QList<QByteArray> &fields, const QList<qint32> &counts)
{
    // Each field gets at least one record, even when empty, so its count has room: for the 16-byte
    // marker in field 6 that is 22000 + 16 * 20 = 22320 bytes.
    qint64 size = 0;
    for (int n = 1; n <= FieldCount; ++n) {
        const qsizetype length = n <= fields.size() ? fields.at(n - 1).size() : 0;
        size = qMax(size, fieldOffset(n) + qMax<qint64>(length, 1) * RecordSize);
    }
    // Reserved bytes carry noise, as a branding file from the installer does.
    QByteArray bytes(size, '\0');
    QRandomGenerator *random = QRandomGenerator::global();
    for (char &c : bytes)
        c = char(random->bounded(256));
    for (int n = 1; n <= FieldCount; ++n) {
        const QByteArray field = n <= fields.size() ? fields.at(n - 1) : QByteArray();
        const qint64 start = fieldOffset(n);
        // A count from `counts` is stored as given, even when it disagrees with the field's
        // length.
        const qint32 count = n <= counts.size() ? counts.at(n - 1) : qint32(field.size());
        qToLittleEndian<qint32>(count, bytes.data() + start + 4);
        for (qsizetype j = 0; j < field.size(); ++j)
            bytes[start + j * RecordSize] = char(quint8(field.at(j)) ^ Scramble);
        // An empty field gets a scrambled blank instead of noise in its first byte; without an
        // override its count is 0, so it reads back empty.
        if (field.isEmpty())
            bytes[start] = char(' ' ^ Scramble);
    }
    return bytes;
}

QByteArray write(const OemInfo &info)
{
    const QString texts[5] = {info.title, info.companyText, info.thirdText, info.statusText, info.titlePrefix};
    QList<QByteArray> fields;
    for (const QString &text : texts) {
        // The reader treats bytes of 0x20 and below at a field's end as its blank tail.
        for (const QChar c : text) {
            if (c.unicode() < 0x20)
                throw EngineError(QStringLiteral("品牌文字不能含有控制字符！"));
        }
        QStringEncoder encoder("GBK");
        const QByteArray bytes = encoder.encode(text);
        // The text must also decode back unchanged, so a character GBK cannot carry exactly is
        // refused.
        if (encoder.hasError() || QStringDecoder("GBK").decode(bytes) != text)
            throw EngineError(QStringLiteral("品牌文字“%1”含有GBK不能表示的字符！").arg(text));
        if (bytes.size() > MaxLength)
            throw EngineError(QStringLiteral("品牌文字“%1”超过%2个字节！").arg(text).arg(MaxLength));
        fields.append(bytes);
    }
    fields.append(marker());
    QByteArray file = layout(fields);
    // What is read back must be what was given (trailing blanks aside, which
    // the reader drops).
    for (int n = 1; n <= 5; ++n) {
        QString expected = texts[n - 1];
        while (!expected.isEmpty() && expected.back().unicode() <= 0x20)
            expected.chop(1);
        if (readField(file, n) != expected)
            throw EngineError(QStringLiteral("品牌文字“%1”不能写入品牌文件！").arg(texts[n - 1]));
    }
    return file;
}

void writeFile(const QString &path, const OemInfo &info)
{
    const QByteArray bytes = write(info);
    // QSaveFile replaces `path` only on commit, so a failed write leaves an existing file as it
    // was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EngineError(QStringLiteral("品牌文件不能写入！"), path + QStringLiteral(": ") + file.errorString());
}

} // namespace BrandingFile

Branding Branding::fromBytes(const QByteArray &bytes)
{
    Branding b;
    // Without the marker the default stays: oemOn false and every text empty.
    if (!BrandingFile::check(bytes))
        return b;
    b.oemOn = true;
    b.oemInfo.title = BrandingFile::readField(bytes, 1);
    b.oemInfo.companyText = BrandingFile::readField(bytes, 2);
    b.oemInfo.thirdText = BrandingFile::readField(bytes, 3);
    b.oemInfo.statusText = BrandingFile::readField(bytes, 4);
    b.oemInfo.titlePrefix = BrandingFile::readField(bytes, 5);
    return b;
}

Branding Branding::fromFile(const QString &path)
{
    if (path.isEmpty())
        return {};
    return fromBytes(BrandingFile::readFile(path));
}

Branding Branding::load(const ProgramFolder &folder)
{
    return fromFile(ProgramFolder::findCaseInsensitive(folder.path(), QString::fromLatin1(FileName)));
}

QString Branding::mainTitle(const QString &productTitle) const
{
    if (!oemOn)
        return productTitle;
    // Branded with prefix "A", the title is "A" + TitleSuffix; with no prefix it is field 1 alone.
    return oemInfo.titlePrefix.isEmpty() ? oemInfo.title : oemInfo.titlePrefix + TitleSuffix;
}

QString Branding::posTitle(const QString &productCaption) const
{
    if (!oemOn)
        return productCaption;
    return oemInfo.titlePrefix.isEmpty() ? oemInfo.title + PosTitleSuffix : oemInfo.titlePrefix + PosSuffix;
}

QString Branding::makerPaneText(const QString &productMaker) const
{
    return oemOn ? oemInfo.companyText : productMaker;
}

QString Branding::helpPaneText(const QString &productWebAddress) const
{
    return HelpHint + (oemOn ? oemInfo.statusText : productWebAddress);
}

} // namespace lcjxc
