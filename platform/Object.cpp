/*
 * Implements the object tree, its layout arithmetic and the life of components. A parent owns its
 * children, while World owns the roots in two lists, scene roots and survivors. Attaching a
 * component registers it with World, which calls Awake and OnEnable once its object is active,
 * Start from RunStarts, and then the update phases the component takes part in. Showing, hiding
 * and enabling go through the same guarded flags, so OnEnable and OnDisable come in pairs. Destroy
 * only marks and queues; FlushDestroyed later runs the handlers and frees the memory, whereas
 * DestroyImmediate does so at once.
 */
#include "platform/Object.h"

#include <cxxabi.h>

#include <algorithm>
#include <deque>
#include <new>

namespace Engine {

// Moves the lower-left corner and keeps the upper-right one, which is read before either field is
// written. With the upper corner at (100, 50), v = (20, 10) and a centred pivot, sizeDelta becomes
// (80, 40) and anchoredPosition (60, 30).
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 omax = offsetMax();
    sizeDelta = omax - v;
    anchoredPosition = v + sizeDelta * pivot;
}
void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 omin = offsetMin();
    sizeDelta = v - omin;
    anchoredPosition = omin + sizeDelta * pivot;
}
void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With the anchors on the parent's corners, sizeDelta is the difference from the parent's
    // size. Margins of 10 left and 30 right give a width of -40 and an x of -10, which puts the
    // edges 10 and 30 inside the parent.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

// ---------------- GameObject ----------------

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    std::unique_ptr<GameObject> go(new GameObject(name));
    GameObject* raw = go.get();
    if (parent) {
        raw->parent_ = parent;
        // A child made under a hidden parent starts out inactive in the tree, so its components
        // are not woken until the parent is shown.
        raw->activeInTree_ = parent->activeInTree_;
        parent->children_.push_back(std::move(go));
        parent->MarkLayoutDirty();
    } else {
        World::SceneRoots().push_back(std::move(go));
    }
    return raw;
}

GameObject* GameObject::CreateAt(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos) {
    GameObject* go = Create(name, parent);
    go->rect.SetAnchor(anchor);
    go->rect.sizeDelta = size;
    go->rect.anchoredPosition = pos;
    return go;
}

GameObject* GameObject::CreateStretched(const std::string& name, GameObject* parent, float l, float b, float r, float t) {
    GameObject* go = Create(name, parent);
    go->rect.Stretch(l, b, r, t);
    return go;
}

GameObject::~GameObject() = default;

void GameObject::MarkLayoutDirty() {
    // Always to the root: a subtree skipped while inactive may have kept its own flag.
    for (GameObject* g = this; g; g = g->parent_) g->layoutDirty_ = true;
}

void GameObject::RefreshActiveInTree() {
    // Combines the object's own switch with its parent's result, so the parent has to be settled
    // first; hence the walk from the top down.
    bool inTree = activeSelf_ && (!parent_ || parent_->activeInTree_);
    if (inTree == activeInTree_) return;  // then the subtree is unchanged too
    activeInTree_ = inTree;
    for (auto& child : children_) child->RefreshActiveInTree();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasActive = activeInTree_;
    activeSelf_ = active;
    RefreshActiveInTree();
    MarkLayoutDirty();
    bool nowActive = activeInTree_;
    // Handlers run only when the effective state changed, and after the whole subtree's flags are
    // settled. Switching an object under a hidden parent just records the choice.
    if (!wasActive && nowActive) World::OnActivated(this);
    if (wasActive && !nowActive) World::OnDeactivated(this);
}

// Finds the list that owns the object: its parent's children, the scene roots, or the survivors
// for a root not found among the scene's.
static std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject* go) {
    if (go->parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(go->parent()->children());
    for (auto& r : World::SceneRoots())
        if (r.get() == go) return World::SceneRoots();
    return World::Survivors();
}

int GameObject::GetSiblingIndex() const {
    auto& sib = SiblingsOf(const_cast<GameObject*>(this));
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& sib = SiblingsOf(this);
    int cur = GetSiblingIndex();
    if (cur < 0) return;
    auto self = std::move(sib[static_cast<size_t>(cur)]);
    sib.erase(sib.begin() + cur);
    // The index counts places after the object has been taken out: in A B C, moving A to 1 gives B
    // A C. Values out of range go to the nearer end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, std::move(self));
    MarkLayoutDirty();
}

void GameObject::SetParent(GameObject* newParent, int index) {
    // Moving an object under itself or a descendant would make a ring that owns itself, so the
    // call is ignored. Otherwise rect is left as it is: the object keeps its placement relative to
    // the parent, not its place on screen.
    if (newParent == this || (newParent && newParent->IsChildOf(this))) return;
    bool wasActive = activeInHierarchy();
    auto& sib = SiblingsOf(this);
    int cur = GetSiblingIndex();
    if (cur < 0) return;
    // The old chain has to be marked while parent_ still leads to it; the call further down
    // reaches only the new one.
    if (parent_) parent_->MarkLayoutDirty();
    auto self = std::move(sib[static_cast<size_t>(cur)]);
    sib.erase(sib.begin() + cur);
    auto& dest = newParent ? newParent->children_ : (dontDestroyOnLoad ? World::Survivors() : World::SceneRoots());
    parent_ = newParent;
    // Measured after the removal, so moving within the same parent works too. A negative or too
    // large index appends.
    if (index < 0 || index > static_cast<int>(dest.size())) index = static_cast<int>(dest.size());
    dest.insert(dest.begin() + index, std::move(self));
    RefreshActiveInTree();
    MarkLayoutDirty();
    bool nowActive = activeInHierarchy();
    if (!wasActive && nowActive) World::OnActivated(this);
    if (wasActive && !nowActive) World::OnDeactivated(this);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    // Starts at the parent, so an object is not its own child.
    for (const GameObject* g = parent_; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

// Follows the path one child level per segment, hidden children included. The first child with a
// matching name is taken without backtracking: given two children named A, "A/B" is looked for
// only in the first.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name == part && !ch->destroyRequested) {
                next = ch.get();
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name + "/" + p;
    return p;
}

// A root is laid out against the canvas, as if the canvas were its parent.
Vec2 GameObject::ParentSize() const { return parent_ ? parent_->Size() : Screen::CanvasSize(); }

Vec2 GameObject::Size() const { return SizeIn(ParentSize()); }

Rect GameObject::LocalRect() const { return LocalRectIn(Size()); }

Affine GameObject::LocalMatrix() const { return LocalMatrixIn(ParentSize()); }

Affine GameObject::LocalMatrixIn(Vec2 ps) const {
    // The pivot's place in the parent's pivot space.
    Vec2 parentMin = parent_ ? Vec2{-parent_->rect.pivot.x * ps.x, -parent_->rect.pivot.y * ps.y} : Vec2{0, 0};
    Vec2 aMin = parentMin + rect.anchorMin * ps;
    Vec2 aMax = parentMin + rect.anchorMax * ps;
    // Lerp at 0 is just aMin, the lower corner of the anchor box. For a 200 by 100 parent with a
    // centred pivot, both anchors at (1, 1) and an offset of (-10, -10), aMin is (100, 50) and the
    // pivot lands at (90, 40).
    Vec2 pos = Vec2::Lerp(aMin, aMax, 0) + (aMax - aMin) * rect.pivot + rect.anchoredPosition;
    Affine m = Affine::Translate(pos);
    // The product order makes a point get scaled first, then rotated about the pivot, then moved.
    if (rect.localRotation != 0) m = m * Affine::Rotate(rect.localRotation);
    if (rect.localScale.x != 1 || rect.localScale.y != 1) m = m * Affine::Scale(rect.localScale);
    return m;
}

Affine GameObject::WorldMatrix() const { return WorldMatrices(nullptr); }

Affine GameObject::WorldMatrices(Affine* parentMatrix, Vec2* ownSize) const {
    // Sizes are found root first, each from its parent's once: asking every level for its own
    // parent's size measured the whole chain again at each level.
    // The shallow arrays stay unset until written: setting 32 matrices to identity on every
    // call cost more than the walk itself.
    constexpr size_t kShallow = 32;
    const GameObject* shallowChain[kShallow];
    alignas(Affine) unsigned char shallowLocals[kShallow * sizeof(Affine)];
    std::vector<const GameObject*> deepChain;
    std::vector<Affine> deepLocals;
    size_t depth = 0;
    for (const GameObject* g = this; g; g = g->parent_) ++depth;
    const GameObject** chain = shallowChain;
    Affine* locals = reinterpret_cast<Affine*>(shallowLocals);
    if (depth > kShallow) {
        deepChain.resize(depth);
        deepLocals.resize(depth);
        chain = deepChain.data();
        locals = deepLocals.data();
    }
    size_t level = 0;
    for (const GameObject* g = this; g; g = g->parent_) chain[level++] = g;
    Vec2 ps = Screen::CanvasSize();
    // chain[0] is this object and the last entry its root, so counting down visits parents first
    // and ps holds the size of chain[i]'s parent.
    for (size_t i = depth; i-- > 0;) {
        // Placement new, because the shallow storage holds no Affine yet; a plain assignment would
        // write to an object that was never constructed.
        new (&locals[i]) Affine(chain[i]->LocalMatrixIn(ps));
        ps = chain[i]->SizeIn(ps);
    }
    if (ownSize) *ownSize = ps;
    // Composed from the object up, as the matrices always were, so both come out the same.
    Affine m = locals[0];
    // Parents multiply from the left: at depth 3 the result is locals[2] * locals[1] * locals[0].
    for (size_t i = 1; i < depth; ++i) m = locals[i] * m;
    if (parentMatrix) {
        // The parent's matrix is the same product without locals[0]; a root has the identity as
        // its parent's.
        Affine p = depth > 1 ? locals[1] : Affine{};
        for (size_t i = 2; i < depth; ++i) p = locals[i] * p;
        *parentMatrix = p;
    }
    return m;
}

bool GameObject::MatrixIn(const GameObject* ancestor, Affine& matrix, Vec2* ownSize, const Vec2* ancestorSize) const {
    constexpr size_t kShallow = 32;
    const GameObject* chain[kShallow];
    size_t depth = 0;
    const GameObject* g = this;
    for (; g && g != ancestor && depth < kShallow; g = g->parent_) chain[depth++] = g;
    // Fails when the ancestor is not above this object or lies more than 32 levels up. The output
    // arguments are then untouched, so the caller needs another way to get the matrix.
    if (!g || g != ancestor || !ancestor) return false;
    Vec2 ps = ancestorSize ? *ancestorSize : ancestor->Size();
    alignas(Affine) unsigned char storage[kShallow * sizeof(Affine)];  // unset until written
    Affine* locals = reinterpret_cast<Affine*>(storage);
    for (size_t i = depth; i-- > 0;) {
        new (&locals[i]) Affine(chain[i]->LocalMatrixIn(ps));
        ps = chain[i]->SizeIn(ps);
    }
    if (ownSize) *ownSize = ps;
    // Asked about itself, the object gets the identity, and ownSize is the ancestor's size.
    matrix = depth > 0 ? locals[0] : Affine{};
    for (size_t i = 1; i < depth; ++i) matrix = locals[i] * matrix;
    return true;
}

Vec2 GameObject::WorldCenter() const {
    Vec2 s;
    Affine m = WorldMatrices(nullptr, &s);
    return m.Apply(LocalRectIn(s).Center());  // the size from the same walk
}

Vec2 GameObject::WorldPosition() const { return WorldMatrix().Apply({0, 0}); }

void GameObject::SetWorldPosition(Vec2 p) {
    Affine parentM;
    Vec2 cur = WorldMatrices(&parentM).Apply({0, 0});
    Affine inv = parentM.Inverse();
    // Both points are taken into the parent's space and only their difference is applied, so
    // anchors and pivot need no solving. Under a parent scaled by 2, a world move of 10 changes
    // anchoredPosition by 5.
    Vec2 a = inv.Apply(p), b = inv.Apply(cur);
    rect.anchoredPosition = rect.anchoredPosition + (a - b);
}

Rect GameObject::WorldBounds() const {
    Rect r = LocalRect();
    Affine m = WorldMatrix();
    // Rotation can make a different corner the extreme one, so all four are transformed. A 100 by
    // 100 square turned by 45 degrees gets a box about 141 wide.
    Vec2 pts[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.x, r.yMax()}),
                   m.Apply({r.xMax(), r.yMax()})};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool GameObject::ContainsWorldPoint(Vec2 p) const {
    // The point is brought into local space instead of testing WorldBounds, so the empty corners
    // around a rotated object do not count as inside.
    Vec2 local = WorldMatrix().Inverse().Apply(p);
    return LocalRect().Contains(local);
}

void GameObject::RefreshRoles() {
    MarkLayoutDirty();
    // Rebuilt from nothing, because a role bit may be shared by several components and cannot
    // simply be cleared when one leaves.
    roles_ = 0;
    for (auto& c : components_) roles_ |= c->Roles();
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    roles_ |= raw->Roles();
    components_.push_back(std::move(c));
    MarkLayoutDirty();
    // Comes last: outside a build it may call Awake at once, which needs gameObject_ set and the
    // component already in the list.
    World::Register(raw);
    return raw;
}

// ---------------- Component ----------------

Component::~Component() { ++World::componentsFreed_; }

RectTransform& Component::rect() const { return gameObject_->rect; }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // While the object is hidden or the component not yet awake, only the switch is recorded;
    // ActivateComponent calls OnEnable when the time comes.
    if (!gameObject_->activeInHierarchy() || !awoken_) return;
    if (e && !enabledCalled_) {
        enabledCalled_ = true;
        World::startsPending_ = true;
        // RunPhase drops components that are disabled, so a started one has to join its lists
        // again. One not yet started joins from RunStarts.
        if (started_) World::JoinPhases(this);
        OnEnable();
    } else if (!e && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

std::string Component::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    // The demangled name is allocated with malloc and has to be released with free, which accepts
    // null if demangling failed. A type such as Game::Panel is returned as "Panel".
    char* dem = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = (status == 0 && dem) ? dem : mangled;
    std::free(dem);
    size_t pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

// ---------------- World ----------------

void World::Register(Component* c) {
    // Remembering the slot lets DestroyComponentNow clear it without a search, and it also sets
    // the order within the phases.
    c->registryIndex_ = components_.size();
    components_.push_back(c);
    if (buildDepth_ == 0) ActivateComponent(c);
}

// Wakes and enables a component as far as its state allows. The flags make repeated calls
// harmless, and each is set before its handler so that a nested activation does not call it again.
// A disabled component on an active object still gets Awake, but not OnEnable.
void World::ActivateComponent(Component* c) {
    if (!c->IsAlive() || c->destroyRequested_) return;
    GameObject* go = c->gameObject_;
    if (!go->activeInHierarchy()) return;
    startsPending_ = true;
    if (c->started_ && c->enabled_) JoinPhases(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Everything is asked again because Awake may have disabled or destroyed the component or
    // hidden its object.
    if (c->IsAlive() && c->enabled_ && !c->enabledCalled_ && go->activeInHierarchy() && !c->destroyRequested_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    // Builds nest, and only the outermost end wakes components, once the whole structure is in
    // place.
    if (--buildDepth_ > 0) return;
    // Index loop: Awake may add components, which then join this pass.
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && (!c->awoken_ || (c->enabled_ && !c->enabledCalled_)))
            ActivateComponent(c);
}

template <typename Visit>
static void ForEachInTree(GameObject* go, Visit& visit) {
    visit(go);
    for (size_t i = 0; i < go->childCount(); ++i) ForEachInTree(go->GetChild(i), visit);
}

namespace {
// The components one activation pass calls, in a list kept from pass to pass (objects are shown
// and hidden many times a second). The handlers it calls may show or hide other objects, so
// each nested pass has a list of its own.
class PassComponents {
public:
    PassComponents() {
        // A new list is made only when the nesting goes deeper than before. Clearing a list on the
        // way out keeps its capacity for the next pass.
        if (depth_ == lists_.size()) lists_.emplace_back();
        list_ = &lists_[depth_++];
    }
    ~PassComponents() {
        list_->clear();
        --depth_;
    }
    PassComponents(const PassComponents&) = delete;
    PassComponents& operator=(const PassComponents&) = delete;
    std::vector<Component*>& list() { return *list_; }

private:
    std::vector<Component*>* list_;
    static inline std::deque<std::vector<Component*>> lists_;  // a deque keeps outer lists in place
    static inline size_t depth_ = 0;
};
}  // namespace

namespace {
// A pass collects plain pointers and calls the handlers while no component has been freed; a
// reference per component cost two atomic operations each, for the rare handler that destroys
// something. Once one has, the rest of the tree is walked again through references (handlers
// already called are not called twice: activation and deactivation are idempotent).
template <typename Pick, typename Call>
void RunPass(GameObject* go, Pick pick, Call call) {
    PassComponents pass;
    auto& list = pass.list();
    auto collect = [&](GameObject* g) {
        for (auto& c : g->components())
            if (pick(*g, *c)) list.push_back(c.get());
    };
    ForEachInTree(go, collect);
    if (list.empty()) return;
    Ref<GameObject> root(go);
    uint64_t freed = World::ComponentsFreed();
    for (Component* c : list) {
        // Asked before c is touched, since after a component has been freed the remaining plain
        // pointers may dangle.
        if (World::ComponentsFreed() != freed) {
            if (!root) return;
            std::vector<Ref<Component>> refs;
            auto collectRefs = [&](GameObject* g) {
                for (auto& rest : g->components())
                    if (pick(*g, *rest)) refs.emplace_back(rest.get());
            };
            ForEachInTree(root.get(), collectRefs);
            for (auto& ref : refs)
                if (ref) call(*ref);
            return;
        }
        call(*c);
    }
}
}  // namespace

void World::OnActivated(GameObject* go) {
    if (buildDepth_ > 0) return;  // EndBuild sweeps
    RunPass(
        go, [](const GameObject& g, const Component&) { return g.activeInHierarchy(); },
        [](Component& c) { ActivateComponent(&c); });
}

void World::OnDeactivated(GameObject* go) {
    // Picks by enabledCalled_ and not by activity, because the subtree's active flags are already
    // off when this runs.
    RunPass(
        go, [](const GameObject&, const Component& c) { return c.enabledCalled_; },
        [](Component& c) {
            // An earlier handler in the same pass may already have disabled this one.
            if (!c.enabledCalled_) return;
            c.enabledCalled_ = false;
            c.OnDisable();
        });
}

GameObject* World::Instantiate(const Prefab& prefab, GameObject* parent) {
    // Holds Awake back until the prefab has finished building, so a component can find its
    // siblings and children there.
    BeginBuild();
    GameObject* go = GameObject::Create(prefab.name + "(Clone)", parent);
    if (prefab.build) prefab.build(*go);
    EndBuild();
    return go;
}

GameObject* CopyMap::CopyOf(const GameObject* original) const {
    for (auto& [from, to] : pairs_)
        if (from == original) return to;
    // An object outside the copied tree maps to itself, so links leading out of the tree keep
    // their target.
    return const_cast<GameObject*>(original);
}

// Copies one object with its components, then its children, leaving out what is marked for
// destruction. It has to run inside a build: Attach would otherwise wake a clone whose references
// still point into the original.
GameObject* World::CopyTree(const GameObject& original, GameObject* parent, const std::string& name, CopyMap& map,
                            std::vector<std::pair<const Component*, Component*>>& copied) {
    GameObject* copy = GameObject::Create(name, parent);
    map.Add(&original, copy);
    copy->tag = original.tag;
    copy->rect = original.rect;
    if (!original.activeSelf()) copy->SetActive(false);
    for (auto& component : original.components()) {
        if (component->destroyRequested_ || !component->IsAlive()) continue;
        auto clone = component->Clone();
        if (!clone) {
            Log::Warning("[World] " + component->TypeName() + " on " + original.Path() +
                         " cannot be copied; the copy has none.");
            continue;
        }
        Component* raw = clone.get();
        copy->Attach(std::move(clone));
        copied.emplace_back(component.get(), raw);
    }
    for (auto& child : original.children())
        if (!child->destroyRequested) CopyTree(*child, copy, child->name, map, copied);
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    BeginBuild();
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> copied;
    GameObject* copy = CopyTree(original, parent, original.name + "(Clone)", map, copied);
    // Waits for the whole tree, since a component may refer to an object copied after it, and
    // comes before EndBuild so that Awake sees the new references.
    for (auto& [from, to] : copied) to->RemapAfterCopy(map);
    EndBuild();
    return copy;
}

void World::Destroy(GameObject* go) {
    if (!go || go->destroyRequested) return;
    // The mark takes effect at once: lookups skip the object and its own components stop running,
    // while the memory stays until the flush. A second request finds the mark and does nothing.
    go->destroyRequested = true;
    destroyQueue_.emplace_back(go);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyRequested_) return;
    c->destroyRequested_ = true;
    destroyComponentQueue_.emplace_back(c);
}

// Survival applies to a whole tree, so the call climbs to the root and moves that from the scene's
// list to the survivors.
void World::DontDestroyOnLoad(GameObject* go) {
    while (go->parent()) go = go->parent();
    if (go->dontDestroyOnLoad) return;
    go->dontDestroyOnLoad = true;
    auto& roots = SceneRoots();
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == go) {
            survivors_.push_back(std::move(roots[i]));
            roots.erase(roots.begin() + static_cast<long>(i));
            return;
        }
}

// Ends a component's life but does not free it. OnDisable comes before OnDestroy, and one that
// never woke gets neither; coroutines stop only after both handlers, which may have started some.
// A dead component is skipped, so an object can pass through here twice.
void World::DestroyComponentNow(Component* c) {
    if (!c->IsAlive()) return;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    CoroutineScheduler::StopAll(c);
    for (int phase = 0; phase < 3; ++phase) LeavePhase(c, phase);
    c->MarkDead();
    if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c)
        components_[c->registryIndex_] = nullptr;
    componentsDirty_ = true;
}

static void RunDestroyHandlers(GameObject* go) {
    // Children go before their parent, so a parent's handler runs when theirs are done.
    for (size_t i = 0; i < go->childCount(); ++i) RunDestroyHandlers(go->GetChild(i));
    for (auto& c : go->components()) World::DestroyComponentNow(c.get());
}

void World::DestroyNow(GameObject* go) {
    if (!go->IsAlive()) return;
    go->destroyRequested = true;
    // Handlers run while the object is still in the tree and can reach its parents. The owning
    // list is looked up afterwards, in case a handler moved the object.
    RunDestroyHandlers(go);
    // Detach and free.
    std::vector<std::unique_ptr<GameObject>>* sib = nullptr;
    if (go->parent()) sib = &go->parent()->children_;
    else {
        for (auto* list : {&sceneRoots_, &survivors_})
            for (auto& r : *list)
                if (r.get() == go) sib = list;
    }
    if (!sib) return;
    if (go->parent()) go->parent()->MarkLayoutDirty();
    for (size_t i = 0; i < sib->size(); ++i)
        if ((*sib)[i].get() == go) {
            // Taken out of the list before it is freed, so destructors do not run in the middle of
            // the erase.
            auto holder = std::move((*sib)[i]);
            sib->erase(sib->begin() + static_cast<long>(i));
            break;  // holder frees the subtree here
        }
}

void World::DestroyAll(std::vector<std::unique_ptr<GameObject>>& list) {
    // The handlers of all these roots run before the first root is freed, so one tree's handler
    // can still reach objects in another. References guard against a handler destroying a later
    // root.
    std::vector<Ref<GameObject>> roots;
    for (auto& r : list) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (r) {
            r->destroyRequested = true;
            RunDestroyHandlers(r.get());
        }
    // Handlers may have created objects; those go too.
    while (!list.empty()) DestroyNow(list.back().get());
}

void World::DestroyImmediate(GameObject* go) {
    if (go) DestroyNow(go);
}

void World::FlushDestroyed() {
    // Handlers may queue more; loop until quiet.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        // The queue is moved aside first: requests made by handlers land in the emptied member and
        // are taken on the next turn.
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& r : comps)
            if (r) {
                Component* c = r.get();
                GameObject* go = c->gameObject_;
                DestroyComponentNow(c);
                auto& list = go->components_;
                for (size_t i = 0; i < list.size(); ++i)
                    if (list[i].get() == c) {
                        list.erase(list.begin() + static_cast<long>(i));
                        break;
                    }
                // The removed component's roles must go with it, and the layout may change.
                go->RefreshRoles();
            }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (r) DestroyNow(r.get());
    }
    if (componentsDirty_) {
        // Removing the gaps keeps registration order, on which the phases depend, and the indices
        // are then renumbered to match.
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
        componentsDirty_ = false;
    }
}

static bool Runnable(Component* c) {
    return c && c->IsAlive() && c->isActiveAndEnabled() && !c->gameObject()->destroyRequested;
}

void World::RunStarts() {
    // Only a wake, an activation or an enable can make a Start due.
    if (!startsPending_) return;
    // Cleared before the loop, so a Start that wakes or enables something sets it again for the
    // next call. Components added by a Start are appended and can still be reached in this pass.
    startsPending_ = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (Runnable(c) && c->awoken_ && !c->started_) {
            c->started_ = true;
            JoinPhases(c);
            c->Start();
        }
    }
}

// A phase list holds every started, runnable component that may have work in the phase (and
// possibly some that no longer run, which leave on their next turn), in registration order.
void World::JoinPhases(Component* c) {
    for (int phase = 0; phase < 3; ++phase) {
        // Bit 0 stands for Update, bit 1 for LateUpdate and bit 2 for FixedUpdate, so a mask of 5
        // joins the first and the last. A slot already held prevents double entry.
        if (!(c->phases_ & (1u << phase)) || c->phaseSlots_[phase] != Component::kNoSlot) continue;
        PhaseList& list = phaseLists_[phase];
        c->phaseSlots_[phase] = list.members.size();
        list.members.push_back(c);
        // A component that rejoins lands at the end, out of registration order, until TidyPhase
        // sorts the list.
        list.reorder = true;
    }
}

void World::LeavePhase(Component* c, int phase) {
    size_t slot = c->phaseSlots_[phase];
    if (slot == Component::kNoSlot) return;
    PhaseList& list = phaseLists_[phase];
    // The slot is emptied and not erased, because RunPhase may be walking this list and a shift
    // would make it skip a component.
    if (slot < list.members.size() && list.members[slot] == c) list.members[slot] = nullptr;
    c->phaseSlots_[phase] = Component::kNoSlot;
    list.dirty = true;
}

void World::TidyPhase(int phase) {
    PhaseList& list = phaseLists_[phase];
    if (!list.dirty && !list.reorder) return;
    // Gaps have to go before the sort, whose comparison reads each pointer.
    std::erase(list.members, nullptr);
    if (list.reorder)
        std::sort(list.members.begin(), list.members.end(),
                  [](const Component* a, const Component* b) { return a->registryIndex_ < b->registryIndex_; });
    for (size_t i = 0; i < list.members.size(); ++i) list.members[i]->phaseSlots_[phase] = i;
    list.dirty = list.reorder = false;
}

void World::RunPhase(int phase) {
    TidyPhase(phase);
    PhaseList& list = phaseLists_[phase];
    const uint8_t bit = static_cast<uint8_t>(1u << phase);
    // Components that join during the pass wait for the next frame.
    size_t n = list.members.size();
    // The size is checked again on each turn because a handler may reset the world and empty the
    // list.
    for (size_t i = 0; i < n && i < list.members.size(); ++i) {
        Component* c = list.members[i];
        if (!c) continue;
        // A hidden or disabled component leaves here, and joins again when it is activated or
        // enabled.
        if (!Runnable(c) || !c->started_) {
            LeavePhase(c, phase);
            continue;
        }
        if (phase == 0) c->Update();
        else if (phase == 1) c->LateUpdate();
        else c->FixedUpdate();
        // A destroyed component has already left; one without work in the phase leaves now.
        if (list.members[i] == c && !(c->phases_ & bit)) LeavePhase(c, phase);
    }
}

void World::RunUpdates() { RunPhase(0); }
void World::RunLateUpdates() { RunPhase(1); }
void World::RunFixedUpdates() { RunPhase(2); }

void World::BroadcastPause(bool paused) {
    // Gathered as references, since a handler may destroy others. Components that are awake are
    // told even when disabled or hidden.
    std::vector<Ref<Component>> refs;
    for (Component* c : components_)
        if (c && c->IsAlive() && c->awoken_) refs.emplace_back(c);
    for (auto& r : refs)
        if (r) r->OnApplicationPause(paused);
}

// Scene roots come before survivors, so a lookup by name meets the scene's object first.
std::vector<GameObject*> World::Roots() {
    std::vector<GameObject*> out;
    for (auto& r : sceneRoots_)
        if (!r->destroyRequested) out.push_back(r.get());
    for (auto& r : survivors_)
        if (!r->destroyRequested) out.push_back(r.get());
    return out;
}

// Here the first segment has to name a root, unlike FindActiveByName, which searches at any depth.
// Roots sharing that name are tried in turn until one has the rest of the path.
static GameObject* FindFromRoots(const std::string& path, bool activeOnly) {
    std::string first = path.substr(0, path.find('/'));
    std::string rest = path.find('/') == std::string::npos ? "" : path.substr(path.find('/') + 1);
    for (GameObject* root : World::Roots()) {
        if (root->name != first) continue;
        GameObject* hit = rest.empty() ? root : root->Find(rest);
        if (hit && (!activeOnly || hit->activeInHierarchy())) return hit;
    }
    return nullptr;
}

GameObject* World::FindByPath(const std::string& path) { return FindFromRoots(path, true); }
GameObject* World::FindAnyByPath(const std::string& path) { return FindFromRoots(path, false); }

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        // A hidden or doomed object ends its whole branch.
        if (!g->activeInHierarchy() || g->destroyRequested) return;
        if (g->tag == tag) out.push_back(g);
        for (auto& ch : g->children()) walk(ch.get());
    };
    for (GameObject* r : Roots()) walk(r);
    return out;
}

void World::Reset() {
    DestroyAll(sceneRoots_);
    DestroyAll(survivors_);
    // The queues are emptied after the trees are gone: what they still refer to has been
    // destroyed, including requests made by the last handlers.
    destroyQueue_.clear();
    destroyComponentQueue_.clear();
    components_.clear();
    for (auto& list : phaseLists_) list = PhaseList{{}, false, false};
    startsPending_ = false;
    componentsDirty_ = false;
    buildDepth_ = 0;
    CoroutineScheduler::Clear();
}

}  // namespace Engine
