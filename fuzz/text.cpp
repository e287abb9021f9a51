// Feeds arbitrary bytes to the text engine as UTF-8, with layout settings taken from the first
// bytes, and checks what every layout must hold: indices in range, quads in the atlas, and a
// wrapped text that fits its rect staying inside it.
#include "platform/core/Log.h"
#include "platform/ui/TextLayout.h"

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr size_t SETTINGS_BYTES = 6;
const char* const LANGUAGES[] = {"", "en", "zh", "ja", "ko", "ZH-TW", "JP", "ru"};

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (Log::SetStderrEnabled(false), true);
    (void)quiet;
    // A small atlas, so long runs exercise growth, the full case and starting over.
    static GlyphAtlas atlas(256, 64, 1024, std::chrono::milliseconds(0));
    if (size < SETTINGS_BYTES) return 0;
    TextSettings s;
    s.fontSize = 1.0f + static_cast<float>(data[0] % 120);
    s.weight = (data[1] & 1) ? FontWeight::BOLD : FontWeight::REGULAR;
    s.wrap = (data[1] & 2) != 0;
    s.bestFit = (data[1] & 4) != 0;
    s.tabularFigures = (data[1] & 8) != 0;
    s.lineSpacing = 0.5f + static_cast<float>(data[1] >> 4) * 0.1f;
    s.alignment = static_cast<TextAnchor>(data[2] % 9);
    s.language = LANGUAGES[(data[2] / 9) % 8];
    glm::vec2 rect{static_cast<float>(data[3]) * 4.0f - 20.0f, static_cast<float>(data[4]) * 4.0f - 20.0f};
    float pixelsPerUnit = 0.25f + static_cast<float>(data[5] % 16) * 0.25f;
    std::string_view text(reinterpret_cast<const char*>(data + SETTINGS_BYTES), size - SETTINGS_BYTES);

    FontLibrary& fonts = FontLibrary::Default();
    TextLayoutResult r = TextLayout::Layout(text, s, rect, pixelsPerUnit, atlas, fonts);
    Check(r.charCount >= 0 && r.charCount <= static_cast<int>(text.size()));
    Check(std::isfinite(r.size.x) && std::isfinite(r.size.y));
    if (!(rect.x > 0.0f && rect.y > 0.0f)) Check(r.quads.empty() && r.lineCount == 0);
    glm::ivec2 atlasSize = atlas.Size();
    // Ink may pass the advance box by a side bearing, or a combining mark with no base before it
    // hangs left of the line; a line that failed to wrap would be off by far more than an em.
    float slack = r.fontSize + 2.0f / pixelsPerUnit;
    for (const GlyphQuad& q : r.quads) {
        Check(q.charIndex >= 0 && q.charIndex < r.charCount);
        Check(q.line >= 0 && q.line < r.lineCount);
        Check(q.atlasRect.x >= 0 && q.atlasRect.y >= 0 && q.atlasRect.z > 0 && q.atlasRect.w > 0);
        Check(q.atlasRect.x + q.atlasRect.z <= atlasSize.x && q.atlasRect.y + q.atlasRect.w <= atlasSize.y);
        Check(q.min.x <= q.max.x && q.min.y <= q.max.y);
        if (s.wrap && !r.overflows) Check(q.min.x >= -slack && q.max.x <= rect.x + slack);
    }
    if (s.bestFit && rect.x > 0.0f && rect.y > 0.0f && !r.quads.empty())
        Check(r.fontSize >= s.minSize && r.fontSize <= s.maxSize);
    glm::vec2 m = TextLayout::Measure(text, s, rect.x, fonts);
    Check(std::isfinite(m.x) && std::isfinite(m.y) && m.x >= 0.0f && m.y >= 0.0f);
    return 0;
}
