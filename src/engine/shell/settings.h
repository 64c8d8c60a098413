#pragma once

#include <QString>

namespace lcjxc {

class Context;

// The other settings: the own company (`gsxx`), the system switches (`xtcs`)
// and this workstation's web access (sysint.ini [websvrport]).
struct OtherSettings
{
    // gsxx
    QString gsmc; // company full name
    QString gsjc; // short name
    QString lxdh; // telephone
    QString lxdz; // address
    // xtcs
    int cgdj = 0; // purchase price offered: 0 average, 1 latest
    int xsdj = 0; // sale price offered: 0 reference, 1 latest (kept as loaded)
    bool xgdj = false;
    bool xs = false;
    bool ysdh = false;
    bool spbh = false;
    bool ct = false;
    bool xt = false;
    bool shtc = false;
    bool xjyh = false;
    // sysint.ini [websvrport]
    QString webport = QStringLiteral("888");
    bool webOpen = false;

    // Reads all three parts.
    static OtherSettings load(Context &context);
    // The company's full name alone (`gsxx.gsmc`), empty when there is none.
    static QString companyName(Context &context);
    // The web-access part only.
    static QString webPort(Context &context);
    static bool webAccessOn(Context &context);

    // Saves company data and switches in one transaction, commits, then
    // writes sysint.ini. Throws EngineError("保存失败！") when either part
    // fails (the database part is then unchanged when it failed itself).
    void save(Context &context) const;
};

// The example of how to reach the stock query from another machine, for the
// workstation address `address` and `port`.
QString webAccessExample(const QString &address, const QString &port);
// The example shown while this workstation has no address: a sample private
// address with the configured `port` (888 when none is set).
QString webAccessDesignExample(const QString &port = QString());
// This workstation's address on the local network: the last IPv4 address of
// an interface that is up and not the loopback; empty when there is none.
QString localAddress();

} // namespace lcjxc
