#pragma once
// Sounds by id, in two types the player can switch off; the on/off states live in the shared
// save file under "sound_manager".
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "shell/SaveManager.h"

namespace Corvane {

enum class SoundType { SoundEffect = 0, Music = 1 };

struct SoundInfo {
    std::string id;
    SoundType type = SoundType::SoundEffect;
    Engine::AudioClipPtr clip;
    float volume = 1;
};

class SoundManager : public SingletonComponent<SoundManager>, public ISaveable {
public:
    std::vector<SoundInfo> soundInfos;
    std::string musicId;  // looped while music is on; empty for none

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Play(const std::string& id);  // once; unknown ids are logged
    void SetSoundTypeOnOff(SoundType type, bool on);
    bool IsMusicOn() const { return isMusicOn_; }
    bool IsSoundEffectsOn() const { return isSoundEffectsOn_; }

    std::string SaveId() const override { return "sound_manager"; }
    Json Save() override;

    // The bright palette the games share: clicks, chimes for words and coins, a soft loop.
    static std::vector<SoundInfo> DefaultSounds();

private:
    void ReadSection(const Json& section);
    void UpdateMusic();
    bool isMusicOn_ = true;
    bool isSoundEffectsOn_ = true;
    Engine::Ref<Engine::AudioSource> effects_;
    Engine::Ref<Engine::AudioSource> music_;
};

}  // namespace Corvane
