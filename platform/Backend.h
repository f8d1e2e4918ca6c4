#pragma once
// What the engine needs of a back end: a surface to draw the list on, input events, textures,
// fonts and an audio device. The SDL back end serves a window or, headless, an off-screen surface.
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Render.h"

namespace Engine {

class Backend {
public:
    virtual ~Backend() = default;
    // Opens the window (or the off-screen surface) of width x height pixels.
    virtual bool Init(int width, int height, const std::string& title, std::string& error) = 0;
    virtual void Shutdown() = 0;
    virtual bool IsHeadless() const = 0;
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    // Draws the list and shows it (window) or keeps it for the next screenshot (headless).
    virtual void Present(const DrawList& list) = 0;
    // Draws the list and writes the pixels as PNG.
    virtual bool Screenshot(const DrawList& list, const std::string& path, std::string& error) = 0;
    virtual void Resize(int width, int height) = 0;
    // Textures: 0 on failure (logged).
    virtual int LoadTexture(const std::string& path, int& width, int& height) = 0;
    virtual int EmojiTexture(const std::string& glyph, int& width, int& height) = 0;
    virtual FontMetrics* Metrics() = 0;
    virtual AudioDevice* Audio() = 0;
};

std::unique_ptr<Backend> CreateSdlBackend(bool headless);
// A back end with no window, no fonts and no sound, for unit tests.
std::unique_ptr<Backend> CreateNullBackend();

}  // namespace Engine
