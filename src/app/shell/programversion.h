#pragma once

#include <QString>

namespace lcjxc {

// The program's version as the build gives it (the project version in
// CMakeLists.txt), such as "1.0".
QString programVersion();

} // namespace lcjxc
