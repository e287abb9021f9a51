#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <memory>

struct Sprite;

namespace Quillfen::Utils {

// A grid of complete nine-slices over one rectangle (repeated frames): the rectangle is cut into
// SubdivideX × SubdivideY cells and each cell draws the whole sliced picture, with the borders
// sized for the whole rectangle. Without a picture it draws a plain quad of its colour.
class SubdividedImage : public Graphic, public ILayoutElement {
public:
    int SubdivideX() const { return std::max(1, m_subdivideX); }
    int SubdivideY() const { return std::max(1, m_subdivideY); }
    // Stored as at least 1.
    void SetSubdivideX(int value);
    void SetSubdivideY(int value);

    const std::shared_ptr<::Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<::Sprite> value);
    // Reads the picture drawn (the override when set).
    const std::shared_ptr<::Sprite>& GetOverrideSprite() const { return ActiveSprite(); }
    void SetOverrideSprite(std::shared_ptr<::Sprite> value);
    const std::shared_ptr<::Sprite>& ActiveSprite() const { return m_OverrideSprite ? m_OverrideSprite : m_Sprite; }
    bool FillCenter() const { return m_FillCenter; }
    void SetFillCenter(bool value);
    // A touch counts only where the picture's alpha is at least this (0: the whole rectangle).
    float AlphaHitTestMinimumThreshold() const { return m_AlphaHitTestMinimumThreshold; }
    void SetAlphaHitTestMinimumThreshold(float value) { m_AlphaHitTestMinimumThreshold = value; }

    // The picture's pixels per canvas unit (1 without a picture).
    float PixelsPerUnit() const;
    // Sizes the node to the picture's natural size; nothing without a picture.
    void SetNativeSize();

    std::shared_ptr<Texture> MainTexture() const override;
    bool IsRaycastLocationValid(glm::vec2 local) const override;

    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }
    // The borders' sum: the smallest size that shows them whole.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    // Borders (left, bottom, right, top, canvas units) shrunk in proportion per axis to fit `rect`.
    static glm::vec4 GetAdjustedBorders(glm::vec4 border, const UiRect& rect);
    // A point of the rectangle (from its corner) mapped into the picture's pixels: borders keep
    // their size, the middle stretches.
    glm::vec2 MapCoordinate(glm::vec2 local, const UiRect& rect) const;

protected:
    void PopulateMesh(UiMesh& mesh, float pixelsPerUnit) override;

private:
    void GenerateSlicedSprite(UiMesh& mesh) const;

    int m_subdivideX = 1;
    int m_subdivideY = 1;
    std::shared_ptr<::Sprite> m_Sprite;
    std::shared_ptr<::Sprite> m_OverrideSprite;
    bool m_FillCenter = true;
    float m_AlphaHitTestMinimumThreshold = 0.0f;
};

}  // namespace Quillfen::Utils
