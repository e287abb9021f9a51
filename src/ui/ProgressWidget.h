#pragma once
#include "platform/tween/TweenHandle.h"
#include "ui/IProgress.h"
#include "util/PoolableUI.h"

#include <memory>
#include <string>
#include <vector>

class AudioClip;
class CanvasGroup;
class GameModel;
class LevelData;
class RectTransform;
class ProgressBarCapsule;

// What the goal widgets share: the fade of their canvas group, the game model they follow and
// the capsules and lines they spawn and give back.
class ProgressWidget : public Quillfen::Utils::PoolableUI, public IProgress {
public:
    static constexpr float FADE_TIME = 0.2f;
    static constexpr const char* LINE_POOL = "ProgressBarLine";

    // Template-set.
    CanvasGroup* canvasGroup = nullptr;
    RectTransform* holder = nullptr;
    std::shared_ptr<AudioClip> audioScore;
    std::shared_ptr<AudioClip> audioFind;

    // The model the widget follows; set before Init (null: the widget shows its goal only).
    void SetModel(GameModel* value) { model = value; }

    Quillfen::Utils::ParticleTarget* ParticleTarget() const override { return nullptr; }
    void Hide(float delay) override;
    void Destroy() override;

    float PreferredWidth() const { return preferredWidth; }

protected:
    // Fades in after `delay`, remembers the level and listens to the model's score.
    void Begin(const std::shared_ptr<LevelData>& level, float delay);
    virtual void OnScoreChange() {}
    // Sets the widget's own width (its preferred width).
    void SetPreferredWidth(float width);
    // The width of the rectangle the widget is placed in.
    float ParentWidth() const;
    // The holder's own addition to the widget's width.
    float HolderWidth() const;
    ProgressBarCapsule* SpawnCapsule(float margin);
    RectTransform* SpawnLine();
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip) const;

    GameModel* model = nullptr;
    std::shared_ptr<LevelData> level;
    std::vector<ProgressBarCapsule*> items;
    std::vector<Quillfen::Utils::PoolableUI*> lines;

private:
    TweenHandle fade;
    float preferredWidth = 0.0f;
    bool listening = false;
};
