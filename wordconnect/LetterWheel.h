#pragma once
// the letter wheel (letters on a circle, drag to select, a line through the
// selection, shuffle) and the selected-letters display above the board.
#include <memory>
#include <string>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/Input.h"
#include "platform/Pool.h"
#include "platform/UI.h"
#include "wordconnect/core/ActiveLevel.h"
#include "wordconnect/core/RandomSource.h"

namespace WordConnect {

// One wheel letter (a copy of the letter template).
class LetterUI : public Engine::Component {
public:
    Engine::Ref<Engine::Text> letterText;
    Engine::Ref<Engine::GameObject> selectedIndicator;
    std::string letter;  // as written in the level; the label shows it upper-cased
};

struct ScaleInfo {
    int letterCount = 0;
    float letterScale = 1;
    float rectTransformSize = 0;
};

// The thick line through the selected letters; builds its own triangle mesh.
class UILine : public Engine::MeshGraphic {
public:
    float thickness = 14;
    int lineRoundness = 8;
    bool cubicSpline = false;
    int cubicSplinePoints = 24;
    std::vector<Engine::Vec2>& LinePoints() { return linePoints; }

    void SetPoints(const std::vector<Engine::Vec2>& newPoints);
    // Mesh building; runs before drawing whenever the mesh is marked for rebuilding.
    void RebuildMesh();
    bool NeedsRebuild() const { return dirty_; }
    void Draw(Engine::DrawList& out, const Engine::Affine& toPixels, float alpha) override;

private:
    void PopulateCircle(Engine::Vec2 center, Engine::Vec2 direction, float angleDegrees);
    void AddTriangle(Engine::Vec2 a, Engine::Vec2 b, Engine::Vec2 c);
    std::vector<Engine::Vec2> linePoints;
    bool dirty_ = false;
};

class LetterWheel : public Engine::Component,
                    public Engine::IPointerDownHandler,
                    public Engine::IDragHandler,
                    public Engine::IPointerUpHandler {
public:
    enum class State { Idle = 0, Selecting = 1 };

    // Settings.
    Engine::Ref<UILine> uiLine;
    Engine::Prefab letterUITemplate;
    float selectThreshold = 70;
    bool lineFollowsFinger = true;
    Engine::Color normalTextColor{0, 0, 0, 1};
    Engine::Color selectedTextColor = Engine::Color::White();
    std::vector<ScaleInfo> scaleInfos;
    // The shuffles draw from the game's random source when one is handed over.
    RandomSource* random = nullptr;

    // Events.
    Engine::Event<std::string> OnWordSelected;
    Engine::Event<std::string> OnSelectedLettersUpdated;

    void Initialize();
    void Setup(const ActiveLevel& level);
    void Scramble() { Scramble(true); }
    void Scramble(bool animate);
    std::string GetSelectedWord() const;
    std::vector<Engine::Vec2> GetLetterPositions(int n) const;
    const ScaleInfo* GetScaleInfo(int n) const;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void UpdateDrag(Engine::Vec2 canvasPosition);

    State state() const { return state_; }
    bool isAnimatingLetters() const { return isAnimatingLetters_; }
    const std::vector<LetterUI*>& LetterUIs() const { return letterUIs; }
    const std::vector<LetterUI*>& SelectedLetterUIs() const { return selectedLetterUIs; }
    Engine::Vec2 LetterPosition(const LetterUI* letter) const;

private:
    RandomSource ownRandom_;
    void ResetLetterWheel();
    void CreateLetters(const std::string& letters, Engine::Color packColor, const ScaleInfo* info);
    std::vector<Engine::Vec2> PickRandomPositionsForLetters();
    Engine::Coroutine AnimateLettersToPositions(std::vector<Engine::Vec2> positions);
    void UpdateSelectedLetters(Engine::Vec2 point);
    void AddSelectedLetter(LetterUI* letter);
    void ClearSelectedLetters();
    void UpdateLine();
    void UpdateLine(Engine::Vec2 point);
    Engine::Vec2 ToWheelSpace(Engine::Vec2 canvasPosition) const;

    std::unique_ptr<Engine::ObjectPool> letterUIPool;
    std::vector<LetterUI*> letterUIs;
    std::vector<LetterUI*> selectedLetterUIs;
    State state_ = State::Idle;
    bool isAnimatingLetters_ = false;
    Engine::CoroutineId shuffleAnimation_ = 0;
    bool initialized_ = false;
};

// The letters being formed, on a background in the pack colour, and the judged feedback.
class SelectedLetters : public Engine::Component {
public:
    static constexpr float ShakeAmount = 10;
    static constexpr float ShakeAnimDuration = 0.05f;
    static constexpr float FadeAnimDuration = 0.25f;

    Engine::Ref<Engine::GameObject> container;  // carries a CanvasGroup
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Text> selectedLettersText;

    void SetSelectedLetters(const std::string& selectedLetters, Engine::Color packColor);
    void FadeOutContainer();
    void FadeOutBackground();
    void FadeUpText();
    void FadeTextTo(Engine::GameObject* animateTo);
    Engine::Coroutine Shake();

    void SetCorrect();
    void SetWrong();
    void SetAlreadyFound();
    void SetExtraWord(Engine::GameObject* animateTo);

    Engine::CanvasGroup* Group() const;
    Engine::GameObject* CopyTextComponent();

private:
    std::vector<Engine::Ref<Engine::GameObject>> textCopies_;  // the flying copies, reused
};

}  // namespace WordConnect
