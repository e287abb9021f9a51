#include "platform/ui/LineBreaker.h"
#include "platform/ui/TextShaper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One letter per code point: '.' no break after it, '/' a break allowed, '!' a mandatory one.
std::string Pattern(const std::string& utf8, const char* language) {
    std::vector<char32_t> cps = TextShaper::DecodeUtf8(utf8);
    std::vector<BreakKind> kinds;
    LineBreaker::Breaks(cps, language, kinds);
    std::string out;
    for (BreakKind k : kinds) out += k == BreakKind::NONE ? '.' : k == BreakKind::ALLOWED ? '/' : '!';
    return out;
}

TEST(LineBreakerTest, FollowsUnicodeRulesWithLanguageTailoring) {
    struct Case {
        const char* text;
        const char* language;
        const char* expected;
    };
    const Case cases[] = {
        {"ab cd", "en", "../.!"},
        {"a b\nc", "en", "./.!!"},
        {"a\r\nb", "en", "..!!"},
        // Chinese breaks between ideographs, never before a closing mark or after an opening one.
        {"\xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x82\xE4\xB8\x96\xE7\x95\x8C", "zh", "/.//!"},  // 你好。世界
        {"\xE3\x80\x8C\xE6\xBC\xA2\xE3\x80\x8D\xE5\xAD\x97", "zh", "../!"},               // 「漢」字
        {"\xE3\x81\x8B\xE3\x81\xAA\xEF\xBC\x81\xE3\x81\x8B", "ja", "/./!"},               // かな！か
        // Curly quotes open and close in Chinese (and English): a break may come before one.
        {"\xE4\xBD\xA0\xE2\x80\x9C\xE5\xA5\xBD\xE2\x80\x9D\xE4\xB8\x96", "zh", "/../!"},  // 你“好”世
        {"\xE4\xBD\xA0\xE2\x80\x9C\xE5\xA5\xBD\xE2\x80\x9D\xE4\xB8\x96", "ZH-CN", "/../!"},
        {"\xE4\xBD\xA0\xE2\x80\x9C\xE5\xA5\xBD\xE2\x80\x9D\xE4\xB8\x96", "", "....!"},
        // Korean keeps words whole; without the language the default rules split syllables.
        {"\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xED\x85\x8D\xEC\x8A\xA4\xED\x8A\xB8", "KO",
         ".../..!"},  // 한국어 텍스트
        {"\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xED\x85\x8D\xEC\x8A\xA4\xED\x8A\xB8", "", "//.///!"},
        {"", "en", ""},
        // U+FFFF is libunibreak's end-of-text mark; it must not end (or abort) the run early.
        {"a\xEF\xBF\xBF b", "en", "../!"},
    };
    for (const Case& c : cases) EXPECT_EQ(Pattern(c.text, c.language), c.expected) << c.text;
}

TEST(LineBreakerTest, LanguageTagAcceptsTheGamesCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"EN", "en"}, {"ZH-TW", "zh-tw"}, {"JP", "ja"},   {"KO", "ko"},
        {"KR", "ko"}, {"pt_BR", "pt-br"}, {"jpn", "jpn"}, {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(LineBreaker::LanguageTag(in), out) << in;
}

}  // namespace
