#pragma once
#include "platform/core/Object.h"

#include <vector>

class Bendable;
class Game;
class SceneObject;

// The slices cut since the last completed cut (counted together as one cut): the one under way
// curls after the knife, and when the cut ends the group is summed and may drop into the bucket.
class SliceGroup {
public:
    struct Slice {
        float bendPosition = 0.0f;
        float angleMax = 0.0f;
        float radius = 0.0f;
        float volume = 0.0f;
        float thickness = 0.0f;
        bool active = true;
        bool fullCut = false;
        Ref<SceneObject> object;
        Ref<::Bendable> Bendable;
    };

    struct Sum {
        float thickness = 0.0f;
        float volume = 0.0f;
    };

    explicit SliceGroup(Game& owner) : game(owner) {}

    // The curl starts at the knife's height `y` as it enters.
    void StartBend(float y);
    // The slice just cut becomes the one under way; it curls on from the previous slice.
    // `t` places its thickness in the level's band (0 thinnest, 1 thickest); `height` is the
    // object's height under the knife.
    void Add(SceneObject* object, ::Bendable* bend, float thickness, float volume, float t, float height,
             float cutPosition);
    // The bend follows the torn cut at the level's bend speed, never below the previous slice's.
    void UpdateBend(float dt, float cutPosition, float cutBegin, float cutEnd);
    void PlaceBendAxis() const;
    // The slice under way joins the group; the bend goes to rest at `rest`. False when none was.
    bool FinishCurrent(bool fullCut, float rest);
    void RestBend(float rest) { bendPosition = rest; }
    // Sums the group and closes it; its slices drop when `drop`.
    Sum Close(bool drop);
    // Forgets the dropped slices (they leave on their own).
    void ForgetDropped();
    // Destroys every slice of the level.
    void Clear();

    Slice* Current() {
        return sliceCurrent >= 0 && sliceCurrent < static_cast<int>(slices.size()) ? &slices[sliceCurrent] : nullptr;
    }
    const std::vector<Slice>& All() const { return slices; }
    float BendPosition() const { return bendPosition; }

private:
    void Drop(Slice& slice, int index, int count);

    Game& game;
    std::vector<Slice> slices;
    int sliceCurrent = -1;  // index into `slices`, -1 when no slice is being cut
    float bendPosition = 10.0f;
    float bendSpeed = 0.0f;
    float sliceHeight = 0.0f;
};
