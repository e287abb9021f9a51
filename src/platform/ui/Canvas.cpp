/*
 * Lays out interface nodes, flattens them into a draw list and tests touches against that list.
 * Canvases join a shared registry when enabled and leave it when disabled; All() filters and sorts
 * it for UpdateAll and Raycast. UpdateCanvas sizes the root from the window, gathers the nodes,
 * lays them out and only then collects graphics, because mask clips are taken from finished rects.
 * Raycast walks the list backwards, so what comes last in draw order is hit first.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Layers.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

// Holds bare pointers in the order of enabling, so a canvas must pass through OnDisable before it
// is freed.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Lists a parent before its children, an order Layout depends on in both directions. A child
// without a RectTransform cuts off its whole subtree.
void CollectNodes(RectTransform& node, std::vector<RectTransform*>& out) {
    out.push_back(&node);
    for (Transform* child : node.GetTransform().Children()) {
        SceneObject& o = child->GetSceneObject();
        if (!o.ActiveSelf() || o.IsDestroyed()) continue;
        if (auto* rt = o.GetComponent<RectTransform>()) CollectNodes(*rt, out);
    }
}

template <typename T>
std::vector<T*> EnabledOf(const RectTransform& node) {
    std::vector<T*> out;
    for (auto& c : node.GetSceneObject().Components()) {
        if (!c->Enabled()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

// Rects that do not meet give a minimum above the maximum, which no point can satisfy: x from 0 to
// 100 with x from 150 to 200 gives 150 to 100.
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

}  // namespace

void Canvas::Awake() {
    if (!GetSceneObject().GetComponent<RectTransform>()) GetSceneObject().AddComponent<RectTransform>();
    GetSceneObject().SetLayer(Layers::UI);
    EventSystem::Install();
    UiRenderer::Install();
}

void Canvas::OnEnable() {
    auto& r = Registry();
    // Listed at most once, or the canvas would be updated and hit-tested twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    EventSystem::Install();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated comparison so that NaN is caught too. The other methods divide by the
    // factor, so it must stay positive and finite.
    if (!(factor > 0.0f) || !std::isfinite(factor)) factor = 1.0f;
    scaleFactor = factor;
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(Screen::Width(), Screen::Height()) / scaleFactor;
}

// Moves the origin from the centre to the bottom left, scales, then flips y. In a 1080x1920 window
// at factor 2 the size is 540x960, and (100, 200) becomes (740, 560); ScreenToCanvas takes that
// back to (100, 200).
glm::vec2 Canvas::CanvasToScreen(glm::vec2 c) const {
    glm::vec2 size = Size();
    return {(c.x + size.x * 0.5f) * scaleFactor,
            static_cast<float>(Screen::Height()) - (c.y + size.y * 0.5f) * scaleFactor};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 s) const {
    glm::vec2 size = Size();
    return {s.x / scaleFactor - size.x * 0.5f,
            (static_cast<float>(Screen::Height()) - s.y) / scaleFactor - size.y * 0.5f};
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->IsActiveAndEnabled() && !c->GetSceneObject().IsDestroyed()) out.push_back(c);
    // Stable, so among equal orders the canvas enabled later comes later and Raycast tries it
    // first.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::UpdateAll(bool force) {
    for (Canvas* c : All()) c->UpdateCanvas(force);
}

RectTransform& Canvas::CreateNode(const std::string& name, SceneObject* parent) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->SetLayer(Layers::UI);
    return *o->AddComponent<RectTransform>();
}

// The pointer is into drawList and is good only until the next rebuild. A mask's hidden shape is
// still found, with `drawn` false.
const Canvas::DrawItem* Canvas::Find(const Graphic& graphic) const {
    for (auto& item : drawList)
        if (item.graphic == &graphic) return &item;
    return nullptr;
}

void Canvas::UpdateCanvas(bool force) {
    long frame = Time::FrameCount();
    if (!force && frame == builtFrame) return;
    // Marked before the work, so an unforced call made during layout returns at once.
    builtFrame = frame;
    auto* root = GetSceneObject().GetComponent<RectTransform>();
    if (!root) return;
    glm::vec2 size = Size();
    root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    root->SetPivot({0.5f, 0.5f});
    root->SetSizeDelta(size);
    // The root's rect is set directly, centred on the origin, which is why Layout leaves the first
    // node out of UpdateRect.
    root->SetLayoutResult({-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, glm::mat4(1.0f));
    nodes.clear();
    CollectNodes(*root, nodes);
    Layout(nodes);

    drawList.clear();
    std::vector<std::pair<RectTransform*, DrawItem>> deferred;
    DrawItem base;
    base.clip = {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    Collect(*root, base, deferred, true);
    // Nodes on top come after everything else, in the order they were met; one on top inside
    // another goes after that one.
    for (size_t i = 0; i < deferred.size(); ++i) {
        // Copied, because Collect may append to `deferred` and move its storage.
        auto [node, state] = deferred[i];
        Collect(*node, state, deferred, true);
    }
}

// Width is settled for the whole tree before height, so a height may depend on a final width. On
// each axis wishes are gathered from the children up, then sizes are handed from the parents down.
void Canvas::Layout(const std::vector<RectTransform*>& list) {
    bool any = false;
    for (RectTransform* n : list) {
        if (!EnabledOf<ILayoutController>(*n).empty()) {
            any = true;
            break;
        }
    }
    if (any) {
        for (int axis = 0; axis < 2; ++axis) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                for (ILayoutElement* e : EnabledOf<ILayoutElement>(**it)) {
                    if (axis == 0)
                        e->CalculateLayoutInputHorizontal();
                    else
                        e->CalculateLayoutInputVertical();
                }
            }
            for (RectTransform* n : list) {
                // Refreshed first, so the controllers see a rect that follows the parent's new
                // one.
                if (n != list.front()) n->UpdateRect();
                auto controllers = EnabledOf<ILayoutController>(*n);
                // Controllers of the node's own size go first, so the others work with the size it
                // ends up with.
                std::stable_partition(controllers.begin(), controllers.end(),
                                      [](ILayoutController* c) { return dynamic_cast<ILayoutSelfController*>(c); });
                for (ILayoutController* c : controllers) {
                    if (axis == 0)
                        c->SetLayoutHorizontal();
                    else
                        c->SetLayoutVertical();
                }
            }
        }
    }
    // Controllers may have changed nodes after their last UpdateRect, so all are brought up to
    // date. Without controllers this is the only pass.
    for (RectTransform* n : list)
        if (n != list.front()) n->UpdateRect();
}

// `state` is passed by value, so what a node changes reaches its own subtree and not its siblings.
void Canvas::Collect(RectTransform& node, DrawItem state, std::vector<std::pair<RectTransform*, DrawItem>>& deferred,
                     bool isRoot) {
    if (!isRoot && node.OnTop()) {
        // Stored before the node's own groups are applied; they are applied once, when the node is
        // collected later. Clips and alpha from above still hold for it.
        deferred.emplace_back(&node, state);
        return;
    }
    SceneObject& o = node.GetSceneObject();
    // Groups are folded in before graphics, so they also affect graphics on the same node. An
    // alpha of 0.5 under 0.5 gives 0.25, or 0.5 if the inner group ignores its parents. The clip
    // is not reset by that.
    for (auto& c : o.Components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (!g || !g->Enabled()) continue;
        if (g->ignoreParentGroups) {
            state.alpha = 1.0f;
            state.interactable = state.blocksRaycasts = true;
        }
        state.alpha *= g->alpha;
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    // Found before any graphic is listed, so the order of components does not matter.
    Mask* mask = nullptr;
    for (auto& c : o.Components()) {
        if (auto* m = dynamic_cast<Mask*>(c.get()); m && m->Enabled()) mask = m;
    }
    for (auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->Enabled()) continue;
        DrawItem item = state;
        item.graphic = g;
        item.drawn = !(mask && !mask->showMaskGraphic);
        drawList.push_back(item);
    }
    // Narrowed after the node's own graphics are listed, so the mask cuts only what is below it.
    // Screen rects count from the top and clips from the bottom: in a height of 1920, y 100 with
    // height 200 becomes 1620 to 1820.
    if (mask) {
        UiRect s = node.ScreenRect();
        float H = static_cast<float>(Screen::Height());
        state.clip = Intersect(state.clip, {s.x, H - s.y - s.height, s.x + s.width, H - s.y});
    }
    for (Transform* child : node.GetTransform().Children()) {
        SceneObject& co = child->GetSceneObject();
        if (!co.ActiveSelf() || co.IsDestroyed()) continue;
        if (auto* rt = co.GetComponent<RectTransform>()) Collect(*rt, state, deferred, false);
    }
}

// Checks neither `interactable`, `alpha` nor `drawn`: a disabled control, a faded graphic or a
// hidden mask shape still takes the touch from what lies under it.
Graphic* Canvas::Raycast(glm::vec2 p) {
    auto canvases = All();
    float H = static_cast<float>(Screen::Height());
    glm::vec2 gl(p.x, H - p.y);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        // Touches are rare next to frames: lay out afresh so a widget moved this frame is hit where it is.
        c->UpdateCanvas(true);
        for (auto d = c->drawList.rbegin(); d != c->drawList.rend(); ++d) {
            Graphic* g = d->graphic;
            if (!g->raycastTarget || !d->blocksRaycasts) continue;
            if (gl.x < d->clip.x || gl.y < d->clip.y || gl.x > d->clip.z || gl.y > d->clip.w) continue;
            RectTransform* rt = g->Rect();
            glm::vec2 local;
            if (!rt || !rt->ScreenToLocal(p, local) || !rt->GetRect().Contains(local)) continue;
            if (!g->IsRaycastLocationValid(local)) continue;
            return g;
        }
    }
    return nullptr;
}
