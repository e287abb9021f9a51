#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRect.h"

#include <memory>
#include <string>

// A picture from a sprite: stretched, nine-sliced, tiled or partly filled, tinted by its colour.
// Without a sprite it draws a plain quad of its colour.
class Image : public Graphic {
public:
    enum class Type { SIMPLE, SLICED, TILED, FILLED };
    enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL_360 };

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value);
    // By name from the default atlas; a missing name logs once and leaves a plain quad.
    void SetSprite(const std::string& name);

    Type type = Type::SIMPLE;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::HORIZONTAL;
    // HORIZONTAL: 0 left, 1 right. VERTICAL: 0 bottom, 1 top. RADIAL_360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Scales the sprite's borders and tiles (2 draws the corners at twice their size).
    float pixelsPerUnitMultiplier = 1.0f;
    // A touch counts only where the picture's alpha is at least this (0: the whole rectangle).
    float alphaHitTestMinimumThreshold = 0.0f;

    void SetType(Type t) {
        type = t;
        SetLayoutDirty();
    }
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);
    void SetPreserveAspect(bool v) {
        preserveAspect = v;
        SetLayoutDirty();
    }
    // Sizes the node to the sprite's natural size.
    void SetNativeSize();

    std::shared_ptr<Texture> MainTexture() const override;
    bool IsRaycastLocationValid(glm::vec2 local) const override;

    // The nine quads of a sliced rectangle (centre skipped without `fillCenter`). Borders larger
    // than the rectangle shrink in proportion so the corners never overlap or turn inside out.
    static void AddSliced(UiMesh& mesh, const UiRect& rect, glm::vec4 border, glm::vec4 outerUV, glm::vec4 innerUV,
                          const glm::vec4& color, bool fillCenter);
    // Borders (left, bottom, right, top) shrunk to fit `size`, in proportion on each axis.
    static glm::vec4 AdjustedBorders(glm::vec4 border, glm::vec2 size);

protected:
    void PopulateMesh(UiMesh& mesh, float pixelsPerUnit) override;

private:
    UiRect DrawingRect() const;
    void AddTiled(UiMesh& mesh, const UiRect& r) const;
    void AddFilled(UiMesh& mesh, const UiRect& r) const;

    std::shared_ptr<Sprite> sprite;
    float fillAmount = 1.0f;
};
