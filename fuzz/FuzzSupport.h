#pragma once
// Shared by the fuzz harnesses: a scratch content folder that mirrors the shipped assets, so a
// fuzzed file can refer to real templates and data assets while the shipped folder stays
// untouched, and a quiet log.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/base/Log.h"
#include "platform/scene/Runtime.h"

namespace fuzzing {

namespace fs = std::filesystem;

// Real folders with a link per file: the resource index walks folders but does not follow
// linked ones, and a fuzzed file written into the mirror never lands in the shipped tree.
inline void MirrorTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path target = to / fs::relative(it->path(), from);
        if (it->is_directory()) fs::create_directories(target);
        else fs::create_symlink(it->path(), target);
    }
}

// The scratch assets folder of this process, made on first use and removed at exit.
inline const std::string& ScratchAssets() {
    static const std::string dir = [] {
        const fs::path d = fs::temp_directory_path() / ("game-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(d);
        MirrorTree(GAME_ASSETS_DIR, d);
        fs::create_directories(d / "scenes");
        fs::create_directories(d / "templates");
        fs::create_directories(d / "Resources");
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(fs::temp_directory_path() / ("game-fuzz-" + std::to_string(::getpid())), ec);
        });
        return d.string();
    }();
    return dir;
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Refused content is logged as an error; thousands of those a second are noise, not findings.
inline void QuietLog() { eng::Log::SetQuiet(true); }

// One fuzzed content file: the text written at its place in the scratch assets and a fresh
// runtime over them.
struct ContentRun {
    ContentRun(const std::string& relativePath, const uint8_t* data, size_t size)
        : assets(ScratchAssets()), runtime(Options(assets, relativePath, data, size)) {}
    const std::string& assets;
    eng::Runtime runtime;

private:
    static eng::RuntimeOptions Options(const std::string& assets, const std::string& relativePath, const uint8_t* data, size_t size) {
        WriteFile(assets + "/" + relativePath, data, size);
        eng::RuntimeOptions options;
        options.assetsDir = assets;
        return options;
    }
};

// The start of a harness over content files: a quiet log and the scratch assets made up front.
#define FUZZ_CONTENT_HARNESS_INIT()                                                                                                        \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                                                                   \
        fuzzing::QuietLog();                                                                                                               \
        fuzzing::ScratchAssets();                                                                                                          \
        return 0;                                                                                                                          \
    }

// A crash the fuzzer reports; used for properties that must hold on every input.
[[noreturn]] inline void Violated(const char* what) {
    std::fprintf(stderr, "fuzz property violated: %s\n", what);
    std::abort();
}

} // namespace fuzzing
