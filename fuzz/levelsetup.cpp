// Feeds arbitrary text as the level table through the reader the game uses (templates checked
// against the assets) into the level set-up's inputs: every table the reader accepts must give a
// playable first level, and so must every level it serves: a definition, an object, a tray and a
// knife whose templates exist in the assets (checked here against the files, not through the
// reader's own check), and only finite numbers, which the set-up turns into positions and speeds.
#include "FuzzCheck.h"
#include "content/LevelData.h"
#include "content/Levels.h"
#include "content/Settings.h"
#include "platform/core/Paths.h"
#include "platform/prefs/PlayerPrefs.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

const FuzzCheck check{"levelsetup"};

bool TemplateFile(const char* folder, const std::string& name) {
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
        return false;
    std::error_code ec;
    return fs::is_regular_file(Paths::AssetsFolder() / folder / (name + ".json"), ec);
}

bool Finite(float v) {
    return std::isfinite(v);
}
template <int N>
bool Finite(const glm::vec<N, float>& v) {
    for (int i = 0; i < N; ++i) {
        if (!std::isfinite(v[i])) return false;
    }
    return true;
}

void CheckPlayable(const std::shared_ptr<const LevelDef>& def, const Quillfen::Slicer::Settings& settings, int level) {
    check(def != nullptr, "an accepted table serves no level");
    check(TemplateFile("objects", def->Object), "a served level's object has no template");
    check(def->Board.has_value(), "a served level has no tray");
    check(TemplateFile("trays", def->Board->Model), "a served level's tray has no template");
    check(TemplateFile("knives", def->Blade.Model), "a served level's knife has no template");
    const LevelDef& d = *def;
    check(Finite(d.ObjectDensity) && Finite(d.BladeShadowOpacity) && Finite(d.BoardStart) && Finite(d.ThicknessEnd) &&
              Finite(d.Thickness) && Finite(d.Bend) && Finite(d.TearSpeed) && Finite(d.TearAccel) &&
              Finite(d.BendSpeed) && Finite(d.BendAccel) && Finite(d.RetractDelay),
          "a level number that is not finite");
    check(Finite(d.Board->Offset) && Finite(d.Board->Speed) && Finite(d.Board->Acceleration),
          "a tray number that is not finite");
    check(Finite(d.Blade.Offset) && Finite(d.Blade.Range) && Finite(d.Blade.SpeedMax) && Finite(d.Blade.Rotate) &&
              Finite(d.Blade.hapticIntensity) && Finite(d.Blade.hapticSharpness),
          "a knife number that is not finite");
    check(Finite(d.Colors.ColorTop) && Finite(d.Colors.ColorBottom) && Finite(d.Colors.Intensity) &&
              Finite(d.Colors.Exponent),
          "a colour that is not finite");
    LevelData data(level, def, &settings);
    const GameDef& goal = data.Game();
    check(Finite(goal.sigma) && Finite(goal.goalFloat), "a goal number that is not finite");
}

struct Setup {
    PlayerPrefs prefs{fs::temp_directory_path() / "paring-fuzz-levelsetup-prefs.json"};
    Quillfen::Slicer::Settings settings{prefs};
    Levels::TemplateCheck templates;
    Setup() {
        QuietLog();
        Paths::SetDataFolder(fs::temp_directory_path() / "paring-fuzz-levelsetup");
        templates = Levels::AssetTemplates();
        check(templates.Object("Loaf"), "the fuzzer does not see the assets");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Levels levels(&setup.settings);
    levels.SetTemplateCheck(setup.templates);
    try {
        if (!levels.Parse(text) || levels.Defs.empty()) return 0;
    } catch (const TSVParser::HeaderError&) {
        return 0;  // a repeated column name fails the whole table by design
    }
    setup.settings.SetLevelGrouping(1 + static_cast<int>(size % 4));
    CheckPlayable(levels.GetLevel(1), setup.settings, 1);
    for (const auto& def : levels.Defs) CheckPlayable(def, setup.settings, 1);
    for (const auto& def : levels.MysteryDefs) CheckPlayable(def, setup.settings, -1);
    for (int level : {2, 7, 40, 1000}) CheckPlayable(levels.GetLevel(level), setup.settings, level);
    return 0;
}
