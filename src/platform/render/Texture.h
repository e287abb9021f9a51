#pragma once
#include <string>

enum class FilterMode { POINT, BILINEAR, TRILINEAR };
enum class TextureWrapMode { REPEAT, CLAMP };

// Base of the textures a material can sample. GL names are made on first use (a context must be
// current then) and freed with the texture.
class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    FilterMode filterMode = FilterMode::BILINEAR;
    TextureWrapMode wrapMode = TextureWrapMode::REPEAT;

    // The GL texture to sample, uploading or creating it when needed; 0 without a context.
    virtual unsigned GlTexture() = 0;

protected:
    Texture() = default;
    int width = 0;
    int height = 0;
    std::string name;
};
