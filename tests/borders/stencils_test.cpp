// The shape stencils: the model's vertices and extents against the worked examples, and the
// plug-ins' masks against the model's stencils, cell by cell.
#include <gtest/gtest.h>

#include "tests/support/mask_fixture.h"
#include "tests/support/stamp_reference.h"

using namespace kuvtest;
using stampref::Vertex;
using Sliders = std::array<uint8_t, 7>;

namespace {

std::vector<std::pair<int32_t, int32_t>> pairs(const std::vector<Vertex>& vertices) {
    std::vector<std::pair<int32_t, int32_t>> result;
    for (const Vertex v : vertices) result.emplace_back(v.x, v.y);
    return result;
}

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

}  // namespace

TEST(ShapeStencils, ModelVerticesAsWorkedOut) {
    // h = 42, p = 4, S3 = 0: the polygon's second corner is limited from x = 42; the star keeps it.
    EXPECT_EQ(pairs(stampref::polygonVertices(42, 4, 0)), (Pairs{{21, 41}, {41, 20}, {21, 1}, {0, 22}}));
    EXPECT_EQ(pairs(stampref::starVertices(42, 4, 0)),
              (Pairs{{21, 41}, {28, 27}, {42, 20}, {28, 14}, {21, 1}, {14, 15}, {0, 22}, {14, 28}}));
    // The Sterne defaults.
    EXPECT_EQ(pairs(stampref::starVertices(42, 5, 192)),
              (Pairs{{2, 30}, {16, 29}, {22, 41}, {27, 28}, {41, 24}, {30, 17}, {32, 3}, {21, 12}, {8, 7}, {12, 20}}));
    // The Random Sterne I defaults.
    EXPECT_EQ(pairs(stampref::starVertices(21, 7, 64)),
              (Pairs{{7, 19}, {10, 14}, {14, 18}, {14, 12}, {19, 10}, {14, 9}, {17, 3}, {11, 6},
                     {10, 1}, {8, 6}, {2, 5}, {6, 10}, {1, 13}, {7, 13}}));
    // The 11-gon of the scattered polygons, with its extent 19.
    EXPECT_EQ(pairs(stampref::polygonVertices(21, 11, 64)),
              (Pairs{{7, 19}, {11, 19}, {16, 16}, {19, 11}, {19, 7}, {16, 2}, {11, 0}, {6, 2}, {2, 6}, {0, 11}, {2, 16}}));
    int32_t extent = -1;
    const stampref::Stencil polygon = stampref::polygon(21, 11, 64, 0, 255, &extent);
    EXPECT_EQ(extent, 19);
    EXPECT_EQ(stampref::innerCount(polygon, 19, 255), 275);
    EXPECT_EQ(stampref::innerCount(stampref::star(42, 5, 192, 255, 0), 42, 0), 633);
    EXPECT_EQ(stampref::innerCount(stampref::polygon(42, 5, 192, 255, 0, nullptr), 42, 0), 1015);
    EXPECT_EQ(stampref::innerCount(stampref::star(21, 7, 64, 0, 255), 21, 255), 160);
    // h = 2: the star's drawn area inside is the one cell (1, 1).
    EXPECT_EQ(stampref::innerCount(stampref::star(2, 3, 0, 0, 255), 2, 255), 1);
}

// Each stencil the plug-ins draw, read back through a lone edge star: for every size, point
// count and rotation the covered cells at offsets 1 … h − 1 are the model's.
TEST(ShapeStencils, EveryShapeMatchesTheModel) {
    const kuvhost::PluginHandle sterne = loadBuiltPlugin("sterne");
    const kuvhost::PluginHandle polygone = loadBuiltPlugin("polygone");
    ASSERT_TRUE(sterne && polygone);
    // Inset 55 and the widest spacing keep the first star at (55, 55) clear of the others.
    const Rect picture{0, 0, 400, 400};
    const auto run = kuvhost::coordinateRun(56, 56 + 84, 1);
    for (int32_t s0 = 0; s0 <= 255; s0 += 3)
        for (int32_t s4 : {0, 30, 95, 150, 255})
            for (int32_t s3 : {0, 1, 77, 255}) {
                const Sliders sliders{uint8_t(s0), 255, 0, uint8_t(s3), uint8_t(s4), 0, 0};
                const int32_t h = s0 / 3, p = s4 / 30 + 3;
                const stampref::Stencil star = stampref::star(h, p, s3, 255, 0);
                const stampref::Stencil polygon = stampref::polygon(h, p, s3, 255, 0, nullptr);
                const MaskResult stars = computeMask(*sterne, picture, sliders, run, run);
                const MaskResult polygons = computeMask(*polygone, picture, sliders, run, run);
                int32_t wrong = 0;
                for (int32_t u = 1; u < h; ++u)
                    for (int32_t v = 1; v < h; ++v) {
                        wrong += stars.at(v - 1, u - 1) != star.at(u, v);
                        wrong += polygons.at(v - 1, u - 1) != polygon.at(u, v);
                    }
                EXPECT_EQ(wrong, 0) << "S0 " << s0 << " S3 " << s3 << " S4 " << s4;
            }
}
