#pragma once
// One reachable instance per component type, found by search while none is registered.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "platform/Object.h"

namespace Corvane {

// "WordConnect.GameController" from the C++ type.
std::string QualifiedTypeName(const std::type_info& type);

template <typename T>
class SingletonComponent : public Engine::Component {
public:
    static T* Instance() {
        if (!instance_) instance_ = Engine::World::FindObjectOfType<T>();
        return instance_.get();
    }
    static bool Exists() { return Instance() != nullptr; }

    bool SetInstance() {
        T* own = gameObject()->template GetComponent<T>();
        if (instance_ && instance_.get() != own) {
            Engine::Log::Warning("[SingletonComponent] Instance already set for type " + QualifiedTypeName(typeid(T)));
            return false;
        }
        instance_ = own;
        return true;
    }

    void Awake() override { SetInstance(); }

private:
    static inline Engine::Ref<T> instance_;
};

}  // namespace Corvane
