#pragma once
// The fonts behind the three faces, with per-character fallback (Quicksand lacks emoji and many
// symbols), measurement that scales linearly from one base size, and rendering to white surfaces
// whose size matches that measurement.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Render.h"
#include "platform/backend/Lru.h"

namespace Engine::SdlText {

class MappedFont;

// Where each face's fonts come from, first choice first.
struct FontFiles {
    std::string display, displayFallback, body, bodyFallback, emoji;
    static FontFiles Default();
};

class Fonts final : public FontMetrics {
public:
    Fonts() = default;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    ~Fonts() override { Close(); }

    // Opens every font file; each missing one is logged as an error. False when none opened.
    bool Open(const FontFiles& files = FontFiles::Default());
    void Close();
    bool HasFace(FontFace face) const;
    bool HasEmoji() const;
    const std::string& EmojiPath() const { return emojiPath_; }

    float Width(FontFace face, float size, const std::string& text) override;
    float LineHeight(FontFace face, float size) override;

    // White (or full colour for emoji) text at the given pixel size, ARGB8888. Null for empty text
    // or a face without fonts. The caller frees the surface.
    SDL_Surface* Render(FontFace face, int pixelSize, const std::string& text);
    // The glyph at the colour font's own bitmap size, ready for linear filtering.
    SDL_Surface* RenderEmoji(const std::string& glyph);

private:
    struct File {
        std::string path;
        bool bitmap = false;        // fixed-size colour strike
        TTF_Font* measure = nullptr;  // fixed at the base size
        TTF_Font* render = nullptr;   // resized on demand (the same object for a bitmap font)
        int renderSize = 0;
        bool renderFailed = false;  // the drawing copy would not open (logged once)
        std::shared_ptr<const MappedFont> data;  // read by both fonts; outlives them
        float base = 64;            // pixel em of `measure`
        float height = 0, ascent = 0;  // at the base size
    };
    struct Run {
        int file;
        std::string text;
    };
    std::vector<Run> Segment(FontFace face, const std::string& text) const;
    int Primary(FontFace face) const;
    float EmScale(const File& f) const;  // how many em units one base pixel is
    SDL_Surface* Compose(FontFace face, float em, const std::string& text);
    TTF_Font* RenderFont(File& f);  // null when it cannot be opened

    std::vector<File> files_;
    std::string emojiPath_ = FontFiles::Default().emoji;
    std::vector<int> chains_[3];
    Gfx::Lru<float> widths_;  // width per unit of size
};

// A premultiplied box-filter resize: no dark fringes around transparent pixels.
SDL_Surface* Resample(SDL_Surface* src, int width, int height);
// Gives fully transparent pixels the colour of their neighbours so linear filtering stays clean.
void BleedTransparent(SDL_Surface* s);

}  // namespace Engine::SdlText
