/*
 * Moves a content node under a view by writing its anchored position, from a finger, a slide to a
 * page, or inertia and springs. While a drag lasts, UpdateDrag places the content; otherwise
 * LateUpdate advances it, through StepSnap while a slide runs, or StepFree when there are no
 * pages. Bounds are compared in the space of the content's parent, so differences between them can
 * be added to the anchored position directly. On release, a paged view turns finger speed and view
 * position into a page and hands it to SetPage. Layout puts a resting content back on its current
 * page.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Ease.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// The release speed is read over the last stretch of the drag, so a finger that stops before it
// lifts is no flick.
constexpr double FLICK_WINDOW_SECONDS = 0.1;
// Below this (canvas units per second) inertia and springs stop rather than creep.
constexpr float REST_SPEED = 1.0f;
// Offsets this small are "inside": float noise at an edge must not start a spring.
constexpr float EDGE_TOLERANCE = 0.001f;

// How far the content follows a finger that pulls it `overStretch` past an edge: less and less
// the further it goes, never more than the view's size.
float RubberDelta(float overStretch, float viewSize) {
    // The negated test also turns away a NaN size, and the division below needs a size above zero.
    if (!(viewSize > 0.0f)) return 0.0f;
    float sign = overStretch < 0.0f ? -1.0f : 1.0f;
    // With a view of 400, a pull of 100 past the edge gives 1 - 1 / 1.1375, about 0.121 of the
    // view, so the content moves some 48 units.
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// Critically damped spring towards `target`, reaching it in about `smoothTime`.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // A smooth time of zero or less would break the division on the next line.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    // The speed is passed by reference and carries over to the next frame; a caller that dropped
    // it would restart the spring from rest each time.
    speed = (speed - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // No overshoot past the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        speed = 0.0f;
    }
    return result;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return Rect();
}

// Only lists the page; it gets its place at the next layout. Once a page is listed, `pageCount` no
// longer counts.
void ScrollRect::AddPage(RectTransform& page) {
    pages.emplace_back(&page);
}

// A running slide is dropped with the pages it was heading for, and the content stays where it is.
void ScrollRect::ClearPages() {
    pages.clear();
    currentPage = 0;
    snapping = false;
}

std::vector<RectTransform*> ScrollRect::Pages() const {
    std::vector<RectTransform*> out;
    for (auto& p : pages)
        if (RectTransform* rt = p.Get(); rt && !rt->GetSceneObject().IsDestroyed()) out.push_back(rt);
    return out;
}

// Destroyed pages stay in the list but are not counted. If every listed page is gone the answer is
// 0, not `pageCount`.
int ScrollRect::PageCount() const {
    if (!pages.empty()) return static_cast<int>(Pages().size());
    return std::max(pageCount, 0);
}

// The stored index can outlive the pages it was chosen from, so it is clamped on reading: index 4
// with three pages left reads as 2.
int ScrollRect::CurrentPage() const {
    int n = PageCount();
    return n == 0 ? 0 : std::clamp(currentPage, 0, n - 1);
}

// An unchanged index raises no event, so sliding back to the same page after a short drag is
// silent.
void ScrollRect::SetCurrentPage(int index, bool notify) {
    if (index == currentPage) return;
    currentPage = index;
    if (notify) OnPageChanged.Raise(index);
}

void ScrollRect::SetPage(int index, bool animate) {
    int n = PageCount();
    if (n == 0) return;
    if (index < 0 || index >= n) {
        Log::Warning("#ScrollRect# Page " + std::to_string(index) + " of " + std::to_string(n) + " on '" +
                     GetSceneObject().Name() + "'; going to the nearest");
        index = std::clamp(index, 0, n - 1);
    }
    // Leftover speed from a drag must not carry on after the page is chosen.
    velocity = glm::vec2(0.0f);
    RectTransform* c = content.Get();
    if (animate && c && !dragging) {
        snapping = true;
        // The slide starts from where the content is now, which may be between pages or past an
        // edge.
        snapFrom = c->AnchoredPosition()[PagingAxis()];
        snapElapsed = 0.0f;
    } else {
        snapping = false;
    }
    SetCurrentPage(index, true);
    // The flags and the page are read again because the event above may have run a handler that
    // called SetPage itself; its choice then stands. During a drag only the page number changes,
    // and the finger keeps the content.
    if (!snapping && !dragging && c) {
        glm::vec2 p = c->AnchoredPosition();
        p[PagingAxis()] = PagePosition(CurrentPage());
        SetContentPosition(p);
    }
}

void ScrollRect::StopMovement() {
    velocity = glm::vec2(0.0f);
    snapping = false;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* view = Viewport();
    RectTransform* c = content.Get();
    if (!view) return {};
    UiRect r = view->GetRect();
    RectTransform* space = c ? c->ParentRect() : nullptr;
    // When the content is a direct child of the viewport, the view's rectangle is already in the
    // right space and no matrices are needed.
    if (!space || space == view) return {r.Min(), r.Max()};
    // The content sits elsewhere: carry the view's corners into its parent's space.
    glm::mat4 toSpace = glm::inverse(space->CanvasMatrix()) * view->CanvasMatrix();
    Bounds b{glm::vec2(1e30f), glm::vec2(-1e30f)};
    // All four corners are carried over, since under a rotation two opposite ones would not give
    // the full extent.
    for (glm::vec2 corner : {r.Min(), r.Max(), glm::vec2(r.x, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
        glm::vec2 p(toSpace * glm::vec4(corner, 0.0f, 1.0f));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    return c ? ContentBoundsAt(c->AnchoredPosition()) : Bounds{};
}

// Rebuilds the content's box from anchors, size, pivot and scale. With a parent from -200 to 200,
// anchors and pivot at 0.5, a width of 100 and a position of 30, the pivot lands at -200 + 200 +
// 30 = 30 and the box spans -20 to 80.
ScrollRect::Bounds ScrollRect::ContentBoundsAt(glm::vec2 anchoredPosition) const {
    RectTransform* c = content.Get();
    if (!c) return {};
    // From the content's own settings rather than its last layout, so a move shows at once.
    RectTransform* parent = c->ParentRect();
    UiRect pr = parent ? parent->GetRect() : UiRect{};
    glm::vec2 span = c->AnchorMax() - c->AnchorMin();
    glm::vec2 size = span * pr.Size() + c->SizeDelta();
    glm::vec2 pivotAt = pr.Min() + (c->AnchorMin() + span * c->Pivot()) * pr.Size() + anchoredPosition;
    glm::vec2 scale(c->GetTransform().LocalScale());
    glm::vec2 a = pivotAt - c->Pivot() * size * scale;
    glm::vec2 b = pivotAt + (glm::vec2(1.0f) - c->Pivot()) * size * scale;
    // A negative scale swaps the two corners, so they are sorted again.
    Bounds bounds{glm::min(a, b), glm::max(a, b)};

    // A content smaller than the view counts as the view's size, kept where its pivot puts it.
    Bounds view = ViewBounds();
    glm::vec2 contentSize = bounds.Size();
    glm::vec2 centre = (bounds.min + bounds.max) * 0.5f;
    glm::vec2 excess = view.Size() - contentSize;
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0.0f) {
            // Grows the box away from the pivot. A content of 100 in a view of 400 with pivot 0
            // has an excess of 300; its centre moves by +150, so the left edge stays put and the
            // right one gains 300.
            centre[axis] -= excess[axis] * (c->Pivot()[axis] - 0.5f);
            contentSize[axis] = view.Size()[axis];
        }
    }
    return {centre - contentSize * 0.5f, centre + contentSize * 0.5f};
}

// The shift that brings the content back over the view once it has moved by `delta`; zero while it
// covers the view. With the view at 0..400 and the content at 0..1000, a delta of 30 opens a gap
// on the left and gives -30.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::UNRESTRICTED) return offset;
    Bounds view = ViewBounds();
    Bounds b = ContentBounds();
    b.min += delta;
    b.max += delta;
    if (horizontal) {
        float minOffset = view.min.x - b.min.x;
        float maxOffset = view.max.x - b.max.x;
        if (minOffset < -EDGE_TOLERANCE)
            offset.x = minOffset;
        else if (maxOffset > EDGE_TOLERANCE)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = view.min.y - b.min.y;
        float maxOffset = view.max.y - b.max.y;
        if (maxOffset > EDGE_TOLERANCE)
            offset.y = maxOffset;
        else if (minOffset < -EDGE_TOLERANCE)
            offset.y = minOffset;
    }
    return offset;
}

// An axis that is switched off keeps its present value, so callers can pass a full position
// without checking the flags.
void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    glm::vec2 current = c->AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) c->SetAnchoredPosition(position);
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    Bounds view = ViewBounds();
    Bounds b = ContentBounds();
    glm::vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = b.Size()[axis] - view.Size()[axis];
        // With the view starting at -200, the content at -500 and 600 hidden, this gives 300 / 600
        // = 0.5. An axis with nothing hidden stays 0, which also avoids dividing by zero.
        if (hidden > EDGE_TOLERANCE) out[axis] = (view.min[axis] - b.min[axis]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    RectTransform* c = content.Get();
    if (!c) return;
    Bounds view = ViewBounds();
    Bounds b = ContentBounds();
    glm::vec2 p = c->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = b.Size()[axis] - view.Size()[axis];
        float wantedMin = view.min[axis] - value[axis] * hidden;
        // Shifts by the difference between the wanted and the present lower edge, so neither
        // anchors nor pivot need to be undone.
        p[axis] += wantedMin - b.min[axis];
    }
    SetContentPosition(p);
}

// Pages share the hidden range evenly. Three pages in a view of 400 hide 800, so page 1 has t =
// 0.5 and puts the content's left edge 400 left of the view's.
float ScrollRect::PagePosition(int index) const {
    RectTransform* c = content.Get();
    if (!c) return 0.0f;
    int axis = PagingAxis();
    int n = PageCount();
    float t = n > 1 ? static_cast<float>(index) / static_cast<float>(n - 1) : 0.0f;
    if (axis == 1) t = 1.0f - t;  // page 0 at the top
    Bounds view = ViewBounds();
    // Measured from the content at 0 rather than where it is, so the page's place comes out the
    // same to the last bit wherever the content was.
    glm::vec2 origin = c->AnchoredPosition();
    origin[axis] = 0.0f;
    Bounds b = ContentBoundsAt(origin);
    float hidden = std::max(0.0f, b.Size()[axis] - view.Size()[axis]);
    return view.min[axis] - t * hidden - b.min[axis];
}

// The inverse of PagePosition: a normalized position of 0.6 over three horizontal pages is 1.2, a
// fifth of the way from page 1 to page 2.
float ScrollRect::PageProgress() const {
    int n = PageCount();
    if (n <= 1) return 0.0f;
    int axis = PagingAxis();
    float t = NormalizedPosition()[axis];
    if (axis == 1) t = 1.0f - t;
    return t * static_cast<float>(n - 1);
}

// Maps into the parent's space rather than the content's own, because the content moves with the
// finger and would shift the reading.
bool ScrollRect::PointerInContentSpace(const PointerEventData& data, glm::vec2& local) const {
    RectTransform* c = content.Get();
    RectTransform* space = c ? c->ParentRect() : nullptr;
    return space && space->ScreenToLocal(data.position, local);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!c) {
        if (!warnedNoContent) Log::Warning("#ScrollRect# '" + GetSceneObject().Name() + "' has no content to scroll");
        warnedNoContent = true;
        return;
    }
    // If the pointer cannot be mapped, `dragging` stays false and the drag and release that follow
    // are ignored.
    if (!PointerInContentSpace(data, pointerStart)) return;
    dragging = true;
    // A finger can catch the content in mid-slide; the drag then starts from wherever it was.
    snapping = false;
    velocity = glm::vec2(0.0f);
    contentStart = c->AnchoredPosition();
    dragPosition = contentStart[PagingAxis()];
    samples.clear();
    samples.push_back({Time::RealTime(), dragPosition});
}

void ScrollRect::UpdateDrag(const PointerEventData& data) {
    RectTransform* c = content.Get();
    glm::vec2 local;
    if (!c || !PointerInContentSpace(data, local)) return;
    // Worked out from the start of the drag rather than step by step, so edge corrections do not
    // add up and the content meets the finger again when it comes back.
    glm::vec2 position = contentStart + (local - pointerStart);
    // Taken before the edge correction, so the release speed is the finger's and not that of the
    // slowed content.
    dragPosition = position[PagingAxis()];
    double now = Time::RealTime();
    // Two events at the same clock time share one sample, the later position winning.
    if (!samples.empty() && samples.back().time == now)
        samples.back().position = dragPosition;
    else
        samples.push_back({now, dragPosition});
    while (samples.size() > 2 && samples[1].time <= now - FLICK_WINDOW_SECONDS) samples.pop_front();

    glm::vec2 offset = CalculateOffset(position - c->AnchoredPosition());
    // Adding the offset puts the content on the edge. ELASTIC then lets it out again by the rubber
    // share, against the offset's direction.
    position += offset;
    if (movementType == MovementType::ELASTIC) {
        Bounds view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], view.Size()[axis]);
    }
    SetContentPosition(position);
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (dragging) UpdateDrag(data);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (!dragging) return;
    // The release point counts as a last sample. `dragging` must be cleared before the page is
    // chosen, because SetPage slides only when no drag is on.
    UpdateDrag(data);
    dragging = false;
    if (PageCount() > 0) ChoosePageAfterRelease();
}

void ScrollRect::ChoosePageAfterRelease() {
    // Speed since the last sample at least a window old (the oldest when the drag was shorter):
    // a finger that rested before lifting has none.
    double now = Time::RealTime();
    const Sample* base = samples.empty() ? nullptr : &samples.front();
    for (const Sample& s : samples)
        if (s.time <= now - FLICK_WINDOW_SECONDS) base = &s;
    float speed = 0.0f;
    // Without elapsed time there is no speed, and the nearest page is taken.
    if (base && now > base->time) speed = static_cast<float>((dragPosition - base->position) / (now - base->time));
    samples.clear();

    int axis = PagingAxis();
    // Content moving left (or up, for pages top first) brings the next page in.
    float forward = axis == 0 ? -speed : speed;
    float progress = PageProgress();
    int target = static_cast<int>(std::lround(progress));
    // From progress 1.2, a fast forward flick gives 1 + 1 = 2 and a fast backward one 2 - 1 = 1; a
    // slow release rounds to 1. Flicks past either end are clamped below.
    if (forward > flickSpeed)
        target = static_cast<int>(std::floor(progress)) + 1;
    else if (forward < -flickSpeed)
        target = static_cast<int>(std::ceil(progress)) - 1;
    SetPage(std::clamp(target, 0, PageCount() - 1), true);
}

void ScrollRect::LayoutPages() {
    RectTransform* self = Rect();
    RectTransform* c = content.Get();
    if (!self || !c) return;
    // Rectangles below this node are laid out after it; bring the path to the content's parent
    // and to the viewport up to date now, so the pages fit this frame's view.
    for (RectTransform* target : {Viewport(), c->ParentRect()}) {
        std::vector<RectTransform*> path;
        for (RectTransform* n = target; n && n != self; n = n->ParentRect()) path.push_back(n);
        // The path was collected from the bottom up, and UpdateRect reads the parent's last
        // rectangle, so it is walked in reverse.
        for (auto it = path.rbegin(); it != path.rend(); ++it) (*it)->UpdateRect();
    }

    std::vector<RectTransform*> live = Pages();
    int axis = PagingAxis();
    if (!live.empty()) {
        glm::vec2 view = ViewBounds().Size();
        float step = view[axis];
        // The content starts at the view's start edge (left, or top), holds every page along the
        // axis and fills the view across it.
        int across = 1 - axis;
        glm::vec2 anchorMin = c->AnchorMin(), anchorMax = c->AnchorMax(), pivot = c->Pivot();
        glm::vec2 size = c->SizeDelta(), position = c->AnchoredPosition();
        // Anchors and pivot meet at the start edge, so the content grows only towards later pages.
        // Its position along the axis is kept, which leaves a drag or slide undisturbed.
        anchorMin[axis] = anchorMax[axis] = pivot[axis] = axis == 0 ? 0.0f : 1.0f;
        size[axis] = step * static_cast<float>(live.size());
        anchorMin[across] = 0.0f;
        anchorMax[across] = 1.0f;
        size[across] = position[across] = 0.0f;
        c->SetAnchors(anchorMin, anchorMax);
        c->SetPivot(pivot);
        c->SetSizeDelta(size);
        c->SetAnchoredPosition(position);
        for (size_t i = 0; i < live.size(); ++i) {
            RectTransform& page = *live[i];
            // With a step of 400 the insets are 0, 400 and 800; for a vertical view they count
            // from the top, matching PagePosition.
            page.SetInsetAndSizeFromParentEdge(axis, step * static_cast<float>(i), step);
            glm::vec2 pMin = page.AnchorMin(), pMax = page.AnchorMax(), pSize = page.SizeDelta(),
                      pPos = page.AnchoredPosition();
            pMin[across] = 0.0f;
            pMax[across] = 1.0f;
            pSize[across] = pPos[across] = 0.0f;
            page.SetAnchors(pMin, pMax);
            page.SetSizeDelta(pSize);
            page.SetAnchoredPosition(pPos);
        }
    }
    // At rest, on the page exactly.
    if (PageCount() > 0 && !dragging && !snapping) {
        glm::vec2 p = c->AnchoredPosition();
        p[axis] = PagePosition(CurrentPage());
        SetContentPosition(p);
    }
}

void ScrollRect::StepSnap(float dt) {
    RectTransform* c = content.Get();
    if (!c) {
        snapping = false;
        return;
    }
    snapElapsed += dt;
    float t = snapDuration > 0.0f ? snapElapsed / snapDuration : 1.0f;
    int axis = PagingAxis();
    // Asked for anew each frame, so a slide still ends on its page when the view is resized under
    // way.
    float target = PagePosition(CurrentPage());
    glm::vec2 p = c->AnchoredPosition();
    if (t >= 1.0f) {
        p[axis] = target;
        snapping = false;
    } else {
        p[axis] = snapFrom + (target - snapFrom) * Easing::Evaluate(Ease::OUT_CUBIC, t);
    }
    SetContentPosition(p);
}

// Relies on LateUpdate having checked that there is a content.
void ScrollRect::StepFree(float dt) {
    RectTransform* c = content.Get();
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (offset == glm::vec2(0.0f) && velocity == glm::vec2(0.0f)) return;
    glm::vec2 position = c->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        if (movementType == MovementType::ELASTIC && offset[axis] != 0.0f) {
            float speed = velocity[axis];
            // The spring starts with the speed the content already has, so a flick past an edge
            // runs on a little before it turns back. It works even with inertia off.
            position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
            if (std::abs(speed) < REST_SPEED) speed = 0.0f;
            velocity[axis] = speed;
        } else if (inertia) {
            // Raising the rate to the frame time makes the slowdown independent of frame rate: at
            // 0.135, a speed of 1000 is about 367 after half a second and 135 after a whole one.
            velocity[axis] *= std::pow(decelerationRate, dt);
            if (std::abs(velocity[axis]) < REST_SPEED) velocity[axis] = 0.0f;
            position[axis] += velocity[axis] * dt;
        } else {
            velocity[axis] = 0.0f;
        }
    }
    // CLAMPED has no spring; the move is cut back to the edge before it is written.
    if (movementType == MovementType::CLAMPED) position += CalculateOffset(position - c->AnchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time::UnscaledDeltaTime();
    if (!dragging && dt > 0.0f) {
        if (snapping)
            StepSnap(dt);
        else if (PageCount() == 0)
            StepFree(dt);
    }
    glm::vec2 position = c->AnchoredPosition();
    if (dragging && inertia && dt > 0.0f && hasPrevPosition) {
        glm::vec2 now = (position - prevPosition) / dt;
        // Blends the measured speed in by ten times the frame time, about 16% at 0.016 s and fully
        // from 0.1 s up, so one jerky frame does not set the release speed.
        velocity += (now - velocity) * std::min(1.0f, dt * 10.0f);
    }
    // Kept up to date outside drags too, so the first frame of a drag has a position to compare
    // with.
    prevPosition = position;
    hasPrevPosition = true;
}

void ScrollRect::OnDisable() {
    // Hidden mid-drag or mid-slide: it stays on a page, not between two.
    bool moving = dragging || snapping;
    // A drag settles on the nearest page, a slide on the one it was heading for.
    int page = dragging ? static_cast<int>(std::lround(PageProgress())) : CurrentPage();
    // Cleared before SetPage, which leaves the content alone while a drag is on.
    dragging = snapping = false;
    samples.clear();
    velocity = glm::vec2(0.0f);
    if (moving && PageCount() > 0) SetPage(std::clamp(page, 0, PageCount() - 1), false);
}
