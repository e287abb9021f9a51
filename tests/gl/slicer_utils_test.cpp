/*
 * Checks the mesh helpers of the slicer: measuring volume, making an object with body and cut-face
 * materials, and showing one submesh as an object of its own. The meshes are built from
 * axis-aligned boxes, so the expected volumes, centres and bounds follow directly from the corner
 * coordinates. Each box given to Boxes becomes one submesh, which is what the submesh test counts
 * on when it asks for an index.
 */
#include "GlFixture.h"

#include "platform/core/Transform.h"
#include "slicer_scene/SlicerUtils.h"

namespace {

class SlicerUtilsTest : public GlFixture {};

TEST_F(SlicerUtilsTest, VolumeOfBoxes) {
    EXPECT_NEAR(SlicerUtils::GetVolume(*BoxMesh({0, 0, 0}, {1, 1, 1})), 1.0f, 1e-5f);
    EXPECT_NEAR(SlicerUtils::GetVolume(*BoxMesh({-3, 2, 5}, {-2, 3, 6})), 1.0f, 1e-4f);  // anywhere
    // The volumes of both submeshes are summed: 1 x 1 x 1 plus 2 x 1 x 1 gives 3.
    EXPECT_NEAR(SlicerUtils::GetVolume(*Boxes({{{0, 0, 0}, {1, 1, 1}}, {{2, 0, 0}, {4, 1, 1}}})), 3.0f, 1e-5f);
    EXPECT_EQ(SlicerUtils::GetVolume(Mesh{}), 0.0f);
}

TEST_F(SlicerUtilsTest, CreateGameObjectOrdersBodyThenCutFaceMaterials) {
    SceneObject* parent = SceneObject::Create("tray");
    parent->GetTransform().SetPosition({3, 0, 0});
    auto mesh = Boxes({{{0, 0, 0}, {1, 1, 1}}, {{2, 0, 0}, {3, 1, 1}}});
    auto a = Plain({1, 0, 0, 1}), b = Plain({0, 1, 0, 1}), ca = Plain({0, 0, 1, 1}), cb = Plain({1, 1, 0, 1});
    EXPECT_EQ(SlicerUtils::CreateGameObject("none", parent, nullptr, {a, b}, nullptr, true), nullptr);

    SceneObject* plain = SlicerUtils::CreateGameObject("body", parent, mesh, {a, b}, nullptr, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Name(), "body");
    EXPECT_EQ(plain->Parent(), parent);
    // The parent stands at x = 3, so a local zero means the new object sits on its parent and not
    // at the world origin.
    EXPECT_EQ(plain->GetTransform().LocalPosition(), glm::vec3(0.0f));
    auto* r = plain->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->GetMaterials(), (std::vector<std::shared_ptr<Material>>{a, b}));
    EXPECT_FALSE(r->shadowCasting);
    EXPECT_EQ(r->GetMesh(), mesh);

    std::vector<std::shared_ptr<Material>> cross = {ca, cb};
    SceneObject* withCaps = SlicerUtils::CreateGameObject("slice", parent, mesh, {a, b}, &cross, true);
    auto* r2 = withCaps->GetComponent<MeshRenderer>();
    EXPECT_EQ(r2->GetMaterials(), (std::vector<std::shared_ptr<Material>>{a, b, ca, cb}));
    EXPECT_TRUE(r2->shadowCasting);
}

TEST_F(SlicerUtilsTest, GetSubmeshShowsOnePieceWhereItLiesAroundItsCentre) {
    auto mesh = Boxes({{{0, 0, 0}, {1, 1, 1}}, {{2, 0, 0}, {4, 2, 1}}});
    auto m = Plain({1, 1, 1, 1});
    // Two submeshes make 0 and 1 the valid indices; 2 is the first one past the end.
    for (int idx : {-1, 2, 3}) EXPECT_EQ(SlicerUtils::GetSubmesh("piece", nullptr, mesh, m, idx), nullptr) << idx;

    SceneObject* holder = SlicerUtils::GetSubmesh("piece", nullptr, mesh, m, 1);
    ASSERT_NE(holder, nullptr);
    // The centre of the second box is ((2 + 4) / 2, (0 + 2) / 2, (0 + 1) / 2). The model child is
    // shifted back by the same amount, so the two offsets cancel.
    EXPECT_EQ(holder->GetTransform().LocalPosition(), glm::vec3(3, 1, 0.5f));
    Transform* model = holder->GetTransform().Find("model");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->LocalPosition(), glm::vec3(-3, -1, -0.5f));
    auto* r = model->GetSceneObject().GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    auto piece = r->GetMesh();
    EXPECT_EQ(piece->SubMeshCount(), 1);
    EXPECT_EQ(piece->GetIndices(0), mesh->GetIndices(1));
    EXPECT_EQ(piece->VertexCount(), mesh->VertexCount());
    // All vertices are kept, so the bounds have to come from the indexed ones; over the whole
    // array the minimum x would be 0.
    EXPECT_EQ(piece->GetBounds().min, glm::vec3(2, 0, 0));
    EXPECT_EQ(piece->GetBounds().max, glm::vec3(4, 2, 1));
    EXPECT_EQ(r->GetMaterials(), (std::vector<std::shared_ptr<Material>>{m}));
    // The piece shows where it lay: its world bounds are the submesh's.
    Bounds wb = r->GetBounds();
    EXPECT_NEAR(glm::distance(wb.min, glm::vec3(2, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(wb.max, glm::vec3(4, 2, 1)), 0.0f, 1e-5f);
}

}  // namespace
