// Text measurement and how the rendered text sits in the box that measurement gives.
#include <fstream>

#include "platform/backend/SdlFonts.h"
#include "tests/backend/Fixture.h"

namespace BackendTest {
namespace {

// Ties measuring to drawing: Line() sizes a command with the same metrics that the tests later
// hold the rendered pixels against.
class Text : public Headless {
protected:
    // Dereferences without a check, so it needs a back end that has metrics; the first test
    // asserts that.
    FontMetrics& M() { return *backend->Metrics(); }
    // The text command the UI would emit for a line starting at (x, y), y up, in local units.
    DrawCommand Line(FontFace face, float size, const std::string& text, Vec2 at, Affine xf, Color c = Color::White()) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Text;
        d.xf = xf;
        // Width and height are in local units, before xf is applied. A test that scales the line
        // must multiply them by the same scale to get pixels.
        d.rect = {at.x, at.y, M().Width(face, size, text), M().LineHeight(face, size)};
        d.color = c;
        d.text = text;
        d.font = face;
        d.fontSize = size;
        return d;
    }
};

// The bounds start inside out, so the first inked pixel sets all four. With no ink they keep those
// values and mean nothing, so ask any() before using them.
struct Ink {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive pixel bounds
    int pixels = 0, coloured = 0;
    bool any() const { return pixels > 0; }
};

// Scans the whole picture for pixels that differ from the background and collects their bounds and
// counts.
Ink FindInk(const Picture& p, Rgb bg) {
    Ink ink;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Rgb c = p.At(x, y);
            // Faint pixels at the soft edges of glyphs are left out, so they do not widen the
            // bounds.
            if (Distance(c, bg) < 40) continue;
            ++ink.pixels;
            // The spread between the highest and lowest channel is 0 for white and every grey, so
            // antialiased white text on black is not counted as coloured, while pure red has a
            // spread of 255.
            if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 80) ++ink.coloured;
            ink.x0 = std::min(ink.x0, x);
            ink.y0 = std::min(ink.y0, y);
            ink.x1 = std::max(ink.x1, x);
            ink.y1 = std::max(ink.y1, y);
        }
    return ink;
}

TEST_F(Text, MeasurementScalesWithSizeAndLength) {
    ASSERT_NE(backend->Metrics(), nullptr);
    for (FontFace face : {FontFace::Display, FontFace::Body}) {
        SCOPED_TRACE(static_cast<int>(face));
        float w20 = M().Width(face, 20, "KATA"), w40 = M().Width(face, 40, "KATA");
        EXPECT_GT(w20, 20);
        EXPECT_NEAR(w40 / w20, 2.f, 0.01f) << "widths scale linearly with size";
        // Twice the text need not be exactly twice as wide, since the join between the copies may
        // be kerned; hence the wider tolerance than for scaling.
        float longer = M().Width(face, 20, "KATAKATA");
        EXPECT_NEAR(longer / w20, 2.f, 0.05f) << "and grow with length";
        EXPECT_LT(M().Width(face, 20, "ii"), M().Width(face, 20, "WW")) << "proportional, not fixed pitch";
        EXPECT_EQ(M().Width(face, 20, ""), 0.f);
        float lh = M().LineHeight(face, 20);
        // The line height must leave room around the letters but stay below 1.6 times the font
        // size.
        EXPECT_GT(lh, 20.f);
        EXPECT_LT(lh, 32.f);
        EXPECT_NEAR(M().LineHeight(face, 40) / lh, 2.f, 0.01f);
    }
    EXPECT_NE(M().Width(FontFace::Display, 30, "Halo"), M().Width(FontFace::Body, 30, "Halo")) << "two different faces";
    float plain = M().Width(FontFace::Display, 40, "A");
    EXPECT_GT(M().Width(FontFace::Display, 40, "A\xF0\x9F\x8E\x89"), plain + 25) << "an emoji inside text has room";
    EXPECT_GT(M().Width(FontFace::Emoji, 40, "\xF0\x9F\x8E\x89"), 25.f);
    EXPECT_GT(M().LineHeight(FontFace::Emoji, 40), 30.f);
}

TEST_F(Text, RenderedTextFillsItsMeasuredBox) {
    struct Row {
        FontFace face;
        float size;
        const char* text;
        float scale;  // pixels per local unit
    };
    // Size 15 at scale 2 and size 30 at scale 1 both come out at 30 pixels, while 30 and 60 at
    // scale 1 share the text but not the size. A picture reused at the wrong size would miss its
    // measured box.
    const Row rows[] = {
        {FontFace::Display, 14, "SELAMAT PAGI", 1},     {FontFace::Display, 32, "Kata Hebat!", 1},
        // The same text again, larger: the picture cache must tell sizes apart.
        {FontFace::Display, 15, "WORD", 2},             {FontFace::Display, 30, "WORD", 1},
        {FontFace::Display, 60, "WORD", 1},             {FontFace::Body, 18, "Tebak kata yang tersembunyi", 1},
        {FontFace::Body, 24, "Level 12 selesai", 1.5f}, {FontFace::Display, 21, "Koin: 250", 2},
    };
    const Color bg = Color::Hex(0x000000);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Affine xf = Up() * Affine::Scale({row.scale, row.scale});
        DrawList list;
        list.clearColor = bg;
        // The start is divided by the scale that xf multiplies back in, so each line begins at
        // pixel x 10 and 100 above the bottom. With scale 1.5, 10 / 1.5 * 1.5 is 10 again.
        DrawCommand d = Line(row.face, row.size, row.text, {10 / row.scale, 100 / row.scale}, xf);
        list.commands.push_back(d);
        Picture p = Shot(list, "text");
        Ink ink = FindInk(p, ToRgb(bg));
        ASSERT_TRUE(ink.any());
        // The box in pixels: x from 10, bottom edge at y = H - 100.
        float bx0 = 10, bx1 = 10 + d.rect.w * row.scale;
        // Pixel rows run downwards, so the box's bottom is the larger value and its top is found
        // by subtracting the scaled height.
        float by1 = H - 100.f, by0 = by1 - d.rect.h * row.scale;
        EXPECT_GE(ink.x0, bx0 - 1);
        EXPECT_LE(ink.x1, bx1 + 1);
        EXPECT_GE(ink.y0, by0 - 1);
        EXPECT_LE(ink.y1, by1 + 1);
        // The bounds are inclusive, hence the + 1. This catches a box much too wide for its text,
        // which the four checks above would let through. Height gets a looser limit because a line
        // also has room for ascenders and descenders that a given text may lack.
        EXPECT_GE(static_cast<float>(ink.x1 - ink.x0 + 1), 0.85f * (bx1 - bx0)) << "ink spans the measured width";
        EXPECT_GE(static_cast<float>(ink.y1 - ink.y0 + 1), 0.5f * (by1 - by0)) << "and much of its height";
    }
}

TEST_F(Text, TextIsTintedAndEmojiFallBackInColour) {
    const Color bg = Color::Hex(0x000000);
    {
        DrawList list;
        list.clearColor = bg;
        list.commands.push_back(Line(FontFace::Display, 48, "MERAH", {10, 100}, Up(), Color::Hex(0xFF0000)));
        Picture p = Shot(list, "red");
        Ink ink = FindInk(p, ToRgb(bg));
        EXPECT_GT(ink.pixels, 200);
        int off = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                Rgb c = p.At(x, y);
                // Counts every pixel, including the faint ones FindInk() skips. On black, red text
                // can only give shades of red, so green or blue above a small rounding allowance
                // means the tint was not applied.
                off += c.g > 8 || c.b > 8;
            }
        EXPECT_EQ(off, 0) << "every inked pixel is a shade of the tint";
    }
    {
        DrawList list;
        list.clearColor = bg;
        DrawCommand d = Line(FontFace::Display, 48, "OK \xF0\x9F\x8E\x89", {10, 100}, Up());
        list.commands.push_back(d);
        Picture p = Shot(list, "emoji");
        Ink ink = FindInk(p, ToRgb(bg));
        EXPECT_GT(ink.coloured, 100) << "the party popper is drawn from the colour font";
        EXPECT_LE(ink.x1, 10 + d.rect.w + 1);
        // The letters are white: colour appears only in the emoji's part of the line.
        float okWidth = M().Width(FontFace::Display, 48, "OK ");
        // Stops two pixels short of where the emoji begins, so its soft edge is not taken for
        // coloured letters. The ASSERT ends the test at the first bad pixel instead of reporting
        // each one.
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < static_cast<int>(10 + okWidth) - 2; ++x) {
                Rgb c = p.At(x, y);
                ASSERT_LE(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 30) << x << "," << y;
            }
    }
}

TEST_F(Text, EmojiTexturesComeFromTheColourFontAndAreCached) {
    int w = 0, h = 0;
    int id = backend->EmojiTexture("\xF0\x9F\x8E\x89", w, h);
    ASSERT_NE(id, 0);
    EXPECT_GT(w, 64);
    EXPECT_GT(h, 64);
    int w2 = 0, h2 = 0;
    // The second request must give the same id and still fill in the size, since callers need it
    // on a cached answer too.
    EXPECT_EQ(backend->EmojiTexture("\xF0\x9F\x8E\x89", w2, h2), id);
    EXPECT_EQ(w2, w);
    EXPECT_NE(backend->EmojiTexture("\xE2\xAD\x90", w2, h2), id);
    EXPECT_FALSE(Log::Contains("emoji font missing"));
}

TEST_F(Text, PicturesAreAsWideAndTallAsMeasured) {
    SdlText::Fonts fonts;
    // Uses the font layer directly, without the back end's drawing. Open() must succeed before
    // anything is measured or rendered.
    ASSERT_TRUE(fonts.Open());
    struct Row {
        FontFace face;
        const char* text;
    };
    const Row rows[] = {{FontFace::Display, "TEBAK KATA"},
                        {FontFace::Display, "Hebat! \xF0\x9F\x8E\x89 Luar biasa"},
                        {FontFace::Body, "Selamat datang kembali"},
                        {FontFace::Body, "\xE2\xAD\x90 3 bintang \xE2\x9C\x93"},
                        {FontFace::Emoji, "\xF0\x9F\x8E\x89\xF0\x9F\xAA\x99"}};
    for (const Row& row : rows)
        for (int px : {13, 24, 37, 64, 120}) {
            SCOPED_TRACE(std::string(row.text) + " at " + std::to_string(px));
            // The caller owns the surface and has to free it. Size and pixels are the same number
            // here, so its width and height compare directly with the measured ones.
            SDL_Surface* s = fonts.Render(row.face, px, row.text);
            ASSERT_NE(s, nullptr);
            float size = static_cast<float>(px);
            // Per-run rounding allows a pixel per run.
            EXPECT_NEAR(static_cast<float>(s->w), fonts.Width(row.face, size, row.text), 3.f);
            EXPECT_NEAR(static_cast<float>(s->h), fonts.LineHeight(row.face, size), 1.5f);
            SDL_FreeSurface(s);
        }
}

TEST_F(Text, MissingFontFilesAreNamedAndOthersStandIn) {
    const std::string dejavuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    {
        SdlText::Fonts fonts;
        ASSERT_TRUE(fonts.Open({"/nope/display.ttf", dejavuBold, "/nope/body.ttf", dejavu, "/nope/emoji.ttf"}));
        auto lines = Log::Take();
        for (const char* path : {"/nope/display.ttf", "/nope/body.ttf", "/nope/emoji.ttf"}) {
            bool named = std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
                return l.level == LogLevel::Error && l.text.find(path) != std::string::npos;
            });
            EXPECT_TRUE(named) << path;
        }
        // HasEmoji() tells whether the colour font itself opened, HasFace() whether the face can
        // be used at all. They differ here because a text font serves the emoji face.
        EXPECT_FALSE(fonts.HasEmoji());
        EXPECT_TRUE(fonts.HasFace(FontFace::Emoji)) << "the emoji face falls back to the text font";
        EXPECT_GT(fonts.Width(FontFace::Display, 20, "KATA"), 20.f);
        EXPECT_NE(fonts.Width(FontFace::Display, 20, "KATA"), fonts.Width(FontFace::Body, 20, "KATA")) << "bold vs regular";
        SDL_Surface* s = fonts.Render(FontFace::Display, 20, "KATA \xF0\x9F\x8E\x89");
        ASSERT_NE(s, nullptr) << "a glyph no font has does not stop the line";
        // Even with a character that no open font covers, drawing and measuring must agree on the
        // width, or text placed by measurement would be off.
        EXPECT_EQ(static_cast<float>(s->w), std::round(fonts.Width(FontFace::Display, 20, "KATA \xF0\x9F\x8E\x89")));
        SDL_FreeSurface(s);
        EXPECT_EQ(fonts.RenderEmoji("\xF0\x9F\x8E\x89"), nullptr);
    }
    {
        // Files that are there but are no font (or are empty) are named like missing ones.
        const std::string junk = (TempDir() / "junk.ttf").string(), empty = (TempDir() / "empty.ttf").string();
        // The unnamed stream is closed at the end of the statement, so the bytes are on disk
        // before Open() reads the file.
        std::ofstream(junk) << "not a font at all, just some bytes that FreeType cannot read";
        std::ofstream{empty};
        SdlText::Fonts fonts;
        ASSERT_TRUE(fonts.Open({junk, dejavuBold, empty, dejavu, "/nope/emoji.ttf"}));
        auto lines = Log::Take();
        for (const std::string& path : {junk, empty}) {
            bool named = std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
                return l.level == LogLevel::Error && l.text.find(path) != std::string::npos;
            });
            EXPECT_TRUE(named) << path;
        }
        SDL_Surface* s = fonts.Render(FontFace::Body, 20, "kata");
        ASSERT_NE(s, nullptr) << "the fallback font draws";
        SDL_FreeSurface(s);
    }
    {
        SdlText::Fonts none;
        EXPECT_FALSE(none.Open({"/nope/a.ttf", "/nope/b.ttf", "/nope/c.ttf", "/nope/d.ttf", "/nope/e.ttf"}));
        // One line for each of the five paths. The count holds only if nothing earlier is left in
        // the log, so the blocks above must take their lines first.
        EXPECT_EQ(Log::Take().size(), 5u);
        // Measuring still gives usable sizes when no font opened, so layout can go on, but
        // rendering has nothing to draw with and returns null.
        EXPECT_GT(none.Width(FontFace::Body, 20, "abc"), 0.f) << "an estimate stands in";
        EXPECT_GT(none.LineHeight(FontFace::Body, 20), 20.f);
        EXPECT_EQ(none.Render(FontFace::Body, 20, "abc"), nullptr);
    }
}

}  // namespace
}  // namespace BackendTest
