#pragma once
#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class Camera;
class Light;
class MeshRenderer;
class RenderTexture;
class Shader;
class Transform;

// Photographs whatever is placed under `holder` with its own camera, framing it automatically:
// the thumbnail maker for objects and knives. One shared instance per scene. The camera draws
// the layer "Snapshot" (the scene set-up gives it that mask); the objects are moved onto that
// layer only while they are photographed.
class SnapshotFactory : public Component {
public:
    static SnapshotFactory* Instance;

    Camera* cameraRender = nullptr;
    // A light for the snapshot scene; the code does not touch it.
    Light* lightRender = nullptr;
    // Replacement shader for the render, when set.
    std::shared_ptr<Shader> shader;
    Transform* holder = nullptr;
    int width = 256;
    int height = 256;
    bool autoPositionCamera = true;
    // Settings for tooling; not read by the code.
    std::string fileName;
    bool TakeSnapshot = false;
    bool PositionCamera = false;

    // A new render texture of the holder's contents (the caller owns it), or null when there is
    // no instance. Size in pixels; offset in multiples of the contents' radius along the
    // camera's axes; rotation in degrees about world x, then y, then z around the contents.
    static std::unique_ptr<RenderTexture> Snapshot(glm::vec2 size, glm::vec3 offset, glm::vec3 rotation,
                                                   const std::string& cache);
    static Transform* Holder();

    // Places the camera as for a snapshot without rendering: the objects stay on the layer
    // "Snapshot" and the camera stays enabled until the next snapshot ends.
    void DoPositionCamera(glm::vec2 size, glm::vec3 offset, glm::vec3 rotation);
    std::unique_ptr<RenderTexture> SnapshotInternal(glm::vec2 size, glm::vec3 offset, glm::vec3 rotation,
                                                    const std::string& cache);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSnapshot();
    void OnPositionCamera();
    // Steps shared with DoPositionCamera: layer moves, aspect, framing; returns the layer to restore.
    int Prepare(glm::vec2 size, glm::vec3 offset, glm::vec3 rotation, bool frame);

    std::vector<Transform*> list;
    std::vector<MeshRenderer*> listMesh;
};
