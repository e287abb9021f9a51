#pragma once
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiRect.h"

#include <glm/vec2.hpp>

#include <deque>
#include <vector>

class RectTransform;

// A view onto a larger content that the finger drags. The content is a child of the viewport
// (a node with a Mask, so what lies outside is clipped; the scroll view's own node when none is
// set). Taps on buttons inside still click: the event system hands the touch to the scroll view
// only once it travels past the drag threshold.
//
// Without pages the content keeps moving after release (inertia, slowing by `decelerationRate`
// per second) and, past its edges, springs back (ELASTIC) or stops at them (CLAMPED).
//
// With pages, a release settles on a page instead: the one in the flick's direction when the
// finger leaves faster than `flickSpeed`, otherwise the nearest. Pages run along the horizontal
// axis (or the vertical one, top first, for a vertical-only view). They are either listed with
// AddPage, and the scroll view then lays them out one view apart and sizes the content to hold
// them (filling the view across the axis), or, with none listed, `pageCount` equal steps of the content's scroll range. At rest the
// content sits exactly on the current page, whatever changes size.
//
// Motion runs on real time, so a paused game does not freeze a dialog's pages.
class ScrollRect : public UiBehaviour, public IDragHandler, public ILayoutController {
public:
    enum class MovementType { UNRESTRICTED, ELASTIC, CLAMPED };

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::ELASTIC;
    float elasticity = 0.1f;  // seconds the content takes to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after a second

    int pageCount = 0;          // with no page listed
    float flickSpeed = 600.0f;  // canvas units per second
    float snapDuration = 0.25f;
    Event<int> OnPageChanged;

    RectTransform* Content() const { return content.Get(); }
    void SetContent(RectTransform* value) { content = value; }
    // The viewport, or the scroll view's own node.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* value) { viewport = value; }

    void AddPage(RectTransform& page);
    // Also sets the current page to 0, without an event.
    void ClearPages();
    // The listed pages still alive, in order.
    std::vector<RectTransform*> Pages() const;
    int PageCount() const;
    int CurrentPage() const;
    // Goes to page `index` (clamped into range): at once, or sliding over `snapDuration`.
    void SetPage(int index, bool animate);
    bool IsSnapping() const { return snapping; }

    // 0 at the left and bottom, 1 at the right and top; 0 where the content does not overflow.
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 value);
    glm::vec2 Velocity() const { return velocity; }
    void StopMovement();

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    void SetLayoutHorizontal() override { LayoutPages(); }
    void SetLayoutVertical() override { LayoutPages(); }

    DumpRank Rank() const override { return DumpRank::CONTROL; }

    void LateUpdate() override;

protected:
    void OnDisable() override;

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 Size() const { return max - min; }
    };
    struct Sample {
        double time;
        float position;
    };

    int PagingAxis() const { return horizontal || !vertical ? 0 : 1; }
    // In the space of the content's parent, where the content's anchored position lives.
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // As they would be with the content at `anchoredPosition`.
    Bounds ContentBoundsAt(glm::vec2 anchoredPosition) const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);
    bool PointerInContentSpace(const PointerEventData& data, glm::vec2& local) const;
    void UpdateDrag(const PointerEventData& data);
    // The content's anchored position, along the paging axis, that shows page `index`.
    float PagePosition(int index) const;
    // Where the view is, in pages (fractional).
    float PageProgress() const;
    void ChoosePageAfterRelease();
    void SetCurrentPage(int index, bool notify);
    void LayoutPages();
    void StepSnap(float dt);
    void StepFree(float dt);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    std::vector<Ref<RectTransform>> pages;
    int currentPage = 0;

    bool dragging = false;
    glm::vec2 pointerStart{0.0f};
    glm::vec2 contentStart{0.0f};
    float dragPosition = 0.0f;   // unclamped, along the paging axis
    std::deque<Sample> samples;  // recent drag positions, for the release speed
    glm::vec2 velocity{0.0f};
    glm::vec2 prevPosition{0.0f};
    bool hasPrevPosition = false;

    bool snapping = false;
    float snapFrom = 0.0f;
    float snapElapsed = 0.0f;
    bool warnedNoContent = false;
};
