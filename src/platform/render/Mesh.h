#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// Axis-aligned box; an empty box (no point added) has min > max on every axis.
struct Bounds {
    glm::vec3 min{3.4028235e38f};
    glm::vec3 max{-3.4028235e38f};

    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 Center() const { return IsEmpty() ? glm::vec3(0.0f) : (min + max) * 0.5f; }
    glm::vec3 Extents() const { return IsEmpty() ? glm::vec3(0.0f) : (max - min) * 0.5f; }
    void Encapsulate(const glm::vec3& p) {
        min.x = p.x < min.x ? p.x : min.x;
        min.y = p.y < min.y ? p.y : min.y;
        min.z = p.z < min.z ? p.z : min.z;
        max.x = p.x > max.x ? p.x : max.x;
        max.y = p.y > max.y ? p.y : max.y;
        max.z = p.z > max.z ? p.z : max.z;
    }
    void Encapsulate(const Bounds& other);
};

// Width of the index data when the mesh is uploaded. Indices are always held as 32-bit values
// on the CPU; UINT16 only promises that none of them exceeds 65535.
enum class IndexFormat { UINT16, UINT32 };

// CPU-side mesh: vertex channels, submeshes with their index lists and bounds. Plain data; the
// renderer uploads it. Channels other than positions may be empty (absent). Not thread-safe.
class Mesh {
public:
    // Changes with every setter of a channel, the index format or the submeshes (not with the
    // bounds), and no two states of any meshes in the process share a value: the renderer uploads
    // a mesh again only when this moved. A copy starts with its original's value.
    std::uint64_t Version() const { return version; }

    const std::vector<glm::vec3>& GetVertices() const { return vertices; }
    void SetVertices(std::vector<glm::vec3> positions) {
        vertices = std::move(positions);
        Changed();
    }
    size_t VertexCount() const { return vertices.size(); }

    // First texture coordinate channel.
    const std::vector<glm::vec2>& GetUV() const { return uv0; }
    void SetUV(std::vector<glm::vec2> uv) {
        uv0 = std::move(uv);
        Changed();
    }

    const std::vector<glm::vec3>& GetNormals() const { return normals; }
    void SetNormals(std::vector<glm::vec3> values) {
        normals = std::move(values);
        Changed();
    }

    // Colours as four floats (red, green, blue, alpha).
    const std::vector<glm::vec4>& GetColors() const { return colors; }
    void SetColors(std::vector<glm::vec4> values) {
        colors = std::move(values);
        Changed();
    }

    // The position, texture coordinate, normal and colour channels, moved out of a mesh.
    struct Channels {
        std::vector<glm::vec3> vertices;
        std::vector<glm::vec2> uv;
        std::vector<glm::vec3> normals;
        std::vector<glm::vec4> colors;
    };
    // Leaves those four channels empty; their memory goes with the result (to be written again
    // rather than freed and mapped afresh).
    Channels TakeChannels();

    const std::vector<glm::vec4>& GetTangents() const { return tangents; }
    void SetTangents(std::vector<glm::vec4> values) {
        tangents = std::move(values);
        Changed();
    }

    // Growing adds empty submeshes; shrinking drops the last ones.
    int SubMeshCount() const { return static_cast<int>(submeshes.size()); }
    void SetSubMeshCount(int count);

    // Triangle list of submesh i (three indices per triangle). An index out of range returns an
    // empty list.
    const std::vector<uint32_t>& GetIndices(int submesh) const;
    // Logs and ignores a submesh index out of range. With calculateBounds the submesh's bounds
    // and the mesh's bounds are updated from the referenced vertices.
    void SetIndices(int submesh, std::vector<uint32_t> indices, bool calculateBounds = true);

    IndexFormat GetIndexFormat() const { return indexFormat; }
    void SetIndexFormat(IndexFormat format) {
        indexFormat = format;
        Changed();
    }

    // Bounds of all referenced vertices (all vertices when there is no submesh).
    const Bounds& GetBounds() const { return bounds; }
    void SetBounds(const Bounds& value) { bounds = value; }
    Bounds GetSubMeshBounds(int submesh) const;
    void SetSubMeshBounds(int submesh, const Bounds& value);
    void RecalculateBounds();

    size_t TriangleCount() const;

private:
    struct SubMesh {
        std::vector<uint32_t> indices;
        Bounds bounds;
    };

    Bounds ComputeSubMeshBounds(const SubMesh& submesh) const;
    void UnionSubMeshBounds();
    void Changed() { version = NextVersion(); }
    static std::uint64_t NextVersion();

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv0;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec4> tangents;
    std::vector<SubMesh> submeshes;
    IndexFormat indexFormat = IndexFormat::UINT16;
    Bounds bounds;
    std::uint64_t version = NextVersion();
};
