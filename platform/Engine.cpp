/*
 * Owns the back end and drives the engine through start, frames and shutdown. A frame gathers
 * input, advances the clocks, runs fixed steps and then the per-frame updates, lays out and draws
 * the UI, and leaves destruction and scene changes to the end. Window mode repeats this with
 * measured time until a quit is requested, while other callers can pass their own time step and
 * inject events. Init must succeed before anything can be drawn, and a set back end is what marks
 * the engine as running.
 */
#include "platform/Engine.h"


#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/Ads.h"
#include "platform/Application.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "platform/Worker.h"
#include "platform/Clock.h"

namespace Engine {

bool EngineLoop::Init(const EngineOptions& o, std::string& error) {
    return Init(o, CreateSdlBackend(o.headless), error);
}

// Takes any back end, such as the null one for tests. backend_ is set only after its Init
// succeeds, so a failure leaves Shutdown and the exit hook nothing new to act on.
bool EngineLoop::Init(const EngineOptions& o, std::unique_ptr<Backend> backend, std::string& error) {
    Time::Reset();
    if (o.seed) Random::InitState(*o.seed);
    Screen::width = o.width;
    Screen::height = o.height;
    Application::headless = o.headless;
    Application::ClearQuit();
    if (!backend->Init(o.width, o.height, o.title, error)) return false;
    backend_ = std::move(backend);
    FontMetrics::Set(backend_->Metrics());
    Audio::SetDevice(backend_->Audio());
    paused_ = false;
    fixedAccumulator_ = 0;
    // The static makes this register once per process, however often the engine is started.
    static const bool atExit = std::atexit(&EngineLoop::SaveBeforeExit) == 0;
    (void)atExit;
    return true;
}

void EngineLoop::SaveBeforeExit() {
    if (!backend_) return;  // shut down properly: everything was saved then
    World::BroadcastPause(true);
    PlayerPrefs::Save();
}

// The order matters: workers finish before the scene goes, preferences are saved after the
// teardown, and the font and audio pointers are cleared before the back end that supplied them. A
// second call returns at once.
void EngineLoop::Shutdown() {
    if (!backend_) return;
    Workers::CancelAndWaitAll();
    SceneManager::UnloadActive();
    World::Reset();
    Tween::Clear();
    AdNetwork::Reset();
    PlayerPrefs::Save();
    Assets::Clear();
    FontMetrics::Set(nullptr);
    Audio::SetDevice(nullptr);
    backend_->Shutdown();
    backend_.reset();
    SceneManager::Clear();
    LocalClock::UseSystem();
    EventSystem::Reset();
    Input::Reset();
}

void EngineLoop::Inject(const InputEvent& e) { injected_.push_back(e); }

void EngineLoop::SetPaused(bool p) {
    // Repeated focus events must not broadcast the same state twice.
    if (p == paused_) return;
    paused_ = p;
    World::BroadcastPause(p);
    if (p) PlayerPrefs::Save();
}

void EngineLoop::UILayoutPass() { UILayout::Rebuild(); }
void EngineLoop::BuildList() { UIRenderer::Build(drawList_); }

void EngineLoop::Frame(float dt) {
    ++Time::frameCount;
    Input::BeginFrame();
    std::vector<InputEvent> events;
    if (backend_) backend_->PollEvents(events);
    // Injected events follow the polled ones. The queue is emptied before handling, so one
    // injected by a handler waits for the next frame.
    events.insert(events.end(), injected_.begin(), injected_.end());
    injected_.clear();
    // Hit testing needs this frame's layout.
    if (!events.empty()) UILayoutPass();
    for (auto& e : events) {
        switch (e.type) {
            case InputEvent::Type::FocusLost: SetPaused(true); break;
            case InputEvent::Type::FocusGained: SetPaused(false); break;
            case InputEvent::Type::Quit: Application::Quit(); break;
            case InputEvent::Type::Resize:
                Screen::width = e.width;
                Screen::height = e.height;
                if (backend_) backend_->Resize(e.width, e.height);
                break;
            default: Input::Apply(e);
        }
    }

    // A long stall counts as at most 0.1 s and a negative step as 0, so game time can't leap or
    // run backwards.
    dt = std::clamp(dt, 0.f, 0.1f);
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;

    // Scaled time is paid out in fixed steps and the remainder carries over: 0.05 s at a step of
    // 0.02 runs two and keeps 0.01.
    fixedAccumulator_ += Time::deltaTime;
    for (int steps = 0; fixedAccumulator_ >= Time::fixedDeltaTime && steps < 5; ++steps) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        World::RunFixedUpdates();
        CoroutineScheduler::TickFixed();
    }
    // At timeScale 2 a 0.1 s frame adds 0.2 s; five steps use 0.1 and the rest is dropped here.
    if (fixedAccumulator_ > Time::fixedDeltaTime) fixedAccumulator_ = 0;  // don't spiral after a stall

    World::RunStarts();
    World::RunUpdates();
    Workers::Deliver();
    CoroutineScheduler::TickFrame();
    Tween::TickAll();
    AdNetwork::Tick(dt);
    World::RunLateUpdates();

    UILayoutPass();
    // Headless frames skip drawing; Screenshot builds its own list when asked.
    if (backend_ && !backend_->IsHeadless()) {
        BuildList();
        backend_->Present(drawList_);
    }
    CoroutineScheduler::TickEndOfFrame();
    World::FlushDestroyed();
    SceneManager::ProcessPending();
}

bool EngineLoop::Screenshot(const std::string& path, std::string& error) {
    if (!backend_) {
        error = "engine not running";
        return false;
    }
    // Layout and list are rebuilt so the picture shows the current state, with no frame run and no
    // time passing.
    UILayoutPass();
    BuildList();
    return backend_->Screenshot(drawList_, path, error);
}

void EngineLoop::RunWindow() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!Application::quitRequested()) {
        auto now = clock::now();
        // Measured from frame start to frame start, so it includes drawing and the sleep below.
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        Frame(dt);
        // vsync paces us; this only guards against a renderer without it.
        auto spent = clock::now() - now;
        // A frame that took 1 ms sleeps for the other 3, which caps the loop near 250 frames a
        // second.
        if (spent < std::chrono::milliseconds(4)) std::this_thread::sleep_for(std::chrono::milliseconds(4) - spent);
    }
}

}  // namespace Engine
