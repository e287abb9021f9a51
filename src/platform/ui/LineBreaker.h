#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What may follow a code point: nothing (the next one must stay on this line), an optional line
// break, or a mandatory one (after a line feed, and at the end of the text).
enum class BreakKind : uint8_t { NONE, ALLOWED, MANDATORY };

// Unicode line breaking (UAX #14) through libunibreak, with its language tailoring: Chinese and
// Japanese break between ideographs and kana, and no line starts with a closing mark. Korean
// ("ko") breaks only between words, keeping each run of Hangul whole.
class LineBreaker {
public:
    // out[i] says what may follow text[i]; out has text.size() entries. `language` is a BCP 47
    // tag such as "en", "zh", "ja" or "ko", or one of the game's codes ("ZH-CN", "JP"); empty for none.
    static void Breaks(std::span<const char32_t> text, std::string_view language, std::vector<BreakKind>& out);

    // The lowercase BCP 47 tag libunibreak and HarfBuzz match on: "ZH-TW" -> "zh-tw", "JP" -> "ja",
    // "KR" -> "ko", "pt_BR" -> "pt-br".
    static std::string LanguageTag(std::string_view language);
};
