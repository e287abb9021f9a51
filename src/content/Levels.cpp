/*
 * Loads the level table and serves levels by number. Parse goes over the text twice, once for
 * normal and once for mystery rows, and stores the results as shared pointers to const. GetLevel
 * answers from the table while whole groups last, then from a RandomList that is created on first
 * need.
 */
#include "content/Levels.h"

#include "content/Settings.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace {

std::vector<std::shared_ptr<const LevelDef>> Share(std::vector<LevelDef>& defs) {
    std::vector<std::shared_ptr<const LevelDef>> shared;
    shared.reserve(std::max<size_t>(32, defs.size()));
    for (auto& def : defs) shared.push_back(std::make_shared<const LevelDef>(std::move(def)));
    return shared;
}

}  // namespace

Levels::Levels(const Quillfen::Slicer::Settings* settings) : settings(settings) {
    Defs.reserve(32);
    MysteryDefs.reserve(32);
}

bool Levels::Parse(std::string_view dataTSV) {
    // Returns before anything is cleared, so levels parsed earlier stay in place.
    if (dataTSV.empty()) {
        Log::Warning("#Levels# No data");
        return false;
    }
    Defs.clear();
    MysteryDefs.clear();
    // The shuffle caches an index for the old contents of Defs, so it must go whenever they
    // change.
    randomList.reset();

    std::vector<LevelDef> normal;
    std::vector<LevelDef> mystery;
    TSVParser::Parse<LevelDef>(dataTSV, &normal, LevelDef::Parse, std::any(false));
    TSVParser::Parse<LevelDef>(dataTSV, &mystery, LevelDef::Parse, std::any(true));
    Defs = Share(normal);
    MysteryDefs = Share(mystery);
    // Mystery levels with equal SortId keep their sheet order.
    std::stable_sort(MysteryDefs.begin(), MysteryDefs.end(),
              [](const auto& a, const auto& b) { return a->SortId < b->SortId; });

    Log::Info("#Levels# Parsed " + std::to_string(Defs.size()) + " levels");
    Log::Info("#Levels# Parsed " + std::to_string(MysteryDefs.size()) + " mystery levels");
    return true;
}

std::shared_ptr<const LevelDef> Levels::GetLevel(int level) {
    const int count = static_cast<int>(Defs.size());
    if (count == 0) return nullptr;
    // Level 0 and negative numbers give the first level.
    const int order = std::max(0, level - 1);
    int group = std::max(1, settings ? settings->LevelGrouping() : 1);
    // A table shorter than one group is one group of its own, so the shuffle always has a block.
    group = std::min(group, count);
    // With 10 levels in groups of 4 the limit is 10 - 2 = 8: levels 1 to 8 come from the table,
    // and level 9 (order 8) starts the first shuffled page. The shuffle draws from the same 8
    // rows.
    if (order < count - count % group) return Defs[order];
    if (!randomList) randomList = std::make_unique<RandomList<std::shared_ptr<const LevelDef>>>(Defs);
    return randomList->GetElement(order, group);
}

std::shared_ptr<const LevelDef> Levels::GetMystery(int id) const {
    for (const auto& def : MysteryDefs) {
        if (def->Id == id) return def;
    }
    return nullptr;
}

void Levels::Destroy() {
    Defs.clear();
    MysteryDefs.clear();
    if (randomList) randomList->Destroy();
    randomList.reset();
}
