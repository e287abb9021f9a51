/*
 * Builds triangle meshes for simple solids, mostly by sweeping a closed 2D contour along the axis
 * of a frame. A contour is made and shaped first, stations along the axis are chosen, and the
 * extrusion joins one ring of vertices per station and caps both ends; the tube and the ellipsoid
 * are built on it, while the box and the ribbon place their own vertices. A mesh keeps its vertex
 * data in parallel arrays that must stay equal in length. Triangles are wound by comparing them
 * with an outward direction, so the shape code need not track contour orientation.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>

// The vertex count is taken before the arrays grow, because the other part's indices must be
// shifted by it: with 4 vertices here, its index 0 becomes 4. `o` must be another Part, as it is
// read while this one grows.
void Part::Append(const Part& o) {
    uint32_t base = static_cast<uint32_t>(positions.size());
    positions.insert(positions.end(), o.positions.begin(), o.positions.end());
    normals.insert(normals.end(), o.normals.begin(), o.normals.end());
    uvs.insert(uvs.end(), o.uvs.begin(), o.uvs.end());
    colors.insert(colors.end(), o.colors.begin(), o.colors.end());
    for (uint32_t i : o.indices) indices.push_back(base + i);
}

// Turns the surface inside out. Normals and winding have to flip together, or face culling and
// lighting would disagree about the front.
Part Part::Reversed() const {
    Part p = *this;
    for (auto& n : p.normals) n = -n;
    for (size_t i = 0; i + 2 < p.indices.size(); i += 3) std::swap(p.indices[i + 1], p.indices[i + 2]);
    return p;
}

void Part::Colorize(const std::function<glm::vec4(const glm::vec3&, const glm::vec3&)>& f) {
    for (size_t i = 0; i < positions.size(); ++i) colors[i] = f(positions[i], normals[i]);
}

// Normals go through the inverse transpose to stay perpendicular under uneven scaling: with x
// doubled, the direction (1, 1, 0) becomes (0.5, 1, 0) before normalizing. The matrix must be
// invertible, and as indices are untouched, winding still agrees with the normals only if it does
// not mirror.
void Part::Transform(const glm::mat4& m) {
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (auto& p : positions) p = glm::vec3(m * glm::vec4(p, 1.0f));
    for (auto& n : normals) n = glm::normalize(nm * n);
}

namespace {

constexpr float PI = 3.14159265358979f;

// Pushes to all four arrays at once, which keeps them parallel; Colorize relies on a colour being
// there for each position. Colours start white.
void AddVertex(Part& p, glm::vec3 pos, glm::vec3 n, glm::vec2 uv) {
    p.positions.push_back(pos);
    p.normals.push_back(n);
    p.uvs.push_back(uv);
    p.colors.push_back(glm::vec4(1.0f));
}

// Adds triangle (a, b, c) wound so that its normal agrees with `outward`.
void AddTriangle(Part& p, uint32_t a, uint32_t b, uint32_t c, glm::vec3 outward) {
    glm::vec3 n = glm::cross(p.positions[b] - p.positions[a], p.positions[c] - p.positions[a]);
    // Swapping two corners reverses the winding. A triangle of no area gives a dot product of zero
    // and keeps its order.
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    p.indices.insert(p.indices.end(), {a, b, c});
}

// The mean of the points, not of the area, so densely sampled stretches pull it towards them. The
// contour must not be empty.
glm::vec2 Centroid(const Contour& c) {
    glm::vec2 s(0.0f);
    for (auto& q : c) s += q;
    return s / static_cast<float>(c.size());
}

// Smooth normals from the faces of the side surface (caps keep their flat normals).
void SmoothNormals(Part& p, size_t firstIndex, size_t endIndex, size_t firstVertex, size_t endVertex) {
    for (size_t v = firstVertex; v < endVertex; ++v) p.normals[v] = glm::vec3(0.0f);
    for (size_t i = firstIndex; i + 2 < endIndex; i += 3) {
        uint32_t a = p.indices[i], b = p.indices[i + 1], c = p.indices[i + 2];
        // Left unnormalized on purpose of weighting: the cross product's length is twice the
        // triangle's area, so large faces count for more in the sum.
        glm::vec3 n = glm::cross(p.positions[b] - p.positions[a], p.positions[c] - p.positions[a]);
        for (uint32_t k : {a, b, c}) p.normals[k] += n;
    }
    for (size_t v = firstVertex; v < endVertex; ++v) {
        float l = glm::length(p.normals[v]);
        // A vertex touched only by triangles without area has no direction to normalize and gets a
        // fixed unit vector instead of a division by zero.
        p.normals[v] = l > 1e-12f ? p.normals[v] / l : glm::vec3(0, 1, 0);
    }
}

// Fills `cum` with one entry more than there are points, the last including the closing edge: a
// unit square gives 0, 1, 2, 3, 4 and returns 4.
float ContourLength(const Contour& c, std::vector<float>& cum) {
    cum.assign(c.size() + 1, 0.0f);
    for (size_t i = 0; i < c.size(); ++i) cum[i + 1] = cum[i] + glm::length(c[(i + 1) % c.size()] - c[i]);
    return cum.back();
}

}  // namespace

namespace Geometry {

// Samples by angle, starting at the +u end and going towards +v, without repeating the first
// point. An exponent of 2 gives a plain ellipse and larger ones a boxier outline: at 45 degrees u
// is 0.707a for 2 but 0.841a for 4. The halves may differ in height and exponent, yet both meet
// the middle line at u = ±a.
Contour SuperEllipse(glm::vec2 center, float a, float bBottom, float bTop, float nBottom, float nTop, int steps) {
    Contour c;
    for (int i = 0; i < steps; ++i) {
        float t = 2.0f * PI * static_cast<float>(i) / static_cast<float>(steps);
        float ct = std::cos(t), st = std::sin(t);
        bool top = st >= 0.0f;
        float n = top ? nTop : nBottom, b = top ? bTop : bBottom;
        // The power is taken of the absolute value, since a negative base with a fractional
        // exponent yields NaN; copysign puts the sign back.
        float u = a * std::copysign(std::pow(std::abs(ct), 2.0f / n), ct);
        float v = b * std::copysign(std::pow(std::abs(st), 2.0f / n), st);
        c.push_back(center + glm::vec2(u, v));
    }
    return c;
}

Contour Circle(glm::vec2 center, float r, int steps) {
    return SuperEllipse(center, r, r, r, 2.0f, 2.0f, steps);
}

// Clips against one limit and feeds the result to the other. Points on a limit are kept, and a
// contour wholly outside the slab comes back empty.
Contour ClipSlab(const Contour& c, float v0, float v1) {
    auto clip = [](const Contour& in, float limit, bool keepAbove) {
        Contour out;
        for (size_t i = 0; i < in.size(); ++i) {
            glm::vec2 a = in[i], b = in[(i + 1) % in.size()];
            bool ia = keepAbove ? a.y >= limit : a.y <= limit;
            bool ib = keepAbove ? b.y >= limit : b.y <= limit;
            if (ia) out.push_back(a);
            if (ia != ib) {
                // The ends lie on different sides here, so the divisor is not zero. From y = 0 to
                // y = 4 with the limit at 1, t is 0.25.
                float t = (limit - a.y) / (b.y - a.y);
                out.push_back(a + (b - a) * t);
            }
        }
        return out;
    };
    return clip(clip(c, v0, true), v1, false);
}

// Moves each point straight towards the pivot, not at right angles to the edges: at distance 5
// with d = 1 the offset is scaled by 0.8. Points no farther than d land on the pivot, so count and
// order are kept and the result can pair with the original in Tube.
Contour Inset(const Contour& c, glm::vec2 pivot, float d) {
    Contour out;
    for (auto& q : c) {
        glm::vec2 dir = q - pivot;
        float l = glm::length(dir);
        out.push_back(l > d ? pivot + dir * ((l - d) / l) : pivot);
    }
    return out;
}

// Stations crowd towards both ends, where a rounded edge curves most. For 0 to 10 with e = 1 and
// perEnd = 2 they are 0, 0.293, 1, 9, 9.707, 10. perEnd must be at least 1.
std::vector<float> RoundedStations(float t0, float t1, float e, int perEnd) {
    // Limits each rounding to half the length, so the two cannot cross.
    e = std::min(e, 0.5f * (t1 - t0));
    std::vector<float> head;
    for (int i = 0; i <= perEnd; ++i) {
        float phi = 0.5f * PI * static_cast<float>(i) / static_cast<float>(perEnd);
        head.push_back(e * (1.0f - std::cos(phi)));
    }
    std::vector<float> s;
    for (float d : head) s.push_back(t0 + d);
    for (size_t i = head.size(); i-- > 0;) {
        float t = t1 - head[i];
        // When the roundings meet in the middle both produce the same station; the strict test
        // keeps one, as a double would make a ring of flat quads.
        if (t > s.back()) s.push_back(t);
    }
    return s;
}

std::vector<float> StationsWithin(const std::vector<float>& stations, float t0, float t1) {
    std::vector<float> s{t0};
    // The strict bounds keep t0 and t1 from appearing twice. The input must be ascending for the
    // result to be.
    for (float t : stations)
        if (t > t0 && t < t1) s.push_back(t);
    s.push_back(t1);
    return s;
}

// Spaces rings + 1 stations evenly and hands over to the overload below; `rings` must be at least
// 1.
Part Extrude(const Contour& c, const Frame& f, float t0, float t1, int rings, glm::vec2 pivot,
             const std::function<float(float)>& scale, float uScale) {
    std::vector<float> stations;
    for (int r = 0; r <= rings; ++r)
        stations.push_back(t0 + (t1 - t0) * static_cast<float>(r) / static_cast<float>(rings));
    return Extrude(c, f, stations, pivot, scale, uScale);
}

// `scale` gives the section's size about the pivot at each station. The pivot should lie inside
// the contour, because the side's outward directions and the cap fans both start from it. At least
// two stations are needed for a side.
Part Extrude(const Contour& c, const Frame& f, const std::vector<float>& stations, glm::vec2 pivot,
             const std::function<float(float)>& scale, float uScale) {
    Part p;
    const float t0 = stations.front(), t1 = stations.back();
    const int rings = static_cast<int>(stations.size()) - 1;
    size_t n = c.size();
    std::vector<float> cum;
    float len = ContourLength(c, cum);
    auto at = [&](glm::vec2 q, float t) { return f.origin + f.axis * t + f.u * q.x + f.v * q.y; };
    auto shaped = [&](size_t j, float t) { return pivot + (c[j % n] - pivot) * scale(t); };
    // Side: rings x (n + 1) vertices, the seam duplicated for its uv.
    for (int r = 0; r <= rings; ++r) {
        float t = stations[static_cast<size_t>(r)];
        // The extra vertex at j = n repeats point 0 with v = 1; sharing the first one would run
        // the last quad's texture back to 0.
        for (size_t j = 0; j <= n; ++j) {
            // u in contour lengths, so texels are square whatever the object's length.
            AddVertex(p, at(shaped(j, t), t), glm::vec3(0.0f), {uScale * (t - t0) / len, cum[j] / len});
        }
    }
    for (int r = 0; r < rings; ++r) {
        float tm = 0.5f * (stations[static_cast<size_t>(r)] + stations[static_cast<size_t>(r) + 1]);
        glm::vec3 axisPoint = at(pivot, tm);
        for (size_t j = 0; j < n; ++j) {
            // Index a is on ring r and b at the same place on the next ring: with n = 4, r = 1, j
            // = 2 they are 7 and 12.
            uint32_t a = static_cast<uint32_t>(r * (n + 1) + j), b = a + static_cast<uint32_t>(n + 1);
            glm::vec3 mid = (p.positions[a] + p.positions[b + 1]) * 0.5f;
            // Removes the part along the axis, leaving a purely sideways direction to wind the
            // quad by even where the section tapers.
            glm::vec3 out = mid - axisPoint - f.axis * glm::dot(mid - axisPoint, f.axis);
            AddTriangle(p, a, b, b + 1, out);
            AddTriangle(p, a, b + 1, a + 1, out);
        }
    }
    // Has to run before the caps are added. They bring their own rim vertices, so the edge stays
    // sharp.
    SmoothNormals(p, 0, p.indices.size(), 0, p.positions.size());
    // Flat caps: a fan around the pivot at each end.
    for (int end = 0; end < 2; ++end) {
        float t = end ? t1 : t0;
        glm::vec3 out = end ? f.axis : -f.axis;
        float s = scale(t);
        uint32_t center = static_cast<uint32_t>(p.positions.size());
        AddVertex(p, at(pivot, t), out, {0.5f, 0.5f});
        for (size_t j = 0; j < n; ++j) {
            glm::vec2 q = shaped(j, t);
            AddVertex(p, at(q, t), out, {0.5f + (q.x - pivot.x) * s, 0.5f + (q.y - pivot.y) * s});
        }
        for (size_t j = 0; j < n; ++j) {
            AddTriangle(p, center, center + 1 + static_cast<uint32_t>(j),
                        center + 1 + static_cast<uint32_t>((j + 1) % n), out);
        }
    }
    return p;
}

// `outer` and `inner` need equal point counts in matching order, since the ring caps join them
// index by index. Both walls are swept about the outer contour's centroid, which must therefore
// lie inside the inner one too.
Part Tube(const Contour& outer, const Contour& inner, const Frame& f, float t0, float t1, int rings, float uScale) {
    auto one = [](float) { return 1.0f; };
    glm::vec2 pivot = Centroid(outer);
    Part p;
    // Outer wall and inner wall (reversed) without their caps, then ring caps.
    auto side = [&](const Contour& c, bool reverse) {
        Part s = Extrude(c, f, t0, t1, rings, pivot, one, uScale);
        // Extrude writes the side before the caps, so cutting the arrays here removes just the
        // caps. With 2 rings and 8 points that leaves 2 * 8 * 6 = 96 indices and 3 * 9 = 27
        // vertices.
        size_t sideIdx = static_cast<size_t>(rings) * c.size() * 6;
        size_t sideVerts = static_cast<size_t>(rings + 1) * (c.size() + 1);
        s.indices.resize(sideIdx);
        s.positions.resize(sideVerts), s.normals.resize(sideVerts), s.uvs.resize(sideVerts), s.colors.resize(sideVerts);
        return reverse ? s.Reversed() : s;
    };
    p.Append(side(outer, false));
    p.Append(side(inner, true));
    size_t n = outer.size();
    auto at = [&](glm::vec2 q, float t) { return f.origin + f.axis * t + f.u * q.x + f.v * q.y; };
    for (int end = 0; end < 2; ++end) {
        float t = end ? t1 : t0;
        glm::vec3 out = end ? f.axis : -f.axis;
        uint32_t base = static_cast<uint32_t>(p.positions.size());
        for (size_t j = 0; j < n; ++j) AddVertex(p, at(outer[j], t), out, outer[j] - pivot + glm::vec2(0.5f));
        for (size_t j = 0; j < n; ++j) AddVertex(p, at(inner[j], t), out, inner[j] - pivot + glm::vec2(0.5f));
        for (size_t j = 0; j < n; ++j) {
            uint32_t o0 = base + static_cast<uint32_t>(j), o1 = base + static_cast<uint32_t>((j + 1) % n);
            // The cap holds all outer points and then all inner ones, so adding n steps across the
            // ring.
            uint32_t i0 = o0 + static_cast<uint32_t>(n), i1 = o1 + static_cast<uint32_t>(n);
            AddTriangle(p, o0, o1, i1, out);
            AddTriangle(p, o0, i1, i0, out);
        }
    }
    return p;
}

Part Box(glm::vec3 mn, glm::vec3 mx) {
    Part p;
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            glm::vec3 normal(0.0f);
            normal[axis] = side ? 1.0f : -1.0f;
            int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            uint32_t base = static_cast<uint32_t>(p.positions.size());
            // Each face has four vertices of its own to keep its normal flat. The corners run
            // around the face, so triangles 0-1-2 and 0-2-3 cover it without overlap.
            for (int k = 0; k < 4; ++k) {
                glm::vec3 q;
                q[axis] = side ? mx[axis] : mn[axis];
                q[a1] = (k == 1 || k == 2) ? mx[a1] : mn[a1];
                q[a2] = k >= 2 ? mx[a2] : mn[a2];
                // Texture coordinates are the positions themselves, with y as the second one on
                // the four upright faces; the y faces use z and x.
                AddVertex(p, q, normal, {q[a1 == 1 ? a2 : a1], q[a1 == 1 ? a1 : a2]});
            }
            AddTriangle(p, base, base + 1, base + 2, normal);
            AddTriangle(p, base, base + 2, base + 3, normal);
        }
    }
    return p;
}

// Closes an open band between two curves of equal point count, at least two each. Wall segments do
// not share vertices, so they stay flat-shaded.
Part Ribbon(const std::vector<glm::vec2>& inner, const std::vector<glm::vec2>& outer, const Frame& f, float t0,
            float t1) {
    Part p;
    const size_t n = inner.size();
    auto at = [&](glm::vec2 q, float t) { return f.origin + f.axis * t + f.u * q.x + f.v * q.y; };
    // One closed loop: out along the outer curve, back along the inner one. Its walls face away
    // from the band's own middle line, found per segment from the matching point on the other curve.
    std::vector<glm::vec2> loop(outer.begin(), outer.end());
    loop.insert(loop.end(), inner.rbegin(), inner.rend());
    const size_t m = loop.size();
    // Maps a loop index to the point across the band. With n = 3 the loop is o0 o1 o2 i2 i1 i0, so
    // k = 3 (i2) gives outer[2].
    auto other = [&](size_t k) { return k < n ? inner[k] : outer[2 * n - 1 - k]; };
    for (size_t k = 0; k < m; ++k) {
        size_t k1 = (k + 1) % m;
        glm::vec2 a = loop[k], b = loop[k1];
        // On an end wall this midpoint coincides with the wall's own and gives no direction, hence
        // the two replacements below.
        glm::vec2 inside = 0.5f * (other(k) + other(k1));
        // The two short end walls face away from the band's next point along it.
        if (k == n - 1) inside = 0.5f * (inner[n - 2] + outer[n - 2]);
        if (k == m - 1) inside = 0.5f * (inner[1] + outer[1]);
        glm::vec2 e = b - a;
        glm::vec2 nrm(e.y, -e.x);
        if (glm::dot(nrm, 0.5f * (a + b) - inside) < 0.0f) nrm = -nrm;
        float l = glm::length(nrm);
        // Repeated points make a segment of no length, which takes f.v rather than normalizing
        // zero.
        glm::vec3 n3 = l > 1e-12f ? glm::normalize(f.u * nrm.x + f.v * nrm.y) : f.v;
        uint32_t base = static_cast<uint32_t>(p.positions.size());
        float u0 = static_cast<float>(k) / static_cast<float>(m),
              u1 = static_cast<float>(k + 1) / static_cast<float>(m);
        AddVertex(p, at(a, t0), n3, {0.0f, u0});
        AddVertex(p, at(b, t0), n3, {0.0f, u1});
        AddVertex(p, at(b, t1), n3, {t1 - t0, u1});
        AddVertex(p, at(a, t1), n3, {t1 - t0, u0});
        AddTriangle(p, base, base + 1, base + 2, n3);
        AddTriangle(p, base, base + 2, base + 3, n3);
    }
    for (int end = 0; end < 2; ++end) {
        float t = end ? t1 : t0;
        glm::vec3 out = end ? f.axis : -f.axis;
        uint32_t base = static_cast<uint32_t>(p.positions.size());
        for (size_t j = 0; j < n; ++j) {
            AddVertex(p, at(inner[j], t), out, inner[j] + glm::vec2(0.5f));
            AddVertex(p, at(outer[j], t), out, outer[j] + glm::vec2(0.5f));
        }
        for (size_t j = 0; j + 1 < n; ++j) {
            // Inner and outer points alternate, so one step along the band is two indices. The
            // band is open: n points make n - 1 quads, with no wrap.
            uint32_t i0 = base + static_cast<uint32_t>(2 * j), o0 = i0 + 1, i1 = i0 + 2, o1 = i0 + 3;
            AddTriangle(p, i0, o0, o1, out);
            AddTriangle(p, i0, o1, i1, out);
        }
    }
    return p;
}

// Sweeps an ellipse whose size follows a half circle along the axis. The frame supplies only
// directions, as its origin is replaced by `center`; `length` must be positive.
Part Ellipsoid(glm::vec3 center, float radiusU, float radiusV, float length, const Frame& f, int steps, int perEnd) {
    Contour c = SuperEllipse({0.0f, 0.0f}, radiusU, radiusV, radiusV, 2.0f, 2.0f, steps);
    const float h = 0.5f * length;
    auto scale = [h](float t) {
        float k = std::min(1.0f, std::abs(t) / h);
        // At 0.6 of the half length the factor is 0.8. The floor of 0.12 ends each pole in a small
        // flat cap instead of a ring collapsed to a point.
        return std::max(0.12f, std::sqrt(std::max(0.0f, 1.0f - k * k)));
    };
    Frame g = f;
    g.origin = center;
    // With the rounding equal to h, stations fall at equal angles along the profile and the halves
    // share the middle one: perEnd = 4 gives 9 stations.
    return Extrude(c, g, RoundedStations(-h, h, h, perEnd), {0.0f, 0.0f}, scale, 1.0f);
}

}  // namespace Geometry
