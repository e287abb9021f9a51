#pragma once
#include "platform/render/Texture.h"

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
};

// An 8-bit RGBA image held on the CPU and uploaded on demand. Row 0 is the bottom row, as GL
// reads it back; PNG loading flips on load so the top of a picture is the last row.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, bool mipmaps = true);
    ~Texture2D() override;

    bool MipMaps() const { return mipmaps; }
    // Bytes, four per pixel, row by row from the bottom.
    const std::vector<std::uint8_t>& GetRawData() const { return pixels; }
    void SetRawData(std::vector<std::uint8_t> rgba);
    // Colour in 0..1; coordinates clamped into the image.
    glm::vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const glm::vec4& color);
    std::vector<glm::vec4> GetPixels() const;
    // Marks the CPU pixels for upload on the next use.
    void Apply();

    // Copies a rectangle of the active render target (RenderTexture::Active(), or the default
    // framebuffer) into this texture at (destX, destY). Needs a context.
    void ReadPixels(const RectInt& source, int destX, int destY);

    unsigned GlTexture() override;

private:
    void Release();

    bool mipmaps;
    std::vector<std::uint8_t> pixels;
    unsigned glName = 0;
    unsigned glGeneration = 0;
    bool dirty = true;
};
