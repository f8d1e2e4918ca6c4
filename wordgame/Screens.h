#pragma once
// The word-building game's screens: the screen controller that slides them, the main screen with
// its progress ring, continue button and daily-puzzle button, the category list, the level list
// with its locks, the game screen's header and the completion overlay.
#include <memory>
#include <string>

#include "platform/Pool.h"
#include "platform/UI.h"
#include "shell/SingletonComponent.h"
#include "shell/SlidingScreens.h"
#include "wordgame/core/Catalogue.h"
#include "wordgame/core/GameRules.h"

namespace Corvane::WordGame {

class LetterBoard;

// The base of every word-building screen.
class UIScreen : public SlidingScreen {
public:
    // The screen's back control, which the device back key runs too; none by default.
    virtual void OnBackClicked() {}
};

class UIScreenController : public RegisteredSingletonComponent<UIScreenController> {
public:
    static constexpr const char* MainScreenId = "main";
    static constexpr const char* CategoriesScreenId = "categories";
    static constexpr const char* CategoryLevelsScreenId = "category_levels";
    static constexpr const char* GameScreenId = "game";
    static constexpr const char* CompleteScreenId = "complete";

    SlidingScreenController screens;

    void Awake() override;
    void Start() override;
    void Show(const std::string& id, bool fromLeft, bool animate, bool overlay, SlideStyle style = SlideStyle::EaseOut,
              std::function<void()> onTweenFinished = {}, const ScreenData& data = {});
    void HideOverlay(const std::string& id, bool fromLeft, SlideStyle style = SlideStyle::EaseIn,
                     std::function<void()> onTweenFinished = {});
    std::string CurrentScreenId() const { return screens.CurrentScreenId(); }
    const std::string& OverlayId() const { return overlayId_; }
    bool IsAnimating() const { return screens.isAnimating(); }
    // The device back key: the current screen's back control, unless a slide runs or the
    // completion overlay (which has no close control) is up.
    void OnBackKey();

private:
    std::string overlayId_;
};

// The ring fills in two halves: the first over the first 50 %, the second over the rest. Each
// half's turn (degrees about z) is kept; the ring itself is drawn as one radial fill.
class ProgressRing : public Engine::Component {
public:
    Engine::Ref<Engine::Image> ring;
    Engine::Ref<Engine::Text> percentText;
    float firstHalfRotation = 180;
    float secondHalfRotation = 180;
    void SetProgress(float percent);
};

class DailyPuzzleButton : public Engine::Component {
public:
    Engine::Ref<Engine::Text> timeText;
    Engine::Ref<Engine::Button> button;
    void Start() override;
    void Update() override;
    void OnClick();
};

class UIScreenMain : public UIScreen {
public:
    Engine::Ref<ProgressRing> progressRing;
    Engine::Ref<Engine::Text> continueBtnTopText, continueBtnBottomText;
    Engine::Ref<Engine::Image> continueBtnImage;
    std::string continueBtnCategory;
    int continueBtnLevelIndex = 0;

    void OnShowing(const ScreenData& data) override;
    // Back from the main screen leaves for the hub, as its home button does.
    void OnBackClicked() override;
    void OnCategoryButtonClicked();
    void OnContinueButtonClicked();
};

class CategoryListItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> categoryText, infoText;
    Engine::Ref<Engine::Image> iconImage, accentImage;
    Engine::Ref<Engine::GameObject> completedImage;
    std::string categoryName;
    void Setup(const CategoryInfo& categoryInfo);
    void OnClick();
};

class UIScreenCategories : public UIScreen {
public:
    Engine::Ref<Engine::GameObject> categoriesListContainer;
    Engine::Prefab rowTemplate;
    std::unique_ptr<Engine::ObjectPool> categoryItemObjectPool;
    void Initialize() override;
    void OnShowing(const ScreenData& data) override;
    void OnBackClicked() override;
    void OnBacktoMenu();
};

class LevelListItem : public Engine::Component {
public:
    using Type = GameRules::LevelType;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Image> iconImage, cardImage;
    Engine::Ref<Engine::GameObject> completedImage, lockedImage;
    std::string categoryName;
    int levelIndex = 0;
    Type type = Type::Normal;
    void Setup(const CategoryInfo& categoryInfo, int index, Type levelType);
    void OnClick();
};

class UIScreenCategoryLevels : public UIScreen {
public:
    Engine::Ref<Engine::GameObject> levelListContainer;
    Engine::Prefab tileTemplate;
    std::unique_ptr<Engine::ObjectPool> levelItemObjectPool;
    std::string shownCategory;
    void Initialize() override;
    void OnShowing(const ScreenData& data) override;
    void OnBackClicked() override;
};

class UIScreenGame : public UIScreen {
public:
    Engine::Ref<Engine::Text> categoryText, levelText, hintBtnText, selectedWordText;
    Engine::Ref<Engine::Image> iconImage;
    Engine::Ref<LetterBoard> letterBoard;
    void Initialize() override;
    void OnShowing(const ScreenData& data) override;
    void Update() override;
    void OnBackClicked() override;

private:
    void SetHintLabel();
};

class UIScreenCompleteOverlay : public UIScreen {
public:
    Engine::Ref<Engine::Image> categoryIconImage;
    Engine::Ref<Engine::Text> categoryNameText, categoryLevelText;
    Engine::Ref<Engine::GameObject> plusOneHintText;
    void OnShowing(const ScreenData& data) override;
};

// Upper case of a-z, the rest as it is.
std::string UpperCase(std::string text);

class GameManager;
// The live manager and screen controller, or null when there is none.
GameManager* Manager();
UIScreenController* Controller();

}  // namespace Corvane::WordGame
