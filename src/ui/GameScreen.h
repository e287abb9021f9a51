#pragma once
#include "gameplay/IGameDisplay.h"
#include "platform/core/Component.h"

class Camera;
class Canvas;
class ControllerModel;
class GameModel;
class GameUI;
class SceneObject;

namespace Quillfen {
class DialogView;
}

// The game scene's screen: one canvas holding the heads-up display and the dialog stack, and the
// pools of their pooled pieces (goal widgets, capsules, icons, lines, messages, dialogs). It is
// what gameplay sees of the screen (IGameDisplay) until the scene controller wires the display and
// the dialog view itself.
class GameScreen : public Component, public IGameDisplay {
public:
    // Builds the screen under `root`; the returned component lives on the canvas.
    static GameScreen* Build(SceneObject& root, Camera* cameraWorld, GameModel& model, ControllerModel& app);
    // The interface templates (once per process; the pools build from them).
    static void RegisterTemplates();

    ::GameUI* UI() const { return ui; }
    Quillfen::DialogView* Dialogs() const { return dialogView; }
    ::Canvas* GetCanvas() const { return canvas; }

    void Init() override;
    void Destroy() override;
    void SetLevel(const std::shared_ptr<LevelData>& data) override;
    void HideTitle(float delay) override;
    void AddMessage() override;
    Quillfen::Utils::ParticleTarget* GetParticleTarget() const override;
    glm::vec3 GetParticleTargetWorldPoint() const override;
    void AnimateCoinsFrom(int amount, float delay, float time) override;
    void ClearDialogs() override;
    bool OnBackPress() override;
    void ShowLevelIntro(const std::shared_ptr<LevelData>& data) override;
    bool ShowVerdict(Verdict verdict, const std::shared_ptr<LevelData>& data, int reward,
                     std::function<void()> onClosed) override;
    bool ShowLevelCompleted(const std::shared_ptr<LevelData>& data) override;
    bool ShowLevelCompletedMystery(const std::shared_ptr<LevelData>& data,
                                   const std::shared_ptr<MysteryData>& mystery) override;
    bool ShowLevelFailed(const std::shared_ptr<LevelData>& data, float delay, LoseCause cause,
                         std::function<void(bool)> choice) override;
    int PercentBeat(int level) const override;
    bool ShowBeat(const std::shared_ptr<LevelData>& data, int percent) override;
    bool ShowMysteryUnlocked(const std::shared_ptr<LevelData>& data) override;
    bool ShowWheel() override;
    bool HasDialogs() const override;
    void SetOnDialogsChanged(std::function<void()> changed) override;
    // Opens the settings menu.
    bool ShowMenu();

private:
    void WarmUpTexts();
    // Every open screen part shows its texts again in the new language.
    void OnLanguageChanged();

    ::GameUI* ui = nullptr;
    Quillfen::DialogView* dialogView = nullptr;
    ::Canvas* canvas = nullptr;
    GameModel* model = nullptr;
    ControllerModel* app = nullptr;
    Camera* cameraWorld = nullptr;
    bool inited = false;
};
