// Fuzzes the slicer with random meshes and planes: no crash, no non-finite output from finite
// input, indices inside the vertex arrays, the parallel slicer equal to its twin, and for a
// closed input every kept submesh closed by its cap.
//
// Input layout (missing bytes read as zero): a mode byte (0: triangle soup, 1: jittered
// sphere, 2: jittered layered cylinder), the plane (point and normal, 3 x int16 each),
// subdivision (cuts, from, to), a clear mask and flags (bit 3: snap the vertices near the plane
// onto it, bit 4: jitter finely, so the closed meshes cannot fold, bit 5: add a shifted copy of
// a generated mesh to its own submeshes, so the surface passes through itself and cut outlines
// cross), the channels, with bit 5 the copy's shift (3 x int16), then geometry bytes.
// PARING_FUZZ_VERBOSE=1 explains a failed closedness check; PARING_FUZZ_DUMP=FILE writes the
// input mesh and plane as text.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "FuzzCheck.h"
#include "platform/core/Log.h"
#include "platform/jobs/JobSystem.h"
#include "slicer/SlicerJobs.h"
#include "slicer_reference/ClosedSurface.h"
#include "slicer_reference/ProceduralMeshes.h"
#include "slicer_reference/Slicer.h"

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int16_t Short() {
        uint16_t lo = Byte();
        uint16_t hi = Byte();
        return static_cast<int16_t>(lo | (hi << 8));
    }
    // Coordinates of a few units with a fine grain, so planes often meet vertices exactly.
    float Coord(float scale) { return static_cast<float>(Short()) / 8192.0f * scale; }
    glm::vec3 Vec(float scale) { return {Coord(scale), Coord(scale), Coord(scale)}; }
    bool Done() const { return at >= size; }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

bool Finite(const glm::vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::vec4& v) {
    return Finite(glm::vec3(v)) && std::isfinite(v.w);
}

std::unique_ptr<Mesh> Soup(Reader& in) {
    auto mesh = std::make_unique<Mesh>();
    size_t vertices = 3 + in.Byte() % 62;
    std::vector<glm::vec3> p(vertices);
    std::vector<glm::vec2> uv(vertices);
    std::vector<glm::vec3> n(vertices);
    std::vector<glm::vec4> c(vertices);
    for (size_t i = 0; i < vertices; ++i) {
        p[i] = in.Vec(4.0f);
        uv[i] = {in.Coord(1.0f), in.Coord(1.0f)};
        n[i] = in.Vec(1.0f);
        c[i] = glm::vec4(in.Vec(1.0f), 1.0f);
    }
    mesh->SetVertices(p);
    mesh->SetUV(uv);
    mesh->SetNormals(n);
    mesh->SetColors(c);
    int submeshes = 1 + in.Byte() % 3;
    mesh->SetSubMeshCount(submeshes);
    for (int s = 0; s < submeshes; ++s) {
        std::vector<uint32_t> idx;
        size_t triangles = in.Byte() % 40;
        for (size_t t = 0; t < 3 * triangles; ++t) {
            idx.push_back(in.Byte() % vertices);
        }
        mesh->SetIndices(s, idx, false);
    }
    return mesh;
}

// The mesh and a copy of it moved by `shift`, each submesh holding both: still closed, but
// passing through itself wherever the two overlap.
std::unique_ptr<Mesh> Doubled(std::unique_ptr<Mesh> mesh, const glm::vec3& shift) {
    const size_t count = mesh->GetVertices().size();
    auto twice = []<typename T>(const std::vector<T>& v) {
        std::vector<T> out = v;
        out.insert(out.end(), v.begin(), v.end());
        return out;
    };
    std::vector<glm::vec3> p = twice(mesh->GetVertices());
    for (size_t i = count; i < p.size(); ++i) {
        p[i] += shift;
    }
    std::vector<glm::vec2> uv = twice(mesh->GetUV());
    std::vector<glm::vec3> n = twice(mesh->GetNormals());
    std::vector<glm::vec4> c = twice(mesh->GetColors());
    std::vector<std::vector<uint32_t>> submeshes;
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        std::vector<uint32_t> idx = mesh->GetIndices(s);
        const size_t one = idx.size();
        for (size_t i = 0; i < one; ++i) {
            idx.push_back(idx[i] + static_cast<uint32_t>(count));
        }
        submeshes.push_back(std::move(idx));
    }
    mesh->SetVertices(p);
    mesh->SetUV(uv);
    mesh->SetNormals(n);
    mesh->SetColors(c);
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        mesh->SetIndices(s, submeshes[static_cast<size_t>(s)], false);
    }
    return mesh;
}

std::unique_ptr<Mesh> Jittered(std::unique_ptr<Mesh> mesh, Reader& in, float scale) {
    // Vertices at one position (a disc's rim and the side it meets) move alike, so a closed
    // mesh stays closed.
    std::vector<glm::vec3> p = mesh->GetVertices();
    std::map<std::array<float, 3>, glm::vec3> moved;
    for (glm::vec3& v : p) {
        auto [it, fresh] = moved.try_emplace({v.x, v.y, v.z}, glm::vec3(0.0f));
        if (fresh && !in.Done()) {
            it->second = in.Vec(scale);
        }
        v += it->second;
    }
    mesh->SetVertices(p);
    return mesh;
}

// Puts every vertex within `reach` of the plane on it (as near as float allows), or a byte's
// worth of 1e-9 .. 1e-5 off it: the cases where caps used to crack.
void Snap(Mesh& mesh, const SlicePlane& plane, Reader& in, float reach) {
    std::vector<glm::vec3> p = mesh.GetVertices();
    const float offsets[] = {0.0f, 1e-9f, 1e-7f, 1e-6f, 5e-6f, 1e-5f, -1e-6f, -5e-6f};
    const float offset = offsets[in.Byte() % 8];
    for (glm::vec3& v : p) {
        float d = glm::dot(plane.normal, v) - plane.dist;
        if (std::fabs(d) <= reach) {
            v += plane.normal * (offset - d);
        }
    }
    mesh.SetVertices(p);
}

// After welding, every edge is used as often one way as the other (a surface touching itself
// along an edge may use it more than once).
bool Closed(const Mesh& mesh, const std::vector<int>& submeshes) {
    std::string faults = ClosedSurface::OpenEdges(mesh, submeshes, true);
    if (!faults.empty() && std::getenv("PARING_FUZZ_VERBOSE")) {
        std::fprintf(stderr, "%s\n", faults.c_str());
    }
    return faults.empty();
}

constexpr FuzzCheck Check{"slicer"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        Log::SetStderrEnabled(false);
        JobSystem::SetWorkerCount(3);
        return true;
    }();
    (void)once;

    Reader in(data, size);
    int mode = in.Byte() % 3;
    SlicerOptions options;
    glm::vec3 point = in.Vec(1.0f);
    glm::vec3 normal = in.Vec(1.0f);
    if (!(glm::length(normal) > 1e-3f)) {
        normal = {1, 0, 0};
    }
    options.planeSlice = SlicePlane(point, glm::normalize(normal));
    options.cuts = in.Byte() % 6;
    glm::vec3 from = in.Vec(1.0f);
    glm::vec3 to = in.Vec(1.0f);
    glm::vec3 along = to - from;
    options.planeFrom = SlicePlane(from, glm::length(along) > 1e-3f ? glm::normalize(along) : glm::vec3(0, 1, 0));
    options.planeTo = SlicePlane(to, options.planeFrom.normal);
    uint8_t clearMask = in.Byte();
    uint8_t flags = in.Byte();
    options.flipCapX = flags & 1;
    options.uvMap.useGlobal = flags & 2;
    options.uvMap.maxGlobal = {1, 1};
    options.offsetPivot = (flags & 4) ? glm::vec3(0.5f, -1, 0) : glm::vec3(0);
    VertexData channels = static_cast<VertexData>(in.Byte() & 15);
    const bool doubled = flags & 32;
    // Off the input's grid on every axis: a flat face of the copy in the plane of one of the
    // mesh's (a cylinder's discs) makes outlines that overlap along a line, which is not what
    // this checks.
    const glm::vec3 shift = doubled ? in.Vec(0.5f) + glm::vec3(0.0123f, 0.0171f, 0.0137f) : glm::vec3(0.0f);

    const bool fine = flags & 16;
    const float jitter = fine ? 0.0005f : 0.01f;
    std::unique_ptr<Mesh> mesh;
    if (mode == 0) {
        mesh = Soup(in);
    } else {
        // The closed shapes are built once; each input jitters a copy.
        static const std::unique_ptr<Mesh> shapes[3] = {ProceduralMeshes::Icosphere(2), ProceduralMeshes::Icosphere(3),
                                                        ProceduralMeshes::LayeredCylinder(12, 2, 2)};
        const Mesh& shape = *shapes[mode == 1 ? (flags >> 7) : 2];
        mesh = Jittered(std::make_unique<Mesh>(shape), in, jitter);
    }
    if (doubled && mode != 0) {
        mesh = Doubled(std::move(mesh), shift);
    }
    if (flags & 8) {
        Snap(*mesh, options.planeSlice, in, 1e-3f);
    }
    std::set<int> clear;
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        if (clearMask & (1 << s) && (clearMask & 0x80)) {
            clear.insert(s);
        }
    }
    const std::set<int>* clearPtr = clear.empty() ? nullptr : &clear;

    auto [sliced, volume, slicedCaps] = SlicerJobs::Slice(*mesh, channels, options, clearPtr);
    auto [twin, twinVolume, twinCaps] = Slicer::Slice(*mesh, channels, options, clearPtr);
    Check(std::isfinite(volume), "volume not finite");
    Check(std::memcmp(&volume, &twinVolume, sizeof volume) == 0, "volume differs from the twin");
    Check((sliced == nullptr) == (twin == nullptr), "one slicer returned no mesh");
    if (!sliced) {
        return 0;
    }
    Check(sliced->SubMeshCount() == 2 * mesh->SubMeshCount(), "submesh count");
    const size_t n = sliced->VertexCount();
    for (const glm::vec3& v : sliced->GetVertices()) {
        Check(Finite(v), "position not finite");
    }
    for (const glm::vec2& v : sliced->GetUV()) {
        Check(Finite(v), "uv not finite");
    }
    for (const glm::vec3& v : sliced->GetNormals()) {
        Check(Finite(v), "normal not finite");
    }
    for (const glm::vec4& v : sliced->GetColors()) {
        Check(Finite(v), "colour not finite");
    }
    for (int s = 0; s < sliced->SubMeshCount(); ++s) {
        for (uint32_t i : sliced->GetIndices(s)) {
            Check(i < n, "index outside the vertex arrays");
        }
        Check(sliced->GetIndices(s) == twin->GetIndices(s), "indices differ from the twin");
    }
    // Each submesh of the generated meshes is closed; finely jittered, none folds over itself.
    if (const char* dump = std::getenv("PARING_FUZZ_DUMP")) {
        FILE* f = std::fopen(dump, "w");
        std::fprintf(f, "%a %a %a %a %a %a\n", point.x, point.y, point.z, options.planeSlice.normal.x,
                     options.planeSlice.normal.y, options.planeSlice.normal.z);
        std::fprintf(f, "%zu\n", mesh->GetVertices().size());
        for (const glm::vec3& v : mesh->GetVertices()) std::fprintf(f, "%a %a %a\n", v.x, v.y, v.z);
        std::fprintf(f, "%d\n", mesh->SubMeshCount());
        for (int k = 0; k < mesh->SubMeshCount(); ++k) {
            std::fprintf(f, "%zu", mesh->GetIndices(k).size());
            for (uint32_t i : mesh->GetIndices(k)) std::fprintf(f, " %u", i);
            std::fprintf(f, "\n");
        }
        std::fclose(f);
    }
    if (std::getenv("PARING_FUZZ_VERBOSE")) {
        std::fprintf(stderr, "mode %d plane (%g %g %g) n (%g %g %g) cuts %d flags %d clear %d channels %d\n", mode,
                     point.x, point.y, point.z, options.planeSlice.normal.x, options.planeSlice.normal.y,
                     options.planeSlice.normal.z, options.cuts, flags, clearMask, static_cast<int>(channels));
        std::fprintf(stderr, "from %a %a %a to %a %a %a n %a %a %a\n", from.x, from.y, from.z, to.x, to.y, to.z,
                     options.planeFrom.normal.x, options.planeFrom.normal.y, options.planeFrom.normal.z);
    }
    if (mode != 0 && fine) {
        for (int k = 0; k < mesh->SubMeshCount(); ++k) {
            if (!Closed(*mesh, {k})) continue;  // snapping can fold a face onto the plane
            if (std::getenv("PARING_FUZZ_VERBOSE")) {
                std::fprintf(stderr, "submesh %d: %zu kept, %zu cap triangles, status %d\n", k,
                             sliced->GetIndices(k).size() / 3, sliced->GetIndices(mesh->SubMeshCount() + k).size() / 3,
                             static_cast<int>(slicedCaps[static_cast<size_t>(k)].Status));
            }
            Check(Closed(*sliced, {k, mesh->SubMeshCount() + k}), "a kept submesh and its cap are not closed");
        }
    }
    Check(sliced->GetVertices().size() == twin->GetVertices().size() &&
              std::memcmp(sliced->GetVertices().data(), twin->GetVertices().data(), n * sizeof(glm::vec3)) == 0,
          "positions differ from the twin");
    return 0;
}
