#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include "slicer/SweepTriangulator.h"

namespace {

constexpr float PI = 3.14159265f;

struct Outline {
    std::vector<glm::vec2> points;
    std::vector<size_t> sizes;

    void Add(const std::vector<glm::vec2>& contour) {
        points.insert(points.end(), contour.begin(), contour.end());
        sizes.push_back(contour.size());
    }
};

std::vector<glm::vec2> Circle(glm::vec2 centre, float radius, int n, bool clockwise = false) {
    std::vector<glm::vec2> c;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * PI * static_cast<float>(clockwise ? -i : i) / static_cast<float>(n);
        c.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return c;
}

std::vector<glm::vec2> Box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A band wound round a centre `turns` times, as a cut through a rolled sheet leaves it.
std::vector<glm::vec2> Spiral(float turns, int perTurn, float width) {
    std::vector<glm::vec2> out;
    std::vector<glm::vec2> in;
    const int steps = static_cast<int>(turns * static_cast<float>(perTurn));
    for (int i = 0; i <= steps; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(perTurn);
        const float r = 1.0f + a / (2.0f * PI);
        const glm::vec2 d(std::cos(a), std::sin(a));
        out.push_back(d * (r + width));
        in.push_back(d * r);
    }
    std::vector<glm::vec2> c(out.begin(), out.end());
    c.insert(c.end(), in.rbegin(), in.rend());
    return c;
}

// Twice the signed area of a contour.
double Area(const std::vector<glm::vec2>& points, size_t first, size_t count) {
    double a = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const glm::vec2& p = points[first + i];
        const glm::vec2& q = points[first + (i + 1) % count];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return a;
}

// What a cap needs of its triangles: each counter-clockwise and not flat, every outline edge
// used by exactly one triangle (either way round) and every other edge by two running opposite
// ways, so the cap is closed against the outline and nothing overlaps; the area is the region's.
std::string Faults(const Outline& o, const std::vector<int>& corners, double regionArea) {
    if (corners.size() % 3 != 0) return "corners not in threes";
    std::map<std::pair<int, int>, int> directed;
    double area = 0.0;
    for (size_t k = 0; k < corners.size(); k += 3) {
        const glm::vec2& a = o.points[static_cast<size_t>(corners[k])];
        const glm::vec2& b = o.points[static_cast<size_t>(corners[k + 1])];
        const glm::vec2& c = o.points[static_cast<size_t>(corners[k + 2])];
        const double t = static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x);
        if (t <= 0.0) return "triangle " + std::to_string(k / 3) + " is clockwise or flat";
        area += t;
        for (int e = 0; e < 3; ++e) {
            ++directed[{corners[k + static_cast<size_t>(e)], corners[k + static_cast<size_t>((e + 1) % 3)]}];
        }
    }
    std::map<std::pair<int, int>, int> outline;
    for (size_t c = 0, base = 0; c < o.sizes.size(); base += o.sizes[c], ++c) {
        for (size_t i = 0; i < o.sizes[c]; ++i) {
            const int a = static_cast<int>(base + i);
            const int b = static_cast<int>(base + (i + 1) % o.sizes[c]);
            outline[{std::min(a, b), std::max(a, b)}] = 1;
        }
    }
    for (const auto& [edge, count] : directed) {
        const auto [a, b] = edge;
        const int back = directed.count({b, a}) ? directed.at({b, a}) : 0;
        const bool border = outline.count({std::min(a, b), std::max(a, b)}) > 0;
        if (count != 1 || (border ? back != 0 : back != 1)) {
            return "edge " + std::to_string(a) + "-" + std::to_string(b) + " used " + std::to_string(count) + "+" +
                   std::to_string(back) + (border ? " on the outline" : " inside");
        }
    }
    for (const auto& [edge, one] : outline) {
        if (!directed.count(edge) && !directed.count({edge.second, edge.first})) {
            return "outline edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " uncovered";
        }
    }
    if (std::fabs(area - regionArea) > 1e-6 * std::fabs(regionArea)) {
        return "area " + std::to_string(area) + " instead of " + std::to_string(regionArea);
    }
    return "";
}

}  // namespace

TEST(SweepTriangulatorTest, CoversOutlinesOfNestedContoursExactlyOnce) {
    struct Case {
        const char* name;
        Outline outline;
        double area;  // twice the even-odd area
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, std::vector<std::vector<glm::vec2>> contours, std::vector<int> filled) {
        Case c{name, {}, 0.0};
        for (size_t i = 0; i < contours.size(); ++i) {
            c.outline.Add(contours[i]);
            c.area += filled[i] * std::fabs(Area(contours[i], 0, contours[i].size()));
        }
        cases.push_back(std::move(c));
    };
    add("square", {Box(0, 0, 1, 1)}, {1});
    add("clockwise square", {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, {1});
    // Points on the sides in line with the corners, and sides along both sweep axes.
    add("box with points along its sides",
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}}, {1});
    add("ring", {Circle({0, 0}, 2, 48), Circle({0, 0}, 1, 48)}, {1, -1});
    add("ring wound the same way twice", {Circle({0, 0}, 2, 48, true), Circle({0, 0}, 1, 48, true)}, {1, -1});
    add("disc in a ring", {Circle({0, 0}, 3, 40), Circle({0, 0}, 2, 40), Circle({0, 0}, 1, 40)}, {1, -1, 1});
    add("slab with many square holes",
        {Box(0, 0, 10, 4), Box(0.5f, 0.5f, 1.5f, 1.5f), Box(2.5f, 0.5f, 3.5f, 1.5f), Box(4.5f, 0.5f, 5.5f, 1.5f),
         Box(6.5f, 2.5f, 7.5f, 3.5f), Box(8.2f, 1.2f, 9.1f, 3.1f), Box(2.0f, 2.2f, 4.0f, 3.6f)},
        {1, -1, -1, -1, -1, -1, -1});
    add("two discs apart", {Circle({0, 0}, 1, 16), Circle({5, 0}, 1, 16)}, {1, 1});
    add("spiral band", {Spiral(5.5f, 60, 0.4f)}, {1});
    // Teeth pointing both ways across the sweep: split and merge points one after another.
    std::vector<glm::vec2> comb;
    for (int i = 0; i < 12; ++i) {
        comb.push_back({static_cast<float>(i), 0.0f});
        comb.push_back({static_cast<float>(i) + 0.5f, i % 2 ? 3.0f : 1.0f});
    }
    comb.push_back({12, 0});
    comb.push_back({12, 4});
    for (int i = 12; i > 0; --i) {
        comb.push_back({static_cast<float>(i) - 0.5f, i % 2 ? 1.5f : 3.5f});
        comb.push_back({static_cast<float>(i) - 1.0f, 4.0f});
    }
    add("comb", {comb}, {1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> corners;
        ASSERT_TRUE(SweepTriangulator::Triangulate(c.outline.points, c.outline.sizes, corners));
        EXPECT_EQ(Faults(c.outline, corners, c.area), "");
    }
}

TEST(SweepTriangulatorTest, RefusesOutlinesItCannotVouchFor) {
    struct Case {
        const char* name;
        Outline outline;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, std::vector<std::vector<glm::vec2>> contours) {
        Case c{name, {}};
        for (const auto& contour : contours) {
            c.outline.Add(contour);
        }
        cases.push_back(std::move(c));
    };
    // Two squares meeting at a corner: the outline passes through one point twice.
    add("squares sharing a corner", {Box(0, 0, 1, 1), Box(1, 1, 2, 2)});
    add("hole touching the outer side", {Box(0, 0, 4, 4), {{0, 1}, {1, 2}, {1, 1}}});
    add("contour of no area", {{{0, 0}, {1, 1}, {2, 2}}});
    add("spike folding back on itself", {{{0, 0}, {2, 0}, {2, 2}, {1, 1}, {3, 3}, {0, 2}}});
    add("point not finite", {{{0, 0}, {1, 0}, {0, NAN}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> corners = {1, 2, 3};
        EXPECT_FALSE(SweepTriangulator::Triangulate(c.outline.points, c.outline.sizes, corners));
        EXPECT_TRUE(corners.empty());
    }
}

// Star-shaped outlines with star-shaped holes, corners snapped to a coarse grid so that many
// share a height or a column and many lie in line: the sweep's ties and straight runs. Each must
// be accepted and come out a proper cover.
TEST(SweepTriangulatorTest, SnappedRandomOutlinesAreCoveredOrRefused) {
    std::mt19937 random(26);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto snap = [](glm::vec2 p) { return glm::round(p * 8.0f) / 8.0f; };
    // A star round `centre`: radii between lo and hi at increasing angles, on the grid.
    auto star = [&](glm::vec2 centre, float lo, float hi, int n, bool clockwise) {
        std::vector<glm::vec2> c;
        for (int i = 0; i < n; ++i) {
            const float a = 2.0f * PI * (static_cast<float>(i) + 0.8f * unit(random)) / static_cast<float>(n);
            const float r = lo + (hi - lo) * unit(random);
            const glm::vec2 p =
                snap(centre + r * glm::vec2(std::cos(clockwise ? -a : a), std::sin(clockwise ? -a : a)));
            if (c.empty() || p != c.back()) c.push_back(p);
        }
        if (c.size() > 1 && c.front() == c.back()) c.pop_back();
        return c;
    };
    int accepted = 0;
    const int runs = 400;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Outline o;
        const std::vector<glm::vec2> outer = star({0, 0}, 6.0f, 8.0f, 8 + run % 40, run % 3 == 0);
        o.Add(outer);
        double area = std::fabs(Area(outer, 0, outer.size()));
        // Holes on a ring well inside the outer star, each in its own sector.
        const int holes = run % 6;
        for (int h = 0; h < holes; ++h) {
            const float a = 2.0f * PI * static_cast<float>(h) / static_cast<float>(holes);
            const std::vector<glm::vec2> hole =
                star(snap(3.0f * glm::vec2(std::cos(a), std::sin(a))), 0.4f, 1.2f, 4 + (run + h) % 9, h % 2 == 0);
            if (hole.size() < 3 || Area(hole, 0, hole.size()) == 0.0) continue;
            o.Add(hole);
            area -= std::fabs(Area(hole, 0, hole.size()));
        }
        std::vector<int> corners;
        if (!SweepTriangulator::Triangulate(o.points, o.sizes, corners)) {
            continue;
        }
        ++accepted;
        EXPECT_EQ(Faults(o, corners, area), "");
    }
    // All of them are ordinary outlines, which the sweep must not leave to the slow path: a
    // wrong choice of the edge left of a point shows up as a refusal.
    EXPECT_EQ(accepted, runs);
}
