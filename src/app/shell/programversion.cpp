#include "programversion.h"

// Given to this file alone by the build, so that a new version compiles
// one file again.
#ifndef LCJXC_VERSION
#error "the build passes LCJXC_VERSION"
#endif

namespace lcjxc {

QString programVersion() { return QStringLiteral(LCJXC_VERSION); }

} // namespace lcjxc
