#pragma once

#include <QString>

#include <memory>

class QProcess;

namespace lcjxc {

// The stock-query web server companion `lcweb` in the program folder. This
// program starts it (argument "firusy", working folder the program folder)
// and ends only the process it started itself. When the companion is not
// installed nothing is started and nothing fails.
class WebServer
{
public:
    explicit WebServer(QString programFolder);
    ~WebServer(); // ends the process this program started
    WebServer(const WebServer &) = delete;
    WebServer &operator=(const WebServer &) = delete;

    // The companion's file in the program folder, or empty when it is absent.
    QString executable() const;
    bool isRunning() const;
    qint64 processId() const;

    // Ends the process this program started. True when one was running.
    bool stop();
    // Starts the companion unless it already runs. False when it is absent or
    // does not start.
    bool start();
    // After a login and after the settings are saved: ends the running
    // server, then starts it again only when web access is switched on and no
    // branding file is in force. Returns whether a server runs afterwards.
    bool restart(bool webAccessOn, bool brandingInForce);

private:
    QString m_folder;
    std::unique_ptr<QProcess> m_process;
};

} // namespace lcjxc
