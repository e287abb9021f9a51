// Monotone decomposition by a downward sweep (de Berg et al., Computational Geometry, ch. 3),
// then the two-chain stack triangulation of each piece.
#include "slicer/SweepTriangulator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

struct Point {
    double x;
    double y;
};

// Twice the signed area of (a, b, c); float points convert exactly, so the sign is reliable far
// below any gap a cut outline has.
double Orient(const Point& a, const Point& b, const Point& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Sweep order: higher first, on a tie further left (the sweep line tilted a little).
bool Before(const Point& a, const Point& b) {
    return a.y > b.y || (a.y == b.y && a.x < b.x);
}

class Sweep {
public:
    Sweep(const std::vector<glm::vec2>& points, const std::vector<size_t>& contourSizes)
        : n(points.size()), p(n), next(n), prev(n), contourOf(n), sizes(contourSizes) {
        for (size_t i = 0; i < n; ++i) {
            p[i] = {points[i].x, points[i].y};
        }
        for (size_t c = 0, base = 0; c < sizes.size(); base += sizes[c], ++c) {
            first.push_back(base);
            for (size_t i = 0; i < sizes[c]; ++i) {
                next[base + i] = static_cast<int>(base + (i + 1) % sizes[c]);
                prev[base + i] = static_cast<int>(base + (i + sizes[c] - 1) % sizes[c]);
                contourOf[base + i] = c;
            }
        }
    }

    bool Run(std::vector<int>& corners) {
        return Orientate() && Decompose() && TriangulatePieces(corners) && Adds(corners);
    }

private:
    size_t n;
    std::vector<Point> p;
    std::vector<int> next;
    std::vector<int> prev;
    std::vector<size_t> contourOf;
    const std::vector<size_t>& sizes;
    std::vector<size_t> first;
    std::vector<int> order;
    double regionArea = 0.0;
    double outlineArea = 0.0;
    size_t expectedTriangles = 0;
    std::vector<std::pair<int, int>> diagonals;

    // Even-odd containment of point q in contour c; false with `onEdge` when q lies on it.
    bool Inside(const Point& q, size_t c, bool& onEdge) const {
        bool in = false;
        for (size_t i = 0; i < sizes[c]; ++i) {
            const Point& a = p[first[c] + i];
            const Point& b = p[static_cast<size_t>(next[first[c] + i])];
            if ((a.y > q.y) != (b.y > q.y)) {
                const double o = Orient(a, b, q);
                if (o == 0.0) {
                    onEdge = true;
                    return false;
                }
                // q is left of an upward edge, or right of a downward one: the ray to +x crosses it.
                if ((o > 0.0) == (b.y > a.y)) in = !in;
            } else if (a.y == q.y && b.y == q.y && std::min(a.x, b.x) <= q.x && q.x <= std::max(a.x, b.x)) {
                onEdge = true;
                return false;
            }
        }
        return in;
    }

    // Every contour wound with the region on its left (outer ones counter-clockwise, holes
    // clockwise) by how deep it is nested; no two points alike.
    bool Orientate() {
        order.resize(n);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return Before(p[static_cast<size_t>(a)], p[static_cast<size_t>(b)]); });
        for (size_t k = 1; k < n; ++k) {
            const Point& a = p[static_cast<size_t>(order[k - 1])];
            const Point& b = p[static_cast<size_t>(order[k])];
            if (a.x == b.x && a.y == b.y) return false;
        }
        size_t outer = 0;
        for (size_t c = 0; c < sizes.size(); ++c) {
            size_t depth = 0;
            for (size_t d = 0; d < sizes.size(); ++d) {
                if (d == c) continue;
                bool onEdge = false;
                if (Inside(p[first[c]], d, onEdge)) ++depth;
                if (onEdge) return false;
            }
            double area = 0.0;
            for (size_t i = 0; i < sizes[c]; ++i) {
                const Point& a = p[first[c] + i];
                const Point& b = p[static_cast<size_t>(next[first[c] + i])];
                area += a.x * b.y - b.x * a.y;
            }
            if (area == 0.0) return false;
            const bool filled = depth % 2 == 0;
            outer += filled ? 1 : 0;
            regionArea += filled ? std::fabs(area) : -std::fabs(area);
            outlineArea += std::fabs(area);
            if ((area > 0.0) != filled) {
                for (size_t i = 0; i < sizes[c]; ++i) {
                    std::swap(next[first[c] + i], prev[first[c] + i]);
                }
            }
        }
        // A region of n points, h holes and f pieces has n + 2h - 2f triangles.
        const size_t holes = sizes.size() - outer;
        if (n + 2 * holes < 2 * outer + 1) return false;
        expectedTriangles = n + 2 * holes - 2 * outer;
        return regionArea > 0.0;
    }

    // The sweep: edges with the region to their right are open between their ends; each keeps
    // the lowest point seen right of it (its helper), and a diagonal goes in wherever a piece
    // would otherwise stop being monotone.
    bool Decompose() {
        std::vector<int> open;  // edges by their upper end, v -> next[v]
        std::vector<int> helper(n, -1);
        std::vector<char> merge(n, 0);
        auto below = [&](int a, int b) { return Before(p[static_cast<size_t>(b)], p[static_cast<size_t>(a)]); };
        auto remove = [&](int e) {
            auto it = std::find(open.begin(), open.end(), e);
            if (it == open.end()) return false;
            *it = open.back();
            open.pop_back();
            return true;
        };
        // The open edge nearest left of v; -1 when none or v lies on one.
        auto leftOf = [&](int v) {
            const Point& q = p[static_cast<size_t>(v)];
            int best = -1;
            double bestX = 0.0;
            for (int e : open) {
                const Point& u = p[static_cast<size_t>(e)];
                const Point& l = p[static_cast<size_t>(next[static_cast<size_t>(e)])];
                const double o = Orient(u, l, q);
                if (o == 0.0) return -1;
                if (o < 0.0) continue;
                const double x = u.y == l.y ? std::max(u.x, l.x) : u.x + (q.y - u.y) * (l.x - u.x) / (l.y - u.y);
                if (best < 0 || x > bestX) {
                    best = e;
                    bestX = x;
                }
            }
            return best;
        };
        auto connectMerge = [&](int e, int v) {
            const int h = helper[static_cast<size_t>(e)];
            if (h >= 0 && merge[static_cast<size_t>(h)]) diagonals.push_back({v, h});
        };
        for (int v : order) {
            const size_t vi = static_cast<size_t>(v);
            const int u = prev[vi];
            const int w = next[vi];
            const bool uBelow = below(u, v);
            const bool wBelow = below(w, v);
            const double turn = Orient(p[static_cast<size_t>(u)], p[vi], p[static_cast<size_t>(w)]);
            if (uBelow == wBelow && turn == 0.0) return false;
            if (uBelow && wBelow) {
                if (turn < 0.0) {  // split
                    const int e = leftOf(v);
                    if (e < 0) return false;
                    diagonals.push_back({v, helper[static_cast<size_t>(e)]});
                    helper[static_cast<size_t>(e)] = v;
                }
                open.push_back(v);
                helper[vi] = v;
            } else if (!uBelow && !wBelow) {
                connectMerge(u, v);
                if (!remove(u)) return false;
                if (turn < 0.0) {  // merge
                    merge[vi] = 1;
                    const int e = leftOf(v);
                    if (e < 0) return false;
                    connectMerge(e, v);
                    helper[static_cast<size_t>(e)] = v;
                }
            } else if (wBelow) {  // on a left boundary, going down
                connectMerge(u, v);
                if (!remove(u)) return false;
                open.push_back(v);
                helper[vi] = v;
            } else {
                const int e = leftOf(v);
                if (e < 0) return false;
                connectMerge(e, v);
                helper[static_cast<size_t>(e)] = v;
            }
        }
        return open.empty();
    }

    // Walks the pieces the diagonals cut the region into and triangulates each.
    bool TriangulatePieces(std::vector<int>& corners) {
        // Per point its neighbours in the pieces' walk: the contour's next and prev, and the
        // diagonals; only points with diagonals need more than next.
        std::vector<std::vector<int>> extra(n);
        for (const auto& [a, b] : diagonals) {
            if (a < 0 || b < 0 || a == b) return false;
            extra[static_cast<size_t>(a)].push_back(b);
            extra[static_cast<size_t>(b)].push_back(a);
        }
        // For a point with diagonals, its neighbours sorted counter-clockwise by direction.
        std::vector<std::vector<int>> around(n);
        for (size_t v = 0; v < n; ++v) {
            if (extra[v].empty()) continue;
            std::vector<int>& ring = around[v];
            ring = extra[v];
            ring.push_back(next[v]);
            ring.push_back(prev[v]);
            const Point& o = p[v];
            std::sort(ring.begin(), ring.end(), [&](int a, int b) {
                const Point& pa = p[static_cast<size_t>(a)];
                const Point& pb = p[static_cast<size_t>(b)];
                return std::atan2(pa.y - o.y, pa.x - o.x) < std::atan2(pb.y - o.y, pb.x - o.x);
            });
        }
        // After arriving at v from a, the walk leaves along the neighbour clockwise of a.
        auto step = [&](int a, int v) {
            const size_t vi = static_cast<size_t>(v);
            if (around[vi].empty()) return next[vi];
            const std::vector<int>& ring = around[vi];
            const size_t at = static_cast<size_t>(std::find(ring.begin(), ring.end(), a) - ring.begin());
            const int w = ring[(at + ring.size() - 1) % ring.size()];
            return w == prev[vi] && a != next[vi] ? -1 : w;
        };
        std::vector<char> boundaryDone(n, 0);
        std::vector<std::vector<char>> diagonalDone(n);
        for (size_t v = 0; v < n; ++v) {
            diagonalDone[v].assign(extra[v].size(), 0);
        }
        // Marks the walk's edge a -> b; false when walked already.
        auto take = [&](int a, int b) {
            const size_t ai = static_cast<size_t>(a);
            if (b == next[ai]) {
                if (boundaryDone[ai]) return false;
                boundaryDone[ai] = 1;
                return true;
            }
            for (size_t k = 0; k < extra[ai].size(); ++k) {
                if (extra[ai][k] == b) {
                    if (diagonalDone[ai][k]) return false;
                    diagonalDone[ai][k] = 1;
                    return true;
                }
            }
            return false;
        };
        std::vector<int> piece;
        auto walk = [&](int a, int b) {
            piece.clear();
            const int startA = a;
            const int startB = b;
            if (!take(a, b)) return true;  // walked already
            while (true) {
                piece.push_back(a);
                if (piece.size() > n) return false;
                const int c = step(a, b);
                if (c < 0) return false;
                a = b;
                b = c;
                if (a == startA && b == startB) break;
                if (!take(a, b)) return false;
            }
            return Monotone(piece, corners);
        };
        corners.reserve(3 * expectedTriangles);
        for (size_t v = 0; v < n; ++v) {
            if (!walk(static_cast<int>(v), next[v])) return false;
            for (int d : extra[v]) {
                if (!walk(static_cast<int>(v), d)) return false;
            }
        }
        return std::all_of(boundaryDone.begin(), boundaryDone.end(), [](char d) { return d != 0; });
    }

    void Emit(int a, int b, int c, std::vector<int>& corners, bool& ok) const {
        const double o = Orient(p[static_cast<size_t>(a)], p[static_cast<size_t>(b)], p[static_cast<size_t>(c)]);
        if (o == 0.0) {
            ok = false;
            return;
        }
        corners.push_back(a);
        corners.push_back(o > 0.0 ? b : c);
        corners.push_back(o > 0.0 ? c : b);
    }

    // A monotone piece, counter-clockwise: its points merged from the two chains in sweep order,
    // and every point joined to the chain points still visible from it.
    bool Monotone(const std::vector<int>& piece, std::vector<int>& corners) const {
        const size_t m = piece.size();
        if (m < 3) return false;
        auto pt = [&](int v) -> const Point& { return p[static_cast<size_t>(v)]; };
        size_t top = 0;
        size_t bottom = 0;
        for (size_t i = 1; i < m; ++i) {
            if (Before(pt(piece[i]), pt(piece[top]))) top = i;
            if (Before(pt(piece[bottom]), pt(piece[i]))) bottom = i;
        }
        // Counter-clockwise from the top runs down the left chain; the rest is the right one.
        struct Entry {
            int v;
            bool left;
        };
        std::vector<Entry> sorted;
        sorted.reserve(m);
        size_t l = (top + 1) % m;
        size_t r = (top + m - 1) % m;
        sorted.push_back({piece[top], true});
        while (l != bottom || r != bottom) {
            const bool takeLeft = r == bottom || (l != bottom && Before(pt(piece[l]), pt(piece[r])));
            if (takeLeft) {
                if (l == bottom) return false;
                sorted.push_back({piece[l], true});
                l = (l + 1) % m;
            } else {
                sorted.push_back({piece[r], false});
                r = (r + m - 1) % m;
            }
            if (sorted.size() > m) return false;
        }
        sorted.push_back({piece[bottom], false});
        if (sorted.size() != m) return false;
        for (size_t i = 1; i < m; ++i) {
            if (!Before(pt(sorted[i - 1].v), pt(sorted[i].v))) return false;  // not monotone
        }
        bool ok = true;
        std::vector<Entry> stack = {sorted[0], sorted[1]};
        for (size_t j = 2; j + 1 < m && ok; ++j) {
            const Entry u = sorted[j];
            if (u.left != stack.back().left) {
                for (size_t k = 0; k + 1 < stack.size(); ++k) {
                    Emit(u.v, stack[k].v, stack[k + 1].v, corners, ok);
                }
                const Entry last = stack.back();
                stack.clear();
                stack.push_back(last);
                stack.push_back(u);
            } else {
                Entry last = stack.back();
                stack.pop_back();
                while (!stack.empty()) {
                    const Entry s = stack.back();
                    // The diagonal to s runs inside when the chain turns towards the region at last.
                    const double turn =
                        u.left ? Orient(pt(s.v), pt(last.v), pt(u.v)) : Orient(pt(u.v), pt(last.v), pt(s.v));
                    if (turn <= 0.0) break;
                    Emit(u.v, last.v, s.v, corners, ok);
                    last = s;
                    stack.pop_back();
                }
                stack.push_back(last);
                stack.push_back(u);
            }
        }
        const int end = sorted[m - 1].v;
        for (size_t k = 0; k + 1 < stack.size() && ok; ++k) {
            Emit(end, stack[k].v, stack[k + 1].v, corners, ok);
        }
        return ok;
    }

    // The triangles are as many as the region needs and cover exactly its area.
    bool Adds(const std::vector<int>& corners) const {
        if (corners.size() != 3 * expectedTriangles) return false;
        double covered = 0.0;
        for (size_t k = 0; k < corners.size(); k += 3) {
            covered += Orient(p[static_cast<size_t>(corners[k])], p[static_cast<size_t>(corners[k + 1])],
                              p[static_cast<size_t>(corners[k + 2])]);
        }
        return std::fabs(covered - regionArea) <= 1e-9 * outlineArea;
    }
};

}  // namespace

bool SweepTriangulator::Triangulate(const std::vector<glm::vec2>& points, const std::vector<size_t>& contourSizes,
                                    std::vector<int>& corners) {
    corners.clear();
    size_t total = 0;
    for (size_t s : contourSizes) {
        if (s < 3) return false;
        total += s;
    }
    if (total != points.size() || total > static_cast<size_t>(INT32_MAX) / 4) return false;
    for (const glm::vec2& q : points) {
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
    }
    Sweep sweep(points, contourSizes);
    if (!sweep.Run(corners)) {
        corners.clear();
        return false;
    }
    return true;
}
