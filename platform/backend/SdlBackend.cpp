// The SDL back end: a resizable window drawn by a GPU renderer where the machine has a GPU and by
// SDL's software renderer where it has none, or (headless) an off-screen surface drawn by the
// software renderer, which needs no display at all.
#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "platform/Backend.h"
#include "platform/backend/Lru.h"
#include "platform/backend/RendererChoice.h"
#include "platform/backend/SdlAudio.h"
#include "platform/backend/SdlEvents.h"
#include "platform/backend/SdlFonts.h"
#include "platform/backend/SdlLibraries.h"
#include "platform/backend/PictureCache.h"
#include "platform/backend/SilentAudio.h"
#include "platform/backend/Tessellate.h"

namespace Engine {

namespace {

constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
// Draw trims to this count at the end of a frame, so a single frame with more distinct strings can
// go beyond it for a while.
constexpr size_t kTextCache = 512;
constexpr int kMaxTextPixels = 512;  // larger text is drawn from a smaller picture, scaled up
// SDL's software rasteriser drops the fraction of every vertex position. Headless pictures are drawn
// at twice the size and averaged down, which brings back sub-pixel placement and smooth edges.
constexpr int kSupersample = 2;

int gSdlUsers = 0;  // several back ends may live at once (tests); SDL itself is shut by the last

// Averages each factor x factor block of the supersampled target into one pixel.
SDL_Surface* Downsample(SDL_Surface* big, int width, int height) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!out) return nullptr;
    // The factor comes from the widths: a 1080 pixel wide target for a 540 pixel picture gives
    // blocks of 2 x 2.
    const int k = big->w / std::max(1, width);
    // Pitch is in bytes and may include padding; both surfaces use four bytes a pixel, so a
    // quarter of it steps one row in Uint32 units.
    const int inPitch = big->pitch / 4, outPitch = out->pitch / 4;
    SDL_LockSurface(big);
    const auto* in = static_cast<const Uint32*>(big->pixels);
    auto* dst = static_cast<Uint32*>(out->pixels);
    // Adding half before dividing rounds to nearest. With k = 2, n is 4 and half is 2, so a
    // channel sum of 510 gives 512 / 4 = 128 where plain division would give 127.
    const Uint32 n = static_cast<Uint32>(k * k), half = n / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Uint32 r = 0, g = 0, b = 0;
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    Uint32 v = in[(y * k + dy) * inPitch + x * k + dx];
                    r += (v >> 16) & 255;
                    g += (v >> 8) & 255;
                    b += v & 255;
                }
            dst[y * outPitch + x] = 0xFF000000u | ((r + half) / n) << 16 | ((g + half) / n) << 8 | ((b + half) / n);
        }
    SDL_UnlockSurface(big);
    return out;
}

// Expects 32-bit pixels with alpha in the top byte, which is what Register passes. A surface that
// cannot be locked counts as not opaque: that costs a blended copy, while the opposite answer
// could hide what lies below. The scan stops at the first texel that lets something through.
bool Opaque(SDL_Surface* argb) {
    if (SDL_LockSurface(argb) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w && opaque; ++x) opaque = (row[x] >> 24) == 255;
    }
    SDL_UnlockSurface(argb);
    return opaque;
}

// Clamping comes first so that values outside 0 to 1 cannot wrap in the cast: 1.2 gives 255, and
// 0.5 gives 127.5, rounded to 128.
Uint8 To8(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }
SDL_Color ToSdl(const Color& c) { return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)}; }

// Turns a DrawList into SDL calls and owns the window, renderer, textures, fonts and audio device.
// Draw walks the commands, and their triangles gather in batch_ until the texture or the clip
// changes or a picture is copied directly; Flush then sends them, which keeps the order of the
// list. A window gets its renderer in Init, while a headless back end makes one through
// EnsureTarget when first needed. Shutdown undoes Init, and may run after an Init that failed
// halfway.
class SdlBackend final : public Backend {
public:
    explicit SdlBackend(bool headless) : headless_(headless) {}
    ~SdlBackend() override { Shutdown(); }

    bool Init(int width, int height, const std::string& title, std::string& error) override;
    void Shutdown() override;
    bool IsHeadless() const override { return headless_; }
    void PollEvents(std::vector<InputEvent>& out) override;
    void Present(const DrawList& list) override;
    bool Screenshot(const DrawList& list, const std::string& path, std::string& error) override;
    void Resize(int width, int height) override;
    int LoadTexture(const std::string& path, int& width, int& height) override;
    int EmojiTexture(const std::string& glyph, int& width, int& height) override;
    FontMetrics* Metrics() override;
    AudioDevice* Audio() override { return mixer_ ? mixer_.get() : &silent_; }

private:
    // Both pointers are owned by textures_ and freed by hand, so copying this struct copies no
    // ownership. The SDL texture goes with its renderer; the id stays the same when a resize
    // uploads the source again.
    struct Texture {
        SDL_Texture* texture = nullptr;
        SDL_Surface* source = nullptr;  // kept headless, where a resize means a new renderer
        int width = 0, height = 0;
        int id = 0;
        bool opaque = false;  // every texel fully covers what lies below
    };
    struct TextPicture {
        SDL_Texture* texture = nullptr;  // null when the text cannot be drawn; remembered anyway
        int width = 0, height = 0;
    };

    bool CreateWindowRenderer(const std::string& title, int width, int height, std::string& error);
    SDL_Renderer* AcceleratedRenderer(bool keepCpuDriver);
    void PaceFrame();
    bool EnsureTarget();
    bool CreateTarget(int width, int height, std::string& error);
    void DropRendererResources();
    SDL_Texture* Upload(SDL_Surface* s);
    int Register(SDL_Surface* s);
    void Draw(const DrawList& list);
    void DrawOne(const DrawList& list, const DrawCommand& c);
    TextPicture* Text(FontFace face, int pixelSize, const std::string& text);
    bool CopyScaled(const DrawCommand& c, const Texture& texture);
    void Use(SDL_Texture* texture);
    void Flush();
    void ApplyClip();
    void WarnOnce(const std::string& text);

    bool headless_;
    bool initialised_ = false;
    // The subsystem flags this object started itself, so that Shutdown gives back exactly those.
    Uint32 subsystems_ = 0;
    bool ttf_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // headless, kSupersample times the picture size
    int width_ = 0, height_ = 0;     // pixels
    Gfx::Raster raster_;
    float bias_ = 0;                 // turns the software rasteriser's truncation into rounding
    bool software_ = false;
    bool paced_ = false;             // the renderer does not wait for the display; Present does
    Uint64 framePeriod_ = 0, lastPresent_ = 0;  // performance-counter ticks
    // The size the engine believes in. PollEvents compares it with the real one and sends a Resize
    // when they differ.
    int reportedWidth_ = 0, reportedHeight_ = 0;
    EventTranslator events_;

    SdlText::Fonts fonts_;
    std::map<int, Texture> textures_;
    // Glyph to handle in textures_, which owns the picture.
    std::map<std::string, int> emoji_;
    // Starts at 1 because 0 stands for failure. Shutdown does not reset it, so a handle from
    // before a second Init is not given to a new picture.
    int nextTexture_ = 1;
    Gfx::Lru<TextPicture> text_;
    Gfx::ShapeCache shapes_;  // software renderer in a window, where frames repeat
    Gfx::ScaledImageCache scaledImages_;
    Gfx::Triangles quad_;

    // Triangles waiting for Flush; they share batchTexture_ (null for plain colour) and the clip
    // now in force.
    Gfx::Triangles batch_;
    std::vector<SDL_Vertex> sdlVertices_;
    SDL_Texture* batchTexture_ = nullptr;
    // Nested clips in picture pixels, before supersampling. Each is already cut to the one beneath
    // it, so the last entry alone decides what shows.
    std::vector<SDL_Rect> clips_;
    std::set<std::string> warned_;

    std::unique_ptr<AudioDevice> mixer_;
    SilentAudio silent_;
};

bool SdlBackend::Init(int width, int height, const std::string& title, std::string& error) {
    if (initialised_) Shutdown();
    // One bad dimension replaces both: 0 x 700 becomes 540 x 960.
    if (width <= 0 || height <= 0) {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    // Hints are set before the window, renderer and textures exist, because SDL reads several of
    // them on creation. The scale quality, for one, is taken up by a texture when it is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

    Uint32 wanted = headless_ ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_Init(wanted) != 0) {
        error = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    // Counted as soon as SDL_Init succeeds, with initialised_ set alongside, so that a Shutdown
    // from a later failure balances the count. When SDL_Init itself fails neither changes and
    // Shutdown does nothing.
    ++gSdlUsers;
    initialised_ = true;
    subsystems_ = wanted;
    if (!headless_) {
        // Sound is optional. A failure here leaves the flag out of subsystems_, no mixer is opened
        // below, and Audio() hands out the silent device.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) subsystems_ |= SDL_INIT_AUDIO;
        else Log::Warning(std::string("audio: SDL audio unavailable, running silent (") + SDL_GetError() + ")");
    }
    if (TTF_Init() == 0) ttf_ = true;
    else Log::Error(std::string("SDL_ttf: ") + TTF_GetError());

    if (headless_) {
        // The off-screen picture (several times the screen) is made when something first needs
        // it: a screenshot or a picture to upload. Headless play never draws.
        width_ = reportedWidth_ = width;
        height_ = reportedHeight_ = height;
    } else {
        int ww = width, wh = height;
        // A tall portrait window must still fit a landscape laptop screen.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // For 540 x 960 on a usable area of 1366 x 768 the ratios are about 2.33 and 0.736.
            // The smaller one wins, so the window becomes 397 x 706 and keeps its shape. A ratio
            // of 1 or more leaves the size alone.
            float fit = std::min(0.92f * static_cast<float>(usable.w) / static_cast<float>(ww),
                                 0.92f * static_cast<float>(usable.h) / static_cast<float>(wh));
            if (fit < 1) {
                ww = std::max(1, static_cast<int>(static_cast<float>(ww) * fit));
                wh = std::max(1, static_cast<int>(static_cast<float>(wh) * fit));
            }
        }
        if (!CreateWindowRenderer(title, ww, wh, error)) {
            Shutdown();
            return false;
        }
        // The engine assumed the size it asked for; a differing drawable is announced on the first poll.
        reportedWidth_ = width;
        reportedHeight_ = height;
    }

    if (ttf_ && !fonts_.Open()) Log::Error("no fonts could be opened; text will not be drawn");
    if (subsystems_ & SDL_INIT_AUDIO) mixer_ = OpenMixerAudio(SdlLibraries::Mixer());
    return true;
}

// The order matters: textures go before their renderer, the renderer before the surface or window
// it draws on, fonts before SDL_ttf closes, and the mixer before the audio subsystem stops.
// Clearing each pointer and flag lets Init run again on the same object.
void SdlBackend::Shutdown() {
    if (!initialised_) return;
    DropRendererResources();
    // The SDL textures are already gone by now; what is left in the entries are the headless
    // source surfaces, and SDL_FreeSurface accepts null for the windowed ones.
    for (auto& [id, t] : textures_) SDL_FreeSurface(t.source);
    textures_.clear();
    emoji_.clear();
    fonts_.Close();
    mixer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (target_) SDL_FreeSurface(target_);
    target_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ttf_) TTF_Quit();
    ttf_ = false;
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
    subsystems_ = 0;
    raster_ = {};
    bias_ = 0;
    software_ = false;
    paced_ = false;
    lastPresent_ = 0;
    warned_.clear();
    initialised_ = false;
    if (--gSdlUsers == 0) {
        SdlLibraries::QuitImage();
        SDL_Quit();
    }
}

// A GPU renderer, or null. One whose GL driver turns out to rasterise on the CPU is let go
// unless asked for: SDL's own software renderer draws as well for far less memory.
SDL_Renderer* SdlBackend::AcceleratedRenderer(bool keepCpuDriver) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        Log::Warning(std::string("no accelerated renderer, drawing in software (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_RendererInfo info;
    // A forced choice is kept whatever the driver is. Renderers whose name does not begin with
    // "opengl" are kept too, since the query below is a GL call; the prefix also covers
    // "opengles2".
    if (keepCpuDriver || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0)
        return renderer;
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    // Looked up at run time, so the program need not link against a GL library. If the lookup or
    // the query fails, the name stays empty, matches no CPU rasteriser and the renderer is kept.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    std::string driver = name ? reinterpret_cast<const char*>(name) : "";
    if (!Gfx::IsSoftwareRasteriser(driver)) return renderer;
    Log::Info("the GL driver (" + driver + ") rasterises on the CPU; drawing with SDL's software renderer");
    SDL_DestroyRenderer(renderer);
    return nullptr;
}

bool SdlBackend::CreateWindowRenderer(const std::string& title, int width, int height, std::string& error) {
    // The override and the probe settle which path is tried first. Hardware, even when forced,
    // falls through to the software path if no accelerated renderer can be made; forcing only
    // keeps one whose driver runs on the CPU.
    const Gfx::RendererDecision choice = Gfx::ChooseRenderer(std::getenv(Gfx::kRendererVariable), Gfx::ProbeGraphicsDevice());
    if (!choice.problem.empty()) Log::Warning(choice.problem);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    bool hardware = choice.kind == Gfx::RendererKind::Hardware;
    if (hardware) {
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window_) {
            error = std::string("SDL window: ") + SDL_GetError();
            return false;
        }
        renderer_ = AcceleratedRenderer(choice.forced);
        // Null here means creation failed or the driver was turned down; in both cases the code
        // below starts over with a new window.
        if (!renderer_) {
            // A window that held a GL context may refuse a plain surface; a fresh one takes it.
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
    }
    if (!renderer_) {
        // Without this SDL may itself open GL to move the software picture to the screen.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window_) {
            error = std::string("SDL window: ") + SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error = std::string("SDL renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        Log::Info(std::string("renderer: ") + info.name);
        if (info.flags & SDL_RENDERER_SOFTWARE) {
            software_ = true;
            // Half a pixel added before truncation rounds to nearest: 10.7 becomes 11.2 and lands
            // on 11, while 10.2 becomes 10.7 and stays on 10.
            bias_ = 0.5f;
        }
        const char* vsync = SDL_GetHint(SDL_HINT_RENDER_VSYNC);
        bool unpacedOnRequest = vsync && std::string(vsync) == "0";
        // The flag reports what the renderer really does, not what was asked for. Setting SDL's
        // vsync hint to "0" turns off the pacing in Present as well, so frames then run as fast as
        // they can.
        paced_ = !(info.flags & SDL_RENDERER_PRESENTVSYNC) && !unpacedOnRequest;
    }
    SDL_DisplayMode mode;
    // A display that reports no rate is taken as 60 Hz, which also keeps the division below away
    // from zero.
    int refresh = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    framePeriod_ = SDL_GetPerformanceFrequency() / static_cast<Uint64>(refresh);
    if (SDL_GetRendererOutputSize(renderer_, &width_, &height_) != 0) {
        width_ = width;
        height_ = height;
    }
    return true;
}

// Holds a renderer without vsync to the display's rate, so an idle window does not spin.
void SdlBackend::PaceFrame() {
    if (!paced_) return;
    Uint64 now = SDL_GetPerformanceCounter();
    // The first frame has nothing to measure from and is not held back.
    if (lastPresent_ != 0 && now - lastPresent_ < framePeriod_) {
        // Ticks become whole milliseconds, rounded down. With a counter of 1 GHz at 60 Hz the
        // period is 16666666 ticks; after 10000000 of them the wait is 6 ms. A remainder under a
        // millisecond is not slept.
        Uint64 wait = (framePeriod_ - (now - lastPresent_)) * 1000 / SDL_GetPerformanceFrequency();
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait));
        now = SDL_GetPerformanceCounter();
    }
    // Taken after the wait, so a late frame moves the schedule along and is not made up for by
    // shorter ones.
    lastPresent_ = now;
}

// Makes the headless surface and the software renderer that draws into it. The surface is
// kSupersample times as large each way, and raster_.sample tells the geometry code to match, while
// width_ and height_ stay in picture pixels. On failure both pointers are null, so EnsureTarget
// can try again.
bool SdlBackend::CreateTarget(int width, int height, std::string& error) {
    raster_.sample = kSupersample;
    software_ = true;
    bias_ = 0.5f;
    target_ = SDL_CreateRGBSurfaceWithFormat(0, width * kSupersample, height * kSupersample, 32, SDL_PIXELFORMAT_RGB888);
    if (target_) renderer_ = SDL_CreateSoftwareRenderer(target_);
    if (!target_ || !renderer_) {
        error = std::string("off-screen surface: ") + SDL_GetError();
        if (target_) SDL_FreeSurface(target_);
        target_ = nullptr;
        return false;
    }
    width_ = reportedWidth_ = width;
    height_ = reportedHeight_ = height;
    return true;
}

// Textures belong to one renderer; this lets go of every one (sources are kept).
void SdlBackend::DropRendererResources() {
    // Has to run before the renderer is destroyed, because SDL frees a renderer's textures with it
    // and the pointers kept here would dangle. The batch is emptied as well, since it may refer to
    // one of them.
    batch_.Clear();
    batchTexture_ = nullptr;
    shapes_.Clear();
    scaledImages_.Clear();
    text_.Clear([](TextPicture& p) {
        if (p.texture) SDL_DestroyTexture(p.texture);
    });
    for (auto& [id, t] : textures_) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
    }
}

void SdlBackend::Resize(int width, int height) {
    if (!initialised_ || width <= 0 || height <= 0) return;
    if (!headless_) {
        // The caller gives pixels but SDL sizes windows in its own units, which differ on a
        // high-DPI display. A window 400 units wide with 800 pixels gives px = 0.5, so a request
        // for 1000 pixels sets 500 units. width_ is left as it is; PollEvents picks up the size
        // the window really gets.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        float px = width_ > 0 ? static_cast<float>(ww) / static_cast<float>(width_) : 1;
        float py = height_ > 0 ? static_cast<float>(wh) / static_cast<float>(height_) : 1;
        SDL_SetWindowSize(window_, std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * px))),
                          std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * py))));
        return;
    }
    if (width == width_ && height == height_) return;
    // Nothing has been drawn yet, so noting the size is enough; EnsureTarget will use it.
    if (!renderer_) {
        width_ = reportedWidth_ = width;
        height_ = reportedHeight_ = height;
        return;
    }
    DropRendererResources();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    // Freed after the renderer, which draws into this surface.
    SDL_FreeSurface(target_);
    target_ = nullptr;
    std::string error;
    if (!CreateTarget(width, height, error)) {
        Log::Error("resize failed: " + error);
        return;
    }
    // Handles keep their ids and get new SDL textures from the kept sources, so draw lists made
    // before the resize still work. Text pictures are rendered again when next drawn.
    for (auto& [id, t] : textures_)
        if (t.source) t.texture = Upload(t.source);
}

void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
    if (headless_ || !initialised_) return;
    // The translator gets both the window and the pixel size before any event is read, as the two
    // can differ on a high-DPI display.
    SDL_GetWindowSize(window_, &events_.windowWidth, &events_.windowHeight);
    SDL_GetRendererOutputSize(renderer_, &events_.pixelWidth, &events_.pixelHeight);
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        size_t before = out.size();
        events_.Translate(e, out);
        // Closing the window also posts SDL_QUIT; one Quit is enough.
        if (out.size() > before && out.back().type == InputEvent::Type::Quit) {
            if (quit) out.pop_back();
            quit = true;
        }
    }
    // The size is compared once after the loop instead of taken from window events. Many changes
    // during a drag thus give one Resize per poll, and a window that opened at another size than
    // asked for is announced too. A zero size is ignored and the last good one kept.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
        if (w != reportedWidth_ || h != reportedHeight_) {
            InputEvent ev;
            ev.type = InputEvent::Type::Resize;
            ev.width = w;
            ev.height = h;
            out.push_back(ev);
            reportedWidth_ = w;
            reportedHeight_ = h;
        }
    }
}

void SdlBackend::Present(const DrawList& list) {
    if (headless_ || !renderer_) return;  // headless frames are only drawn when a screenshot asks
    Draw(list);
    SDL_RenderPresent(renderer_);
    PaceFrame();
}

bool SdlBackend::EnsureTarget() {
    // A windowed back end gets no renderer here; it just reports whether Init made one. Headless,
    // the first caller pays for the surface and later ones return at once.
    if (renderer_ || !headless_ || !initialised_) return renderer_ != nullptr;
    std::string error;
    if (!CreateTarget(width_, height_, error)) {
        Log::Error("cannot draw headless: " + error);
        return false;
    }
    return true;
}

bool SdlBackend::Screenshot(const DrawList& list, const std::string& path, std::string& error) {
    if (!EnsureTarget()) {
        error = "no renderer";
        return false;
    }
    // The list is drawn afresh, so the picture does not depend on an earlier Present.
    Draw(list);
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // An error here is not looked at; if the folder is missing, writing the file fails below and
    // is reported there.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const SdlLibraries::ImageApi* image = SdlLibraries::Image();
    if (!image) {
        error = "cannot write " + path + ": SDL_image is unavailable";
        return false;
    }
    bool ok = false;
    if (headless_) {
        // SDL queues its drawing commands. They must reach target_ before its pixels are read
        // directly.
        SDL_RenderFlush(renderer_);
        SDL_Surface* shot = Downsample(target_, width_, height_);
        ok = shot && image->SavePNG(shot, path.c_str()) == 0;
        if (shot) SDL_FreeSurface(shot);
    } else {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);  // the window may have changed since the last poll
        SDL_Surface* shot = w > 0 && h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888) : nullptr;
        // Pixels are read before SDL_RenderPresent, because the back buffer's contents are not
        // defined once it has been shown.
        ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) == 0 &&
             image->SavePNG(shot, path.c_str()) == 0;
        if (shot) SDL_FreeSurface(shot);
        SDL_RenderPresent(renderer_);
    }
    if (!ok) error = "cannot write " + path + ": " + SDL_GetError();
    return ok;
}

// Makes a texture with the settings the drawing code expects to find: blended and linearly
// filtered. The surface stays with the caller. CopyScaled changes blend and tint for a moment and
// puts them back.
SDL_Texture* SdlBackend::Upload(SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Takes the surface; returns the new handle or 0.
int SdlBackend::Register(SDL_Surface* s) {
    // One fixed format lets Opaque find alpha in the top byte. The surface passed in is freed
    // whether or not the conversion works.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return 0;
    Texture t;
    t.texture = Upload(argb);
    t.width = argb->w;
    t.height = argb->h;
    t.opaque = Opaque(argb);
    if (!t.texture) {
        SDL_FreeSurface(argb);
        return 0;
    }
    // A window's renderer lasts until Shutdown, so its textures need no second copy in memory.
    if (headless_) t.source = argb;
    else SDL_FreeSurface(argb);
    int id = nextTexture_++;
    t.id = id;
    textures_[id] = t;
    return id;
}

int SdlBackend::LoadTexture(const std::string& path, int& width, int& height) {
    // Both sizes stay 0 on failure. There is no lookup by path: loading the same file twice gives
    // two handles and two textures.
    width = height = 0;
    if (!EnsureTarget()) {
        Log::Error("cannot load texture " + path + ": the back end is not initialised");
        return 0;
    }
    const SdlLibraries::ImageApi* image = SdlLibraries::Image();
    if (!image) {
        Log::Error("cannot load texture " + path + ": SDL_image is unavailable");
        return 0;
    }
    SDL_Surface* s = image->Load(path.c_str());
    if (!s) {
        Log::Error("cannot load texture " + path + ": " + SDL_GetError());
        return 0;
    }
    int id = Register(s);
    if (!id) {
        Log::Error("cannot upload texture " + path + ": " + SDL_GetError());
        return 0;
    }
    width = textures_[id].width;
    height = textures_[id].height;
    return id;
}

int SdlBackend::EmojiTexture(const std::string& glyph, int& width, int& height) {
    width = height = 0;
    if (glyph.empty() || !EnsureTarget()) return 0;
    if (!fonts_.HasEmoji()) {
        Log::Warning("emoji font missing: " + fonts_.EmojiPath());
        return 0;
    }
    // Successful glyphs are remembered by their text. One that fails is not, so it is tried again
    // and warned about on the next call.
    if (auto it = emoji_.find(glyph); it != emoji_.end()) {
        width = textures_[it->second].width;
        height = textures_[it->second].height;
        return it->second;
    }
    SDL_Surface* s = fonts_.RenderEmoji(glyph);
    int id = s ? Register(s) : 0;
    if (!id) {
        Log::Warning("cannot draw emoji " + glyph + ": " + SDL_GetError());
        return 0;
    }
    emoji_[glyph] = id;
    width = textures_[id].width;
    height = textures_[id].height;
    return id;
}

FontMetrics* SdlBackend::Metrics() {
    // One usable face is enough. The result points into this object and must not be used after it
    // is gone.
    bool any = fonts_.HasFace(FontFace::Display) || fonts_.HasFace(FontFace::Body) || fonts_.HasFace(FontFace::Emoji);
    return any ? &fonts_ : nullptr;
}

// ---------------- drawing ----------------

void SdlBackend::WarnOnce(const std::string& text) {
    // insert reports false for a text already in the set, so a problem that returns with each
    // frame is logged once until Shutdown clears the set.
    if (warned_.insert(text).second) Log::Warning(text);
}

void SdlBackend::Use(SDL_Texture* texture) {
    if (texture == batchTexture_) return;
    // One SDL_RenderGeometry call takes a single texture, so a change ends the batch. Flush must
    // come before the assignment, or the waiting triangles would be drawn with the new texture.
    Flush();
    batchTexture_ = texture;
}

void SdlBackend::Flush() {
    // Vertices without indices draw nothing, but they are still cleared so they cannot shift the
    // index base of the next shape.
    if (batch_.indices.empty()) {
        batch_.Clear();
        return;
    }
    sdlVertices_.clear();
    sdlVertices_.reserve(batch_.vertices.size());
    for (const Gfx::Vertex& v : batch_.vertices)
        sdlVertices_.push_back({{v.pos.x + bias_, v.pos.y + bias_}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    // batchTexture_ is left set afterwards, so more triangles with the same texture can follow
    // without another Use.
    SDL_RenderGeometry(renderer_, batchTexture_, sdlVertices_.data(), static_cast<int>(sdlVertices_.size()),
                       batch_.indices.data(), static_cast<int>(batch_.indices.size()));
    batch_.Clear();
}

void SdlBackend::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect& c = clips_.back();
    // SDL keeps its former clip here, which does no harm because Draw skips drawing commands while
    // the top clip is empty.
    if (c.w <= 0 || c.h <= 0) return;  // nothing is drawn until the pop
    auto k = static_cast<int>(raster_.sample);
    // Clips are kept in picture pixels and scaled to the target here: with a sample of 2, a clip
    // at 10, 20 of size 30 x 40 becomes 20, 40 of size 60 x 80.
    SDL_Rect scaled{c.x * k, c.y * k, c.w * k, c.h * k};
    SDL_RenderSetClipRect(renderer_, &scaled);
}

SdlBackend::TextPicture* SdlBackend::Text(FontFace face, int pixelSize, const std::string& text) {
    // Face and size come first and the text last, so a colon inside the text cannot make two keys
    // alike. Face 1 at 24 pixels with "Hi" gives "1:24:Hi".
    std::string key = std::to_string(static_cast<int>(face)) + ':' + std::to_string(pixelSize) + ':' + text;
    if (TextPicture* p = text_.Find(key)) return p;
    TextPicture p;
    if (SDL_Surface* s = fonts_.Render(face, pixelSize, text)) {
        p.texture = Upload(s);
        // Text is drawn texel for texel (the software target at whole multiples), so no filtering.
        if (p.texture && software_) SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeNearest);
        p.width = s->w;
        p.height = s->h;
        SDL_FreeSurface(s);
    }
    // A failed render is stored with a null texture, so the same text is not tried again on the
    // next frame while the entry is kept.
    return &text_.Insert(key, p);
}

// A whole upright picture is copied without the triangles: from a copy at the size it is drawn
// (the software renderer would otherwise rescale it on every frame), and without blending when
// nothing shows through it.
bool SdlBackend::CopyScaled(const DrawCommand& c, const Texture& texture) {
    const bool whole = c.uv.x == 0 && c.uv.y == 0 && c.uv.w == 1 && c.uv.h == 1;
    // The comparisons are negated so that NaN is refused as well. A mirrored picture has the other
    // sign in a or d and goes to the triangles, as SDL_RenderCopy is given no flip.
    if (!whole || !(c.xf.a > 0) || !(c.xf.d < 0)) return false;
    quad_.Clear();
    Gfx::AddQuad(c, raster_, quad_);
    if (quad_.vertices.size() != 4) return false;
    const Vec2 topLeft = quad_.vertices[0].pos, bottomRight = quad_.vertices[2].pos;
    const float clampAt = 1e6f;
    // Adding the bias and taking the floor rounds in the software renderer, and the clamp keeps
    // the cast within int. Both edges are rounded by themselves and the size is their difference,
    // so pictures that share an edge meet without a gap: edges at 10.4 and 20.6 become 10 and 21,
    // a width of 11.
    auto pixel = [&](float v) { return static_cast<int>(std::floor(std::clamp(v + bias_, -clampAt, clampAt))); };
    const SDL_Rect where{pixel(topLeft.x), pixel(topLeft.y), pixel(bottomRight.x) - pixel(topLeft.x),
                         pixel(bottomRight.y) - pixel(topLeft.y)};
    const bool sameSize = where.w == texture.width && where.h == texture.height;
    // At its own size the loaded texture is used directly and no second picture is kept.
    SDL_Texture* picture = sameSize ? texture.texture : scaledImages_.Get(renderer_, texture.id, texture.texture, where.w, where.h);
    if (!picture) return false;
    // Triangles queued earlier lie beneath this picture and must be drawn first. It comes after
    // the last return of false, so a refusal leaves the batch as it was.
    Flush();
    const SDL_Color tint = ToSdl(c.color);
    SDL_SetTextureColorMod(picture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(picture, tint.a);
    // A translucent tint lets the background through even an opaque picture, so both must be solid
    // before blending is skipped.
    SDL_SetTextureBlendMode(picture, texture.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, picture, nullptr, &where);
    // The loaded texture is drawn other ways too; the copy took its settings along.
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    return true;
}

// Adds one command to the batch, or copies a kept picture when the software renderer draws in a
// window. Headless drawing skips those pictures and uses the batch for rectangles and images
// alike.
void SdlBackend::DrawOne(const DrawList& list, const DrawCommand& c) {
    using Kind = DrawCommand::Kind;
    // The software rasteriser maps triangle texels slightly off and has no sub-pixel edges, but
    // copies upright rectangles exactly; plain rectangles go that way.
    bool plain = software_ && c.xf.IsAxisAligned() && c.radius <= 0 && c.outline <= 0 && c.fill == FillMethod::None;
    switch (c.kind) {
        case Kind::Rect:
            // Only a one-colour upright rectangle is cheaper as it is: SDL fills it as a rectangle.
            if (software_ && !headless_ && !(plain && !c.gradient)) {
                // The cache draws straight to the renderer, so the batch has to go out before it
                // to keep the order. When Draw returns false the shape falls through to the
                // triangles below.
                Flush();
                if (shapes_.Draw(renderer_, c, raster_, bias_)) break;
            }
            Use(nullptr);
            if (plain) Gfx::AddQuad(c, raster_, batch_);
            else Gfx::AddShape(c, raster_, batch_);
            break;
        case Kind::Image: {
            auto it = textures_.find(c.texture);
            SDL_Texture* t = it == textures_.end() ? nullptr : it->second.texture;
            if (!t) WarnOnce("image with unknown texture " + std::to_string(c.texture) + " drawn as a plain shape");
            // The test of t comes before it->second is touched, because for an unknown id the
            // iterator is at the end of the map.
            if (software_ && !headless_ && plain && t && CopyScaled(c, it->second)) break;
            Use(t);
            if (plain) Gfx::AddQuad(c, raster_, batch_);
            else Gfx::AddShape(c, raster_, batch_);
            break;
        }
        case Kind::Text: {
            // Written as a negated comparison so that a NaN size is skipped along with zero and
            // negative ones.
            if (c.text.empty() || !(c.fontSize > 0)) break;
            float wanted = c.fontSize * Gfx::PixelScale(c.xf);
            // Less than half a pixel would round to nothing. NaN and infinity are stopped here
            // because lround has no meaningful result for them.
            if (!(wanted >= 0.5f) || !std::isfinite(wanted)) break;
            int pixels = std::max(1, static_cast<int>(std::lround(wanted)));
            int used = std::min(pixels, kMaxTextPixels);
            TextPicture* p = Text(c.font, used, c.text);
            if (!p->texture) break;
            // At 800 pixels the text is rendered at 512 and k is 1.5625, so a picture 300 texels
            // wide covers 468.75 pixels. Up to 512 pixels k is 1 and the picture keeps its size.
            float k = static_cast<float>(pixels) / static_cast<float>(used);
            Use(p->texture);
            Gfx::AddTextQuad(c, static_cast<float>(p->width) * k, static_cast<float>(p->height) * k, raster_, batch_);
            break;
        }
        case Kind::Mesh:
            Use(nullptr);
            if (!Gfx::AddMesh(list, c, raster_, batch_)) WarnOnce("mesh command outside the draw list's vertices; skipped");
            break;
        // Draw deals with clips before it calls this method; the cases complete the switch.
        case Kind::PushClip:
        case Kind::PopClip: break;
    }
}

void SdlBackend::Draw(const DrawList& list) {
    if (!renderer_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color bg = ToSdl(list.clearColor);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Clips and batch start empty, so nothing left from an earlier list can affect this one.
    clips_.clear();
    batch_.Clear();
    batchTexture_ = nullptr;
    for (const DrawCommand& c : list.commands) {
        if (c.kind == DrawCommand::Kind::PushClip) {
            // The waiting triangles belong to the clip in force until now, so they go out before
            // it changes.
            Flush();
            // Taking the smaller and larger edge accepts a negative size: x = 100 with w = -30
            // covers 70 to 100.
            float x0 = std::min(c.clip.x, c.clip.x + c.clip.w), x1 = std::max(c.clip.x, c.clip.x + c.clip.w);
            float y0 = std::min(c.clip.y, c.clip.y + c.clip.h), y1 = std::max(c.clip.y, c.clip.y + c.clip.h);
            auto px = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1e6f, 1e6f))); };
            SDL_Rect r{px(x0), px(y0), px(x1) - px(x0), px(y1) - px(y0)};
            if (!clips_.empty()) {
                SDL_Rect both;
                // A clip inside another can only shrink it. Two that do not meet give an empty
                // rectangle, and whatever is nested in that stays empty until the matching pop.
                r = SDL_IntersectRect(&r, &clips_.back(), &both) ? both : SDL_Rect{0, 0, 0, 0};
            }
            clips_.push_back(r);
            ApplyClip();
        } else if (c.kind == DrawCommand::Kind::PopClip) {
            // A pop without a push is ignored, so an unbalanced list cannot empty the stack twice.
            if (clips_.empty()) continue;
            Flush();
            clips_.pop_back();
            ApplyClip();
        } else if (clips_.empty() || (clips_.back().w > 0 && clips_.back().h > 0)) {
            DrawOne(list, c);
        }
    }
    // The last batch must go out while its clip is set and before the trims below, which may
    // destroy a texture it uses. A clip left open by the list ends here.
    Flush();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Trimming waits for the end of the frame because a text picture used earlier in it could
    // still be the texture of the pending batch.
    text_.Trim(kTextCache, [](TextPicture& p) {
        if (p.texture) SDL_DestroyTexture(p.texture);
    });
    shapes_.Trim();
    scaledImages_.Trim();
}

}  // namespace

// Nothing is opened here; SDL starts in Init, which can fail and say why.
std::unique_ptr<Backend> CreateSdlBackend(bool headless) { return std::make_unique<SdlBackend>(headless); }

}  // namespace Engine
