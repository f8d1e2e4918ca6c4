#pragma once
// The items of the pack, category and level lists, and the round letter preview of a level tile.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/Pool.h"
#include "platform/UI.h"
#include "wordconnect/PackColor.h"
#include "wordconnect/catalogue/LevelCatalogue.h"
#include "wordconnect/core/Progress.h"

namespace WordConnect {

// A pressable list item: reports its index and attached data when its button is pressed.
class ClickableListItem : public Engine::Component {
public:
    int Index = 0;
    std::any Data;
    std::function<void(int, const std::any&)> OnListItemClicked;

    void Start() override;
    void OnButtonClicked();
    // The button of the item's own object, looked up on first use.
    Engine::Button* uiButton();

private:
    Engine::Ref<Engine::Button> uiButton_;
    bool lookedUp_ = false;
    bool subscribed_ = false;
};

// A looping scale pulse that highlights a tile; several can sit on one object under ids.
class PulseAnimation : public Engine::Component {
public:
    std::string id;
    float scale = 1.07f;
    float period = 0.9f;
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }

private:
    Engine::Coroutine Loop();
    bool playing_ = false;
    Engine::CoroutineId routine_ = 0;
};

// A text whose glyphs sit on a circle, first at the top, counter-clockwise.
class LevelPreviewText : public Engine::Text {
public:
    float radius = 60;
    void Draw(Engine::DrawList& out, const Engine::Affine& toPixels, float alpha) override;
    // The glyph centres for the current text and radius.
    std::vector<Engine::Vec2> GlyphCentres() const;

private:
    std::string placedText_;
    float placedRadius_ = 0;
};

struct LevelPreviewSetting {
    int letterCount = 0;
    float radius = 0;
    int fontSize = 0;
    float yPos = 0;
};

class CategoryItemUI : public ClickableListItem {
public:
    Engine::Ref<Engine::Text> categoryNameText;
    Engine::Ref<Engine::Text> numberOfLevelsText;
    Engine::Ref<Engine::GameObject> playIcon;
    Engine::Ref<Engine::GameObject> lockedIcon;
    Engine::Ref<Engine::GameObject> completedIcon;
    std::vector<Engine::Ref<Engine::Graphic>> coloredGraphics;

    void Setup(const PackInfo& packInfo, const CategoryInfo& categoryInfo, bool isCategoryLocked,
               bool isCategoryCompleted);
};

class PackItemUI : public Engine::Component {
public:
    Engine::Ref<Engine::Text> displayNameText;
    Engine::Ref<Engine::GameObject> categoryListContainer;
    std::vector<Engine::Ref<Engine::Graphic>> coloredGraphics;
    std::function<void(PackInfo*, int)> OnCategorySelected;

    // The category rows lock by the next level's position.
    void Setup(PackInfo& packInfo, Engine::ObjectPool& categoryItemPool, bool isPackLocked, bool isPackCompleted,
               const NextLevelPosition& next);
    void OnCategoryListItemClicked(int categoryIndex, const std::any& data);
};

class LevelItemUI : public ClickableListItem {
public:
    bool initialized = false;
    float defaultRadius = 0;
    int defaultFontSize = 0;
    float defaultYPos = 0;
    Engine::Ref<Engine::Text> displayNameText;
    Engine::Ref<Engine::GameObject> lockedIndicator;
    Engine::Ref<Engine::GameObject> completedIndicator;
    Engine::Ref<LevelPreviewText> levelPreview;
    std::string currentLevelAnimationId;
    std::vector<LevelPreviewSetting> letterPreviewSettings;
    std::vector<Engine::Ref<Engine::Graphic>> coloredGraphics;

    void Setup(const LevelData& levelData, Engine::Color packColor, bool isLocked, bool isCompleted);
    void Initialize();
    const LevelPreviewSetting* GetLevelPreviewSetting(int letterCount) const;
    bool IsHighlighted() const;
};

// Colour of a pack as the engine draws it.

}  // namespace WordConnect
