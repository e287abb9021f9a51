/*
 * Checks that Bendable gives each material slot of its object and of the child below it a private
 * copy with the bend settings, and that later angle and axis changes reach all copies.
 */
#include "gameplay/Bendable.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using BendableTest = EngineFixture;

TEST_F(BendableTest, BendableOwnsMaterialInstancesOfEveryRenderer) {
    auto shared = std::make_shared<Material>(nullptr);
    auto cap = std::make_shared<Material>(nullptr);
    SceneObject* slice = SceneObject::Create("slice");
    slice->GetTransform().SetLocalPosition({0.0f, 0.25f, 0.0f});
    slice->AddComponent<MeshRenderer>()->SetMaterials({shared, cap});
    SceneObject* child = SceneObject::Create("child", slice);
    auto* childRenderer = child->AddComponent<MeshRenderer>();
    childRenderer->SetMaterials({shared});

    auto* bend = slice->AddComponent<Bendable>();
    bend->Init(0.8f, 0.05f);
    // Two slots on the slice and one on the child: shared sits in two of them and still gets a
    // copy for each.
    ASSERT_EQ(bend->Materials().size(), 3u);
    for (const auto& m : bend->Materials()) {
        EXPECT_NE(m, shared);
        EXPECT_NE(m, cap);
        EXPECT_TRUE(m->IsKeywordEnabled("BOOLEAN_BEND_ON"));
        EXPECT_FLOAT_EQ(m->GetFloat("_BendAngle"), 0.05f);
        EXPECT_FLOAT_EQ(m->GetFloat("_BendHeight"), 0.8f);
    }
    EXPECT_EQ(childRenderer->GetMaterial(), bend->Materials()[2]);
    EXPECT_FALSE(shared->IsKeywordEnabled("BOOLEAN_BEND_ON")) << "the shared material stays untouched";

    bend->SetAngle(0.3f);
    bend->SetAxisPosition(1.0f);
    for (const auto& m : bend->Materials()) {
        EXPECT_FLOAT_EQ(m->GetFloat("_BendAngle"), 0.3f);
        // The axis height is stored relative to the object: 1.0 minus its local y of 0.25 gives
        // 0.75.
        EXPECT_EQ(m->GetVector("_BendOffset"), glm::vec4(0.0f, 0.75f, 0.0f, 0.0f));
    }
}

}  // namespace
