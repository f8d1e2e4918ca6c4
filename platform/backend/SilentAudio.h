#pragma once
// An audio device that plays nothing but keeps voices the way a real one would, so game code that
// waits for a sound to end behaves the same without sound. Time is the engine's unscaled clock,
// which keeps headless runs repeatable.
#include <map>

#include "platform/Audio.h"

namespace Engine {

class SilentAudio final : public AudioDevice {
public:
    int Play(const AudioClipPtr& clip, float, bool loop) override {
        if (!clip) return 0;
        ++started_;
        Prune();
        int id = next_++;
        voices_[id] = {loop, Time::unscaledTime + clip->length()};
        return id;
    }
    void Stop(int voice) override { voices_.erase(voice); }
    void SetVolume(int, float) override {}
    bool IsPlaying(int voice) override {
        auto it = voices_.find(voice);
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
        for (auto it = voices_.begin(); it != voices_.end();) it = Alive(it->second) ? std::next(it) : voices_.erase(it);
    }
    std::map<int, Voice> voices_;
    int next_ = 1;
    int started_ = 0;
};

}  // namespace Engine
