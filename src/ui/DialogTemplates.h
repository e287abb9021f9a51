#pragma once
#include "util/PoolDefinition.h"

#include <vector>

// The templates of the end-of-level dialogs, the settings menu, the level intro and the prize
// wheel (each named after its class, as the dialog stack spawns them by type), and their pools.
class DialogTemplates {
public:
    // Once per process.
    static void Register();
    static std::vector<Quillfen::Utils::PoolDefinition> Pools();
};
