/*
 * Stretches a page over its parent and sizes its grid cells so that three by three fit. Init sizes
 * them once, and LateUpdate does so again when the page's size differs from sizedFor.
 */
#include "ui/DialogGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

DialogGroup* DialogGroup::Init(const std::string& pageText) {
    if (RectTransform* rt = LayoutRect()) {
        rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rt->SetSizeDelta({0.0f, 0.0f});
        rt->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (text) text->SetText(pageText);
    sizedFor = glm::vec2(-1.0f);
    UpdateSize();
    return this;
}

GridLayoutGroup* DialogGroup::Layout() {
    if (!layoutLooked) {
        // A null result is remembered too, so a page without a grid is searched only once.
        layout = GetSceneObject().GetComponent<GridLayoutGroup>();
        layoutLooked = true;
    }
    return layout;
}

glm::vec2 DialogGroup::CellSizeFor(glm::vec2 size, glm::vec2 spacing, glm::vec2 padding) {
    float w = std::min(CELL_WIDTH_MAX, (size.x - 2.0f * spacing.x - padding.x) / 3.0f);
    float h = std::min(CELL_HEIGHT_MAX, (size.y - 2.0f * spacing.y - padding.y) / 3.0f);
    // The tighter side decides. With spacing 10 and padding 20, a 490 x 900 page gives w = 150 and
    // h = 270, a ratio below 20 : 27, so the cell becomes 150 x 202.5.
    if (w / h < CELL_ASPECT) return {w, w / CELL_ASPECT};
    return {h * CELL_ASPECT, h};
}

void DialogGroup::UpdateSize() {
    GridLayoutGroup* grid = Layout();
    RectTransform* rt = LayoutRect();
    if (!grid || !rt) return;
    glm::vec2 size = rt->Size();
    // Recorded even for an empty size, so LateUpdate tries again only once the size has changed.
    sizedFor = size;
    // Before the first layout the page has no size yet; the next late update sizes it.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    grid->cellSize = CellSizeFor(size, grid->spacing, {grid->padding.Horizontal(), grid->padding.Vertical()});
}

void DialogGroup::LateUpdate() {
    RectTransform* rt = LayoutRect();
    if (rt && rt->Size() != sizedFor) UpdateSize();
}
