/*
 * Pushes per-level values into global shader variables, material keywords and the skybox. SetLevel
 * sets the knife shadow and starts the sky tweens; HintInit, run once the object has been
 * measured, prepares the hint band, and HintUpdate then places it for the next cut. The band lives
 * in the global vector _Hint: x is the negated position, y the goal's sigma, z the animation
 * value. Each writer reads the vector back and changes its own part, so HintInit has to fill it
 * first.
 */
#include "gameplay/GameShaderManager.h"

#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "gameplay/Controller.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameModel.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/tween/Tweens.h"
#include "slicer_scene/SliceableObject.h"

#include <exception>

namespace {

const glm::vec4 HINT_COLOR{0.0f, 1.0f, 0.0f, 0.5f};  // half-transparent green

// Null while there is no app model; callers then treat the player's options as switched on.
Quillfen::Slicer::Settings* AppSettings() {
    ControllerModel* app = Controller::Model();
    return app ? &app->Settings() : nullptr;
}

}  // namespace

void GameShaderManager::Init(::Game* game_) {
    game = game_;
    Shader::SetGlobalTexture("__KnifeShadow", BladeShadow);
    Shader::SetGlobalVector("__KnifeShadow_ST", BladeShadowST);
    // Subscribes only if the settings exist at this moment; Destroy takes the handler off again.
    if (auto* settings = AppSettings()) settings->OnSettingsChanged.Add(this, &GameShaderManager::OnSettingsChanged);
}

void GameShaderManager::Destroy() {
    // The band tween's callbacks hold a raw this, so it must be stopped before the component goes.
    hintTween.Kill();
    hintTween.Reset();
    StopSkyTweens();
    if (auto* settings = AppSettings()) settings->OnSettingsChanged.RemoveAll(this);
    game.Reset();
}

void GameShaderManager::OnSettingsChanged() {
    UpdateKnifeShadow();
}

// Reads the level and the settings afresh, so it serves both a new level and a changed option.
// Without a game or level the opacity is 0 and the shadow goes off.
void GameShaderManager::UpdateKnifeShadow() {
    ::Game* g = game.Get();
    float opacity = g && g->LevelData() ? g->LevelData()->Def->BladeShadowOpacity : 0.0f;
    Shader::SetGlobalFloat("__KnifeShadowOpacity", opacity);
    auto* settings = AppSettings();
    // The level and the player must both agree: an opacity of 0.4 with the option off still writes
    // 0.4 to the shader, but the keyword stays disabled.
    bool on = (!settings || settings->HasKnifeShadow()) && opacity > 0.0f;
    if (on) {
        Shader::EnableKeyword("USE_KNIFE_SHADOW");
    } else {
        Shader::DisableKeyword("USE_KNIFE_SHADOW");
    }
}

void GameShaderManager::StopGame() {
    Shader::DisableKeyword("USE_KNIFE_SHADOW");
}

// Finds the tweens by their tag, the address of the current skybox material, which is why SetLevel
// tags each of them with sky.get().
void GameShaderManager::StopSkyTweens() {
    if (auto sky = RenderSettings::Skybox()) Tweens::Kill(sky.get());
}

void GameShaderManager::ClearLevel() {
    StopSkyTweens();
}

void GameShaderManager::SetLevel() {
    UpdateKnifeShadow();
    // The sky is decoration: whatever goes wrong with it, the level goes on.
    try {
        ::Game* g = game.Get();
        std::shared_ptr<Material> sky = RenderSettings::Skybox();
        if (!g || !g->LevelData() || !sky) return;
        // Tweens of the previous level would otherwise go on writing the same properties as the
        // new ones.
        StopSkyTweens();
        const auto& colors = g->LevelData()->Def->Colors;
        // The tweens hold the material: a scene that replaces the sky meanwhile leaves them
        // colouring a material nobody draws, never a freed one.
        auto colorTween = [sky](const char* property, glm::vec4 end) {
            std::string name = property;
            Tweens::To<glm::vec4>([sky, name] { return sky->GetColor(name); },
                                  [sky, name](glm::vec4 v) { sky->SetColor(name, v); }, end, 0.5f)
                .SetTag(sky.get());
        };
        auto floatTween = [sky](const char* property, float end) {
            std::string name = property;
            Tweens::To<float>([sky, name] { return sky->GetFloat(name); },
                              [sky, name](float v) { sky->SetFloat(name, v); }, end, 0.5f)
                .SetTag(sky.get());
        };
        colorTween("_Color2", colors.ColorTop);
        colorTween("_Color1", colors.ColorBottom);
        floatTween("_Intensity", colors.Intensity);
        floatTween("_Exponent", colors.Exponent);
    } catch (const std::exception& e) {
        Log::Warning(std::string("#GameShaderManager# Sky colours not set: ") + e.what());
    }
}

// True also means that the game and its level exist; HintUpdate relies on this when it reads them
// unchecked.
bool GameShaderManager::HintsOffered() const {
    ::Game* g = game.Get();
    if (!g || !g->LevelData() || !g->LevelData()->Def->UseHints) return false;
    auto* settings = AppSettings();
    return !settings || settings->HasHints();
}

// Returns an empty list without a game or object, so the loops over it simply do nothing. Entries
// can be null and are checked at each use.
std::vector<std::shared_ptr<Material>> GameShaderManager::ObjectMaterials() const {
    ::Game* g = game.Get();
    ::SliceableObject* object = g ? g->SliceableObject() : nullptr;
    if (!object) return {};
    return object->materials;
}

void GameShaderManager::HintInit() {
    ::Game* g = game.Get();
    if (!g || !g->LevelData() || !g->LevelData()->Def->UseHints) return;
    if (!HintsOffered()) return;
    Shader::SetGlobalColor("_HintColorStart", HINT_COLOR);
    Shader::SetGlobalColor("_HintColorEnd", HINT_COLOR);
    // Starts the vector afresh with the band at 0 and y holding the goal's sigma, which later
    // writes leave as it is.
    Shader::SetGlobalVector("_Hint", {0.0f, g->LevelData()->Game().sigma, 0.0f, 0.0f});
    // Needs the bounds measured for this level; GameStage::MeasureObject sets them before it calls
    // HintInit.
    const Bounds& b = g->ObjectBounds();
    glm::vec3 size = b.IsEmpty() ? glm::vec3(0.0f) : b.max - b.min;
    for (auto& m : ObjectMaterials()) {
        if (m) m->SetVector("_Bounds", {size.x, size.y, size.z, 0.0f});
    }
    HintSet(false, 0.0f, true);
}

void GameShaderManager::HintUpdate(bool animate) {
    if (!HintsOffered()) return;
    ::Game* g = game.Get();
    GameModel* model = GameController::Model();
    if (!model) return;
    const GameDef& goal = g->LevelData()->Game();
    // The position is a distance along the object, so goals counted in another value get no band.
    if (goal.modeValue != SliceValueType::THICKNESS) return;
    float position = 0.0f;
    if (goal.mode == GameDef::GameMode::EQUAL_OBJECT) {
        // A limit of n cuts makes n + 1 parts: thickness 12 with a limit of 3 gives a share of 3.
        float share = model->ObjectSize.thickness / static_cast<float>(goal.cutLimit + 1);
        // The ideal place of the next cut, measured from the last one. With share 3, sigma 0.4,
        // one cut made and the last cut at 3.2: 0.2 + 3 * 2 - 3.2 = 3.0. A cut that went too far
        // thus shortens the next distance instead of shifting all later ones.
        position = goal.sigma * 0.5f + share * static_cast<float>(model->TotalCuts() + 1) - g->LastCutPosition();
    } else if (goal.mode == GameDef::GameMode::EQUAL_SLICE && !model->Cuts.empty()) {
        // The first slice is the pattern for the rest, so there is no band before it exists. A
        // first slice of 2.5 with sigma 0.4 puts the band at 2.7.
        position = model->Cuts.front().size.thickness + goal.sigma * 0.5f;
    } else {
        return;
    }
    HintSet(true, position, animate);
}

void GameShaderManager::HintSet(bool show, float position, bool animate) {
    // A fade still running would fight the new state, and the completion of a hiding one would
    // switch off a band just shown.
    hintTween.Kill();
    hintTween.Reset();
    if (!HintsOffered()) return;
    if (show) {
        for (auto& m : ObjectMaterials()) {
            if (m) m->EnableKeyword("USE_HINT");
        }
        glm::vec4 hint = Shader::GetGlobalVector("_Hint");
        hint.x = -position;
        Shader::SetGlobalVector("_Hint", hint);
        if (animate) {
            // Starts from the current hintAnimation, so a band caught halfway through hiding rises
            // from there without a jump.
            hintTween = Tweens::To<float>([this] { return hintAnimation; }, [this](float v) { SetBandAnimation(v); },
                                          1.0f, 0.5f)
                            .SetTarget(this);
        } else {
            SetBandAnimation(1.0f);
        }
    } else if (animate) {
        // The keyword must stay on while the band fades; the completion calls back with animate
        // false, which takes the branch below and turns it off.
        hintTween =
            Tweens::To<float>([this] { return hintAnimation; }, [this](float v) { SetBandAnimation(v); }, 0.0f, 0.2f)
                .SetTarget(this)
                .OnComplete([this] { HintSet(false, 0.0f, false); });
    } else {
        for (auto& m : ObjectMaterials()) {
            if (m) m->DisableKeyword("USE_HINT");
        }
        SetBandAnimation(0.0f);
    }
}

// Keeps hintAnimation and the z of _Hint equal; the tweens read the first as their start value,
// the shaders get the second.
void GameShaderManager::SetBandAnimation(float value) {
    hintAnimation = value;
    glm::vec4 hint = Shader::GetGlobalVector("_Hint");
    hint.z = value;
    Shader::SetGlobalVector("_Hint", hint);
}
