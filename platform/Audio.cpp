/*
 * Synthesises short sounds and plays clips through the current audio device. Notes stores a recipe
 * and its length, and RenderNotes fills the samples when AudioClip::Samples first needs them,
 * while Noise fills them at once. AudioSource keeps the voice started by Play so it can be stopped
 * or adjusted; PlayOneShot keeps none. Both record the clip's name even when muted or without a
 * device.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
float Synth::Midi(int note) { return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f); }

AudioClipPtr Synth::Notes(const std::string& name, const std::vector<Note>& notes, float sparkle) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    float end = 0;
    for (auto& n : notes) end = std::max(end, n.start + n.duration);
    // The extra 0.05 seconds is silence after the last note; an empty list still gives 2205
    // samples at 44100 Hz.
    clip->renderedSampleCount = static_cast<size_t>((end + 0.05f) * static_cast<float>(clip->sampleRate));
    // The clip comes in as an argument: capturing its shared_ptr would make it own itself until
    // rendered.
    clip->render = [notes, sparkle](AudioClip& c) { RenderNotes(c, notes, sparkle); };
    return clip;
}

void Synth::RenderNotes(AudioClip& clip, const std::vector<Note>& notes, float sparkle) {
    const int rate = clip.sampleRate;
    const size_t total = clip.renderedSampleCount;
    std::vector<float> mix(total, 0.f);
    constexpr float twoPi = 6.28318530718f;
    for (auto& n : notes) {
        // A rest adds no sound, but Notes has already counted its time in the length.
        if (n.frequency <= 0) continue;
        size_t s0 = static_cast<size_t>(n.start * static_cast<float>(rate));
        size_t len = static_cast<size_t>(n.duration * static_cast<float>(rate));
        for (size_t i = 0; i < len && s0 + i < total; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(rate);
            // Quick attack, exponential decay: a soft mallet.
            float env = std::min(1.f, t / 0.006f) * std::exp(-t * 5.5f / n.duration);
            // Fades the last 10 ms, 441 samples at 44100 Hz, because the decay alone stops
            // slightly above zero and could click.
            float tail = std::min(1.f, static_cast<float>(len - i) / (0.01f * static_cast<float>(rate)));
            float v = std::sin(twoPi * n.frequency * t) + sparkle * std::sin(twoPi * 2 * n.frequency * t) +
                      sparkle * 0.3f * std::sin(twoPi * 3 * n.frequency * t);
            mix[s0 + i] += v * env * tail * n.gain;
        }
    }
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    // Only loud mixes are scaled: a peak of 1.8 is halved to 0.9, while 0.6 stays as it is.
    float norm = peak > 0.9f ? 0.9f / peak : 1.f;
    clip.samples.resize(total);
    for (size_t i = 0; i < total; ++i) clip.samples[i] = static_cast<int16_t>(std::clamp(mix[i] * norm, -1.f, 1.f) * 30000.f);
}

AudioClipPtr Synth::Click(const std::string& name) {
    return Notes(name, {{Midi(84), 0, 0.05f, 0.35f}, {Midi(91), 0.004f, 0.04f, 0.15f}}, 0.05f);
}

AudioClipPtr Synth::Noise(const std::string& name, float duration, float gain) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    size_t n = static_cast<size_t>(duration * static_cast<float>(clip->sampleRate));
    clip->samples.resize(n);
    // The fixed seed makes the noise identical on each call; this xorshift would stay at 0 if
    // started there.
    uint32_t x = 2463534242u;
    float lp = 0;
    for (size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        float r = static_cast<float>(x) / 4294967295.f * 2 - 1;
        // A simple low-pass: each sample moves a fifth of the way towards the random value, which
        // softens the hiss.
        lp += (r - lp) * 0.2f;
        float env = std::exp(-static_cast<float>(i) / static_cast<float>(n) * 4);
        clip->samples[i] = static_cast<int16_t>(lp * env * gain * 30000.f);
    }
    return clip;
}

void Audio::AddToHistory(const std::string& clipName) {
    // The older half goes at once when the list is full, so a sound costs O(1) on average.
    if (history_.size() >= 2 * kHistoryKept)
        history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(history_.size() - kHistoryKept));
    history_.push_back(clipName);
}

void AudioSource::Play() {
    if (!clip) return;
    // Restarts the sound. Without a clip the method has already returned, so a voice still
    // sounding goes on.
    Stop();
    Audio::AddToHistory(clip->name);
    if (mute) return;
    if (auto* d = Audio::Device()) voice_ = d->Play(clip, volume * Audio::masterVolume, loop);
    started_ = Time::unscaledTime;
}

void AudioSource::Stop() {
    if (voice_)
        if (auto* d = Audio::Device()) d->Stop(voice_);
    voice_ = 0;
    started_ = -1;
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float scale) {
    if (!c) return;
    Audio::AddToHistory(c->name);
    if (mute) return;
    if (auto* d = Audio::Device()) d->Play(c, volume * scale * Audio::masterVolume, false);
}

bool AudioSource::isPlaying() const {
    if (voice_)
        if (auto* d = Audio::Device()) return d->IsPlaying(voice_);
    return false;
}

// Assigning volume directly affects only later plays; this also changes the voice now sounding.
void AudioSource::SetVolume(float v) {
    volume = v;
    if (voice_)
        if (auto* d = Audio::Device()) d->SetVolume(voice_, v * Audio::masterVolume);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip && !voice_) Play();
}
void AudioSource::OnDisable() {
    // Stop clears voice_, so a playOnAwake loop starts again when enabled; other sounds play to
    // their end.
    if (loop) Stop();
}

}  // namespace Engine
