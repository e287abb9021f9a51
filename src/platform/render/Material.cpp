/*
 * Holds a material's own property values and keywords and resolves lookups against its shader.
 * Setters and keyword switches report through Changed, which takes a new number from a
 * process-wide counter; the pipeline's shadow pass compares these numbers to decide whether its
 * map can be reused. The typed getters go through Find and check the type of what it returns.
 */
#include "platform/render/Material.h"

#include "platform/render/Shader.h"

#include <atomic>

Material::Material(std::shared_ptr<Shader> s) : shader(std::move(s)) {
    Changed();
}

Material::Material(const Material& other)
    : name(other.name), shader(other.shader), renderQueue(other.renderQueue), cullOverride(other.cullOverride),
      properties(other.properties), keywords(other.keywords) {
    Changed();
}

Material& Material::operator=(const Material& other) {
    // Assigning a material to itself changes nothing, so its version stays put.
    if (this == &other) return *this;
    name = other.name;
    shader = other.shader;
    renderQueue = other.renderQueue;
    cullOverride = other.cullOverride;
    properties = other.properties;
    keywords = other.keywords;
    Changed();
    return *this;
}

void Material::Changed() {
    // Atomic, so that threads changing different materials still draw distinct numbers.
    static std::atomic<std::uint64_t> counter{0};
    version = ++counter;
}

void Material::EnableKeyword(const std::string& keyword) {
    // The insert reports whether the keyword was new; enabling it twice moves the version once.
    if (keywords.insert(keyword).second) Changed();
}

void Material::DisableKeyword(const std::string& keyword) {
    if (keywords.erase(keyword)) Changed();
}

int Material::RenderQueue() const {
    // Any negative value defers to the shader. Without a shader the result is 2000, which the
    // pipeline sorts as opaque, below its threshold of 2500.
    if (renderQueue >= 0) return renderQueue;
    return shader ? shader->RenderQueue() : 2000;
}

// A value set again unchanged is no change: per-frame code (tweens, the bend) sets values that
// often stay put, and what reads the version would redo work for nothing.
void Material::SetFloat(const std::string& p, float v) {
    auto it = properties.find(p);
    if (it != properties.end() && it->second.type == ShaderProperty::Type::FLOAT && it->second.floatValue == v) return;
    properties[p] = ShaderProperty::Float(v);
    Changed();
}

void Material::SetVector(const std::string& p, const glm::vec4& v) {
    auto it = properties.find(p);
    if (it != properties.end() && it->second.type == ShaderProperty::Type::VECTOR && it->second.vectorValue == v)
        return;
    properties[p] = ShaderProperty::Vector(v);
    Changed();
}

// Setting the same texture again counts as a change, unlike the float and vector setters.
void Material::SetTexture(const std::string& p, std::shared_ptr<Texture> v) {
    properties[p] = ShaderProperty::Tex(std::move(v));
    Changed();
}

Shader::Cull Material::CullMode() const {
    if (cullOverride) return *cullOverride;
    return shader ? shader->CullMode() : Shader::Cull::OFF;
}

// The material's own value wins whatever its type: a float stored over a texture default makes
// GetTexture return null. The pointer leads into the map that holds the value.
const ShaderProperty* Material::Find(const std::string& p) const {
    if (auto it = properties.find(p); it != properties.end()) return &it->second;
    if (shader) {
        auto& d = shader->Defaults();
        if (auto it = d.find(p); it != d.end()) return &it->second;
    }
    return nullptr;
}

float Material::GetFloat(const std::string& p) const {
    const ShaderProperty* v = Find(p);
    return v && v->type == ShaderProperty::Type::FLOAT ? v->floatValue : 0.0f;
}

glm::vec4 Material::GetVector(const std::string& p) const {
    const ShaderProperty* v = Find(p);
    return v && v->type == ShaderProperty::Type::VECTOR ? v->vectorValue : glm::vec4(0.0f);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const {
    const ShaderProperty* v = Find(p);
    return v && v->type == ShaderProperty::Type::TEXTURE ? v->texture : nullptr;
}

bool Material::HasProperty(const std::string& p) const {
    return Find(p) != nullptr;
}

// The "_ST" vector packs scale in x, y and offset in z, w. A scale of (2, 2) on a property without
// one stores (2, 2, 0, 0), and an offset set earlier survives.
void Material::SetTextureScale(const std::string& p, const glm::vec2& scale) {
    glm::vec4 st = HasProperty(p + "_ST") ? GetVector(p + "_ST") : glm::vec4(1, 1, 0, 0);
    SetVector(p + "_ST", glm::vec4(scale, st.z, st.w));
}

void Material::SetTextureOffset(const std::string& p, const glm::vec2& offset) {
    glm::vec4 st = HasProperty(p + "_ST") ? GetVector(p + "_ST") : glm::vec4(1, 1, 0, 0);
    SetVector(p + "_ST", glm::vec4(st.x, st.y, offset));
}
