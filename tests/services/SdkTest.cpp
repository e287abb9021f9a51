/*
 * Tests the parts of the SDK that need no running engine: loading its settings, writing one
 * analytics line and reporting a crash. Settings come from a file and then from a KEY=VALUE list,
 * and bad input has to leave a usable configuration and a warning. The crash tests kill a child
 * process for real, and the parent then reads the file which the child's signal handler left
 * behind.
 */
#include "ServicesFixture.h"

#include "platform/sdk/CrashReport.h"
#include "platform/sdk/SdkConfig.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace services_test;
namespace fs = std::filesystem;

TEST(SdkConfig, OverridesApplyInOrderAndBadEntriesKeepTheDefaults) {
    LogCapture log;
    // The empty path means there is no file to read. fill=25 is a percentage that sets each advert
    // kind to 0.25, and the later rewardedFill=100 then raises rewarded adverts alone to 1.0.
    auto c = MoxaP::SdkConfig::Load(
        {}, "fill=25, latency=0.1,rewardedFill=100,noFill=true,bogus=1,latency=-3,seed=x,justakey");
    EXPECT_FLOAT_EQ(c.interstitialFill, 0.25f);
    EXPECT_FLOAT_EQ(c.bannerFill, 0.25f);
    EXPECT_FLOAT_EQ(c.rewardedFill, 1.0f);
    EXPECT_TRUE(c.noFill);
    EXPECT_FLOAT_EQ(c.latency, 0.1f);  // the negative latency was refused
    // "x" is not a number, so the seed stays at its default.
    EXPECT_EQ(c.seed, 1u);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "unknown setting 'bogus'"));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "latency=-3"));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "'justakey' is not KEY=VALUE"));
}

TEST(SdkConfig, TheFileIsReadAndTheCommandLineWins) {
    ScratchFolder folder;
    fs::path file = folder.Path() / "sdk.json";
    std::ofstream(file) << R"({"fill": 50, "autoClose": true, "coreDelay": -1, "remoteConfig": "sdk/other"})";
    auto c = MoxaP::SdkConfig::Load(file, "fill=0");
    EXPECT_FLOAT_EQ(c.rewardedFill, 0.0f);
    EXPECT_TRUE(c.autoClose);
    // Unlike latency, a negative coreDelay is accepted and kept.
    EXPECT_LT(c.coreDelay, 0.0f);
    EXPECT_EQ(c.remoteConfig, "sdk/other");

    // Opening the stream again empties the file, so only the broken text is left. Loading it falls
    // back to the defaults, as the full fill below shows.
    std::ofstream(file) << "[not an object";
    LogCapture log;
    auto d = MoxaP::SdkConfig::Load(file, "");
    EXPECT_FLOAT_EQ(d.interstitialFill, 1.0f);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "sdk.json is not a JSON object"));
}

// A real invalid write; the sanitizer build's undefined-behaviour check would otherwise stop the
// process before the fault reaches the crash handler.
__attribute__((no_sanitize("undefined"))) void WriteThroughNull() {
    // volatile keeps the compiler from dropping a store whose result nobody reads.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

TEST(SdkAnalytics, ALineKeepsTheParametersInOrderWithTheirKinds) {
    MoxaP::SdkParameters p{{"isTutorial", false}, {"missionID", 7}, {"missionStartedType", std::string("retry")}};
    EXPECT_EQ(
        MoxaP::Analytics::Line(4, "missionStarted", p, 100),
        R"({"time":100,"target":4,"event":"missionStarted","params":{"isTutorial":false,"missionID":7,"missionStartedType":"retry"}})");
}

// The child process crashes for real; the parent reads what its signal handler wrote.
void CrashesAndLeavesItsBreadcrumbs(int sig) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child re-runs the test from its start, so the folder is one both can name.
    const fs::path dir = Paths::UserDataFolder() / ("crash-report-test-" + std::to_string(sig));
    // The child runs this too, but before it crashes, so the report it writes afterwards survives
    // for the parent. Leftovers of an earlier run are removed as well.
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto crash = [&] {
        MoxaP::CrashReport::Install(dir);
        MoxaP::CrashReport::Clear();
        // These are CAPACITY + 5 crumbs, and the one after the loop makes CAPACITY + 6, so six
        // must be lost: crumb 0 to crumb 5.
        for (int i = 0; i < MoxaP::CrashReport::CAPACITY + 5; ++i)
            MoxaP::CrashReport::AddBreadCrumb("crumb " + std::to_string(i));
        MoxaP::CrashReport::AddBreadCrumb("GameController::OnLevelChanged:: Enter");
        if (sig == SIGSEGV) WriteThroughNull();
        std::raise(sig);
    };
    // The process must still die of the signal itself, so the handler may not swallow it or exit
    // normally. The empty pattern accepts any error output.
    EXPECT_EXIT(crash(), testing::KilledBySignal(sig), "");
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("crash-", 0) == 0 && e.path().extension() == ".txt")
            files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0]);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    fs::remove_all(dir);
    EXPECT_NE(s.find("Fatal signal " + std::to_string(sig)), std::string::npos);
    // The oldest six fell out of the ring; the newest is last.
    EXPECT_EQ(s.find("crumb 5\n"), std::string::npos);
    // The line break ends the match, otherwise crumb 60 would also pass for crumb 6.
    EXPECT_NE(s.find("crumb 6\n"), std::string::npos);
    EXPECT_NE(s.find("crumb 132\nGameController::OnLevelChanged:: Enter\n"), std::string::npos) << s;
}

TEST(CrashReportDeathTest, ASegmentationFaultWritesTheBreadcrumbsToACrashFile) {
    CrashesAndLeavesItsBreadcrumbs(SIGSEGV);
}
TEST(CrashReportDeathTest, AnAbortWritesTheBreadcrumbsToACrashFile) {
    CrashesAndLeavesItsBreadcrumbs(SIGABRT);
}

}  // namespace
