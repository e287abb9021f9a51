/*
 * Loads the levels, knives and translations tables together with the player's saved record, and
 * keeps the live state made from both. Init starts three requests; the last one to answer runs
 * ParseTables and then Load, which needs the parsed tables to turn saved ids back into
 * definitions. From then on the live resources, lists and selected knife hold the state, and Save
 * copies them into saveData and writes that as JSON to the preferences. Listeners on the coins and
 * on the settings lead to Save until Destroy removes them.
 */
#include "content/ControllerModel.h"

#include "content/TSVParser.h"
#include "content/WWWCached.h"
#include "platform/core/Log.h"
#include "platform/net/UrlEncoding.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/resources/TextResources.h"

#include <algorithm>

namespace {

// Saved states are plain numbers and are checked before the cast: 0 to 2 pass, 3 does not. This
// relies on UNLOCKED staying the last enumerator.
bool IsBladeState(int state) {
    return state >= 0 && state <= static_cast<int>(BladeData::BladeState::UNLOCKED);
}
// The same check for mystery objects, with COMPLETED as the last enumerator.
bool IsMysteryState(int state) {
    return state >= 0 && state <= static_cast<int>(MysteryData::MysteryState::COMPLETED);
}

}  // namespace

ControllerModel::ControllerModel(PlayerPrefs& store) : prefs(store), settings(store) {}

ControllerModel::~ControllerModel() = default;

// `done` gets true once tables and save are ready, false if a table failed even in its built-in
// copy. After a failure Init can be called again, as the loading flag is cleared. A call made
// while another is running returns without calling its `done`.
void ControllerModel::Init(const Source& source, std::function<void(bool)> done) {
    using Quillfen::Utils::WWWCached;
    if (_dataLoading) return;  // the running Init answers its own caller
    AttachSaveRequest();

    std::string pattern = source.productionDocument;
    std::string levelSheet(LEVELS_SHEET);
    bool download = false;
    if (source.developmentBuild) {
        settings.Load();
        // The development switches count only in a development build. Choosing the development
        // levels also forces a download; otherwise the download option decides.
        if (settings.UseDevLevels()) {
            pattern = source.developmentDocument;
            levelSheet = DEV_LEVELS_SHEET;
            download = true;
        } else {
            download = settings.UseDownload();
        }
    }
    _dataLoaded = false;
    _dataLoading = true;
    loadError.clear();
    WWWCached::FolderName = "cached";
    WWWCached::EnableLogging = true;
    bool cache = download;
    if (source.developmentBuild) {
        // Development content is always fresh: no cache is read or kept.
        WWWCached::EnableLogging = false;
        WWWCached::ClearCacheAll();
        cache = false;
    }

    struct Pending {
        // Set to the full count before any request starts, so a callback that runs early cannot
        // see zero while others are still to be sent.
        int left = 3;
        std::optional<std::string> levels, blades, translations;
    };
    auto pending = std::make_shared<Pending>();
    // The order levels, knives, translations is shared by these addresses, the resource names
    // below and the index test in the callback; change them together. Translations come from the
    // production document even when the development levels are used.
    requestedUrls = {SheetUrl(source.baseAddress, pattern, levelSheet),
                     SheetUrl(source.baseAddress, pattern, BLADES_SHEET),
                     SheetUrl(source.baseAddress, source.productionDocument, TRANSLATIONS_SHEET)};
    const std::string resources[3] = {levelSheet, std::string(BLADES_SHEET), std::string(TRANSLATIONS_SHEET)};
    requests.clear();
    tablesReceived = 0;
    // The callbacks hold only a weak reference, so they can tell that the model is gone and return
    // before touching its members.
    std::weak_ptr<int> life = alive;
    for (int i = 0; i < 3; ++i) {
        // A download that fails falls back here, with a warning naming the table, rather than
        // silently inside the request.
        auto request =
            std::make_unique<WWWCached>(requestedUrls[i], cache, download ? std::string() : resources[i], download);
        request->DownloadTimeout = source.downloadTimeout;
        // The request object stays at the same address when its owner moves into the list, so the
        // raw pointer remains good for the call.
        WWWCached* raw = request.get();
        requests.push_back(std::move(request));
        raw->ExecuteAsync([this, life, pending, i, levelSheet, done](const std::optional<std::string>& text) {
            if (life.expired()) return;
            (i == 0 ? pending->levels : i == 1 ? pending->blades : pending->translations) = text;
            ++tablesReceived;
            // A request that brought no text counts as answered too; its empty slot makes
            // ParseTables use the built-in copy. The count goes 3, 2, 1, 0, and only the last
            // callback passes this line.
            if (--pending->left > 0) return;
            bool ok = ParseTables(pending->levels, pending->blades, pending->translations, levelSheet);
            if (ok) {
                Load();
                // Attached after Load, so on a first Init restoring the saved coins does not
                // trigger a Save halfway through the restore.
                AttachCoinListener();
                _dataLoaded = true;
            }
            _dataLoading = false;
            // Dropped after this frame's callbacks: this lambda belongs to one of them.
            if (ok) OnInited.Raise();
            if (done) done(ok);
        });
    }
}

namespace {

// One table: the given text, then its built-in copy. `parse` throws or returns false for a text it
// cannot use.
bool ParseWithFallback(const char* table, const std::optional<std::string>& text, std::string_view resource,
                       const std::function<bool(const std::string&)>& parse, std::string& error) {
    // Makes an exception and a false result look alike to the code below, and leaves the reason in
    // `why` for the log.
    auto attempt = [&](const std::string& t, std::string& why) {
        try {
            if (parse(t)) return true;
            why = "no usable rows";
        } catch (const std::exception& e) {
            why = e.what();
        }
        return false;
    };
    // A missing text and an unusable one both lead to the built-in copy and differ only in the
    // warning. `error` is written only when the built-in copy fails as well.
    std::string why;
    if (text && attempt(*text, why)) return true;
    if (!text)
        ::Log::Warning("#ControllerModel# The " + std::string(table) +
                       " table was not downloaded; the built-in copy is used");
    if (text)
        ::Log::Warning("#ControllerModel# The " + std::string(table) + " table cannot be used (" + why +
                       "); the built-in copy is used");
    auto builtIn = TextResources::Load(resource);
    if (builtIn && attempt(*builtIn, why)) return true;
    error = "The built-in " + std::string(table) + " table '" + std::string(resource) + "' cannot be used" +
            (builtIn ? " (" + why + ")" : "");
    ::Log::Error("#ControllerModel# " + error);
    return false;
}

}  // namespace

// The tables are parsed in turn and the first failure stops the later ones, so loadError names the
// table that broke the start.
bool ControllerModel::ParseTables(const std::optional<std::string>& levelsText,
                                  const std::optional<std::string>& bladesText,
                                  const std::optional<std::string>& translationsText, std::string_view levelsResource) {
    bool ok = ParseWithFallback(
        "translations", translationsText, TRANSLATIONS_SHEET,
        [&](const std::string& t) {
            if (!translations.Parse(t)) return false;
            // The language has to be set before the lookup below, which tests the table in the
            // language the player will see. A table with no text for "loading" there is given up
            // for the built-in copy.
            translations.SetLanguage(StartLanguage());
            return translations.Get("loading") != Translations::MISSING_TRANSLATION;
        },
        loadError);
    // Only levels whose object, tray and knife the game has are kept, so the first one can start.
    levels.SetTemplateCheck(Levels::AssetTemplates());
    // A text that parses but leaves no level counts as unusable, for instance one whose rows were
    // all dropped by the template check set just above.
    ok = ok && ParseWithFallback(
                   "levels", levelsText, levelsResource,
                   [&](const std::string& t) { return levels.Parse(t) && !levels.Defs.empty(); }, loadError);
    ok = ok && ParseWithFallback(
                   "knives", bladesText, BLADES_SHEET,
                   [&](const std::string& t) { return blades.Parse(t) && !blades.Defs.empty(); }, loadError);
    return ok;
}

// The languages a player may have: the game's list without its "DEBUG" entry. Both the stored
// choice and a new one are tested against it.
std::vector<std::string_view> ControllerModel::PlayerLanguages() {
    std::vector<std::string_view> out;
    for (std::string_view code : Translations::languages)
        if (code != "DEBUG") out.push_back(code);
    return out;
}

// The stored choice wins if it is still offered; with none stored, or one no longer offered, the
// device's language is taken. The stored value itself is not changed.
std::string ControllerModel::StartLanguage() const {
    std::string stored = prefs.GetString(LANGUAGE_KEY);
    if (stored.empty()) return Translations::GetSystemLanguage();
    auto codes = PlayerLanguages();
    if (std::find(codes.begin(), codes.end(), stored) != codes.end()) return stored;
    ::Log::Warning("#ControllerModel# Stored language '" + stored +
                   "' is not one of the game's; the device's language is used");
    return Translations::GetSystemLanguage();
}

// Returns false only for a code that is not offered, and then nothing is stored.
bool ControllerModel::ChooseLanguage(std::string_view code) {
    auto codes = PlayerLanguages();
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) {
        ::Log::Warning("#ControllerModel# Language '" + std::string(code) + "' is not one of the game's; not changed");
        return false;
    }
    Log("Language chosen: " + std::string(code));
    prefs.SetString(LANGUAGE_KEY, std::string(code));
    prefs.Save();
    // The choice is already stored, so it holds for the next start even if the table cannot be
    // read again now; the result is true either way.
    try {
        translations.SetLanguage(code);
    } catch (const std::exception& e) {
        ::Log::Warning(std::string("#ControllerModel# The translations table cannot be read again: ") + e.what());
    }
    return true;
}

void ControllerModel::Log(std::string_view message) const {
    ::Log::Info("#ControllerModel# " + std::string(message));
}

// Rebuilds the whole record from the live state on each call, so a change made directly in
// saveData to one of these fields is lost here.
void ControllerModel::Save() {
    Log("SAVE GAME -> level " + std::to_string(Level()));
    saveData.level = ResLevel.Amount();
    saveData.coins = ResCoins.Amount();
    saveData.hasAds = settings.HasAds();
    saveData.hasSound = settings.HasSound();
    saveData.hasHaptic = settings.HasHaptic();
    saveData.zenMode = settings.ZenModeChoice();
    saveData.version = SAVEDATA_VERSION;
    // -1 stands for no selected knife; on loading, an id that matches no knife leads to the first
    // one in the list.
    saveData.bladeSelected = currentBlade && currentBlade->Def ? currentBlade->Def->Id : -1;

    std::vector<SaveData::MysterySave> mystery;
    for (const auto& m : MysteryObjects)
        mystery.push_back({m->Def ? m->Def->Id : -1, m->pointsCollected, static_cast<int>(m->State)});
    saveData.mystery = std::move(mystery);

    std::vector<SaveData::BladeSave> bladeEntries;
    for (const auto& b : BladesOwned) bladeEntries.push_back({b->Def ? b->Def->Id : -1, static_cast<int>(b->State)});
    saveData.blades = std::move(bladeEntries);

    prefs.SetString(SAVE_KEY, saveData.ToJson());
    prefs.Save();
}

// Returns true only if a stored record was read. With no record, or an unreadable one, it returns
// false but still sets up a complete state from a default SaveData.
bool ControllerModel::Load() {
    bool loaded = false;
    std::optional<SaveData> stored;
    const std::string text = prefs.GetString(SAVE_KEY);
    if (!text.empty()) {
        std::string error;
        std::vector<std::string> dropped;
        stored = SaveData::FromJson(text, &error, &dropped);
        if (stored) {
            loaded = true;
            // Pulls a number into its range and notes its key: a level of 0 becomes 1, coins of -5
            // become 0. The noted key makes the original text be kept below, since the next Save
            // writes the corrected number over it.
            auto clamp = [&](const char* key, int& value, int low, int high) {
                if (value >= low && value <= high) return;
                const int was = value;
                value = std::clamp(value, low, high);
                ::Log::Warning("#ControllerModel# The saved " + std::string(key) + " " + std::to_string(was) +
                               " is out of range; " + std::to_string(value) + " used");
                dropped.emplace_back(key);
            };
            clamp("level", stored->level, 1, MAX_LEVEL);
            clamp("coins", stored->coins, 0, MAX_COINS);
            if (!dropped.empty()) {
                std::string keys;
                for (const auto& k : dropped) keys += (keys.empty() ? "" : ", ") + k;
                ::Log::Warning("#ControllerModel# The save record was read without " + keys +
                               "; the original text is kept under '" + UnreadableSaveKey(0) + "'");
                KeepUnreadableSave(text);
            }
        } else {
            ::Log::Warning("#ControllerModel# Error parsing save file: " + error);
            // Kept aside: the next save replaces "save", and the player's progress is worth recovering.
            KeepUnreadableSave(text);
        }
    }
    saveData = stored ? std::move(*stored) : SaveData{};

    if (saveData.version != SAVEDATA_VERSION) Log("Upgrade SaveData if necessary");

    settings.RestorePlayerOptions(saveData.hasAds, saveData.hasSound, saveData.hasHaptic, saveData.zenMode);
    ResLevel.SetAmount(saveData.level, Resource::Condition::OVERRIDE);
    ResCoins.SetAmount(saveData.coins, Resource::Condition::OVERRIDE);

    // Both lists are built from saveData and the parsed tables, so they must follow the assignment
    // of saveData and come before the search for the selected knife.
    RebuildMysteryObjects();
    RebuildBladesOwned();

    std::shared_ptr<BladeData> selected;
    for (const auto& blade : BladesOwned) {
        // Def is not null here, because RebuildBladesOwned adds no knife without a definition.
        if (blade->Def->Id == saveData.bladeSelected) {
            selected = blade;
            break;
        }
    }
    if (!selected && !BladesOwned.empty()) selected = BladesOwned.front();
    if (selected) {
        SetCurrentBlade(selected);
        // A knife the record does not know starts as LOCKED, so the selected one is unlocked here
        // whatever state it came with.
        if (selected->State != BladeData::BladeState::UNLOCKED) selected->State = BladeData::BladeState::UNLOCKED;
    } else {
        ::Log::Warning("#ControllerModel# The knife table is empty; there is no knife to select");
    }
    return loaded;
}

// Age 0 is the newest copy and uses the bare key; age 1 adds ".1", age 2 adds ".2".
std::string ControllerModel::UnreadableSaveKey(int age) {
    return age == 0 ? std::string(UNREADABLE_SAVE_KEY) : std::string(UNREADABLE_SAVE_KEY) + "." + std::to_string(age);
}

// A text that is already kept is not added again, so starting repeatedly with the same damaged
// record does not push out the older copies.
void ControllerModel::KeepUnreadableSave(const std::string& text) {
    for (int age = 0; age < MAX_UNREADABLE_SAVES; ++age) {
        const std::string key = UnreadableSaveKey(age);
        if (prefs.HasKey(key) && prefs.GetString(key) == text) return;  // kept already
    }
    // Each copy moves one older; the oldest beyond the limit goes. The new one is always kept.
    for (int age = MAX_UNREADABLE_SAVES - 1; age > 0; --age) {
        // Runs from the oldest slot down. With three slots, 1 goes to 2, then 0 to 1, and 0 is
        // free for the new text; the other direction would copy the newest over all of them.
        const std::string newer = UnreadableSaveKey(age - 1);
        if (prefs.HasKey(newer)) prefs.SetString(UnreadableSaveKey(age), prefs.GetString(newer));
    }
    prefs.SetString(UnreadableSaveKey(0), text);
}

// Merges saved progress with the level table: saved entries first, then the table's remaining
// objects as HIDDEN with no points.
void ControllerModel::RebuildMysteryObjects() {
    MysteryObjects.clear();
    for (const auto& entry : saveData.mystery.value_or(std::vector<SaveData::MysterySave>{})) {
        auto def = levels.GetMystery(entry.id);
        // An object that is no longer in the level table is skipped, and the next Save writes the
        // list without it.
        if (!def) continue;
        // A hand-edited or damaged record may repeat an object; the first entry wins.
        bool seen = std::any_of(MysteryObjects.begin(), MysteryObjects.end(),
                                [&](const auto& m) { return m->Def->Id == entry.id; });
        if (seen) continue;
        auto state = MysteryData::MysteryState::HIDDEN;
        if (IsMysteryState(entry.state)) {
            state = static_cast<MysteryData::MysteryState>(entry.state);
        } else {
            ::Log::Warning("#ControllerModel# Mystery object " + std::to_string(entry.id) + " has the unknown state " +
                           std::to_string(entry.state) + "; HIDDEN used");
        }
        MysteryObjects.push_back(std::make_shared<MysteryData>(def, entry.pointsCollected, state));
    }
    for (const auto& def : levels.MysteryDefs) {
        bool present = std::any_of(MysteryObjects.begin(), MysteryObjects.end(),
                                   [&](const auto& m) { return m->Def->Id == def->Id; });
        if (!present)
            MysteryObjects.push_back(std::make_shared<MysteryData>(def, 0, MysteryData::MysteryState::HIDDEN));
    }
    // CurrentMystery takes the first fitting object, so this order decides that hidden objects are
    // discovered by rising id.
    std::stable_sort(MysteryObjects.begin(), MysteryObjects.end(),
                     [](const auto& a, const auto& b) { return a->Def->Id < b->Def->Id; });
}

// Merges like the mystery objects, but without sorting: saved knives keep the record's order, and
// those missing from it follow in table order.
void ControllerModel::RebuildBladesOwned() {
    BladesOwned.clear();
    for (const auto& entry : saveData.blades.value_or(std::vector<SaveData::BladeSave>{})) {
        auto def = blades.GetDef(entry.id);
        // A knife with a negative price is passed over here and added by the second loop as
        // LOCKED, whatever the record said. A price of 0 keeps its saved state.
        if (!def || def->Price < 0) continue;
        bool seen =
            std::any_of(BladesOwned.begin(), BladesOwned.end(), [&](const auto& b) { return b->Def->Id == entry.id; });
        if (seen) continue;
        auto state = BladeData::BladeState::LOCKED;
        if (IsBladeState(entry.state)) {
            state = static_cast<BladeData::BladeState>(entry.state);
        } else {
            ::Log::Warning("#ControllerModel# Knife " + std::to_string(entry.id) + " has the unknown state " +
                           std::to_string(entry.state) + "; LOCKED used");
        }
        BladesOwned.push_back(std::make_shared<BladeData>(def, state));
    }
    for (const auto& def : blades.Defs) {
        bool present =
            std::any_of(BladesOwned.begin(), BladesOwned.end(), [&](const auto& b) { return b->Def->Id == def->Id; });
        if (!present) BladesOwned.push_back(std::make_shared<BladeData>(def, BladeData::BladeState::LOCKED));
    }
}

// Levels count from 1, so 0 or less becomes 1. The new level is stored at once.
void ControllerModel::SetLevel(int value) {
    ResLevel.SetAmount(std::max(1, value), Resource::Condition::OVERRIDE);
    Save();
}

// The knife is replaced before the event goes out, so listeners that ask for the current one get
// the new one. Nothing is saved here.
void ControllerModel::SetCurrentBlade(std::shared_ptr<BladeData> blade) {
    currentBlade = std::move(blade);
    OnBladeChange.Raise();
}

// Not a plain getter: if no object is being discovered, the first hidden one is moved to DISCOVER,
// and later calls return that same one until its state changes. Returns null if the setting is off
// or no object is hidden or being discovered.
std::shared_ptr<MysteryData> ControllerModel::CurrentMystery() {
    if (!settings.HasMysteryObjects()) return nullptr;
    for (const auto& m : MysteryObjects) {
        if (m->State == MysteryData::MysteryState::DISCOVER) return m;
    }
    for (const auto& m : MysteryObjects) {
        if (m->State == MysteryData::MysteryState::HIDDEN) {
            m->State = MysteryData::MysteryState::DISCOVER;
            return m;
        }
    }
    return nullptr;
}

// Each reported coin change writes the whole record, not just the coins.
void ControllerModel::OnCoinsChanged(Resource&) {
    Save();
}

// Removing first keeps a single listener when Init runs again; a second one would save twice for
// each request.
void ControllerModel::AttachSaveRequest() {
    settings.OnSaveRequest.Remove(this, &ControllerModel::Save);
    settings.OnSaveRequest.Add(this, &ControllerModel::Save);
}

void ControllerModel::AttachCoinListener() {
    ResCoins.OnChanged.Remove(this, &ControllerModel::OnCoinsChanged);
    ResCoins.OnChanged.Add(this, &ControllerModel::OnCoinsChanged);
}

// The listeners go first, so nothing raised while the parts are torn down can write a half-emptied
// state over the player's record.
void ControllerModel::Destroy() {
    settings.OnSaveRequest.Remove(this, &ControllerModel::Save);
    ResCoins.OnChanged.Remove(this, &ControllerModel::OnCoinsChanged);
    settings.Destroy();
    levels.Destroy();
    blades.Destroy();
    translations.Destroy();
}

// Trailing slashes are cut because the path added below begins with one; a base with and without
// them gives the same address.
std::string ControllerModel::SheetUrl(std::string_view baseAddress, std::string_view document, std::string_view sheet) {
    std::string base(baseAddress);
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Document and sheet names are escaped, so a space or '&' in a name cannot break up the query.
    return base + "/googleproxy/proxy.php?id=" + UrlEncoding::Escape(document) +
           "&sheet=" + UrlEncoding::Escape(sheet) + "&action=dev";
}
