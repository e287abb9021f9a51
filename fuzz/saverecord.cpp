// Feeds arbitrary text to the save-record loader, both as the "save" value and as a whole
// preferences file, and loads the model over small tables.
#include "content/ControllerModel.h"
#include "content/SaveData.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/prefs/PlayerPrefs.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const char* LEVELS =
    "L\nENABLED\tID\tSORT_ID\tOBJECT\tTRAY\tMYSTERY_UNLOCK\n"
    "TRUE\t1\t0\tLoaf\tTrayWood\t\nTRUE\t101\t1\tCake\tTrayWood\t10\nTRUE\t102\t2\tRoll\tTrayWood\t5\n";
const char* KNIVES = "K\nENABLED\tID\tSORT_ID\tKNIFE_MODEL\tPRICE\n"
                     "TRUE\t0\t0\tKnifeChef\t0\nTRUE\t1\t1\tKnifeSaw\t100\nTRUE\t3\t2\tKnifeChainsaw\t-1\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The run's files and log lines stay in a scratch folder of this process.
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("paring-fuzz-save-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Log::SetStderrEnabled(false);
        Paths::SetDataFolder(std::filesystem::temp_directory_path() / "paring-fuzz-saverecord");
        Log::ReopenFile();
        return dir;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (auto record = SaveData::FromJson(text)) {
        // Whatever was read must write back as a record that reads again.
        auto again = SaveData::FromJson(record->ToJson());
        if (!again || again->ToJson() != record->ToJson()) __builtin_trap();
    }
    (void)PlayerPrefs::Decode(text);

    // The same bytes as a preferences file on disk.
    const auto file = folder / "prefs.json";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    { std::ofstream(file, std::ios::binary) << text; }
    PlayerPrefs fromFile(file);

    PlayerPrefs prefs(folder / "model.json");
    prefs.SetString("save", text);
    ControllerModel model(prefs);
    model.Levels().Parse(LEVELS);
    model.Blades().Parse(KNIVES);
    model.Load();
    (void)model.CurrentMystery();
    model.ResCoins.AddAmount(static_cast<int>(size));
    return 0;
}
