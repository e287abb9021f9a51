#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

// Axis-aligned boxes for rendering tests: 24 vertices a box with outward normals and outward
// winding. `submeshOf(box, axis)` picks the submesh of the two faces across `axis` of box `box`;
// with `uvAndColours` every face also gets a 0..1 texture square and white vertex colours.
std::shared_ptr<Mesh> BoxMeshes(const std::vector<std::pair<glm::vec3, glm::vec3>>& boxes, int submeshes,
                                const std::function<int(size_t box, int axis)>& submeshOf, bool uvAndColours);
