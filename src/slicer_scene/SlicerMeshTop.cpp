/*
 * Measures an object's silhouette by drawing it with an orthographic camera and finding the first
 * and last covered pixel of each column. Build returns these rows and the world height of the
 * highest point; the class keeps one such table and turns a world x into top and bottom heights.
 * SliceableObject calls Build directly and owns that result itself.
 */
#include "slicer_scene/SlicerMeshTop.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/Layers.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

std::unique_ptr<SlicerMeshTop::Profile> SlicerMeshTop::Build(const Bounds& bounds, int height, float& maxYOut) {
    height = std::max(1, height);
    glm::vec3 size = bounds.max - bounds.min;
    glm::vec3 center = (bounds.max + bounds.min) * 0.5f;
    // A box 3 wide and 1.5 high gets 1024 columns at 512 rows. The ratio stops at 4, which a box
    // without height gets too, avoiding a division by zero.
    float aspect = size.y > 0.0f ? std::min(4.0f, size.x / size.y) : 4.0f;
    int width = std::max(1, static_cast<int>(std::lround(aspect * static_cast<float>(height))));

    std::vector<std::uint8_t> pixels;
    if (GlContext::IsCurrent()) {
        SceneObject* temp = SceneObject::Create("tempObject");
        temp->GetTransform().SetPosition(center + glm::vec3(0.0f, 0.0f, -100.0f));
        auto* cam = temp->AddComponent<Camera>();
        cam->SetEnabled(false);
        cam->clearFlags = CameraClearFlags::SOLID_COLOR;
        // Alpha 0 marks pixels where nothing was drawn; the scan below counts any alpha above 0 as
        // covered.
        cam->backgroundColor = glm::vec4(0.0f);
        cam->orthographic = true;
        // Half the box height, so that the pixel rows span size.y, which the conversion from rows
        // to world heights relies on.
        cam->orthographicSize = size.y * 0.5f;
        cam->cullingMask = Layers::MaskOf(Layers::OBJECTS);
        cam->forceIntoRenderTexture = true;
        cam->allowHDR = false;
        cam->allowMSAA = false;
        cam->renderShadows = false;  // only coverage is read
        RenderTexture rt(width, height, 0);
        cam->targetTexture = &rt;
        cam->Render();
        // rt ends with this block, so the camera must not keep a pointer to it.
        cam->targetTexture = nullptr;
        SceneObject::Destroy(temp);

        RenderTexture* previous = RenderTexture::Active();
        RenderTexture::SetActive(&rt);
        Texture2D readable(width, height, false);
        readable.ReadPixels({0, 0, width, height}, 0, 0);
        // Puts back the target that was active before the read.
        RenderTexture::SetActive(previous);
        rt.Release();
        pixels = readable.GetRawData();
    } else {
        Log::Warning("#SlicerMeshTop# No GL context: the height profile is empty");
        // With alpha 0 everywhere the profile keeps its full length, but each column counts as
        // uncovered.
        pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    }

    auto profile = std::make_unique<Profile>(Allocator::PERSISTENT, static_cast<size_t>(width));
    // One past the last row, so any covered column replaces it.
    int topMin = height;
    for (int x = 0; x < width; ++x) {
        int highest = -1, lowest = -1;
        for (int r = 0; r < height; ++r) {
            // Four bytes per pixel, alpha last. Row 0 is the lowest, so the entry flips it: of 512
            // rows, covered rows 100 to 300 give top 211 and bottom 411.
            if (pixels[(static_cast<size_t>(r) * width + x) * 4 + 3] > 0) {
                if (lowest < 0) lowest = r;
                highest = r;
            }
        }
        // An uncovered column spans the full height, but it is left out of topMin and so does not
        // raise maxYOut.
        glm::ivec2 entry(0, height - 1);
        if (highest >= 0) {
            entry.x = height - 1 - highest;
            entry.y = height - 1 - lowest;
            topMin = std::min(topMin, entry.x);
        }
        profile->Add(entry);
    }
    maxYOut = center.y + size.y * 0.5f - static_cast<float>(topMin) * size.y * ROW_SCALE;
    return profile;
}

SlicerMeshTop::SlicerMeshTop(const Bounds& bounds, int height) {
    profile = Build(bounds, height, maxY);
}

SlicerMeshTop::~SlicerMeshTop() {
    Dispose();
}

void SlicerMeshTop::Dispose() {
    // Can be called early; the destructor's later call then finds null and does nothing.
    if (profile) profile->Dispose();
    profile.reset();
}

bool SlicerMeshTop::TryGetPosition(float x, const Bounds& bounds, glm::vec3& position) const {
    glm::vec3 size = bounds.max - bounds.min;
    glm::vec3 center = (bounds.max + bounds.min) * 0.5f, extents = size * 0.5f;
    // A box without width gives NaN or infinity, and the negated range test rejects both.
    float a = (x - (center.x - extents.x)) / size.x;
    if (!profile || profile->Length() == 0 || !(a >= 0.0f && a <= 1.0f)) {
        position = {x, -1.0f, -1.0f};
        return false;
    }
    int length = static_cast<int>(profile->Length());
    // The clamp matters at a = 1, which would land one past the last column.
    int i = std::max(0, std::min(length - 1, static_cast<int>(a * static_cast<float>(length))));
    glm::ivec2 tb = (*profile)[static_cast<size_t>(i)];
    float top = center.y + extents.y - size.y * static_cast<float>(tb.x) * ROW_SCALE;
    float bottom = center.y + extents.y - size.y * static_cast<float>(tb.y) * ROW_SCALE;
    // Only x is a coordinate in its usual place: y carries the top height and z the bottom height.
    position = {x, top, bottom};
    return true;
}
