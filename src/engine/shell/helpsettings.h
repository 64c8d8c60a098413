#pragma once

#include <QString>

class QSettings;

namespace lcjxc {

class ProgramFolder;

// The help services' settings of an installation, in sysint.ini [install]:
// `website`, the maker's web address (about box, status bar) and `forum`,
// the support forum address of the help menu. Both are empty unless the
// installer sets them.
namespace HelpSettings {

QString makerWebAddress(QSettings &ini);
QString supportAddress(QSettings &ini);
void setMakerWebAddress(QSettings &ini, const QString &address);
void setSupportAddress(QSettings &ini, const QString &address);

// The help file `readme.htm` of the program folder (found without regard to
// case); the expected path when it is missing.
QString helpFilePath(const ProgramFolder &folder);

} // namespace HelpSettings
} // namespace lcjxc
