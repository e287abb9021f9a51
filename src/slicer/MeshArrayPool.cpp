/*
 * Recycles vertex arrays by capacity. Channels of finished meshes enter `sets` through the two
 * Give overloads and leave through Take, which picks the tightest fit and then sizes and zeroes
 * it. PrepareStep fills the same store from nothing, building one set in `pending` over several
 * calls and passing it to Give when complete.
 */
#include "slicer/MeshArrayPool.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Slots the set has room for in every channel the flags ask for.
size_t Room(const Mesh::Channels& set, VertexData vertexData) {
    // Positions count whatever the flags say. Capacities of 900 positions, 600 uv and 0 colors
    // give 600 for UV alone, but 0 once COLOR is asked for too.
    size_t room = set.vertices.capacity();
    if (HasFlag(vertexData, VertexData::UV)) room = std::min(room, set.uv.capacity());
    if (HasFlag(vertexData, VertexData::NORMALS)) room = std::min(room, set.normals.capacity());
    if (HasFlag(vertexData, VertexData::COLOR)) room = std::min(room, set.colors.capacity());
    return room;
}

constexpr VertexData ALL_CHANNELS = VertexData::UV | VertexData::NORMALS | VertexData::COLOR;

template <typename T>
void Fill(std::vector<T>& channel, size_t slots, bool wanted) {
    if (wanted) {
        // Within the existing capacity, assign reuses the buffer, so a set chosen by Room is
        // zeroed without a new allocation.
        channel.assign(slots, T(0.0f));
    } else {
        // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
        std::vector<T>().swap(channel);
    }
}

// Every channel `vertexData` asks for `slots` zeroed elements, the others empty.
void SizeFor(Mesh::Channels& set, size_t slots, VertexData vertexData) {
    Fill(set.vertices, slots, true);
    Fill(set.uv, slots, HasFlag(vertexData, VertexData::UV));
    Fill(set.normals, slots, HasFlag(vertexData, VertexData::NORMALS));
    Fill(set.colors, slots, HasFlag(vertexData, VertexData::COLOR));
}

}  // namespace

bool MeshArrayPool::Give(std::shared_ptr<Mesh>&& mesh) {
    // A count of 1 means the caller's pointer is the sole owner; otherwise taking the channels
    // would empty a mesh still in use. The caller's pointer ends up null on both paths.
    if (!mesh || mesh.use_count() != 1) {
        mesh.reset();
        return false;
    }
    Give(mesh->TakeChannels());
    mesh.reset();
    return true;
}

void MeshArrayPool::Give(Mesh::Channels&& channels) {
    if (channels.vertices.capacity() == 0) return;
    sets.push_back(std::move(channels));
    if (sets.size() > MAX_SETS) {
        // Measured over all channels, so a set lacking one has room 0 and goes first, however many
        // positions it holds. Among equals the oldest goes, and the set just added can be the one
        // dropped.
        auto least = std::min_element(sets.begin(), sets.end(), [](const auto& a, const auto& b) {
            return Room(a, ALL_CHANNELS) < Room(b, ALL_CHANNELS);
        });
        sets.erase(least);
    }
}

bool MeshArrayPool::HasRoom(size_t slots, VertexData vertexData) const {
    return std::any_of(sets.begin(), sets.end(), [&](const auto& set) { return Room(set, vertexData) >= slots; });
}

bool MeshArrayPool::PrepareStep(size_t slots, VertexData vertexData) {
    // Arrays given between two steps can meet the need, and then the half-built set is thrown
    // away.
    if (slots == 0 || HasRoom(slots, vertexData)) {
        pending = {};
        pendingSlots = 0;
        pendingChannels = 0;
        return false;
    }
    if (pendingSlots != slots) {
        pending = {};
        pendingSlots = slots;
        pendingChannels = 0;
    }
    // Written once, then emptied: the capacity and its mapped pages stay.
    auto write = [&](auto& channel) {
        Fill(channel, slots, true);
        channel.clear();
    };
    // The counter advances even when the channel isn't wanted, so an undisturbed build takes four
    // calls: three return true, the fourth stores the set and returns false.
    switch (pendingChannels++) {
    case 0:
        write(pending.vertices);
        break;
    case 1:
        if (HasFlag(vertexData, VertexData::UV)) write(pending.uv);
        break;
    case 2:
        if (HasFlag(vertexData, VertexData::NORMALS)) write(pending.normals);
        break;
    default:
        if (HasFlag(vertexData, VertexData::COLOR)) write(pending.colors);
        break;
    }
    if (pendingChannels < 4) return true;
    Give(std::move(pending));
    pending = {};
    pendingSlots = 0;
    pendingChannels = 0;
    return false;
}

void MeshArrayPool::Clear() {
    sets.clear();
    pending = {};
    pendingSlots = 0;
    pendingChannels = 0;
}

bool MeshArrayPool::Take(size_t slots, VertexData vertexData, Mesh::Channels& out) {
    auto best = sets.end();
    size_t bestRoom = std::numeric_limits<size_t>::max();
    for (auto it = sets.begin(); it != sets.end(); ++it) {
        const size_t room = Room(*it, vertexData);
        // For 500 slots, rooms of 400, 900 and 600 select 600, leaving the 900 for a larger
        // request.
        if (room >= slots && room < bestRoom) {
            best = it;
            bestRoom = room;
        }
    }
    if (best == sets.end()) return false;
    out = std::move(*best);
    sets.erase(best);
    SizeFor(out, slots, vertexData);
    return true;
}

size_t MeshArrayPool::Bytes() const {
    size_t bytes = 0;
    for (const Mesh::Channels& set : sets) {
        // Counts capacity, not size, and leaves out the set still in `pending`.
        bytes += set.vertices.capacity() * sizeof(glm::vec3) + set.uv.capacity() * sizeof(glm::vec2) +
                 set.normals.capacity() * sizeof(glm::vec3) + set.colors.capacity() * sizeof(glm::vec4);
    }
    return bytes;
}
