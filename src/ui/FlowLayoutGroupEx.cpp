/*
 * Places children of different sizes one after another and wraps to a new line when the next would
 * not fit. The two CalculateLayoutInput methods report sizes estimated from the cell size, while
 * SetCellsAlongAxis walks the real sizes. It places both axes in one go and runs in both layout
 * passes, since where a line wraps decides a child's position on the other axis too.
 */
#include "ui/FlowLayoutGroupEx.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Cells of `cell` + `gap` in `room`, at least one; unbounded for cells of no extent.
int CellsAlong(float room, float cell, float gap) {
    if (!(cell + gap > 0.0f)) return INT_MAX;
    // A row of 3 cells of 100 with gaps of 10 needs 320: (10 + 320) / 110 is 3. The 0.001 keeps a
    // rounding error from turning such an exact fit into 2.
    float n = std::floor((gap + room + 0.001f) / (gap + cell));
    // The negated test also catches NaN, which the cast below must not meet.
    if (!(n >= 1.0f)) return 1;
    return n >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

// A child's size inside `parent` as its next layout will make it.
glm::vec2 ChildSize(const RectTransform& child, glm::vec2 parent) {
    return (child.AnchorMax() - child.AnchorMin()) * parent + child.SizeDelta();
}

}  // namespace

void FlowLayoutGroupEx::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(RectChildren().size());
    // Aims at a roughly square block: 5 children give 3 columns.
    int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    float min = padding.Horizontal() + m_CellSize.x;
    float preferred = padding.Horizontal() + (m_CellSize.x + m_Spacing.x) * columns - m_Spacing.x;
    SetLayoutInputForAxis(min, preferred, -1, 0);
}

void FlowLayoutGroupEx::CalculateLayoutInputVertical() {
    float height = padding.Vertical() + m_CellSize.y;
    SetLayoutInputForAxis(height, height, -1, 1);
}

void FlowLayoutGroupEx::SetCellsAlongAxis() {
    const auto& children = RectChildren();
    int n = static_cast<int>(children.size());
    glm::vec2 own(OwnSize(0), OwnSize(1));
    float width = own.x, height = own.y;
    cellsPerMainAxis = CellsAlong(width - padding.Horizontal(), m_CellSize.x, m_Spacing.x);
    int cellsVertical = CellsAlong(height - padding.Vertical(), m_CellSize.y, m_Spacing.y);
    // Each placement starts afresh: a line's depth must not carry over from the last layout.
    totalWidth = totalHeight = lastMax = 0;
    if (n == 0) {
        actualCellCountX = actualCellCountY = 0;
        return;
    }
    actualCellCountX = std::clamp(cellsPerMainAxis, 1, n);
    // With unbounded cells per line the quotient is tiny and rounds up to one row.
    int rowsNeeded = static_cast<int>(std::ceil(static_cast<double>(n) / cellsPerMainAxis));
    actualCellCountY = std::clamp(cellsVertical, 1, std::max(1, rowsNeeded));
    float startX = StartOffset(0, actualCellCountX * m_CellSize.x + (actualCellCountX - 1) * m_Spacing.x);
    float startY = StartOffset(1, actualCellCountY * m_CellSize.y + (actualCellCountY - 1) * m_Spacing.y);

    for (int i = 0; i < n; ++i) {
        RectTransform& child = *children[i];
        glm::vec2 size = ChildSize(child, own);
        SetChildAlongAxis(child, 0, startX + totalWidth, size.x);
        SetChildAlongAxis(child, 1, startY + totalHeight, size.y);
        bool more = i + 1 < n;
        glm::vec2 next = more ? ChildSize(*children[i + 1], own) : glm::vec2(0.0f);
        if (m_Horizontal) {
            totalWidth += size.x + m_Spacing.x;
            lastMax = std::max(lastMax, size.y);
            if (more && totalWidth + next.x + m_Spacing.x > width - padding.Horizontal()) {
                totalWidth = 0;
                // A row with heights 40 and 60 moves the next one down by 60 plus the gap.
                totalHeight += lastMax + m_Spacing.y;
                lastMax = 0;
            }
        } else {
            totalHeight += size.y + m_Spacing.y;
            lastMax = std::max(lastMax, size.x);
            if (more && totalHeight + next.y + m_Spacing.y > height - padding.Vertical()) {
                totalHeight = 0;
                totalWidth += lastMax + m_Spacing.x;
                lastMax = 0;
            }
        }
    }
}
