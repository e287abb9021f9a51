/*
 * Runs coroutines across frames from one process-wide list of runs. Start takes over the coroutine
 * frame, runs it to its first wait and leaves it in the list; a wait that suspends stores its
 * condition in the awaiting frame's promise, and Tick resumes the run once that condition holds. A
 * nested routine becomes the run's current frame until it ends, then control passes straight back
 * to its parent. Stopping only sets a flag; the frames are destroyed later by Tick or Clear.
 */
#include "platform/core/Routine.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <exception>
#include <vector>

struct RoutineState {
    const Component* owner = nullptr;
    Routine::Handle top;
    std::coroutine_handle<> current;
    RoutinePromiseBase* currentPromise = nullptr;
    bool stopped = false;
    bool running = false;  // inside a resume: stopping now defers the frame's destruction

    ~RoutineState() {
        if (top) top.destroy();
    }
};

namespace {

// Promises hold their run's state; the list breaks those cycles when the process ends.
struct RunList {
    std::vector<std::shared_ptr<RoutineState>> runs;
    ~RunList() {
        for (auto& s : runs) {
            auto top = std::exchange(s->top, {});
            if (top) top.destroy();
        }
    }
};

std::vector<std::shared_ptr<RoutineState>>& Runs() {
    static RunList list;
    return list.runs;
}

// The two ticks of a frame never satisfy the same wait: END_OF_FRAME passes only in the
// end-of-frame tick, the others only in the normal one. An empty UNTIL predicate counts as
// satisfied.
bool WaitOver(const RoutinePromiseBase& p, bool endOfFrame) {
    if (p.wait == RoutineWait::END_OF_FRAME) return endOfFrame && Time::FrameCount() >= p.readyFrame;
    if (endOfFrame) return false;
    if (Time::FrameCount() < p.readyFrame) return false;
    switch (p.wait) {
    case RoutineWait::NEXT_FRAME:
        return true;
    case RoutineWait::GAME_SECONDS:
        return Time::GameTime() >= p.waitUntil;
    case RoutineWait::REAL_SECONDS:
        return Time::RealTime() >= p.waitUntil;
    case RoutineWait::UNTIL:
        return !p.predicate || p.predicate();
    case RoutineWait::END_OF_FRAME:
        return false;
    }
    return true;
}

void Resume(const std::shared_ptr<RoutineState>& s) {
    s->running = true;
    // Resumes the innermost frame, not top; `current` may change during the call as nested
    // routines begin or end.
    s->current.resume();
    s->running = false;
}

void SetWait(Routine::Handle h, RoutineWait wait, long readyFrame) {
    auto& p = h.promise();
    p.wait = wait;
    p.readyFrame = readyFrame;
    p.predicate = nullptr;
}

}  // namespace

void RoutineSetCurrent(RoutineState* state, std::coroutine_handle<> current, RoutinePromiseBase* promise) {
    if (!state) return;
    state->current = current;
    state->currentPromise = promise;
}

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    // A finished child hands control to its parent within the same resume, so ending costs no
    // extra frame. In a stopped run the parent stays suspended and control returns to Resume.
    if (p.continuation && p.state && !p.state->stopped) {
        auto& parent = std::coroutine_handle<promise_type>::from_address(p.continuation.address()).promise();
        RoutineSetCurrent(p.state.get(), p.continuation, &parent);
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("#Routine# stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("#Routine# stopped by an exception");
    }
    // Ends the whole run: with the flag set, FinalAwaiter does not resume the parent, so an
    // exception in a nested routine never reaches its caller.
    if (state) state->stopped = true;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::NEXT_FRAME, Time::FrameCount() + 1);
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::END_OF_FRAME, Time::FrameCount());
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::GAME_SECONDS, Time::FrameCount() + 1);
    // At frame 10 and game time 2.0, a wait of 0.5 gives readyFrame 11 and waitUntil 2.5. Both
    // must be reached, so a wait of 0 still costs a frame.
    h.promise().waitUntil = Time::GameTime() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::REAL_SECONDS, Time::FrameCount() + 1);
    h.promise().waitUntil = Time::RealTime() + seconds;
}

void Until::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::UNTIL, Time::FrameCount() + 1);
    // Must follow SetWait, which clears the predicate.
    h.promise().predicate = predicate;
}

bool RoutineHandle::IsRunning() const {
    auto s = state.lock();
    return s && !s->stopped && s->top && !s->top.done();
}

void RoutineHandle::Stop() {
    // Only marks the run, so a routine can stop itself: its frame stays intact until it suspends
    // and a later Tick sweeps it.
    if (auto s = state.lock()) s->stopped = true;
    state.reset();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto s = std::make_shared<RoutineState>();
    s->owner = owner;
    s->top = routine.Release();
    s->top.promise().state = s;
    RoutineSetCurrent(s.get(), s->top, &s->top.promise());
    // Listed before the first resume, so StopAll called from inside the routine already finds it.
    Runs().push_back(s);
    Resume(s);
    RoutineHandle handle(s);
    // The promise holds the state strongly only while it runs; drop that cycle once it is over.
    if (s->stopped || s->top.done()) s->stopped = true;
    return handle;
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& s : Runs()) {
        if (s->owner == owner) s->stopped = true;
    }
}

void RoutineScheduler::Tick(bool endOfFrame) {
    auto& runs = Runs();
    // Routines started during the tick wait for the next one: iterate over the current count.
    size_t count = runs.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, because a routine started during Resume may reallocate the list.
        auto s = runs[i];
        if (s->stopped || s->top.done()) continue;
        if (!s->currentPromise || !WaitOver(*s->currentPromise, endOfFrame)) continue;
        Resume(s);
    }
    // Break promise->state cycles before releasing finished runs.
    auto finished = [](const std::shared_ptr<RoutineState>& s) { return s->stopped || s->top.done(); };
    std::vector<std::shared_ptr<RoutineState>> done;
    for (auto& s : runs) {
        if (finished(s)) done.push_back(s);
    }
    // The list is compacted before any frame is destroyed, so destructors of routine locals that
    // start new routines do not disturb the erase.
    runs.erase(std::remove_if(runs.begin(), runs.end(), finished), runs.end());
    for (auto& s : done) {
        s->stopped = true;
        auto top = std::exchange(s->top, {});
        if (top) top.destroy();  // destroys nested frames and the promises' references to s
    }
}

int RoutineScheduler::RunningCount() {
    int n = 0;
    for (auto& s : Runs()) {
        if (!s->stopped && s->top && !s->top.done()) ++n;
    }
    return n;
}

void RoutineScheduler::Clear() {
    // Works on a detached list, so a routine started by a destructor is not added to the list
    // being walked.
    auto runs = std::move(Runs());
    Runs().clear();
    for (auto& s : runs) {
        s->stopped = true;
        auto top = std::exchange(s->top, {});
        if (top) top.destroy();
    }
}
