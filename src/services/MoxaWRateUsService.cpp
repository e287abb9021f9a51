/*
 * Asks for a store rating through the SDK, either after chosen levels or on request from the menu.
 * The automatic path stores a mark per level in the preferences and reads it back through
 * WasOffered; the menu path neither reads nor writes marks.
 */
#include "services/MoxaWRateUsService.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/Sdk.h"
#include "services/CustomLog.h"
#include "services/MoxaWrapper.h"
#include "services/NetworkService.h"

namespace MoxaW::Services {

namespace {

// Level 5 gives "rateUsShownLevel5". Changing the format would make levels already offered ask
// again.
std::string Key(int level) {
    return std::string(MoxaWRateUsService::RATE_US_LEVEL_KEY) + std::to_string(level);
}

}  // namespace

bool MoxaWRateUsService::WasOffered(int level) const {
    return PlayerPrefs::Default().GetInt(Key(level), 0) == 1;
}

void MoxaWRateUsService::Show(int level) {
    if (useRateUs && !rateUsData) CustomLog::ErrorLog("Rate us data is empty in MoxaWrapper object!");
    if (!rateUsData || !rateUsData->IsSatisfactionPoint(level) || WasOffered(level)) return;
    if (!MoxaWrapper::Network().HasInternetConnection()) {
        CustomLog::Log("RateUs:: no connection; the prompt after level " + std::to_string(level) + " waits");
        return;
    }
    MoxaP::Sdk::ShowRatingPrompt();
    PlayerPrefs& prefs = PlayerPrefs::Default();
    prefs.SetInt(Key(level), 1);
    // Saved at once, so the mark does not wait for a later save.
    prefs.Save();
}

void MoxaWRateUsService::Show() {
    if (MoxaWrapper::Network().HasInternetConnection())
        MoxaP::Sdk::ShowRatingPrompt(true);
    else
        MoxaWrapper::Network().ShowNoInternetConnectionMessage();
}

}  // namespace MoxaW::Services
