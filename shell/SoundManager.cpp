/*
 * Plays effects as one-shots on one audio source and loops a music track on a second, each type
 * behind its own switch. Awake creates both sources and then loads the switches from the save
 * file, so that Start can decide whether music begins. Later switch changes go through
 * UpdateMusic, and Save writes both switches back. DefaultSounds synthesises a ready-made sound
 * list that the owner can put in soundInfos.
 */
#include "shell/SoundManager.h"

#include "common/JsonText.h"

namespace Corvane {

using Engine::Synth;

void SoundManager::Awake() {
    SetInstance();
    effects_ = gameObject()->AddComponent<Engine::AudioSource>();
    music_ = gameObject()->AddComponent<Engine::AudioSource>();
    music_->loop = true;
    music_->volume = 0.35f;
    if (SaveManager::Exists()) {
        SaveManager::Instance()->Register(this);
        if (auto section = SaveManager::Instance()->LoadSave(*this)) ReadSection(*section);
    }
}

// Problems are gathered and reported together at the end, and none of them stops the load. For
// example, a section holding only "is_music_on": "yes" keeps music as it was and logs an issue,
// while the missing effects key turns effects off without one.
void SoundManager::ReadSection(const Json& section) {
    JsonText::ReadIssues issues;
    if (!section.is_object()) {
        issues.Add("\"sound_manager\" is " + std::string(section.type_name()) + ", not an object; music and sound effects stay on");
    } else {
        // A missing key reads as off; a value that is no flag leaves the switch as it was.
        auto read = [&](const char* key, bool& on) {
            auto it = section.find(key);
            if (it == section.end()) on = false;
            else if (it->is_boolean()) on = it->get<bool>();
            else issues.Add("\"sound_manager\".\"" + std::string(key) + "\" is " + it->type_name() + ", not true or false; kept " + (on ? "on" : "off"));
        };
        read("is_music_on", isMusicOn_);
        read("is_sound_effects_on", isSoundEffectsOn_);
    }
    SaveManager::Instance()->ReportReadIssues("SoundManager", issues.lines);
}

// Music waits for Start, so a musicId and soundInfos filled in after Awake still count.
void SoundManager::Start() { UpdateMusic(); }

void SoundManager::OnDestroy() {
    if (SaveManager::Exists()) SaveManager::Instance()->Unregister(this);
}

void SoundManager::Play(const std::string& id) {
    // The first sound of an id wins; the list is short and open to change between plays.
    for (const SoundInfo& s : soundInfos) {
        if (s.id != id) continue;
        // A sound that is switched off still counts as found: it returns silently and does not
        // reach the warning.
        bool on = s.type == SoundType::Music ? isMusicOn_ : isSoundEffectsOn_;
        if (on && effects_) effects_->PlayOneShot(s.clip, s.volume);
        return;
    }
    Engine::Log::Warning("[SoundManager] No sound with id " + id);
}

void SoundManager::SetSoundTypeOnOff(SoundType type, bool on) {
    if (type == SoundType::Music) isMusicOn_ = on;
    else isSoundEffectsOn_ = on;
    // Run for either type; an effects change leaves music that is already playing untouched.
    UpdateMusic();
}

void SoundManager::UpdateMusic() {
    if (!music_) return;
    if (!isMusicOn_ || musicId.empty()) {
        music_->Stop();
        return;
    }
    // Leaves a running track alone so it does not restart from the top. A changed musicId is
    // therefore picked up only once the music has stopped.
    if (music_->isPlaying() && music_->clip) return;
    for (auto& s : soundInfos)
        if (s.id == musicId) {
            music_->clip = s.clip;
            // Scales the base level of 0.35 by the sound's own volume: 1 gives 0.35, 0.5 gives
            // 0.175.
            music_->volume = 0.35f * s.volume;
            music_->Play();
        }
}

// Both keys have to be written each time, because ReadSection takes a missing key as off.
Json SoundManager::Save() {
    Json j = Json::object();
    j["is_music_on"] = isMusicOn_;
    j["is_sound_effects_on"] = isSoundEffectsOn_;
    return j;
}

std::vector<SoundInfo> SoundManager::DefaultSounds() {
    auto m = Synth::Midi;
    using N = Synth::Note;
    std::vector<SoundInfo> s;
    // Adds an entry of the effect type, so each sound made through it obeys the effects switch.
    auto fx = [&](const std::string& id, Engine::AudioClipPtr c, float vol = 1) { s.push_back({id, SoundType::SoundEffect, std::move(c), vol}); };
    fx("button-click", Synth::Click("button-click"), 0.7f);
    fx("letter-selected", Synth::Notes("letter-selected", {N{m(79), 0, 0.12f, 0.5f}}, 0.15f), 0.6f);
    fx("word-correct", Synth::Notes("word-correct", {N{m(72), 0, 0.18f}, N{m(76), 0.07f, 0.18f}, N{m(79), 0.14f, 0.3f}, N{m(84), 0.21f, 0.4f, 0.4f}}), 0.8f);
    fx("word-extra", Synth::Notes("word-extra", {N{m(81), 0, 0.15f}, N{m(88), 0.08f, 0.3f, 0.4f}}, 0.35f), 0.7f);
    fx("word-already-found", Synth::Notes("word-already-found", {N{m(67), 0, 0.14f}, N{m(67), 0.12f, 0.18f}}), 0.6f);
    fx("word-invalid", Synth::Notes("word-invalid", {N{m(60), 0, 0.14f, 0.45f}, N{m(55), 0.1f, 0.22f, 0.45f}}, 0.05f), 0.6f);
    fx("hint-used", Synth::Notes("hint-used", {N{m(84), 0, 0.1f, 0.4f}, N{m(91), 0.05f, 0.1f, 0.35f}, N{m(96), 0.1f, 0.25f, 0.3f}}, 0.4f), 0.7f);
    fx("coins-awarded", Synth::Notes("coins-awarded", {N{m(88), 0, 0.08f, 0.35f}, N{m(93), 0.06f, 0.08f, 0.35f}, N{m(100), 0.12f, 0.25f, 0.3f}}, 0.5f), 0.7f);
    fx("level-complete", Synth::Notes("level-complete", {N{m(72), 0, 0.2f}, N{m(76), 0.12f, 0.2f}, N{m(79), 0.24f, 0.2f}, N{m(84), 0.36f, 0.6f}, N{m(88), 0.36f, 0.6f, 0.3f}}), 0.8f);
    fx("popup", Synth::Notes("popup", {N{m(76), 0, 0.1f, 0.3f}, N{m(83), 0.04f, 0.14f, 0.3f}}, 0.1f), 0.5f);
    // A gentle pentatonic loop for the background.
    std::vector<N> loop;
    const int melody[] = {72, 76, 79, 81, 79, 76, 74, 72, 69, 72, 74, 76, 74, 72, 67, 69};
    for (int i = 0; i < 16; ++i) {
        loop.push_back({m(melody[i]), 0.4f * static_cast<float>(i), 0.5f, 0.22f});
        // Steps 0, 4, 8 and 12 also get a note 24 semitones, or two octaves, below the melody: 72,
        // 79, 69 and 74 give 48, 55, 45 and 50.
        if (i % 4 == 0) loop.push_back({m(melody[i] - 24), 0.4f * static_cast<float>(i), 1.5f, 0.18f});
    }
    // Added directly rather than through fx, as it needs the Music type. It loops only when
    // musicId is set to "music".
    s.push_back({"music", SoundType::Music, Synth::Notes("music", loop, 0.1f), 1});
    return s;
}

}  // namespace Corvane
