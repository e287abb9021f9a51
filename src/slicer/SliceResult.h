#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

// What became of one source submesh's cap.
enum class CapStatus {
    NONE,    // the plane did not cut the submesh, or it was cleared: no cap
    BUILT,   // the cap builder ran (its cap may still be empty: edges that close no outline)
    FAILED,  // the tessellator failed; the cap is empty and the slice went on without it
};

// One source submesh's cap: its height range on the cut face and what became of it.
struct CapRange {
    // Lowest and highest second projected coordinate of the cap, its height range for a
    // vertical plane. A built cap whose edges closed no outline takes over the range of the
    // cap before it in the same call (the caller's local range for the first); NONE and
    // FAILED leave 0.
    float MinPosition = 0.0f;
    float MaxPosition = 0.0f;
    CapStatus Status = CapStatus::NONE;
    // Points where the cut outline crosses itself (a surface passing through itself): the cap
    // covers each region as the outline winds round it, and the side gained a vertex at each.
    // 0 for an ordinary outline.
    int Crossings = 0;
};

// The result of one slice: the kept part and its caps as one mesh, the kept part's volume and
// each source submesh's cap.
struct SliceResult {
    // Null when nothing is left. For n source submeshes it has 2n submeshes: KeptSubmesh(k)
    // holds what is kept of source submesh k, CapSubmesh(k) its cap.
    std::unique_ptr<Mesh> Piece;
    // Measured before subdivision and without offsetPivot.
    float Volume = 0.0f;
    // One per source submesh, in submesh order.
    std::vector<CapRange> Caps;

    int SourceSubmeshes() const { return static_cast<int>(Caps.size()); }
    static int KeptSubmesh(int source) { return source; }
    int CapSubmesh(int source) const { return SourceSubmeshes() + source; }
    // Source submesh `source`'s cap; null when there is no such submesh.
    const CapRange* Cap(int source) const {
        return source >= 0 && source < SourceSubmeshes() ? &Caps[static_cast<size_t>(source)] : nullptr;
    }
    bool AnyCapFailed() const {
        return std::any_of(Caps.begin(), Caps.end(), [](const CapRange& c) { return c.Status == CapStatus::FAILED; });
    }
    // Crossings over every cap.
    int Crossings() const {
        int sum = 0;
        for (const CapRange& c : Caps) sum += c.Crossings;
        return sum;
    }
};
