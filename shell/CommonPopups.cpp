/*
 * Builds three ready-made popups in code and gives two of them behaviour. Each builder makes a
 * ribbon card, puts the popup component on its shade and stores the card as `content`, so
 * Popup::Show fades the whole and scales just the card. PopupManager finds a popup by its id; Show
 * passes the caller's data to OnShowing, and a button's Hide leads to OnHiding. The reward popup
 * holds its three numbers from OnShowing until OnHiding starts the coin flight, while the settings
 * popup reads and writes its switches through SoundManager.
 */
#include "shell/CommonPopups.h"

#include <vector>

#include "platform/Application.h"
#include "shell/CoinDisplay.h"
#include "shell/SoundManager.h"
#include "shell/UiKit.h"

namespace Corvane {

using namespace Engine;
namespace Palette = Kit::Palette;

namespace {
// Returns 0 for a missing entry or one of another type. The pointer form of any_cast gives null on
// a mismatch instead of throwing, and it matches int exactly, so a long or a float also reads as
// 0.
int IntAt(const PopupData& data, size_t i) {
    if (i >= data.size()) return 0;
    if (auto* v = std::any_cast<int>(&data[i])) return *v;
    return 0;
}
}  // namespace

// ---------------- SettingsPopup ----------------

void SettingsPopup::Start() {
    // The switches take their present state without notifying, and before the listeners are added,
    // so setting them up does not write the settings back. With no SoundManager both show as on.
    auto* sound = SoundManager::Instance();
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(sound ? sound->IsMusicOn() : true, false);
    if (soundToggle) soundToggle->SetIsOnWithoutNotify(sound ? sound->IsSoundEffectsOn() : true, false);
    if (musicToggle) musicToggle->onValueChanged.AddListener([this](bool on) { OnMusicValueChanged(on); });
    if (soundToggle) soundToggle->onValueChanged.AddListener([this](bool on) { OnSoundEffectsValueChanged(on); });
}

void SettingsPopup::OnMusicValueChanged(bool isOn) {
    if (auto* sound = SoundManager::Instance()) sound->SetSoundTypeOnOff(SoundType::Music, isOn);
}

void SettingsPopup::OnSoundEffectsValueChanged(bool isOn) {
    if (auto* sound = SoundManager::Instance()) sound->SetSoundTypeOnOff(SoundType::SoundEffect, isOn);
}

// The address is read at the click, so privacyPolicyUrl may still be changed after the popup is
// built.
void SettingsPopup::OnPrivacyPolicyClicked() { Application::OpenURL(privacyPolicyUrl); }

// ---------------- RewardAdGrantedPopup ----------------

void RewardAdGrantedPopup::OnShowing(const PopupData& inData) {
    // Data {50, 200, 250} shows "x 50" now and counts from 200 to 250 on closing.
    coinsRewarded = IntAt(inData, 0);
    animateFromCoins = IntAt(inData, 1);
    animateToCoins = IntAt(inData, 2);
    if (coinsRewardedText) coinsRewardedText->text = "x " + std::to_string(coinsRewarded);
    // OnHiding switched the coin off the last time, so a second showing needs it back.
    if (coinMarker) coinMarker->SetActive(true);
}

void RewardAdGrantedPopup::OnClaimButtonClicked() { Hide(false); }

// Runs however the popup closes: Back plays the same coin flight as the claim button.
void RewardAdGrantedPopup::OnHiding(bool /*cancelled*/) {
    if (auto* coins = World::FindObjectOfType<CoinDisplay>()) {
        // All five entries name the same object, so the coins share one starting point. It is
        // switched off only after the call, and without a CoinDisplay that is all that happens.
        GameObject* marker = coinMarker.get();
        coins->AnimateCoins(animateFromCoins, animateToCoins, std::vector<GameObject*>(5, marker));
    }
    if (coinMarker) coinMarker->SetActive(false);
}

// ---------------- builders ----------------

SettingsPopup* BuildSettingsPopup(GameObject* popups) {
    Kit::RibbonCard c = Kit::RibbonPopupCard("SettingsPopup", popups, {860, 880}, "PENGATURAN", Palette::Purple);
    auto* popup = c.shade->AddComponent<SettingsPopup>();
    popup->content = c.card;
    // Rows hang from the card's top edge; they are 140 high and 170 apart, which leaves 30 between
    // them.
    auto row = [&](const std::string& name, const std::string& emoji, const std::string& text, float y) {
        GameObject* r = GameObject::CreateAt(name, c.card, {0.5f, 1}, {740, 140}, {0, y});
        Kit::Panel(r, Color::Hex(0xF1ECFF), Color::Hex(0xEAE3FF), 40)->raycastTarget = false;
        Kit::EmojiIcon("Icon", r, emoji, {0, 0.5f}, {72, 72}, {70, 0});
        GameObject* label = GameObject::CreateAt("Label", r, {0, 0.5f}, {380, 80}, {330, 0});
        label->AddComponent<Text>(text, 48, Palette::Ink, TextAnchor::MiddleLeft)->font = FontFace::Display;
        GameObject* sw = GameObject::CreateAt("Switch", r, {1, 0.5f}, {160, 84}, {-110, 0});
        return sw->AddComponent<Toggle>();
    };
    popup->musicToggle = row("Music", "🎵", "Musik", -230);
    popup->soundToggle = row("Sound", "🔊", "Suara", -400);
    GameObject* privacy = GameObject::CreateAt("PrivacyButton", c.card, {0.5f, 1}, {600, 80}, {0, -545});
    Kit::AddButton(privacy, [popup] { popup->OnPrivacyPolicyClicked(); });
    Kit::ButtonLabel(privacy, "Kebijakan Privasi", 40, Palette::Blue, FontFace::Body);
    // Popup::Show selects mainButton, so the keyboard lands on this button when the popup opens.
    popup->mainButton = Kit::Pill("CloseButton", c.card, "TUTUP", {0.5f, 0}, {440, 130}, {0, 110},
                                  Kit::PillOf(Palette::Pink, 52), [popup] { popup->Hide(false); })
                            ->gameObject();
    return popup;
}

RewardAdGrantedPopup* BuildRewardAdGrantedPopup(GameObject* popups) {
    Kit::RibbonCard c = Kit::RibbonPopupCard("RewardAdGrantedPopup", popups, {820, 760}, "HADIAH!", Palette::Orange);
    auto* popup = c.shade->AddComponent<RewardAdGrantedPopup>();
    popup->content = c.card;
    GameObject* glow = GameObject::CreateAt("Glow", c.card, {0.5f, 0.5f}, {520, 230}, {0, 60});
    glow->AddComponent<Image>(Color::Hex(0xFFF1C2), 115)->raycastTarget = false;
    // The amount starts a gap to the right of the coin, so the coin never covers its "x".
    const float coinSize = 150, coinX = -90, gap = 26, amountWidth = 260;
    GameObject* marker = GameObject::CreateAt("CoinMarker", c.card, {0.5f, 0.5f}, {coinSize, coinSize}, {coinX, 60});
    BuildCoinIcon(*marker);
    // The centre is -90 + 75 + 26 + 130 = 141, so the text begins at 11, 26 past the coin's right
    // edge at -15.
    GameObject* amount = GameObject::CreateAt("CoinsText", c.card, {0.5f, 0.5f}, {amountWidth, 120},
                                              {coinX + coinSize / 2 + gap + amountWidth / 2, 60});
    auto* amountText = amount->AddComponent<Text>("x 0", 78, Palette::Ink, TextAnchor::MiddleLeft);
    amountText->font = FontFace::Display;
    GameObject* note = GameObject::CreateAt("Note", c.card, {0.5f, 0.5f}, {700, 70}, {0, -130});
    note->AddComponent<Text>("Terima kasih sudah menonton!", 40, Palette::SoftInk);
    popup->coinsRewardedText = amountText;
    popup->coinMarker = marker;
    popup->mainButton = Kit::Pill("ClaimButton", c.card, "AMBIL", {0.5f, 0}, {460, 140}, {0, 110},
                                  Kit::PillOf(Palette::Green, 56), [popup] { popup->OnClaimButtonClicked(); })
                            ->gameObject();
    return popup;
}

// Needs no class of its own: the base Popup takes the id directly, and closing is its only action.
Popup* BuildNoAdPopup(GameObject* popups) {
    Kit::RibbonCard c = Kit::RibbonPopupCard("NoAdPopup", popups, {820, 700}, "BELUM ADA IKLAN", Palette::Blue);
    auto* popup = c.shade->AddComponent<Popup>("no_ad");
    popup->content = c.card;
    Kit::EmojiIcon("Icon", c.card, "📺", {0.5f, 0.5f}, {170, 170}, {0, 105});
    GameObject* body = GameObject::CreateAt("Message", c.card, {0.5f, 0.5f}, {700, 130}, {0, -65});
    body->AddComponent<Text>("Iklan belum siap diputar.\nCoba lagi sebentar lagi, ya!", 42, Palette::Ink);
    popup->mainButton = Kit::Pill("OkButton", c.card, "OKE", {0.5f, 0}, {420, 130}, {0, 110},
                                  Kit::PillOf(Palette::Blue, 56), [popup] { popup->Hide(false); })
                            ->gameObject();
    return popup;
}

}  // namespace Corvane
