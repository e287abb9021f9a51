#include "gameplay/GameController.h"

#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "gameplay/Audio.h"
#include "gameplay/Controller.h"
#include "gameplay/Game.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "services/MoxaWrapper.h"
#include "util/Pooler.h"

using MoxaW::Services::MoxaWrapper;
using Change = GameModel::LevelChangeData;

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

void GameController::CheckCurrentBlade() {
    using Quillfen::Utils::Pooler;
    ControllerModel* app = Controller::Model();
    if (!app) return;
    const auto& current = app->CurrentBlade();
    if (current && current->Def && Pooler::Contains(current->Def->Model)) return;
    for (const auto& b : app->BladesOwned) {
        if (b->State == BladeData::BladeState::UNLOCKED && Pooler::Contains(b->Def->Model)) {
            app->SetCurrentBlade(b);
            return;
        }
    }
    for (const auto& b : app->BladesOwned) {
        if (Pooler::Contains(b->Def->Model)) {
            b->State = BladeData::BladeState::UNLOCKED;
            app->SetCurrentBlade(b);
            return;
        }
    }
}

void GameController::Init() {
    instance = this;
    modelRef = model;
    gameRef = game;
    uiRef = dynamic_cast<Component*>(ui);
    CheckCurrentBlade();
    if (model) model->OnLevelChanged.Add(this, &GameController::OnLevelChanged);
    if (ui) ui->Init();
    if (game) game->Init();
    ControllerModel* app = Controller::Model();
    if (model) model->SetLevel(app ? app->Level() : 1, true, Change::NONE);
}

void GameController::Destroy() {
    _coEndGame.Stop();
    if (GameModel* m = modelRef.Get()) {
        m->OnLevelChanged.RemoveAll(this);
        m->Destroy();
    }
    if (uiRef.Get() && ui) ui->Destroy();
    if (::Game* g = gameRef.Get()) g->Destroy();
    if (instance.Get() == this) instance.Reset();
}

void GameController::OnDestroy() {
    if (instance.Get() == this) Destroy();
}

void GameController::EndGame(GameEnd endReason) {
    _coEndGame.Stop();
    _coEndGame = StartRoutine(coEndGame(endReason));
}

Routine GameController::coEndGame(GameEnd endReason) {
    float delay = 1.5f;
    if (ui) ui->ClearDialogs();
    gameEndType = endReason;
    Log::Info(std::string("#GameEnd# END GAME: ") + ToString(endReason));
    ControllerModel* app = Controller::Model();
    ::Audio* audio = Controller::Audio();
    switch (endReason) {
        case GameEnd::WIN: {
            if (model) model->AddLevelSuccess();
            if (ui) ui->HideTitle(delay);
            PlayConfetti();
            if (audio) audio->PlayOneShot(audioLevelWin);
            if (game) game->StopGame(delay, true);
            auto level = model ? model->CurrentLevel() : nullptr;
            int coinsBefore = app ? app->ResCoins.Amount() : 0;
            if (app && level) app->ResCoins.AddAmount(level->Def->Reward);
            if (ui) ui->AnimateCoinsFrom(coinsBefore, delay, 0.5f);
            co_await WaitSeconds{delay + 0.8f};
            if (auto closed = std::make_shared<bool>(false);
                ui && ui->ShowVerdict(IGameDisplay::Verdict::WIN, level, level ? level->Def->Reward : 0, [closed] { *closed = true; }))
                co_await Until{[closed] { return *closed; }};
            bool mystery = level && level->Def->IsMystery();
            Log::Info(mystery ? "#GameEnd# COMPLETED MYSTERY OBJECT: " + std::to_string(level->Def->Id)
                              : std::string("#GameEnd# COMPLETED LEVEL"));
            // A mystery object returns to the stored numbered level.
            if (model) model->ChangeLevel(mystery ? 0 : 1, true, Change::NONE);
            break;
        }
        case GameEnd::LOSE:
            if (model) model->AddLevelFail();
            if (ui) ui->HideTitle(delay);
            if (audio) audio->PlayOneShot(audioLevelLose);
            if (game) game->StopGame(delay, true);
            // The failure dialog's only choice for now is "skip"; without a screen it is taken at once.
            co_await WaitSeconds{delay + 0.8f};
            if (auto closed = std::make_shared<bool>(false);
                ui && ui->ShowVerdict(IGameDisplay::Verdict::LOSE, model ? model->CurrentLevel() : nullptr, 0, [closed] { *closed = true; }))
                co_await Until{[closed] { return *closed; }};
            Log::Info("LevelFailedCallback -> SkipLevel: True");
            if (model) model->ChangeLevel(1, true, Change::LEVEL_SKIP);
            break;
        case GameEnd::RESTART:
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

void GameController::PlayConfetti() {
    if (confetti && !confetti->IsAlive()) confetti->Play();
}

void GameController::OnLevelChanged(std::shared_ptr<LevelData> data, bool animate, Change changeData) {
    MoxaWrapper::AddBreadCrumb("GameController::OnLevelChanged:: Enter");
    MoxaWrapper::AddBreadCrumb("GameController::OnLevelChanged:: Level " +
                               std::to_string(data && data->Def ? data->Def->Id : -1));
    if (changeData == Change::MODE_CHANGE) {
        if (game) game->SetLevel(model ? model->CurrentLevel() : data, animate);
        return;
    }
    animateLevelChange = animate;
    // No adverts yet: the level change goes straight on.
    gameEndType = GameEnd::NONE;
    if (game) game->SetLevel(model ? model->CurrentLevel() : data, animateLevelChange);
    MoxaWrapper::AddBreadCrumb("GameController::OnLevelChanged:: Exit");
}

const char* ToString(GameController::GameEnd value) {
    using E = GameController::GameEnd;
    switch (value) {
        case E::NONE: return "NONE";
        case E::WIN: return "WIN";
        case E::LOSE: return "LOSE";
        case E::RESTART: return "RESTART";
        case E::ERROR: return "ERROR";
        case E::MODE_CHANGE: return "MODE_CHANGE";
    }
    return "UNKNOWN";
}
