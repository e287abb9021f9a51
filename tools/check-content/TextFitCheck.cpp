/*
 * Measures the texts of the live canvases against their rectangles and traces a shown text back to
 * its row in a translation table. The two halves share no state: the search is static and reads
 * the scene, while the lookups read the rows parsed at construction. The search updates the
 * canvases, then walks their widget trees and gathers the misfits in one list. A lookup compares
 * the shown text with whole row texts first, then splits the row texts at their placeholders and
 * tests whether the fixed pieces enclose it.
 */
#include "TextFitCheck.h"
#include "TabCells.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/LineBreaker.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextShaper.h"

#include <algorithm>
#include <sstream>

namespace {

// The fixed parts of a text between its {n} placeholders; one part when it has none.
std::vector<std::string> FixedParts(const std::string& format) {
    // Each placeholder opens a new part, so parts may be empty: "{0} of {1}" becomes "", " of ",
    // "".
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t j = i + 1;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
            // At least one digit and the closing brace are required; "{}" or "{a}" stays in the
            // text as written.
            if (j > i + 1 && j < format.size() && format[j] == '}') {
                parts.emplace_back();
                i = j;
                continue;
            }
        }
        parts.back() += format[i];
    }
    return parts;
}

// True when `shown` begins with the first part, ends with the last and holds the middle ones in
// order between them. A single part means no placeholder, a case left to KeyOf's whole match.
bool Frames(const std::vector<std::string>& parts, const std::string& shown) {
    if (parts.size() < 2) return false;
    if (shown.compare(0, parts.front().size(), parts.front()) != 0) return false;
    const std::string& last = parts.back();
    // The length test keeps the two ends from sharing characters, and the subtraction after it
    // from wrapping: "ab{0}ba" does not frame "aba", since 2 + 2 > 3.
    if (shown.size() < parts.front().size() + last.size() ||
        shown.compare(shown.size() - last.size(), last.size(), last) != 0)
        return false;
    size_t at = parts.front().size();
    size_t end = shown.size() - last.size();
    for (size_t i = 1; i + 1 < parts.size(); ++i) {
        // Taking the leftmost find leaves the most room for the parts that follow, so no
        // backtracking is needed.
        size_t found = shown.find(parts[i], at);
        if (found == std::string::npos || found + parts[i].size() > end) return false;
        at = found + parts[i].size();
    }
    return true;
}

// Encodes one code point by its range, six bits to each trailing byte: U+00E9 becomes C3 A9 (0xC0
// | 3, then 0x80 | 0x29).
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The widest run a wrapped text cannot break inside (a word, or one ideograph), at `size`. The
// layout cuts such a run where it meets the edge and still calls the block a fit.
float WidestUnbreakable(const std::string& text, const TextSettings& settings, float size) {
    std::vector<char32_t> cps = TextShaper::DecodeUtf8(text);
    std::vector<BreakKind> breaks;
    LineBreaker::Breaks(cps, settings.language, breaks);
    // Best fit and wrapping are off so that the run is measured unfolded at exactly `size`, the
    // one the layout settled on.
    TextSettings one = settings;
    one.fontSize = size;
    one.bestFit = false;
    one.wrap = false;
    float widest = 0.0f;
    std::string run;
    for (size_t i = 0; i < cps.size(); ++i) {
        AppendUtf8(run, cps[i]);
        // breaks[i] stands for the place after code point i, so NONE keeps the run going; the last
        // code point closes it whatever its entry.
        if (i < breaks.size() && breaks[i] == BreakKind::NONE && i + 1 < cps.size()) continue;
        while (!run.empty() && (run.back() == ' ' || run.back() == '\n')) run.pop_back();
        if (!run.empty()) widest = std::max(widest, TextLayout::Measure(run, one, 0.0f, FontLibrary::Default()).x);
        run.clear();
    }
    return widest;
}

// Checks the node's own texts, then its children. An inactive or destroyed child, or one without a
// RectTransform, is skipped with everything under it. The starting node's active state is tested
// by Find, not here.
void Walk(const RectTransform& node, const std::string& prefix, float pixelsPerUnit,
          std::vector<TextFitCheck::Overflow>& out) {
    const SceneObject& o = node.GetSceneObject();
    std::string path = prefix.empty() ? o.Name() : prefix + "/" + o.Name();
    for (Text* t : o.GetComponents<Text>()) {
        if (!t->Enabled() || t->GetText().empty()) continue;
        glm::vec2 rect = node.GetRect().Size();
        TextLayoutResult r = TextLayout::Layout(t->GetText(), t->Settings(), rect, pixelsPerUnit, GlyphAtlas::Default(),
                                                FontLibrary::Default());
        if (r.overflows) {
            out.push_back({path, t->GetText(), rect, r.size, r.fontSize, false});
        } else if (t->Settings().wrap && r.charCount > 0) {
            float widest = WidestUnbreakable(t->GetText(), t->Settings(), r.fontSize);
            // The margin is a thousandth of the font size, 0.02 units at size 20, so rounding does
            // not report a word that just fits.
            if (widest > rect.x + 1e-3f * r.fontSize)
                out.push_back({path, t->GetText(), rect, {widest, r.size.y}, r.fontSize, true});
        }
    }
    for (Transform* child : node.GetTransform().Children()) {
        const SceneObject& co = child->GetSceneObject();
        if (!co.ActiveSelf() || co.IsDestroyed()) continue;
        if (auto* rt = co.GetComponent<RectTransform>()) Walk(*rt, path, pixelsPerUnit, out);
    }
}

}  // namespace

TextFitCheck::TextFitCheck(const std::string& translations) {
    std::istringstream in(translations);
    std::string line;
    std::getline(in, line);  // the sheet's title line
    if (!std::getline(in, line)) return;
    std::vector<std::string> header = SplitTabs(line);
    auto column = [&](const char* name) {
        auto it = std::find(header.begin(), header.end(), name);
        return it == header.end() ? -1 : static_cast<int>(it - header.begin());
    };
    int cId = column("ID"), cGroup = column("GROUP");
    while (std::getline(in, line)) {
        std::vector<std::string> cells = SplitTabs(line);
        auto cell = [&](int c) {
            return c >= 0 && c < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(c)] : std::string();
        };
        Row row{cell(cId), cell(cGroup), {}};
        // Cells past the header are ignored and empty ones are not stored, so a missing
        // translation is absent from `texts` and cannot match an empty string.
        for (size_t c = 0; c < header.size() && c < cells.size(); ++c)
            if (static_cast<int>(c) != cId && static_cast<int>(c) != cGroup && !cells[c].empty())
                row.texts[header[c]] = cells[c];
        if (row.key.empty() && row.group.empty()) continue;
        rows.push_back(std::move(row));
    }
}

std::vector<TextFitCheck::Overflow> TextFitCheck::Find() {
    Canvas::UpdateAll(true);
    std::vector<Overflow> out;
    for (Canvas* c : Canvas::All()) {
        const SceneObject& o = c->GetSceneObject();
        if (!o.ActiveInHierarchy()) continue;
        if (auto* rt = o.GetComponent<RectTransform>()) Walk(*rt, "", c->ScaleFactor(), out);
    }
    return out;
}

// Two full passes, so a whole match in a late row beats a framing one in an early row: "Level 5"
// finds its own row even below "Level {0}". Within a pass the first row in sheet order wins.
std::string TextFitCheck::KeyOf(const std::string& language, const std::string& shown) const {
    auto textOf = [&](const Row& r) -> const std::string* {
        auto it = r.texts.find(language);
        return it == r.texts.end() ? nullptr : &it->second;
    };
    auto name = [](const Row& r) { return r.key.empty() ? "GROUP " + r.group : r.key; };
    for (const Row& r : rows)
        if (const std::string* t = textOf(r); t && *t == shown) return name(r);
    for (const Row& r : rows)
        if (const std::string* t = textOf(r); t && Frames(FixedParts(*t), shown)) return name(r);
    return {};
}

std::vector<std::string> TextFitCheck::Group(const std::string& language, const std::string& group) const {
    std::vector<std::string> out;
    for (const Row& r : rows) {
        std::string g = r.group;
        // Only the row's name is put in upper case, so `group` must already be: a row's "Congrats"
        // is found by "CONGRATS".
        std::transform(g.begin(), g.end(), g.begin(), ::toupper);
        if (g != group) continue;
        if (auto it = r.texts.find(language); it != r.texts.end()) out.push_back(it->second);
    }
    return out;
}
