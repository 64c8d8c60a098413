/*
 * Finds the program folder and builds the paths under it: sysint.ini, data, data/lcdata.db and
 * report. resolve picks the folder from an argument, the environment, the executable's folder or
 * the application-data folder, and the path is kept absolute. prepare creates the folder and its
 * data folder, then copies the shipped templates into report and the other shipped files into the
 * folder itself. A file whose name is already there, in any case, is not overwritten. openIni
 * creates sysint.ini with owner-only access before QSettings opens it.
 */
#include "programfolder.h"

#include "privatefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace lcjxc {

// A relative path is resolved against the working directory now, so a later change of working
// directory does not move the folder.
ProgramFolder::ProgramFolder(QString path) : m_path(QDir(path).absolutePath()) {}

ProgramFolder ProgramFolder::resolve(const QString &homeArgument)
{
    if (!homeArgument.isEmpty())
        return ProgramFolder(homeArgument);
    const QString env = qEnvironmentVariable("LCJXC_HOME");
    if (!env.isEmpty())
        return ProgramFolder(env);
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QFileInfo info(exeDir);
    // The executable's folder is used only when it exists and can be written, because the ini,
    // data and reports go under it.
    if (info.isDir() && info.isWritable())
        return ProgramFolder(exeDir);
    return ProgramFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString ProgramFolder::iniPath() const { return filePath(QStringLiteral("sysint.ini")); }
std::unique_ptr<QSettings> ProgramFolder::openIni() const
{
    // A default-constructed folder has an empty path and creates nothing. Creating the file first
    // gives it the owner-only mode, which QSettings then keeps.
    if (!m_path.isEmpty() && QDir().mkpath(m_path))
        PrivateFile::create(iniPath());
    return std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
}

QString ProgramFolder::dataDir() const { return filePath(QStringLiteral("data")); }
QString ProgramFolder::databasePath() const { return filePath(QStringLiteral("data/lcdata.db")); }
QString ProgramFolder::reportDir() const { return filePath(QStringLiteral("report")); }

QString ProgramFolder::filePath(const QString &relative) const
{
    return QDir(m_path).filePath(relative);
}

QString ProgramFolder::findCaseInsensitive(const QString &dir, const QString &name)
{
    const QDir d(dir);
    // An exact match is tried first, which saves the directory scan.
    if (d.exists(name))
        return d.filePath(name);
    // Otherwise the first file in entryList's order that matches without regard to case wins.
    const QStringList entries = d.entryList(QDir::Files);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(entry);
    }
    // Empty when no file matches, or when the folder does not exist.
    return {};
}

QString ProgramFolder::shippedTemplatesDir()
{
    const QString env = qEnvironmentVariable("LCJXC_TEMPLATES");
    if (!env.isEmpty())
        return env;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/templates");
    if (QFileInfo::exists(beside))
        return beside;
    // The last fallback is the source tree the program was built from.
    return QStringLiteral(LCJXC_SOURCE_DIR "/report");
}

QString ProgramFolder::shippedFilesDir()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/shipped");
    if (QFileInfo::exists(beside))
        return beside;
    return QStringLiteral(LCJXC_SOURCE_DIR "/data");
}

namespace {
void copyMissing(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files);
    while (it.hasNext()) {
        it.next();
        // A file already in the target, in any case, is kept: "Help.html" there stops "help.html"
        // from being copied.
        if (ProgramFolder::findCaseInsensitive(to, it.fileName()).isEmpty())
        {
            const QString target = QDir(to).filePath(it.fileName());
            // The copy keeps the source's permissions, which may be read-only, so read and write
            // for the owner are added to let the file be edited.
            if (QFile::copy(it.filePath(), target))
                QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
        }
    }
}
} // namespace

void ProgramFolder::prepare() const
{
    QDir().mkpath(m_path);
    QDir().mkpath(dataDir());
    copyMissing(shippedTemplatesDir(), reportDir());
    // The other shipped files go to the folder itself, next to sysint.ini.
    copyMissing(shippedFilesDir(), m_path);
}

} // namespace lcjxc
