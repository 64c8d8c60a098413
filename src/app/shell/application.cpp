/*
 * Starts the program in a fixed order: the Qt application and Chinese language, the command line
 * with an optional --home folder, a single-instance lock in that folder, the database opened from
 * the ini settings, and then the context and the main window. Each failure before the event loop
 * returns an exit code without showing the main window.
 */
#include "application.h"

#include "app/common/chineselanguage.h"
#include "app/common/guardedapplication.h"
#include "app/shell/mainwindow.h"
#include "app/shell/programversion.h"
#include "engine/db/database.h"
#include "engine/db/programdatabase.h"
#include "engine/db/programfolder.h"
#include "engine/shell/context.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLockFile>
#include <QMessageBox>

namespace lcjxc {

int runApplication(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lcjxc"));
    QApplication::setApplicationVersion(programVersion());
    QApplication::setApplicationDisplayName(QStringLiteral("岚川商业进销存"));
    setUpChineseLanguage();

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption homeOption(QStringLiteral("home"), QStringLiteral("Program folder."), QStringLiteral("DIR"));
    parser.addOption(homeOption);
    parser.process(app);

    const ProgramFolder folder = ProgramFolder::resolve(parser.value(homeOption));
    folder.prepare();

    // One instance per program folder; a lock left by a crashed run is taken over.
    QLockFile lock(folder.filePath(QStringLiteral("lcjxc.lock")));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        // LockFailedError means another instance holds the lock, so this one quietly exits with 0;
        // any other lock error is reported and exits with 1.
        if (lock.error() == QLockFile::LockFailedError)
            return 0;
        QMessageBox::critical(nullptr, QStringLiteral("系统信息"),
                              QStringLiteral("无法在程序目录中建立文件：%1")
                                  .arg(QDir::toNativeSeparators(folder.path())));
        return 1;
    }

    Database db(ConnectionSettings::fromIni(folder.iniPath(), folder.databasePath()));
    try {
        openProgramDatabase(db);
    } catch (const EngineError &e) {
        QMessageBox::critical(nullptr, QStringLiteral("系统信息"),
                              e.message() + (e.detail().isEmpty() ? QString() : QStringLiteral("\n\n") + e.detail()));
        return 1;
    }

    Context context(db, folder);
    context.setBranding(Branding::load(folder));
    // Set again after the branding is loaded, with the plain product name as the default title.
    QApplication::setApplicationDisplayName(context.branding().mainTitle(QStringLiteral("岚川商业进销存")));
    MainWindow mainWindow(context);
    // When start reports false, the program ends with 0 without entering the event loop.
    if (!mainWindow.start())
        return 0;
    // The exit code is kept so the web server can be stopped before returning.
    const int exitCode = app.exec();
    // The stock-query web server started at login ends with the program.
    context.webServer().stop();
    return exitCode;
}

} // namespace lcjxc
