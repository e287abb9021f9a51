#pragma once
#include "util/BaseBehaviour.h"
#include "util/IPoolable.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <unordered_set>

class Button;
struct CollectionParts;
class Camera;
class CanvasGroup;
class ControllerModel;
class GameModel;
class IProgress;
class LevelData;
class RectTransform;
class Resource;
class ResourceUI;
class SceneObject;
class Text;
class TextAnim;

namespace Quillfen {
class DialogView;
}
namespace Quillfen::Utils {
class ParticleTarget;
}

// The heads-up display over a level: title, number and instructions, the goal's widget, the
// coins, the shop, collection and settings buttons with their badges, and a congratulation after
// each completed cut.
class GameUI : public Quillfen::Utils::BaseBehaviour {
public:
    static constexpr float PROGRESS_DELAY = 0.3f;
    // The title shows until it fades out; the instructions share its row and pop in once it is
    // gone (the row lies above the knife on every screen, and there is room for one text only).
    static constexpr float TITLE_FADE_DELAY = 2.3f;
    static constexpr float INSTRUCTIONS_AFTER_TITLE = TITLE_FADE_DELAY + 0.2f;

    // What the scene hands in.
    struct Parts {
        GameModel* model = nullptr;
        ControllerModel* app = nullptr;
        Quillfen::DialogView* dialogView = nullptr;
        Camera* cameraWorld = nullptr;
    };

    // Scene-set (the display's own nodes).
    ResourceUI* Coins = nullptr;
    CanvasGroup* textsHolder = nullptr;
    TextAnim* textInstructions = nullptr;
    Text* textLevel = nullptr;
    TextAnim* textTitle = nullptr;
    RectTransform* progressHolder = nullptr;
    RectTransform* messageHolder = nullptr;
    Button* ButtonSettings = nullptr;
    Button* ButtonShop = nullptr;
    Button* ButtonMystery = nullptr;
    Text* textTutorial = nullptr;
    SceneObject* bladeNotification = nullptr;
    Text* bladeNotificationText = nullptr;
    SceneObject* mysterNotification = nullptr;
    Text* mysteryNotificationText = nullptr;
    SceneObject* settingsNotification = nullptr;
    Text* settingsNotificationText = nullptr;

    void Init(const Parts& parts);
    void Destroy();
    void SetLevel(const std::shared_ptr<LevelData>& data);
    void Clear();
    void HideTitle(float delay);
    void AddMessage();
    // Gives the congratulations on screen back at once.
    void ClearMessages();

    Quillfen::Utils::ParticleTarget* GetParticleTarget() const;
    // The target's place on screen as a world point 3 units in front of the world camera. Without
    // a target, the middle of the goal widget's place at the top of the screen.
    glm::vec3 GetParticleTargetWorldPoint() const;

    // The shop and the collection open over the level, seeing the app, the level and the coins.
    CollectionParts ShopParts() const;
    void OnShopClicked();
    void OnMysteryClicked();
    void OnSettingsClicked();
    void OnCoinsChanged(Resource& resource);
    void OnMysteryChange();
    void OnSettingsChanged();
    // Shows the level's texts again in the current language, without replaying what has shown.
    void OnLanguageChanged();
    void UpdateNotification();

    IProgress* Progress() const { return progress; }
    const std::shared_ptr<LevelData>& Level() const { return level; }
    bool HasMessage() const { return !messages.empty(); }
    // The translation of a key ("N/A" when missing, the key itself without a table).
    std::string Translate(const std::string& key) const;

protected:
    void OnDestroy() override;

private:
    void ShowInstructions();
    void SpawnProgress();

    Parts parts;
    std::shared_ptr<LevelData> level;
    IProgress* progress = nullptr;
    std::unordered_set<Quillfen::Utils::IPoolable*> messages;
    bool inited = false;
    double titleShownAt = -1.0;  // game time the level's title began, or -1 without one
};
