/*
 * Collects coloured line segments in world space and draws them over a camera's picture with one
 * draw call. Line() appends to a shared list, a system in the INPUT stage removes what has
 * expired, and Render() uploads the list if it changed and draws it. Whatever changes the list
 * must set `dirty`, or the buffer no longer matches the vertex count taken from the list. The GL
 * objects belong to one context generation and are made again when it changes. The shared state
 * has no lock, so calls must not overlap between threads.
 */
#include "platform/render/DebugDraw.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/Layers.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <string>

#include <glm/gtc/type_ptr.hpp>

namespace {

// Layers that hold the scene's objects; a camera that shows none of them draws no world.
const std::uint32_t WORLD_LAYERS =
    Layers::MaskOf(Layers::DEFAULT) | Layers::MaskOf(Layers::OBJECTS) | Layers::MaskOf(Layers::SLICES);

constexpr char LINE_SHADER[] = R"(
uniform mat4 u_MatrixVP;

@vertex
in vec3 a_Position;
in vec4 a_Color;
out vec4 v_Color;
void main() {
    v_Color = a_Color;
    gl_Position = u_MatrixVP * vec4(a_Position, 1.0);
}

@fragment
in vec4 v_Color;
out vec4 fragColor;
void main() {
    fragColor = v_Color;
}
)";

// The shader's attribute slots for position and colour (Shader binds these names to them).
constexpr GLuint POSITION_SLOT = 0;
constexpr GLuint COLOR_SLOT = 3;
// The attribute offsets in EnsureGl() and the order of values in Upload() must both follow this
// layout: 7 floats, or 28 bytes, per vertex.
constexpr int FLOATS_PER_VERTEX = 7;  // position xyz, colour rgba

struct DebugDrawState {
    std::vector<DebugDraw::Segment> lines;
    bool enabled = false;
    // Cleared only by ResetAll(), so the warning appears once until then, however often the cap is
    // reached.
    bool capLogged = false;
    // The vertex buffer no longer matches `lines`.
    bool dirty = true;
    // Kept between uploads so its memory is reused.
    std::vector<float> vertices;
    std::shared_ptr<Shader> shader;
    unsigned vao = 0, vbo = 0;
    // The context generation in which `vao` and `vbo` were made.
    unsigned generation = 0;
};

DebugDrawState& State() {
    // Built on first use, so the registration that runs before main does not depend on the order
    // of static initialisation.
    static DebugDrawState state;
    return state;
}

// A one-frame line made in frame 10 survives while the frame is 10 and goes in frame 11. A timed
// line made at 2.0 for 0.5 goes once the time reaches 2.5.
void Expire() {
    auto& s = State();
    const long frame = Time::FrameCount();
    const double now = Time::GameTime();
    auto removed = std::erase_if(
        s.lines, [&](const DebugDraw::Segment& l) { return l.oneFrame ? l.frame < frame : now >= l.expiresAt; });
    if (removed > 0) s.dirty = true;
}

void ReleaseGl() {
    auto& s = State();
    // In another context the same numbers could name someone else's objects, so they are deleted
    // only in the generation that made them. Otherwise they are just forgotten.
    if (GlContext::IsCurrent() && s.generation == GlContext::Generation()) {
        if (s.vbo) glDeleteBuffers(1, &s.vbo);
        if (s.vao) glDeleteVertexArrays(1, &s.vao);
    }
    s.vao = s.vbo = 0;
    s.shader.reset();
}

void ResetAll() {
    auto& s = State();
    s.lines.clear();
    // clear() alone keeps the capacity; this asks for the memory to be given back too.
    s.lines.shrink_to_fit();
    s.vertices.clear();
    s.vertices.shrink_to_fit();
    s.enabled = false;
    s.capLogged = false;
    s.dirty = true;
    ReleaseGl();
}

// Registered before main, never from inside a running frame stage: a first line drawn from a
// tween callback would otherwise add a system while the engine walks its systems.
[[maybe_unused]] const bool registered = [] {
    Engine::AddSystem(
        FrameStage::INPUT, [] { Expire(); }, [] { ResetAll(); });
    return true;
}();

bool EnsureGl() {
    auto& s = State();
    if (s.vao && s.generation == GlContext::Generation()) return true;
    s.vao = s.vbo = 0;  // names of an older context are gone with it
    s.generation = GlContext::Generation();
    // The new buffer is empty, so the next Upload() has to fill it even if the lines have not
    // changed.
    s.dirty = true;
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glBindVertexArray(s.vao);
    // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so the
    // buffer must be bound before the pointers are set. It can be unbound afterwards, and Render()
    // then needs to bind only the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
    glEnableVertexAttribArray(POSITION_SLOT);
    glVertexAttribPointer(POSITION_SLOT, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(COLOR_SLOT);
    glVertexAttribPointer(COLOR_SLOT, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return s.vao != 0 && s.vbo != 0;
}

void Upload() {
    auto& s = State();
    if (!s.dirty) return;
    s.vertices.clear();
    // Two vertices per line: 100 lines take 100 * 2 * 7 = 1400 floats.
    s.vertices.reserve(s.lines.size() * 2 * FLOATS_PER_VERTEX);
    for (const auto& l : s.lines) {
        for (const glm::vec3& p : {l.from, l.to}) {
            s.vertices.insert(s.vertices.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    // Replaces the buffer's whole storage, so the list may grow or shrink freely between uploads.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vertices.size() * sizeof(float)), s.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    s.dirty = false;
}

}  // namespace

void DebugDraw::Line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color, float duration) {
    auto& s = State();
    // At the cap the new line is the one dropped; those already live stay.
    if (s.lines.size() >= MAX_LINES) {
        if (!s.capLogged) {
            Log::Warning("#DebugDraw# " + std::to_string(MAX_LINES) +
                         " lines live: new lines are dropped until some expire");
            s.capLogged = true;
        }
        return;
    }
    Segment l;
    l.from = from;
    l.to = to;
    l.color = color;
    l.frame = Time::FrameCount();
    // Zero or negative means this frame only, and `expiresAt` then goes unused. An infinite
    // duration is never reached, so such a line stays until Clear() or a reset.
    l.oneFrame = !(duration > 0.0f);  // NaN too
    if (!l.oneFrame) l.expiresAt = Time::GameTime() + static_cast<double>(duration);
    s.lines.push_back(l);
    s.dirty = true;
}

// Lines are collected and expire even while drawing is off, so switching it on shows those still
// live.
void DebugDraw::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool DebugDraw::IsEnabled() {
    return State().enabled;
}

// Refers to the live list, which the next Line(), Clear() or expiry may change.
const std::vector<DebugDraw::Segment>& DebugDraw::Lines() {
    return State().lines;
}

void DebugDraw::Clear() {
    State().lines.clear();
    State().dirty = true;
}

void DebugDraw::Render(const Camera& camera) {
    auto& s = State();
    if (!s.enabled || s.lines.empty() || !GlContext::IsCurrent()) return;
    if (!(camera.cullingMask & WORLD_LAYERS)) return;
    // Made at the first draw that needs it, when a context is known to be current. If that gives
    // null, the next call tries again.
    if (!s.shader) s.shader = Shader::FromSource("DebugLines", LINE_SHADER);
    Shader::Program* p = s.shader ? s.shader->GetVariant({}) : nullptr;
    if (!p || !p->ok || !EnsureGl()) return;
    // Must follow EnsureGl(), which creates the buffer and may mark it dirty.
    Upload();

    // The camera's own target comes first, then the active render texture, then the window's
    // framebuffer at screen size.
    RenderTexture* target = camera.targetTexture ? camera.targetTexture : RenderTexture::Active();
    if (target)
        target->BindForDrawing();
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, target ? target->Width() : Screen::Width(), target ? target->Height() : Screen::Height());
    // Without the depth test, lines also show through geometry in front of them.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha of the target keeps coverage, as the pipeline's transparent draws do.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(p->id);
    if (int loc = p->Location("u_MatrixVP"); loc >= 0) {
        glm::mat4 vp = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
        glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(vp));
    }
    glBindVertexArray(s.vao);
    // The count comes from the list, not the buffer; the two agree because Upload() has just run.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(s.lines.size() * 2));
    // The state a camera pass leaves behind.
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    // The depth mask also governs glClear, so leaving it off would stop later depth clears from
    // working.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
