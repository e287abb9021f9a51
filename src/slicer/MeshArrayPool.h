#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "slicer/VertexData.h"

// Vertex arrays of meshes that are done with, kept for the slicer to write its next output into.
// A cut's output arrays are megabytes; taken from fresh memory, every 4 KB page of them costs a
// page fault on first write, which in the frame of a cut came to about as much as the cut's own
// work. Arrays that already held a piece have their pages mapped. Not thread-safe: the owner
// gives and passes it to one slicer call at a time.
class MeshArrayPool {
public:
    // Sets kept at most; giving another drops the one with the least room.
    static constexpr size_t MAX_SETS = 4;

    // Keeps the mesh's arrays if nothing else holds the mesh (a mesh still drawn or shared, such
    // as an object's own, is left alone). Returns whether they were kept.
    bool Give(std::shared_ptr<Mesh>&& mesh);
    void Give(Mesh::Channels&& channels);

    // One step of making sure a set has room for `slots` slots in the channels of `vertexData`:
    // while none has, each call writes one more channel of a new set once, so its pages are
    // mapped, and the set is kept when its last channel is done. One channel of a large slice's
    // set is about a millisecond of page faults; calling this once a frame in frames with time
    // to spare keeps them out of the frame of a cut. Returns whether more steps are needed.
    bool PrepareStep(size_t slots, VertexData vertexData);
    bool HasRoom(size_t slots, VertexData vertexData) const;

    // The set with the least room that holds `slots` slots in every channel `vertexData` asks
    // for, every channel resized to `slots` zeroed elements (the others empty); false, leaving
    // `out` alone, when none has room.
    bool Take(size_t slots, VertexData vertexData, Mesh::Channels& out);

    void Clear();
    size_t Size() const { return sets.size(); }
    // Bytes the kept arrays hold.
    size_t Bytes() const;

private:
    std::vector<Mesh::Channels> sets;
    // The set PrepareStep is writing, its size and the channels written so far.
    Mesh::Channels pending;
    size_t pendingSlots = 0;
    int pendingChannels = 0;
};
