#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

// Routines: C++20 coroutines that span frames, run by their owning Component on the main thread.
//
//   Routine coSetLevel(bool animate) {
//       co_await NextFrame{};
//       co_await WaitSeconds{0.5f};     // game time: stalls while the time scale is 0
//       co_await WaitRealSeconds{1.0f}; // real time: runs on at a time scale of 0
//       co_await EndOfFrame{};
//       co_await Until{[&] { return ready; }};
//       co_await coOther();             // runs a nested routine to its end
//   }
//
// A frame never resumes a routine twice: a wait that is satisfied at once still yields until the
// next frame (EndOfFrame yields until the end of this frame).

struct RoutineState;
struct RoutinePromiseBase;
void RoutineSetCurrent(RoutineState* state, std::coroutine_handle<> current, RoutinePromiseBase* promise);

enum class RoutineWait { NEXT_FRAME, END_OF_FRAME, GAME_SECONDS, REAL_SECONDS, UNTIL };

struct RoutinePromiseBase {
    RoutineWait wait = RoutineWait::NEXT_FRAME;
    double waitUntil = 0.0;
    long readyFrame = 0;
    std::function<bool()> predicate;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
    std::shared_ptr<RoutineState> state;   // the top-level run this frame belongs to
};

class Routine {
public:
    struct promise_type : RoutinePromiseBase {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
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

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

    // Awaiting a routine runs it nested; the awaiting routine resumes when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{handle}; }

private:
    Handle handle;
};

// Observes or stops a running routine; does not keep it alive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}
    bool IsRunning() const;
    void Stop();
    void Reset() { state.reset(); }

private:
    std::weak_ptr<RoutineState> state;
};

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const;
};
struct EndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h) const;
};
struct WaitSeconds : WaitBase {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
};
struct WaitRealSeconds : WaitBase {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
};
struct Until : WaitBase {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) const;
};

class Component;

// The engine-side runner of all routines. Main thread only.
class RoutineScheduler {
public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void StopAll(const Component* owner);
    // Advances every routine whose wait is over; `endOfFrame` selects the EndOfFrame waiters.
    static void Tick(bool endOfFrame);
    static int RunningCount();
    // Drops every routine (engine shutdown, tests).
    static void Clear();
};

template <typename P>
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(std::coroutine_handle<P> parent) noexcept {
    auto& parentPromise = parent.promise();
    auto& childPromise = child.promise();
    childPromise.continuation = parent;
    childPromise.state = parentPromise.state;
    RoutineSetCurrent(parentPromise.state.get(), child, &childPromise);
    return child;
}
