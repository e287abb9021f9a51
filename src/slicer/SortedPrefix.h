#pragma once
#include <cassert>
#include <cstddef>
#include <span>

// Length of the run of sorted plane dists, from the first, for which `inside` holds (it holds
// for a prefix of them). Subdivision planes are close to evenly spaced, so the guess from
// `inverseStep` (planes per unit of dist, negative for descending dists) is a step or two off; the walks make the answer exact
// either way, and take a NaN guess from 0. `dists` must not be empty.
template <typename Inside>
size_t SortedPrefixLength(std::span<const float> dists, float inverseStep, float value, Inside inside) {
    assert(!dists.empty() && "SortedPrefixLength reads the first dist");
    const size_t n = dists.size();
    const float guess = (value - dists[0]) * inverseStep;
    size_t k = !(guess > 0.0f) ? 0 : (guess >= static_cast<float>(n) ? n : static_cast<size_t>(guess));
    while (k > 0 && !inside(dists[k - 1])) {
        --k;
    }
    while (k < n && inside(dists[k])) {
        ++k;
    }
    return k;
}
