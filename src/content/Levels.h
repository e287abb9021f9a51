#pragma once
#include "content/LevelDef.h"
#include "content/RandomList.h"

#include <memory>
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

    // False (with a warning) for an empty text. Throws TSVParser::HeaderError for a header that
    // repeats a column name.
    bool Parse(std::string_view dataTSV);

    // The level for a 1-based level number; past the table the levels repeat in shuffled groups.
    // Nothing when there are no levels.
    std::shared_ptr<const LevelDef> GetLevel(int level);
    std::shared_ptr<const LevelDef> GetMystery(int id) const;

    void Destroy();

private:
    const Quillfen::Slicer::Settings* settings;
    std::unique_ptr<RandomList<std::shared_ptr<const LevelDef>>> randomList;
};
