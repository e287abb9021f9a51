// Text engine benchmark, one thread: milliseconds per call of TextLayout on the default fonts and
// a warm atlas, with ratios to HarfBuzz shaping the same text on one face (the floor: what the
// shaping library alone costs), measured in the same run.
//  new 100        a 100-character string never seen before (shaping, line breaking, layout)
//  new 100 cjk    the same with Chinese, Japanese and Korean mixed into Latin
//  relayout 2000  45 texts of 50 characters in Latin, Cyrillic and CJK, laid out again in a new
//                 width (shaping cached, breaking and quads redone)
//  best fit 2000  the same 45 texts best-fitted into their boxes
//  changed 2000   the 45 texts all changed (every string new)
//
//   bench_ui_text
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <hb.h>

#include "platform/core/Log.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextShaper.h"

namespace {

using Clock = std::chrono::steady_clock;

// Median milliseconds of fn(): a few warm-up calls, then at least minRuns calls and 200 ms.
double Measure(const std::function<void()>& fn, int minRuns = 21) {
    for (int i = 0; i < 3; ++i) fn();
    std::vector<double> times;
    double total = 0.0;
    while ((static_cast<int>(times.size()) < minRuns || total < 200.0) && times.size() < 20000) {
        auto start = Clock::now();
        fn();
        double t = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        times.push_back(t);
        total += t;
    }
    std::nth_element(times.begin(), times.begin() + static_cast<ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

// 100 code points: a counter that makes every call's string new, then text.
std::string Latin100(int serial) {
    char head[16];
    std::snprintf(head, sizeof head, "%08d ", serial % 100000000);
    return head + std::string("Slice the loaf into equal pieces before the tray runs out. Coins: 1,250 AVATAR "
                              "office fl.");
}

std::string Cjk100(int serial) {
    char head[16];
    std::snprintf(head, sizeof head, "%08d ", serial % 100000000);
    // 91 code points after the counter: Chinese, Japanese, Korean and Latin.
    return head + std::string("关卡完成！你获得了金币。Level complete! 「今日は、いい天気ですね。」と彼は言った。"
                              "레벨 완료! 코인을 얻었습니다. Great cut, keep going now!!");
}

const char* const TEXTS[3] = {
    "Slice the loaf into equal pieces before it is gone",                                                  // Latin
    "Разрежьте хлеб на равные части, пока он не уехал!!",                                                  // Cyrillic
    "把面包切成相等的几块，在托盘走完之前完成任务吧好不好呀朋友们今天天气很好我们一起去公园散步吧走吧走",  // Chinese
};

// About 2,000 glyphs on screen, drawn ones and spaces together.
constexpr int TEXT_COUNT = 45;

struct Screen {
    std::vector<std::string> texts;
    std::vector<glm::vec2> rects;
};

// TEXT_COUNT texts of about 50 code points each.
Screen MakeScreen(int serial) {
    Screen s;
    for (int i = 0; i < TEXT_COUNT; ++i) {
        std::string t = TEXTS[i % 3];
        if (serial >= 0) t = std::to_string(serial) + "-" + std::to_string(i) + " " + t;
        s.texts.push_back(t);
        s.rects.push_back({420.0f + 10.0f * static_cast<float>(i % 5), 240.0f});
    }
    return s;
}

size_t LayOut(const Screen& screen, const TextSettings& s, float widen, GlyphAtlas& atlas, FontLibrary& fonts) {
    size_t quads = 0;
    for (size_t i = 0; i < screen.texts.size(); ++i) {
        TextLayoutResult r =
            TextLayout::Layout(screen.texts[i], s, screen.rects[i] + glm::vec2(widen, 0), 1.0f, atlas, fonts);
        quads += r.quads.size();
        benchmark::DoNotOptimize(r.quads.data());
    }
    return quads;
}

double HarfBuzzFloor(const std::string& text, FontLibrary& fonts) {
    hb_font_t* font = fonts.ShapingFont(fonts.Chain(FontWeight::REGULAR).front().face);
    hb_buffer_t* buffer = hb_buffer_create();
    double ms = Measure([&] {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        benchmark::DoNotOptimize(hb_buffer_get_length(buffer));
    });
    hb_buffer_destroy(buffer);
    return ms;
}

void Row(const char* name, double ms, double floor, const char* budget) {
    std::printf("  %-16s %9.4f ms  %6.1fx hb   %s\n", name, ms, ms / floor, budget);
}

}  // namespace

int main() {
    Log::SetStderrEnabled(false);
    FontLibrary& fonts = FontLibrary::Default();
    GlyphAtlas& atlas = GlyphAtlas::Default();
    if (fonts.Chain(FontWeight::REGULAR).empty()) {
        std::fprintf(stderr, "bench_ui_text: no fonts found (scripts/setup.sh installs them)\n");
        return 1;
    }
    TextSettings s;
    s.fontSize = 44;
    s.alignment = TextAnchor::UPPER_LEFT;

    // Warm the atlas with every glyph the runs use, so the table measures layout, not rasterising.
    for (int i = 0; i < 10; ++i) {
        TextLayout::Layout(Latin100(i), s, {900, 600}, 1.0f, atlas, fonts);
        TextLayout::Layout(Cjk100(i), s, {900, 600}, 1.0f, atlas, fonts);
    }
    Screen fixed = MakeScreen(-1);
    for (int w = 0; w < 2; ++w) LayOut(fixed, s, 0, atlas, fonts);
    for (int i = 0; i < 100; ++i) LayOut(MakeScreen(i), s, 0, atlas, fonts);

    double floor = HarfBuzzFloor(Latin100(0), fonts);
    int serial = 1000;
    double newLatin = Measure([&] {
        TextLayoutResult r = TextLayout::Layout(Latin100(serial++), s, {900, 600}, 1.0f, atlas, fonts);
        benchmark::DoNotOptimize(r.quads.data());
    });
    double newCjk = Measure([&] {
        TextLayoutResult r = TextLayout::Layout(Cjk100(serial++), s, {900, 600}, 1.0f, atlas, fonts);
        benchmark::DoNotOptimize(r.quads.data());
    });
    size_t glyphs = LayOut(fixed, s, 0, atlas, fonts);
    float widen = 0;
    double relayout = Measure([&] {
        widen = widen > 40 ? 0 : widen + 1;
        LayOut(fixed, s, widen, atlas, fonts);
    });
    TextSettings fit = s;
    fit.bestFit = true;
    fit.minSize = 30;
    fit.maxSize = 84;
    double bestFit = Measure([&] {
        widen = widen > 40 ? 0 : widen + 1;
        LayOut(fixed, fit, widen, atlas, fonts);
    });
    // Prepared outside the timed call so the table does not count building the strings.
    std::vector<Screen> changed;
    for (int i = 0; i < 400; ++i) changed.push_back(MakeScreen(100000 + i));
    size_t next = 0;
    double allChanged = Measure([&] { LayOut(changed[next++ % changed.size()], s, 0, atlas, fonts); });

    std::printf("Text engine, 1 thread (%zu glyphs drawn on the 45-text screen; atlas %dx%d, %d glyphs)\n", glyphs,
                atlas.Size().x, atlas.Size().y, atlas.GlyphCount());
    std::printf("  %-16s %12s  %9s   %s\n", "case", "median", "ratio", "budget");
    Row("hb shape 100", floor, floor, "(HarfBuzz alone, one face)");
    Row("new 100", newLatin, floor, "<= 0.2 ms");
    Row("new 100 cjk", newCjk, floor, "<= 0.2 ms");
    Row("relayout 2000", relayout, floor, "<= 2 ms");
    Row("best fit 2000", bestFit, floor, "");
    Row("changed 2000", allChanged, floor, "<= 2 ms");
    return 0;
}
