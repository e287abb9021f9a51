/*
 * Holds one process-wide text lookup and falls back to the English text when it is unset or yields
 * nothing or an empty string.
 */
#include "platform/sdk/SdkTexts.h"

namespace MoxaP {

namespace {

SdkTexts::Lookup& Current() {
    static SdkTexts::Lookup lookup;
    return lookup;
}

}  // namespace

void SdkTexts::SetLookup(Lookup lookup) {
    Current() = std::move(lookup);
}

std::string SdkTexts::Get(std::string_view key, std::string_view english) {
    if (const Lookup& lookup = Current()) {
        if (std::optional<std::string> text = lookup(key); text && !text->empty()) return *text;
    }
    return std::string(english);
}

std::string SdkTexts::Get(std::string_view key, std::string_view english, const std::string& arg) {
    std::string text = Get(key, english);
    // The search resumes after the inserted text, so an `arg` that itself holds "{0}" is not
    // expanded again without end.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + arg.size()))
        text.replace(at, 3, arg);
    return text;
}

}  // namespace MoxaP
