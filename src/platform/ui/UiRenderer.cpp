/*
 * Gathers the visible graphics of all canvases into one vertex and index stream and draws it in
 * batches over the default framebuffer. Render first runs Build, which lays out, filters,
 * transforms and batches on the CPU and fills the statistics; only with a current context do
 * EnsureGl, the buffer uploads and the draw loop follow. All steps share one static state. GL
 * names in it are valid for one context generation and are made again when that changes.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/GlContext.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Positions arrive in window pixels and are mapped to -1..1: on an 800 pixel wide screen x = 400
// becomes 0. The clip rectangle is compared with gl_FragCoord, so it must be in the same pixels,
// counted from the bottom left. The page is a float, hence the tests around half values. There is
// one picture sampler per texture slot, so changing TEXTURE_SLOTS means changing the samplers and
// branches here too.
constexpr char UI_SHADER[] = R"(
uniform vec2 u_ScreenSize;

@vertex
in vec2 a_Position;
in vec2 a_UV;
in vec4 a_Color;
in vec4 a_Clip;
in float a_Page;
out vec2 v_UV;
out vec4 v_Color;
out vec4 v_Clip;
flat out float v_Page;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    v_Clip = a_Clip;
    v_Page = a_Page;
    gl_Position = vec4(a_Position / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}

@fragment
precision mediump float;
uniform sampler2D u_Glyphs;
uniform sampler2D u_Tex0;
uniform sampler2D u_Tex1;
uniform sampler2D u_Tex2;
uniform sampler2D u_Tex3;
in vec2 v_UV;
in vec4 v_Color;
in vec4 v_Clip;
flat in float v_Page;
out vec4 fragColor;
void main() {
    if (gl_FragCoord.x < v_Clip.x || gl_FragCoord.y < v_Clip.y || gl_FragCoord.x > v_Clip.z || gl_FragCoord.y > v_Clip.w)
        discard;
    vec4 c = v_Color;
    if (v_Page > 0.5 && v_Page < 1.5) c.a *= texture(u_Glyphs, v_UV).r;
    else if (v_Page > 1.5 && v_Page < 2.5) c *= texture(u_Tex0, v_UV);
    else if (v_Page > 2.5 && v_Page < 3.5) c *= texture(u_Tex1, v_UV);
    else if (v_Page > 3.5 && v_Page < 4.5) c *= texture(u_Tex2, v_UV);
    else if (v_Page > 4.5) c *= texture(u_Tex3, v_UV);
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// Page codes in the vertex stream.
constexpr float PAGE_PLAIN = 0.0f;
// The atlas holds coverage in its red channel; it scales the vertex alpha and leaves the colour
// alone.
constexpr float PAGE_GLYPHS = 1.0f;
// Slot i is sent as page 2 + i, so slot 2 is page 4, which the shader reads from u_Tex2.
constexpr float PAGE_FIRST_SLOT = 2.0f;

// Interleaved layout of the vertex buffer. EnsureGl describes it by the offset of each group's
// first float, so x y, u v and r g b a must stay adjacent and in order.
struct GpuVertex {
    float x, y, u, v;
    float r, g, b, a;
    float clip[4];
    float page;
};

// A run of the shared index list drawn with one set of pictures. The texture pointers do not own:
// a graphic must keep its texture alive until Render has drawn it.
struct Batch {
    size_t firstIndex = 0;
    size_t indexCount = 0;
    std::array<Texture*, UiRenderer::TEXTURE_SLOTS> textures{};
    int used = 0;
};

// The generation says which context the GL names belong to. The glyph version starts at a value
// meant to differ from the atlas's, so that the first use uploads.
struct RendererState {
    std::shared_ptr<Shader> shader;
    unsigned vao = 0, vbo = 0, ibo = 0, glyphTexture = 0;
    unsigned generation = 0;
    std::uint64_t glyphVersion = ~0ull;
    int glyphW = 0, glyphH = 0;
    std::vector<GpuVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
    UiRenderer::Stats stats;
};

RendererState& State() {
    static RendererState s;
    return s;
}

// Names are deleted only in the context that made them; in another one the same numbers could
// belong to other objects. They are zeroed either way, so that the next EnsureGl builds new ones.
void ReleaseGl() {
    auto& s = State();
    if (GlContext::IsCurrent() && s.generation == GlContext::Generation()) {
        if (s.vbo) glDeleteBuffers(1, &s.vbo);
        if (s.ibo) glDeleteBuffers(1, &s.ibo);
        if (s.vao) glDeleteVertexArrays(1, &s.vao);
        if (s.glyphTexture) glDeleteTextures(1, &s.glyphTexture);
    }
    s.vao = s.vbo = s.ibo = s.glyphTexture = 0;
    s.glyphVersion = ~0ull;
    s.shader.reset();
}

// Appends graphics in canvas and draw-list order and adds only to the last batch, so later widgets
// still cover earlier ones. Needs no GL context.
void Build() {
    auto& s = State();
    s.vertices.clear();
    s.indices.clear();
    s.batches.clear();
    s.stats = {};
    GlyphAtlas& atlas = GlyphAtlas::Default();
    // Glyph vertices carry atlas pixels, scaled here to 0..1: pixel 128 of a 512 wide atlas gives
    // 0.25. The lower bound of 1 avoids dividing by zero for an empty atlas.
    glm::vec2 glyphScale(1.0f / std::max(1, atlas.Size().x), 1.0f / std::max(1, atlas.Size().y));
    float H = static_cast<float>(Screen::Height());
    for (Canvas* canvas : Canvas::All()) {
        // Widgets made or moved since an earlier hit test of this frame are drawn where they are now.
        canvas->UpdateCanvas(true);
        float f = canvas->ScaleFactor();
        glm::vec2 half = canvas->Size() * 0.5f;
        for (const auto& item : canvas->DrawList()) {
            if (!item.drawn || item.alpha <= 0.0f) continue;
            Graphic* g = item.graphic;
            RectTransform* rt = g->Rect();
            if (!rt) continue;
            const UiMesh& mesh = g->GetMesh(f);
            if (mesh.Empty()) continue;
            // A fully transparent graphic (an idle shade, a faded widget) still covers its pixels
            // on a software rasteriser: leave it out.
            bool visible = false;
            for (const UiVertex& v : mesh.vertices) {
                if (v.color.a > 0.0f) {
                    visible = true;
                    break;
                }
            }
            if (!visible) continue;
            // An empty or inverted clip, such as left 10 and right 10, lets nothing through.
            // Written as a negated test, it also drops a clip with NaN in it.
            if (!(item.clip.z > item.clip.x && item.clip.w > item.clip.y)) continue;
            ++s.stats.graphics;
            float page = PAGE_PLAIN;
            std::shared_ptr<Texture> tex = g->MainTexture();
            // Glyph and plain graphics need no picture slot, so they join the current batch
            // whatever it holds.
            if (g->UsesGlyphAtlas()) {
                page = PAGE_GLYPHS;
            } else if (tex) {
                if (s.batches.empty()) s.batches.push_back({});
                Batch* b = &s.batches.back();
                int slot = -1;
                for (int i = 0; i < b->used; ++i)
                    if (b->textures[i] == tex.get()) slot = i;
                // A new batch is cut only when a fifth distinct picture arrives: A B C D A shares
                // one draw, and a following E opens the next. The new batch starts at the current
                // end of the index list.
                if (slot < 0 && b->used == UiRenderer::TEXTURE_SLOTS) {
                    s.batches.push_back({});
                    b = &s.batches.back();
                    b->firstIndex = s.indices.size();
                }
                if (slot < 0) {
                    slot = b->used++;
                    b->textures[slot] = tex.get();
                }
                page = PAGE_FIRST_SLOT + static_cast<float>(slot);
            }
            if (s.batches.empty()) s.batches.push_back({});
            const glm::mat4& m = rt->CanvasMatrix();
            // Mesh indices count from the mesh's own first vertex, while all batches share one
            // buffer: with 8 vertices already stored, index 2 becomes 10.
            auto base = static_cast<std::uint32_t>(s.vertices.size());
            for (const UiVertex& v : mesh.vertices) {
                glm::vec4 c = m * glm::vec4(v.position, 0.0f, 1.0f);
                GpuVertex gv;
                // Canvas coordinates are centred, so half the size moves the origin to the bottom
                // left corner before scaling to pixels. With a half width of 400 and a factor of
                // 2, x = 10 lands at 820.
                gv.x = (c.x + half.x) * f;
                gv.y = (c.y + half.y) * f;
                glm::vec2 uv = page == PAGE_GLYPHS ? v.uv * glyphScale : v.uv;
                gv.u = uv.x;
                gv.v = uv.y;
                gv.r = v.color.r;
                gv.g = v.color.g;
                gv.b = v.color.b;
                gv.a = v.color.a * item.alpha;
                for (int k = 0; k < 4; ++k) gv.clip[k] = item.clip[k];
                gv.page = page;
                s.vertices.push_back(gv);
            }
            for (std::uint32_t i : mesh.indices) s.indices.push_back(base + i);
            // Taken from the end of the list each time, so it covers every graphic the batch has
            // received so far.
            s.batches.back().indexCount = s.indices.size() - s.batches.back().firstIndex;
        }
    }
    (void)H;
    s.stats.vertices = s.vertices.size();
    s.stats.triangles = s.indices.size() / 3;
    for (auto& b : s.batches)
        if (b.indexCount > 0) ++s.stats.drawCalls;
}

// Gives the program and makes sure the vertex array and buffers exist. False when the shader has
// no usable variant, in which case the caller must not draw.
bool EnsureGl(Shader::Program*& program) {
    auto& s = State();
    if (s.generation != GlContext::Generation()) {
        // After a context change the old names are only forgotten, not deleted: they mean nothing
        // in the new context.
        s.vao = s.vbo = s.ibo = s.glyphTexture = 0;
        s.glyphVersion = ~0ull;
        s.generation = GlContext::Generation();
    }
    if (!s.shader) s.shader = Shader::FromSource("UiCanvas", UI_SHADER);
    program = s.shader ? s.shader->GetVariant({}) : nullptr;
    if (!program || !program->ok) return false;
    // The array and both buffers are made together, so one name stands for all three.
    if (s.vao) return true;
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ibo);
    // The vertex array must be bound first: it records the index buffer binding and, with each
    // attribute pointer, the vertex buffer bound at that moment.
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    const GLsizei stride = sizeof(GpuVertex);
    auto attrib = [&](const char* name, int size, size_t offset) {
        GLint loc = glGetAttribLocation(program->id, name);
        // A location below zero means the linked program does not use the attribute.
        if (loc < 0) return;
        glEnableVertexAttribArray(static_cast<GLuint>(loc));
        glVertexAttribPointer(static_cast<GLuint>(loc), size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attrib("a_Position", 2, offsetof(GpuVertex, x));
    attrib("a_UV", 2, offsetof(GpuVertex, u));
    attrib("a_Color", 4, offsetof(GpuVertex, r));
    attrib("a_Clip", 4, offsetof(GpuVertex, clip));
    attrib("a_Page", 1, offsetof(GpuVertex, page));
    // Unbound so that a later index buffer binding elsewhere does not change this array.
    glBindVertexArray(0);
    return true;
}

// Binds the atlas to the active texture unit, which the caller selects beforehand. The binding
// comes before the version test because drawing needs it even when the pixels are unchanged.
void UploadGlyphs() {
    auto& s = State();
    GlyphAtlas& atlas = GlyphAtlas::Default();
    if (!s.glyphTexture) glGenTextures(1, &s.glyphTexture);
    glBindTexture(GL_TEXTURE_2D, s.glyphTexture);
    if (s.glyphVersion == atlas.Version()) return;
    // Rows are tightly packed single bytes. With the default alignment of 4, a 510 wide atlas
    // would be read as rows of 512 bytes and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Size().x, atlas.Size().y, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.Pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    s.glyphVersion = atlas.Version();
}

}  // namespace

// The static initialiser runs once, so repeated calls register one stage. The second callback
// drops only the CPU lists, and with them the texture pointers; GL objects stay until Shutdown.
void UiRenderer::Install() {
    static const bool registered = [] {
        Engine::AddSystem(
            FrameStage::RENDER, [] { Render(); },
            [] {
                State().vertices.clear();
                State().indices.clear();
                State().batches.clear();
            });
        return true;
    }();
    (void)registered;
}

void UiRenderer::Render() {
    Build();
    auto& s = State();
    if (!GlContext::IsCurrent() || s.indices.empty()) return;
    Shader::Program* p = nullptr;
    if (!EnsureGl(p)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage accumulates in the framebuffer: 0.5 over 0.5
    // gives 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(p->id);
    if (int loc = p->Location("u_ScreenSize"); loc >= 0)
        glUniform2f(loc, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vertices.size() * sizeof(GpuVertex)), s.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.indices.size() * sizeof(std::uint32_t)),
                 s.indices.data(), GL_STREAM_DRAW);
    // A sampler's position in the program's list serves as its texture unit; -1 when the program
    // does not list it.
    auto unitOf = [&](const std::string& sampler) {
        for (size_t i = 0; i < p->samplers.size(); ++i)
            if (p->samplers[i] == sampler) return static_cast<int>(i);
        return -1;
    };
    // The atlas is bound once for all batches; the pictures go to other units and do not displace
    // it.
    if (int u = unitOf("u_Glyphs"); u >= 0) {
        glActiveTexture(GL_TEXTURE0 + u);
        UploadGlyphs();
    }
    for (const Batch& b : s.batches) {
        if (b.indexCount == 0) continue;
        for (int i = 0; i < b.used; ++i) {
            int u = unitOf("u_Tex" + std::to_string(i));
            if (u < 0) continue;
            // The texture may upload on first use, which binds it to the active unit.
            glActiveTexture(GL_TEXTURE0 + u);
            glBindTexture(GL_TEXTURE_2D, b.textures[i]->GlTexture());
        }
        // The offset is in bytes: a batch starting at index 300 begins at byte 1200.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(b.firstIndex * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    // Depth writes must be on again before the next depth clear, which the mask would otherwise
    // block.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// Has to run while the context is still current for the GL objects to be deleted. A later Render
// creates them again.
void UiRenderer::Shutdown() {
    ReleaseGl();
}

// Refers to the live counters, which the next Render resets and refills.
const UiRenderer::Stats& UiRenderer::LastStats() {
    return State().stats;
}
