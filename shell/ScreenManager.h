#pragma once
// Screens by id with back and home, and the two events the menus listen to. Popups by id with
// in-data and a closed callback. The device back key closes the topmost popup, else goes back,
// and quits on the home screen.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/UI.h"
#include "shell/SingletonComponent.h"

namespace Corvane {

using PopupData = std::vector<std::any>;

class UIScreen : public Engine::Component {
public:
    std::string id;
    UIScreen() = default;
    explicit UIScreen(std::string screenId) : id(std::move(screenId)) {}
    virtual void OnShowing() {}
    virtual void OnHiding() {}
};

class ScreenManager : public SingletonComponent<ScreenManager> {
public:
    std::string homeScreenId = "main";
    float transitionDuration = 0.3f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Show(const std::string& id, bool back = false);
    void Back();
    void Home() { Show(homeScreenId); }
    const std::string& CurrentScreenId() const { return current_; }

    Engine::Event<std::string, std::string> OnSwitchingScreens;  // from, to
    Engine::Event<std::string> OnShowingScreen;

    void RegisterScreen(UIScreen* s);

private:
    UIScreen* Find(const std::string& id) const;
    void Animate(UIScreen* screen, bool in, bool back);
    std::vector<Engine::Ref<UIScreen>> screens_;
    std::vector<std::string> backStack_;
    std::string current_;
};

class Popup : public Engine::Component {
public:
    std::string id;
    using Closed = std::function<void(bool cancelled, PopupData outData)>;

    Popup() = default;
    explicit Popup(std::string popupId) : id(std::move(popupId)) {}
    // The popup's own showing step; in-data as given to Show.
    virtual void OnShowing(const PopupData& /*inData*/) {}
    // The popup's own hiding step, however it was closed; runs before the closed callback.
    virtual void OnHiding(bool /*cancelled*/) {}
    void Show(const PopupData& inData, Closed onClosed);
    // Starts closing; the callback runs now, as the popup starts to close.
    void Hide(bool cancelled, PopupData outData = {});
    bool IsOpen() const { return open_; }
    Engine::GameObject* content = nullptr;  // the card that pops; the object itself is the shade
    // The popup's one main button, selected as the popup opens so Enter presses it at once; null
    // for a popup that offers no single main choice. Closing gives the selection back.
    Engine::Ref<Engine::GameObject> mainButton;

private:
    Closed onClosed_;
    bool open_ = false;
    Engine::Ref<Engine::GameObject> selectionBefore_;
};

class PopupManager : public SingletonComponent<PopupManager> {
public:
    void Awake() override;
    bool Show(const std::string& id, PopupData inData = {}, Popup::Closed onClosed = {});
    bool CloseTopmost();  // as cancelled; false when none is open
    Popup* Topmost() const;
    std::string TopmostId() const {
        Popup* p = Topmost();
        return p ? p->id : "";
    }
    void RegisterPopup(Popup* p);
    void Opened(Popup* p);
    void Closed(Popup* p);

private:
    std::vector<Engine::Ref<Popup>> popups_;
    std::vector<Engine::Ref<Popup>> open_;
};

}  // namespace Corvane
