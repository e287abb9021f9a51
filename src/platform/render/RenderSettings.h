#pragma once
#include <memory>

#include <glm/vec4.hpp>

class Material;

// Scene-wide look: the ambient light and the sky material drawn behind cameras that clear to the
// sky. The sky shader reads "_Color1" (bottom), "_Color2" (top), "_Intensity" and "_Exponent".
class RenderSettings {
public:
    static glm::vec4 AmbientLight() { return ambient; }
    static void SetAmbientLight(const glm::vec4& c) { ambient = c; }
    static std::shared_ptr<Material> Skybox() { return skybox; }
    static void SetSkybox(std::shared_ptr<Material> m) { skybox = std::move(m); }
    static void Reset();

private:
    static inline glm::vec4 ambient{0.42f, 0.44f, 0.48f, 1.0f};
    static inline std::shared_ptr<Material> skybox;
};
