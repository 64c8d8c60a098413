#pragma once

#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/shell/branding.h"
#include "engine/session/session.h"
#include "engine/shell/webserver.h"

#include <QSettings>

#include <memory>

namespace lcjxc {

// What every window and engine service of a running program shares: the
// database, the logged-in operator, the program folder and its sysint.ini.
class Context
{
public:
    Context(Database &db, ProgramFolder folder)
        : m_db(db), m_folder(std::move(folder)),
          m_ini(m_folder.openIni())
    {
    }

    Database &db() const { return m_db; }
    Session &session() { return m_session; }
    const Session &session() const { return m_session; }
    const ProgramFolder &folder() const { return m_folder; }
    QSettings &ini() const { return *m_ini; }
    // The branding file of the program folder, read once at start.
    const Branding &branding() const { return m_branding; }
    void setBranding(Branding branding) { m_branding = std::move(branding); }
    // The stock-query web server this program started (if any).
    WebServer &webServer() const
    {
        if (!m_webServer)
            m_webServer = std::make_unique<WebServer>(m_folder.path());
        return *m_webServer;
    }

private:
    Database &m_db;
    ProgramFolder m_folder;
    Session m_session;
    Branding m_branding;
    std::unique_ptr<QSettings> m_ini;
    mutable std::unique_ptr<WebServer> m_webServer;
};

} // namespace lcjxc
