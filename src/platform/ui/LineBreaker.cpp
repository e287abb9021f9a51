#include "platform/ui/LineBreaker.h"

#include <linebreak.h>

#include <cctype>
#include <mutex>

namespace {

// Hangul syllables and jamo (conjoining, compatibility and the extended blocks).
bool IsHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF);
}

}  // namespace

void LineBreaker::Breaks(std::span<const char32_t> text, std::string_view language, std::vector<BreakKind>& out) {
    static std::once_flag initialised;
    std::call_once(initialised, init_linebreak);
    out.assign(text.size(), BreakKind::NONE);
    if (text.empty()) return;
    // libunibreak reads U+FFFF as its end-of-text mark and asserts when it meets one early. It is a
    // noncharacter: breaking around it as around U+FFFD changes nothing real.
    constexpr utf32_t LIBUNIBREAK_END = 0xFFFF;
    std::vector<utf32_t> copy(text.begin(), text.end());
    for (utf32_t& c : copy) {
        if (c == LIBUNIBREAK_END) c = 0xFFFD;
    }
    std::vector<char> raw(text.size());
    std::string lang = LanguageTag(language);
    set_linebreaks_utf32(copy.data(), copy.size(), lang.empty() ? nullptr : lang.c_str(), raw.data());
    for (size_t i = 0; i < text.size(); ++i) {
        switch (raw[i]) {
        case LINEBREAK_MUSTBREAK:
            out[i] = BreakKind::MANDATORY;
            break;
        case LINEBREAK_ALLOWBREAK:
            out[i] = BreakKind::ALLOWED;
            break;
        default:
            out[i] = BreakKind::NONE;
            break;
        }
    }
    // Korean sets words apart with spaces and keeps each word whole on a line (what CSS calls
    // keep-all); the default rules would break between any two syllables.
    bool korean = lang == "ko" || lang.rfind("ko-", 0) == 0;
    if (korean) {
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (out[i] == BreakKind::ALLOWED && IsHangul(text[i]) && IsHangul(text[i + 1])) out[i] = BreakKind::NONE;
        }
    }
}

std::string LineBreaker::LanguageTag(std::string_view language) {
    std::string tag;
    tag.reserve(language.size());
    for (char c : language)
        tag.push_back(c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // Country codes the game's tables use where a language code belongs.
    auto primaryIs = [&](std::string_view code) {
        return tag.compare(0, code.size(), code) == 0 && (tag.size() == code.size() || tag[code.size()] == '-');
    };
    if (primaryIs("jp"))
        tag.replace(0, 2, "ja");
    else if (primaryIs("kr"))
        tag.replace(0, 2, "ko");
    return tag;
}
