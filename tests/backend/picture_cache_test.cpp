// Pictures the software renderer copies instead of redrawing: a kept shape lands on the same
// pixels as its triangles would, and is reused while only its place or fade changes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/PictureCache.h"
#include "platform/backend/Tessellate.h"

namespace {

using namespace Engine;

constexpr int kSize = 160;
constexpr float kBias = 0.5f;  // what the back end adds to every vertex for the software rasteriser
const Color kBackground = Color::Hex(0x203040);

// A software renderer on a window-like surface (no alpha), cleared to the background.
struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    Canvas() {
        SDL_SetRenderDrawColor(renderer, 0x20, 0x30, 0x40, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ~Canvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    Uint32 At(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x]; }
};

Uint8 To8(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// The shape's triangles blended straight onto the canvas, as the back end draws them uncached.
void DrawTriangles(Canvas& canvas, const DrawCommand& c) {
    Gfx::Triangles t;
    Gfx::AddShape(c, {}, t);
    std::vector<SDL_Vertex> v;
    for (const Gfx::Vertex& x : t.vertices)
        v.push_back({{x.pos.x + kBias, x.pos.y + kBias}, {To8(x.color.r), To8(x.color.g), To8(x.color.b), To8(x.color.a)}, {0, 0}});
    SDL_RenderGeometry(canvas.renderer, nullptr, v.data(), static_cast<int>(v.size()), t.indices.data(), static_cast<int>(t.indices.size()));
    SDL_RenderFlush(canvas.renderer);
}

struct Difference {
    int largest = 0;
    int pixelsOff = 0;  // pixels more than a rounding step apart
};

Difference Compare(const Canvas& a, const Canvas& b) {
    Difference d;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Uint32 p = a.At(x, y), q = b.At(x, y);
            int most = 0;
            for (int shift : {0, 8, 16}) most = std::max(most, std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255)));
            d.largest = std::max(d.largest, most);
            d.pixelsOff += most > 3;
        }
    return d;
}

// Local units are canvas pixels with y up, as the canvas hands them over.
DrawCommand Shape(Rect r, Color color, float radius = 0, float outline = 0) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Rect;
    d.xf = {1, 0, 0, -1, 0, static_cast<float>(kSize)};
    d.rect = r;
    d.color = color;
    d.radius = radius;
    d.outline = outline;
    return d;
}

// A shape gets its picture on its second frame; the first frame is the caller's to draw.
void KeepAfterTwoFrames(Gfx::ShapeCache& cache, Canvas& canvas, const DrawCommand& c) {
    ASSERT_FALSE(cache.Draw(canvas.renderer, c, {}, kBias)) << "a shape new this frame has no picture yet";
    cache.Trim();
}

class PictureCache : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(PictureCache, KeptShapesLandOnTheSamePixelsAsTheirTriangles) {
    struct Row {
        const char* name;
        DrawCommand cmd;
    };
    std::vector<Row> rows;
    rows.push_back({"rounded panel", Shape({20, 30, 110, 80}, Color::Hex(0xFF8000), 18)});
    DrawCommand shaded = Shape({10, 10, 140, 120}, Color::Hex(0xFFE0A0), 24);
    shaded.gradient = true;
    shaded.color2 = Color::Hex(0xFF6020);
    rows.push_back({"shaded panel, top to bottom", shaded});
    DrawCommand shadedRect = Shape({0, 40, 160, 40}, Color::Hex(0x3060FF));
    shadedRect.gradient = true;
    shadedRect.color2 = Color::Hex(0x80FFC0);
    rows.push_back({"shaded rectangle", shadedRect});
    rows.push_back({"ring", Shape({30, 30, 100, 100}, Color::Hex(0xFFFFFF), 50, 9)});
    DrawCommand half = Shape({30, 30, 100, 100}, Color::Hex(0x00C000), 50);
    half.fill = FillMethod::Radial360;
    half.fillAmount = 0.4f;
    rows.push_back({"part of a disc", half});
    DrawCommand faded = Shape({25, 25, 90, 70}, Color{1, 0.2f, 0.6f, 0.45f}, 14);
    rows.push_back({"faded", faded});
    DrawCommand fadedShade = faded;
    fadedShade.gradient = true;
    fadedShade.color2 = Color{0.1f, 0.2f, 1, 0.9f};
    rows.push_back({"shade between two alphas", fadedShade});
    DrawCommand moved = Shape({20.4f, 30.7f, 110.3f, 80.2f}, Color::Hex(0xC040FF), 18);
    rows.push_back({"between pixels", moved});
    DrawCommand tilted = Shape({-45, -35, 90, 70}, Color::Hex(0xFF3050), 16);
    tilted.xf = Affine::Translate({80, 80}) * Affine::Rotate(12) * Affine{1, 0, 0, -1, 0, 0};
    rows.push_back({"tilted", tilted});
    DrawCommand halved = Shape({40, 40, 160, 120}, Color::Hex(0x40E0FF), 30);
    halved.xf = {0.5f, 0, 0, -0.5f, 0, static_cast<float>(kSize)};
    rows.push_back({"scaled down", halved});

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas direct, kept;
        ASSERT_TRUE(direct.renderer && kept.renderer) << SDL_GetError();
        DrawTriangles(direct, row.cmd);
        Gfx::ShapeCache cache;
        KeepAfterTwoFrames(cache, kept, row.cmd);
        ASSERT_TRUE(cache.Draw(kept.renderer, row.cmd, {}, kBias));
        SDL_RenderFlush(kept.renderer);
        Difference d = Compare(direct, kept);
        // A tilted outline crosses pixel rows everywhere, so the eighth-pixel placement of the
        // picture moves a few edge pixels; a picture a pixel off moves hundreds.
        const int allowed = row.cmd.xf.IsAxisAligned() ? 0 : 40;
        EXPECT_LE(d.pixelsOff, allowed) << "largest difference " << d.largest;
        // The shape is there at all: the middle of the canvas is no longer the background.
        Uint32 middle = kept.At(80, 80);
        if (row.cmd.outline == 0) {
            EXPECT_NE(middle & 0xFFFFFF, 0x203040u);
        }
    }
}

TEST_F(PictureCache, OnePictureServesAShapeThatMovesOrFades) {
    Canvas canvas;
    ASSERT_TRUE(canvas.renderer) << SDL_GetError();
    Gfx::ShapeCache cache;
    DrawCommand panel = Shape({20, 30, 60, 40}, Color::Hex(0xFF8000), 12);
    KeepAfterTwoFrames(cache, canvas, panel);
    ASSERT_TRUE(cache.Draw(canvas.renderer, panel, {}, kBias));
    DrawCommand moved = panel;
    moved.xf.tx += 37;
    moved.xf.ty -= 11;
    DrawCommand faded = panel;
    faded.color.a = 0.3f;
    for (const DrawCommand& again : {panel, moved, faded}) ASSERT_TRUE(cache.Draw(canvas.renderer, again, {}, kBias));
    EXPECT_EQ(cache.size(), 1u) << "a move by whole pixels or a fade made a new picture";

    // What changes the picture makes another one.
    DrawCommand recoloured = panel;
    recoloured.color = Color::Hex(0x0080FF);
    DrawCommand rounder = panel;
    rounder.radius = 20;
    DrawCommand wider = panel;
    wider.rect.w = 70;
    DrawCommand halfPixel = panel;
    halfPixel.xf.tx += 0.5f;
    for (const DrawCommand& other : {recoloured, rounder, wider, halfPixel}) EXPECT_FALSE(cache.Draw(canvas.renderer, other, {}, kBias));
    cache.Trim();
    for (const DrawCommand& other : {recoloured, rounder, wider, halfPixel}) EXPECT_TRUE(cache.Draw(canvas.renderer, other, {}, kBias));
    EXPECT_EQ(cache.size(), 5u);

    // A shape that changes on every frame (a colour tween) never gets a picture.
    for (int frame = 0; frame < 5; ++frame) {
        DrawCommand tweened = panel;
        tweened.color.g = 0.1f * static_cast<float>(frame);
        EXPECT_FALSE(cache.Draw(canvas.renderer, tweened, {}, kBias)) << "frame " << frame;
        cache.Trim();
    }
    EXPECT_EQ(cache.size(), 5u);
}

TEST_F(PictureCache, LimitsHoldAndOversizedShapesAreLeftToTheCaller) {
    Canvas canvas;
    ASSERT_TRUE(canvas.renderer) << SDL_GetError();
    auto tile = [](int i) { return Shape({10, 10, 30, 30}, Color{1, 0.1f * static_cast<float>(i), 0, 1}, 6); };
    // Two frames of six tiles: the second frame draws them all from pictures.
    auto twoFrames = [&](Gfx::ShapeCache& cache) {
        for (int i = 0; i < 6; ++i) EXPECT_FALSE(cache.Draw(canvas.renderer, tile(i), {}, kBias));
        cache.Trim();
        for (int i = 0; i < 6; ++i) EXPECT_TRUE(cache.Draw(canvas.renderer, tile(i), {}, kBias));
        cache.Trim();
    };
    Gfx::ShapeCache byCount(3, 1u << 20);
    twoFrames(byCount);
    EXPECT_EQ(byCount.size(), 3u);
    // Room for about two tiles of 32 x 32 pixels.
    Gfx::ShapeCache byPixels(100, 2 * 33 * 33);
    twoFrames(byPixels);
    EXPECT_LE(byPixels.size(), 2u);
    EXPECT_GE(byPixels.size(), 1u);
    DrawCommand large = Shape({0, 0, 150, 150}, Color::Hex(0xFFFFFF), 20);
    KeepAfterTwoFrames(byPixels, canvas, large);
    EXPECT_FALSE(byPixels.Draw(canvas.renderer, large, {}, kBias)) << "a shape beyond the pixel budget must be drawn as triangles";
    Gfx::ShapeCache& cache = byPixels;
    DrawCommand picture = Shape({0, 0, 20, 20}, Color::Hex(0xFFFFFF));
    picture.kind = DrawCommand::Kind::Image;
    EXPECT_FALSE(cache.Draw(canvas.renderer, picture, {}, kBias)) << "only untextured shapes are kept";
}

// A picture with a transparent half, tinted on the way: the copy at another size keeps its
// transparency (no blending into black on the way) and takes the tint when drawn.
TEST_F(PictureCache, ScaledCopiesKeepTransparencyAndTint) {
    Canvas canvas;
    ASSERT_TRUE(canvas.renderer) << SDL_GetError();
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) static_cast<Uint32*>(picture->pixels)[y * (picture->pitch / 4) + x] = x < 32 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    SDL_Texture* source = SDL_CreateTextureFromSurface(canvas.renderer, picture);
    SDL_FreeSurface(picture);
    ASSERT_NE(source, nullptr);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(source, 10, 20, 30);  // the source's own settings are left as they were

    Gfx::ScaledImageCache cache;
    SDL_Texture* scaled = cache.Get(canvas.renderer, 7, source, 128, 96);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(cache.Get(canvas.renderer, 7, source, 128, 96), scaled) << "the copy is made once";
    int w = 0, h = 0;
    SDL_QueryTexture(scaled, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 96);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetTextureColorMod(source, &r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 20, 30}));

    SDL_SetTextureColorMod(scaled, 255, 0, 0);
    SDL_Rect where{10, 20, 128, 96};
    SDL_RenderCopy(canvas.renderer, scaled, nullptr, &where);
    SDL_RenderFlush(canvas.renderer);
    EXPECT_EQ(canvas.At(30, 60) & 0xFFFFFF, 0xFF0000u) << "the opaque half, tinted red";
    EXPECT_EQ(canvas.At(120, 60) & 0xFFFFFF, 0x203040u) << "the transparent half shows the background";
    EXPECT_EQ(cache.Get(canvas.renderer, 7, source, 4000, 10), nullptr) << "no copy beyond the size limit";
    cache.Clear();
    SDL_DestroyTexture(source);
}

}  // namespace
