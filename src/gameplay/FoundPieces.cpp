/*
 * Takes the pieces a find level asks for out of the cut meshes and sends them to the display.
 * RemoveOpened works on the body and the current slice after a cut, and FlyToDisplay counts each
 * piece when it lands. submeshesCut remembers the opened pieces until Clear, so none is taken or
 * counted twice.
 */
#include "gameplay/FoundPieces.h"

#include "content/LevelData.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameModel.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "slicer_scene/SliceableObject.h"
#include "slicer_scene/SlicerUtils.h"
#include "util/Particle.h"

void FoundPieces::RemoveOpened() {
    GameStage& stage = game.Stage();
    SceneObject* body = game.Cut().MainPart();
    SliceGroup::Slice* current = game.Cut().Slices().Current();
    ::SliceableObject* object = stage.SliceableObject();
    if (!body || !current || !object || !stage.LevelData()) return;
    const GameDef& goal = stage.LevelData()->Game();
    if (goal.mode != GameDef::GameMode::SUBMESH_FIND || goal.targets.empty()) return;
    MeshRenderer* bodyRenderer = body->GetComponent<MeshRenderer>();
    SceneObject* sliceObject = current->object.Get();
    MeshRenderer* sliceRenderer = sliceObject ? sliceObject->GetComponent<MeshRenderer>() : nullptr;
    std::shared_ptr<Mesh> bodyMesh = bodyRenderer ? bodyRenderer->GetMesh() : nullptr;
    std::shared_ptr<Mesh> sliceMesh = sliceRenderer ? sliceRenderer->GetMesh() : nullptr;
    if (!bodyMesh) return;
    // The object's material count is the stride between blocks of submeshes: with 3 materials,
    // piece 1 has its surface in submesh 1 and its cut face in submesh 4 of the body, and the
    // slice may hold a submesh 7 for it as well.
    const int n = static_cast<int>(object->materials.size());

    for (int t : goal.targets) {
        if (submeshesCut.count(t)) continue;
        // Opened by this cut: the body now shows the piece's cut face.
        if (t < 0 || t + n >= bodyMesh->SubMeshCount() || bodyMesh->GetIndices(t + n).empty()) continue;
        submeshesCut.insert(t);
        bodyMesh->SetIndices(t, {});
        bodyMesh->SetIndices(t + n, {});
        if (sliceMesh) {
            for (int s : {t, t + n, t + 2 * n}) {
                if (s < sliceMesh->SubMeshCount()) sliceMesh->SetIndices(s, {});
            }
        }
        std::shared_ptr<Material> material = t < n ? object->materials[t] : nullptr;
        Transform* holder = game.holder;
        // The piece is built from the object's own mesh, since its indices in the body have just
        // been emptied.
        SceneObject* piece =
            SlicerUtils::GetSubmesh("fish", holder ? &holder->GetSceneObject() : nullptr, object->mesh, material, t);
        if (!piece) {
            // Nothing can fly, so the find counts now; otherwise the level could never reach its
            // goal.
            if (GameModel* model = GameController::Model()) model->AddFind(t, true);
            stage.TryEndGame();
            continue;
        }
        FlyToDisplay(*piece, t);
    }
}

void FoundPieces::FlyToDisplay(SceneObject& piece, int target) {
    flyingPieces.emplace_back(&piece);
    IGameDisplay* ui = GameController::UI();
    glm::vec3 to = ui ? ui->GetParticleTargetWorldPoint() : glm::vec3(0.0f);
    auto* particleTarget = ui ? ui->GetParticleTarget() : nullptr;
    // The flight may outlast the game, so the landing looks the owner up through a Ref and does
    // nothing once it is gone.
    Ref<Game> self(&game);
    piece.AddComponent<Quillfen::Utils::Particle>()->Init(
        0.3f, game.particleCurvePosition, game.particleCurveScale, piece.GetTransform().Position(), to,
        [self, target] {
            Game* owner = self.Get();
            if (!owner) return;
            if (GameModel* m = GameController::Model()) m->AddFind(target, true);
            owner->Stage().TryEndGame();
        },
        particleTarget);
}

void FoundPieces::Clear() {
    for (auto& piece : flyingPieces) {
        // Pieces that are already gone read as null and are skipped.
        if (SceneObject* o = piece.Get()) SceneObject::Destroy(o);
    }
    flyingPieces.clear();
    submeshesCut.clear();
}
