/*
 * Checks the triangles made from contours by their count, signed area and vertex data, so the
 * tests do not depend on which diagonal is chosen or on the order of the triangles. Contours are
 * added first, one Tessellate call turns them into vertices and elements, and the helpers read
 * those back. The cases cover orientation, holes, crossing edges, flat input and a refused polygon
 * size.
 */
#include <set>
#include <stdexcept>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "platform/tess/Tessellator.h"

namespace {

// Numbers the points upwards from firstData and puts them at z 0, so an output vertex can be
// traced to its input: four points from 10 carry 10 to 13.
std::vector<TessVertex> Polygon(std::initializer_list<glm::vec2> points, int firstData) {
    std::vector<TessVertex> out;
    int data = firstData;
    for (glm::vec2 p : points) {
        out.push_back({glm::vec3(p, 0.0f), data++});
    }
    return out;
}

// Signed area, positive when counter-clockwise: (0,0), (1,0), (1,1) gives 0.5. It reads three
// indices per element, so it fits triangles and not larger polygons.
double Area(const Tessellator& t, size_t element) {
    const auto& v = t.Vertices();
    const auto& e = t.Elements();
    glm::vec3 a = v[static_cast<size_t>(e[3 * element])].Position;
    glm::vec3 b = v[static_cast<size_t>(e[3 * element + 1])].Position;
    glm::vec3 c = v[static_cast<size_t>(e[3 * element + 2])].Position;
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// Overlapping triangles would push the sum above the area of the shape, so a matching total also
// speaks against overlaps.
double TotalArea(const Tessellator& t) {
    double sum = 0.0;
    for (int i = 0; i < t.ElementCount(); ++i) {
        double a = Area(t, static_cast<size_t>(i));
        EXPECT_GT(a, 0.0) << "element " << i << " is not counter-clockwise";
        sum += a;
    }
    return sum;
}

}  // namespace

TEST(TessellatorTest, SquareGivesTwoCounterClockwiseTrianglesWhateverTheContourOrientation) {
    for (ContourOrientation orientation :
         {ContourOrientation::ORIGINAL, ContourOrientation::CLOCKWISE, ContourOrientation::COUNTER_CLOCKWISE}) {
        for (bool reversed : {false, true}) {
            Tessellator tess;
            auto square = reversed ? Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 10)
                                   : Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 10);
            tess.AddContour(square, orientation);
            tess.Tessellate(WindingRule::EVEN_ODD, ElementType::POLYGONS, 3);
            ASSERT_EQ(tess.ElementCount(), 2);
            EXPECT_DOUBLE_EQ(TotalArea(tess), 1.0);
            // Two triangles hold six indices but share a diagonal, so the set comes down to the
            // four input corners.
            std::set<int> data;
            for (int index : tess.Elements()) {
                data.insert(tess.Vertices()[static_cast<size_t>(index)].Data);
            }
            EXPECT_EQ(data, (std::set<int>{10, 11, 12, 13}));
        }
    }
}

TEST(TessellatorTest, EvenOddMakesANestedContourAHole) {
    Tessellator tess;
    tess.AddContour(Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 0), ContourOrientation::CLOCKWISE);
    // Wound the same way as the outer square, so the hole comes from the even-odd rule: a point in
    // here lies inside two contours, an even number, and counts as outside.
    tess.AddContour(Polygon({{1, 1}, {3, 1}, {3, 3}, {1, 3}}, 4), ContourOrientation::CLOCKWISE);
    tess.Tessellate(WindingRule::EVEN_ODD);
    EXPECT_NEAR(TotalArea(tess), 16.0 - 4.0, 1e-9);

    Tessellator separate;
    separate.AddContour(Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0));
    separate.AddContour(Polygon({{5, 0}, {6, 0}, {6, 1}, {5, 1}}, 4));
    separate.Tessellate(WindingRule::EVEN_ODD);
    EXPECT_EQ(separate.ElementCount(), 4);
    EXPECT_NEAR(TotalArea(separate), 2.0, 1e-9);
}

TEST(TessellatorTest, CrossingContourStillTessellatesAndInventedVertexHasNoData) {
    // A bow tie: its two edges cross at (1, 1), which the tessellator must invent.
    Tessellator tess;
    // The path leaves two triangles, left and right of the crossing, each with base 2 and height
    // 1, so the total is 2. They are wound in opposite directions, yet both must come out
    // counter-clockwise.
    tess.AddContour(Polygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0));
    tess.Tessellate(WindingRule::EVEN_ODD);
    ASSERT_EQ(tess.ElementCount(), 2);
    EXPECT_NEAR(TotalArea(tess), 2.0, 1e-9);
    int invented = 0;
    // Walks the indices, not the vertices, so a vertex counts once for each triangle that uses it.
    for (int index : tess.Elements()) {
        const TessVertex& v = tess.Vertices()[static_cast<size_t>(index)];
        if (v.Data == TessVertex::NO_DATA) {
            ++invented;
            EXPECT_NEAR(v.Position.x, 1.0f, 1e-6f);
            EXPECT_NEAR(v.Position.y, 1.0f, 1e-6f);
        }
    }
    EXPECT_EQ(invented, 2);  // shared by both triangles

    // A combine callback names the data of the invented vertex.
    Tessellator named;
    named.AddContour(Polygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0));
    named.Tessellate(WindingRule::EVEN_ODD, ElementType::POLYGONS, 3,
                     [](const glm::vec3&, const std::array<int, 4>& data, const std::array<float, 4>&) {
                         EXPECT_NE(data[0], TessVertex::NO_DATA);
                         return 99;
                     });
    // Relies on the invented vertex being stored after the four input ones.
    EXPECT_EQ(named.Vertices().back().Data, 99);
}

TEST(TessellatorTest, DegenerateInputGivesNothingAndBadPolygonSizeThrows) {
    Tessellator tess;
    // Three points on one line enclose no area.
    tess.AddContour(Polygon({{0, 0}, {1, 0}, {2, 0}}, 0));
    tess.Tessellate(WindingRule::EVEN_ODD);
    EXPECT_EQ(tess.ElementCount(), 0);

    tess.AddContour(Polygon({{0, 0}, {1, 0}, {1, 1}}, 0));
    EXPECT_THROW(tess.Tessellate(WindingRule::EVEN_ODD, ElementType::POLYGONS, 4), std::invalid_argument);

    // The tessellator is reusable: contours are consumed by each call.
    tess.AddContour(Polygon({{0, 0}, {1, 0}, {1, 1}}, 0));
    // One element also shows that the contour of the refused call is gone: two identical triangles
    // would cancel out under even-odd and leave none.
    tess.Tessellate(WindingRule::EVEN_ODD);
    EXPECT_EQ(tess.ElementCount(), 1);
}
