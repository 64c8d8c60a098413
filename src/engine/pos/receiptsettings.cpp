/*
 * Maps ReceiptSettings to and from the keys of an INI file held by QSettings, each key written as
 * "section/key". read syncs first, then gives a default for any value that is missing or
 * unreadable. write sets every key, syncs the file, and checks the status.
 */
#include "receiptsettings.h"

#include "engine/errors.h"

#include <QSettings>
#include <QStringList>

namespace lcjxc {

namespace {

const QString PrintKey = QStringLiteral("dyxp/dyxp_YN");
const QString DrawerKey = QStringLiteral("dkqx/dkqx_YN");
const QString ModeKey = QStringLiteral("dyfs/dyfs");
const QString PrinterKey = QStringLiteral("dyj/dyj");
const QString Title1Key = QStringLiteral("xpsz/bt_1");
const QString Title2Key = QStringLiteral("xpsz/bt_2");
const QString Footer1Key = QStringLiteral("xpsz/jz_1");
const QString Footer2Key = QStringLiteral("xpsz/jz_2");

// A text as typed: a value with a comma that was written into the file by
// hand reads as a list.
QString text(const QSettings &ini, const QString &key)
{
    const QVariant v = ini.value(key);
    // QSettings splits an unquoted value containing a comma into a list. Joining the list again
    // means a stored a,b comes back as "a, b".
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

// A missing key reads as false; a stored "1" reads as true and "0" as false.
bool flag(const QSettings &ini, const QString &key) { return ini.value(key, false).toBool(); }

QString flagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

ReceiptSettings ReceiptSettings::read(QSettings &ini)
{
    // Syncing first picks up changes saved by another window or program since the last read.
    ini.sync();
    ReceiptSettings s;
    s.printReceipt = flag(ini, PrintKey);
    s.openDrawer = flag(ini, DrawerKey);
    bool ok = false;
    // A mode that is missing or not a number falls back to TemplateMode. Any number, such as 5, is
    // kept as it is.
    const int mode = text(ini, ModeKey).trimmed().toInt(&ok);
    s.mode = ok ? mode : TemplateMode;
    s.printer = text(ini, PrinterKey);
    s.title1 = text(ini, Title1Key);
    s.title2 = text(ini, Title2Key);
    s.footer1 = text(ini, Footer1Key);
    s.footer2 = text(ini, Footer2Key);
    return s;
}

void ReceiptSettings::write(QSettings &ini) const
{
    ini.setValue(PrintKey, flagText(printReceipt));
    ini.setValue(DrawerKey, flagText(openDrawer));
    ini.setValue(ModeKey, QString::number(mode));
    ini.setValue(PrinterKey, printer);
    ini.setValue(Title1Key, title1);
    ini.setValue(Title2Key, title2);
    ini.setValue(Footer1Key, footer1);
    ini.setValue(Footer2Key, footer2);
    // Syncing forces the write to disk, so the status check below sees any failure to write the
    // file.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("cannot write %1").arg(ini.fileName()));
}

} // namespace lcjxc
