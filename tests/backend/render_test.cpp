// Screenshots of small draw lists, checked at chosen pixels.
#include <functional>

#include "tests/backend/Fixture.h"

namespace BackendTest {
namespace {

// The background is far from each of the drawing colours below, and from black, so a probe that
// expects it fails if something was drawn there, and a probe on a shape fails if nothing was.
const Color kBg = Color::Hex(0x203040);
const Color kRed = Color::Hex(0xFF0000), kBlue = Color::Hex(0x0000FF), kGreen = Color::Hex(0x00C000);
const Color kWhite = Color::White(), kYellow = Color::Hex(0xFFE000), kOrange = Color::Hex(0xFF8000);
const Color kMagenta = Color::Hex(0xFF00FF), kCyan = Color::Hex(0x00FFFF);

// One pixel to look at after a case is drawn. Rows count downwards from the top, while the draw
// commands in the cases use y up, so each probe needs its row converted: in a picture 240 high, y
// up 20 to 80 becomes rows 160 to 219.
struct Probe {
    int x, y;  // pixels, y down
    Rgb want;
    const char* what;
};

// A case is data plus a function: build appends commands to a list that already has its clear
// colour, and the probes then say what the resulting picture must show.
struct Case {
    const char* name;
    std::function<void(DrawList&, Headless&)> build;
    std::vector<Probe> probes;
};

// The clip rectangle is given straight in pixels with y down and gets no transform, unlike the
// shapes, which go through Up(). It stays in force until the matching Pop().
DrawCommand Clip(Rect pixels) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::PushClip;
    d.clip = pixels;
    return d;
}
// Undoes the latest Clip(). Each Clip() pushed in a list needs one of these, or it goes on cutting
// the commands that follow.
DrawCommand Pop() {
    DrawCommand d;
    d.kind = DrawCommand::Kind::PopClip;
    return d;
}

// Blends first and converts to pixel values last. A t of 0 gives a and 1 gives b, so it serves
// both for a place along a gradient and for a colour laid over the background with alpha t.
Rgb Mix(Color a, Color b, float t) { return ToRgb(Color::Lerp(a, b, t)); }

class Render : public Headless {
protected:
    // Builds the list, takes the picture and compares every probe. The size is asserted before
    // pixels are read, because the probe positions are only meaningful in a W by H picture. A
    // failed ASSERT leaves this function but not the loop that calls it, so the remaining cases
    // still run. The allowance of 14 absorbs rounding and small differences in blending while
    // still telling the test colours apart.
    void Check(const Case& c) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.clearColor = kBg;
        c.build(list, *this);
        Picture p = Shot(list, c.name);
        ASSERT_EQ(p.width, W);
        ASSERT_EQ(p.height, H);
        for (const Probe& probe : c.probes)
            EXPECT_LE(Distance(p.At(probe.x, probe.y), probe.want), 14)
                << probe.what << " at (" << probe.x << "," << probe.y << ") is " << p.At(probe.x, probe.y)
                << ", want " << probe.want;
    }
};

// Each case isolates one feature of the draw list. Probes come in pairs where possible, one just
// inside a boundary and one just outside, so a shape that is shifted, mirrored or too large fails
// as surely as one that is absent.
TEST_F(Render, ShapesFillsClipsAndMeshesLandWhereExpected) {
    const Rgb bg = ToRgb(kBg);
    // Edges are half open. In the first case x runs from 20 to 120, so column 20 is red while 19
    // and 120 are background. In the last case the left edge is at 20.5, so column 20 is half
    // covered and must be an even mix of white and background.
    const std::vector<Case> cases = {
        {"solid_rect",
         [](DrawList& l, Headless&) { l.commands.push_back(RectCmd({20, 20, 100, 60}, kRed, Headless::Up())); },
         {{70, 190, ToRgb(kRed), "inside"},
          {20, 165, ToRgb(kRed), "first column"},
          {19, 190, bg, "left of it"},
          {120, 190, bg, "right of it"},
          {70, 159, bg, "above it (y is flipped)"},
          {70, 220, bg, "below it"}}},
        {"rounded_gradient",
         [](DrawList& l, Headless&) {
             // The square spans 40 to 200 on both axes, which the flip maps onto itself in a 240
             // high picture. Probes use pixel centres: row 45 has its centre at 45.5, 5.5 below
             // the top edge, hence 5.5/160 of the way to the second colour.
             auto d = RectCmd({40, 40, 160, 160}, kRed, Headless::Up());
             // The corner arc is centred on (80, 80). Pixel (56, 56) is about 33 from it and is
             // filled; pixel (42, 42) is about 53 away, beyond the radius of 40, and shows the
             // background.
             d.radius = 40;
             d.gradient = true;
             d.color2 = kBlue;
             l.commands.push_back(d);
         },
         {{120, 45, Mix(kRed, kBlue, 5.5f / 160), "top is the first colour"},
          {120, 120, Mix(kRed, kBlue, 0.5f), "middle is halfway"},
          {120, 195, Mix(kRed, kBlue, 155.5f / 160), "bottom is the second colour"},
          {42, 42, bg, "corner is rounded off"},
          {197, 197, bg, "opposite corner too"},
          {56, 56, Mix(kRed, kBlue, 16.5f / 160), "inside the corner arc"}}},
        {"ring",
         [](DrawList& l, Headless&) {
             auto d = RectCmd({40, 40, 160, 160}, kWhite, Headless::Up());
             // A radius of half the side turns the square into a circle round (120, 120). The
             // outline lies inward from the edge, so the band covers distances 60 to 80: row 50 is
             // 69.5 from the centre and white, row 63 is 56.5 away and already in the hole.
             d.radius = 80;
             d.outline = 20;
             l.commands.push_back(d);
         },
         {{120, 50, ToRgb(kWhite), "top of the band"},
          {190, 120, ToRgb(kWhite), "right of the band"},
          {120, 120, bg, "hole"},
          {120, 63, bg, "just inside the band"},
          {120, 35, bg, "outside"},
          {50, 50, bg, "outside the circle's corner"}}},
        {"meshes_use_their_slice",
         [](DrawList& l, Headless&) {
             auto add = [&](std::vector<Vec2> pts, Color c) {
                 DrawCommand d;
                 d.kind = DrawCommand::Kind::Mesh;
                 d.xf = Headless::Up();
                 // The slice starts must be read before the points are appended. For the second
                 // triangle both are 3, the number of vertices and indices the first one left
                 // behind.
                 d.firstVertex = static_cast<uint32_t>(l.vertices.size());
                 d.firstIndex = static_cast<uint32_t>(l.indices.size());
                 d.vertexCount = 3;
                 d.indexCount = 3;
                 for (Vec2 p : pts) l.vertices.push_back({p, c});
                 // The indices start again at 0 for each mesh and count from its firstVertex. A
                 // back end that took them as positions in the whole vertex array would draw the
                 // yellow triangle twice and no green one.
                 for (uint32_t i : {0u, 1u, 2u}) l.indices.push_back(i);
                 l.commands.push_back(d);
             };
             add({{10, 230}, {40, 230}, {10, 200}}, kYellow);
             add({{60, 20}, {220, 20}, {140, 180}}, kGreen);
         },
         {{18, 18, ToRgb(kYellow), "first mesh"},
          {140, 160, ToRgb(kGreen), "second mesh, indices relative to its first vertex"},
          {70, 80, bg, "outside the second triangle"}}},
        {"clips_intersect_and_pop",
         [](DrawList& l, Headless&) {
             l.commands.push_back(Clip({0, 0, 120, 240}));
             l.commands.push_back(RectCmd({0, 0, 240, 120}, kOrange, Headless::Up()));
             // The inner clip must narrow the outer one, not replace it: together they leave
             // columns 60 to 119 and rows 0 to 119. Pixel (150, 60) lies in the inner clip alone,
             // so it turns cyan if the two are not intersected.
             l.commands.push_back(Clip({60, 0, 120, 120}));
             l.commands.push_back(RectCmd({0, 120, 240, 120}, kCyan, Headless::Up()));
             l.commands.push_back(Pop());
             l.commands.push_back(Pop());
             // This rectangle lies to the right of both clips, so it shows only if both pops took
             // effect.
             l.commands.push_back(RectCmd({150, 190, 80, 40}, kMagenta, Headless::Up()));
         },
         {{60, 180, ToRgb(kOrange), "inside the clip"},
          {180, 180, bg, "outside the clip"},
          {90, 60, ToRgb(kCyan), "inside both clips"},
          {30, 60, bg, "outside the inner clip"},
          {150, 60, bg, "outside the outer clip"},
          {190, 30, ToRgb(kMagenta), "after the pops nothing clips"}}},
        {"radial_quarter",
         [](DrawList& l, Headless&) {
             auto d = RectCmd({40, 40, 160, 160}, kWhite, Headless::Up());
             d.fill = FillMethod::Radial360;
             // The sweep starts at 12 o'clock and runs clockwise, so a quarter fills just the top
             // right part.
             d.fillAmount = 0.25f;
             l.commands.push_back(d);
         },
         {{160, 80, ToRgb(kWhite), "from 12 to 3 o'clock"},
          {80, 80, bg, "top left"},
          {80, 160, bg, "bottom left"},
          {160, 160, bg, "bottom right"}}},
        {"radial_past_half",
         [](DrawList& l, Headless&) {
             auto d = RectCmd({40, 40, 160, 160}, kWhite, Headless::Up());
             d.radius = 20;
             d.fill = FillMethod::Radial360;
             // The sweep ends at 0.6 * 360 = 216 degrees. Pixel (104, 167) lies at about 198
             // degrees and is kept; (73, 137) lies at about 249 and is dropped. An end angle
             // beyond 180 checks that the cut still works when more than a half turn is kept.
             d.fillAmount = 0.6f;
             l.commands.push_back(d);
         },
         {{160, 80, ToRgb(kWhite), "first quarter"},
          {160, 160, ToRgb(kWhite), "second quarter"},
          {104, 167, ToRgb(kWhite), "just past 6 o'clock"},
          {73, 137, bg, "beyond the end angle"},
          {80, 80, bg, "last quarter"}}},
        {"linear_fills",
         [](DrawList& l, Headless&) {
             auto h = RectCmd({40, 180, 160, 40}, kGreen, Headless::Up());
             h.fill = FillMethod::Horizontal;
             // A horizontal fill keeps the left part: x from 40 to 120 out of 40 to 200.
             h.fillAmount = 0.5f;
             l.commands.push_back(h);
             auto v = RectCmd({40, 20, 160, 100}, kYellow, Headless::Up());
             v.fill = FillMethod::Vertical;
             // A vertical fill grows from the bottom: of rows 120 to 219 the last 25 remain, 195
             // to 219.
             v.fillAmount = 0.25f;
             l.commands.push_back(v);
         },
         {{60, 40, ToRgb(kGreen), "left half kept"},
          {160, 40, bg, "right half dropped"},
          {120, 210, ToRgb(kYellow), "bottom quarter kept"},
          {120, 150, bg, "the rest dropped"}}},
        {"rotated_rect",
         [](DrawList& l, Headless&) {
             // Transforms apply from right to left: the rectangle turns about its own centre at
             // the origin, then moves to (120, 120), then is flipped to pixels. It ends up 20 wide
             // and 80 tall.
             Affine xf = Headless::Up() * Affine::Translate({120, 120}) * Affine::Rotate(90);
             l.commands.push_back(RectCmd({-40, -10, 80, 20}, kRed, xf));
         },
         {{120, 90, ToRgb(kRed), "turned upright"}, {145, 120, bg, "where it would lie unturned"}}},
        {"feathered_edge",
         [](DrawList& l, Headless&) { l.commands.push_back(RectCmd({20.5f, 20, 50, 50}, kWhite, Headless::Up())); },
         {{20, 200, Mix(kBg, kWhite, 0.5f), "an edge through the middle of a pixel is half covered"},
          {21, 200, ToRgb(kWhite), "the next pixel is whole"}}},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(Render, ImagesMapUvWithVDownAndTint) {
    // Quadrants of 2x2 texels: top red, green; bottom blue, white. Probes avoid the seams, where
    // linear filtering may blend neighbours.
    std::string path = (TempDir() / "quads.png").string();
    std::vector<Uint32> texels(16);
    // Texels are stored row by row from the top, with alpha in the highest byte, then red, green
    // and blue. For example x = 2, y = 1 is element 6 and green.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texels[static_cast<size_t>(y * 4 + x)] =
                y < 2 ? (x < 2 ? 0xFFFF0000 : 0xFF00FF00) : (x < 2 ? 0xFF0000FF : 0xFFFFFFFF);
    WritePng(path, 4, 4, texels);
    int w = 0, h = 0;
    int tex = backend->LoadTexture(path, w, h);
    // An id of 0 means the load failed. The cases below draw with this id, so the test stops here
    // rather than reporting many wrong pixels.
    ASSERT_NE(tex, 0);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);

    // The uv rectangle is a corner and a size in fractions of the picture, with v counted from its
    // top. So {0.5, 0, 0.5, 0.5} picks the top right quadrant, although the target rectangle
    // itself is placed with y up.
    auto image = [&](Rect r, Rect uv, Color tint) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Image;
        d.xf = Up();
        d.rect = r;
        d.texture = tex;
        d.uv = uv;
        d.color = tint;
        return d;
    };
    const Rgb bg = ToRgb(kBg);
    const std::vector<Case> cases = {
        {"whole",
         [&](DrawList& l, Headless&) { l.commands.push_back(image({40, 40, 160, 160}, {0, 0, 1, 1}, kWhite)); },
         {{70, 70, {255, 0, 0}, "top left texel on top left"},
          {170, 70, {0, 255, 0}, "top right"},
          {70, 170, {0, 0, 255}, "bottom left"},
          {170, 170, {255, 255, 255}, "bottom right"},
          {20, 20, bg, "outside"}}},
        {"uv_part",
         [&](DrawList& l, Headless&) { l.commands.push_back(image({40, 40, 160, 160}, {0.5f, 0, 0.5f, 0.5f}, kWhite)); },
         {{120, 120, {0, 255, 0}, "only the top right quadrant"}, {150, 90, {0, 255, 0}, "everywhere"}}},
        {"tinted",
         [&](DrawList& l, Headless&) {
             // The tint multiplies the texel before blending. Blue times yellow has no channel in
             // common and gives black, which at half alpha halves the background from (32, 48, 64)
             // to (16, 24, 32).
             l.commands.push_back(image({40, 40, 160, 160}, {0, 0, 1, 1}, kYellow.WithAlpha(0.5f)));
         },
         {{170, 170, Mix(kBg, kYellow, 0.5f), "white texel times yellow at half alpha"},
          {70, 170, Mix(kBg, Color(0, 0, 0), 0.5f), "blue times yellow is black"}}},
        {"rounded_and_filled",
         [&](DrawList& l, Headless&) {
             auto d = image({40, 40, 160, 160}, {0, 0, 1, 1}, kWhite);
             d.radius = 40;
             d.fill = FillMethod::Vertical;
             // The bottom half is kept, so the background at (42, 197) can only come from the
             // rounded corner, not from the fill. That shows the two cuts work together on an
             // image.
             d.fillAmount = 0.5f;
             l.commands.push_back(d);
         },
         {{42, 197, bg, "rounded corner"},
          {70, 170, {0, 0, 255}, "bottom half kept"},
          {170, 70, bg, "top half dropped"}}},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(Render, ResizeKeepsTexturesAndChangesThePictureSize) {
    std::string path = (TempDir() / "green.png").string();
    WritePng(path, 1, 1, {0xFF00FF00});
    int w = 0, h = 0;
    int tex = backend->LoadTexture(path, w, h);
    ASSERT_NE(tex, 0);
    // The resize comes after the load on purpose: the id obtained before it must still draw the
    // green picture afterwards.
    backend->Resize(100, 60);
    DrawList list;
    list.clearColor = kBg;
    DrawCommand d;
    d.kind = DrawCommand::Kind::Image;
    // The flip depends on the picture height, so the new height of 60 is passed. The rectangle
    // from y 10 to 50 then covers rows 10 to 49.
    d.xf = Up(60);
    d.rect = {10, 10, 40, 40};
    d.texture = tex;
    list.commands.push_back(d);
    // Check() is not used here because it insists on the usual W by H size. The picture is one
    // opaque texel with no neighbours to blend with, so the colours can be compared exactly.
    Picture p = Shot(list);
    ASSERT_EQ(p.width, 100);
    ASSERT_EQ(p.height, 60);
    EXPECT_EQ(p.At(30, 30), (Rgb{0, 255, 0}));
    EXPECT_EQ(p.At(80, 30), ToRgb(kBg));
}

TEST_F(Render, ScreenshotReportsAnUnwritablePath) {
    DrawList list;
    std::string error;
    // Directories cannot be created under /proc, even by root, so this path fails whatever rights
    // the test runs with. The call must return false and name the path in the error, not just fail
    // silently.
    EXPECT_FALSE(backend->Screenshot(list, "/proc/no/such/dir/shot.png", error));
    EXPECT_NE(error.find("/proc/no/such/dir/shot.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace BackendTest
