/*
 * Reads and writes the workstation's settings from two stores. Company data and switches come from
 * the single-row tables `gsxx` and `xtcs`; the web port and the web-access flag come from the ini
 * under the group `websvrport`. load fills a default-built OtherSettings, so any part without a
 * row keeps its defaults. save commits the database part first and writes the ini only afterwards.
 * The free functions build the example text shown to users and find the local IPv4 address that
 * goes into it.
 */
#include "settings.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/shell/context.h"

#include <QSettings>

#ifdef Q_OS_UNIX
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#endif

namespace lcjxc {

namespace {
const QString kGroup = QStringLiteral("websvrport");
const QString kPortKey = QStringLiteral("webport");
const QString kOpenKey = QStringLiteral("open");
const QString kDefaultPort = QStringLiteral("888");
} // namespace

QString OtherSettings::webPort(Context &context)
{
    // The key is "websvrport/webport"; when it is missing, the result is "888".
    return context.ini().value(kGroup + u'/' + kPortKey, kDefaultPort).toString();
}

bool OtherSettings::webAccessOn(Context &context)
{
    // A missing key reads as false, so web access stays off until it is saved as on.
    return context.ini().value(kGroup + u'/' + kOpenKey, false).toBool();
}

QString OtherSettings::companyName(Context &context)
{
    return context.db().scalar(QStringLiteral("SELECT gsmc FROM gsxx")).toString();
}

OtherSettings OtherSettings::load(Context &context)
{
    OtherSettings s;
    Database &db = context.db();
    QSqlQuery company = db.exec(QStringLiteral("SELECT gsmc, gsjc, lxdh, lxdz FROM gsxx"));
    // Only the first row is read; with no row, the four strings stay empty.
    if (company.next()) {
        s.gsmc = company.value(0).toString();
        s.gsjc = company.value(1).toString();
        s.lxdh = company.value(2).toString();
        s.lxdz = company.value(3).toString();
    }
    // The column order here must match the value indices 0 to 9 below.
    QSqlQuery sw = db.exec(QStringLiteral("SELECT cgdj, xsdj, xgdj, xs, ysdh, spbh, ct, xt, shtc, xjyh FROM xtcs"));
    // With no `xtcs` row, every switch keeps its default of 0 or false.
    if (sw.next()) {
        s.cgdj = sw.value(0).toInt();
        s.xsdj = sw.value(1).toInt();
        s.xgdj = sw.value(2).toBool();
        s.xs = sw.value(3).toBool();
        s.ysdh = sw.value(4).toBool();
        s.spbh = sw.value(5).toBool();
        s.ct = sw.value(6).toBool();
        s.xt = sw.value(7).toBool();
        s.shtc = sw.value(8).toBool();
        s.xjyh = sw.value(9).toBool();
    }
    // The web part comes from the ini, not from the database, so it is filled even when both
    // tables are empty.
    s.webport = webPort(context);
    s.webOpen = webAccessOn(context);
    return s;
}

void OtherSettings::save(Context &context) const
{
    const QString failed = QStringLiteral("保存失败！");
    Database &db = context.db();
    // The try covers only the database work and turns a DbError into an EngineError with the
    // failure text; ini failures are raised separately below.
    try {
        Transaction tx(db);
        const QVariantList company{gsmc, gsjc, lxdh, lxdz};
        // Update-or-insert: the UPDATE has no WHERE, so it changes every row; only an empty table
        // reports 0 affected rows and gets one inserted row.
        if (db.exec(QStringLiteral("UPDATE gsxx SET gsmc = ?, gsjc = ?, lxdh = ?, lxdz = ?"), company).numRowsAffected() == 0)
            db.exec(QStringLiteral("INSERT INTO gsxx (gsmc, gsjc, lxdh, lxdz) VALUES (?, ?, ?, ?)"), company);
        // The value order must match the placeholder order of both the UPDATE and the INSERT
        // below.
        const QVariantList switches{cgdj, xsdj, xgdj, xs, ysdh, spbh, ct, xt, shtc, xjyh};
        if (db.exec(QStringLiteral("UPDATE xtcs SET cgdj = ?, xsdj = ?, xgdj = ?, xs = ?, ysdh = ?, spbh = ?, ct = ?, "
                                   "xt = ?, shtc = ?, xjyh = ?"),
                    switches)
                .numRowsAffected()
            == 0)
            db.exec(QStringLiteral("INSERT INTO xtcs (cgdj, xsdj, xgdj, xs, ysdh, spbh, ct, xt, shtc, xjyh) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    switches);
        tx.commit();
    } catch (const DbError &e) {
        throw EngineError(failed, e.message());
    }
    // By this point the database part is committed, so an ini failure throws with the company data
    // and switches already saved.
    QSettings &ini = context.ini();
    ini.setValue(kGroup + u'/' + kPortKey, webport);
    ini.setValue(kGroup + u'/' + kOpenKey, webOpen);
    // sync flushes the values to the file, so the status checked next reflects this write.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw EngineError(failed, QStringLiteral("sysint.ini could not be written"));
}

QString webAccessExample(const QString &address, const QString &port)
{
    return QStringLiteral("例如：端口为") + port + QStringLiteral("，本机的IP为：") + address + QStringLiteral("。\n")
        + QStringLiteral("在局域网内的任何一台机器可以通过如下地址进行库存查询：\n") + QStringLiteral("http://") + address
        + u':' + port;
}

QString webAccessDesignExample(const QString &port)
{
    return webAccessExample(QStringLiteral("192.168.0.1"), port.trimmed().isEmpty() ? kDefaultPort : port.trimmed());
}

QString localAddress()
{
    QString address;
#ifdef Q_OS_UNIX
    ifaddrs *list = nullptr;
    // On failure nothing was allocated, so it returns empty without freeing anything.
    if (getifaddrs(&list) != 0)
        return {};
    // Every matching interface overwrites `address`, so the last match in the list is the one
    // returned.
    for (ifaddrs *i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        // Interfaces that are down, and the loopback, are skipped even when they have an IPv4
        // address.
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        // INET_ADDRSTRLEN holds the longest dotted IPv4 text plus its terminator.
        char text[INET_ADDRSTRLEN] = {};
        const auto *in = reinterpret_cast<const sockaddr_in *>(i->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            address = QString::fromLatin1(text);
    }
    // The list is freed only after the loop, once the text has already been copied into a QString.
    freeifaddrs(list);
#endif
    // On builds other than Unix, the loop is compiled out and the result is empty.
    return address;
}

} // namespace lcjxc
