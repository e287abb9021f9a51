/*
 * Looks the rectangle up on the node at every call; nothing is cached.
 */
#include "platform/ui/UiBehaviour.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

RectTransform* UiBehaviour::Rect() const {
    return GetSceneObject().GetComponent<RectTransform>();
}
