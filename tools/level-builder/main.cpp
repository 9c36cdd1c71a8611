// level-builder [--assets DIR] [--check] (--all | LevelNN...)
// Builds assets/scenes/LevelNN.scene.json from assets/levels/LevelNN.level.json (the format is
// described at the top of LevelBuilder.cpp); --check compares with the files there instead.
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "LevelBuilder.h"
#include "platform/base/Log.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

int main(int argc, char** argv) {
    std::string assets = GAME_ASSETS_DIR;
    bool check = false, all = false;
    std::vector<std::string> names;
    const char* usage = "usage: level-builder [--assets DIR] [--check] (--all | LevelNN...)\n";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets") {
            if (++i == argc) {
                std::fprintf(stderr, "--assets needs a folder\n%s", usage);
                return 2;
            }
            assets = argv[i];
        } else if (a == "--check") check = true;
        else if (a == "--all") all = true;
        else if (a == "--help" || a == "-h") {
            std::printf("%s", usage);
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "unknown option %s\n%s", a.c_str(), usage);
            return 2;
        } else names.push_back(a);
    }
    if (all) {
        if (!names.empty()) {
            std::fprintf(stderr, "--all builds every level; name none with it\n%s", usage);
            return 2;
        }
        names = levelbuilder::ListLevels(assets);
        if (names.empty()) {
            std::fprintf(stderr, "%s/levels: no level descriptions\n", assets.c_str());
            return 1;
        }
    }
    if (names.empty()) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    eng::Log::SetQuiet(true);
    // The engine prints what it logs; its errors are folded into the one error line a failed
    // level gets, so they are kept off the terminal while building and warnings are told after.
    std::vector<std::string> warnings;
    eng::Log::Subscribe([&warnings](const std::string& text, const std::string&, eng::LogKind kind) {
        if (kind == eng::LogKind::Warning) warnings.push_back(text);
    });
    int failed = 0;
    for (const std::string& n : names) {
        std::fflush(stderr);
        const int saved = ::dup(2), devnull = ::open("/dev/null", O_WRONLY);
        if (saved >= 0 && devnull >= 0) ::dup2(devnull, 2);
        const std::string error = levelbuilder::BuildLevel(assets, n, check);
        std::fflush(stderr);
        if (saved >= 0 && devnull >= 0) ::dup2(saved, 2);
        if (saved >= 0) ::close(saved);
        if (devnull >= 0) ::close(devnull);
        for (const std::string& w : warnings) std::fprintf(stderr, "warning: %s: %s\n", n.c_str(), w.c_str());
        warnings.clear();
        if (error.empty()) std::printf("%s: %s\n", n.c_str(), check ? "up to date" : "built");
        else {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
