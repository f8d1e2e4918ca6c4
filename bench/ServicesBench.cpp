// Shared services on the paths the games use per tile or per board: copying a live tile object
// (the scrambled-word letter grid), a worker's round trip to the main thread (word-search
// boards) and the shortest decimal text of a score.
#include <benchmark/benchmark.h>

#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "platform/Worker.h"

using namespace Engine;

namespace {

bool StartHeadless(benchmark::State& state) {
    EngineOptions options;
    options.headless = true;
    std::string error;
    if (EngineLoop::Init(options, CreateNullBackend(), error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

// A letter tile as a level scene holds it: picture, button, label, three clips.
void BM_CopyLiveTile(benchmark::State& state) {
    if (!StartHeadless(state)) return;
    World::BeginBuild();
    GameObject* grid = GameObject::Create("LettersGrid");
    grid->AddComponent<Canvas>();
    GameObject* letter = GameObject::CreateAt("Letter", grid, {0.5f, 0.5f}, {120, 120});
    letter->AddComponent<Image>(Color::Hex(0xFF8A3D), 24);
    letter->AddComponent<Button>();
    GameObject::CreateStretched("Text", letter)->AddComponent<Text>("A", 64);
    auto* clips = letter->AddComponent<Animation>();
    for (const char* clip : {"LetterSpawn", "LetterSelect", "LetterIdle"})
        clips->AddClip(clip, {0.3f, Ease::OutBack, [](GameObject& go, float t) { go.rect.localScale = {t, t}; }});
    letter->SetActive(false);
    World::EndBuild();
    // A row of 12 tiles per iteration, cleared between iterations as a scene change would.
    for (auto _ : state) {
        for (int i = 0; i < 12; ++i) benchmark::DoNotOptimize(World::Instantiate(*letter, grid));
        state.PauseTiming();
        while (grid->childCount() > 1) World::DestroyImmediate(grid->GetChild(grid->childCount() - 1));
        EngineLoop::Frame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 12);
    EngineLoop::Shutdown();
}
BENCHMARK(BM_CopyLiveTile);

// Start, run an empty work on a new thread, deliver on a frame.
void BM_WorkerRoundTrip(benchmark::State& state) {
    if (!StartHeadless(state)) return;
    GameObject* owner = GameObject::Create("Owner");
    for (auto _ : state) {
        bool delivered = false;
        Workers::Run<int>(owner, [](WorkerContext& context) { return static_cast<int>(context.random()()); },
                          [&](int) { delivered = true; });
        while (!delivered) Workers::Deliver();
    }
    EngineLoop::Shutdown();
}
BENCHMARK(BM_WorkerRoundTrip)->UseRealTime();

void BM_ShortestDecimal(benchmark::State& state) {
    float score = 162.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ShortestDecimal(score));
        score += 0.25f;
    }
}
BENCHMARK(BM_ShortestDecimal);

}  // namespace
