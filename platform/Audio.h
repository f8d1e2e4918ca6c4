#pragma once
// Sound players and short sounds made in code.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace Engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;  // mono; empty until made when `render` is set
    // Synthesised clips are made on their first play: most of a scene's sounds never play in
    // a short session. The length is known before.
    std::function<void(AudioClip&)> render;
    size_t renderedSampleCount = 0;
    const std::vector<int16_t>& Samples() {
        if (render) {
            auto make = std::move(render);
            render = nullptr;
            make(*this);
        }
        return samples;
    }
    float length() const {
        size_t count = render ? renderedSampleCount : samples.size();
        return static_cast<float>(count) / static_cast<float>(sampleRate);
    }
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

// Small synthesiser for pleasant interface sounds: soft sine/triangle notes with envelopes.
class Synth {
public:
    struct Note {
        float frequency;   // Hz; 0 is a rest
        float start;       // seconds
        float duration;    // seconds
        float gain = 0.5f;
    };
    static AudioClipPtr Notes(const std::string& name, const std::vector<Note>& notes, float sparkle = 0.2f);
    static AudioClipPtr Click(const std::string& name);
    static AudioClipPtr Noise(const std::string& name, float duration, float gain);
    static float Midi(int note);  // equal temperament, 69 = A4

private:
    static void RenderNotes(AudioClip& clip, const std::vector<Note>& notes, float sparkle);
};

// The audio device as the engine sees it; the back end fills it in.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int Play(const AudioClipPtr& clip, float volume, bool loop) = 0;  // voice id, 0 if none
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) = 0;
};

class Audio {
public:
    static void SetDevice(AudioDevice* d) { device_ = d; }
    static AudioDevice* Device() { return device_; }
    // Names of the clips started, newest last; read by tests and the script mode. It keeps the
    // latest kHistoryKept at least, not every sound of a long session.
    static std::vector<std::string>& History() { return history_; }
    static void AddToHistory(const std::string& clipName);
    static constexpr size_t kHistoryKept = 512;
    static inline float masterVolume = 1;
private:
    static inline AudioDevice* device_ = nullptr;
    static inline std::vector<std::string> history_;
};

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    void Play();
    void Stop();
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1);
    bool isPlaying() const;
    void SetVolume(float v);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Stop(); }
private:
    int voice_ = 0;
    float started_ = -1;
};

}  // namespace Engine
