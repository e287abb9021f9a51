#pragma once
#include "util/PoolDefinition.h"

#include <vector>

// The templates of the knife shop, the mystery collection and the unlock announcement (dialogs,
// pages, page dots and cards), and the pools the game screen keeps of them.
class CollectionTemplates {
public:
    // Once per process.
    static void Register();
    static std::vector<Quillfen::Utils::PoolDefinition> Pools();
};
