/*
 * Checks GameModel twice over: first as a bare object, where cuts, score, finds and pause touch
 * only the model itself, then as a component in a scene, where setting a level also reads the
 * level table and the pools and writes the stored level number. The second half needs an AppModel
 * and pools in place before a level is set, because SetLevel looks up the level's object, tray and
 * knife by name. Listeners log what the model raises, so the tests can check order and silence as
 * well as state.
 */
#include "gameplay/GameModel.h"

#include <gtest/gtest.h>

namespace {

using T = SliceValue::Type;

TEST(SliceValueTest, GetValueByType) {
    SliceValue v{0.25f, 4.0f};
    EXPECT_FLOAT_EQ(v.GetValue(T::THICKNESS), 0.25f);
    EXPECT_FLOAT_EQ(v.GetValue(T::WEIGHT), 4.0f);
    EXPECT_FLOAT_EQ(v.GetValue(T::NONE), 0.0f);
    // A value outside the enumerators falls back to zero, the same as NONE.
    EXPECT_FLOAT_EQ(v.GetValue(static_cast<T>(7)), 0.0f);
}

TEST(GameModelTest, SizesOfCuts) {
    GameModel m;
    // With no cuts even the minimum is zero, so a caller never sees a leftover search start value.
    for (T t : {T::NONE, T::THICKNESS, T::WEIGHT}) {
        EXPECT_EQ(m.SizeMin(t), 0.0f);
        EXPECT_EQ(m.SizeMax(t), 0.0f);
        EXPECT_EQ(m.SizeTotal(t), 0.0f);
    }
    // The thinnest cut (0.2) is the second and the lightest (1.0) is the third, so a minimum that
    // picked one cut for both measures would fail.
    m.AddCut({{0.5f, 2.0f}}, false);
    m.AddCut({{0.2f, 3.0f}}, false);
    m.AddCut({{0.3f, 1.0f}}, false);
    EXPECT_FLOAT_EQ(m.SizeMin(T::THICKNESS), 0.2f);
    EXPECT_FLOAT_EQ(m.SizeMax(T::THICKNESS), 0.5f);
    EXPECT_FLOAT_EQ(m.SizeTotal(T::THICKNESS), 1.0f);
    EXPECT_FLOAT_EQ(m.SizeMin(T::WEIGHT), 1.0f);
    EXPECT_FLOAT_EQ(m.SizeMax(T::WEIGHT), 3.0f);
    EXPECT_FLOAT_EQ(m.SizeTotal(T::WEIGHT), 6.0f);
    EXPECT_EQ(m.SizeTotal(T::NONE), 0.0f);
    EXPECT_EQ(m.TotalCuts(), 3);
}

TEST(GameModelTest, EventsFollowTheDispatchFlag) {
    GameModel m;
    int scoreEvents = 0;
    m.OnScoreChange.Add([&] { ++scoreEvents; });
    m.AddCut({}, false);
    m.AddScore(2, false);
    m.AddFind(1, false);
    // The flag decides only whether listeners hear of a change; the score is already 2 here, which
    // the later total of 3 relies on.
    EXPECT_EQ(scoreEvents, 0);
    m.AddCut({}, true);
    m.AddScore(1, true);
    EXPECT_EQ(m.Score, 3);
    // One event for the cut and one for the score; the earlier silent changes are not announced
    // afterwards.
    EXPECT_EQ(scoreEvents, 2);
    // A repeated find changes nothing but is still announced.
    m.AddFind(4, true);
    m.AddFind(4, true);
    // Finds holds 1, added silently, and 4, stored once although it was added twice.
    EXPECT_EQ(m.Finds.size(), 2u);
    EXPECT_EQ(scoreEvents, 4);
}

TEST(GameModelTest, PauseIsRaisedEveryTimeAndOnlyBackgroundPauses) {
    GameModel m;
    std::vector<bool> seen;
    m.OnPauseChanged.Add([&](bool p) { seen.push_back(p); });
    // Setting the same state again still raises the event, so a listener must cope with repeats.
    m.SetPaused(false);
    m.SetPaused(false);
    m.OnApplicationPause(false);  // coming back does nothing
    m.OnApplicationPause(true);
    EXPECT_TRUE(m.IsPaused());
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
}

TEST(GameModelTest, FailCountAndDestroy) {
    GameModel m;
    m.AddLevelFail();
    m.AddLevelFail();
    EXPECT_EQ(m.LevelFailedCount, 2);
    m.AddLevelSuccess();
    EXPECT_EQ(m.LevelFailedCount, 0);

    int calls = 0;
    m.OnScoreChange.Add([&] { ++calls; });
    m.OnPauseChanged.Add([&](bool) { ++calls; });
    // Added silently, so any call counted below could only come from after Destroy.
    m.AddCut({}, false);
    m.AddFind(3, false);
    m.Destroy();
    // Destroy has dropped the listeners along with the cuts and finds, so neither this nor the
    // pause reaches them.
    m.DispatchEvent();
    m.SetPaused(true);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(m.Cuts.empty());
    EXPECT_TRUE(m.Finds.empty());
}

}  // namespace

#include "GameplayTestSupport.h"
#include "content/LevelData.h"
#include "gameplay/AppEvents.h"
#include "platform/core/SceneObject.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using gameplay_test::AppModel;
using gameplay_test::LevelTable;
using gameplay_test::MakePools;
using gameplay_test::Row;
using Change = GameModel::LevelChangeData;

// Puts the model on a scene object and writes both of its events into one list of strings, so a
// test can compare their order across the two. The scene object owns the model; the pointer here
// is only borrowed.
class GameModelLevels : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        model = SceneObject::Create("model")->AddComponent<GameModel>();
        model->OnLevelChanged.Add([this](std::shared_ptr<LevelData> d, bool animate, Change c) {
            events.push_back("level " + std::to_string(d->level) + (animate ? " animated" : "") + " " + ToString(c));
        });
        model->OnScoreChange.Add([this] { events.push_back("score"); });
    }
    GameModel* model = nullptr;
    std::vector<std::string> events;
};

TEST_F(GameModelLevels, SetLevelClampsStoresResetsAndAnnounces) {
    // Must outlive the SetLevel calls: it registers itself with Controller and clears that again
    // when it goes. Rows with only an id use the default names Obj, TrayA and KnifeA, which the
    // pools below must hold.
    AppModel app(LevelTable({{1}, {2}, {3}}));
    MakePools({"Obj", "TrayA", "KnifeA"});
    model->LevelFailedCount = 2;
    model->ObjectSize = {1.0f, 2.0f};
    model->Score = 4;
    model->ObjectProgress = 0.5f;
    model->AddCut({}, false);
    model->AddFind(1, false);

    EXPECT_TRUE(model->SetLevel(-3, true, Change::DEBUG));
    EXPECT_EQ(model->CurrentLevel()->level, 1);
    EXPECT_EQ(app.Model().Level(), 1);
    // The level is announced before the score, and the changes made silently above add nothing to
    // the list.
    EXPECT_EQ(events, (std::vector<std::string>{"level 1 animated DEBUG", "score"}));
    EXPECT_EQ(model->Score, 0);
    EXPECT_EQ(model->ObjectProgress, 0.0f);
    EXPECT_TRUE(model->Cuts.empty());
    EXPECT_TRUE(model->Finds.empty());
    // What survives a level change.
    EXPECT_EQ(model->LevelFailedCount, 2);
    EXPECT_EQ(model->ObjectSize.volume, 2.0f);

    // Holding the old level keeps its memory in use, so the new one cannot land on the same
    // address and make the comparison below meaningless.
    auto first = model->CurrentLevel();
    EXPECT_TRUE(model->SetLevel(0, false, Change::NONE));
    EXPECT_EQ(model->CurrentLevel()->level, 1);
    EXPECT_NE(model->CurrentLevel(), first) << "every level set makes a fresh LevelData";
    EXPECT_TRUE(model->SetLevel(3, false, Change::NONE));
    EXPECT_EQ(app.Model().Level(), 3);
}

TEST_F(GameModelLevels, MissingPoolEntryRefusesWithOneWarning) {
    AppModel app(LevelTable({{1, "Obj", "TrayA", "KnifeA"},
                             {2, "Gone", "TrayA", "KnifeA"},
                             {3, "Obj", "TrayA", "KnifeX"},
                             {4, "Obj", "TrayX", "KnifeA"}}));
    MakePools({"Obj", "TrayA", "KnifeA"});
    // A good level comes first, so that a refusal has a current level and a stored number to leave
    // untouched.
    ASSERT_TRUE(model->SetLevel(1, false, Change::NONE));
    events.clear();
    struct Case {
        int level;
        std::string warning;
    };
    for (const Case& c : {Case{2, "Cannot find Object in Pool: Gone"}, Case{3, "Cannot find Blade in Pool: KnifeX"},
                          Case{4, "Cannot find Board in Pool: TrayX"}}) {
        // A new capture for each case, so the count of one warning covers that case alone.
        LogCapture log;
        EXPECT_FALSE(model->SetLevel(c.level, false, Change::NONE));
        EXPECT_EQ(log.Count(LogLevel::WARNING, c.warning), 1) << c.warning;
        EXPECT_EQ(log.Warnings(), 1);
        EXPECT_EQ(model->CurrentLevel()->level, 1);
        EXPECT_EQ(app.Model().Level(), 1);
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(GameModelLevels, ChangeLevelStepsOverMissingLevelsInTheDirectionOfTravel) {
    AppModel app(LevelTable({{1}, {2, "Gone"}, {3, "Gone"}, {4}, {5, "Gone"}, {6}}));
    MakePools({"Obj", "TrayA", "KnifeA"});
    // No level has been set on the model yet, so the step counts from this stored number: 2 + 0 is
    // tried first, and a step of zero searches upwards.
    app.Model().SetLevel(2);
    LogCapture log;
    model->ChangeLevel(0, true, Change::NONE);  // 2 and 3 missing: 4
    EXPECT_TRUE(log.Has(LogLevel::INFO, "#GameModel# CHANGE LEVEL: 0"));
    EXPECT_EQ(model->CurrentLevel()->level, 4);
    model->ChangeLevel(1, true, Change::NONE);  // 5 missing: 6
    EXPECT_EQ(model->CurrentLevel()->level, 6);
    model->ChangeLevel(-1, true, Change::LEVEL_SKIP);  // 5 missing: 4
    EXPECT_EQ(model->CurrentLevel()->level, 4);
    app.Model().SetLevel(3);
    model->ChangeLevel(-1, true, Change::LEVEL_SKIP);  // 2 missing: 1
    EXPECT_EQ(model->CurrentLevel()->level, 1);
    model->ChangeLevel(-5, true, Change::LEVEL_SKIP);  // below 1 clamps to 1
    EXPECT_EQ(model->CurrentLevel()->level, 1);
}

TEST_F(GameModelLevels, TenFailuresKeepThePreviousLevelSilently) {
    std::vector<Row> rows{{1}};
    // Eleven missing levels, one more than the search will try, with a playable 13 beyond them
    // that must not be reached.
    for (int id = 2; id <= 12; ++id) rows.push_back({id, "Gone"});
    rows.push_back({13});
    AppModel app(LevelTable(rows));
    MakePools({"Obj", "TrayA", "KnifeA"});
    ASSERT_TRUE(model->SetLevel(1, false, Change::NONE));
    events.clear();
    model->ChangeLevel(1, true, Change::NONE);  // tries 2..11
    EXPECT_EQ(model->CurrentLevel()->level, 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(GameModelLevels, MysteryLevelKeepsTheStoredNumber) {
    AppModel app(LevelTable({{1}, {2}, {101, "Obj", "TrayA", "KnifeA", 10}}));
    MakePools({"Obj", "TrayA", "KnifeA"});
    app.Model().SetLevel(2);
    bool unlockedSeen = false;
    model->OnLevelChanged.Add([&](std::shared_ptr<LevelData> d, bool, Change) { unlockedSeen = d->HasUnlockedNow; });
    // The last argument must already be in HasUnlockedNow when the listener runs, since the
    // listener copies it during the event.
    EXPECT_TRUE(model->SetLevelMystery(101, false, Change::MYSTERY_DIALOG, true));
    // A mystery level has no place in the numbering, so its number is -1 and only the definition's
    // id tells which one it is.
    EXPECT_EQ(model->CurrentLevel()->level, -1);
    EXPECT_EQ(model->CurrentLevel()->Def->Id, 101);
    EXPECT_TRUE(unlockedSeen);
    EXPECT_EQ(app.Model().Level(), 2);
    EXPECT_FALSE(model->SetLevelMystery(999, false, Change::MYSTERY_DIALOG, false));
}

TEST_F(GameModelLevels, GoingToTheBackgroundPauses) {
    std::vector<bool> seen;
    model->OnPauseChanged.Add([&](bool p) { seen.push_back(p); });
    AppEvents::OnApplicationPause().Raise(true);
    AppEvents::OnApplicationPause().Raise(false);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    // The model pointer is dangling from here on; only the listener's own list may still be read.
    SceneObject::DestroyImmediate(&model->GetSceneObject());
    AppEvents::OnApplicationPause().Raise(true);  // no listener left behind
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
