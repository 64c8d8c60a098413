/*
 * Manages one child process of the companion program in the program folder. start finds it through
 * executable, launches it with its output discarded and waits for it to run. stop asks it to end,
 * then kills it, each wait capped at three seconds; restart chains the two under the caller's
 * conditions. Only the QProcess held in m_process is ever ended, and the destructor stops it.
 */
#include "webserver.h"

#include "engine/db/programfolder.h"

#include <QFileInfo>
#include <QProcess>

namespace lcjxc {

namespace {
#ifdef Q_OS_WIN
const QString kFileName = QStringLiteral("lcweb.exe");
#else
const QString kFileName = QStringLiteral("lcweb");
#endif
} // namespace

WebServer::WebServer(QString programFolder) : m_folder(std::move(programFolder)) {}

WebServer::~WebServer() { stop(); }

QString WebServer::executable() const
{
    // Without a program folder there is nothing to search, so the result is empty.
    if (m_folder.isEmpty())
        return {};
    const QString path = ProgramFolder::findCaseInsensitive(m_folder, kFileName);
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    // A directory, or a file of that name that cannot be executed, counts as absent.
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

bool WebServer::isRunning() const { return m_process && m_process->state() != QProcess::NotRunning; }

qint64 WebServer::processId() const { return isRunning() ? m_process->processId() : 0; }

bool WebServer::stop()
{
    // This also drops a QProcess that has already finished, so isRunning stays false afterwards.
    if (!isRunning()) {
        m_process.reset();
        return false;
    }
    m_process->terminate();
    // terminate asks the process to end; if it has not finished after 3000 ms, kill forces it,
    // with one more bounded wait.
    if (!m_process->waitForFinished(3000)) {
        m_process->kill();
        m_process->waitForFinished(3000);
    }
    m_process.reset();
    return true;
}

bool WebServer::start()
{
    if (isRunning())
        return true;
    const QString program = executable();
    if (program.isEmpty())
        return false;
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program);
    m_process->setArguments({QStringLiteral("firusy")});
    m_process->setWorkingDirectory(m_folder);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start();
    // If the process fails to start, the QProcess is dropped, so isRunning reports false and the
    // next start tries again.
    if (!m_process->waitForStarted()) {
        m_process.reset();
        return false;
    }
    return true;
}

bool WebServer::restart(bool webAccessOn, bool brandingInForce)
{
    stop();
    // stop has already run, so returning false here leaves no server running.
    if (!webAccessOn || brandingInForce)
        return false;
    return start();
}

} // namespace lcjxc
