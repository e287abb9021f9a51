/*
 * Checks what the logger writes to its file and what it hands to a capture. The fixture points the
 * data folder at a scratch directory and reopens the log there, so tests can read the file back as
 * text. They cover level prefixes, moving a full log aside and escaping control characters.
 */
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class LogTest : public testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // The process id keeps test runs that go on at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("paring-log-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Paths::SetDataFolder(dir);
        // The reopen has to come after the folder is set, so that the file is opened in the
        // scratch directory.
        Log::ReopenFile();
    }
    void TearDown() override {
        // The log is moved off the scratch directory before that directory is deleted.
        Paths::SetDataFolder({});
        Log::ReopenFile();
        fs::remove_all(dir);
    }
    std::string ReadLog() const {
        std::ifstream in(dir / "paring.log");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(LogTest, LinesReachTheFileAndSinksWithTheirLevel) {
    LogCapture capture;
    Log::Info("#Levels# No data");
    Log::Warning("[Slicer]: thin");
    Log::Error("$Dialog# broken");
    std::string text = ReadLog();
    EXPECT_NE(text.find("INFO #Levels# No data\n"), std::string::npos);
    EXPECT_NE(text.find("WARNING [Slicer]: thin\n"), std::string::npos);
    EXPECT_NE(text.find("ERROR $Dialog# broken\n"), std::string::npos);
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::WARNING);
    EXPECT_EQ(capture.Lines()[1].text, "[Slicer]: thin");
}

TEST_F(LogTest, AFullLogMovesAsideInsteadOfGrowingForever) {
    std::string chunk(64 * 1024, 'x');
    // 140 chunks of 64 KiB make 8.75 MiB, so a file that was never moved aside would fail the
    // check for less than 8 MiB.
    for (int i = 0; i < 140; ++i) Log::Info(chunk);  // ~9 MB, past the limit once
    Log::Info("after the turn");
    EXPECT_TRUE(fs::exists(dir / "paring.log.old"));
    EXPECT_LT(fs::file_size(dir / "paring.log"), 8u * 1024 * 1024);
    EXPECT_NE(ReadLog().find("after the turn"), std::string::npos);
}

}  // namespace

// Outside text in a message (a NUL inside sdk.json's remoteConfig, say) used to reach the file
// raw: a NUL cut the line short and glued the next one to it.
TEST_F(LogTest, ControlCharactersInAMessageAreEscapedEverywhere) {
    LogCapture capture;
    // The length of 60 is given because the string holds a NUL; without it the constructor would
    // stop there and the rest would never be tested.
    Log::Warning(std::string("#MoxaP# Remote configuration 'sdk/a\0b\r\x1b[2Jc\x7f' cannot be read", 60));
    // Newline and tab are control characters too, but they are kept as they are, so a message may
    // span several lines.
    Log::Info("next line\n\tsecond part kept");
    const std::string file = ReadLog();
    const std::string escaped = "#MoxaP# Remote configuration 'sdk/a\\x00b\\x0d\\x1b[2Jc\\x7f' cannot be read\n";
    EXPECT_NE(file.find(escaped), std::string::npos) << file;
    EXPECT_NE(file.find("INFO next line\n\tsecond part kept\n"), std::string::npos) << file;
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text + "\n", escaped);
}
