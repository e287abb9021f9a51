#include "platform/ui/LineBreaker.h"

#include <linebreak.h>

#include <mutex>
#include <string>

void LineBreaker::Breaks(std::span<const char32_t> text, std::string_view language, std::vector<BreakKind>& out) {
    static std::once_flag initialised;
    std::call_once(initialised, init_linebreak);
    out.assign(text.size(), BreakKind::NONE);
    if (text.empty()) return;
    static_assert(sizeof(utf32_t) == sizeof(char32_t));
    std::vector<char> raw(text.size());
    std::string lang(language);
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(),
                         lang.empty() ? nullptr : lang.c_str(), raw.data());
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
}
