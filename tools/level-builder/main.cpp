// level-builder [--assets DIR] [--check] (--all | LevelNN...)
// Builds assets/scenes/LevelNN.scene.json from assets/levels/LevelNN.level.json (the format is
// described at the top of LevelBuilder.cpp); --check compares with the files there instead.
#include <cstdio>
#include <string>
#include <utility>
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
    // The engine's errors are folded into the one error line a failed level gets, so the log
    // does not echo them; whatever else reaches stderr (a crash, a failed check) shows as it is.
    // Warnings, and errors the line does not hold, are told after each level.
    eng::Log::SetEchoProblems(false);
    std::vector<std::pair<eng::LogKind, std::string>> logged;
    eng::Log::Subscribe([&logged](const std::string& text, const std::string&, eng::LogKind kind) {
        if (kind != eng::LogKind::Info) logged.emplace_back(kind, text);
    });
    int failed = 0;
    for (const std::string& n : names) {
        const std::string error = levelbuilder::BuildLevel(assets, n, check);
        for (const auto& [kind, text] : logged) {
            if (kind == eng::LogKind::Warning) std::fprintf(stderr, "warning: %s: %s\n", n.c_str(), text.c_str());
            else if (error.find(text) == std::string::npos) std::fprintf(stderr, "error: %s: %s\n", n.c_str(), text.c_str());
        }
        logged.clear();
        if (error.empty()) std::printf("%s: %s\n", n.c_str(), check ? "up to date" : "built");
        else {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
