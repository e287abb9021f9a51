/*
 * Checks how fonts are found, loaded and chained into fallbacks. The default library must offer a
 * Latin face first and a CJK face second for each weight; the search test puts a scratch folder
 * ahead through the environment; the last test gives an empty library bad files and ids. The first
 * two need the real fonts installed.
 */
#include "platform/ui/FontLibrary.h"

#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* variable, const std::string& value) : name(variable) {
        // Copied into a string before `setenv`, which may invalidate the pointer from `getenv`. An
        // empty optional means the variable was not set, so the destructor removes it instead of
        // leaving it empty.
        if (const char* old = std::getenv(variable)) previous = old;
        setenv(variable, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name;
    std::optional<std::string> previous;
};

TEST(FontLibraryTest, DefaultSetChainsDejaVuThenWenQuanYi) {
    FontLibrary& fonts = FontLibrary::Default();
    const auto& regular = fonts.Chain(FontWeight::REGULAR);
    const auto& bold = fonts.Chain(FontWeight::BOLD);
    ASSERT_EQ(regular.size(), 2u);
    ASSERT_EQ(bold.size(), 2u);
    EXPECT_EQ(fonts.FaceName(regular[0].face), "DejaVu Sans Book");
    EXPECT_EQ(fonts.FaceName(bold[0].face), "DejaVu Sans Bold");
    EXPECT_FALSE(bold[0].synthesizeBold);
    // `rfind` with position 0 tests for a prefix, so a longer face name passes too.
    EXPECT_EQ(fonts.FaceName(regular[1].face).rfind("WenQuanYi Micro Hei", 0), 0u) << fonts.FaceName(regular[1].face);
    EXPECT_EQ(regular[1].face, bold[1].face);
    EXPECT_TRUE(bold[1].synthesizeBold) << "the CJK face has no bold of its own";
    FontLibrary::Metrics m = fonts.LineMetrics(FontWeight::REGULAR);
    EXPECT_GT(m.ascender, 0.5f);
    EXPECT_LT(m.descender, 0.0f);
    EXPECT_GE(m.lineHeight, m.ascender - m.descender);
}

TEST(FontLibraryTest, FontDirsFromTheEnvironmentComeFirstAndAreSearchedRecursively) {
    std::filesystem::path real = FontLibrary::FindFontFile("DejaVuSans.ttf");
    ASSERT_FALSE(real.empty());
    ScratchFolder scratch;
    std::filesystem::path nested = scratch.Path() / "a" / "b";
    std::filesystem::create_directories(nested);
    std::filesystem::copy_file(real, nested / "DejaVuSans.ttf");

    ScopedEnv env("PARING_FONT_DIRS", "/nonexistent-font-folder:" + scratch.Path().string());
    // Folders are separated by colons. The scratch folder comes second, behind the missing one,
    // which must not stop the search.
    EXPECT_EQ(FontLibrary::SearchFolders().at(1), scratch.Path());
    EXPECT_EQ(FontLibrary::FindFontFile("DejaVuSans.ttf"), nested / "DejaVuSans.ttf");
    EXPECT_TRUE(FontLibrary::FindFontFile("no-such-font-file.ttf").empty());
}

TEST(FontLibraryTest, BadFilesAndIdsAreRefusedWithALogLine) {
    ScratchFolder scratch;
    std::filesystem::path junk = scratch.Path() / "junk.ttf";
    FILE* f = std::fopen(junk.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a font", f);
    std::fclose(f);

    LogCapture log;
    FontLibrary fonts;
    EXPECT_EQ(fonts.LoadFace(junk), -1);
    EXPECT_EQ(fonts.LoadFace(scratch.Path() / "missing.ttf"), -1);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "#FontLibrary# Cannot open font"), 2);
    // No face was loaded, so neither id 0 nor 7 exists and the chain stays empty. Lookups then
    // answer with -1 or a null pointer.
    fonts.SetChain(FontWeight::REGULAR, {{0, false}, {7, false}});
    EXPECT_TRUE(fonts.Chain(FontWeight::REGULAR).empty());
    EXPECT_EQ(fonts.FaceFor(U'A', FontWeight::REGULAR).face, -1);
    EXPECT_EQ(fonts.RasterFace(0, 20), nullptr);
}

}  // namespace
