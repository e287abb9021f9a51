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

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PlayerPrefs;

namespace Quillfen::Utils {
class WWWCached;
}

// The app model: settings, the content tables, the player's knives and mystery objects and the
// level and coin counters, for the life of the process. Init reads the three tables (downloaded
// in development builds that ask for it, else built in), loads the save and raises OnInited.
class ControllerModel {
public:
    // Where Init reads the tables from. The document ids and the proxy's base address are
    // settings of the app.
    struct Source {
        bool developmentBuild = false;
        std::string baseAddress = "http://127.0.0.1:8765";
        std::string productionDocument = "paring";
        std::string developmentDocument = "paring-dev";
        int downloadTimeout = 15;  // seconds per request
    };
    static constexpr std::string_view LEVELS_SHEET = "1.0.8";
    static constexpr std::string_view DEV_LEVELS_SHEET = "LEVELS";
    static constexpr std::string_view BLADES_SHEET = "BLADES";
    static constexpr std::string_view TRANSLATIONS_SHEET = "1.0.8_TRANS";

    static constexpr int SAVEDATA_VERSION = 1;
    static constexpr int SHOW_RETRY_AFTER_FAILS = 1;
    static constexpr std::string_view SAVE_KEY = "save";
    // Where a "save" text that was not read whole is kept so that the next save does not destroy
    // it: the newest under this key, older ones under this key + ".1", ".2", ...; at most
    // MAX_UNREADABLE_SAVES are kept, the oldest dropped first.
    static constexpr std::string_view UNREADABLE_SAVE_KEY = "save.unreadable";
    static constexpr int MAX_UNREADABLE_SAVES = 4;
    static std::string UnreadableSaveKey(int age);  // 0: the newest
    // Saved counters beyond these are clamped with a warning (a level number past the first can
    // only come from a damaged or edited record).
    static constexpr int MAX_LEVEL = 1000000;
    static constexpr int MAX_COINS = 1000000000;
    // The player's chosen language code, in the preferences store.
    static constexpr std::string_view LANGUAGE_KEY = "language";

    // `prefs` must outlive the model.
    explicit ControllerModel(PlayerPrefs& prefs);
    ~ControllerModel();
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

    // The languages a player can choose, in the order the choice lists them (the developer
    // language is not one of them).
    static std::vector<std::string_view> PlayerLanguages();
    // The language to start in: the stored choice when it is one of PlayerLanguages(), else the
    // device's (an unknown stored value is reported and left alone).
    std::string StartLanguage() const;
    // Switches the texts to `code` and stores it as the player's choice; false (nothing changed)
    // for a code that is not one of PlayerLanguages().
    bool ChooseLanguage(std::string_view code);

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

    // Reads the tables and the save; `done(true)` once OnInited was raised. A table that cannot be
    // used (unreadable header, garbage, empty) falls back to its built-in copy with a warning that
    // names it; only when that fails too does `done(false)` come, with `error` set. Either way the
    // loading flags are reset, so Init can be called again. A call while loading returns at once.
    void Init(const Source& source, std::function<void(bool)> done);
    bool DataLoaded() const { return _dataLoaded; }
    bool DataLoading() const { return _dataLoading; }
    // Of the running (or last) Init's three table requests, how many have answered (the loading
    // screen's progress).
    int TablesReceived() const { return tablesReceived; }
    const std::string& LoadError() const { return loadError; }
    // The last Init's requests' addresses (levels, knives, translations), for diagnostics.
    const std::vector<std::string>& RequestedUrls() const { return requestedUrls; }

    void AttachSaveRequest();
    void AttachCoinListener();
    // Removes the save listeners, clears the tables and the settings' listeners.
    void Destroy();

private:
    void Log(std::string_view message) const;
    // Keeps `text` as the newest unreadable copy unless it is kept already.
    void KeepUnreadableSave(const std::string& text);
    // Parses the three texts, each falling back to its built-in copy; false when even that fails.
    bool ParseTables(const std::optional<std::string>& levelsText, const std::optional<std::string>& bladesText,
                     const std::optional<std::string>& translationsText, std::string_view levelsResource);
    void RebuildMysteryObjects();
    void RebuildBladesOwned();

    PlayerPrefs& prefs;
    Quillfen::Slicer::Settings settings;
    ::Levels levels{&settings};
    ::Blades blades;
    ::Translations translations;
    std::shared_ptr<BladeData> currentBlade;
    bool _dataLoaded = false;
    bool _dataLoading = false;
    int tablesReceived = 0;
    std::string loadError;
    std::vector<std::string> requestedUrls;
    std::vector<std::unique_ptr<Quillfen::Utils::WWWCached>> requests;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
