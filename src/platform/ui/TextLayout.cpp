#include "platform/ui/TextLayout.h"

#include "platform/core/Log.h"
#include "platform/ui/LineBreaker.h"
#include "platform/ui/TextShaper.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>

namespace {

// Shaped strings kept; a screen holds a few hundred texts, counters add a few new strings a second.
constexpr size_t CACHE_CAPACITY = 2048;
// Bitmaps larger than this are drawn scaled up: they would crowd the atlas for little gain.
constexpr int MAX_PIXEL_SIZE = 320;
// Sizes past this are taken as this: far beyond any screen, and it keeps positions finite.
constexpr float MAX_FONT_SIZE = 4096.0f;
// Widths are sums of floats; a line that matches the rect to this many ems still fits.
constexpr float FIT_TOLERANCE_EM = 1e-4f;

// A shaped string with what line breaking needs, all in ems so one entry serves every size.
struct Prepared {
    ShapedText shaped;
    std::vector<BreakKind> breaks;  // after code point i
    std::vector<float> prefix;      // advance of code points [0, i); n + 1 entries
    std::vector<uint8_t> boundary;  // position i starts a cluster (a break may fall there); n + 1
    std::vector<int> inkEnd;        // for position i: end of the last non-blank code point before it
    FontLibrary::Metrics metrics;
};

struct Line {
    int start, end;  // code points [start, end), trailing blanks included
    float width;     // ems, trailing blanks excluded
};

class PreparedCache {
public:
    const Prepared& Get(std::string_view utf8, const TextSettings& s, const FontLibrary& fonts) {
        key.clear();
        uint64_t serial = fonts.Serial();
        key.append(reinterpret_cast<const char*>(&serial), sizeof serial);
        key.push_back(static_cast<char>(s.weight));
        key.push_back(s.tabularFigures ? 't' : '-');
        key.append(s.language);
        key.push_back('\0');
        key.append(utf8);
        if (auto it = map.find(key); it != map.end()) {
            order.splice(order.begin(), order, it->second.second);
            return it->second.first;
        }
        if (map.size() >= CACHE_CAPACITY) {
            map.erase(order.back());
            order.pop_back();
        }
        order.push_front(key);
        auto& slot = map[key];
        slot.second = order.begin();
        Build(slot.first, utf8, s, fonts);
        return slot.first;
    }
    void Clear() {
        map.clear();
        order.clear();
    }

private:
    std::string key;
    std::list<std::string> order;  // most recent first
    std::unordered_map<std::string, std::pair<Prepared, std::list<std::string>::iterator>> map;

    static void Build(Prepared& p, std::string_view utf8, const TextSettings& s, const FontLibrary& fonts) {
        std::string language = LineBreaker::LanguageTag(s.language);
        p.shaped = TextShaper::Shape(TextShaper::DecodeUtf8(utf8), s.weight, s.tabularFigures, language, fonts);
        const std::vector<char32_t>& cps = p.shaped.codePoints;
        size_t n = cps.size();
        LineBreaker::Breaks(cps, language, p.breaks);
        std::vector<float> advance(n, 0.0f);
        p.boundary.assign(n + 1, 0);
        p.boundary[0] = p.boundary[n] = 1;
        for (const ShapedGlyph& g : p.shaped.glyphs) {
            size_t c = static_cast<size_t>(std::clamp(g.cluster, 0, static_cast<int>(n) - 1));
            advance[c] += g.advance;
            p.boundary[c] = 1;
        }
        p.prefix.assign(n + 1, 0.0f);
        p.inkEnd.assign(n + 1, 0);
        for (size_t i = 0; i < n; ++i) {
            p.prefix[i + 1] = p.prefix[i] + advance[i];
            p.inkEnd[i + 1] = TextShaper::IsWhitespace(cps[i]) ? p.inkEnd[i] : static_cast<int>(i + 1);
        }
        p.metrics = fonts.LineMetrics(s.weight);
    }
};

PreparedCache& Cache() {
    static PreparedCache cache;
    return cache;
}

// `size` clamped to [1, MAX_FONT_SIZE]; `fallback` when it is not a number at all.
float SaneSize(float size, float fallback) {
    if (std::isnan(size)) return fallback;
    return std::clamp(size, 1.0f, MAX_FONT_SIZE);
}

float Width(const Prepared& p, int start, int end) {
    int ink = std::max(start, p.inkEnd[static_cast<size_t>(end)]);
    return p.prefix[static_cast<size_t>(ink)] - p.prefix[static_cast<size_t>(start)];
}

// Greedy line filling on break opportunities. A piece wider than the line on its own is cut
// between clusters (the text must stay in its box); the result says whether that was needed.
bool BreakLines(const Prepared& p, bool wrap, float maxWidth, std::vector<Line>& lines) {
    lines.clear();
    int n = static_cast<int>(p.shaped.codePoints.size());
    bool clean = true;
    int start = 0, candidate = -1;
    float limit = maxWidth + FIT_TOLERANCE_EM;
    auto emit = [&](int end) {
        lines.push_back({start, end, Width(p, start, end)});
        start = end;
        candidate = -1;
    };
    for (int i = 1; i <= n; ++i) {
        BreakKind kind = p.breaks[static_cast<size_t>(i - 1)];
        if (i < n && (kind == BreakKind::NONE || !p.boundary[static_cast<size_t>(i)])) continue;
        bool mandatory = kind == BreakKind::MANDATORY || i == n;
        while (wrap && Width(p, start, i) > limit) {
            if (candidate > start) {
                emit(candidate);
                continue;
            }
            // No opportunity left on this line: the widest run of whole clusters that fits, at
            // least one cluster so that every pass makes progress.
            clean = false;
            int end = start + 1;
            while (end < n && !p.boundary[static_cast<size_t>(end)]) ++end;
            for (int k = end + 1; k < i; ++k) {
                if (!p.boundary[static_cast<size_t>(k)]) continue;
                if (Width(p, start, k) > limit) break;
                end = k;
            }
            emit(end);
        }
        if (!mandatory)
            candidate = i;
        else if (i > start)
            emit(i);  // a cut above may already have ended the line here
    }
    return clean;
}

struct Fit {
    float size;
    float width, height;  // canvas units
    bool clean;           // no word had to be cut
};

Fit Evaluate(const Prepared& p, const TextSettings& s, float size, glm::vec2 rect, std::vector<Line>& lines) {
    bool clean = BreakLines(p, s.wrap, rect.x / size, lines);
    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    float height = 0.0f;
    if (!lines.empty()) {
        height = (p.metrics.ascender - p.metrics.descender) * size +
                 static_cast<float>(lines.size() - 1) * p.metrics.lineHeight * s.lineSpacing * size;
        height = std::max(height, 0.0f);
    }
    return {size, widest * size, height, clean};
}

bool FitsRect(const Fit& f, glm::vec2 rect) {
    float tolerance = FIT_TOLERANCE_EM * f.size;
    return f.width <= rect.x + tolerance && f.height <= rect.y + tolerance;
}

}  // namespace

void TextLayout::ClearCache() {
    Cache().Clear();
}

TextLayoutResult TextLayout::Layout(std::string_view utf8, const TextSettings& s, glm::vec2 rect, float pixelsPerUnit,
                                    GlyphAtlas& atlas, FontLibrary& fonts) {
    TextLayoutResult result;
    result.fontSize = s.fontSize;
    if (utf8.empty()) return result;
    const Prepared& p = Cache().Get(utf8, s, fonts);
    result.charCount = static_cast<int>(p.shaped.codePoints.size());
    if (!(rect.x > 0.0f) || !(rect.y > 0.0f) || !std::isfinite(rect.x) || !std::isfinite(rect.y) ||
        p.shaped.glyphs.empty()) {
        result.overflows = result.charCount > 0;
        return result;
    }
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
        static bool reported = false;
        if (!reported)
            Log::Warning("#TextLayout# Pixels per unit " + std::to_string(pixelsPerUnit) + " is not positive; using 1");
        reported = true;
        pixelsPerUnit = 1.0f;
    }

    std::vector<Line> lines;
    Fit fit{};
    if (s.bestFit) {
        float lo = SaneSize(std::ceil(std::min(s.minSize, s.maxSize)), 1.0f);
        float hi = std::max(lo, SaneSize(std::floor(std::max(s.minSize, s.maxSize)), lo));
        auto fits = [&](float size) {
            Fit f = Evaluate(p, s, size, rect, lines);
            return f.clean && FitsRect(f, rect);
        };
        float chosen;
        if (fits(hi))
            chosen = hi;
        else if (!fits(lo))
            chosen = lo;
        else {
            // fits(lo) and not fits(hi): bisect on whole sizes.
            while (hi - lo > 1.0f) {
                float mid = std::floor((lo + hi) * 0.5f);
                (fits(mid) ? lo : hi) = mid;
            }
            chosen = lo;
        }
        fit = Evaluate(p, s, chosen, rect, lines);
    } else {
        if (!(s.fontSize > 0.0f) || !std::isfinite(s.fontSize)) return result;
        fit = Evaluate(p, s, SaneSize(s.fontSize, 1.0f), rect, lines);
    }
    float size = fit.size;
    result.fontSize = size;
    result.size = {fit.width, fit.height};
    result.lineCount = static_cast<int>(lines.size());
    result.overflows = !FitsRect(fit, rect);

    int column = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    float top = row == 0 ? rect.y : row == 1 ? (rect.y + fit.height) * 0.5f : fit.height;
    float firstBaseline = top - p.metrics.ascender * size;
    float lineStep = p.metrics.lineHeight * s.lineSpacing * size;

    const std::vector<char32_t>& cps = p.shaped.codePoints;
    // A line's trailing blanks are dropped, not just left unmeasured: inside a right-to-left run
    // they come first in visual order and would push the line off its alignment.
    std::vector<int> lineOf(cps.size(), -1);
    std::vector<float> penPx(lines.size()), baselinePx(lines.size());
    float unitPx = size * pixelsPerUnit;  // screen pixels per em
    for (size_t l = 0; l < lines.size(); ++l) {
        int inkEnd = std::max(lines[l].start, p.inkEnd[static_cast<size_t>(lines[l].end)]);
        for (int c = lines[l].start; c < inkEnd; ++c) lineOf[static_cast<size_t>(c)] = static_cast<int>(l);
        float w = lines[l].width * size;
        float x = column == 0 ? 0.0f : column == 1 ? (rect.x - w) * 0.5f : rect.x - w;
        penPx[l] = std::round(x * pixelsPerUnit);
        baselinePx[l] = std::round((firstBaseline - static_cast<float>(l) * lineStep) * pixelsPerUnit);
    }

    int pixelSize = std::clamp(static_cast<int>(std::lround(unitPx)), 1, MAX_PIXEL_SIZE);
    float bitmapScale = unitPx / static_cast<float>(pixelSize);  // bitmap pixels to screen pixels
    float toUnits = 1.0f / pixelsPerUnit;
    auto emitQuads = [&](std::vector<float> pen) {
        result.quads.clear();
        result.quads.reserve(p.shaped.glyphs.size());
        for (const ShapedGlyph& g : p.shaped.glyphs) {
            size_t c = static_cast<size_t>(std::clamp(g.cluster, 0, static_cast<int>(cps.size()) - 1));
            int l = lineOf[c];
            if (l < 0) continue;
            float at = pen[static_cast<size_t>(l)];
            pen[static_cast<size_t>(l)] += g.advance * unitPx;
            if (TextShaper::IsWhitespace(cps[c])) continue;
            const AtlasGlyph& a = atlas.Get({g.face, g.glyph, pixelSize, g.synthesizeBold}, fonts);
            if (a.Blank()) continue;
            float ox = std::round(at + g.offsetX * unitPx);
            float oy = baselinePx[static_cast<size_t>(l)] + std::round(g.offsetY * unitPx);
            GlyphQuad q;
            q.min.x = (ox + static_cast<float>(a.bearing.x) * bitmapScale) * toUnits;
            q.max.y = (oy + static_cast<float>(a.bearing.y) * bitmapScale) * toUnits;
            q.max.x = q.min.x + static_cast<float>(a.rect.z) * bitmapScale * toUnits;
            q.min.y = q.max.y - static_cast<float>(a.rect.w) * bitmapScale * toUnits;
            q.atlasRect = a.rect;
            q.charIndex = static_cast<int>(c);
            q.line = l;
            result.quads.push_back(q);
        }
    };
    int dropped = atlas.Dropped();
    emitQuads(penPx);
    // The atlas ran out of room: start it over and draw this text again into the fresh one. Texts
    // laid out before see the new Generation() and lay out again.
    if (atlas.Dropped() > dropped && atlas.Reclaim()) emitQuads(penPx);
    return result;
}

glm::vec2 TextLayout::Measure(std::string_view utf8, const TextSettings& s, float maxWidth, FontLibrary& fonts) {
    if (utf8.empty() || !(s.fontSize > 0.0f) || !std::isfinite(s.fontSize)) return {0.0f, 0.0f};
    const Prepared& p = Cache().Get(utf8, s, fonts);
    if (p.shaped.glyphs.empty()) return {0.0f, 0.0f};
    TextSettings settings = s;
    settings.wrap = s.wrap && maxWidth > 0.0f;
    std::vector<Line> lines;
    Fit f = Evaluate(p, settings, SaneSize(s.fontSize, 1.0f), {settings.wrap ? maxWidth : 0.0f, 0.0f}, lines);
    return {f.width, f.height};
}
