/*
 * Checks small helpers for colours, number text, random picks, set copies and alpha. The tests are
 * independent of each other, and only the one about number text changes global state, which it
 * puts back at its end.
 */
#include "util/Utilities.h"
#include "util/CanvasExtensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <locale>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Quillfen::Utils::CanvasExtensions;
using Quillfen::Utils::Utilities;

TEST(UtilitiesTest, ColoursFromPackedNumbers) {
    struct Case {
        std::uint32_t hex;
        int r, g, b;
    };
    // The first number is 0x49ED93, so its bytes give 73, 237 and 147. Alpha is not part of the
    // number and is 1 even for 0.
    const Case cases[] = {{4844947, 73, 237, 147}, {15158091, 231, 75, 75}, {0xFFFFFF, 255, 255, 255}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        glm::vec4 colour = Utilities::GetColor(c.hex);
        EXPECT_FLOAT_EQ(colour.r, c.r / 255.0f) << c.hex;
        EXPECT_FLOAT_EQ(colour.g, c.g / 255.0f) << c.hex;
        EXPECT_FLOAT_EQ(colour.b, c.b / 255.0f) << c.hex;
        EXPECT_EQ(colour.a, 1.0f) << c.hex;
    }
    EXPECT_NEAR(Utilities::GetColor(4844947).r, 0.286f, 1e-3f);
    EXPECT_EQ(Utilities::GetColor32(0x11223344), glm::vec4(0x11, 0x22, 0x33, 0x44) / 255.0f);
    // Red is the highest byte and alpha the lowest, so this is red with no opacity.
    EXPECT_EQ(Utilities::GetColor32(0xFF000000), glm::vec4(1, 0, 0, 0));
}

// A locale that groups digits in threes with a dot, as many devices do.
struct Grouping : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    // The character has the value 3, not the digit; it is a group size.
    std::string do_grouping() const override { return "\3"; }
};

TEST(UtilitiesTest, ResourceValuesArePlainDigitsWhateverTheLocale) {
    // The locale owns the facet and deletes it. Under it a stream would write 1234567 as
    // 1.234.567.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    const std::map<int, std::string> cases = {
        {0, "0"},
        {7, "7"},
        {-5, "-5"},
        {1234567, "1234567"},
        {-1000, "-1000"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(Utilities::ToResourceValue(amount), text);
    std::locale::global(previous);
}

TEST(UtilitiesTest, RandomPicksCoverTheListAndNothingBeyond) {
    EXPECT_EQ(Utilities::GetRandom(std::vector<std::string>{"only"}), "only");
    // An empty list yields the type's default value.
    EXPECT_EQ(Utilities::GetRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(Utilities::GetRandom(std::vector<int>{}), 0);
    std::vector<int> list{10, 11, 12, 13};
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) ++seen[Utilities::GetRandom(list)];
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& [value, count] : seen) {
        EXPECT_GE(value, 10);
        EXPECT_LE(value, 13);
        // The limits lie about seven standard deviations from 1000, so chance alone will hardly
        // break them.
        EXPECT_GT(count, 800);  // uniform: about 1000 each
        EXPECT_LT(count, 1200);
    }
}

TEST(UtilitiesTest, ToArrayCopiesASetInItsOrder) {
    std::unordered_set<int> set{5, 1, 9, 3};
    std::vector<int> array = Utilities::ToArray(set);
    EXPECT_EQ(array, std::vector<int>(set.begin(), set.end()));
    EXPECT_EQ(array.size(), set.size());
    // The copy survives the set being emptied while walking it.
    for (int v : array) set.erase(v);
    EXPECT_TRUE(set.empty());
}

// Has just the two methods SetAlpha needs; no widget base is required.
struct FakeText {
    glm::vec4 colour{0.2f, 0.4f, 0.6f, 1.0f};
    glm::vec4 Color() const { return colour; }
    void SetColor(const glm::vec4& c) { colour = c; }
};

TEST(UtilitiesTest, SetAlphaKeepsTheColour) {
    FakeText text;
    CanvasExtensions::SetAlpha(text, 0.25f);
    EXPECT_EQ(text.colour, glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
}

}  // namespace
