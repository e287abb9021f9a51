/*
 * Writes the laid-out widget trees of all canvases as JSON lines, either every few frames or once
 * at the end. Capture updates the canvases and walks each tree from its root, carrying group state
 * downwards; WriteLine puts the result in the open file. Start, the render-stage callback and
 * Finish share one static state, whose open stream is what marks a dump as active.
 */
#include "platform/ui/UiDump.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <memory>

namespace {

struct DumpState {
    std::unique_ptr<std::ofstream> out;
    int every = 0;
    bool systemAdded = false;
};

DumpState& State() {
    static DumpState s;
    return s;
}

// Game components outrank the toolkit's: a dialog node is named after the dialog.
int RankOf(const Component& c) {
    if (auto* u = dynamic_cast<const UiBehaviour*>(&c)) return static_cast<int>(u->Rank());
    return static_cast<int>(UiBehaviour::DumpRank::CONTROL) + 1;
}

// On equal ranks the first component wins. A best rank of NONE does not name the node, so it falls
// back to the plain rectangle type.
std::string TypeOf(const SceneObject& o) {
    const Component* best = nullptr;
    int bestRank = -1;
    for (auto& c : o.Components()) {
        int r = RankOf(*c);
        if (r > bestRank) {
            best = c.get();
            bestRank = r;
        }
    }
    return best && bestRank > 0 ? best->TypeName() : "RectTransform";
}

float Round2(float v) {
    return std::round(v * 100.0f) / 100.0f;
}

// Children come after their parent in the output. The group state is passed by value, so what one
// branch multiplies in does not reach its siblings.
void Walk(const RectTransform& node, const std::string& prefix, CanvasGroup::State groups, nlohmann::json& out) {
    const SceneObject& o = node.GetSceneObject();
    for (auto* g : o.GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        // Starts again from the default state, so this group's own values are applied after the
        // parents' are dropped.
        if (g->ignoreParentGroups) groups = {};
        groups.alpha *= g->alpha;
        groups.interactable = groups.interactable && g->interactable;
        groups.blocksRaycasts = groups.blocksRaycasts && g->blocksRaycasts;
    }
    std::string path = prefix.empty() ? o.Name() : prefix + "/" + o.Name();
    UiRect r = node.ScreenRect();
    float alpha = groups.alpha;
    // The graphic's own alpha counts for this widget only: with a group at 0.5 and a colour at 0.5
    // it reports 0.25, while its children still inherit 0.5.
    if (auto* g = o.GetComponent<Graphic>(); g && g->Enabled()) alpha *= g->Color().a;
    nlohmann::json w;
    w["path"] = path;
    w["type"] = TypeOf(o);
    w["rect"] = {Round2(r.x), Round2(r.y), Round2(r.width), Round2(r.height)};
    w["alpha"] = Round2(alpha);
    w["interactable"] = UiDump::IsInteractable(o, groups);
    if (auto* t = o.GetComponent<Text>()) {
        w["text"] = t->GetText();
        // Did not fit its rect even at the smallest best-fit size.
        if (t->LastLayout().overflows) w["overflows"] = true;
    }
    out.push_back(std::move(w));
    for (Transform* child : node.GetTransform().Children()) {
        const SceneObject& co = child->GetSceneObject();
        // Skipping a child drops its whole subtree, and so does a child without a rectangle below.
        if (!co.ActiveSelf() || co.IsDestroyed()) continue;
        if (auto* rt = co.GetComponent<RectTransform>()) Walk(*rt, path, groups, out);
    }
}

void WriteLine() {
    auto& s = State();
    if (!s.out) return;
    *s.out << UiDump::Capture().dump() << "\n";
    // Flushed per line so that a reader can follow the file while the program runs.
    s.out->flush();
}

}  // namespace

nlohmann::json UiDump::Capture() {
    // Layout has to run first, or the walk would report rectangles from before the latest changes.
    Canvas::UpdateAll(true);
    nlohmann::json widgets = nlohmann::json::array();
    for (Canvas* c : Canvas::All()) {
        if (auto* rt = c->GetSceneObject().GetComponent<RectTransform>()) Walk(*rt, "", {}, widgets);
    }
    return {{"frame", Time::FrameCount()}, {"widgets", widgets}};
}

bool UiDump::Start(const std::filesystem::path& file, int every) {
    auto& s = State();
    // Opened into a local first: when this fails, a dump already running keeps its stream and
    // interval.
    auto out = std::make_unique<std::ofstream>(file, std::ios::trunc);
    if (!*out) {
        Log::Warning("#UiDump# Cannot write the widget dump " + file.string());
        return false;
    }
    s.out = std::move(out);
    s.every = every > 0 ? every : 0;
    // The callback is registered once and reads the shared state, so a later Start reuses it with
    // the new file and interval.
    if (!s.systemAdded) {
        s.systemAdded = true;
        Engine::AddSystem(FrameStage::RENDER, [] {
            auto& st = State();
            if (st.out && st.every > 0 && Time::FrameCount() % st.every == 0) WriteLine();
        });
    }
    return true;
}

void UiDump::Finish() {
    auto& s = State();
    if (!s.out) return;
    // With an interval the lines are already written; without one this is the only line. A second
    // Finish finds no stream and does nothing.
    if (s.every == 0) WriteLine();
    s.out.reset();
}

bool UiDump::IsActive() {
    return State().out != nullptr;
}

// One enabled selectable that is switched off vetoes the node, even when another component on it
// handles clicks. Disabled components count neither for nor against.
bool UiDump::IsInteractable(const SceneObject& o, const CanvasGroup::State& groups) {
    if (!groups.interactable || !groups.blocksRaycasts) return false;
    bool any = false;
    for (auto& c : o.Components()) {
        if (!c->Enabled()) continue;
        if (auto* s = dynamic_cast<const Selectable*>(c.get())) {
            if (!s->interactable) return false;
            any = true;
        } else if (dynamic_cast<const IPointerClickHandler*>(c.get()) ||
                   dynamic_cast<const IPointerDownHandler*>(c.get())) {
            any = true;
        }
    }
    return any;
}
