/*
 * Applies setting changes and moves the three developer options to and from the preferences store;
 * Load and RestorePlayerOptions assign fields directly, so taking over stored values notifies no
 * listener and starts no save.
 */
#include "content/Settings.h"

#include "platform/prefs/PlayerPrefs.h"

#include <algorithm>

namespace Quillfen::Slicer {

Settings::Settings(PlayerPrefs& store) : prefs(store) {}

void Settings::SetFlag(bool& field, bool value) {
    field = value;
    OnSettingsChanged.Raise();
}

void Settings::SetDeveloperOption(bool& field, bool value) {
    field = value;
    OnSettingsChanged.Raise();
    // The field must be assigned before this call, because Save writes the current value of all
    // three options, not just the changed one.
    Save();
}

void Settings::SetPlayerOption(bool& field, bool value) {
    field = value;
    OnSettingsChanged.Raise();
    OnSaveRequest.Raise();
}

void Settings::SetLevelGrouping(int value) {
    // RandomList divides by the group size, so 0 and negative values become 1.
    levelGrouping = std::max(1, value);
    OnSettingsChanged.Raise();
}

void Settings::RestorePlayerOptions(bool ads, bool sound, bool haptic, bool zen) {
    hasAds = ads;
    hasSound = sound;
    hasHaptic = haptic;
    zenMode = zen;
}

void Settings::Load() {
    useDownload = prefs.GetInt(KEY_USE_DOWNLOAD, 0) > 0;
    useDevLevels = prefs.GetInt(KEY_USE_DEV_LEVELS, 0) > 0;
    hasDynamicTraySpeed = prefs.GetInt(KEY_HAS_DYNAMIC_TRAY_SPEED, 0) > 0;
}

void Settings::Save() {
    prefs.SetInt(KEY_USE_DEV_LEVELS, useDevLevels ? 1 : 0);
    prefs.SetInt(KEY_USE_DOWNLOAD, useDownload ? 1 : 0);
    prefs.SetInt(KEY_HAS_DYNAMIC_TRAY_SPEED, hasDynamicTraySpeed ? 1 : 0);
    prefs.Save();
}

void Settings::Destroy() {
    OnSettingsChanged.RemoveAll();
    OnSaveRequest.RemoveAll();
}

}  // namespace Quillfen::Slicer
