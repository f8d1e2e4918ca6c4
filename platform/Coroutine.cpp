/*
 * Runs coroutines for their owning components. Starting one runs its body at once up to the first
 * wait, which records in the routine's state what it waits for and which nested coroutine to
 * resume. The engine's ticks then test these waits and resume those that are due. Nested
 * coroutines share the outer one's state and pass control directly to and from each other. A
 * routine ends when its outermost body returns, when it is stopped or when a tick finds its owner
 * gone; its entry stays in the list until a tick sweeps it out.
 */
#include "platform/Coroutine.h"

#include <exception>
#include <vector>

#include "platform/Object.h"

namespace Engine {

// One started routine. root is the outermost coroutine and the handle that gets destroyed; leaf is
// the innermost one, where execution resumes. owner is a plain pointer, so ownerLife must be
// checked before using it.
struct RoutineState {
    CoroutineId id = 0;
    Component* owner = nullptr;
    std::weak_ptr<bool> ownerLife;
    Coroutine::Handle root;
    std::coroutine_handle<> leaf;
    WaitState wait;
    long stamp = 0;  // frame or fixed-step count at suspension
    bool finished = false;
    bool running = false;
    bool stopRequested = false;
};

namespace {
// Held by pointer because promises keep the address of their RoutineState, which must not move
// when the list grows.
std::vector<std::unique_ptr<RoutineState>> gRoutines;
CoroutineId gNextId = 1;
long gFixedSteps = 0;

RoutineState* Current(Coroutine::Handle h) { return h.promise().routine; }

void Suspend(Coroutine::Handle h, WaitKind kind, double until, long stamp) {
    RoutineState* r = Current(h);
    if (!r) return;
    r->wait.kind = kind;
    r->wait.until = until;
    r->wait.predicate = nullptr;
    r->stamp = stamp;
    r->leaf = h;
}

bool OwnerAlive(const RoutineState& r) {
    auto l = r.ownerLife.lock();
    return l && *l;
}

// Must not be called while the body is executing, since it frees that body's frame. Destroying
// root also destroys a nested Coroutine object held in its frame, and with it the nested frame.
// The entry itself stays until Compact, so loops over the list keep their positions.
void Destroy(RoutineState& r) {
    if (r.root) {
        r.root.destroy();
        r.root = {};
    }
    r.finished = true;
}

void Resume(RoutineState& r) {
    r.wait.kind = WaitKind::None;
    r.running = true;
    r.leaf.resume();
    r.running = false;
    // Back here the body has either reached a wait or ended. A stop asked for while it ran takes
    // effect now, when its frame is suspended and can be destroyed.
    if (r.finished || r.root.done() || r.stopRequested) Destroy(r);
}

void Compact() {
    std::erase_if(gRoutines, [](const std::unique_ptr<RoutineState>& r) { return r->finished; });
}

template <typename Ready>
void Tick(Ready ready) {
    // Index loop: routines started during the tick are appended and first checked next tick.
    size_t n = gRoutines.size();
    for (size_t i = 0; i < n && i < gRoutines.size(); ++i) {
        RoutineState& r = *gRoutines[i];
        if (r.finished || r.running) continue;
        // This comes before the use of r.owner below, which may point to a component that no
        // longer exists.
        if (!OwnerAlive(r)) {
            Destroy(r);
            continue;
        }
        // Deadlines are absolute and keep running meanwhile: a 2 second wait begun at 10 is due at
        // 12, so an owner reactivated at 15 resumes on the next tick.
        if (!r.owner->gameObject()->activeInHierarchy()) continue;  // suspended with its object
        if (ready(r)) Resume(r);
    }
    // Erasing waits until after the loop, as it would shift the indices still to be visited.
    Compact();
}
}  // namespace

std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        // The parent becomes the leaf again and continues immediately, without waiting for a tick.
        if (p.routine) p.routine->leaf = p.parent;
        return p.parent;
    }
    if (p.routine) p.routine->finished = true;
    return std::noop_coroutine();
}

// Logs and returns, so the coroutine then finishes as if it had returned normally: a parent
// awaiting it carries on after its co_await.
void Coroutine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("[Coroutine] Unhandled exception: ") + e.what());
    } catch (...) {
        Log::Error("[Coroutine] Unhandled exception");
    }
}

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (handle_) handle_.destroy();
}

// Starts the child, which has been suspended since its creation, by returning its handle. It takes
// over the routine pointer first, so waits inside it are recorded on the same state.
std::coroutine_handle<> Coroutine::await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
    auto& p = handle_.promise();
    p.routine = awaiting.promise().routine;
    p.parent = awaiting;
    if (p.routine) p.routine->leaf = handle_;
    return handle_;
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const noexcept {
    Suspend(h, WaitKind::Seconds, static_cast<double>(Time::time) + seconds, Time::frameCount);
}
void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const noexcept {
    Suspend(h, WaitKind::SecondsRealtime, static_cast<double>(Time::unscaledTime) + seconds, Time::frameCount);
}
void NextFrame::await_suspend(Coroutine::Handle h) const noexcept {
    Suspend(h, WaitKind::Frame, 0, Time::frameCount);
}
void WaitForEndOfFrame::await_suspend(Coroutine::Handle h) const noexcept {
    Suspend(h, WaitKind::EndOfFrame, 0, Time::frameCount);
}
void WaitForFixedUpdate::await_suspend(Coroutine::Handle h) const noexcept {
    Suspend(h, WaitKind::FixedUpdate, 0, gFixedSteps);
}
void WaitUntil::await_suspend(Coroutine::Handle h) const {
    Suspend(h, WaitKind::Until, 0, Time::frameCount);
    // Set after Suspend, which clears the predicate.
    if (auto* r = Current(h)) r->wait.predicate = predicate;
}

CoroutineId CoroutineScheduler::Start(Component* owner, Coroutine co) {
    // Ownership passes from co to the routine here, so the early return must destroy the frame
    // itself. Real ids start at 1, leaving 0 to mean not started.
    auto h = co.Release();
    if (!h || !owner) {
        if (h) h.destroy();
        return 0;
    }
    auto state = std::make_unique<RoutineState>();
    state->id = gNextId++;
    state->owner = owner;
    state->ownerLife = owner->LifeToken();
    state->root = h;
    state->leaf = h;
    // Needed before the first Resume: a wait that finds no routine records nothing and could not
    // be resumed by a tick.
    h.promise().routine = state.get();
    RoutineState* raw = state.get();
    gRoutines.push_back(std::move(state));
    CoroutineId id = raw->id;
    Resume(*raw);  // runs synchronously up to its first wait
    return id;
}

void CoroutineScheduler::Stop(CoroutineId id) {
    for (auto& r : gRoutines)
        if (r->id == id && !r->finished) {
            // A routine stopping itself runs on to its next wait and is destroyed by Resume; a
            // suspended one is destroyed right here.
            if (r->running) r->stopRequested = true;
            else Destroy(*r);
        }
}

void CoroutineScheduler::StopAll(const Component* owner) {
    for (auto& r : gRoutines)
        if (r->owner == owner && !r->finished) {
            if (r->running) r->stopRequested = true;
            else Destroy(*r);
        }
}

bool CoroutineScheduler::IsRunning(CoroutineId id) {
    for (auto& r : gRoutines)
        if (r->id == id) return !r->finished && !r->stopRequested;
    return false;
}

void CoroutineScheduler::TickFrame() {
    Tick([](RoutineState& r) {
        switch (r.wait.kind) {
            // Strictly later than the stamp, so a NextFrame begun in an Update does not end in the
            // same frame's tick.
            case WaitKind::Frame: return Time::frameCount > r.stamp;
            case WaitKind::Seconds: return static_cast<double>(Time::time) >= r.wait.until;
            case WaitKind::SecondsRealtime: return static_cast<double>(Time::unscaledTime) >= r.wait.until;
            case WaitKind::Until: return Time::frameCount > r.stamp && r.wait.predicate && r.wait.predicate();
            default: return false;
        }
    });
}

void CoroutineScheduler::TickEndOfFrame() {
    // The same frame counts here, so a wait begun during an update ends after that frame is drawn.
    Tick([](RoutineState& r) { return r.wait.kind == WaitKind::EndOfFrame && Time::frameCount >= r.stamp; });
}

void CoroutineScheduler::TickFixed() {
    // Counted before the test: a wait begun in this step's fixed updates resumes now, one begun
    // during this tick resumes in the next step.
    ++gFixedSteps;
    Tick([](RoutineState& r) { return r.wait.kind == WaitKind::FixedUpdate && gFixedSteps > r.stamp; });
}

size_t CoroutineScheduler::Count() {
    size_t n = 0;
    for (auto& r : gRoutines) n += !r->finished;
    return n;
}

void CoroutineScheduler::Clear() {
    for (auto& r : gRoutines) Destroy(*r);
    gRoutines.clear();
}

}  // namespace Engine
