#pragma once
// The frame loop: input, fixed steps, starts and updates, timed sequences, animation, layout,
// drawing, end-of-frame work, destruction and scene loads, in that order.
#include <memory>
#include <optional>
#include <string>

#include "platform/Application.h"
#include "platform/Backend.h"

namespace Engine {

struct EngineOptions {
    bool headless = false;
    int width = 540;
    int height = 960;
    std::string title = "Kata Ria";
    std::optional<uint32_t> seed;
};

class EngineLoop {
public:
    static bool Init(const EngineOptions& options, std::string& error);
    // Uses a given back end (tests pass the null one).
    static bool Init(const EngineOptions& options, std::unique_ptr<Backend> backend, std::string& error);
    // Ends the scene as a window close does: every object is destroyed (savers save), then the back end closes.
    static void Shutdown();
    static void Frame(float dt);
    static void Frame() { Frame(1.f / 60.f); }
    // Stops early when a stop signal arrives: the game is about to end.
    static void Step(int frames) {
        for (int i = 0; i < frames && !Application::stopRequested(); ++i) Frame();
    }
    // Runs the window until it is closed or the game quits.
    static void RunWindow();
    static void Inject(const InputEvent& e);
    static bool Screenshot(const std::string& path, std::string& error);
    static void SetPaused(bool paused);  // the application pause
    // The process ends without a shutdown (the window system closing its connection exits
    // from inside the back end): the savers get a pause, so what was played is written.
    static void SaveBeforeExit();
    static bool paused() { return paused_; }
    static Backend* backend() { return backend_.get(); }
    static bool running() { return backend_ != nullptr; }
    static const DrawList& LastDrawList() { return drawList_; }
    static void BuildDrawList() {
        UILayoutPass();
        BuildList();
    }

private:
    static void UILayoutPass();
    static void BuildList();
    static inline std::unique_ptr<Backend> backend_;
    static inline std::vector<InputEvent> injected_;
    static inline DrawList drawList_;
    static inline bool paused_ = false;
    static inline float fixedAccumulator_ = 0;
};

}  // namespace Engine
