#pragma once
// Scene objects and components: names, tags, active flags, ordered children, the component
// lifecycle, and references that read as empty once their object is destroyed.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Core.h"
#include "platform/Coroutine.h"

namespace Engine {

class GameObject;
class Component;

class Object {
public:
    Object() : life_(std::make_shared<bool>(true)) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *life_ = false; }
    bool IsAlive() const { return *life_; }
    std::weak_ptr<bool> LifeToken() const { return life_; }
    // The flag the token watches; read it only while the token has not expired.
    const bool* LifeFlag() const { return life_.get(); }
    // Expires when the memory goes, which is after the destroy handlers of a whole scene ran.
    std::weak_ptr<int> MemoryToken() const { return memory_; }

protected:
    // A copy is a new object: its own life, nothing shared with the original.
    Object(const Object&) : Object() {}
    void MarkDead() { *life_ = false; }

private:
    std::shared_ptr<bool> life_;
    std::shared_ptr<int> memory_ = std::make_shared<int>(0);
};

// A reference that reads as none once its target is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : ptr_(p) {  // NOLINT: implicit on purpose, like a pointer
        if (p) {
            life_ = p->LifeToken();
            flag_ = p->LifeFlag();
        }
    }
    // Objects live and die on the main thread, so a plain look at the token answers: locking it
    // cost two atomic operations on every use of every reference.
    T* get() const { return (flag_ && !life_.expired() && *flag_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<bool> life_;
    const bool* flag_ = nullptr;  // what life_ watches, valid while it has not expired
};

// The UI rectangle every object carries. y grows upwards; positions are canvas units.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 localScale{1, 1};
    float localRotation = 0;  // degrees, counter-clockwise

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2{1, 1} - pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Stretch to fill the parent with the given insets.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    void SetAnchor(Vec2 both) { anchorMin = anchorMax = both; }
};

class GameObject : public Object {
public:
    // Creates an object under parent, or at the root of the active scene when parent is null.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // A child held at one anchor point, with a size and an offset from the anchor.
    static GameObject* CreateAt(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos = {0, 0});
    // A child stretched over its parent, less the given insets.
    static GameObject* CreateStretched(const std::string& name, GameObject* parent, float left = 0, float bottom = 0,
                                       float right = 0, float top = 0);
    ~GameObject() override;

    std::string name;
    std::string tag;

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date on every activation and parent change, so the frame passes ask in O(1).
    bool activeInHierarchy() const { return activeInTree_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Moves under a new parent (null: scene root), at the end or at index.
    void SetParent(GameObject* newParent, int index = -1);
    bool IsChildOf(const GameObject* ancestor) const;
    // Relative path "A/B" below this object, inactive objects included.
    GameObject* Find(const std::string& path) const;
    std::string Path() const;  // names from the root joined by "/"

    RectTransform rect;
    // Layout results in canvas space, refreshed on demand.
    Affine LocalMatrix() const;    // own pivot space -> parent's pivot space
    Affine LocalMatrixIn(Vec2 parentSize) const;  // the same, the parent's size being known
    Affine WorldMatrix() const;    // own pivot space -> canvas space (y up)
    // The same, with the parent's (identity at a root) and the own size from the same walk up
    // the tree; either may be null.
    Affine WorldMatrices(Affine* parentMatrix, Vec2* ownSize = nullptr) const;
    // Own pivot space -> the pivot space of `ancestor`, with the own size, walking only up to
    // it (its own size is all that is asked above it, and the caller may know it already);
    // false when it is not an ancestor.
    bool MatrixIn(const GameObject* ancestor, Affine& matrix, Vec2* ownSize = nullptr, const Vec2* ancestorSize = nullptr) const;
    Rect LocalRect() const;        // own rectangle in own pivot space
    Vec2 ParentSize() const;
    Vec2 Size() const;             // resolved width and height
    // The same two, the sizes being known: walks that pass sizes down use these.
    Vec2 SizeIn(Vec2 parentSize) const { return (rect.anchorMax - rect.anchorMin) * parentSize + rect.sizeDelta; }
    Rect LocalRectIn(Vec2 ownSize) const { return {-rect.pivot.x * ownSize.x, -rect.pivot.y * ownSize.y, ownSize.x, ownSize.y}; }
    Vec2 WorldCenter() const;      // canvas units, y up
    Rect WorldBounds() const;      // axis-aligned bounds in canvas space
    bool ContainsWorldPoint(Vec2 canvasPoint) const;
    // Set the anchored position so the pivot lands on a canvas point.
    void SetWorldPosition(Vec2 canvasPoint);
    Vec2 WorldPosition() const;    // canvas position of the pivot

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    // GetComponent for a type that alone carries `role`, found without a cast per component.
    template <typename T>
    T* GetComponentByRole(uint32_t role) const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    uint32_t roles() const { return roles_; }
    void RefreshRoles();

    // Set on this object and its ancestors when children come or go, turn active or inactive,
    // or gain or lose components; the layout pass clears it. Lets a pass skip what is unchanged.
    bool layoutDirty() const { return layoutDirty_; }
    void MarkLayoutDirty();
    void ClearLayoutDirty() { layoutDirty_ = false; }
    // Whether this object or an active descendant had a layout group or fitter when the layout
    // pass last went through it; while the object is not layout-dirty that still holds.
    bool layoutBelow() const { return layoutBelow_; }
    void SetLayoutBelow(bool below) { layoutBelow_ = below; }

    bool dontDestroyOnLoad = false;
    bool destroyRequested = false;

private:
    friend class World;
    friend class SceneManager;
    explicit GameObject(std::string n) : name(std::move(n)) {}
    Component* Attach(std::unique_ptr<Component> c);
    void RefreshActiveInTree();

    bool activeSelf_ = true;
    bool activeInTree_ = true;
    bool layoutDirty_ = true;
    bool layoutBelow_ = true;
    uint32_t roles_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// What a component is to the UI passes, so they skip objects without a type search.
enum ComponentRole : uint32_t {
    kRoleGraphic = 1,
    kRoleCanvasGroup = 2,
    kRoleSelectable = 4,
    kRoleRectMask = 8,
    kRoleLayoutGroup = 16,
    kRoleFitter = 32,
    kRoleCanvas = 64,
    kRoleScrollRect = 128,
    kRoleLayoutElement = 256,
};

// Maps the objects of a copied tree to their copies, so a copied component can point at the
// copies of what its original pointed at inside the tree.
class CopyMap {
public:
    GameObject* CopyOf(const GameObject* original) const;  // itself when outside the tree
    template <typename T>
        requires(!std::is_same_v<std::remove_const_t<T>, GameObject>)
    T* CopyOf(T* original) const;  // a component; itself when outside the tree
    void Add(const GameObject* original, GameObject* copy) { pairs_.emplace_back(original, copy); }

private:
    std::vector<std::pair<const GameObject*, GameObject*>> pairs_;
};

class Component : public Object {
public:
    Component() = default;
    virtual uint32_t Roles() const { return 0; }
    // A fresh component with this one's settings, for copying a live object; none when the
    // type cannot be copied (the copy then lacks it and a warning says so). Listeners added
    // in code are not copied: whoever makes the copy wires it.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // After the whole tree is copied: repoint references into the tree at the copies.
    virtual void RemapAfterCopy(const CopyMap& /*map*/) {}
    ~Component() override;
    GameObject* gameObject() const { return gameObject_; }
    RectTransform& rect() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    // Lifecycle, in engine order. The empty per-frame steps tell the engine, on their first
    // call, that this component has no work in that phase; it is then left out of it.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { phases_ = static_cast<uint8_t>(phases_ & ~kPhaseFixedUpdate); }
    virtual void Update() { phases_ = static_cast<uint8_t>(phases_ & ~kPhaseUpdate); }
    virtual void LateUpdate() { phases_ = static_cast<uint8_t>(phases_ & ~kPhaseLateUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // A short readable type name for logs and the script mode.
    virtual std::string TypeName() const;

    CoroutineId StartCoroutine(Coroutine co) { return CoroutineScheduler::Start(this, std::move(co)); }
    void StopCoroutine(CoroutineId id) { CoroutineScheduler::Stop(id); }
    void StopAllCoroutines() { CoroutineScheduler::StopAll(this); }

    template <typename T>
    T* GetComponent() const { return gameObject_->GetComponent<T>(); }

protected:
    // Settings are copied by the deriving type; the copy starts unattached and unawoken.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

private:
    friend class GameObject;
    friend class World;
    enum Phase : uint8_t { kPhaseUpdate = 1, kPhaseLateUpdate = 2, kPhaseFixedUpdate = 4 };
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    GameObject* gameObject_ = nullptr;
    uint8_t phases_ = kPhaseUpdate | kPhaseLateUpdate | kPhaseFixedUpdate;  // phases it may have work in
    size_t phaseSlots_[3] = {kNoSlot, kNoSlot, kNoSlot};                   // its places in World's phase lists
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool destroyRequested_ = false;
    size_t registryIndex_ = 0;  // slot in World's component list
};

// Builds a copy of a template object. The copy is named after the template plus "(Clone)".
struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;
};

// Process-wide registry of live components and the deferred lifecycle work.
class World {
public:
    static GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    // A copy of a live object: name + "(Clone)", its tag, active flag, rectangle, children and
    // every component that can be copied; it wakes as a whole, like a scene.
    static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    static void Destroy(GameObject* go);            // at the end of the frame
    static void Destroy(Component* c);
    static void DestroyImmediate(GameObject* go);
    static void DontDestroyOnLoad(GameObject* go);

    // While a scene or a copy is being built, Awake and OnEnable wait until it is whole.
    static void BeginBuild();
    static void EndBuild();

    static GameObject* FindByPath(const std::string& path);     // active objects, from the roots
    static GameObject* FindAnyByPath(const std::string& path);  // inactive too
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    template <typename T>
    static T* FindObjectOfType();
    template <typename T>
    static std::vector<T*> FindObjectsOfType();

    static const std::vector<Component*>& AllComponents() { return components_; }
    // Components whose memory has gone so far: while it holds still, pointers to them are sound.
    static uint64_t ComponentsFreed() { return componentsFreed_; }
    static std::vector<GameObject*> Roots();  // scene roots, then the survivors

    // Engine frame steps.
    static void RunStarts();
    static void RunUpdates();
    static void RunFixedUpdates();
    static void RunLateUpdates();
    static void FlushDestroyed();
    static void BroadcastPause(bool paused);

    // Internal lifecycle hooks.
    static void OnActivated(GameObject* go);
    static void OnDeactivated(GameObject* go);
    static void Register(Component* c);
    static void ActivateComponent(Component* c);
    static void DestroyNow(GameObject* go);
    // Runs every destroy handler of the listed trees before freeing any of them.
    static void DestroyAll(std::vector<std::unique_ptr<GameObject>>& list);
    static void DestroyComponentNow(Component* c);
    static void Reset();  // destroys everything; tests start clean

    static std::vector<std::unique_ptr<GameObject>>& SceneRoots() { return sceneRoots_; }
    static std::vector<std::unique_ptr<GameObject>>& Survivors() { return survivors_; }

private:
    static GameObject* CopyTree(const GameObject& original, GameObject* parent, const std::string& name, CopyMap& map,
                                std::vector<std::pair<const Component*, Component*>>& copied);
    // The components that may have work in one per-frame phase, in registration order.
    struct PhaseList {
        std::vector<Component*> members;
        bool dirty;    // holds emptied slots
        bool reorder;  // members joined at the end, out of registration order
    };
    friend class Component;
    static void JoinPhases(Component* c);
    static inline uint64_t componentsFreed_ = 0;  // components whose memory has gone, ever
    static void LeavePhase(Component* c, int phase);
    static void TidyPhase(int phase);
    static void RunPhase(int phase);
    static inline PhaseList phaseLists_[3] = {};
    static inline bool startsPending_ = false;  // something may be awaiting its Start
    static inline std::vector<Component*> components_;
    static inline std::vector<std::unique_ptr<GameObject>> sceneRoots_;
    static inline std::vector<std::unique_ptr<GameObject>> survivors_;
    static inline std::vector<Ref<GameObject>> destroyQueue_;
    static inline std::vector<Ref<Component>> destroyComponentQueue_;
    static inline int buildDepth_ = 0;
    static inline bool componentsDirty_ = false;
};

// ---- templates ----

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive() && !c->destroyRequested_) return t;
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentByRole(uint32_t role) const {
    if (!(roles_ & role)) return nullptr;
    for (auto& c : components_)
        if ((c->Roles() & role) && c->IsAlive() && !c->destroyRequested_) return static_cast<T*>(c.get());
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_)
        for (auto* t : ch->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <typename T>
    requires(!std::is_same_v<std::remove_const_t<T>, GameObject>)
T* CopyMap::CopyOf(T* original) const {
    if (!original) return nullptr;
    GameObject* copy = CopyOf(original->gameObject());
    if (copy == original->gameObject()) return original;
    const auto& from = original->gameObject()->components();
    const auto& to = copy->components();
    // Same type at the same position among the object's copyable components.
    // typeid on a named reference: on *pointer it would evaluate the dereference.
    const std::type_info& wanted = typeid(static_cast<const Component&>(*original));
    auto sameType = [&wanted](const auto& owned) {
        const Component& component = *owned;
        return typeid(component) == wanted;
    };
    size_t rank = 0;
    for (auto& c : from) {
        if (c.get() == original) break;
        if (sameType(c)) ++rank;
    }
    for (auto& c : to)
        if (sameType(c) && rank-- == 0) return static_cast<T*>(c.get());
    return nullptr;
}

template <typename T>
T* World::FindObjectOfType() {
    for (Component* c : components_)
        if (c && c->gameObject()->activeInHierarchy() && !c->gameObject()->destroyRequested)
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType() {
    std::vector<T*> out;
    for (Component* c : components_)
        if (c && c->gameObject()->activeInHierarchy())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

}  // namespace Engine
