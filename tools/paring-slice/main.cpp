// paring-slice: designers check an object's cuts from the command line; tests slice real meshes.
#include <cstdio>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "GltfMesh.h"
#include "SliceArguments.h"
#include "platform/core/Log.h"
#include "slicer/SlicerJobs.h"

namespace {

// Also returned when the output cannot be written.
constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_NOTHING_LEFT = 3;
constexpr VertexData GAME_CHANNELS = VertexData::UV | VertexData::NORMALS | VertexData::COLOR;

}  // namespace

int main(int argc, char** argv) {
    Log::SetStderrEnabled(false);
    SliceArguments args;
    std::string error;
    if (!args.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "paring-slice: %s\n\n%s", error.c_str(), SliceArguments::Usage());
        return EXIT_BAD_INPUT;
    }
    // Has to come before loading, since Parse accepts --help without any file names.
    if (args.help) {
        std::fputs(SliceArguments::Usage(), stdout);
        return 0;
    }

    std::unique_ptr<Mesh> mesh = GltfMesh::Load(args.input, error);
    if (!mesh) {
        std::fprintf(stderr, "paring-slice: cannot read %s: %s\n", args.input.c_str(), error.c_str());
        return EXIT_BAD_INPUT;
    }
    if (!args.CheckClear(mesh->SubMeshCount(), error)) {
        std::fprintf(stderr, "paring-slice: %s\n", error.c_str());
        return EXIT_BAD_INPUT;
    }

    SlicerOptions options;
    options.planeSlice = SlicePlane(args.point, args.normal);
    options.cuts = args.cuts;
    if (args.cuts > 0) {
        // Parse has made sure that the two points differ when `cuts` is above zero, so the
        // normalisation has a direction to work with. Both end planes share it: from 0,0,0 to
        // 0,0,4 gives each the normal 0,0,1.
        glm::vec3 along = glm::normalize(args.to - args.from);
        options.planeFrom = SlicePlane(args.from, along);
        options.planeTo = SlicePlane(args.to, along);
    }
    options.flipCapX = args.flipCapX;

    // An empty --clear set is passed as null. Otherwise the slicer gets a pointer into `args`,
    // which outlives the call.
    auto [sliced, volume, slicedCaps] =
        SlicerJobs::Slice(*mesh, GAME_CHANNELS, options, args.clear.empty() ? nullptr : &args.clear);
    // Leaves before Save, so no output file is written in this case.
    if (!sliced) {
        std::printf("triangles 0\n");
        std::fprintf(stderr, "paring-slice: no triangles are left on the normal's side of the plane\n");
        return EXIT_NOTHING_LEFT;
    }
    // Saving comes before the statistics, so a failed write prints nothing to stdout.
    if (!GltfMesh::Save(*sliced, args.output, error)) {
        std::fprintf(stderr, "paring-slice: %s\n", error.c_str());
        return EXIT_BAD_INPUT;
    }
    std::string counts;
    for (int s = 0; s < sliced->SubMeshCount(); ++s) {
        // Three indices make a triangle. Empty submeshes are counted here although Save leaves
        // them out, so positions in this list can differ from the primitives in the file: index
        // counts of 36, 0 and 6 print as 12,0,2.
        counts += (s ? "," : "") + std::to_string(sliced->GetIndices(s).size() / 3);
    }
    int crossings = 0;
    for (const CapRange& cap : slicedCaps) {
        crossings += cap.Crossings;
    }
    std::printf("triangles %zu\nsubmeshes %s\nvolume %.9g\ncrossings %d\n", sliced->TriangleCount(), counts.c_str(),
                volume, crossings);
    // Only a warning: the file is already written and the exit status stays 0.
    if (crossings > 0) {
        std::fprintf(stderr,
                     "paring-slice: the cut outline crosses itself at %d points (the surface passes through "
                     "itself); the caps follow its winding\n",
                     crossings);
    }
    return 0;
}
