#pragma once
#include "content/ControllerModel.h"
#include "gameplay/Controller.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/ScratchFolder.h"
#include "util/Poolable.h"
#include "util/PoolerPart.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace gameplay_test {

using ::ScratchFolder;

// One level row of a test table: the three pooled names and the goal columns that matter.
struct Row {
    int id;
    std::string object = "Obj";
    std::string tray = "TrayA";
    std::string knife = "KnifeA";
    int mysteryUnlock = 0;
};

// A level table with the columns the records read; empty cells keep their defaults.
inline std::string LevelTable(const std::vector<Row>& rows) {
    std::string t = "test levels\nENABLED\tID\tSORT_ID\tMYSTERY_UNLOCK\tOBJECT\tTRAY\tKNIFE_MODEL\n";
    for (const Row& r : rows) {
        t += "TRUE\t" + std::to_string(r.id) + "\t" + std::to_string(r.id) + "\t" + std::to_string(r.mysteryUnlock) +
             "\t" + r.object + "\t" + r.tray + "\t" + r.knife + "\n";
    }
    return t;
}

inline const char* KNIFE_TABLE = "knives\nENABLED\tID\tSORT_ID\tKNIFE_MODEL\tPRICE\nTRUE\t0\t0\tKnifeA\t0\n";

// The app model the gameplay reaches through Controller, over a scratch preferences store.
class AppModel {
public:
    explicit AppModel(const std::string& levels, const std::string& knives = KNIFE_TABLE)
        : prefs(folder.Path() / "prefs.json"), model(prefs) {
        model.Levels().Parse(levels);
        model.Blades().Parse(knives);
        model.Load();
        Controller::Set(&model, nullptr);
    }
    ~AppModel() { Controller::Set(nullptr, nullptr); }
    ControllerModel& Model() { return model; }

private:
    ScratchFolder folder;
    PlayerPrefs prefs;
    ControllerModel model;
};

class TestPoolable : public Quillfen::Utils::Poolable {};

// Pools holding a trivial pooled object for each name.
inline Quillfen::Utils::PoolerPart* MakePools(const std::vector<std::string>& names) {
    std::vector<Quillfen::Utils::PoolDefinition> defs;
    for (const auto& name : names) {
        if (!Templates::Has(name)) {
            Templates::Register(name, [name](SceneObject* parent) {
                SceneObject* o = SceneObject::Create(name, parent);
                o->AddComponent<TestPoolable>();
                return o;
            });
        }
        Quillfen::Utils::PoolDefinition d;
        d.resource = name;
        defs.push_back(d);
    }
    return SceneObject::Create("pools")->AddComponent<Quillfen::Utils::PoolerPart>(std::move(defs));
}

}  // namespace gameplay_test
