/*
 * Opens a set of font files, measures text with them and draws it into new ARGB surfaces. Open
 * builds, for each face, a chain of the files that loaded; Segment cuts a string into runs that
 * each use one file, and both Width and Compose work from those runs, so measured and drawn text
 * pick the same fonts. A scalable file has two handles: one stays at the base size for measuring,
 * the other is opened at the first drawing and resized as needed. Bitmap emoji have one strike, so
 * Compose scales their pixels with Resample and repairs their edges with BleedTransparent.
 */
#include "platform/backend/SdlFonts.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace Engine::SdlText {

// A font file mapped read-only. FreeType reads a font in many small pieces; through SDL's file
// streams each piece is a seek and a read system call (thousands before the first frame), from
// a mapping it is a copy.
class MappedFont {
public:
    // Any failure leaves data_ null, which sends Open to the plain file path. An empty file is
    // skipped because mmap refuses a zero length.
    explicit MappedFont(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat info {};
        if (fstat(fd, &info) == 0 && info.st_size > 0) {
            void* at = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) {
                data_ = at;
                size_ = static_cast<size_t>(info.st_size);
            }
        }
        // The mapping stays valid after its descriptor is closed.
        close(fd);
    }
    ~MappedFont() {
        if (data_) munmap(data_, size_);
    }
    // A copy would unmap the same range twice.
    MappedFont(const MappedFont&) = delete;
    MappedFont& operator=(const MappedFont&) = delete;

    // The font at `size` read from the mapping, or from the file when it could not be mapped.
    TTF_Font* Open(const std::string& path, int size) const {
        // The stream reads straight from the mapping, so this object must outlive each font opened
        // from it. The 1 passed below hands the stream to SDL_ttf, which closes it with the font.
        SDL_RWops* stream = data_ ? SDL_RWFromConstMem(data_, static_cast<int>(size_)) : nullptr;
        return stream ? TTF_OpenFontRW(stream, 1, size) : TTF_OpenFont(path.c_str(), size);
    }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

namespace {

constexpr int kBaseSize = 64;        // scalable fonts are measured here and scaled linearly
constexpr int kEmojiStrike = 109;    // the colour font's only bitmap size
constexpr float kEmojiScale = 0.92f;  // its em looks large beside text; shrink it a little
constexpr size_t kWidthCache = 4096;

const char* const kQuicksandBold = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
const char* const kQuicksandMedium = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";
const char* const kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kNotoEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

const SDL_Color kWhite{255, 255, 255, 255};

// Decodes the UTF-8 character at i and moves i past it; i must be below the string's size. Broken
// input gives 0xFFFD and still advances by at least one byte, so a caller's loop ends. For E2 82
// AC, extra is 2 and the lead keeps its low four bits, 2; the next bytes make it 0x82 and then
// 0x20AC.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stops at the offending byte instead of skipping it, since it may start the next
            // character: C3 41 gives 0xFFFD and then the letter A.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Marks that belong to the character before them: they never start a run of their own.
bool Joins(uint32_t cp) {
    // In Unicode these are the zero width joiner, variation selectors, skin tones, tag characters
    // and the enclosing keycap.
    return cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F) || cp == 0x20E3;
}

Uint32* Pixels(SDL_Surface* s) { return static_cast<Uint32*>(s->pixels); }

}  // namespace

FontFiles FontFiles::Default() { return {kQuicksandBold, kDejaVuBold, kQuicksandMedium, kDejaVu, kNotoEmoji}; }

// Replaces whatever was open before. A file that fails to load is logged and left out of the
// chains; the result is false only when none loaded.
bool Fonts::Open(const FontFiles& files) {
    Close();
    emojiPath_ = files.emoji;
    struct Slot {
        const std::string& path;
        bool bitmap;
    };
    const Slot slots[] = {{files.display, false}, {files.displayFallback, false}, {files.body, false},
                          {files.bodyFallback, false}, {files.emoji, true}};
    // Per face (Display, Body, Emoji), the slots to try for each character, first choice first.
    const std::vector<int> chains[3] = {{0, 1, 4}, {2, 3, 4}, {4, 3}};
    std::vector<int> indexOf;  // slot -> opened file, or -1
    for (const Slot& slot : slots) {
        File f;
        f.path = slot.path;
        f.bitmap = slot.bitmap;
        int size = slot.bitmap ? kEmojiStrike : kBaseSize;
        f.data = std::make_shared<const MappedFont>(slot.path);
        f.measure = f.data->Open(slot.path, size);
        if (!f.measure) {
            Log::Error("font missing: " + slot.path + " (" + TTF_GetError() + ")");
            indexOf.push_back(-1);
            continue;
        }
        // Sub-pixel advances keep widths proportional to size, so measuring at one size holds at all.
        if (!slot.bitmap) TTF_SetFontHinting(f.measure, TTF_HINTING_LIGHT_SUBPIXEL);
        // A scalable font's drawing copy is opened when text is first drawn: a headless run
        // measures from its first frame but may never draw.
        f.render = slot.bitmap ? f.measure : nullptr;
        // base stays fixed, because widths and scales are divided by it, while renderSize follows
        // the drawing handle as Compose resizes it.
        f.base = static_cast<float>(size);
        f.renderSize = size;
        // Kept at the base size so that LineHeight needs no drawing handle.
        f.height = static_cast<float>(TTF_FontHeight(f.measure));
        f.ascent = static_cast<float>(TTF_FontAscent(f.measure));
        indexOf.push_back(static_cast<int>(files_.size()));
        files_.push_back(f);
    }
    // Slots become indices into files_ here, since missing files leave no gap there. If slot 1
    // fails, indexOf is 0, -1, 1, 2, 3 and the chain 0, 1, 4 becomes 0, 3.
    for (int face = 0; face < 3; ++face)
        for (int i : chains[face])
            if (indexOf[static_cast<size_t>(i)] >= 0) chains_[face].push_back(indexOf[static_cast<size_t>(i)]);
    return !files_.empty();
}

// Fonts are closed before files_ is cleared, because clearing it lets go of the mappings they read
// from.
void Fonts::Close() {
    for (File& f : files_) {
        // A bitmap file uses one handle for both roles, and it must be closed only once.
        if (f.render && f.render != f.measure) TTF_CloseFont(f.render);
        if (f.measure) TTF_CloseFont(f.measure);
    }
    files_.clear();
    for (auto& c : chains_) c.clear();
    // Cached widths were measured with the fonts just closed and would be wrong for another set.
    widths_.Clear([](float) {});
}

bool Fonts::HasFace(FontFace face) const { return Primary(face) >= 0; }

// Looks for the bitmap file itself: the Emoji face can still exist without it, through its
// fallback text font.
bool Fonts::HasEmoji() const {
    for (const File& f : files_)
        if (f.bitmap) return true;
    return false;
}

// Index in files_ of the first loaded file in the face's chain, or -1 when there is none. This
// file sets the line height and baseline, even for text drawn by its fallbacks.
int Fonts::Primary(FontFace face) const {
    const auto& chain = chains_[static_cast<int>(face)];
    return chain.empty() ? -1 : chain.front();
}

float Fonts::EmScale(const File& f) const { return (f.bitmap ? kEmojiScale : 1.f) / f.base; }

// Cuts text into runs in reading order, each drawn by one file. Neighbouring characters that pick
// the same file share a run, so SDL_ttf sees them as one string.
std::vector<Fonts::Run> Fonts::Segment(FontFace face, const std::string& text) const {
    std::vector<Run> runs;
    const auto& chain = chains_[static_cast<int>(face)];
    if (chain.empty()) return runs;
    for (size_t i = 0; i < text.size();) {
        size_t start = i;
        uint32_t cp = NextCodepoint(text, i);
        // Control characters are dropped, line breaks and tabs included, and do not split a run.
        if (cp < 0x20 || cp == 0x7F) continue;
        // Malformed bytes are replaced by the encoded U+FFFD, so they are not passed on to
        // SDL_ttf.
        std::string bytes = cp == 0xFFFD ? std::string("\xEF\xBF\xBD") : text.substr(start, i - start);
        // Staying in the run before it keeps a joined emoji sequence in one string. A mark at the
        // very start has no run to join and is dropped.
        if (Joins(cp)) {
            // A mark the run's font cannot draw would show as a box; it is dropped instead.
            if (!runs.empty() && TTF_GlyphIsProvided32(files_[static_cast<size_t>(runs.back().file)].measure, cp))
                runs.back().text += bytes;
            continue;
        }
        // When no file in the chain has the character, the first one draws its missing-glyph
        // shape.
        int pick = chain.front();
        for (int f : chain)
            if (TTF_GlyphIsProvided32(files_[static_cast<size_t>(f)].measure, cp)) {
                pick = f;
                break;
            }
        if (!runs.empty() && runs.back().file == pick) runs.back().text += bytes;
        else runs.push_back({pick, bytes});
    }
    return runs;
}

// The cache holds the width at size 1, so one entry serves every size: 2.5 em gives 50 at size 20
// and 100 at size 40.
float Fonts::Width(FontFace face, float size, const std::string& text) {
    if (text.empty()) return 0;
    if (!HasFace(face)) {
        size_t glyphs = 0;
        // Continuation bytes are not counted, so this is the number of characters, not bytes.
        // Without a font each one is taken as 0.56 em wide: two characters at size 10 give 11.2.
        for (unsigned char ch : text) glyphs += (ch & 0xC0) != 0x80;
        return static_cast<float>(glyphs) * size * 0.56f;
    }
    // The face is written as digits before the first bar, so no two pairs of face and text share a
    // key, even if the text has bars in it.
    std::string key = std::to_string(static_cast<int>(face)) + '|' + text;
    if (float* w = widths_.Find(key)) return *w * size;
    float unit = 0;
    for (const Run& run : Segment(face, text)) {
        const File& f = files_[static_cast<size_t>(run.file)];
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f.measure, run.text.c_str(), &w, &h) == 0) unit += static_cast<float>(w) * EmScale(f);
    }
    widths_.Insert(key, unit);
    widths_.Trim(kWidthCache, [](float) {});
    return unit * size;
}

// Taken from the primary font alone, so the height does not depend on which characters a line
// holds.
float Fonts::LineHeight(FontFace face, float size) {
    int p = Primary(face);
    if (p < 0) return size * 1.25f;
    const File& f = files_[static_cast<size_t>(p)];
    return f.height * EmScale(f) * size;
}

// Draws each run to its own surface, then lines the pieces up on a common baseline. The caller
// owns the result and must free it; null means there was nothing to draw or a surface could not be
// made.
SDL_Surface* Fonts::Compose(FontFace face, float em, const std::string& text) {
    int primary = Primary(face);
    // Written as a negated comparison so that NaN is rejected too.
    if (primary < 0 || text.empty() || !(em > 0)) return nullptr;
    int pixelSize = std::max(1, static_cast<int>(std::lround(em)));
    auto bitmapScale = [&](const File& f) { return em * kEmojiScale / f.base; };
    // Opens the drawing handle if needed and resizes it only when the size differs. renderSize
    // changes only after a successful resize, so it tells the size the handle really has.
    auto sizeFont = [&](File& f) {
        if (!RenderFont(f)) return false;
        if (f.renderSize != pixelSize && TTF_SetFontSize(f.render, pixelSize) == 0) f.renderSize = pixelSize;
        return true;
    };

    // A piece owns its surface until it is freed after copying or returned to the caller. The
    // ascent is the distance from the surface's top to its baseline.
    struct Piece {
        SDL_Surface* surface;
        float ascent;
    };
    std::vector<Piece> pieces;
    for (const Run& run : Segment(face, text)) {
        File& f = files_[static_cast<size_t>(run.file)];
        if (!f.bitmap && !sizeFont(f)) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f.render, run.text.c_str(), kWhite);
        if (!s) continue;
        float ascent = static_cast<float>(TTF_FontAscent(f.render));
        if (f.bitmap) {
            float k = bitmapScale(f);
            // At a scale this close to 1 the strike is used as it is, which saves a resampling
            // pass.
            if (std::fabs(k - 1) > 1e-3f) {
                int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(s->w) * k)));
                int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(s->h) * k)));
                SDL_Surface* scaled = Resample(s, w, h);
                SDL_FreeSurface(s);
                s = scaled;
                if (!s) continue;
            }
            BleedTransparent(s);
            ascent = f.ascent * k;
        }
        pieces.push_back({s, ascent});
    }
    if (pieces.empty()) return nullptr;

    // Height and baseline come from the primary font whichever files drew the runs, so strings of
    // one face and size line up when placed side by side.
    File& p = files_[static_cast<size_t>(primary)];
    int height = 0;
    float baseline = 0;
    if (p.bitmap) {
        height = static_cast<int>(std::lround(p.height * bitmapScale(p)));
        baseline = p.ascent * bitmapScale(p);
    } else if (sizeFont(p)) {
        height = TTF_FontHeight(p.render);
        baseline = static_cast<float>(TTF_FontAscent(p.render));
    }
    // A lone piece that already has the right height and baseline goes to the caller without a
    // copy.
    if (pieces.size() == 1 && pieces[0].surface->h == height && pieces[0].ascent == baseline) return pieces[0].surface;

    int width = 0;
    for (const Piece& piece : pieces) width += piece.surface->w;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (out) SDL_FillRect(out, nullptr, 0x00FFFFFF);  // transparent white: no dark edges when filtered
    int x = 0;
    // Runs even when out is null, because the pieces still have to be freed.
    for (const Piece& piece : pieces) {
        if (out) {
            // Runs sit side by side, so copying (not blending) keeps their soft edges intact.
            SDL_SetSurfaceBlendMode(piece.surface, SDL_BLENDMODE_NONE);
            // Moves each piece so the baselines meet: with a baseline of 40, a piece with ascent
            // 36 starts at y = 4. Whatever falls outside the surface is clipped.
            SDL_Rect dst{x, static_cast<int>(std::lround(baseline - piece.ascent)), piece.surface->w, piece.surface->h};
            SDL_BlitSurface(piece.surface, nullptr, out, &dst);
        }
        x += piece.surface->w;
        SDL_FreeSurface(piece.surface);
    }
    return out;
}

// Opens the drawing handle at its first use. A failure is remembered, so it is logged once and not
// retried for each string.
TTF_Font* Fonts::RenderFont(File& f) {
    if (f.render || f.renderFailed) return f.render;
    f.render = f.data->Open(f.path, static_cast<int>(f.base));
    if (!f.render) {
        f.renderFailed = true;
        Log::Error("font missing: " + f.path + " (" + TTF_GetError() + ")");
        return nullptr;
    }
    // Must match the hinting set on the measuring handle in Open, or drawn text would drift from
    // its measured width.
    TTF_SetFontHinting(f.render, TTF_HINTING_LIGHT_SUBPIXEL);
    f.renderSize = static_cast<int>(f.base);
    return f.render;
}

SDL_Surface* Fonts::Render(FontFace face, int pixelSize, const std::string& text) {
    return Compose(face, static_cast<float>(pixelSize), text);
}

SDL_Surface* Fonts::RenderEmoji(const std::string& glyph) {
    if (!HasEmoji()) return nullptr;
    // This em cancels the scaling in Compose: 109 / 0.92 * 0.92 / 109 is 1, so the emoji comes out
    // at its native strike without resampling.
    return Compose(FontFace::Emoji, static_cast<float>(kEmojiStrike) / kEmojiScale, glyph);
}

// Returns a new surface of the given size that the caller must free; src is left unchanged and
// still belongs to the caller.
SDL_Surface* Resample(SDL_Surface* src, int width, int height) {
    if (!src || width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return nullptr;
    // Pitch counts bytes and may include padding, so rows are stepped by pitch / 4 pixels and not
    // by the width.
    const int sw = s->w, sh = s->h, spitch = s->pitch / 4;
    std::vector<float> pm(static_cast<size_t>(sw) * static_cast<size_t>(sh) * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            Uint32 v = Pixels(s)[y * spitch + x];
            float a = static_cast<float>(v >> 24) / 255.f;
            float* o = &pm[(static_cast<size_t>(y) * static_cast<size_t>(sw) + static_cast<size_t>(x)) * 4];
            // Colour is weighted by alpha so that transparent pixels add none. Opaque red beside
            // transparent black averages to 127.5 with alpha 0.5, and dividing at the end gives
            // back full red at half alpha.
            o[0] = static_cast<float>((v >> 16) & 255) * a;
            o[1] = static_cast<float>((v >> 8) & 255) * a;
            o[2] = static_cast<float>(v & 255) * a;
            o[3] = a;
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);

    // One axis at a time: each output sample averages the source span it covers, weighted by overlap.
    auto pass = [](const std::vector<float>& in, int inLen, int lines, int outLen, bool alongRows) {
        std::vector<float> out(static_cast<size_t>(outLen) * static_cast<size_t>(lines) * 4, 0.f);
        // Source samples per output sample. From 3 to 2 the step is 1.5: the first output takes
        // sample 0 whole and half of sample 1, the second the other half and sample 2, and each
        // sum is divided by 1.5.
        float step = static_cast<float>(inLen) / static_cast<float>(outLen);
        for (int line = 0; line < lines; ++line)
            for (int o = 0; o < outLen; ++o) {
                float x0 = static_cast<float>(o) * step, x1 = x0 + step;
                float acc[4] = {0, 0, 0, 0};
                int first = static_cast<int>(std::floor(x0));
                // A sample that x1 only touches at its edge is left out, and the min keeps
                // rounding from reading past the end.
                int last = std::min(inLen - 1, static_cast<int>(std::ceil(x1)) - 1);
                for (int i = first; i <= last; ++i) {
                    float w = std::min(x1, static_cast<float>(i + 1)) - std::max(x0, static_cast<float>(i));
                    if (w <= 0) continue;
                    // Along rows, line is the row and i the column; otherwise they swap roles, so
                    // the same loop handles both axes.
                    size_t at = alongRows ? (static_cast<size_t>(line) * static_cast<size_t>(inLen) + static_cast<size_t>(i))
                                          : (static_cast<size_t>(i) * static_cast<size_t>(lines) + static_cast<size_t>(line));
                    for (int c = 0; c < 4; ++c) acc[c] += in[at * 4 + static_cast<size_t>(c)] * w;
                }
                size_t to = alongRows ? (static_cast<size_t>(line) * static_cast<size_t>(outLen) + static_cast<size_t>(o))
                                      : (static_cast<size_t>(o) * static_cast<size_t>(lines) + static_cast<size_t>(line));
                for (int c = 0; c < 4; ++c) out[to * 4 + static_cast<size_t>(c)] = acc[c] / step;
            }
        return out;
    };
    // The second pass works on the narrowed image, so it has width lines, not sw.
    std::vector<float> rows = pass(pm, sw, sh, width, true);      // width x sh
    std::vector<float> done = pass(rows, sh, width, height, false);  // width x height

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_LockSurface(out);
    const int opitch = out->pitch / 4;
    auto to8 = [](float v) { return static_cast<Uint32>(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float* p = &done[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            float a = p[3];
            Uint32 v = 0;
            // Dividing by alpha undoes the earlier weighting, and a zero alpha must skip it. Such
            // pixels come out as transparent black, which is why Compose runs BleedTransparent on
            // the result.
            if (a > 0) v = (to8(a * 255) << 24) | (to8(p[0] / a) << 16) | (to8(p[1] / a) << 8) | to8(p[2] / a);
            Pixels(out)[y * opitch + x] = v;
        }
    SDL_UnlockSurface(out);
    return out;
}

// Gives fully transparent pixels the colour of their visible neighbours, in place. Their alpha
// stays 0, so they remain invisible, but filtering at the edge no longer mixes in a dark colour.
// Surfaces in other formats are left as they are.
void BleedTransparent(SDL_Surface* s) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    SDL_LockSurface(s);
    const int w = s->w, h = s->h, pitch = s->pitch / 4;
    // A packed copy without row padding, so it is indexed by w while the surface is indexed by
    // pitch.
    std::vector<Uint32> src(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) src[static_cast<size_t>(y * w + x)] = Pixels(s)[y * pitch + x];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if ((src[static_cast<size_t>(y * w + x)] >> 24) != 0) continue;
            float r = 0, g = 0, b = 0, wsum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    Uint32 v = src[static_cast<size_t>(ny * w + nx)];
                    // Neighbours count by their alpha: red 200 at alpha 255 and red 100 at alpha
                    // 51 give 56100 / 306, stored as 183. Filled pixels keep alpha 0 and weigh
                    // nothing, so colour spreads just one pixel outwards.
                    float a = static_cast<float>(v >> 24);
                    r += static_cast<float>((v >> 16) & 255) * a;
                    g += static_cast<float>((v >> 8) & 255) * a;
                    b += static_cast<float>(v & 255) * a;
                    wsum += a;
                }
            // With no visible neighbour there is no colour to take and nothing to divide by, so
            // the pixel stays as it was.
            if (wsum <= 0) continue;
            auto c = [&](float v) { return static_cast<Uint32>(std::clamp(v / wsum, 0.f, 255.f)); };
            Pixels(s)[y * pitch + x] = (c(r) << 16) | (c(g) << 8) | c(b);
        }
    SDL_UnlockSurface(s);
}

}  // namespace Engine::SdlText
