/*
 * Parses the options and runs the launcher unless the parser ends it.
 */
#include "GameLauncher.h"

int main(int argc, char** argv) {
    LaunchOptions options;
    bool exit = false;
    if (int code = ParseLaunchOptions(argc, argv, options, exit); exit || code != 0) return code;
    return GameLauncher(std::move(options)).Run();
}
