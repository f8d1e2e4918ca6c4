/*
 * Checks how a component becomes the one shared instance of its type. The tests build services
 * inside Build, which runs the creation handlers after its block, and then compare Instance() with
 * the objects they made. The log matters as much as the pointer: a second living service must
 * warn, while an absent, replaced or early reached one must stay quiet.
 */
#include "EngineFixture.h"
#include "shell/SingletonComponent.h"

using namespace Engine;

namespace Probe {
class Service : public Corvane::SingletonComponent<Service> {
public:
    int id = 0;
};
// Reaches the service from its own creation handler, before the service's ran.
class EarlyCaller : public Component {
public:
    // Keeps what Instance() returned during Awake, so the test can look at it afterwards.
    Service* seen = nullptr;
    void Awake() override { seen = Service::Instance(); }
};
}  // namespace Probe

using Probe::Service;

class SingletonTest : public EngineTest {};

TEST_F(SingletonTest, AbsentServiceIsQuiet) {
    EXPECT_FALSE(Service::Exists());
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_TRUE(Log::All().empty());
}

TEST_F(SingletonTest, FirstWinsSecondIsRefusedWithWarning) {
    Service *first = nullptr, *second = nullptr;
    Build([&] {
        first = GameObject::Create("First")->AddComponent<Service>();
        first->id = 1;
        second = GameObject::Create("Second")->AddComponent<Service>();
        second->id = 2;
    });
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_TRUE(Log::Contains("[SingletonComponent] Instance already set for type Probe.Service"));
    EXPECT_TRUE(second->IsAlive()) << "the refused one keeps working";
}

TEST_F(SingletonTest, DestroyedInstanceIsReplacedSilently) {
    Service* first = nullptr;
    Build([&] { first = GameObject::Create("First")->AddComponent<Service>(); });
    World::Destroy(first->gameObject());
    // Lets the destroy take effect before the next service registers.
    EngineLoop::Frame();
    Log::Clear();
    Service* next = nullptr;
    Build([&] { next = GameObject::Create("Next")->AddComponent<Service>(); });
    EXPECT_EQ(Service::Instance(), next);
    EXPECT_FALSE(Log::Contains("Instance already set"));
}

TEST_F(SingletonTest, ReachedBeforeItsOwnCreationRegistersWithoutWarning) {
    Probe::EarlyCaller* caller = nullptr;
    Service* svc = nullptr;
    Build([&] {
        // The caller is created first, so its Awake runs while the service exists but hasn't
        // registered itself.
        caller = GameObject::Create("Caller")->AddComponent<Probe::EarlyCaller>();
        svc = GameObject::Create("Svc")->AddComponent<Service>();
    });
    EXPECT_EQ(caller->seen, svc);
    EXPECT_EQ(Service::Instance(), svc);
    EXPECT_FALSE(Log::Contains("Instance already set"));
}
