#pragma once
#include "util/PoolableUI.h"

#include <glm/vec2.hpp>

#include <string>

class GridLayoutGroup;
class Text;

// One page of a paged dialog: a 3 x 3 grid of cards (template "DialogGroup"), or the closing page
// with a line of text (template "DialogGroupMore"). The cells keep the cards' 20 : 27 shape and
// follow the page's size.
class DialogGroup : public Quillfen::Utils::PoolableUI {
public:
    // Large enough that the grid fills a phone's width and a tablet's height.
    static constexpr float CELL_WIDTH_MAX = 320.0f;
    static constexpr float CELL_HEIGHT_MAX = 432.0f;
    static constexpr float CELL_ASPECT = 20.0f / 27.0f;

    // Template-set; may be null.
    Text* text = nullptr;

    // Stretches the page over its parent, sets its text (if it has one) and sizes the cells.
    DialogGroup* Init(const std::string& pageText);
    // Only for a page with a grid.
    void UpdateSize();
    // The page's grid, found on first use; null on the closing page.
    GridLayoutGroup* Layout();

    // The cell size the grid takes for a page of `size` with the grid's spacing and padding.
    static glm::vec2 CellSizeFor(glm::vec2 size, glm::vec2 spacing, glm::vec2 padding);

    void LateUpdate() override;

private:
    GridLayoutGroup* layout = nullptr;
    bool layoutLooked = false;
    glm::vec2 sizedFor{-1.0f};
};
