/*
 * Turns touches into pointer calls on scene nodes. Install gives Input the hit test and registers
 * Process, which follows each finger from BEGAN to its end through one record kept by finger id.
 * Handlers are looked up from the hit graphic towards the root. A touch that began over no graphic
 * gets no record, so its later phases are ignored.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <glm/geometric.hpp>

#include <map>

namespace {

// The Refs are what is relied on between frames; the plain pointers in `data` are refreshed from
// them before each later phase is handled.
struct LiveTouch {
    PointerEventData data;
    Ref<SceneObject> pressed;
    Ref<SceneObject> drag;
};

// A map keeps references to its entries valid while others come and go, which Process needs as it
// holds one across handler calls.
std::map<int, LiveTouch>& Live() {
    static std::map<int, LiveTouch> live;
    return live;
}

template <typename H>
SceneObject* FindHandler(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->Parent()) {
        for (auto& c : o->Components()) {
            if (c->Enabled() && dynamic_cast<H*>(c.get())) return o;
        }
    }
    return nullptr;
}

// Calls `f` on every enabled handler of kind H of the node; handlers may destroy the node.
template <typename H, typename F>
void Send(SceneObject* node, F f) {
    if (!node || node->IsDestroyed()) return;
    // Gathered before the first call, so a handler may change the node's components without
    // upsetting the loop. One that is gone or disabled by its turn is skipped.
    std::vector<Ref<Component>> targets;
    for (auto& c : node->Components())
        if (c->Enabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (Component* c = t.Get(); c && c->Enabled()) f(*dynamic_cast<H*>(c));
}

// A node counts as under itself.
bool IsUnder(SceneObject* node, SceneObject* ancestor) {
    for (SceneObject* o = node; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

void EventSystem::Install() {
    // Before the routing stage: setting the hook registers Input's stage, so this frame's
    // touches are folded before they are routed, not a frame later.
    Input::SetUiHitTest([](glm::vec2 p) { return Canvas::Raycast(p) != nullptr; });
    // A static initialiser runs once, so the repeated calls from canvases do not route touches
    // twice.
    static const bool registered = [] {
        Engine::AddSystem(
            FrameStage::INPUT, [] { Process(); }, [] { Live().clear(); });
        return true;
    }();
    (void)registered;
}

void EventSystem::Process() {
    auto& live = Live();
    for (const Touch& t : Input::Touches()) {
        if (t.phase == TouchPhase::BEGAN) {
            Graphic* hit = Canvas::Raycast(t.position);
            if (!hit) continue;
            LiveTouch lt;
            lt.data.pointerId = t.fingerId;
            lt.data.position = lt.data.pressPosition = t.position;
            lt.data.eligibleForClick = true;
            SceneObject* node = &hit->GetSceneObject();
            // Both searches climb the same path, so when both succeed one node is the other or
            // lies under it. A down handler on a child of a clickable node makes the child the
            // pressed one.
            SceneObject* down = FindHandler<IPointerDownHandler>(node);
            SceneObject* click = FindHandler<IPointerClickHandler>(node);
            // The press belongs to the nearer of the two, as a button answers both.
            SceneObject* press = down && (!click || IsUnder(down, click)) ? down : click;
            lt.pressed = press;
            lt.drag = FindHandler<IDragHandler>(node);
            lt.data.pressed = press;
            lt.data.dragTarget = lt.drag.Get();
            live[t.fingerId] = lt;
            // Handlers get the stored record, so what they change in it lasts for the rest of the
            // touch.
            auto& stored = live[t.fingerId];
            Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(stored.data); });
            continue;
        }
        auto it = live.find(t.fingerId);
        if (it == live.end()) continue;
        LiveTouch& lt = it->second;
        // Taken before the position is overwritten.
        lt.data.delta = t.position - lt.data.position;
        lt.data.position = t.position;
        lt.data.pressed = lt.pressed.Get();
        lt.data.dragTarget = lt.drag.Get();
        if (t.phase == TouchPhase::MOVED) {
            SceneObject* drag = lt.drag.Get();
            // Measured from the press point and not per move, so a slow drag also starts. The move
            // that starts it sends OnBeginDrag and then OnDrag.
            if (!lt.data.dragging && drag && glm::distance(t.position, lt.data.pressPosition) > DRAG_THRESHOLD_PIXELS) {
                lt.data.dragging = true;
                // A drag taken by a node other than the pressed one (a scroll view around a
                // button) is no longer a tap on the button.
                if (drag != lt.pressed.Get()) lt.data.eligibleForClick = false;
                Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnBeginDrag(lt.data); });
            }
            if (lt.data.dragging) Send<IDragHandler>(lt.drag.Get(), [&](IDragHandler& h) { h.OnDrag(lt.data); });
            continue;
        }
        if (t.phase == TouchPhase::ENDED || t.phase == TouchPhase::CANCELED) {
            // Copied and erased before any handler runs, so PressedBy no longer reports this
            // finger and a handler that calls Reset leaves `done` intact.
            LiveTouch done = lt;
            live.erase(it);
            SceneObject* pressed = done.pressed.Get();
            Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(done.data); });
            if (done.data.dragging)
                Send<IDragHandler>(done.drag.Get(), [&](IDragHandler& h) { h.OnEndDrag(done.data); });
            // A cancelled touch gets its up and end-drag calls but no click. The hit test is
            // repeated here, after those handlers ran, and accepts the pressed node or anything
            // under it.
            if (t.phase == TouchPhase::ENDED && done.data.eligibleForClick && pressed && !pressed->IsDestroyed()) {
                Graphic* over = Canvas::Raycast(t.position);
                if (over && IsUnder(&over->GetSceneObject(), pressed))
                    Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(done.data); });
            }
        }
    }
}

SceneObject* EventSystem::PressedBy(int pointerId) {
    auto it = Live().find(pointerId);
    return it == Live().end() ? nullptr : it->second.pressed.Get();
}

// Drops the touches without up or end-drag calls; those fingers are ignored until they begin
// again.
void EventSystem::Reset() {
    Live().clear();
}
