#pragma once
#include "platform/core/Event.h"

#include <string_view>

class PlayerPrefs;

namespace Quillfen::Slicer {

// Feature flags and player options. Every setter stores the value, then raises OnSettingsChanged;
// the three developer options then write the developer store, the four player options raise
// OnSaveRequest (the app model saves the progress record, which holds them).
class Settings {
public:
    static constexpr std::string_view KEY_USE_DOWNLOAD = "_useDownload";
    static constexpr std::string_view KEY_USE_DEV_LEVELS = "_useDevLevels";
    static constexpr std::string_view KEY_HAS_DYNAMIC_TRAY_SPEED = "_hasDynamicTraySpeed";

    // `prefs` holds the developer options; it must outlive the settings.
    explicit Settings(PlayerPrefs& prefs);

    Event<> OnSettingsChanged;
    Event<> OnSaveRequest;

    bool HasUIButtons() const { return hasUiButtons; }
    bool HasTutorial() const { return hasTutorial; }
    bool HasInterstitials() const { return hasInterstitials; }
    bool HasKnifeShop() const { return hasKnifeShop; }
    bool HasKnifeShadow() const { return hasKnifeShadow; }
    bool HasMysteryObjects() const { return hasMysteryObjects; }
    bool HasNotifications() const { return hasNotifications; }
    bool HasHints() const { return hasHints; }
    bool HasCongrats() const { return hasCongrats; }
    bool HasLevelName() const { return hasLevelName; }
    bool HasLevelId() const { return hasLevelId; }
    bool HasSetting() const { return hasSetting; }
    bool HasLevelProgress() const { return hasLevelProgress; }
    bool HasChallenge() const { return hasChallenge; }
    bool HasDynamicTraySpeed() const { return hasDynamicTraySpeed; }
    int LevelGrouping() const { return levelGrouping; }
    bool UseDevLevels() const { return useDevLevels; }
    bool UseDownload() const { return useDownload; }
    // On when the player chose zen, and always while the challenge mode is switched off.
    bool ZenMode() const { return !hasChallenge || zenMode; }
    bool HasSound() const { return hasSound; }
    bool HasAds() const { return hasAds; }
    bool HasHaptic() const { return hasHaptic; }
    // The player's own zen choice, as saved (ZenMode() may differ).
    bool ZenModeChoice() const { return zenMode; }

    void SetHasUIButtons(bool value) { SetFlag(hasUiButtons, value); }
    void SetHasTutorial(bool value) { SetFlag(hasTutorial, value); }
    void SetHasInterstitials(bool value) { SetFlag(hasInterstitials, value); }
    void SetHasKnifeShop(bool value) { SetFlag(hasKnifeShop, value); }
    void SetHasKnifeShadow(bool value) { SetFlag(hasKnifeShadow, value); }
    void SetHasMysteryObjects(bool value) { SetFlag(hasMysteryObjects, value); }
    void SetHasNotifications(bool value) { SetFlag(hasNotifications, value); }
    void SetHasHints(bool value) { SetFlag(hasHints, value); }
    void SetHasCongrats(bool value) { SetFlag(hasCongrats, value); }
    void SetHasLevelName(bool value) { SetFlag(hasLevelName, value); }
    void SetHasLevelId(bool value) { SetFlag(hasLevelId, value); }
    void SetHasSetting(bool value) { SetFlag(hasSetting, value); }
    void SetHasLevelProgress(bool value) { SetFlag(hasLevelProgress, value); }
    void SetHasChallenge(bool value) { SetFlag(hasChallenge, value); }
    // Kept at 1 or more: the level table is served in groups of this size.
    void SetLevelGrouping(int value);
    void SetHasDynamicTraySpeed(bool value) { SetDeveloperOption(hasDynamicTraySpeed, value); }
    void SetUseDevLevels(bool value) { SetDeveloperOption(useDevLevels, value); }
    void SetUseDownload(bool value) { SetDeveloperOption(useDownload, value); }
    void SetZenMode(bool value) { SetPlayerOption(zenMode, value); }
    void SetHasSound(bool value) { SetPlayerOption(hasSound, value); }
    void SetHasAds(bool value) { SetPlayerOption(hasAds, value); }
    void SetHasHaptic(bool value) { SetPlayerOption(hasHaptic, value); }

    // The saved player options, taken over without raising any event.
    void RestorePlayerOptions(bool hasAds, bool hasSound, bool hasHaptic, bool zenMode);

    // Developer store: reads / writes (and flushes) the three developer options.
    void Load();
    void Save();
    void Destroy();

private:
    void SetFlag(bool& field, bool value);
    void SetDeveloperOption(bool& field, bool value);
    void SetPlayerOption(bool& field, bool value);

    PlayerPrefs& prefs;

    bool hasUiButtons = false;
    bool hasTutorial = true;
    bool hasInterstitials = true;
    bool hasKnifeShop = true;
    bool hasKnifeShadow = true;
    bool hasMysteryObjects = true;
    bool hasNotifications = true;
    bool hasHints = true;
    bool hasCongrats = true;
    bool hasLevelName = true;
    bool hasLevelId = true;
    bool hasSetting = true;
    bool hasLevelProgress = true;
    bool hasChallenge = true;
    bool hasDynamicTraySpeed = true;
    int levelGrouping = 1;
    bool useDevLevels = false;
    bool useDownload = false;
    bool zenMode = false;
    bool hasSound = true;
    bool hasAds = true;
    bool hasHaptic = true;
};

}  // namespace Quillfen::Slicer
