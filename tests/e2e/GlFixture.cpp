/*
 * Gives the rendering tests a shared offscreen window and small helpers to put something visible
 * into the scene. The suite opens the context once, SetUp resets its state before a test, and
 * TearDown resets the engine after it. A test builds a mesh with BoxMesh or Boxes and hands it to
 * Show, which dresses it in a white Plain material.
 */
#include "GlFixture.h"

#include "support/OffscreenGl.h"

#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"

#include <cstdlib>

Window& GlFixture::GetWindow() { return OffscreenGl::GetWindow(); }

void GlFixture::SetUpTestSuite() { ASSERT_TRUE(OffscreenGl::Open()) << "no offscreen GL context"; }

void GlFixture::SetUp() {
    ASSERT_TRUE(GetWindow().IsOpen());
    OffscreenGl::ResetState();
}

void GlFixture::TearDown() { Engine::Reset(); }

std::shared_ptr<Mesh> GlFixture::BoxMesh(const glm::vec3& mn, const glm::vec3& mx) { return Boxes({{mn, mx}}); }

// One submesh per box, with 24 vertices and 36 indices. Corners are not shared between faces, so a
// face keeps its own flat normal.
std::shared_ptr<Mesh> GlFixture::Boxes(const std::vector<std::pair<glm::vec3, glm::vec3>>& boxes) {
    auto m = std::make_shared<Mesh>();
    std::vector<glm::vec3> v, n;
    std::vector<std::vector<uint32_t>> subs;
    for (auto& [mn, mx] : boxes) {
        std::vector<uint32_t> idx;
        for (int axis = 0; axis < 3; ++axis) {
            for (int side = 0; side < 2; ++side) {
                glm::vec3 normal(0.0f);
                normal[axis] = side ? 1.0f : -1.0f;
                // The two other axes in cyclic order, so a1 x a2 points along +axis (y x z = x).
                // Corners 0, 1, 2 therefore run counter-clockwise seen from the positive side, and
                // the negative side needs the reversed order.
                int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
                // Indices count through the whole mesh, so the second box starts at 24.
                uint32_t base = static_cast<uint32_t>(v.size());
                for (int k = 0; k < 4; ++k) {
                    glm::vec3 p;
                    p[axis] = side ? mx[axis] : mn[axis];
                    p[a1] = (k == 1 || k == 2) ? mx[a1] : mn[a1];
                    p[a2] = k >= 2 ? mx[a2] : mn[a2];
                    v.push_back(p);
                    n.push_back(normal);
                }
                auto q = side ? std::vector<uint32_t>{0, 1, 2, 0, 2, 3} : std::vector<uint32_t>{0, 2, 1, 0, 3, 2};
                for (uint32_t i : q) idx.push_back(base + i);
            }
        }
        subs.push_back(idx);
    }
    m->SetVertices(v);
    m->SetNormals(n);
    m->SetSubMeshCount(static_cast<int>(subs.size()));
    for (size_t i = 0; i < subs.size(); ++i) m->SetIndices(static_cast<int>(i), subs[i]);
    return m;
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
    // Read before the mesh pointer is moved away on the next line.
    int n = mesh->SubMeshCount();
    r->SetMesh(std::move(mesh));
    std::vector<std::shared_ptr<Material>> mats(static_cast<size_t>(n), Plain({1, 1, 1, 1}));
    r->SetMaterials(mats);
    return r;
}
