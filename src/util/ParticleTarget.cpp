/*
 * Plays a short scale punch on the element and counts it, unless blinking is switched off.
 */
#include "util/ParticleTarget.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quillfen::Utils {

void ParticleTarget::Blink() {
    if (!enableBlink) return;
    ++blinks;
    Transform& t = GetTransform();
    Tweens::Kill(&t);
    // A punch killed halfway leaves the scale displaced; the new one must start from rest size.
    t.SetLocalScale(glm::vec3(1.0f));
    Tweens::PunchScale(t, glm::vec3(0.2f), 0.5f, 10, 1.0f);
}

}  // namespace Quillfen::Utils
