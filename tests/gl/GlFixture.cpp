/*
 * Checks the offscreen window and resets GL state before each test, resets the engine after it,
 * and turns boxes into scene objects with plain white materials.
 */
#include "GlFixture.h"

#include "support/BoxMeshes.h"
#include "support/OffscreenGl.h"

#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"

#include <cstdlib>

Window& GlFixture::GetWindow() {
    return OffscreenGl::GetWindow();
}

void GlFixture::SetUpTestSuite() {
    ASSERT_TRUE(OffscreenGl::Open()) << "no offscreen GL context";
}

void GlFixture::SetUp() {
    ASSERT_TRUE(GetWindow().IsOpen());
    OffscreenGl::ResetState();
}

void GlFixture::TearDown() {
    Engine::Reset();
}

std::shared_ptr<Mesh> GlFixture::BoxMesh(const glm::vec3& mn, const glm::vec3& mx) {
    return Boxes({{mn, mx}});
}

// The callback returns the box's own index as its submesh, so three boxes fill submeshes 0 to 2
// and Show gives them three material slots.
std::shared_ptr<Mesh> GlFixture::Boxes(const std::vector<std::pair<glm::vec3, glm::vec3>>& boxes) {
    // One submesh a box.
    return BoxMeshes(
        boxes, static_cast<int>(boxes.size()), [](size_t box, int) { return static_cast<int>(box); }, false);
}

std::shared_ptr<Material> GlFixture::Plain(const glm::vec4& color) {
    auto m = std::make_shared<Material>(Shader::Find("Object"));
    m->SetColor(color);
    return m;
}

MeshRenderer* GlFixture::Show(const std::string& name, std::shared_ptr<Mesh> mesh, int layer, SceneObject* parent) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->SetLayer(layer);
    auto* r = o->AddComponent<MeshRenderer>();
    // Read the count before the move below, which leaves mesh null.
    int n = mesh->SubMeshCount();
    r->SetMesh(std::move(mesh));
    // The slots share one white material, so recolouring it through one submesh recolours them
    // all.
    std::vector<std::shared_ptr<Material>> mats(static_cast<size_t>(n), Plain({1, 1, 1, 1}));
    r->SetMaterials(mats);
    return r;
}
