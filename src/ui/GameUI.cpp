#include "ui/GameUI.h"

#include "content/LevelData.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

void GameUI::SetLevel(const std::shared_ptr<LevelData>& data) {
    if (!data || !data->Def) return;
    Log::Info("#GameUI# Level " + std::to_string(data->level) + ": " + data->Def->Title);
}

void GameUI::AddMessage() { ++messages; }

void GameUI::HideTitle(float) {}

glm::vec3 GameUI::GetParticleTargetWorldPoint() const {
    if (!particleTarget || !cameraWorld) return glm::vec3(0.0f);
    glm::vec3 screen(particleTargetScreen.x * static_cast<float>(cameraWorld->PixelWidth()),
                     particleTargetScreen.y * static_cast<float>(cameraWorld->PixelHeight()), 3.0f);
    return cameraWorld->ScreenToWorldPoint(screen);
}
