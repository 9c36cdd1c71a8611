/*
 * Turns a queue of raw input events into fingers, held keys and window state once per poll, then
 * tells the registered handlers. Live sources and script steps end in the same queue, so both go
 * through the same deferral, filtering and recording in PollInput. Touch and Keyboard keep no
 * input state of their own: they read the State of the current runtime's module and report no
 * input when there is none. Finger positions become rays and world points through a CameraView,
 * which comes from a provider, then from a lookup, and failing both is a default one.
 */
#include "platform/input/InputModule.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/ProcessState.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace eng {

// Everything the module remembers between polls. It is defined here so that Touch, Keyboard and
// the helpers below can reach it while the header only declares it.
struct InputModule::State {
    std::deque<InputEvent> queue;
    std::vector<std::unique_ptr<Finger>> fingers; // on screen or lifted this frame
    // held lasts from key down to key up; pressed and released are emptied at the start of each
    // poll.
    std::set<std::string> held, pressed, released;
    std::vector<std::string> pendingRelease; // "press" steps let go on the next poll
    InputScript script;
    // Index of the first step not yet queued. It only moves forward until SetScript puts it back
    // to 0.
    size_t scriptNext = 0;
    double scriptStart = 0;
    bool hasScript = false;
    bool scriptByFrame = false;
    long long scriptFrame = -1; // polls since the script was set, less one
    bool recording = false;
    InputScript recorded;
    long long recordFrame = -1;
    double recordStart = 0;
    glm::vec2 pointer{0.0f};
    bool pointerPressed = false, pointerReleased = false;
    // Handlers are kept with their ids in the order they were added, which is also the order
    // Notify calls them in.
    struct Lists {
        std::vector<std::pair<int, Touch::FingerHandler>> down, up;
        std::vector<std::pair<int, Touch::GestureHandler>> gesture;
        // Ids that Notify still calls while held is true.
        std::set<int> keptWhileHeld;
        bool held = false;
    } handlers;
};

namespace {

// Registrations belong to the runtime's input, so nothing outlives the runtime it was made in.
int g_NextHandlerId = 1;
std::function<bool(CameraView&)>& CameraProvider() {
    static auto* f = new std::function<bool(CameraView&)>; // never destroyed, see ObjectTable
    return *f;
}
// Asked when the provider is unset or returns false.
bool (*g_MainCameraLookup)(CameraView&) = nullptr;
// Goes through Get, so adding the first handler also makes the module. Callers that only remove or
// adjust a handler check Find first and leave a runtime without the module as it is.
InputModule::State::Lists& H() {
    static auto* none = new InputModule::State::Lists; // without a runtime nothing is ever notified
    InputModule* m = InputModule::Get();
    // Emptied on each call without a runtime, so a handler added then is forgotten by the next one
    // instead of piling up.
    if (!m) {
        *none = {};
        return *none;
    }
    return m->state().handlers;
}

// Runs the handlers registered when the notification started; removals during it take effect
// at once, additions from the next notification.
template <class List, class... Args>
void Notify(const InputModule::State::Lists& lists, List& list, Args&... args) {
    // Ids are gathered first because a handler may add to the list, and growing the vector would
    // break a loop that is still walking it.
    std::vector<int> ids;
    // The held filter is applied here once, so a handler that calls Touch::SetHeld changes the
    // next notification and not the rest of this one.
    for (auto& [id, fn] : list)
        if (!lists.held || lists.keptWhileHeld.count(id)) ids.push_back(id);
    for (int id : ids) {
        // Looked up again for each id: with handlers 4, 5 and 6, if 4 removes 5, then 5 is not
        // found here and 6 still runs.
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.first == id; });
        if (it == list.end()) continue;
        auto fn = it->second; // the handler may remove itself
        fn(args...);
    }
}

// True when the event would alter Application's state. Only recording asks this; ApplyWindowEvent
// is run for repeated events too.
bool WindowEventChanges(InputEvent::Window w) {
    using W = InputEvent::Window;
    switch (w) {
    case W::FocusLost: return Application::hasFocus();
    case W::FocusGained: return !Application::hasFocus();
    case W::Minimized: return !Application::isMinimized();
    case W::Restored: return Application::isMinimized();
    }
    return false;
}

void ApplyWindowEvent(InputEvent::Window w) {
    using W = InputEvent::Window;
    switch (w) {
    case W::FocusLost: Application::SetFocus(false); break;
    case W::FocusGained: Application::SetFocus(true); break;
    case W::Minimized: Application::SetMinimized(true); break;
    case W::Restored: Application::SetMinimized(false); break;
    }
}

// Keeps an event as a script step. Events that change nothing (a second down, a move or lift of
// a finger not down, a key let go that was not held) are left out: the reader would refuse
// them, and playing them does nothing anyway.
void Record(InputModule::State& s, const InputEvent& e, bool fingerIsDown) {
    using K = InputEvent::Kind;
    using T = InputScript::Step::Type;
    InputScript::Step st;
    // The poll in which the event takes effect, not the one in which it was pushed; a deferred
    // lift therefore carries the later frame.
    st.frame = s.recordFrame;
    st.time = Time::unscaledTime() - s.recordStart;
    st.finger = e.finger;
    switch (e.kind) {
    case K::FingerDown:
        if (fingerIsDown) return;
        st.type = T::Down;
        break;
    case K::FingerMove:
        if (!fingerIsDown) return;
        st.type = T::Move;
        break;
    case K::FingerUp:
        if (!fingerIsDown) return;
        st.type = T::Up;
        break;
    case K::KeyDown:
        // Must run before the key is added to held, or every first press would look like a repeat.
        if (s.held.count(e.key) || !Keyboard::IsKnownKey(e.key)) return;
        st.type = T::KeyDown;
        break;
    case K::KeyUp:
        if (!s.held.count(e.key) || !Keyboard::IsKnownKey(e.key)) return;
        st.type = T::KeyUp;
        break;
    case K::Window:
        if (!WindowEventChanges(e.window)) return;
        st.type = T::Focus;
        st.finger = 0;
        st.key = FocusStateName(e.window);
        // Stored here rather than below, where e.key would replace the state name just written.
        s.recorded.steps.push_back(std::move(st));
        return;
    }
    st.key = e.key;
    const bool finger = e.kind == K::FingerDown || e.kind == K::FingerMove || e.kind == K::FingerUp;
    // A lift queued without a position carries NaN. It is kept as a step with no position, and on
    // replay again lifts the finger where it is.
    st.hasPosition = finger && std::isfinite(e.position.x) && std::isfinite(e.position.y);
    if (st.hasPosition) st.position = e.position;
    s.recorded.steps.push_back(std::move(st));
}

// Uses Find, so merely asking about input never creates the module.
InputModule::State* CurrentState() {
    InputModule* m = InputModule::Find();
    return m ? &m->state() : nullptr;
}

} // namespace

InputModule::InputModule() : m_State(std::make_unique<State>()) {}
// Defined where State is complete, since unique_ptr needs the full type to delete it.
InputModule::~InputModule() = default;

InputModule* InputModule::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetModule<InputModule>() : nullptr;
}
// Makes the module when the runtime has none yet; the runtime takes ownership of it.
InputModule* InputModule::Get() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    if (auto* m = rt->GetModule<InputModule>()) return m;
    return static_cast<InputModule*>(rt->AddModule(std::make_unique<InputModule>()));
}

void InputModule::Push(InputEvent e) {
    // PollInput writes script steps straight into the queue, so this stops outside events only. It
    // applies as long as the script is set, even after its last step.
    if (m_State->hasScript && m_State->scriptByFrame) return;
    m_State->queue.push_back(std::move(e));
}

// Restarts the script clock and frame count. Events already queued, fingers on screen and held
// keys are left as they are, so a script set in the middle of a touch starts with that finger
// down.
void InputModule::SetScript(InputScript script, bool byFrame) {
    m_State->script = std::move(script);
    m_State->scriptNext = 0;
    m_State->scriptStart = Time::unscaledTime();
    m_State->hasScript = true;
    m_State->scriptByFrame = byFrame;
    m_State->scriptFrame = -1;
}

// The frame starts at -1 because PollInput raises it before recording anything, which makes the
// next poll frame 0.
void InputModule::StartRecording() {
    State& s = *m_State;
    s.recording = true;
    s.recorded = {};
    s.recordFrame = -1;
    s.recordStart = Time::unscaledTime();
}
bool InputModule::recording() const { return m_State->recording; }
const InputScript& InputModule::recorded() const { return m_State->recorded; }

// True once the last step is queued, and also when no script was set. The release of a key press,
// or a lift deferred by a quick tap, may still be waiting for the next poll.
bool InputModule::scriptFinished() const { return !m_State->hasScript || m_State->scriptNext >= m_State->script.steps.size(); }

// The order matters: flags that last one frame are cleared, key releases and due script steps are
// queued, the queue is applied, and handlers run last, when fingers, keys and pointer are settled
// for the frame.
void InputModule::PollInput() {
    State& s = *m_State;
    // Fingers lifted last frame are gone; the others remember where they were.
    std::erase_if(s.fingers, [](const std::unique_ptr<Finger>& f) { return !f->set; });
    for (auto& f : s.fingers) {
        // Taken once per poll, so several moves add up: a finger at x 100 moved to 110 and then
        // 130 ends with last 100 and current 130.
        f->lastScreenPosition = f->screenPosition;
        f->down = false;
    }
    s.pressed.clear();
    s.released.clear();
    s.pointerPressed = s.pointerReleased = false;
    // Queued before this poll's script steps. A script that presses the same key in two successive
    // frames thus gets the release first and the second press counts as new.
    for (auto& k : s.pendingRelease) s.queue.push_back({InputEvent::Kind::KeyUp, 0, {}, k});
    s.pendingRelease.clear();

    if (s.recording) {
        ++s.recordFrame;
        // One entry per poll, with or without events, so that a step's frame number counts into
        // these entries.
        s.recorded.AddFrame(Time::unscaledDeltaTime(), Application::screenWidth(), Application::screenHeight());
    }
    if (s.hasScript) {
        ++s.scriptFrame;
        const double now = Time::unscaledTime() - s.scriptStart;
        const glm::vec2 screen(static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight()));
        // A step is due by frame only in frame playback and only if it carries one; otherwise by
        // time. The small margin keeps rounding in the clock from delaying a step by a whole
        // frame.
        auto due = [&](const InputScript::Step& st) {
            if (s.scriptByFrame && st.frame >= 0) return st.frame <= s.scriptFrame;
            return st.time <= now + 1e-9;
        };
        // Steps are taken strictly in order, so one that is not due holds back those after it.
        // After a long frame all the steps that were missed are queued together.
        while (s.scriptNext < s.script.steps.size() && due(s.script.steps[s.scriptNext])) {
            const InputScript::Step& st = s.script.steps[s.scriptNext++];
            // Uses the screen size of this poll: 0.5, 0.25 on a 1080 by 1920 screen becomes 540,
            // 480.
            glm::vec2 p = st.normalized ? st.position * screen : st.position;
            using T = InputScript::Step::Type;
            switch (st.type) {
            case T::Down: s.queue.push_back({InputEvent::Kind::FingerDown, st.finger, p, {}}); break;
            case T::Move: s.queue.push_back({InputEvent::Kind::FingerMove, st.finger, p, {}}); break;
            case T::Up: {
                if (!st.hasPosition) {
                    // Lift where the finger is (or will be, after earlier queued moves).
                    p = glm::vec2(NAN);
                }
                s.queue.push_back({InputEvent::Kind::FingerUp, st.finger, p, {}});
                break;
            }
            case T::KeyDown: s.queue.push_back({InputEvent::Kind::KeyDown, 0, {}, st.key}); break;
            case T::KeyUp: s.queue.push_back({InputEvent::Kind::KeyUp, 0, {}, st.key}); break;
            case T::KeyPress:
                s.queue.push_back({InputEvent::Kind::KeyDown, 0, {}, st.key});
                // The key stays held for this whole frame and is let go at the start of the next
                // poll.
                s.pendingRelease.push_back(st.key);
                break;
            case T::Focus:
                if (auto w = FocusStateOf(st.key)) s.queue.push_back({InputEvent::Kind::Window, 0, {}, {}, *w});
                break;
            }
        }
    }

    // Skips fingers already lifted in this poll, which stay in the list for the handlers.
    auto find = [&](int index) -> Finger* {
        for (auto& f : s.fingers)
            if (f->index == index && f->set) return f.get();
        return nullptr;
    };
    // These pointers survive growth of s.fingers because each Finger has its own allocation, and
    // nothing is erased before the next poll.
    std::vector<Finger*> wentDown, wentUp;
    // A finger lifted in the poll that put it down (a quick tap between two frames) stays down
    // for this frame: its lift and whatever that finger does after wait for the next poll, so
    // code that looks for a held finger sees the tap.
    std::deque<InputEvent> later;
    // Once one event of a finger waits, all its later ones wait too, which keeps their order.
    // Other fingers carry on.
    std::set<int> deferred;
    while (!s.queue.empty()) {
        // Taken off the queue before it is applied, as a focus listener may push more events;
        // those are handled by this same loop.
        InputEvent e = std::move(s.queue.front());
        s.queue.pop_front();
        const bool fingerEvent =
            e.kind == InputEvent::Kind::FingerDown || e.kind == InputEvent::Kind::FingerMove || e.kind == InputEvent::Kind::FingerUp;
        // Likewise a finger put down again in the poll that lifted it waits, so that the lift is
        // told before the new press and the two never pair up.
        const auto liftedNow = [&](int index) {
            return std::any_of(wentUp.begin(), wentUp.end(), [&](Finger* f) { return f->index == index; });
        };
        // Down, up and move of finger 3 in one poll: the down is applied, the up waits because
        // finger 3 is in wentDown, and the move waits because finger 3 is now in deferred.
        if (fingerEvent && (deferred.count(e.finger) ||
                            (e.kind == InputEvent::Kind::FingerUp && find(e.finger) &&
                             std::find(wentDown.begin(), wentDown.end(), find(e.finger)) != wentDown.end()) ||
                            (e.kind == InputEvent::Kind::FingerDown && liftedNow(e.finger)))) {
            deferred.insert(e.finger);
            later.push_back(std::move(e));
            continue;
        }
        // A finger put or moved nowhere would turn every ray and delta taken from it into NaN.
        if ((e.kind == InputEvent::Kind::FingerDown || e.kind == InputEvent::Kind::FingerMove) &&
            !(std::isfinite(e.position.x) && std::isfinite(e.position.y)))
            continue;
        // Comes after the deferral and before the switch: Record compares the event with the state
        // it is about to change.
        if (s.recording) Record(s, e, find(e.finger) != nullptr);
        switch (e.kind) {
        case InputEvent::Kind::FingerDown: {
            if (find(e.finger)) break; // already down: a duplicate from the source
            auto f = std::make_unique<Finger>();
            f->index = e.finger;
            // All three start equal, so a new finger shows no movement in its first frame.
            f->screenPosition = f->lastScreenPosition = f->startScreenPosition = e.position;
            f->down = true;
            f->downTime = Time::unscaledTime();
            wentDown.push_back(f.get());
            s.fingers.push_back(std::move(f));
            break;
        }
        case InputEvent::Kind::FingerMove:
            if (Finger* f = find(e.finger)) f->screenPosition = e.position;
            break;
        case InputEvent::Kind::FingerUp:
            if (Finger* f = find(e.finger)) {
                // A lift without a usable position leaves the finger at its last one.
                if (std::isfinite(e.position.x) && std::isfinite(e.position.y)) f->screenPosition = e.position;
                // The object stays in the list until the next poll so that the up handlers can
                // still read it.
                f->set = false;
                f->up = true;
                wentUp.push_back(f);
            }
            break;
        case InputEvent::Kind::KeyDown:
            // Key repeats find the key already in held and do not count as a new press. A key
            // pressed and let go in one poll is in both pressed and released, though no longer in
            // held.
            if (s.held.insert(e.key).second) s.pressed.insert(e.key);
            break;
        case InputEvent::Kind::KeyUp:
            if (s.held.erase(e.key)) s.released.insert(e.key);
            break;
        case InputEvent::Kind::Window:
            // Focus listeners run here, among the other events in the order they came.
            ApplyWindowEvent(e.window);
            break;
        }
    }

    // The queue is empty here, so the deferred events come first in the next poll, ahead of
    // anything pushed meanwhile.
    for (auto& e : later) s.queue.push_back(std::move(e));

    // The primary pointer follows the lowest-numbered finger on screen.
    Finger* primary = nullptr;
    // Includes fingers lifted in this poll, so the pointer ends at the place of the lift. With no
    // finger at all it keeps its last value.
    for (auto& f : s.fingers)
        if (!primary || f->index < primary->index) primary = f.get();
    if (primary) s.pointer = primary->screenPosition;
    s.pointerPressed = !wentDown.empty();
    // Lifting one of two fingers is not a release; the last one must leave. A press, in contrast,
    // is reported for each new finger.
    s.pointerReleased = !wentUp.empty() && Touch::fingerCount() == 0;

    // Handlers may push, destroy or register anything; the fingers live until the next poll.
    for (Finger* f : wentDown) Notify(s.handlers, s.handlers.down, *f);
    std::vector<Finger*> onScreen = Touch::GetFingers();
    if (!onScreen.empty()) Notify(s.handlers, s.handlers.gesture, onScreen);
    for (Finger* f : wentUp) Notify(s.handlers, s.handlers.up, *f);
}

// --- Touch -----------------------------------------------------------------------------------

int Touch::AddFingerDown(FingerHandler h) {
    // One counter serves all three lists, so an id is unique among them and Remove needs no kind.
    H().down.emplace_back(g_NextHandlerId, std::move(h));
    return g_NextHandlerId++;
}
int Touch::AddFingerUp(FingerHandler h) {
    H().up.emplace_back(g_NextHandlerId, std::move(h));
    return g_NextHandlerId++;
}
int Touch::AddGesture(GestureHandler h) {
    H().gesture.emplace_back(g_NextHandlerId, std::move(h));
    return g_NextHandlerId++;
}
void Touch::Remove(int id) {
    if (!InputModule::Find()) return;
    // Removing an id that is not registered does nothing.
    H().keptWhileHeld.erase(id);
    std::erase_if(H().down, [&](auto& p) { return p.first == id; });
    std::erase_if(H().up, [&](auto& p) { return p.first == id; });
    std::erase_if(H().gesture, [&](auto& p) { return p.first == id; });
}

void Touch::KeepWhileHeld(int id) {
    if (InputModule::Find()) H().keptWhileHeld.insert(id);
}
// Only silences notifications. Fingers, keys and the pointer keep updating, and code that reads
// them directly still sees input.
void Touch::SetHeld(bool held) {
    if (InputModule::Find()) H().held = held;
}
bool Touch::held() { return InputModule::Find() && H().held; }

// Leaves out fingers lifted this frame. The pointers must not be kept past a finger's lift: the
// poll after it destroys the object.
std::vector<Finger*> Touch::GetFingers() {
    std::vector<Finger*> out;
    if (auto* s = CurrentState())
        for (auto& f : s->fingers)
            if (f->set) out.push_back(f.get());
    return out;
}
int Touch::fingerCount() { return static_cast<int>(GetFingers().size()); }
Finger* Touch::FindFinger(int index) {
    for (Finger* f : GetFingers())
        if (f->index == index) return f;
    return nullptr;
}
glm::vec2 Touch::pointerPosition() {
    auto* s = CurrentState();
    return s ? s->pointer : glm::vec2(0.0f);
}
bool Touch::pointerHeld() { return fingerCount() > 0; }
bool Touch::pointerPressedThisFrame() {
    auto* s = CurrentState();
    return s && s->pointerPressed;
}
bool Touch::pointerReleasedThisFrame() {
    auto* s = CurrentState();
    return s && s->pointerReleased;
}

void Touch::SetCameraProvider(std::function<bool(CameraView&)> provider) { CameraProvider() = std::move(provider); }
// Asks anew on each call; a source that returns false hands over to the next.
CameraView Touch::MainCameraView() {
    CameraView v;
    if (CameraProvider() && CameraProvider()(v)) return v;
    if (g_MainCameraLookup && g_MainCameraLookup(v)) return v;
    return CameraView{};
}

void Touch::SetMainCameraLookup(bool (*lookup)(CameraView&)) { g_MainCameraLookup = lookup; }

// --- Finger ----------------------------------------------------------------------------------

float Finger::age() const { return static_cast<float>(Time::unscaledTime() - downTime); }
Ray Finger::GetRay() const { return GetRay(Touch::MainCameraView()); }
Ray Finger::GetRay(const CameraView& view) const { return ScreenPointToRay(view, screenPosition); }
glm::vec3 Finger::GetWorldPosition(float distance) const { return GetWorldPosition(distance, Touch::MainCameraView()); }
glm::vec3 Finger::GetWorldPosition(float distance, const CameraView& view) const {
    const Ray r = GetRay(view);
    // An orthographic ray starts on the near plane, so that part is taken off: with nearClip 0.3
    // and distance 10 the point lies 9.7 along the ray, at depth 10 from the camera.
    if (view.orthographic) return r.origin + r.direction * (distance - view.nearClip);
    // Here distance is measured along the ray from the camera, so off the centre of the screen the
    // depth is less than distance.
    return view.position + r.direction * distance;
}

namespace {
// At least 1 by 1, so that the divisions by size and the aspect ratio hold when the screen reports
// 0.
glm::vec2 ScreenSize() { return {std::max(1, Application::screenWidth()), std::max(1, Application::screenHeight())}; }
} // namespace

Ray ScreenPointToRay(const CameraView& view, const glm::vec2& p) {
    const glm::vec2 size = ScreenSize();
    const float aspect = size.x / size.y;
    // On a 1920 wide screen x 1440 gives 0.5, and the middle, 960, gives 0.
    const glm::vec2 ndc = (p / size) * 2.0f - 1.0f; // -1..1, y up
    const glm::vec3 right = view.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = view.rotation * glm::vec3(0, 1, 0);
    const glm::vec3 fwd = view.rotation * glm::vec3(0, 0, 1);
    Ray r;
    if (view.orthographic) {
        // Half the height of the view: with 5, the top edge lies 5 units above the centre.
        const float h = view.orthographicSize;
        r.origin = view.position + right * (ndc.x * h * aspect) + up * (ndc.y * h) + fwd * view.nearClip;
        r.direction = fwd;
        return r;
    }
    // Half the height of the view at depth 1; 90 degrees gives 1. The clamp keeps the tangent away
    // from zero and from its jump at 180 degrees.
    const float t = std::tan(glm::radians(std::clamp(view.fieldOfView, 1e-3f, 179.0f)) * 0.5f);
    const glm::vec3 d = fwd + right * (ndc.x * t * aspect) + up * (ndc.y * t);
    r.direction = glm::normalize(d);
    // Dividing by the cosine to the forward axis puts the origin on the near plane for slanted
    // rays too, not on a sphere around the camera.
    r.origin = view.position + r.direction * (view.nearClip / glm::dot(r.direction, fwd));
    return r;
}

// The inverse of ScreenPointToRay. The z of the result is the depth along the camera's forward
// axis, negative for a point behind it.
glm::vec3 WorldToScreenPoint(const CameraView& view, const glm::vec3& w) {
    const glm::vec2 size = ScreenSize();
    const float aspect = size.x / size.y;
    const glm::vec3 local = glm::inverse(view.rotation) * (w - view.position);
    glm::vec2 ndc;
    if (view.orthographic) {
        ndc = {local.x / (view.orthographicSize * aspect), local.y / view.orthographicSize};
    } else {
        const float t = std::tan(glm::radians(std::clamp(view.fieldOfView, 1e-3f, 179.0f)) * 0.5f);
        // Keeps a point level with the camera from dividing by zero. Points behind keep their
        // negative z, so their x and y come out mirrored; check the returned depth before using
        // them.
        const float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
        ndc = {local.x / (z * t * aspect), local.y / (z * t)};
    }
    const glm::vec2 px = (ndc + 1.0f) * 0.5f * size;
    return {px, local.z};
}

// --- Keyboard --------------------------------------------------------------------------------

bool Keyboard::GetKey(const std::string& name) {
    auto* s = CurrentState();
    return s && s->held.count(name);
}
bool Keyboard::GetKeyDown(const std::string& name) {
    auto* s = CurrentState();
    return s && s->pressed.count(name);
}
bool Keyboard::GetKeyUp(const std::string& name) {
    auto* s = CurrentState();
    return s && s->released.count(name);
}

// The script reader and the recorder share this list, so a recorded key is one the reader accepts.
// Live events with other names still reach held.
bool Keyboard::IsKnownKey(const std::string& name) {
    static const std::set<std::string> known = [] {
        std::set<std::string> k{"Space",     "Return",    "Escape",      "Tab",          "Backspace",    "Delete",     "Insert",
                                "Home",      "End",       "PageUp",      "PageDown",     "LeftArrow",    "RightArrow", "UpArrow",
                                "DownArrow", "LeftShift", "RightShift",  "LeftControl",  "RightControl", "LeftAlt",    "RightAlt",
                                "Minus",     "Equals",    "Plus",        "Comma",        "Period",       "Slash",      "Backslash",
                                "Semicolon", "Quote",     "LeftBracket", "RightBracket", "BackQuote"};
        // These loops add names such as A, Alpha7, Keypad0 and F12.
        for (char c = 'A'; c <= 'Z'; ++c) k.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) k.insert(std::string("Alpha") + c);
        for (char c = '0'; c <= '9'; ++c) k.insert(std::string("Keypad") + c);
        for (int i = 1; i <= 12; ++i) k.insert("F" + std::to_string(i));
        return k;
    }();
    return known.count(name) > 0;
}

namespace {
// Drops the provider only; the lookup given to SetMainCameraLookup is kept.
[[maybe_unused]] const bool kReset = ProcessState::Register("touch camera", [] { CameraProvider() = nullptr; });
} // namespace

bool InputModule::LoadScript(const std::string& path, std::string* error) {
    InputScript script;
    // Read before the module is fetched, so a bad file neither creates a module nor disturbs a
    // script already playing.
    if (!InputScript::LoadFile(path, script, error)) return false;
    InputModule* m = Get();
    if (!m) {
        if (error) *error = path + ": no runtime to play the input script in";
        return false;
    }
    // Plays by time, even when the steps carry frames.
    m->SetScript(std::move(script));
    return true;
}

} // namespace eng
