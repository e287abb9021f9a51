/*
 * Makes tweens and steps the running ones once a frame from a single list. Every factory ends in
 * Tweens::Add, which puts the shared pointer into that list and builds the returned handle from a
 * weak one. Adding goes through World(), which makes the list and its engine stage when there is
 * none; killing and counting go through ExistingWorld(), so asking about tweens never creates
 * anything. A tween taken in by a sequence counts as nested, and stepping, killing and counting
 * here all pass over it.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/IntervalTween.h"
#include "platform/tween/PunchTween.h"
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <vector>

namespace {

// Callbacks run by Step and Kill may push to `tweens` and move its storage, so a loop that can run
// them goes by index or over a copy.
struct TweenWorld {
    std::vector<std::shared_ptr<Tween>> tweens;

    void Step() {
        // Both times are read once, so every tween in the pass advances by the same frame.
        float gameDt = Time::DeltaTime();
        float realDt = Time::UnscaledDeltaTime();
        // Tweens added by callbacks during the pass wait for the next frame.
        size_t count = tweens.size();
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<Tween> tween = tweens[i];  // callbacks may grow the list
            // Checked when the tween's turn comes, as an earlier callback in this pass may have
            // killed it or put it in a sequence.
            if (tween->Nested() || !tween->IsActive()) continue;
            tween->Step(tween->RealTime() ? realDt : gameDt);
        }
        // Erasing waits until the pass is over, because removing an entry earlier would shift the
        // indices above. A tween killed between frames therefore stays in the list, inactive,
        // until the next Step.
        std::erase_if(tweens, [](const std::shared_ptr<Tween>& t) { return t->Nested() || !t->IsActive(); });
    }

    // A snapshot, so callbacks run by Kill may add or end tweens.
    std::vector<std::shared_ptr<Tween>> Running() const {
        std::vector<std::shared_ptr<Tween>> out;
        for (auto& t : tweens) {
            if (!t->Nested() && t->IsActive()) out.push_back(t);
        }
        return out;
    }
};

// The frame stage owns the world, so the world goes when Engine::Reset drops the stage.
std::weak_ptr<TweenWorld>& CurrentWorld() {
    // Weak, so that it expresses no ownership: once the stage is dropped, lock() gives null and
    // World() starts a new list with a new stage.
    static std::weak_ptr<TweenWorld> world;
    return world;
}

// The returned reference stays valid after the local shared pointer is gone, because the stage's
// lambda holds another one.
TweenWorld& World() {
    if (auto world = CurrentWorld().lock()) return *world;
    auto world = std::make_shared<TweenWorld>();
    CurrentWorld() = world;
    Engine::AddStage(FrameStage::TWEENS, [world] { world->Step(); });
    return *world;
}

// Null before the first tween and after the stage is dropped. Callers keep the shared pointer for
// the whole call, so the list outlives any callback they set off.
std::shared_ptr<TweenWorld> ExistingWorld() {
    return CurrentWorld().lock();
}

// The getters and setters built below hold a bare Transform pointer, so the tween must not run on
// after the scene object is gone; the guard ties it to that object. The target is what lets Kill
// and IsTweening find it by object.
TweenHandle TransformTween(Transform& transform, std::shared_ptr<Tween> tween) {
    tween->Guard(&transform.GetSceneObject());
    tween->SetTarget(&transform.GetSceneObject());
    return Tweens::Add(std::move(tween));
}

}  // namespace

// A null tween gives an empty handle and does not create the world.
TweenHandle Tweens::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return {};
    // Taken before the move below leaves `tween` null.
    std::weak_ptr<Tween> weak = tween;
    World().tweens.push_back(std::move(tween));
    return TweenHandle(weak);
}

TweenHandle Tweens::Move(Transform& transform, const glm::vec3& end, float duration) {
    Transform* t = &transform;
    return TransformTween(transform, std::make_shared<ValueTween<glm::vec3>>([t] { return t->Position(); },
                                                                             [t](glm::vec3 v) { t->SetPosition(v); },
                                                                             end, duration));
}

TweenHandle Tweens::MoveLocal(Transform& transform, const glm::vec3& end, float duration) {
    Transform* t = &transform;
    return TransformTween(transform, std::make_shared<ValueTween<glm::vec3>>(
                                         [t] { return t->LocalPosition(); },
                                         [t](glm::vec3 v) { t->SetLocalPosition(v); }, end, duration));
}

TweenHandle Tweens::Scale(Transform& transform, const glm::vec3& end, float duration) {
    Transform* t = &transform;
    return TransformTween(transform, std::make_shared<ValueTween<glm::vec3>>([t] { return t->LocalScale(); },
                                                                             [t](glm::vec3 v) { t->SetLocalScale(v); },
                                                                             end, duration));
}

// Each axis starts from its own scale: from (1, 2, 1) to 2, the halfway value is (1.5, 2, 1.5).
TweenHandle Tweens::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, glm::vec3(end), duration);
}

// The `true` is all that tells this from RotateLocal, which passes false.
TweenHandle Tweens::Rotate(Transform& transform, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return TransformTween(transform, std::make_shared<RotationTween>(transform, true, endEuler, mode, duration));
}

TweenHandle Tweens::RotateLocal(Transform& transform, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return TransformTween(transform, std::make_shared<RotationTween>(transform, false, endEuler, mode, duration));
}

// Takes no RotateMode, since a quaternion names an orientation and cannot say how many turns to
// make.
TweenHandle Tweens::RotateLocal(Transform& transform, const glm::quat& end, float duration) {
    return TransformTween(transform, std::make_shared<RotationTween>(transform, false, end, duration));
}

// Goes straight to Add without a guard or target, so whatever the getter and setter touch must
// outlive the tween. The same holds for Shake.
TweenHandle Tweens::Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                          const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Add(
        std::make_shared<PunchTween>(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity));
}

TweenHandle Tweens::Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float duration,
                          const glm::vec3& strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    return Add(std::make_shared<ShakeTween>(std::move(getter), std::move(setter), duration, strength, vibrato,
                                            randomness, snapping, fadeOut));
}

// Works on the local position, so a parent that moves meanwhile still carries the node along.
TweenHandle Tweens::PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                                  float elasticity) {
    Transform* t = &transform;
    return TransformTween(transform, std::make_shared<PunchTween>([t] { return t->LocalPosition(); },
                                                                  [t](glm::vec3 v) { t->SetLocalPosition(v); }, punch,
                                                                  duration, vibrato, elasticity));
}

TweenHandle Tweens::PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                               float elasticity) {
    Transform* t = &transform;
    return TransformTween(transform, std::make_shared<PunchTween>([t] { return t->LocalScale(); },
                                                                  [t](glm::vec3 v) { t->SetLocalScale(v); }, punch,
                                                                  duration, vibrato, elasticity));
}

TweenHandle Tweens::ShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato,
                                  float randomness, bool snapping, bool fadeOut) {
    Transform* t = &transform;
    return TransformTween(transform,
                          std::make_shared<ShakeTween>([t] { return t->LocalPosition(); },
                                                       [t](glm::vec3 v) { t->SetLocalPosition(v); }, duration, strength,
                                                       vibrato, randomness, snapping, fadeOut));
}

// An interval that changes no value and runs `action` as its completion callback. No target is set
// here, so killing by a scene object does not reach it, while KillAll does.
TweenHandle Tweens::DelayedCall(float delay, std::function<void()> action, bool realTime) {
    auto call = std::make_shared<IntervalTween>(delay);
    call->OnComplete(std::move(action));
    call->SetRealTime(realTime);
    return Add(std::move(call));
}

SequenceHandle Tweens::CreateSequence() {
    auto sequence = std::make_shared<Sequence>();
    // Kept with its own type, because Add returns a handle to the base Tween only.
    std::weak_ptr<Sequence> weak = sequence;
    Add(std::move(sequence));
    return SequenceHandle(weak);
}

// Runs over a snapshot, and looks at IsActive again because the callback of one Kill may end a
// later entry. Such an entry is not counted: if two tweens match and the first one's callback
// kills the second, the result is 1.
int Tweens::KillKey(const void* key, bool complete) {
    auto world = ExistingWorld();
    if (!world || !key) return 0;
    int killed = 0;
    for (auto& t : world->Running()) {
        if (t->IsActive() && t->Matches(key)) {
            t->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

int Tweens::KillAll(bool complete) {
    auto world = ExistingWorld();
    if (!world) return 0;
    int killed = 0;
    for (auto& t : world->Running()) {
        if (t->IsActive()) {
            t->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

// Runs no callbacks, so it reads the list without a copy.
bool Tweens::IsTweeningKey(const void* key) {
    auto world = ExistingWorld();
    if (!world || !key) return false;
    return std::any_of(world->tweens.begin(), world->tweens.end(), [key](const std::shared_ptr<Tween>& t) {
        return !t->Nested() && t->IsActive() && t->Matches(key);
    });
}

// Filters by IsActive because ended tweens stay listed until the next Step.
int Tweens::ActiveCount() {
    auto world = ExistingWorld();
    if (!world) return 0;
    return static_cast<int>(
        std::count_if(world->tweens.begin(), world->tweens.end(),
                      [](const std::shared_ptr<Tween>& t) { return !t->Nested() && t->IsActive(); }));
}
