/*
 * Takes one level from its data to a playable tray and back again. SetLevel clears the old level,
 * picks the knife and starts coSetLevel, which spawns the pieces, waits a frame, measures the
 * object and brings tray and knife in. GameReady then holds the level paused until OnFingerDown
 * sets running, the flag without which TryEndGame does nothing. StopGame ends play but leaves the
 * pieces standing; Clear gives them back to the pools. Movement and cutting are left to the game's
 * Drive and Cut objects, which share the measurements taken here.
 */
#include "gameplay/GameStage.h"

#include "content/BladeData.h"
#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "gameplay/Blade.h"
#include "gameplay/Board.h"
#include "gameplay/Controller.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameGoal.h"
#include "gameplay/GameHapticManager.h"
#include "gameplay/GameModel.h"
#include "gameplay/GameShaderManager.h"
#include "gameplay/SlicerLog.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Layers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "services/MoxaWrapper.h"
#include "slicer/SlicerJobs.h"
#include "slicer_scene/SliceableObject.h"
#include "slicer_scene/SlicerUtils.h"
#include "util/PoolableRef.h"
#include "util/Pooler.h"

#include <algorithm>
#include <sstream>

using MoxaW::Services::MoxaWrapper;
using Quillfen::Utils::Pooler;

namespace {

// Stream formatting drops trailing zeros: 1.5 prints as 1.5, where std::to_string would give
// 1.500000.
std::string Str(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// An empty box has no meaningful max - min, so its size is given as zero.
glm::vec3 SizeOf(const Bounds& b) {
    return b.IsEmpty() ? glm::vec3(0.0f) : b.max - b.min;
}

// Gives a pooled instance back, unless its object is already on its way out (scene teardown).
template <typename T>
void GiveBack(Ref<T>& ref) {
    if (T* item = ref.Get(); item && Quillfen::Utils::PoolableRef(item)) item->Destroy();
    ref.Reset();
}

// Does nothing when there is no controller instance.
void EndGame(GameController::GameEnd end, LoseCause cause = LoseCause::NONE) {
    if (GameController* gc = GameController::Instance()) gc->EndGame(end, cause);
}

}  // namespace

void GameStage::OnBladeChange() {
    if (!levelData) return;
    ControllerModel* app = Controller::Model();
    const LevelDef& def = *levelData->Def;
    std::shared_ptr<::BladeData> chosen;
    // The shop's knife needs all of these: a level that does not insist on its own, the shop
    // option on, and a knife chosen. Otherwise the level's own knife is used.
    if (!def.BladeOverride && app && app->Settings().HasKnifeShop() && app->CurrentBlade()) {
        chosen = app->CurrentBlade();
    } else {
        // The level's own knife, held through the level definition it belongs to.
        std::shared_ptr<const BladeDef> own(levelData->Def, &levelData->Def->Blade);
        // The pointer aims at the Blade member but shares ownership of the whole LevelDef, so this
        // data stays valid even after levelData is dropped.
        chosen = std::make_shared<::BladeData>(own, ::BladeData::BladeState::UNLOCKED);
    }
    // The old knife goes back before the new one is asked for, so the two never hang on the holder
    // together.
    GiveBack(blade);
    // Set before the spawn, so RestHeight goes by the new knife's range even if the pool returns
    // nothing.
    bladeData = chosen;
    Blade* spawned = Pooler::Spawn<Blade>(chosen->Def->Model, game.bladeHolder);
    if (!spawned) return;
    blade = spawned;
    spawned->Init(chosen, game.audioSourceCutting, game.audioSourceFx);
}

void GameStage::SetLevel(std::shared_ptr<::LevelData> data, bool animate) {
    MoxaWrapper::AddBreadCrumb("Game::SetLevel:: Enter");
    // The level came in by value, so it outlives the clearing even if it is the very one being
    // cleared. It is stored afterwards because Clear empties levelData.
    game.ClearLevel();
    levelData = std::move(data);
    if (levelData) {
        OnBladeChange();
        SlicerLog("SetLevel: " + std::to_string(levelData->level) + "," + levelData->Def->ToString());
    }
    if (game.holder) game.holder->SetLocalPosition({game.Drive().TrayPosition(), 0.0f, 0.0f});
    if (game.shaderManager) game.shaderManager->SetLevel();
    ControllerModel* app = Controller::Model();
    bool zen = app && app->Settings().ZenMode();
    if (levelData && !zen && !levelData->Def->Intro.empty()) {
        if (IGameDisplay* ui = GameController::UI()) ui->ShowLevelIntro(levelData);
    }
    // Started without a level too: coSetLevel is what reports that case as an ERROR end.
    setLevelRoutine = game.StartRoutine(coSetLevel(animate));
    MoxaWrapper::AddBreadCrumb("Game::SetLevel:: Exit");
}

Routine GameStage::coSetLevel(bool animate) {
    MoxaWrapper::AddBreadCrumb("Game::coSetLevel:: Enter");
    if (!levelData) {
        EndGame(GameController::GameEnd::ERROR);
        MoxaWrapper::AddBreadCrumb("Game::coSetLevel:: LevelData == null");
        co_return;
    }
    if (!SpawnPieces()) co_return;

    // The new body's renderer bounds are read a frame after it was made. Clear stops this routine
    // before it drops levelData, so the steps below can use the level unchecked.
    co_await NextFrame{};

    if (!MeasureObject()) co_return;
    game.Cut().ResetBend();
    // Comes after MeasureObject, because RestHeight is built on objectTop.
    game.Drive().MoveInForLevel(levelData->Def->BoardStart, RestHeight(), animate);
    MoxaWrapper::AddBreadCrumb("Game::coSetLevel:: End");
}

bool GameStage::SpawnPieces() {
    const LevelDef& def = *levelData->Def;
    Transform* holder = game.holder;
    ::SliceableObject* object = Pooler::Spawn<::SliceableObject>(def.Object, holder);
    if (object) {
        object->Init();
        // Kept even if the mesh turns out to be missing, so that Clear can still give the instance
        // back.
        sliceableObject = object;
        sliceableRenderer = object->GetSceneObject().GetComponent<MeshRenderer>();
    }
    if (!object || !object->mesh) {
        SlicerLog("No mesh defined!");
        EndGame(GameController::GameEnd::ERROR);
        MoxaWrapper::AddBreadCrumb("Game::coSetLevel:: No mesh defined!");
        return false;
    }

    // A board that fails to spawn does not stop the level, unlike a missing object or mesh.
    if (def.Board) {
        if (Board* spawned = Pooler::Spawn<Board>(def.Board->Model, &game.GetTransform())) {
            spawned->Init(*def.Board);
            board = spawned;
        }
    }

    // The body that gets cut is a separate scene object built from the pooled object's mesh and
    // materials; the cut session takes it over in BeginLevel.
    SceneObject* body = SlicerUtils::CreateGameObject("main", holder ? &holder->GetSceneObject() : nullptr,
                                                      object->mesh, object->materials, nullptr, object->castShadows);
    if (body) {
        body->SetLayer(Layers::OBJECTS);
        game.Cut().BeginLevel(body);
        SlicerLog("Object created: " + body->Name());
    }
    return true;
}

bool GameStage::MeasureObject() {
    Transform* holder = game.holder;
    SceneObject* mainPart = game.Cut().MainPart();
    MeshRenderer* bodyRenderer = mainPart ? mainPart->GetComponent<MeshRenderer>() : nullptr;
    objectBounds = bodyRenderer ? bodyRenderer->GetBounds() : Bounds{};
    // Taking off the holder's x makes the value independent of where the tray stands: a minimum of
    // -4 with the holder at 1.5 gives -5.5.
    objectBackLocal = objectBounds.IsEmpty() ? 0.0f : objectBounds.min.x - (holder ? holder->Position().x : 0.0f);
    // HintInit hands the object's size to its materials, so the bounds must be set by now.
    if (game.shaderManager) game.shaderManager->HintInit();
    ::SliceableObject* object = sliceableObject.Get();
    if (!object) return false;
    object->BuildSideMap(objectBounds, 512);
    // The first cut finds its scratch memory mapped: warmed a frame on, once the last level's
    // memory has gone back (GameController::FinishRelease).
    game.StartRoutine([](std::shared_ptr<Mesh> mesh) -> Routine {
        // The mesh is a parameter, not a capture: parameters are copied into the coroutine's
        // frame, while captures would die with the temporary lambda before the routine resumes.
        co_await NextFrame{};
        SlicerJobs::Warm(*mesh, SpareSliceArrays::CHANNELS, 20);
    }(object->mesh));

    glm::vec3 size = SizeOf(objectBounds);
    UVMap uvMap;
    uvMap.useGlobal = object->UseGlobalUV;
    // Cuts advance along x, so the cut face lies in the z-y plane: z gives the first texture
    // coordinate and y the second.
    uvMap.minGlobal = {objectBounds.min.z, objectBounds.min.y};
    uvMap.maxGlobal = {objectBounds.max.z, objectBounds.max.y};
    uvMap.minLocal = {0.0f, 0.0f};
    uvMap.maxLocal = {0.0f, 0.0f};
    // Room for the first slice, which has no slice before it to go by: about the object's
    // vertices again for the cut face and the bend's rows, and a few thousand along the cut.
    game.Cut().PrepareFirstCut(uvMap, object->mesh->VertexCount() * 2 + 8192);

    // Turns maxY from world height into the holder's space; without a holder it is taken as it is.
    objectTop = holder ? holder->InverseTransformPoint({0.0f, object->maxY, 0.0f}).y : object->maxY;
    SlicerLog("objectTop: " + Str(objectTop));
    SlicerLog("objectBounds: " + Str(size.x) + "x" + Str(size.y));
    SlicerLog("maxY: " + Str(object->maxY));

    GameModel* model = GameController::Model();
    // Written before the display gets the level, so it finds this object's sizes in the model.
    // GameShaderManager::HintUpdate divides the thickness into equal shares.
    if (model) {
        model->ObjectSize.volume = SlicerUtils::GetVolume(*object->mesh);
        model->ObjectSize.thickness = size.x;
    }
    if (IGameDisplay* ui = GameController::UI()) ui->SetLevel(levelData);
    if (model) {
        SlicerLog("Object size: thickness=" + Str(model->ObjectSize.thickness) +
                  ", volume=" + Str(model->ObjectSize.volume));
    }
    return true;
}

// The level waits paused, with the hint already showing, until the first touch.
void GameStage::GameReady() {
    SlicerLog("GameReady");
    readyToStart = true;
    if (GameModel* model = GameController::Model()) model->SetPaused(true);
    if (game.shaderManager) game.shaderManager->HintUpdate(true);
}

void GameStage::OnFingerDown() {
    GameModel* model = GameController::Model();
    if (readyToStart) {
        // Pause listeners are called here while running is still false and readyToStart still
        // true.
        if (model) model->SetPaused(false);
        if (game.shaderManager) game.shaderManager->HintUpdate(true);
        readyToStart = false;
        running = true;
        if (Blade* b = blade.Get()) b->StartGame();
    } else if (running && model && model->IsPaused()) {
        model->SetPaused(false);
    }
}

// A top of 1.2 and a Range.z of 2.5 give 3.7; with no knife data 3 is added instead, giving 4.2.
float GameStage::RestHeight() const {
    return objectTop + (bladeData && bladeData->Def ? bladeData->Def->Range.z : 3.0f);
}

void GameStage::StopGame(float delay, bool animate) {
    SlicerLog("Stop Game: delat=" + Str(delay) + ", animate=" + (animate ? std::string("True") : std::string("False")));
    if (game.shaderManager) game.shaderManager->StopGame();
    // Retracts already under way are stopped first, so that they do not compete with the one
    // started at the end.
    game.Drive().StopRetracts();
    if (game.hapticManager) game.hapticManager->Stop();
    if (Blade* b = blade.Get()) b->StopGame();
    running = false;
    game.Drive().RetractForStop(delay, animate, SizeOf(objectBounds).x);
}

// The order matters. Routines stop first, so no set-up step resumes on a half-cleared level; the
// pieces go back next, and the level data is dropped only after everything that reads it.
void GameStage::Clear() {
    setLevelRoutine.Stop();
    game.StopAllRoutines();
    // Must run while the level and the object are still there: HintSet returns early without a
    // level and takes the materials from the object.
    if (game.shaderManager) game.shaderManager->HintHide(false);
    game.Drive().StopRetracts();
    game.Cut().Clear();
    found.Clear();
    sliceableRenderer.Reset();
    Tweens::Kill(&game.GetSceneObject());
    if (game.hapticManager) game.hapticManager->Stop();
    if (game.shaderManager) game.shaderManager->ClearLevel();
    running = false;
    GiveBack(board);
    GiveBack(blade);
    // Makes sure the object returns to its pool active, whatever state play left it in.
    if (::SliceableObject* object = sliceableObject.Get()) object->GetSceneObject().SetActive(true);
    GiveBack(sliceableObject);
    game.Cut().DestroyBody();

    levelData.reset();
    bladeData.reset();
    objectBackLocal = 0.0f;
    readyToStart = false;
    game.Drive().Reset();

    // Holders and knife go to their rest places at once (the placement needs a level, so it is
    // done here by hand).
    game.Drive().PlaceHolders();
}

// The share of the object that has passed the knife: length 10, tray at 4 and knife at 1 give 0.3.
// A length of zero or less gives 0 instead of a division. Only the model is written, hence const.
void GameStage::UpdateProgress() const {
    GameModel* model = GameController::Model();
    if (!model) return;
    float length = objectBounds.max.x - objectBounds.min.x;
    float knifeX = game.Drive().BladePosition().x;
    model->ObjectProgress =
        length > 0.0f ? std::clamp((game.Drive().TrayPosition() - knifeX) / length, 0.0f, 1.0f) : 0.0f;
}

// Gathers a snapshot for the LevelEnd rules, which thus need no access to the stage. Without a
// level the two thickness values keep their defaults.
LevelEnd::Room GameStage::EndRoom() const {
    LevelEnd::Room room;
    const GameCutSession& cut = game.Cut();
    // True only with no cut in progress, a level set and a measured object.
    room.betweenCuts = cut.State() == GameCutSession::KnifeState::NONE && levelData && !objectBounds.IsEmpty();
    room.knifeX = game.Drive().BladePosition().x;
    room.tray = game.Drive().TrayPosition();
    room.lastCut = cut.LastCutPosition();
    room.objectBack = objectBackLocal;
    room.objectLength = SizeOf(objectBounds).x;
    room.surfaceTop = cut.Probe().begin;
    if (levelData) {
        room.thickness = levelData->Def->Thickness;
        room.thicknessEnd = levelData->Def->ThicknessEnd;
    }
    return room;
}

bool GameStage::IsThickEnough() const {
    return levelData && LevelEnd::IsThickEnough(EndRoom());
}

bool GameStage::TryEndGame() {
    // Cleared before the early returns, so EndVerdict never shows the result of an earlier call.
    endVerdict = GameGoal::Verdict::NONE;
    if (!running || !levelData) return false;
    GameModel* model = GameController::Model();
    if (!model) return false;
    bool objectDone = LevelEnd::ObjectDone(EndRoom());
    GameGoal::Outcome v = GameGoal::Evaluate(levelData->Game(), *model, objectDone);
    if (v.verdict == GameGoal::Verdict::NONE) return false;
    // Stored before EndGame, so code that runs during the ending can already read the verdict.
    endVerdict = v.verdict;
    bool lose = v.verdict == GameGoal::Verdict::LOSE;
    if (lose) SlicerLog(std::string("Level lost: ") + ToString(v.cause));
    if (game.hapticManager) game.hapticManager->PlayEvent(lose ? HapticType::FAILURE : HapticType::SUCCESS, false);
    // Any verdict other than NONE and LOSE counts as a win. The running flag is not cleared here;
    // that is left to StopGame.
    EndGame(lose ? GameController::GameEnd::LOSE : GameController::GameEnd::WIN, v.cause);
    return true;
}
