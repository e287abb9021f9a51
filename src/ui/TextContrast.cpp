/*
 * Measures contrast between two colours and swaps a text colour that falls short. Ratio compares
 * the luminances of two colours, and Readable uses it to judge the text first and the two
 * substitutes after.
 */
#include "ui/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace {

float Linear(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float TextContrast::Luminance(const glm::vec4& color) {
    return 0.2126f * Linear(color.r) + 0.7152f * Linear(color.g) + 0.0722f * Linear(color.b);
}

float TextContrast::Ratio(const glm::vec4& a, const glm::vec4& b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

glm::vec4 TextContrast::Readable(const glm::vec4& text, const glm::vec4& back, const glm::vec4& dark,
                                 const glm::vec4& light) {
    if (Ratio(text, back) >= MIN_RATIO) return text;
    // A tie goes to `dark`. White text on pure yellow reaches about 1.07, so with black and white
    // to choose from, black wins at about 19.6.
    glm::vec4 pick = Ratio(dark, back) >= Ratio(light, back) ? dark : light;
    pick.a = text.a;
    return pick;
}
