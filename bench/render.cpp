// Frame times of game scenes rendered offscreen at the game's window size, with shadows and sky:
//  viewer  the viewer scene (an object on its tray, the knife raised, two finished cuts curled)
//  play    as in play: the knife halfway down a third cut, its slice curling, two curled before
// Each prints the median and 99th percentile wall time of a few hundred frames, the CPU time a
// frame costs every thread of the process together (less sensitive to a busy machine), and its
// ratio to a frame that only clears, measured in the same run. Usage:
//   bench_render [FRAMES] [TEMPLATE]      (defaults: 300 Roll; LP_NUM_THREADS sets llvmpipe's threads)
#include "platform/app/ViewerScene.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/render/RenderPipeline.h"
#include "platform/resources/TemplateLoader.h"
#include "slicer/SliceableObject.h"
#include "app/SlicePreview.h"
#include "app/ViewerStage.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Stats {
    double median, p99, cpu;
    RenderPipeline::Stats frame;
};

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr int WARM_UP = 10;

// Steps with zero time so that a scene holds still (a cut in progress stays where it is).
Stats Measure(Window& window, int frames, bool drawScene) {
    std::vector<double> ms;
    double c0 = 0.0;
    for (int i = 0; i < frames + WARM_UP; ++i) {
        if (i == WARM_UP) c0 = CpuMs();
        auto t0 = std::chrono::steady_clock::now();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Engine::Step(0.0f);
        if (drawScene) RenderPipeline::RenderAll();
        glFinish();
        window.Swap();
        auto t1 = std::chrono::steady_clock::now();
        if (i >= WARM_UP) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    double cpu = (CpuMs() - c0) / frames;
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], cpu, RenderPipeline::FrameStats()};
}

void Print(const char* label, const Stats& s, const Stats& clear) {
    std::printf("  %-22s median %7.2f ms  p99 %7.2f ms  cpu %7.2f ms  (%.1fx clear)  %d draws %llu triangles\n", label, s.median, s.p99,
                s.cpu, s.median / clear.median, s.frame.drawCalls, static_cast<unsigned long long>(s.frame.triangles));
}

// Cuts `finished` slices, then starts one more when `partway` is above 0.
void Populate(SceneObject& holder, int finished, float partway) {
    auto* p = holder.AddComponent<SlicePreview>();
    for (int i = 0; i < finished && p->Cut(); ++i) p->Finish();
    if (partway > 0.0f) p->Cut();
}

Stats RunScene(Window& window, int frames, const std::string& name, int finished, float partway, bool shadows) {
    ViewerScene::SetPopulate(ViewerStage::WithStage([=](SceneObject& holder, SceneObject*) { Populate(holder, finished, partway); }));
    ViewerScene::Register(name);
    Scene::LoadSceneImmediate(ViewerScene::NAME);
    // The knife `partway` down the running cut.
    if (partway > 0.0f) Engine::Step(SlicePreview().cutSeconds * partway);
    if (!shadows) {
        for (Light* l : Light::All()) l->shadows = LightShadows::NONE;
    }
    return Measure(window, frames, true);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    std::string name = argc > 2 ? argv[2] : "Roll";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetStderrEnabled(false);
    Window window;
    Window::Settings s;
    s.offscreen = true;
    if (!window.Create(s)) {
        std::fprintf(stderr, "bench_render: no offscreen GL context\n");
        return 1;
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("bench_render: %d frames at %dx%d offscreen, %s, LP_NUM_THREADS=%s\n", frames, s.width, s.height, name.c_str(),
                threads ? threads : "(default)");
    Stats clear = Measure(window, frames, false);

    TemplateLoader::RegisterAll();
    SliceableObject::RegisterTemplateReader();
    Stats viewer = RunScene(window, frames, name, 2, 0.0f, true);
    Stats play = RunScene(window, frames, name, 2, 0.5f, true);
    Stats viewerFlat = RunScene(window, frames, name, 2, 0.0f, false);

    Print("clear only", clear, clear);
    Print("viewer (2 cuts)", viewer, clear);
    Print("play (mid third cut)", play, clear);
    Print("viewer, no shadows", viewerFlat, clear);
    Engine::Reset();
    window.Destroy();
    return 0;
}
