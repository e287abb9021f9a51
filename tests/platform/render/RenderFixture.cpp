#include "RenderFixture.h"

#include "support/OffscreenGl.h"

#include "platform/core/Paths.h"
#include "platform/render/RenderPipeline.h"

#include <cstdlib>

Window& RenderFixture::GetWindow() { return OffscreenGl::GetWindow(); }

void RenderFixture::SetUpTestSuite() { ASSERT_TRUE(OffscreenGl::Open()) << "no offscreen GL context"; }

void RenderFixture::SetUp() {
    ASSERT_TRUE(GetWindow().IsOpen());
    OffscreenGl::ResetState();
}

void RenderFixture::TearDown() { OffscreenGl::ResetState(); }

std::shared_ptr<Mesh> RenderFixture::Box(const glm::vec3& mn, const glm::vec3& mx, bool split) {
    auto m = std::make_shared<Mesh>();
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> c;
    std::vector<std::vector<uint32_t>> subs(split ? 3 : 1);
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            glm::vec3 normal(0.0f);
            normal[axis] = side ? 1.0f : -1.0f;
            int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            uint32_t base = static_cast<uint32_t>(v.size());
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p;
                p[axis] = side ? mx[axis] : mn[axis];
                p[a1] = (k == 1 || k == 2) ? mx[a1] : mn[a1];
                p[a2] = (k >= 2) ? mx[a2] : mn[a2];
                v.push_back(p);
                n.push_back(normal);
                uv.push_back({(k == 1 || k == 2) ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f});
                c.push_back(glm::vec4(1.0f));
            }
            // Outward winding: (b - a) x (c - a) along the normal.
            std::vector<uint32_t> q = side ? std::vector<uint32_t>{0, 1, 2, 0, 2, 3} : std::vector<uint32_t>{0, 2, 1, 0, 3, 2};
            auto& list = subs[split ? axis : 0];
            for (uint32_t i : q) list.push_back(base + i);
        }
    }
    m->SetVertices(v);
    m->SetNormals(n);
    m->SetUV(uv);
    m->SetColors(c);
    m->SetSubMeshCount(static_cast<int>(subs.size()));
    for (size_t i = 0; i < subs.size(); ++i) m->SetIndices(static_cast<int>(i), subs[i]);
    return m;
}

std::shared_ptr<Material> RenderFixture::Colored(const glm::vec4& color, const std::string& shader) {
    auto s = Shader::Find(shader);
    EXPECT_TRUE(s) << shader;
    auto m = std::make_shared<Material>(s);
    m->SetColor(color);
    return m;
}

MeshRenderer* RenderFixture::AddRenderer(const std::string& name, std::shared_ptr<Mesh> mesh,
                                         std::vector<std::shared_ptr<Material>> materials, int layer) {
    SceneObject* o = SceneObject::Create(name);
    o->SetLayer(layer);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetMaterials(std::move(materials));
    return r;
}

Camera* RenderFixture::OrthoCamera(float halfHeight, const glm::vec3& center) {
    SceneObject* o = SceneObject::Create("camera");
    o->GetTransform().SetPosition(center + glm::vec3(0, 0, -10));
    auto* c = o->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = halfHeight;
    c->nearClipPlane = 0.1f;
    c->farClipPlane = 100.0f;
    c->clearFlags = CameraClearFlags::SOLID_COLOR;
    c->backgroundColor = glm::vec4(0.0f);
    c->SetEnabled(false);
    return c;
}

std::vector<std::uint8_t> RenderFixture::RenderToPixels(Camera& camera, int w, int h) {
    RenderTexture rt(w, h, 24);
    camera.targetTexture = &rt;
    camera.Render();
    camera.targetTexture = nullptr;
    return rt.ReadPixels();
}

glm::vec4 RenderFixture::Pixel(const std::vector<std::uint8_t>& px, int w, int x, int y) {
    const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}
