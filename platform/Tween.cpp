/*
 * Runs tweens from one static list: the factory methods append a node and apply its start value,
 * and TickAll advances the nodes, eases their progress and hands it to the callback and tracks.
 * Cancelling or finishing only marks a node dead; the sweep at the end of TickAll moves it to a
 * spare list for reuse. A caller should therefore keep a tween's id rather than its reference.
 */
#include "platform/Tween.h"

#include <cmath>

#include "platform/UI.h"

namespace Engine {

// Keys must be sorted by x. Outside their range the end values hold, and with no keys the input
// comes back unchanged.
float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return t;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            // With keys (0, 0) and (1, 1), t = 0.25 gives u = 0.25, smoothed to 0.0625 * 2.5 =
            // 0.15625.
            float span = keys[i].x - keys[i - 1].x;
            float u = span > 0 ? (t - keys[i - 1].x) / span : 1;
            // Smooth between keys so a few keys make a soft curve.
            u = u * u * (3 - 2 * u);
            return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * u;
        }
    return keys.back().y;
}

AnimationCurve AnimationCurve::EaseInOut() { return {{{0, 0}, {1, 1}}}; }

// Results may leave 0..1: InBack at t = 0.5 gives about -0.088 and OutBack about 1.088, so
// receivers must accept overshoot.
float Evaluate(Ease e, float t, const AnimationCurve* curve) {
    constexpr float pi = 3.14159265358979f;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return c3 * t * t * t - c1 * t * t;
        }
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        }
        case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
        case Ease::OutElastic: {
            // The formula gives about 1.0005 at t = 1, so the ends are returned exactly.
            if (t <= 0 || t >= 1) return t;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
        }
        case Ease::OutBounce: {
            // Four parabolas, each measured from its own centre. At t = 0.5 the second applies: t
            // becomes about -0.0455, giving 0.0156 + 0.75 = 0.7656.
            const float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
            if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
        case Ease::Curve: return curve ? curve->Evaluate(t) : t;
    }
    return t;
}

// Resets only timing, easing and flags; the sweep in TickAll has already emptied the other fields
// of a spare node. Each use gets a new id, so an old id can't match a reused node.
Tween& Tween::Make(GameObject* target, float duration) {
    if (spare_.empty()) tweens_.emplace_back();
    else tweens_.splice(tweens_.end(), spare_, spare_.begin());
    Tween& tw = tweens_.back();
    tw.target_ = target;
    tw.duration_ = duration;
    tw.delay_ = tw.elapsed_ = 0;
    tw.ease_ = Ease::Linear;
    tw.unscaled_ = false;
    tw.dead_ = false;
    tw.id_ = nextId_++;
    return tw;
}

Tween& Tween::Value(GameObject* target, float duration, std::function<void(float)> apply) {
    Tween& tw = Make(target, duration);
    tw.apply_ = std::move(apply);
    // Receives a plain 0, since the easing is chosen later in the call chain.
    if (tw.apply_) tw.apply_(0);
    return tw;
}

Tween& Tween::Group(GameObject* owner, float duration) { return Make(owner, duration); }

void Tween::Track::Apply(float k) const {
    // The token is tested first because lifeFlag may be read only while it has not expired.
    if (guarded) {
        // A part other than the owner may have gone on its own.
        if (life.expired() || !*lifeFlag) return;
    }
    switch (kind) {
        case Kind::Position: static_cast<GameObject*>(object)->rect.anchoredPosition = Vec2::Lerp(fromVec, toVec, k); break;
        case Kind::Scale: static_cast<GameObject*>(object)->rect.localScale = Vec2::Lerp(fromVec, toVec, k); break;
        case Kind::Size: static_cast<GameObject*>(object)->rect.sizeDelta = Vec2::Lerp(fromVec, toVec, k); break;
        case Kind::Color: static_cast<Graphic*>(object)->color = Color::Lerp(fromColor, toColor, k); break;
        // Only alpha is written, so another tween can drive the colour channels, which Kind::Color
        // would overwrite.
        case Kind::Alpha: static_cast<Graphic*>(object)->color.a = fromColor.a + (toColor.a - fromColor.a) * k; break;
        case Kind::GroupAlpha: static_cast<CanvasGroup*>(object)->alpha = fromColor.a + (toColor.a - fromColor.a) * k; break;
    }
}

// A null object adds nothing and the chain goes on. A Graphic or CanvasGroup is a different object
// from its owner, so its tracks are guarded too.
Tween& Tween::AddTrack(Track track) {
    if (!track.object) return *this;
    // The owner's own properties are guarded by the owner's reference.
    track.guarded = track.object != static_cast<Object*>(target_.get());
    if (track.guarded) {
        track.life = track.object->LifeToken();
        track.lifeFlag = track.object->LifeFlag();
    }
    // Must follow the guard setup, which Apply reads.
    track.Apply(0);
    tracks_.push_back(std::move(track));
    return *this;
}

// The braces follow Track's field order; AddTrack fills in the guard fields left empty here.
Tween& Tween::AndMove(GameObject* t, Vec2 from, Vec2 to) {
    return AddTrack({Track::Kind::Position, t, false, {}, from, to, {}, {}, nullptr});
}
Tween& Tween::AndScale(GameObject* t, Vec2 from, Vec2 to) {
    return AddTrack({Track::Kind::Scale, t, false, {}, from, to, {}, {}, nullptr});
}
Tween& Tween::AndSize(GameObject* t, Vec2 from, Vec2 to) {
    return AddTrack({Track::Kind::Size, t, false, {}, from, to, {}, {}, nullptr});
}
Tween& Tween::AndColorOf(Graphic* g, Color from, Color to) {
    return AddTrack({Track::Kind::Color, g, false, {}, {}, {}, from, to, nullptr});
}
// The alphas travel in the a channel of the two colours.
Tween& Tween::AndAlphaOf(Graphic* g, float from, float to) {
    return AddTrack({Track::Kind::Alpha, g, false, {}, {}, {}, Color{}.WithAlpha(from), Color{}.WithAlpha(to), nullptr});
}
Tween& Tween::AndAlphaOf(CanvasGroup* g, float from, float to) {
    return AddTrack({Track::Kind::GroupAlpha, g, false, {}, {}, {}, Color{}.WithAlpha(from), Color{}.WithAlpha(to), nullptr});
}

Tween& Tween::Move(GameObject* t, Vec2 from, Vec2 to, float d) { return Make(t, d).AndMove(t, from, to); }
// The start is read now, so movement during a delay is not picked up.
Tween& Tween::MoveTo(GameObject* t, Vec2 to, float d) { return Move(t, t->rect.anchoredPosition, to, d); }
Tween& Tween::Scale(GameObject* t, Vec2 from, Vec2 to, float d) { return Make(t, d).AndScale(t, from, to); }
Tween& Tween::ScaleTo(GameObject* t, Vec2 to, float d) { return Scale(t, t->rect.localScale, to, d); }
Tween& Tween::Size(GameObject* t, Vec2 from, Vec2 to, float d) { return Make(t, d).AndSize(t, from, to); }
// g must not be null: its object is looked up before AddTrack can test it.
Tween& Tween::ColorOf(Graphic* g, Color from, Color to, float d) { return Make(g->gameObject(), d).AndColorOf(g, from, to); }
Tween& Tween::AlphaOf(Graphic* g, float from, float to, float d) { return Make(g->gameObject(), d).AndAlphaOf(g, from, to); }
Tween& Tween::AlphaOf(CanvasGroup* g, float from, float to, float d) {
    return Make(g->gameObject(), d).AndAlphaOf(g, from, to);
}

// Matches owners only, not objects added through the And... calls. Nodes stay in the list until
// the sweep, so callbacks can cancel during TickAll's pass.
void Tween::Cancel(GameObject* target) {
    for (auto& t : tweens_)
        if (t.target_.get() == target) t.dead_ = true;
}
void Tween::Cancel(unsigned long id) {
    for (auto& t : tweens_)
        if (t.id_ == id) t.dead_ = true;
}
// Tweens still in their delay, or paused by an inactive target, count too.
bool Tween::IsTweening(GameObject* target) {
    for (auto& t : tweens_)
        if (!t.dead_ && t.target_.get() == target) return true;
    return false;
}

void Tween::TickAll() {
    // New tweens made by callbacks join at the end and first move next frame.
    auto end = tweens_.end();
    if (!tweens_.empty()) --end;
    bool any = !tweens_.empty();
    for (auto it = tweens_.begin(); any; ++it) {
        Tween& t = *it;
        bool last = it == end;
        if (!t.dead_) {
            // A destroyed target ends the tween without its completion callback; an inactive one
            // pauses it, delay included.
            GameObject* target = t.target_.get();
            if (!target) t.dead_ = true;
            else if (target->activeInHierarchy()) {
                float dt = t.unscaled_ ? Time::unscaledDeltaTime : Time::deltaTime;
                // Time left over from the delay goes into the tween: a delay of 0.01 and a step of
                // 0.016 leave 0.006 to play.
                if (t.delay_ > 0) {
                    t.delay_ -= dt;
                    if (t.delay_ < 0) { dt = -t.delay_; t.delay_ = 0; } else dt = 0;
                }
                if (t.delay_ <= 0 && dt > 0) {
                    t.elapsed_ += dt;
                    // A duration of 0 finishes on the first step that has time to spend.
                    float k = t.duration_ > 0 ? std::min(1.f, t.elapsed_ / t.duration_) : 1.f;
                    float eased = Evaluate(t.ease_, k, t.curve_.get());
                    if (t.apply_) t.apply_(eased);
                    for (const Track& track : t.tracks_) track.Apply(eased);
                    if (k >= 1) {
                        // Marked dead before the callback, so IsTweening called inside it no
                        // longer counts this tween.
                        t.dead_ = true;
                        if (t.onComplete_) {
                            auto f = std::move(t.onComplete_);
                            f();
                        }
                    }
                }
            }
        }
        if (last) break;
    }
    for (auto it = tweens_.begin(); it != tweens_.end();) {
        // Taken before the splice, after which the iterator belongs to spare_.
        auto next = std::next(it);
        if (it->dead_) {
            // What a finished tween holds goes now; its storage waits for the next tween.
            it->target_ = nullptr;
            it->apply_ = nullptr;
            it->onComplete_ = nullptr;
            it->curve_.reset();
            // Clearing keeps the vector's capacity for the next use.
            it->tracks_.clear();
            spare_.splice(spare_.end(), tweens_, it);
        }
        it = next;
    }
}

// Dead nodes awaiting the sweep are left out.
size_t Tween::Count() {
    size_t n = 0;
    for (auto& t : tweens_) n += !t.dead_;
    return n;
}
// Runs no completion callbacks. It frees the nodes at once, so it must be called outside TickAll,
// and earlier Tween references become invalid.
void Tween::Clear() {
    tweens_.clear();
    spare_.clear();
}

}  // namespace Engine
