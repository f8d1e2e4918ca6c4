/*
 * Builds the shared widgets by creating objects under a parent and adding images, texts and
 * buttons to them. The larger pieces are put together from the smaller ones: a pill is a panel, a
 * button and an inset label, and the popup ribbon reuses the same panel and label. Sizes such as
 * corner radius and label inset are worked out from the height given at creation, so a later
 * resize does not update them.
 */
#include "shell/UiKit.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Render.h"
#include "shell/SoundManager.h"

namespace Corvane::Kit {

using namespace Engine;

// The black it blends towards carries the colour's own alpha, so only the colour channels move: at
// t = 0.18 a channel of 1 becomes 0.82.
Color Darker(Color color, float t) { return Color::Lerp(color, Color(0, 0, 0, color.a), t); }

Text* Label(const std::string& name, GameObject* parent, const std::string& text, float size, Color color,
            FontFace font, TextAnchor align) {
    GameObject* go = GameObject::CreateStretched(name, parent);
    auto* label = go->AddComponent<Text>(text, size, color, align);
    label->font = font;
    return label;
}

Image* Panel(GameObject* go, Color top, Color bottom, float radius, Vec2 shadow) {
    auto* image = go->AddComponent<Image>(top, radius);
    if (!(top == bottom)) {
        image->gradient = true;
        image->gradientBottom = bottom;
    }
    image->shadowOffset = shadow;
    return image;
}

Image* EmojiIcon(const std::string& name, GameObject* parent, const std::string& emoji, Vec2 anchor, Vec2 size,
                 Vec2 pos) {
    GameObject* go = GameObject::CreateAt(name, parent, anchor, size, pos);
    auto* image = go->AddComponent<Image>();
    image->sprite = Assets::Emoji(emoji);
    image->preserveAspect = true;
    // Lets a tap on the picture reach the button it sits on, as in RoundIconButton.
    image->raycastTarget = false;
    return image;
}

void PlayClickSound() {
    if (auto* sound = SoundManager::Instance()) sound->Play("button-click");
}

Button* AddButton(GameObject* go, std::function<void()> onClick, ClickSound sound) {
    auto* button = go->AddComponent<Button>();
    if (sound == ClickSound::Play) button->onClick.AddListener(PlayClickSound);
    // An empty function is not added, so a button made without an action has no empty listener to
    // call.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

void OnClick(Button* button, std::function<void()> action) { button->onClick.AddListener(std::move(action)); }

float LabelInset(float buttonHeight) { return 0.3f * buttonHeight; }

Text* ButtonLabel(GameObject* button, const std::string& text, float size, Color color, FontFace font) {
    // The height is read now, so the button needs its final size before the label is added. A
    // height of 100 leaves 30 free on each side.
    const float inset = LabelInset(button->Size().y);
    GameObject* go = GameObject::CreateStretched("Text", button, inset, 0, inset, 0);
    auto* label = go->AddComponent<Text>(text, size, color);
    label->font = font;
    return label;
}

// Take labels 100 and 200 wide on buttons 100 high: with insets they need 160 and 260, 420 in all.
// A row of 500 with a gap of 20 has room for 480, so each gains 30, giving 190 and 290. A row of
// 230 has room for 210, half the need, so they shrink to 80 and 130.
std::vector<float> LabelledRowWidths(const std::vector<std::string>& texts, float fontSize, FontFace font,
                                     float buttonHeight, float rowWidth, float gap) {
    std::vector<float> widths;
    // Must come first: the size is unsigned, so size() - 1 below would wrap round for an empty
    // list, and the shares would divide by zero.
    if (texts.empty()) return widths;
    float needed = 0;
    for (const std::string& text : texts) {
        widths.push_back(FontMetrics::Get().Width(font, fontSize, text) + 2 * LabelInset(buttonHeight));
        needed += widths.back();
    }
    const float room = rowWidth - gap * static_cast<float>(texts.size() - 1);
    // Keeps the division by needed away from zero and the widths from going negative: three
    // buttons with a gap of 20 in a row of 30 leave room of -10, and each gets 0.
    if (needed <= 0 || room <= 0) return std::vector<float>(texts.size(), std::max(room, 0.f) / static_cast<float>(texts.size()));
    const float share = (room - needed) / static_cast<float>(texts.size());
    for (float& width : widths) width = needed <= room ? width + share : width * room / needed;
    return widths;
}

Button* Pill(const std::string& name, GameObject* parent, const std::string& text, Vec2 anchor, Vec2 size, Vec2 pos,
             const PillLook& look, std::function<void()> onClick) {
    GameObject* go = GameObject::CreateAt(name, parent, anchor, size, pos);
    // A radius of half the height makes the ends full half circles.
    Panel(go, look.top, look.bottom, size.y / 2, look.shadow);
    Button* button = AddButton(go, std::move(onClick), look.sound);
    ButtonLabel(go, text, look.fontSize);
    return button;
}

Button* RoundIconButton(const std::string& name, GameObject* parent, const std::string& emoji, Vec2 anchor, float size,
                        Vec2 pos, std::function<void()> onClick) {
    GameObject* go = GameObject::CreateAt(name, parent, anchor, {size, size}, pos);
    Panel(go, Color::White(), Color::Hex(0xF1ECFF), size / 2, {0, -7});
    Button* button = AddButton(go, std::move(onClick));
    // At size 100 the icon is 56 square; its corners lie about 40 from the centre, inside the
    // circle's radius of 50.
    EmojiIcon("Icon", go, emoji, {0.5f, 0.5f}, {size * 0.56f, size * 0.56f});
    return button;
}

GameObject* PopupFrame(Popup* popup, Vec2 cardSize) {
    GameObject* go = popup->gameObject();
    go->rect.Stretch();
    // The popup's own object becomes the shade; as a raycast target it keeps touches from reaching
    // what lies beneath.
    go->AddComponent<Image>(Color{0.05f, 0.05f, 0.15f, 0.6f})->raycastTarget = true;
    GameObject* card = GameObject::CreateAt("Card", go, {0.5f, 0.5f}, cardSize);
    auto* cardImage = card->AddComponent<Image>(Color::White(), 60);
    cardImage->shadowOffset = {0, -14};
    cardImage->shadowColor = {0, 0, 0, 0.3f};
    popup->content = card;
    return card;
}

RibbonCard RibbonPopupCard(const std::string& name, GameObject* parent, Vec2 size, const std::string& title,
                           Color accent) {
    GameObject* shade = GameObject::CreateStretched(name, parent);
    shade->AddComponent<Image>(Color(0.09f, 0.05f, 0.2f, 0.6f))->raycastTarget = true;
    GameObject* card = GameObject::CreateAt("Card", shade, {0.5f, 0.5f}, size);
    auto* image = Panel(card, Color::White(), Color::Hex(0xF6F3FF), 64, {0, -18});
    image->shadowColor = Color(0.05f, 0.0f, 0.15f, 0.35f);
    GameObject* ribbon = GameObject::CreateAt("Ribbon", card, {0.5f, 1}, {size.x * 0.78f, 130});
    // Half of the ribbon's 130 height gives the radius of 65, and the ribbon takes no touches
    // itself.
    Panel(ribbon, accent, Darker(accent), 65, {0, -8})->raycastTarget = false;
    ButtonLabel(ribbon, title, 60);
    return {shade, card};
}

}  // namespace Corvane::Kit
