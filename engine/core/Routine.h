#pragma once
// Timed routines on C++20 coroutines. A routine belongs to a component, is resumed by the Runtime
// once per frame (after Update), and ends with its owner.
//
//   Routine Fade() { for (...) { ...; co_await NextFrame{}; } co_await WaitSeconds{2.0f}; ... }
//   StartRoutine(Fade());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace salto {

class Component;

struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds };
    Kind kind = Kind::None;
    double resumeAt = 0;             // scaled game time
    std::uint64_t notBeforeFrame = 0;  // never resumes in the frame it yielded
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    Handle Release() { return std::exchange(_h, {}); }

private:
    Handle _h;
};

// Resume at the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume once `seconds` of scaled game time have passed (never in the same frame).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Identifies a started routine so it can be stopped. 0 is "none".
using RoutineId = std::uint64_t;

}  // namespace salto
