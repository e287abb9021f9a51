#pragma once
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"
#include "slicer/UVMap.h"

#include <memory>
#include <vector>

class Material;
class SceneObject;
class SliceableObject;

// The viewer's cutting: the real slicer on a level object, as the game cuts, so the look of
// cuts can be judged by eye. A tap (or Cut()) brings the knife down through the part of the
// object past the knife (x = 0): the slice curls away with the bend shader while the knife goes
// down, the body gets its cap, and the tray holder then moves the object on for the next cut.
// Sits on the tray holder; the object template is its child.
class SlicePreview : public Component {
public:
    // The length of object a cut takes off.
    float step = 0.3f;
    // Seconds the knife takes through the object.
    float cutSeconds = 0.9f;
    // Bend at the end of the cut (part of a turn one radius above the axis, see Object.glsl).
    float bendAngle = 0.2f;
    // Planes the slice is subdivided along for the curl: 8 keep its arc smooth at this bend, and
    // every plane adds triangles that the renderer pays for each frame.
    int bendCuts = 8;

    // Starts a cut when none is running; false when nothing is left to cut or the slicer
    // returned no slice.
    bool Cut();
    // Ends a running cut at once (tests and screenshots).
    void Finish();
    int Cuts() const { return cutCount; }
    SceneObject* Body() const;
    SceneObject* LastSlice() const;

    void Start() override;
    void Update() override;

private:
    bool Prepare();
    void ApplyBend(float t);

    SliceableObject* source = nullptr;
    SceneObject* body = nullptr;
    SceneObject* knife = nullptr;
    SceneObject* slice = nullptr;
    std::vector<std::shared_ptr<Material>> sliceMaterials;
    Bounds bounds;
    UVMap uvMap;
    float lastCut = 0.0f;
    float cutBegin = 0.0f, cutEnd = 0.0f;
    float cutTime = -1.0f;
    float knifeRest = 0.95f;
    int cutCount = 0;
};
