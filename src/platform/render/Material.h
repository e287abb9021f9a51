#pragma once
#include "platform/render/Shader.h"
#include "platform/render/ShaderProperty.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

class Texture;

// A shader with its own property values and keywords. Copying makes an independent instance
// (what per-object material instances are); textures are shared between copies.
class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material& other);
    Material& operator=(const Material& other);

    // Moves with every change of a property or keyword; no two states of any materials in the
    // process share a value (a copy gets a value of its own). The public fields are not covered.
    std::uint64_t Version() const { return version; }

    std::string name;
    std::shared_ptr<Shader> shader;
    // -1: the shader's queue.
    int renderQueue = -1;
    int RenderQueue() const;
    // Unset: the shader's cull mode. Set OFF for an open surface that must show both sides.
    std::optional<Shader::Cull> cullOverride;
    Shader::Cull CullMode() const;

    void SetFloat(const std::string& property, float value);
    void SetVector(const std::string& property, const glm::vec4& value);
    void SetColor(const std::string& property, const glm::vec4& value) { SetVector(property, value); }
    void SetTexture(const std::string& property, std::shared_ptr<Texture> value);
    // The material's value, else the shader's default, else zero / null.
    float GetFloat(const std::string& property) const;
    glm::vec4 GetVector(const std::string& property) const;
    glm::vec4 GetColor(const std::string& property) const { return GetVector(property); }
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    // Set on the material itself or declared by its shader.
    bool HasProperty(const std::string& property) const;

    // "_Color" and "_MainTex" with its scale and offset ("_MainTex_ST").
    glm::vec4 Color() const { return GetVector("_Color"); }
    void SetColor(const glm::vec4& value) { SetVector("_Color", value); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> value) { SetTexture("_MainTex", std::move(value)); }
    void SetTextureScale(const std::string& property, const glm::vec2& scale);
    void SetTextureOffset(const std::string& property, const glm::vec2& offset);

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords.count(keyword) > 0; }
    const std::set<std::string>& Keywords() const { return keywords; }

    const std::map<std::string, ShaderProperty>& Properties() const { return properties; }

private:
    const ShaderProperty* Find(const std::string& property) const;
    void Changed();

    std::map<std::string, ShaderProperty> properties;
    std::set<std::string> keywords;
    std::uint64_t version = 0;
};
