/*
 * Turns a sprite into quads or a triangle fan, and tests touches against the sprite's alpha.
 * PopulateMesh takes the rectangle from DrawingRect and picks the builder for the image type.
 * IsRaycastLocationValid uses the same DrawingRect and, for sliced images, the same
 * AdjustedBorders, so a touch is measured against the picture where it is drawn. The setters here
 * mark the layout dirty, and the mesh changes at the next GetMesh.
 */
#include "platform/ui/Image.h"

#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float PI = 3.14159265358979f;
// Past this many tiles per axis a tiled image stops adding quads (a tiny sprite on a huge rect).
constexpr int MAX_TILES_PER_AXIS = 100;

glm::vec2 Lerp2(glm::vec2 a, glm::vec2 b, glm::vec2 t) {
    return a + (b - a) * t;
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> value) {
    sprite = std::move(value);
    SetLayoutDirty();
}

void Image::SetSprite(const std::string& name) {
    SetSprite(SpriteAtlas::Get(name));
}

void Image::SetFillAmount(float amount) {
    // NaN and infinities become 0 before the clamp. A NaN let through would compare unequal to
    // itself and dirty the layout on each call.
    amount = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
    if (amount == fillAmount) return;
    fillAmount = amount;
    SetLayoutDirty();
}

void Image::SetNativeSize() {
    RectTransform* rt = Rect();
    if (!rt || !sprite) return;
    // The anchors are brought together first, so that the size delta alone gives the node's size.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(sprite->Size());
}

std::shared_ptr<Texture> Image::MainTexture() const {
    return sprite ? sprite->texture : nullptr;
}

// Components x and y are the borders at the low edges, z and w those at the high edges. When a
// pair exceeds the size, both shrink by one factor and meet: borders 30 and 10 on a width of 20
// become 15 and 5.
glm::vec4 Image::AdjustedBorders(glm::vec4 border, glm::vec2 size) {
    for (int axis = 0; axis < 2; ++axis) {
        float sum = border[axis] + border[axis + 2];
        if (sum > size[axis] && sum > 0.0f) {
            float k = std::max(0.0f, size[axis]) / sum;
            border[axis] *= k;
            border[axis + 2] *= k;
        }
    }
    return border;
}

void Image::AddSliced(UiMesh& mesh, const UiRect& r, glm::vec4 border, glm::vec4 outer, glm::vec4 inner,
                      const glm::vec4& color, bool fillCenter) {
    if (!(r.width > 0 && r.height > 0)) return;
    border = AdjustedBorders(border, r.Size());
    // Four cut lines per axis make a three by three grid, and position and texture cuts share an
    // index. Corners therefore keep their border size while the edges and centre stretch.
    float xs[4] = {r.x, r.x + border.x, r.x + r.width - border.z, r.x + r.width};
    float ys[4] = {r.y, r.y + border.y, r.y + r.height - border.w, r.y + r.height};
    float us[4] = {outer.x, inner.x, inner.z, outer.z};
    float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int a = 0; a < 3; ++a) {
        for (int c = 0; c < 3; ++c) {
            if (!fillCenter && a == 1 && c == 1) continue;
            // A border of zero leaves an empty column or row of cells, which adds no quads.
            if (xs[a + 1] - xs[a] <= 0.0f || ys[c + 1] - ys[c] <= 0.0f) continue;
            mesh.AddQuad({xs[a], ys[c]}, {xs[a + 1], ys[c + 1]}, {us[a], vs[c]}, {us[a + 1], vs[c + 1]}, color);
        }
    }
}

UiRect Image::DrawingRect() const {
    RectTransform* rt = Rect();
    UiRect r = rt ? rt->GetRect() : UiRect{};
    if (!preserveAspect || !sprite || type == Type::SLICED || type == Type::TILED) return r;
    glm::vec2 s = sprite->sizePixels;
    if (!(s.x > 0 && s.y > 0) || !(r.width > 0 && r.height > 0)) return r;
    float spriteRatio = s.x / s.y, rectRatio = r.width / r.height;
    glm::vec2 pivot = rt ? rt->Pivot() : glm::vec2(0.5f);
    // The sprite is fitted inside the rectangle and the spare room is split by the pivot, so the
    // pivot point stays put. A 200x100 sprite in a 100x100 rectangle gets height 50, and with
    // pivot 0.5 its y moves by 25.
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::PopulateMesh(UiMesh& mesh, float pixelsPerUnit) {
    UiRect r = DrawingRect();
    if (!(r.width > 0 && r.height > 0)) return;
    // Without a sprite the image is a plain rectangle in its colour, whatever its type.
    if (!sprite) {
        Graphic::PopulateMesh(mesh, pixelsPerUnit);
        return;
    }
    glm::vec4 border = sprite->Border() * pixelsPerUnitMultiplier;
    switch (type) {
    case Type::SIMPLE:
        mesh.AddQuad(r.Min(), r.Max(), {sprite->outerUV.x, sprite->outerUV.y}, {sprite->outerUV.z, sprite->outerUV.w},
                     color);
        break;
    case Type::SLICED:
        if (sprite->HasBorder())
            AddSliced(mesh, r, border, sprite->outerUV, sprite->innerUV, color, fillCenter);
        else
            mesh.AddQuad(r.Min(), r.Max(), {sprite->outerUV.x, sprite->outerUV.y},
                         {sprite->outerUV.z, sprite->outerUV.w}, color);
        break;
    case Type::TILED:
        AddTiled(mesh, r);
        break;
    case Type::FILLED:
        AddFilled(mesh, r);
        break;
    }
}

void Image::AddTiled(UiMesh& mesh, const UiRect& r) const {
    glm::vec4 border = AdjustedBorders(sprite->Border() * pixelsPerUnitMultiplier, r.Size());
    // The border ring comes from the sliced builder with its centre left out; the loops below fill
    // that centre with tiles. Without a border, the whole sprite is the tile and fillCenter has no
    // say.
    if (sprite->HasBorder()) AddSliced(mesh, r, border, sprite->outerUV, sprite->innerUV, color, false);
    if (!fillCenter && sprite->HasBorder()) return;
    UiRect inner{r.x + border.x, r.y + border.y, r.width - border.x - border.z, r.height - border.y - border.w};
    glm::vec4 uv = sprite->HasBorder() ? sprite->innerUV : sprite->outerUV;
    glm::vec2 tile = (sprite->sizePixels - glm::vec2(sprite->borderPixels.x + sprite->borderPixels.z,
                                                     sprite->borderPixels.y + sprite->borderPixels.w)) /
                     sprite->pixelsPerUnit * pixelsPerUnitMultiplier;
    if (!(tile.x > 0 && tile.y > 0) || !(inner.width > 0 && inner.height > 0)) return;
    // Tiles are enlarged to at least a hundredth of the inner size, which bounds the quad count.
    // An inner width of 1000 with tiles 4 wide uses tiles 10 wide.
    tile = glm::max(tile, inner.Size() / static_cast<float>(MAX_TILES_PER_AXIS));
    // The small margin keeps rounding in the running sum from adding a sliver at the end. Along
    // either axis, a length of 100 with tiles of 40 gives 40, 40 and a cut tile of 20 showing half
    // the picture.
    for (float y = inner.y; y < inner.y + inner.height - 1e-4f; y += tile.y) {
        float y1 = std::min(y + tile.y, inner.y + inner.height);
        for (float x = inner.x; x < inner.x + inner.width - 1e-4f; x += tile.x) {
            float x1 = std::min(x + tile.x, inner.x + inner.width);
            // A cut tile shows the matching part of the picture, not a squeezed whole one.
            glm::vec2 f((x1 - x) / tile.x, (y1 - y) / tile.y);
            mesh.AddQuad({x, y}, {x1, y1}, {uv.x, uv.y}, {uv.x + (uv.z - uv.x) * f.x, uv.y + (uv.w - uv.y) * f.y},
                         color);
        }
    }
}

void Image::AddFilled(UiMesh& mesh, const UiRect& r) const {
    // Leaving here also keeps the radial sweep below from being zero, since angles are divided by
    // it.
    if (fillAmount <= 0.0f) return;
    glm::vec2 uvMin(sprite->outerUV.x, sprite->outerUV.y), uvMax(sprite->outerUV.z, sprite->outerUV.w);
    glm::vec2 pMin = r.Min(), pMax = r.Max();
    if (fillMethod == FillMethod::HORIZONTAL || fillMethod == FillMethod::VERTICAL) {
        int axis = fillMethod == FillMethod::HORIZONTAL ? 0 : 1;
        glm::vec2 a0 = pMin, a1 = pMax, t0 = uvMin, t1 = uvMax;
        // Origin 0 keeps the low edge and other values keep the high edge. Texture coordinates are
        // cut by the same fraction, so the picture is cropped, not squeezed: a quarter of 0 to 200
        // is 0 to 50, or 150 to 200.
        if (fillOrigin == 0) {
            a1[axis] = pMin[axis] + (pMax[axis] - pMin[axis]) * fillAmount;
            t1[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * fillAmount;
        } else {
            a0[axis] = pMax[axis] - (pMax[axis] - pMin[axis]) * fillAmount;
            t0[axis] = uvMax[axis] - (uvMax[axis] - uvMin[axis]) * fillAmount;
        }
        mesh.AddQuad(a0, a1, t0, t1, color);
        return;
    }
    // Radial: a fan from the centre sweeping fillAmount of a turn from the origin side, with a
    // vertex at every corner passed so the edge follows the rectangle.
    glm::vec2 centre = r.Center();
    // Origins 0 to 3 start at the middle of the low y, high x, high y and low x sides. The clamp
    // keeps the table index in range.
    float start = std::array<float, 4>{-PI / 2, 0.0f, PI / 2, PI}[std::clamp(fillOrigin, 0, 3)];
    float sweep = 2 * PI * fillAmount * (fillClockwise ? -1.0f : 1.0f);
    // Follows a ray from the centre to the nearer of the two side lines it meets. With half sizes
    // 100 and 50, a ray at 45 degrees reaches y first and lands 50, 50 from the centre. A ray
    // almost parallel to a side gets a huge distance instead of a division by zero.
    auto edgePoint = [&](float angle) {
        glm::vec2 d(std::cos(angle), std::sin(angle));
        glm::vec2 half = r.Size() * 0.5f;
        float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    auto vertexAt = [&](glm::vec2 p) {
        glm::vec2 f = (p - pMin) / r.Size();
        return UiVertex{p, Lerp2(uvMin, uvMax, f), color};
    };
    std::vector<float> angles{start};
    float cornerAngles[4] = {std::atan2(r.height, r.width), std::atan2(r.height, -r.width),
                             std::atan2(-r.height, -r.width), std::atan2(-r.height, r.width)};
    // The sweep can leave the range of atan2, so each corner is also tried whole turns away. On a
    // square, a counter-clockwise quarter from angle PI meets the corner at -2.36 as 3.93, halfway
    // through.
    for (float c : cornerAngles) {
        for (int k = -2; k <= 2; ++k) {
            float a = c + 2 * PI * static_cast<float>(k);
            // Dividing by the signed sweep gives 0 to 1 in either direction. The strict bounds
            // leave out corners at the two ends, which have vertices of their own.
            float rel = (a - start) / sweep;
            if (rel > 0.0f && rel < 1.0f) angles.push_back(a);
        }
    }
    angles.push_back(start + sweep);
    // Only the corners are sorted, by progress along the sweep; the start and end stay in place.
    std::sort(angles.begin() + 1, angles.end() - 1,
              [&](float x, float y) { return (x - start) / sweep < (y - start) / sweep; });
    std::uint32_t c = mesh.AddVertex(vertexAt(centre));
    std::uint32_t prev = mesh.AddVertex(vertexAt(edgePoint(angles[0])));
    // Neighbouring edge points share a vertex. Half a turn from origin 0 passes two corners,
    // giving four edge points and three triangles.
    for (size_t i = 1; i < angles.size(); ++i) {
        std::uint32_t next = mesh.AddVertex(vertexAt(edgePoint(angles[i])));
        mesh.AddTriangle(c, prev, next);
        prev = next;
    }
}

bool Image::IsRaycastLocationValid(glm::vec2 local) const {
    if (alphaHitTestMinimumThreshold <= 0.0f) return true;
    if (alphaHitTestMinimumThreshold > 1.0f) return false;
    if (!sprite) return true;
    UiRect r = DrawingRect();
    if (!(r.width > 0 && r.height > 0)) return false;
    glm::vec2 p = local - r.Min();
    glm::vec2 fraction;
    if (type == Type::SLICED && sprite->HasBorder()) {
        // Corners keep their size on screen: map each axis through the borders.
        glm::vec4 b = AdjustedBorders(sprite->Border() * pixelsPerUnitMultiplier, r.Size());
        glm::vec2 spriteSize = sprite->sizePixels;
        glm::vec4 bp = sprite->borderPixels;
        // Finds the sprite pixel under the touch, zone by zone. With size 200, screen borders of
        // 20 and a 64 pixel sprite with 16 pixel borders, 10 maps to 8, 100 to 32 and 190 to 56.
        // The checks on lo, hi and mid avoid dividing by an empty zone.
        for (int axis = 0; axis < 2; ++axis) {
            float lo = b[axis], hi = b[axis + 2], size = r.Size()[axis];
            float slo = bp[axis], shi = bp[axis + 2], ssize = spriteSize[axis];
            float v = p[axis], px;
            if (v < lo)
                px = lo > 0 ? v / lo * slo : 0.0f;
            else if (v > size - hi)
                px = ssize - (hi > 0 ? (size - v) / hi * shi : 0.0f);
            else {
                float mid = size - lo - hi;
                px = slo + (mid > 0 ? (v - lo) / mid : 0.0f) * (ssize - slo - shi);
            }
            fraction[axis] = ssize > 0 ? px / ssize : 0.0f;
        }
    } else {
        fraction = p / r.Size();
    }
    return sprite->AlphaAt(fraction) >= alphaHitTestMinimumThreshold;
}
