#include "GameLauncher.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/app/WindowApp.h"
#endif

int main(int argc, char** argv) {
    LaunchOptions options;
    bool exit = false;
    int code = ParseLaunchOptions(argc, argv, options, exit);
    if (!exit && code == 0) code = GameLauncher(std::move(options)).Run();
#ifdef __EMSCRIPTEN__
    // A page keeps drawing frames; a run that has ended (headless, in node or on a benchmark
    // page) stops the program with its status, as a process would.
    if (code == eng::WindowApp::kRunsInBrowser) return 0;
    emscripten_force_exit(code);
#endif
    return code;
}
