#pragma once
// The word-search screens: the sliding screen controller, the main screen with its mode,
// difficulty, category and continue items, the game screen with its loading object and
// completion popup, and the top bar.
#include "shell/SlidingScreens.h"
#include "wordsearch/WordSearchController.h"

namespace WordSearch {

class UIScreenController : public SingletonComponent<UIScreenController> {
public:
    static constexpr const char* MainScreenId = "main";
    static constexpr const char* GameScreenId = "game";
    Corvane::SlidingScreenController screens;
    void Start() override;
    void Show(const std::string& id, bool back = false, bool animate = true) {
        screens.Show(id, back, animate, false, Corvane::SlideStyle::EaseOut, {}, std::string());
    }
    std::string CurrentScreenId() const { return screens.CurrentScreenId(); }
};

class UIScreen : public Corvane::SlidingScreen {};

// A mode or difficulty choice; the selected one is marked.
class OptionButton : public Engine::Component {
public:
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Text> label;
    void SetSelected(bool selected);
};

class CategoryListItem : public Engine::Component {
public:
    int categoryIndex = 0;
};

class UIScreenMain : public UIScreen {
public:
    std::vector<Engine::Ref<OptionButton>> modeButtons;
    std::vector<Engine::Ref<OptionButton>> difficultyButtons;
    Engine::Ref<Engine::GameObject> continueItem;
    Engine::Ref<Engine::Image> continueIcon;
    Engine::Ref<Engine::Text> continueName;
    Engine::Ref<Engine::Text> continueFound;
    Engine::Ref<Engine::Text> continueTime;
    void Initialize() override;
    void OnShowing(const Corvane::ScreenData& data) override;
    void Refresh();
};

class UIGameScreen : public UIScreen {
public:
    Engine::Ref<Engine::GameObject> loadingObject;
    Engine::Ref<Engine::GameObject> completePopup;
    Engine::Ref<Engine::GameObject> completeMainButton;  // selected as the popup opens
    Engine::Ref<Engine::Text> completeText;
    Engine::Ref<Engine::Image> completeIcon;
    void Initialize() override;
    void OnShowing(const Corvane::ScreenData& data) override;
    void Refresh(bool animate);
};

class TopBar : public SingletonComponent<TopBar> {
public:
    Engine::Ref<Engine::Image> categoryIcon;
    Engine::Ref<Engine::Text> categoryName;
    Engine::Ref<Engine::Text> foundText;
    Engine::Ref<Engine::Text> timeText;
    void Start() override;
    void Update() override;
    void Refresh();
    // "{0}:{1}{2}": minutes, a leading zero below ten seconds, seconds.
    static std::string FormatTime(float timeLeft);
};


}  // namespace WordSearch
