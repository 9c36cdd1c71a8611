#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Runtime;

// The game in a real window: SDL2 with an OpenGL 3.3 core context, Dear ImGui for the UI and
// the debug panel. The only code that touches SDL, GL or ImGui lives in this folder.
class WindowApp {
public:
    struct Options {
        int width = 540;
        int height = 960;
        bool vsync = true;
        std::string title; // given by the application
        std::string screenshotPath; // write a PNG at `screenshotAt` simulated seconds, then quit
        double screenshotAt = -1;
        std::string textRectsPath; // with the screenshot: the drawn texts' rectangles as JSON
        double fixedDt = 0; // > 0: step the game by this instead of the real frame time
        // When set, gives each frame's time in place of the clock (a replay); false ends the run.
        std::function<bool(double& dt)> frameTime;
        long long maxFrames = -1; // stop after this many frames (< 0: run until closed)
        double maxSeconds = -1;
    };

    explicit WindowApp(Options options);
    ~WindowApp();

    // Opens the window; false with a reason when no window can be made.
    bool Open(std::string* error);
    // Runs frames until the window closes, a quit is requested or a limit is reached. Returns 0,
    // or 1 when the requested screenshot could not be written.
    // In the browser the frames come from the page's animation callback after Run has returned
    // kRunsInBrowser: the window then owns the runtime (made with new) and deletes it when the
    // session ends, which is when its modules shut down and write what they keep.
    int Run(Runtime& runtime);
    static constexpr int kRunsInBrowser = -1;

    static bool DisplayAvailable();

    struct Impl;

private:
    static int RunInBrowser(Runtime& runtime, std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_Impl;
};

} // namespace eng
