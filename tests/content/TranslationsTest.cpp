/*
 * Checks the translation table from parsed text to displayed string: parsing, choosing a language,
 * looking up keys, filling in arguments and drawing from a group. Most tests parse the same small
 * table, then set a language, since lookups read the column of the current one. Single texts fall
 * back to English and then to "N/A", while group entries have no such fallback. Other tests cover
 * the order of languages, change notifications, the mapping from system locales and the table in
 * the assets folder.
 */
#include "content/Translations.h"
#include "ContentTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

// Cells are separated by tabs, so empty ones still need theirs: "only_en" has English text and
// empty French and German cells. Rows with neither ID nor GROUP are keyed by their English text,
// and rows with a GROUP feed the group lookups. The expectations below depend on the row order, as
// with the two "hello" rows.
const char* TABLE = "Translations\n"
                    "ID\tGROUP\tEN\tFR\tDE\n"
                    "hello\t\tHello\tBonjour\tHallo\n"
                    "only_en\t\tEnglish only\t\t\n"
                    "hello\t\tSecond hello\tDeuxième\tZweites\n"
                    "\t\tNo id\tSans id\t\n"
                    "count\t\tYou beat {0}% of {1}\t{0} sur {1}\t\n"
                    "one_arg\t\tLevel {0}\tNiveau {0}\t\n"
                    "needs_two\t\tFrom {0} to {1}\t\t\n"
                    "braces\t\t{{literal}} {0}\t\t\n"
                    "broken\t\tOpen {0\t\t\n"
                    "no_text\t\t\t\t\n"
                    "\tCONGRATS\tGreat!\tSuper !\t\n"
                    "\tcongrats\tNice!\t\tSchön!\n"
                    "\tOTHER\tIgnored\tIgnoré\t\n";

}  // namespace

TEST(TranslationsTest, LookupsAndFallbacks) {
    Translations t;
    ASSERT_TRUE(t.Parse(TABLE));
    t.SetLanguage("FR");
    EXPECT_EQ(t.Get("hello"), "Bonjour");
    EXPECT_EQ(t.Get("only_en"), "English only") << "an empty French cell falls back to English";
    EXPECT_EQ(t.Get("No id"), "Sans id") << "a row without ID is keyed by its English text";
    // A key whose cells are all empty gives the same answer as an unknown key, so callers cannot
    // tell the two apart by the result.
    EXPECT_EQ(t.Get("no_text"), "N/A");
    EXPECT_EQ(t.Get("missing"), "N/A");
    t.SetLanguage("EN");
    EXPECT_EQ(t.Get("hello"), "Hello") << "the first row of a key wins";
    t.SetLanguage("");
    EXPECT_EQ(t.CurrentLanguage(), "EN");
    t.SetLanguage("KO");  // no column: every text in English
    EXPECT_EQ(t.Get("hello"), "Hello");
}

TEST(TranslationsTest, Formatting) {
    Translations t;
    t.Parse(TABLE);
    t.SetLanguage("EN");
    EXPECT_EQ(t.Get("one_arg", 7), "Level 7");
    EXPECT_EQ(t.Get("count", 42, std::string("players")), "You beat 42% of players");
    // Formatting is all or nothing: {0} stays as written although its value was given, because {1}
    // has none. The unclosed brace in "broken" has the same effect.
    EXPECT_EQ(t.Get("needs_two", 1), "From {0} to {1}") << "too few arguments: unformatted";
    EXPECT_EQ(t.Get("broken", 1), "Open {0");
    EXPECT_EQ(t.Get("braces", "x"), "{literal} x");
    EXPECT_EQ(t.Get("missing", 1), "N/A");
    EXPECT_EQ(t.Get("one_arg", std::vector<std::string>{"12"}), "Level 12");

    struct Case {
        const char* format;
        // Format returns nullopt for a pattern it rejects, which differs from a valid empty
        // result.
        std::optional<std::string> expected;
    };
    // A positive width pads on the left, so {0,5} puts four spaces before "a"; a negative one pads
    // on the right. The last width is the smallest 32-bit int, whose negation does not fit in an
    // int; the result is limited to 1000 characters, "a" plus 999 spaces.
    const Case cases[] = {
        {"{0,5}|", std::string("    a|")},
        {"{0,-3}|", std::string("a  |")},
        {"{0:N0}", std::string("a")},
        {"}", std::nullopt},
        {"{x}", std::nullopt},
        {"{-1}", std::nullopt},
        {"{0,-2147483648}", std::string("a") + std::string(999, ' ')},
    };
    for (const Case& c : cases) EXPECT_EQ(Translations::Format(c.format, {"a"}), c.expected) << c.format;
}

TEST(TranslationsTest, CongratulationGroup) {
    Translations t;
    t.Parse(TABLE);
    t.SetLanguage("FR");
    EXPECT_EQ(t.GroupCongrats(), std::vector<std::string>{"Super !"}) << "no English fallback in groups";
    t.SetLanguage("DE");
    EXPECT_EQ(t.GroupCongrats(), std::vector<std::string>{"Schön!"}) << "group names in small letters count";
    t.SetLanguage("EN");
    EXPECT_EQ(t.GroupCongrats(), (std::vector<std::string>{"Great!", "Nice!"}));
    std::set<std::string> drawn;
    // Dereferencing is valid because English has two entries. If both are equally likely, 200
    // draws miss one of them with a chance of 2 in 2^200, so the set comparison does not fail by
    // luck.
    for (int i = 0; i < 200; ++i) drawn.insert(*t.GetGroupRandom());
    EXPECT_EQ(drawn, (std::set<std::string>{"Great!", "Nice!"}));
    // With no Italian column the group is empty and the draw gives nullopt, unlike Get, which
    // would answer in English.
    t.SetLanguage("IT");
    EXPECT_FALSE(t.GetGroupRandom().has_value());
}

TEST(TranslationsTest, NoTableAndLanguageSteps) {
    LogCapture log;
    Translations t;
    int changes = 0;
    t.OnTranslationChange.Add([&] { ++changes; });
    EXPECT_FALSE(t.Parse(""));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "#Translations# No data"));
    t.SetLanguage("TR");
    EXPECT_TRUE(log.Has(LogLevel::INFO, "SetLanguage: TR"));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Cannot parse data. Text is empty or null: "));
    EXPECT_EQ(t.Get("hello"), "N/A");
    t.NextLanguage();
    EXPECT_EQ(t.CurrentLanguage(), "EN") << "TR wraps round to EN";
    t.NextLanguage();
    EXPECT_EQ(t.CurrentLanguage(), "DEBUG");
    t.SetLanguage("XX");
    t.NextLanguage();
    EXPECT_EQ(t.CurrentLanguage(), "EN") << "an unknown language steps to the first";
    // Three SetLanguage calls and three steps were made, less none for the failed Parse: TR, EN,
    // DEBUG, XX and EN make five notifications.
    EXPECT_EQ(changes, 5);
    t.Destroy();
    t.SetLanguage("EN");
    // After Destroy the language may still be set, but listeners are no longer told.
    EXPECT_EQ(changes, 5);
}

TEST(TranslationsTest, SystemLanguageMapping) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // One code can serve several regions: pt_PT gets PT-BR and es_MX gets ES-ES. Chinese needs a
    // region or script to choose between the two forms, so a bare "zh" falls to English, as do
    // unsupported languages and the C and POSIX locales.
    const Case cases[] = {
        {"pt_BR.UTF-8", "PT-BR"},
        {"pt_PT", "PT-BR"},
        {"nl_NL.UTF-8", "EN"},
        {"fr_FR", "FR"},
        {"de", "DE"},
        {"it_IT", "IT"},
        {"ja_JP", "JP"},
        {"ko_KR", "KO"},
        {"ru_RU", "RU"},
        {"es_MX", "ES-ES"},
        {"tr_TR", "TR"},
        {"zh_CN.UTF-8", "ZH-CN"},
        {"zh_TW", "ZH-TW"},
        {"zh-Hant-HK", "ZH-TW"},
        {"zh-Hans", "ZH-CN"},
        {"zh", "EN"},
        {"en_US", "EN"},
        {"C", "EN"},
        {"POSIX", "EN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Translations::LanguageFor(SystemLocale::FromText(c.locale)), c.code) << c.locale;

    // The device's own setting comes through the environment on this platform.
    const char* saved[3];
    // All three are cleared first, so that LANG alone decides the result whatever the machine
    // running the test has set.
    const char* names[3] = {"LANGUAGE", "LC_ALL", "LANG"};
    std::string keep[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = std::getenv(names[i]);
        // The text is copied because changing the environment may invalidate the pointer from
        // getenv. Afterwards saved[i] serves just to tell an unset variable from an empty one.
        if (saved[i]) keep[i] = saved[i];
        ::unsetenv(names[i]);
    }
    ::setenv("LANG", "pt_BR.UTF-8", 1);
    EXPECT_EQ(Translations::GetSystemLanguage(), "PT-BR");
    ::setenv("LANG", "nl_NL.UTF-8", 1);
    EXPECT_EQ(Translations::GetSystemLanguage(), "EN");
    // Puts the environment back for later tests. The checks above use EXPECT, which does not leave
    // the function, so a mismatch cannot skip this loop.
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) {
            ::setenv(names[i], keep[i].c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
}

TEST(TranslationsTest, StarterTableHasEveryKeyInEnglishAndFrench) {
    std::ifstream in(SourceDir() / "assets" / "tables" / "1.0.8_TRANS.tsv", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Translations t;
    // A file that cannot be opened leaves the text empty, which Parse rejects, so the test stops
    // here instead of reporting every key.
    ASSERT_TRUE(t.Parse(text.str()));
    const char* keys[] = {"loading",
                          "tutorial",
                          "level",
                          "lvl_completed",
                          "lvl_failed",
                          "lvl_next",
                          "lvl_skip",
                          "later",
                          "reward",
                          "restart",
                          "no_ads",
                          "shop",
                          "buy",
                          "selected",
                          "unlock",
                          "unlocked",
                          "unlocked_mystery",
                          "mystery",
                          "mystery_object",
                          "more_blades",
                          "more_mystery",
                          "cutit",
                          "mode_zen",
                          "mode_challenge",
                          "beat_title",
                          "beat_text",
                          "beat_button",
                          "rate_us",
                          "policy",
                          "tos",
                          "privacy_settings",
                          "thank_you"};
    for (const char* language : {"EN", "FR"}) {
        t.SetLanguage(language);
        for (const char* key : keys) EXPECT_NE(t.Get(key), "N/A") << language << " " << key;
        // Groups do not borrow English entries, so the French pass needs a congratulation of its
        // own in the French column.
        EXPECT_FALSE(t.GroupCongrats().empty()) << language;
    }
    t.SetLanguage("EN");
    EXPECT_EQ(t.Get("level", 3), "Level 3");
    EXPECT_EQ(t.Get("beat_text", 80), "You beat 80% of players");
}
