#pragma once
#include "platform/core/Component.h"

#include <vector>

#include <glm/vec4.hpp>

enum class LightShadows { NONE, HARD, SOFT };

// A directional light shining along its transform's forward axis. The first enabled light lights
// the scene; with shadows it renders a shadow map of the casters a camera draws.
class Light : public Component {
public:
    glm::vec4 color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::SOFT;
    float shadowStrength = 0.6f;
    // The map is fitted to the casters, so 512 texels keep the soft edges; 1024 cost the viewer
    // scene about a quarter more CPU time a frame in software rendering.
    int shadowResolution = 512;
    float shadowBias = 0.002f;

    static Light* Main();
    static const std::vector<Light*>& All();
    void OnEnable() override;
    void OnDisable() override;
};
