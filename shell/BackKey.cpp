#include "shell/BackKey.h"

#include "platform/Input.h"

namespace Corvane {

using namespace Engine;

void BackKey::Update() {
    // BackPressed is false while an advert shows: the advert takes the key.
    if (onBack && Input::BackPressed()) onBack();
}

BackKey* BackKey::Add(GameObject* parent, std::function<void()> onBack) {
    auto* key = GameObject::Create("BackKey", parent)->AddComponent<BackKey>();
    key->onBack = std::move(onBack);
    return key;
}

}  // namespace Corvane
