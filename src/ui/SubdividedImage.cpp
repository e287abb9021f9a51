/*
 * Draws a sprite as a grid of nine-sliced cells, each cell repeating the whole sprite with its
 * borders. The setters change the grid, the sprites or the centre fill and mark the layout dirty
 * only when the value differs. PopulateMesh then builds the quads from the current rectangle, and
 * the hit test maps a point back to sprite pixels to read its alpha. Border vectors hold the low
 * x, low y, high x and high y sides in that order.
 */
#include "ui/SubdividedImage.h"

#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace Quillfen::Utils {

namespace {

// The toolkit draws one sprite pixel per canvas unit at a sprite's pixels per unit of 1.
constexpr float REFERENCE_PIXELS_PER_UNIT = 1.0f;

}  // namespace

void SubdividedImage::SetSubdivideX(int value) {
    // Clamping comes before the comparison, so passing 0 while the value is 1 changes nothing. A
    // count of at least 1 also keeps the cell size division in GenerateSlicedSprite valid.
    value = std::max(1, value);
    if (value == m_subdivideX) return;
    m_subdivideX = value;
    SetLayoutDirty();
}

void SubdividedImage::SetSubdivideY(int value) {
    value = std::max(1, value);
    if (value == m_subdivideY) return;
    m_subdivideY = value;
    SetLayoutDirty();
}

void SubdividedImage::SetSprite(std::shared_ptr<::Sprite> value) {
    if (value == m_Sprite) return;
    m_Sprite = std::move(value);
    SetLayoutDirty();
}

void SubdividedImage::SetOverrideSprite(std::shared_ptr<::Sprite> value) {
    if (value == m_OverrideSprite) return;
    m_OverrideSprite = std::move(value);
    SetLayoutDirty();
}

void SubdividedImage::SetFillCenter(bool value) {
    if (value == m_FillCenter) return;
    m_FillCenter = value;
    SetLayoutDirty();
}

float SubdividedImage::PixelsPerUnit() const {
    const auto& sp = ActiveSprite();
    return (sp ? sp->pixelsPerUnit : REFERENCE_PIXELS_PER_UNIT) / REFERENCE_PIXELS_PER_UNIT;
}

void SubdividedImage::SetNativeSize() {
    RectTransform* rt = Rect();
    const auto& sp = ActiveSprite();
    if (!rt || !sp) return;
    // With both anchors at the same point the size delta is the size itself, not an addition to
    // the parent's span.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(sp->sizePixels / PixelsPerUnit());
    SetLayoutDirty();
}

std::shared_ptr<Texture> SubdividedImage::MainTexture() const {
    const auto& sp = ActiveSprite();
    if (!sp) return nullptr;
    return sp->texture;
}

float SubdividedImage::PreferredWidth() const {
    const auto& sp = ActiveSprite();
    // The two side borders alone, without the stretchable middle: borders of 10 and 14 at 1 pixel
    // per unit give 24.
    return sp ? (sp->borderPixels.x + sp->borderPixels.z) / PixelsPerUnit() : 0.0f;
}

float SubdividedImage::PreferredHeight() const {
    const auto& sp = ActiveSprite();
    return sp ? (sp->borderPixels.y + sp->borderPixels.w) / PixelsPerUnit() : 0.0f;
}

glm::vec4 SubdividedImage::GetAdjustedBorders(glm::vec4 border, const UiRect& rect) {
    return Image::AdjustedBorders(border, rect.Size());
}

void SubdividedImage::PopulateMesh(UiMesh& mesh, float pixelsPerUnit) {
    // GenerateSlicedSprite dereferences the sprite, so the case without one is left to the base
    // class.
    if (!ActiveSprite()) {
        Graphic::PopulateMesh(mesh, pixelsPerUnit);
        return;
    }
    GenerateSlicedSprite(mesh);
}

void SubdividedImage::GenerateSlicedSprite(UiMesh& mesh) const {
    RectTransform* rt = Rect();
    if (!rt) return;
    UiRect r = rt->GetRect();
    // The negated form also turns away NaN sizes, along with empty and negative ones.
    if (!(r.width > 0.0f && r.height > 0.0f)) return;
    const ::Sprite& sp = *ActiveSprite();
    const int X = SubdivideX(), Y = SubdivideY();
    const float ppu = PixelsPerUnit();
    const glm::vec4 b = GetAdjustedBorders(sp.borderPixels / ppu, r);
    // Atlas pages keep their sprites untrimmed: no padding.
    const glm::vec4 p = glm::vec4(0.0f) / ppu;
    // Cells split the rectangle evenly: a width of 300 with 3 columns gives cells of 100. With
    // side borders of 10 and the rectangle starting at 0, the second cell's x cuts fall at 100,
    // 110, 190 and 200.
    const float cw = r.width / static_cast<float>(X), ch = r.height / static_cast<float>(Y);
    // These UV cuts pair index by index with the position cuts below; they don't depend on the
    // cell, which is why every cell shows the same picture.
    const float s[4] = {sp.outerUV.x, sp.innerUV.x, sp.innerUV.z, sp.outerUV.z};
    const float t[4] = {sp.outerUV.y, sp.innerUV.y, sp.innerUV.w, sp.outerUV.w};
    for (int k = 0; k < X; ++k) {
        for (int j = 0; j < Y; ++j) {
            const float ox = static_cast<float>(k) * cw + r.x, oy = static_cast<float>(j) * ch + r.y;
            const float x[4] = {p.x + ox, b.x + ox, cw - b.z + ox, cw - p.z + ox};
            const float y[4] = {p.y + oy, b.y + oy, ch - b.w + oy, ch - p.w + oy};
            for (int a = 0; a < 3; ++a) {
                for (int c = 0; c < 3; ++c) {
                    // Index 1 on both axes is the stretched middle. Leaving it out drops a cell
                    // from nine quads to eight.
                    if (!m_FillCenter && a == 1 && c == 1) continue;
                    mesh.AddQuad({x[a], y[c]}, {x[a + 1], y[c + 1]}, {s[a], t[c]}, {s[a + 1], t[c + 1]}, color);
                }
            }
        }
    }
}

// Maps a point, measured from the rectangle's minimum corner, to sprite pixels, one axis at a
// time. Borders keep their scale and the middle is stretched. For a size of 200, a sprite of 50,
// borders of 10 and 1 pixel per unit, 5 maps to 5, 195 maps to 45, and 100 lies halfway through
// the middle and maps to 25. An active sprite is required.
glm::vec2 SubdividedImage::MapCoordinate(glm::vec2 local, const UiRect& rect) const {
    const ::Sprite& sp = *ActiveSprite();
    const float ppu = PixelsPerUnit();
    const glm::vec4 border = sp.borderPixels;
    const glm::vec4 adjusted = GetAdjustedBorders(border / ppu, rect);
    glm::vec2 out;
    for (int i = 0; i < 2; ++i) {
        const float size = rect.Size()[i], spriteSize = sp.sizePixels[i], v = local[i];
        if (v <= adjusted[i]) {
            out[i] = v * ppu;
        } else if (size - v <= adjusted[i + 2]) {
            out[i] = spriteSize - (size - v) * ppu;
        } else {
            const float span = size - adjusted[i + 2] - adjusted[i];
            const float f = span > 0.0f ? (v - adjusted[i]) / span : 0.0f;
            out[i] = border[i] + (spriteSize - border[i + 2] - border[i]) * f;
        }
    }
    return out;
}

bool SubdividedImage::IsRaycastLocationValid(glm::vec2 local) const {
    // A threshold of zero or less accepts every point without looking at the sprite, and one above
    // 1 can't be reached by any alpha, so it refuses every point.
    if (m_AlphaHitTestMinimumThreshold <= 0.0f) return true;
    if (m_AlphaHitTestMinimumThreshold > 1.0f) return false;
    const auto& sp = ActiveSprite();
    if (!sp) return true;
    RectTransform* rt = Rect();
    if (!rt) return false;
    UiRect r = rt->GetRect();
    if (!r.Contains(local)) return false;
    const Texture2D* page = sp->texture.get();
    // Without pixels in memory the alpha can't be read, so the point is accepted after logging an
    // error and the image stays clickable.
    if (!page || page->GetRawData().empty()) {
        std::string reason = sp->texture ? "Texture '" + sp->texture->Name() + "' has no pixels on the CPU."
                                         : "Sprite '" + sp->name + "' has no texture.";
        Log::Error("Using alphaHitTestMinimumThreshold greater than 0 on Image whose sprite texture cannot be read. " +
                   reason + " Also make sure to disable sprite packing for this sprite.");
        return true;
    }
    // MapCoordinate counts from the corner, while the incoming point is in the rectangle's own
    // coordinates, so the minimum is subtracted first.
    glm::vec2 px = MapCoordinate(local - r.Min(), r);
    glm::vec2 fraction(sp->sizePixels.x > 0 ? px.x / sp->sizePixels.x : 0.0f,
                       sp->sizePixels.y > 0 ? px.y / sp->sizePixels.y : 0.0f);
    return sp->AlphaAt(fraction) >= m_AlphaHitTestMinimumThreshold;
}

}  // namespace Quillfen::Utils
