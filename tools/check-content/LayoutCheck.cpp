/*
 * Finds layout faults on the screen as it currently stands. For each active canvas, Walk flattens
 * the node tree into a list of widgets with their clipped pixel rects, and Find compares these
 * with the touch size, the safe area, each other and the shapes of world objects. ScreenShape
 * builds such a shape beforehand, by projecting an object's meshes and marking a grid of covered
 * cells, and the caller passes the shapes to Find. Rects are window pixels with y pointing down;
 * limits given in reference units are multiplied by the canvas scale.
 */
#include "LayoutCheck.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiDump.h"
#include "ui/TextAnim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace {

// The SDK's banner strip lives in the bottom band the safe area leaves for it.
constexpr const char* BANNER_CANVAS = "BannerCanvas";
constexpr const char* GAME_DIALOGS = "CanvasUI/Dialogs/";

// One node of a canvas, kept in a flat list so that any two can be compared without the tree. The
// flags start false and are set by Walk only when the node passes their tests.
struct Widget {
    std::string path;
    std::string screen;
    UiRect rect;        // window pixels, top left origin, clipped by masks
    UiRect ink;         // a text's glyphs; the rect otherwise
    float unit = 1.0f;  // pixels per reference unit
    std::string text;
    bool isText = false;
    bool visible = false;
    bool tappable = false;
    // A node that fills nearly the whole canvas. Find leaves these out, since everything on the
    // screen would overlap them.
    bool backdrop = false;
    bool banner = false;
    // Position in the walk, parents before children and siblings in turn; a higher number is taken
    // as drawn later, on top.
    int order = 0;
};

bool Empty(const UiRect& r) {
    return r.width <= 0.0f || r.height <= 0.0f;
}

// Rects that are apart give zero size, never a negative one, so Empty works on the result. Spans 0
// to 10 and 8 to 20 give 8 with a width of 2.
UiRect Intersect(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

UiRect Inflate(const UiRect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2.0f * by, r.height + 2.0f * by};
}

// More than a sliver in common (half a pixel either way is rounding).
bool Overlap(const UiRect& a, const UiRect& b) {
    UiRect i = Intersect(a, b);
    return i.width > 0.5f && i.height > 0.5f;
}

bool Contains(const UiRect& outer, const UiRect& inner) {
    // One pixel of slack on each side, so rounding does not push a widget out of a parent it fits
    // exactly.
    const float e = 1.0f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

// Each game dialog counts as a screen of its own: "CanvasUI/Dialogs/Pause/Panel/Ok" gives
// "CanvasUI/Dialogs/Pause", while "CanvasUI/Top/Score" gives "CanvasUI". Without a further slash,
// find returns npos and the whole path is kept.
std::string ScreenOf(const std::string& path) {
    if (path.rfind(GAME_DIALOGS, 0) == 0) {
        size_t end = path.find('/', std::char_traits<char>::length(GAME_DIALOGS));
        return path.substr(0, end);
    }
    return path.substr(0, path.find('/'));
}

// Shared by reference through the whole recursion, so that order keeps counting across branches.
// The group state and the clip go by value instead, so a change in one branch does not reach its
// siblings.
struct WalkState {
    const Canvas* canvas = nullptr;
    UiRect canvasRect;
    std::vector<Widget>* out = nullptr;
    int order = 0;
};

// Records the node and then its active children, depth first. Clip is the part of the window that
// the masks above leave open.
void Walk(const RectTransform& node, const std::string& prefix, CanvasGroup::State groups, UiRect clip, WalkState& s) {
    const SceneObject& o = node.GetSceneObject();
    for (auto* g : o.GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        // Drops what was inherited before this group's own values are applied. Otherwise alphas
        // multiply: 0.5 inside 0.5 gives 0.25.
        if (g->ignoreParentGroups) groups = {};
        groups.alpha *= g->alpha;
        groups.interactable = groups.interactable && g->interactable;
        groups.blocksRaycasts = groups.blocksRaycasts && g->blocksRaycasts;
    }
    std::string path = prefix.empty() ? o.Name() : prefix + "/" + o.Name();
    UiRect full = node.ScreenRect();
    Widget w;
    w.path = path;
    w.screen = ScreenOf(path);
    w.rect = Intersect(full, clip);
    w.ink = w.rect;
    w.unit = s.canvas->ScaleFactor();
    w.order = s.order++;
    w.banner = path.rfind(BANNER_CANVAS, 0) == 0;
    UiRect c = s.canvasRect;
    // Judged by the unclipped rect, so a mask does not turn a full-screen panel into an ordinary
    // widget.
    w.backdrop = full.width >= 0.98f * c.width && full.height >= 0.9f * c.height;
    w.tappable = UiDump::IsInteractable(o, groups) && !Empty(w.rect);
    if (auto* g = o.GetComponent<Graphic>(); g && g->Enabled() && !Empty(w.rect)) {
        float alpha = groups.alpha * g->Color().a;
        if (auto* t = dynamic_cast<const Text*>(g)) {
            // A text whose characters have not begun to pop in is not on screen yet.
            const TextAnim* anim = o.GetComponent<TextAnim>();
            // Assumes waiting when the animation has an entry for each character; the loop below
            // drops that as soon as one entry has a time above 0.
            bool waiting = anim && anim->Enabled() && static_cast<int>(anim->Entries().size()) >= t->CharacterCount() &&
                           !anim->Entries().empty();
            for (const TextAnim::Data& e : waiting ? anim->Entries() : std::vector<TextAnim::Data>{})
                if (e.time > 0.0f) waiting = false;
            if (!t->GetText().empty() && alpha > 0.02f && !waiting) {
                // Lays the text out again to get the real glyph quads, because a text's rect is
                // often much larger than what is drawn in it.
                TextLayoutResult r = TextLayout::Layout(t->GetText(), t->Settings(), node.GetRect().Size(), w.unit,
                                                        GlyphAtlas::Default(), FontLibrary::Default());
                if (!r.quads.empty()) {
                    glm::vec2 lo(1e30f), hi(-1e30f);
                    for (const GlyphQuad& q : r.quads) {
                        lo = glm::min(lo, q.min);
                        hi = glm::max(hi, q.max);
                    }
                    // Quads are in the rect's own space: origin bottom left, y up, canvas units; a
                    // node scaled by an animation scales them too.
                    glm::vec2 size = node.GetRect().Size() * w.unit;
                    // Ratio of the rect on screen to its unscaled size. A rect of 200 units at 1.5
                    // pixels each is 300 pixels; if it shows 330 wide, k.x is 1.1. A side of zero
                    // length keeps 1 to avoid dividing by it.
                    glm::vec2 k{size.x > 0.0f ? full.width / size.x : 1.0f,
                                size.y > 0.0f ? full.height / size.y : 1.0f};
                    // Flips y: the glyph top hi.y is measured up from the rect's bottom edge. With
                    // full.y 100, height 50 and hi.y 40 at scale 1, the ink starts at 110.
                    UiRect ink{full.x + lo.x * w.unit * k.x, full.y + full.height - hi.y * w.unit * k.y,
                               (hi.x - lo.x) * w.unit * k.x, (hi.y - lo.y) * w.unit * k.y};
                    w.ink = Intersect(ink, clip);
                    // A text whose glyphs are all clipped away is neither text nor visible, so it
                    // takes no part in the overlap tests.
                    w.isText = !Empty(w.ink);
                    w.visible = w.isText;
                    w.text = t->GetText();
                }
            }
        } else if (alpha > 0.02f) {
            auto* image = dynamic_cast<const Image*>(g);
            w.visible = !image || image->GetSprite() || g->Color().a > 0.02f;
        }
    }
    s.out->push_back(w);
    // Comes after the node is recorded, because a mask clips its children and not itself.
    if (o.GetComponent<Mask>()) clip = Intersect(clip, full);
    for (Transform* child : node.GetTransform().Children()) {
        const SceneObject& co = child->GetSceneObject();
        // Skipping the node skips everything below it, as hidden parents hide their children.
        if (!co.ActiveSelf() || co.IsDestroyed()) continue;
        if (auto* rt = co.GetComponent<RectTransform>()) Walk(*rt, path, groups, clip, s);
    }
}

// True for the same path or when one node lies under the other, since a button and its own label
// overlap by design. The slash test keeps "A/Bc" from counting as a child of "A/B".
bool Related(const Widget& a, const Widget& b) {
    auto under = [](const std::string& p, const std::string& q) {
        return p.size() > q.size() && p.compare(0, q.size(), q) == 0 && p[q.size()] == '/';
    };
    return a.path == b.path || under(a.path, b.path) || under(b.path, a.path);
}

// Looks for an ancestor of the text that is visible, drawn after the other widget and large enough
// to hold the whole disputed region; such a face hides the other widget there.
bool CoveredByOwnFace(const std::vector<Widget>& widgets, const std::unordered_map<std::string, size_t>& byPath,
                      const Widget& text, int otherOrder, const UiRect& region) {
    // Climbs one level at a time: "A/B/Label" tries "A/B", then "A". The test for cut > 0 keeps
    // cut - 1 from wrapping round.
    for (size_t cut = text.path.rfind('/'); cut != std::string::npos && cut > 0; cut = text.path.rfind('/', cut - 1)) {
        auto it = byPath.find(text.path.substr(0, cut));
        if (it == byPath.end()) continue;
        const Widget& face = widgets[it->second];
        if (face.visible && !face.isText && face.order > otherOrder && Contains(face.rect, region)) return true;
    }
    return false;
}

// Converts pixels back to reference units, so the sizes in a finding can be compared with the
// layout's own numbers whatever the window size.
std::string Units(const UiRect& r, float unit) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.0fx%.0f at (%.0f, %.0f)", r.width / unit, r.height / unit, r.x / unit,
                  r.y / unit);
    return buf;
}

}  // namespace

std::vector<LayoutCheck::Finding> LayoutCheck::Find(const std::vector<WorldShape>& world) {
    // Comes first because everything below reads rects from the canvases.
    Canvas::UpdateAll(true);
    std::vector<Finding> found;
    for (Canvas* canvas : Canvas::All()) {
        const SceneObject& co = canvas->GetSceneObject();
        if (!co.ActiveInHierarchy()) continue;
        auto* root = co.GetComponent<RectTransform>();
        if (!root) continue;
        std::vector<Widget> widgets;
        WalkState s;
        s.canvas = canvas;
        s.canvasRect = root->ScreenRect();
        s.out = &widgets;
        Walk(*root, "", {}, s.canvasRect, s);
        std::unordered_map<std::string, size_t> byPath;
        // emplace keeps the first widget when siblings share a name, so a lookup by path gives the
        // earlier one.
        for (size_t i = 0; i < widgets.size(); ++i) byPath.emplace(widgets[i].path, i);
        const UiRect c = s.canvasRect;
        const float unit = canvas->ScaleFactor();
        const UiRect safe{c.x + SAFE_SIDE * unit, c.y + SAFE_TOP * unit, c.width - 2.0f * SAFE_SIDE * unit,
                          c.height - (SAFE_TOP + SAFE_BOTTOM) * unit};
        for (size_t i = 0; i < widgets.size(); ++i) {
            const Widget& a = widgets[i];
            if (a.backdrop) continue;
            // The half pixel forgives rounding. The clipped rect is measured, so a button partly
            // cut off by a mask counts with what is left of it.
            if (a.tappable && (a.rect.width + 0.5f < TOUCH_TARGET * unit || a.rect.height + 0.5f < TOUCH_TARGET * unit))
                found.push_back({"small tappable", a.path, "", "", Units(a.rect, unit)});
            // A tappable is judged by its rect, a text by its glyphs alone, so an empty margin of
            // a text may reach outside.
            if (!a.banner && ((a.tappable && !Contains(safe, a.rect)) || (a.isText && !Contains(safe, a.ink))))
                found.push_back({"outside safe area", a.path, "", a.text, Units(a.isText ? a.ink : a.rect, unit)});
            // Starting at i + 1 visits each pair once. Pairs on different screens are left out, as
            // a dialog may lie over what is behind it.
            for (size_t j = i + 1; j < widgets.size(); ++j) {
                const Widget& b = widgets[j];
                if (b.backdrop || a.screen != b.screen || Related(a, b)) continue;
                if (a.tappable && b.tappable && Overlap(a.rect, b.rect))
                    found.push_back({"tappables overlap", a.path, b.path, "", Units(Intersect(a.rect, b.rect), unit)});
                // A text near another visible widget, unless that widget is the face it lies on
                // (drawn before it and holding it whole).
                for (auto [t, w] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
                    if (!t->isText || !w->visible) continue;
                    if (w->isText && t == &b) continue;  // a pair of texts is seen once
                    if (w->order < t->order && Contains(w->rect, t->rect)) continue;
                    UiRect other = w->isText ? w->ink : w->rect;
                    // Only the text's ink is widened, by the clearance on each side, so a widget
                    // that comes too close is found even without touching it.
                    UiRect near = Intersect(Inflate(t->ink, TEXT_CLEARANCE * unit), other);
                    if (Empty(near) || near.width <= 0.5f || near.height <= 0.5f) continue;
                    // A text on a face of its own drawn over the other widget (a badge on an
                    // icon's corner) does not touch it.
                    if (CoveredByOwnFace(widgets, byPath, *t, w->order, near)) continue;
                    found.push_back({"text overlap", t->path, w->path, t->text, Units(near, unit)});
                }
            }
            // ScreenOf gives dialogs longer names, so this takes in only texts of CanvasUI outside
            // its dialogs.
            if (a.isText && a.screen == "CanvasUI")
                for (const WorldShape& shape : world)
                    if (shape.Covers(a.ink))
                        found.push_back(
                            {"over the world", a.path, shape.name, a.text, Units(Intersect(a.ink, shape.box), unit)});
        }
    }
    return found;
}

// Turns the shared part of rect and box into a range of grid cells and looks for a covered one, so
// a text over an empty corner of the box is not reported.
bool LayoutCheck::WorldShape::Covers(const UiRect& rect) const {
    UiRect r = Intersect(rect, box);
    if (Empty(r)) return false;
    // Clamped because the far edge can fall just past the last cell. If a cell were 8 pixels, a
    // span from 10 to 21 would touch columns 1 and 2.
    int c0 = std::max(0, static_cast<int>((r.x - box.x) / cell)),
        c1 = std::min(columns - 1, static_cast<int>((r.x + r.width - box.x) / cell));
    int r0 = std::max(0, static_cast<int>((r.y - box.y) / cell)),
        r1 = std::min(rows - 1, static_cast<int>((r.y + r.height - box.y) / cell));
    for (int y = r0; y <= r1; ++y)
        for (int x = c0; x <= c1; ++x)
            if (covered[static_cast<size_t>(y * columns + x)]) return true;
    return false;
}

// Projects the meshes under root to window pixels, then fills the grid triangle by triangle. Gives
// nothing when no triangle lies in front of the camera.
std::optional<LayoutCheck::WorldShape> LayoutCheck::ScreenShape(const std::string& name, const Transform& root,
                                                                const Camera& camera) {
    const float height = static_cast<float>(camera.PixelHeight());
    std::vector<glm::vec2> corners;  // three per triangle in front of the camera
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->GetTransform().IsChildOf(&root)) continue;
        std::shared_ptr<Mesh> mesh = r->GetMesh();
        if (!mesh) continue;
        const glm::mat4 m = r->GetTransform().LocalToWorldMatrix();
        const auto& vertices = mesh->GetVertices();
        // Each vertex is projected once here, however many triangles and submeshes use it.
        std::vector<glm::vec3> screen(vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i)
            screen[i] = camera.WorldToScreenPoint(glm::vec3(m * glm::vec4(vertices[i], 1.0f)));
        for (int sub = 0; sub < mesh->SubMeshCount(); ++sub) {
            const auto& indices = mesh->GetIndices(sub);
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                const glm::vec3* p[3] = {&screen[indices[i]], &screen[indices[i + 1]], &screen[indices[i + 2]]};
                // A corner at or behind the camera has no usable screen position, so the whole
                // triangle is dropped, not cut.
                if (p[0]->z <= 0.0f || p[1]->z <= 0.0f || p[2]->z <= 0.0f) continue;
                // Screen points count y from the bottom, the UI rects from the top: at height
                // 1000, a y of 900 becomes 100.
                for (const glm::vec3* q : p) corners.push_back({q->x, height - q->y});
            }
        }
    }
    if (corners.empty()) return std::nullopt;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 c : corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    WorldShape shape;
    shape.name = name;
    shape.box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // The extra column takes the far edge: with a width of 40 and cells of 8, x = 40 falls in
    // column 5, so 6 are needed.
    shape.columns = static_cast<int>(shape.box.width / shape.cell) + 1;
    shape.rows = static_cast<int>(shape.box.height / shape.cell) + 1;
    shape.covered.assign(static_cast<size_t>(shape.columns * shape.rows), 0);
    // Twice the signed area of the triangle a, b, p; its sign tells on which side of the line from
    // a to b the point lies.
    auto edge = [](glm::vec2 a, glm::vec2 b, glm::vec2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        glm::vec2 a = corners[t], b = corners[t + 1], c = corners[t + 2];
        float area = edge(a, b, c);
        // A triangle seen edge-on covers nothing, and its sign would be no guide for the test
        // below.
        if (std::abs(area) < 1e-6f) continue;
        glm::vec2 tlo = glm::min(a, glm::min(b, c)) - shape.box.Min(),
                  thi = glm::max(a, glm::max(b, c)) - shape.box.Min();
        int x0 = std::max(0, static_cast<int>(tlo.x / shape.cell)),
            x1 = std::min(shape.columns - 1, static_cast<int>(thi.x / shape.cell));
        int y0 = std::max(0, static_cast<int>(tlo.y / shape.cell)),
            y1 = std::min(shape.rows - 1, static_cast<int>(thi.y / shape.cell));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                size_t at = static_cast<size_t>(y * shape.columns + x);
                if (shape.covered[at]) continue;
                // The cell's centre stands for the whole cell: column 2 with cells of 8 is tested
                // 20 pixels from the box's left edge.
                glm::vec2 p = shape.box.Min() + glm::vec2((static_cast<float>(x) + 0.5f) * shape.cell,
                                                          (static_cast<float>(y) + 0.5f) * shape.cell);
                float w0 = edge(b, c, p), w1 = edge(c, a, p), w2 = edge(a, b, p);
                // The centre is inside when it lies on the same side of all three edges. Which
                // sign that is depends on the winding, so triangles facing either way count.
                bool inside = area > 0.0f ? (w0 >= 0 && w1 >= 0 && w2 >= 0) : (w0 <= 0 && w1 <= 0 && w2 <= 0);
                if (inside) shape.covered[at] = 1;
            }
    }
    return shape;
}
