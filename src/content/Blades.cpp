/*
 * Reads the knife table into shared, read-only definitions and finds them by id. Each row passes
 * through ParseBlade, which refuses unsuitable model names before a definition can reach the list.
 */
#include "content/Blades.h"

#include "platform/core/Log.h"
#include "platform/resources/TextResources.h"

#include <algorithm>

namespace {

std::optional<BladeDef> ParseBlade(const TSVParser::Line& line, const std::any& payload) {
    std::optional<BladeDef> def = TSVParser::ParseAttributes<BladeDef>(line, payload);
    // The model names a template and, through Icon, a picture: it must stay a plain resource name.
    if (def && !TextResources::IsSafeName(def->Model))
        throw TSVParser::RowError(line.Where("KNIFE_MODEL") + "refused name '" + def->Model + "'");
    return def;
}

}  // namespace

Blades::Blades() {
    Defs.reserve(32);
}

bool Blades::Parse(std::string_view dataTSV) {
    if (dataTSV.empty()) {
        Log::Warning("#Blades# No data");
        return false;
    }
    // An empty text has returned by now, so it leaves the earlier table in place.
    Defs.clear();
    std::vector<BladeDef> defs;
    TSVParser::Parse<BladeDef>(dataTSV, &defs, ParseBlade, {}, "knives");
    for (auto& def : defs) Defs.push_back(std::make_shared<const BladeDef>(std::move(def)));
    // Stable, so knives with an equal SortId keep their order in the table.
    std::stable_sort(Defs.begin(), Defs.end(), [](const auto& a, const auto& b) { return a->SortId < b->SortId; });
    Log::Info("#Blades# Parsed " + std::to_string(Defs.size()) + " blades");
    return true;
}

// Returns null for an unknown id; if an id repeats, the one first in SortId order is found.
std::shared_ptr<const BladeDef> Blades::GetDef(int id) const {
    for (const auto& def : Defs) {
        if (def->Id == id) return def;
    }
    return nullptr;
}

void Blades::Destroy() {
    Defs.clear();
}
