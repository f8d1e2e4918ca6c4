#pragma once
// The word-connect menus controller: main screen, top bar, background and the lists.
#include <any>
#include <memory>
#include <string>

#include "platform/Pool.h"
#include "platform/UI.h"
#include "shell/SingletonComponent.h"
#include "wordconnect/catalogue/LevelCatalogue.h"

namespace WordConnect {

class GameController;
class PackItemUI;
class CategoryItemUI;
class LevelItemUI;

class UIController : public Corvane::SingletonComponent<UIController> {
public:
    // ---- scene values ----
    Engine::Ref<Engine::Text> gamePointsText;
    Engine::Ref<Engine::GameObject> playButton;
    Engine::Ref<Engine::Text> playButtonText;
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::SpritePtr mainBackgroundSprite;
    float backgroundFadeDuration = 0.35f;
    Engine::Prefab packItemUITemplate;
    Engine::Prefab categoryItemUI;
    Engine::Ref<Engine::GameObject> packListContainer;
    Engine::Prefab levelItemUITemplate;
    Engine::Ref<Engine::GameObject> levelListContainer;
    Engine::Ref<Engine::Text> coinsPerHintText;
    Engine::Ref<Engine::Text> coinsPerMultiHintText;
    Engine::Ref<Engine::Text> coinsPerTargetHintText;
    Engine::Color hintSelectIconNormalColor = Engine::Color::White();
    Engine::Color hintSelectIconActiveColor = Engine::Color::White();
    Engine::Ref<Engine::Image> hintSelectIcon;
    Engine::Ref<Engine::GameObject> hintSelectOverlay;
    Engine::Ref<Engine::GameObject> topBarBackButton;
    Engine::Ref<Engine::Text> topBarPackText;
    Engine::Ref<Engine::Text> topBarCategoryText;
    Engine::Ref<Engine::Text> topBarLevelText;
    float topBarAnimDuration = 0.35f;

    // Store pages; settings of the scene.
    std::string rateUrl = "https://play.google.com/store/apps/details?id=id.corvane.katakata";
    std::string moreAppsUrl = "https://play.google.com/store/apps/dev?id=corvane";

    // ---- state ----
    std::unique_ptr<Engine::ObjectPool> packItemUIPool;
    std::unique_ptr<Engine::ObjectPool> categoryItemUIPool;
    std::unique_ptr<Engine::ObjectPool> levelItemUIPool;
    PackInfo* selectedPackInfo = nullptr;
    CategoryInfo* selectedCategoryInfo = nullptr;
    Engine::Ref<Engine::Image> backgroundCopy;

    // One fade of a top bar element.
    struct TopBarAnim {
        Engine::CanvasGroup* group = nullptr;
        float from = 0, to = 1;
    };

    void Start() override;
    void OnDestroy() override;

    // Follow the game controller's events.
    void OnNewLevelStarted();
    void UpdateUI();
    void UpdatePlayerSelectingHint();

    // Button handlers.
    void OnMainScreenPlayClicked();
    void OnCariClicked();
    void OnBinaClicked();
    void OnTekaClicked();
    void OnRateClicked();
    void OnMoreAppsClicked();
    void OnExitClicked();

    // Screen manager events.
    void OnScreenShowing(const std::string& screenId);
    void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId);

    void SetBackground(const Engine::SpritePtr& backgroundSprite);
    void PlayTopBarAnimation(const TopBarAnim& anim);
    LevelData* GetNextLevelData();

    // Lists.
    void UpdatePackListItems();
    void OnCategorySelected(PackInfo* packInfo, int categoryIndex);
    void UpdateLevelListItems();
    void OnLevelSelected(int index, const std::any& data);

    // The picture of a pack's background, or the main background when the pack names none.
    Engine::SpritePtr PackBackground(const PackInfo* packInfo) const;

private:
    std::string HomeId() const;
    // The pack screen holds a block per pack and a row per category, thousands with a large
    // catalogue: they are built when the screen shows, and again only after progress changed.
    void RefreshPackListWhenShown();
    bool packListStale_ = true;
    int showingListener_ = 0, switchingListener_ = 0;
    Engine::Ref<GameController> game_;
    int levelStartedListener_ = 0, progressListener_ = 0, hintSelectingListener_ = 0;
};

}  // namespace WordConnect
