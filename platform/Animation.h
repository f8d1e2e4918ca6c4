/*
 * Plays named clips on an object by handing their progress callbacks to the tween system. Play
 * looks up the clip, cancels the tween it started before and keeps the new id in playing_, which
 * completion resets to 0. Cancelling, isPlaying and OnDestroy all rely on that id, so a component
 * runs one clip at a time.
 */
#pragma once
// Named animation clips on an object: play by name, ask a clip's length.
#include <map>
#include <string>

#include "platform/Tween.h"

namespace Engine {

class Animation : public Component {
public:
    // The constructor taken decides which callback is filled; Play prefers applyTo when both are
    // set.
    struct Clip {
        Clip() = default;
        Clip(float seconds, Ease curve, std::function<void(float)> progress)
            : length(seconds), ease(curve), apply(std::move(progress)) {}
        Clip(float seconds, Ease curve, std::function<void(GameObject&, float)> progress)
            : length(seconds), ease(curve), applyTo(std::move(progress)) {}
        float length = 0;
        Ease ease = Ease::Linear;
        std::function<void(float)> apply;  // progress 0..1
        // The same, given the animated object: clips written this way follow a copied object.
        std::function<void(GameObject&, float)> applyTo;
    };
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<Animation>(*this);
        // With the original's id kept, the copy would cancel the original's tween on its first
        // Play or when destroyed.
        copy->playing_ = 0;
        return copy;
    }
    void AddClip(const std::string& name, Clip clip) { clips_[name] = std::move(clip); }
    bool Play(const std::string& name) {
        auto it = clips_.find(name);
        if (it == clips_.end()) {
            Log::Warning("[Animation] No clip named " + name + " on " + gameObject()->Path());
            return false;
        }
        if (playing_) Tween::Cancel(playing_);
        auto& c = it->second;
        // The callback is copied, so replacing the clip through AddClip leaves a running one
        // unchanged.
        std::function<void(float)> apply = c.apply;
        if (c.applyTo) apply = [applyTo = c.applyTo, target = Ref<GameObject>(gameObject())](float t) {
            if (target) applyTo(*target, t);
        };
        playing_ = Tween::Value(gameObject(), c.length, apply).SetEase(c.ease).OnComplete([this] { playing_ = 0; }).Id();
        return true;
    }
    float ClipLength(const std::string& name) const {
        auto it = clips_.find(name);
        return it == clips_.end() ? 0 : it->second.length;
    }
    bool isPlaying() const { return playing_ != 0; }
    void OnDestroy() override {
        if (playing_) Tween::Cancel(playing_);
    }

private:
    std::map<std::string, Clip> clips_;
    unsigned long playing_ = 0;
};

}  // namespace Engine
