#pragma once
// The building kit of every scene builder: the shared palette and the few widgets the games'
// screens are made of. Every helper takes the new object's name first and its parent second,
// then, for anchored children, anchor, size and offset in the order of GameObject::CreateAt.
#include <functional>
#include <string>
#include <vector>

#include "platform/UI.h"
#include "shell/ScreenManager.h"

namespace Corvane::Kit {

// The hub's colours, which the other games reuse for a family look.
namespace Palette {
inline const Engine::Color Ink = Engine::Color::Hex(0x3A2E5C);
inline const Engine::Color SoftInk = Engine::Color::Hex(0x7A6F99);
inline const Engine::Color Orange = Engine::Color::Hex(0xFF8A3D);
inline const Engine::Color Pink = Engine::Color::Hex(0xFF4F81);
inline const Engine::Color Purple = Engine::Color::Hex(0x7B5CFF);
inline const Engine::Color Teal = Engine::Color::Hex(0x2EC4B6);
inline const Engine::Color Yellow = Engine::Color::Hex(0xFFC93C);
inline const Engine::Color Blue = Engine::Color::Hex(0x3C8DFF);
inline const Engine::Color Green = Engine::Color::Hex(0x3DCB6C);
}  // namespace Palette

// The colour a share t of the way to black, alpha kept.
Engine::Color Darker(Engine::Color color, float t = 0.18f);

// A text stretched over its parent.
Engine::Text* Label(const std::string& name, Engine::GameObject* parent, const std::string& text, float size,
                    Engine::Color color = Engine::Color::White(), Engine::FontFace font = Engine::FontFace::Display,
                    Engine::TextAnchor align = Engine::TextAnchor::MiddleCenter);

// A rounded panel on go: a vertical gradient from top to bottom (flat when they are equal) and
// a soft drop shadow when shadow is non-zero.
Engine::Image* Panel(Engine::GameObject* go, Engine::Color top, Engine::Color bottom, float radius,
                     Engine::Vec2 shadow = {0, 0});

// A colour emoji picture that takes no touches.
Engine::Image* EmojiIcon(const std::string& name, Engine::GameObject* parent, const std::string& emoji,
                         Engine::Vec2 anchor, Engine::Vec2 size, Engine::Vec2 pos = {0, 0});

enum class ClickSound { Play, None };
// Plays the "button-click" sound through the scene's sound manager, if it has one.
void PlayClickSound();
// A button on go; with ClickSound::Play the click sound comes first, then onClick.
Engine::Button* AddButton(Engine::GameObject* go, std::function<void()> onClick = {},
                          ClickSound sound = ClickSound::Play);
// One more action on an existing button.
void OnClick(Engine::Button* button, std::function<void()> action);

// The room a label keeps on either side inside a button of the given height, so its text stays
// clear of the rounded ends however long it is.
float LabelInset(float buttonHeight);
// A label ("Text") stretched over a button (or a pill-shaped band) less LabelInset on the left and
// right; a long text shrinks to the room left.
Engine::Text* ButtonLabel(Engine::GameObject* button, const std::string& text, float size,
                          Engine::Color color = Engine::Color::White(),
                          Engine::FontFace font = Engine::FontFace::Display);

// Widths for a row of buttons of one height whose labels are the given texts, filling rowWidth
// with gap between them: each gets the room its label needs at full size and an equal share of
// what is left; a row too narrow for that narrows every button in proportion.
std::vector<float> LabelledRowWidths(const std::vector<std::string>& texts, float fontSize, Engine::FontFace font,
                                     float buttonHeight, float rowWidth, float gap);

// A pill-shaped button with a white label ("Text").
struct PillLook {
    Engine::Color top;
    Engine::Color bottom;
    float fontSize = 52;
    Engine::Vec2 shadow{0, -10};
    ClickSound sound = ClickSound::Play;
};
Engine::Button* Pill(const std::string& name, Engine::GameObject* parent, const std::string& text, Engine::Vec2 anchor,
                     Engine::Vec2 size, Engine::Vec2 pos, const PillLook& look, std::function<void()> onClick = {});
// The usual pill: one colour fading to a little darker.
inline PillLook PillOf(Engine::Color color, float fontSize) { return {color, Darker(color), fontSize}; }

// A white round button with an emoji in its middle ("Icon").
Engine::Button* RoundIconButton(const std::string& name, Engine::GameObject* parent, const std::string& emoji,
                                Engine::Vec2 anchor, float size, Engine::Vec2 pos, std::function<void()> onClick = {});

// A popup's frame on its own object: a stretched shade that takes every touch and a centred
// white card of the given size, which becomes the popup's content.
Engine::GameObject* PopupFrame(Corvane::Popup* popup, Engine::Vec2 cardSize);
// A popup object "name" under parent with a shade, a card with a coloured title ribbon ("Ribbon/Text").
struct RibbonCard {
    Engine::GameObject* shade;
    Engine::GameObject* card;
};
RibbonCard RibbonPopupCard(const std::string& name, Engine::GameObject* parent, Engine::Vec2 size,
                           const std::string& title, Engine::Color accent);

}  // namespace Corvane::Kit
