/*
 * Reads and stores the two help addresses in sysint.ini and finds the help file; addresses are
 * trimmed when read and when written.
 */
#include "engine/shell/helpsettings.h"

#include "engine/db/programfolder.h"

#include <QSettings>

namespace lcjxc::HelpSettings {

namespace {
const QString WebsiteKey = QStringLiteral("install/website");
const QString ForumKey = QStringLiteral("install/forum");
const QString HelpFile = QStringLiteral("readme.htm");
} // namespace

QString makerWebAddress(QSettings &ini) { return ini.value(WebsiteKey).toString().trimmed(); }
QString supportAddress(QSettings &ini) { return ini.value(ForumKey).toString().trimmed(); }

void setMakerWebAddress(QSettings &ini, const QString &address)
{
    ini.setValue(WebsiteKey, address.trimmed());
    // Writes the change to disk at once.
    ini.sync();
}

void setSupportAddress(QSettings &ini, const QString &address)
{
    ini.setValue(ForumKey, address.trimmed());
    ini.sync();
}

QString helpFilePath(const ProgramFolder &folder)
{
    // A copy in any letter case is preferred; otherwise the expected path is returned although
    // nothing is there.
    const QString found = ProgramFolder::findCaseInsensitive(folder.path(), HelpFile);
    return found.isEmpty() ? folder.filePath(HelpFile) : found;
}

} // namespace lcjxc::HelpSettings
