/*
 * Keeps one process-wide record of the scene the dialogs run in and answers their requests from
 * it. What the record holds comes first; otherwise a call falls back to the app controller, the
 * service wrapper, the running game controller or the snapshot cache.
 */
#include "ui/DialogHost.h"

#include "content/ControllerModel.h"
#include "gameplay/Controller.h"
#include "gameplay/GameController.h"
#include "platform/core/Paths.h"
#include "services/IMoxaWRewardedAdsService.h"
#include "services/MoxaWrapper.h"
#include "ui/SnapshotCache.h"

namespace {

DialogHost& Storage() {
    static DialogHost host;
    return host;
}

}  // namespace

DialogHost& DialogHost::Current() {
    return Storage();
}

void DialogHost::Set(DialogHost host) {
    // The record is assigned in place, so a reference obtained from Current stays valid and shows
    // the new contents.
    Storage() = std::move(host);
}

void DialogHost::Clear() {
    Storage() = DialogHost{};
}

ControllerModel* DialogHost::App() const {
    return app ? app : Controller::Model();
}

MoxaW::Services::IMoxaWRewardedAdsService& DialogHost::Adverts() const {
    return adverts ? *adverts : MoxaW::Services::MoxaWrapper::RewardedAds();
}

std::string DialogHost::Translate(const std::string& key) const {
    ControllerModel* m = App();
    return m ? m->Translations().Get(key) : key;
}

void DialogHost::EndGameRestart() const {
    // With neither a replacement nor a game controller the call does nothing; the two calls below
    // keep the same rule.
    if (restart) {
        restart();
    } else if (GameController* gc = GameController::Instance()) {
        gc->EndGame(GameController::GameEnd::RESTART);
    }
}

void DialogHost::EndGameModeChange() const {
    if (modeChange) {
        modeChange();
    } else if (GameController* gc = GameController::Instance()) {
        gc->EndGame(GameController::GameEnd::MODE_CHANGE);
    }
}

void DialogHost::PlayConfetti2() const {
    if (playConfetti2) {
        playConfetti2();
    } else if (GameController* gc = GameController::Instance()) {
        gc->PlayConfetti2();
    }
}

std::shared_ptr<Sprite> DialogHost::Picture(const std::string& templateName, bool locked) const {
    // Tested before the replacement, so neither it nor the cache is asked for an empty name.
    if (templateName.empty()) return nullptr;
    if (picture) return picture(templateName, locked);
    // One cache for the process: its pictures outlive a scene.
    static SnapshotCache cache(Paths::UserDataFolder() / "snapshots");
    return cache.Get(templateName, locked);
}
