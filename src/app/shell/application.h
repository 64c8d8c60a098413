#pragma once

namespace lcjxc {

// Runs the program: single-instance guard, program folder, database, login
// and the main window. Returns the process exit code.
int runApplication(int argc, char *argv[]);

} // namespace lcjxc
