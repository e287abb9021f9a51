#pragma once
#include "util/Poolable.h"

#include <glm/vec3.hpp>

class BoardDef;
class Transform;

// The tray that carries the object; its bucket jolts when a slice falls in.
class Board : public Quillfen::Utils::Poolable {
public:
    Transform* bucket = nullptr;  // optional template part

    Board* Init(const BoardDef& data);
    // Restarts the jolt from the bucket's rest position.
    void DropObject();
    void Destroy() override;

    glm::vec3 BucketPos() const { return bucketPos; }

private:
    glm::vec3 bucketPos{0.0f};
};
