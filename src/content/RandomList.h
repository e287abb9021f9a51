#pragma once
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Serves the elements of a list past its end in reproducible shuffles: the list is cut into blocks
// of `group` consecutive elements (a trailing partial block is never served), and each pass
// ("page") over it visits the blocks in an order drawn from an xorshift128+ generator seeded with
// the page, keeping the order inside a block.
template <typename T>
class RandomList {
public:
    struct Index {
        int idx;
        int rand;
    };

    // `items` is not owned and must outlive this object (or be released with Destroy).
    explicit RandomList(const std::vector<T>& items) : list(&items) {}

    // The element for play position `order` (0-based, counting from the first element of the
    // list). The list must hold at least one complete group.
    const T& GetElement(int order, int group) {
        const int size = static_cast<int>(list->size());
        const int count = size - size % group;
        const int pageNow = order / count;
        if (pageNow != page || count != length) {
            page = pageNow;
            length = count;
            // The seeds are 32-bit values widened with their sign, as the original index used.
            const auto seedX =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(group) * static_cast<std::uint32_t>(count));
            BuildIndex(static_cast<std::uint64_t>(static_cast<std::int64_t>(seedX)),
                       static_cast<std::uint64_t>(static_cast<std::int64_t>(page)), group);
        }
        const int idx = indexes[order % count].idx;
        Log::Info("\t" + std::to_string(order) + "\t" + std::to_string(idx));
        return (*list)[idx % size];
    }

    void Destroy() {
        list = nullptr;
        indexes.clear();
    }

    int Page() const { return page; }
    int Length() const { return length; }
    const std::vector<Index>& Indexes() const { return indexes; }

private:
    void BuildIndex(std::uint64_t x, std::uint64_t y, int group) {
        indexes.clear();
        std::uint64_t s0 = x;
        std::uint64_t s1 = y;
        for (int c = 0; c < length; c += group) {
            std::uint64_t t = s0 ^ (s0 << 23);
            std::uint64_t next = t ^ s1 ^ (t >> 17) ^ (s1 >> 26);
            const auto r = static_cast<std::int32_t>(static_cast<std::uint32_t>(next + s1));
            s0 = s1;
            s1 = next;
            for (int j = 0; j < group; ++j) indexes.push_back({c + j, r});
        }
        std::sort(indexes.begin(), indexes.end(),
                  [](const Index& a, const Index& b) { return a.rand != b.rand ? a.rand < b.rand : a.idx < b.idx; });
    }

    const std::vector<T>* list;
    int page = -1;
    int length = -1;
    std::vector<Index> indexes;
};
