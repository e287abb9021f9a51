#pragma once
#include "content/BladeDef.h"

#include <memory>
#include <string_view>
#include <vector>

// The knife table, ordered by SortId.
class Blades {
public:
    Blades();

    std::vector<std::shared_ptr<const BladeDef>> Defs;

    // False (with a warning) for an empty text. Throws TSVParser::HeaderError for a header that
    // repeats a column name.
    bool Parse(std::string_view dataTSV);
    std::shared_ptr<const BladeDef> GetDef(int id) const;
    void Destroy();
};
