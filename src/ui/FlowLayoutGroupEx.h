#pragma once
#include "platform/ui/LayoutGroup.h"

#include <glm/vec2.hpp>

// Children of their own sizes in lines that wrap: along a row while `horizontal` (the next
// child goes to a new row when it would pass the right padding), else down a column. A line is
// as deep as its deepest child. The block of cells is aligned by the group's child alignment as
// if every child had `cellSize`.
class FlowLayoutGroupEx : public LayoutGroup {
public:
    // Declared with the group; the flow uses neither.
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    // The state of the last placement.
    int cellsPerMainAxis = 0;
    int actualCellCountX = 0;
    int actualCellCountY = 0;
    int positionX = 0;  // kept with the design's fields; nothing reads them
    int positionY = 0;
    float totalWidth = 0;
    float totalHeight = 0;
    float lastMax = 0;

    // The canvas lays out every frame, so a changed value is placed at the next layout.
    glm::vec2 cellSize() const { return m_CellSize; }
    void SetCellSize(glm::vec2 value) { m_CellSize = value; }
    glm::vec2 spacing() const { return m_Spacing; }
    void SetSpacing(glm::vec2 value) { m_Spacing = value; }
    bool horizontal() const { return m_Horizontal; }
    void SetHorizontal(bool value) { m_Horizontal = value; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(); }
    void SetLayoutVertical() override { SetCellsAlongAxis(); }
    void SetCellsAlongAxis();

private:
    glm::vec2 m_CellSize{100.0f, 100.0f};
    glm::vec2 m_Spacing{0.0f, 0.0f};
    bool m_Horizontal = true;
};
