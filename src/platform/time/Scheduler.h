#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/base/SlotTable.h"
#include "platform/time/Routine.h"

namespace eng {

struct RoutineTask {
    eng::Handle id;
    Routine::Coroutine root;
    Routine::Coroutine leaf;
    eng::Handle ownerComponent;
    eng::Handle ownerObject;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    int64_t waitFrame = 0;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    std::string exceptionStack;
};

// Runs routines: keeps who waits for what, resumes them at their moment of the frame. Routines
// are owned by a component of a game object, both known here only by their handles.
class Scheduler {
public:
    ~Scheduler();

    RoutineId Start(Routine routine, eng::Handle ownerComponent, eng::Handle ownerObject);
    void Stop(RoutineId id);
    void StopAllOf(eng::Handle ownerComponent, eng::Handle ownerObject);
    void StopAllOn(eng::Handle ownerObject);
    bool IsRunning(RoutineId id) const;
    size_t ActiveCount() const { return m_Tasks.liveCount(); }

    void ResumeFrameWaits(); // next frame and seconds
    void ResumeEndOfFrame();
    void ResumePhysicsStep();
    void Clear();

    // Called from the awaiters through detail::SuspendTask.
    void Suspend(Routine::Coroutine leaf, WaitKind kind, double seconds, const std::source_location& where);

    static Scheduler* Current();
    static void SetCurrent(Scheduler* s);

private:
    RoutineTask* Find(eng::Handle id) const;
    void Resume(RoutineTask& task);
    void Finish(RoutineTask& task);
    void Release(RoutineTask& task);
    void ResumeList(std::vector<eng::Handle>& list, WaitKind kind);

    // The routines started on one object, in start order; ended ones are swept out now and then.
    struct OwnedRoutines {
        std::vector<eng::Handle> ids;
        size_t sweepAt = 16;
    };

    SlotTable<std::unique_ptr<RoutineTask>> m_Tasks;
    std::unordered_map<eng::Handle, OwnedRoutines> m_ByObject; // until the object stops them all
    std::vector<eng::Handle> m_NextFrame, m_Seconds, m_EndOfFrame, m_Physics;
};

} // namespace eng
