#pragma once
// An audio device that plays nothing but keeps voices the way a real one would, so game code that
// waits for a sound to end behaves the same without sound. Time is the engine's unscaled clock,
// which keeps headless runs repeatable.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/Audio.h"

namespace Engine {

class SilentAudio final : public AudioDevice {
public:
    int Play(const AudioClipPtr& clip, float, bool loop) override {
        if (!clip) return 0;
        ++started_;
        Prune();
        int id = next_++;
        voices_.push_back({id, {loop, Time::unscaledTime + clip->length()}});
        return id;
    }
    void Stop(int voice) override {
        std::erase_if(voices_, [voice](const auto& entry) { return entry.first == voice; });
    }
    void SetVolume(int, float) override {}
    bool IsPlaying(int voice) override {
        auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const auto& entry) { return entry.first == voice; });
        return it != voices_.end() && Alive(it->second);
    }
    int VoicesStarted() const { return started_; }

private:
    struct Voice {
        bool loop;
        float end;
    };
    static bool Alive(const Voice& v) { return v.loop || Time::unscaledTime < v.end; }
    void Prune() {
        std::erase_if(voices_, [](const auto& entry) { return !Alive(entry.second); });
    }
    // The few voices sounding, oldest first, in a list that keeps its room: a sound started
    // costs no allocation once play has warmed up.
    std::vector<std::pair<int, Voice>> voices_;
    int next_ = 1;
    int started_ = 0;
};

}  // namespace Engine
