// A small scene that exercises the engine on its own: buttons, a switch, a slider, a scrolling
// list, a timed sequence, and a load of a scene that does not exist.
#include <nlohmann/json.hpp>

#include "app/Scenes.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "platform/UI.h"

namespace App {

using namespace Engine;

namespace {

// Holds the counters and widget references behind the scene. The tap button and the list rows call
// Tapped, Update and Pulse count on their own, and EngineTestState reads the totals through
// current.
class EngineTestController : public Component {
public:
    int taps = 0;
    int pulses = 0;
    int submits = 0;
    Ref<Text> counter;
    Ref<Toggle> toggle;
    Ref<Slider> slider;
    Ref<GameObject> dot;
    // EngineTestState takes no arguments, so it finds the live controller here; null means the
    // scene is not up.
    static inline EngineTestController* current = nullptr;

    void Awake() override { current = this; }
    void OnDestroy() override {
        // Clears the pointer only if it still names this object. If a newer controller's Awake has
        // already run, its entry must survive the old one's destruction.
        if (current == this) current = nullptr;
    }
    void Start() override { StartCoroutine(Pulse()); }
    void Update() override {
        if (Input::GetButtonDown("Submit")) ++submits;
    }
    void Tapped() {
        ++taps;
        // The tap is counted even when no label is set. The wording must match the starting text
        // "Ketukan: 0" given in BuildEngineTestScene.
        if (counter) counter->text = Format("Ketukan: {0}", taps);
    }
    // Runs for as long as the coroutine is kept alive. The wait comes first, so no pulse is
    // counted at start: the first comes after about 0.6 s, the second after about 1.2 s.
    Coroutine Pulse() {
        while (true) {
            // This is the loop's only suspension point; without it the loop would never hand
            // control back to the frame.
            co_await WaitForSeconds{0.6f};
            ++pulses;
            // The 0.4 s tween is shorter than the 0.6 s wait, which leaves about 0.2 s of rest
            // before the next one starts.
            if (dot) Tween::Scale(dot.get(), {1.25f, 1.25f}, {1, 1}, 0.4f).SetEase(Ease::OutBack);
        }
    }
};

GameObject* Label(GameObject* parent, const std::string& name, const std::string& text, float size, Color c) {
    GameObject* go = GameObject::Create(name, parent);
    go->rect.Stretch();
    go->AddComponent<Text>(text, size, c);
    return go;
}

GameObject* PillButton(GameObject* parent, const std::string& name, const std::string& text, Color c, Vec2 pos) {
    GameObject* go = GameObject::Create(name, parent);
    // Both anchors sit at the top centre, so pos is measured from the parent's top edge and
    // negative y goes down.
    go->rect.anchorMin = go->rect.anchorMax = {0.5f, 1};
    go->rect.sizeDelta = {640, 150};
    go->rect.anchoredPosition = pos;
    auto* img = go->AddComponent<Image>(c, 75);
    img->shadowOffset = {0, -10};
    img->gradient = true;
    // Takes the base colour 18% of the way to black: a channel of 1.0 becomes 0.82. Black is given
    // with alpha 1, so an opaque colour stays opaque.
    img->gradientBottom = Color::Lerp(c, Color(0, 0, 0, 1), 0.18f);
    go->AddComponent<Button>();
    Label(go, "Text", text, 58, Color::White());
    return go;
}

}  // namespace

nlohmann::ordered_json EngineTestState() {
    // A default json value is null; starting from object() makes the answer {} when there is no
    // controller.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    auto* c = EngineTestController::current;
    if (!c) return j;
    j["taps"] = c->taps;
    j["pulses"] = c->pulses;
    j["submits"] = c->submits;
    // The fallbacks keep every key present with a steady type, so a reader need not test for
    // missing fields.
    j["toggle"] = c->toggle ? c->toggle->isOn() : false;
    j["slider"] = c->slider ? c->slider->value() : 0.f;
    GameObject* sel = EventSystem::currentSelected();
    j["selected"] = sel ? sel->Path() : "";
    return j;
}

void BuildEngineTestScene() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* bg = canvas->AddComponent<Image>(Color::Hex(0x7B5CFF));
    bg->gradient = true;
    bg->gradientBottom = Color::Hex(0xFF7EB3);
    bg->raycastTarget = false;

    // Created before the buttons because their listeners capture this raw pointer. It sits on the
    // canvas above them all, and its widget references are filled in as each widget is made below.
    auto* ctl = canvas->AddComponent<EngineTestController>();

    GameObject* title = GameObject::Create("Title", canvas);
    title->rect.anchorMin = {0, 1};
    // The anchors span the full width, so sizeDelta.x is a difference, not a width: -120 on a
    // 1000-unit canvas gives 880.
    title->rect.anchorMax = {1, 1};
    title->rect.pivot = {0.5f, 1};
    title->rect.sizeDelta = {-120, 180};
    title->rect.anchoredPosition = {0, -120};
    title->AddComponent<Text>("UJI MESIN", 110, Color::White());

    GameObject* counter = GameObject::Create("Counter", canvas);
    counter->rect.anchorMin = counter->rect.anchorMax = {0.5f, 1};
    counter->rect.sizeDelta = {800, 100};
    counter->rect.anchoredPosition = {0, -360};
    ctl->counter = counter->AddComponent<Text>("Ketukan: 0", 64, Color::White());

    GameObject* tapBtn = PillButton(canvas, "TapButton", "KETUK", Color::Hex(0x2EC4B6), {0, -520});
    tapBtn->GetComponent<Button>()->onClick.AddListener([ctl] { ctl->Tapped(); });
    GameObject* loadBtn = PillButton(canvas, "LoadMissing", "ADEGAN HILANG", Color::Hex(0xFF9F1C), {0, -700});
    // RegisterScenes adds no scene of this name, so the press exercises a failed load. The result
    // is dropped here, while the script's load command reports it as an error.
    loadBtn->GetComponent<Button>()->onClick.AddListener([] { SceneManager::LoadScene("NoSuchScene"); });
    GameObject* offBtn = PillButton(canvas, "DisabledButton", "NONAKTIF", Color::Hex(0x9AA5B1), {0, -880});
    offBtn->GetComponent<Button>()->interactable = false;
    // Shares the tap button's listener on purpose of the count: a press that got through would
    // show up in taps.
    offBtn->GetComponent<Button>()->onClick.AddListener([ctl] { ctl->Tapped(); });

    GameObject* tg = GameObject::Create("Switch", canvas);
    tg->rect.anchorMin = tg->rect.anchorMax = {0.5f, 1};
    tg->rect.sizeDelta = {200, 100};
    tg->rect.anchoredPosition = {-200, -1040};
    ctl->toggle = tg->AddComponent<Toggle>();

    GameObject* sl = GameObject::Create("Slider", canvas);
    sl->rect.anchorMin = sl->rect.anchorMax = {0.5f, 1};
    sl->rect.sizeDelta = {420, 40};
    sl->rect.anchoredPosition = {160, -1040};
    sl->AddComponent<Image>(Color(1, 1, 1, 0.35f), 20);
    GameObject* fill = GameObject::Create("Fill", sl);
    // Fill and handle take no raycasts, so a press on either reaches the slider's own image below.
    fill->AddComponent<Image>(Color::White(), 20)->raycastTarget = false;
    GameObject* handle = GameObject::Create("Handle", sl);
    handle->rect.sizeDelta = {72, 72};
    auto* hImg = handle->AddComponent<Image>(Color::Hex(0xFFE066), 36);
    hImg->shadowOffset = {0, -5};
    hImg->raycastTarget = false;
    auto* slider = sl->AddComponent<Slider>();
    slider->fill = fill;
    slider->handle = handle;
    slider->SetValue(0.3f);
    ctl->slider = slider;

    // A scrolling list clipped to its viewport.
    GameObject* view = GameObject::Create("List", canvas);
    view->rect.anchorMin = view->rect.anchorMax = {0.5f, 0};
    view->rect.sizeDelta = {840, 560};
    view->rect.anchoredPosition = {0, 420};
    view->AddComponent<Image>(Color(1, 1, 1, 0.18f), 40);
    GameObject* content = ScrollRect::MakeScrollView(view)->content;
    auto* vl = content->AddComponent<VerticalLayoutGroup>();
    vl->padding = {24, 24, 24, 24};
    vl->spacing = 16;
    // The group sets the row widths, which is why each row below asks for width 0 and only a
    // height.
    vl->controlChildWidth = vl->forceExpandWidth = true;
    content->AddComponent<ContentSizeFitter>();
    // The rows need 20 x 100, plus 19 gaps of 16, plus 48 of padding: 2352 units against a
    // 560-unit viewport, so there is plenty to scroll.
    for (int i = 1; i <= 20; ++i) {
        GameObject* item = GameObject::Create(Format("Item{0}", i), content);
        item->rect.sizeDelta = {0, 100};
        auto* img = item->AddComponent<Image>(Color::White(), 28);
        // The blend factor is 0 or 1, so rows alternate: row 1 gets the pink end, row 2 stays
        // white.
        img->color = Color::Lerp(Color::Hex(0xFFFFFF), Color::Hex(0xFFE3F1), static_cast<float>(i % 2));
        item->AddComponent<Button>()->onClick.AddListener([ctl] { ctl->Tapped(); });
        Label(item, "Text", Format("Baris {0}", i), 48, Color::Hex(0x5B3CC4));
    }

    GameObject* dot = GameObject::Create("Dot", canvas);
    dot->rect.anchorMin = dot->rect.anchorMax = {0.5f, 0};
    dot->rect.sizeDelta = {90, 90};
    dot->rect.anchoredPosition = {0, 80};
    auto* d = dot->AddComponent<Image>(Color::Hex(0xFFE066), 45);
    d->raycastTarget = false;
    ctl->dot = dot;
}

}  // namespace App
