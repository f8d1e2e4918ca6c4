// One frame of a 2,000-object UI scene: updates, timed sequences, animation, layout and the
// drawing list.
#include <benchmark/benchmark.h>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "platform/UI.h"

using namespace Engine;

namespace {

// Changes a rotation on every update, so the measured frames have moving objects in them.
class Spinner : public Component {
public:
    // Scaling by deltaTime makes 30 a rate per second, whatever the frame length.
    void Update() override { rect().localRotation += Time::deltaTime * 30; }
};

// Each tile is three objects and the division drops the remainder: 2000 gives 666 tiles, or 1998
// objects, and the canvas and grid bring the total to 2000.
void BuildScene(int objects) {
    World::BeginBuild();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<Image>(Color::Hex(0x6C5CE7));
    GameObject* grid = GameObject::Create("Grid", canvas);
    grid->rect.Stretch(20, 20, 20, 20);
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 60};
    g->cellSpacing = {4, 4};
    // Each tile is three objects: the tile, its label and a badge.
    for (int i = 0; i < objects / 3; ++i) {
        GameObject* tile = GameObject::Create("Tile", grid);
        auto* img = tile->AddComponent<Image>(Color::Hex(0xFFFFFF), 14);
        img->shadowOffset = {0, -4};
        tile->AddComponent<Button>();
        GameObject* label = GameObject::Create("Label", tile);
        label->rect.Stretch();
        label->AddComponent<Text>(Format("{0}", i), 30, Color::Hex(0x333333));
        GameObject* badge = GameObject::Create("Badge", tile);
        badge->rect.sizeDelta = {16, 16};
        badge->AddComponent<Image>(Color::Hex(0xFF4757), 8);
        // With 666 tiles, this picks 67 spinning badges, and the test below picks 27 tiles with a
        // running tween.
        if (i % 10 == 0) badge->AddComponent<Spinner>();
        // The duration of a million seconds keeps the tweens unfinished, so the load stays the
        // same throughout the run.
        if (i % 25 == 0) Tween::Scale(tile, {1, 1}, {1.1f, 1.1f}, 1e6f);
    }
    World::EndBuild();
}

void BM_Frame(benchmark::State& state) {
    EngineOptions o;
    o.headless = true;
    std::string err;
    if (!EngineLoop::Init(o, CreateNullBackend(), err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    BuildScene(static_cast<int>(state.range(0)));
    // Two frames run untimed, so first-frame work stays out of the measurement.
    EngineLoop::Step(2);
    for (auto _ : state) {
        EngineLoop::Frame();
        EngineLoop::BuildDrawList();
        // Using the size keeps the compiler from treating the result as unused.
        benchmark::DoNotOptimize(EngineLoop::LastDrawList().commands.size());
    }
    // Read before Shutdown, while the engine still holds the last list.
    state.counters["draw_commands"] = static_cast<double>(EngineLoop::LastDrawList().commands.size());
    EngineLoop::Shutdown();
}

BENCHMARK(BM_Frame)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
