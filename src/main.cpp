/*
 * Hands the command line to `runApplication` and returns its exit code.
 */
#include "app/shell/application.h"

int main(int argc, char *argv[])
{
    return lcjxc::runApplication(argc, argv);
}
