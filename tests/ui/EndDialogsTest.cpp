/*
 * Drives the end-of-level dialogs, the level intro, the menu and the language list through their
 * click handlers and checks what they tell the rest of the game. Results arrive in several places:
 * the answers passed to the failure callback, the recorded level changes, the ends recorded by the
 * host callbacks, and the app's settings and saved data. Adverts stay pending until a test answers
 * them, so an answer can be made to arrive late, after its dialog was cleared. Dialogs are pooled,
 * and several tests reopen one to check that nothing of its earlier use leaks into the next.
 * Frames are stepped between opening and clicking wherever a dialog ignores input at first.
 */
#include "EndDialogsFixture.h"

#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "platform/render/Screen.h"
#include "platform/resources/TextResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/PrivacySettingsManager.h"
#include "support/LogCapture.h"
#include "ui/ButtonBase.h"
#include "ui/DialogButtons.h"
#include "ui/DialogLanguage.h"
#include "ui/DialogLevelIntro.h"
#include "ui/DialogMenu.h"
#include "ui/LevelCompleted.h"
#include "ui/LevelCompletedMystery.h"
#include "ui/LevelFailed.h"
#include "ui/PanelRows.h"

#include <gtest/gtest.h>

using Quillfen::DialogState;
using State = MysteryData::MysteryState;
using Change = GameModel::LevelChangeData;

namespace {

class EndDialogsTest : public EndDialogsFixture {
protected:
    // Wraps a row of the loaded table in a new LevelData. Tests that change the row first put a
    // copy of its Def into the level, so the table itself keeps its values.
    std::shared_ptr<LevelData> Level(int number) {
        return std::make_shared<LevelData>(number, App().Levels().GetLevel(number), &App().Settings());
    }

    // The callback keeps a reference to answers, so the vector must outlive the dialog's use. It
    // gets false for a retry and true for a skip, and a second answer would show up as a second
    // element.
    LevelFailed* OpenFailed(float delay, std::vector<bool>& answers, LoseCause cause = LoseCause::CUT_LIMIT) {
        auto* d = view->AddDialog<LevelFailed>([&](LevelFailed& f) {
            f.Init(Level(1), delay, cause, [&answers](bool skip) { answers.push_back(skip); });
        });
        return d;
    }
    MysteryData& Mystery() { return *App().MysteryObjects.at(0); }
    // The collected points already include this level's when the dialog opens, and the level's own
    // points tell it where the bar starts. OpenMystery(4, 3) stores 7 and the bar runs from 4 to
    // 7; OpenMystery(8, 3) stores 11, beyond the 10 needed, and completes the object.
    LevelCompletedMystery* OpenMystery(int pointsBefore, int levelPoints) {
        Mystery().pointsCollected = pointsBefore + levelPoints;
        auto level = Level(1);
        // Works on a copy because the definition is shared with whatever else points to it;
        // writing MysteryPoints into the original would change the level for later calls.
        auto def = std::make_shared<LevelDef>(*level->Def);
        def->MysteryPoints = levelPoints;
        level->Def = def;
        auto* d = view->AddDialog<LevelCompletedMystery>(
            [&](LevelCompletedMystery& m) { m.Init(level, App().MysteryObjects.at(0)); });
        return d;
    }
};

TEST_F(EndDialogsTest, FailedDialogIgnoresTapsForASecondThenRetriesOnce) {
    std::vector<bool> answers;
    LevelFailed* d = OpenFailed(0.5f, answers);
    ASSERT_NE(d, nullptr);
    Frames(60);  // faded in after 0.5 s + 0.3 s
    ASSERT_EQ(d->State(), DialogState::OPEN);
    // The dialog is already in its open state here, yet the tap is dropped: being open and taking
    // taps are separate conditions.
    d->OnClick();
    EXPECT_TRUE(answers.empty()) << "a tap in the first second does nothing";
    Frames(70);
    EXPECT_TRUE(d->Interactable());
    d->OnClick();
    // The second tap must not add another answer, or one failure would be handled twice.
    d->OnClick();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(EndDialogsTest, FailedDialogSaysWhyInThePlayersLanguage) {
    auto table = TextResources::Load("1.0.8_TRANS");
    ASSERT_TRUE(table);
    // The expected sentences below come from this release table, so a changed translation has to
    // be changed here as well.
    App().Translations().Parse(*table);
    struct Case {
        const char* language;
        LoseCause cause;
        std::string shown;  // empty: no reason line
    };
    for (const Case& c : {Case{"EN", LoseCause::SLICE_TOO_THICK, "That slice was too thick"},
                          Case{"EN", LoseCause::OBJECT_USED_UP, "Nothing left to cut before the goal"},
                          Case{"DE", LoseCause::CUT_LIMIT, "Keine Schnitte mehr vor dem Ziel"},
                          Case{"JP", LoseCause::FORBIDDEN_PIECE, "切ってはいけない部分を切りました"},
                          Case{"EN", LoseCause::NONE, ""}}) {
        App().Translations().SetLanguage(c.language);
        std::vector<bool> answers;
        LevelFailed* d = OpenFailed(0.0f, answers, c.cause);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->reason, nullptr);
        EXPECT_EQ(d->reason->GetSceneObject().ActiveSelf(), !c.shown.empty()) << ToString(c.cause);
        if (!c.shown.empty()) {
            EXPECT_EQ(d->reason->GetText(), c.shown) << c.language;
        }
        // The view refuses a second dialog of the same type, so the next case could not open
        // without this.
        view->Clear(true);
        Frames(2);
    }
}

TEST_F(EndDialogsTest, FailedDialogBackKeyRetries) {
    std::vector<bool> answers;
    OpenFailed(0.0f, answers);
    Frames(100);
    // The back key counts as a retry, the same answer as a tap, rather than just closing the
    // dialog and leaving the level without an outcome.
    EXPECT_TRUE(view->OnBackPress());
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(EndDialogsTest, SkipIsOfferedAfterAFailureWithAnAdvertReady) {
    struct Case {
        int fails;
        bool ready;
        bool shown;
    };
    // Both conditions are needed: a ready advert without a failure offers nothing, and neither
    // does a failure without a ready advert.
    for (Case c : {Case{0, true, false}, Case{1, false, false}, Case{1, true, true}, Case{3, true, true}}) {
        // Count and readiness are set before the dialog opens, and the offer is checked right
        // after its Init without a frame in between.
        model->LevelFailedCount = c.fails;
        adverts->ready = c.ready;
        std::vector<bool> answers;
        LevelFailed* d = OpenFailed(0.0f, answers);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->SkipShown(), c.shown) << c.fails << " " << c.ready;
        view->Clear(true);
    }
}

TEST_F(EndDialogsTest, FailedDialogAdvertAnswers) {
    model->LevelFailedCount = 1;
    std::vector<bool> answers;
    // A refused advert: the dialog stays, takes taps again, offers no skip, and a tap retries.
    LevelFailed* d = OpenFailed(0.0f, answers);
    Frames(100);
    d->OnNextClicked(*d->buttonNext);
    // Input is locked while the advert is pending, so a tap cannot retry the level before the
    // answer decides between skip and retry.
    EXPECT_FALSE(d->Interactable());
    ASSERT_EQ(adverts->pending.size(), 1u);
    adverts->Answer(false);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(d->Interactable());
    EXPECT_FALSE(d->SkipShown());
    d->OnClick();
    EXPECT_EQ(answers, std::vector<bool>{false});
    view->Clear(true);

    // A watched advert skips and clears the failure count.
    answers.clear();
    model->LevelFailedCount = 1;
    d = OpenFailed(0.0f, answers);
    Frames(100);
    d->OnNextClicked(*d->buttonNext);
    adverts->Answer(true);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(model->LevelFailedCount, 0);
    view->Clear(true);

    // An answer that comes after the dialog was cleared away and reused reaches nobody.
    answers.clear();
    model->LevelFailedCount = 1;
    d = OpenFailed(0.0f, answers);
    Frames(100);
    d->OnNextClicked(*d->buttonNext);
    // The advert is still pending here, and its callback refers to a dialog that has gone back to
    // the pool.
    view->Clear(true);
    std::vector<bool> second;
    LevelFailed* again = OpenFailed(0.0f, second);
    ASSERT_EQ(again, d) << "the pool hands the same dialog back";
    // The answer belongs to the first use, but the same object is now in its second. If the dialog
    // only checked that it still exists, this would skip the level for the wrong use. The failure
    // count staying at 1 shows that the reward was not applied either.
    adverts->Answer(true);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(model->LevelFailedCount, 1);
}

TEST_F(EndDialogsTest, CompletedBannerClosesItselfAndABackPressCancelsItsTimer) {
    auto* d = view->AddDialog<LevelCompleted>([&](LevelCompleted& c) { c.Init(Level(1)); });
    ASSERT_NE(d, nullptr);
    Frames(60);
    // Pressed after 60 frames, while the banner's own closing timer is still running.
    EXPECT_TRUE(view->OnBackPress());
    Frames(30);
    EXPECT_FALSE(view->HasDialogs());
    // Reused at once: the first use's timer must not hide it early.
    auto* again = view->AddDialog<LevelCompleted>([&](LevelCompleted& c) { c.Init(Level(1)); });
    ASSERT_EQ(again, d);
    // The first use lasted 90 frames, 1.5 s at 60 a second, so its 1.7 s timer would fall about 12
    // frames into this one. Still being open after 60 frames shows that the old timer was
    // cancelled.
    Frames(60);
    EXPECT_EQ(again->State(), DialogState::OPEN);
    Frames(60);  // 1.7 s of real time after its Init
    EXPECT_NE(again->State(), DialogState::OPEN);
    Frames(30);
    EXPECT_FALSE(view->HasDialogs());
}

TEST_F(EndDialogsTest, MysteryProgressFillsWithoutRevealAndChangesTheLevelOnce) {
    // 4 of the 10 points needed give the 40% shown at the start, and 4 + 3 = 7 give the 70% after
    // the fill.
    LevelCompletedMystery* d = OpenMystery(4, 3);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->IsCompleted());
    EXPECT_FLOAT_EQ(d->Points(), 4.0f);
    EXPECT_EQ(d->progressText->GetText(), "40%");
    Frames(110);  // 0.2 s fade, 0.5 s wait, 1 s fill
    EXPECT_FLOAT_EQ(d->Points(), 7.0f);
    EXPECT_EQ(d->progressText->GetText(), "70%");
    EXPECT_TRUE(d->Interactable());
    EXPECT_NE(Mystery().State, State::LOCKED);
    d->Hide();
    d->Hide();
    // Hide twice and then an immediate Close are three ways out of the same dialog, and together
    // they may ask for just one level change.
    d->Close(true);
    EXPECT_EQ(levelChanges.size(), 1u);
    EXPECT_TRUE(ends.empty());
}

TEST_F(EndDialogsTest, MysteryPanelKeepsClearOfTheTopBarAndTheBannerOnEveryScreen) {
    // A 9:16 phone, a tall 9:20 phone and a 3:4 tablet, so the panel is checked on both narrow and
    // wide canvases.
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(1536, 2048)}) {
        Screen::SetSize(size.x, size.y);
        LevelCompletedMystery* d = OpenMystery(4, 3);
        ASSERT_NE(d, nullptr);
        Frames(2);
        Transform* panel = d->GetSceneObject().GetTransform().Find("panel");
        ASSERT_NE(panel, nullptr);
        // Corner 0 serves as the bottom edge and corner 1 as the top. Both are in canvas units,
        // like the canvas rectangle, so the margins do not depend on the pixel size.
        auto corners = panel->GetSceneObject().GetComponent<RectTransform>()->CanvasCorners();
        auto canvasRect = canvas->GetSceneObject().GetComponent<RectTransform>()->GetRect();
        // The safe top and the display's 132-unit top bar (the coin counter), the safe bottom (the banner).
        EXPECT_LE(corners[1].y, canvasRect.Max().y - (96.0f + 132.0f) + 0.5f) << size.x << "x" << size.y;
        EXPECT_GE(corners[0].y, canvasRect.Min().y + 120.0f - 0.5f) << size.x << "x" << size.y;
        d->Close(true);
        Frames(2);
    }
}

TEST_F(EndDialogsTest, MysteryModeSwitchedWithTheBarEndsTheGameForTheModeChangeOnly) {
    App().Settings().SetHasChallenge(true);
    App().Settings().SetZenMode(false);
    LevelCompletedMystery* d = OpenMystery(0, 3);
    Frames(100);
    // Flips the mode away from the one the dialog was opened with; Next then has to end the game
    // instead of moving on to another level.
    d->buttons->OnZenClicked(*d->buttons->ButtonZen);
    d->OnNextClicked(*d->buttonNext);
    EXPECT_EQ(ends, std::vector<std::string>{"MODE_CHANGE"});
    EXPECT_TRUE(levelChanges.empty());
    // The fixture's modeChange callback clears the stack itself, so the dialog is gone without
    // stepping a frame.
    EXPECT_FALSE(view->HasDialogs());
}

TEST_F(EndDialogsTest, MysteryCompletionIsSavedAtOnceAndPaysItsReward) {
    App().Settings().SetHasAds(true);
    int coinsBefore = App().ResCoins.Amount();
    LevelCompletedMystery* d = OpenMystery(8, 3);
    ASSERT_TRUE(d->IsCompleted());
    // Checked before any frame has run: the new state must not wait for the reveal animation, or
    // leaving the game during it would lose the completion.
    EXPECT_EQ(Mystery().State, State::LOCKED);
    // Saved with the new state, whatever the reward (0 here).
    ASSERT_TRUE(App().saveData.mystery.has_value());
    ASSERT_FALSE(App().saveData.mystery->empty());
    EXPECT_EQ(App().saveData.mystery->front().state, static_cast<int>(State::LOCKED));
    EXPECT_EQ(App().ResCoins.Amount(), coinsBefore + d->Reward());
    // Four seconds let the fill and the reveal pass before the unlock button is used.
    Frames(60 * 4);
    // Refused advert: hidden, the level goes on once.
    d->OnUnlockClicked(*d->buttonCut);
    ASSERT_EQ(adverts->pending.size(), 1u);
    EXPECT_FALSE(d->Interactable());
    adverts->Answer(false);
    // A refused advert leaves the object locked but must not strand the player, so the level
    // change is still asked for, once.
    EXPECT_EQ(levelChanges.size(), 1u);
}

TEST_F(EndDialogsTest, MysteryUnlockByAdvertSetsTheMysteryLevelAndLateAnswersAreDropped) {
    App().Settings().SetHasAds(true);
    LevelCompletedMystery* d = OpenMystery(8, 3);
    Frames(60 * 4);
    d->OnUnlockClicked(*d->buttonCut);
    adverts->Answer(true);
    EXPECT_EQ(Mystery().State, State::UNLOCKED);
    ASSERT_EQ(levelChanges.size(), 1u);
    // The second part of the recorded pair is the kind of change; it tells the game to go on
    // because of the unlocked object.
    EXPECT_EQ(levelChanges[0].second, Change::MYSTERY_COMPLETED);
    EXPECT_FALSE(view->HasDialogs());

    // Cleared away while its advert runs: the answer changes nothing.
    levelChanges.clear();
    // The first half left the object unlocked. Setting it back lets the next dialog complete it
    // again and reach the advert.
    Mystery().State = State::DISCOVER;
    d = OpenMystery(8, 3);
    Frames(60 * 4);
    d->OnUnlockClicked(*d->buttonCut);
    view->Clear(true);
    adverts->Answer(true);
    EXPECT_TRUE(levelChanges.empty());
    // Completing the object locked it when the dialog opened; the late answer must not turn that
    // into UNLOCKED.
    EXPECT_EQ(Mystery().State, State::LOCKED);
}

TEST_F(EndDialogsTest, IntroDataKeepsDefaultsForWhatIsMissingOrBroken) {
    using Intro = DialogLevelIntro::IntroData;
    struct Case {
        std::string json, text, icon, button;
    };
    // Defaults are kept field by field. A text of the wrong type keeps its default while the
    // button beside it is still read, but JSON that is cut short or is not an object changes
    // nothing.
    const std::vector<Case> cases{
        {R"({"text":"Only text"})", "Only text", "", "GOT IT!"},
        {R"({"text":"T","icon":"intro/swipe","button":"OK"})", "T", "intro/swipe", "OK"},
        {"not json", "not json", "", "GOT IT!"},  // a bare cell names the text (a translation key)
        {R"(["text"])", "Cut object", "", "GOT IT!"},
        {R"({"text":5,"button":"Go"})", "Cut object", "", "Go"},
        {R"({"text":"a")", "Cut object", "", "GOT IT!"},
    };
    for (const Case& c : cases) {
        Intro d = Intro::Parse(c.json, Intro{});
        EXPECT_EQ(d.text, c.text) << c.json;
        EXPECT_EQ(d.icon, c.icon) << c.json;
        EXPECT_EQ(d.button, c.button) << c.json;
    }
    // The "intro/" prefix is dropped and "swipe" is mapped to the sprite called "hand". A prefix
    // with nothing after it names no picture.
    EXPECT_EQ(DialogLevelIntro::SpriteNameOf("intro/swipe"), "hand");
    EXPECT_EQ(DialogLevelIntro::SpriteNameOf("swipe"), "hand");
    EXPECT_EQ(DialogLevelIntro::SpriteNameOf("intro/"), "");
}

TEST_F(EndDialogsTest, IntroShowsTheRowAndHidesAMissingPicture) {
    auto level = Level(1);
    auto def = std::make_shared<LevelDef>(*level->Def);
    def->Intro = R"({"text":"Only text","icon":"no_such_picture"})";
    // The test keeps its own pointer to the definition, so a later change to def->Intro is seen by
    // the next Init with the same level.
    level->Def = def;
    auto* d = view->AddDialog<DialogLevelIntro>([&](DialogLevelIntro& i) { i.Init(level); });
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->textTitle->GetText(), "Only text");
    EXPECT_FALSE(d->icon->Enabled());
    EXPECT_EQ(d->buttonOk->Text()->GetText(), "GOT IT!");
    RectTransform* title = d->textTitle->GetSceneObject().GetComponent<RectTransform>();
    // The title's height without a picture is the baseline for the shift measured at the end. The
    // title pointer is used again after reopening, which relies on the pool handing back the same
    // dialog.
    float topWithout = title->AnchoredPosition().y;
    d->Hide();
    // 30 frames are 0.5 s, enough for the 0.3 s hide to finish so that the type can be opened
    // again.
    Frames(30);

    // The swipe picture shows in the text colour (white line art would vanish on the light panel),
    // and the title makes room for it.
    def->Intro = R"({"text":"With a picture","icon":"intro/swipe"})";
    d = view->AddDialog<DialogLevelIntro>([&](DialogLevelIntro& i) { i.Init(level); });
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->icon->Enabled());
    EXPECT_NE(d->icon->GetSprite(), nullptr);
    EXPECT_LT(d->icon->Color().r, 0.5f);
    EXPECT_NEAR(topWithout - title->AnchoredPosition().y, d->pictureRow.room, 0.01f);
}

TEST_F(EndDialogsTest, IntroTextsNameTranslationKeysAndFollowTheLanguage) {
    // A title line, a line of column names, then one row per key with tab-separated cells. The
    // number of tabs decides which language a text belongs to, and an empty cell falls back to the
    // English one.
    ASSERT_TRUE(App().Translations().Parse(
        "Texts\nID\tGROUP\tEN\tDEBUG\tZH-TW\tZH-CN\tFR\tDE\tIT\tJP\tKO\tPT-BR\tRU\tES-ES\tTR\n"
        "intro_coin\t\tFind the coin\t[intro_coin]\t\t\tTrouve la pièce\tFinde die Münze\t\t\t\t\t\t\t\n"
        "ok\t\tOK\t[ok]\t\t\t\tOK\t\t\t\t\t\t\t\n"
        "intro_button\t\tGOT IT!\t[intro_button]\t\t\tCOMPRIS !\tVERSTANDEN!\t\t\t\t\t\t\t\n"));
    App().Translations().SetLanguage("FR");
    auto level = Level(1);
    auto def = std::make_shared<LevelDef>(*level->Def);
    level->Def = def;
    struct Case {
        std::string intro, title, button;
    };
    const std::vector<Case> cases{
        {R"({"text":"intro_coin","button":"ok"})", "Trouve la pièce", "OK"},  // FR has no "ok": its English text
        {"intro_coin", "Trouve la pièce", "COMPRIS !"},  // a bare key; the default button translated
        {R"({"text":"Plain words, as written"})", "Plain words, as written", "COMPRIS !"},
        {R"({"text":"intro_gone"})", "intro_gone", "COMPRIS !"},  // a key the table lacks: as written
    };
    // Started before the first case so that it sees both showings of the unknown key: the last
    // case in the loop and the one after it.
    LogCapture log;
    for (const Case& c : cases) {
        def->Intro = c.intro;
        auto* d = view->AddDialog<DialogLevelIntro>([&](DialogLevelIntro& i) { i.Init(level); });
        ASSERT_NE(d, nullptr) << c.intro;
        EXPECT_EQ(d->textTitle->GetText(), c.title) << c.intro;
        EXPECT_EQ(d->buttonOk->Text()->GetText(), c.button) << c.intro;
        view->Clear(true);
    }
    // The missing key warns once however often it is shown; plain text never does.
    def->Intro = R"({"text":"intro_gone"})";
    auto* d = view->AddDialog<DialogLevelIntro>([&](DialogLevelIntro& i) { i.Init(level); });
    ASSERT_NE(d, nullptr);
    // Two showings, one warning. Plain sentences are not taken for keys, so they do not fill the
    // log.
    EXPECT_EQ(log.Count(LogLevel::WARNING, "intro key \"intro_gone\""), 1);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Plain words"), 0);
    view->Clear(true);

    // A language change while the intro is up shows it in the new language.
    def->Intro = "intro_coin";
    d = view->AddDialog<DialogLevelIntro>([&](DialogLevelIntro& i) { i.Init(level); });
    ASSERT_NE(d, nullptr);
    App().Translations().SetLanguage("DE");
    // Called by hand because setting the language does not itself reach the dialog in this test.
    d->OnLanguageChanged();
    EXPECT_EQ(d->textTitle->GetText(), "Finde die Münze");
    EXPECT_EQ(d->buttonOk->Text()->GetText(), "VERSTANDEN!");
}

TEST_F(EndDialogsTest, LanguageChoiceFromTheMenuSwitchesAndStoresTheLanguage) {
    // The language names have only an English cell, so "Deutsch" is shown whatever language is
    // current. The {0} in language_current is replaced by that name.
    ASSERT_TRUE(App().Translations().Parse(
        "Texts\nID\tGROUP\tEN\tDEBUG\tZH-TW\tZH-CN\tFR\tDE\tIT\tJP\tKO\tPT-BR\tRU\tES-ES\tTR\n"
        "language_current\t\tLanguage: {0}\t\t\t\t\tSprache: {0}\t\t\t\t\t\t\t\n"
        "language_EN\t\tEnglish\n"
        "language_DE\t\tDeutsch\n"
        "rate_us\t\tRate us\t\t\t\t\tBewerte uns\t\t\t\t\t\t\t\n"));
    App().Translations().SetLanguage("EN");
    auto* menu = view->AddDialog<DialogMenu>([](DialogMenu& m) { m.Init(); });
    ASSERT_NE(menu, nullptr);
    Frames(30);
    ASSERT_NE(menu->ButtonLanguage, nullptr);
    EXPECT_EQ(menu->ButtonLanguage->Text()->GetText(), "Language: English");
    menu->OnLanguageClicked(*menu->ButtonLanguage);
    Frames(40);
    auto* choice = view->GetDialog<DialogLanguage>();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->options.size(), ControllerModel::PlayerLanguages().size());
    size_t german = 0;
    while (german < choice->options.size() && DialogLanguage::CodeOf(german) != "DE") ++german;
    // Stops the test if DE is not among the choices; the lines below index the options with this
    // value.
    ASSERT_LT(german, choice->options.size());
    EXPECT_EQ(choice->options[german]->Text()->GetText(), "Deutsch");
    // The shown language is marked.
    EXPECT_NE(choice->options[0]->Back()->Color(), choice->options[german]->Back()->Color());

    choice->OnOptionClicked(german);
    EXPECT_EQ(App().Translations().CurrentLanguage(), "DE");
    EXPECT_EQ(App().StartLanguage(), "DE") << "stored for the next launch";
    // The screens answer the change (the game screen hands it to every open dialog).
    for (Quillfen::DialogBase* open : std::vector<Quillfen::DialogBase*>(view->ActiveDialogs()))
        open->OnLanguageChanged();
    // The pattern now comes from the DE column, "Sprache: {0}", and the name from the English
    // fallback of language_DE.
    EXPECT_EQ(menu->ButtonLanguage->Text()->GetText(), "Sprache: Deutsch");
    EXPECT_EQ(menu->ButtonRate->Text()->GetText(), "Bewerte uns");
    Frames(40);
    EXPECT_EQ(view->GetDialog<DialogLanguage>(), nullptr) << "a choice closes the list";
}

TEST_F(EndDialogsTest, MenuModeSwitchEndsTheGameOnlyWhenTheModeDiffersOnExit) {
    App().Settings().SetHasChallenge(true);
    App().Settings().SetZenMode(false);
    auto* menu = view->AddDialog<DialogMenu>([](DialogMenu& m) { m.Init(); });
    ASSERT_NE(menu, nullptr);
    Frames(30);
    menu->buttons->OnZenClicked(*menu->buttons->ButtonZen);
    // Switching twice ends at the mode the menu was opened with, so exit is an ordinary close with
    // its fade and the game goes on.
    menu->buttons->OnZenClicked(*menu->buttons->ButtonZen);
    menu->OnExitClicked(*menu->ButtonExit);
    EXPECT_TRUE(ends.empty());
    Frames(30);
    EXPECT_FALSE(view->HasDialogs());

    menu = view->AddDialog<DialogMenu>([](DialogMenu& m) { m.Init(); });
    Frames(30);
    // One switch leaves the mode different from the one at opening, which exit turns into a mode
    // change.
    menu->buttons->OnZenClicked(*menu->buttons->ButtonZen);
    menu->OnExitClicked(*menu->ButtonExit);
    EXPECT_EQ(ends, std::vector<std::string>{"MODE_CHANGE"});
    EXPECT_FALSE(view->HasDialogs()) << "gone without its fade";
}

TEST_F(EndDialogsTest, MenuSwitchesShowTheSettingAtOnce) {
    auto* menu = view->AddDialog<DialogMenu>([](DialogMenu& m) { m.Init(); });
    Frames(30);
    // Starting values are read rather than assumed, so the test holds whatever the defaults are.
    bool sound = App().Settings().HasSound();
    EXPECT_EQ(menu->ButtonAudio->Override(), sound);
    menu->OnAudioClicked(*menu->ButtonAudio);
    EXPECT_EQ(App().Settings().HasSound(), !sound);
    EXPECT_EQ(menu->ButtonAudio->Override(), !sound);
    bool haptic = App().Settings().HasHaptic();
    menu->OnHapticClicked(*menu->ButtonHaptic);
    EXPECT_EQ(menu->ButtonHaptic->Override(), !haptic);
    // The back tells on from off too, not the icon alone.
    ASSERT_NE(menu->switchOnColor, menu->switchOffColor);
    for (ButtonBase* b : {menu->ButtonAudio, menu->ButtonHaptic}) {
        ASSERT_NE(b->Back(), nullptr);
        // Each switch has been clicked once by now, so the colour is checked after a change and
        // not just in its initial state.
        EXPECT_EQ(b->Back()->Color(), b->Override() ? menu->switchOnColor : menu->switchOffColor);
    }
    menu->OnAudioClicked(*menu->ButtonAudio);
    // A second click brings the sound back to its starting value, and the back colour has to
    // follow it in that direction too.
    EXPECT_EQ(menu->ButtonAudio->Back()->Color(), sound ? menu->switchOnColor : menu->switchOffColor);
}

TEST_F(EndDialogsTest, MenuLeavesNoGapWhereThePrivacyButtonIsHidden) {
    auto* menu = view->AddDialog<DialogMenu>([](DialogMenu& m) { m.Init(); });
    Frames(30);
    auto corners = [](ButtonBase* b) { return b->GetSceneObject().GetComponent<RectTransform>()->CanvasCorners(); };
    // Whichever capsule is last depends on whether the privacy button is active. When it is
    // hidden, the rate button must sit directly above the terms row.
    ButtonBase* above = menu->ButtonPrivacy->GetSceneObject().ActiveSelf() ? menu->ButtonPrivacy : menu->ButtonRate;
    // Bottom edge of the last capsule to the top edge of the terms row: one spacing step.
    EXPECT_NEAR(corners(above)[0].y - corners(menu->ButtonTOS)[1].y, 24.0f, 0.5f);
}

TEST_F(EndDialogsTest, MenuPrivacyLinksAreTheMenusOwnButtons) {
    auto* menu = view->AddDialog<DialogMenu>([](DialogMenu& m) { m.Init(); });
    Frames(30);
    auto* links = menu->GetSceneObject().GetComponentInChildren<MoxaW::Services::PrivacySettingsManager>();
    ASSERT_NE(links, nullptr);
    ASSERT_NE(links->btnPrivacySettings, nullptr);
    // Compares the scene objects instead of the components, since the links and the menu hold
    // their buttons through different fields.
    EXPECT_EQ(&links->btnPrivacySettings->GetSceneObject(), &menu->ButtonPrivacy->GetSceneObject());
    ASSERT_NE(links->btnTermsOfUse, nullptr);
    EXPECT_EQ(&links->btnTermsOfUse->GetSceneObject(), &menu->ButtonTOS->GetSceneObject());
    ASSERT_NE(links->btnPrivacyPolicy, nullptr);
    EXPECT_EQ(&links->btnPrivacyPolicy->GetSceneObject(), &menu->ButtonPolicy->GetSceneObject());
    // No consent service is up here, so no consent can be changed: the two links show instead.
    EXPECT_FALSE(menu->ButtonPrivacy->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(menu->ButtonTOS->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(menu->ButtonPolicy->GetSceneObject().ActiveInHierarchy());
}

TEST_F(EndDialogsTest, PanelRowsCloseUpOnceAndOpenAgain) {
    RectTransform& panel = Canvas::CreateNode("panel", SceneObject::Create("rows"));
    panel.SetSizeDelta({800.0f, 1000.0f});
    RectTransform& row = Canvas::CreateNode("row", &panel.GetSceneObject());
    row.SetAnchoredPosition({10.0f, -500.0f});
    PanelRows rows;
    rows.panelParts = {&panel};
    rows.below = {&row};
    rows.room = 150.0f;
    // The first false shrinks the panel from 1000 to 850 and lifts the row from -500 to -350. The
    // repeated false must leave those numbers alone, since applying the room again would give 700
    // and -200. True restores the original layout, and the last false closes it up again from
    // there.
    for (bool shown : {false, false, true, false}) {
        rows.Apply(shown);
        float lift = shown ? 0.0f : 150.0f;
        EXPECT_EQ(panel.SizeDelta(), glm::vec2(800.0f, 1000.0f - lift));
        EXPECT_EQ(row.AnchoredPosition(), glm::vec2(10.0f, -500.0f + lift));
    }
}

}  // namespace
