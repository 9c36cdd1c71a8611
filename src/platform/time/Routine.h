#pragma once
#include <coroutine>
#include <exception>
#include <source_location>
#include <utility>

#include "platform/base/Handle.h"

namespace eng {

struct RoutineTask;

// A routine: a coroutine the scheduler advances once per frame or after its waits.
//   Routine DoBlink() { for (;;) { co_await WaitForSeconds(0.5f); Toggle(); } }
// Start it with Component::StartRoutine; inside a routine, `co_await DoOther();` runs another
// routine to its end before going on.
class Routine {
public:
    struct promise_type {
        explicit promise_type(std::source_location where = std::source_location::current()) : origin(where) {}

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::source_location origin; // the routine's own function
        std::source_location suspendedAt; // where it last waited
        std::coroutine_handle<promise_type> parent;
        RoutineTask* task = nullptr;
        std::exception_ptr exception;
    };
    using Coroutine = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Coroutine h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(m_Handle); }
    bool done() const { return !m_Handle || m_Handle.done(); }
    Coroutine release() { return std::exchange(m_Handle, {}); }
    // The routine's function, for messages.
    const char* name() const { return m_Handle ? m_Handle.promise().origin.function_name() : "<empty routine>"; }

    // Awaiting a routine runs it as a nested routine of the awaiting one; one that has already
    // finished (awaited before) is not resumed again.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    std::coroutine_handle<> await_suspend(Coroutine awaiting);
    void await_resume();

private:
    void Reset() {
        if (m_Handle) m_Handle.destroy();
        m_Handle = {};
    }
    Coroutine m_Handle;
};

// Identifies a started routine; stale once the routine ends or is stopped.
struct RoutineId {
    eng::Handle id;
    explicit operator bool() const { return !id.IsNull(); }
    friend bool operator==(RoutineId, RoutineId) = default;
};

enum class WaitKind { None, NextFrame, ScaledSeconds, UnscaledSeconds, EndOfFrame, PhysicsStep };

namespace detail {
// Records what the current leaf routine waits for; implemented by the scheduler.
void SuspendTask(Routine::Coroutine leaf, WaitKind kind, double seconds, const std::source_location& where);
} // namespace detail

struct WaitAwaiterBase {
    WaitKind kind;
    double seconds;
    std::source_location where;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coroutine h) const { detail::SuspendTask(h, kind, seconds, where); }
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct WaitForNextFrame : WaitAwaiterBase {
    explicit WaitForNextFrame(std::source_location w = std::source_location::current()) : WaitAwaiterBase{WaitKind::NextFrame, 0, w} {}
};
// Resumes once this many seconds of scaled game time have passed (at the earliest next frame).
struct WaitForSeconds : WaitAwaiterBase {
    explicit WaitForSeconds(double s, std::source_location w = std::source_location::current())
        : WaitAwaiterBase{WaitKind::ScaledSeconds, s, w} {}
};
// The same in real time, unaffected by the time scale.
struct WaitForSecondsRealtime : WaitAwaiterBase {
    explicit WaitForSecondsRealtime(double s, std::source_location w = std::source_location::current())
        : WaitAwaiterBase{WaitKind::UnscaledSeconds, s, w} {}
};
// Resumes at the end of the current frame, after rendering.
struct WaitForEndOfFrame : WaitAwaiterBase {
    explicit WaitForEndOfFrame(std::source_location w = std::source_location::current()) : WaitAwaiterBase{WaitKind::EndOfFrame, 0, w} {}
};
// Resumes after the next physics step.
struct WaitForPhysicsStep : WaitAwaiterBase {
    explicit WaitForPhysicsStep(std::source_location w = std::source_location::current()) : WaitAwaiterBase{WaitKind::PhysicsStep, 0, w} {}
};

} // namespace eng
