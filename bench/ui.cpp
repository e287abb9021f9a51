// Interface toolkit benchmark, one thread: a screen of 300 widgets (a third of them texts, 2,000
// glyphs in Latin, Cyrillic and Chinese/Japanese) laid out, listed and batched as the renderer does
// each frame, without a GL context (the CPU side of a frame; the GPU side is bench_render's).
//  still frame     nothing changed since the last frame
//  texts changed   every text got a new string this frame
//  new 100 chars   one new 100-character string shaped and laid out (with its widget)
// Each row prints its median and the target it is held to, and the draw calls of the screen.
//
//   bench_ui
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Median(const std::function<void()>& fn, int runs = 41) {
    for (int i = 0; i < 3; ++i) fn();
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        fn();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::nth_element(t.begin(), t.begin() + runs / 2, t.end());
    return t[runs / 2];
}

const char* SAMPLES[] = {
    "Slice the loaf in equal parts",    // 29
    "Разрежьте батон на равные части",  // 31
    "把面包切成相等的几块吧，小心刀",   // 15
    "パンを同じ大きさに切りましょう",   // 15
};

std::vector<Text*> BuildScreen(SceneObject*& root) {
    root = SceneObject::Create("BenchCanvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    std::vector<Text*> texts;
    for (int i = 0; i < 100; ++i) {
        RectTransform& card = Canvas::CreateNode("Card" + std::to_string(i), root);
        card.Place({0.5f, 0.5f}, {320, 150}, {-360.0f + 360.0f * (i % 3), 800.0f - 16.0f * i});
        auto* back = card.GetSceneObject().AddComponent<Image>();
        back->SetSprite("panel");
        back->type = Image::Type::SLICED;
        RectTransform& iconRt = Canvas::CreateNode("Icon", &card.GetSceneObject());
        iconRt.Place({0.0f, 0.5f}, {96, 96}, {60, 0});
        iconRt.GetSceneObject().AddComponent<Image>()->SetSprite(i % 2 ? "coin" : "star");
        RectTransform& labelRt = Canvas::CreateNode("Label", &card.GetSceneObject());
        labelRt.Place({0.5f, 0.5f}, {300, 130});
        auto* label = labelRt.GetSceneObject().AddComponent<Text>();
        label->SetFontSize(34);
        label->SetText(SAMPLES[i % 4]);
        texts.push_back(label);
    }
    return texts;
}

}  // namespace

int main() {
    Log::SetStderrEnabled(false);
    Screen::SetSize(1080, 1920);
    SceneObject* root = nullptr;
    std::vector<Text*> texts = BuildScreen(root);
    Engine::Step(1.0f / 60.0f);
    UiRenderer::Render();
    size_t glyphs = 0;
    for (Text* t : texts) glyphs += t->LastLayout().quads.size();
    const auto stats = UiRenderer::LastStats();

    double still = Median([] { UiRenderer::Render(); });
    int serial = 0;
    double changed = Median([&] {
        ++serial;
        for (size_t i = 0; i < texts.size(); ++i) texts[i]->SetText(std::to_string(serial) + " " + SAMPLES[i % 4]);
        UiRenderer::Render();
    });
    Text* probe = texts.front();
    double fresh = Median([&] {
        std::string s =
            std::to_string(++serial) + " Cut thin slices off the loaf and fill the bucket before the tray ends!!";
        s.resize(100, '.');
        probe->SetText(s);
        probe->GetMesh(1.0f);
    });

    std::printf("screen: %d graphics, %zu glyphs, %zu triangles, %d draw calls (target <= 10)\n", stats.graphics,
                glyphs, stats.triangles, stats.drawCalls);
    std::printf("%-16s %10s %10s %8s\n", "row", "median ms", "target ms", "ok");
    auto row = [](const char* name, double ms, double target) {
        std::printf("%-16s %10.3f %10.3f %8s\n", name, ms, target, ms <= target ? "yes" : "OVER");
    };
    row("still frame", still, 0.5);
    row("texts changed", changed, 2.0);
    row("new 100 chars", fresh, 0.2);
    Engine::Reset();
    return 0;
}
