#pragma once
// Timed sequences as C++20 coroutines. A component starts one with StartCoroutine(Func(args));
// the body co_awaits a wait (seconds on the game clock, a frame, the end of the frame, the next
// fixed step, a condition) or another Coroutine, which runs nested until it returns.
// Bodies must be member functions or free functions taking arguments by value: a lambda's
// captures die with the lambda object, not with the coroutine frame.
#include <coroutine>
#include <functional>
#include <memory>

namespace Engine {

class Component;

enum class WaitKind { None, Frame, Seconds, SecondsRealtime, EndOfFrame, FixedUpdate, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;                 // deadline for the timed kinds
    std::function<bool()> predicate;  // Until
};

struct RoutineState;

class Coroutine {
public:
    struct promise_type {
        RoutineState* routine = nullptr;
        std::coroutine_handle<> parent;
        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    ~Coroutine();

    // Awaiting a coroutine from another runs it nested in the same routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
    void await_resume() const noexcept {}

    Handle Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

// Awaitables.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

using CoroutineId = unsigned long;

// Runs routines for their owners; the engine calls the Tick functions at the right points of a frame.
class CoroutineScheduler {
public:
    static CoroutineId Start(Component* owner, Coroutine co);
    static void Stop(CoroutineId id);
    static void StopAll(const Component* owner);
    static bool IsRunning(CoroutineId id);
    static void TickFrame();       // frame and timed waits, conditions
    static void TickEndOfFrame();
    static void TickFixed();
    static size_t Count();
    static void Clear();
};

}  // namespace Engine
