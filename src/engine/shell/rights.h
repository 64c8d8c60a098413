#pragma once

#include "engine/shell/session.h"

#include <QString>

namespace lcjxc {

// The one rights check. A position is 1-based within its column's string;
// "0" refuses, "1" or a string too short to hold the position allows.
namespace Rights {

enum class Column { cggl, xsgl, kcgl, tjbb, rcgl, qtcz };

bool allows(const Session &session, Column column, int position);
QString columnName(Column column);

} // namespace Rights
} // namespace lcjxc
