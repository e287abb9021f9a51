// Feeds arbitrary text to every table reader: levels, knives and translations.
#include "content/Blades.h"
#include "content/Levels.h"
#include "content/Settings.h"
#include "content/Translations.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/prefs/PlayerPrefs.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace {

// Keeps the run's log lines out of the terminal and out of the real user data folder.
struct Quiet {
    Quiet() {
        Log::SetStderrEnabled(false);
        Paths::SetDataFolder(std::filesystem::temp_directory_path() / "paring-fuzz-tables");
        Log::ReopenFile();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Quiet quiet;
    static PlayerPrefs prefs(std::filesystem::temp_directory_path() / "paring-fuzz-tables-prefs.json");
    static Quillfen::Slicer::Settings settings(prefs);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Levels levels(&settings);
        if (levels.Parse(text)) {
            settings.SetLevelGrouping(1 + static_cast<int>(size % 4));
            for (int level : {1, 2, 7, 40, 1000}) {
                auto def = levels.GetLevel(level);
                if (def) (void)def->ToString();
            }
        }
        Blades blades;
        blades.Parse(text);
        for (const auto& def : blades.Defs) (void)def->ToString();
        Translations translations;
        translations.Parse(text);
        translations.SetLanguage("FR");
        (void)translations.Get("level", 3);
        translations.NextLanguage();
    } catch (const TSVParser::HeaderError&) {
        // A repeated column name fails the whole table by design.
    }
    return 0;
}
