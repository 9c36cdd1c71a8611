/*
 * Checks the running game after a frame and turns broken expectations into violation lines.
 * AfterFrame runs a set of watchers, each keeping its own memory between frames (a signature, a
 * best distance, a told flag) so that a lasting fault is reported once and not again on the next
 * frame. Two more sources arrive by callback: logged errors through a log subscription, and
 * written saves through a hook placed on the player data. All of them end in Report, which counts,
 * prints and stores the violation together with Where(). Finish then sums up the stored violations
 * and gives the exit code.
 */
#include "bot/MonkeyChecker.h"

#include <cinttypes>
#include <cmath>
#include <fstream>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "bot/MonkeyWalletCheck.h"
#include "data/PlayerData.h"
#include "data/TrackTally.h"
#include "flow/GameManager.h"
#include "flow/PauseManager.h"
#include "flow/State.h"
#include "platform/base/Log.h"
#include "platform/input/Touch.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/EnumInfo.h"
#include "platform/spline/SplineFollower.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "runner_kit/Runner.h"
#include "ui/AdsScreen.h"
#include "ui/CompletedScreen.h"
#include "ui/FailedScreen.h"
#include "ui/GameScreen.h"
#include "ui/JoystickScreen.h"
#include "ui/PauseScreen.h"
#include "ui/ShopScreen.h"
#include "ui/SplashScreen.h"
#include "ui/TapToPlayScreen.h"
#include "ui/WaitPlayerActScreen.h"

namespace Vantorix::Debug {

using Vantorix::Managers::GameManager;
using Vantorix::RunnerGenerator::Runner;

// Keeps the last m_Count crash times and sees whether they fit in the window. With window 5, count
// 3 and limit 5, crashes at 0, 2 and 4 s start a loop at 0 that has lasted 4 s, so nothing is
// told; one at 6 s closes 2, 4, 6, the loop has lasted 6 s, and this call returns true. Times must
// not go backwards between calls; Clear() comes first when the count starts anew.
bool CrashLoopWatch::Crash(double t) {
    m_Recent.push_back(t);
    while (static_cast<int>(m_Recent.size()) > m_Count) m_Recent.pop_front();
    // A full deque is required, so the first crashes after a Clear() can't close a group however
    // near they are. A spread of exactly the window still counts.
    const bool closes = static_cast<int>(m_Recent.size()) == m_Count && t - m_Recent.front() <= m_Window;
    if (!closes) {
        // A crash that closes no triple ends the loop; it may start the next one.
        m_InLoop = false;
        m_Told = false;
        return false;
    }
    if (!m_InLoop) {
        m_InLoop = true;
        m_Told = false;
        // The loop is dated from the first crash of the group that opened it, not from the crash
        // that revealed it.
        m_LoopStart = m_Recent.front();
    }
    m_Last = t;
    // The limit must be exceeded, not just reached, and m_Told keeps later crashes of the same
    // loop silent.
    if (m_Told || m_Last - m_LoopStart <= m_Limit) return false;
    m_Told = true;
    return true;
}

namespace {
// Reads a singleton only once it has made itself known: looking one up would otherwise cache it
// earlier than the game does, and the checks must not change what the game does.
template <class T>
T* Known() {
    return T::Exists() ? T::Instance() : nullptr;
}

template <class S>
void AddIfShown(std::string& out, const char* name) {
    const S* s = Known<S>();
    if (s && s->isActiveAndEnabled() && s->state() == Vantorix::Core::UI::ScreenState::Shown)
        out += out.empty() ? name : std::string(",") + name;
}

// The order of the calls is fixed, so the same set of screens gives the same string. WatchScreens
// relies on that when it uses the string as a key for screens already seen.
std::string ShownScreens() {
    std::string s;
    AddIfShown<Vantorix::UI::SplashScreen>(s, "Splash");
    AddIfShown<Vantorix::UI::TapToPlayScreen>(s, "TapToPlay");
    AddIfShown<Vantorix::UI::WaitPlayerActScreen>(s, "WaitPlayerAct");
    AddIfShown<Vantorix::UI::GameScreen>(s, "Game");
    AddIfShown<Vantorix::UI::JoystickScreen>(s, "Joystick");
    AddIfShown<Vantorix::UI::CompletedScreen>(s, "Completed");
    AddIfShown<Vantorix::UI::FailedScreen>(s, "Failed");
    AddIfShown<Vantorix::UI::ShopScreen>(s, "Shop");
    AddIfShown<Vantorix::UI::AdsScreen>(s, "Ads");
    AddIfShown<Vantorix::UI::PauseScreen>(s, "Pause");
    return s.empty() ? "none" : s;
}

// The buttons a player could press now, by name, with where they are (pixels, origin bottom left).
std::string ShownButtons() {
    // Each entry starts with a space and ends with ";", so the list can follow a colon directly;
    // the last ";" is dropped at the end. Buttons that are shown but not interactable are listed
    // too, since they help explain a dead end.
    std::string out;
    for (const eng::Button* b : eng::FindObjectsOfType<eng::Button>()) {
        if (!b->isActiveAndEnabled()) continue;
        char at[64] = "";
        if (const auto* rt = dynamic_cast<const eng::RectTransform*>(b->gameObject()->transform())) {
            const auto c = rt->GetWorldCorners();
            // Corners 0 and 2 lie diagonally opposite, so their average is the button's centre. A
            // button without a RectTransform is listed without a position.
            std::snprintf(at, sizeof at, " at %.0f,%.0f", (c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
        }
        out += " " + b->gameObject()->name() + at + (b->interactable() ? "" : " (not interactable)") + ";";
    }
    if (out.empty()) return " none";
    out.pop_back();
    return out;
}

bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

// A paused game stops its clock (the pause owner, or the settings panel holding a run).
bool GamePaused() {
    const auto* pause = Known<Vantorix::Managers::PauseManager>();
    return (pause && pause->IsPaused()) || eng::Time::timeScale() == 0;
}

std::string LevelName() {
    const Runner* runner = Known<Runner>();
    const eng::Scene* scene = runner ? runner->gameObject()->scene() : nullptr;
    return scene ? scene->name() : "no level";
}
} // namespace

// The listener captures this, so the subscription must end with the checker; the destructor sees
// to it. Warnings and plain messages are ignored, and just the first line of a stack is kept so
// that a violation stays on one line.
MonkeyChecker::MonkeyChecker(Limits limits, std::FILE* out)
    : m_Limits(limits), m_Out(out), m_CrashLoop(limits.crashWindow, limits.crashCount, limits.crashLoopSeconds) {
    m_LogListener = eng::Log::Subscribe([this](const std::string& text, const std::string& stack, eng::LogKind kind) {
        if (kind != eng::LogKind::Error && kind != eng::LogKind::Exception && kind != eng::LogKind::Assert) return;
        std::string what = std::string(eng::LogKindName(kind)) + " logged: " + text;
        if (!stack.empty()) what += " | " + stack.substr(0, stack.find('\n'));
        Report("error", what);
    });
}

// Save hooks may outlive the checker, as they sit in the player data. They hold a weak reference
// to m_Alive and do nothing once it is false or gone.
MonkeyChecker::~MonkeyChecker() {
    eng::Log::Unsubscribe(m_LogListener);
    *m_Alive = false;
}

std::string MonkeyChecker::Where() const {
    std::string loop = "no loop";
    if (const GameManager* gm = Known<GameManager>()) {
        loop = eng::EnumName(gm->m_State);
        if (const auto* s = gm->m_CurrentLevelState.get()) loop += "/" + s->name();
    }
    std::string runner;
    if (const Runner* r = Known<Runner>()) runner = ", runner " + eng::EnumName(r->GetState());
    return LevelName() + ", " + loop + runner + ", screens " + ShownScreens() + (GamePaused() ? ", paused" : "");
}

void MonkeyChecker::Report(const std::string& kind, const std::string& what) {
    // A message logged while a line is written is not a new fault of the game's.
    if (m_InReport) return;
    // Set before Where() is called, so an error logged while the place is being described can't
    // re-enter Report through the log listener.
    m_InReport = true;
    Violation v{kind, static_cast<long long>(eng::Time::frameCount()), eng::Time::unscaledTime(), what, Where()};
    // Counting and storing go on past the print limit. With linesPerKind 10, the tenth violation
    // of a kind is printed and followed by the notice, while the eleventh just adds to m_Counts
    // and m_Violations.
    const int n = ++m_Counts[kind];
    if (n <= m_Limits.linesPerKind) {
        std::fprintf(m_Out, "monkey: violation %s at frame %lld (%.2f s): %s [%s]\n", kind.c_str(), v.frame, v.time, what.c_str(),
                     v.where.c_str());
        if (n == m_Limits.linesPerKind) std::fprintf(m_Out, "monkey: further %s violations are counted, not printed\n", kind.c_str());
        std::fflush(m_Out);
    }
    m_Violations.push_back(std::move(v));
    m_InReport = false;
}

// The result depends on the stored violations, so those that were counted but not printed still
// give 3.
int MonkeyChecker::Finish() {
    if (m_Violations.empty()) {
        std::fprintf(m_Out, "monkey: clean: %lld frames (%.1f s), %d save(s) checked, no violation\n",
                     static_cast<long long>(eng::Time::frameCount()), eng::Time::unscaledTime(), m_SavesChecked);
        std::fflush(m_Out);
        return 0;
    }
    std::string counts;
    for (const auto& [kind, n] : m_Counts) counts += (counts.empty() ? "" : ", ") + kind + " " + std::to_string(n);
    std::fprintf(m_Out, "monkey: %zu violation(s) in %lld frames (%.1f s): %s\n", m_Violations.size(),
                 static_cast<long long>(eng::Time::frameCount()), eng::Time::unscaledTime(), counts.c_str());
    std::fflush(m_Out);
    return 3;
}

void MonkeyChecker::AfterFrame() {
    const double now = eng::Time::unscaledTime();
    // Tried each frame because the player data may not exist yet, or may be replaced by another
    // object later.
    AttachSaveObserver();
    WatchScreens(now);
    WatchTrack(now);
    WatchCrashes();
    WatchTransforms();
    WatchWallet();
}

// Builds the loop string from the manager's state, the level state's name, the runner's scene id
// and its phase: state 1, level state "Play", scene 4 and phase 2 give "1/Play|4:2". The scene id
// makes a freshly loaded level count as a change even when the states are the same. Pausing goes
// into `screens` instead, so a pause and its resume don't look like a new loop state.
std::string MonkeyChecker::ScreenSignature(bool& inRun, bool& paused, std::string& screens) const {
    const GameManager* gm = Known<GameManager>();
    const Runner* runner = Known<Runner>();
    paused = GamePaused();
    // Without a runner the phase falls back to Entry, but inRun is false then anyway because it
    // asks for a runner.
    const GameState phase = runner ? runner->GetState() : GameState::Entry;
    inRun = !paused && gm && gm->m_State == GameManager::State::Playing && runner &&
            (phase == GameState::Runner || phase == GameState::SimulationExit || phase == GameState::BuggyLevel);
    std::string loop = gm ? std::to_string(static_cast<int>(gm->m_State)) : "-";
    if (gm && gm->m_CurrentLevelState.get()) loop += "/" + gm->m_CurrentLevelState.get()->name();
    if (runner) loop += "|" + std::to_string(runner->gameObject()->scene()->id()) + ":" + std::to_string(static_cast<int>(phase));
    screens = ShownScreens() + (paused ? "|paused" : "");
    return loop;
}

void MonkeyChecker::WatchScreens(double now) {
    bool inRun = false, paused = false;
    std::string screens;
    const std::string loop = ScreenSignature(inRun, paused, screens);
    // Progress is a new loop state or phase, or a screen not yet shown in it: going round the
    // same screens (a shop opened and closed, a pause and its resume) leads nowhere.
    bool progress = false;
    if (loop != m_LoopSignature) {
        m_LoopSignature = loop;
        // An emptied set means the insert below succeeds for whatever is shown now, so the rounds
        // are counted afresh in each loop state.
        m_ScreensSeen.clear();
        progress = true;
    }
    if (m_ScreensSeen.insert(screens).second) progress = true;
    if (progress) {
        m_InputSince = -1;
        m_DeadEndTold = false;
    }
    // During a run, standing still is WatchTrack's concern, so the input clock is held at "none
    // yet" here.
    if (inRun) {
        m_InputSince = -1;
        return;
    }
    // The clock runs from the player's first touch after the last progress: a screen that
    // waits for a tap nobody gives is not stuck.
    if (m_InputSince < 0 && (eng::Touch::fingerCount() > 0 || eng::Touch::pointerReleasedThisFrame())) m_InputSince = now;
    // A first touch at 100 s with a limit of 45 gives a report on the first frame after 145 s.
    // Later touches don't restart the clock; progress or a run does.
    if (m_InputSince >= 0 && !m_DeadEndTold && now - m_InputSince > m_Limits.deadEndSeconds) {
        m_DeadEndTold = true;
        char what[200];
        std::snprintf(what, sizeof what, "no new screen or level-loop state for %.0f s of input%s", m_Limits.deadEndSeconds,
                      paused ? " (paused, and not resumed by input)" : "");
        std::string text = what;
        text += "; buttons to press:" + ShownButtons();
        if (m_ScreensSeen.size() > 1) {
            text += "; went round";
            // The set is sorted, so the screens appear in alphabetical order and not in the order
            // they were visited.
            for (const std::string& s : m_ScreensSeen) text += " [" + s + "]";
        }
        Report("dead-end", text);
    }
}

void MonkeyChecker::WatchTrack(double now) {
    bool inRun = false, paused = false;
    std::string screens;
    ScreenSignature(inRun, paused, screens);
    const Runner* runner = Known<Runner>();
    const eng::SplineFollower* follower = runner ? runner->m_SplineController.get() : nullptr;
    // Leaving the run, which includes pausing, drops the baseline. The next frame in the run sets
    // a new one, so paused time never counts as a stall.
    if (!inRun || !follower) {
        m_WasInRun = false;
        return;
    }
    const double distance = follower->percent() * follower->splineLength();
    const int scene = runner->gameObject()->scene()->id();
    // A non-finite best distance is replaced as well: nothing compares greater than NaN or
    // infinity, so progress could never be seen again.
    if (!m_WasInRun || scene != m_RunScene || !std::isfinite(m_BestDistance)) {
        m_WasInRun = true;
        m_RunScene = scene;
        m_BestDistance = distance;
        m_AdvancedAt = now;
        m_StallTold = false;
        return;
    }
    // Measured against the best distance, not the last frame's, so slow movement adds up: at 0.004
    // a frame the third frame is 0.012 ahead and counts. Running backwards, or a NaN distance,
    // counts as no progress.
    if (distance > m_BestDistance + 0.01) {
        m_BestDistance = distance;
        m_AdvancedAt = now;
        m_StallTold = false;
    } else if (!m_StallTold && now - m_AdvancedAt > m_Limits.stallSeconds) {
        m_StallTold = true;
        // Where the figure stands, sideways offset included: a finish it ran past at the side shows here.
        const glm::vec3 at = runner->m_MovementContainer.get() ? runner->m_MovementContainer.get()->transform()->position()
                                                               : runner->transform()->position();
        char what[200];
        std::snprintf(what, sizeof what, "the runner got no further than %.1f m along the track for %.0f s (figure at %.1f %.1f %.1f)",
                      m_BestDistance, m_Limits.stallSeconds, at.x, at.y, at.z);
        Report("stalled-run", what);
    }
}

// Compares the tally's sum over all tags with the number already handled, and feeds the difference
// to the crash loop watch.
void MonkeyChecker::WatchCrashes() {
    int total = 0;
    for (const auto& [tag, n] : TrackTally::Get().crashes) total += n;
    // A new level starts the tally again.
    if (total < m_CrashesSeen) {
        m_CrashesSeen = 0;
        m_CrashLoop.Clear();
    }
    // Game time, so a pause doesn't use up the crash window. Crashes found in the same frame share
    // this one time.
    const double t = eng::Time::time();
    for (; m_CrashesSeen < total; ++m_CrashesSeen) {
        if (!m_CrashLoop.Crash(t)) continue;
        char what[200];
        std::snprintf(what, sizeof what,
                      "crash loop: %d or more crashes within %.0f s, again and again for over %.0f s (%d crashes so far)",
                      m_Limits.crashCount, m_Limits.crashWindow, m_Limits.crashLoopSeconds, total);
        Report("crash-loop", what);
    }
}

void MonkeyChecker::WatchTransforms() {
    // One walk down each tree, with the world matrix carried down: cheaper than asking every
    // object for its world placement, and it catches a finite local placement under an infinite parent.
    struct Item {
        const eng::Transform* t;
        glm::mat4 parent;
    };
    std::vector<Item> stack;
    for (int i = 0; i < eng::SceneManager::sceneCount(); ++i) {
        const eng::Scene* scene = eng::SceneManager::GetSceneAt(i);
        for (const eng::GameObject* root : scene->GetRootGameObjects()) stack.push_back({root->transform(), glm::mat4(1.0f)});
        while (!stack.empty()) {
            // Copied before the pop, since the pushes below may reallocate the stack.
            const Item item = stack.back();
            stack.pop_back();
            const glm::mat4 world = item.parent * item.t->localMatrix();
            // The stored rotation is tested besides the matrix, so a bad quaternion is named even
            // if the matrix made from it comes out finite.
            if (!Finite(world) || !std::isfinite(item.t->m_LocalRotation.w) || !std::isfinite(item.t->m_LocalRotation.x) ||
                !std::isfinite(item.t->m_LocalRotation.y) || !std::isfinite(item.t->m_LocalRotation.z)) {
                const std::string& name = item.t->gameObject()->name();
                // Looking up a new name inserts false. Objects with the same name share one
                // report, in whichever scene they are.
                if (!m_NonFiniteTold[name]) {
                    m_NonFiniteTold[name] = true;
                    // Column 3 of the world matrix holds the translation.
                    const glm::vec3 p = world[3];
                    char what[256];
                    std::snprintf(what, sizeof what, "object \"%s\" in scene %s has a non-finite placement (world position %g %g %g)",
                                  name.c_str(), scene->name().c_str(), p.x, p.y, p.z);
                    Report("non-finite", what);
                }
                continue; // its children inherit it; one line is enough
            }
            for (const eng::Transform* c : item.t->children()) stack.push_back({c, world});
        }
    }
}

void MonkeyChecker::WatchWallet() {
    const GameManager* gm = Known<GameManager>();
    if (!gm || !gm->m_PlayerData.get()) return;
    const std::string fault = MonkeyWallet::Fault();
    if (fault.empty()) {
        // A sound wallet arms the report again. Until then a fault that stays, or turns into
        // another, is one violation.
        m_WalletTold = false;
    } else if (!m_WalletTold) {
        m_WalletTold = true;
        Report("wallet", fault);
    }
}

void MonkeyChecker::AttachSaveObserver() {
    const GameManager* gm = Known<GameManager>();
    auto* pd = gm ? gm->m_PlayerData.get() : nullptr;
    // The pointer serves just to tell whether this is the object already hooked; m_Observed is
    // never dereferenced.
    if (!pd || pd == m_Observed) return;
    m_Observed = pd;
    pd->m_Saved = [this, alive = std::weak_ptr<bool>(m_Alive)](const std::string& path) {
        if (auto a = alive.lock(); a && *a) SaveWritten(path);
    };
}

void MonkeyChecker::SaveWritten(const std::string& path) {
    ++m_SavesChecked;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text yields a discarded value, which is tested below,
    // instead of a throw inside the game's save call.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    const nlohmann::json::json_pointer at("/m_Currencies/m_Coin/m_Value");
    // The order matters: the balance is looked up only after the document has parsed and contains
    // the path. A file that can't be opened fails at the first test.
    if (!in || doc.is_discarded() || !doc.contains(at) || !doc[at].is_number_integer()) {
        Report("save", "the save just written (" + path + ") cannot be read back or has no coin balance at " + at.to_string());
        return;
    }
    const int64_t saved = doc[at].get<int64_t>();
    // Read within the save callback, so the file is compared with the wallet as it stands at that
    // moment, before later coins can change it.
    const int64_t wallet = MonkeyWallet::Balance();
    if (saved != wallet)
        Report("save",
               "the save just written (" + path + ") holds " + std::to_string(saved) + " coins, the wallet " + std::to_string(wallet));
}

} // namespace Vantorix::Debug
