#pragma once
#include "platform/ui/LayoutGroup.h"

// Children in cells of one size, filling rows (or columns) from `startCorner` and wrapping when
// the next cell would leave the group. The block of used cells is aligned by `childAlignment`.
// `constraint` fixes the number of columns or rows to `constraintCount`; FLEXIBLE fits as many
// as the group's size holds.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UPPER_LEFT = 0, UPPER_RIGHT = 1, LOWER_LEFT = 2, LOWER_RIGHT = 3 };
    enum class Axis { HORIZONTAL = 0, VERTICAL = 1 };
    enum class Constraint { FLEXIBLE = 0, FIXED_COLUMN_COUNT = 1, FIXED_ROW_COUNT = 2 };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UPPER_LEFT;
    Axis startAxis = Axis::HORIZONTAL;
    Constraint constraint = Constraint::FLEXIBLE;
    int constraintCount = 2;  // below 1 counts as 1

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    int ConstraintCount() const { return constraintCount < 1 ? 1 : constraintCount; }
    // Cells of `cell` + `gap` that fit in `room` (at least 1; unbounded for a cell of no extent).
    static int CellsThatFit(float room, float cell, float gap);
};
