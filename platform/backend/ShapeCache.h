#pragma once
// Shapes drawn once into a picture of their own and copied from then on. SDL's software
// renderer fills each blended triangle through a scratch surface the size of the triangle's
// bounding box, so a rounded, shaded panel costs many times its own area on every frame; a copy
// costs its area once.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/Render.h"
#include "platform/backend/Lru.h"
#include "platform/backend/Tessellate.h"

namespace Engine::Gfx {

class ShapeCache {
public:
    // Pictures kept, and the pixels they may hold together.
    explicit ShapeCache(size_t maxPictures = 192, size_t maxPixels = 4u << 20) : maxPictures_(maxPictures), maxPixels_(maxPixels) {}
    ~ShapeCache() { Clear(); }
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // Draws the Rect command `c` on `target` as AddShape's triangles shifted by `bias` pixels
    // would fall. False when the shape is not drawn this way (not a Rect, or too large for a
    // picture); the caller draws the triangles then.
    bool Draw(SDL_Renderer* target, const DrawCommand& c, const Raster& raster, float bias);
    // Lets go of the least recently drawn pictures beyond the limits (between frames).
    void Trim();
    // Pictures belong to one renderer; a new renderer starts empty.
    void Clear();
    size_t size() const { return pictures_.size(); }

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    SDL_Texture* Bake(SDL_Renderer* target, int width, int height, Vec2 shift, bool alphaOut, float alpha);

    size_t maxPictures_, maxPixels_;
    size_t pixels_ = 0;
    Lru<Picture> pictures_;
    Triangles triangles_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace Engine::Gfx
