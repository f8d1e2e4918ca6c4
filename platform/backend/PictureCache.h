#pragma once
// Pictures SDL's software renderer copies instead of redrawing each frame. It fills every blended
// triangle through a scratch surface the size of the triangle's bounding box, so a rounded, shaded
// panel costs many times its own area, and it rescales a picture drawn at another size on every
// copy. Kept pictures cost their area once.
#include <SDL.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/Render.h"
#include "platform/backend/Lru.h"
#include "platform/backend/Tessellate.h"

namespace Engine::Gfx {

// Textures kept by key within a count and a pixel budget; the least recently used go first.
class TextureStore {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    TextureStore(size_t maxTextures, size_t maxPixels) : maxTextures_(maxTextures), maxPixels_(maxPixels) {}
    ~TextureStore() { Clear(); }
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    Entry* Find(const std::string& key) { return entries_.Find(key); }
    // Takes the texture.
    Entry& Insert(const std::string& key, SDL_Texture* texture, int width, int height);
    // Back within the limits (between frames: a texture drawn this frame may still be queued).
    void Trim();
    void Clear();
    size_t size() const { return entries_.size(); }
    size_t maxPixels() const { return maxPixels_; }

private:
    size_t maxTextures_, maxPixels_;
    size_t pixels_ = 0;
    Lru<Entry> entries_;
};

// Shapes drawn once into a picture of their own. A shape gets one when it comes back unchanged in
// the next frame: one that changes every frame (a pop, a colour tween) would only churn pictures.
class ShapeCache {
public:
    // Pictures kept, and the pixels they may hold together.
    explicit ShapeCache(size_t maxPictures = 192, size_t maxPixels = 2u << 20) : pictures_(maxPictures, maxPixels) {}

    // Draws the Rect command `c` on `target` as AddShape's triangles shifted by `bias` pixels
    // would fall. False when the shape is not drawn this way (not a Rect, new this frame, or no
    // room for its picture); the caller draws the triangles then.
    bool Draw(SDL_Renderer* target, const DrawCommand& c, const Raster& raster, float bias);
    // Ends a frame: lets go of the least recently drawn pictures beyond the limits.
    void Trim();
    // Pictures belong to one renderer; a new renderer starts empty.
    void Clear();
    size_t size() const { return pictures_.size(); }

private:
    SDL_Texture* Bake(SDL_Renderer* target, int width, int height, Vec2 shift, bool alphaOut, float alpha);

    TextureStore pictures_;
    std::unordered_set<std::string> seenBefore_, seenNow_;  // shapes without a picture, by frame
    Triangles triangles_;
    std::vector<SDL_Vertex> vertices_;
};

// Pictures at the size they are drawn, made from the loaded texture once.
class ScaledImageCache {
public:
    explicit ScaledImageCache(size_t maxPictures = 32, size_t maxPixels = 2u << 20) : pictures_(maxPictures, maxPixels) {}

    // `source` (known as `id`) as a picture of width x height, made on first use; null when it
    // cannot be made. The picture is drawn as the source would be, with the same tint.
    SDL_Texture* Get(SDL_Renderer* target, int id, SDL_Texture* source, int width, int height);
    void Trim() { pictures_.Trim(); }
    void Clear() { pictures_.Clear(); }
    size_t size() const { return pictures_.size(); }

private:
    TextureStore pictures_;
};

}  // namespace Engine::Gfx
