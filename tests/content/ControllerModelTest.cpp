/*
 * Drives ControllerModel against a real preferences file in a scratch folder and checks what it
 * loads, saves and repairs. The fixture parses small knife and level tables into a fresh model
 * before each test; Load then combines those tables with the stored record, and Save writes the
 * record back under the key "save". Reopen replaces both the store and the model, so pointers and
 * listeners taken from the old model no longer count and Load has to run again. The resource test
 * needs no store and works on one coin amount.
 */
#include "content/ControllerModel.h"
#include "ContentTestSupport.h"
#include "content/SaveData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/LogCapture.h"

#include <algorithm>

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Knife 10 is first and free, and the only one unlocked on a first start. The -1 price of knife 13
// sets up the case where a saved state is ignored.
const char* KNIVES = "Knives\nENABLED\tID\tSORT_ID\tKNIFE_MODEL\tPRICE\n"
                     "TRUE\t10\t0\tKnifeChef\t0\n"
                     "TRUE\t11\t1\tKnifeSaw\t200\n"
                     "TRUE\t12\t2\tKnifeSaber\t500\n"
                     "TRUE\t13\t3\tKnifeChainsaw\t-1\n";

const char* LEVELS = "Levels\nENABLED\tID\tSORT_ID\tOBJECT\tTRAY\tMYSTERY_UNLOCK\n"
                     "TRUE\t1\t0\tLoaf\tTrayWood\t\n"
                     "TRUE\t2\t0\tRoll\tTrayWood\t\n"
                     "TRUE\t102\t2\tCake\tTrayWood\t10\n"
                     "TRUE\t101\t1\tSausage\tTrayWood\t15\n";

class ControllerModelTest : public ::testing::Test {
protected:
    void SetUp() override { Reopen(); }

    // A new model over the same store file, as after a restart.
    void Reopen() {
        // The model was built on *prefs, so it is released before the store is replaced.
        model.reset();
        prefs = std::make_unique<PlayerPrefs>(folder.Path() / "prefs.json");
        model = std::make_unique<ControllerModel>(*prefs);
        // A failed ASSERT leaves only this function: when SetUp called it the test body is
        // skipped, but a Reopen inside a test is followed by the rest of that test.
        ASSERT_TRUE(model->Levels().Parse(LEVELS));
        ASSERT_TRUE(model->Blades().Parse(KNIVES));
    }

    // Searches BladesOwned, which Load fills. The returned pointer shares the model's own object,
    // so writing its State changes what Save stores; after Reopen and Load the lookup has to be
    // repeated.
    std::shared_ptr<BladeData> Knife(int id) {
        for (auto& b : model->BladesOwned) {
            if (b->Def->Id == id) return b;
        }
        return nullptr;
    }

    ScratchFolder folder;
    std::unique_ptr<PlayerPrefs> prefs;
    std::unique_ptr<ControllerModel> model;
};

}  // namespace

TEST_F(ControllerModelTest, FirstStartDefaults) {
    int bladeChanges = 0;
    model->OnBladeChange.Add([&] { ++bladeChanges; });
    // False means that no record was found, not that loading failed: the knives and mystery
    // objects are set up all the same.
    EXPECT_FALSE(model->Load());
    EXPECT_EQ(model->Level(), 1);
    EXPECT_EQ(model->ResCoins.Amount(), 0);
    const auto& s = model->Settings();
    EXPECT_TRUE(s.HasSound());
    EXPECT_TRUE(s.HasHaptic());
    EXPECT_TRUE(s.HasAds());
    EXPECT_FALSE(s.ZenMode());

    ASSERT_EQ(model->MysteryObjects.size(), 2u);
    EXPECT_EQ(model->MysteryObjects[0]->Def->Id, 101) << "sorted by level id";
    for (auto& m : model->MysteryObjects) {
        // They stay HIDDEN until CurrentMystery is asked for, which turns the first one to
        // DISCOVER.
        EXPECT_EQ(m->State, MysteryData::MysteryState::HIDDEN);
        EXPECT_EQ(m->pointsCollected, 0);
    }
    ASSERT_EQ(model->BladesOwned.size(), 4u);
    EXPECT_EQ(model->CurrentBlade(), Knife(10));
    EXPECT_EQ(Knife(10)->State, BladeData::BladeState::UNLOCKED);
    for (int id : {11, 12, 13}) EXPECT_EQ(Knife(id)->State, BladeData::BladeState::LOCKED);
    EXPECT_EQ(bladeChanges, 1);
}

TEST_F(ControllerModelTest, SaveRoundTrip) {
    model->Load();
    model->ResCoins.SetAmount(345, Resource::Condition::OVERRIDE);
    model->Settings().SetHasSound(false);
    model->Settings().SetZenMode(true);
    // State is a plain field, so assigning it saves nothing; the change reaches the store through
    // SetLevel further down.
    Knife(11)->State = BladeData::BladeState::UNLOCKED;
    model->SetCurrentBlade(Knife(11));
    model->MysteryObjects[1]->pointsCollected = 7;
    model->MysteryObjects[1]->State = MysteryData::MysteryState::LOCKED;
    model->SetLevel(6);  // saves

    // ordered_json keeps the keys as they were written, while the plain json type sorts them by
    // name and would hide a changed order.
    auto stored = nlohmann::ordered_json::parse(prefs->GetString("save"));
    std::vector<std::string> keys;
    for (auto it = stored.begin(); it != stored.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "level", "coins", "hasSound", "hasHaptic", "hasAds", "zenMode",
                                              "bladeSelected", "mystery", "blades"}));
    EXPECT_EQ(stored["bladeSelected"], 11);
    // Index 1 is mystery 102, and LOCKED is stored as the number 2. Renumbering the enum would
    // change the meaning of existing records.
    EXPECT_EQ(stored["mystery"][1]["state"], 2);

    Reopen();
    EXPECT_TRUE(model->Load());
    EXPECT_EQ(model->Level(), 6);
    EXPECT_EQ(model->ResCoins.Amount(), 345);
    EXPECT_FALSE(model->Settings().HasSound());
    EXPECT_TRUE(model->Settings().ZenMode());
    EXPECT_EQ(model->CurrentBlade()->Def->Id, 11);
    EXPECT_EQ(Knife(11)->State, BladeData::BladeState::UNLOCKED);
    EXPECT_EQ(Knife(10)->State, BladeData::BladeState::UNLOCKED);
    EXPECT_EQ(Knife(12)->State, BladeData::BladeState::LOCKED);
    EXPECT_EQ(model->MysteryObjects[1]->Def->Id, 102);
    EXPECT_EQ(model->MysteryObjects[1]->pointsCollected, 7);
    EXPECT_EQ(model->MysteryObjects[1]->State, MysteryData::MysteryState::LOCKED);
}

// Each field of the record is moved off its first-start value, saved, and read back after a
// restart: a writer or reader (or the model's copy in or out) that drops any one field fails here.
TEST_F(ControllerModelTest, EveryFieldOfTheRecordSurvivesARestart) {
    using M = ControllerModel;
    struct Field {
        const char* name;
        std::function<void(M&)> set;
        std::function<int(M&)> read;
    };
    // Looks the knife up on each call, because the readers run again after Reopen, when the first
    // model's knives have been replaced.
    auto knife = [this](int id) { return Knife(id); };
    // A new saved field needs a row here: a setter that moves it off its default and a reader
    // returning an int. zenMode is read through ZenModeChoice, the player's own choice, since
    // ZenMode also answers true when challenges are off.
    const std::vector<Field> fields{
        {"level", [](M& m) { m.SetLevel(6); }, [](M& m) { return m.Level(); }},
        {"coins", [](M& m) { m.ResCoins.SetAmount(345, Resource::Condition::OVERRIDE); },
         [](M& m) { return m.ResCoins.Amount(); }},
        {"hasSound", [](M& m) { m.Settings().SetHasSound(false); }, [](M& m) { return int(m.Settings().HasSound()); }},
        {"hasHaptic", [](M& m) { m.Settings().SetHasHaptic(false); },
         [](M& m) { return int(m.Settings().HasHaptic()); }},
        {"hasAds", [](M& m) { m.Settings().SetHasAds(false); }, [](M& m) { return int(m.Settings().HasAds()); }},
        {"zenMode", [](M& m) { m.Settings().SetZenMode(true); },
         [](M& m) { return int(m.Settings().ZenModeChoice()); }},
        {"bladeSelected", [&](M& m) { m.SetCurrentBlade(knife(12)); }, [](M& m) { return m.CurrentBlade()->Def->Id; }},
        {"blades.state", [&](M&) { knife(11)->State = BladeData::BladeState::UNLOCKED; },
         [&](M&) { return int(knife(11)->State); }},
        {"mystery.pointsCollected", [](M& m) { m.MysteryObjects[1]->pointsCollected = 7; },
         [](M& m) { return m.MysteryObjects[1]->pointsCollected; }},
        {"mystery.state", [](M& m) { m.MysteryObjects[0]->State = MysteryData::MysteryState::COMPLETED; },
         [](M& m) { return int(m.MysteryObjects[0]->State); }},
    };
    model->Load();
    std::vector<int> defaults, set;
    // The defaults are read before the first setter runs, and the new values after the last, so
    // they match what Save is about to write.
    for (const Field& f : fields) defaults.push_back(f.read(*model));
    for (const Field& f : fields) f.set(*model);
    for (const Field& f : fields) set.push_back(f.read(*model));
    model->Save();
    EXPECT_EQ(nlohmann::json::parse(prefs->GetString("save"))["version"], 1);

    Reopen();
    ASSERT_TRUE(model->Load());
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].name);
        // A field still at its default would compare equal after the restart even if it were never
        // stored, so such a row counts as a failure.
        EXPECT_NE(set[i], defaults[i]) << "the table must move every field off its default";
        EXPECT_EQ(fields[i].read(*model), set[i]);
    }
}

TEST_F(ControllerModelTest, StoredRecordMeetsAChangedTable) {
    // Knife 99 is gone, knife 13 now has a negative price, mystery 555 is gone, 12 was never saved.
    prefs->SetString("save", R"({"version":1,"level":4,"coins":12,"bladeSelected":99,
        "mystery":[{"id":555,"pointsCollected":3,"state":1},{"id":102,"pointsCollected":4,"state":1}],
        "blades":[{"id":99,"state":2},{"id":13,"state":2},{"id":11,"state":2},{"id":11,"state":0}],
        "unknownKey":true})");
    EXPECT_TRUE(model->Load());
    ASSERT_EQ(model->BladesOwned.size(), 4u);
    // The record lists 99, 13 and 11 twice. Knife 99 has no row and the entry for 13 is not used,
    // so 11 is the only saved entry left and comes first; 10, 12 and 13 are then added from the
    // table to make four.
    EXPECT_EQ(model->BladesOwned[0]->Def->Id, 11) << "saved entries first, then new knives in table order";
    EXPECT_EQ(Knife(11)->State, BladeData::BladeState::UNLOCKED) << "the first of two entries wins";
    EXPECT_EQ(Knife(13)->State, BladeData::BladeState::LOCKED) << "a negative price ignores the saved state";
    EXPECT_EQ(model->CurrentBlade(), model->BladesOwned[0]) << "a removed selection falls back to the first knife";
    ASSERT_EQ(model->MysteryObjects.size(), 2u);
    EXPECT_EQ(model->MysteryObjects[0]->Def->Id, 101);
    EXPECT_EQ(model->MysteryObjects[0]->State, MysteryData::MysteryState::HIDDEN);
    EXPECT_EQ(model->MysteryObjects[1]->pointsCollected, 4);
    // Mystery 101 is HIDDEN and stands earlier in the list, yet 102 is returned: an object already
    // in DISCOVER is preferred to opening a new one.
    EXPECT_EQ(model->CurrentMystery(), model->MysteryObjects[1]) << "the one in DISCOVER";
}

TEST_F(ControllerModelTest, UnreadableRecordsGiveDefaultsAndAreKept) {
    struct Case {
        const char* text;
        bool loaded;
        int level;
        int coins;
        const char* warning;  // names the value that was not taken; empty when all was read
    };
    // Text that is not a JSON object makes Load return false and use first-start values; inside a
    // readable object a bad value falls back alone. 1099511627776 is 2 to the power 40, too big
    // for a 32-bit int. A level of one billion is cut to MAX_LEVEL, while coins of -5 become 0. A
    // number written as 3.0 is accepted as level 3.
    const Case cases[] = {
        {"{not json", false, 1, 0, "Error parsing save file: "},
        {"[1,2,3]", false, 1, 0, "Error parsing save file: "},
        {R"({"level":"nine","coins":50})", true, 1, 50,
         "Key 'level' holds \"nine\""},  // one bad value costs only itself
        {R"({"level":5,"coins":1099511627776})", true, 5, 0, "Key 'coins' holds 1099511627776"},
        {R"({"level":1e300,"coins":7})", true, 1, 7, "Key 'level' holds 1e+300"},
        {R"({"level":3,"coins":-5})", true, 3, 0, "The saved coins -5 is out of range; 0 used"},
        {R"({"level":1000000000,"coins":2})", true, ControllerModel::MAX_LEVEL, 2, "The saved level 1000000000 is out"},
        {R"({"level":3.0,"coins":7,"blades":{"id":1}})", true, 3, 7, "Key 'blades' holds an object"},
        {R"({"version":2,"level":2})", true, 2, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reopen();
        // Also clears the copy kept by the case before, or the check that the last case keeps none
        // would find it.
        prefs->DeleteAll();
        prefs->SetString("save", c.text);
        LogCapture log;
        EXPECT_EQ(model->Load(), c.loaded);
        EXPECT_EQ(model->Level(), c.level);
        EXPECT_EQ(model->ResCoins.Amount(), c.coins);
        EXPECT_EQ(model->BladesOwned.size(), 4u);
        if (*c.warning) {
            EXPECT_TRUE(log.Has(LogLevel::WARNING, c.warning));
            // The copy exists right after Load, before Save overwrites the record.
            EXPECT_EQ(prefs->GetString(ControllerModel::UNREADABLE_SAVE_KEY), c.text) << "the original is kept aside";
        } else {
            EXPECT_FALSE(prefs->HasKey(ControllerModel::UNREADABLE_SAVE_KEY));
        }
        // The next save writes a clean record and keeps the original beside it.
        model->Save();
        // A second store reads the file itself, which shows that Save reached the disk and not
        // only memory.
        PlayerPrefs reopened(folder.Path() / "prefs.json");
        EXPECT_EQ(reopened.GetString(ControllerModel::UNREADABLE_SAVE_KEY), *c.warning ? c.text : "");
        EXPECT_TRUE(SaveData::FromJson(reopened.GetString("save")).has_value());
    }
    {
        // A value nested far deeper than writing it back as text could go costs only itself too.
        Reopen();
        prefs->DeleteAll();
        // The value is 200000 lists inside one another. The warning names its kind instead of
        // quoting it, unlike the short text "nine" above.
        prefs->SetString("save", R"({"level":4,"coins":)" + std::string(200000, '[') + std::string(200000, ']') + "}");
        LogCapture log;
        EXPECT_TRUE(model->Load());
        EXPECT_EQ(model->Level(), 4);
        EXPECT_EQ(model->ResCoins.Amount(), 0);
        EXPECT_TRUE(log.Has(LogLevel::WARNING, "#SaveData# Key 'coins' holds a list; default kept"));
        EXPECT_TRUE(prefs->HasKey(ControllerModel::UNREADABLE_SAVE_KEY));
    }
    LogCapture log;
    Reopen();
    prefs->SetString("save", R"({"version":2})");
    model->Load();
    EXPECT_TRUE(log.Has(LogLevel::INFO, "#ControllerModel# Upgrade SaveData if necessary"));
}

TEST_F(ControllerModelTest, SavesOnLevelCoinsAndPlayerOptions) {
    LogCapture log;
    model->AttachSaveRequest();
    model->Load();
    // The coin listener is attached after Load, so coins put in place while loading cannot trigger
    // a save.
    model->AttachCoinListener();
    auto saves = [&] {
        int n = 0;
        for (const auto& e : log.Lines()) n += e.text.find("SAVE GAME -> level") != std::string::npos;
        return n;
    };
    model->SetLevel(0);
    EXPECT_EQ(model->Level(), 1) << "levels below 1 store 1";
    EXPECT_TRUE(log.HasText("#ControllerModel# SAVE GAME -> level 1"));
    model->SetLevel(-5);
    EXPECT_EQ(model->Level(), 1);
    model->ResCoins.AddAmount(5);
    model->Settings().SetHasHaptic(false);
    model->Settings().SetHasUIButtons(true);  // not a player option: no save
    // Four saves: SetLevel(0), SetLevel(-5), the coins and the haptic switch. The second call
    // changes nothing, since the level is 1 already, and still saves.
    EXPECT_EQ(saves(), 4);
    Reopen();
    model->Load();
    EXPECT_EQ(model->ResCoins.Amount(), 5);
    EXPECT_FALSE(model->Settings().HasHaptic());

    model->AttachSaveRequest();
    model->AttachSaveRequest();  // attaching twice still saves once per request
    log.Clear();
    model->Settings().SetHasAds(false);
    EXPECT_EQ(saves(), 1);
    model->Destroy();
    log.Clear();
    model->Settings().SetHasAds(true);
    model->ResCoins.AddAmount(1);
    EXPECT_EQ(saves(), 0) << "no listener after Destroy";
}

TEST_F(ControllerModelTest, ZenModeWithoutChallenge) {
    model->Load();
    auto& s = model->Settings();
    s.SetHasChallenge(false);
    // ZenMode is worked out from the choice and HasChallenge, while the record holds just the
    // choice. Storing the worked-out value would leave zen mode on after challenges come back.
    EXPECT_TRUE(s.ZenMode());
    EXPECT_FALSE(s.ZenModeChoice());
    model->Save();
    EXPECT_EQ(nlohmann::json::parse(prefs->GetString("save"))["zenMode"], false) << "the saved choice stays false";
}

TEST_F(ControllerModelTest, CurrentMystery) {
    model->Load();
    // Asking has an effect: with no object in DISCOVER, the first HIDDEN one is moved to that
    // state and returned. A second call finds it there and returns the same object.
    auto first = model->CurrentMystery();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Def->Id, 101);
    EXPECT_EQ(first->State, MysteryData::MysteryState::DISCOVER);
    EXPECT_EQ(model->CurrentMystery(), first);
    first->State = MysteryData::MysteryState::COMPLETED;
    EXPECT_EQ(model->CurrentMystery()->Def->Id, 102);
    model->MysteryObjects[1]->State = MysteryData::MysteryState::LOCKED;
    EXPECT_EQ(model->CurrentMystery(), nullptr);
    model->MysteryObjects[1]->State = MysteryData::MysteryState::HIDDEN;
    model->Settings().SetHasMysteryObjects(false);
    EXPECT_EQ(model->CurrentMystery(), nullptr);
    // While mystery objects are switched off, the call must not open 102 as a side effect.
    EXPECT_EQ(model->MysteryObjects[1]->State, MysteryData::MysteryState::HIDDEN);

    int changes = 0;
    model->OnMysteryChange.Add([&] { ++changes; });
    model->DispatchMysteryChange();
    EXPECT_EQ(changes, 1);
}

TEST_F(ControllerModelTest, EmptyKnifeTableLeavesNoCurrentKnife) {
    model = std::make_unique<ControllerModel>(*prefs);
    model->Levels().Parse(LEVELS);
    LogCapture log;
    EXPECT_FALSE(model->Load());
    EXPECT_EQ(model->CurrentBlade(), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "knife table is empty"));
    model->Save();
    EXPECT_EQ(nlohmann::json::parse(prefs->GetString("save"))["bladeSelected"], -1);
}

TEST_F(ControllerModelTest, SettingsEventsAndDeveloperStore) {
    auto& s = model->Settings();
    std::vector<std::string> order;
    // The listeners note the value they see: 0 in both entries shows that it is set before either
    // event, and that the change event comes before the save request.
    s.OnSettingsChanged.Add([&] { order.push_back("changed:" + std::to_string(s.HasSound())); });
    s.OnSaveRequest.Add([&] { order.push_back("save:" + std::to_string(s.HasSound())); });
    s.SetHasSound(false);
    EXPECT_EQ(order, (std::vector<std::string>{"changed:0", "save:0"}));
    order.clear();
    s.SetHasHints(false);
    EXPECT_EQ(order, (std::vector<std::string>{"changed:0"}));
    s.SetLevelGrouping(0);
    EXPECT_EQ(s.LevelGrouping(), 1);

    // A development build reading an empty developer store turns the dynamic tray speed off.
    EXPECT_TRUE(s.HasDynamicTraySpeed());
    s.Load();
    EXPECT_FALSE(s.HasDynamicTraySpeed());
    EXPECT_FALSE(s.UseDownload());

    s.SetUseDevLevels(true);  // written and flushed at once
    PlayerPrefs reread(folder.Path() / "prefs.json");
    EXPECT_EQ(reread.GetInt("_useDevLevels"), 1);
    // The default of -1 tells a stored 0 from a missing key, so these lines show that setting one
    // switch writes the others as well.
    EXPECT_EQ(reread.GetInt("_useDownload", -1), 0);
    EXPECT_EQ(reread.GetInt("_hasDynamicTraySpeed", -1), 0);
    Quillfen::Slicer::Settings other(reread);
    other.Load();
    EXPECT_TRUE(other.UseDevLevels());

    s.Destroy();
    order.clear();
    s.SetHasSound(true);
    EXPECT_TRUE(order.empty());
}

TEST_F(ControllerModelTest, ChosenLanguageIsAppliedStoredAndKeptOverARestart) {
    const char* texts = "Texts\nID\tGROUP\tEN\tDEBUG\tZH-TW\tZH-CN\tFR\tDE\tIT\tJP\tKO\tPT-BR\tRU\tES-ES\tTR\n"
                        "hello\t\tHello\t[hello]\t\t\tBonjour\tHallo\t\tこんにちは\t\t\tПривет\t\t\n";
    ASSERT_TRUE(model->Translations().Parse(texts));
    model->Translations().SetLanguage(model->StartLanguage());
    int changes = 0;
    model->Translations().OnTranslationChange.Add([&] { ++changes; });

    EXPECT_TRUE(model->ChooseLanguage("JP"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model->Translations().Get("hello"), "こんにちは");
    // The developer language and unknown codes are no player's choice: nothing changes.
    for (const char* refused : {"DEBUG", "XX", ""}) {
        EXPECT_FALSE(model->ChooseLanguage(refused)) << refused;
        EXPECT_EQ(model->Translations().CurrentLanguage(), "JP") << refused;
    }
    EXPECT_EQ(changes, 1);
    auto codes = ControllerModel::PlayerLanguages();
    EXPECT_EQ(codes.size(), 12u);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "DEBUG"), 0);

    Reopen();
    // The new model has parsed no texts, so the code comes from the store alone.
    EXPECT_EQ(model->StartLanguage(), "JP");

    // A stored value the game does not know falls back to the device's language, with a warning.
    prefs->SetString(ControllerModel::LANGUAGE_KEY, "Klingon");
    LogCapture log;
    EXPECT_EQ(model->StartLanguage(), Translations::GetSystemLanguage());
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Stored language 'Klingon'"));
}

TEST(ResourceTest, Operations) {
    Resource coins(Resource::Type::COIN, 10);
    int events = 0;
    coins.OnChanged.Add([&](Resource& r) {
        EXPECT_EQ(&r, &coins);
        ++events;
    });
    struct Case {
        const char* what;
        std::function<bool()> op;
        bool result;
        int amount;
        int events;
    };
    // The cases form a chain on one Resource, so their order matters: each starts from the amount
    // the one before left. From 2, adding 5 gives 7, adding 100 is cut to 20, taking 100 stops at
    // the lower bound 3, and adding the largest int stays at that value instead of overflowing.
    // Refused operations raise no event, while setting an equal amount does.
    const Case cases[] = {
        {"spend all", [&] { return coins.Spend(10); }, true, 0, 1},
        {"spend more than there is", [&] { return coins.Spend(1); }, false, 0, 0},
        {"spend negative", [&] { return coins.Spend(-1); }, false, 0, 0},
        {"override", [&] { return coins.SetAmount(8, Resource::Condition::OVERRIDE); }, true, 8, 1},
        {"higher refuses lower", [&] { return coins.SetAmount(5, Resource::Condition::IF_HIGHER); }, false, 8, 0},
        {"higher takes equal", [&] { return coins.SetAmount(8, Resource::Condition::IF_HIGHER); }, true, 8, 1},
        {"lower refuses higher", [&] { return coins.SetAmount(9, Resource::Condition::IF_LOWER); }, false, 8, 0},
        {"lower takes equal", [&] { return coins.SetAmount(8, Resource::Condition::IF_LOWER); }, true, 8, 1},
        {"lower takes lower", [&] { return coins.SetAmount(2, Resource::Condition::IF_LOWER); }, true, 2, 1},
        {"add",
         [&] {
             coins.AddAmount(5);
             return true;
         },
         true, 7, 1},
        {"add clamped",
         [&] {
             coins.AddAmount(100, 0, 20);
             return true;
         },
         true, 20, 1},
        {"add clamped below",
         [&] {
             coins.AddAmount(-100, 3, 20);
             return true;
         },
         true, 3, 1},
        {"add saturates",
         [&] {
             coins.AddAmount(std::numeric_limits<int>::max());
             return true;
         },
         true, std::numeric_limits<int>::max(), 1},
        {"dispatch",
         [&] {
             coins.DispatchChange();
             return true;
         },
         true, std::numeric_limits<int>::max(), 1},
    };
    for (const Case& c : cases) {
        events = 0;
        EXPECT_EQ(c.op(), c.result) << c.what;
        EXPECT_EQ(coins.Amount(), c.amount) << c.what;
        EXPECT_EQ(events, c.events) << c.what;
    }
    coins.Destroy();
    events = 0;
    coins.AddAmount(-1);
    EXPECT_EQ(events, 0);
}

// Each run that meets an unreadable record keeps it: a second one no longer wipes the first.
TEST_F(ControllerModelTest, EveryUnreadableRecordIsKeptUpToALimitOldestDroppedFirst) {
    const int limit = ControllerModel::MAX_UNREADABLE_SAVES;
    std::vector<std::string> texts;
    // Two runs more than the limit, so the two oldest texts have to go.
    for (int run = 0; run < limit + 2; ++run) {
        const std::string text = "{damaged record " + std::to_string(run);
        texts.push_back(text);
        prefs->SetString("save", text);
        // Writes the damaged text to the file, since Reopen reads it with a new store.
        prefs->Save();
        Reopen();
        EXPECT_FALSE(model->Load());
        model->Save();
        Reopen();
        // The same damaged text met twice is kept once.
        prefs->SetString("save", text);
        model->Load();
        model->Save();
        Reopen();
    }
    for (int age = 0; age < limit; ++age) {
        // Age 0 is the newest. With a limit of 3, for example, runs 0 to 4 would leave 4, 3 and 2
        // under ages 0, 1 and 2.
        EXPECT_EQ(prefs->GetString(ControllerModel::UnreadableSaveKey(age)), texts[texts.size() - 1 - age]) << age;
    }
    EXPECT_FALSE(prefs->HasKey(ControllerModel::UnreadableSaveKey(limit)));
}
