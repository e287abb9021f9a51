// Frame times of game scenes rendered offscreen at the game's window size, with shadows and sky:
//  play    the real play scene (built-in tables, first level) with the game's heads-up display,
//          the finger holding the knife halfway down its third cut: a slice in the bucket, the
//          third curling. Measured held still (the shadow map can be kept) and with the light
//          swaying by a hundredth of a degree, so that the map is drawn every frame as while the
//          knife moves.
//  viewer  the viewer scene (an object on its tray, the knife raised, two finished cuts curled)
//  playing real play with time advancing 1/60 s a frame (see PlayFrames): the knife moving, a cut
//          every second or two with its meshes uploaded, slices falling, levels won and the next
//          one built; median, p99 and worst of the playing frames, of the frames that started a
//          cut and of the frames from a win to the next level's first touch. Played twice: with
//          the render scale chosen from the frame times as the app chooses it (after it settled),
//          and fixed (full size, or --render-scale).
// The held-still scenes are measured in steps of zero time, so they hold still (a cut would tear on).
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
//                     [--render-scale S] [--playing-only] [--play-frames N]
//   defaults: 300 frames, the viewer shows the Roll; LP_NUM_THREADS sets llvmpipe's threads.
//   --screenshot writes the first measured play frame as the benchmark drew it.
//   --draws      after the table, each draw of the play frame waited for on its own: object and
//                submesh, shader and keywords, triangles, fragments, time (means over frames).
//   --size       another window size (default 540x960).
//   --render-scale  the 3D world at S of the window (0.5 to 1) in the held-still rows and the
//                fixed playing rows (default 1).
//   --playing-only  only the playing rows; --play-frames their measured frames (default 900).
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
#include "platform/render/RenderScaleGovernor.h"
#include "platform/render/Screen.h"
#include "platform/resources/TemplateLoader.h"
#include "platform/resources/TextureLoader.h"
#include "platform/ui/UiRenderer.h"
#include "slicer_scene/SliceableObject.h"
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
#include <fstream>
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
    if (!RenderPipeline::WindowCovered()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, WIDTH, HEIGHT);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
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
    std::printf("  %-30s step %5.2f / %5.2f ms  rasteriser %5.2f / %5.2f ms  swap %5.2f / %5.2f ms\n", label,
                s.atMedian.step, s.atP99.step, s.atMedian.finish, s.atP99.finish, s.atMedian.swap, s.atP99.swap);
}

void Print(const char* label, const Stats& s, const Stats& clear) {
    std::printf("  %-30s median %7.2f ms  p99 %7.2f ms  cpu %7.2f ms  (%4.1fx clear)  %3d draws %6llu triangles  "
                "shadow map %s\n",
                label, s.median, s.p99, s.cpu, s.median / clear.median, s.frame.drawCalls,
                static_cast<unsigned long long>(s.frame.triangles),
                s.frame.shadowMapsDrawn    ? "drawn"
                : s.frame.shadowMapsReused ? "reused"
                                           : "none");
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
std::vector<RenderPipeline::Stats::DrawRecord> MeasureDraws(App& app, int frames,
                                                            const std::function<void()>& beforeFrame = {}) {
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
        std::printf("    %-12s %-16s %-8s %5llu triangles %7llu fragments %6.2f ms  %s\n",
                    RenderPipeline::PassName(r.pass), r.object.c_str(), r.shader.c_str(),
                    static_cast<unsigned long long>(r.triangles), static_cast<unsigned long long>(r.fragments), r.ms,
                    r.keywords.c_str());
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
    std::printf("    %-12s %6.2f ms  the interface: %d draws %zu triangles\n", "rest", s.rest, s.ui.drawCalls,
                s.ui.triangles);
}

// Cuts `finished` slices, then starts one more when `partway` is above 0.
void Populate(SceneObject& holder, int finished, float partway) {
    auto* p = holder.AddComponent<SlicePreview>();
    for (int i = 0; i < finished && p->Cut(); ++i) p->Finish();
    if (partway > 0.0f) p->Cut();
}

// Steps with zero time so that the scene holds still.
Stats RunViewer(App& app, int frames, const std::string& name, bool shadows) {
    ViewerScene::SetPopulate(
        ViewerStage::WithStage([=](SceneObject& holder, SceneObject*) { Populate(holder, 2, 0.0f); }));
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

    // Set-up steps the engine alone; the playing rows draw and time every step instead.
    std::function<void()> step;
    void Step() {
        if (step)
            step();
        else
            Engine::Step(DT);
    }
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
    bool WaitForSlice(float thickness, float above = 0.3f) {
        float target = G().LastCutPosition() + thickness;
        Touch(TouchPhase::MOVED, G().ObjectTop() + above);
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

// Frames of real play, time advancing 1/60 s a frame and every frame drawn and swapped, the
// render scale chosen as the app chooses it (or fixed): the finger lifts the knife, waits for
// the tray to bring a 0.1 slice, and drags the knife down through the object, over and over; so
// the knife moves, a cut starts about every second (both slicer calls and the new meshes'
// uploads in that frame) and slices fall into the bucket. Levels are won and the next is built
// while the frames go on.
struct PlayRows {
    std::vector<double> playing;      // frames while a level runs
    std::vector<double> cuts;         // frames in which a cut started
    std::vector<double> levelChange;  // frames from a level's end to the next level's first touch
    int levels = 0;                   // level changes seen
    float lastScale = 1.0f;
    int worldW = 0, worldH = 0;
};

// The built-in levels with the tray and the knife at a pace that makes a cut about every second
// (the first levels are slow for a beginner), without their intros and mystery points (whose
// dialog would wait for a tap): the objects, goals and level changes are the game's.
std::string BriskLevels() {
    std::ifstream in(std::filesystem::path(PARING_ASSETS_DIR) / "tables" / "1.0.8.tsv");
    std::string first, header, line, out;
    if (!std::getline(in, first) || !std::getline(in, header)) return {};
    std::vector<std::string> names;
    for (size_t a = 0, b; a <= header.size(); a = b + 1) {
        b = std::min(header.find('\t', a), header.size());
        names.push_back(header.substr(a, b - a));
    }
    out = first + "\n" + header + "\n";
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        for (size_t a = 0, b; a <= line.size(); a = b + 1) {
            b = std::min(line.find('\t', a), line.size());
            cells.push_back(line.substr(a, b - a));
        }
        for (size_t i = 0; i < cells.size() && i < names.size(); ++i) {
            if (names[i] == "TRAY_SPEED")
                cells[i] = "1.5";
            else if (names[i] == "KNIFE_SPEED")
                cells[i] = "3";
            else if (names[i] == "INTRO")
                cells[i].clear();
            else if (names[i] == "MYSTERY_POINTS")
                cells[i] = "0";  // a win goes straight on to the next level
        }
        for (size_t i = 0; i < cells.size(); ++i) out += (i ? "\t" : "") + cells[i];
        out += "\n";
    }
    return out;
}

PlayRows PlayFrames(App& app, int frames, bool automatic, float fixedScale) {
    PlayRows out;
    Engine::Reset();
    PlayScene::ResetAppModel();
    PlayScene::SetTables(BriskLevels(), {});
    Input::Reset();
    Input::SetScreenSize(WIDTH, HEIGHT);
    RenderScaleGovernor& governor = app.RenderScale();
    if (automatic)
        governor.SetAuto();
    else
        governor.Fix(fixedScale);
    RenderPipeline::SetRenderScale(governor.Scale());
    if (!Scene::LoadSceneImmediate(PlayScene::NAME) || !GameController::Game()) return out;
    Finger f;
    int measured = 0;
    bool wasRunning = false, changing = false;
    const int settle = automatic ? 180 : 30;  // the governor finds its scale first, as in the game
    int stepped = 0;
    f.step = [&] {
        const bool running = GameController::Game() && f.G().IsRunning();
        const bool cutting = running && f.G().State() == Game::KnifeState::CUTTING;
        const double ms = Frame(app, DT);
        RenderPipeline::SetRenderScale(governor.Frame(ms));
        ++stepped;
        if (stepped <= settle) return;
        ++measured;
        const bool nowRunning = GameController::Game() && f.G().IsRunning();
        if (wasRunning && !nowRunning) {
            changing = true;
            ++out.levels;
        }
        wasRunning = nowRunning;
        if (changing)
            out.levelChange.push_back(ms);
        else if (running)
            out.playing.push_back(ms);
        if (running && !cutting && nowRunning && f.G().State() == Game::KnifeState::CUTTING) out.cuts.push_back(ms);
    };
    auto done = [&] { return measured >= frames; };
    // Ends the level as a win does (a zen level never ends by itself) and plays on into the next.
    auto win = [&] {
        if (!GameController::Game() || !f.G().IsRunning()) return;
        Input::InjectTouch(TouchPhase::ENDED, 0.0f, 0.0f);
        GameController::Instance()->EndGame(GameController::GameEnd::WIN);
    };
    auto start = [&] {
        if (!f.Until([&] { return f.G().IsReadyToStart(); }, 1200)) return false;
        // Intros and end-of-level dialogs would take the finger.
        if (IGameDisplay* ui = GameController::UI()) ui->ClearDialogs();
        f.Step();
        changing = false;
        f.Touch(TouchPhase::BEGAN, f.G().BladePosition().y);
        return true;
    };
    bool started = start();
    while (started && !done()) {
        for (int cut = 0; cut < 4 && !done() && f.G().IsRunning(); ++cut) {
            // Lifted for a moment, then pressed down again: the knife cuts as soon as the tray has
            // brought enough of the object past it.
            const float top = f.G().ObjectTop();
            for (int i = 0; i < 12 && f.G().IsRunning(); ++i) f.Touch(TouchPhase::MOVED, top + 0.3f);
            if (!f.G().IsRunning()) break;
            f.CutThrough();
        }
        if (done()) break;
        win();
        started = start();
    }
    // However the frames ended, one more level change: from the win to the next level's touch.
    if (started) {
        win();
        start();
        f.Until([] { return false; }, 30);
    }
    PlayScene::ResetAppModel();
    PlayScene::SetTables({}, {});
    out.lastScale = governor.Scale();
    out.worldW = RenderPipeline::FrameStats().worldWidth;
    out.worldH = RenderPipeline::FrameStats().worldHeight;
    return out;
}

struct Spread {
    double median = 0.0, p99 = 0.0, worst = 0.0;
    int over = 0;  // frames over `limit`
};
Spread SpreadOf(std::vector<double> v, double limit) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
    s.worst = v.back();
    s.over = static_cast<int>(std::count_if(v.begin(), v.end(), [&](double x) { return x > limit; }));
    return s;
}

void PrintPlay(const char* label, const PlayRows& r) {
    Spread p = SpreadOf(r.playing, 20.0), c = SpreadOf(r.cuts, 16.6), l = SpreadOf(r.levelChange, 33.0);
    std::printf("  %-30s scale %.2f (%dx%d)\n", label, r.lastScale, r.worldW, r.worldH);
    std::printf("    %-28s %4zu frames  median %6.2f  p99 %6.2f  worst %6.2f ms  (%d over 20 ms)\n",
                "playing, knife moving", r.playing.size(), p.median, p.p99, p.worst, p.over);
    std::printf("    %-28s %4zu frames  median %6.2f  p99 %6.2f  worst %6.2f ms  (%d over 16.6 ms)\n", "cut frames",
                r.cuts.size(), c.median, c.p99, c.worst, c.over);
    std::printf("    %-28s %4zu frames  median %6.2f  p99 %6.2f  worst %6.2f ms  (%d over 33 ms; %d changes)\n",
                "level change", r.levelChange.size(), l.median, l.p99, l.worst, l.over, r.levels);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    std::string name = "Roll";
    std::string screenshot;
    bool playOnly = false, draws = false, playingOnly = false;
    float fixedScale = 0.0f;
    int playFrames = 900;
    for (int i = 1, positional = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            screenshot = argv[++i];
        else if (std::strcmp(argv[i], "--play-only") == 0)
            playOnly = true;
        else if (std::strcmp(argv[i], "--draws") == 0)
            draws = true;
        else if (std::strcmp(argv[i], "--render-scale") == 0 && i + 1 < argc)
            fixedScale = std::strtof(argv[++i], nullptr);
        else if (std::strcmp(argv[i], "--playing-only") == 0)
            playingOnly = true;
        else if (std::strcmp(argv[i], "--play-frames") == 0 && i + 1 < argc)
            playFrames = std::max(60, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            int w = 0, h = 0;
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
                std::fprintf(stderr, "bench_render: --size needs WIDTHxHEIGHT between 16 and 8192\n");
                return 2;
            }
            WIDTH = w;
            HEIGHT = h;
        } else if (positional++ == 0)
            frames = std::max(10, std::atoi(argv[i]));
        else
            name = argv[i];
    }
    Log::SetStderrEnabled(false);

    HeadlessRun headless("bench_render", WIDTH, HEIGHT);
    if (!headless.Start()) return 1;
    App& app = headless.GetApp();
    const AppOptions& options = headless.Options();
    if (fixedScale > 0.0f) {
        app.RenderScale().Fix(fixedScale);
        RenderPipeline::SetRenderScale(app.RenderScale().Scale());
    }
    // A sound device mixes on its own thread at the wall clock's pace, which under valgrind would
    // count as much as the frames; mixed once a frame instead, it costs the same every run.
    if (RUNNING_ON_VALGRIND) AudioDevice::OpenLoopback(44100, AudioDevice::Pace::FRAME_PACED);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("bench_render: %d frames at %dx%d offscreen, viewer %s, LP_NUM_THREADS=%s\n", frames, WIDTH, HEIGHT,
                name.c_str(), threads ? threads : "(default)");
    Stats clear = Measure(app, frames, 0.0f);

    GameTemplates::RegisterFiles();
    SliceableObject::RegisterTemplateReader();
    PlayScene::Register(options);
    // The game's heads-up display over the play scene, as the game builds it.
    PlayScene::SetDisplayBuilder([](SceneObject& root, Camera* camera, GameModel& model, ControllerModel& appModel) {
        return static_cast<IGameDisplay*>(GameScreen::Build(root, camera, model, appModel));
    });
    PlayRows playingAuto = PlayFrames(app, playFrames, true, 1.0f);
    PlayRows playingFixed = PlayFrames(app, playFrames, false, fixedScale > 0.0f ? fixedScale : 1.0f);
    RenderPipeline::SetRenderScale(fixedScale > 0.0f ? app.RenderScale().Scale() : 1.0f);
    if (playingOnly) {
        std::printf("playing (time at 1/60 s a frame, every frame drawn; %d frames after the scale settled):\n",
                    playFrames);
        PrintPlay("render scale chosen", playingAuto);
        PrintPlay("render scale fixed", playingFixed);
        Engine::Reset();
        PlayScene::ResetAppModel();
        return 0;
    }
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
    std::printf("\nplaying (time at 1/60 s a frame, every frame drawn; %d frames after the scale settled):\n",
                playFrames);
    PrintPlay("render scale chosen", playingAuto);
    PrintPlay("render scale fixed", playingFixed);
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
