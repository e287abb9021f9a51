#pragma once
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

// Points where segments of a cap's outline cross, found before the cap is tessellated so that
// both the cap and the side can take a vertex there. Only proper crossings count: the two
// segments' interiors meet at one point. Segments that share an end, touch, or overlap along a
// line do not cross.
class OutlineCrossings {
public:
    struct Segment {
        glm::vec2 from;
        glm::vec2 to;
    };

    struct Crossing {
        size_t first;   // the lower segment index
        size_t second;  // the other segment
        // Parameters along each segment, from its `from` (strictly between 0 and 1).
        double tFirst;
        double tSecond;
    };

    // Every crossing, ordered by (first, second). Sweeps the segments sorted by their lower x,
    // so it costs about n log n plus the pairs whose x ranges overlap.
    static std::vector<Crossing> Find(const std::vector<Segment>& segments);
};
