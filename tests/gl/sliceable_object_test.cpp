#include "GlFixture.h"

#include "platform/render/Texture2D.h"
#include "slicer_scene/SliceableObject.h"
#include "slicer_scene/SlicerMeshTop.h"

namespace {

class SliceableObjectTest : public GlFixture {
protected:
    SliceableObject* Object() {
        SceneObject* o = SceneObject::Create("object");
        return o->AddComponent<SliceableObject>();
    }
    // One row of the profile is 1/512 of the height: allow a couple of rows of rasterisation.
    static constexpr float ROWS = 3.0f / 512.0f;
};

TEST_F(SliceableObjectTest, ABoxProfileIsFlatAtTopAndBottom) {
    MeshRenderer* r = Show("box", BoxMesh({-2.0f, 0.0f, -0.5f}, {0.0f, 1.0f, 0.5f}));
    Bounds b = r->GetBounds();
    SliceableObject* s = Object();
    s->BuildSideMap(b, 512);
    ASSERT_NE(s->Profile(), nullptr);
    EXPECT_EQ(s->Profile()->Length(), 1024u);  // round(min(4, 2 / 1) * 512)
    EXPECT_NEAR(s->maxY, 1.0f, ROWS);
    for (float x : {-2.0f, -1.9f, -1.0f, -0.3f, 0.0f}) {
        SlicePosition p;
        ASSERT_TRUE(s->TryGetPosition(x, b, p)) << x;
        EXPECT_NEAR(p.top, 1.0f, ROWS) << x;
        EXPECT_NEAR(p.bottom, 0.0f, ROWS) << x;
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.type, SlicePosition::CutPositionType::NONE);
    }
    // The stand-alone profile is the same render.
    SlicerMeshTop top(b, 512);
    glm::vec3 q;
    ASSERT_TRUE(top.TryGetPosition(-1.0f, b, q));
    EXPECT_NEAR(q.y, 1.0f, ROWS);
    EXPECT_NEAR(q.z, 0.0f, ROWS);
    EXPECT_NEAR(top.maxY, s->maxY, 1e-6f);
}

TEST_F(SliceableObjectTest, AVeryWideObjectIsProfiledOnlyInItsMiddle) {
    // 8 long, 1 high: the render covers the middle 4 units, but the columns are spread over the
    // full length. The low step at the left end (x < -3) never reaches the profile.
    MeshRenderer* r =
        Show("bar", Boxes({{{-4.0f, 0.0f, -0.5f}, {-3.0f, 0.5f, 0.5f}}, {{-3.0f, 0.0f, -0.5f}, {4.0f, 1.0f, 0.5f}}}));
    Bounds b = r->GetBounds();
    SliceableObject* s = Object();
    s->BuildSideMap(b, 512);
    EXPECT_EQ(s->Profile()->Length(), 2048u);
    SlicePosition p;
    ASSERT_TRUE(s->TryGetPosition(-3.5f, b, p));
    EXPECT_NEAR(p.top, 1.0f, ROWS);  // a low part that was not rendered: the middle's height
    // A narrower view of the same shape does show the step.
    MeshRenderer* r2 =
        Show("short", Boxes({{{-2.0f, 0.0f, -0.5f}, {-1.5f, 0.5f, 0.5f}}, {{-1.5f, 0.0f, -0.5f}, {2.0f, 1.0f, 0.5f}}}));
    r->GetSceneObject().SetActive(false);
    Bounds b2 = r2->GetBounds();
    s->BuildSideMap(b2, 512);
    ASSERT_TRUE(s->TryGetPosition(-1.8f, b2, p));
    EXPECT_NEAR(p.top, 0.5f, ROWS);
}

TEST_F(SliceableObjectTest, ProbesAtTheEdgesOutsideAndBeforeTheProfile) {
    MeshRenderer* r = Show("box", BoxMesh({-1.0f, 0.0f, -0.5f}, {1.0f, 0.5f, 0.5f}));
    Bounds b = r->GetBounds();
    SliceableObject* s = Object();
    SlicePosition p;
    EXPECT_FALSE(s->TryGetPosition(0.0f, b, p));  // no profile yet
    EXPECT_EQ(p.top, -1.0f);
    EXPECT_EQ(p.bottom, -1.0f);
    s->BuildSideMap(b, 512);
    struct Case {
        float x;
        bool ok;
    };
    for (Case c : {Case{-1.0f, true}, Case{1.0f, true}, Case{-1.001f, false}, Case{1.001f, false}, Case{5.0f, false}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(s->TryGetPosition(c.x, b, p), c.ok);
        EXPECT_EQ(p.x, c.x);
        if (c.ok) {
            EXPECT_NEAR(p.top, 0.5f, ROWS);
            EXPECT_NEAR(p.bottom, 0.0f, ROWS);
        } else {
            EXPECT_EQ(p.top, -1.0f);
            EXPECT_EQ(p.bottom, -1.0f);
            EXPECT_EQ(p.type, SlicePosition::CutPositionType::NONE);
        }
    }
    // a = 1 reads the last column, a = 0 the first.
    const auto& prof = *s->Profile();
    EXPECT_EQ(prof[prof.Length() - 1].x, prof[0].x);
}

TEST_F(SliceableObjectTest, GapsInAColumnAreNotRecordedAndAnEmptyRenderSpansTheBounds) {
    // Two slabs with a gap between y 0.3 and 0.7.
    MeshRenderer* r =
        Show("slabs", Boxes({{{-1.0f, 0.0f, -0.5f}, {1.0f, 0.3f, 0.5f}}, {{-1.0f, 0.7f, -0.5f}, {1.0f, 1.0f, 0.5f}}}));
    Bounds b = r->GetBounds();
    SliceableObject* s = Object();
    s->BuildSideMap(b, 512);
    SlicePosition p;
    ASSERT_TRUE(s->TryGetPosition(0.0f, b, p));
    EXPECT_NEAR(p.top, 1.0f, ROWS);
    EXPECT_NEAR(p.bottom, 0.0f, ROWS);

    // Off the layer "Objects", nothing is seen: every column (0, height - 1).
    r->GetSceneObject().SetLayer(Layers::SLICES);
    s->BuildSideMap(b, 512);
    for (size_t i = 0; i < s->Profile()->Length(); i += 97) {
        EXPECT_EQ((*s->Profile())[i], glm::ivec2(0, 511));
    }
    EXPECT_NEAR(s->maxY, b.min.y, 1e-5f);
}

TEST_F(SliceableObjectTest, ThePatternMarksForbiddenPositions) {
    MeshRenderer* r = Show("box", BoxMesh({-1.0f, 0.0f, -0.5f}, {1.0f, 0.5f, 0.5f}));
    Bounds b = r->GetBounds();
    SliceableObject* s = Object();
    s->Pattern = std::make_shared<Texture2D>(10, 4, false);
    // Column 7 of 10 forbidden (row 1 only counts), column 2 just under half opaque.
    s->Pattern->SetPixel(7, 1, {1, 0, 0, 1});
    s->Pattern->SetPixel(2, 1, {1, 0, 0, 0.49f});
    s->Pattern->SetPixel(4, 0, {1, 0, 0, 1});
    SlicePosition p;
    // Before the profile exists the type is still reported.
    EXPECT_FALSE(s->TryGetPosition(0.4f, b, p));  // a = 0.7 -> column 7
    EXPECT_EQ(p.type, SlicePosition::CutPositionType::GAME_END);
    s->BuildSideMap(b, 64);
    struct Case {
        float a;
        SlicePosition::CutPositionType type;
    };
    for (Case c :
         {Case{0.7f, SlicePosition::CutPositionType::GAME_END}, Case{0.66f, SlicePosition::CutPositionType::GAME_END},
          Case{0.2f, SlicePosition::CutPositionType::NONE}, Case{0.4f, SlicePosition::CutPositionType::NONE},
          Case{1.0f, SlicePosition::CutPositionType::NONE}}) {
        SCOPED_TRACE(c.a);
        EXPECT_TRUE(s->TryGetPosition(-1.0f + 2.0f * c.a, b, p));
        EXPECT_EQ(p.type, c.type);
    }
}

TEST_F(SliceableObjectTest, OneTimeRulesAreConsumedByTheBodysRequest) {
    SliceableObject* s = Object();
    auto def = Plain({1, 1, 1, 1}), once = Plain({1, 0, 0, 1}), later = Plain({0, 1, 0, 1}),
         always = Plain({0, 0, 1, 1});
    s->materialsCross = {def};
    s->cross = {MaterialCross{{once}, 0.4f, 0.6f, true}, MaterialCross{{later}, 0.5f, 0.7f, true},
                MaterialCross{{always}, 0.8f, 0.9f, false}};
    using M = std::vector<std::shared_ptr<Material>>;
    EXPECT_EQ(s->GetCrossMaterials(0.5f, false, 1), M{def});
    // The slice asks twice: the rule stays.
    EXPECT_EQ(s->GetCrossMaterials(0.5f, true, 0), M{once});
    EXPECT_EQ(s->GetCrossMaterials(0.5f, true, 0), M{once});
    // The body takes it once; then the next matching rule, then the default.
    EXPECT_EQ(s->GetCrossMaterials(0.5f, true, 1), M{once});
    EXPECT_EQ(s->CrossUsed(), std::set<int>{0});
    EXPECT_EQ(s->GetCrossMaterials(0.5f, true, 0), M{later});
    EXPECT_EQ(s->GetCrossMaterials(0.5f, true, 1), M{later});
    EXPECT_EQ(s->GetCrossMaterials(0.5f, true, 1), M{def});
    // Range ends are inclusive; a rule without oneTimeUse never runs out.
    EXPECT_EQ(s->GetCrossMaterials(0.8f, true, 1), M{always});
    EXPECT_EQ(s->GetCrossMaterials(0.9f, true, 1), M{always});
    EXPECT_EQ(s->GetCrossMaterials(0.95f, true, 1), M{def});
    // Init empties the consumed set and hides the object.
    EXPECT_EQ(s->Init(), s);
    EXPECT_TRUE(s->CrossUsed().empty());
    EXPECT_FALSE(s->GetSceneObject().ActiveSelf());
    EXPECT_EQ(s->GetCrossMaterials(0.6f, true, 0), M{once});
}

}  // namespace
