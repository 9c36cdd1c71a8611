/*
 * Holds process-wide settings and events: the data folder and its lock, screen values, frame
 * rates, quit requests, and low memory and focus listeners. Everything sits in one AppState except
 * the quit flag set by signals. The data path is worked out and its folder created on first use,
 * so the host should set a path or folder name before anything asks for it. Callbacks are stored
 * under ids and run through Call, which logs what they throw, and their lists may change while
 * they run.
 */
#include "platform/base/Application.h"

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/ProcessState.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

namespace eng {

namespace {

constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
constexpr float kDefaultDpi = 440.0f;
constexpr int kDefaultFrameRate = 60;

using Callbacks = std::vector<std::pair<int, std::function<void()>>>;

struct AppState {
    std::string dataPath;
    bool dataPathReady = false;
    bool dataPathDefault = false; // worked out from the environment, not given
    std::string dataFolderName = "app";
    // -1 while no lock is held. The lock lasts as long as this descriptor stays open.
    int lockFd = -1;
    std::string lockedPath;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    float dpi = kDefaultDpi;
    int frameRate = kDefaultFrameRate;
    int renderInterval = 1;
    bool quitRequested = false;
    Callbacks quitHooks;
    Callbacks lowMemoryListeners;
    std::vector<std::pair<int, std::function<void(bool, bool)>>> focusListeners;
    bool focused = true;
    bool minimized = false;
    // One counter serves all three callback lists, and ResetForTests leaves it running, so an old
    // id cannot remove a newer entry.
    int nextId = 1;
};

AppState& State() {
    static auto* state = new AppState; // never destroyed, see ObjectTable
    return *state;
}

// Kept out of AppState because a signal handler may touch little more than a volatile
// sig_atomic_t, and State() can allocate.
volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void OnQuitSignal(int) { g_quitSignal = 1; }

// With the name "app", an XDG_DATA_HOME of /data gives /data/app; failing that, a HOME of
// /home/user gives /home/user/.local/share/app.
std::string DefaultDataPath() {
    const std::string& name = State().dataFolderName;
    // A relative XDG_DATA_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + name;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/" + name;
    const std::string fallback = (std::filesystem::temp_directory_path() / name).string();
    Log::Warning("Application: neither XDG_DATA_HOME nor HOME is set; saving data in " + fallback);
    return fallback;
}

// Exceptions end here, so one failing callback does not keep the rest from running.
void Call(const std::function<void()>& callback, const char* what) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Application: a ") + what + " threw: " + e.what(), {});
    } catch (...) {
        Log::Exception(std::string("Application: a ") + what + " threw", {});
    }
}

} // namespace

// The result refers to the stored path, which the setters below change in place; copy it to keep
// it, as LockPersistentData does. It is returned even when the folder could not be created.
const std::string& Application::persistentDataPath() {
    AppState& state = State();
    if (state.dataPath.empty()) {
        state.dataPath = DefaultDataPath();
        state.dataPathDefault = true;
    }
    if (!state.dataPathReady) {
        std::string error;
        if (!Files::CreateDirectories(state.dataPath, &error)) {
            Log::Error("Application: persistent data folder unusable: " + error);
        }
        // Tried once per path so a broken folder does not log on every call.
        state.dataPathReady = true;
    }
    return state.dataPath;
}

// An empty path brings back the default at the next use. The folder is created then, not here, and
// a lock already held stays on the old folder until LockPersistentData runs again.
void Application::SetPersistentDataPath(const std::string& path) {
    AppState& state = State();
    state.dataPath = path;
    state.dataPathReady = false;
    state.dataPathDefault = false;
}

bool Application::SetDataFolderName(const std::string& name) {
    // The name must be a single path component, so that the data folder sits directly under the
    // chosen base.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        Log::Error("Application: \"" + name + "\" cannot name the data folder; it stays \"" + State().dataFolderName + "\"");
        return false;
    }
    AppState& state = State();
    // Only a path built from the old name is dropped, to be rebuilt on next use; one set
    // explicitly stays.
    if (state.dataPathDefault) {
        state.dataPath.clear();
        state.dataPathReady = false;
    }
    state.dataFolderName = name;
    return true;
}

const std::string& Application::dataFolderName() { return State().dataFolderName; }

Application::DataLock Application::LockPersistentData(std::string* error) {
    AppState& state = State();
    const std::string folder = persistentDataPath();
    // Without this, a repeat call would open the file again, and flock treats a separately opened
    // descriptor as a rival even within one process, so the answer would be InUse.
    if (state.lockFd >= 0 && state.lockedPath == folder) return DataLock::Locked;
    const std::string path = folder + "/" + kDataLockName;
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, and with it the
    // lock. O_NOFOLLOW makes the open fail if the lock file's name is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open '" + path + "': " + std::strerror(errno);
        return DataLock::Unavailable;
    }
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting. The previous folder's
    // lock is still held at this point, so a failed switch keeps it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may change errno.
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) {
            if (error) *error = "'" + path + "' is locked by another process";
            return DataLock::InUse;
        }
        if (error) *error = "cannot lock '" + path + "': " + std::strerror(code);
        return DataLock::Unavailable;
    }
    // The lock of a previous folder goes with the switch.
    if (state.lockFd >= 0) ::close(state.lockFd);
    state.lockFd = fd;
    state.lockedPath = folder;
    // Runs only once the lock is held; a repeat call for the same folder returns before reaching
    // it.
    Files::RemoveStaleTemps(folder);
    return DataLock::Locked;
}

int Application::screenWidth() { return State().width; }
int Application::screenHeight() { return State().height; }
float Application::dpi() { return State().dpi; }

void Application::SetScreenWidth(int width) {
    if (width <= 0) {
        Log::Error("Application::SetScreenWidth: width must be positive, got " + std::to_string(width));
        return;
    }
    State().width = width;
}

void Application::SetScreenHeight(int height) {
    if (height <= 0) {
        Log::Error("Application::SetScreenHeight: height must be positive, got " + std::to_string(height));
        return;
    }
    State().height = height;
}

void Application::SetDpi(float dpi) {
    // Written as a negation so that NaN, for which the comparison is false, is refused too.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
        Log::Error("Application::SetDpi: dpi must be a positive number, got " + std::to_string(dpi));
        return;
    }
    State().dpi = dpi;
}

int Application::targetFrameRate() { return State().frameRate; }
void Application::SetTargetFrameRate(int fps) { State().frameRate = fps; }
int Application::renderFrameInterval() { return State().renderInterval; }
// 0 becomes 1 and 25 becomes 10.
void Application::SetRenderFrameInterval(int interval) { State().renderInterval = std::clamp(interval, 1, 10); }

void Application::RequestQuit() { State().quitRequested = true; }
bool Application::IsQuitRequested() { return State().quitRequested || g_quitSignal != 0; }

int Application::AddQuitHook(std::function<void()> hook) {
    AppState& state = State();
    const int id = state.nextId++;
    state.quitHooks.emplace_back(id, std::move(hook));
    return id;
}

void Application::RemoveQuitHook(int id) {
    std::erase_if(State().quitHooks, [id](const auto& entry) { return entry.first == id; });
}

// Runs until the list is empty, so a hook added by another hook runs in the same pass, and a later
// call finds only hooks added since.
void Application::RunQuitHooks() {
    AppState& state = State();
    // Taking hooks one at a time from the front lets hooks add or remove others safely.
    while (!state.quitHooks.empty()) {
        auto hook = std::move(state.quitHooks.front().second);
        state.quitHooks.erase(state.quitHooks.begin());
        if (hook) Call(hook, "quit hook");
    }
}

void Application::InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets many interrupted system calls resume, so a signal may not wake a blocked
    // caller; the request is seen when IsQuitRequested is next polled.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Application::AddLowMemoryListener(std::function<void()> listener) {
    AppState& state = State();
    const int id = state.nextId++;
    state.lowMemoryListeners.emplace_back(id, std::move(listener));
    return id;
}

void Application::RemoveLowMemoryListener(int id) {
    std::erase_if(State().lowMemoryListeners, [id](const auto& entry) { return entry.first == id; });
}

// Goes through a snapshot of ids and looks each one up again: a listener removed during the pass
// is skipped, and one added during it waits for the next.
void Application::NotifyLowMemory() {
    AppState& state = State();
    std::vector<int> ids;
    for (const auto& entry : state.lowMemoryListeners) ids.push_back(entry.first);
    for (int id : ids) {
        auto it = std::find_if(state.lowMemoryListeners.begin(), state.lowMemoryListeners.end(),
                               [id](const auto& entry) { return entry.first == id; });
        if (it == state.lowMemoryListeners.end() || !it->second) continue;
        // A copy, since the listener may remove itself and free the stored one.
        auto listener = it->second;
        Call(listener, "low memory listener");
    }
}

namespace {
// Both flags are read once, so the listeners of one pass all get the same pair even if one of them
// changes the state.
void NotifyFocus() {
    AppState& state = State();
    const bool focused = state.focused, minimized = state.minimized;
    std::vector<int> ids;
    for (const auto& entry : state.focusListeners) ids.push_back(entry.first);
    for (int id : ids) {
        auto it =
            std::find_if(state.focusListeners.begin(), state.focusListeners.end(), [id](const auto& entry) { return entry.first == id; });
        if (it == state.focusListeners.end() || !it->second) continue;
        auto listener = it->second;
        Call([&] { listener(focused, minimized); }, "focus listener");
    }
}
} // namespace

bool Application::hasFocus() { return State().focused; }
bool Application::isMinimized() { return State().minimized; }

void Application::SetFocus(bool focused) {
    if (State().focused == focused) return;
    // Stored before the listeners run, so hasFocus() already gives the new value inside them.
    State().focused = focused;
    NotifyFocus();
}

void Application::SetMinimized(bool minimized) {
    if (State().minimized == minimized) return;
    State().minimized = minimized;
    NotifyFocus();
}

int Application::AddFocusListener(std::function<void(bool, bool)> listener) {
    AppState& state = State();
    const int id = state.nextId++;
    state.focusListeners.emplace_back(id, std::move(listener));
    return id;
}

void Application::RemoveFocusListener(int id) {
    std::erase_if(State().focusListeners, [id](const auto& entry) { return entry.first == id; });
}

const char* Application::platformName() {
#if defined(__linux__)
    return "Linux";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Unknown";
#endif
}

// Leaves the data path, the folder name and the lock as they are.
void Application::ResetForTests() {
    AppState& state = State();
    state.width = kDefaultWidth;
    state.height = kDefaultHeight;
    state.dpi = kDefaultDpi;
    state.frameRate = kDefaultFrameRate;
    state.renderInterval = 1;
    state.quitRequested = false;
    state.quitHooks.clear();
    state.lowMemoryListeners.clear();
    state.focusListeners.clear();
    state.focused = true;
    state.minimized = false;
    g_quitSignal = 0;
}

namespace {
// The data path is the host's choice, made before the runtime; a quit signal already received
// still counts.
[[maybe_unused]] const bool kReset = ProcessState::Register("application", [] {
    // ResetForTests clears the flag, so its value is carried across the call.
    const std::sig_atomic_t signal = g_quitSignal;
    Application::ResetForTests();
    g_quitSignal = signal;
});
} // namespace

} // namespace eng
