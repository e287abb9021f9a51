// Every release level that forbids cutting a piece shows that piece before it is cut: the piece
// reaches the object's outside (its own colour shows), or the game marks the object over it.
// Hidden pieces to find stay hidden and unmarked.
#include "PlayHarness.h"
#include "content/Levels.h"
#include "gameplay/PieceMarker.h"
#include "platform/core/Templates.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/TextResources.h"
#include "slicer_scene/SliceableObject.h"

#include <glm/geometric.hpp>

#include <optional>

namespace {

using namespace gameplay_test;
using Mode = GameDef::GameMode;

// Whether the ray from p along d meets a triangle of any submesh but `skip`.
bool Meets(const Mesh& mesh, int skip, glm::vec3 p, glm::vec3 d) {
    const auto& v = mesh.GetVertices();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        if (s == skip) continue;
        const auto& idx = mesh.GetIndices(s);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            glm::vec3 a = v[idx[i]], e1 = v[idx[i + 1]] - a, e2 = v[idx[i + 2]] - a;
            glm::vec3 h = glm::cross(d, e2);
            float det = glm::dot(e1, h);
            if (std::fabs(det) < 1e-12f) continue;
            glm::vec3 q = p - a;
            float u = glm::dot(q, h) / det;
            if (u < 0.0f || u > 1.0f) continue;
            glm::vec3 r = glm::cross(q, e1);
            float w = glm::dot(d, r) / det;
            if (w < 0.0f || u + w > 1.0f) continue;
            if (glm::dot(e2, r) / det > 1e-4f) return true;
        }
    }
    return false;
}

// A piece shows on the outside when from some vertex of it one of the six axis directions leads
// away without meeting the rest of the object.
bool ReachesTheOutside(const Mesh& mesh, int submesh) {
    const auto& idx = mesh.GetIndices(submesh);
    const auto& v = mesh.GetVertices();
    const size_t step = std::max<size_t>(1, idx.size() / 300);
    for (size_t i = 0; i < idx.size(); i += step) {
        for (glm::vec3 d : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, -1, 0),
                            glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
            if (!Meets(mesh, submesh, v[idx[i]], d)) return true;
        }
    }
    return false;
}

class PieceVisibility : public PlayFixture {
protected:
    // The x extent the object's materials mark, when they all mark one.
    std::optional<std::pair<float, float>> Marked() {
        const SliceableObject* o = G().SliceableObject();
        if (!o || o->materials.empty()) return std::nullopt;
        for (const auto& m : o->materials) {
            if (!m || !m->IsKeywordEnabled(PieceMarker::KEYWORD)) return std::nullopt;
        }
        glm::vec4 span = o->materials.front()->GetVector(PieceMarker::PROPERTY);
        return std::make_pair(span.x, span.y);
    }
};

TEST_F(PieceVisibility, EveryForbiddenPieceOfTheReleaseTableShowsAndHiddenFindsStayHidden) {
    auto table = TextResources::Load("1.0.8");
    auto knives = TextResources::Load("BLADES");
    ASSERT_TRUE(table && knives);
    Levels levels;
    ASSERT_TRUE(levels.Parse(*table));
    int forbidden = 0, marked = 0, finds = 0;
    for (size_t n = 0; n < levels.Defs.size(); ++n) {
        const GameDef& goal = levels.Defs[n]->Game;
        if (goal.targetsLose.empty() && goal.mode != Mode::SUBMESH_FIND) continue;
        const int level = static_cast<int>(n) + 1;
        SCOPED_TRACE("level " + std::to_string(level) + " (" + levels.Defs[n]->Object + ")");
        Engine::Reset();
        PlayScene::ResetAppModel();
        PlayScene::SetTables(*table, *knives);
        PlayScene::SetStartLevel(level);
        ASSERT_TRUE(Scene::LoadSceneImmediate(PlayScene::NAME));
        GameController::CameraWorld()->SetEnabled(false);
        ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart(); }, 240));
        const Mesh& mesh = *G().SliceableObject()->mesh;
        auto mark = Marked();
        for (int t : goal.targetsLose) {
            ASSERT_TRUE(t >= 0 && t < mesh.SubMeshCount()) << "piece " << t;
            ++forbidden;
            const Bounds b = mesh.GetSubMeshBounds(t);
            const bool covered = mark && mark->first <= b.min.x && mark->second >= b.max.x;
            marked += covered;
            EXPECT_TRUE(ReachesTheOutside(mesh, t) || covered) << "forbidden piece " << t << " is hidden and unmarked";
        }
        if (goal.mode == Mode::SUBMESH_FIND) {
            for (int t : goal.targets) {
                ++finds;
                EXPECT_FALSE(ReachesTheOutside(mesh, t)) << "the piece to find, " << t << ", shows on the outside";
            }
            if (goal.targetsLose.empty()) {
                EXPECT_FALSE(mark) << "a find level marks nothing";
            }
        }
    }
    // The release table has forbidden pieces both showing (cherries) and hidden (a coin).
    EXPECT_GE(forbidden, 4);
    EXPECT_GE(marked, 1);
    EXPECT_GE(finds, 5);
}

// One pooled object serves a level that forbids its hidden piece and then one that hides it to be
// found: the mark goes with the first level.
TEST_F(PieceVisibility, TheMarkFollowsTheLevelOnTheSameObject) {
    LevelRows rows;
    rows.Add({{"OBJECT", "Cake"}, {"MODE", "SLICE_COUNT"}, {"GOAL", "2"}, {"TARGETS_LOSE", "3"}});
    rows.Add({{"OBJECT", "Cake"}, {"MODE", "SUBMESH_FIND"}, {"TARGETS", "3"}, {"GOAL", "1"}});
    Play(rows, 1);
    Frames(1);
    auto mark = Marked();
    ASSERT_TRUE(mark);
    EXPECT_NEAR(mark->first, -1.02f, 0.005f);  // the coin: 0.07 either side of x = -0.95
    EXPECT_NEAR(mark->second, -0.88f, 0.005f);
    // The body on the tray draws marked; a new picture of the cake (dialogs photograph templates)
    // does not.
    MeshRenderer* body = G().Cut().MainPart() ? G().Cut().MainPart()->GetComponent<MeshRenderer>() : nullptr;
    ASSERT_TRUE(body && !body->GetMaterials().empty());
    for (const auto& m : body->GetMaterials()) EXPECT_TRUE(m && m->IsKeywordEnabled(PieceMarker::KEYWORD));
    SceneObject* picture = Templates::Instantiate("Cake", nullptr);
    ASSERT_NE(picture, nullptr);
    for (const auto& m : picture->GetComponent<SliceableObject>()->materials)
        EXPECT_FALSE(m->IsKeywordEnabled(PieceMarker::KEYWORD));
    SceneObject::DestroyImmediate(picture);

    // After a cut the next body and the slice keep the mark.
    Press();
    ASSERT_TRUE(CutThrough());
    body = G().Cut().MainPart() ? G().Cut().MainPart()->GetComponent<MeshRenderer>() : nullptr;
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->GetMaterials().front()->IsKeywordEnabled(PieceMarker::KEYWORD));

    const SliceableObject* cake = G().SliceableObject();
    M().SetLevel(2, false, GameModel::LevelChangeData::NONE);
    ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart() && M().CurrentLevel()->level == 2; }, 240));
    Frames(1);
    EXPECT_EQ(G().SliceableObject(), cake) << "the pool serves the same cake";
    EXPECT_FALSE(Marked());
}

}  // namespace
