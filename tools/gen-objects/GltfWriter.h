#pragma once
#include "Geometry.h"

#include <filesystem>
#include <string>
#include <vector>

// Writes named meshes, each a list of parts (one glTF primitive = one submesh), as "<name>.gltf"
// with its buffer in "<name>.bin".
struct NamedMesh {
    std::string name;
    std::vector<Part> submeshes;
};

bool WriteGltf(const std::filesystem::path& gltfPath, const std::vector<NamedMesh>& meshes);
