#include "platform/Tween.h"

#include <cmath>

#include "platform/UI.h"

namespace Engine {

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return t;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            float span = keys[i].x - keys[i - 1].x;
            float u = span > 0 ? (t - keys[i - 1].x) / span : 1;
            // Smooth between keys so a few keys make a soft curve.
            u = u * u * (3 - 2 * u);
            return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * u;
        }
    return keys.back().y;
}

AnimationCurve AnimationCurve::EaseInOut() { return {{{0, 0}, {1, 1}}}; }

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
            if (t <= 0 || t >= 1) return t;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
        }
        case Ease::OutBounce: {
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

Tween& Tween::Value(GameObject* target, float duration, std::function<void(float)> apply) {
    tweens_.emplace_back();
    Tween& tw = tweens_.back();
    tw.target_ = target;
    tw.duration_ = duration;
    tw.id_ = nextId_++;
    tw.apply_ = std::move(apply);
    if (tw.apply_) tw.apply_(0);
    return tw;
}

Tween& Tween::Move(GameObject* t, Vec2 from, Vec2 to, float d) {
    return Value(t, d, [t, from, to](float k) { t->rect.anchoredPosition = Vec2::Lerp(from, to, k); });
}
Tween& Tween::MoveTo(GameObject* t, Vec2 to, float d) { return Move(t, t->rect.anchoredPosition, to, d); }
Tween& Tween::Scale(GameObject* t, Vec2 from, Vec2 to, float d) {
    return Value(t, d, [t, from, to](float k) { t->rect.localScale = Vec2::Lerp(from, to, k); });
}
Tween& Tween::ScaleTo(GameObject* t, Vec2 to, float d) { return Scale(t, t->rect.localScale, to, d); }
Tween& Tween::Size(GameObject* t, Vec2 from, Vec2 to, float d) {
    return Value(t, d, [t, from, to](float k) { t->rect.sizeDelta = Vec2::Lerp(from, to, k); });
}
Tween& Tween::ColorOf(Graphic* g, Color from, Color to, float d) {
    Ref<Graphic> ref(g);
    return Value(g->gameObject(), d, [ref, from, to](float k) {
        if (ref) ref->color = Color::Lerp(from, to, k);
    });
}
Tween& Tween::AlphaOf(Graphic* g, float from, float to, float d) {
    Ref<Graphic> ref(g);
    return Value(g->gameObject(), d, [ref, from, to](float k) {
        if (ref) ref->color.a = from + (to - from) * k;
    });
}
Tween& Tween::AlphaOf(CanvasGroup* g, float from, float to, float d) {
    Ref<CanvasGroup> ref(g);
    return Value(g->gameObject(), d, [ref, from, to](float k) {
        if (ref) ref->alpha = from + (to - from) * k;
    });
}

void Tween::Cancel(GameObject* target) {
    for (auto& t : tweens_)
        if (t.target_.get() == target) t.dead_ = true;
}
void Tween::Cancel(unsigned long id) {
    for (auto& t : tweens_)
        if (t.id_ == id) t.dead_ = true;
}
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
            if (!t.target_) t.dead_ = true;
            else if (t.target_->activeInHierarchy()) {
                float dt = t.unscaled_ ? Time::unscaledDeltaTime : Time::deltaTime;
                if (t.delay_ > 0) {
                    t.delay_ -= dt;
                    if (t.delay_ < 0) { dt = -t.delay_; t.delay_ = 0; } else dt = 0;
                }
                if (t.delay_ <= 0 && dt > 0) {
                    t.elapsed_ += dt;
                    float k = t.duration_ > 0 ? std::min(1.f, t.elapsed_ / t.duration_) : 1.f;
                    if (t.apply_) t.apply_(Evaluate(t.ease_, k, &t.curve_));
                    if (k >= 1) {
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
    tweens_.remove_if([](const Tween& t) { return t.dead_; });
}

size_t Tween::Count() {
    size_t n = 0;
    for (auto& t : tweens_) n += !t.dead_;
    return n;
}
void Tween::Clear() { tweens_.clear(); }

}  // namespace Engine
