/*
 * Builds the quads of a nine-sliced picture split into tiles, segments or cells. The setters store
 * a value and mark the layout dirty when it changed, and PopulateMesh later turns that state into
 * geometry: it gathers the active sprite's borders and texture coordinates in a Frame and hands it
 * to the generator the mode calls for. Without a sprite or a RectTransform it falls back to the
 * base class's mesh. Sizes are worked out in canvas units, so sprite borders are divided by the
 * pixels per unit before they meet the rectangle. Fill, padding and the border switch do not act
 * in all modes.
 */
#include "ui/SubdividedImage2.h"

#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

#include <cmath>

namespace Quillfen::Utils {

namespace {

// The toolkit draws one sprite pixel per canvas unit at a sprite's pixels per unit of 1.
constexpr float REFERENCE_PIXELS_PER_UNIT = 1.0f;

// Bounds checked in this order, so a range whose ends cross answers its lower end.
float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

// A quad from (x0, y0) to (x1, y1) relative to the rectangle's corner.
void Quad(UiMesh& mesh, glm::vec2 corner, float x0, float y0, float x1, float y1, float s0, float t0, float s1,
          float t1, const glm::vec4& colour) {
    mesh.AddQuad(corner + glm::vec2(x0, y0), corner + glm::vec2(x1, y1), {s0, t0}, {s1, t1}, colour);
}

}  // namespace

// Raised to 1 before the comparison, so passing 0 while 1 is stored marks nothing dirty.
void SubdividedImage2::SetSubdivide(int value) {
    value = std::max(1, value);
    if (value == m_subdivide) return;
    m_subdivide = value;
    SetLayoutDirty();
}

// Compares pointers, not contents: handing in the same sprite object again does nothing, even if
// its fields were altered meanwhile.
void SubdividedImage2::SetSprite(std::shared_ptr<::Sprite> value) {
    if (value == m_Sprite) return;
    m_Sprite = std::move(value);
    SetLayoutDirty();
}

// Null brings the base sprite back, since ActiveSprite prefers the override when there is one.
void SubdividedImage2::SetOverrideSprite(std::shared_ptr<::Sprite> value) {
    if (value == m_OverrideSprite) return;
    m_OverrideSprite = std::move(value);
    SetLayoutDirty();
}

void SubdividedImage2::SetFillCenter(bool value) {
    if (value == m_FillCenter) return;
    m_FillCenter = value;
    SetLayoutDirty();
}

void SubdividedImage2::SetFillBorder(bool value) {
    if (value == m_FillBorder) return;
    m_FillBorder = value;
    SetLayoutDirty();
}

void SubdividedImage2::SetPad(const RectOffset& value) {
    if (value == pad) return;
    pad = value;
    SetLayoutDirty();
}

// Values out of range are clamped, so 1.5 becomes 1, but infinity, like NaN, becomes 0 rather than
// a full bar.
void SubdividedImage2::SetFill(float value) {
    // A share of the rectangle; NaN would reach every vertex.
    value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    if (value == fill) return;
    fill = value;
    SetLayoutDirty();
}

void SubdividedImage2::SetSpacing(float value) {
    if (!std::isfinite(value)) value = 0.0f;
    if (value == spacing) return;
    spacing = value;
    SetLayoutDirty();
}

void SubdividedImage2::SetColors(std::vector<glm::vec4> value) {
    if (value == colors) return;
    colors = std::move(value);
    SetLayoutDirty();
}

void SubdividedImage2::SetMode(Mode value) {
    if (value == mode) return;
    mode = value;
    SetLayoutDirty();
}

// Borders and the native size are divided by this, so a sprite's pixelsPerUnit must not be 0.
float SubdividedImage2::PixelsPerUnit() const {
    const auto& sp = ActiveSprite();
    return (sp ? sp->pixelsPerUnit : REFERENCE_PIXELS_PER_UNIT) / REFERENCE_PIXELS_PER_UNIT;
}

void SubdividedImage2::SetNativeSize() {
    RectTransform* rt = Rect();
    const auto& sp = ActiveSprite();
    if (!rt || !sp) return;
    // With both anchors on one point the parent's size adds nothing, so the size delta is the
    // whole size: 200 pixels at 2 pixels per unit give 100 units.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(sp->sizePixels / PixelsPerUnit());
    SetLayoutDirty();
}

std::shared_ptr<Texture> SubdividedImage2::MainTexture() const {
    const auto& sp = ActiveSprite();
    if (!sp) return nullptr;
    return sp->texture;
}

// Borders of 12 and 8 pixels at 2 pixels per unit give 10 units.
float SubdividedImage2::PreferredWidth() const {
    const auto& sp = ActiveSprite();
    return sp ? (sp->borderPixels.x + sp->borderPixels.z) / PixelsPerUnit() : 0.0f;
}

float SubdividedImage2::PreferredHeight() const {
    const auto& sp = ActiveSprite();
    return sp ? (sp->borderPixels.y + sp->borderPixels.w) / PixelsPerUnit() : 0.0f;
}

glm::vec4 SubdividedImage2::GetAdjustedBorders(glm::vec4 border, const UiRect& rect) {
    return Image::AdjustedBorders(border, rect.Size());
}

// Needs an active sprite, which it dereferences; PopulateMesh tests for one before calling.
SubdividedImage2::Frame SubdividedImage2::MakeFrame(const UiRect& rect) const {
    const ::Sprite& sp = *ActiveSprite();
    Frame f;
    f.rect = rect;
    f.ppu = PixelsPerUnit();
    // Converted first, then shrunk, because the rectangle the borders must fit is in canvas units.
    f.border = GetAdjustedBorders(sp.borderPixels / f.ppu, rect);
    // Atlas pages keep their sprites untrimmed: no padding.
    f.padding = glm::vec4(0.0f) / f.ppu;
    f.outer = sp.outerUV;
    f.inner = sp.innerUV;
    f.hasBorder = sp.HasBorder();
    return f;
}

void SubdividedImage2::PopulateMesh(UiMesh& mesh, float pixelsPerUnit) {
    RectTransform* rt = Rect();
    if (!ActiveSprite() || !rt) {
        Graphic::PopulateMesh(mesh, pixelsPerUnit);
        return;
    }
    UiRect r = rt->GetRect();
    // Written as a negation so that a NaN size is turned away along with zero and negative ones.
    if (!(r.width > 0.0f && r.height > 0.0f)) return;
    Frame f = MakeFrame(r);
    switch (mode) {
    case Mode::DEFAULT:
    case Mode::TILE_HORIZONTAL:
        GenerateTiledSprite(mesh, f, Subdivide(), 1);
        break;
    case Mode::TILE_VERTICAL:
        GenerateTiledSprite(mesh, f, 1, Subdivide());
        break;
    case Mode::FILL_HORIZONTAL:
        GenerateFilledHorizontal(mesh, f);
        break;
    case Mode::CELL_VERTICAL:
        GenerateCellVertical(mesh, f);
        break;
    }
}

// Lays out subX by subY whole nine-slices inside the padding, then pulls each edge beyond the fill
// level back onto it. Texture coordinates are not cut, so a piece crossing the level is squeezed
// rather than cropped, and tiles past it collapse to quads without area.
void SubdividedImage2::GenerateTiledSprite(UiMesh& mesh, const Frame& f, int subX, int subY) const {
    subX = std::max(1, subX);
    subY = std::max(1, subY);
    const float x = f.rect.x, y = f.rect.y, width = f.rect.width, height = f.rect.height;
    const float l = f.border.x, b = f.border.y, r = f.border.z, t = f.border.w;
    const float pl = f.padding.x, pb = f.padding.y, pr = f.padding.z, pt = f.padding.w;
    const auto padLeft = static_cast<float>(pad.left), padBottom = static_cast<float>(pad.bottom);
    // The fill is a share of the padded width, measured from the left inset: width 120 with insets
    // of 10 and a fill of 0.5 puts the cut at x + 60. V does the same upwards from the bottom
    // inset.
    const float U = pl + x + padLeft + fill * (width - padLeft - static_cast<float>(pad.right));
    const float V = pb + y + padBottom + fill * (height - padBottom - static_cast<float>(pad.top));
    const float cw = (width - static_cast<float>(pad.Horizontal())) / static_cast<float>(subX);
    const float ch = (height - static_cast<float>(pad.Vertical())) / static_cast<float>(subY);
    const float s[4] = {f.outer.x, f.inner.x, f.inner.z, f.outer.z};
    const float tv[4] = {f.outer.y, f.inner.y, f.inner.w, f.outer.w};
    for (int k = 0; k < subX; ++k) {
        for (int j = 0; j < subY; ++j) {
            const float ox = static_cast<float>(k) * cw + x, oy = static_cast<float>(j) * ch + y;
            // Four edges bound the three columns of one tile: left cap, middle, right cap. The
            // inset is added here because ox and oy count from the rectangle's own corner.
            float xs[4] = {pl + padLeft, l + padLeft, cw - r + padLeft, cw - pr + padLeft};
            float ys[4] = {pb + padBottom, b + padBottom, ch - t + padBottom, ch - pt + padBottom};
            for (float& v : xs) v = std::min(U, v + ox);
            for (float& v : ys) v = std::min(V, v + oy);
            for (int a = 0; a < 3; ++a) {
                for (int c = 0; c < 3; ++c) {
                    // Of the nine pieces only the middle one obeys m_FillCenter; the other eight
                    // obey m_FillBorder.
                    bool centre = a == 1 && c == 1;
                    if (centre ? !m_FillCenter : !m_FillBorder) continue;
                    mesh.AddQuad({xs[a], ys[c]}, {xs[a + 1], ys[c + 1]}, {s[a], tv[c]}, {s[a + 1], tv[c + 1]}, color);
                }
            }
        }
    }
}

// Draws one nine-slice whose middle is split into segments, cut at F from the left. The first and
// last segments run up to the shared caps, so gaps appear only between segments. Padding insets
// and m_FillBorder are not read here.
void SubdividedImage2::GenerateFilledHorizontal(UiMesh& mesh, const Frame& f) const {
    const int count = Subdivide();
    const glm::vec2 corner = f.rect.Min();
    const float width = f.rect.width, height = f.rect.height;
    const float l = f.border.x, b = f.border.y, r = f.border.z, t = f.border.w;
    const float ou0 = f.outer.x, ov0 = f.outer.y, ou1 = f.outer.z, ov1 = f.outer.w;
    const float iu0 = f.inner.x, iv0 = f.inner.y, iu1 = f.inner.z, iv1 = f.inner.w;
    // The rectangle is in canvas units already: only the picture's borders are converted.
    const float cw = width / static_cast<float>(count);
    const float h1 = height;
    // A cap may take at most one segment less the gap. With 4 segments over 100 units, a gap of 4
    // and borders of 10, cw is 25, L is min(10, 21) = 10 and R is max(90, 79) = 90.
    const float L = std::min(l, cw - spacing);
    const float R = std::max(width - r, width - cw + spacing);
    const float B = std::min(b, h1 - spacing);
    const float T = std::max(height - t, height - h1 + spacing);
    const float y0 = Clamp(0.0f, B, T), y1 = Clamp(h1, B, T);
    const float F = f.padding.x + fill * width;

    Quad(mesh, corner, 0, y0, std::min(F, L), y1, ou0, iv0, iu0, iv1, color);
    for (int i = 0; i < count; ++i) {
        const float fi = static_cast<float>(i);
        // Half the gap comes off each inner side. With the numbers above the segments span 10 to
        // 23, 27 to 48, 52 to 73 and 77 to 90; a fill of 0.4 sets F to 40, which ends the second
        // at 40 and skips the last two.
        float s0 = Clamp(fi * cw + (i > 0 ? spacing / 2 : 0.0f), L, R);
        float s1 = Clamp((fi + 1) * cw - (i + 1 == count ? 0.0f : spacing / 2), L, R);
        if (s0 > F) continue;
        s1 = std::min(F, s1);
        Quad(mesh, corner, s0, 0, s1, B, iu0, ov0, iu1, iv0, color);
        if (m_FillCenter) Quad(mesh, corner, s0, y0, s1, y1, iu0, iv0, iu1, iv1, color);
        Quad(mesh, corner, s0, T, s1, height, iu0, iv1, iu1, ov1, color);
    }
    if (F > R) Quad(mesh, corner, R, y0, std::min(F, width), y1, iu1, iv0, ou1, iv1, color);
    if (!f.hasBorder) return;
    // The corners show the part of the cap inside the fill. A side without a border (or with its
    // cap squeezed to nothing) has no width to divide by: its corner is empty and shows nothing.
    const float m = std::min(F, L);
    // Cropped in proportion to the visible width: with L at 10 and F at 5, m is 5 and su lies
    // halfway between ou0 and iu0.
    const float su = L != 0.0f ? ou0 + m * (iu0 - ou0) / L : ou0;
    Quad(mesh, corner, 0, 0, m, B, ou0, ov0, su, iv0, color);
    Quad(mesh, corner, 0, T, m, height, ou0, iv1, su, ov1, color);
    if (F > R) {
        const float n = std::min(F, width);
        // The same crop from the other side: R at 90, width 100 and F at 95 put su2 halfway
        // between iu1 and ou1.
        const float su2 = width - R != 0.0f ? iu1 + (n - R) * (ou1 - iu1) / (width - R) : iu1;
        Quad(mesh, corner, R, T, n, height, iu1, iv1, su2, ov1, color);
        Quad(mesh, corner, R, 0, n, B, iu1, ov0, su2, iv0, color);
    }
}

// Stacks coloured cells from the bottom up between one shared bottom cap and one shared top cap.
// The fill level, the padding insets and m_FillBorder are not read in this mode.
void SubdividedImage2::GenerateCellVertical(UiMesh& mesh, const Frame& f) const {
    const int count = Subdivide();
    const glm::vec2 corner = f.rect.Min();
    const float width = f.rect.width, height = f.rect.height;
    const float l = f.border.x, b = f.border.y, r = f.border.z, t = f.border.w;
    const float ou0 = f.outer.x, ov0 = f.outer.y, ou1 = f.outer.z, ov1 = f.outer.w;
    const float iu0 = f.inner.x, iv0 = f.inner.y, iu1 = f.inner.z, iv1 = f.inner.w;
    // The rectangle is in canvas units already: only the picture's borders are converted.
    const float w1 = width;
    const float ch = height / static_cast<float>(count);
    const float L = std::min(l, w1 - spacing);
    const float R = std::max(width - r, width - w1 + spacing);
    // The caps are held to one cell less the gap: 20 cells over 100 units with a gap of 1 make ch
    // 5, so a border of 10 gives B = 4 and T = 96.
    const float B = std::min(b, ch - spacing);
    const float T = std::max(height - t, height - ch + spacing);
    const float x0 = Clamp(0.0f, L, R), x1 = Clamp(w1, L, R);

    // Without a list the image's own colour serves all cells. With 3 colours and 5 cells, cells 2
    // to 4 take the third colour.
    auto cellColour = [&](int j) -> glm::vec4 {
        if (colors.empty()) return color;
        return colors[static_cast<size_t>(std::min(j, static_cast<int>(colors.size()) - 1))];
    };
    // The shared caps and their corners have no cell of their own, so they take the colour of the
    // cell they adjoin.
    const glm::vec4 bottomColour = cellColour(0);
    const glm::vec4 topColour = cellColour(count - 1);

    Quad(mesh, corner, x0, 0, x1, B, iu0, ov0, iu1, iv0, bottomColour);
    for (int j = 0; j < count; ++j) {
        const float fj = static_cast<float>(j);
        const float c0 = Clamp(fj * ch + (j > 0 ? spacing / 2 : 0.0f), B, T);
        const float c1 = Clamp((fj + 1) * ch - (j + 1 == count ? 0.0f : spacing / 2), B, T);
        const glm::vec4 colour = cellColour(j);
        Quad(mesh, corner, 0, c0, L, c1, ou0, iv0, iu0, iv1, colour);
        if (m_FillCenter) Quad(mesh, corner, x0, c0, x1, c1, iu0, iv0, iu1, iv1, colour);
        Quad(mesh, corner, R, c0, width, c1, iu1, iv0, ou1, iv1, colour);
    }
    Quad(mesh, corner, x0, T, x1, height, iu0, iv1, iu1, ov1, topColour);
    if (!f.hasBorder) return;
    Quad(mesh, corner, 0, 0, L, B, ou0, ov0, iu0, iv0, bottomColour);
    Quad(mesh, corner, 0, T, L, height, ou0, iv1, iu0, ov1, topColour);
    Quad(mesh, corner, R, T, width, height, iu1, iv1, ou1, ov1, topColour);
    Quad(mesh, corner, R, 0, width, B, iu1, ov0, ou1, iv0, bottomColour);
}

}  // namespace Quillfen::Utils
