#pragma once
#include "platform/jobs/NativeList.h"
#include "platform/render/Mesh.h"

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// The object's height profile on its own: renders what lies on the layer "Objects" inside
// `bounds` once, orthographically from the front (looking along +z), and records per pixel
// column the highest and lowest covered row. SliceableObject uses the same render.
class SlicerMeshTop {
public:
    using Profile = NativeList<glm::ivec2>;

    // Fixed scale from profile rows to heights: 1/512 of the bounds' height per row, which
    // matches the profile only when it is 512 rows high (the height the game uses).
    static constexpr float ROW_SCALE = 0.001953125f;

    SlicerMeshTop(const Bounds& bounds, int height);
    ~SlicerMeshTop();
    SlicerMeshTop(const SlicerMeshTop&) = delete;
    SlicerMeshTop& operator=(const SlicerMeshTop&) = delete;

    void Dispose();
    // (x, top, bottom); (x, -1, -1) and false when x lies outside or there is no profile.
    bool TryGetPosition(float x, const Bounds& bounds, glm::vec3& position) const;

    const Profile* GetProfile() const { return profile.get(); }
    float maxY = -1.0f;

    // The render and scan: a profile of round(min(4, width / height) * height) columns, each
    // (top, bottom) in rows counted down from the top edge, (0, height - 1) for an empty
    // column; `maxY` the height of the highest covered row. Needs a GL context; without one the
    // render is empty.
    static std::unique_ptr<Profile> Build(const Bounds& bounds, int height, float& maxY);

private:
    std::unique_ptr<Profile> profile;
};
