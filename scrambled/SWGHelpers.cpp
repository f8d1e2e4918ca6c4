/*
 * Components that the scenes' buttons and menus are wired to. The loader, the click sound and the
 * toggle find their AudioSource object by tag through FirstTagged, and stay silent if there is
 * none. Loads other than NextLevel go through BeginLoad and then the delayed coroutine. The music
 * object compares tags in Awake, before Start makes it persistent, so a second copy never gets
 * that far. The toggle keeps its volume in PlayerPrefs, which carries it from scene to scene.
 */
#include "scrambled/SWGHelpers.h"

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "scrambled/core/LevelNaming.h"
#include "scrambled/core/StageProgress.h"

namespace ScrambledWordGame {

using namespace Engine;

namespace {

GameObject* FirstTagged(const std::string& tag) {
    if (tag.empty()) return nullptr;
    auto tagged = World::FindGameObjectsWithTag(tag);
    return tagged.empty() ? nullptr : tagged.front();
}

}  // namespace

// ---------------- SWGLoadLevel ----------------

void SWGLoadLevel::Start() {
    if (!soundSource) soundSource = FirstTagged(soundSourceTag);
}

void SWGLoadLevel::BeginLoad() {
    Engine::Time::timeScale = 1;
    if (soundSource && soundLoad)
        if (auto* player = soundSource->GetComponent<AudioSource>()) player->PlayOneShot(soundLoad);
}

// Both strings are taken by value because the coroutine resumes after its caller has returned;
// references to the caller's temporaries would dangle by then. A non-empty url wins over the
// scene.
Coroutine SWGLoadLevel::LoadAfterDelay(std::string scene, std::string url) {
    co_await WaitForSeconds{loadDelay};
    if (!url.empty()) Application::OpenURL(url);
    else SceneManager::LoadScene(scene);
}

void SWGLoadLevel::LoadLevel() {
    BeginLoad();
    StartCoroutine(LoadAfterDelay(levelName, ""));
}

void SWGLoadLevel::RestartLevel() {
    BeginLoad();
    StartCoroutine(LoadAfterDelay(SceneManager::ActiveSceneName(), ""));
}

void SWGLoadLevel::LoadURL() {
    BeginLoad();
    if (!urlName.empty()) StartCoroutine(LoadAfterDelay("", urlName));
}

// Unlike the other loads this one is immediate: it skips BeginLoad and uses neither loadDelay nor
// levelName. In a scene whose name gives no level number it does nothing.
void SWGLoadLevel::NextLevel() {
    auto level = LevelNumberOf(SceneManager::ActiveSceneName());
    if (!level) return;
    if (*level >= kLevelCount) SceneManager::LoadScene(kLevelMenuScene);
    else SceneManager::LoadScene(LevelSceneName(*level + 1));
}

void SWGLoadLevel::Exit() { Application::Quit(); }

// ---------------- SWGGlobalMusic ----------------

bool SWGGlobalMusic::IsGameScene(const std::string& scene) {
    return scene == kLevelMenuScene || (scene.rfind(kLevelScenePrefix, 0) == 0 && LevelNumberOf(scene));
}

void SWGGlobalMusic::Awake() {
    // The search counts this object too if it carries the tag, so two or more means another player
    // is there.
    if (World::FindGameObjectsWithTag(musicTag).size() >= 2) World::Destroy(gameObject());
}

void SWGGlobalMusic::Start() {
    // A copy turned away in Awake must neither persist nor start a second tune.
    if (gameObject()->destroyRequested) return;
    World::DontDestroyOnLoad(gameObject());
    if (auto* player = GetComponent<AudioSource>(); player && !player->isPlaying()) player->Play();
}

void SWGGlobalMusic::Update() {
    // The music belongs to this game: it must not play over the hub or another game.
    if (!IsGameScene(SceneManager::ActiveSceneName()) && !gameObject()->destroyRequested) World::Destroy(gameObject());
}

// ---------------- SWGPlaySound ----------------

void SWGPlaySound::Start() {
    if (!playOnClick) return;
    if (auto* button = GetComponent<Button>()) button->onClick.AddListener([this] { PlaySound(); });
}

void SWGPlaySound::OnEnable() {
    if (playOnStart) PlaySound();
}

void SWGPlaySound::PlaySound() {
    if (soundSourceTag.empty() || !sound) return;
    if (GameObject* source = FirstTagged(soundSourceTag))
        if (auto* player = source->GetComponent<AudioSource>()) player->PlayOneShot(sound);
}

// ---------------- SWGSelectButton ----------------

void SWGSelectButton::OnEnable() {
    // Read before the next line changes the selection; otherwise RevertSelection would return to
    // this menu's own button.
    previousButton = EventSystem::currentSelected();
    if (selectedButton) EventSystem::SetSelected(selectedButton.get());
}

void SWGSelectButton::Update() {
    if (forceSelect && !EventSystem::currentSelected() && selectedButton) EventSystem::SetSelected(selectedButton.get());
}

void SWGSelectButton::RevertSelection() { EventSystem::SetSelected(previousButton.get()); }

// ---------------- SWGToggleSound ----------------

void SWGToggleSound::FindSoundObject() {
    if (!soundObject) soundObject = FirstTagged(soundObjectTag);
}

void SWGToggleSound::Awake() {
    FindSoundObject();
    AudioSource* player = soundObject ? soundObject->GetComponent<AudioSource>() : nullptr;
    // With nothing stored yet, the player's own volume is the starting state, such as 0.5 for
    // music set to 0.5. SetSound below then stores it.
    float fallback = player ? player->volume : currentState;
    std::string problem;
    currentState = PlayableVolume(PlayerPrefs::GetFloat(playerPref, fallback), problem);
    if (!problem.empty()) Log::Error("[SWGToggleSound] Stored " + playerPref + ": " + problem + "; using " +
                                     ShortestDecimal(currentState));
    SetSound();
}

void SWGToggleSound::SetSound() {
    FindSoundObject();
    if (!PlayerPrefs::SetFloatAndSave(playerPref, currentState))
        Log::Error("[SWGToggleSound] Could not write " + playerPref + " to disk");
    // An exact match: a volume of 0.8 against a volumeOn of 1 also shows half transparent.
    if (auto* picture = GetComponent<Image>()) picture->color = picture->color.WithAlpha(currentState == volumeOn ? 1.f : 0.5f);
    if (soundObject)
        if (auto* player = soundObject->GetComponent<AudioSource>()) player->SetVolume(currentState);
}

void SWGToggleSound::ToggleSound() {
    // A state that is neither on nor off counts as off: 0.3 with volumeOn 1 goes to 1, and the
    // next press to volumeOff.
    currentState = currentState == volumeOn ? volumeOff : volumeOn;
    SetSound();
}

void SWGToggleSound::StartSound() {
    if (soundObject)
        if (auto* player = soundObject->GetComponent<AudioSource>()) player->Play();
}

}  // namespace ScrambledWordGame
