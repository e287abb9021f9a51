/*
 * Copies the materials of each renderer and writes the bend values to the copies, so slices that
 * share a material can curl differently. Init has to come first, because the setters reach only
 * the materials it collected.
 */
#include "gameplay/Bendable.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

void Bendable::Init(float height_, float angle_) {
    materials.clear();
    for (MeshRenderer* renderer : GetSceneObject().GetComponentsInChildren<MeshRenderer>(true)) {
        std::vector<std::shared_ptr<Material>> instances;
        for (const auto& shared : renderer->GetMaterials()) {
            auto instance = shared ? std::make_shared<Material>(*shared) : nullptr;
            if (instance) {
                instance->EnableKeyword("BOOLEAN_BEND_ON");
                materials.push_back(instance);
            }
            // Null slots are pushed as well, so the other materials keep their index in the
            // renderer.
            instances.push_back(instance);
        }
        renderer->SetMaterials(std::move(instances));
    }
    SetAngle(angle_);
    SetHeight(height_);
}

void Bendable::SetAngle(float value) {
    angle = value;
    for (auto& m : materials) m->SetFloat("_BendAngle", value);
}

void Bendable::SetHeight(float value) {
    height = value;
    for (auto& m : materials) m->SetFloat("_BendHeight", value);
}

void Bendable::SetAxisPosition(float value) {
    // With the slice's origin at y 0.2, an axis at 0.5 is stored as 0.3.
    glm::vec4 offset(0.0f, value - GetTransform().LocalPosition().y, 0.0f, 0.0f);
    for (auto& m : materials) m->SetVector("_BendOffset", offset);
}

void Bendable::OnDestroy() {
    // The renderers may outlive this component for the rest of the frame; they keep their own
    // references, so only the list is let go here.
    materials.clear();
}
