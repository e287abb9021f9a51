// The committed interface atlas (assets/ui): every sprite lies on its page, nine-slice borders fit,
// the pictures the screens need are there, and the generator reproduces the committed bytes.
#include "ContentTestSupport.h"

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Points into the source tree, so the tests look at the committed files and not at a build copy.
fs::path UiDir() {
    return SourceDir() / "assets" / "ui";
}

// Binary mode keeps the bytes unchanged, which the comparison with the generator's output needs. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// With exceptions switched off, broken JSON gives a discarded value instead of throwing. Callers
// test is_discarded before they read from the index.
nlohmann::json LoadIndex() {
    return nlohmann::json::parse(ReadFile(UiDir() / "sprites.json"), nullptr, false);
}

struct PageSize {
    int width = 0, height = 0;
};

}  // namespace

TEST(UiSprites, EverySpriteLiesOnItsPageWithRoomBetween) {
    nlohmann::json index = LoadIndex();
    ASSERT_FALSE(index.is_discarded()) << "assets/ui/sprites.json does not parse";
    // On this non-const object a missing key reads as null, so an absent number fails here instead
    // of throwing in the conversion below.
    ASSERT_TRUE(index["pixelsPerUnit"].is_number());
    EXPECT_GT(index["pixelsPerUnit"].get<double>(), 0.0);

    // Kept in the order of the index, because a sprite refers to its page by position in this
    // list.
    std::vector<PageSize> pages;
    for (const auto& name : index["pages"]) {
        PageSize size;
        int channels = 0;
        std::string path = (UiDir() / name.get<std::string>()).string();
        // Reads the image header without decoding the pixels. The channel count is that of the
        // file itself, so 4 means that the file stores alpha.
        ASSERT_TRUE(stbi_info(path.c_str(), &size.width, &size.height, &channels)) << path;
        EXPECT_EQ(channels, 4) << path << " has no alpha";
        EXPECT_LE(size.width, 2048);
        EXPECT_LE(size.height, 2048);
        pages.push_back(size);
    }
    ASSERT_FALSE(pages.empty());

    // Copy of one sprite's place, gathered first so that pairs can be compared once the whole
    // index has been read.
    struct Placed {
        std::string name;
        int page, x, y, w, h;
    };
    std::vector<Placed> placed;
    for (const auto& [name, s] : index["sprites"].items()) {
        SCOPED_TRACE(name);
        int page = s["page"].get<int>();
        // These checks stop the test at once, since the page number is used below as an index into
        // pages.
        ASSERT_GE(page, 0);
        ASSERT_LT(page, static_cast<int>(pages.size()));
        // The rectangle is x, y, width, height in pixels; the border is left, bottom, right, top.
        auto r = s["rect"].get<std::vector<int>>();
        auto b = s["border"].get<std::vector<int>>();
        auto pivot = s["pivot"].get<std::vector<double>>();
        // The lengths are settled before the elements are indexed.
        ASSERT_EQ(r.size(), 4u);
        ASSERT_EQ(b.size(), 4u);
        ASSERT_EQ(pivot.size(), 2u);
        EXPECT_GT(r[2], 0);
        EXPECT_GT(r[3], 0);
        // Two pixels of margin on every side, inside the page.
        EXPECT_GE(r[0], 2);
        EXPECT_GE(r[1], 2);
        // A sprite at x = 2 with a width of 60 needs a page at least 64 pixels wide: 2 + 60 + 2.
        EXPECT_LE(r[0] + r[2] + 2, pages[page].width);
        EXPECT_LE(r[1] + r[3] + 2, pages[page].height);
        for (int v : b) EXPECT_GE(v, 0);
        // left + right and bottom + top leave a centre to stretch.
        if (b != std::vector<int>{0, 0, 0, 0}) {
            // The comparison is strict so that at least one pixel is left: borders of 10 and 10
            // need a width of 21 or more.
            EXPECT_LT(b[0] + b[2], r[2]);
            EXPECT_LT(b[1] + b[3], r[3]);
        }
        for (double v : pivot) {
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
        placed.push_back({name, page, r[0], r[1], r[2], r[3]});
    }
    // Margins do not overlap another sprite, so filtering never reads a neighbour.
    for (size_t i = 0; i < placed.size(); ++i) {
        // Starting at i + 1 compares a pair once and keeps a sprite from being compared with
        // itself.
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const Placed &a = placed[i], &c = placed[j];
            if (a.page != c.page) continue;
            // Being clear along one axis is enough. Both margins count, so the gap must be four
            // pixels: a sprite at x = 2 with width 60 ends at 62, and its right-hand neighbour may
            // start at 66.
            bool apart = a.x + a.w + 2 <= c.x - 2 || c.x + c.w + 2 <= a.x - 2 || a.y + a.h + 2 <= c.y - 2 ||
                         c.y + c.h + 2 <= a.y - 2;
            EXPECT_TRUE(apart) << a.name << " and " << c.name << " are closer than their margins";
        }
    }
}

TEST(UiSprites, ThePicturesTheScreensNeedArePresent) {
    nlohmann::json index = LoadIndex();
    ASSERT_FALSE(index.is_discarded());
    const auto& sprites = index["sprites"];
    for (const char* name : {"panel",
                             "panel_outline",
                             "capsule",
                             "capsule_outline",
                             "shadow_panel",
                             "bar_back",
                             "bar_fill",
                             "badge",
                             "page_dot",
                             "circle",
                             "circle_outline",
                             "square",
                             "glow",
                             "coin",
                             "knife",
                             "shop",
                             "collection",
                             "gear",
                             "sound_on",
                             "sound_off",
                             "vibration_on",
                             "vibration_off",
                             "zen",
                             "restart",
                             "skip",
                             "advert",
                             "lock",
                             "check",
                             "star",
                             "arrow",
                             "close",
                             "wheel",
                             "hand",
                             "question",
                             "heart",
                             "target",
                             "scales"}) {
        EXPECT_TRUE(sprites.contains(name)) << name;
    }
    // The panels stretch: each has nine-slice insets.
    for (const char* name : {"panel", "panel_outline", "capsule", "capsule_outline", "shadow_panel", "bar_back"}) {
        // Must stop the test on a missing name: sprites is a const reference, and reading an
        // absent key through it is undefined.
        ASSERT_TRUE(sprites.contains(name)) << name;
        EXPECT_NE(sprites[name]["border"].get<std::vector<int>>(), (std::vector<int>{0, 0, 0, 0})) << name;
    }
}

// A nine-slice picture stretches its middle band: every row must be constant across the columns
// between the left and right borders, and every column constant across the rows between the top
// and bottom ones, or a stretched panel shows streaks of its corners.
TEST(UiSprites, NineSliceCentresAreUniform) {
    nlohmann::json index = LoadIndex();
    ASSERT_FALSE(index.is_discarded());
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<int> widths;
    for (const auto& name : index["pages"]) {
        int w = 0, h = 0, n = 0;
        std::string path = (UiDir() / name.get<std::string>()).string();
        // The last argument asks for four channels whatever the file holds, so the buffer is w * h
        // * 4 bytes.
        uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4);
        ASSERT_NE(data, nullptr) << path;
        // The pixels are copied so that the decoder's buffer can be freed right away. The cast
        // makes the product size_t before it grows. Widths are stored at the same position as the
        // pixels.
        pixels.emplace_back(data, data + static_cast<size_t>(w) * h * 4);
        widths.push_back(w);
        stbi_image_free(data);
    }
    // Counts the sprites really examined; without the check at the end, an index with no borders
    // would pass unnoticed.
    int sliced = 0;
    for (const auto& [name, s] : index["sprites"].items()) {
        auto b = s["border"].get<std::vector<int>>();
        if (b == std::vector<int>{0, 0, 0, 0}) continue;
        ++sliced;
        SCOPED_TRACE(name);
        auto r = s["rect"].get<std::vector<int>>();
        const auto& page = pixels[s["page"].get<size_t>()];
        const int pw = widths[s["page"].get<size_t>()];
        // Pixels are stored row by row, four bytes each: on a page 64 wide, x = 3 and y = 2 start
        // at byte (2 * 64 + 3) * 4 = 524.
        auto at = [&](int x, int y) {
            size_t i = (static_cast<size_t>(y) * pw + x) * 4;
            return std::array<uint8_t, 4>{page[i], page[i + 1], page[i + 2], page[i + 3]};
        };
        // Columns x0..x1 and rows y0..y1 (exclusive) are the stretched bands, rows counted from the top.
        int x0 = r[0] + b[0], x1 = r[0] + r[2] - b[2], y0 = r[1] + b[3], y1 = r[1] + r[3] - b[1];
        // With x = 10, width 40 and side borders of 12, the band runs from 22 up to 38, 16
        // columns. The top border is added to y0 and the bottom one taken from y1, since rows
        // count downwards. A band of one pixel would leave the loops below nothing to compare.
        ASSERT_GE(x1 - x0, 2) << "centre too narrow to stretch";
        ASSERT_GE(y1 - y0, 2) << "centre too short to stretch";
        // Goes over the full height, borders included, because the top and bottom edges stretch
        // sideways too. The first column of the band is the reference.
        for (int y = r[1]; y < r[1] + r[3]; ++y)
            for (int x = x0 + 1; x < x1; ++x) ASSERT_EQ(at(x, y), at(x0, y)) << "row " << y - r[1];
        // The same check turned by ninety degrees: the full width, with the first row of the band
        // as the reference.
        for (int x = r[0]; x < r[0] + r[2]; ++x)
            for (int y = y0 + 1; y < y1; ++y) ASSERT_EQ(at(x, y), at(x, y0)) << "column " << x - r[0];
    }
    EXPECT_GT(sliced, 0);
}

// The committed atlas is the generator's output: a changed picture that was not regenerated, or a
// generator that is not deterministic, shows here.
TEST(UiSprites, TheGeneratorReproducesTheCommittedFiles) {
    // The variable names the build folder; without it the tool is looked for below the current
    // directory.
    const char* binary = std::getenv("PARING_BINARY_DIR");
    fs::path tool = fs::path(binary ? binary : ".") / "tools" / "gen-ui-sprites" / "gen-ui-sprites";
    ASSERT_TRUE(fs::exists(tool)) << "build the gen-ui-sprites target first: " << tool;
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.Path().empty());
    // The scratch folder is the tool's output folder, so the committed files stay untouched. Error
    // output is still shown.
    std::string command = tool.string() + " " + scratch.Path().string() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::vector<std::string> committed;
    for (const auto& entry : fs::directory_iterator(UiDir())) {
        std::string name = entry.path().filename().string();
        // A match at position 0 means that the name starts with "sprites"; other files in the
        // folder are ignored. On the generated side nothing is filtered, so an additional output
        // file fails the comparison.
        if (name.rfind("sprites", 0) == 0) committed.push_back(name);
    }
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(scratch.Path())) made.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so both lists are sorted before they are compared.
    std::sort(committed.begin(), committed.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, committed);
    for (const std::string& name : made) {
        // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message. A
        // file absent from the committed set reads as empty and is reported as different.
        EXPECT_TRUE(ReadFile(scratch.Path() / name) == ReadFile(UiDir() / name))
            << name << " differs from the generator's output; run gen-ui-sprites";
    }
}
