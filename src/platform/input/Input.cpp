/*
 * Turns SDL events, injected touches and replay files into one list of touches per frame. Events
 * are queued as they arrive and Fold applies them: it drops lifted touches, marks the rest
 * stationary, runs either a replay frame or the queue, then publishes a snapshot that the getters
 * read and the recorder writes. Fold runs from a registered engine stage until the shell calls
 * BeginFrame itself, after which the stage leaves it alone.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplayer.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

enum class RawKind { DOWN, MOVE, UP, CANCEL };

// Which device a contact comes from; contacts of different streams never merge.
enum class Stream { MOUSE, FINGER, INJECTED, REPLAY };

struct ContactKey {
    Stream stream = Stream::INJECTED;
    long long id = 0;
    bool operator==(const ContactKey&) const = default;
};

struct RawEvent {
    RawKind kind;
    ContactKey key;
    glm::vec2 position;
};

// The key matches incoming events to their contact. The touch is what callers see, and for live
// contacts its fingerId is assigned here, unrelated to the device's own id.
struct Tracked {
    ContactKey key;
    Touch touch;
};

struct InputState {
    std::vector<RawEvent> queue;
    std::vector<Tracked> tracked;
    std::vector<Touch> touches;  // snapshot handed out, mirrors `tracked`
    bool multiTouch = true;
    // Counted, not flagged: two back presses within one frame show up as backPressed in two
    // successive frames.
    int pendingBack = 0;
    bool backPressed = false;
    std::function<bool(glm::vec2)> uiHitTest;
    glm::ivec2 screenSize{0, 0};
    // The window the last pointer event came from, for its size when none was set.
    Uint32 windowId = 0;
    std::unique_ptr<InputRecorder> recorder;
    std::unique_ptr<InputReplayer> replayer;
    bool stageRegistered = false;
    // Set by BeginFrame and cleared by Reset. Without it the engine stage would fold a second time
    // in the frame and wipe BEGAN and ENDED phases before the game saw them.
    bool shellDrivesFrames = false;
};

InputState& State() {
    static InputState state;
    return state;
}

void Fold();

// Queueing, recording, replaying and the like call this, so the stage exists as soon as input is
// in use; the flag keeps it to a single registration.
void EnsureStage() {
    auto& s = State();
    if (s.stageRegistered) return;
    s.stageRegistered = true;
    Engine::AddSystem(
        FrameStage::INPUT,
        [] {
            if (!State().shellDrivesFrames) Fold();
        },
        [] { Input::Reset(); });
}

bool HitsUi(glm::vec2 p) {
    auto& s = State();
    return s.uiHitTest && s.uiHitTest(p);
}

// Ids are reused: with 0 and 2 held, a new contact gets 1. The loop ends because no more ids are
// taken than there are tracked touches.
int LowestFreeFingerId() {
    auto& s = State();
    for (int id = 0;; ++id) {
        bool used =
            std::any_of(s.tracked.begin(), s.tracked.end(), [&](const Tracked& t) { return t.touch.fingerId == id; });
        if (!used) return id;
    }
}

bool EndedThisFrame(const Touch& t) {
    return t.phase == TouchPhase::ENDED || t.phase == TouchPhase::CANCELED;
}

// Applies one event; false when it must wait for the next frame because its touch already had an
// edge (BEGAN or ENDED) in this one.
bool Apply(const RawEvent& e) {
    auto& s = State();
    auto it = std::find_if(s.tracked.begin(), s.tracked.end(), [&](const Tracked& t) { return t.key == e.key; });
    if (e.kind == RawKind::DOWN) {
        // If the tracked touch ended in this very frame, the down is a new press with the same
        // key, and false makes it wait until the old touch is gone.
        if (it != s.tracked.end()) return !EndedThisFrame(it->touch);  // a repeated down is dropped
        if (!s.multiTouch && !s.tracked.empty()) {
            // One contact at a time: a new one waits only for a contact that is lifting right now.
            bool lifting = std::all_of(s.tracked.begin(), s.tracked.end(),
                                       [](const Tracked& t) { return EndedThisFrame(t.touch); });
            // False defers the press to the next frame. True discards it for good, and its later
            // moves and lift are ignored because it was never tracked.
            return !lifting;
        }
        Tracked t;
        t.key = e.key;
        t.touch.fingerId = LowestFreeFingerId();
        t.touch.position = e.position;
        t.touch.phase = TouchPhase::BEGAN;
        // Tested only where the contact lands, so a drag that starts on the interface keeps the
        // mark after leaving it.
        t.touch.overUi = HitsUi(e.position);
        s.tracked.push_back(t);
        return true;
    }
    if (it == s.tracked.end()) return true;  // hover, or a contact ignored on its way down
    Touch& t = it->touch;
    // An edge must stay visible for one frame. When down, move and up arrive together, the down
    // shows now and the other two wait; in the next frame both apply, and the touch ends carrying
    // the move's delta.
    if (t.phase == TouchPhase::BEGAN || EndedThisFrame(t)) return false;
    // Adds up over the frame: moves from 10 to 14 and on to 20 give a delta of 10.
    t.deltaPosition += e.position - t.position;
    t.position = e.position;
    if (e.kind == RawKind::MOVE) {
        // A move event to the same spot leaves a resting touch STATIONARY.
        if (t.deltaPosition != glm::vec2(0.0f)) t.phase = TouchPhase::MOVED;
    } else {
        t.phase = e.kind == RawKind::UP ? TouchPhase::ENDED : TouchPhase::CANCELED;
    }
    return true;
}

void Fold() {
    auto& s = State();
    // Touches that ended in the last fold have had their frame. They go before any event is
    // applied, which also frees their finger ids.
    std::erase_if(s.tracked, [](const Tracked& t) { return EndedThisFrame(t.touch); });
    for (auto& t : s.tracked) {
        t.touch.phase = TouchPhase::STATIONARY;
        t.touch.deltaPosition = glm::vec2(0.0f);
    }
    s.backPressed = s.pendingBack > 0;
    if (s.pendingBack > 0) --s.pendingBack;

    if (s.replayer && !s.replayer->Finished()) {
        // Live events that arrive during a replay are discarded, not saved up for its end.
        s.queue.clear();
        std::vector<Touch> touches;
        for (auto& t : s.tracked) touches.push_back(t.touch);
        s.replayer->ApplyFrame(touches, s.uiHitTest);
        // Replayed touches are keyed by finger id; live contacts are not mixed in during a replay.
        s.tracked.clear();
        for (auto& t : touches) s.tracked.push_back({ContactKey{Stream::REPLAY, t.fingerId}, t});
    } else {
        // A file that ends with a finger down leaves a touch no live event can lift: cancel it.
        for (auto& t : s.tracked) {
            if (t.key.stream == Stream::REPLAY) t.touch.phase = TouchPhase::CANCELED;
        }
        std::vector<RawEvent> later;
        std::vector<ContactKey> deferred;
        for (const RawEvent& e : s.queue) {
            // Once a contact's event waits, its later events wait behind it to keep their order.
            bool waits = std::find(deferred.begin(), deferred.end(), e.key) != deferred.end();
            if (waits || !Apply(e)) {
                if (!waits) deferred.push_back(e.key);
                // Events of other contacts still apply, so one waiting finger does not hold up the
                // rest.
                later.push_back(e);
            }
        }
        s.queue = std::move(later);
    }

    s.touches.clear();
    for (auto& t : s.tracked) s.touches.push_back(t.touch);
    // Takes the finished snapshot, so touches that come from a replay are recorded as well.
    if (s.recorder) s.recorder->RecordFrame(s.touches);
}

// Without frames (a shell that feeds events but never steps) the queue would only grow.
constexpr size_t kMaxQueuedEvents = 4096;

void Queue(RawKind kind, ContactKey key, glm::vec2 position) {
    EnsureStage();
    auto& q = State().queue;
    // Only moves are dropped at the cap: losing a down or an up would leave a contact missing or
    // stuck, while the next event brings a fresh position anyway.
    if (q.size() >= kMaxQueuedEvents && kind == RawKind::MOVE) return;
    q.push_back({kind, key, position});
}

void CancelAll() {
    auto& s = State();
    // Cancels go through the queue instead of changing the touches here, so callers still get a
    // frame with the CANCELED phase, after events that were already waiting.
    for (auto& t : s.tracked) Queue(RawKind::CANCEL, t.key, t.touch.position);
}

glm::ivec2 WindowSize(Uint32 windowId) {
    glm::ivec2 size{0, 0};
    // The size stays 0 by 0 when the id is 0 or names no window; FingerPixels then uses the size
    // that was set.
    if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) SDL_GetWindowSize(w, &size.x, &size.y);
    return size;
}

glm::vec2 FingerPixels(const SDL_TouchFingerEvent& f) {
    glm::ivec2 size = WindowSize(f.windowID);
    if (size.x <= 0 || size.y <= 0) size = State().screenSize;
    // SDL reports finger positions as fractions of the window: 0.5 on a width of 800 is pixel 400.
    return {f.x * static_cast<float>(size.x), f.y * static_cast<float>(size.y)};
}

}  // namespace

int Input::TouchCount() {
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    auto& t = State().touches;
    // An index out of range yields a default Touch, not an error.
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
    // The next fold clears and refills this vector, so do not hold on to its elements across
    // frames.
    return State().touches;
}

bool Input::MultiTouchEnabled() {
    return State().multiTouch;
}

void Input::SetMultiTouchEnabled(bool enabled) {
    EnsureStage();
    State().multiTouch = enabled;
}

bool Input::BackPressed() {
    return State().backPressed;
}

// The interface routes touches in a stage of its own: Input's fold must come first in the frame.
void Input::SetUiHitTest(std::function<bool(glm::vec2)> hitTest) {
    EnsureStage();
    State().uiHitTest = std::move(hitTest);
}

bool Input::IsOverUi(glm::vec2 position) {
    return HitsUi(position);
}

void Input::SetScreenSize(int width, int height) {
    State().screenSize = {std::max(0, width), std::max(0, height)};
}

glm::ivec2 Input::ScreenSize() {
    auto& s = State();
    // A size that was set wins; the remembered window is asked only while either side is 0.
    if (s.screenSize.x > 0 && s.screenSize.y > 0) return s.screenSize;
    return WindowSize(s.windowId);
}

glm::vec2 Input::ToBottomLeft(glm::vec2 topLeft) {
    // On a height of 600, y = 100 from the top becomes 500 from the bottom.
    return {topLeft.x, static_cast<float>(ScreenSize().y) - topLeft.y};
}

bool Input::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const auto& b = event.button;
        // SDL can synthesise mouse events from touches; taking those as well would count one
        // finger twice.
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return false;
        State().windowId = b.windowID;
        Queue(event.type == SDL_MOUSEBUTTONDOWN ? RawKind::DOWN : RawKind::UP, {Stream::MOUSE, 0},
              {static_cast<float>(b.x), static_cast<float>(b.y)});
        return true;
    }
    case SDL_MOUSEMOTION: {
        const auto& m = event.motion;
        if (m.which == SDL_TOUCH_MOUSEID) return false;
        Queue(RawKind::MOVE, {Stream::MOUSE, 0}, {static_cast<float>(m.x), static_cast<float>(m.y)});
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const auto& f = event.tfinger;
        // The reverse case: touch events made from the mouse are dropped, since the mouse has a
        // stream of its own.
        if (f.touchId == SDL_MOUSE_TOUCHID) return false;
        if (f.windowID) State().windowId = f.windowID;
        RawKind kind = event.type == SDL_FINGERDOWN ? RawKind::DOWN
                       : event.type == SDL_FINGERUP ? RawKind::UP
                                                    : RawKind::MOVE;
        // Finger ids are only unique per touch device; fold the device into the key.
        Queue(kind,
              {Stream::FINGER, static_cast<long long>(f.touchId) * 1000003LL + static_cast<long long>(f.fingerId)},
              FingerPixels(f));
        return true;
    }
    case SDL_KEYDOWN: {
        const auto& k = event.key;
        // Key repeats are skipped, so holding the key counts as one back press.
        if (k.repeat || (k.keysym.sym != SDLK_ESCAPE && k.keysym.sym != SDLK_AC_BACK)) return false;
        InjectBack();
        return true;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SetScreenSize(event.window.data1, event.window.data2);
            return true;
        }
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Once focus is gone the lifts may not arrive, so held touches are cancelled rather
            // than left down.
            CancelAll();
            return true;
        }
        return false;
    case SDL_APP_WILLENTERBACKGROUND:
        CancelAll();
        return true;
    default:
        return false;
    }
}

void Input::BeginFrame() {
    EnsureStage();
    State().shellDrivesFrames = true;
    Fold();
}

void Input::InjectTouch(TouchPhase phase, float x, float y, int fingerId) {
    RawKind kind;
    switch (phase) {
    case TouchPhase::BEGAN:
        kind = RawKind::DOWN;
        break;
    case TouchPhase::MOVED:
        kind = RawKind::MOVE;
        break;
    case TouchPhase::ENDED:
        kind = RawKind::UP;
        break;
    case TouchPhase::CANCELED:
        kind = RawKind::CANCEL;
        break;
    // STATIONARY is what Fold assigns when nothing happens to a touch, so there is no event to
    // queue for it.
    default:
        return;
    }
    Queue(kind, {Stream::INJECTED, fingerId}, {x, y});
}

void Input::InjectBack() {
    EnsureStage();
    ++State().pendingBack;
}

bool Input::StartRecording(const std::filesystem::path& path) {
    EnsureStage();
    auto recorder = std::make_unique<InputRecorder>();
    // Opened before it replaces the current recorder, so a failed start leaves a running recording
    // alone.
    if (!recorder->Open(path)) return false;
    State().recorder = std::move(recorder);
    Log::Info("#Input# Recording touches to '" + path.string() + "'");
    return true;
}

void Input::StopRecording() {
    State().recorder.reset();
}

bool Input::IsRecording() {
    return State().recorder != nullptr;
}

bool Input::StartReplay(const std::filesystem::path& path) {
    EnsureStage();
    auto replayer = std::make_unique<InputReplayer>();
    // Likewise, a file that fails to load leaves the present replay in place.
    if (!replayer->Load(path)) return false;
    Log::Info("#Input# Replaying " + std::to_string(replayer->Entries().size()) + " touch changes from '" +
              path.string() + "'");
    State().replayer = std::move(replayer);
    return true;
}

void Input::StopReplay() {
    // Touches the replay was holding are not dropped here: the next fold finds them under REPLAY
    // keys and cancels them.
    State().replayer.reset();
}

bool Input::IsReplaying() {
    auto& r = State().replayer;
    return r && !r->Finished();
}

bool Input::ApplyCommandLine(std::vector<std::string>& args) {
    bool ok = true;
    // The index moves only past arguments that are not handled here. Handled ones are erased,
    // which brings the next argument into the same slot.
    for (size_t i = 0; i < args.size();) {
        bool record = args[i] == "--record";
        if (!record && args[i] != "--replay") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            Log::Warning("#Input# " + args[i] + " needs a file name; ignored");
            args.erase(args.begin() + static_cast<long>(i));
            ok = false;
            continue;
        }
        // Refers into args, so it must not be used after the erase below.
        const std::string& file = args[i + 1];
        // The start stands left of the && so that it runs even after an earlier failure; with the
        // operands swapped it would be skipped.
        ok = (record ? StartRecording(file) : StartReplay(file)) && ok;
        // Option and file name both go, even when the start failed: "--replay a.txt x" leaves just
        // "x".
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    }
    return ok;
}

void Input::Reset() {
    auto& s = State();
    bool registered = s.stageRegistered;
    // Drops the queue, touches, hit test, recorder and replayer, and hands the folding back to the
    // engine stage.
    s = InputState{};
    // The stage is an engine system: it outlives Engine::Reset, which calls this.
    s.stageRegistered = registered;
}
