/*
 * Plays clips through SDL_mixer channels and hands out voice ids that may outlive the sound they
 * started. A clip is converted to the device's own format and cached as a chunk, then started on
 * an idle channel. Two tables tie voice and channel together, and a voice counts as live while
 * both agree, so an old id cannot stop or change a newer sound on the same channel.
 */
#include "platform/backend/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace Engine {

namespace {

constexpr int kChannels = 24;
constexpr int kMaxChannels = 64;

class MixerAudio final : public AudioDevice {
public:
    MixerAudio(const SdlLibraries::MixerApi& mix, int freq, Uint16 format, int channels)
        : mix_(mix), freq_(freq), format_(format), outChannels_(channels) {
        // Sized by what the mixer really allocated. A 0 means no voice yet, as ids start at 1.
        voiceOnChannel_.assign(static_cast<size_t>(mix_.AllocateChannels(kChannels)), 0);
    }
    ~MixerAudio() override {
        // Channels stop first because they read the chunks, and the chunks go before the mixer
        // closes.
        mix_.HaltChannel(-1);
        for (auto& [key, entry] : chunks_) mix_.FreeChunk(entry.chunk);
        mix_.CloseAudio();
    }

    int Play(const AudioClipPtr& clip, float volume, bool loop) override {
        if (!clip || clip->Samples().empty()) return 0;
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return 0;
        int channel = FreeChannel();
        if (channel < 0) return 0;
        // Volume goes on before the start so the first samples are already at the right level.
        mix_.Volume(channel, ToMixer(volume));
        if (mix_.PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) return 0;
        int id = next_++;
        // Voices that end by themselves stay in the map until this sweep, which keeps it from
        // growing without limit.
        if (channelOf_.size() > 256) ForgetFinished();
        channelOf_[id] = channel;
        voiceOnChannel_[static_cast<size_t>(channel)] = id;
        return id;
    }
    void Stop(int voice) override {
        int ch = ChannelOf(voice);
        if (ch >= 0) mix_.HaltChannel(ch);
        channelOf_.erase(voice);
    }
    void SetVolume(int voice, float volume) override {
        int ch = ChannelOf(voice);
        if (ch >= 0) mix_.Volume(ch, ToMixer(volume));
    }
    bool IsPlaying(int voice) override {
        int ch = ChannelOf(voice);
        return ch >= 0 && mix_.Playing(ch);
    }

private:
    struct Entry {
        std::weak_ptr<AudioClip> clip;
        std::vector<Uint8> data;  // owned here: Mix_QuickLoad_RAW only borrows it
        Mix_Chunk* chunk = nullptr;
    };

    static int ToMixer(float v) {
        // With SDL_mixer's maximum of 128, a volume of 0.5 becomes 64; 1.7 is clamped and becomes
        // 128.
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
    }

    // The channel still carrying this voice, or -1 once the channel went to another sound.
    int ChannelOf(int voice) const {
        auto it = channelOf_.find(voice);
        if (it == channelOf_.end()) return -1;
        return voiceOnChannel_[static_cast<size_t>(it->second)] == voice ? it->second : -1;
    }

    int FreeChannel() {
        for (size_t ch = 0; ch < voiceOnChannel_.size(); ++ch)
            if (!mix_.Playing(static_cast<int>(ch))) return static_cast<int>(ch);
        // Channels grow by eight at a time, 24 to 32 and on to 64. With all 64 busy the new sound
        // is dropped instead of cutting off an old one.
        if (voiceOnChannel_.size() >= kMaxChannels) return -1;
        int first = static_cast<int>(voiceOnChannel_.size());
        voiceOnChannel_.resize(static_cast<size_t>(mix_.AllocateChannels(first + 8)), 0);
        return static_cast<int>(voiceOnChannel_.size()) > first ? first : -1;
    }

    void ForgetFinished() {
        for (auto it = channelOf_.begin(); it != channelOf_.end();)
            it = ChannelOf(it->first) >= 0 && mix_.Playing(it->second) ? std::next(it) : channelOf_.erase(it);
    }

    bool InUse(Mix_Chunk* chunk) const {
        // Playing is asked as well, since a channel can go on naming its last chunk after the
        // sound has ended.
        for (size_t ch = 0; ch < voiceOnChannel_.size(); ++ch)
            if (mix_.Playing(static_cast<int>(ch)) && mix_.GetChunk(static_cast<int>(ch)) == chunk) return true;
        return false;
    }

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip) {
        auto it = chunks_.find(clip.get());
        // The key is a bare address, which a new clip may reuse after the old one is gone.
        // Comparing the locked weak pointer tells the two apart.
        if (it != chunks_.end() && it->second.clip.lock() == clip) return it->second.chunk;
        // Drop conversions of clips that are gone, unless a channel is still reading them.
        for (auto e = chunks_.begin(); e != chunks_.end();) {
            if ((e->second.clip.expired() || e->first == clip.get()) && !InUse(e->second.chunk)) {
                mix_.FreeChunk(e->second.chunk);
                e = chunks_.erase(e);
            } else ++e;
        }
        if (chunks_.count(clip.get())) return nullptr;  // an old clip at this address still plays

        Entry entry;
        entry.clip = clip;
        SDL_AudioCVT cvt;
        // A negative result is an error, 0 means the samples already fit the device, and a
        // positive one means SDL_ConvertAudio must run.
        int need = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate, format_, static_cast<Uint8>(outChannels_), freq_);
        if (need < 0) {
            Log::Warning("audio: cannot convert clip " + clip->name + ": " + SDL_GetError());
            return nullptr;
        }
        size_t bytes = clip->samples.size() * sizeof(int16_t);
        // SDL converts in place, so the buffer needs len_mult times the input size up front; it is
        // cut to the real length afterwards.
        entry.data.resize(bytes * static_cast<size_t>(need ? cvt.len_mult : 1));
        std::memcpy(entry.data.data(), clip->samples.data(), bytes);
        if (need) {
            cvt.len = static_cast<int>(bytes);
            cvt.buf = entry.data.data();
            if (SDL_ConvertAudio(&cvt) != 0) {
                Log::Warning("audio: cannot convert clip " + clip->name + ": " + SDL_GetError());
                return nullptr;
            }
            entry.data.resize(static_cast<size_t>(cvt.len_cvt));
        }
        entry.chunk = mix_.QuickLoadRaw(entry.data.data(), static_cast<Uint32>(entry.data.size()));
        if (!entry.chunk) {
            Log::Warning("audio: cannot load clip " + clip->name + ": " + SDL_GetError());
            return nullptr;
        }
        Mix_Chunk* chunk = entry.chunk;
        // Moving the entry keeps the vector's heap block, so the chunk's pointer into it stays
        // valid.
        chunks_.emplace(clip.get(), std::move(entry));
        return chunk;
    }

    const SdlLibraries::MixerApi& mix_;
    int freq_;
    Uint16 format_;
    int outChannels_;
    std::map<const AudioClip*, Entry> chunks_;
    std::map<int, int> channelOf_;       // voice -> channel
    std::vector<int> voiceOnChannel_;    // channel -> newest voice
    int next_ = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenMixerAudio(const SdlLibraries::MixerApi* mix) {
    if (!mix) return nullptr;  // the loader said why
    if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("audio: no output device, running silent (") + SDL_GetError() + ")");
        return nullptr;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may have opened with other values than those asked for, and clips are converted
    // to what it reports.
    if (!mix->QuerySpec(&freq, &format, &channels)) {
        Log::Warning(std::string("audio: device did not report its format, running silent (") + SDL_GetError() + ")");
        // No MixerAudio exists yet to close the device in its destructor.
        mix->CloseAudio();
        return nullptr;
    }
    return std::make_unique<MixerAudio>(*mix, freq, format, channels);
}

}  // namespace Engine
