/*
 * Reads a sprite's alpha from its texture page by blending the four texels around a point.
 */
#include "platform/ui/Sprite.h"

#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

float Sprite::AlphaAt(glm::vec2 fraction) const {
    if (!texture || texture->GetRawData().empty()) return 1.0f;
    fraction = glm::clamp(fraction, glm::vec2(0.0f), glm::vec2(1.0f));
    glm::vec2 uv = glm::mix(glm::vec2(outerUV.x, outerUV.y), glm::vec2(outerUV.z, outerUV.w), fraction);
    // Texel centres lie at half steps, hence the 0.5. On a page 8 wide, u = 0.5 gives 3.5, an even
    // blend of texels 3 and 4.
    float x = uv.x * static_cast<float>(texture->Width()) - 0.5f;
    float y = uv.y * static_cast<float>(texture->Height()) - 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto a = [&](int px, int py) { return texture->GetPixel(px, py).a; };
    float bottom = a(x0, y0) * (1 - fx) + a(x0 + 1, y0) * fx;
    float top = a(x0, y0 + 1) * (1 - fx) + a(x0 + 1, y0 + 1) * fx;
    return bottom * (1 - fy) + top * fy;
}
