#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace lcjxc {

class ProgramFolder;

// The five texts of a branding file.
struct OemInfo
{
    QString title;       // application title and caption when titlePrefix is empty
    QString companyText; // maker text of the status bar pane RzStatusPane3
    QString thirdText;   // kept, shown nowhere
    QString statusText;  // after "按F1查看帮助文档  " in RzStatusPane2
    QString titlePrefix; // prefix of "商业进销存管理系统" in captions

    bool operator==(const OemInfo &) const = default;
};

// Another product name for an installation: the file `msvken.dll` in the
// program folder. Despite its name the file is data and is only ever read as
// bytes, never loaded. Read once at start; nothing in the program writes it.
struct Branding
{
    static constexpr const char *FileName = "msvken.dll";

    bool oemOn = false; // the branding file is in force
    OemInfo oemInfo;    // empty unless oemOn

    // The branding of the program folder: the file is looked up without
    // regard to case. Not in force when it is missing, too short or does not
    // carry the marker.
    static Branding load(const ProgramFolder &folder);
    static Branding fromFile(const QString &path);
    static Branding fromBytes(const QByteArray &bytes);

    // The application title and main window caption (before the company
    // suffix): `productTitle` unless branded.
    QString mainTitle(const QString &productTitle) const;
    // The point-of-sale window caption: `productCaption` unless branded;
    // branded, the title prefix + "商业进销存零售销售POS端", or without a
    // prefix the title + "零售销售POS端".
    QString posTitle(const QString &productCaption) const;
    // Status bar: the maker pane and the help pane after the fixed hint.
    QString makerPaneText(const QString &productMaker) const;
    QString helpPaneText(const QString &productWebAddress) const;
    // The maker's help-menu entries (support forum, about box) and the
    // companion web server that starts on its own are the product's only.
    bool showsMakerEntries() const { return !oemOn; }
};

// The file format. Fields 1 to 6 each start at a fixed 20-byte record; the
// first record of a field holds its first character byte and its count; each
// further character lies in byte 0 of the next record. Character bytes are
// GBK, scrambled. Field 6 carries the product's marker.
namespace BrandingFile {

constexpr int RecordSize = 20;
constexpr int MaxCount = 90;   // a larger count makes the field empty
constexpr int MaxLength = 70;  // bytes kept of a field
constexpr int FieldCount = 6;

// Byte offset of the first record of field n (1 to 6).
constexpr qint64 fieldOffset(int n) { return qint64((n - 1) * 200 + 100) * RecordSize; }

// Field n of a file's bytes: empty when the bytes are too short for it, its
// count is 0 or below or above MaxCount. Trailing characters of code 0x20 and
// below are removed; a longer field is cut at MaxLength bytes (never inside a
// two-byte character).
QString readField(const QByteArray &bytes, int n);
// True exactly when field 6 equals the marker.
bool check(const QByteArray &bytes);
// Reads at most what the six fields can occupy; an unreadable file gives
// empty bytes.
QByteArray readFile(const QString &path);

// A branding file for `info`, for installers and tests. Throws EngineError
// when a text cannot be stored as given: not representable in GBK, longer
// than MaxLength bytes, or with a character the format cannot carry (a
// control character).
QByteArray write(const OemInfo &info);
// Writes the file; throws EngineError when it cannot be written.
void writeFile(const QString &path, const OemInfo &info);

// The raw layout, for tests of damaged files: `fields` are the six fields as
// plain bytes (field 6 the marker or anything else), `counts` overrides the
// stored count of a field when not null.
QByteArray layout(const QList<QByteArray> &fields, const QList<qint32> &counts = {});
QByteArray marker();

} // namespace BrandingFile
} // namespace lcjxc
