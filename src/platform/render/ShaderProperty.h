#pragma once
#include <memory>

#include <glm/vec4.hpp>

class Texture;

// One value a shader reads: a float, a four-float vector (colours too) or a texture.
struct ShaderProperty {
    enum class Type { FLOAT, VECTOR, TEXTURE };
    Type type = Type::FLOAT;
    float floatValue = 0.0f;
    glm::vec4 vectorValue{0.0f};
    std::shared_ptr<Texture> texture;
    // For texture defaults declared by a shader: "white", "black", "gray", "bump".
    const char* defaultTexture = nullptr;

    static ShaderProperty Float(float v) {
        ShaderProperty p;
        p.type = Type::FLOAT;
        p.floatValue = v;
        return p;
    }
    static ShaderProperty Vector(const glm::vec4& v) {
        ShaderProperty p;
        p.type = Type::VECTOR;
        p.vectorValue = v;
        return p;
    }
    static ShaderProperty Tex(std::shared_ptr<Texture> t) {
        ShaderProperty p;
        p.type = Type::TEXTURE;
        p.texture = std::move(t);
        return p;
    }
};
