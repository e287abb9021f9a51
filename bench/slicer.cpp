// Slicer benchmark: milliseconds per SlicerJobs::Slice call on generated meshes, with ratios to
// baselines measured in the same run: copying the input's triangle records once (memcpy, the
// memory-bandwidth floor), the single-threaded twin Slicer, and, when built with CGAL, CGAL's
// Polygon_mesh_processing::clip with clip_volume (a capped clip) on the same mesh and plane.
//
//   bench_slicer [--quick]      the table (--quick leaves out the 320 k sphere)
//   bench_slicer --game-cut [N [W]]  only the game cut; with N, N cuts on W workers (default 1)
//                                    and no timing (for instruction counters such as callgrind)
//   bench_slicer --objects [NAME [N [W]]]  only the game's objects' later cuts (NAME: one of them);
//                                    with N, N later cuts of NAME on W workers (default 2), untimed
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/jobs/JobHandle.h"
#include "platform/jobs/JobSystem.h"
#include "platform/jobs/ScratchMemory.h"
#include "platform/resources/MeshLoader.h"
#include "slicer/SlicerJobs.h"
#include "slicer_reference/ProceduralMeshes.h"
#include "slicer_reference/Slicer.h"

#ifdef PARING_BENCH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace {

constexpr VertexData GAME_CHANNELS = VertexData::UV | VertexData::NORMALS | VertexData::COLOR;

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Median time of fn() in milliseconds: a few warm-up calls, then at least minRuns calls and
// at least minTotal milliseconds.
double Measure(const std::function<void()>& fn, int minRuns = 7, double minTotal = 200.0, int warmUp = 2) {
    for (int i = 0; i < warmUp; ++i) {
        fn();
    }
    std::vector<double> times;
    double total = 0.0;
    while (static_cast<int>(times.size()) < minRuns || total < minTotal) {
        auto start = Clock::now();
        fn();
        double t = Millis(Clock::now() - start);
        times.push_back(t);
        total += t;
        if (times.size() > 2000) {
            break;
        }
    }
    std::nth_element(times.begin(), times.begin() + static_cast<ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

double MemcpyFloor(size_t triangles) {
    size_t bytes = triangles * sizeof(Triangle);
    size_t rounded = (bytes + 4095) / 4096 * 4096;
    auto* src = static_cast<unsigned char*>(std::aligned_alloc(4096, rounded));
    auto* dst = static_cast<unsigned char*>(std::aligned_alloc(4096, rounded));
    std::memset(src, 1, rounded);
    std::memset(dst, 0, rounded);
    double ms = Measure(
        [&] {
            std::memcpy(dst, src, bytes);
            benchmark::DoNotOptimize(dst);
            benchmark::ClobberMemory();
        },
        21, 100.0);
    std::free(src);
    std::free(dst);
    return ms;
}

SlicerOptions Options(const Mesh& mesh, int cuts) {
    SlicerOptions o;
    const Bounds& b = mesh.GetBounds();
    o.planeSlice = SlicePlane(b.Center(), {1, 0, 0});
    o.cuts = cuts;
    o.planeFrom = SlicePlane({0, b.max.y, 0}, {0, 1, 0});
    o.planeTo = SlicePlane({0, b.min.y, 0}, {0, 1, 0});
    return o;
}

#ifdef PARING_BENCH_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

// One surface of all submeshes, vertices at equal positions merged (the generators split
// vertices along seams and between submeshes, which CGAL would see as open borders).
SurfaceMesh ToSurfaceMesh(const Mesh& mesh) {
    SurfaceMesh sm;
    std::map<std::array<float, 3>, SurfaceMesh::Vertex_index> welded;
    std::vector<SurfaceMesh::Vertex_index> map(mesh.VertexCount());
    for (size_t i = 0; i < mesh.VertexCount(); ++i) {
        glm::vec3 p = mesh.GetVertices()[i];
        auto [it, added] = welded.try_emplace({p.x, p.y, p.z});
        if (added) {
            it->second = sm.add_vertex(Kernel::Point_3(p.x, p.y, p.z));
        }
        map[i] = it->second;
    }
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& idx = mesh.GetIndices(s);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            sm.add_face(map[idx[i]], map[idx[i + 1]], map[idx[i + 2]]);
        }
    }
    return sm;
}

// Milliseconds of one capped clip keeping x > centre; negative when CGAL refuses the mesh.
double CgalClip(const Mesh& mesh) {
    SurfaceMesh source = ToSurfaceMesh(mesh);
    const float cx = mesh.GetBounds().Center().x;
    std::vector<double> times;
    for (int run = 0; run < 3; ++run) {
        SurfaceMesh copy = source;
        auto start = Clock::now();
        bool ok = false;
        try {
            // CGAL keeps the negative side: -x + cx < 0 is x > cx.
            ok = CGAL::Polygon_mesh_processing::clip(copy, Kernel::Plane_3(-1, 0, 0, cx),
                                                     CGAL::parameters::clip_volume(true));
        } catch (const std::exception&) {
            ok = false;
        }
        times.push_back(Millis(Clock::now() - start));
        if (!ok || copy.number_of_faces() == 0) {
            return -1.0;
        }
    }
    std::sort(times.begin(), times.end());
    return times[1];
}
#endif

struct Row {
    std::string mesh;
    size_t triangles;
    int planes;
    int workers;
    double ms;
    double floor;
    double twin;
    double cgal;
};

void PrintRow(const Row& r) {
    char cgal[32] = "     -";
    if (r.cgal > 0.0) {
        std::snprintf(cgal, sizeof cgal, "%6.3f", r.ms / r.cgal);
    } else if (r.cgal == 0.0 && r.planes == 0) {
        std::snprintf(cgal, sizeof cgal, "   n/a");
    }
    std::printf("%-26s %8zu %6d %7d %10.3f %9.2f %8.3f %8s\n", r.mesh.c_str(), r.triangles, r.planes, r.workers, r.ms,
                r.ms / r.floor, r.ms / r.twin, cgal);
    std::fflush(stdout);
}

// The game's objects, as the levels use them.
const char* const OBJECTS[] = {"Cake", "Carrot", "Cheese",  "Cucumber",  "GalaPie",   "Loaf",
                               "Roll", "Salami", "Sausage", "SwissRoll", "Watermelon"};

// A later cut of a game object, both slicer calls as the game makes them: the slice off the
// body a first cut left (20 rows to bend), and the new body afresh from the whole object. The
// first cut took a tenth of the length off the +x end; this one cuts at the middle, where the
// caps are largest.
struct LaterCut {
    std::shared_ptr<Mesh> whole;
    std::unique_ptr<Mesh> body;
    SlicerOptions sliceOptions;
    SlicerOptions bodyOptions;

    explicit LaterCut(std::shared_ptr<Mesh> mesh) : whole(std::move(mesh)) {
        const Bounds& b = whole->GetBounds();
        const float length = b.max.x - b.min.x;
        const glm::vec3 middle = b.Center();
        SlicerOptions first;
        first.planeSlice = SlicePlane(middle + glm::vec3(0.4f * length, 0, 0), {-1, 0, 0});
        first.flipCapX = true;
        body = SlicerJobs::Slice(*whole, GAME_CHANNELS, first).Piece;
        sliceOptions.planeSlice = SlicePlane(middle, {1, 0, 0});
        sliceOptions.cuts = 20;
        sliceOptions.planeFrom = SlicePlane({0, b.max.y, 0}, {0, 1, 0});
        sliceOptions.planeTo = SlicePlane({0, b.min.y, 0}, {0, 1, 0});
        sliceOptions.offsetPivot = {0.25f, 0.5f, 0};
        bodyOptions.planeSlice = SlicePlane(middle, {-1, 0, 0});
        bodyOptions.flipCapX = true;
    }

    // The body's call as a job beside the slice's, as the game runs them; the output triangles.
    size_t Run() const {
        SliceResult newBody;
        JobHandle bodyJob =
            JobSystem::Schedule([&] { newBody = SlicerJobs::Slice(*whole, GAME_CHANNELS, bodyOptions); });
        SliceResult slice = SlicerJobs::Slice(*body, GAME_CHANNELS, sliceOptions);
        bodyJob.Complete();
        benchmark::DoNotOptimize(slice.Piece.get());
        return (slice.Piece ? slice.Piece->TriangleCount() : 0) + (newBody.Piece ? newBody.Piece->TriangleCount() : 0);
    }

    void RunTwin() const {
        auto slice = Slicer::Slice(*body, GAME_CHANNELS, sliceOptions);
        auto newBody = Slicer::Slice(*whole, GAME_CHANNELS, bodyOptions);
        benchmark::DoNotOptimize(newBody.Piece.get());
    }
};

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A level's first cut: the memory of the level before handed back, then (when `warm`) the
// object warmed as the level start does. Median milliseconds and page faults of the cut.
void FirstCut(const LaterCut& cut, bool warm, double& ms, long& faults) {
    std::vector<double> times;
    std::vector<long> counts;
    for (int run = 0; run < 7; ++run) {
        ScratchMemory::BeginHandBack();
        ScratchMemory::HandBack();
        if (warm) {
            SlicerJobs::Warm(*cut.whole, GAME_CHANNELS, cut.sliceOptions.cuts);
        }
        const long before = MinorFaults();
        auto start = Clock::now();
        cut.Run();
        times.push_back(Millis(Clock::now() - start));
        counts.push_back(MinorFaults() - before);
    }
    std::sort(times.begin(), times.end());
    std::sort(counts.begin(), counts.end());
    ms = times[times.size() / 2];
    faults = counts[counts.size() / 2];
}

// N later cuts of one object, untimed (for instruction counters and profilers).
int RunObject(const char* name, int calls, int workers) {
    std::shared_ptr<Mesh> mesh = MeshLoader::Load(std::string("objects/") + name + ".gltf");
    if (!mesh) {
        std::fprintf(stderr, "bench_slicer: no object %s\n", name);
        return 1;
    }
    const LaterCut cut(mesh);
    JobSystem::SetWorkerCount(workers);
    for (int i = 0; i < calls; ++i) {
        cut.Run();
    }
    return 0;
}

void ObjectRows(const char* only) {
    std::printf("\nLater cuts of the game's objects: both slicer calls of a cut at the middle, after a first cut\n");
    std::printf("(20 rows on the slice, the body's call beside it). out: triangles the two calls make.\n");
    std::printf("%-26s %8s %6s %7s %10s %9s %8s %8s\n", "object", "tris", "out", "workers", "ms/call", "x memcpy",
                "x twin", "");
    for (const char* name : OBJECTS) {
        if (only && std::strcmp(only, name) != 0) {
            continue;
        }
        std::shared_ptr<Mesh> mesh = MeshLoader::Load(std::string("objects/") + name + ".gltf");
        if (!mesh) {
            std::printf("%-26s (not found)\n", name);
            continue;
        }
        const LaterCut cut(mesh);
        if (!cut.body) {
            std::printf("%-26s (first cut left nothing)\n", name);
            continue;
        }
        JobSystem::SetWorkerCount(1);
        const double twin = Measure([&] { cut.RunTwin(); }, 5, 100.0, 1);
        const double floor = MemcpyFloor(mesh->TriangleCount());
        const size_t out = cut.Run();
        for (int workers : {1, 2}) {
            JobSystem::SetWorkerCount(workers);
            const double ms = Measure([&] { cut.Run(); }, 21, 300.0);
            std::printf("%-26s %8zu %6zu %7d %10.3f %9.2f %8.3f\n", (std::string(name) + " later cut").c_str(),
                        mesh->TriangleCount(), out, workers, ms, ms / floor, ms / twin);
            std::fflush(stdout);
        }
        double cold = 0.0;
        double warmed = 0.0;
        long coldFaults = 0;
        long warmFaults = 0;
        FirstCut(cut, false, cold, coldFaults);
        FirstCut(cut, true, warmed, warmFaults);
        std::printf("%-26s first cut after a level change, 2 workers: %.3f ms, %ld page faults; warmed at the level "
                    "start: %.3f ms, %ld page faults\n",
                    "", cold, coldFaults, warmed, warmFaults);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const bool gameCutOnly = argc > 1 && std::strcmp(argv[1], "--game-cut") == 0;
    const int gameCutCalls = gameCutOnly && argc > 2 ? std::atoi(argv[2]) : 0;
    Log::SetStderrEnabled(false);
    if (argc > 1 && std::strcmp(argv[1], "--objects") == 0) {
        if (argc > 3) {
            return RunObject(argv[2], std::atoi(argv[3]), argc > 4 ? std::atoi(argv[4]) : 2);
        }
        ObjectRows(argc > 2 ? argv[2] : nullptr);
        return 0;
    }
    const int allCores = JobSystem::DefaultWorkerCount();

    struct Input {
        std::string name;
        std::unique_ptr<Mesh> mesh;
    };
    std::vector<Input> inputs;
    if (!gameCutOnly) {
        inputs.push_back({"icosphere 20k", ProceduralMeshes::Icosphere(5)});
        inputs.push_back({"icosphere 80k", ProceduralMeshes::Icosphere(6)});
        if (!quick) {
            inputs.push_back({"icosphere 320k", ProceduralMeshes::Icosphere(7)});
        }
        inputs.push_back({"torus 80k (cap with hole)", ProceduralMeshes::Torus(400, 100)});
    }
    inputs.push_back({"cylinder 20k, 3 submeshes", ProceduralMeshes::LayeredCylinder(96, 20, 8)});

    std::printf("Slice by a vertical plane through the middle, with caps; times are medians.\n");
    std::printf("x memcpy: time / memcpy of the input's triangle records (single thread, page-aligned).\n");
    std::printf("x twin:   time / single-threaded twin Slicer.   x CGAL: time / CGAL clip with clip_volume.\n");
    std::printf("workers:  threads running the slice, the caller included (all = %d).\n\n", allCores);
    std::printf("%-26s %8s %6s %7s %10s %9s %8s %8s\n", "mesh", "tris", "planes", "workers", "ms/call", "x memcpy",
                "x twin", "x CGAL");

    for (const Input& in : inputs) {
        if (gameCutOnly) {
            break;
        }
        const Mesh& mesh = *in.mesh;
        const size_t triangles = mesh.TriangleCount();
        const double floor = MemcpyFloor(triangles);
        double cgal = 0.0;
#ifdef PARING_BENCH_CGAL
        cgal = CgalClip(mesh);
#endif
        for (int planes : {0, 20}) {
            SlicerOptions options = Options(mesh, planes);
            JobSystem::SetWorkerCount(1);
            double twin = Measure(
                [&] {
                    auto result = Slicer::Slice(mesh, GAME_CHANNELS, options);
                    benchmark::DoNotOptimize(result.Piece.get());
                },
                3, 100.0, 1);
            for (int workers : {1, 2, allCores}) {
                JobSystem::SetWorkerCount(workers);
                double ms = Measure([&] {
                    auto result = SlicerJobs::Slice(mesh, GAME_CHANNELS, options);
                    benchmark::DoNotOptimize(result.Piece.get());
                });
                PrintRow({in.name, triangles, planes, workers, ms, floor, twin, planes == 0 ? cgal : -1.0});
            }
        }
    }

    // A game cut: the slice (from the body mesh, 20 rows to bend) and the new body (from the
    // whole object's mesh, opposite plane, mirrored cap texture, its caps' height ranges read). The game runs the body's call as a job beside the slice's, as here; the
    // second row runs them one after the other for comparison.
    const Mesh& object = *inputs.back().mesh;
    SlicerOptions sliceOptions = Options(object, 20);
    sliceOptions.offsetPivot = {0.25f, 0.5f, 0};
    SlicerOptions bodyOptions = Options(object, 0);
    bodyOptions.planeSlice = SlicePlane(object.GetBounds().Center(), {-1, 0, 0});
    bodyOptions.flipCapX = true;
    const double floor = MemcpyFloor(object.TriangleCount());
    enum class Run { TWIN, TOGETHER, IN_TURN };
    auto gameCut = [&](Run run) {
        if (run == Run::TWIN) {
            auto slice = Slicer::Slice(object, GAME_CHANNELS, sliceOptions);
            auto data = *Slicer::BuildData(&object, GAME_CHANNELS);
            auto body = Slicer::Slice(data, bodyOptions);
            benchmark::DoNotOptimize(body.Piece.get());
            return;
        }
        SliceResult body;  // the game reads the caps' height ranges from it
        auto cutBody = [&] { body = SlicerJobs::Slice(object, GAME_CHANNELS, bodyOptions); };
        if (run == Run::IN_TURN) {
            auto slice = SlicerJobs::Slice(object, GAME_CHANNELS, sliceOptions);
            cutBody();
            benchmark::DoNotOptimize(slice.Piece.get());
        } else {
            JobHandle bodyJob = JobSystem::Schedule(cutBody);
            auto slice = SlicerJobs::Slice(object, GAME_CHANNELS, sliceOptions);
            bodyJob.Complete();
            benchmark::DoNotOptimize(slice.Piece.get());
        }
        benchmark::DoNotOptimize(body.Piece.get());
    };
    if (gameCutCalls > 0) {
        JobSystem::SetWorkerCount(argc > 3 ? std::atoi(argv[3]) : 1);
        for (int i = 0; i < gameCutCalls; ++i) {
            gameCut(Run::TOGETHER);
        }
        return 0;
    }
    JobSystem::SetWorkerCount(1);
    double twin = Measure([&] { gameCut(Run::TWIN); }, 5, 100.0, 1);
    std::printf("\nGame cut on \"%s\": both slicer calls of one cut (20 rows on the slice).\n",
                inputs.back().name.c_str());
    for (int workers : {1, 2, allCores}) {
        JobSystem::SetWorkerCount(workers);
        double ms = Measure([&] { gameCut(Run::TOGETHER); }, 21, 300.0);
        PrintRow({"game cut (2 calls)", object.TriangleCount(), 20, workers, ms, floor, twin, -1.0});
        double inTurn = Measure([&] { gameCut(Run::IN_TURN); }, 21, 300.0);
        PrintRow({"  calls one after other", object.TriangleCount(), 20, workers, inTurn, floor, twin, -1.0});
    }
    ObjectRows(nullptr);
    return 0;
}
