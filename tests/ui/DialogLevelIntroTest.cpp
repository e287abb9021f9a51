#include "ui/DialogLevelIntro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The non-empty cells of a column of a level table (second line: the column names).
std::vector<std::string> Column(const std::string& table, const std::string& name) {
    std::ifstream in(std::string(std::getenv("PARING_SOURCE_DIR")) + "/assets/tables/" + table);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::stringstream cellText(line);
        for (std::string cell; std::getline(cellText, cell, '\t');) cells.push_back(cell);
        rows.push_back(cells);
    }
    std::vector<std::string> column;
    if (rows.size() < 2) return column;
    size_t at = 0;
    while (at < rows[1].size() && rows[1][at] != name) ++at;
    for (size_t r = 2; r < rows.size(); ++r)
        if (at < rows[r].size() && !rows[r][at].empty()) column.push_back(rows[r][at]);
    return column;
}

// Each release intro gives its own text, and every cut short copy of it keeps all the defaults.
TEST(DialogLevelIntro, EveryReleaseIntroReadsAndEveryCutShortCopyKeepsTheDefaults) {
    using Intro = DialogLevelIntro::IntroData;
    const Intro defaults{"default text", "intro/default", "default button"};
    const auto intros = Column("1.0.8.tsv", "INTRO");
    ASSERT_FALSE(intros.empty());
    for (const std::string& json : intros) {
        Intro whole = Intro::Parse(json, defaults);
        EXPECT_NE(whole.text, defaults.text) << json;
        const size_t end = json.rfind('}') + 1;
        for (size_t n = 0; n < end; ++n) {
            Intro cut = Intro::Parse(json.substr(0, n), defaults);
            EXPECT_EQ(cut.text, defaults.text) << json.substr(0, n);
            EXPECT_EQ(cut.icon, defaults.icon) << json.substr(0, n);
            EXPECT_EQ(cut.button, defaults.button) << json.substr(0, n);
        }
    }
}

// An intro cell only ever picks a plain picture name, whatever the level table writes.
TEST(DialogLevelIntro, AnIconWithAFolderPartAStepUpABackslashOrANulPicksNoPicture) {
    using namespace std::string_literals;
    const std::vector<std::string> refused{
        "/etc/passwd",
        "intro//etc/passwd",
        "../sdk/remote_config",
        "intro/../ui/sprites",
        "intro/intro/swipe",
        "..",
        "intro/..",
        "intro/.",
        "intro\\..\\x",
        "C:\\x",
        "hand\0.png"s,
        "intro/hand\0"s,
    };
    for (const std::string& icon : refused) EXPECT_EQ(DialogLevelIntro::SpriteNameOf(icon), "") << icon;
    // What the level table writes still picks its picture.
    EXPECT_EQ(DialogLevelIntro::SpriteNameOf("intro/swipe"), "hand");
    EXPECT_EQ(DialogLevelIntro::SpriteNameOf("intro/star"), "star");
    EXPECT_EQ(DialogLevelIntro::SpriteNameOf("star.v2"), "star.v2");

    // The same through the reader: the icon is kept as written and refused on the way to the atlas.
    auto data = DialogLevelIntro::IntroData::Parse(R"({"icon":"intro/../../sdk/remote_config"})", {});
    EXPECT_EQ(data.icon, "intro/../../sdk/remote_config");
    EXPECT_EQ(DialogLevelIntro::SpriteNameOf(data.icon), "");
}

}  // namespace
