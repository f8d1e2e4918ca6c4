#pragma once
// Turns draw commands into pixel-space triangles: rounded rectangles, rings, gradients, fills and
// one-pixel feathered edges. Kept free of SDL so the geometry can be checked on its own.
#include <cstdint>
#include <vector>

#include "platform/Render.h"

namespace Engine::Gfx {

struct Vertex {
    Vec2 pos;  // pixels, y down
    Color color;
    Vec2 uv;
};

struct Triangles {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// How picture pixels map onto the surface drawn to.
struct Raster {
    float sample = 1;   // target pixels per picture pixel
    float feather = 1;  // width of the soft edge ramp in target pixels; 0 draws hard edges
};

// Pixels per local unit along each local axis.
Vec2 AxisScales(const Affine& xf);
// The uniform scale of xf (square root of its area factor).
float PixelScale(const Affine& xf);
// Segments per quarter circle so the chord strays less than a fraction of a pixel.
int CornerSegments(float radiusPixels);

// Rect and Image commands: the filled or outlined (rounded) rectangle with its gradient, fill
// and uv mapping, in target pixels. Appends to out; nothing for empty rectangles or fills.
void AddShape(const DrawCommand& c, const Raster& raster, Triangles& out);

// The command's rectangle as two triangles with hard edges, ignoring radius, outline and fill.
// SDL's software renderer recognises such upright quads and copies them texel-exact.
void AddQuad(const DrawCommand& c, const Raster& raster, Triangles& out);

// A textured quad of the picture's pixel size centred in the command's line box, shrunk to fit.
// Sits on whole pixels when drawn upright at its natural size so glyphs stay crisp.
void AddTextQuad(const DrawCommand& c, float pixelWidth, float pixelHeight, const Raster& raster, Triangles& out);

// The command's slice of list.vertices / list.indices. False when the slice is out of range.
bool AddMesh(const DrawList& list, const DrawCommand& c, const Raster& raster, Triangles& out);

}  // namespace Engine::Gfx
