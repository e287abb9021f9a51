#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Camera;
class GpuMeshCache;
class Shader;

// The GL backend: draws cameras. One camera render is: shadow map of the main light (casters in
// the camera's mask; the map of an earlier frame is kept while nothing it depends on changed),
// clear (colour, depth), opaque draws by queue front to back, the sky behind them (depth-tested
// at the far plane, as bands whose shader places them: see Sky.glsl), transparent draws back to
// front. Needs a current context (GlContext); without one it does nothing.
//
// The shadow map is kept while the light, the camera's mask, the global shader values and, of
// every caster, its renderer, mesh (Mesh::Version), material (Material::Version, shader,
// submesh, cull), transform and bounds are as they were; a caster whose depth pass reads u_Time
// redraws it every frame.
class RenderPipeline {
public:
    // Every enabled camera by depth, each followed by the debug lines: the app shell's render stage.
    static void RenderAll();
    static void RenderCamera(Camera& camera, std::shared_ptr<Shader> replacement);
    // Frees every GL object the pipeline holds (before the context goes away).
    static void Shutdown();
    static GpuMeshCache& Meshes();

    // The 3D world's share of the window's size along each side (1: full size). Below 1 the
    // cameras that draw to the window fill a smaller picture, which is stretched over the window
    // before the interface is drawn at full size; cameras keep the window's pixels for their
    // projection and screen points. Clamped to [MIN_RENDER_SCALE, 1].
    static constexpr float MIN_RENDER_SCALE = 0.5f;
    static void SetRenderScale(float scale);
    static float RenderScale();
    // True when RenderAll sets every pixel of the window itself (the stretched picture, or a
    // plain clear when no camera draws to it), so the app shell need not clear it first.
    static bool WindowCovered();

    enum class Pass { SHADOW, OPAQUE, SKY, TRANSPARENT, COUNT };
    struct PassStats {
        int draws = 0;
        std::uint64_t triangles = 0;
        // Filled only while pass timing is on.
        double ms = 0.0;
        std::uint64_t fragments = 0;  // samples that passed the depth test
    };
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        std::uint64_t triangles = 0;
        int shadowMapsDrawn = 0;
        int shadowMapsReused = 0;             // the casters had not moved since the map was drawn
        int worldWidth = 0, worldHeight = 0;  // the picture the window's cameras drew
        PassStats passes[static_cast<int>(Pass::COUNT)];
        const PassStats& Of(Pass p) const { return passes[static_cast<int>(p)]; }
        // Filled only while draw timing is on: one record per draw, in the order issued.
        struct DrawRecord {
            Pass pass = Pass::OPAQUE;
            std::string object, shader, keywords;
            std::uint64_t triangles = 0, fragments = 0;
            double ms = 0.0;
        };
        std::vector<DrawRecord> draws;
    };
    // Counters of the frame being drawn; RenderAll resets them.
    static const Stats& FrameStats();
    static const char* PassName(Pass pass);
    // Benchmarks: each pass waits for the one before and for itself to finish, so its wall time
    // and the fragments it shaded can be told apart (this costs some frame time).
    static void SetPassTiming(bool on);
    // Benchmarks: every draw waits for the one before and for itself, and is recorded with its
    // time and fragments (pass times then include those waits). Takes the place of pass timing.
    static void SetDrawTiming(bool on);
};
