/*
 * Lays children out in equal cells in two phases. The input methods turn the child count and
 * constraint into the sizes the group asks for; the set methods then size and place the children.
 * Column counts in a flexible grid come from the group's actual width, so that width must be
 * settled before the vertical input is calculated.
 */
#include "platform/ui/GridLayoutGroup.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Rounds up for counts of zero or more: 7 children in 3 columns need 3 rows.
int CeilDiv(int n, int d) {
    return d <= 0 ? n : (n + d - 1) / d;
}

}  // namespace

// The last cell has no gap after it, so one gap is added to the room: 320 with cells of 100 and
// gaps of 10 gives 330 / 110 = 3.
int GridLayoutGroup::CellsThatFit(float room, float cell, float gap) {
    if (!(cell + gap > 0.0f)) return INT_MAX;
    // The small slack keeps an exact fit from losing a cell to rounding.
    float n = std::floor((room + gap + 0.001f) / (cell + gap));
    // The negated test also sends NaN to 1, which keeps it away from the integer cast.
    if (!(n >= 1.0f)) return 1;
    return n >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(RectChildren().size());
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FIXED_COLUMN_COUNT) {
        minColumns = preferredColumns = ConstraintCount();
    } else if (constraint == Constraint::FIXED_ROW_COUNT) {
        minColumns = preferredColumns = std::max(1, CeilDiv(n, ConstraintCount()));
    } else {
        // Prefers a roughly square grid: 10 children ask for 4 columns, while the minimum stays at
        // 1.
        preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    }
    auto width = [&](int columns) { return padding.Horizontal() + (cellSize.x + spacing.x) * columns - spacing.x; };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(RectChildren().size());
    int rows = 1;
    if (constraint == Constraint::FIXED_COLUMN_COUNT) {
        rows = CeilDiv(n, ConstraintCount());
    } else if (constraint == Constraint::FIXED_ROW_COUNT) {
        rows = ConstraintCount();
    } else {
        int columns = CellsThatFit(OwnSize(0) - padding.Horizontal(), cellSize.x, spacing.x);
        rows = CeilDiv(n, columns);
    }
    rows = std::max(rows, 1);
    float height = padding.Vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
    SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Widths now, so the cells' own layouts see them; places once the height is known.
    for (RectTransform* child : RectChildren()) child->SetInsetAndSizeFromParentEdge(0, padding.left, cellSize.x);
}

// Sets both axes, as a child's column can depend on how many rows fit when filling starts
// vertically.
void GridLayoutGroup::SetLayoutVertical() {
    const auto& children = RectChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int countX = 1, countY = 1;
    if (constraint == Constraint::FIXED_COLUMN_COUNT) {
        countX = ConstraintCount();
        countY = std::max(1, CeilDiv(n, countX));
    } else if (constraint == Constraint::FIXED_ROW_COUNT) {
        countY = ConstraintCount();
        countX = std::max(1, CeilDiv(n, countY));
    } else {
        countX = CellsThatFit(OwnSize(0) - padding.Horizontal(), cellSize.x, spacing.x);
        countY = CellsThatFit(OwnSize(1) - padding.Vertical(), cellSize.y, spacing.y);
    }
    bool horizontalFirst = startAxis == Axis::HORIZONTAL;
    int perMainAxis = horizontalFirst ? countX : countY;
    int actualX, actualY;
    // Shrinks the grid to the cells in use, so alignment moves only the occupied block. With room
    // for 3 by 3 and 5 children filling rows, the block is 3 by 2.
    if (horizontalFirst) {
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, CeilDiv(n, perMainAxis));
    } else {
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, CeilDiv(n, perMainAxis));
    }
    float startX = StartOffset(0, actualX * cellSize.x + (actualX - 1) * spacing.x);
    float startY = StartOffset(1, actualY * cellSize.y + (actualY - 1) * spacing.y);
    // Relies on the Corner values: odd ones are right, 2 and 3 are lower. Reordering the enum
    // would break this.
    bool fromRight = static_cast<int>(startCorner) % 2 == 1;
    bool fromBottom = static_cast<int>(startCorner) / 2 == 1;
    for (int i = 0; i < n; ++i) {
        int x = horizontalFirst ? i % perMainAxis : i / perMainAxis;
        int y = horizontalFirst ? i / perMainAxis : i % perMainAxis;
        // Mirrors within the used block: with 3 columns, column 0 becomes 2.
        if (fromRight) x = actualX - 1 - x;
        if (fromBottom) y = actualY - 1 - y;
        children[i]->SetInsetAndSizeFromParentEdge(0, startX + (cellSize.x + spacing.x) * x, cellSize.x);
        children[i]->SetInsetAndSizeFromParentEdge(1, startY + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}
