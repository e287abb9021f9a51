#include "ui/PanelRows.h"

#include "platform/ui/RectTransform.h"

void PanelRows::Apply(bool rowShown) {
    if (!taken) {
        taken = true;
        for (RectTransform* rt : panelParts) heights.push_back(rt ? rt->SizeDelta().y : 0.0f);
        for (RectTransform* rt : below) tops.push_back(rt ? rt->AnchoredPosition().y : 0.0f);
    }
    float lift = rowShown ? 0.0f : room;
    for (size_t i = 0; i < panelParts.size(); ++i) {
        if (RectTransform* rt = panelParts[i]) rt->SetSizeDelta({rt->SizeDelta().x, heights[i] - lift});
    }
    // Rows hang from the panel's top edge, which moves down by half the shrink with the centred panel.
    for (size_t i = 0; i < below.size(); ++i) {
        if (RectTransform* rt = below[i]) rt->SetAnchoredPosition({rt->AnchoredPosition().x, tops[i] + lift});
    }
}
