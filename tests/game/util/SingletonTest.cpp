// The scene singleton base: registration by the first to wake, duplicates, and lookup before waking.
#include "util/Singleton.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

// Exercises the singleton base through a minimal subclass that counts how often its registration
// hook runs. The tests steer when a component wakes by adding it to an inactive object and
// activating it later, then compare what Solo::I() returns with the instance they expect. The
// count tells registration on waking apart from registration by an earlier lookup.
class Solo : public mt::Singleton<Solo> {
public:
    int registered = 0;

protected:
    void OnRegisterInstance() override { ++registered; }
};

class SingletonTest : public ::testing::Test {
protected:
    engine::World world;
};

TEST_F(SingletonTest, SecondInstanceDestroysItsOwnObjectAndFirstStaysRegistered) {
    Solo* first = GameObject::Create("first")->AddComponent<Solo>();
    // A handle, not a raw pointer: the object is destroyed during the step, and the handle then
    // tests false instead of dangling.
    engine::Handle<GameObject> second(GameObject::Create("second"));
    second->AddComponent<Solo>();
    world.Step(1.0 / 60);
    EXPECT_FALSE(second);
    EXPECT_EQ(Solo::I(), first);
    EXPECT_EQ(first->registered, 1);
}

TEST_F(SingletonTest, LookupBeforeWakeFindsInstanceWhichThenSkipsRegistration) {
    GameObject* holder = GameObject::Create("holder");
    holder->SetActive(false);
    Solo* solo = holder->AddComponent<Solo>();
    solo->_isPersistent = true;
    EXPECT_EQ(Solo::I(), nullptr) << "inactive objects are not found";

    // Activate the object in a way that lets us look it up before its Awake: a parent's hook.
    struct Peeker : engine::Component {
        Solo* seen = nullptr;
        void Awake() override { seen = Solo::I(); }
    };
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* peeker = parent->AddComponent<Peeker>();
    // Under an inactive parent, the holder's own SetActive(true) does not wake it yet. Activating
    // the parent wakes both, and Peeker's Awake looks up Solo before Solo has woken.
    holder->GetTransform().SetParent(&parent->GetTransform());
    holder->SetActive(true);
    parent->SetActive(true);
    EXPECT_EQ(peeker->seen, solo);
    // The lookup had already made it the instance, so its own Awake skipped the hook, and with it
    // the persistence asked for above.
    EXPECT_EQ(solo->registered, 0);
    EXPECT_NE(holder->Scene(), engine::kPersistentScene) << "not marked persistent";
}

TEST_F(SingletonTest, DestroyingANonRegisteredInstanceKeepsTheRegistration) {
    Solo* first = GameObject::Create("first")->AddComponent<Solo>();
    GameObject* other = GameObject::Create("other");
    other->SetActive(false);
    Solo* inactive = other->AddComponent<Solo>(); // never woke, so never registered
    // Only the component is destroyed here. It was not the registered one, so its end must not
    // clear the registration.
    GameObject::DestroyImmediate(inactive);
    EXPECT_EQ(Solo::I(), first);
    GameObject::DestroyImmediate(&first->GetGameObject());
    EXPECT_EQ(Solo::I(), nullptr);
}

TEST_F(SingletonTest, PersistentInstanceSurvivesSceneLoad) {
    world.RegisterScene(1, "Game", [] {});
    Solo* solo = GameObject::Create("solo")->AddComponent<Solo>();
    ASSERT_EQ(Solo::I(), solo);
    GameObject* keeper = GameObject::Create("keeper");
    keeper->SetActive(false);
    Solo* persistent = keeper->AddComponent<Solo>();
    persistent->_isPersistent = true;
    // The registered instance has to go before the keeper wakes. Otherwise the keeper would be the
    // second instance and destroy its own object.
    GameObject::DestroyImmediate(&solo->GetGameObject());
    keeper->SetActive(true);
    world.LoadScene(1);
    EXPECT_EQ(Solo::I(), persistent);
}

} // namespace
