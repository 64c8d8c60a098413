#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace lcjxc {

// The program folder: sysint.ini, data/, report/, backups and the contract
// folders live under it.
class ProgramFolder
{
public:
    ProgramFolder() = default;
    explicit ProgramFolder(QString path);

    // `--home DIR` or LCJXC_HOME when given, else the executable's folder when
    // it is writable, else the user's application-data folder.
    static ProgramFolder resolve(const QString &homeArgument);

    const QString &path() const { return m_path; }
    QString iniPath() const;
    // sysint.ini for reading and writing. It may hold the database password:
    // when it is not there yet it is created readable by its owner only, and
    // every later write keeps that mode.
    std::unique_ptr<QSettings> openIni() const;
    QString dataDir() const;
    QString databasePath() const;
    QString reportDir() const;
    QString filePath(const QString &relative) const;

    // Creates the folders and copies the shipped templates (and other shipped
    // files such as the help page) that are not there yet.
    void prepare() const;

    // A file of `dir` named `name` without regard to case, or an empty string.
    static QString findCaseInsensitive(const QString &dir, const QString &name);
    // Where the templates that come with the program are.
    static QString shippedTemplatesDir();
    static QString shippedFilesDir();

private:
    QString m_path;
};

} // namespace lcjxc
