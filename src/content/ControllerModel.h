#pragma once
#include "content/BladeData.h"
#include "content/Blades.h"
#include "content/Levels.h"
#include "content/MysteryData.h"
#include "content/Resource.h"
#include "content/SaveData.h"
#include "content/Settings.h"
#include "content/Translations.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PlayerPrefs;

// The app model: settings, the content tables, the player's knives and mystery objects and the
// level and coin counters, for the life of the process. This part holds the saved state; the
// start-up routine that fills the tables (Init) builds on it and attaches the save listeners with
// AttachSaveRequest() before loading and AttachCoinListener() right after Load().
class ControllerModel {
public:
    static constexpr int SAVEDATA_VERSION = 1;
    static constexpr int SHOW_RETRY_AFTER_FAILS = 1;
    static constexpr std::string_view SAVE_KEY = "save";
    // Where an unreadable "save" text is kept so that the next save does not destroy it.
    static constexpr std::string_view UNREADABLE_SAVE_KEY = "save.unreadable";

    // `prefs` must outlive the model.
    explicit ControllerModel(PlayerPrefs& prefs);
    ControllerModel(const ControllerModel&) = delete;
    ControllerModel& operator=(const ControllerModel&) = delete;

    Event<> OnInited;
    Event<> OnBladeChange;
    Event<> OnMysteryChange;

    Quillfen::Slicer::Settings& Settings() { return settings; }
    const Quillfen::Slicer::Settings& Settings() const { return settings; }
    ::Levels& Levels() { return levels; }
    ::Blades& Blades() { return blades; }
    ::Translations& Translations() { return translations; }

    SaveData saveData;
    std::vector<std::shared_ptr<BladeData>> BladesOwned;
    std::vector<std::shared_ptr<MysteryData>> MysteryObjects;
    Resource ResLevel{Resource::Type::LEVEL, 10};
    Resource ResCoins{Resource::Type::COIN, 10};

    // Reads the saved state over the loaded tables; true only when a stored record was read.
    bool Load();
    void Save();

    int Level() const { return ResLevel.Amount(); }
    // Stores at least 1, then saves.
    void SetLevel(int value);

    const std::shared_ptr<BladeData>& CurrentBlade() const { return currentBlade; }
    void SetCurrentBlade(std::shared_ptr<BladeData> blade);

    // The mystery object being discovered; the first hidden one becomes it when there is none.
    std::shared_ptr<MysteryData> CurrentMystery();
    void DispatchMysteryChange() { OnMysteryChange.Raise(); }
    void OnCoinsChanged(Resource& resource);

    // The spreadsheet proxy address of one sheet: base + "/googleproxy/proxy.php?id=" + document +
    // "&sheet=" + sheet + "&action=dev", with document and sheet URL-encoded.
    static std::string SheetUrl(std::string_view baseAddress, std::string_view document, std::string_view sheet);

    void AttachSaveRequest();
    void AttachCoinListener();
    // Removes the save listeners, clears the tables and the settings' listeners.
    void Destroy();

private:
    void Log(std::string_view message) const;
    void RebuildMysteryObjects();
    void RebuildBladesOwned();

    PlayerPrefs& prefs;
    Quillfen::Slicer::Settings settings;
    ::Levels levels{&settings};
    ::Blades blades;
    ::Translations translations;
    std::shared_ptr<BladeData> currentBlade;
};
