/*
 * Answers rights questions from the session's six rights strings, one character per function
 * position, and names each column.
 */
#include "rights.h"

namespace lcjxc::Rights {

namespace {
// The return after the switch gives qtcz only for a value outside the enum.
const QString &stringOf(const Session &s, Column c)
{
    switch (c) {
    case Column::cggl: return s.czyRights.cggl;
    case Column::xsgl: return s.czyRights.xsgl;
    case Column::kcgl: return s.czyRights.kcgl;
    case Column::tjbb: return s.czyRights.tjbb;
    case Column::rcgl: return s.czyRights.rcgl;
    case Column::qtcz: return s.czyRights.qtcz;
    }
    return s.czyRights.qtcz;
}
} // namespace

bool allows(const Session &session, Column column, int position)
{
    if (session.rightsMissing)
        return false;
    const QString &rights = stringOf(session, column);
    // An out-of-range position allows. Example: with xsgl "10", position 1 is allowed, position 2
    // refused, and positions 3 and 0 allowed; any character but '0' allows.
    if (position < 1 || position > rights.size())
        return true;
    return rights.at(position - 1) != u'0';
}

QString columnName(Column column)
{
    switch (column) {
    case Column::cggl: return QStringLiteral("cggl");
    case Column::xsgl: return QStringLiteral("xsgl");
    case Column::kcgl: return QStringLiteral("kcgl");
    case Column::tjbb: return QStringLiteral("tjbb");
    case Column::rcgl: return QStringLiteral("rcgl");
    case Column::qtcz: return QStringLiteral("qtcz");
    }
    return {};
}

} // namespace lcjxc::Rights
