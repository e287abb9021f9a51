/*
 * Adds a tray and a knife to a viewer scene through a populate hook, which WithStage builds around
 * Place and an optional further hook.
 */
#include "app/ViewerStage.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/resources/TemplateLoader.h"

void ViewerStage::Place(SceneObject&, SceneObject* object) {
    if (!object) return;
    const std::vector<std::string> objects = TemplateLoader::List(TemplateLoader::Kind::OBJECT);
    // Only a name listed among the OBJECT templates gets the stage; for other names nothing is
    // added here.
    if (std::find(objects.begin(), objects.end(), ViewerScene::TemplateName()) == objects.end()) return;
    if (SceneObject* tray = Templates::Instantiate(STAGE_TRAY))
        tray->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (SceneObject* knife = Templates::Instantiate(STAGE_KNIFE)) {
        knife->GetTransform().SetLocalPosition({0.0f, KNIFE_REST, 0.0f});
    }
}

ViewerScene::Populate ViewerStage::WithStage(ViewerScene::Populate more) {
    // The lambda owns the further hook because it runs after WithStage has returned; that hook
    // runs even when Place returned early.
    return [more = std::move(more)](SceneObject& holder, SceneObject* object) {
        Place(holder, object);
        if (more) more(holder, object);
    };
}
