#include "platform/app/WindowApp.h"

#include "platform/app/GlApi.h"
#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/app/DebugPanelView.h"
#include "platform/app/FontAtlasTexture.h"
#include "platform/app/ImGuiDrawRenderer.h"
#include "platform/app/PictureHash.h"
#include "platform/app/SceneDrawer.h"
#include "platform/app/Screenshot.h"
#include "platform/app/SdlAudioBackend.h"
#include "platform/app/SdlInput.h"
#include "platform/app/UiDrawer.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/scene/FrameRateCounter.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/RuntimeModule.h"
#include "platform/time/Time.h"

namespace eng {

namespace {
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kAspect = 9.0f / 16.0f;

// Resident memory of the process, from the kernel's own account.
long ResidentMiB() {
    // Returns -1 when the file cannot be opened or holds no VmRSS line, so the closing log line in
    // Run shows -1 MiB rather than failing.
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char buf[256];
    long kb = -1;
    // The space in the format matches any run of blanks or tabs, and the count is 1 only on the
    // line where the number was read.
    while (std::fgets(buf, sizeof buf, f))
        if (std::sscanf(buf, "VmRSS: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb < 0 ? -1 : kb / 1024;
}

struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;
};

// What the UI's draw lists would put on screen, with the window's size.
uint64_t HashDrawData(const ImDrawData& data, int width, int height) {
    PictureHash h;
    h.Add(width);
    h.Add(height);
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        h.Add(list.VtxBuffer.Data, size_t(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        h.Add(list.IdxBuffer.Data, size_t(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& c : list.CmdBuffer) {
            h.Add(c.ClipRect);
            h.Add(c.TextureId);
            h.Add(c.VtxOffset);
            h.Add(c.IdxOffset);
            h.Add(c.ElemCount);
            h.Add(c.UserCallback != nullptr);
        }
    }
    return h.value();
}

// The largest 9:16 rectangle centred in the drawable area.
Viewport FitPortrait(int dw, int dh) {
    // A window wider than 9:16 is limited by its height, any other by its width. 1920x1080 gives h
    // = 1080, w = 607.5 + 0.5 = 608 and x = (1920 - 608) / 2 = 656, which leaves black bars at the
    // sides. 540x960 is exactly 9:16 and fills the window.
    Viewport v;
    // A drawable area without size gives an all-zero viewport and avoids the division by dh;
    // Render checks for it before passing the size on.
    if (dw <= 0 || dh <= 0) return v;
    if (static_cast<float>(dw) / static_cast<float>(dh) > kAspect) {
        v.h = dh;
        v.w = static_cast<int>(static_cast<float>(dh) * kAspect + 0.5f);
    } else {
        v.w = dw;
        v.h = static_cast<int>(static_cast<float>(dw) / kAspect + 0.5f);
    }
    v.x = (dw - v.w) / 2;
    v.y = (dh - v.h) / 2;
    return v;
}
} // namespace

// Holds frames to the target rate where vsync does not: a driver may ignore the swap interval
// (software OpenGL) or the interval may be off, and a still screen would then burn every core it
// can get. The limiter switches itself on once frames come faster than the target allows.
class FrameLimiter {
public:
    // Without vsync the limiter works from the first frame. With it the limiter starts idle, and
    // EndFrame may switch it on but does not switch it off again.
    void SetVsync(bool on) { m_Active = !on; }
    // `frameStart` must be in seconds of the same performance counter that Seconds() reads, since
    // the two are subtracted. A target of zero or less means no limit.
    void EndFrame(double frameStart, int targetFps) {
        if (targetFps <= 0) return;
        const double budget = 1.0 / targetFps;
        const double now = Seconds();
        // The first call has no earlier frame to measure from. m_Last is taken after the sleep, so
        // the difference leaves out the limiter's own waiting.
        if (m_Last > 0) {
            // Vsync that holds never gives a frame much shorter than the budget for long.
            m_FastFrames = now - m_Last < 0.8 * budget ? m_FastFrames + 1 : 0;
            // At 60 fps the budget is 16.7 ms, so 30 frames in a row under 13.3 ms switch the
            // limiter on. A single slower frame sets the count back to 0.
            if (m_FastFrames >= 30 && !m_Active) {
                m_Active = true;
                Log::Info("Window: vsync does not hold; frames are held to " + std::to_string(targetFps) + " per second");
            }
        }
        if (m_Active) {
            // Sleeps only for what is left of the budget: at 60 fps a frame that took 5 ms waits
            // about 11.7 ms, and a late frame does not wait. The cap at one budget bounds the
            // sleep even if `frameStart` lies ahead of `now`.
            const double wait = frameStart + budget - now;
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(wait, budget)));
        }
        m_Last = Seconds();
    }
    bool active() const { return m_Active; }

private:
    static double Seconds() {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    bool m_Active = false;
    int m_FastFrames = 0;
    double m_Last = 0;
};

struct WindowApp::Impl {
    Options options;
    FrameLimiter limiter;
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool imgui = false;
    bool quit = false;
    bool screenshotPending = false;
    std::string screenshotFile;
    bool requestedShotFailed = false; // the --screenshot picture could not be written
    bool screenshotDoneAndQuit = false;
    Viewport viewport;
    SceneDrawer drawer;
    SdlInput input;
    DebugPanelView panel;
    UiDrawer ui;
    FontAtlasTexture fontTexture;
    ImGuiDrawRenderer uiRenderer;
    bool audioOpen = false;
    bool touched = false; // an input or window event came this frame
    int skipped = 0; // frames not drawn since the last one drawn
    bool drawn = true; // whether this frame was drawn (and so is swapped)
    bool still = false; // the last two pictures drawn were the same
    uint64_t scenePicture = 0, lastUiPicture = 0; // of the last picture drawn

    ~Impl() {
        if (audioOpen) Audio::SetBackend(nullptr);
        fontTexture.Release();
        uiRenderer.Release();
        if (imgui) {
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    void PollEvents() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        const Viewport v = FitPortrait(dw, dh);
        input.SetViewport(v.x, v.y, v.w, v.h, ww, wh, dw, dh);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type != SDL_USEREVENT) touched = true;
            ImGui_ImplSDL2_ProcessEvent(&e);
            // The debug panel keeps the pointer while the mouse is over it.
            const bool panelHasPointer = DebugPanel::visible() && ImGui::GetIO().WantCaptureMouse;
            const bool pointerEvent = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION;
            if (!(pointerEvent && panelHasPointer && e.type != SDL_MOUSEBUTTONUP)) input.Handle(e);
            switch (e.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F12) {
                    screenshotFile = Application::persistentDataPath() + "/screenshot-" + std::to_string(Time::frameCount()) + ".png";
                    screenshotPending = true;
                }
                break;
            default: break;
            }
        }
    }

    void Render() {
        DebugPanel::Update();
        // A still screen may be looked at less often; anything the player does is drawn at once.
        const int interval = Application::renderFrameInterval();
        const bool forced = touched || screenshotPending;
        touched = false;
        drawn = false;
        if (!forced && interval > 1 && ++skipped < interval) return;
        skipped = 0;
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        viewport = FitPortrait(dw, dh);
        // Cameras and canvases measure the game's picture, not the whole window.
        if (viewport.w > 0 && viewport.h > 0) {
            Application::SetScreenWidth(viewport.w);
            Application::SetScreenHeight(viewport.h);
        }
        // The canvases are laid out first so that world texts can keep clear of them; their
        // draw lists go out after the scene.
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        {
            // ImGui works in window units; the viewport is in drawable pixels.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            const float unitsPerPixel = dw > 0 ? static_cast<float>(ww) / static_cast<float>(dw) : 1.0f;
            const float top = static_cast<float>(dh - (viewport.y + viewport.h)) * unitsPerPixel;
            ui.Draw(static_cast<float>(viewport.x) * unitsPerPixel, top, static_cast<float>(viewport.w), static_cast<float>(viewport.h),
                    unitsPerPixel);
        }
        panel.Draw();
        if (FrameRateCounter* fps = FrameRateCounter::Visible()) {
            char text[32];
            std::snprintf(text, sizeof text, "%.0f FPS", static_cast<double>(fps->framesPerSecond()));
            ImGui::GetForegroundDrawList()->AddText(ImVec2(static_cast<float>(viewport.x) + 8, 8), IM_COL32(255, 255, 255, 230), text);
        }
        ImGui::Render();
        const uint64_t uiPicture = HashDrawData(*ImGui::GetDrawData(), dw, dh);
        // After a still picture the scene is first measured without drawing: when nothing in
        // it or on the canvases changed, the window keeps the picture it shows. While things
        // move the frame is drawn and measured in one go.
        if (still && !forced) {
            drawer.picture() = {};
            drawer.SetDry(true);
            drawer.Draw(viewport.w, viewport.h, ui.covered());
            drawer.SetDry(false);
            if (drawer.picture().value() == scenePicture && uiPicture == lastUiPicture) return;
            still = false;
        }
        drawn = true;
        glViewport(0, 0, dw, dh);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport.x, viewport.y, viewport.w, viewport.h);
        glViewport(viewport.x, viewport.y, viewport.w, viewport.h);
        glClearColor(0.53f, 0.81f, 0.98f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawer.picture() = {};
        drawer.Draw(viewport.w, viewport.h, ui.covered());
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, dw, dh);
        uiRenderer.Render(*ImGui::GetDrawData(), dw, dh);
        still = drawer.picture().value() == scenePicture && uiPicture == lastUiPicture;
        scenePicture = drawer.picture().value();
        lastUiPicture = uiPicture;

        if (screenshotPending) {
            screenshotPending = false;
            std::string err;
            if (WriteScreenshot(screenshotFile, viewport.x, viewport.y, viewport.w, viewport.h, &err))
                Log::Info("Screenshot written to " + screenshotFile);
            else {
                Log::Error(err);
                if (screenshotFile == options.screenshotPath) requestedShotFailed = true;
            }
            if (screenshotFile == options.screenshotPath && !options.textRectsPath.empty()) {
                std::vector<DrawnText> texts = drawer.drawnTexts();
                texts.insert(texts.end(), ui.drawnTexts().begin(), ui.drawnTexts().end());
                if (!WriteDrawnTexts(options.textRectsPath, viewport.w, viewport.h, texts, &err)) {
                    Log::Error(err);
                    requestedShotFailed = true;
                }
            }
        }
    }
};

namespace {
// Runs the window's work at its moments of the frame.
class WindowModule : public RuntimeModule {
public:
    explicit WindowModule(WindowApp::Impl& impl) : m_Impl(impl) {}
    const char* moduleName() const override { return "Window"; }
    // Its events are read by the input of the next frame.
    FramePhase phase() const override { return FramePhase::Render; }
    void PollInput() override { m_Impl.PollEvents(); }
    void Render() override { m_Impl.Render(); }

private:
    // A plain reference: the runtime owns the module, so the WindowApp must outlive the runtime's
    // last call into it.
    WindowApp::Impl& m_Impl;
};
} // namespace

WindowApp::WindowApp(Options options) : m_Impl(std::make_unique<Impl>()) { m_Impl->options = std::move(options); }
WindowApp::~WindowApp() = default;

bool WindowApp::DisplayAvailable() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return typeof document == "undefined" ? 0 : 1; }) != 0; // a page, not node
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

bool WindowApp::Open(std::string* error) {
    Impl& m = *m_Impl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL2; the window takes the page's size and follows it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    m.options.width = EM_ASM_INT({ return window.innerWidth; });
    m.options.height = EM_ASM_INT({ return window.innerHeight; });
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    m.window = SDL_CreateWindow(m.options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m.options.width, m.options.height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m.window) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    m.gl = SDL_GL_CreateContext(m.window);
    if (!m.gl) {
        if (error) *error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(m.window, m.gl);
    const bool vsync = m.options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!m.options.vsync) SDL_GL_SetSwapInterval(0);
    m.limiter.SetVsync(vsync);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    // The panel's font first (ImGui's default), then a large one that game texts scale down from.
    ImFont* panelFont = io.Fonts->AddFontFromFileTTF(kFont, 18.0f);
    // Game texts are drawn at or below this size, so the glyphs need no sideways oversampling:
    // it would triple the atlas.
    ImFontConfig large;
    large.OversampleH = 1;
    ImFont* gameFont = panelFont ? io.Fonts->AddFontFromFileTTF(kFont, 72.0f, &large) : nullptr;
    if (!panelFont || !gameFont) {
        Log::Warning(std::string("Font ") + kFont + " not found; using the built-in font.");
        gameFont = io.Fonts->AddFontDefault();
    }
    m.ui.SetFont(gameFont);
    m.drawer.SetFont(gameFont);
    ImGui_ImplSDL2_InitForOpenGL(m.window, m.gl);
    m.imgui = true;
    // The UI is drawn by our own renderer, which takes commands with vertex offsets (so large
    // lists need not be split).
    io.BackendRendererName = "eng";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    if (!m.uiRenderer.Init(error) || !m.fontTexture.Upload(*io.Fonts, error)) {
        if (error && error->empty()) *error = "cannot set up the UI renderer";
        return false;
    }
#ifdef __GLIBC__
    malloc_trim(0); // the atlas's freed pixels go back to the system rather than wait in the heap
#endif
    if (!m.drawer.Init(error)) return false;

    auto audio = std::make_unique<SdlAudioBackend>();
    std::string audioError;
    if (audio->Open(&audioError)) {
        Audio::SetBackend(std::move(audio));
        m.audioOpen = true;
    } else {
        Log::Warning(audioError + "; the game stays silent.");
    }
    return true;
}

int WindowApp::Run(Runtime& runtime) {
    Impl& m = *m_Impl;
    runtime.AddModule(std::make_unique<WindowModule>(m));
#ifdef __EMSCRIPTEN__
    return RunInBrowser(runtime, std::move(m_Impl));
#endif
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    long long frames = 0, drawnFrames = 0;
    std::vector<float> frameMs;
    frameMs.reserve(1 << 16);
    while (!m.quit && !Application::IsQuitRequested()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / freq;
        last = now;
        if (m.options.fixedDt > 0) dt = m.options.fixedDt;
        dt = std::min(dt, 0.1);
        if (m.options.frameTime && !m.options.frameTime(dt)) break;
        // The clock that runs while the game is paused: a paused run still ends and takes its picture.
        if (!m.options.screenshotPath.empty() && Time::unscaledTime() + dt >= m.options.screenshotAt - 1e-9) {
            m.screenshotFile = m.options.screenshotPath;
            m.screenshotPending = true;
            m.screenshotDoneAndQuit = true;
        }
        const Uint64 begin = SDL_GetPerformanceCounter();
        runtime.Frame(static_cast<float>(dt));
        if (m.drawn) {
            SDL_GL_SwapWindow(m.window);
            ++drawnFrames;
        }
        if (frameMs.size() < frameMs.capacity())
            frameMs.push_back(static_cast<float>(static_cast<double>(SDL_GetPerformanceCounter() - begin) / freq * 1000.0));
        // Runs with a fixed step (screenshots) go as fast as they can.
        if (m.options.fixedDt <= 0) m.limiter.EndFrame(static_cast<double>(begin) / freq, Application::targetFrameRate());
        ++frames;
        if (m.screenshotDoneAndQuit) break;
        if (m.options.maxFrames >= 0 && frames >= m.options.maxFrames) break;
        if (m.options.maxSeconds >= 0 && Time::unscaledTime() >= m.options.maxSeconds - 1e-9) break;
    }
    if (!frameMs.empty()) {
        std::vector<float> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        char line[240];
        std::snprintf(line, sizeof line,
                      "Window: %lld frames, frame time median %.2f ms, 95th percentile %.2f ms, memory %ld MiB, %lld frames drawn", frames,
                      static_cast<double>(sorted[sorted.size() / 2]), static_cast<double>(sorted[sorted.size() * 95 / 100]), ResidentMiB(),
                      drawnFrames);
        Log::Info(line);
    }
    return m.requestedShotFailed ? 1 : 0;
}

#ifdef __EMSCRIPTEN__
namespace {
// What the page's animation callback steps, owned here once WindowApp::Run has handed over.
struct BrowserLoop {
    std::unique_ptr<WindowApp::Impl> impl;
    Runtime* runtime = nullptr;
    double last = 0; // ms
    double frameMs = -1; // the last frame's own work
};
BrowserLoop* g_Loop = nullptr;

void BrowserFrame() {
    BrowserLoop& loop = *g_Loop;
    WindowApp::Impl& m = *loop.impl;
    const double begin = emscripten_get_now();
    double dt = std::min((begin - loop.last) / 1000.0, 0.1);
    loop.last = begin;
    if (m.options.fixedDt > 0) dt = m.options.fixedDt;
    loop.runtime->Frame(static_cast<float>(dt));
    loop.frameMs = emscripten_get_now() - begin;
    if (m.quit || Application::IsQuitRequested()) {
        // As at the end of a desktop session: the modules shut down (saves, reports) once.
        emscripten_cancel_main_loop();
        loop.runtime->Quit();
        delete loop.runtime;
        loop.runtime = nullptr;
        // The window and its context stay: the page lays its message over the last picture.
        EM_ASM({
            if (Module["onGameEnded"]) Module["onGameEnded"]();
        });
    }
}
} // namespace

extern "C" {
// The page hides the tab: no animation frames come while it is hidden, so the pause (and the
// save it makes) happens in one frame now.
EMSCRIPTEN_KEEPALIVE void eng_web_page_hidden() {
    if (!g_Loop || !g_Loop->runtime) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_HIDDEN;
    e.window.windowID = SDL_GetWindowID(g_Loop->impl->window);
    SDL_PushEvent(&e);
    // The window's events reach the input in the frame after they are polled: polled here first,
    // they take effect in this one.
    g_Loop->impl->PollEvents();
    BrowserFrame();
}
// The page (or a test) ends the session as closing the window would.
EMSCRIPTEN_KEEPALIVE void eng_web_quit() { Application::RequestQuit(); }
// The last frame's own work in milliseconds (-1 before the first), for the page's measurements.
EMSCRIPTEN_KEEPALIVE double eng_web_frame_ms() { return g_Loop ? g_Loop->frameMs : -1; }
}

int WindowApp::RunInBrowser(Runtime& runtime, std::unique_ptr<Impl> impl) {
    g_Loop = new BrowserLoop{std::move(impl), &runtime, emscripten_get_now(), -1};
    // 0 frames per second: the browser's animation callback sets the pace.
    emscripten_set_main_loop(BrowserFrame, 0, 0);
    EM_ASM({
        if (Module["onGameStarted"]) Module["onGameStarted"]();
    });
    return kRunsInBrowser;
}
#endif

} // namespace eng
