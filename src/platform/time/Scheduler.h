#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/time/Routine.h"

namespace eng {

class Component;
class GameObject;

struct RoutineTask {
    eng::Handle id;
    Routine::Handle root;
    Routine::Handle leaf;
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

// Runs routines: keeps who waits for what, resumes them at their moment of the frame.
class Scheduler {
public:
    ~Scheduler();

    RoutineHandle Start(Routine routine, Component& owner);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component& owner);
    void StopAllOn(GameObject& object);
    bool IsRunning(RoutineHandle handle) const;
    size_t ActiveCount() const { return m_Active; }

    void ResumeFrameWaits();    // next frame and seconds
    void ResumeEndOfFrame();
    void ResumePhysicsStep();
    void Clear();

    // Called from the awaiters through detail::SuspendTask.
    void Suspend(Routine::Handle leaf, WaitKind kind, double seconds, const std::source_location& where);

    static Scheduler* Current();
    static void SetCurrent(Scheduler* s);

private:
    RoutineTask* Find(eng::Handle id) const;
    void Resume(RoutineTask& task);
    void Finish(RoutineTask& task);
    void Release(RoutineTask& task);
    void ResumeList(std::vector<eng::Handle>& list, WaitKind kind);

    struct Slot {
        std::unique_ptr<RoutineTask> task;
        uint32_t generation = 1;
    };
    std::vector<Slot> m_Slots{1};
    std::vector<uint32_t> m_Free;
    std::vector<eng::Handle> m_NextFrame, m_Seconds, m_EndOfFrame, m_Physics;
    size_t m_Active = 0;
};

} // namespace eng
