#pragma once
#include <functional>
#include <memory>
#include <string>

class ControllerModel;
class GameModel;
class ResourceUI;
struct Sprite;

namespace MoxaW::Services {
class IMoxaWRewardedAdsService;
}

// What the knife shop and the mystery collection reach of the scene that opens them. Any part may
// be null: without a game model no level is started, without a coin counter nothing counts.
struct CollectionParts {
    ControllerModel* app = nullptr;
    GameModel* model = nullptr;
    ResourceUI* coins = nullptr;
    // Null: the service wrapper's.
    MoxaW::Services::IMoxaWRewardedAdsService* adverts = nullptr;
    // Closes the settings menu and the level-completed mystery dialog if they are open under the
    // shop or the collection; `reloadLevel` says whether the latter changes the level as it goes.
    std::function<void(bool reloadLevel)> closeOthers;
    // Card pictures by template name (locked: a silhouette). Unset: the dialog host's, from the
    // run's snapshot cache.
    std::function<std::shared_ptr<Sprite>(const std::string&, bool)> picture;

    // "N/A" for a missing key; the key itself without an app model.
    std::string Translate(const std::string& key) const;
    std::shared_ptr<Sprite> Picture(const std::string& templateName, bool locked) const;
    MoxaW::Services::IMoxaWRewardedAdsService& Adverts() const;
    void CloseOthers(bool reloadLevel) const {
        if (closeOthers) closeOthers(reloadLevel);
    }
};
