/*
 * Puts the scene look back to its starting values: the ambient colour the header initialises and
 * no sky material.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/Material.h"

void RenderSettings::Reset() {
    ambient = glm::vec4(0.42f, 0.44f, 0.48f, 1.0f);
    skybox.reset();
}
