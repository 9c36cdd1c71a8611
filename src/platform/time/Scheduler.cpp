/*
 * Runs coroutine routines from start to release. Start stores a task and runs its first stretch at
 * once; when its innermost coroutine waits, detail::SuspendTask passes the wait to the current
 * scheduler, and Suspend files the task's handle in one of four lists. The three public resume
 * methods later walk those lists and continue what is due. Lists and the per-object index hold
 * handles, not pointers, so entries of ended tasks are skipped on lookup.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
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
void SuspendTask(Routine::Coroutine leaf, WaitKind kind, double seconds, const std::source_location& where) {
    if (g_current) g_current->Suspend(leaf, kind, seconds, where);
}
} // namespace detail

// Returning the parent's handle passes control straight to the awaiting coroutine. A root has no
// parent, so the task is marked finished and the no-op handle lets the resume call in
// Scheduler::Resume return.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // Parents that fail with the same exception come through here too; the empty check keeps the
    // record made by the deepest frame.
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

// Links the nested routine to its parent and task, makes it the leaf, then starts it by returning
// its handle, so no frame passes before its first step.
std::coroutine_handle<> Routine::await_suspend(Coroutine awaiting) {
    m_Handle.promise().parent = awaiting;
    m_Handle.promise().task = awaiting.promise().task;
    if (auto* task = awaiting.promise().task) task->leaf = m_Handle;
    return m_Handle;
}

// Rethrows in the awaiting coroutine, which may catch the exception; otherwise it climbs one level
// at a time to the root.
void Routine::await_resume() {
    if (m_Handle && m_Handle.promise().exception) std::rethrow_exception(m_Handle.promise().exception);
}

Scheduler::~Scheduler() { Clear(); }

RoutineTask* Scheduler::Find(eng::Handle id) const {
    const auto* task = m_Tasks.Find(id);
    return task ? task->get() : nullptr;
}

RoutineId Scheduler::Start(Routine routine, eng::Handle ownerComponent, eng::Handle ownerObject) {
    if (!routine.valid()) return {};
    auto made = std::make_unique<RoutineTask>();
    RoutineTask& task = *made;
    task.id = m_Tasks.Add(std::move(made));
    task.root = routine.release();
    task.leaf = task.root;
    task.root.promise().task = &task;
    task.ownerComponent = ownerComponent;
    task.ownerObject = ownerObject;
    OwnedRoutines& owned = m_ByObject[ownerObject];
    // Sweeping only at a threshold spreads the cost over many starts. With 10 live ids left the
    // next sweep is at 20; with 3 left it is at 16.
    if (owned.ids.size() >= owned.sweepAt) {
        std::erase_if(owned.ids, [&](eng::Handle h) { return !Find(h); });
        owned.sweepAt = std::max<size_t>(16, owned.ids.size() * 2);
    }
    owned.ids.push_back(task.id);
    // Copied first, because a routine that ends in its first stretch is released inside Resume.
    const RoutineId id{task.id};
    Resume(task);
    return id;
}

void Scheduler::Resume(RoutineTask& task) {
    const eng::Handle id = task.id;
    // While this is set, Stop and Clear only mark the task, since destroying a coroutine frame
    // that is executing would be undefined behaviour.
    task.running = true;
    task.wait = WaitKind::None;
    task.leaf.resume();
    RoutineTask* t = Find(id);
    if (!t) return;
    t->running = false;
    // Tested before finished, so a routine that was stopped during its last stretch is released
    // without logging its exception.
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

// The task leaves the table before its frames are destroyed, so destructors that call back find no
// such id. The local owner keeps the task's memory alive until then.
void Scheduler::Release(RoutineTask& task) {
    Routine::Coroutine root = task.root;
    task.root = {};
    std::unique_ptr<RoutineTask> owned = m_Tasks.Remove(task.id);
    // Destroying the frames may run destructors that start or stop other routines.
    if (root) root.destroy();
}

void Scheduler::Stop(RoutineId id) {
    RoutineTask* t = Find(id.id);
    if (!t || t->stopped) return;
    t->stopped = true;
    if (!t->running) Release(*t);
}

void Scheduler::StopAllOf(eng::Handle ownerComponent, eng::Handle ownerObject) {
    auto it = m_ByObject.find(ownerObject);
    if (it == m_ByObject.end()) return;
    // Iterates a copy, as a destructor run by Stop may start a routine on the same object and
    // change the vector.
    for (eng::Handle id : std::vector<eng::Handle>(it->second.ids)) {
        RoutineTask* t = Find(id);
        if (t && t->ownerComponent == ownerComponent) Stop(RoutineId{id});
    }
}

void Scheduler::StopAllOn(eng::Handle ownerObject) {
    auto it = m_ByObject.find(ownerObject);
    if (it == m_ByObject.end()) return;
    // Taken out before stopping anything: routines that destructors start meanwhile go into a
    // fresh entry and are not stopped by this loop.
    std::vector<eng::Handle> ids = std::move(it->second.ids);
    m_ByObject.erase(it);
    for (eng::Handle id : ids) Stop(RoutineId{id});
}

bool Scheduler::IsRunning(RoutineId id) const {
    RoutineTask* t = Find(id.id);
    return t && !t->stopped;
}

void Scheduler::Suspend(Routine::Coroutine leaf, WaitKind kind, double seconds, const std::source_location& where) {
    RoutineTask* task = leaf.promise().task;
    if (!task) return;
    leaf.promise().suspendedAt = where;
    task->leaf = leaf;
    task->wait = kind;
    task->waitFrame = Time::frameCount();
    // A comparison with NaN is never true, so such a wait would never come due.
    if (std::isnan(seconds)) {
        Log::Warning("WaitForSeconds: the time to wait is not a number; waiting for no time");
        seconds = 0;
    }
    switch (kind) {
    case WaitKind::NextFrame: m_NextFrame.push_back(task->id); break;
    case WaitKind::ScaledSeconds:
        // Reads the frame clock directly, because Time::time() gives fixed time during a physics
        // step while ResumeList compares with this one.
        task->wakeTime = Time::state().time + seconds;
        m_Seconds.push_back(task->id);
        break;
    case WaitKind::UnscaledSeconds:
        task->wakeTime = Time::state().unscaledTime + seconds;
        m_Seconds.push_back(task->id);
        break;
    case WaitKind::EndOfFrame: m_EndOfFrame.push_back(task->id); break;
    case WaitKind::PhysicsStep: m_Physics.push_back(task->id); break;
    case WaitKind::None: break;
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
        case WaitKind::NextFrame: ready = t->wait == WaitKind::NextFrame && t->waitFrame < frame; break;
        case WaitKind::ScaledSeconds:
        case WaitKind::UnscaledSeconds:
            // m_Seconds mixes both clocks, so the task's own wait kind picks the one to test. The
            // tiny tolerance absorbs rounding, and the frame check makes even a zero wait last
            // until a later frame.
            if (t->wait == WaitKind::ScaledSeconds) ready = t->waitFrame < frame && ts.time + 1e-9 >= t->wakeTime;
            else if (t->wait == WaitKind::UnscaledSeconds) ready = t->waitFrame < frame && ts.unscaledTime + 1e-9 >= t->wakeTime;
            else continue;
            break;
        // No frame check here: a wait begun earlier in the frame can end in the same frame. One
        // begun during this pass lands in the swapped-out list and waits for the next pass.
        default: ready = t->wait == kind; break;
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
    for (size_t i = 1; i < m_Tasks.slotCount(); ++i) {
        if (auto* slot = m_Tasks.AtIndex(i)) {
            RoutineTask& task = **slot;
            // The Resume call still on the stack releases this task once its coroutine gives
            // control back.
            if (task.running) {
                task.stopped = true;
                continue;
            }
            Release(task);
        }
    }
    m_ByObject.clear();
    m_NextFrame.clear();
    m_Seconds.clear();
    m_EndOfFrame.clear();
    m_Physics.clear();
}

} // namespace eng
