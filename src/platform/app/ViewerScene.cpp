/*
 * Builds a small display scene with a fixed camera, one light, a gradient sky and one named
 * template under a holder. Registering only stores the template name and a build callback; the
 * work happens when the scene is built. The stage comes first, then the holder, then the template,
 * and last the optional hook that adds to them. Name and hook live in process-wide statics, so the
 * latest value set before a build is the one it uses.
 */
#include "platform/app/ViewerScene.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/render/Camera.h"
#include "platform/render/Layers.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/resources/TemplateLoader.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

namespace {
std::string& Name() {
    static std::string name;
    return name;
}
ViewerScene::Populate& Hook() {
    static ViewerScene::Populate hook;
    return hook;
}
}  // namespace

const std::string& ViewerScene::TemplateName() {
    return Name();
}
void ViewerScene::SetPopulate(Populate hook) {
    Hook() = std::move(hook);
}

void ViewerScene::BuildStage(SceneObject* parent) {
    SceneObject* camObj = SceneObject::Create("CameraWorld", parent);
    camObj->SetTag("MainCamera");
    // Ahead of the origin and above, looking back along -x: what lies along x recedes into the
    // picture, and faces that look along +x face the camera.
    const glm::vec3 eye(3.7f, 2.9f, -3.2f), target(-0.25f, 0.25f, 0.0f);
    camObj->GetTransform().SetPosition(eye);
    // The look direction must be unit length, hence the normalize. It is (-3.95, -2.65, 3.2)
    // before that, and the left-handed variant turns local +z onto it.
    camObj->GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 38.0f;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 60.0f;
    cam->clearFlags = CameraClearFlags::SKYBOX;
    cam->backgroundColor = {0.8f, 0.8f, 0.82f, 1.0f};
    cam->cullingMask = Layers::EVERYTHING & ~Layers::MaskOf(Layers::SNAPSHOT);

    SceneObject* lightObj = SceneObject::Create("Light", parent);
    lightObj->GetTransform().SetLocalEulerAngles(
        {50.0f, -40.0f, 0.0f});  // from above, the camera's side and +x: cut faces are lit
    auto* light = lightObj->AddComponent<Light>();
    light->intensity = 1.05f;
    light->shadowStrength = 0.55f;

    RenderSettings::SetAmbientLight({0.46f, 0.47f, 0.5f, 1.0f});
    // Without the shader the skybox setting is left as it was.
    if (auto sky = Shader::Find("Sky")) {
        auto m = std::make_shared<Material>(sky);
        m->name = "Sky";
        m->SetColor("_Color1", {0.80f, 0.80f, 0.79f, 1.0f});
        m->SetColor("_Color2", {0.56f, 0.59f, 0.64f, 1.0f});
        m->SetFloat("_Exponent", 0.9f);
        RenderSettings::SetSkybox(m);
    }
}

void ViewerScene::Register(const std::string& templateName) {
    Name() = templateName;
    // The callback captures nothing and reads the name and hook when it runs, so SetPopulate may
    // also come after Register.
    Scene::Register(NAME, [](Scene&) {
        BuildStage(nullptr);
        SceneObject* holder = SceneObject::Create("holder");
        SceneObject* object = nullptr;
        if (!Name().empty()) {
            object = Templates::Instantiate(Name(), holder);
            if (!object) Log::Warning("#ViewerScene# No template named " + Name() + "; showing an empty stage");
        }
        // The hook runs even when no template was named or found, so it must accept a null object.
        if (Hook()) Hook()(*holder, object);
    });
}
