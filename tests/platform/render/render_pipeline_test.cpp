#include "RenderFixture.h"

#include "platform/core/Transform.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/Layers.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

constexpr int W = 64, H = 64;

// Unlit-looking check: the object shader lights colours, so compare hue by channel order.
bool Reddish(const glm::vec4& c) {
    return c.r > 0.3f && c.r > c.g * 2.0f && c.r > c.b * 2.0f;
}
bool Greenish(const glm::vec4& c) {
    return c.g > 0.3f && c.g > c.r * 2.0f && c.g > c.b * 2.0f;
}

class RenderPipelineTest : public RenderFixture {};

TEST_F(RenderPipelineTest, BoxCoversItsProjectionInItsMaterialColour) {
    AddRenderer("box", Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), {Colored({1, 0, 0, 1})});
    Camera* cam = OrthoCamera(1.0f);
    auto px = RenderToPixels(*cam, W, H);
    // The box spans the middle half of a 2 x 2 view.
    EXPECT_TRUE(Reddish(Pixel(px, W, 32, 32)));
    EXPECT_EQ(Pixel(px, W, 32, 32).a, 1.0f);
    EXPECT_EQ(Pixel(px, W, 4, 4), glm::vec4(0.0f));
    EXPECT_EQ(Pixel(px, W, 60, 32), glm::vec4(0.0f));
    int covered = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) covered += Pixel(px, W, x, y).a > 0.0f;
    EXPECT_NEAR(covered, W * H / 4, W * 2);
}

TEST_F(RenderPipelineTest, CullingMaskAndDisabledRenderersHideObjects) {
    MeshRenderer* slices =
        AddRenderer("slice", Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), {Colored({1, 0, 0, 1})}, Layers::SLICES);
    Camera* cam = OrthoCamera(1.0f);
    cam->cullingMask = Layers::GetMask({"Objects"});
    EXPECT_EQ(Pixel(RenderToPixels(*cam, W, H), W, 32, 32).a, 0.0f);
    cam->cullingMask = Layers::GetMask({"Objects", "Slices"});
    EXPECT_GT(Pixel(RenderToPixels(*cam, W, H), W, 32, 32).a, 0.0f);
    slices->SetEnabled(false);
    EXPECT_EQ(Pixel(RenderToPixels(*cam, W, H), W, 32, 32).a, 0.0f);
    slices->SetEnabled(true);
    slices->GetSceneObject().SetActive(false);
    EXPECT_EQ(Pixel(RenderToPixels(*cam, W, H), W, 32, 32).a, 0.0f);
}

TEST_F(RenderPipelineTest, EachSubmeshUsesItsOwnMaterialAndMissingOnesAreSkipped) {
    // Submesh 2 holds the faces normal to z, the ones the camera sees.
    auto box = Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true);
    MeshRenderer* r = AddRenderer("box", box, {Colored({1, 0, 0, 1}), Colored({1, 0, 0, 1}), Colored({0, 1, 0, 1})});
    Camera* cam = OrthoCamera(1.0f);
    EXPECT_TRUE(Greenish(Pixel(RenderToPixels(*cam, W, H), W, 32, 32)));
    r->SetMaterials({Colored({0, 1, 0, 1}), Colored({0, 1, 0, 1})});
    // Without the z faces' material the side faces are edge-on: nothing shows in the middle.
    EXPECT_EQ(Pixel(RenderToPixels(*cam, W, H), W, 32, 32).a, 0.0f);
}

TEST_F(RenderPipelineTest, BothIndexWidthsDrawTheSame) {
    auto a = Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    auto b = Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    b->SetIndexFormat(IndexFormat::UINT32);
    MeshRenderer* r = AddRenderer("box", a, {Colored({1, 0, 0, 1})});
    Camera* cam = OrthoCamera(1.0f);
    auto pa = RenderToPixels(*cam, W, H);
    r->SetMesh(b);
    auto pb = RenderToPixels(*cam, W, H);
    EXPECT_EQ(pa, pb);
    EXPECT_TRUE(Reddish(Pixel(pb, W, 32, 32)));
}

TEST_F(RenderPipelineTest, MeshesUploadOnceAndAgainOnlyAfterAChange) {
    auto box = Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    AddRenderer("box", box, {Colored({1, 0, 0, 1})});
    Camera* cam = OrthoCamera(1.0f);
    auto& cache = RenderPipeline::Meshes();
    RenderToPixels(*cam, W, H);
    auto after1 = cache.UploadCount();
    const unsigned vao = cache.Get(box)->vao;
    RenderToPixels(*cam, W, H);
    EXPECT_EQ(cache.UploadCount(), after1);
    // Move the box right by replacing its vertices: the picture must follow.
    auto v = box->GetVertices();
    for (auto& p : v) p.x += 0.75f;
    box->SetVertices(v);
    box->RecalculateBounds();
    auto px = RenderToPixels(*cam, W, H);
    EXPECT_EQ(cache.UploadCount(), after1 + 1);
    EXPECT_EQ(cache.Get(box)->vao, vao);  // the changed mesh went into the buffers it had
    EXPECT_EQ(Pixel(px, W, 20, 32).a, 0.0f);
    EXPECT_GT(Pixel(px, W, 50, 32).a, 0.0f);
    // Fewer vertices, normals and colours no longer matching: drawn from the same buffers, the
    // old data not read. A square in the middle, wound both ways.
    box->SetVertices({{-0.25f, -0.25f, 0.0f}, {0.25f, -0.25f, 0.0f}, {0.25f, 0.25f, 0.0f}, {-0.25f, 0.25f, 0.0f}});
    box->SetIndices(0, {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
    box->RecalculateBounds();
    px = RenderToPixels(*cam, W, H);
    EXPECT_EQ(cache.UploadCount(), after1 + 2);
    EXPECT_GT(Pixel(px, W, 32, 32).a, 0.0f);
    EXPECT_EQ(Pixel(px, W, 50, 32).a, 0.0f);
}

TEST_F(RenderPipelineTest, MaterialKeywordsAndGlobalKeywordsSelectVariants) {
    // A 2-unit wide plate facing the camera; the hint band covers local x in [-0.2, 0.2].
    auto mat = Colored({1, 0, 0, 1});
    mat->SetVector("_Hint", {-0.2f, 0.4f, 1.0f, 0.0f});
    mat->SetVector("_Bounds", {2, 2, 1, 0});
    mat->SetColor("_HintColorStart", {0, 1, 0, 1});
    mat->SetColor("_HintColorEnd", {0, 1, 0, 1});
    AddRenderer("plate", Box({-1, -1, -0.1f}, {1, 1, 0.1f}), {mat});
    Camera* cam = OrthoCamera(1.0f);
    EXPECT_TRUE(Reddish(Pixel(RenderToPixels(*cam, W, H), W, 32, 32)));
    mat->EnableKeyword("USE_HINT");
    auto px = RenderToPixels(*cam, W, H);
    EXPECT_TRUE(Greenish(Pixel(px, W, 32, 32)));
    EXPECT_TRUE(Reddish(Pixel(px, W, 8, 32)));

    // The knife shadow darkens by a global texture, its placement and opacity.
    mat->DisableKeyword("USE_HINT");
    auto shadowTex = std::make_shared<Texture2D>(1, 1, false);
    shadowTex->SetRawData({0, 0, 0, 255});
    Shader::SetGlobalTexture("__KnifeShadow", shadowTex);
    Shader::SetGlobalVector("__KnifeShadow_ST", {0.5f, 0.5f, 0.5f, 0.5f});  // world x, z in -1..1
    Shader::SetGlobalFloat("__KnifeShadowOpacity", 1.0f);
    float lit = Pixel(RenderToPixels(*cam, W, H), W, 32, 32).r;
    Shader::EnableKeyword("USE_KNIFE_SHADOW");
    float shadowed = Pixel(RenderToPixels(*cam, W, H), W, 32, 32).r;
    EXPECT_GT(lit, 0.3f);
    EXPECT_LT(shadowed, 0.05f);
}

TEST_F(RenderPipelineTest, TheKnifeShadowIsLeftOutOfDrawsOutsideItsRectangle) {
    auto shadowTex = std::make_shared<Texture2D>(1, 1, false);
    shadowTex->SetRawData({0, 0, 0, 255});
    Shader::SetGlobalTexture("__KnifeShadow", shadowTex);
    Shader::SetGlobalVector("__KnifeShadow_ST", {0.5f, 0.5f, 1.0f, 0.5f});  // world x in -2..0, z in -1..1
    Shader::SetGlobalFloat("__KnifeShadowOpacity", 1.0f);
    Shader::EnableKeyword("USE_KNIFE_SHADOW");
    AddRenderer("inside", Box({-0.9f, -0.5f, -0.1f}, {-0.3f, 0.5f, 0.1f}), {Colored({1, 0, 0, 1})});
    AddRenderer("outside", Box({0.3f, -0.5f, -0.1f}, {0.9f, 0.5f, 0.1f}), {Colored({1, 0, 0, 1})});
    // Outside by less than its height, but bent: a curl may carry it in, so it keeps the term.
    auto bent = Colored({1, 0, 0, 1});
    bent->EnableKeyword("BOOLEAN_BEND_ON");
    AddRenderer("bent", Box({0.05f, -0.9f, -0.1f}, {0.15f, -0.6f, 0.1f}), {bent});
    Camera* cam = OrthoCamera(1.0f);
    RenderPipeline::SetDrawTiming(true);
    auto px = RenderToPixels(*cam, W, H);
    RenderPipeline::SetDrawTiming(false);
    EXPECT_LT(Pixel(px, W, 12, 32).r, 0.05f);  // in the rectangle: shadowed
    EXPECT_GT(Pixel(px, W, 51, 32).r, 0.3f);   // beside it: lit as before
    std::map<std::string, std::string> keywords;
    for (const auto& d : RenderPipeline::FrameStats().draws) keywords[d.object] = d.keywords;
    ASSERT_EQ(keywords.size(), 3u);
    EXPECT_NE(keywords["inside#0"].find("USE_KNIFE_SHADOW"), std::string::npos);
    EXPECT_EQ(keywords["outside#0"].find("USE_KNIFE_SHADOW"), std::string::npos);
    EXPECT_NE(keywords["bent#0"].find("USE_KNIFE_SHADOW"), std::string::npos);
}

TEST_F(RenderPipelineTest, BendCurlsTheTopOfASliceAwayFromTheBody) {
    // A thin upright plate, 1 high, at local x 0; the camera looks at its side along +z.
    auto mat = Colored({1, 1, 1, 1});
    MeshRenderer* r = AddRenderer("slice", Box({-0.05f, 0, -0.5f}, {0.05f, 1, 0.5f}), {mat});
    Camera* cam = OrthoCamera(1.0f, {0, 0.5f, 0});
    auto straight = RenderToPixels(*cam, W, H);
    auto coveredAt = [&](const std::vector<std::uint8_t>& px, int x, int y) { return Pixel(px, W, x, y).a > 0.0f; };
    // Rows: world y = -0.5 + row / 32. Row 45 is y 0.9, row 19 is y 0.1.
    EXPECT_TRUE(coveredAt(straight, 32, 45));  // the top stands upright
    mat->EnableKeyword("BOOLEAN_BEND_ON");
    mat->SetFloat("_BendHeight", 1.0f);
    mat->SetFloat("_BendAngle", 0.25f);  // a quarter turn one radius above the axis
    mat->SetVector("_BendOffset", {0, 0.2f, 0, 0});
    auto bent = RenderToPixels(*cam, W, H);
    EXPECT_TRUE(coveredAt(bent, 32, 19));   // below the axis the slice stays
    EXPECT_FALSE(coveredAt(bent, 32, 45));  // the top has left the upright position...
    int right = 0, left = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 40; x < W; ++x) right += coveredAt(bent, x, y);
        for (int x = 0; x < 24; ++x) left += coveredAt(bent, x, y);
    }
    EXPECT_GT(right, 20);  // ...towards +x, away from the body
    EXPECT_EQ(left, 0);
    (void)r;
}

TEST_F(RenderPipelineTest, CastersShadowReceiversAndNonCastersDoNot) {
    // A floor facing the camera (the camera looks along +z, the floor is a wall at z = 1) and a
    // small box in front of it, lit along +z.
    AddRenderer("wall", Box({-1, -1, 1}, {1, 1, 1.2f}), {Colored({1, 1, 1, 1})});
    MeshRenderer* box = AddRenderer("box", Box({-0.25f, -0.25f, 0.2f}, {0.25f, 0.25f, 0.4f}), {Colored({1, 1, 1, 1})});
    SceneObject* lo = SceneObject::Create("light");
    lo->GetTransform().SetLocalEulerAngles({0, 10, 0});
    auto* light = lo->AddComponent<Light>();
    light->shadowStrength = 1.0f;
    Camera* cam = OrthoCamera(1.0f);
    auto px = RenderToPixels(*cam, W, H);
    auto brightness = [&](const std::vector<std::uint8_t>& p, int x, int y) { return Pixel(p, W, x, y).r; };
    // The light leans 10 degrees towards +x, so the shadow on the wall reaches tan(10) * 0.7
    // = 0.12 past the box's right edge (x 0.25): world x 0.31 is in it, pixel 42.
    int sx = 42;
    float shadowed = brightness(px, sx, 32);
    float open = brightness(px, 60, 60);
    EXPECT_LT(shadowed, open * 0.8f);
    box->shadowCasting = false;
    auto px2 = RenderToPixels(*cam, W, H);
    EXPECT_NEAR(brightness(px2, sx, 32), open, 0.02f);
}

TEST_F(RenderPipelineTest, ShadowMapIsKeptWhileNothingMovesAndFollowsEveryChange) {
    AddRenderer("wall", Box({-1, -1, 1}, {1, 1, 1.2f}), {Colored({1, 1, 1, 1})})->shadowCasting = false;
    auto boxMat = Colored({1, 1, 1, 1});
    MeshRenderer* box = AddRenderer("box", Box({-0.25f, -0.25f, 0.2f}, {0.25f, 0.25f, 0.4f}), {boxMat});
    AddRenderer("corner", Box({-0.9f, 0.8f, 0.2f}, {-0.8f, 0.9f, 0.4f}), {Colored({1, 1, 1, 1})});
    SceneObject* lo = SceneObject::Create("light");
    lo->GetTransform().SetLocalEulerAngles({0, 10, 0});
    lo->AddComponent<Light>()->shadowStrength = 1.0f;
    Camera* cam = OrthoCamera(1.0f);
    auto render = [&] {
        const auto before = RenderPipeline::FrameStats();
        auto px = RenderToPixels(*cam, W, H);
        const auto& after = RenderPipeline::FrameStats();
        EXPECT_EQ(after.shadowMapsDrawn - before.shadowMapsDrawn + after.shadowMapsReused - before.shadowMapsReused, 1);
        return std::make_pair(after.shadowMapsDrawn > before.shadowMapsDrawn, px);
    };
    // The shadow reaches past the box's right edge (as above): pixel 42 of row 32.
    auto shadowedAt = [&](const std::vector<std::uint8_t>& px, int x) {
        return Pixel(px, W, x, 32).r < Pixel(px, W, 60, 60).r * 0.8f;
    };
    auto [drawn, px] = render();
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(shadowedAt(px, 42));
    auto [again, same] = render();
    EXPECT_FALSE(again);
    EXPECT_EQ(same, px);

    // Moved 0.5 to the left, the box's shadow leaves pixel 42 for pixel 26.
    box->GetTransform().SetLocalPosition({-0.5f, 0, 0});
    auto [moved, px2] = render();
    EXPECT_TRUE(moved);
    EXPECT_FALSE(shadowedAt(px2, 42));
    EXPECT_TRUE(shadowedAt(px2, 26));

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"light turned",
         [&] {
             lo->GetTransform().SetLocalEulerAngles({0, 12, 0});
         }},
        {"mesh replaced in place", [&] { box->GetMesh()->SetVertices(box->GetMesh()->GetVertices()); }},
        {"material value", [&] { boxMat->SetFloat("_BendAngle", 0.1f); }},
        {"material keyword", [&] { boxMat->EnableKeyword("BOOLEAN_BEND_ON"); }},
        {"global value", [&] { Shader::SetGlobalFloat("_Anything", 1.0f); }},
        {"caster hidden", [&] { box->SetEnabled(false); }},
        {"caster back", [&] { box->SetEnabled(true); }},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_TRUE(render().first) << c.what;
        EXPECT_FALSE(render().first) << c.what << ", then nothing";
    }
    // A value set again unchanged is no change.
    boxMat->SetFloat("_BendAngle", 0.1f);
    Shader::SetGlobalFloat("_Anything", 1.0f);
    EXPECT_FALSE(render().first);
}

TEST(MeshVersion, MovesWithEveryContentSetterAndIsNeverShared) {
    Mesh m;
    std::set<std::uint64_t> seen{m.Version()};
    auto moved = [&] { return seen.insert(m.Version()).second; };
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(moved());
    m.SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    EXPECT_TRUE(moved());
    m.SetUV({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_TRUE(moved());
    m.SetColors({glm::vec4(1), glm::vec4(1), glm::vec4(1)});
    EXPECT_TRUE(moved());
    m.SetSubMeshCount(1);
    EXPECT_TRUE(moved());
    m.SetIndices(0, {0, 1, 2});
    EXPECT_TRUE(moved());
    m.SetIndexFormat(IndexFormat::UINT32);
    EXPECT_TRUE(moved());
    m.SetBounds(m.GetBounds());  // bounds are not what is uploaded
    EXPECT_FALSE(moved());
    Mesh other;
    EXPECT_TRUE(seen.insert(other.Version()).second);
    Mesh copy = m;
    EXPECT_EQ(copy.Version(), m.Version());
}

TEST_F(RenderPipelineTest, ReadPixelsCopiesTheActiveTarget) {
    AddRenderer("box", Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), {Colored({1, 0, 0, 1})});
    Camera* cam = OrthoCamera(1.0f);
    RenderTexture rt(W, H, 24);
    cam->targetTexture = &rt;
    cam->Render();
    cam->targetTexture = nullptr;
    RenderTexture::SetActive(&rt);
    Texture2D tex(W, H, false);
    tex.ReadPixels({0, 0, W, H}, 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Reddish(tex.GetPixel(32, 32)));
    EXPECT_EQ(tex.GetPixel(2, 2).a, 0.0f);
    EXPECT_EQ(tex.GetRawData(), rt.ReadPixels());
}

}  // namespace

namespace {

// The window's picture after RenderAll, with the camera drawing to the window.
std::vector<std::uint8_t> RenderWindow(Camera& cam, int& w, int& h) {
    RenderFixture::GetWindow().DrawableSize(w, h);
    Screen::SetSize(w, h);
    cam.SetEnabled(true);
    RenderPipeline::RenderAll();
    cam.SetEnabled(false);
    return RenderFixture::GetWindow().ReadBackBuffer(w, h);
}

TEST_F(RenderPipelineTest, ARenderScaleShrinksTheWorldsPictureOnlyAndStretchesItOverTheWindow) {
    AddRenderer("box", Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), {Colored({1, 0, 0, 1})});
    Camera* cam = OrthoCamera(1.0f);
    cam->backgroundColor = {0, 0, 1, 1};
    int w = 0, h = 0;
    struct Case {
        float scale;
        bool smaller;
    };
    for (Case c : {Case{1.0f, false}, Case{0.5f, true}, Case{0.75f, true}}) {
        SCOPED_TRACE(c.scale);
        RenderPipeline::SetRenderScale(c.scale);
        auto px = RenderWindow(*cam, w, h);
        const auto& stats = RenderPipeline::FrameStats();
        EXPECT_EQ(stats.worldWidth, c.smaller ? static_cast<int>(std::lround(w * c.scale)) : w);
        EXPECT_EQ(stats.worldHeight, c.smaller ? static_cast<int>(std::lround(h * c.scale)) : h);
        // The same picture, in the same place: the box in the middle half, the clear colour
        // up to every edge of the window.
        EXPECT_TRUE(Reddish(Pixel(px, w, w / 2, h / 2)));
        for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, h - 1}, std::pair{w - 1, 0}, std::pair{w / 8, h / 2}}) {
            glm::vec4 p = Pixel(px, w, x, y);
            EXPECT_GT(p.b, 0.9f) << x << "," << y;
            EXPECT_LT(p.r, 0.1f) << x << "," << y;
        }
        int covered = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) covered += Reddish(Pixel(px, w, x, y));
        EXPECT_NEAR(covered, w * h / 4, w * 4);
    }
    // A camera with a target of its own draws at the target's size whatever the scale.
    RenderPipeline::SetRenderScale(0.5f);
    auto px = RenderToPixels(*cam, W, H);
    EXPECT_TRUE(Reddish(Pixel(px, W, 32, 32)));
    EXPECT_GT(Pixel(px, W, 4, 4).b, 0.9f);
    int covered = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) covered += Reddish(Pixel(px, W, x, y));
    EXPECT_NEAR(covered, W * H / 4, W * 2);
    // Out-of-range and non-finite values are clamped.
    RenderPipeline::SetRenderScale(0.1f);
    EXPECT_EQ(RenderPipeline::RenderScale(), RenderPipeline::MIN_RENDER_SCALE);
    RenderPipeline::SetRenderScale(std::nanf(""));
    EXPECT_EQ(RenderPipeline::RenderScale(), 1.0f);
    RenderPipeline::SetRenderScale(1.0f);
}

}  // namespace
