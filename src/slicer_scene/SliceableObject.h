#pragma once
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"
#include "slicer/MaterialCross.h"
#include "slicer/SlicePosition.h"
#include "slicer_scene/SlicerMeshTop.h"
#include "util/Poolable.h"

#include <memory>
#include <set>
#include <vector>

class Material;
class Texture2D;

// The component on each level object's template: the mesh to cut, the materials of its
// submeshes and of its cut faces, cut-face rules by position along the object, and the height
// profile the cutting loop probes under the knife.
//
// Pooled like every level object: spawned per level, given back with Destroy().
class SliceableObject : public Quillfen::Utils::Poolable {
public:
    bool UseGlobalUV = false;
    bool castShadows = true;
    std::vector<std::shared_ptr<Material>> materialsCross;
    std::vector<MaterialCross> cross;
    std::vector<std::shared_ptr<Material>> materials;
    std::shared_ptr<Mesh> mesh;
    // Row 1 marks forbidden cut positions by alpha; none for most objects.
    std::shared_ptr<Texture2D> Pattern;
    // Height of the highest silhouette point; -1 until BuildSideMap.
    float maxY = -1.0f;

    // Empties crossUsed and hides the object (the level keeps it as the source of mesh and
    // materials). Returns itself.
    SliceableObject* Init();
    // Gives the object back: empties crossUsed, frees the profile, then the pool's teardown.
    void Destroy() override;

    // Cut-face materials for a cut at `percent` (0..1 along the object). Slice id 0 asks for the
    // slice, 1 for the body; only the body's request consumes a one-time rule.
    std::vector<std::shared_ptr<Material>> GetCrossMaterials(float percent, bool useOverrides, int sliceId);

    // Renders the object's silhouette (what is on the layer "Objects" within `bounds`, world
    // space) once and keeps its top and bottom per pixel column; `height` rows (the game: 512).
    void BuildSideMap(const Bounds& bounds, int height);
    // Top and bottom surface under knife position x (world), and whether the pattern forbids a
    // cut there. False with top and bottom -1 outside the object or before BuildSideMap.
    bool TryGetPosition(float x, const Bounds& bounds, SlicePosition& position) const;

    const std::set<int>& CrossUsed() const { return crossUsed; }
    const SlicerMeshTop::Profile* Profile() const { return profile.get(); }

    void OnDestroy() override;

    // Makes "SliceableObject" blocks of data templates into this component (see assets/objects).
    static void RegisterTemplateReader();

private:
    void FreeProfile();

    std::set<int> crossUsed;
    std::unique_ptr<SlicerMeshTop::Profile> profile;
};
