// Cap and polygon triangulation through the GLU tessellator (SGI libtess, as shipped by Mesa).
// Three traps, all handled here: GLU emits fans and strips unless an edge-flag callback is set;
// without a combine callback one self-crossing contour makes it emit nothing for the whole
// polygon; and vertex data pointers must stay valid until gluTessEndPolygon.
#include "platform/tess/Tessellator.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <GL/glu.h>

#ifndef CALLBACK
#define CALLBACK
#endif

// What the GLU callbacks need during one Tessellate call, handed to them as the polygon pointer.
// It points at the caller's vectors and owns just the partly filled triangle and the first error,
// so it must not outlive that call.
struct Tessellator::Session {
    std::vector<TessVertex>* vertices;
    std::vector<int>* elements;
    const CombineCallback* combine;
    std::vector<int> triangle;
    GLenum error = 0;
};

namespace {

using Session = Tessellator::Session;

// Vertex data travels through GLU as (index + 1), so that index 0 is not a null pointer.
void* ToPointer(size_t index) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(index + 1));
}

// Undoes ToPointer; a null pointer would come back as -1.
int FromPointer(void* p) {
    return static_cast<int>(reinterpret_cast<uintptr_t>(p)) - 1;
}

// The primitive type can be ignored, because the edge-flag callback makes GLU send separate
// triangles.
void CALLBACK OnBegin(GLenum, void*) {}

// Empty but needed: GLU stops emitting fans and strips just because this callback is registered,
// and OnVertex relies on that by cutting the stream into threes.
void CALLBACK OnEdgeFlag(GLboolean, void*) {}

// Indices reach `elements` in whole triples, so its size stays a multiple of three.
void CALLBACK OnVertex(void* vertex, void* polygon) {
    auto* s = static_cast<Session*>(polygon);
    s->triangle.push_back(FromPointer(vertex));
    if (s->triangle.size() == 3) {
        s->elements->insert(s->elements->end(), s->triangle.begin(), s->triangle.end());
        s->triangle.clear();
    }
}

void CALLBACK OnEnd(void* polygon) {
    static_cast<Session*>(polygon)->triangle.clear();
}

// Called where edges cross or vertices merge. The new vertex goes at the end of `vertices`, so
// with four input vertices the first one invented gets index 4. The push may move the array, which
// is harmless because GLU holds indices and separate coordinates, not pointers into it.
void CALLBACK OnCombine(GLdouble coords[3], void* data[4], GLfloat weight[4], void** out, void* polygon) {
    auto* s = static_cast<Session*>(polygon);
    TessVertex v;
    v.Position = glm::vec3(static_cast<float>(coords[0]), static_cast<float>(coords[1]), static_cast<float>(coords[2]));
    if (*s->combine) {
        std::array<int, 4> source{};
        std::array<float, 4> weights{};
        for (int i = 0; i < 4; ++i) {
            // GLU passes null for sources it does not use. These become NO_DATA, so the callback
            // can tell them from real vertices.
            int index = data[i] ? FromPointer(data[i]) : -1;
            source[i] = index >= 0 ? (*s->vertices)[static_cast<size_t>(index)].Data : TessVertex::NO_DATA;
            weights[i] = weight[i];
        }
        v.Data = (*s->combine)(v.Position, source, weights);
    }
    s->vertices->push_back(v);
    *out = ToPointer(s->vertices->size() - 1);
}

// Keeps the first error, as later ones may just follow from it. It is recorded here and thrown by
// Tessellate after GLU returns, so no exception has to pass through the library's C frames.
void CALLBACK OnError(GLenum error, void* polygon) {
    auto* s = static_cast<Session*>(polygon);
    if (s->error == 0) {
        s->error = error;
    }
}

GLenum ToGlu(WindingRule rule) {
    switch (rule) {
    case WindingRule::EVEN_ODD:
        return GLU_TESS_WINDING_ODD;
    case WindingRule::NON_ZERO:
        return GLU_TESS_WINDING_NONZERO;
    case WindingRule::POSITIVE:
        return GLU_TESS_WINDING_POSITIVE;
    case WindingRule::NEGATIVE:
        return GLU_TESS_WINDING_NEGATIVE;
    case WindingRule::ABS_GEQ_TWO:
        return GLU_TESS_WINDING_ABS_GEQ_TWO;
    }
    return GLU_TESS_WINDING_ODD;
}

// Shoelace sum over the (x, y) outline, closed from the last point to the first. Positive means
// counter-clockwise: the unit square (0,0), (1,0), (1,1), (0,1) gives 1. An empty contour gives 0.
double SignedArea(const TessVertex* v, size_t n) {
    double area = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& p = v[i].Position;
        const glm::vec3& q = v[(i + 1) % n].Position;
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return area * 0.5;
}

GLUtesselator* Glu(void* p) {
    return static_cast<GLUtesselator*>(p);
}

}  // namespace

Tessellator::Tessellator() {
    GLUtesselator* t = gluNewTess();
    if (!t) {
        throw std::runtime_error("gluNewTess failed");
    }
    using Fn = void(CALLBACK*)();
    // The _DATA variants are used because they also pass the polygon pointer, which carries the
    // Session.
    gluTessCallback(t, GLU_TESS_BEGIN_DATA, reinterpret_cast<Fn>(&OnBegin));
    gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Fn>(&OnEdgeFlag));
    gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<Fn>(&OnVertex));
    gluTessCallback(t, GLU_TESS_END_DATA, reinterpret_cast<Fn>(&OnEnd));
    gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<Fn>(&OnCombine));
    gluTessCallback(t, GLU_TESS_ERROR_DATA, reinterpret_cast<Fn>(&OnError));
    // Fixes the projection plane. Left unset, GLU would work out a normal from the vertices, and
    // the winding of the output could flip with the input.
    gluTessNormal(t, 0.0, 0.0, 1.0);
    tess = t;
}

Tessellator::~Tessellator() {
    gluDeleteTess(Glu(tess));
}

void Tessellator::AddContour(std::span<const TessVertex> contour, ContourOrientation orientation) {
    size_t first = pending.size();
    pending.insert(pending.end(), contour.begin(), contour.end());
    double area = SignedArea(pending.data() + first, contour.size());
    // A contour with zero area has no direction to correct and stays as given. Reversing also
    // changes the order in Vertices(), so callers should match vertices by Data, not by position,
    // when they force an orientation.
    bool reverse = (orientation == ContourOrientation::CLOCKWISE && area > 0.0) ||
                   (orientation == ContourOrientation::COUNTER_CLOCKWISE && area < 0.0);
    if (reverse) {
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    }
    contours.push_back({first, contour.size()});
}

void Tessellator::Tessellate(WindingRule rule, ElementType, int polygonSize, const CombineCallback& combine) {
    // The inputs are taken before any check, so a call that throws still leaves the tessellator
    // empty and ready for new contours. The clears after the moves do not rely on what a
    // moved-from vector holds.
    vertices = std::move(pending);
    pending.clear();
    elements.clear();
    std::vector<Contour> toAdd = std::move(contours);
    contours.clear();
    if (polygonSize != 3) {
        throw std::invalid_argument("Tessellator: only triangles (polygon size 3) are supported, got " +
                                    std::to_string(polygonSize));
    }

    // GLU keeps pointers to the coordinates until the polygon ends.
    std::vector<GLdouble> coords(vertices.size() * 3);
    for (size_t i = 0; i < vertices.size(); ++i) {
        coords[3 * i] = vertices[i].Position.x;
        coords[3 * i + 1] = vertices[i].Position.y;
        coords[3 * i + 2] = vertices[i].Position.z;
    }
    size_t inputCount = vertices.size();
    // Room for invented vertices, to save reallocation; ten inputs reserve 36. It is no limit,
    // since OnCombine may grow beyond it.
    vertices.reserve(inputCount * 2 + 16);

    Session session{&vertices, &elements, &combine, {}, 0};
    GLUtesselator* t = Glu(tess);
    gluTessProperty(t, GLU_TESS_WINDING_RULE, ToGlu(rule));
    gluTessBeginPolygon(t, &session);
    for (const Contour& c : toAdd) {
        gluTessBeginContour(t);
        for (size_t i = c.first; i < c.first + c.count; ++i) {
            // `coords` has its full size before the first address is taken and must not grow until
            // gluTessEndPolygon returns.
            gluTessVertex(t, &coords[3 * i], ToPointer(i));
        }
        gluTessEndContour(t);
    }
    gluTessEndPolygon(t);

    if (session.error != 0) {
        // Drops triangles emitted before the error, so a caller that catches the exception does
        // not find half a result.
        elements.clear();
        const GLubyte* text = gluErrorString(session.error);
        throw std::runtime_error("GLU tessellation error " + std::to_string(session.error) + ": " +
                                 (text ? reinterpret_cast<const char*>(text) : "unknown"));
    }
}
