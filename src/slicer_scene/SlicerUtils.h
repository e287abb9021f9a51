#pragma once
#include "platform/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

class Material;
class SceneObject;

// Turning slicer output into scene objects, and measuring meshes.
class SlicerUtils {
public:
    // Signed volume: for every triangle (a, b, c) of every submesh, dot(a, cross(b, c)) / 6.
    // Positive for a closed mesh whose triangles wind outwards.
    static float GetVolume(const Mesh& mesh);

    // A child of `parent` at its origin showing `mesh`: `materials`, followed by
    // `materialsCross` when given (the slicer's n bodies then n caps). Null without a mesh.
    static SceneObject* CreateGameObject(const std::string& name, SceneObject* parent, std::shared_ptr<Mesh> mesh,
                                         const std::vector<std::shared_ptr<Material>>& materials,
                                         const std::vector<std::shared_ptr<Material>>* materialsCross, bool castShadow);

    // Submesh `idx` of `mesh` as its own object: a holder at the submesh's centre with a child
    // "model" that shows only that submesh where it lies in the mesh. Null for an index out of
    // range or without a mesh.
    static SceneObject* GetSubmesh(const std::string& name, SceneObject* parent, const std::shared_ptr<Mesh>& mesh,
                                   std::shared_ptr<Material> material, int idx);
};
