/*
 * Checks the debug panel, the adverts switch, the hider for debug-only objects and the A/B dialog
 * on live scene objects. The fixture gives a test fresh preferences, an app model and a scene
 * root, and Panel builds a panel whose callbacks lead back into the fixture. The tests press
 * buttons and toggles found by their text, then read the effect off the app model, the adverts
 * wrapper or the recorded verdicts. The development flag is static, so it has to be set before the
 * object that reads it is made.
 */
#include "debug/DebugManager.h"
#include "content/ControllerModel.h"
#include "debug/DebugAdsToggle.h"
#include "debug/DialogABDebug.h"
#include "debug/HideDebugOnProd.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/MoxaWrapper.h"
#include "support/EngineFixture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

class DebugManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);
        prefs = std::make_unique<PlayerPrefs>(folder.Path() / "prefs.json");
        app = std::make_unique<ControllerModel>(*prefs);
        root = SceneObject::Create("Scene");
    }
    void TearDown() override {
        // The flag is static and would outlive the test, so it goes back to a release run here.
        DebugManager::SetDevelopmentBuild(false);
        EngineFixture::TearDown();
    }
    // The flag is set before Build and Init, so both run under the wanted kind of build. The
    // callbacks capture the fixture: a verdict lands in verdicts, and running is read at the
    // moment of the call, so a test can change it after the panel is built.
    DebugManager* Panel(bool dev) {
        DebugManager::SetDevelopmentBuild(dev);
        DebugManager::Actions a;
        a.app = app.get();
        a.endGame = [this](bool win) { verdicts.push_back(win); };
        a.levelRunning = [this] { return running; };
        DebugManager* m = DebugManager::Build(*root, a);
        m->Init();
        Frames(1);
        return m;
    }
    // A failed ASSERT in a helper returns from the helper only. It spares the null dereference,
    // but the calling test goes on.
    static void Click(SceneObject* entry) {
        ASSERT_NE(entry, nullptr);
        entry->GetComponent<Button>()->Press();
    }
    static void Flip(SceneObject* entry) {
        ASSERT_NE(entry, nullptr);
        auto* t = entry->GetComponent<Toggle>();
        t->SetIsOn(!t->IsOn());
    }

    // Order matters: members are destroyed from the last to the first, so the app model goes
    // before the preferences it was built on, and those before the folder with their file.
    ScratchFolder folder;
    std::unique_ptr<PlayerPrefs> prefs;
    std::unique_ptr<ControllerModel> app;
    SceneObject* root = nullptr;
    std::vector<bool> verdicts;
    bool running = false;
};

TEST_F(DebugManagerTest, ReleaseRunBuildsEveryEntryButNeverShows) {
    DebugManager* m = Panel(false);
    // The 31 entries, then the adverts switch under its label.
    EXPECT_EQ(m->items.size(), 33u);
    for (const char* text : {"Data Source (restart required)", "+10", "-10", "+1000 coins", "Win", "Lose", "Wheel",
                             "Language", "Challenges", "Level Progress", "Adverts", "Disable Ads"})
        EXPECT_NE(m->Find(text), nullptr) << text;
    EXPECT_FALSE(m->canvas->Enabled());
    m->OnToggleClick();
    EXPECT_FALSE(m->canvas->Enabled());
    // The gear hangs under the scene root, not in the panel, and can still be found here while it
    // is inactive.
    Transform* gear = root->GetTransform().Find("CanvasDebugButton");
    ASSERT_NE(gear, nullptr);
    EXPECT_FALSE(gear->GetSceneObject().ActiveSelf());  // removed by its release-build hider
}

TEST_F(DebugManagerTest, DevelopmentRunStartsClosedTheGearOpensItAndEntriesAct) {
    DebugManager* m = Panel(true);
    EXPECT_FALSE(m->canvas->Enabled());
    Transform* gear = root->GetTransform().Find("CanvasDebugButton");
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(gear->GetSceneObject().ActiveSelf());
    Click(&gear->Find("ButtonDebug")->GetSceneObject());
    EXPECT_TRUE(m->canvas->Enabled());
    // In the bottom row's corner; beside the display's shop button while that shows.
    ASSERT_NE(m->gear, nullptr);
    // Measured while the gameplay buttons are still off; it is the base for the shift of 132 + 24
    // = 156 checked after the flip.
    float corner = m->gear->AnchoredPosition().x;
    Flip(m->Find("Gameplay Buttons"));
    ASSERT_TRUE(app->Settings().HasUIButtons());
    EXPECT_NEAR(m->gear->AnchoredPosition().x - corner, 132.0f + 24.0f, 1e-3f);
    Flip(m->Find("Gameplay Buttons"));
    EXPECT_FLOAT_EQ(m->gear->AnchoredPosition().x, corner);
    m->OnToggleClick();
    EXPECT_FALSE(m->canvas->Enabled());
    // Opens the panel again, so the entries below are pressed with it showing.
    m->OnToggleClick();

    // The adverts switch in the panel flips the wrapper's adverts and says which way it goes next.
    ASSERT_TRUE(MoxaW::Services::MoxaWrapper::IsShowAdsOn());
    Click(m->Find("Disable Ads"));
    EXPECT_FALSE(MoxaW::Services::MoxaWrapper::IsShowAdsOn());
    // The first press changed the label, so the same entry is now found under its new text. This
    // second press also puts the static adverts state back to on.
    Click(m->Find("Enable Ads"));
    EXPECT_TRUE(MoxaW::Services::MoxaWrapper::IsShowAdsOn());

    int coins = app->ResCoins.Amount();
    Click(m->Find("+1000 coins"));
    EXPECT_EQ(app->ResCoins.Amount(), coins + 1000);

    // Turning challenges off puts the game in zen mode.
    ASSERT_FALSE(app->Settings().ZenMode());
    // The toggle is the inverse of the setting: it starts on with zen mode false, and flipping it
    // makes zen mode true.
    Flip(m->Find("Challenges"));
    EXPECT_TRUE(app->Settings().ZenMode());
    bool shadow = app->Settings().HasKnifeShadow();
    Flip(m->Find("Knife Shadow"));
    EXPECT_NE(app->Settings().HasKnifeShadow(), shadow);

    // Verdicts are forced only while a level is played.
    Click(m->Find("Win"));
    EXPECT_TRUE(verdicts.empty());
    // The panel already exists; its levelRunning callback sees the new value on the next press.
    running = true;
    Click(m->Find("Lose"));
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_FALSE(verdicts[0]);

    m->Destroy();
    EXPECT_TRUE(m->items.empty());
}

TEST_F(DebugManagerTest, AdsButtonTwiceRestoresAdsAndItsLabel) {
    // The adverts state is static, so the starting value is checked first; the two presses below
    // lead back to it.
    ASSERT_TRUE(MoxaW::Services::MoxaWrapper::IsShowAdsOn());
    RectTransform& rt = Canvas::CreateNode("Ads", root);
    rt.GetSceneObject().AddComponent<Button>();
    auto* label = rt.GetSceneObject().AddComponent<Text>();
    auto* ads = rt.GetSceneObject().AddComponent<DebugAdsToggle>();
    ads->toggleButtonText = label;
    // The label is wired by hand after the component was added, so its first text has to be asked
    // for. It names what the next press will do, not the present state.
    ads->SetText();
    EXPECT_EQ(label->GetText(), "Disable Ads");
    rt.GetSceneObject().GetComponent<Button>()->Press();
    EXPECT_FALSE(MoxaW::Services::MoxaWrapper::IsShowAdsOn());
    EXPECT_EQ(label->GetText(), "Enable Ads");
    rt.GetSceneObject().GetComponent<Button>()->Press();
    EXPECT_TRUE(MoxaW::Services::MoxaWrapper::IsShowAdsOn());
    EXPECT_EQ(label->GetText(), "Disable Ads");
}

TEST_F(DebugManagerTest, DebugOnlyObjectsHideInARelease) {
    DebugManager::SetDevelopmentBuild(false);
    SceneObject* o = SceneObject::Create("DevOnly", root);
    // No frame runs before the check: the hider has already acted when AddComponent returns, so
    // the flag must be set before this line.
    o->AddComponent<HideDebugOnProd>();
    EXPECT_FALSE(o->ActiveSelf());
    DebugManager::SetDevelopmentBuild(true);
    SceneObject* kept = SceneObject::Create("DevOnly2", root);
    kept->AddComponent<HideDebugOnProd>();
    EXPECT_TRUE(kept->ActiveSelf());
}

TEST_F(DebugManagerTest, AbDialogHandsBackOneGroupOnce) {
    DialogABDebug::RegisterTemplate();
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* o = Templates::Instantiate("DialogABDebug", canvas);
    ASSERT_NE(o, nullptr);
    auto* d = o->GetComponent<DialogABDebug>();
    std::vector<std::string> chosen;
    d->Init([&](const std::string& g) { chosen.push_back(g); });
    EXPECT_EQ(d->ShadeOpacity(), 0.0f);
    d->Show();
    // Gives the fade-in time to end; the taps below are meant for a dialog that is fully open.
    Frames(60);
    ASSERT_EQ(d->State(), Quillfen::DialogState::OPEN);
    d->OnShadeClick();
    EXPECT_EQ(d->State(), Quillfen::DialogState::OPEN) << "a tap beside it does not close it";
    d->OnClick("B");
    d->OnClick("A");  // while fading out
    EXPECT_EQ(chosen, std::vector<std::string>{"B"});
}

}  // namespace
