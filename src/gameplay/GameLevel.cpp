// Level set-up, clean-up, the end of play and the decision whether a level is won or lost.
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
#include "util/Particle.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Layers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "services/MoxaWrapper.h"
#include "slicer/SliceableObject.h"
#include "slicer/SlicerJobs.h"
#include "slicer/SlicerUtils.h"
#include "util/PoolableRef.h"
#include "util/Pooler.h"

#include <algorithm>
#include <sstream>

using MoxaW::Services::MoxaWrapper;
using Quillfen::Utils::Pooler;

namespace {

std::string Str(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Empty bounds count as size zero, so their inverted or unset corners never reach the length
// calculations.
glm::vec3 SizeOf(const Bounds& b) { return b.IsEmpty() ? glm::vec3(0.0f) : b.max - b.min; }

// Gives a pooled instance back, unless its object is already on its way out (scene teardown).
template <typename T>
void GiveBack(Ref<T>& ref) {
    if (T* item = ref.Get(); item && Quillfen::Utils::PoolableRef(item)) item->Destroy();
    ref.Reset();
}

void EndGame(GameController::GameEnd end, LoseCause cause = LoseCause::NONE) {
    if (GameController* gc = GameController::Instance()) gc->EndGame(end, cause);
}

// Float slack on "the tray stands at its furthest": the cap is written as an exact min.
constexpr float TRAY_LIMIT_SLACK = 1e-4f;

}  // namespace

// The knife's waiting height: the object's top plus the blade's clearance, or plus 3 when no blade
// definition is set. It depends on objectTop and bladeData, so both must be current before it is
// used.
float Game::RestHeight() const {
    return objectTop + (bladeData && bladeData->Def ? bladeData->Def->Range.z : 3.0f);
}

void Game::OnBladeChange() {
    if (!levelData) return;
    ControllerModel* app = Controller::Model();
    const LevelDef& def = *levelData->Def;
    std::shared_ptr<::BladeData> chosen;
    // The player's chosen knife is used only if the level doesn't force its own, the shop is
    // enabled and a knife is selected.
    if (!def.BladeOverride && app && app->Settings().HasKnifeShop() && app->CurrentBlade()) {
        chosen = app->CurrentBlade();
    } else {
        // The level's own knife, held through the level definition it belongs to.
        std::shared_ptr<const BladeDef> own(levelData->Def, &levelData->Def->Blade);
        chosen = std::make_shared<::BladeData>(own, ::BladeData::BladeState::UNLOCKED);
    }
    GiveBack(blade);
    bladeData = chosen;
    Blade* spawned = Pooler::Spawn<Blade>(chosen->Def->Model, bladeHolder);
    // If nothing could be spawned, bladeData is still set and blade stays empty, so users of blade
    // have to check it.
    if (!spawned) return;
    blade = spawned;
    spawned->Init(chosen, audioSourceCutting, audioSourceFx);
}

// data is taken by value, so it survives ClearLevel dropping levelData even when the same level is
// set again. A null level is accepted here; the routine started below then ends the game with
// ERROR.
void Game::SetLevel(std::shared_ptr<::LevelData> data, bool animate) {
    MoxaWrapper::AddBreadCrumb("Game::SetLevel:: Enter");
    ClearLevel();
    levelData = std::move(data);
    if (levelData) {
        OnBladeChange();
        Log("SetLevel: " + std::to_string(levelData->level) + "," + levelData->Def->ToString());
    }
    if (holder) holder->SetLocalPosition({trayPosition, 0.0f, 0.0f});
    if (shaderManager) shaderManager->SetLevel();
    ControllerModel* app = Controller::Model();
    bool zen = app && app->Settings().ZenMode();
    if (levelData && !zen && !levelData->Def->Intro.empty()) {
        if (IGameDisplay* ui = GameController::UI()) ui->ShowLevelIntro(levelData);
    }
    // The handle is kept so that ClearLevel can stop a set-up that is still waiting.
    setLevelRoutine = StartRoutine(coSetLevel(animate));
    MoxaWrapper::AddBreadCrumb("Game::SetLevel:: Exit");
}

// Builds the level in two steps around a one-frame wait: first it spawns the object, board and
// body, then it measures the body, fills in the model and brings the tray and knife in. def refers
// into levelData across that wait, which holds because ClearLevel stops this routine before it
// drops the level.
Routine Game::coSetLevel(bool animate) {
    MoxaWrapper::AddBreadCrumb("Game::coSetLevel:: Enter");
    if (!levelData) {
        EndGame(GameController::GameEnd::ERROR);
        MoxaWrapper::AddBreadCrumb("Game::coSetLevel:: LevelData == null");
        co_return;
    }
    const LevelDef& def = *levelData->Def;

    ::SliceableObject* object = Pooler::Spawn<::SliceableObject>(def.Object, holder);
    if (object) {
        object->Init();
        // Stored before the mesh is checked, so ClearLevel can give the object back even when
        // set-up ends in an error.
        sliceableObject = object;
        sliceableRenderer = object->GetSceneObject().GetComponent<MeshRenderer>();
    }
    if (!object || !object->mesh) {
        Log("No mesh defined!");
        EndGame(GameController::GameEnd::ERROR);
        MoxaWrapper::AddBreadCrumb("Game::coSetLevel:: No mesh defined!");
        co_return;
    }

    if (def.Board) {
        if (Board* spawned = Pooler::Spawn<Board>(def.Board->Model, &GetTransform())) {
            spawned->Init(*def.Board);
            board = spawned;
        }
    }

    SceneObject* body = SlicerUtils::CreateGameObject("main", holder ? &holder->GetSceneObject() : nullptr, object->mesh,
                                                      object->materials, nullptr, object->castShadows);
    if (body) {
        body->SetLayer(Layers::OBJECTS);
        mainPart = body;
        Log("Object created: " + body->Name());
    }

    co_await NextFrame{};

    MeshRenderer* bodyRenderer = mainPart ? mainPart->GetComponent<MeshRenderer>() : nullptr;
    objectBounds = bodyRenderer ? bodyRenderer->GetBounds() : Bounds{};
    // The x of the object's back end relative to the holder: a back at -9 with the holder at -5
    // gives -4. Adding trayPosition later tells NoCutLeft where that end is now.
    objectBackLocal = objectBounds.IsEmpty() ? 0.0f : objectBounds.min.x - (holder ? holder->Position().x : 0.0f);
    if (shaderManager) shaderManager->HintInit();
    // Fetched again through the reference, because the raw pointer from before the wait may no
    // longer be valid.
    object = sliceableObject.Get();
    if (!object) co_return;
    object->BuildSideMap(objectBounds, 512);
    // The first cut finds its scratch memory mapped: warmed a frame on, once the last level's
    // memory has gone back (GameController::FinishRelease).
    StartRoutine([](std::shared_ptr<Mesh> mesh) -> Routine {
        co_await NextFrame{};
        SlicerJobs::Warm(*mesh, SLICE_CHANNELS, 20);
    }(object->mesh));
    // Room for the first slice, which has no slice before it to go by: about the object's
    // vertices again for the cut face and the bend's rows, and a few thousand along the cut.
    nextSliceSlots = object->mesh->VertexCount() * 2 + 8192;
    prepareRoutine = StartRoutine(coPrepareArrays());

    glm::vec3 size = SizeOf(objectBounds);
    uvMap = UVMap{};
    uvMap.useGlobal = object->UseGlobalUV;
    // The pair is taken from z and y, since x is the direction in which the object is carried and
    // sliced.
    uvMap.minGlobal = {objectBounds.min.z, objectBounds.min.y};
    uvMap.maxGlobal = {objectBounds.max.z, objectBounds.max.y};
    uvMap.minLocal = {0.0f, 0.0f};
    uvMap.maxLocal = {0.0f, 0.0f};

    // maxY is handed over as a world height and turned into the holder's space, where the knife
    // heights are compared with it.
    objectTop = holder ? holder->InverseTransformPoint({0.0f, object->maxY, 0.0f}).y : object->maxY;
    Log("objectTop: " + Str(objectTop));
    Log("objectBounds: " + Str(size.x) + "x" + Str(size.y));
    Log("maxY: " + Str(object->maxY));

    GameModel* model = Model();
    if (model) {
        // These are the totals the goal measures shares against, with thickness being the extent
        // along x. They must be in place before the first end evaluation.
        model->ObjectSize.volume = SlicerUtils::GetVolume(*object->mesh);
        model->ObjectSize.thickness = size.x;
    }
    if (IGameDisplay* ui = GameController::UI()) ui->SetLevel(levelData);
    if (model) {
        Log("Object size: thickness=" + Str(model->ObjectSize.thickness) + ", volume=" + Str(model->ObjectSize.volume));
    }

    // Must follow the objectTop assignment, because it places the cut and the bend at RestHeight.
    ResetBendY();

    float bladeStart = RestHeight();
    if (animate) {
        Tweens::To<float>([this] { return trayPosition; }, [this](float v) { trayPosition = v; }, def.BoardStart, 0.5f)
            .SetEase(Ease::OUT_QUAD)
            .SetTag(&GetSceneObject())
            .SetTarget(this);
        // The knife waits 0.4 s and moves for 0.5 s, so it arrives at 0.9 s, after the tray's 0.5
        // s. That makes its completion the right moment for GameReady; without animation GameReady
        // is called at once.
        Tweens::To<float>([this] { return bladePosition.y; }, [this](float v) { bladePosition.y = v; }, bladeStart, 0.5f)
            .SetEase(Ease::OUT_QUAD)
            .SetDelay(0.4f)
            .SetTag(&GetSceneObject())
            .SetTarget(this)
            .OnComplete([this] { GameReady(); });
    } else {
        trayPosition = def.BoardStart;
        bladePosition.y = bladeStart;
        GameReady();
    }
    MoxaWrapper::AddBreadCrumb("Game::coSetLevel:: End");
}

// Marks the level as set up with the model paused. It doesn't set running, so TryEndGame still
// gives no verdict.
void Game::GameReady() {
    Log("GameReady");
    readyToStart = true;
    if (GameModel* model = Model()) model->SetPaused(true);
    if (shaderManager) shaderManager->HintUpdate(true);
}

// Both heights start above the object, so no part of it counts as cut or bent yet.
void Game::ResetBendY() { cutPosition = bendPosition = RestHeight(); }

void Game::StopGame(float delay, bool animate) {
    Log("Stop Game: delat=" + Str(delay) + ", animate=" + (animate ? std::string("True") : std::string("False")));
    if (shaderManager) shaderManager->StopGame();
    // Any earlier retract has to go first, or it would go on writing the positions that the tweens
    // below also write.
    StopRetracts();
    if (hapticManager) hapticManager->Stop();
    if (Blade* b = blade.Get()) b->StopGame();
    // With running off, TryEndGame returns early, so the tray sliding past the object's length on
    // its way out isn't judged as a used-up object.
    running = false;
    float length = SizeOf(objectBounds).x;
    if (!animate) {
        bladePosition.y = 5.0f;
        trayPosition = length;
        return;
    }
    bladeRetract = Tweens::To<float>([this] { return bladePosition.y; }, [this](float v) { bladePosition.y = v; }, 5.0f, 1.5f)
                       .SetEase(Ease::IN_EXPO)
                       .SetDelay(0.1f)
                       .SetTag(&GetSceneObject())
                       .SetTarget(this);
    // The target lies 5 beyond the object's length, so an object 4 long sends the tray to 9.
    trayRetract = Tweens::To<float>([this] { return trayPosition; }, [this](float v) { trayPosition = v; }, length + 5.0f, 0.5f)
                      .SetEase(Ease::IN_QUAD)
                      .SetDelay(delay)
                      .SetTag(&GetSceneObject())
                      .SetTarget(this);
}

// Covers only the state of play. Positions, cut marks and the level itself are reset by
// ClearLevel.
void Game::ResetFields() {
    state = KnifeState::NONE;
    sliceHeight = 0.0f;
    running = false;
    lifted = false;
    traySpeed = 0.0f;
    hitBoard = false;
    bladeSpeedPercent = 0.0f;
    bendSpeed = 0.0f;
}

// Takes the level down in order: routines and tweens first, so that none of them acts on what is
// being removed, then the scene objects, then the level data and positions. SetLevel calls this
// before it stores the new level, since everything set earlier would be wiped here.
void Game::ClearLevel() {
    setLevelRoutine.Stop();
    startCutRoutine.Stop();
    StopAllRoutines();
    if (shaderManager) shaderManager->HintHide(false);
    StopRetracts();
    losePosition = -1.0f;
    cutTargets.clear();
    for (auto it = slices.rbegin(); it != slices.rend(); ++it) {
        if (SceneObject* o = it->object.Get()) SceneObject::Destroy(o);
    }
    slices.clear();
    spareArrays.Clear();
    ++levelGeneration;
    nextSliceSlots = 0;
    for (auto& piece : flyingPieces) {
        if (SceneObject* o = piece.Get()) SceneObject::Destroy(o);
    }
    flyingPieces.clear();
    cuttingType = 0;
    sliceCurrent = -1;
    sliceableRenderer.Reset();
    submeshesCut.clear();
    // The tweens that bring the tray and knife in are not kept in handles, so StopRetracts can't
    // end them. They are ended through the scene object they are tagged with; left alive, they
    // would overwrite the positions reset below.
    Tweens::Kill(&GetSceneObject());
    if (hapticManager) hapticManager->Stop();
    if (shaderManager) shaderManager->ClearLevel();
    ResetFields();
    GiveBack(board);
    GiveBack(blade);
    if (::SliceableObject* object = sliceableObject.Get()) object->GetSceneObject().SetActive(true);
    GiveBack(sliceableObject);
    if (SceneObject* body = mainPart.Get()) {
        body->SetActive(false);
        SceneObject::Destroy(body);
    }
    mainPart.Reset();

    levelData.reset();
    bladeData.reset();
    lastCutPosition = 0.0f;
    objectBackLocal = 0.0f;
    // -1 is the probe's reading outside the object, so NoCutLeft sees no surface until a new
    // reading comes in.
    cuttingBegin = -1.0f;
    cuttingEnd = -1.0f;
    // The knife high above and the tray off to the side are also where the move-in tweens of the
    // next level start from.
    bladePosition = {0.0f, 10.0f};
    cutPosition = 10.0f;
    bendPosition = 10.0f;
    trayPosition = -5.0f;
    readyToStart = false;
    knifeMoving = false;

    // Holders and knife go to their rest places at once (the placement needs a level, so it is
    // done here by hand).
    if (bladeHolder) bladeHolder->SetLocalPosition({bladePosition.x, bladePosition.y, 0.0f});
    if (holder) holder->SetLocalPosition({trayPosition, 0.0f, 0.0f});
}

bool Game::IsThickEnough() const {
    if (!levelData) return false;
    // The face left by the last cut stands at trayPosition - lastCutPosition, and its distance
    // from the knife is the next slice's thickness. With the tray at 1.2, the knife at 0 and the
    // last cut at 1.0 the slice would be 0.2, which passes a minimum of 0.15 but not one of 0.25.
    return levelData->Def->Thickness.x <= trayPosition - bladePosition.x - lastCutPosition;
}

bool Game::NoCutLeft() const {
    // A cut in progress always gets to finish, and an unmeasured object is never reported as used
    // up.
    if (state != KnifeState::NONE || !levelData || objectBounds.IsEmpty()) return false;
    const float x = bladePosition.x;
    // The object's back end has reached or passed the knife. With a back at -4 and the knife at 0,
    // this holds from a tray position of 4.
    if (trayPosition + objectBackLocal >= x) return true;
    const LevelDef& def = *levelData->Def;
    bool trayAtLimit = def.Thickness.z > 0.0f && trayPosition >= lastCutPosition + def.Thickness.z - TRAY_LIMIT_SLACK;
    // A tray that can still advance may yet bring something under the knife, so it is too early to
    // say no. Levels without a cap always leave here.
    if (!trayAtLimit) return false;
    bool overBody = x < trayPosition - lastCutPosition;
    // Outside the object the probe reads -1; the object stands on the tray at heights above 0.
    bool surface = cuttingBegin > 0.0f;
    // The tray has gone as far as it may, so a cut remains possible only if the knife is over the
    // body, there is surface below it and the slice would be thick enough. Failing one of these is
    // final.
    return !(overBody && surface && IsThickEnough());
}

bool Game::TryEndGame() {
    // Cleared before the early returns, so a false result never leaves an old verdict behind.
    endVerdict = GameGoal::Verdict::NONE;
    if (!running || !levelData) return false;
    GameModel* model = Model();
    if (!model) return false;
    const LevelDef& def = *levelData->Def;
    float length = SizeOf(objectBounds).x;
    // The object is done when the remainder is too thin, the tray has passed its full length or no
    // cut is possible. With a length of 4, the last cut at 3.9 and a ThicknessEnd of 0.15, the 0.1
    // left over counts as done.
    bool objectDone = (length - lastCutPosition <= def.ThicknessEnd) || (trayPosition > length) || NoCutLeft();
    GameGoal::Outcome v = GameGoal::Evaluate(levelData->Game(), *model, objectDone);
    if (v.verdict == GameGoal::Verdict::NONE) return false;
    // Stored before EndGame is called, so code reached from there already sees the verdict.
    endVerdict = v.verdict;
    bool lose = v.verdict == GameGoal::Verdict::LOSE;
    if (lose) Log(std::string("Level lost: ") + ToString(v.cause));
    if (hapticManager) hapticManager->PlayEvent(lose ? HapticType::FAILURE : HapticType::SUCCESS, false);
    EndGame(lose ? GameController::GameEnd::LOSE : GameController::GameEnd::WIN, v.cause);
    return true;
}

// Takes hidden target pieces out of the body and the current slice once a cut has opened them, and
// sends each whole piece flying to the display. It works only in SUBMESH_FIND and needs the slice
// of the cut just made to be current.
void Game::RemoveCutSubmeshes() {
    SceneObject* body = mainPart.Get();
    Slice* current = CurrentSlice();
    ::SliceableObject* object = sliceableObject.Get();
    if (!body || !current || !object || !levelData) return;
    const GameDef& goal = levelData->Game();
    if (goal.mode != GameDef::GameMode::SUBMESH_FIND || goal.targets.empty()) return;
    MeshRenderer* bodyRenderer = body->GetComponent<MeshRenderer>();
    SceneObject* sliceObject = current->object.Get();
    MeshRenderer* sliceRenderer = sliceObject ? sliceObject->GetComponent<MeshRenderer>() : nullptr;
    std::shared_ptr<Mesh> bodyMesh = bodyRenderer ? bodyRenderer->GetMesh() : nullptr;
    std::shared_ptr<Mesh> sliceMesh = sliceRenderer ? sliceRenderer->GetMesh() : nullptr;
    if (!bodyMesh) return;
    // Submeshes come in blocks of n, one per material: t is the original surface and t + n its cut
    // face. With 3 materials, target 1 uses submeshes 1 and 4 in the body, and also 7 in the
    // slice.
    const int n = static_cast<int>(object->materials.size());

    for (int t : goal.targets) {
        if (submeshesCut.count(t)) continue;
        // Opened by this cut: the body now shows the piece's cut face.
        if (t < 0 || t + n >= bodyMesh->SubMeshCount() || bodyMesh->GetIndices(t + n).empty()) continue;
        // Remembered so that a later cut can't release and count the same target again.
        submeshesCut.insert(t);
        bodyMesh->SetIndices(t, {});
        bodyMesh->SetIndices(t + n, {});
        if (sliceMesh) {
            for (int s : {t, t + n, t + 2 * n}) {
                // The slice may have fewer submeshes than the three blocks, so each index is
                // checked.
                if (s < sliceMesh->SubMeshCount()) sliceMesh->SetIndices(s, {});
            }
        }
        std::shared_ptr<Material> material = t < n ? object->materials[t] : nullptr;
        // Taken from the object's own mesh, because the body's submesh t has just been emptied.
        SceneObject* piece = SlicerUtils::GetSubmesh("fish", holder ? &holder->GetSceneObject() : nullptr, object->mesh, material, t);
        GameModel* model = Model();
        // With no piece to fly, the find is counted at once so that the goal can still be reached.
        if (!piece) {
            if (model) model->AddFind(t, true);
            TryEndGame();
            continue;
        }
        // Listed so that ClearLevel can destroy a piece that is still in flight.
        flyingPieces.emplace_back(piece);
        IGameDisplay* ui = GameController::UI();
        glm::vec3 target = ui ? ui->GetParticleTargetWorldPoint() : glm::vec3(0.0f);
        auto* particleTarget = ui ? ui->GetParticleTarget() : nullptr;
        // The callback runs later, when the game object may be gone, so it holds a reference it
        // can check instead of a bare this.
        Ref<Game> self(this);
        piece->AddComponent<Quillfen::Utils::Particle>()->Init(
            0.3f, particleCurvePosition, particleCurveScale, piece->GetTransform().Position(), target,
            [self, t] {
                Game* game = self.Get();
                if (!game) return;
                // The find is counted here rather than at the cut, so the level can't be won on
                // this piece before its callback runs. The goal is evaluated right after, as no
                // further cut may come to trigger it.
                if (GameModel* m = game->Model()) m->AddFind(t, true);
                game->TryEndGame();
            },
            particleTarget);
    }
}
