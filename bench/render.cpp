// Frame times of the viewer scene rendered offscreen: a cut loaf on its tray with the knife,
// shadows and the sky, at the game's window size. Prints the median and 99th percentile of a few
// hundred frames, and the same for a frame that only clears (the baseline of this run).
#include "platform/app/ViewerScene.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderPipeline.h"
#include "platform/resources/TemplateLoader.h"
#include "slicer/SliceableObject.h"
#include "slicer/SlicePreview.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Stats {
    double median, p99;
};

Stats Measure(Window& window, int frames, bool drawScene) {
    std::vector<double> ms;
    for (int i = 0; i < frames + 10; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Engine::Step(1.0f / 60.0f);
        if (drawScene) RenderPipeline::RenderAll();
        glFinish();
        window.Swap();
        auto t1 = std::chrono::steady_clock::now();
        if (i >= 10) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());  // skip warm-up
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetStderrEnabled(false);
    Window window;
    Window::Settings s;
    s.offscreen = true;
    if (!window.Create(s)) {
        std::fprintf(stderr, "bench_render: no offscreen GL context\n");
        return 1;
    }
    Stats empty = Measure(window, frames, false);

    TemplateLoader::RegisterAll();
    SliceableObject::RegisterTemplateReader();
    ViewerScene::SetPopulate([](SceneObject& holder, SceneObject*) {
        auto* p = holder.AddComponent<SlicePreview>();
        for (int i = 0; i < 2 && p->Cut(); ++i) p->Finish();
    });
    ViewerScene::Register("Loaf");
    Scene::LoadSceneImmediate(ViewerScene::NAME);
    Stats scene = Measure(window, frames, true);
    const auto& st = RenderPipeline::FrameStats();

    std::printf("bench_render: %d frames at 540x960 offscreen, viewer scene (Loaf, 2 cuts): %d draws, %llu triangles\n", frames,
                st.drawCalls, static_cast<unsigned long long>(st.triangles));
    std::printf("  viewer frame  median %.2f ms  p99 %.2f ms\n", scene.median, scene.p99);
    std::printf("  clear only    median %.2f ms  p99 %.2f ms\n", empty.median, empty.p99);
    std::printf("  ratio viewer / clear: median %.1fx  p99 %.1fx\n", scene.median / empty.median, scene.p99 / empty.p99);
    Engine::Reset();
    window.Destroy();
    return 0;
}
