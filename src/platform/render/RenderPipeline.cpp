#include "platform/render/RenderPipeline.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/GlContext.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

constexpr int TRANSPARENT_QUEUE = 2500;
constexpr char SHADOW_CASTER[] = "SHADOW_CASTER";
// Added to the variant of a draw that samples the shadow map, so that draws without shadows run
// a shader with the sampling compiled out (a software rasteriser pays for every branch).
constexpr char RECEIVE_SHADOWS[] = "RECEIVE_SHADOWS";
// The light's box around the casters grows by this share of its size on each side: meshes bent by a
// shader reach past their bounds, and the soft-shadow taps read a little around each point.
constexpr float SHADOW_FIT_MARGIN = 0.12f;
// The sky is drawn as this many full-width bands of two triangles (six vertices each, no
// attributes); its shader reads the count as u_Bands.
constexpr int SKY_BANDS = 16;

struct ShadowMap {
    unsigned fbo = 0, tex = 0;
    int size = 0;
    unsigned generation = 0;
    // What the map holds: the inputs of the pass that drew it, and the light's matrix it used.
    std::vector<std::uint64_t> key;
    glm::mat4 lightVP{1.0f};
};

// The smaller picture that cameras drawing to the window fill while the render scale is below 1;
// it is stretched over the window before the interface is drawn.
struct WorldTarget {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    unsigned generation = 0;
};

struct PipelineState {
    GpuMeshCache meshes;
    float renderScale = 1.0f;
    WorldTarget world;
    bool drawingWorld = false;  // inside RenderAll, cameras without a target draw into `world`
    std::shared_ptr<Texture2D> white, black, gray;
    ShadowMap shadow;
    unsigned skyVao = 0;
    unsigned skyGeneration = 0;
    RenderPipeline::Stats stats;
    RenderPipeline::Pass pass = RenderPipeline::Pass::OPAQUE;
    bool passTiming = false;
    bool drawTiming = false;
    unsigned query = 0;
    unsigned queryGeneration = 0;
};

PipelineState& State() {
    static PipelineState s;
    return s;
}

// Counts the draws issued while it lives under one pass; with pass timing on it also times the
// pass to its end on the rasteriser and counts the fragments that passed the depth test.
class PassScope {
public:
    explicit PassScope(RenderPipeline::Pass current) : pass(current) {
        auto& s = State();
        previous = s.pass;
        s.pass = current;
        if (!s.passTiming && !s.drawTiming) return;
        glFinish();
        start = std::chrono::steady_clock::now();
        if (s.drawTiming) return;
        EnsureQuery();
        glBeginQuery(GL_SAMPLES_PASSED, s.query);
    }
    ~PassScope() {
        auto& s = State();
        s.pass = previous;
        if (!s.passTiming && !s.drawTiming) return;
        if (!s.drawTiming) glEndQuery(GL_SAMPLES_PASSED);
        glFinish();
        auto& out = s.stats.passes[static_cast<int>(pass)];
        out.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (s.drawTiming) return;  // the draws counted their own fragments
        GLuint64 samples = 0;
        glGetQueryObjectui64v(s.query, GL_QUERY_RESULT, &samples);
        out.fragments += samples;
    }
    static void EnsureQuery() {
        auto& s = State();
        if (!s.query || s.queryGeneration != GlContext::Generation()) {
            glGenQueries(1, &s.query);
            s.queryGeneration = GlContext::Generation();
        }
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    RenderPipeline::Pass pass, previous;
    std::chrono::steady_clock::time_point start;
};

std::shared_ptr<Texture2D> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto t = std::make_shared<Texture2D>(1, 1, false);
    t->SetRawData({r, g, b, a});
    return t;
}

Texture* DefaultTexture(const char* kind) {
    auto& s = State();
    if (!s.white) {
        s.white = Solid(255, 255, 255, 255);
        s.black = Solid(0, 0, 0, 255);
        s.gray = Solid(128, 128, 128, 255);
    }
    std::string k = kind ? kind : "white";
    return k == "black" ? s.black.get() : k == "gray" ? s.gray.get() : s.white.get();
}

struct Draw {
    MeshRenderer* renderer;
    const GpuMeshCache::GpuMesh* gpu;
    int submesh;
    Material* material;
    glm::mat4 model;
    float distance;
    int queue;
    Shader::Cull cull;
};

struct FrameUniforms {
    glm::mat4 view{1.0f}, proj{1.0f}, lightVP{1.0f};
    glm::vec3 cameraPos{0.0f}, lightDir{0.0f, 1.0f, 0.0f};
    glm::vec4 lightColor{0.0f}, ambient{0.0f};
    float shadowStrength = 0.0f;
    float shadowTexel = 0.0f;
    bool shadowPass = false;
};

void SetProperty(const Shader::Program& p, const std::string& property, const ShaderProperty& value,
                 std::map<std::string, Texture*>& textures) {
    std::string u = Shader::UniformName(property);
    if (value.type == ShaderProperty::Type::TEXTURE) {
        Texture* t = value.texture ? value.texture.get() : DefaultTexture(value.defaultTexture);
        textures[u] = t;
        return;
    }
    int loc = p.Location(u);
    if (loc < 0) return;
    if (value.type == ShaderProperty::Type::FLOAT)
        glUniform1f(loc, value.floatValue);
    else
        glUniform4fv(loc, 1, glm::value_ptr(value.vectorValue));
}

void SetMat4(const Shader::Program& p, const char* u, const glm::mat4& m) {
    if (int loc = p.Location(u); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}

void BindMaterial(const Shader::Program& p, const Shader& shader, const Material& mat, const FrameUniforms& f,
                  const glm::mat4& model, bool receiveShadows) {
    glUseProgram(p.id);
    std::map<std::string, Texture*> textures;
    // Lowest priority first: shader defaults, then globals, then the material's own values.
    for (auto& [k, v] : shader.Defaults()) SetProperty(p, k, v, textures);
    for (auto& [k, v] : Shader::Globals()) SetProperty(p, k, v, textures);
    for (auto& [k, v] : mat.Properties()) SetProperty(p, k, v, textures);

    SetMat4(p, "u_ObjectToWorld", model);
    SetMat4(p, "u_MatrixV", f.view);
    SetMat4(p, "u_MatrixP", f.proj);
    SetMat4(p, "u_MatrixVP", f.proj * f.view);
    SetMat4(p, "u_LightVP", f.lightVP);
    if (int loc = p.Location("u_NormalMatrix"); loc >= 0) {
        glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(loc, 1, GL_FALSE, glm::value_ptr(n));
    }
    if (int loc = p.Location("u_WorldSpaceCameraPos"); loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(f.cameraPos));
    if (int loc = p.Location("u_LightDir"); loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(f.lightDir));
    if (int loc = p.Location("u_LightColor"); loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(f.lightColor));
    if (int loc = p.Location("u_Ambient"); loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(f.ambient));
    if (int loc = p.Location("u_ShadowStrength"); loc >= 0) glUniform1f(loc, receiveShadows ? f.shadowStrength : 0.0f);
    if (int loc = p.Location("u_ShadowTexel"); loc >= 0) glUniform1f(loc, f.shadowTexel);
    if (int loc = p.Location("u_Time"); loc >= 0) {
        float t = static_cast<float>(Time::GameTime());
        glUniform4f(loc, t / 20.0f, t, t * 2.0f, t * 3.0f);
    }
    for (size_t unit = 0; unit < p.samplers.size(); ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        const std::string& s = p.samplers[unit];
        if (s == "u_ShadowMap") {
            glBindTexture(GL_TEXTURE_2D, State().shadow.tex);
            continue;
        }
        auto it = textures.find(s);
        Texture* t = it != textures.end() ? it->second : DefaultTexture("white");
        unsigned name = t->GlTexture();
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, name);
    }
    glActiveTexture(GL_TEXTURE0);
}

std::set<std::string> KeywordsFor(const Material& m, bool shadowPass, bool receiveShadows = false) {
    std::set<std::string> k = Shader::GlobalKeywords();
    k.insert(m.Keywords().begin(), m.Keywords().end());
    if (shadowPass) k.insert(SHADOW_CASTER);
    if (receiveShadows) k.insert(RECEIVE_SHADOWS);
    return k;
}

// A property's name without its leading underscores: two names give the same uniform
// (Shader::UniformName) exactly when these agree. Compared per draw, so nothing is allocated.
std::string_view UniformStem(std::string_view property) {
    size_t i = 0;
    while (i < property.size() && property[i] == '_') ++i;
    return property.substr(i);
}

// The value a draw's program sees for a property: the material's, else the global, else the
// shader's default (matched by uniform name, as BindMaterial sets them).
const ShaderProperty* ValueFor(const Material& mat, const Shader& shader, const std::string& property) {
    const std::string_view u = UniformStem(property);
    for (const auto* values : {&mat.Properties(), &Shader::Globals(), &shader.Defaults()}) {
        for (const auto& [k, v] : *values)
            if (UniformStem(k) == u) return &v;
    }
    return nullptr;
}

// Leaves out the keywords whose region (see Shader) the draw's bounds miss: their terms would not
// change a pixel of it, and a software rasteriser pays for them on every pixel. Under a keyword
// that displaces points (a mesh bent in its shader) the bounds first grow by their longest side.
void DropKeywordsOutsideRegions(std::set<std::string>& keywords, const Shader& shader, const Material& mat, Bounds b) {
    if (shader.KeywordRegions().empty() || b.IsEmpty()) return;
    for (const std::string& k : shader.DisplacingKeywords()) {
        if (!keywords.count(k)) continue;
        glm::vec3 size = b.max - b.min;
        float grow = std::max(size.x, std::max(size.y, size.z));
        b.min -= glm::vec3(grow);
        b.max += glm::vec3(grow);
        break;
    }
    for (const auto& [keyword, region] : shader.KeywordRegions()) {
        if (!keywords.count(keyword)) continue;
        const ShaderProperty* st = ValueFor(mat, shader, region.property);
        if (!st || st->type != ShaderProperty::Type::VECTOR) continue;
        bool outside = false;
        for (int i = 0; i < 2; ++i) {
            int a = region.axes[i];
            float u0 = b.min[a] * st->vectorValue[i] + st->vectorValue[2 + i];
            float u1 = b.max[a] * st->vectorValue[i] + st->vectorValue[2 + i];
            if (std::max(u0, u1) < 0.0f || std::min(u0, u1) > 1.0f) outside = true;
        }
        if (outside) keywords.erase(keyword);
    }
}

// Face culling as a state cache: draws change it only when it differs. Meshes wind their front
// faces counter-clockwise in a right-handed frame; the world here is left-handed (the camera's
// view mirrors it) and a negative scale mirrors again, so which winding faces the viewer follows
// the sign of the view x model determinant.
class CullState {
public:
    void Set(Shader::Cull mode, const glm::mat4& view, const glm::mat4& model) {
        bool mirrored = glm::determinant(glm::mat3(view) * glm::mat3(model)) < 0.0f;
        if (mode != Shader::Cull::OFF && (!knownFront || mirrored != frontCw)) {
            glFrontFace(mirrored ? GL_CW : GL_CCW);
            frontCw = mirrored;
            knownFront = true;
        }
        Set(mode);
    }
    void Set(Shader::Cull mode) {
        if (known && mode == current) return;
        if (mode == Shader::Cull::OFF) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(mode == Shader::Cull::BACK ? GL_BACK : GL_FRONT);
        }
        current = mode;
        known = true;
    }
    void Reset() {
        Set(Shader::Cull::OFF);
        glFrontFace(GL_CCW);
        knownFront = false;
    }

private:
    Shader::Cull current = Shader::Cull::OFF;
    bool known = false;
    bool frontCw = false;
    bool knownFront = false;
};

void Collect(const Camera& cam, std::vector<Draw>& out, bool castersOnly) {
    glm::vec3 camPos = cam.GetTransform().Position();
    auto& cache = State().meshes;
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->Enabled() || !r->GetSceneObject().ActiveInHierarchy()) continue;
        if (!(cam.cullingMask & Layers::MaskOf(r->GetSceneObject().Layer()))) continue;
        if (castersOnly && !r->shadowCasting) continue;
        const GpuMeshCache::GpuMesh* gpu = cache.Get(r->GetMesh());
        if (!gpu) continue;
        glm::mat4 model = r->GetTransform().LocalToWorldMatrix();
        // From the middle of what is drawn, not the pivot: a pivot may sit at one end.
        Bounds b = r->GetBounds();
        float dist = glm::length((b.IsEmpty() ? glm::vec3(model[3]) : b.Center()) - camPos);
        auto& mats = r->GetMaterials();
        for (size_t i = 0; i < gpu->submeshes.size() && i < mats.size(); ++i) {
            if (!mats[i] || !mats[i]->shader || gpu->submeshes[i].count == 0) continue;
            out.push_back(
                {r, gpu, static_cast<int>(i), mats[i].get(), model, dist, mats[i]->RenderQueue(), mats[i]->CullMode()});
        }
    }
}

std::string KeywordList(const std::set<std::string>& keywords, const Shader& shader) {
    std::string out;
    for (const std::string& k : keywords) {
        if (!shader.DeclaredKeywords().count(k)) continue;
        if (!out.empty()) out += ' ';
        out += k;
    }
    return out;
}

void Issue(const Draw& d, const Shader& shader, const std::set<std::string>& keywords) {
    const auto& range = d.gpu->submeshes[static_cast<size_t>(d.submesh)];
    auto& s = State();
    auto tris = static_cast<std::uint64_t>(range.count / 3);
    std::chrono::steady_clock::time_point start;
    if (s.drawTiming) {
        PassScope::EnsureQuery();
        glFinish();
        start = std::chrono::steady_clock::now();
        glBeginQuery(GL_SAMPLES_PASSED, s.query);
    }
    glBindVertexArray(d.gpu->vao);
    glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
    glVertexAttrib2f(2, 0.0f, 0.0f);
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    glDrawElements(GL_TRIANGLES, range.count, d.gpu->indices32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(range.offsetBytes));
    if (s.drawTiming) {
        glEndQuery(GL_SAMPLES_PASSED);
        glFinish();
        RenderPipeline::Stats::DrawRecord r;
        r.pass = s.pass;
        r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        GLuint64 samples = 0;
        glGetQueryObjectui64v(s.query, GL_QUERY_RESULT, &samples);
        r.fragments = samples;
        r.triangles = tris;
        r.object = d.renderer->GetSceneObject().Name() + "#" + std::to_string(d.submesh);
        r.shader = shader.Name();
        r.keywords = KeywordList(keywords, shader);
        s.stats.passes[static_cast<int>(s.pass)].fragments += samples;
        s.stats.draws.push_back(std::move(r));
    }
    auto& stats = s.stats;
    stats.drawCalls++;
    stats.triangles += tris;
    auto& pass = stats.passes[static_cast<int>(State().pass)];
    pass.draws++;
    pass.triangles += tris;
}

void ReleaseWorldTarget() {
    auto& w = State().world;
    if (w.fbo && GlContext::IsCurrent() && w.generation == GlContext::Generation()) {
        glDeleteFramebuffers(1, &w.fbo);
        glDeleteRenderbuffers(1, &w.color);
        glDeleteRenderbuffers(1, &w.depth);
    }
    w = WorldTarget{};
}

bool EnsureWorldTarget(int width, int height) {
    auto& w = State().world;
    if (w.fbo && w.width == width && w.height == height && w.generation == GlContext::Generation()) return true;
    ReleaseWorldTarget();
    w.width = width;
    w.height = height;
    w.generation = GlContext::Generation();
    glGenRenderbuffers(1, &w.color);
    glBindRenderbuffer(GL_RENDERBUFFER, w.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    // Depth with stencil, as the window's: cameras clear both in whole words (see RenderCamera).
    glGenRenderbuffers(1, &w.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, w.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &w.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, w.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, w.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, w.depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("#RenderPipeline# World framebuffer incomplete for " + std::to_string(width) + "x" +
                   std::to_string(height));
        ReleaseWorldTarget();
    }
    return ok;
}

bool EnsureShadowMap(int size) {
    auto& sm = State().shadow;
    if (sm.fbo && sm.size == size && sm.generation == GlContext::Generation()) return true;
    if (sm.fbo && sm.generation == GlContext::Generation()) {
        glDeleteFramebuffers(1, &sm.fbo);
        glDeleteTextures(1, &sm.tex);
    }
    sm = ShadowMap{};
    sm.size = size;
    sm.generation = GlContext::Generation();
    glGenTextures(1, &sm.tex);
    glBindTexture(GL_TEXTURE_2D, sm.tex);
    // Float depth: a software rasteriser clears it with plain stores and reads it without
    // unpacking (24-bit depth shares its word with 8 unused bits that every clear preserves).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &sm.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sm.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, sm.tex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) Log::Error("#RenderPipeline# Shadow map framebuffer incomplete");
    return ok;
}

// Renders the casters into the light's depth map; false when there is nothing to shadow.
// The light's box is fitted to the casters alone: a directional light's shadow falls only where
// a caster is between the light and the receiver, so nothing outside the casters' footprint can
// be shadowed, and receivers beyond the far plane compare at depth 1 (see Object.glsl).
// Everything the shadow pass's picture depends on: when it equals the key of the map in hand,
// drawing it again would give the same depths.
std::vector<std::uint64_t> ShadowKey(const Camera& cam, const Light& light, const std::vector<Draw>& casters,
                                     const std::shared_ptr<Shader>& replacement) {
    std::vector<std::uint64_t> k;
    k.reserve(8 + casters.size() * 20);
    auto bits = [&](const float* v, int n) {
        for (int i = 0; i < n; ++i) {
            std::uint32_t u = 0;
            std::memcpy(&u, &v[i], sizeof u);
            k.push_back(u);
        }
    };
    auto ptr = [&](const void* p) { k.push_back(reinterpret_cast<std::uintptr_t>(p)); };
    glm::mat4 lightWorld = light.GetTransform().LocalToWorldMatrix();
    bits(glm::value_ptr(lightWorld), 16);
    k.push_back(static_cast<std::uint64_t>(light.shadowResolution));
    k.push_back(GlContext::Generation());
    k.push_back(cam.cullingMask);
    ptr(replacement.get());
    k.push_back(Shader::GlobalsVersion());
    for (const Draw& d : casters) {
        ptr(d.renderer);
        ptr(d.material);
        k.push_back(d.material->Version());
        ptr(d.material->shader.get());
        k.push_back(static_cast<std::uint64_t>(d.submesh) << 32 | static_cast<std::uint64_t>(d.cull));
        const Mesh* mesh = d.renderer->GetMesh().get();
        ptr(mesh);
        k.push_back(mesh ? mesh->Version() : 0);
        bits(glm::value_ptr(d.model), 16);
        // A caster whose depth pass reads the clock (vertex animation) changes every frame.
        Shader* shader = replacement ? replacement.get() : d.material->shader.get();
        if (Shader::Program* p = shader->GetVariant(KeywordsFor(*d.material, true)); p && p->Location("u_Time") >= 0) {
            double t = Time::GameTime();
            std::uint64_t u = 0;
            std::memcpy(&u, &t, sizeof u);
            k.push_back(u);
        }
        Bounds b = d.renderer->GetBounds();
        bits(&b.min.x, 3);
        bits(&b.max.x, 3);
    }
    return k;
}

bool ShadowPass(const Camera& cam, const Light& light, FrameUniforms& f, const std::shared_ptr<Shader>& replacement) {
    std::vector<Draw> casters;
    Collect(cam, casters, true);
    casters.erase(
        std::remove_if(casters.begin(), casters.end(), [](const Draw& d) { return d.queue >= TRANSPARENT_QUEUE; }),
        casters.end());
    if (casters.empty()) return false;
    Bounds world;
    for (const Draw& d : casters) world.Encapsulate(d.renderer->GetBounds());
    if (world.IsEmpty()) return false;
    if (!EnsureShadowMap(light.shadowResolution)) return false;
    f.shadowTexel = 1.0f / static_cast<float>(light.shadowResolution);
    // Nothing a caster, the light or the camera's mask shows moved: the map in hand is this
    // frame's map (a still scene, and every frame of a menu over it).
    std::vector<std::uint64_t> key = ShadowKey(cam, light, casters, replacement);
    auto& held = State().shadow;
    if (key == held.key) {
        f.lightVP = held.lightVP;
        State().stats.shadowMapsReused++;
        return true;
    }
    glm::vec3 dir = glm::normalize(light.GetTransform().Forward());
    glm::vec3 c = world.Center();
    float r = std::max(0.01f, glm::length(world.Extents()));
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(c - dir * (r * 2.0f), c, up);
    Bounds ls;  // the casters in light space (looking along -z)
    for (const Draw& d : casters) {
        Bounds b = d.renderer->GetBounds();
        for (int k = 0; k < 8; ++k) {
            glm::vec3 p((k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y, (k & 4) ? b.max.z : b.min.z);
            ls.Encapsulate(glm::vec3(view * glm::vec4(p, 1.0f)));
        }
    }
    glm::vec3 pad = glm::max(ls.max - ls.min, glm::vec3(0.01f)) * SHADOW_FIT_MARGIN;
    ls.min -= pad;
    ls.max += pad;
    glm::mat4 proj = glm::ortho(ls.min.x, ls.max.x, ls.min.y, ls.max.y, std::max(0.001f, -ls.max.z), -ls.min.z);
    f.lightVP = proj * view;
    held.key = std::move(key);
    held.lightVP = f.lightVP;
    State().stats.shadowMapsDrawn++;

    PassScope scope(RenderPipeline::Pass::SHADOW);
    auto& sm = State().shadow;
    glBindFramebuffer(GL_FRAMEBUFFER, sm.fbo);
    glViewport(0, 0, sm.size, sm.size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    FrameUniforms sf = f;
    sf.view = view;
    sf.proj = proj;
    CullState cull;
    for (const Draw& d : casters) {
        Shader* shader = replacement ? replacement.get() : d.material->shader.get();
        std::set<std::string> keywords = KeywordsFor(*d.material, true);
        Shader::Program* p = shader->GetVariant(keywords);
        if (!p || !p->ok) continue;
        // Closed meshes store their far side: the lit near side then never shadows itself.
        cull.Set(d.cull == Shader::Cull::BACK    ? Shader::Cull::FRONT
                 : d.cull == Shader::Cull::FRONT ? Shader::Cull::BACK
                                                 : Shader::Cull::OFF,
                 view, d.model);
        BindMaterial(*p, *shader, *d.material, sf, d.model, false);
        Issue(d, *shader, keywords);
    }
    cull.Reset();
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

void DrawSky(const FrameUniforms& f) {
    auto sky = RenderSettings::Skybox();
    if (!sky || !sky->shader) return;
    Shader::Program* p = sky->shader->GetVariant(KeywordsFor(*sky, false));
    if (!p || !p->ok) return;
    auto& s = State();
    if (!s.skyVao || s.skyGeneration != GlContext::Generation()) {
        glGenVertexArrays(1, &s.skyVao);  // attribute-less: the vertex stage places the bands
        s.skyGeneration = GlContext::Generation();
    }
    PassScope scope(RenderPipeline::Pass::SKY);
    BindMaterial(*p, *sky->shader, *sky, f, glm::mat4(1.0f), false);
    if (int loc = p->Location("u_Bands"); loc >= 0) glUniform1f(loc, static_cast<float>(SKY_BANDS));
    // Drawn after the opaque objects at the far plane: the depth test leaves only the pixels they
    // did not cover to shade.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(s.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, SKY_BANDS * 6);
    auto& stats = State().stats;
    stats.drawCalls++;
    stats.triangles += SKY_BANDS * 2;
    stats.passes[static_cast<int>(RenderPipeline::Pass::SKY)].draws++;
    stats.passes[static_cast<int>(RenderPipeline::Pass::SKY)].triangles += SKY_BANDS * 2;
    glDepthMask(GL_TRUE);
}

}  // namespace

GpuMeshCache& RenderPipeline::Meshes() {
    return State().meshes;
}
void RenderPipeline::SetPassTiming(bool on) {
    State().passTiming = on;
}
void RenderPipeline::SetDrawTiming(bool on) {
    State().drawTiming = on;
}

const char* RenderPipeline::PassName(Pass pass) {
    switch (pass) {
    case Pass::SHADOW:
        return "shadow";
    case Pass::OPAQUE:
        return "opaque";
    case Pass::SKY:
        return "sky";
    case Pass::TRANSPARENT:
        return "transparent";
    case Pass::COUNT:
        break;
    }
    return "?";
}
const RenderPipeline::Stats& RenderPipeline::FrameStats() {
    return State().stats;
}

void RenderPipeline::RenderAll() {
    if (!GlContext::IsCurrent()) return;
    State().stats = Stats{};
    State().meshes.Sweep();
    std::vector<Camera*> cams = Camera::All();
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    auto& s = State();
    const int screenW = Screen::Width(), screenH = Screen::Height();
    const int worldW = std::max(1, static_cast<int>(std::lround(screenW * s.renderScale)));
    const int worldH = std::max(1, static_cast<int>(std::lround(screenH * s.renderScale)));
    bool toWindow = std::any_of(cams.begin(), cams.end(), [](Camera* c) { return !c->targetTexture; });
    s.drawingWorld = toWindow && !RenderTexture::Active() && (worldW < screenW || worldH < screenH) &&
                     EnsureWorldTarget(worldW, worldH);
    s.stats.worldWidth = s.drawingWorld ? worldW : screenW;
    s.stats.worldHeight = s.drawingWorld ? worldH : screenH;
    if (s.drawingWorld) {
        // What the window would show where no camera draws (the app shell clears it so).
        glBindFramebuffer(GL_FRAMEBUFFER, s.world.fbo);
        glViewport(0, 0, worldW, worldH);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (Camera* c : cams) {
        RenderCamera(*c, nullptr);
        if (!s.drawingWorld) DebugDraw::Render(*c);
    }
    if (!s.drawingWorld) {
        if (s.renderScale < 1.0f && !toWindow && !RenderTexture::Active()) {
            // Nothing draws to the window, and the app shell leaves it to this stage (WindowCovered).
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, screenW, screenH);
            glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        return;
    }
    s.drawingWorld = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.world.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, worldW, worldH, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The debug lines stay one pixel wide: drawn over the stretched picture, without depth.
    for (Camera* c : cams) DebugDraw::Render(*c);
}

void RenderPipeline::SetRenderScale(float scale) {
    if (!std::isfinite(scale)) scale = 1.0f;
    State().renderScale = std::clamp(scale, MIN_RENDER_SCALE, 1.0f);
}

float RenderPipeline::RenderScale() {
    return State().renderScale;
}

bool RenderPipeline::WindowCovered() {
    return State().renderScale < 1.0f;
}

void RenderPipeline::RenderCamera(Camera& cam, std::shared_ptr<Shader> replacement) {
    if (!GlContext::IsCurrent()) return;
    auto& s = State();
    s.stats.cameras++;
    FrameUniforms f;
    f.view = cam.WorldToCameraMatrix();
    f.proj = cam.ProjectionMatrix();
    f.cameraPos = cam.GetTransform().Position();
    f.ambient = RenderSettings::AmbientLight();
    Light* light = Light::Main();
    if (light) {
        f.lightDir = -glm::normalize(light->GetTransform().Forward());
        f.lightColor = light->color * light->intensity;
        if (cam.renderShadows && light->shadows != LightShadows::NONE && ShadowPass(cam, *light, f, replacement))
            f.shadowStrength = light->shadowStrength;
    }

    RenderTexture* target = cam.targetTexture ? cam.targetTexture : RenderTexture::Active();
    // The camera's pixels (projection, screen points) stay the window's; only the picture is smaller.
    const bool world = !target && s.drawingWorld;
    if (target)
        target->BindForDrawing();
    else
        glBindFramebuffer(GL_FRAMEBUFFER, world ? s.world.fbo : 0);
    int w = target ? target->Width() : world ? s.world.width : Screen::Width();
    int h = target ? target->Height() : world ? s.world.height : Screen::Height();
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    // The stencil (never used) is cleared with the depth: depth and stencil share their words, and
    // a software rasteriser clears whole words with plain stores but only the depth of each word
    // by reading it back first.
    glStencilMask(0xFF);
    glClearStencil(0);
    switch (cam.clearFlags) {
    case CameraClearFlags::SKYBOX:
    case CameraClearFlags::SOLID_COLOR:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case CameraClearFlags::DEPTH:
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case CameraClearFlags::NOTHING:
        break;
    }
    std::vector<Draw> draws;
    Collect(cam, draws, false);
    std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
        bool ta = a.queue >= TRANSPARENT_QUEUE, tb = b.queue >= TRANSPARENT_QUEUE;
        if (ta != tb) return !ta;
        if (ta) return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
        if (a.queue != b.queue) return a.queue < b.queue;
        // Front to back: the depth test then rejects hidden fragments before they are shaded,
        // which is most of the cost in a software rasteriser.
        return a.distance < b.distance;
    });
    auto firstTransparent =
        std::find_if(draws.begin(), draws.end(), [](const Draw& d) { return d.queue >= TRANSPARENT_QUEUE; });
    auto drawRange = [&](auto from, auto to, bool transparent) {
        CullState cull;
        if (transparent)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glDepthMask(transparent ? GL_FALSE : GL_TRUE);
        for (auto it = from; it != to; ++it) {
            const Draw& d = *it;
            Shader* shader = replacement ? replacement.get() : d.material->shader.get();
            bool receive = f.shadowStrength > 0.0f && d.renderer->receiveShadows;
            std::set<std::string> keywords = KeywordsFor(*d.material, false, receive);
            DropKeywordsOutsideRegions(keywords, *shader, *d.material, d.renderer->GetBounds());
            Shader::Program* p = shader->GetVariant(keywords);
            if (!p || !p->ok) continue;
            cull.Set(d.cull, f.view, d.model);
            // Alpha of the target keeps coverage (read-back and thumbnails rely on it).
            if (transparent && shader->BlendMode() == Shader::Blend::ADDITIVE)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
            else if (transparent)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            BindMaterial(*p, *shader, *d.material, f, d.model, d.renderer->receiveShadows);
            Issue(d, *shader, keywords);
        }
        cull.Reset();
    };
    {
        PassScope scope(RenderPipeline::Pass::OPAQUE);
        drawRange(draws.begin(), firstTransparent, false);
    }
    if (cam.clearFlags == CameraClearFlags::SKYBOX) DrawSky(f);
    if (firstTransparent != draws.end()) {
        PassScope scope(RenderPipeline::Pass::TRANSPARENT);
        drawRange(firstTransparent, draws.end(), true);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderPipeline::Shutdown() {
    auto& s = State();
    s.meshes.Clear();
    if (GlContext::IsCurrent() && s.shadow.fbo && s.shadow.generation == GlContext::Generation()) {
        glDeleteFramebuffers(1, &s.shadow.fbo);
        glDeleteTextures(1, &s.shadow.tex);
    }
    if (GlContext::IsCurrent() && s.skyVao && s.skyGeneration == GlContext::Generation())
        glDeleteVertexArrays(1, &s.skyVao);
    if (GlContext::IsCurrent() && s.query && s.queryGeneration == GlContext::Generation()) glDeleteQueries(1, &s.query);
    s.query = 0;
    ReleaseWorldTarget();
    s.shadow = ShadowMap{};
    s.skyVao = 0;
    s.white.reset();
    s.black.reset();
    s.gray.reset();
}
