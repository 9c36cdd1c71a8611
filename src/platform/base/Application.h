#pragma once
#include <functional>
#include <string>

namespace eng {

// Process-wide facts and events: where saves live, the display, quitting and low memory.
class Application {
public:
    // The folder for saves and other per-user data: $XDG_DATA_HOME/<folder name>, else
    // $HOME/.local/share/<folder name>. It is created the first time it is asked for. Setting an
    // empty path goes back to the default, looked up again from the environment.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    // The application's own folder name in the per-user data folder, given by the application
    // ("app" until then). A name that is empty, "." or "..", or holds a slash, is refused with an
    // error and the name stays. A default path already worked out is looked up again.
    static bool SetDataFolderName(const std::string& name);
    static const std::string& dataFolderName();
    // One writer per data folder: an advisory lock (flock) on "<folder>/data.lock", held until
    // the process ends. InUse: another process holds it. Unavailable (error given): the lock
    // file cannot be made, as in a read-only folder, where nothing can be saved anyway. Once
    // locked, temporary files left by writers that are gone are removed. A second call for the
    // same folder answers Locked again.
    enum class DataLock { Locked, InUse, Unavailable };
    static DataLock LockPersistentData(std::string* error = nullptr);
    static constexpr const char* kDataLockName = "data.lock";

    // Display settings; defaults 1080 x 1920 at 440 dpi (a portrait phone). Values that are not
    // positive are refused with an error.
    static int screenWidth();
    static int screenHeight();
    static float dpi();
    static void SetScreenWidth(int width);
    static void SetScreenHeight(int height);
    static void SetDpi(float dpi);

    // Frames per second the loop aims for; 0 or less means no cap. Default 60.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // The window draws one frame in this many (1: every frame) while nothing is touched; the
    // game lowers it on still screens so that they cost less. Kept within 1 .. 10.
    static int renderFrameInterval();
    static void SetRenderFrameInterval(int interval);

    static void RequestQuit();
    static bool IsQuitRequested();
    // Quit hooks run once each, in the order they were added. A hook added while they run
    // also runs; one removed before its turn does not.
    static int AddQuitHook(std::function<void()> hook);
    static void RemoveQuitHook(int id);
    static void RunQuitHooks();
    // SIGINT and SIGTERM become a quit request that IsQuitRequested sees.
    static void InstallSignalHandlers();

    // Called by the platform when the system is short of memory. Listeners added during the
    // notification hear the next one; listeners removed during it are not called.
    static int AddLowMemoryListener(std::function<void()> listener);
    static void RemoveLowMemoryListener(int id);
    static void NotifyLowMemory();

    // Whether the game is in front: its window has the input focus and is not minimised (a
    // phone app not sent to the background). The window reports changes, headless runs get them
    // from their input script. Listeners hear every change of either, with the new values;
    // listeners added during a notification hear the next one, removed ones are not called.
    static bool hasFocus();
    static bool isMinimized();
    static bool inForeground() { return hasFocus() && !isMinimized(); }
    // Setting the value it already has notifies nobody.
    static void SetFocus(bool focused);
    static void SetMinimized(bool minimized);
    static int AddFocusListener(std::function<void(bool focused, bool minimized)> listener);
    static void RemoveFocusListener(int id);

    static const char* platformName();
    static bool isEditor() { return false; }

    // Clears hooks, listeners and the quit request and restores the display, frame rate and
    // focus defaults. The data path is kept.
    static void ResetForTests();
};

} // namespace eng
