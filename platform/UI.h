#pragma once
// The UI toolkit: canvases, graphics (images, texts, meshes), buttons and other controls,
// group transparency, clipping, layout groups and scrolling.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Render.h"

namespace Engine {

struct PointerEventData;

// Plain callback list; controllers raise these and screens subscribe.
template <typename... A>
class Event {
public:
    using Fn = std::function<void(A...)>;
    int AddListener(Fn f) {
        listeners_.push_back({nextId_, std::move(f)});
        return nextId_++;
    }
    void RemoveListener(int id) { std::erase_if(listeners_, [id](auto& l) { return l.first == id; }); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(A... args) const {
        auto copy = listeners_;  // a handler may subscribe or unsubscribe
        for (auto& l : copy) l.second(args...);
    }
    size_t Count() const { return listeners_.size(); }

private:
    std::vector<std::pair<int, Fn>> listeners_;
    int nextId_ = 1;
};

// Pointer handler interfaces, found on the hit object or its nearest ancestor.
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct ISubmitHandler { virtual ~ISubmitHandler() = default; virtual void OnSubmit() = 0; };

// A root of drawable UI. Objects outside any canvas are not drawn.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    Canvas() = default;
    explicit Canvas(int order) : sortingOrder(order) {}
    uint32_t Roles() const override { return kRoleCanvas; }
    void Awake() override { rect().Stretch(); }
    float scaleFactor() const { return Screen::ScaleFactor(); }
};

// Transparency and input gating for a subtree.
class CanvasGroup : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<CanvasGroup>(*this); }
    uint32_t Roles() const override { return kRoleCanvasGroup; }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips the subtree to this object's rectangle.
class RectMask : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<RectMask>(*this); }
    uint32_t Roles() const override { return kRoleRectMask; }
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    uint32_t Roles() const override { return kRoleGraphic; }
    virtual void Draw(DrawList& out, const Affine& toPixels, float alpha) = 0;
    // The object's own rectangle (LocalRect) while the renderer draws it, which has its size at
    // hand; measured from the parents when drawn from elsewhere.
    Rect DrawRect() const { return drawRect_ ? *drawRect_ : gameObject()->LocalRect(); }

private:
    friend class UIRenderer;
    const Rect* drawRect_ = nullptr;  // set only for the length of a draw
};

class Image : public Graphic {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }
    enum class Type { Simple, Filled };
    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;
    float cornerRadius = 0;        // canvas units; a huge value makes a pill or circle
    float outlineWidth = 0;        // draw a ring instead of a filled shape
    bool gradient = false;         // vertical gradient from color (top) to gradientBottom
    Color gradientBottom = Color::White();
    Vec2 shadowOffset{0, 0};       // soft drop shadow under the shape when non-zero
    Color shadowColor{0, 0, 0, 0.25f};
    Image() = default;
    explicit Image(Color c, float radius = 0) : cornerRadius(radius) { color = c; }
    void Draw(DrawList& out, const Affine& toPixels, float alpha) override;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }
    std::string text;
    float fontSize = 48;
    FontFace font = FontFace::Display;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool shrinkToFit = true;       // shrink the size until the text fits its rectangle
    float minFontSize = 16;
    float lineSpacing = 1.0f;
    // When set, glyph i is centred at glyphPositions[i] (local units) instead of flowing in lines.
    std::vector<Vec2> glyphPositions;
    Text() { raycastTarget = false; }
    Text(std::string t, float size, Color c = Color::White(), TextAnchor a = TextAnchor::MiddleCenter)
        : text(std::move(t)), fontSize(size), alignment(a) {
        color = c;
        raycastTarget = false;
    }
    Vec2 PreferredSize() const;   // single line, unwrapped; measured again only when the text or font changed
    void Draw(DrawList& out, const Affine& toPixels, float alpha) override;
    // Lines after wrapping at the current width and the size actually used.
    std::vector<std::string> Layout(float width, float height, float& usedSize) const;

private:
    // The lines (or glyphs) last drawn, their widths and what they were worked out from.
    struct Shaped {
        bool valid = false;
        FontMetrics* metrics = nullptr;
        std::string text;
        FontFace font = FontFace::Display;
        float fontSize = 0, width = 0, height = 0, minFontSize = 0, lineSpacing = 0;
        bool glyphs = false, wrap = false, shrinkToFit = false;
        float usedSize = 0, lineHeight = 0;
        std::vector<std::string> lines;
        std::vector<float> widths;
    };
    const Shaped& ShapedFor(float width, float height) const;
    mutable Shaped shaped_;
    // The preferred size last measured and what it was measured from: layout asks every pass.
    struct Measured {
        bool valid = false;
        FontMetrics* metrics = nullptr;
        std::string text;
        FontFace font = FontFace::Display;
        float fontSize = 0, lineSpacing = 0;
        Vec2 size;
    };
    mutable Measured measured_;
};

// Triangles in local units, e.g. the line joining selected wheel letters.
class MeshGraphic : public Graphic {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshGraphic>(*this); }
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    MeshGraphic() { raycastTarget = false; }
    void Clear() { vertices.clear(); indices.clear(); }
    // A thick segment from a to b as two triangles.
    void AddLine(Vec2 a, Vec2 b, float width, Color c);
    void AddCircle(Vec2 centre, float radius, Color c, int segments = 24);
    void Draw(DrawList& out, const Affine& toPixels, float alpha) override;
};

// Something that can be selected by keyboard and pressed.
class Selectable : public Component {
public:
    bool interactable = true;
    uint32_t Roles() const override { return kRoleSelectable; }
    bool IsInteractable() const;  // own flag and every enclosing group's
    void OnDisable() override;
};

class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler, public ISubmitHandler {
public:
    std::unique_ptr<Component> Clone() const override;
    Event<> onClick;
    float pressScale = 0.94f;      // squash while held, for feel
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;
    void OnSubmit() override { Press(); }
    void Press();                  // as a click
private:
    Vec2 restScale_{1, 1};
    bool held_ = false;
};

// On/off switch with a sliding knob.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<bool> onValueChanged;
    Color onColor = Color::Hex(0x4CD964);
    Color offColor = Color::Hex(0xB8C0CC);
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on, bool animate = true);          // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on, bool animate = false);
    void OnPointerClick(PointerEventData&) override { if (IsInteractable()) SetIsOn(!isOn_); }
    void OnSubmit() override { if (IsInteractable()) SetIsOn(!isOn_); }
    void Awake() override;
private:
    void Place(bool animate);
    bool isOn_ = false;
    Ref<GameObject> knob_;
    Ref<Image> track_;
};

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0, maxValue = 1;
    Event<float> onValueChanged;
    float value() const { return value_; }
    void SetValue(float v);
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Update() override;  // keyboard left/right while selected
    GameObject* fill = nullptr;
    GameObject* handle = nullptr;
private:
    void FromPointer(Vec2 canvasPos);
    void Refresh();
    float value_ = 0;
};

struct Padding { float left = 0, right = 0, top = 0, bottom = 0; };

class LayoutElement : public Component {
public:
    uint32_t Roles() const override { return kRoleLayoutElement; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<LayoutElement>(*this); }
    bool ignoreLayout = false;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    uint32_t Roles() const override { return kRoleLayoutGroup; }
    virtual void Arrange() = 0;
    // Arranges unless nothing Arrange reads changed since it last ran here (own size, settings,
    // the laid-out children with their preferred and flexible sizes and pivots) and the children
    // still have the rects it gave them. `ownSize` is this object's size. True when it arranged.
    bool ArrangeIfChanged(Vec2 ownSize);
    // Arrangements done so far by every group, whether asked directly or by the layout pass.
    static uint64_t ArrangementCount() { return arrangements_; }
    Vec2 preferredSize;  // computed by Arrange
    const std::vector<GameObject*>& LayoutChildren() const;  // valid until the next call
    static Vec2 PreferredOf(GameObject* go);
    // The same, the parent's size being known.
    static Vec2 PreferredOf(GameObject* go, Vec2 parentSize);

    // What one arrangement read and wrote, to tell whether the next would change anything.
    struct Settings {
        static constexpr size_t kMax = 16;
        float values[kMax] = {};
        size_t count = 0;
        bool childSizes = true;  // Arrange reads the children's preferred and flexible sizes
        void Add(float v) { if (count < kMax) values[count++] = v; }
        bool operator==(const Settings& o) const;
    };

protected:
    void Place(GameObject* child, float x, float yFromTop, float w, float h);  // in content coordinates
    // Adds every setting Arrange reads; false for a group that does not list them, which then
    // arranges on every pass.
    virtual bool DescribeSettings(Settings& /*out*/) const { return false; }
    void DescribeBaseSettings(Settings& out) const;

private:
    struct PlacedChild {
        GameObject* child = nullptr;
        Vec2 preferred, flexible, pivot;      // what the arrangement read
        Vec2 sizeDelta, anchoredPosition;     // what it wrote
    };
    struct Arrangement {
        bool valid = false;
        Vec2 ownSize;
        Settings settings;
        Vec2 preferredSize;
        std::vector<PlacedChild> children;
    };
    // Reads this pass's inputs into `pending_`; true when they and the children's rects match
    // the last arrangement.
    bool MatchesLastArrangement(Vec2 ownSize);
    mutable std::vector<GameObject*> layoutChildren_;
    Arrangement last_, pending_;
    static inline uint64_t arrangements_ = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    bool controlChildWidth = false, controlChildHeight = false;
    bool forceExpandWidth = false, forceExpandHeight = false;
protected:
    void ArrangeAxis(bool vertical);
    bool DescribeSettings(Settings& out) const override;
};
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<HorizontalLayoutGroup>(*this); }
    void Arrange() override { ArrangeAxis(false); }
};
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<VerticalLayoutGroup>(*this); }
    void Arrange() override { ArrangeAxis(true); }
};

class GridLayoutGroup : public LayoutGroup {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<GridLayoutGroup>(*this); }
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100, 100};
    Vec2 cellSpacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 1;
    void Arrange() override;
protected:
    bool DescribeSettings(Settings& out) const override;
};

// Sizes its object to its content's preferred size.
class ContentSizeFitter : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<ContentSizeFitter>(*this); }
    bool horizontal = false, vertical = true;
    uint32_t Roles() const override { return kRoleFitter; }
};

// A vertical scrolling list whose content a layout group arranges treats the content's
// children as rows: rows well outside the view are not drawn or hit, and are laid out again
// only when they change (children, activity or components) or come near the view.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    uint32_t Roles() const override { return kRoleScrollRect; }
    GameObject* content = nullptr;
    bool horizontal = false, vertical = true;
    float decelerationRate = 0.135f;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;
    void LateUpdate() override;
    // Makes `view` a clipped, scrolling viewport whose "Content" child grows downwards from the top.
    static ScrollRect* MakeScrollView(GameObject* view);
    // 1 = top (or left), 0 = bottom (or right).
    void SetNormalizedPosition(float v);
    void ScrollToShow(GameObject* child);
private:
    Vec2 Limits() const;  // max scroll on each axis
    Vec2 velocity_{0, 0};
    bool dragging_ = false;
};

// Lays out every layout group and fitter of the active UI, children before parents. Subtrees
// without either are not visited unless their children, activity or components changed, and a
// group whose inputs are as they were keeps its children's rects.
class UILayout {
public:
    static void Rebuild();
    static void Rebuild(GameObject* root);
    // Off: every pass visits every object and arranges every group, as a first pass does; for
    // tests that hold the incremental passes to the same results.
    static void SetIncremental(bool on) { incremental_ = on; }
    static bool incremental() { return incremental_; }

private:
    static inline bool incremental_ = true;
};

// Collects the draw list of every canvas, in sorting order then child order.
class UIRenderer {
public:
    // Draws `graphic` with its object's rectangle already known.
    static void DrawGraphic(Graphic& graphic, const Rect& localRect, DrawList& out, const Affine& toPixels, float alpha);
    static void Build(DrawList& out);
    // The topmost object under a canvas point that takes raycasts, honouring masks and groups.
    static GameObject* Raycast(Vec2 canvasPoint);
    static std::vector<Canvas*> SortedCanvases();
    static Affine CanvasToPixels();
    static float GroupAlpha(const GameObject* go);  // product of enclosing groups' alpha
};

}  // namespace Engine
