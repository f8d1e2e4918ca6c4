#pragma once
// The small pieces the scrambled-word scenes wire to their buttons and menus: the level loader,
// the music that lives on across the game's scenes, click sounds, menu focus and the sound toggle.
#include <string>

#include "platform/Audio.h"
#include "platform/Coroutine.h"
#include "platform/UI.h"

namespace ScrambledWordGame {

class SWGLoadLevel : public Engine::Component {
public:
    float loadDelay = 1;
    std::string urlName;
    std::string levelName;
    Engine::AudioClipPtr soundLoad;
    std::string soundSourceTag = "Sound";
    Engine::Ref<Engine::GameObject> soundSource;

    void Start() override;
    void LoadURL();
    void LoadLevel();
    void RestartLevel();
    // Level N's scene loads "CS_Game" N+1; the last level goes back to the level menu, since no
    // scene follows it.
    void NextLevel();
    void Exit();

private:
    void BeginLoad();
    Engine::Coroutine LoadAfterDelay(std::string scene, std::string url);
};

// On the music player: the first one survives scene loads, later scenes' copies remove
// themselves, and it ends when a scene of another game loads.
class SWGGlobalMusic : public Engine::Component {
public:
    std::string musicTag = "Music";
    void Awake() override;
    void Start() override;
    void Update() override;
    static bool IsGameScene(const std::string& scene);
};

class SWGPlaySound : public Engine::Component {
public:
    Engine::AudioClipPtr sound;
    bool playOnStart = false;
    bool playOnClick = true;
    std::string soundSourceTag = "Sound";
    void Start() override;
    void OnEnable() override;
    void PlaySound();
};

class SWGSelectButton : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> selectedButton;
    Engine::Ref<Engine::GameObject> previousButton;
    bool forceSelect = false;
    void OnEnable() override;
    void Update() override;
    void RevertSelection();
};

class SWGToggleSound : public Engine::Component {
public:
    std::string soundObjectTag = "Sound";
    Engine::Ref<Engine::GameObject> soundObject;
    std::string playerPref = "SoundVolume";
    float currentState = 1;
    float volumeOn = 1;
    float volumeOff = 0;
    void Awake() override;
    void SetSound();
    void ToggleSound();
    void StartSound();

private:
    void FindSoundObject();
};

}  // namespace ScrambledWordGame
