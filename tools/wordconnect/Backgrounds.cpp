/*
 * Paints a background picture from one base colour and saves it as a PNG. A vertical gradient,
 * lighter at the top and slightly darker at the bottom, is covered with faint soft-edged circles
 * whose places, sizes and tints come from a seeded generator. The painting is done in floating
 * point and turned into bytes only at the end, so the overlapping circles don't add up rounding
 * errors. Failures of SDL are returned through the error text.
 */
#include "Backgrounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "Rng.h"

namespace WordConnectTools {

namespace {

// Channels run from 0 to 1 here, unlike the 0 to 255 of Rgb.
struct Rgbf {
    float r, g, b;
};

// t = 0 gives a and t = 1 gives b.
Rgbf Mix(Rgbf a, Rgbf b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0l, 255l)); }

struct Circle {
    float x, y, radius, alpha;
    Rgbf tint;
};

}  // namespace

bool WriteBackgroundPng(const std::string& path, Rgb packColor, std::uint64_t seed, int width, int height,
                        std::string& error) {
    const Rgbf base{packColor.r / 255.0f, packColor.g / 255.0f, packColor.b / 255.0f};
    const Rgbf white{1, 1, 1};
    const Rgbf top = Mix(base, white, 0.45f);
    const Rgbf bottom = Mix(base, Rgbf{0, 0, 0}, 0.12f);

    // The circles use up random numbers in a fixed order, so adding, removing or swapping a draw
    // changes the picture for every seed.
    Rng rng(seed);
    std::vector<Circle> circles;
    int count = rng.Between(9, 13);
    for (int i = 0; i < count; ++i) {
        Circle circle;
        circle.x = static_cast<float>(rng.Below(width));
        circle.y = static_cast<float>(rng.Below(height));
        circle.radius = static_cast<float>(rng.Between(width / 12, width / 2));
        circle.alpha = static_cast<float>(rng.Between(6, 18)) / 100.0f;
        circle.tint = rng.Percent(75) ? white : Mix(base, white, 0.7f);
        circles.push_back(circle);
    }

    std::vector<Rgbf> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The max avoids dividing by zero when the picture is one pixel high.
        Rgbf row = Mix(top, bottom, static_cast<float>(y) / static_cast<float>(std::max(1, height - 1)));
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width, width, row);
    }
    const float feather = 3.0f;  // soft edge, in pixels
    for (const Circle& circle : circles) {
        // Limits the work to the circle's box, cut to the picture, because circles may reach over
        // its edges.
        int x0 = std::max(0, static_cast<int>(circle.x - circle.radius - feather));
        int x1 = std::min(width - 1, static_cast<int>(circle.x + circle.radius + feather));
        int y0 = std::max(0, static_cast<int>(circle.y - circle.radius - feather));
        int y1 = std::min(height - 1, static_cast<int>(circle.y + circle.radius + feather));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float dx = static_cast<float>(x) + 0.5f - circle.x, dy = static_cast<float>(y) + 0.5f - circle.y;
                float distance = std::sqrt(dx * dx + dy * dy);
                // Coverage is 1 up to 1.5 pixels inside the radius, 0.5 on it and 0 from 1.5
                // pixels outside.
                float coverage = std::clamp((circle.radius - distance) / feather + 0.5f, 0.0f, 1.0f);
                if (coverage <= 0) continue;
                Rgbf& p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
                p = Mix(p, circle.tint, circle.alpha * coverage);
            }
        }
    }

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y) {
        // Rows are found by pitch, since SDL may pad them beyond width * 3 bytes.
        std::uint8_t* line = bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const Rgbf& p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            line[x * 3 + 0] = ToByte(p.r);
            line[x * 3 + 1] = ToByte(p.g);
            line[x * 3 + 2] = ToByte(p.b);
        }
    }
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    // Fetched before the surface is freed, so that no later SDL call can replace the message.
    if (!saved) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace WordConnectTools
