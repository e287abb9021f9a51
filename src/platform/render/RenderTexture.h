#pragma once
#include "platform/render/Texture.h"

#include <cstdint>
#include <vector>

// A colour target (8-bit RGBA) with an optional depth buffer that cameras render into. With
// antiAliasing > 1 it renders multisampled and resolves before it is sampled or read.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;

    int DepthBits() const { return depthBits; }
    // Samples per pixel (1, 2, 4, 8); takes effect when the GL objects are (re)made.
    int antiAliasing = 1;
    bool useMipMap = false;

    bool IsCreated() const { return fbo != 0 && generation == currentGeneration(); }
    bool Create();
    void Release();

    // The target cameras without their own target draw into, and ReadPixels reads from; null is
    // the default framebuffer.
    static RenderTexture* Active() { return active; }
    static void SetActive(RenderTexture* target);

    // Binds the framebuffer to draw into (the multisampled one when there is one).
    void BindForDrawing();
    // Folds the multisampled buffer into the sampled texture.
    void Resolve();
    // Clears colour (and depth, when it has a depth buffer) to `rgba`.
    void Clear(float r, float g, float b, float a);
    // All pixels, four bytes each, bottom row first.
    std::vector<std::uint8_t> ReadPixels();

    unsigned GlTexture() override;
    unsigned Framebuffer() const { return fbo; }

private:
    static unsigned currentGeneration();

    int depthBits;
    unsigned fbo = 0, colorTex = 0, depthRb = 0;
    unsigned msFbo = 0, msColorRb = 0, msDepthRb = 0;
    int createdSamples = 1;
    unsigned generation = 0;
    bool needsResolve = false;
    static inline RenderTexture* active = nullptr;
};
