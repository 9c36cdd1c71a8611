#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/RuntimeModule.h"
#include "platform/time/Scheduler.h"

namespace eng {

class Object;
class Component;
class GameObject;
class Scene;

struct RuntimeOptions {
    std::string assetsDir; // holds scenes/, templates/, Resources/
    float fixedDeltaTime = 0.02f;
    uint64_t seed = 0;
};

// The frame loop and the owner of everything alive: scenes, objects, routines, assets.
// One runtime is current at a time; tests make their own.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current() { return s_Current; }
    static Runtime& Get();

    // One frame of `unscaledDelta` seconds (clamped to the maximum delta time):
    // input, physics steps, first-frame and frame hooks, routines, after-frame hooks, render,
    // end-of-frame routines, destroys, scene loads.
    void Frame(float unscaledDelta);
    void RunFrames(int count, float dt) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    // Quit hooks of every component, then the application's quit hooks. Once.
    void Quit();
    bool hasQuit() const { return m_HasQuit; }
    // From the start of a frame until its scene loads have advanced: a hook may be running.
    bool inFrame() const { return m_InFrame; }

    const RuntimeOptions& options() const { return m_Options; }
    Scheduler& scheduler() { return m_Scheduler; }

    // Modules run in the order of their phases (see FramePhase), whatever the order they are
    // added in. One added while the modules are being walked joins when the walk is over.
    RuntimeModule* AddModule(std::unique_ptr<RuntimeModule> module);
    template <class T>
    T* GetModule() const {
        for (auto& m : m_Modules)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        for (auto& m : m_Joining)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }
    // The names of the modules in the order they run.
    std::vector<std::string> moduleOrder() const;

    // While held, an object destroyed at once runs its hooks and leaves every handle and
    // reference at once, but its memory stays until the last hold is released, so that a
    // delivery under way can still name it to the handlers that hear of its going.
    void HoldFrees() { ++m_FreeHolds; }
    void ReleaseFrees();

    // Deferred destruction: at the end of this frame, or `delay` scaled seconds from now.
    void QueueDestroy(Object* object, float delay);
    // At once: disable and destroy hooks, routines stopped, memory freed.
    void DestroyNow(Object* object);
    void ProcessDestroys();

    // Components whose frame hooks run, in the order they were enabled.
    void HookListAdd(Component* c);
    void HookListRemove(Component* c);
    size_t hookCount() const { return m_HookList.size() - m_HookHoles; }

    struct SceneState;
    SceneState& scenes() { return *m_Scenes; }

    std::function<void(int64_t frame)> onFrameEnd; // e.g. the timed-run checks of the launcher

private:
    void RunPhysicsSteps();
    template <class F>
    void EachModule(F&& f);
    void JoinModules();
    static void Unlist(Object& o);
    void CompactHookList();
    void DestroyGameObjectNow(GameObject* go);

    static inline Runtime* s_Current = nullptr;
    RuntimeOptions m_Options;
    Scheduler m_Scheduler;
    std::vector<std::unique_ptr<RuntimeModule>> m_Modules; // in phase order
    std::vector<std::unique_ptr<RuntimeModule>> m_Joining; // added during a walk of the list
    int m_ModuleWalks = 0;
    int m_FreeHolds = 0;
    std::vector<std::unique_ptr<Object>> m_HeldFrees;
    std::vector<Component*> m_HookList;
    size_t m_HookHoles = 0;
    struct PendingDestroy {
        eng::Handle handle;
        double at;
    };
    std::vector<eng::Handle> m_DestroyQueue;
    std::vector<PendingDestroy> m_DelayedDestroys;
    std::unique_ptr<SceneState> m_Scenes;
    bool m_HasQuit = false;
    bool m_InFrame = false;
    bool m_WarnedBadDelta = false;
};

} // namespace eng
