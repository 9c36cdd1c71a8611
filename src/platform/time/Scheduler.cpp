#include "platform/time/Scheduler.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace eng {

namespace {
Scheduler* g_current = nullptr;

std::string Describe(const std::source_location& l) {
    return std::string(l.function_name()) + " (" + l.file_name() + ":" + std::to_string(l.line()) + ")";
}

std::string ExceptionText(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}
} // namespace

Scheduler* Scheduler::Current() { return g_current; }
void Scheduler::SetCurrent(Scheduler* s) { g_current = s; }

namespace detail {
void SuspendTask(Routine::Handle leaf, WaitKind kind, double seconds, const std::source_location& where) {
    if (g_current) g_current->Suspend(leaf, kind, seconds, where);
}
} // namespace detail

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.exception && p.task && p.task->exceptionStack.empty()) {
        // Record the chain while every frame of it is still alive.
        std::string stack;
        for (auto cur = h; cur; cur = cur.promise().parent) {
            const auto& pr = cur.promise();
            stack += "  at " + Describe(cur == h || pr.suspendedAt.line() == 0 ? pr.origin : pr.suspendedAt) + "\n";
        }
        p.task->exceptionStack = stack;
    }
    if (p.parent) {
        if (p.task) p.task->leaf = p.parent;
        return p.parent;
    }
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) {
    m_Handle.promise().parent = awaiting;
    m_Handle.promise().task = awaiting.promise().task;
    if (auto* task = awaiting.promise().task) task->leaf = m_Handle;
    return m_Handle;
}

void Routine::await_resume() {
    if (m_Handle && m_Handle.promise().exception) std::rethrow_exception(m_Handle.promise().exception);
}

Scheduler::~Scheduler() { Clear(); }

RoutineTask* Scheduler::Find(eng::Handle id) const {
    if (id.index == 0 || id.index >= m_Slots.size()) return nullptr;
    const Slot& s = m_Slots[id.index];
    return s.generation == id.generation ? s.task.get() : nullptr;
}

RoutineHandle Scheduler::Start(Routine routine, Component& owner) {
    if (!routine.valid()) return {};
    uint32_t index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_Slots.size());
        m_Slots.emplace_back();
    }
    Slot& slot = m_Slots[index];
    slot.task = std::make_unique<RoutineTask>();
    RoutineTask& task = *slot.task;
    task.id = eng::Handle{index, slot.generation};
    task.root = routine.release();
    task.leaf = task.root;
    task.root.promise().task = &task;
    task.ownerComponent = owner.handle();
    task.ownerObject = owner.gameObject()->handle();
    auto& list = owner.gameObject()->m_Routines;
    if (list.size() >= 16) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](eng::Handle h) { return !Find(h); }), list.end());
    }
    list.push_back(task.id);
    ++m_Active;
    const RoutineHandle handle{task.id};
    Resume(task);
    return handle;
}

void Scheduler::Resume(RoutineTask& task) {
    const eng::Handle id = task.id;
    task.running = true;
    task.wait = WaitKind::None;
    task.leaf.resume();
    RoutineTask* t = Find(id);
    if (!t) return;
    t->running = false;
    if (t->stopped) {
        Release(*t);
    } else if (t->finished) {
        Finish(*t);
    }
}

void Scheduler::Finish(RoutineTask& task) {
    if (auto e = task.root.promise().exception) {
        std::string where = task.exceptionStack;
        if (!where.empty() && where.back() == '\n') where.pop_back();
        Log::Exception(ExceptionText(e), where + "\n");
    }
    Release(task);
}

void Scheduler::Release(RoutineTask& task) {
    const uint32_t index = task.id.index;
    Routine::Handle root = task.root;
    task.root = {};
    Slot& slot = m_Slots[index];
    std::unique_ptr<RoutineTask> owned = std::move(slot.task);
    if (++slot.generation == 0) slot.generation = 1;
    m_Free.push_back(index);
    --m_Active;
    // Destroying the frames may run destructors that start or stop other routines.
    if (root) root.destroy();
}

void Scheduler::Stop(RoutineHandle handle) {
    RoutineTask* t = Find(handle.id);
    if (!t || t->stopped) return;
    t->stopped = true;
    if (!t->running) Release(*t);
}

void Scheduler::StopAllOf(const Component& owner) {
    GameObject* go = owner.gameObject();
    if (!go) return;
    for (eng::Handle id : std::vector<eng::Handle>(go->m_Routines)) {
        RoutineTask* t = Find(id);
        if (t && t->ownerComponent == owner.handle()) Stop(RoutineHandle{id});
    }
}

void Scheduler::StopAllOn(GameObject& object) {
    std::vector<eng::Handle> ids;
    ids.swap(object.m_Routines);
    for (eng::Handle id : ids) Stop(RoutineHandle{id});
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    RoutineTask* t = Find(handle.id);
    return t && !t->stopped;
}

void Scheduler::Suspend(Routine::Handle leaf, WaitKind kind, double seconds, const std::source_location& where) {
    RoutineTask* task = leaf.promise().task;
    if (!task) return;
    leaf.promise().suspendedAt = where;
    task->leaf = leaf;
    task->wait = kind;
    task->waitFrame = Time::frameCount();
    switch (kind) {
        case WaitKind::NextFrame:
            m_NextFrame.push_back(task->id);
            break;
        case WaitKind::ScaledSeconds:
            task->wakeTime = Time::state().time + seconds;
            m_Seconds.push_back(task->id);
            break;
        case WaitKind::UnscaledSeconds:
            task->wakeTime = Time::state().unscaledTime + seconds;
            m_Seconds.push_back(task->id);
            break;
        case WaitKind::EndOfFrame:
            m_EndOfFrame.push_back(task->id);
            break;
        case WaitKind::PhysicsStep:
            m_Physics.push_back(task->id);
            break;
        case WaitKind::None:
            break;
    }
}

void Scheduler::ResumeList(std::vector<eng::Handle>& list, WaitKind kind) {
    std::vector<eng::Handle> pending;
    pending.swap(list);
    const int64_t frame = Time::frameCount();
    const auto& ts = Time::state();
    std::vector<eng::Handle> keep;
    for (eng::Handle id : pending) {
        RoutineTask* t = Find(id);
        if (!t || t->stopped) continue;
        bool ready = false;
        switch (kind) {
            case WaitKind::NextFrame:
                ready = t->wait == WaitKind::NextFrame && t->waitFrame < frame;
                break;
            case WaitKind::ScaledSeconds:
            case WaitKind::UnscaledSeconds:
                if (t->wait == WaitKind::ScaledSeconds) ready = t->waitFrame < frame && ts.time + 1e-9 >= t->wakeTime;
                else if (t->wait == WaitKind::UnscaledSeconds) ready = t->waitFrame < frame && ts.unscaledTime + 1e-9 >= t->wakeTime;
                else continue;
                break;
            default:
                ready = t->wait == kind;
                break;
        }
        if (!ready) {
            if (t->wait == kind || (kind == WaitKind::ScaledSeconds && t->wait == WaitKind::UnscaledSeconds)) keep.push_back(id);
            continue;
        }
        Resume(*t);
    }
    // Waits that began while resuming were appended to `list`; the unready ones go before them.
    keep.insert(keep.end(), list.begin(), list.end());
    list.swap(keep);
}

void Scheduler::ResumeFrameWaits() {
    ResumeList(m_NextFrame, WaitKind::NextFrame);
    ResumeList(m_Seconds, WaitKind::ScaledSeconds);
}

void Scheduler::ResumeEndOfFrame() { ResumeList(m_EndOfFrame, WaitKind::EndOfFrame); }
void Scheduler::ResumePhysicsStep() { ResumeList(m_Physics, WaitKind::PhysicsStep); }

void Scheduler::Clear() {
    for (size_t i = 1; i < m_Slots.size(); ++i) {
        if (m_Slots[i].task) {
            if (m_Slots[i].task->running) {
                m_Slots[i].task->stopped = true;
                continue;
            }
            Release(*m_Slots[i].task);
        }
    }
    m_NextFrame.clear();
    m_Seconds.clear();
    m_EndOfFrame.clear();
    m_Physics.clear();
}

} // namespace eng
