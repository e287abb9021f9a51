#include "AppHarness.h"

#include "content/LevelData.h"
#include "platform/core/Time.h"
#include "platform/sdk/InterstitialPacing.h"
#include "platform/sdk/SdkOverlay.h"

#include <cstdio>

namespace {

using namespace app_test;
using End = GameController::GameEnd;
using MoxaP::SdkOverlay;

// Twenty levels through the whole app with the SDK's default pacing: the game asks for an
// interstitial after every level, won or lost, and the SDK shows at most one per gap.
class AdvertPacingPlay : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        GameController::interimFailedAnswer = true;
    }
    int Level() {
        GameModel* m = GameController::Model();
        return m && m->CurrentLevel() ? m->CurrentLevel()->level : -1;
    }
    // Frames until the next level is ready.
    bool UntilReady(int level) {
        return RunUntil(
            [&] {
                SdkOverlay* top = MoxaP::Sdk::TopOverlay();
                // The rating prompt after its levels: the player declines.
                if (top && top->kind == SdkOverlay::Kind::RATING) top->Close();
                ::Game* g = GameController::Game();
                return !top && Level() == level && g && g->LevelData() == GameController::Model()->CurrentLevel() &&
                       g->IsReadyToStart();
            },
            2000);
    }
};

TEST_F(AdvertPacingPlay, TwentyLevelsWonAndLostShowAtMostOneInterstitialPerGap) {
    PlayScene::SetStartLevel(1);
    // Defaults of the pacing; a short advert that closes itself, as no one taps in a test.
    ASSERT_TRUE(Launch(Options({{"sdk", "interstitialFirstLevel=3,interstitialGap=45,interstitialCap=20,"
                                        "interstitialLength=3,autoClose=true"}})));
    // Levels take 12 to 40 s; every fourth try is lost and played again.
    const float lengths[] = {12, 25, 18, 40, 15, 22, 30, 14, 35, 20, 16, 28};
    std::vector<double> shownAt;
    std::vector<std::pair<int, double>> asks;  // level ended, time
    int tries = 0, losses = 0;
    double start = Time::RealTime();
    auto listener = MoxaP::Sdk::OnAdvertPlaying().Add([&](bool playing) {
        SdkOverlay* top = MoxaP::Sdk::TopOverlay();
        if (playing && top && top->kind == SdkOverlay::Kind::INTERSTITIAL) shownAt.push_back(Time::RealTime());
    });
    while (Level() <= 20) {
        int level = Level();
        float seconds = lengths[tries % std::size(lengths)];
        Engine::RunFrames(static_cast<int>(seconds * 10), 0.1f);
        bool lose = tries % 4 == 3;
        ++tries;
        asks.push_back({level, Time::RealTime() - start});
        GameController::Instance()->EndGame(lose ? End::LOSE : End::WIN);
        losses += lose;
        ASSERT_TRUE(UntilReady(lose ? level : level + 1)) << "after level " << level;
    }
    double played = Time::RealTime() - start;
    MoxaP::Sdk::OnAdvertPlaying().Remove(listener);
    std::printf("[ pacing   ] %d tries (%d lost) over %.0f s of play, %zu asks, %zu interstitials at", tries, losses,
                played, asks.size(), shownAt.size());
    for (double t : shownAt) std::printf(" %.0f s", t - start);
    std::printf("\n");

    EXPECT_EQ(tries, 20 + losses);
    EXPECT_GE(shownAt.size(), 2u);  // pacing, not a switch-off
    EXPECT_LE(shownAt.size(), static_cast<size_t>(played / 45.0) + 1);
    for (size_t i = 1; i < shownAt.size(); ++i) EXPECT_GE(shownAt[i] - shownAt[i - 1], 45.0) << i;
    // None before level 3 was played: the first ask after level 3 comes at the earliest.
    auto firstAllowed = std::find_if(asks.begin(), asks.end(), [](auto& a) { return a.first >= 3; });
    ASSERT_NE(firstAllowed, asks.end());
    ASSERT_FALSE(shownAt.empty());
    EXPECT_GE(shownAt.front() - start, firstAllowed->second);
    EXPECT_EQ(MoxaP::Sdk::Pacing().ShownThisSession(), static_cast<int>(shownAt.size()));
}

}  // namespace
