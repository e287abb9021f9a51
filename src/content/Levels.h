#pragma once
#include "content/LevelDef.h"
#include "content/RandomList.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillfen::Slicer {
class Settings;
}

// The level table: normal levels in sheet order and mystery levels by SortId.
class Levels {
public:
    // `settings` gives the level grouping; without it levels are grouped by 1.
    explicit Levels(const Quillfen::Slicer::Settings* settings = nullptr);

    std::vector<std::shared_ptr<const LevelDef>> Defs;
    std::vector<std::shared_ptr<const LevelDef>> MysteryDefs;

    // Which object, knife and tray templates exist. With a check set, a row naming one that does
    // not (or naming none) is refused with a warning naming the table, row and cell, so every
    // level the table keeps can be set up.
    struct TemplateCheck {
        std::function<bool(const std::string&)> Object, Knife, Tray;
    };
    // The templates in the assets' "objects", "knives" and "trays" folders: what the game pools.
    static TemplateCheck AssetTemplates();
    void SetTemplateCheck(TemplateCheck check) { templateCheck = std::move(check); }

    // Every column of the level sheet; a header lacking one is reported (its defaults are used).
    static const std::vector<std::string>& Columns();

    // False (with a warning) for an empty text. Throws TSVParser::HeaderError for a header that
    // repeats a column name. `table` names the table in messages about its cells.
    bool Parse(std::string_view dataTSV, std::string_view table = "levels");

    // The level for a 1-based level number; past the table the levels repeat in shuffled groups.
    // Nothing when there are no levels.
    std::shared_ptr<const LevelDef> GetLevel(int level);
    std::shared_ptr<const LevelDef> GetMystery(int id) const;

    void Destroy();

private:
    // Throws TSVParser::RowError when the row names a template that does not exist.
    void CheckTemplates(const LevelDef& def, const TSVParser::Line& line) const;

    const Quillfen::Slicer::Settings* settings;
    TemplateCheck templateCheck;
    std::unique_ptr<RandomList<std::shared_ptr<const LevelDef>>> randomList;
};
