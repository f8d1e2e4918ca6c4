/*
 * Gives the back end tests a GoogleTest fixture that starts a headless SDL back end, renders draw
 * lists to PNG files and reads them back as pixels. Shot runs the whole path: TempDir makes a
 * directory named after the running test, the back end writes the file there, and ReadPng decodes
 * it into a Picture. At then yields single pixels as Rgb, which assertions can compare and print.
 * Scratch directories sit below one directory per process id, so runs side by side do not share
 * files.
 */
#pragma once
// A headless SDL back end and a way to read its screenshots back as pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace BackendTest {

using namespace Engine;

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
inline Rgb ToRgb(Color c) {
    auto q = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {q(c.r), q(c.g), q(c.b)};
}
// The largest single channel difference, not the sum: (10,20,30) against (12,15,30) gives 5.
inline int Distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }
inline std::ostream& operator<<(std::ostream& o, Rgb c) { return o << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }

struct Picture {
    int width = 0, height = 0;
    std::vector<Uint32> argb;
    // Rows run from the top without padding. There is no bounds check, so x and y must lie inside
    // the picture.
    Rgb At(int x, int y) const {
        Uint32 v = argb[static_cast<size_t>(y * width + x)];
        return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
    }
};

inline std::filesystem::path RunDir() {
    return std::filesystem::temp_directory_path() / ("backend_tests_" + std::to_string(getpid()));
}

inline std::filesystem::path TempDir() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "backend";
    // Parameterised tests have slashes in their names, which would otherwise nest directories.
    for (char& ch : name)
        if (ch == '/') ch = '_';
    auto dir = RunDir() / name;
    std::filesystem::create_directories(dir);
    return dir;
}

inline bool ReadPng(const std::string& path, Picture& out) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out.width = c->w;
    out.height = c->h;
    out.argb.resize(static_cast<size_t>(c->w * c->h));
    // Pitch counts bytes and may include padding, so rows are copied pixel by pixel into a tight
    // array.
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x)
            out.argb[static_cast<size_t>(y * c->w + x)] = static_cast<Uint32*>(c->pixels)[y * (c->pitch / 4) + x];
    SDL_FreeSurface(c);
    return true;
}

// Writes a small picture to disk, one colour per pixel, rows from the top.
inline std::string WritePng(const std::string& path, int w, int h, const std::vector<Uint32>& argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = argb[static_cast<size_t>(y * w + x)];
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

class Headless : public ::testing::Test {
protected:
    static constexpr int W = 240, H = 240;
    void SetUp() override {
        unsetenv("DISPLAY");  // headless must never need a display
        backend = CreateSdlBackend(true);
        std::string error;
        ASSERT_TRUE(backend->Init(W, H, "test", error)) << error;
        Log::Take();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a fatal failure in SetUp.
        if (backend) backend->Shutdown();
    }
    // Local units are pixels with y up, as the canvas hands them over.
    static Affine Up(int height = H) { return {1, 0, 0, -1, 0, static_cast<float>(height)}; }
    // Uses EXPECT because ASSERT cannot return a value. If reading fails, the picture stays 0 x 0
    // and At must not be called on it.
    Picture Shot(const DrawList& list, const std::string& name = "shot") {
        std::string path = (TempDir() / (name + ".png")).string();
        std::string error;
        Picture p;
        EXPECT_TRUE(backend->Screenshot(list, path, error)) << error;
        EXPECT_TRUE(ReadPng(path, p)) << path;
        return p;
    }
    std::unique_ptr<Backend> backend;
};

inline DrawCommand RectCmd(Rect r, Color c, Affine xf) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Rect;
    d.xf = xf;
    d.rect = r;
    d.color = c;
    return d;
}

}  // namespace BackendTest
