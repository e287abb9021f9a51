#pragma once
#include <array>
#include <functional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

// Polygon tessellator over the GLU tessellator (CPU only, no GL context). Contours lie in the
// (x, y) plane; z is carried through but ignored. Output triangles are wound counter-clockwise
// seen from +z, whatever the orientation of the contours.
enum class ContourOrientation { ORIGINAL, CLOCKWISE, COUNTER_CLOCKWISE };
enum class WindingRule { EVEN_ODD, NON_ZERO, POSITIVE, NEGATIVE, ABS_GEQ_TWO };
enum class ElementType { POLYGONS };

struct TessVertex {
    static constexpr int NO_DATA = -1;

    glm::vec3 Position{0.0f};
    // The caller's reference for this vertex (an index into its own table); NO_DATA on a vertex
    // the tessellator invented at a crossing.
    int Data = NO_DATA;
};

class Tessellator {
public:
    // Gives the data of a vertex invented at `position` from up to four existing vertices
    // (NO_DATA where fewer) and their weights.
    using CombineCallback = std::function<int(const glm::vec3& position, const std::array<int, 4>& data,
                                              const std::array<float, 4>& weights)>;

    Tessellator();
    ~Tessellator();
    Tessellator(const Tessellator&) = delete;
    Tessellator& operator=(const Tessellator&) = delete;

    // Forcing an orientation reverses the contour when its signed area has the other sign.
    void AddContour(std::span<const TessVertex> contour, ContourOrientation orientation = ContourOrientation::ORIGINAL);

    // Triangulates every contour added so far and clears them. Only triangles are produced
    // (polygonSize must be 3). Without a combine callback an invented vertex gets NO_DATA.
    // Throws std::invalid_argument for another polygon size and std::runtime_error when GLU
    // reports an error.
    void Tessellate(WindingRule rule, ElementType elementType = ElementType::POLYGONS, int polygonSize = 3,
                    const CombineCallback& combine = nullptr);

    int ElementCount() const { return static_cast<int>(elements.size() / 3); }
    // Three indices into Vertices() per element.
    const std::vector<int>& Elements() const { return elements; }
    // The input vertices in the order added, then any invented ones.
    const std::vector<TessVertex>& Vertices() const { return vertices; }

    struct Session;

private:
    struct Contour {
        size_t first;
        size_t count;
    };

    void* tess = nullptr;
    std::vector<TessVertex> pending;
    std::vector<Contour> contours;
    std::vector<TessVertex> vertices;
    std::vector<int> elements;
};
