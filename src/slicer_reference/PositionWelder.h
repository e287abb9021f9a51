#pragma once
#include <glm/vec3.hpp>

#include <vector>

// Welds positions that agree within WELD on every axis, transitively: positions joined by a
// chain of such steps weld into one, so every position has one id whatever order they come in
// (a first-come weld can give one position two ids when it sits between two others).
class PositionWelder {
public:
    static constexpr float WELD = 1e-4f;

    explicit PositionWelder(const std::vector<glm::vec3>& positions);
    // The weld id of positions[i].
    int Id(size_t i) { return Find(ids[i]); }

private:
    static long Cell(float c);
    int Find(int i);
    std::vector<int> ids;
    std::vector<glm::vec3> points;
    std::vector<int> parent;
};
