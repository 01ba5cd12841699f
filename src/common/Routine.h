// Timed routines as C++20 coroutines. Start one with Component::StartRoutine; its first step runs at once.
// Inside, co_await WaitForSeconds{s}, NextFrame{} or EndOfFrame{}. The scene owns the running frame and
// destroys it when the owner's object is deactivated or destroyed, so locals must not outlive that.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's C++ library (emscripten 3.1.6) has coroutines only in <experimental/coroutine>;
// clang finds them under std:: through these names.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstddef>
#include <exception>
#include <utility>

namespace Ostrelle::Common {

struct WaitForSeconds {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};

class Routine {
public:
    struct promise_type {
        enum class Wait { None, Seconds, NextFrame, EndOfFrame };
        Wait wait = Wait::None;
        double resumeAt = 0;           // game time, for Seconds
        unsigned long long frame = 0;  // frame of the suspension, for NextFrame

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        // Frames are recycled by size: routines start and end all the time (a punch for every brick hit).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the frame to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_{};
};

}  // namespace Ostrelle::Common
