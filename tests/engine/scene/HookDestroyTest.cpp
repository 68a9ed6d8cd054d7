// Destroy called from inside a lifecycle hook waits for the end of the frame, outside a frame too.
#include "support/RecordingProbe.h"

#include "engine/scene/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::World;
using mttest::RecordingProbe;
using ::testing::ElementsAreArray;

namespace {

enum class HookKind { Awake, OnEnable, Start, Update, OnDisable };
enum class Doomed { Object, Component };

// Destroys its object or itself from one hook, and notes whether the doomed one is still there
// right after the call: the walk that called the hook must not find it freed under its feet.
class DestroyingProbe : public engine::Cloneable<DestroyingProbe> {
public:
    DestroyingProbe(std::vector<std::string>& log, HookKind when, Doomed what) : log_(log), when_(when), what_(what) {}

    void Awake() override { Hook(HookKind::Awake, "Awake"); }
    void OnEnable() override { Hook(HookKind::OnEnable, "OnEnable"); }
    void Start() override { Hook(HookKind::Start, "Start"); }
    void Update() override { Hook(HookKind::Update, "Update"); }
    void OnDisable() override { Hook(HookKind::OnDisable, "OnDisable"); }
    void OnDestroy() override { log_.push_back("d.OnDestroy"); }

private:
    void Hook(HookKind kind, const std::string& name) {
        log_.push_back("d." + name);
        if (kind != when_ || fired_) return;
        fired_ = true;
        Handle<engine::Object> doomed =
            what_ == Doomed::Object ? Handle<engine::Object>(&GetGameObject()) : Handle<engine::Object>(this);
        if (what_ == Doomed::Object) {
            GameObject::Destroy(&GetGameObject());
        } else {
            GameObject::Destroy(static_cast<Component*>(this));
        }
        log_.push_back(doomed ? "still there" : "already gone");
    }

    std::vector<std::string>& log_;
    HookKind when_;
    Doomed what_;
    bool fired_ = false;
};

struct HookDestroyCase {
    const char* what;
    HookKind when;
    Doomed doomed;
    std::vector<std::string> throughTheHook; // up to the end of the frame that ran the hook, if any
    std::vector<std::string> nextFrame;
};

bool InFrame(HookKind kind) { return kind == HookKind::Start || kind == HookKind::Update; }

// The object holds a sibling probe "s" after the destroying one, so the walk that called the
// hook still has work to do on the same object.
class HookDestroyTest : public ::testing::TestWithParam<HookDestroyCase> {
protected:
    void Frame() { world.Step(1.0 / 60.0); }
    std::vector<std::string> log; // outlives the world, whose teardown still runs hooks
    World world;
};

TEST_P(HookDestroyTest, TheDoomedOneStaysUntilTheEndOfAFrame) {
    const HookDestroyCase& c = GetParam();
    GameObject* object = GameObject::Create("o");
    object->SetActive(false);
    auto* destroyer = object->AddComponent<DestroyingProbe>(log, c.when, c.doomed);
    object->AddComponent<RecordingProbe>(log, "s");
    Handle<GameObject> objectHandle(object);
    Handle<Component> destroyerHandle(destroyer);

    object->SetActive(true);                                     // outside a frame: Awake, OnEnable
    if (InFrame(c.when)) Frame();                                // Start, Update: in the frame's walk
    if (c.when == HookKind::OnDisable) object->SetActive(false); // outside a frame again
    EXPECT_THAT(log, ElementsAreArray(c.throughTheHook));
    // Outside a frame the doomed one waits for the next frame's end; inside, for this one's.
    EXPECT_EQ(static_cast<bool>(destroyerHandle), !InFrame(c.when));

    log.clear();
    Frame();
    EXPECT_THAT(log, ElementsAreArray(c.nextFrame));
    EXPECT_EQ(static_cast<bool>(objectHandle), c.doomed == Doomed::Component);
    EXPECT_FALSE(destroyerHandle);
}

const std::vector<std::string> kObjectGoes = {"d.Start",     "s.Start",     "d.Update",    "s.Update",
                                              "d.OnDisable", "s.OnDisable", "d.OnDestroy", "s.OnDestroy"};

INSTANTIATE_TEST_SUITE_P(
    Hooks, HookDestroyTest,
    ::testing::Values(
        HookDestroyCase{"ObjectFromAwake",
                        HookKind::Awake,
                        Doomed::Object,
                        {"d.Awake", "still there", "d.OnEnable", "s.Awake", "s.OnEnable"},
                        kObjectGoes},
        HookDestroyCase{"ObjectFromOnEnable",
                        HookKind::OnEnable,
                        Doomed::Object,
                        {"d.Awake", "d.OnEnable", "still there", "s.Awake", "s.OnEnable"},
                        kObjectGoes},
        HookDestroyCase{"ComponentFromAwake",
                        HookKind::Awake,
                        Doomed::Component,
                        {"d.Awake", "still there", "d.OnEnable", "s.Awake", "s.OnEnable"},
                        {"d.Start", "s.Start", "d.Update", "s.Update", "d.OnDisable", "d.OnDestroy"}},
        HookDestroyCase{"ObjectFromStart",
                        HookKind::Start,
                        Doomed::Object,
                        {"d.Awake", "d.OnEnable", "s.Awake", "s.OnEnable", "d.Start", "still there", "s.Start",
                         "d.Update", "s.Update", "d.OnDisable", "s.OnDisable", "d.OnDestroy", "s.OnDestroy"},
                        {}},
        HookDestroyCase{"ComponentFromUpdate",
                        HookKind::Update,
                        Doomed::Component,
                        {"d.Awake", "d.OnEnable", "s.Awake", "s.OnEnable", "d.Start", "s.Start", "d.Update",
                         "still there", "s.Update", "d.OnDisable", "d.OnDestroy"},
                        {"s.Update"}},
        HookDestroyCase{"ObjectFromOnDisable",
                        HookKind::OnDisable,
                        Doomed::Object,
                        {"d.Awake", "d.OnEnable", "s.Awake", "s.OnEnable", "d.OnDisable", "still there", "s.OnDisable"},
                        {"d.OnDestroy", "s.OnDestroy"}}),
    [](const ::testing::TestParamInfo<HookDestroyCase>& p) { return std::string(p.param.what); });

} // namespace
