// check-texts [WxH]: plays the game scene headless at the screen size (default 540x960, the
// smallest the game is made for) and, in every language of the translation table, puts each
// screen a player can reach on it with its real texts: the heads-up display of every level and
// mystery level (and in zen mode), the congratulations, the tutorial hint, the loading screen,
// every end-of-level dialog, the intros, the unlock announcement, the wheel, the menu in both
// modes and with either consent, the language choice, the shop and the collection with their
// cards in each state, the no-internet popup and the SDK's screens (consent, privacy, rating,
// adverts). Prints every text that does not fit its widget (language, translation row, widget
// path, sizes) and every breach of the screen guide's layout rules (LayoutCheck: texts against
// other widgets, tappables' size, overlap and safe area, display texts over the knife or the
// object), and exits 1 when there is any.
#include "LayoutCheck.h"
#include "TextFitCheck.h"

#include "app/AppTexts.h"
#include "app/NoInternetPopup.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/sdk/SdkViews.h"
#include "services/NoInternetHUD.h"
#include "ui/DialogLanguage.h"

#include "app/ControllerInit.h"
#include "content/BladeData.h"
#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "content/MysteryData.h"
#include "content/Translations.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameTemplates.h"
#include "gameplay/PlayScene.h"
#include "platform/app/AppOptions.h"
#include "platform/app/HeadlessRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/resources/TemplateLoader.h"
#include "platform/resources/TextResources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "slicer_scene/SliceableObject.h"
#include "ui/ButtonBase.h"
#include "ui/DialogMenu.h"
#include "ui/DialogView.h"
#include "ui/GameScreen.h"
#include "ui/GameUI.h"
#include "ui/Message.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>

namespace {

constexpr float DT = 1.0f / 60.0f;

GameScreen* screen = nullptr;

// The knife and the object as the world camera shows them at rest (taken once: neither moves
// while the display's levels are put on).
const std::vector<LayoutCheck::WorldShape>& WorldShapes() {
    static std::vector<LayoutCheck::WorldShape> shapes;
    static bool taken = false;
    if (taken) return shapes;
    taken = true;
    Game* game = GameController::Game();
    Camera* camera = GameController::CameraWorld();
    if (!game || !camera) return shapes;
    if (game->bladeHolder)
        if (auto shape = LayoutCheck::ScreenShape("the knife", *game->bladeHolder, *camera)) shapes.push_back(*shape);
    if (std::getenv("CHECK_TEXTS_SHAPES"))
        for (auto& sh : shapes)
            std::cerr << sh.name << " " << sh.box.x << "," << sh.box.y << " " << sh.box.width << "x" << sh.box.height
                      << "\n";
    if (game->holder)
        if (auto shape = LayoutCheck::ScreenShape("the object", *game->holder, *camera)) shapes.push_back(*shape);
    if (std::getenv("CHECK_TEXTS_SHAPES"))
        for (auto& sh : shapes)
            std::cerr << sh.name << " " << sh.box.x << "," << sh.box.y << " " << sh.box.width << "x" << sh.box.height
                      << "\n";
    return shapes;
}

struct Report {
    const TextFitCheck* table = nullptr;
    std::string language;
    std::set<std::string> seen;  // language, path and text: one line for each
    int failures = 0;

    // `world`: the display is on screen alone, so its texts must keep off the knife and the object.
    void Check(const std::string& where, bool world = false) {
        static const std::vector<LayoutCheck::WorldShape> none;
        for (const LayoutCheck::Finding& f : LayoutCheck::Find(world ? WorldShapes() : none)) {
            if (!seen.insert(language + "\n" + f.rule + "\n" + f.path + "\n" + f.other).second) continue;
            ++failures;
            std::cout << "FAIL " << language << " layout, " << f.rule << ": " << f.path
                      << (f.text.empty() ? "" : " \"" + f.text + "\"") << (f.other.empty() ? "" : " with " + f.other)
                      << " " << f.detail << " (" << where << ")\n";
        }
        for (const TextFitCheck::Overflow& o : TextFitCheck::Find()) {
            if (!seen.insert(language + "\n" + o.path + "\n" + o.text).second) continue;
            ++failures;
            std::string key = table->KeyOf(language, o.text);
            char sizes[160];
            std::snprintf(sizes, sizeof sizes, "%s %.0fx%.0f in %.0fx%.0f at size %.0f",
                          o.brokenWord ? "cuts a word of width" : "needs", o.needed.x, o.needed.y, o.rect.x, o.rect.y,
                          o.fontSize);
            std::cout << "FAIL " << language << " row " << (key.empty() ? "(not from the table)" : key) << ": "
                      << o.path << " \"" << o.text << "\" " << sizes << " (" << where << ")\n";
        }
    }
};

// Frames at a fast clock, so fades, pops and counters reach their ends in a few frames.
void Settle(int frames = 8) {
    Time::SetTimeScale(8.0f);
    Engine::RunFrames(frames, DT);
    Time::SetTimeScale(1.0f);
}

void CheckDialog(Report& report, const std::string& name, const std::function<void()>& open) {
    open();
    Settle();
    // A dialog that did not open would pass unseen.
    if (!screen->HasDialogs()) {
        ++report.failures;
        std::cout << "FAIL " << report.language << ": the " << name << " did not open\n";
    }
    report.Check(name);
    screen->ClearDialogs();
    Engine::RunFrames(1, DT);
}

Ref<MoxaP::SdkOverlay> advert;

// An advert screen as the SDK opens one, its countdown running or ended.
void OpenAdvert(MoxaP::SdkOverlay::Kind kind, bool ended) {
    SceneObject* o = SceneObject::Create("Overlay check");
    auto* ov = o->AddComponent<MoxaP::SdkOverlay>();
    advert = ov;
    ov->kind = kind;
    ov->title = "Advertisement";
    ov->titleKey = "sdk_ad_title";
    if (kind == MoxaP::SdkOverlay::Kind::REWARDED) {
        ov->body = "Watch to the end for your reward";
        ov->bodyKey = "sdk_ad_reward_body";
    }
    ov->countdown = ended ? 0.0f : 30.0f;
    ov->Open();
}

// A screen of its own canvas: opened, settled, checked and closed; one that did not open fails.
void CheckOverlay(Report& report, const std::string& name, const std::function<void()>& open,
                  const std::function<void()>& close, const std::function<bool()>& shown) {
    open();
    Settle();
    if (!shown()) {
        ++report.failures;
        std::cout << "FAIL " << report.language << ": the " << name << " did not open\n";
    }
    report.Check(name);
    close();
    Engine::RunFrames(1, DT);
}

}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 960;
    if (argc > 2 || (argc == 2 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) || width <= 0 || height <= 0) {
        std::cerr << "usage: check-texts [WxH]\n";
        return 2;
    }
    Log::SetStderrEnabled(false);
    // Its own user data folder: no saved progress shapes what the screens show.
    HeadlessRun headless("check-texts", width, height);
    if (!headless.Start()) return 1;
    const AppOptions& options = headless.Options();

    auto table = TextResources::Load("1.0.8_TRANS");
    if (!table) {
        std::cerr << "check-texts: no translation table 1.0.8_TRANS\n";
        return 1;
    }
    TextFitCheck lookup(*table);

    NoInternetPopup::Register();
    AppTexts::InstallSdkLookup();
    MoxaP::SdkViews::Install();
    SliceableObject::RegisterTemplateReader();
    GameTemplates::RegisterFiles();
    PlayScene::SetDisplayBuilder([](SceneObject& root, Camera* camera, GameModel& model, ControllerModel& appModel) {
        screen = GameScreen::Build(root, camera, model, appModel);
        return static_cast<IGameDisplay*>(screen);
    });
    PlayScene::Register(options);
    Scene::LoadSceneImmediate(PlayScene::NAME);
    for (int i = 0; i < 600 && !(GameController::Game() && GameController::Game()->IsReadyToStart()); ++i)
        Engine::Step(DT);
    if (!screen || !GameController::Game() || !GameController::Game()->IsReadyToStart()) {
        std::cerr << "check-texts: the game scene did not start\n";
        return 1;
    }
    // The world is no part of the check.
    if (Camera* cam = GameController::CameraWorld()) cam->SetEnabled(false);
    // Nor is any drawing: the layouts are all the check reads, and a software rasteriser's frames
    // were nearly all of its time. With the context marked not current the frames draw nothing.
    GlContext::SetCurrent(false);

    ControllerModel& model = PlayScene::AppModel();
    Report report;
    report.table = &lookup;
    auto& levels = model.Levels();
    auto levelData = [&](const std::shared_ptr<const LevelDef>& def) {
        return std::make_shared<LevelData>(def->IsMystery() ? -1 : def->Id, def, &model.Settings());
    };
    for (std::string_view code : Translations::languages) {
        if (code == "DEBUG") continue;
        report.language = std::string(code);
        model.Translations().SetLanguage(code);
        model.Settings().SetZenMode(false);

        // The heads-up display of every level, then one in zen mode, with a five-figure coin
        // count beside the level number.
        const int coinsBefore = model.ResCoins.Amount();
        model.ResCoins.AddAmount(99999 - coinsBefore);
        int number = 0;
        for (auto& def : levels.Defs) {
            auto data = std::make_shared<LevelData>(++number, def, &model.Settings());
            screen->SetLevel(data);
            Settle(2);
            report.Check("display of level " + std::to_string(number), true);
            // Once the title has gone, the instructions in its row.
            Settle(24);
            report.Check("display of level " + std::to_string(number) + " with its instructions", true);
        }
        for (auto& def : levels.MysteryDefs) {
            screen->SetLevel(levelData(def));
            Settle(2);
            report.Check("display of mystery " + std::to_string(def->Id), true);
        }
        model.Settings().SetZenMode(true);
        screen->SetLevel(levelData(levels.Defs.back()));
        Settle(2);
        report.Check("display in zen mode");
        model.Settings().SetZenMode(false);
        model.ResCoins.AddAmount(coinsBefore - model.ResCoins.Amount());

        // Every congratulation in the message the display pops up after a cut.
        auto level = levelData(levels.Defs.back());
        screen->SetLevel(level);
        screen->AddMessage();
        Settle(1);
        GameUI* ui = screen->UI();
        Message* message = nullptr;
        if (ui && ui->messageHolder)
            for (Transform* child : ui->messageHolder->GetTransform().Children())
                if (auto* m = child->GetSceneObject().GetComponent<Message>()) message = m;
        for (const std::string& phrase : lookup.Group(report.language, "CONGRATS")) {
            if (!message) break;
            message->Init(phrase, glm::vec4(1.0f));
            Engine::RunFrames(1, DT);
            report.Check("congratulation");
        }
        Settle(20);

        // The controller's tutorial hint, shown as before the first touch.
        if (GameController* c = GameController::Instance(); c && c->TutorialText) {
            c->TutorialText->SetText(model.Translations().Get("tutorial"));
            if (c->Tutorial) {
                c->Tutorial->GetSceneObject().SetActive(true);
                c->Tutorial->alpha = 1.0f;
            }
            report.Check("tutorial hint");
            if (c->Tutorial) {
                c->Tutorial->alpha = 0.0f;
                c->Tutorial->GetSceneObject().SetActive(false);
            }
        }

        // The loading screen, as the first scene builds it.
        {
            SceneObject* holder = SceneObject::Create("LoadingCheck");
            ControllerInit* init = ControllerInit::Build(*holder);
            if (init->loadingText) init->loadingText->SetText(model.Translations().Get("loading"));
            report.Check("loading screen");
            SceneObject::DestroyImmediate(holder);
        }

        // The dialogs.
        for (auto& def : levels.Defs)
            if (!def->Intro.empty())
                CheckDialog(report, "intro of level " + std::to_string(def->Id),
                            [&] { screen->ShowLevelIntro(levelData(def)); });
        CheckDialog(report, "verdict won", [&] { screen->ShowVerdict(IGameDisplay::Verdict::WIN, level, 999, {}); });
        CheckDialog(report, "verdict lost", [&] { screen->ShowVerdict(IGameDisplay::Verdict::LOSE, level, 0, {}); });
        CheckDialog(report, "level completed", [&] { screen->ShowLevelCompleted(level); });
        for (LoseCause cause :
             {LoseCause::NONE, LoseCause::SLICE_TOO_THICK, LoseCause::SLICE_TOO_THIN, LoseCause::TARGET_OVERSHOT,
              LoseCause::FORBIDDEN_PIECE, LoseCause::FORBIDDEN_ZONE, LoseCause::CUT_LIMIT, LoseCause::OBJECT_USED_UP})
            CheckDialog(report, std::string("level failed (") + ToString(cause) + ")",
                        [&] { screen->ShowLevelFailed(level, 0.0f, cause, [](bool) {}); });
        CheckDialog(report, "players beaten", [&] { screen->ShowBeat(level, 99); });
        CheckDialog(report, "mystery unlocked", [&] { screen->ShowMysteryUnlocked(level); });
        CheckDialog(report, "wheel", [&] { screen->ShowWheel(); });
        for (bool zen : {false, true}) {
            model.Settings().SetZenMode(zen);
            CheckDialog(report, zen ? "menu in zen mode" : "menu", [&] { screen->ShowMenu(); });
        }
        model.Settings().SetZenMode(false);
        CheckDialog(report, "language choice", [&] {
            if (screen->Dialogs()) screen->Dialogs()->AddDialog<DialogLanguage>([](DialogLanguage& d) { d.Init(); });
        });
        // By the player's consent the menu shows the privacy settings button instead of the links.
        CheckDialog(report, "menu with the privacy settings", [&] {
            screen->ShowMenu();
            auto* menu = screen->Dialogs() ? screen->Dialogs()->GetDialog<DialogMenu>() : nullptr;
            if (!menu) return;
            for (ButtonBase* b : {menu->ButtonTOS, menu->ButtonPolicy})
                if (b) b->GetSceneObject().SetActive(false);
            if (menu->ButtonPrivacy) menu->ButtonPrivacy->GetSceneObject().SetActive(true);
        });
        if (!model.MysteryObjects.empty()) {
            auto mystery = model.MysteryObjects.front();
            auto def = mystery->Def;
            for (auto& d : levels.MysteryDefs)
                if (d == def)
                    CheckDialog(report, "mystery level completed",
                                [&] { screen->ShowLevelCompletedMystery(levelData(d), mystery); });
        }
        // The shop and the collection as a new player sees them, then with their cards taking
        // every state in turn (each state shows other texts) and coins to spend.
        if (ui) {
            CheckDialog(report, "shop", [&] { ui->OnShopClicked(); });
            CheckDialog(report, "collection", [&] { ui->OnMysteryClicked(); });
            std::vector<BladeData::BladeState> knives;
            for (auto& b : model.BladesOwned) knives.push_back(b->State);
            std::vector<MysteryData::MysteryState> mysteries;
            for (auto& m : model.MysteryObjects) mysteries.push_back(m->State);
            int coins = model.ResCoins.Amount();
            model.ResCoins.AddAmount(99999 - coins);
            for (size_t i = 0; i < model.BladesOwned.size(); ++i)
                if (i > 0)
                    model.BladesOwned[i]->State =
                        i % 2 ? BladeData::BladeState::UNLOCKED : BladeData::BladeState::LOCKED;
            for (size_t i = 0; i < model.MysteryObjects.size(); ++i)
                model.MysteryObjects[i]->State = static_cast<MysteryData::MysteryState>(i % 5);
            CheckDialog(report, "shop with coins", [&] { ui->OnShopClicked(); });
            CheckDialog(report, "collection in every state", [&] { ui->OnMysteryClicked(); });
            for (size_t i = 0; i < knives.size(); ++i) model.BladesOwned[i]->State = knives[i];
            for (size_t i = 0; i < mysteries.size(); ++i) model.MysteryObjects[i]->State = mysteries[i];
            model.ResCoins.AddAmount(coins - model.ResCoins.Amount());
        }

        // The app's and the SDK's screens over the game.
        CheckOverlay(
            report, "no-internet popup", [] { MoxaW::Services::NoInternetHUD::Show(); },
            [] { MoxaW::Services::NoInternetHUD::Close(); }, [] { return MoxaW::Services::NoInternetHUD::IsShown(); });
        auto closeSdk = [] {
            while (MoxaP::SdkOverlay* o = MoxaP::Sdk::TopOverlay()) o->Dismiss();
        };
        auto sdkShown = [] { return MoxaP::Sdk::TopOverlay() != nullptr; };
        CheckOverlay(
            report, "consent prompt", [] { MoxaP::Sdk::ShowConsentPrompt(); }, closeSdk, sdkShown);
        CheckOverlay(
            report, "privacy settings", [] { MoxaP::Sdk::ShowPrivacySettings(); }, closeSdk, sdkShown);
        CheckOverlay(
            report, "rating prompt", [] { MoxaP::Sdk::ShowRatingPrompt(); }, closeSdk, sdkShown);
        for (auto kind : {MoxaP::SdkOverlay::Kind::INTERSTITIAL, MoxaP::SdkOverlay::Kind::REWARDED})
            for (bool done : {false, true})
                CheckOverlay(
                    report, std::string(MoxaP::ToString(kind)) + (done ? " ended" : " playing"),
                    [kind, done] { OpenAdvert(kind, done); },
                    [] {
                        if (MoxaP::SdkOverlay* o = advert.Get()) o->Dismiss();
                        advert.Reset();
                    },
                    [] { return advert.Get() != nullptr && advert->IsOpen(); });
    }
    std::cout << (report.failures == 0
                      ? "check-texts: every text fits its widget and every screen keeps the layout rules at "
                      : "check-texts: " + std::to_string(report.failures) +
                            " texts overflow or layout rules broken at ")
              << width << "x" << height << "\n";
    GlContext::SetCurrent(true);
    Engine::Reset();
    headless.Finish();
    return report.failures == 0 ? 0 : 1;
}
