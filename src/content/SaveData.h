#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The player's progress and options, stored as one JSON object under the preferences key "save".
class SaveData {
public:
    struct MysterySave {
        int id = 0;
        int pointsCollected = 0;
        int state = 0;  // MysteryData::MysteryState by number
    };
    struct BladeSave {
        int id = 0;
        int state = 0;  // BladeData::BladeState by number
    };

    int version = 1;
    int level = 1;
    int coins = 0;
    bool hasSound = true;
    bool hasHaptic = true;
    bool hasAds = true;
    bool zenMode = false;
    int bladeSelected = 0;                            // -1: none selected
    std::optional<std::vector<MysterySave>> mystery;  // null when never written
    std::optional<std::vector<BladeSave>> blades;

    std::string ToJson() const;

    // Nothing (and the reason) when the text is not a JSON object. Missing keys keep their
    // defaults; a key holding the wrong kind of value keeps its default with a warning, so one bad
    // value does not cost the rest of the record; `dropped` receives the names of such keys.
    static std::optional<SaveData> FromJson(std::string_view text, std::string* error = nullptr,
                                            std::vector<std::string>* dropped = nullptr);
};
