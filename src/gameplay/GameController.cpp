/*
 * Leads the player from one level to the next. Init registers the controller, wires the parts
 * together and sets the stored level. From then on control runs in a circle: EndGame starts a
 * routine that stops the game and shows the verdict, the model changes the level, OnLevelChanged
 * decides about an advert, and OnInterstitalWatched puts the level on the tray. gameEndType
 * carries the reason for the end across that path and is cleared once it is used, while
 * levelFailedCallback holds the open choice between retry and skip.
 */
#include "gameplay/GameController.h"

#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "gameplay/Audio.h"
#include "gameplay/Controller.h"
#include "gameplay/Game.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/jobs/ScratchMemory.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "platform/sdk/Sdk.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "services/CustomLog.h"
#include "services/IMoxaWAnalyticsServices.h"
#include "services/IMoxaWInterstitialsService.h"
#include "services/IMoxaWRateUsService.h"
#include "services/IMoxaWRewardedAdsService.h"
#include "services/MoxaWrapper.h"
#include "services/NoInternetHUD.h"
#include "services/SoundFixerIOS.h"
#include "util/Pooler.h"
#include "util/PoolerPart.h"

#include <chrono>
#include <set>
#include <string>
#include <vector>

using namespace MoxaW::Services;
using Change = GameModel::LevelChangeData;

// The static accessors look through the registered instance, so they give null before Init and
// after Destroy, and callers have to check.
GameModel* GameController::Model() {
    GameController* gc = instance.Get();
    return gc ? gc->model : nullptr;
}

Game* GameController::Game() {
    GameController* gc = instance.Get();
    return gc ? gc->game : nullptr;
}

IGameDisplay* GameController::UI() {
    GameController* gc = instance.Get();
    return gc ? gc->ui : nullptr;
}

Camera* GameController::CameraWorld() {
    GameController* gc = instance.Get();
    return gc ? gc->cameraWorld : nullptr;
}

namespace {

// Levels switch the objects' shader between variants (a hint, the knife's shadow, a bending
// slice; each in the shadow, lit and shadow-receiving passes), and a variant first needed many
// levels into a run was compiled in that level's first frame. All of them are compiled while
// the scene loads.
void CompileObjectVariants() {
    std::shared_ptr<Shader> shader = Shader::Find("Object");
    if (!shader) return;
    auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> keywords(shader->DeclaredKeywords().begin(), shader->DeclaredKeywords().end());
    int compiled = 0;
    // Each bit of the mask stands for one keyword, so the loop walks through every subset: with 3
    // keywords there are 8 masks, and mask 5 (binary 101) enables the first and the third. One
    // more declared keyword doubles the work.
    for (unsigned mask = 0; mask < (1u << keywords.size()); ++mask) {
        std::set<std::string> enabled;
        for (size_t i = 0; i < keywords.size(); ++i) {
            if (mask & (1u << i)) enabled.insert(keywords[i]);
        }
        // A pass either casts the shadow or receives it.
        if (enabled.count("SHADOW_CASTER") && enabled.count("RECEIVE_SHADOWS")) continue;
        if (shader->GetVariant(enabled)) ++compiled;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (compiled > 0)
        Log::Info("#GameController# " + std::to_string(compiled) + " variants of the object shader ready in " +
                  std::to_string(static_cast<int>(ms)) + " ms");
}

}  // namespace

// Makes sure the chosen knife has a template in the pools. A current knife that can be spawned is
// kept; otherwise the first unlocked one among the owned knives takes over. Init calls this before
// it sets the first level, so that level already gets a usable knife.
void GameController::CheckCurrentBlade() {
    using Quillfen::Utils::Pooler;
    ControllerModel* app = Controller::Model();
    if (!app) return;
    const auto& current = app->CurrentBlade();
    if (current && current->Def && Pooler::Contains(current->Def->Model)) return;
    for (const auto& b : app->BladesOwned) {
        if (b->State == BladeData::BladeState::UNLOCKED && b->Def && Pooler::Contains(b->Def->Model)) {
            app->SetCurrentBlade(b);
            return;
        }
    }
    // No knife the player owns can be spawned: each level plays with its own knife, and no knife
    // is given away.
    Log::Warning("#GameController# No owned knife is in the pools; levels use their own knives");
    app->SetCurrentBlade(nullptr);
}

void GameController::Init() {
    if (inited) {
        Log::Warning("#GameController# Init called twice; ignored");
        return;
    }
    inited = true;
    if (Controller* c = Controller::Instance()) c->OnBackPress.Add(this, &GameController::OnBackPress);
    if (model) model->OnPauseChanged.Add(this, &GameController::OnPauseChanged);
    // Registered before the display and the game get their Init, because code reached from there
    // finds the model, game and display through the static accessors.
    instance = this;
    // These references tell Destroy which parts still exist, since the scene may take them down
    // before the controller.
    modelRef = model;
    gameRef = game;
    uiRef = dynamic_cast<Component*>(ui);
    if (Tutorial) {
        Tutorial->alpha = 0.0f;
        Tutorial->GetSceneObject().SetActive(false);
    }
    if (TutorialText) {
        ControllerModel* app = Controller::Model();
        TutorialText->SetText(app ? app->Translations().Get("tutorial") : std::string("N/A"));
    }
    tutorialToShow = false;
    CompileObjectVariants();
    CheckCurrentBlade();
    // Subscribed before the SetLevel call at the end of Init; otherwise the first level would be
    // set in the model and never reach the game.
    if (model) model->OnLevelChanged.Add(this, &GameController::OnLevelChanged);
    if (ui) ui->Init();
    if (ui)
        ui->SetOnDialogsChanged([life = Ref<GameController>(this)] {
            // The display may call this after the controller has gone, so it goes through a Ref
            // and not through a plain this.
            if (GameController* gc = life.Get()) gc->OnDialogsUpdate();
        });
    if (game) game->Init();
    ControllerModel* app = Controller::Model();
    // A stored level that cannot be set up falls through to the next playable one, as a level
    // change does, rather than leaving an empty scene.
    if (model && !model->SetLevel(app ? app->Level() : 1, true, Change::NONE))
        model->ChangeLevel(1, true, Change::NONE);
    // Comes last, so the curtain starts to lift only after the first level has been requested.
    FadeCurtain();
}

// Shows the curtain fully opaque, fades it out in half a second and then deactivates it. The tween
// reaches it through a Ref, because the curtain can be destroyed while the fade is still running.
void GameController::FadeCurtain() {
    if (!curtain) return;
    curtain->GetSceneObject().SetActive(true);
    curtain->alpha = 1.0f;
    Ref<CanvasGroup> c(curtain);
    Tweens::To<float>([c] { return c.Get() ? c->alpha : 0.0f; },
                      [c](float a) {
                          if (c.Get()) c->alpha = a;
                      },
                      0.0f, 0.5f)
        .SetTarget(curtain)
        .OnComplete([c] {
            if (c.Get()) c->GetSceneObject().SetActive(false);
        });
}

// Undoes Init, and a second call returns at once. The routines are stopped first, so that none of
// them changes a level while the parts are being taken down; the model, display and game are then
// destroyed only if their references are still alive.
void GameController::Destroy() {
    if (!inited) return;
    inited = false;
    _coEndGame.Stop();
    // Never leave the heap handing back pages during play.
    if (_coUnloadUnused.IsRunning()) FinishRelease();
    _coUnloadUnused.Stop();
    // The callback holds a plain this, so it must not outlive the controller.
    levelFailedCallback = nullptr;
    if (Controller* c = Controller::Instance()) c->OnBackPress.RemoveAll(this);
    if (curtain) Tweens::Kill(static_cast<const Object*>(curtain));
    if (Tutorial) Tweens::Kill(static_cast<const Object*>(Tutorial));
    if (GameModel* m = modelRef.Get()) {
        m->OnLevelChanged.RemoveAll(this);
        m->OnPauseChanged.RemoveAll(this);
        m->Destroy();
    }
    if (uiRef.Get() && ui) ui->Destroy();
    if (::Game* g = gameRef.Get()) g->Destroy();
    if (instance.Get() == this) instance.Reset();
}

void GameController::OnDestroy() {
    if (instance.Get() == this) Destroy();
}

// Starts the end of a level. A verdict still in progress is stopped and replaced, so two routines
// never compete to change the level, and a cause is kept only for a loss.
void GameController::EndGame(GameEnd endReason, LoseCause cause) {
    _coEndGame.Stop();
    _coEndGame = StartRoutine(coEndGame(endReason, endReason == GameEnd::LOSE ? cause : LoseCause::NONE));
}

// Plays one ending from verdict to level change. The timed endings wait 0.8 seconds longer than
// the delay they give StopGame: 1.5 becomes 2.3, and 0.5 becomes 1.3 for a restart. A win with a
// mystery dialog and a loss leave the level change to the dialog's answer.
Routine GameController::coEndGame(GameEnd endReason, LoseCause cause) {
    float delay = 1.5f;
    ClearDialogs();
    // gameEndType is used up by the next level start, while lastEnd and lastLoseCause keep the
    // result until the next ending.
    gameEndType = endReason;
    lastEnd = endReason;
    lastLoseCause = cause;
    levelFailedCallback = nullptr;
    Log::Info(std::string("#GameEnd# END GAME: ") + ToString(endReason) +
              (cause != LoseCause::NONE ? std::string(" (") + ToString(cause) + ")" : std::string()));
    ControllerModel* app = Controller::Model();
    ::Audio* audio = Controller::Audio();
    IMoxaWAnalyticsServices& analytics = MoxaWrapper::Analytics();
    switch (endReason) {
    case GameEnd::WIN: {
        analytics.OnMissionComplete.Raise();
        if (model) model->AddLevelSuccess();
        if (ui) ui->HideTitle(delay);
        PlayConfetti();
        if (audio) audio->PlayOneShot(audioLevelWin);
        if (game) game->StopGame(delay, true);
        auto level = model ? model->CurrentLevel() : nullptr;
        // The banner closes itself; the flow goes on after the end delay either way.
        if (ui) ui->ShowLevelCompleted(level);
        // Read before the reward is added, so the display can count up from the old amount: with
        // 100 coins and a reward of 50 it starts at 100 while the model already holds 150.
        int coinsBefore = app ? app->ResCoins.Amount() : 0;
        if (app && level) app->ResCoins.AddAmount(level->Def->Reward);
        if (ui) ui->AnimateCoinsFrom(coinsBefore, delay, 0.5f);
        co_await WaitSeconds{delay + 0.8f};
        auto mystery = app ? app->CurrentMystery() : nullptr;
        bool mysteriesOn = app && app->Settings().HasMysteryObjects();
        // Three ways on from a win. A finished mystery level marks its object as completed and
        // asks for a change of 0, which leaves the stored level where it was. A level without
        // mystery points, or with mysteries switched off, moves on by 1. The remaining case adds
        // points to the current mystery first.
        if (mysteriesOn && level && level->Def->IsMystery()) {
            for (const auto& m : app->MysteryObjects) {
                if (m->Def && m->Def->Id == level->Def->Id) {
                    Log::Info("#GameEnd# COMPLETED MYSTERY OBJECT: " + std::to_string(m->Def->Id));
                    m->State = MysteryData::MysteryState::COMPLETED;
                    m->DispatchChangedEvent();
                    app->DispatchMysteryChange();
                    break;
                }
            }
            if (model) model->ChangeLevel(0, true, Change::NONE);
        } else if (!mysteriesOn || !mystery || !level || level->Def->MysteryPoints <= 0) {
            Log::Info("#GameEnd# COMPLETED LEVEL");
            if (model) model->ChangeLevel(1, true, Change::NONE);
        } else {
            Log::Info("#GameEnd# COMPLETED LEVEL, ADD MYSTERY POINTS");
            mystery->pointsCollected += level->Def->MysteryPoints;
            // The dialog changes the level when it closes; the stored level moves on now.
            app->SetLevel(app->Level() + 1);
            bool opened = ui && ui->ShowLevelCompletedMystery(level, mystery);
            if (!opened) OpenDialog("LevelCompletedMystery");
            // Without the dialog nothing would close it: the next level comes now.
            if (!opened && model) model->ChangeLevel(0, true, Change::NONE);
        }
        break;
    }
    case GameEnd::LOSE: {
        analytics.OnMissionFailed.Raise(ToString(cause));
        if (model) model->AddLevelFail();
        if (ui) ui->HideTitle(delay);
        if (audio) audio->PlayOneShot(audioLevelLose);
        if (game) game->StopGame(delay, true);
        ClearDialogs();
        // Set before any dialog is shown, because WaitsForLevelFailedChoice and the dialogs'
        // answers depend on it. A skip moves on by 1, and a retry changes by 0.
        levelFailedCallback = [this](bool skip) {
            Log::Info(std::string("LevelFailedCallback -> SkipLevel: ") + (skip ? "True" : "False"));
            if (model) model->ChangeLevel(skip ? 1 : 0, true, Change::LEVEL_SKIP);
        };
        // The failure dialog fades in after the end delay and runs the skip's advert itself.
        if (ui && ui->ShowLevelFailed(model ? model->CurrentLevel() : nullptr, delay + 0.8f, cause,
                                      [life = Ref<GameController>(this)](bool skip) {
                                          if (GameController* gc = life.Get()) gc->LevelFailedCallback(skip);
                                      }))
            break;
        // Reached only when the display did not take the failure dialog, which would have handled
        // the delay itself.
        co_await WaitSeconds{delay + 0.8f};
        // A display with only the plain verdict dialog offers the skip, which costs a rewarded advert.
        if (ui && ui->ShowVerdict(IGameDisplay::Verdict::LOSE, model ? model->CurrentLevel() : nullptr, 0,
                                  [life = Ref<GameController>(this)] {
                                      if (GameController* gc = life.Get()) gc->OnSkipChosen();
                                  }))
            break;
        // Without a failure dialog nothing answers: the level is retried.
        OpenDialog("LevelFailed");
        // OpenDialog shows nothing on its own, so with interimFailedAnswer set the open choice is
        // answered here as a retry.
        if (interimFailedAnswer && WaitsForLevelFailedChoice()) LevelFailedCallback(false);
        break;
    }
    case GameEnd::RESTART:
        analytics.OnMissionRestart.Raise();
        if (game) game->StopGame(0.5f, true);
        co_await WaitSeconds{1.3f};
        if (model) model->ChangeLevel(0, true, Change::NONE);
        break;
    case GameEnd::ERROR:
        if (game) game->StopGame(delay, true);
        // A frame apart, so a run of levels that all fail to set up cannot recurse.
        co_await NextFrame{};
        if (model) model->ChangeLevel(1, true, Change::ERROR);
        break;
    case GameEnd::MODE_CHANGE:
        // A mode change has no verdict to show: the game stops without delay or animation, and
        // OnLevelChanged hands the level straight to the game without an advert.
        if (game) game->StopGame(0.0f, false);
        if (model) model->ChangeLevel(0, false, Change::MODE_CHANGE);
        break;
    case GameEnd::NONE:
    default:
        if (game) game->StopGame(delay, true);
        co_await WaitSeconds{2.3f};
        if (model) model->ChangeLevel(0, true, Change::NONE);
        break;
    }
    _coEndGame = {};
}

// Only logs and records the name. Callers use it when the display could not show the dialog, so
// they must not wait for an answer from it.
void GameController::OpenDialog(const std::string& name) {
    Log::Info("$Dialog# AddDialog: " + name);
    requestedDialogs.push_back(name);
}

void GameController::ClearDialogs() {
    if (ui) ui->ClearDialogs();
}

// Offers a rewarded advert in exchange for the skip. Without an open failure choice it does
// nothing, so a late tap cannot start an advert.
void GameController::OnSkipChosen() {
    if (!WaitsForLevelFailedChoice()) return;
    MoxaWrapper::AddBreadCrumb("LevelFailed:OnSkip: Enter");
    SoundFixerIOS::SetAdPlaying(true);
    Ref<GameController> life(this);
    MoxaWrapper::RewardedAds().Show(
        [life](bool giveReward) {
            GameController* gc = life.Get();
            MoxaWrapper::AddBreadCrumb("LevelFailed:OnAdWatched: Enter");
            // Done before the check for a live controller, so the sound state is put back even
            // when the scene ended during the advert.
            SoundFixerIOS::SetAdPlaying(false);
            if (!gc) return;
            if (giveReward) {
                MoxaWrapper::AddBreadCrumb("LevelFailed:OnAdWatched: Reward: TRUE");
                // Starts the fail count again, the same count AttemptShowInterstitial compares
                // with its limit after a loss.
                if (gc->model) gc->model->LevelFailedCount = 0;
            } else {
                MoxaWrapper::AddBreadCrumb("LevelFailed:OnAdWatched: Reward: FALSE");
                Log::Info("LevelFailed.OnAdWatched -> Do NOT give reward");
            }
            // Without the reward the level is retried.
            gc->LevelFailedCallback(giveReward);
        },
        "multiplier");
}

// Answers the failure choice once. The callback is moved out and the member cleared before the
// call, because the answer changes the level and OnLevelChanged clears that member too; it would
// otherwise destroy the function while it runs. A second answer finds nothing to call.
void GameController::LevelFailedCallback(bool skipLevel) {
    auto callback = std::move(levelFailedCallback);
    levelFailedCallback = nullptr;
    if (callback) callback(skipLevel);
}

void GameController::PlayConfetti() {
    // A burst still in the air is left alone and not started again.
    if (confetti && !confetti->IsAlive()) confetti->Play();
}

void GameController::PlayConfetti2() {
    if (confetti2 && !confetti2->IsAlive()) confetti2->Play();
}

void GameController::OnLevelChanged(std::shared_ptr<LevelData> data, bool animate, Change changeData) {
    MoxaWrapper::AddBreadCrumb("GameController::OnLevelChanged:: Enter");
    MoxaWrapper::AddBreadCrumb("GameController::OnLevelChanged:: Level " +
                               std::to_string(data && data->Def ? data->Def->Id : -1));
    // Any level change settles an open failure choice, so a late answer from the old dialog cannot
    // change the level again.
    levelFailedCallback = nullptr;
    if (changeData == Change::MODE_CHANGE) {
        if (game) game->SetLevel(model ? model->CurrentLevel() : data, animate);
        return;
    }
    // Kept in a member because the game gets the level only later, in OnInterstitalWatched,
    // possibly after an advert.
    animateLevelChange = animate;
    if (data) {
        ClearDialogs();
        AttemptShowInterstitial();
    } else {
        OnInterstitalWatched();
    }
    MoxaWrapper::AddBreadCrumb("GameController::OnLevelChanged:: Exit");
}

// Decides whether an advert comes before the next level. Each path that shows none calls
// OnInterstitalWatched directly, and the advert's callback calls it otherwise; a path that left it
// out would leave the player without a level.
void GameController::AttemptShowInterstitial() {
    MoxaWrapper::AddBreadCrumb("GameController:AttemptShowInterstitial: Enter");
    ControllerModel* app = Controller::Model();
    if (app && !app->Settings().HasInterstitials()) {
        OnInterstitalWatched();
        return;
    }
    // A rewarded advert that counts as watched takes the place of this one.
    if (MoxaWrapper::RewardedAds().IsRvWatched()) {
        MoxaWrapper::AddBreadCrumb("GameController:AttemptShowInterstitial: RV Watched: TRUE");
        OnInterstitalWatched();
        return;
    }
    MoxaWInterLocations location = MoxaWInterLocations::NoLocation;
    std::string locationCrumb;
    // A win or a restart may show the advert every time, a loss only once the fail count has
    // reached its limit. Any other reason, such as NONE at a level change without a verdict, keeps
    // NoLocation and goes straight on.
    if (gameEndType == GameEnd::WIN || gameEndType == GameEnd::RESTART) {
        MoxaWrapper::AddBreadCrumb("GameController:AttemptShowInterstitial: GameEndType: WIN || LOSE");
        location = MoxaWInterLocations::PostLevel;
        locationCrumb = "InterLocation: POST_LEVEL";
    } else if (gameEndType == GameEnd::LOSE) {
        MoxaWrapper::AddBreadCrumb("GameController:AttemptShowInterstitial: GameEndType: LOSE");
        if (model && model->LevelFailedCount >= ControllerModel::SHOW_RETRY_AFTER_FAILS) {
            MoxaWrapper::AddBreadCrumb("GameController:AttemptShowInterstitial: SoundFixerIOS.SetAdPlaying = TRUE");
            location = MoxaWInterLocations::Fail;
            locationCrumb = "InterLocation: FAIL";
        }
    }
    if (location == MoxaWInterLocations::NoLocation) {
        MoxaWrapper::AddBreadCrumb("GameController:AttemptShowInterstitial: Inter not shown");
        CustomLog::Log("NOT SHOW INTERSTITIALS");
        OnInterstitalWatched();
        MoxaWrapper::AddBreadCrumb("GameController:AttemptShowInterstitial: Exit");
        return;
    }
    CustomLog::Log("SHOW INTERSTITIALS");
    // Set before Show and taken back in OnInterstitalWatched.
    SoundFixerIOS::SetAdPlaying(true);
    MoxaWrapper::AddBreadCrumb("GameController:AttemptShowInterstitial: Before MoxaWrapper.Interstitials.Show");
    MoxaWrapper::AddBreadCrumb(locationCrumb);
    Ref<GameController> life(this);
    MoxaWrapper::Interstitials().Show(
        location, 0.0f,
        [life] {
            if (GameController* gc = life.Get()) gc->OnInterstitalWatched();
        },
        0.0f);
    MoxaWrapper::AddBreadCrumb("GameController:AttemptShowInterstitial: After MoxaWrapper.Interstitials.Show");
    MoxaWrapper::AddBreadCrumb("GameController:AttemptShowInterstitial: Exit");
}

// Starts the level after the advert, or right away when there was none. It first settles what
// belongs to the last ending (rating request, beat dialog), then clears gameEndType, reports the
// mission start and gives the game its level.
void GameController::OnInterstitalWatched() {
    MoxaWrapper::AddBreadCrumb("GameController:OnInterstitalWatched: Enter");
    ControllerModel* app = Controller::Model();
    auto current = model ? model->CurrentLevel() : nullptr;
    // One less than the level about to start: with level 8 coming up it is 7, and without a level
    // it is 0.
    int number = current ? current->level - 1 : 0;
    if (gameEndType == GameEnd::WIN || gameEndType == GameEnd::LOSE) {
        MoxaWrapper::AddBreadCrumb("GameController:OnInterstitalWatched: Before RateUs.Show");
        MoxaWrapper::RateUs().Show(number);
        MoxaWrapper::AddBreadCrumb("GameController:OnInterstitalWatched: After RateUs.Show");
        if (gameEndType == GameEnd::WIN) {
            // A percentBeat function, when set, goes before the display's own figure. Without
            // either the value is -1, and only a value above 0 leads to a dialog.
            int p = percentBeat ? percentBeat(number) : (ui ? ui->PercentBeat(number) : -1);
            if (p > 0 && !(ui && ui->ShowBeat(current, p))) OpenDialog("DialogBeat");
        }
    }
    // Cleared after its last use, so a later level change without a verdict brings neither an
    // advert nor a rating request.
    gameEndType = GameEnd::NONE;
    MoxaWrapper::AddBreadCrumb("GameController: SoundFixerIOS.SetAdPlaying = FALSE");
    SoundFixerIOS::SetAdPlaying(false);
    MoxaWrapper::AddBreadCrumb("GameController:OnInterstitalWatched: Before Analytics.OnMissionStarted");
    if (current) MoxaWrapper::Analytics().OnMissionStarted.Raise(current->level, current->Def->IsMystery());
    MoxaWrapper::AddBreadCrumb("GameController:OnInterstitalWatched: After Analytics.OnMissionStarted");
    // The game takes the level before the templates are released, because the release looks at the
    // knife the game then holds in order to keep it.
    if (game) game->SetLevel(current, animateLevelChange);
    ReleaseUnusedTemplates();
    if (app && app->Settings().HasMysteryObjects() && current && current->HasUnlockedNow) {
        Log::Info("ADD UNLOCK MYSTERY POPUP");
        // Cleared before the popup is shown, so the same unlock is announced only once.
        current->HasUnlockedNow = false;
        if (!(ui && ui->ShowMysteryUnlocked(current))) OpenDialog("DialogMysteryUnlocked");
    }
    MoxaWrapper::AddBreadCrumb("GameController:OnInterstitalWatched: Exit");
}

// Frees pooled templates that the new level does not need. The names to keep are its object, board
// and knife, together with the knife in the game's hand and the one the player chose; the rest may
// go if idle. The work ends one frame later in FinishRelease.
void GameController::ReleaseUnusedTemplates() {
    Quillfen::Utils::PoolerPart* pools = levelPools.Get();
    if (!pools) return;
    std::set<std::string> keep;
    if (auto level = model ? model->CurrentLevel() : nullptr; level && level->Def) {
        keep.insert(level->Def->Object);
        if (level->Def->Board) keep.insert(level->Def->Board->Model);
        keep.insert(level->Def->Blade.Model);
    }
    // The knife in hand, and the one the player chose, whichever the level plays with.
    if (game && game->BladeData() && game->BladeData()->Def) keep.insert(game->BladeData()->Def->Model);
    if (ControllerModel* app = Controller::Model(); app && app->CurrentBlade() && app->CurrentBlade()->Def)
        keep.insert(app->CurrentBlade()->Def->Model);
    // What the engine frees from here to the hand-back shrinks the heap, in every thread's
    // arena. Even a level played again hands back what its last attempt's cuts left free, or
    // each attempt would leave more of it resident.
    ScratchMemory::BeginHandBack();
    pools->ReleaseIdle(keep);
    _coUnloadUnused.Stop();
    _coUnloadUnused = StartRoutine(coUnloadUnused());
    // If the routine did not start, or has finished already, the release is completed here, so the
    // hand-back begun above does not stay open into play.
    if (!_coUnloadUnused.IsRunning()) FinishRelease();
}

Routine GameController::coUnloadUnused() {
    co_await NextFrame{};
    FinishRelease();
    _coUnloadUnused = {};
}

// Ends what BeginHandBack opened. The assets are unloaded first, so the memory they free still
// falls within the hand-back.
void GameController::FinishRelease() {
    Quillfen::Utils::Pooler::UnloadUnusedAssets();
    ScratchMemory::HandBack();
}

// Offers the back key to one taker after another: the SDK, the no-internet notice, an open failure
// choice and the display. The first that uses it ends the chain, and the app quits only when none
// of them does.
void GameController::OnBackPress() {
    if (MoxaP::Sdk::OnBackPressed()) return;
    if (NoInternetHUD::OnBackPressed()) return;
    if (WaitsForLevelFailedChoice()) {
        // The failure dialog is on top: closing it must not leave the stopped level on screen,
        // so the back key retries.
        LevelFailedCallback(false);
        return;
    }
    if (ui && ui->OnBackPress()) return;
    Log::Info("#GameController# Back pressed: quitting");
    // A QuitApplication function, when set, replaces the platform's own quit request.
    if (QuitApplication) {
        QuitApplication();
        return;
    }
    App::RequestQuit();
}

void GameController::OnPauseChanged(bool) {
    UpdateTutorial();
}
void GameController::OnDialogsUpdate() {
    UpdateTutorial();
}

// Shows the tutorial hint while the game is paused with nothing on top of it, and hides it
// otherwise. Pause and dialog events both lead here, and the wanted state is worked out afresh
// each time. tutorialToShow remembers the last decision, so a repeated event with the same result
// does not restart the fade.
void GameController::UpdateTutorial() {
    ControllerModel* app = Controller::Model();
    bool want = app && app->Settings().HasTutorial() && model && model->IsPaused() && !WaitsForLevelFailedChoice() &&
                !(ui && ui->HasDialogs());
    // Without a hint group there is nothing to fade, but the decision is still recorded.
    if (!Tutorial) {
        tutorialToShow = want;
        return;
    }
    Ref<CanvasGroup> t(Tutorial);
    auto getter = [t] { return t.Get() ? t->alpha : 0.0f; };
    auto setter = [t](float a) {
        if (t.Get()) t->alpha = a;
    };
    if (want && !tutorialToShow) {
        tutorialToShow = true;
        Tutorial->GetSceneObject().SetActive(true);
        // A fade-out still running would pull the alpha the other way, so it is killed first. The
        // new tween starts from the present alpha, not from zero, and waits a second before it
        // moves.
        Tweens::Kill(static_cast<const Object*>(Tutorial));
        Tweens::To<float>(getter, setter, 1.0f, 0.5f).SetDelay(1.0f).SetTarget(Tutorial);
    } else if (!want && tutorialToShow) {
        tutorialToShow = false;
        Tweens::Kill(static_cast<const Object*>(Tutorial));
        Tweens::To<float>(getter, setter, 0.0f, 0.5f).SetTarget(Tutorial).OnComplete([t] {
            // Deactivated only after the fade, so the hint stays visible until its alpha reaches
            // zero.
            if (t.Get()) t->GetSceneObject().SetActive(false);
        });
    }
}

const char* ToString(GameController::GameEnd value) {
    using E = GameController::GameEnd;
    switch (value) {
    case E::NONE:
        return "NONE";
    case E::WIN:
        return "WIN";
    case E::LOSE:
        return "LOSE";
    case E::RESTART:
        return "RESTART";
    case E::ERROR:
        return "ERROR";
    case E::MODE_CHANGE:
        return "MODE_CHANGE";
    }
    // Reached only by a value outside the enumerators above.
    return "UNKNOWN";
}
