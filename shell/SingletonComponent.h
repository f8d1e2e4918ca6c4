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

// Registers the first T on own as the instance in slot, or refuses with a warning while
// another live one holds it; true when own's T now holds it.
template <typename T>
bool RegisterInstance(Engine::GameObject* own, Engine::Ref<T>& slot) {
    T* first = own->template GetComponent<T>();
    if (slot && slot.get() != first) {
        Engine::Log::Warning("[SingletonComponent] Instance already set for type " + QualifiedTypeName(typeid(T)));
        return false;
    }
    slot = first;
    return true;
}

// Base is the component type T builds on (a shared display, say); Engine::Component by default.
template <typename T, typename Base = Engine::Component>
class SingletonComponent : public Base {
public:
    static T* Instance() {
        if (!instance_) instance_ = Engine::World::FindObjectOfType<T>();
        return instance_.get();
    }
    static bool Exists() { return Instance() != nullptr; }

    bool SetInstance() { return RegisterInstance<T>(this->gameObject(), instance_); }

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

    bool SetInstance() { return RegisterInstance<T>(this->gameObject(), instance_); }

    void Awake() override { SetInstance(); }

private:
    static inline Engine::Ref<T> instance_;
};

}  // namespace Corvane
