/*
 * Settles which component on a node answers for its size. Every query scans the node's components
 * again and keeps no result, so the answer follows the components as they are at that moment.
 */
#include "platform/ui/LayoutUtility.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

#include <climits>

namespace {

// A text of priority 0 wishing 120 loses to an element of priority 1 wishing 80. If that element
// answers -1 instead, it is dropped before its priority is compared, so it cannot block the text
// and 120 stands.
template <typename Get>
float LayoutProperty(const RectTransform& rect, Get get) {
    float result = 0.0f;
    int best = INT_MIN;
    for (auto& c : rect.GetSceneObject().Components()) {
        if (!c->Enabled()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
        float v = get(*e);
        if (!(v >= 0.0f)) continue;  // no wish (negative or NaN)
        int priority = e->LayoutPriority();
        if (priority > best) {
            best = priority;
            result = v;
        } else if (priority == best && v > result) {
            result = v;
        }
    }
    return result;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.MinWidth(); })
                     : LayoutProperty(rect, [](const ILayoutElement& e) { return e.MinHeight(); });
}

// Minimum and preferred size may come from different components, so they can disagree: preferred
// 50 with minimum 80 gives 80.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred = axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredWidth(); })
                                : LayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredHeight(); });
    float min = GetMinSize(rect, axis);
    return preferred > min ? preferred : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); })
                     : LayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); });
}

// One enabled element with the flag is enough; priority plays no part.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (auto& c : rect.GetSceneObject().Components()) {
        auto* e = dynamic_cast<LayoutElement*>(c.get());
        if (e && e->Enabled() && e->ignoreLayout) return true;
    }
    return false;
}
