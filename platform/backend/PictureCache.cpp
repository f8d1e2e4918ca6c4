/*
 * Keeps finished textures of shapes and of resized images, so that a repeated draw becomes a
 * single copy. For a shape, Draw builds the triangles, packs what decides their pixels into a key,
 * and copies the stored picture or has Bake paint one in software. Images are scaled once per id
 * and size through a render target. Both caches keep their textures in a TextureStore, which owns
 * them and counts their pixels. Inserting may exceed its limits until Trim is called.
 */
#include "platform/backend/PictureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::Gfx {

namespace {

constexpr float kFractionSteps = 8;  // sub-pixel placements told apart: a picture per eighth of a pixel
constexpr int kMaxSide = 2048;

// Clamps first, so a value slightly above 1 cannot wrap round in the byte; 0.5 gives 128.
Uint8 To8(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// What makes two shapes draw the same picture: everything but where they stand.
struct ShapeKey {
    // Only floats, so there is no padding and the raw bytes can serve as the map key.
    float width, height, xx, xy, yx, yy, radius, outline;
    float r, g, b, a, r2, g2, b2, a2, gradient;
    float fill, fillAmount, sample, feather, fractionX, fractionY;
};

}  // namespace

// Takes ownership of the texture. A texture already under this key is destroyed and its area
// subtracted first, because the map would simply overwrite the entry that holds its pointer.
TextureStore::Entry& TextureStore::Insert(const std::string& key, SDL_Texture* texture, int width, int height) {
    if (Entry* old = entries_.Find(key)) {
        pixels_ -= static_cast<size_t>(old->width) * static_cast<size_t>(old->height);
        SDL_DestroyTexture(old->texture);
    }
    pixels_ += static_cast<size_t>(width) * static_cast<size_t>(height);
    return entries_.Insert(key, {texture, width, height});
}

// Drops the least recently used entries, first down to the allowed count, then one at a time until
// the total area fits too. Textures handed out earlier may be gone afterwards.
void TextureStore::Trim() {
    auto drop = [this](Entry& e) {
        pixels_ -= static_cast<size_t>(e.width) * static_cast<size_t>(e.height);
        SDL_DestroyTexture(e.texture);
    };
    entries_.Trim(maxTextures_, drop);
    while (pixels_ > maxPixels_ && entries_.size() > 0) entries_.Trim(entries_.size() - 1, drop);
}

void TextureStore::Clear() {
    entries_.Clear([](Entry& e) { SDL_DestroyTexture(e.texture); });
    pixels_ = 0;
}

// True means the shape is dealt with; false means nothing was copied and the shape still has to be
// drawn another way. The triangles stay in triangles_, where Bake reads them.
bool ShapeCache::Draw(SDL_Renderer* target, const DrawCommand& c, const Raster& raster, float bias) {
    if (c.kind != DrawCommand::Kind::Rect) return false;
    triangles_.Clear();
    AddShape(c, raster, triangles_);
    if (triangles_.indices.empty()) return true;  // nothing to draw either way
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vertex& v : triangles_.vertices) {
        x0 = std::min(x0, v.pos.x + bias);
        y0 = std::min(y0, v.pos.y + bias);
        x1 = std::max(x1, v.pos.x + bias);
        y1 = std::max(y1, v.pos.y + bias);
    }
    // Infinite bounds could not be turned into a pixel size below.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return false;
    if (x1 - x0 > kMaxSide || y1 - y0 > kMaxSide) return false;
    // The picture starts on the whole pixel below the shape; its sub-pixel place is rounded to an
    // eighth of a pixel, which moves an edge pixel of a tilted shape now and then at most.
    const float left = std::floor(x0), top = std::floor(y0);
    // With x0 = 10.3, left is 10 and 0.3 * 8 = 2.4 rounds to 2, giving 0.25. With x0 = 10.95 the
    // fraction becomes 1, so the shape starts one pixel into its picture.
    const Vec2 fraction{std::round((x0 - left) * kFractionSteps) / kFractionSteps,
                        std::round((y0 - top) * kFractionSteps) / kFractionSteps};
    // A shape 10 wide at fraction 0.25 needs ceil(10.25) = 11 pixels, and one more is kept as a
    // margin.
    const int width = static_cast<int>(std::ceil(x1 - x0 + fraction.x)) + 1;
    const int height = static_cast<int>(std::ceil(y1 - y0 + fraction.y)) + 1;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // One alpha over the whole shape is applied while copying, so a fade reuses the picture.
    const bool alphaOut = (!c.gradient || c.color.a == c.color2.a) && c.color.a > 0;
    // Zeroed so that fields left unset compare equal: without a gradient, a differing color2 does
    // not make a second picture.
    ShapeKey k{};
    k.width = c.rect.w;
    k.height = c.rect.h;
    k.xx = c.xf.a;
    k.xy = c.xf.b;
    k.yx = c.xf.c;
    k.yy = c.xf.d;
    k.radius = c.radius;
    k.outline = c.outline;
    k.r = c.color.r;
    k.g = c.color.g;
    k.b = c.color.b;
    k.a = alphaOut ? 1 : c.color.a;
    if (c.gradient) {
        k.r2 = c.color2.r;
        k.g2 = c.color2.g;
        k.b2 = c.color2.b;
        k.a2 = alphaOut ? 1 : c.color2.a;
        k.gradient = 1;
    }
    k.fill = static_cast<float>(c.fill);
    // The amount has no meaning without a fill, so it is fixed to let such shapes share a picture.
    k.fillAmount = c.fill == FillMethod::None ? 1 : c.fillAmount;
    k.sample = raster.sample;
    k.feather = raster.feather;
    k.fractionX = fraction.x;
    k.fractionY = fraction.y;
    std::string key(sizeof k, '\0');
    std::memcpy(key.data(), &k, sizeof k);

    TextureStore::Entry* picture = pictures_.Find(key);
    if (!picture) {
        // One picture may take half the room; the room itself is restored between frames.
        if (!seenBefore_.count(key) || pixels > pictures_.maxPixels() / 2) {
            seenNow_.insert(std::move(key));
            return false;
        }
        // Puts the leftmost and topmost points at the fraction inside the picture: a vertex at x0
        // - bias lands on fraction.x.
        const Vec2 shift{fraction.x - x0 + bias, fraction.y - y0 + bias};
        SDL_Texture* texture = Bake(target, width, height, shift, alphaOut, c.color.a);
        if (!texture) return false;
        picture = &pictures_.Insert(key, texture, width, height);
    }
    // Set on every copy, since one picture serves shapes of different alpha and the texture
    // remembers the last value.
    SDL_SetTextureAlphaMod(picture->texture, alphaOut ? To8(c.color.a) : 255);
    const SDL_Rect where{static_cast<int>(left), static_cast<int>(top), picture->width, picture->height};
    SDL_RenderCopy(target, picture->texture, nullptr, &where);
    return true;
}

// The shape's triangles, moved so the picture's corner is the origin, written straight into a
// clear picture: they do not overlap, so each pixel takes its colour and coverage as they are.
SDL_Texture* ShapeCache::Bake(SDL_Renderer* target, int width, int height, Vec2 shift, bool alphaOut, float alpha) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Renderer* painter = SDL_CreateSoftwareRenderer(surface);
    if (!painter) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    vertices_.clear();
    for (const Vertex& v : triangles_.vertices) {
        Color col = v.color;
        // Takes the shape's alpha out again, as the copy will multiply it back in: a vertex of
        // 0.25 in a shape of 0.5 is stored as 0.5. alphaOut guarantees that the divisor is above
        // zero.
        if (alphaOut) col.a /= alpha;
        vertices_.push_back({{v.pos.x + shift.x, v.pos.y + shift.y}, {To8(col.r), To8(col.g), To8(col.b), To8(col.a)}, {0, 0}});
    }
    SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(painter, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), triangles_.indices.data(),
                       static_cast<int>(triangles_.indices.size()));
    // Carries out the queued triangles while the painter and its surface still exist.
    SDL_RenderFlush(painter);
    SDL_DestroyRenderer(painter);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(target, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

// Ends a round of draws. Keys missed in this round become the ones Draw may bake in the next, so a
// shape drawn only once never costs a texture, and one that skips a whole round before being baked
// starts over.
void ShapeCache::Trim() {
    pictures_.Trim();
    seenBefore_.swap(seenNow_);
    seenNow_.clear();
}

void ShapeCache::Clear() {
    pictures_.Clear();
    seenBefore_.clear();
    seenNow_.clear();
}

// Returns a copy of the source at exactly this size, or null when it cannot be made or is too
// large to keep. The cache owns the copy, so the caller must not destroy it.
SDL_Texture* ScaledImageCache::Get(SDL_Renderer* target, int id, SDL_Texture* source, int width, int height) {
    if (!source || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (pixels > pictures_.maxPixels()) return nullptr;
    const std::string key = std::to_string(id) + ':' + std::to_string(width) + 'x' + std::to_string(height);
    if (TextureStore::Entry* kept = pictures_.Find(key)) return kept->texture;
    SDL_Texture* scaled = SDL_CreateTexture(target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!scaled) return nullptr;
    // The source's texels as they are, alpha included: no blending and no tint on the way.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_Texture* previous = SDL_GetRenderTarget(target);
    // The copy covers the whole target without blending, so the new texture needs no clearing
    // first.
    bool drawn = SDL_SetRenderTarget(target, scaled) == 0 && SDL_RenderCopy(target, source, nullptr, nullptr) == 0;
    // The target and the source's settings are put back before the result is checked, so a failed
    // copy does not disturb later draws.
    SDL_SetRenderTarget(target, previous);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    if (!drawn) {
        SDL_DestroyTexture(scaled);
        return nullptr;
    }
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
    // The picture already has its final size, so nearest sampling keeps its texels unsmoothed.
    SDL_SetTextureScaleMode(scaled, SDL_ScaleModeNearest);
    pictures_.Insert(key, scaled, width, height);
    return scaled;
}

}  // namespace Engine::Gfx
