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
// "GameController": the class name alone.
std::string ShortTypeName(const std::type_info& type);

// Base is the component type T builds on (a shared display, say); Engine::Component by default.
template <typename T, typename Base = Engine::Component>
class SingletonComponent : public Base {
public:
    static T* Instance() {
        if (!instance_) instance_ = Engine::World::FindObjectOfType<T>();
        return instance_.get();
    }
    static bool Exists() { return Instance() != nullptr; }

    bool SetInstance() {
        T* own = this->gameObject()->template GetComponent<T>();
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

// Registered at creation like SingletonComponent, but never searched for: reaching it before
// it registered (or after its object is gone) logs a warning and gives none. For controllers
// whose absence is a wiring mistake worth a log line, not something to paper over by search.
template <typename T>
class RegisteredSingletonComponent : public Engine::Component {
public:
    static T* Instance() {
        if (!instance_) {
            Engine::Log::Warning("[SingletonComponent] Returning null instance for component of type " +
                                 ShortTypeName(typeid(T)) + ".");
            return nullptr;
        }
        return instance_.get();
    }
    // A quiet test: no warning when nothing is registered.
    static bool Exists() { return static_cast<bool>(instance_); }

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
