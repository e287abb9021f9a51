#pragma once
#include <functional>
#include <memory>
#include <string>

class ControllerModel;
class GameModel;
class GameUI;
class SnapshotCache;
struct Sprite;

namespace Quillfen {
class DialogView;
}
namespace MoxaW::Services {
class IMoxaWRewardedAdsService;
}

// What the end-of-level dialogs, the menus and the wheel reach of the game scene they are shown
// in. The game screen sets it when it is initialised and clears it when it is torn down; dialogs
// shown without a scene find nulls and leave those parts alone. The level-flow calls go to the
// scene controller unless a test hands in its own.
class DialogHost {
public:
    GameModel* model = nullptr;
    ControllerModel* app = nullptr;  // null: the app controller's model
    GameUI* ui = nullptr;
    Quillfen::DialogView* dialogView = nullptr;
    // Null: the service wrapper's.
    MoxaW::Services::IMoxaWRewardedAdsService* adverts = nullptr;
    // Replace the scene controller's EndGame(RESTART), EndGame(MODE_CHANGE) and PlayConfetti2.
    std::function<void()> restart;
    std::function<void()> modeChange;
    std::function<void()> playConfetti2;
    // Pictures of mystery objects by template name (locked: a silhouette). Unset: the snapshot
    // cache in the user data folder.
    std::function<std::shared_ptr<Sprite>(const std::string&, bool)> picture;

    static DialogHost& Current();
    static void Set(DialogHost host);
    static void Clear();

    ControllerModel* App() const;
    MoxaW::Services::IMoxaWRewardedAdsService& Adverts() const;
    // "N/A" for a missing key, the key itself when there is no table.
    std::string Translate(const std::string& key) const;
    void EndGameRestart() const;
    void EndGameModeChange() const;
    void PlayConfetti2() const;
    std::shared_ptr<Sprite> Picture(const std::string& templateName, bool locked) const;
};
