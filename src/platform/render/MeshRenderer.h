#pragma once
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <vector>

class Material;

// Draws a mesh with one material per submesh (a submesh without a material is not drawn; extra
// materials are ignored). For a sliced mesh of n source submeshes that is n body materials then
// n cut-face materials. Disabled or inactive renderers draw nothing and cast no shadow.
class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> GetMesh() const { return mesh; }
    void SetMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }

    const std::vector<std::shared_ptr<Material>>& GetMaterials() const { return materials; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> value) { materials = std::move(value); }
    std::shared_ptr<Material> GetMaterial() const { return materials.empty() ? nullptr : materials.front(); }

    bool shadowCasting = true;
    bool receiveShadows = true;

    // World-space box of the mesh's bounds under this object's transform; empty without a mesh.
    Bounds GetBounds() const;

    // Every enabled renderer that is active in the hierarchy, in the order they were enabled.
    static const std::vector<MeshRenderer*>& All();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
};
