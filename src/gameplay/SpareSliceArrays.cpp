#include "gameplay/SpareSliceArrays.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

void SpareSliceArrays::Prepare(size_t slots) {
    nextSliceSlots = slots;
    prepareRoutine.Stop();
    prepareRoutine = owner.StartRoutine(coPrepare());
}

Routine SpareSliceArrays::coPrepare() {
    // A step a frame, in frames with time to spare: not in a frame that cut.
    do {
        co_await NextFrame{};
    } while (cutFrame == Time::FrameCount() || pool.PrepareStep(nextSliceSlots, CHANNELS));
}

void SpareSliceArrays::MarkCutFrame() {
    cutFrame = Time::FrameCount();
}

void SpareSliceArrays::ExpectAtLeast(size_t slots) {
    nextSliceSlots = std::max(nextSliceSlots, slots);
}

void SpareSliceArrays::Recycle(SceneObject& piece) {
    MeshRenderer* renderer = piece.GetComponent<MeshRenderer>();
    if (!renderer) return;
    std::shared_ptr<Mesh> mesh = renderer->GetMesh();
    renderer->SetMesh(nullptr);
    // The object's own mesh (the level's first body) is held by the object too: left alone.
    pool.Give(std::move(mesh));
}

void SpareSliceArrays::Clear() {
    pool.Clear();
    ++levelGeneration;
    nextSliceSlots = 0;
}
