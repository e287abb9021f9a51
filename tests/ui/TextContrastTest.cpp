#include "ui/TextContrast.h"

#include <gtest/gtest.h>

namespace {

const glm::vec4 BLACK{0.0f, 0.0f, 0.0f, 1.0f}, WHITE{1.0f};
const glm::vec4 DARK{0x3A / 255.0f, 0x2A / 255.0f, 0x1A / 255.0f, 1.0f};

glm::vec4 Hex(unsigned rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

TEST(TextContrastTest, RatioMatchesKnownPairs) {
    EXPECT_NEAR(TextContrast::Ratio(BLACK, WHITE), 21.0f, 0.01f);
    EXPECT_NEAR(TextContrast::Ratio(WHITE, WHITE), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(TextContrast::Ratio(Hex(0x777777), WHITE), TextContrast::Ratio(WHITE, Hex(0x777777)));
    EXPECT_NEAR(TextContrast::Ratio(Hex(0x777777), WHITE), 4.48f, 0.02f);  // the classic just-failing grey
}

TEST(TextContrastTest, TextFallsBackOnlyWhereTheTintIsTooClose) {
    struct Case {
        glm::vec4 text, back, want;
    };
    const Case cases[] = {
        {WHITE, Hex(0x49ED93), DARK},           // white on the light success green: unreadable
        {WHITE, Hex(0x1E6B3A), WHITE},          // white on a deep green: kept
        {DARK, WHITE, DARK},                    // the border tint on the white panel: kept
        {Hex(0xFFF4E0), WHITE, DARK},           // a pale tint on the white panel: the dark text
        {Hex(0x3A2A1A), Hex(0x202020), WHITE},  // dark on dark: the light text
    };
    for (const Case& c : cases) {
        glm::vec4 got = TextContrast::Readable(c.text, c.back, DARK, WHITE);
        EXPECT_EQ(got, c.want) << "text " << c.text.r << "," << c.text.g << "," << c.text.b;
        EXPECT_GE(TextContrast::Ratio(got, c.back), TextContrast::MIN_RATIO);
    }
    glm::vec4 faded = WHITE;
    faded.a = 0.5f;
    EXPECT_FLOAT_EQ(TextContrast::Readable(faded, Hex(0x49ED93), DARK, WHITE).a, 0.5f);
}

}  // namespace
