// Frame times of game scenes rendered offscreen at the game's window size, with shadows and sky:
//  play    the real play scene (built-in tables, first level) with the game's heads-up display,
//          the finger holding the knife halfway down its third cut: a slice in the bucket, the
//          third curling. Measured held still (the shadow map can be kept) and with the light
//          swaying by a hundredth of a degree, so that the map is drawn every frame as while the
//          knife moves.
//  viewer  the viewer scene (an object on its tray, the knife raised, two finished cuts curled)
// Every scene is measured in steps of zero time, so it holds still (a cut would tear on).
// Each prints the median and 99th percentile wall time of a few hundred frames, the CPU time a
// frame costs every thread of the process together (less sensitive to a busy machine), and its
// ratio to a frame that only clears, measured in the same run. Then each scene is drawn again
// with every pass waited for, which gives the time, draws, triangles and fragments (samples that
// passed the depth test; "overdraw" is fragments per window pixel) of each pass, and the time
// of the rest of the frame (the interface drawn over it, the clear and the swap). Between them,
// each row's median frame and its slowest frames are split into the engine's step, the wait for
// the rasteriser and the swap, to tell what a spike is made of.
//
// Usage: bench_render [FRAMES] [TEMPLATE] [--screenshot PNG] [--play-only] [--draws] [--size WxH]
//   defaults: 300 frames, the viewer shows the Roll; LP_NUM_THREADS sets llvmpipe's threads.
//   --screenshot writes the first measured play frame as the benchmark drew it.
//   --draws      after the table, each draw of the play frame waited for on its own: object and
//                submesh, shader and keywords, triangles, fragments, time (means over frames).
//   --size       another window size (default 540x960).
// On a busy machine wall times swing; instruction counts do not. Under callgrind
// (valgrind --tool=callgrind --instr-atstart=no bench_render 5 --play-only) only the timed
// frames of each row are counted, one dump per row in the order of the table.
#include "app/SlicePreview.h"
#include "app/ViewerStage.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameModel.h"
#include "gameplay/GameTemplates.h"
#include "gameplay/PlayScene.h"
#include "platform/app/AppOptions.h"
#include "platform/app/HeadlessRun.h"
#include "platform/app/ViewerScene.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/Screen.h"
#include "platform/resources/TemplateLoader.h"
#include "platform/resources/TextureLoader.h"
#include "platform/ui/UiRenderer.h"
#include "slicer/SliceableObject.h"
#include "ui/GameScreen.h"

#include <epoxy/gl.h>
#include <valgrind/callgrind.h>
#include <valgrind/valgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

namespace {

// The window; --size changes it (screenshots at a phone's full size).
int WIDTH = 540;
int HEIGHT = 960;
constexpr float DT = 1.0f / 60.0f;
constexpr int WARM_UP = 10;
constexpr int PROFILED_FRAMES = 60;
constexpr int PASSES = static_cast<int>(RenderPipeline::Pass::COUNT);

struct Stats {
    double median = 0.0, p99 = 0.0, cpu = 0.0;
    RenderPipeline::Stats frame;
    UiRenderer::Stats ui;
    double rest = 0.0;  // of a waited-for frame, the time outside the passes (interface, clear, swap)
    RenderPipeline::PassStats passes[PASSES];  // means over the profiled frames
    // Where the slowest frames lose their time: the parts of the median frame and the means of
    // the parts over the frames at or above the 99th percentile.
    struct Parts {
        double step = 0.0;    // the engine's step on this thread: game, interface, draw calls
        double finish = 0.0;  // waiting for the rasteriser to finish the picture
        double swap = 0.0;
    } atMedian, atP99;
};

Stats::Parts lastParts;  // of the last Frame

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One frame as the app shell makes it: clear the window, step the engine (whose last stage
// draws every camera), wait for the picture, swap.
double Frame(App& app, float dt, const std::string& screenshot = {}) {
    auto t0 = std::chrono::steady_clock::now();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, WIDTH, HEIGHT);
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Engine::Step(dt);
    auto t1 = std::chrono::steady_clock::now();
    glFinish();
    auto t2 = std::chrono::steady_clock::now();
    if (!screenshot.empty()) {
        int w = 0, h = 0;
        auto px = app.GetWindow().ReadBackBuffer(w, h);
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        TextureLoader::SavePNG(screenshot, w, h, px);
    }
    auto t3 = std::chrono::steady_clock::now();
    app.GetWindow().Swap();
    auto t4 = std::chrono::steady_clock::now();
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    lastParts = {ms(t0, t1), ms(t1, t2), ms(t3, t4)};
    return ms(t0, t4);
}

// `beforeFrame` runs ahead of every frame (warm-up and profiled frames too).
Stats Measure(App& app, int frames, float dt, const std::function<void()>& beforeFrame = {}) {
    Stats out;
    std::vector<double> ms;
    std::vector<Stats::Parts> parts;
    double c0 = 0.0;
    for (int i = 0; i < frames + WARM_UP; ++i) {
        if (i == WARM_UP) {
            c0 = CpuMs();
            CALLGRIND_START_INSTRUMENTATION;
        }
        if (beforeFrame) beforeFrame();
        double t = Frame(app, dt);
        if (i >= WARM_UP) {
            ms.push_back(t);
            parts.push_back(lastParts);
        }
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS;
    out.cpu = (CpuMs() - c0) / frames;
    out.frame = RenderPipeline::FrameStats();
    out.ui = UiRenderer::LastStats();
    std::vector<size_t> order(ms.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ms[a] < ms[b]; });
    const size_t p99 = std::min(ms.size() - 1, ms.size() * 99 / 100);
    out.median = ms[order[ms.size() / 2]];
    out.p99 = ms[order[p99]];
    out.atMedian = parts[order[ms.size() / 2]];
    for (size_t k = p99; k < order.size(); ++k) {
        const auto& q = parts[order[k]];
        const double n = static_cast<double>(order.size() - p99);
        out.atP99.step += q.step / n;
        out.atP99.finish += q.finish / n;
        out.atP99.swap += q.swap / n;
    }

    // Under valgrind the counts are what is wanted, and waited-for frames take minutes.
    const int profiled = RUNNING_ON_VALGRIND ? 0 : PROFILED_FRAMES;
    RenderPipeline::SetPassTiming(true);
    for (int i = 0; i < profiled; ++i) {
        if (beforeFrame) beforeFrame();
        double whole = Frame(app, dt);
        for (const auto& p : RenderPipeline::FrameStats().passes) whole -= p.ms;
        out.rest += whole / profiled;
        for (int p = 0; p < PASSES; ++p) {
            const auto& f = RenderPipeline::FrameStats().passes[p];
            out.passes[p].draws = f.draws;
            out.passes[p].triangles = f.triangles;
            out.passes[p].ms += f.ms / profiled;
            out.passes[p].fragments += f.fragments / static_cast<std::uint64_t>(profiled);
        }
    }
    RenderPipeline::SetPassTiming(false);
    return out;
}

void PrintParts(const char* label, const Stats& s) {
    std::printf("  %-30s step %5.2f / %5.2f ms  rasteriser %5.2f / %5.2f ms  swap %5.2f / %5.2f ms\n", label, s.atMedian.step,
                s.atP99.step, s.atMedian.finish, s.atP99.finish, s.atMedian.swap, s.atP99.swap);
}

void Print(const char* label, const Stats& s, const Stats& clear) {
    std::printf("  %-30s median %7.2f ms  p99 %7.2f ms  cpu %7.2f ms  (%4.1fx clear)  %3d draws %6llu triangles  shadow map %s\n",
                label, s.median, s.p99, s.cpu, s.median / clear.median, s.frame.drawCalls,
                static_cast<unsigned long long>(s.frame.triangles),
                s.frame.shadowMapsDrawn ? "drawn" : s.frame.shadowMapsReused ? "reused" : "none");
}

// Turns the light back and forth by a hundredth of a degree: every frame's shadow map is then
// drawn afresh, as while the knife or a slice moves.
std::function<void()> LightSway() {
    return [flip = false]() mutable {
        Light* l = Light::Main();
        if (!l) return;
        Transform& t = l->GetTransform();
        float a = glm::radians(flip ? 0.01f : -0.01f);
        t.SetLocalRotation(glm::angleAxis(a, glm::vec3(0.0f, 1.0f, 0.0f)) * t.LocalRotation());
        flip = !flip;
    };
}

// Every draw of the frame on its own (see --draws): the means over `frames` frames.
std::vector<RenderPipeline::Stats::DrawRecord> MeasureDraws(App& app, int frames, const std::function<void()>& beforeFrame = {}) {
    std::vector<RenderPipeline::Stats::DrawRecord> sum;
    int counted = 0;  // frames since the list of draws last changed
    RenderPipeline::SetDrawTiming(true);
    for (int i = 0; i < frames; ++i) {
        if (beforeFrame) beforeFrame();
        Frame(app, 0.0f);
        const auto& d = RenderPipeline::FrameStats().draws;
        if (sum.size() != d.size()) {
            sum = d;
            counted = 1;
            continue;
        }
        for (size_t k = 0; k < d.size(); ++k) sum[k].ms += d[k].ms;
        ++counted;
    }
    RenderPipeline::SetDrawTiming(false);
    for (auto& r : sum) r.ms /= std::max(1, counted);
    return sum;
}

void PrintDraws(const char* label, const std::vector<RenderPipeline::Stats::DrawRecord>& draws) {
    std::printf("  %s\n", label);
    for (const auto& r : draws) {
        std::printf("    %-12s %-16s %-8s %5llu triangles %7llu fragments %6.2f ms  %s\n", RenderPipeline::PassName(r.pass),
                    r.object.c_str(), r.shader.c_str(), static_cast<unsigned long long>(r.triangles),
                    static_cast<unsigned long long>(r.fragments), r.ms, r.keywords.c_str());
    }
}

void PrintPasses(const char* label, const Stats& s) {
    std::printf("  %s\n", label);
    for (int p = 0; p < PASSES; ++p) {
        const auto& ps = s.passes[p];
        if (ps.draws == 0) continue;
        std::printf("    %-12s %6.2f ms  %3d draws %6llu triangles %8llu fragments (%.2f per pixel)\n",
                    RenderPipeline::PassName(static_cast<RenderPipeline::Pass>(p)), ps.ms, ps.draws,
                    static_cast<unsigned long long>(ps.triangles), static_cast<unsigned long long>(ps.fragments),
                    static_cast<double>(ps.fragments) / (WIDTH * HEIGHT));
    }
    std::printf("    %-12s %6.2f ms  the interface: %d draws %zu triangles\n", "rest", s.rest, s.ui.drawCalls, s.ui.triangles);
}

// Cuts `finished` slices, then starts one more when `partway` is above 0.
void Populate(SceneObject& holder, int finished, float partway) {
    auto* p = holder.AddComponent<SlicePreview>();
    for (int i = 0; i < finished && p->Cut(); ++i) p->Finish();
    if (partway > 0.0f) p->Cut();
}

// Steps with zero time so that the scene holds still.
Stats RunViewer(App& app, int frames, const std::string& name, bool shadows) {
    ViewerScene::SetPopulate(ViewerStage::WithStage([=](SceneObject& holder, SceneObject*) { Populate(holder, 2, 0.0f); }));
    ViewerScene::Register(name);
    Scene::LoadSceneImmediate(ViewerScene::NAME);
    if (!shadows) {
        for (Light* l : Light::All()) l->shadows = LightShadows::NONE;
    }
    return Measure(app, frames, 0.0f);
}

// The finger of a player in the real play scene.
class Finger {
public:
    Game& G() { return *GameController::Game(); }

    void Step() { Engine::Step(DT); }
    bool Until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        return done();
    }
    void Touch(TouchPhase phase, float y) {
        glm::vec3 s = GameController::CameraWorld()->WorldToScreenPoint({G().BladePosition().x, y, 0.0f});
        Input::InjectTouch(phase, s.x, static_cast<float>(Screen::Height()) - s.y);
        Step();
    }
    // Holds the knife above until the tray has brought `thickness` past where it will enter the
    // object: off the cut the knife slides sideways by its vertical step (the starter knives).
    bool WaitForSlice(float thickness) {
        float target = G().LastCutPosition() + thickness;
        Touch(TouchPhase::MOVED, G().ObjectTop() + 0.3f);
        auto entry = [&] { return G().BladePosition().x - std::max(0.0f, G().BladePosition().y - G().ObjectTop()); };
        return Until([&] { return !G().IsRunning() || G().TrayPosition() - entry() >= target; }, 900);
    }
    bool CutThrough() {
        GameModel& m = *GameController::Model();
        int made = m.TotalCuts();
        Touch(TouchPhase::MOVED, -1.0f);
        return Until([&] { return !G().IsRunning() || m.TotalCuts() > made; }, 600) && G().IsRunning();
    }
};

// Two cuts, then the knife held halfway down the third. False when the level did not play so.
bool PlayToThirdCut() {
    Engine::Reset();
    Input::Reset();
    Input::SetScreenSize(WIDTH, HEIGHT);
    if (!Scene::LoadSceneImmediate(PlayScene::NAME) || !GameController::Game()) return false;
    // Getting there is not what is measured: the picture is drawn from the first timed frame on.
    GameController::CameraWorld()->SetEnabled(false);
    Finger f;
    if (!f.Until([&] { return f.G().IsReadyToStart(); }, 300)) return false;
    // The first level opens with its intro, which would take the finger.
    if (IGameDisplay* ui = GameController::UI()) ui->ClearDialogs();
    f.Until([] { return false; }, 2);
    f.Touch(TouchPhase::BEGAN, f.G().BladePosition().y);
    for (int c = 0; c < 2; ++c) {
        if (!f.WaitForSlice(0.2f) || !f.CutThrough()) return false;
    }
    if (!f.WaitForSlice(0.2f)) return false;
    // The finger goes down slower than the knife can follow, so the knife stops where it stops.
    float half = 0.5f * f.G().ObjectTop();
    float finger = f.G().ObjectTop() + 0.3f;
    bool ok = false;
    for (int i = 0; i < 600 && f.G().IsRunning() && !ok; ++i) {
        finger -= 0.004f;
        f.Touch(TouchPhase::MOVED, finger);
        ok = f.G().State() == Game::KnifeState::CUTTING && f.G().BladePosition().y <= half;
    }
    f.Until([] { return false; }, 30);  // the slice's curl settles
    GameController::CameraWorld()->SetEnabled(true);
    return ok && f.G().IsRunning();
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    std::string name = "Roll";
    std::string screenshot;
    bool playOnly = false, draws = false;
    for (int i = 1, positional = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[++i];
        else if (std::strcmp(argv[i], "--play-only") == 0) playOnly = true;
        else if (std::strcmp(argv[i], "--draws") == 0) draws = true;
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            int w = 0, h = 0;
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
                std::fprintf(stderr, "bench_render: --size needs WIDTHxHEIGHT between 16 and 8192\n");
                return 2;
            }
            WIDTH = w;
            HEIGHT = h;
        }
        else if (positional++ == 0) frames = std::max(10, std::atoi(argv[i]));
        else name = argv[i];
    }
    Log::SetStderrEnabled(false);

    HeadlessRun headless("bench_render", WIDTH, HEIGHT);
    if (!headless.Start()) return 1;
    App& app = headless.GetApp();
    const AppOptions& options = headless.Options();
    // A sound device mixes on its own thread at the wall clock's pace, which under valgrind would
    // count as much as the frames; mixed once a frame instead, it costs the same every run.
    if (RUNNING_ON_VALGRIND) AudioDevice::OpenLoopback(44100, AudioDevice::Pace::FRAME_PACED);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("bench_render: %d frames at %dx%d offscreen, viewer %s, LP_NUM_THREADS=%s\n", frames, WIDTH, HEIGHT, name.c_str(),
                threads ? threads : "(default)");
    Stats clear = Measure(app, frames, 0.0f);

    GameTemplates::RegisterFiles();
    SliceableObject::RegisterTemplateReader();
    PlayScene::Register(options);
    // The game's heads-up display over the play scene, as the game builds it.
    PlayScene::SetDisplayBuilder([](SceneObject& root, Camera* camera, GameModel& model, ControllerModel& appModel) {
        return static_cast<IGameDisplay*>(GameScreen::Build(root, camera, model, appModel));
    });
    if (!PlayToThirdCut()) {
        std::fprintf(stderr, "bench_render: the play scene's level did not reach its third cut\n");
        return 1;
    }
    // Frames of zero time from here: the cut would otherwise tear on by itself and end.
    if (!screenshot.empty()) Frame(app, 0.0f, screenshot);
    Stats play = Measure(app, frames, 0.0f);
    Stats playMoving = Measure(app, frames, 0.0f, LightSway());
    std::vector<RenderPipeline::Stats::DrawRecord> playDraws, movingDraws;
    if (draws) {
        playDraws = MeasureDraws(app, PROFILED_FRAMES);
        movingDraws = MeasureDraws(app, PROFILED_FRAMES, LightSway());
    }
    Engine::Reset();
    Input::Reset();
    Input::SetScreenSize(WIDTH, HEIGHT);

    Stats viewer, viewerFlat;
    if (!playOnly) {
        viewer = RunViewer(app, frames, name, true);
        viewerFlat = RunViewer(app, frames, name, false);
    }

    Print("clear only", clear, clear);
    Print("play scene, mid third cut", play, clear);
    Print("  the same, casters moving", playMoving, clear);
    if (!playOnly) {
        Print("viewer (2 cuts)", viewer, clear);
        Print("viewer, no shadows", viewerFlat, clear);
    }
    std::printf("\nparts of the median frame / of the frames at or above the 99th percentile:\n");
    PrintParts("play scene, mid third cut", play);
    PrintParts("  the same, casters moving", playMoving);
    if (!playOnly) {
        PrintParts("viewer (2 cuts)", viewer);
        PrintParts("viewer, no shadows", viewerFlat);
    }
    std::printf("\nper pass (each waited for; %d frames):\n", PROFILED_FRAMES);
    PrintPasses("play scene, mid third cut", play);
    PrintPasses("the same, casters moving", playMoving);
    if (!playOnly) {
        PrintPasses("viewer (2 cuts)", viewer);
        PrintPasses("viewer, no shadows", viewerFlat);
    }
    if (draws) {
        std::printf("\nper draw (each waited for, which adds its own cost; %d frames):\n", PROFILED_FRAMES);
        PrintDraws("play scene, mid third cut", playDraws);
        PrintDraws("the same, casters moving", movingDraws);
    }
    Engine::Reset();
    PlayScene::ResetAppModel();
    return 0;
}
