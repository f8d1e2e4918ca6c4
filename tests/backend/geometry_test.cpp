// The tessellation on its own: covered area (alpha-weighted) for shapes, rings and fills.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/backend/Tessellate.h"

namespace {

using namespace Engine;
constexpr float kPi = 3.14159265f;

// Alpha is linear over each triangle, so area times mean vertex alpha integrates it exactly.
float CoveredArea(const Gfx::Triangles& t) {
    float sum = 0;
    // An empty index list gives 0, which the empty rows below expect. Overlapping triangles count
    // twice, so an overlap shows up as too much area.
    for (size_t i = 0; i + 2 < t.indices.size(); i += 3) {
        const auto& a = t.vertices[static_cast<size_t>(t.indices[i])];
        const auto& b = t.vertices[static_cast<size_t>(t.indices[i + 1])];
        const auto& c = t.vertices[static_cast<size_t>(t.indices[i + 2])];
        // Half the cross product of two sides. The absolute value makes winding irrelevant, which
        // matters because the tests flip y. Legs of 100 and 50 give 2500, so two such opaque
        // triangles make up the 5000 of the plain rectangle.
        float area = std::fabs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y)) / 2;
        sum += area * (a.color.a + b.color.a + c.color.a) / 3;
    }
    return sum;
}

// Colour and transform keep their defaults. The expected areas hold only while that default colour
// is opaque, since area is weighted by alpha.
DrawCommand Shape(Rect r, float radius = 0, float outline = 0, FillMethod fill = FillMethod::None, float amount = 1) {
    DrawCommand d;
    d.rect = r;
    d.radius = radius;
    d.outline = outline;
    d.fill = fill;
    d.fillAmount = amount;
    return d;
}

// Each corner loses a square of side r but keeps a quarter circle, so four corners lose (4 - pi)
// r². For 100 x 50 with radius 20 that is about 343, leaving 4657.
float RoundedArea(float w, float h, float r) { return w * h - (4 - kPi) * r * r; }

TEST(Tessellate, CoveredAreaMatchesTheShape) {
    struct Row {
        const char* name;
        DrawCommand cmd;
        float scale;
        float want;
    };
    // The wanted areas are in local units. An outline of 10 leaves an 80 x 30 hole whose radius
    // shrinks from 20 to 10; with radius 5 nothing is left to round, so the hole has square
    // corners. An outline of 30 exceeds half the height, 25, and leaves no hole. Radius 400 is
    // held to that same 25.
    const Row rows[] = {
        {"rect", Shape({0, 0, 100, 50}), 1, 5000},
        {"rect scaled", Shape({0, 0, 100, 50}), 3, 5000},
        {"rounded", Shape({0, 0, 100, 50}, 20), 1, RoundedArea(100, 50, 20)},
        {"radius clamps to a pill", Shape({0, 0, 100, 50}, 400), 1, RoundedArea(100, 50, 25)},
        {"ring", Shape({0, 0, 100, 50}, 20, 10), 1, RoundedArea(100, 50, 20) - RoundedArea(80, 30, 10)},
        {"ring thicker than its radius", Shape({0, 0, 100, 50}, 5, 10), 1, RoundedArea(100, 50, 5) - 80 * 30},
        {"ring too thick is a fill", Shape({0, 0, 100, 50}, 0, 30), 1, 5000},
        {"horizontal 30%", Shape({0, 0, 100, 100}, 0, 0, FillMethod::Horizontal, 0.3f), 1, 3000},
        {"vertical 70%", Shape({0, 0, 100, 100}, 0, 0, FillMethod::Vertical, 0.7f), 1, 7000},
        {"radial eighth", Shape({0, 0, 100, 100}, 0, 0, FillMethod::Radial360, 0.125f), 1, 1250},
        {"radial half", Shape({0, 0, 100, 100}, 0, 0, FillMethod::Radial360, 0.5f), 1, 5000},
        {"radial 3/4", Shape({0, 0, 100, 100}, 0, 0, FillMethod::Radial360, 0.75f), 1, 7500},
        {"radial of a circle", Shape({0, 0, 100, 100}, 50, 0, FillMethod::Radial360, 0.3f), 1, 0.3f * kPi * 2500},
        {"radial ring", Shape({0, 0, 100, 100}, 50, 10, FillMethod::Radial360, 0.5f), 1, 0.5f * kPi * (2500 - 1600)},
        {"full fill is whole", Shape({0, 0, 100, 100}, 0, 0, FillMethod::Radial360, 1), 1, 10000},
        {"empty fill", Shape({0, 0, 100, 100}, 0, 0, FillMethod::Horizontal, 0), 1, 0},
        {"empty rect", Shape({0, 0, 0, 100}), 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DrawCommand c = row.cmd;
        // Negative y matches the canvas, where local y points up and pixel y points down.
        c.xf = Affine::Scale({row.scale, -row.scale});
        Gfx::Triangles t;
        Gfx::AddShape(c, {}, t);
        // Chords cut a little off curves: allow half a percent and a sixteenth of a pixel of edge.
        float perimeter = 2 * (c.rect.w + c.rect.h) * row.scale;
        // Area grows with the square of the scale: the rectangle at scale 3 wants 5000 * 9 =
        // 45000.
        float want = row.want * row.scale * row.scale;
        // For the plain rectangle the tolerance is 25 + 300 / 16 + 1, about 45.
        EXPECT_NEAR(CoveredArea(t), want, 0.005f * want + perimeter / 16 + 1);
    }
}

// The local span 10 to 50 becomes 20 to 100 in pixels. The fade straddles each edge by half a
// pixel, so the left side runs from clear at 19.5 to opaque at 20.5, and the right side ends at
// 100.5. The width must stay one pixel whatever the transform's scale.
TEST(Tessellate, EdgesFadeOverOnePixel) {
    DrawCommand c = Shape({10, 10, 40, 20}, 8);
    c.xf = Affine::Scale({2, 2});  // edges 1 px wide are half a local unit
    c.color = Color(1, 0, 0, 1);
    Gfx::Triangles t;
    Gfx::AddShape(c, {}, t);
    float minX = 1e9f, maxX = -1e9f, opaqueMinX = 1e9f;
    for (const auto& v : t.vertices) {
        minX = std::min(minX, v.pos.x);
        maxX = std::max(maxX, v.pos.x);
        // Picks out the inner, fully opaque vertices and skips the clear outer ones.
        if (v.color.a > 0.99f) opaqueMinX = std::min(opaqueMinX, v.pos.x);
    }
    EXPECT_NEAR(minX, 19.5f, 1e-3f);
    EXPECT_NEAR(maxX, 100.5f, 1e-3f);
    EXPECT_NEAR(opaqueMinX, 20.5f, 1e-3f);
}

TEST(Tessellate, GradientRunsTopToBottomInLocalSpace) {
    DrawCommand c = Shape({0, 0, 10, 100});
    c.xf = Affine::Scale({1, -1});
    c.gradient = true;
    c.color = Color(1, 0, 0, 1);
    c.color2 = Color(0, 0, 1, 1);
    Gfx::Triangles t;
    Gfx::AddShape(c, {}, t);
    for (const auto& v : t.vertices) {
        // Undoes the y flip of the transform to get back to local units.
        float localY = -v.pos.y;
        // The first colour sits at the top, y = 100, and the second at the bottom: at y = 25 blue
        // is 0.75 and red 0.25. The clamp covers edge vertices just outside the shape, such as y =
        // 100.5.
        float want = std::clamp((100 - localY) / 100, 0.f, 1.f);
        EXPECT_NEAR(v.color.b, want, 1e-4f);
        EXPECT_NEAR(v.color.r, 1 - want, 1e-4f);
    }
}

TEST(Tessellate, CornerSegmentsGrowWithRadiusWithinBounds) {
    int last = 0;
    for (float r : {1.f, 4.f, 16.f, 64.f, 256.f, 4096.f}) {
        int n = Gfx::CornerSegments(r);
        EXPECT_GE(n, last);
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 24);
        last = n;
    }
    // A constant count would pass the loop above, so this demands real growth.
    EXPECT_GT(Gfx::CornerSegments(64), Gfx::CornerSegments(4));
}

// The left edge falls near 10.5 and the top near 129.6, so the quad reaches whole pixels only if
// it is snapped.
TEST(Tessellate, UprightTextSitsOnWholePixels) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.xf = {1, 0, 0, -1, 0.3f, 200};
    c.rect = {10.2f, 50.4f, 80, 20};
    Gfx::Triangles t;
    Gfx::AddTextQuad(c, 80, 20, {}, t);
    // Fatal, as the checks below index the corners. They run from top left to top right to bottom
    // right, which the texture coordinates confirm.
    ASSERT_EQ(t.vertices.size(), 4u);
    for (const auto& v : t.vertices) {
        EXPECT_EQ(v.pos.x, std::round(v.pos.x));
        EXPECT_EQ(v.pos.y, std::round(v.pos.y));
    }
    EXPECT_EQ(t.vertices[1].pos.x - t.vertices[0].pos.x, 80);
    EXPECT_EQ(t.vertices[2].pos.y - t.vertices[1].pos.y, 20);
    EXPECT_EQ(t.vertices[0].uv, (Vec2{0, 0}));
    EXPECT_EQ(t.vertices[2].uv, (Vec2{1, 1}));

    // A picture much wider than its box is shrunk into it, keeping its aspect.
    Gfx::Triangles wide;
    // 160 x 20 into a box 80 wide halves both sides, giving 80 x 10.
    Gfx::AddTextQuad(c, 160, 20, {}, wide);
    EXPECT_NEAR(wide.vertices[1].pos.x - wide.vertices[0].pos.x, 80, 1e-3f);
    EXPECT_NEAR(wide.vertices[2].pos.y - wide.vertices[1].pos.y, 10, 1e-3f);
}

// Indices count from the start of the slice, not of the list. The slice's second index is 2, and
// with firstVertex 3 that is vertex 5 at (5, 6), moved by 100 to (105, 6). Without the offset it
// would be vertex 2, ending at (100, 1).
TEST(Tessellate, MeshSliceIsCheckedAndOffset) {
    DrawList list;
    list.vertices = {{{0, 0}, {}}, {{1, 0}, {}}, {{0, 1}, {}}, {{5, 5}, {}}, {{6, 5}, {}}, {{5, 6}, {}}};
    list.indices = {0, 1, 2, 0, 2, 1};
    DrawCommand c;
    c.kind = DrawCommand::Kind::Mesh;
    c.xf = Affine::Translate({100, 0});
    c.firstVertex = 3;
    c.vertexCount = 3;
    c.firstIndex = 3;
    c.indexCount = 3;
    Gfx::Triangles t;
    ASSERT_TRUE(Gfx::AddMesh(list, c, {}, t));
    ASSERT_EQ(t.indices.size(), 3u);
    EXPECT_EQ(t.vertices[static_cast<size_t>(t.indices[1])].pos, (Vec2{105, 6}));

    struct Bad {
        const char* why;
        uint32_t firstVertex, vertexCount, firstIndex, indexCount;
    };
    // The list holds six vertices and six indices, so 4 + 3 runs past either end. The last row
    // stays inside both, but its index 2 points beyond a slice of two vertices.
    for (Bad b : {Bad{"vertices past the end", 4, 3, 0, 3}, Bad{"indices past the end", 0, 3, 4, 3},
                  Bad{"index beyond the slice", 0, 2, 0, 3}}) {
        SCOPED_TRACE(b.why);
        c.firstVertex = b.firstVertex;
        c.vertexCount = b.vertexCount;
        c.firstIndex = b.firstIndex;
        c.indexCount = b.indexCount;
        Gfx::Triangles none;
        EXPECT_FALSE(Gfx::AddMesh(list, c, {}, none));
        // A refused mesh must add no indices, so nothing of it gets drawn.
        EXPECT_TRUE(none.indices.empty());
    }
}

}  // namespace
