#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenHandle.h"

#include <glm/vec4.hpp>

#include <memory>
#include <vector>

class Game;
class Material;
class Texture;

// Feeds the shaders: the level's sky colours, the knife's shadow on the object and the hint band
// that shows where the next cut should go. The band is hidden (keyword off, animation 0),
// showing (tween to 1), shown, or hiding (tween to 0, then keyword off).
class GameShaderManager : public Component {
public:
    // Scene-set.
    std::shared_ptr<Texture> BladeShadow;
    glm::vec4 BladeShadowST{1.0f, 1.0f, 0.0f, 0.0f};

    void Init(::Game* game);
    void Destroy();

    void SetLevel();
    void UpdateKnifeShadow();
    void StopGame();
    void ClearLevel();

    void HintInit();
    void HintSet(bool enabled, float position, bool animate);
    void HintHide(bool animate) { HintSet(false, 0.0f, animate); }
    void HintUpdate(bool animate);

    float BandAnimation() const { return hintAnimation; }
    void SetBandAnimation(float value);
    bool IsHintTweening() const { return hintTween.IsActive(); }

    void OnSettingsChanged();

private:
    // The level wants hints and the player allows them.
    bool HintsOffered() const;
    std::vector<std::shared_ptr<Material>> ObjectMaterials() const;
    void StopSkyTweens();

    Ref<::Game> game;
    TweenHandle hintTween;
    float hintAnimation = 0.0f;
};
