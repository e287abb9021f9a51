#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "slicer/SlicePlane.h"
#include "slicer/UVMap.h"

class MeshArrayPool;

struct SlicerOptions {
    // The part on the side the normal points to survives.
    SlicePlane planeSlice;
    // Added to every output vertex position (not to the returned volume).
    glm::vec3 offsetPivot{0.0f};
    // Number of subdivision planes; 0 or less for none.
    int32_t cuts = 0;
    // Start of the subdivision range; its normal is every subdivision plane's normal.
    SlicePlane planeFrom;
    // End of the range; only its position is used.
    SlicePlane planeTo;
    // Texture range for the caps; the caller's copy is never modified.
    UVMap uvMap;
    // Mirrors the caps' texture along their first axis.
    bool flipCapX = false;
    // Arrays to write the output mesh into when one of their sets has room (not owned; the call
    // takes at most one set). Null: fresh arrays.
    MeshArrayPool* spareArrays = nullptr;
};
