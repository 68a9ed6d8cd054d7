// Pointer routing: clicks against drags at the threshold, the hit-test chain's order, receivers going inactive.
#include "InputTestSupport.h"

#include "engine/input/EventSystem.h"
#include "engine/input/InputSurface.h"
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::EventSystem;
using engine::GameObject;
using engine::Handle;
using input_test::PointerProbe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The game's portrait window; the "UI" covers the top half of the screen (window y < 640).
class EventSystemTest : public input_test::InputFixture {
protected:
    // The back probe is hit at every point, so a press that nothing in front takes lands on it.
    // The connection goes into a member because letting it go would end the registration.
    EventSystemTest() {
        back = GameObject::Create("surface")->AddComponent<PointerProbe>(log, "back");
        backRaycaster = events.AddRaycaster(Always(back), EventSystem::kBackOrder);
    }

    // Captures a handle instead of the raw pointer, so the hit test yields null once the component
    // is destroyed. One test destroys the probe while this raycaster is still registered.
    static EventSystem::HitTest Always(engine::Component* c) {
        return [h = Handle<engine::Component>(c)](glm::vec2) { return h.Get(); };
    }
    // The point arrives in screen coordinates with y growing upwards: window y 636 becomes 1280 -
    // 636 = 644 and hits, window y 644 becomes 636 and misses. Exactly 640 misses too.
    static EventSystem::HitTest TopHalf(engine::Component* c) {
        return [h = Handle<engine::Component>(c)](glm::vec2 p) { return p.y > 640.0f ? h.Get() : nullptr; };
    }

    // Takes window coordinates, y downwards. The event is only queued until Frame() steps the
    // world, so each helper ends with a frame of its own.
    void Press(glm::vec2 at) {
        input.PointerDown(0, at);
        Frame();
    }
    void MoveTo(glm::vec2 at) {
        input.PointerMove(at);
        Frame();
    }
    void Release(glm::vec2 at) {
        input.PointerUp(0, at);
        Frame();
    }
    // Down and up fall on two separate frames without movement between them, which keeps the press
    // a click.
    void Tap(glm::vec2 at) {
        Press(at);
        Release(at);
    }

    // All probes of a test write here, so the order of events between different receivers can be
    // checked as well.
    std::vector<std::string> log;
    EventSystem& events = world.GetSystem<EventSystem>();
    PointerProbe* back = nullptr;
    engine::ScopedConnection backRaycaster;
};

// The offset is in window pixels from the press point.
struct ThresholdCase {
    glm::vec2 offset;
    std::vector<std::string> expected;
};

// The distance is measured as a straight line: (7,7) is about 9.9 px and stays a click, while
// (-8,8) is about 11.3 px and drags although neither axis reaches ten. Exactly 10 px already
// counts as a drag.
TEST_F(EventSystemTest, ShakyTapStaysAClickAndTenPixelsMakeADrag) {
    const std::vector<std::string> click = {"back.Down", "back.Up", "back.Click"};
    // The frame that crosses the threshold brings both BeginDrag and the first Drag. Up comes
    // before EndDrag, and a drag gives no Click.
    const std::vector<std::string> drag = {"back.Down", "back.BeginDrag", "back.Drag", "back.Up", "back.EndDrag"};
    const std::vector<ThresholdCase> cases = {
        {{9, 0}, click}, {{0, -9}, click}, {{7, 7}, click}, {{10, 0}, drag}, {{11, 0}, drag}, {{-8, 8}, drag},
    };
    const glm::vec2 start(360, 900);
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << "," << c.offset.y);
        log.clear();
        Press(start);
        MoveTo(start + c.offset);
        Release(start + c.offset);
        EXPECT_EQ(log, c.expected);
    }
}

// The first move covers 20 px, so it starts the drag and sends the first Drag at once. The frame
// in between has no movement and must add nothing to the log.
TEST_F(EventSystemTest, DragGoesOutOnEveryFrameThePointerMovesWithItsDelta) {
    Press({100, 900});
    MoveTo({120, 900});
    Frame(); // still: no drag event
    MoveTo({120, 880});
    Release({120, 880});
    EXPECT_THAT(log, ElementsAre("back.Down", "back.BeginDrag", "back.Drag", "back.Drag", "back.Up", "back.EndDrag"));
    // Index 3 is the second Drag, after Down, BeginDrag and the first Drag. Its window y went from
    // 900 to 880, which is 380 to 400 on the screen, hence a delta of +20. The press position
    // keeps the value from the Down.
    const engine::PointerEventData& second = back->events[3];
    EXPECT_EQ(second.delta, glm::vec2(0, 20));
    EXPECT_EQ(second.position, glm::vec2(120, 400));
    EXPECT_EQ(second.pressPosition, glm::vec2(100, 380));
    EXPECT_TRUE(second.dragging);
}

struct ChainCase {
    const char* what;
    bool frontHandles; // the front hit is a receiver, not just a panel
    bool frontActive;
    glm::vec2 tapAt;
    std::vector<std::string> expected;
};

// The last case differs from the inactive one: an active hit without handlers still ends the
// search, so neither probe hears the tap.
TEST_F(EventSystemTest, FrontmostActiveHitTakesThePress) {
    const std::vector<ChainCase> cases = {
        {"front receiver under the pointer", true, true, {360, 300}, {"front.Down", "front.Up", "front.Click"}},
        {"pointer outside the front receiver", true, true, {360, 900}, {"back.Down", "back.Up", "back.Click"}},
        {"inactive front receiver lets it through", true, false, {360, 300}, {"back.Down", "back.Up", "back.Click"}},
        {"front panel without handlers swallows it", false, true, {360, 300}, {}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        GameObject* object = GameObject::Create("front");
        engine::Component* front =
            c.frontHandles ? static_cast<engine::Component*>(object->AddComponent<PointerProbe>(log, "front"))
                           : object->AddComponent<engine::Component>();
        object->SetActive(c.frontActive);
        // The back raycaster hits everywhere, so if registration order decided, it would take
        // every tap and the front cases would fail. The order value has to put this one first.
        engine::ScopedConnection raycaster =
            events.AddRaycaster(TopHalf(front), EventSystem::kFrontOrder, true); // added after the back one
        Tap(c.tapAt);
        EXPECT_EQ(log, c.expected);
        // Ends the registration before its object is destroyed, so the next case starts with the
        // back raycaster alone.
        raycaster.Disconnect();
        GameObject::DestroyImmediate(object);
    }
}

// Up goes to the receiver of the press even though the pointer has left it. The back surface gets
// neither the Up nor a Click, because the press was never its own.
TEST_F(EventSystemTest, PressStaysWithItsReceiverAndClicksOnlyWhenReleasedOverIt) {
    auto* front = GameObject::Create("button")->AddComponent<PointerProbe>(log, "front");
    engine::ScopedConnection raycaster = events.AddRaycaster(TopHalf(front), EventSystem::kFrontOrder, true);
    Press({360, 636});              // screen y 644: on the button
    input.PointerUp(0, {360, 644}); // 8 px: no drag, but now over the back surface
    Frame();
    EXPECT_THAT(log, ElementsAre("front.Down", "front.Up"));
}

// The 40 px move happens while the probe is inactive, so BeginDrag and Drag are not delivered. The
// press itself is not forgotten: once active again, the probe gets Up and EndDrag, but no Click
// because the pointer had moved too far.
TEST_F(EventSystemTest, ReceiverGoneInactiveMidPressHearsNothingMore) {
    Press({360, 900});
    back->GetGameObject().SetActive(false);
    MoveTo({400, 900});
    back->GetGameObject().SetActive(true);
    Release({400, 900});
    EXPECT_THAT(log, ElementsAre("back.Down", "back.Up", "back.EndDrag"));
    log.clear();
    Press({360, 900});
    // From here on the probe must not be touched through the pointer; only the log, which belongs
    // to the fixture, is read.
    GameObject::Destroy(back);
    Frame();
    Release({360, 900});
    EXPECT_THAT(log, ElementsAre("back.Down"));
}

// Both fingers move 20 px in the same frame. Events come grouped by finger, BeginDrag and Drag of
// the first and then those of the second, not sorted by kind.
TEST_F(EventSystemTest, EachFingerIsAPointerOfItsOwn) {
    input.FingerDown(4, {300, 900});
    input.FingerDown(9, {420, 900});
    Frame();
    input.FingerMove(4, {280, 900});
    input.FingerMove(9, {440, 900});
    Frame();
    input.FingerUp(4, {280, 900});
    input.FingerUp(9, {440, 900});
    Frame();
    EXPECT_THAT(log, ElementsAre("back.Down", "back.Down", "back.BeginDrag", "back.Drag", "back.BeginDrag", "back.Drag",
                                 "back.Up", "back.EndDrag", "back.Up", "back.EndDrag"));
    EXPECT_EQ(back->events[0].pointerId, 4);
    EXPECT_EQ(back->events[1].pointerId, 9);
}

// The new finger's Down is delivered before the Up that ends the mouse press. The mouse, pointer
// 0, never moved, yet its press ends without a Click.
TEST_F(EventSystemTest, MousePressGivingWayToFingersEndsWithoutAClick) {
    Press({360, 900});
    input.FingerDown(1, {100, 900});
    Frame();
    EXPECT_THAT(log, ElementsAre("back.Down", "back.Down", "back.Up"));
    EXPECT_EQ(back->events[1].pointerId, 1);
    EXPECT_EQ(back->events[2].pointerId, 0);
}

// An inactive panel no longer counts as UI, although its raycaster is still registered.
TEST_F(EventSystemTest, PointerOverUiOnlyWhereAUiRaycasterHits) {
    auto* panel = GameObject::Create("panel")->AddComponent<PointerProbe>(log, "panel");
    engine::ScopedConnection raycaster = events.AddRaycaster(TopHalf(panel), EventSystem::kFrontOrder, true);
    MoveTo({360, 300});
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    MoveTo({360, 900});
    EXPECT_FALSE(EventSystem::IsPointerOverUI()); // over the surface, which is no UI
    panel->GetGameObject().SetActive(false);
    MoveTo({360, 300});
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

// The test adds no raycaster for the surface, so taps can reach it only through what the component
// sets up itself. The tap made while it is inactive leaves no trace, and activating it again is
// enough to hear the next one. The clicks show screen y: 1280 - 900 = 380 and 1280 - 1000 = 280.
TEST_F(EventSystemTest, InputSurfaceHearsWhatTheUiLetsThroughWhileActive) {
    backRaycaster.Disconnect(); // the surface takes the probe's place
    GameObject* object = GameObject::Create("InputSurface");
    auto* surface = object->AddComponent<engine::InputSurface>();
    surface->onPointerDown = [&](const engine::PointerEventData&) { log.push_back("down"); };
    surface->onPointerClick = [&](const engine::PointerEventData& e) {
        log.push_back("click@" + std::to_string(static_cast<int>(e.position.y)));
    };
    auto* button = GameObject::Create("button")->AddComponent<PointerProbe>(log, "button");
    engine::ScopedConnection raycaster = events.AddRaycaster(TopHalf(button), EventSystem::kFrontOrder, true);

    Tap({360, 900});
    Tap({360, 300});
    object->SetActive(false);
    Tap({360, 900});
    object->SetActive(true);
    Tap({360, 1000});
    EXPECT_THAT(log, ElementsAre("down", "click@380", "button.Down", "button.Up", "button.Click", "down", "click@280"));
}

TEST_F(EventSystemTest, NoReceiverMeansNoEvents) {
    backRaycaster.Disconnect();
    Tap({360, 900});
    EXPECT_THAT(log, IsEmpty());
    // Raycast takes screen coordinates, so y 380 is the same spot as the tap at window y 900.
    EXPECT_EQ(events.Raycast({360, 380}).receiver, nullptr);
}

} // namespace
