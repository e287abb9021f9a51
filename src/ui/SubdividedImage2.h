#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <memory>
#include <vector>

struct Sprite;

namespace Quillfen::Utils {

// Nine-slice cells over one rectangle (segmented bars): a row or column of whole nine-slices cut
// off at a fill level, a bar of segments filled from the left that share the picture's caps, or
// a column of coloured cells with shared caps. Without a picture it draws a plain quad of its
// colour. (The "2" is the game's name: a second kind of subdivided image, not a new version.)
class SubdividedImage2 : public Graphic, public ILayoutElement {
public:
    enum class Mode { DEFAULT = 0, TILE_HORIZONTAL = 1, TILE_VERTICAL = 2, FILL_HORIZONTAL = 3, CELL_VERTICAL = 4 };

    // Insets in canvas units.
    struct RectOffset {
        int left = 0, right = 0, top = 0, bottom = 0;
        int Horizontal() const { return left + right; }
        int Vertical() const { return top + bottom; }
        bool operator==(const RectOffset&) const = default;
    };

    int Subdivide() const { return std::max(1, m_subdivide); }
    // Stored as at least 1.
    void SetSubdivide(int value);

    const std::shared_ptr<::Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<::Sprite> value);
    // Reads the picture drawn (the override when set).
    const std::shared_ptr<::Sprite>& GetOverrideSprite() const { return ActiveSprite(); }
    void SetOverrideSprite(std::shared_ptr<::Sprite> value);
    const std::shared_ptr<::Sprite>& ActiveSprite() const { return m_OverrideSprite ? m_OverrideSprite : m_Sprite; }

    bool FillCenter() const { return m_FillCenter; }
    void SetFillCenter(bool value);
    // Draw the border pieces in the tiled modes.
    bool FillBorder() const { return m_FillBorder; }
    void SetFillBorder(bool value);
    const RectOffset& Pad() const { return pad; }
    void SetPad(const RectOffset& value);
    // 0..1 of the rectangle drawn; the tiled modes cut both axes at it, FILL_HORIZONTAL the width.
    float Fill() const { return fill; }
    void SetFill(float value);
    // The gap between segments or cells.
    float Spacing() const { return spacing; }
    void SetSpacing(float value);
    // Per cell of CELL_VERTICAL; the last colour goes on for the cells past the end.
    const std::vector<glm::vec4>& Colors() const { return colors; }
    void SetColors(std::vector<glm::vec4> value);
    Mode GetMode() const { return mode; }
    void SetMode(Mode value);

    // The picture's pixels per canvas unit (1 without a picture).
    float PixelsPerUnit() const;
    // Sizes the node to the picture's natural size; nothing without a picture.
    void SetNativeSize();

    std::shared_ptr<Texture> MainTexture() const override;

    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }
    // The borders' sum: the smallest size that shows them whole.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    // Borders (left, bottom, right, top, canvas units) shrunk in proportion per axis to fit `rect`.
    static glm::vec4 GetAdjustedBorders(glm::vec4 border, const UiRect& rect);

protected:
    void PopulateMesh(UiMesh& mesh, float pixelsPerUnit) override;

private:
    // What each generator reads of the picture and the rectangle.
    struct Frame {
        UiRect rect;
        glm::vec4 border;   // adjusted, canvas units
        glm::vec4 padding;  // canvas units
        glm::vec4 outer;    // u0, v0, u1, v1
        glm::vec4 inner;
        bool hasBorder = false;
        float ppu = 1.0f;
    };
    Frame MakeFrame(const UiRect& rect) const;
    void GenerateTiledSprite(UiMesh& mesh, const Frame& f, int subX, int subY) const;
    void GenerateFilledHorizontal(UiMesh& mesh, const Frame& f) const;
    void GenerateCellVertical(UiMesh& mesh, const Frame& f) const;

    int m_subdivide = 1;
    std::shared_ptr<::Sprite> m_Sprite;
    std::shared_ptr<::Sprite> m_OverrideSprite;
    bool m_FillCenter = true;
    bool m_FillBorder = true;
    RectOffset pad;
    float fill = 1.0f;
    float spacing = 0.0f;
    std::vector<glm::vec4> colors;
    Mode mode = Mode::DEFAULT;
};

}  // namespace Quillfen::Utils
