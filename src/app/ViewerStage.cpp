/*
 * Arranges the viewer according to the kind of template it shows. The kind is found by looking the
 * viewer's current template name up in the knife and object folders, knives first. WithStage wraps
 * this into a hook for the viewer, so the stage stands before the caller's own additions run.
 */
#include "app/ViewerStage.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/GameTemplates.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/resources/TemplateLoader.h"

namespace {

bool Lists(const char* folder, const std::string& name) {
    const std::vector<std::string> names = TemplateLoader::List(folder);
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool ViewerStage::IsObject(const std::string& templateName) {
    return Lists(GameTemplates::OBJECTS, templateName);
}

// Without an object nothing is moved or created. A name found in neither folder leaves the holder
// where it is.
void ViewerStage::Place(SceneObject& holder, SceneObject* object) {
    if (!object) return;
    const std::string& name = ViewerScene::TemplateName();
    if (Lists(GameTemplates::KNIVES, name)) {
        holder.GetTransform().SetLocalPosition({-0.5f, 0.2f, -0.2f});
        holder.GetTransform().SetLocalEulerAngles({0.0f, 40.0f, 0.0f});
        return;
    }
    if (!IsObject(name)) return;
    holder.GetTransform().SetLocalPosition({OBJECT_ADVANCE, 0.0f, 0.0f});
    // The holder's shift is not applied to these pieces: the holder goes to x = 0.3 while tray and
    // knife stay at x = 0. A template that yields no object is just left out.
    if (SceneObject* tray = Templates::Instantiate(STAGE_TRAY))
        tray->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (SceneObject* knife = Templates::Instantiate(STAGE_KNIFE)) {
        knife->GetTransform().SetLocalPosition({0.0f, KNIFE_REST, 0.0f});
    }
}

ViewerScene::Populate ViewerStage::WithStage(ViewerScene::Populate more) {
    // The hook owns `more`, so it can outlive the call that made it.
    return [more = std::move(more)](SceneObject& holder, SceneObject* object) {
        Place(holder, object);
        if (more) more(holder, object);
    };
}
