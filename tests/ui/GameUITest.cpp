/*
 * Drives the in-game display without a player. Each test gets a freshly built scene, hands a level
 * to the UI and feeds cuts, scores and finds to the model, whose events move the goal widget that
 * the level's mode selects. The widget is then read back for its colours, widths and amounts.
 * Messages, counters, growing letters and dialogs are stepped by frames, 60 to the second. A
 * widget has to be fetched again after each SetLevel, since that call chooses the widget for the
 * new level.
 */
#include "ui/GameUI.h"
#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "gameplay/GameModel.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/ScratchFolder.h"
#include "ui/DialogVerdict.h"
#include "ui/DialogView.h"
#include "ui/GameScreen.h"
#include "ui/ProgressBarCapsule.h"
#include "ui/ProgressEqual.h"
#include "ui/ProgressIcon.h"
#include "ui/ProgressSubmeshCut.h"
#include "ui/ProgressSubmeshFind.h"
#include "ui/ProgressWeight.h"
#include "ui/ProgressZen.h"
#include "ui/ResourceUI.h"
#include "ui/TextAnim.h"
#include "ui/TextContrast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using Mode = GameDef::GameMode;

namespace {

class GameUITest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);
        prefs = std::make_unique<PlayerPrefs>(folder.Path() / "prefs.json");
        app = std::make_unique<ControllerModel>(*prefs);
        // The table is tab-separated, with the columns ID, GROUP and EN. Two tabs in a row leave
        // the group empty, and the CONGRATS row has a group but no ID. The {0} takes the level's
        // number, so level 1 reads "Level 1".
        app->Translations().Parse("t\nID\tGROUP\tEN\nlvl_title_x\t\tCutting board\nlevel\t\tLevel "
                                  "{0}\ntutorial\t\tDrag\nlvl_instr_x\t\tCut it\n"
                                  "\tCONGRATS\tNice!\n");
        app->Translations().SetLanguage("EN");
        SceneObject* root = SceneObject::Create("GameScene");
        model = root->AddComponent<GameModel>();
        screen = GameScreen::Build(*root, nullptr, *model, *app);
        screen->Init();
        ui = screen->UI();
        Frames(1);
    }
    void TearDown() override {
        // The screen is destroyed while the engine is still up. The controller and the prefs are
        // members, so they outlive both steps and go with the fixture.
        screen->Destroy();
        EngineFixture::TearDown();
    }

    // Builds a level from goal numbers that default to zero, so a test names only what its mode
    // uses. Each call makes its own LevelDef, so changing one level's definition leaves the others
    // alone.
    std::shared_ptr<LevelData> Level(Mode mode, int goalInt = 0, float goalFloat = 0.0f, int cutLimit = 0,
                                     float sigma = 0.0f, SliceValueType kind = SliceValueType::NONE) {
        auto def = std::make_shared<LevelDef>();
        def->Id = 1;
        def->Title = "lvl_title_x";
        def->Instructions = "lvl_instr_x";
        def->Game.mode = mode;
        def->Game.goalInt = goalInt;
        def->Game.goalFloat = goalFloat;
        def->Game.cutLimit = cutLimit;
        def->Game.sigma = sigma;
        def->Game.modeValue = kind;
        return std::make_shared<LevelData>(1, def, &app->Settings());
    }

    // Cuts of the given thicknesses on an object of thickness `whole`, one score event per cut.
    void Cut(const std::vector<float>& sizes) {
        // Thickness and volume get the same number, so one helper serves the levels that measure
        // either of them.
        for (float s : sizes) {
            GameModel::Slice slice;
            slice.size.thickness = s;
            slice.size.volume = s;
            model->AddCut(slice, true);
        }
    }

    // The order matters: members are destroyed in reverse, so the controller goes before the prefs
    // it was built on, and the prefs before the folder that holds their file.
    ScratchFolder folder;
    std::unique_ptr<PlayerPrefs> prefs;
    std::unique_ptr<ControllerModel> app;
    // Not owned by the fixture: the model is a component of the root object, and the UI is reached
    // through the screen that TearDown destroys.
    GameModel* model = nullptr;
    GameScreen* screen = nullptr;
    GameUI* ui = nullptr;
};

TEST_F(GameUITest, EachGoalModeGetsItsWidgetAndTheTitleIsTranslated) {
    struct Case {
        Mode mode;
        int goalInt;
        const char* widget;  // "" for none
    };
    const std::vector<Case> cases{
        {Mode::ZEN, 0, "ProgressZen"},
        {Mode::SUBMESH_FIND, 2, "ProgressSubmeshFind"},
        {Mode::SUBMESH_CUT, 3, "ProgressSubmeshCut"},
        {Mode::SLICE_COUNT, 5, "ProgressSubmeshCut"},
        {Mode::SUBMESH_CUT, 0, ""},
        {Mode::SLICE_COUNT, 0, ""},
        {Mode::EQUAL_OBJECT, 0, "ProgressEqual"},
        {Mode::EQUAL_SLICE, 0, "ProgressEqual"},
        {Mode::EQUAL_TARGET, 0, "ProgressEqual"},
        {Mode::SUM_SLICE, 0, "ProgressWeight"},
    };
    // All cases run on one UI, so this also covers replacing one mode's widget with the next.
    // SLICE_COUNT shares its capsules with SUBMESH_CUT, and a goal of 0 in either gives no widget,
    // as there would be no capsule to light.
    for (const Case& c : cases) {
        ui->SetLevel(Level(c.mode, c.goalInt));
        // A cast of a null pointer gives null, so a mode without a widget compares as an empty
        // name.
        auto* widget = dynamic_cast<Component*>(ui->Progress());
        EXPECT_EQ(widget ? widget->TypeName() : std::string(), c.widget)
            << static_cast<int>(c.mode) << " " << c.goalInt;
        Frames(2);
    }
    Frames(60);
    EXPECT_EQ(ui->textTitle->Text()->GetText(), "Cutting board");
    EXPECT_EQ(ui->textLevel->GetText(), "Level 1");
}

TEST_F(GameUITest, CountedCapsulesLightOnceEachAndNeverPastTheLast) {
    ui->SetLevel(Level(Mode::SLICE_COUNT, 3));
    auto* w = dynamic_cast<ProgressSubmeshCut*>(ui->Progress());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Items().size(), 3u);
    EXPECT_FLOAT_EQ(w->PreferredWidth(), 3 * ProgressSubmeshCut::CAPSULE_WIDTH);
    // Copies of the template keep its pictures (the shapes are taken after the template is filled).
    EXPECT_NE(w->Items()[0]->imageBorder->GetSprite(), nullptr);
    model->AddScore(1, true);
    model->DispatchEvent();  // a repeated event without a new score changes nothing
    EXPECT_TRUE(w->Items()[0]->Activated);
    EXPECT_FALSE(w->Items()[1]->Activated);
    EXPECT_EQ(w->Items()[0]->BlinkCount(), 1);
    // Five more points overshoot the three capsules. The two dark ones light together, and the
    // first, lit already, must not blink again, so each count ends at 1.
    model->AddScore(5, true);
    for (auto* c : w->Items()) {
        EXPECT_TRUE(c->Activated);
        EXPECT_EQ(c->BlinkCount(), 1);
    }
}

TEST_F(GameUITest, EqualSizesMapCutsToCapsules) {
    // Four pieces of an object 1 thick: segments of W / 4, a target of 0.25 (sigma 0.1).
    ui->SetLevel(Level(Mode::EQUAL_OBJECT, 0, 0.0f, 3, 0.1f, SliceValueType::THICKNESS));
    // Has to be set before the first cut, because the target comes from the object's size: 3 cuts
    // make 4 pieces, and 1 / 4 = 0.25.
    model->ObjectSize.thickness = 1.0f;
    auto* w = dynamic_cast<ProgressEqual*>(ui->Progress());
    ASSERT_NE(w, nullptr);
    float s = w->PreferredWidth() / 4.0f;
    const glm::vec4 ok = ui->Level()->Def->Colors.ColorUISuccess, bad = ui->Level()->Def->Colors.ColorUIFail;
    // 0.26 is only 0.01 off the target, so the capsule is good and drawn exactly one segment wide,
    // not 1.04. The second capsule stands for what is left of the object and fills the other three
    // segments.
    Cut({0.26f});
    ASSERT_EQ(w->Items().size(), 2u);
    EXPECT_FLOAT_EQ(w->Target(), 0.25f);
    EXPECT_FLOAT_EQ(w->Items()[0]->PreferredWidth(), s);
    EXPECT_EQ(w->Items()[0]->FillColor(), ok);
    EXPECT_NEAR(w->Items()[1]->PreferredWidth(), 3 * s, 1e-3f);
    // A cut twice the target is drawn 1.75 segments wide and red; every later cut stays red, even
    // one right on its own.
    Cut({0.5f, 0.25f});
    EXPECT_NEAR(w->Items()[1]->PreferredWidth(), 1.75f * s, 1e-3f);
    EXPECT_EQ(w->Items()[1]->FillColor(), bad);
    EXPECT_EQ(w->Items()[2]->FillColor(), bad);

    // EQUAL_SLICE: the first cut sets the target and is always good; a sliver is at least 30 wide.
    ui->SetLevel(Level(Mode::EQUAL_SLICE, 0, 0.0f, 3, 0.02f, SliceValueType::THICKNESS));
    // The model outlives the change of level, so the cuts of the first part are dropped by hand;
    // otherwise the 0.26 would still be the first cut and 0.4 would not set the target.
    model->Cuts.clear();
    auto* e = dynamic_cast<ProgressEqual*>(ui->Progress());
    ASSERT_NE(e, nullptr);
    Cut({0.4f, 0.001f});
    EXPECT_FLOAT_EQ(e->Target(), 0.4f);
    EXPECT_EQ(e->Items()[0]->FillColor(), ok);
    EXPECT_FLOAT_EQ(e->Items()[1]->PreferredWidth(), ProgressEqual::BAD_MIN_WIDTH);
}

TEST_F(GameUITest, EqualAndWeightWithNothingToMeasureShowAnEmptyWidget) {
    // The levels here keep the default colours, so one throwaway level supplies the fail colour to
    // compare with.
    const glm::vec4 bad = Level(Mode::ZEN)->Def->Colors.ColorUIFail;
    // No size kind, an object of no size, a zero goal or a first cut of 0: nothing is divided.
    for (Mode mode : {Mode::EQUAL_OBJECT, Mode::EQUAL_TARGET, Mode::EQUAL_SLICE}) {
        model->Cuts.clear();
        model->ObjectSize = {};
        ui->SetLevel(Level(mode, 0, 0.0f, 2, 0.1f,
                           mode == Mode::EQUAL_OBJECT ? SliceValueType::NONE : SliceValueType::THICKNESS));
        auto* w = dynamic_cast<ProgressEqual*>(ui->Progress());
        ASSERT_NE(w, nullptr);
        Cut({0.0f, 0.3f});
        // Two cuts were made, yet one capsule is shown: without a target no cut gets a capsule of
        // its own, and the remaining one is neither red nor of an infinite or NaN width.
        ASSERT_EQ(w->Items().size(), 1u) << static_cast<int>(mode);
        EXPECT_NE(w->Items()[0]->FillColor(), bad);
        EXPECT_TRUE(std::isfinite(w->Items()[0]->PreferredWidth()));
    }
    model->Cuts.clear();
    // The object's size is still the empty one set in the loop, so 0.3 has no whole to be a share
    // of and the amount stays at 0.
    ui->SetLevel(Level(Mode::SUM_SLICE, 0, 0.5f, 0, 0.1f, SliceValueType::WEIGHT));
    auto* weight = dynamic_cast<ProgressWeight*>(ui->Progress());
    ASSERT_NE(weight, nullptr);
    Cut({0.3f});
    EXPECT_EQ(weight->Amount(), 0.0f);
    EXPECT_FALSE(weight->Snapped());
}

TEST_F(GameUITest, WeightSnapsInsideTheOpenBandOnly) {
    struct Case {
        float total;
        bool snaps;
    };
    // goal 0.5, sigma 0.1: the band is (0.45, 0.55), open at both ends.
    for (Case c : {Case{0.5f, true}, Case{0.47f, true}, Case{0.45f, false}, Case{0.55f, false}, Case{0.3f, false}}) {
        model->Cuts.clear();
        // With a whole of 1, the volume of the single cut is also its share of the object.
        model->ObjectSize.volume = 1.0f;
        ui->SetLevel(Level(Mode::SUM_SLICE, 0, 0.5f, 0, 0.1f, SliceValueType::WEIGHT));
        auto* w = dynamic_cast<ProgressWeight*>(ui->Progress());
        ASSERT_NE(w, nullptr);
        GameModel::Slice slice;
        slice.size.volume = c.total;
        model->AddCut(slice, true);
        EXPECT_EQ(w->Snapped(), c.snaps) << c.total;
        // Inside the band the goal itself is shown, so 0.47 reads as 0.5, while 0.3 stays 0.3. The
        // arrow's angle runs down from 360: a total of 0.3 gives 360 - 108 = 252 degrees.
        EXPECT_FLOAT_EQ(w->Amount(), c.snaps ? 0.5f : c.total) << c.total;
        EXPECT_FLOAT_EQ(w->ArrowAngle(), 360.0f - 360.0f * w->Amount());
    }
    // The widget of the last case, with a total of 0.3, is still in place; its marker stands at
    // the goal, half way along, and does not follow the total.
    EXPECT_FLOAT_EQ(dynamic_cast<ProgressWeight*>(ui->Progress())->MarkerX(), 0.5f * ProgressWeight::WIDTH);
}

TEST_F(GameUITest, FoundPiecesFlyToTheNextEmptyIconThenToTheGoalsPlace) {
    ui->SetLevel(Level(Mode::SUBMESH_FIND, 2));
    auto* w = dynamic_cast<ProgressSubmeshFind*>(ui->Progress());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Icons().size(), 2u);
    EXPECT_EQ(ui->GetParticleTarget(), w->Icons()[0]->ParticleTarget());
    // The number passed is not an icon's index: 3 lights icon 0, because the icons fill in order.
    model->AddFind(3, true);
    EXPECT_TRUE(w->Icons()[0]->Activated);
    EXPECT_EQ(ui->GetParticleTarget(), w->Icons()[1]->ParticleTarget());
    model->AddFind(4, true);
    // With both icons taken there is nowhere left to fly to, so the target is null and a caller
    // has to be ready for that.
    EXPECT_EQ(ui->GetParticleTarget(), nullptr);
}

TEST_F(GameUITest, ZenBarFollowsTheObjectsProgress) {
    ui->SetLevel(Level(Mode::ZEN));
    auto* w = dynamic_cast<ProgressZen*>(ui->Progress());
    ASSERT_NE(w, nullptr);
    model->ObjectProgress = 0.4f;
    // No event is sent here. The bar picks the value up in a frame's update, so one frame has to
    // pass before it is read.
    Frames(1);
    EXPECT_FLOAT_EQ(w->Item()->Fill(), 0.4f);
}

TEST_F(GameUITest, OneCongratulationAtATimeForItsLifeTime) {
    ui->SetLevel(Level(Mode::ZEN));
    ui->AddMessage();
    EXPECT_TRUE(ui->HasMessage());
    Frames(60);  // 1 s: still showing, a second cut shows nothing new
    ui->AddMessage();
    // This is frame 100, about 1.67 s after the first message but only 0.67 s after the second
    // call. Had that call restarted the life time, a message would still be showing.
    Frames(40);  // past 1.5 s from the first
    EXPECT_FALSE(ui->HasMessage());
    ui->AddMessage();
    EXPECT_TRUE(ui->HasMessage());
}

TEST_F(GameUITest, CoinCounterCountsUpAndStopsOnAChange) {
    app->ResCoins.SetAmount(50, Resource::Condition::OVERRIDE);
    ResourceUI* coins = ui->Coins;
    EXPECT_EQ(coins->Shown(), 50);
    coins->AnimateFrom(40, 0.0f, 0.0f);  // no time: nothing changes
    EXPECT_EQ(coins->Shown(), 50);
    coins->AnimateFrom(40, 0.1f, 0.5f);
    EXPECT_EQ(coins->Shown(), 40);
    // 18 frames are 0.3 s, enough for the count to have left 40 but not to have reached 50.
    Frames(18);
    EXPECT_GT(coins->Shown(), 40);
    EXPECT_LT(coins->Shown(), 50);
    // A real change of the amount ends the running count at once: 50 + 5 = 55 is shown without a
    // frame in between.
    app->ResCoins.AddAmount(5);
    EXPECT_FALSE(coins->IsCounting());
    EXPECT_EQ(coins->Shown(), 55);
    EXPECT_EQ(coins->text->GetText(), "55");
}

TEST_F(GameUITest, TextAnimSchedulesCharactersOverSixtyPercentOfItsTime) {
    TextAnim* anim = ui->textTitle;
    anim->GetSceneObject().SetActive(true);
    // After a wait of 0.5 s the letters start 0.15 s apart, at 0.5, 0.65, 0.8 and 0.95, and each
    // grows for 0.4 s. The last is therefore done at 1.35 s.
    anim->Init("abcd", 0.5f, 1.0f);
    const auto& e = anim->Entries();
    ASSERT_EQ(e.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // time = -(1 * 0.6 * i / 4 + 0.5), plus the first update's frame.
        EXPECT_NEAR(e[i].time, -(0.15f * i + 0.5f) + Time::DeltaTime(), 1e-5f) << i;
        EXPECT_FLOAT_EQ(e[i].duration, 0.4f);
        EXPECT_FLOAT_EQ(anim->CharacterScale(i), 0.0f);
    }
    EXPECT_TRUE(anim->Enabled());
    Frames(54);  // 0.9 s: the first character is fully grown (0.5 + 0.4), the last (0.95) still waits
    EXPECT_FLOAT_EQ(anim->CharacterScale(0), 1.0f);
    EXPECT_GT(anim->CharacterScale(1), 0.0f);
    EXPECT_FLOAT_EQ(anim->CharacterScale(3), 0.0f);
    // 54 + 60 frames make 1.9 s, well past the last letter's end, so the component has switched
    // itself off and dropped its entries.
    Frames(60);
    EXPECT_FALSE(anim->Enabled());
    EXPECT_TRUE(anim->Entries().empty());

    // Nothing visible to grow: it stops in its first update, inside Init.
    anim->Init("   ", 0.0f, 1.0f);
    EXPECT_FALSE(anim->Enabled());
}

TEST_F(GameUITest, VerdictDialogGoesOnOnceByItsButtonOrWhenCleared) {
    auto level = Level(Mode::ZEN);
    int closed = 0;
    // The last cut's congratulation goes when the end dialog comes, not over its title.
    ui->AddMessage();
    ASSERT_TRUE(ui->HasMessage());
    ASSERT_TRUE(screen->ShowLevelCompleted(level));
    EXPECT_FALSE(ui->HasMessage());
    screen->ClearDialogs();
    ui->AddMessage();
    ASSERT_TRUE(ui->HasMessage());
    ASSERT_TRUE(screen->ShowVerdict(IGameDisplay::Verdict::WIN, level, 10, [&] { ++closed; }));
    EXPECT_FALSE(ui->HasMessage());
    EXPECT_FALSE(screen->ShowVerdict(IGameDisplay::Verdict::LOSE, level, 0, [&] { ++closed; }));  // one at a time
    auto* dialog = screen->Dialogs()->GetDialog<DialogVerdict>();
    ASSERT_NE(dialog, nullptr);
    Frames(40);
    EXPECT_EQ(dialog->textReward->GetText(), "+10");
    dialog->buttonNext->Press();
    Frames(40);
    // One and not two: the callback of the refused LOSE dialog is dropped, and the button runs the
    // accepted one a single time.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(screen->Dialogs()->HasDialogs());

    // The back key: refused while the dialog scales in, taken once it is open.
    ASSERT_TRUE(screen->ShowVerdict(IGameDisplay::Verdict::LOSE, level, 0, [&] { ++closed; }));
    EXPECT_FALSE(screen->OnBackPress());
    Frames(40);
    EXPECT_TRUE(screen->OnBackPress());
    Frames(40);
    EXPECT_EQ(closed, 2);
    // With no dialog left the key is not taken, which is the same answer as while a dialog is
    // still opening.
    EXPECT_FALSE(screen->OnBackPress());

    ASSERT_TRUE(screen->ShowVerdict(IGameDisplay::Verdict::LOSE, level, 0, [&] { ++closed; }));
    // Clearing right after the dialog is shown, with no frame in between, still runs the callback,
    // so whoever waits for the verdict to close is not left waiting.
    screen->ClearDialogs();
    EXPECT_EQ(closed, 3);
}

TEST_F(GameUITest, VerdictTextsStayReadableOnTheLevelsTints) {
    // A light success tint under the button's white label, and a pale border tint on the white panel.
    auto level = Level(Mode::ZEN);
    // The level exposes its definition as const, but Level() created the object as non-const, so
    // writing through the cast is well defined. The colours are changed before the dialog is
    // shown, so that it is tinted with them.
    auto def = std::const_pointer_cast<LevelDef>(level->Def);
    def->Colors.ColorUISuccess = {0x49 / 255.0f, 0xED / 255.0f, 0x93 / 255.0f, 1.0f};
    def->Colors.ColorUIBorder = {1.0f, 0xF4 / 255.0f, 0xE0 / 255.0f, 1.0f};
    ASSERT_TRUE(screen->ShowVerdict(IGameDisplay::Verdict::WIN, level, 10, [] {}));
    auto* dialog = screen->Dialogs()->GetDialog<DialogVerdict>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_GE(TextContrast::Ratio(dialog->textNext->Color(), dialog->buttonNext->targetGraphic->Color()),
              TextContrast::MIN_RATIO);
    EXPECT_GE(TextContrast::Ratio(dialog->textTitle->Color(), dialog->panel->Color()), TextContrast::MIN_RATIO);
    // The reward stands on the same panel, so sharing the title's colour gives it the contrast
    // just checked.
    EXPECT_EQ(dialog->textReward->Color(), dialog->textTitle->Color());
}

}  // namespace
