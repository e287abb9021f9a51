#include "ui/DialogLevelIntro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
