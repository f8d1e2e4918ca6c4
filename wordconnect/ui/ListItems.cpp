/*
 * Fills the rows and tiles of the pack, category and level lists and passes their presses on to
 * callbacks. Each Setup overwrites what an item showed before, so pooled items can be reused. A
 * press goes from the button to OnButtonClicked, which hands over the item's current Index and
 * Data; PackItemUI turns a category row's press into a pack and category selection. The current
 * level's tile pulses through a coroutine that runs until Stop.
 */
#include "wordconnect/ui/ListItems.h"

#include <cmath>
#include <numbers>

#include "platform/Tween.h"

namespace WordConnect {

using namespace Engine;


namespace {
void Tint(const std::vector<Ref<Graphic>>& graphics, Engine::Color c) {
    for (auto& g : graphics)
        if (g) g->color = c;
}
// Icons are optional: an unset reference is skipped.
void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

// ---------------- ClickableListItem ----------------

Button* ClickableListItem::uiButton() {
    // The lookup happens once and a miss is remembered too, so a button added afterwards is not
    // noticed.
    if (!lookedUp_) {
        lookedUp_ = true;
        uiButton_ = GetComponent<Button>();
    }
    return uiButton_.get();
}

void ClickableListItem::Start() {
    // A second listener would report each press twice.
    if (subscribed_) return;
    Button* b = uiButton();
    if (!b) {
        Log::Error("[ClickableListItem] The object " + gameObject()->Path() + " has no button; it cannot be pressed.");
        return;
    }
    subscribed_ = true;
    // The callback is read at press time, so it may be set or replaced after this subscription.
    b->onClick.AddListener([this] { OnButtonClicked(); });
}

void ClickableListItem::OnButtonClicked() {
    if (OnListItemClicked) OnListItemClicked(Index, Data);
}

// ---------------- PulseAnimation ----------------

void PulseAnimation::Play() {
    // Setting up a tile that is already pulsing leaves its rhythm undisturbed.
    if (playing_) return;
    playing_ = true;
    // Runs while the object is shown; the engine holds it while the object is hidden.
    routine_ = StartCoroutine(Loop());
}

void PulseAnimation::Stop() {
    playing_ = false;
    // The coroutine stops first so that it cannot start another tween, then the running tween is
    // cancelled, and only then is the scale reset, or the tween could overwrite it.
    if (routine_) StopCoroutine(routine_);
    routine_ = 0;
    Tween::Cancel(gameObject());
    gameObject()->rect.localScale = {1, 1};
}

Coroutine PulseAnimation::Loop() {
    while (true) {
        // Read anew each cycle, so a changed period applies from the next pulse. Each wait lasts
        // as long as its tween: a period of 1.2 grows for 0.6 seconds and shrinks for 0.6.
        float half = period / 2;
        Tween::Scale(gameObject(), {1, 1}, {scale, scale}, half).SetEase(Ease::InOutSine);
        co_await WaitForSeconds{half};
        Tween::Scale(gameObject(), {scale, scale}, {1, 1}, half).SetEase(Ease::InOutSine);
        co_await WaitForSeconds{half};
    }
}

// ---------------- LevelPreviewText ----------------

std::vector<Vec2> LevelPreviewText::GlyphCentres() const {
    int n = Utf8Length(text);
    std::vector<Vec2> out;
    out.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        // Letters are spread evenly from the top, with the negated sine below sending them round
        // by the left: four letters at radius 100 land at (0, 100), (-100, 0), (0, -100) and (100,
        // 0). Empty text never reaches the division by n.
        float theta = (360.f / static_cast<float>(n)) * static_cast<float>(k) * std::numbers::pi_v<float> / 180.f;
        out.push_back({-radius * std::sin(theta), radius * std::cos(theta)});
    }
    return out;
}

void LevelPreviewText::Draw(DrawList& out, const Affine& toPixels, float alpha) {
    // The circle is placed again only when the letters or the radius changed.
    if (placedText_ != text || placedRadius_ != radius || glyphPositions.empty()) {
        glyphPositions = GlyphCentres();
        placedText_ = text;
        placedRadius_ = radius;
    }
    Text::Draw(out, toPixels, alpha);
}

// ---------------- CategoryItemUI ----------------

void CategoryItemUI::Setup(const PackInfo& packInfo, const CategoryInfo& categoryInfo, bool isCategoryLocked,
                           bool isCategoryCompleted) {
    if (categoryNameText) categoryNameText->text = categoryInfo.displayName;
    // The range comes from the first and last level, so a category holding levels 21 to 40 reads
    // "TAHAP 21 - 40". The empty check must come first, as front() and back() need an element.
    if (numberOfLevelsText) {
        const auto& levels = categoryInfo.LevelDatas;
        numberOfLevelsText->text = levels.empty() ? "THERE ARE NO LEVELS IN THIS CATEGORY!"
                                                  : Format("TAHAP {0} - {1}", levels.front().GameLevelNumber,
                                                           levels.back().GameLevelNumber);
    }
    Show(playIcon, !isCategoryLocked && !isCategoryCompleted);
    Show(lockedIcon, isCategoryLocked);
    Show(completedIcon, isCategoryCompleted);
    // Only a lock blocks the press; completed categories stay open for replay.
    if (Button* b = uiButton()) b->interactable = !isCategoryLocked;
    Tint(coloredGraphics, PackColor(packInfo));
}

// ---------------- PackItemUI ----------------

void PackItemUI::Setup(PackInfo& packInfo, ObjectPool& categoryItemPool, bool isPackLocked, bool isPackCompleted,
                       const NextLevelPosition& next) {
    if (displayNameText) displayNameText->text = packInfo.packName;
    for (size_t i = 0; i < packInfo.categoryInfos.size(); ++i) {
        // Every call takes a row per category and returns none to the pool.
        GameObject* go = categoryItemPool.Take(categoryListContainer ? categoryListContainer.get() : gameObject());
        auto* item = go->GetComponent<CategoryItemUI>();
        if (!item) continue;
        int c = static_cast<int>(i);
        ListItemState category = CategoryItemState(next, {isPackLocked, isPackCompleted}, c);
        item->Setup(packInfo, packInfo.categoryInfos[i], category.locked, category.completed);
        item->Index = c;
        // Stored as exactly PackInfo*, the type OnCategoryListItemClicked casts back to; a const
        // pointer would fail that cast. The pack must outlive the row's use.
        item->Data = &packInfo;
        // Assigned rather than added, so a reused row drops the callback of its former pack item.
        item->OnListItemClicked = [this](int index, const std::any& data) { OnCategoryListItemClicked(index, data); };
    }
    Tint(coloredGraphics, PackColor(packInfo));
}

void PackItemUI::OnCategoryListItemClicked(int categoryIndex, const std::any& data) {
    if (!OnCategorySelected) return;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, and the
    // selection is then reported with a null pack.
    auto* const* pack = std::any_cast<PackInfo*>(&data);
    OnCategorySelected(pack ? *pack : nullptr, categoryIndex);
}

// ---------------- LevelItemUI ----------------

void LevelItemUI::Initialize() {
    if (levelPreview) {
        defaultRadius = levelPreview->radius;
        defaultFontSize = static_cast<int>(levelPreview->fontSize);
        defaultYPos = levelPreview->gameObject()->rect.anchoredPosition.y;
    }
    initialized = true;
}

// Needs an exact letter count, and the first match wins. Null makes Setup use the defaults.
const LevelPreviewSetting* LevelItemUI::GetLevelPreviewSetting(int letterCount) const {
    for (auto& s : letterPreviewSettings)
        if (s.letterCount == letterCount) return &s;
    return nullptr;
}

void LevelItemUI::Setup(const LevelData& levelData, Engine::Color packColor, bool isLocked, bool isCompleted) {
    if (!initialized) Initialize();
    Show(lockedIndicator, isLocked);
    Show(completedIndicator, isCompleted && !isLocked);
    if (levelPreview) levelPreview->gameObject()->SetActive(!isLocked);
    if (Button* b = uiButton()) b->interactable = !isLocked;
    if (displayNameText) displayNameText->text = Format("TAHAP {0}", levelData.GameLevelNumber);
    if (levelPreview) {
        levelPreview->text = levelData.Letters();
        const LevelPreviewSetting* s = GetLevelPreviewSetting(Utf8Length(levelData.Letters()));
        // Written on both paths, so a reused tile does not keep the layout of its previous level.
        levelPreview->radius = s ? s->radius : defaultRadius;
        levelPreview->fontSize = static_cast<float>(s ? s->fontSize : defaultFontSize);
        levelPreview->gameObject()->rect.anchoredPosition.y = s ? s->yPos : defaultYPos;
    }
    Tint(coloredGraphics, packColor);
    bool current = !isLocked && !isCompleted;
    for (auto* anim : gameObject()->GetComponents<PulseAnimation>()) {
        // Every other pulse is stopped, which also quiets a reused tile that was the current level
        // before.
        if (current && anim->id == currentLevelAnimationId) anim->Play();
        else anim->Stop();
    }
    // Stop resets the scale as well, but a tile without any PulseAnimation gets its reset only
    // here.
    if (!current) gameObject()->rect.localScale = {1, 1};
}

bool LevelItemUI::IsHighlighted() const {
    for (auto* anim : gameObject()->GetComponents<PulseAnimation>())
        if (anim->IsPlaying()) return true;
    return false;
}

}  // namespace WordConnect
