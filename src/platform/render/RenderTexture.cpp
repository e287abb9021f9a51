/*
 * Makes, binds, clears, resolves and reads back an off-screen colour target. GL objects are
 * created lazily: drawing, clearing and sampling go through Create, which does nothing while the
 * objects belong to the current context generation. Drawing goes to the multisampled framebuffer
 * when there is one and marks the texture stale; sampling or reading then calls Resolve, which
 * copies the colour over once. When the generation has changed, the old names are forgotten, not
 * deleted, and the next use builds new objects.
 */
#include "platform/render/RenderTexture.h"

#include "platform/core/Log.h"
#include "platform/render/GlContext.h"

#include <epoxy/gl.h>

#include <algorithm>

// Makes no GL calls, so a target can be built before a context exists. Sizes below 1 become 1.
RenderTexture::RenderTexture(int w, int h, int depth) : depthBits(depth) {
    width = std::max(1, w);
    height = std::max(1, h);
    wrapMode = TextureWrapMode::CLAMP;
}

RenderTexture::~RenderTexture() {
    // Otherwise the static pointer would outlive the object it names.
    if (active == this) active = nullptr;
    Release();
}

unsigned RenderTexture::currentGeneration() {
    return GlContext::Generation();
}

bool RenderTexture::Create() {
    if (IsCreated()) return true;
    if (!GlContext::IsCurrent()) {
        Log::Warning("#RenderTexture# Create without a GL context");
        return false;
    }
    // Reached with names left over only when they come from an earlier generation; deleting them
    // here could hit unrelated objects of the new context.
    fbo = colorTex = depthRb = msFbo = msColorRb = msDepthRb = 0;
    generation = GlContext::Generation();
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 samples where the driver allows 4 gives 4; 0 or less gives 1. The inner max
    // keeps the clamp's upper bound from falling below its lower one.
    createdSamples = std::clamp(antiAliasing, 1, std::max(1, maxSamples));

    glGenTextures(1, &colorTex);
    glBindTexture(GL_TEXTURE_2D, colorTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
    // With several samples the depth buffer goes on msFbo instead, since that is where drawing
    // happens and Resolve copies colour only.
    if (depthBits > 0 && createdSamples == 1) {
        glGenRenderbuffers(1, &depthRb);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        // Any depth up to 24 bits gets 24, so 16 also becomes 24; 32 gets the float format.
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits > 24 ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24, width,
                              height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && createdSamples > 1) {
        glGenFramebuffers(1, &msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
        glGenRenderbuffers(1, &msColorRb);
        glBindRenderbuffer(GL_RENDERBUFFER, msColorRb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, createdSamples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColorRb);
        if (depthBits > 0) {
            glGenRenderbuffers(1, &msDepthRb);
            glBindRenderbuffer(GL_RENDERBUFFER, msDepthRb);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, createdSamples,
                                             depthBits > 24 ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24, width,
                                             height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepthRb);
        }
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("#RenderTexture# Framebuffer incomplete for " + std::to_string(width) + "x" +
                   std::to_string(height));
        // The names and generation are already set, so Release can delete the partly built
        // objects, and a later call starts afresh.
        Release();
        return false;
    }
    return true;
}

void RenderTexture::Release() {
    // Without the matching context the names are only zeroed.
    if (fbo && GlContext::IsCurrent() && generation == GlContext::Generation()) {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &colorTex);
        if (depthRb) glDeleteRenderbuffers(1, &depthRb);
        if (msFbo) glDeleteFramebuffers(1, &msFbo);
        if (msColorRb) glDeleteRenderbuffers(1, &msColorRb);
        if (msDepthRb) glDeleteRenderbuffers(1, &msDepthRb);
    }
    fbo = colorTex = depthRb = msFbo = msColorRb = msDepthRb = 0;
    needsResolve = false;
}

void RenderTexture::SetActive(RenderTexture* target) {
    active = target;
}

// Leaves the current binding alone if Create fails, and never sets the viewport.
void RenderTexture::BindForDrawing() {
    if (!Create()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo ? msFbo : fbo);
    needsResolve = msFbo != 0;
}

void RenderTexture::Resolve() {
    if (!needsResolve || !IsCreated()) return;
    // May run in the middle of a camera's draws (a material sampling this texture): keep the
    // caller's framebuffers bound.
    GLint prevDraw = 0, prevRead = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &prevDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prevRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    // Source and destination rectangles are equal, as a multisampled blit needs in GL ES.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(prevDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(prevRead));
    needsResolve = false;
}

void RenderTexture::Clear(float r, float g, float b, float a) {
    if (!Create()) return;
    BindForDrawing();
    glViewport(0, 0, width, height);
    // glClear obeys the write masks, so a mask left off by an earlier draw would keep old
    // contents.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | (depthBits > 0 ? GL_DEPTH_BUFFER_BIT : 0));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Does not create the target: before the first Create the result is all zeros, width * height * 4
// bytes (16 for 2x2).
std::vector<std::uint8_t> RenderTexture::ReadPixels() {
    std::vector<std::uint8_t> out(static_cast<size_t>(width) * height * 4, 0);
    if (!IsCreated()) return out;
    Resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Rows must be tightly packed to fit the vector: with an alignment of 8, a row 3 pixels wide
    // would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return out;
}

unsigned RenderTexture::GlTexture() {
    if (!Create()) return 0;
    Resolve();
    return colorTex;
}
