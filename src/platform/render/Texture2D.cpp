/*
 * Keeps an image in CPU memory and copies it to a GL texture when that texture is next asked for.
 * Pixel edits only change pixels and set dirty; GlTexture then uploads the whole image once and
 * clears the flag. ReadPixels fills the same CPU buffer from a framebuffer. The GL name is tied to
 * the context generation that made it, so a new context gets a new name and a fresh upload.
 */
#include "platform/render/Texture2D.h"

#include "platform/core/Log.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

Texture2D::Texture2D(int w, int h, bool mips) : mipmaps(mips) {
    width = std::max(1, w);
    height = std::max(1, h);
    // SetRawData keeps this size, and the pixel indexing depends on it: 2x3 gives 24 bytes.
    pixels.assign(static_cast<size_t>(width) * height * 4, 0);
}

Texture2D::~Texture2D() {
    Release();
}

void Texture2D::Release() {
    // A name from an older context generation is only forgotten: deleting it could hit another
    // texture that got the same number in the current context.
    if (glName && GlContext::IsCurrent() && glGeneration == GlContext::Generation()) glDeleteTextures(1, &glName);
    glName = 0;
}

void Texture2D::SetRawData(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != pixels.size()) {
        Log::Warning("#Texture2D# SetRawData: " + std::to_string(rgba.size()) + " bytes for a " +
                     std::to_string(width) + "x" + std::to_string(height) + " texture; ignored");
        return;
    }
    pixels = std::move(rgba);
    dirty = true;
}

glm::vec4 Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture2D::SetPixel(int x, int y, const glm::vec4& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    // Rounds to nearest: 0.5 * 255 = 127.5 is stored as 128.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
    dirty = true;
}

std::vector<glm::vec4> Texture2D::GetPixels() const {
    std::vector<glm::vec4> out(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = glm::vec4(pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2], pixels[i * 4 + 3]) / 255.0f;
    }
    return out;
}

void Texture2D::Apply() {
    dirty = true;
}

void Texture2D::ReadPixels(const RectInt& src, int destX, int destY) {
    if (!GlContext::IsCurrent()) {
        Log::Warning("#Texture2D# ReadPixels without a GL context");
        return;
    }
    RenderTexture* rt = RenderTexture::Active();
    if (rt) {
        rt->Resolve();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, rt->Framebuffer());
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    // Clips to the room right of destX: width 64, destX 60 and a source 10 wide copy 4 columns.
    int w = std::min(src.width, width - destX);
    int h = std::min(src.height, height - destY);
    if (w <= 0 || h <= 0) return;
    std::vector<std::uint8_t> rows(static_cast<size_t>(w) * h * 4);
    // The data must be packed tightly to match the buffer; with alignment 8 a 3-pixel row of 12
    // bytes would take 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(src.x, src.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < h; ++y) {
        std::copy_n(&rows[static_cast<size_t>(y) * w * 4], static_cast<size_t>(w) * 4,
                    &pixels[(static_cast<size_t>(destY + y) * width + destX) * 4]);
    }
    dirty = true;
}

unsigned Texture2D::GlTexture() {
    if (!GlContext::IsCurrent()) return 0;
    if (glName && glGeneration != GlContext::Generation()) glName = 0;  // made by a context that is gone
    if (!glName) {
        glGenTextures(1, &glName);
        glGeneration = GlContext::Generation();
        dirty = true;
    }
    glBindTexture(GL_TEXTURE_2D, glName);
    if (dirty) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        dirty = false;
    }
    // Mipmap filters are picked only when mipmaps exist, since without them GL treats the texture
    // as incomplete. These settings are sent on every call because filterMode and wrapMode are
    // public and do not set dirty.
    GLint minF = filterMode == FilterMode::POINT                  ? GL_NEAREST
                 : mipmaps && filterMode == FilterMode::TRILINEAR ? GL_LINEAR_MIPMAP_LINEAR
                 : mipmaps                                        ? GL_LINEAR_MIPMAP_NEAREST
                                                                  : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filterMode == FilterMode::POINT ? GL_NEAREST : GL_LINEAR);
    GLint wrap = wrapMode == TextureWrapMode::REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return glName;
}
