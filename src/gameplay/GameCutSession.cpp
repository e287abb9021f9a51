#include "gameplay/GameCutSession.h"
#include "content/BladeData.h"
#include "content/LevelData.h"
#include "gameplay/Bendable.h"
#include "gameplay/Blade.h"
#include "gameplay/Board.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameGoal.h"
#include "gameplay/GameHapticManager.h"
#include "gameplay/GameModel.h"
#include "gameplay/GameShaderManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/jobs/JobHandle.h"
#include "platform/jobs/JobSystem.h"
#include "platform/render/Layers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "slicer/SlicerJobs.h"
#include "slicer_scene/SliceableObject.h"
#include "slicer_scene/SlicerUtils.h"

#include <algorithm>
#include <cmath>

namespace {

glm::vec3 SafeNormal(const glm::vec3& v) {
    float len = glm::length(v);
    return len > 0.0f ? v / len : glm::vec3(1.0f, 0.0f, 0.0f);
}

// Moves an object by `offset` along its own axes, as a translation in self space does.
void TranslateSelf(Transform& t, const glm::vec3& offset) {
    t.SetPosition(t.Position() + t.TransformDirection(offset));
}

// A cut begun on a marked band loses the level (true then).
bool StartsInForbiddenZone(const GameDef& goal, const GameCutSession::SurfaceProbe& probe) {
    if (!goal.UsePattern || probe.type != static_cast<int>(SlicePosition::CutPositionType::GAME_END)) return false;
    if (GameController* gc = GameController::Instance()) {
        gc->EndGame(GameController::GameEnd::LOSE, LoseCause::FORBIDDEN_ZONE);
    }
    return true;
}

// The slicer's second call: the whole object cut at the knife, the side on the tray kept.
SlicerOptions BodyOptions(const Transform* holder, const Transform* bladeHolder, float trayPosition,
                          const UVMap& uvMap) {
    SlicerOptions options;
    options.planeSlice = SlicePlane(holder->InverseTransformPoint(bladeHolder->Position()),
                                    SafeNormal(holder->InverseTransformDirection(-bladeHolder->Right())));
    options.offsetPivot = {trayPosition, 0.0f, 0.0f};
    options.cuts = 0;
    options.planeFrom = SlicePlane();
    options.planeTo = SlicePlane();
    options.uvMap = uvMap;
    options.flipCapX = true;
    return options;
}

}  // namespace

GameCutSession::GameCutSession(Game& owner) : game(owner), group(owner), arrays(owner) {}

void GameCutSession::ReadSurface() {
    GameStage& stage = game.Stage();
    ::SliceableObject* object = stage.SliceableObject();
    MeshRenderer* renderer = stage.SliceableRenderer();
    const glm::vec2 knife = game.Drive().BladePosition();
    SlicePosition position;
    position.x = knife.x;
    position.top = -1.0f;
    position.bottom = -1.0f;
    position.type = SlicePosition::CutPositionType::NONE;
    if (object && renderer) object->TryGetPosition(knife.x, renderer->GetBounds(), position);
    if (Transform* holder = game.holder) {
        probe.begin = holder->InverseTransformPoint({position.x, position.top, 0.0f}).y;
        probe.end = holder->InverseTransformPoint({position.x, position.bottom, 0.0f}).y;
    } else {
        probe.begin = position.top;
        probe.end = position.bottom;
    }
    probe.type = static_cast<int>(position.type);
}

bool GameCutSession::TryEnter(float knifeY0, float begin0) {
    GameDrive& drive = game.Drive();
    const glm::vec2 knife = drive.BladePosition();
    const float face = drive.TrayPosition() - lastCutPosition;
    if (state != KnifeState::NONE || !(knife.x < face) || !(knife.y <= probe.begin)) return true;
    if (knifeY0 <= begin0) {
        drive.SetKnifeX(face);  // the face pushes the knife along
    } else if (game.Stage().IsThickEnough()) {
        Start();
        return game.Stage().IsRunning();  // a cut into a forbidden zone lost the level
    } else {
        drive.RestKnifeAt(probe.begin + 0.01f);  // rests on the object: the slice would be too thin
    }
    return true;
}

bool GameCutSession::Update(float dt, float& intensity) {
    const auto& levelData = game.Stage().LevelData();
    const LevelDef& def = *levelData->Def;
    const GameDef& goal = levelData->Game();
    GameHapticManager* haptics = game.hapticManager;
    float y = game.Drive().BladePosition().y;
    if (y <= cutPosition) {
        tearSpeed = 0.0f;
        lifted = false;
        intensity = game.Drive().BladeSpeedPercent();
        if (haptics) haptics->SetIntensity(intensity, false);
    } else {
        if (haptics) haptics->SetIntensity(0.0f, false);
        lifted = true;
        intensity = 0.0f;
    }
    tearSpeed = std::min(def.TearSpeed, tearSpeed + def.TearAccel * dt);
    cutPosition = std::min(cutPosition - std::max(0.0f, tearSpeed * dt), y);

    if (cutPosition <= marks.losePosition) {
        if (GameController* gc = GameController::Instance()) {
            gc->EndGame(GameController::GameEnd::LOSE, LoseCause::FORBIDDEN_PIECE);
        }
        return false;
    }

    std::vector<float>& cutTargets = marks.cutTargets;
    while (!cutTargets.empty() && cutPosition <= cutTargets.front() + goal.sigma) {
        if (GameModel* model = GameController::Model()) model->AddScore(1, true);
        cutTargets.erase(cutTargets.begin());
        if (haptics) haptics->PlayEvent(HapticType::SUCCESS, false);
    }

    const auto& bladeData = game.Stage().BladeData();
    float rangeZ = bladeData && bladeData->Def ? bladeData->Def->Range.z : 0.1f;
    if (cutPosition <= probe.end + 0.001f) {
        End();
        intensity = 0.0f;
    } else if (def.Multicut && y >= probe.begin + 0.5f * rangeZ && cutPosition < probe.begin) {
        Cancel();
    }
    return game.Stage().LevelData() != nullptr;
}

void GameCutSession::ResetBend() {
    cutPosition = game.Stage().RestHeight();
    group.RestBend(cutPosition);
}

void GameCutSession::BeginLevel(SceneObject* body) {
    mainPart = body;
}

void GameCutSession::PrepareFirstCut(const UVMap& map, size_t firstSliceSlots) {
    uvMap = map;
    arrays.Prepare(firstSliceSlots);
}

std::shared_ptr<Mesh> GameCutSession::SliceOffBody(float a, float t, float& volume) {
    SceneObject* body = mainPart.Get();
    MeshRenderer* renderer = body ? body->GetComponent<MeshRenderer>() : nullptr;
    std::shared_ptr<Mesh> bodyMesh = renderer ? renderer->GetMesh() : nullptr;
    Transform* bladeHolder = game.bladeHolder;
    if (!bodyMesh || !bladeHolder) return nullptr;
    const LevelDef& def = *game.Stage().LevelData()->Def;
    Transform& bodyT = body->GetTransform();

    SlicerOptions options;
    options.planeSlice = SlicePlane(bodyT.InverseTransformPoint(bladeHolder->Position()),
                                    SafeNormal(bodyT.InverseTransformDirection(bladeHolder->Right())));
    options.offsetPivot = {0.5f * a, -probe.end, 0.0f};
    options.cuts = static_cast<int>(std::lround(def.Resolution.x + t * (def.Resolution.y - def.Resolution.x)));
    glm::vec3 up = SafeNormal(bodyT.InverseTransformDirection({0.0f, 1.0f, 0.0f}));
    options.planeFrom = SlicePlane({0.0f, probe.begin, 0.0f}, up);
    options.planeTo = SlicePlane({0.0f, probe.end, 0.0f}, up);
    options.uvMap = uvMap;
    options.flipCapX = false;
    options.spareArrays = arrays.Pool();
    SliceResult slice =
        SlicerJobs::Slice(*bodyMesh, SpareSliceArrays::CHANNELS, options, &game.Stage().Found().SubmeshesCut());
    volume = slice.Volume;
    return std::shared_ptr<Mesh>(std::move(slice.Piece));
}

void GameCutSession::Start() {
    GameStage& stage = game.Stage();
    if (state != KnifeState::NONE || !stage.LevelData()) return;
    if (game.shaderManager) game.shaderManager->HintHide(false);
    const LevelDef& def = *stage.LevelData()->Def;
    const GameDef& goal = stage.LevelData()->Game();
    if (StartsInForbiddenZone(goal, probe)) return;
    const float x = game.Drive().BladePosition().x;
    const float trayPosition = game.Drive().TrayPosition();
    const Bounds& objectBounds = stage.ObjectBounds();
    float length = objectBounds.IsEmpty() ? 0.0f : objectBounds.max.x - objectBounds.min.x;
    float percent = length > 0.0f ? std::clamp((trayPosition - x) / length, 0.0f, 1.0f) : 0.0f;
    float a = trayPosition - x - lastCutPosition;
    if (a < def.Thickness.x) return;
    float span = def.Thickness.y - def.Thickness.x;
    float t = span > 0.0f ? std::clamp((a - def.Thickness.x) / span, 0.0f, 1.0f) : 1.0f;
    lastCutPosition = trayPosition - x;

    ::SliceableObject* object = stage.SliceableObject();
    if (!object || !object->mesh || !mainPart.Get()) return;

    // 2. (begun first) The new body, always cut afresh from the whole object, on a worker
    // while this thread cuts the slice: the two calls share only their inputs, which nothing
    // changes until the body's call is done. Its caps' height ranges say where this cut loses
    // or scores.
    SliceResult newBody;
    const bool cutBody = object->mesh->SubMeshCount() > 0 && game.holder && game.bladeHolder;
    SlicerOptions bodyOptions =
        cutBody ? BodyOptions(game.holder, game.bladeHolder, trayPosition, uvMap) : SlicerOptions{};
    // Declared after what the job writes, so leaving early waits for the job before those go.
    JobHandle bodyJob;
    if (cutBody) {
        const Mesh& whole = *object->mesh;
        const std::set<int>* cut = &stage.Found().SubmeshesCut();
        bodyJob = JobSystem::Schedule(
            [&, cut] { newBody = SlicerJobs::Slice(whole, SpareSliceArrays::CHANNELS, bodyOptions, cut); });
    }

    // 1. The slice, off the current body.
    float sliceVolume = 0.0f;
    std::shared_ptr<Mesh> sliceMesh = SliceOffBody(a, t, sliceVolume);
    if (!sliceMesh) return;
    arrays.MarkCutFrame();
    const bool first = group.All().empty();
    AddSlice(sliceMesh, a, t, percent, sliceVolume);

    // 2. The new body, done.
    bodyJob.Complete();
    std::shared_ptr<Mesh> bodyMesh(std::move(newBody.Piece));
    CutMarks next = ReadMarks(newBody, bodyMesh.get(), goal);
    marks.losePosition = next.losePosition;
    if (next.hasTargets) {
        marks.cutTargets = std::move(next.cutTargets);
        marks.hasTargets = true;
    }
    if (GameModel* model = GameController::Model()) model->RemainderSize.volume = newBody.Volume;

    // The next slice takes about as many vertex slots as this one; the second of a level up to
    // 1.75 times the first, as it is the first to carry a cut face the planes subdivide.
    arrays.ExpectAtLeast(first ? sliceMesh->VertexCount() * 7 / 4 : sliceMesh->VertexCount() * 9 / 8);

    startCutRoutine =
        game.StartRoutine(coDoStartCut(group.All().back().object, bodyMesh, percent, {-trayPosition, 0.0f, 0.0f}));
}

void GameCutSession::AddSlice(std::shared_ptr<Mesh> sliceMesh, float a, float t, float percent, float volume) {
    const LevelDef& def = *game.Stage().LevelData()->Def;
    ::SliceableObject* object = game.Stage().SliceableObject();
    SceneObject* body = mainPart.Get();
    game.Drive().ClearContact();
    lifted = false;
    state = KnifeState::CUTTING;
    group.StartBend(game.Drive().BladePosition().y);
    if (Blade* b = game.Stage().CurrentBlade()) b->StartCutting();

    const int n = static_cast<int>(object->materials.size());
    // The slice shows the object's body materials and the cut faces chosen for where it lies.
    MeshRenderer* bodyRenderer = body->GetComponent<MeshRenderer>();
    std::vector<std::shared_ptr<Material>> bodyMaterials =
        bodyRenderer ? bodyRenderer->GetMaterials() : object->materials;
    if (static_cast<int>(bodyMaterials.size()) > n) bodyMaterials.resize(n);
    auto sliceCross = object->GetCrossMaterials(percent, def.UseCrossOverrides, 0);
    Transform* holder = game.holder;
    SceneObject* sliceObject =
        SlicerUtils::CreateGameObject("slice", holder ? &holder->GetSceneObject() : nullptr, sliceMesh, bodyMaterials,
                                      &sliceCross, object->castShadows);
    ::Bendable* bend = nullptr;
    if (sliceObject) {
        sliceObject->SetLayer(Layers::OBJECTS);
        sliceObject->GetTransform().SetPosition(body->GetTransform().Position());
        TranslateSelf(sliceObject->GetTransform(), {-0.5f * a, probe.end, 0.0f});
        bend = sliceObject->AddComponent<::Bendable>();
    }
    group.Add(sliceObject, bend, a, volume, t, probe.begin - probe.end, cutPosition);
}

GameCutSession::CutMarks GameCutSession::ReadMarks(const SliceResult& newBody, const Mesh* bodyMesh,
                                                   const GameDef& goal) {
    // Only a piece this cut passes through has a cut face; a missed piece's record keeps its
    // zero range, which would lose (or score) at the bottom of every cut.
    auto opened = [&](int e) -> const CapRange* {
        const CapRange* cap = newBody.Cap(e);
        if (!cap || cap->Status != CapStatus::BUILT || !bodyMesh) return nullptr;
        int sub = newBody.CapSubmesh(e);
        return sub < bodyMesh->SubMeshCount() && !bodyMesh->GetIndices(sub).empty() ? cap : nullptr;
    };
    CutMarks marks;
    // Heights at which this cut loses, read from the cut faces of the listed pieces.
    for (int e : goal.targetsLose) {
        if (e == -1) {
            marks.losePosition = std::max(marks.losePosition, 0.001f);  // cutting into the tray loses
            continue;
        }
        if (const CapRange* cap = opened(e)) marks.losePosition = std::max(marks.losePosition, cap->MaxPosition);
    }
    // Heights at which this cut scores: the bottoms of the target pieces, highest first.
    if (goal.mode == GameDef::GameMode::SUBMESH_CUT && !goal.targets.empty()) {
        marks.hasTargets = true;
        for (int e : goal.targets) {
            if (const CapRange* cap = opened(e)) marks.cutTargets.push_back(cap->MinPosition);
        }
        std::sort(marks.cutTargets.begin(), marks.cutTargets.end(), std::greater<float>());
    }
    return marks;
}

Routine GameCutSession::coDoStartCut(Ref<SceneObject> go, std::shared_ptr<Mesh> mesh, float cutPositionPercent,
                                     glm::vec3 offset) {
    // The new slice stays hidden until the old body goes, so the picture never shows both.
    if (SceneObject* s = go.Get()) s->SetActive(false);
    co_await EndOfFrame{};
    if (SceneObject* s = go.Get()) s->SetActive(true);
    if (SceneObject* old = mainPart.Get()) {
        old->SetActive(false);
        arrays.Recycle(*old);
        SceneObject::Destroy(old);
    }
    mainPart.Reset();
    ::SliceableObject* object = game.Stage().SliceableObject();
    const auto& levelData = game.Stage().LevelData();
    if (!object || !levelData) co_return;
    auto bodyCross = object->GetCrossMaterials(cutPositionPercent, levelData->Def->UseCrossOverrides, 1);
    Transform* holder = game.holder;
    SceneObject* body = SlicerUtils::CreateGameObject("main", holder ? &holder->GetSceneObject() : nullptr, mesh,
                                                      object->materials, &bodyCross, object->castShadows);
    if (!body) co_return;
    body->SetLayer(Layers::OBJECTS);
    TranslateSelf(body->GetTransform(), offset);
    mainPart = body;
    arrays.Prepare();
}

void GameCutSession::End() {
    GameStage& stage = game.Stage();
    if (state != KnifeState::CUTTING || !stage.LevelData()) return;
    state = KnifeState::NONE;
    stage.Found().RemoveOpened();
    if (game.hapticManager) game.hapticManager->Stop();
    if (Blade* b = stage.CurrentBlade()) b->EndCutting();
    const LevelDef& def = *stage.LevelData()->Def;

    if (group.FinishCurrent(true, stage.RestHeight())) {
        cutPosition = group.BendPosition();
        if (stage.LevelData()->Game().mode == GameDef::GameMode::SLICE_COUNT) {
            if (GameModel* model = GameController::Model()) model->AddScore(1, true);
        }
    }

    SliceGroup::Sum sum = group.Close(def.RemoveCuts);
    // The whole group counts as one cut.
    if (GameModel* model = GameController::Model()) model->AddCut({{sum.thickness, sum.volume}}, true);
    if (def.RemoveCuts) group.ForgetDropped();
    bool ended = stage.TryEndGame();
    // Praise only a cut after which the goal is still to play for: never the one that loses the
    // level, and not the winning one either, whose banner would show under the praise.
    if (!ended) {
        if (IGameDisplay* ui = GameController::UI()) ui->AddMessage();
    }
    if (!ended && game.shaderManager) game.shaderManager->HintUpdate(true);
}

void GameCutSession::Cancel() {
    const auto& levelData = game.Stage().LevelData();
    if (state != KnifeState::CUTTING || !levelData || !levelData->Def->Multicut) return;
    state = KnifeState::NONE;
    if (game.hapticManager) game.hapticManager->Stop();
    if (group.FinishCurrent(false, game.Stage().RestHeight())) cutPosition = group.BendPosition();
    game.Stage().TryEndGame();
}

void GameCutSession::Clear() {
    startCutRoutine.Stop();
    marks = CutMarks{};
    group.Clear();
    arrays.Clear();
    probe = SurfaceProbe{};
    state = KnifeState::NONE;
    lifted = false;
}

void GameCutSession::DestroyBody() {
    if (SceneObject* body = mainPart.Get()) {
        body->SetActive(false);
        SceneObject::Destroy(body);
    }
    mainPart.Reset();
    lastCutPosition = 0.0f;
    cutPosition = 10.0f;
    group.RestBend(10.0f);
}
