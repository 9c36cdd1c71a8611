// level-builder [--assets DIR] [--check] (--all | LevelNN...)
// Builds assets/scenes/LevelNN.scene.json from assets/levels/LevelNN.level.json (the format is
// described at the top of LevelBuilder.cpp); --check compares with the files there instead.
#include <cstdio>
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
    int failed = 0;
    for (const std::string& n : names) {
        const std::string error = levelbuilder::BuildLevel(assets, n, check);
        if (error.empty()) std::printf("%s: %s\n", n.c_str(), check ? "up to date" : "built");
        else {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
