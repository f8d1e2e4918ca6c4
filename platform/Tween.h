#pragma once
// Value animation: position, scale, size, colour and alpha over a duration with easing, a
// start delay and a completion callback. Every tween belongs to an object and can be
// cancelled per object; scaled tweens hold still while the time scale is 0.
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "platform/Object.h"

namespace Engine {

class Graphic;
class CanvasGroup;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack, OutBack, InOutSine, OutElastic, OutBounce, Curve };

// Piecewise-linear curve over keys (t, value), t in 0..1.
struct AnimationCurve {
    std::vector<Vec2> keys;
    float Evaluate(float t) const;
    static AnimationCurve EaseInOut();
};

float Evaluate(Ease ease, float t, const AnimationCurve* curve = nullptr);

class Tween {
public:
    Tween& SetEase(Ease e) { ease_ = e; return *this; }
    // The curve is shared, not copied: many tweens of one look can use one curve.
    Tween& SetCurve(std::shared_ptr<const AnimationCurve> c) { ease_ = Ease::Curve; curve_ = std::move(c); return *this; }
    Tween& SetCurve(AnimationCurve c) { return SetCurve(std::make_shared<const AnimationCurve>(std::move(c))); }
    Tween& SetDelay(float seconds) { delay_ = seconds; return *this; }
    Tween& SetUnscaled(bool u = true) { unscaled_ = u; return *this; }
    Tween& OnComplete(std::function<void()> f) { onComplete_ = std::move(f); return *this; }
    unsigned long Id() const { return id_; }

    // The generic form: apply(t) receives eased progress 0..1. The start value (t = 0) is applied at once.
    static Tween& Value(GameObject* target, float duration, std::function<void(float)> apply);
    static Tween& Move(GameObject* target, Vec2 from, Vec2 to, float duration);  // anchoredPosition
    static Tween& MoveTo(GameObject* target, Vec2 to, float duration);
    static Tween& Scale(GameObject* target, Vec2 from, Vec2 to, float duration);
    static Tween& ScaleTo(GameObject* target, Vec2 to, float duration);
    static Tween& Size(GameObject* target, Vec2 from, Vec2 to, float duration);  // sizeDelta
    static Tween& ColorOf(Graphic* g, Color from, Color to, float duration);
    static Tween& AlphaOf(Graphic* g, float from, float to, float duration);
    static Tween& AlphaOf(CanvasGroup* g, float from, float to, float duration);
    // A tween of `owner` with nothing to move yet: the And... calls add what it drives.
    static Tween& Group(GameObject* owner, float duration);

    // More properties moved by this same tween (its timing, easing and completion), each in
    // the order added after the ones before; the start value applies at once. One tween for
    // all the parts of one thing costs a fraction of a tween for each.
    Tween& AndMove(GameObject* target, Vec2 from, Vec2 to);
    Tween& AndScale(GameObject* target, Vec2 from, Vec2 to);
    Tween& AndSize(GameObject* target, Vec2 from, Vec2 to);
    Tween& AndColorOf(Graphic* g, Color from, Color to);
    Tween& AndAlphaOf(Graphic* g, float from, float to);
    Tween& AndAlphaOf(CanvasGroup* g, float from, float to);

    static void Cancel(GameObject* target);  // no completion callbacks run
    static void Cancel(unsigned long id);
    static bool IsTweening(GameObject* target);
    static void TickAll();
    static size_t Count();
    static void Clear();

private:
    // One animated property. The owner's own properties need no reference of their own: the
    // tween ends when its owner goes.
    struct Track {
        enum class Kind : unsigned char { Position, Scale, Size, Color, Alpha, GroupAlpha };
        Kind kind = Kind::Position;
        Object* object = nullptr;
        bool guarded = false;      // a part other than the owner, checked through `life`
        std::weak_ptr<bool> life;
        Vec2 fromVec, toVec;
        Color fromColor, toColor;
        const bool* lifeFlag = nullptr;  // what life watches, read while it has not expired
        void Apply(float k) const;
    };
    static Tween& Make(GameObject* target, float duration);
    Tween& AddTrack(Track track);

    Ref<GameObject> target_;
    float duration_ = 0, delay_ = 0, elapsed_ = 0;
    Ease ease_ = Ease::Linear;
    std::shared_ptr<const AnimationCurve> curve_;
    bool unscaled_ = false;
    bool dead_ = false;
    unsigned long id_ = 0;
    std::function<void(float)> apply_;
    std::function<void()> onComplete_;
    std::vector<Track> tracks_;
    // Finished tweens wait in spare_ to be used again, so a tween costs no allocation once
    // play has warmed up.
    static inline std::list<Tween> tweens_;
    static inline std::list<Tween> spare_;
    static inline unsigned long nextId_ = 1;
};

}  // namespace Engine
