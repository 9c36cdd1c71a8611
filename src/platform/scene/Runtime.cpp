#include "platform/scene/Runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/assets/Asset.h"
#include "platform/assets/Resources.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Random.h"
#include "platform/scene/ComponentIndex.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneState.h"
#include "platform/time/Time.h"

namespace eng {

// A service made on first use inside a callback (a pool, a collider, the input) waits in the
// joining list while the walk goes on; it takes part from the next moment on.
template <class F>
void Runtime::EachModule(F&& f) {
    ++m_ModuleWalks;
    for (auto& m : m_Modules) f(*m);
    if (--m_ModuleWalks == 0 && !m_Joining.empty()) JoinModules();
}

void Runtime::JoinModules() {
    while (!m_Joining.empty()) {
        std::unique_ptr<RuntimeModule> m = std::move(m_Joining.front());
        m_Joining.erase(m_Joining.begin());
        const auto place = [](const RuntimeModule& x) { return std::pair(static_cast<int>(x.phase()), x.rankInPhase()); };
        const auto at = std::upper_bound(m_Modules.begin(), m_Modules.end(), place(*m),
                                         [&](const auto& key, const std::unique_ptr<RuntimeModule>& x) { return key < place(*x); });
        m_Modules.insert(at, std::move(m));
    }
}

Runtime::Runtime(RuntimeOptions options) : m_Options(std::move(options)), m_Scenes(std::make_unique<SceneState>()) {
    if (s_Current) throw std::logic_error("a runtime is already running");
    s_Current = this;
    Scheduler::SetCurrent(&m_Scheduler);
    ProcessState::ResetAll();
    Time::Reset();
    Time::fixedDeltaTime(m_Options.fixedDeltaTime);
    Random::Seed(m_Options.seed);
    Resources::SetRoot(m_Options.assetsDir + "/Resources");
}

Runtime::~Runtime() {
    m_Scheduler.Clear();
    SceneManager::DestroyAll();
    ProcessDestroys();
    m_FreeHolds = 0;
    m_HeldFrees.clear();
    m_Scheduler.Clear();
    // Last in the frame first. Freed one at a time, since a shutdown or a destructor may still
    // make a module on first use: that one joins no list and is freed without a shutdown.
    ++m_ModuleWalks;
    for (size_t i = m_Modules.size(); i-- > 0;) m_Modules[i]->Shutdown();
    while (!m_Modules.empty() || !m_Joining.empty()) {
        auto& list = m_Joining.empty() ? m_Modules : m_Joining;
        std::unique_ptr<RuntimeModule> m = std::move(list.back());
        list.pop_back();
    }
    Resources::UnloadAll();
    Scheduler::SetCurrent(nullptr);
    s_Current = nullptr;
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (Runtime* rt = Runtime::Current()) rt->QueueDestroy(object, delaySeconds);
}

Runtime& Runtime::Get() {
    if (!s_Current) throw std::logic_error("no runtime is running");
    return *s_Current;
}

RuntimeModule* Runtime::AddModule(std::unique_ptr<RuntimeModule> module) {
    if (!module) return nullptr;
    RuntimeModule* m = module.get();
    m_Joining.push_back(std::move(module));
    if (m_ModuleWalks == 0) JoinModules();
    return m;
}

std::vector<std::string> Runtime::moduleOrder() const {
    std::vector<std::string> names;
    for (auto& m : m_Modules) names.emplace_back(m->moduleName());
    return names;
}

// Gone for every handle and reference at once; only the memory waits.
void Runtime::Unlist(Object& o) {
    o.m_FreeHeld = true;
    if (auto* c = dynamic_cast<Component*>(&o)) ComponentIndex::Remove(c);
    ObjectTable::Unregister(o.handle());
}

void Runtime::ReleaseFrees() {
    if (m_FreeHolds == 0 || --m_FreeHolds > 0) return;
    // Freed in the order they were destroyed; a destructor that destroys more adds to the list.
    while (!m_HeldFrees.empty()) {
        std::vector<std::unique_ptr<Object>> batch;
        batch.swap(m_HeldFrees);
        batch.clear();
    }
}

void Runtime::HookListAdd(Component* c) {
    if (c->m_ListIndex >= 0) return;
    c->m_ListIndex = static_cast<int>(m_HookList.size());
    m_HookList.push_back(c);
}

void Runtime::HookListRemove(Component* c) {
    if (c->m_ListIndex < 0) return;
    m_HookList[static_cast<size_t>(c->m_ListIndex)] = nullptr;
    c->m_ListIndex = -1;
    ++m_HookHoles;
}

void Runtime::CompactHookList() {
    if (m_HookHoles == 0 || m_HookHoles * 4 < m_HookList.size()) return;
    size_t w = 0;
    for (Component* c : m_HookList) {
        if (!c) continue;
        c->m_ListIndex = static_cast<int>(w);
        m_HookList[w++] = c;
    }
    m_HookList.resize(w);
    m_HookHoles = 0;
}

void Runtime::RunPhysicsSteps() {
    auto& t = Time::state();
    if (t.timeScale <= 0) return;
    t.physicsAccumulator += t.deltaTime;
    // Never fall further behind than the maximum delta time allows.
    const double ratio = std::min(1e6, static_cast<double>(t.maximumDeltaTime) / t.fixedDeltaTime + 0.5);
    const int maxSteps = std::max(1, static_cast<int>(ratio));
    int steps = 0;
    while (t.physicsAccumulator + 1e-9 >= t.fixedDeltaTime && steps < maxSteps) {
        t.physicsAccumulator -= t.fixedDeltaTime;
        ++steps;
        t.fixedTime += t.fixedDeltaTime;
        t.inPhysicsStep = true;
        const size_t n = m_HookList.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = m_HookList[i];
            if (c && c->m_Started) c->OnPhysicsStep();
        }
        EachModule([&](RuntimeModule& m) { m.PhysicsStep(t.fixedDeltaTime); });
        m_Scheduler.ResumePhysicsStep();
        t.inPhysicsStep = false;
    }
    if (steps == maxSteps && t.physicsAccumulator > t.fixedDeltaTime) t.physicsAccumulator = 0;
}

void Runtime::Frame(float unscaledDelta) {
    auto& t = Time::state();
    if (std::isnan(unscaledDelta)) {
        // Told once: a host with a broken clock would say it every frame.
        if (!m_WarnedBadDelta) Log::Warning("Runtime::Frame: the frame time is not a number; running a frame of 0 seconds");
        m_WarnedBadDelta = true;
        unscaledDelta = 0;
    }
    unscaledDelta = std::clamp(unscaledDelta, 0.0f, t.maximumDeltaTime);
    ++t.frameCount;
    m_InFrame = true;
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += unscaledDelta;
    t.deltaTime = unscaledDelta * t.timeScale;
    t.time += t.deltaTime;

    EachModule([](RuntimeModule& m) { m.PollInput(); });
    RunPhysicsSteps();

    // Components enabled during these hooks start on the next frame.
    const size_t n = m_HookList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_HookList[i];
        if (c && !c->m_Started) {
            c->m_Started = true;
            c->OnFirstFrame();
        }
    }
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_HookList[i];
        if (c && c->m_Started) c->OnFrame();
    }
    m_Scheduler.ResumeFrameWaits();
    const size_t n2 = m_HookList.size();
    for (size_t i = 0; i < n2; ++i) {
        Component* c = m_HookList[i];
        if (c && c->m_Started) c->OnAfterFrame();
    }
    EachModule([](RuntimeModule& m) { m.AfterFrame(); });
    EachModule([](RuntimeModule& m) { m.Render(); });
    m_Scheduler.ResumeEndOfFrame();
    EachModule([](RuntimeModule& m) { m.EndOfFrame(); });
    ProcessDestroys();
    SceneManager::Advance();
    m_InFrame = false;
    SceneManager::FinishUnloads();
    ProcessDestroys();
    CompactHookList();
    if (onFrameEnd) onFrameEnd(t.frameCount);
}

void Runtime::QueueDestroy(Object* object, float delay) {
    if (!object) return;
    if (!std::isfinite(delay)) {
        if (delay > 0) {
            Log::Warning("Destroy: an endless delay for '" + object->name() + "'; it is not destroyed");
            return;
        }
        Log::Warning("Destroy: the delay for '" + object->name() + "' is not a finite number; destroying it at the end of the frame");
        delay = 0;
    }
    if (delay > 0) {
        m_DelayedDestroys.push_back({object->handle(), Time::time() + delay});
        return;
    }
    if (object->m_DestroyPending) return;
    object->m_DestroyPending = true;
    m_DestroyQueue.push_back(object->handle());
}

void Runtime::ProcessDestroys() {
    const double now = Time::time();
    for (size_t i = 0; i < m_DelayedDestroys.size();) {
        if (m_DelayedDestroys[i].at <= now) {
            if (Object* o = ObjectTable::Lookup(m_DelayedDestroys[i].handle)) QueueDestroy(o, 0);
            m_DelayedDestroys.erase(m_DelayedDestroys.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Destroy hooks may destroy more; keep going until nothing is left.
    while (!m_DestroyQueue.empty()) {
        std::vector<Handle> batch;
        batch.swap(m_DestroyQueue);
        for (Handle h : batch)
            if (Object* o = ObjectTable::Lookup(h)) DestroyNow(o);
    }
}

void Runtime::DestroyNow(Object* object) {
    if (!object || object->m_FreeHeld) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(go);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        GameObject* go = c->gameObject();
        if (!go) {
            delete c;
            return;
        }
        if (dynamic_cast<Transform*>(c)) {
            Log::Warning("Can't destroy the transform of '" + go->name() + "'; destroy the object instead.");
            c->m_DestroyPending = false;
            return;
        }
        const Handle h = c->handle();
        c->RunDisable();
        if (!ObjectTable::Lookup(h)) return;
        m_Scheduler.StopAllOf(h, go->handle());
        if (c->m_Created) {
            c->m_Created = false; // a destroy asked for by its own destroy hook is not a second one
            c->OnDestroy();
        }
        if (!ObjectTable::Lookup(h)) return;
        EachModule([&](RuntimeModule& m) { m.ComponentDestroyed(*c); });
        auto& comps = go->m_Components;
        auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
        if (it == comps.end()) return;
        if (m_FreeHolds > 0) {
            Unlist(*c);
            m_HeldFrees.push_back(std::move(*it));
        }
        comps.erase(it);
        go->RefreshOverlapHooks();
        return;
    }
    if (auto* a = dynamic_cast<Asset*>(object)) {
        (void)a;
        Log::Warning("Data assets live for the whole run; '" + object->name() + "' is not destroyed.");
        object->m_DestroyPending = false;
    }
}

namespace {
GameObject* LiveObject(Handle h) { return static_cast<GameObject*>(ObjectTable::Lookup(h)); }
} // namespace

void Runtime::DestroyGameObjectNow(GameObject* go) {
    // The set is taken before any hook runs, and every member goes whatever its hooks do to the
    // tree: a child that detaches itself still goes. Objects the hooks put under a member join
    // and run their hooks in a further round. A hook may destroy a member at once; that inner
    // call finishes the member's subtree and the hooks that already ran do not run again.
    const Handle self = go->handle();
    std::vector<Handle> set;
    // Adds an object and everything below it, depth first, parents before children; `all`
    // takes members of a destroy already under way too.
    const auto join = [&set](auto& self, GameObject* g, bool all) -> void {
        if (all || !g->m_BeingDestroyed) {
            g->m_BeingDestroyed = true;
            g->m_ActiveInHierarchy = false;
            g->m_DestroyPending = true;
            set.push_back(g->handle());
        }
        for (Transform* c : g->transform()->children()) self(self, c->gameObject(), all);
    };
    join(join, go, true);
    size_t done = 0;
    while (done < set.size()) {
        const size_t end = set.size();
        // Disable hooks first, as if the objects were deactivated.
        for (size_t i = done; i < end; ++i) {
            if (GameObject* g = LiveObject(set[i])) g->EachComponent([](Component* c) { c->RunDisable(); });
            if (GameObject* g = LiveObject(set[i])) m_Scheduler.StopAllOn(g->handle());
        }
        for (size_t i = done; i < end; ++i) {
            if (GameObject* g = LiveObject(set[i]))
                g->EachComponent([](Component* c) {
                    if (!c->m_Created) return;
                    c->m_Created = false;
                    c->OnDestroy();
                });
        }
        done = end;
        for (size_t i = 0; i < end; ++i)
            if (GameObject* g = LiveObject(set[i])) join(join, g, false);
    }
    // The tops of what is left: the object itself and members its hooks moved out from under it.
    std::vector<GameObject*> tops;
    for (Handle gh : set) {
        GameObject* g = LiveObject(gh);
        if (!g) continue;
        m_Scheduler.StopAllOn(g->handle());
        EachModule([&](RuntimeModule& m) {
            for (auto& c : g->m_Components) m.ComponentDestroyed(*c);
        });
        const Transform* p = g->transform()->m_Parent;
        if (gh == self || !p || !p->gameObject()->m_BeingDestroyed) tops.push_back(g);
    }
    for (GameObject* top : tops) {
        Transform* t = top->transform();
        if (Transform* p = t->m_Parent) {
            auto& c = p->m_Children;
            c.erase(std::find(c.begin(), c.end(), t));
            t->m_Parent = nullptr;
        } else if (top->m_Scene) {
            top->m_Scene->RemoveRoot(top);
        }
        if (m_FreeHolds > 0) {
            const auto hold = [](auto& self, GameObject* g) -> void {
                Unlist(*g);
                for (auto& c : g->m_Components) Unlist(*c);
                for (Transform* ch : g->transform()->children()) self(self, ch->gameObject());
            };
            hold(hold, top);
            m_HeldFrees.emplace_back(top);
        } else {
            delete top;
        }
    }
}

void Runtime::Quit() {
    if (m_HasQuit) return;
    m_HasQuit = true;
    std::vector<Handle> comps;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        std::vector<GameObject*> stack(SceneManager::GetSceneAt(i)->GetRootGameObjects().rbegin(),
                                       SceneManager::GetSceneAt(i)->GetRootGameObjects().rend());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (g->activeInHierarchy())
                for (auto& c : g->components())
                    if (c->enabled() && c->wasCreated()) comps.push_back(c->handle());
            auto& ch = g->transform()->children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
        }
    }
    for (Handle h : comps)
        if (auto* c = static_cast<Component*>(ObjectTable::Lookup(h))) c->OnQuit();
    Application::RunQuitHooks();
}

} // namespace eng
