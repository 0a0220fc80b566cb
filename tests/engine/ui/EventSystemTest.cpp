/*
 * Sends pointer, key and pad input to small UI scenes and checks which control reacts and when. A
 * pointer id ties a press to its later moves and lift, so a control keeps following the finger
 * that pressed it even outside its rectangle. Selection, the pressed shade and the stick's value
 * are checked straight after the event, while click handlers are checked after tw.frame(), which
 * runs them. Pointer tests mostly use the shared Hud scene; stacking and shortcuts load scenes of
 * their own.
 */
#include <vector>

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/input/InputBinding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VirtualJoystick.h"

using engine::InputDevice;
using test_support::TestWorld;
using ui_test::Hud;

namespace {

// Compares each axis with a small tolerance, since stick values come from a division and a square
// root. Failures are reported at these lines, so callers with several cases add a SCOPED_TRACE.
void expectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(EventSystem, AButtonClicksItsBoundHandlerWhenTheSamePointerIsLiftedOverIt) {
    struct Gesture {
        const char* name;
        glm::vec2 down;
        std::vector<glm::vec2> moves;
        glm::vec2 up;
        // Whether the press lands on the button, which is separate from whether it clicks: a press
        // that slides away still selects it.
        bool onButton;
        bool clicks;
    };
    // Offsets from the button's centre; it is 200 × 100 and its label covers
    // all but a 10 unit border.
    const Gesture gestures[] = {
        {"tap on the label", {0, 0}, {}, {10, 5}, true, true},
        {"tap on the border", {95, 45}, {}, {95, 45}, true, true},
        {"lifted beside it", {0, 0}, {}, {400, 0}, true, false},
        {"lifted over the slider", {0, 0}, {}, {400, 300}, true, false},
        {"slid off and back", {0, 0}, {{400, 0}}, {0, 0}, true, true},
        {"pressed beside it", {150, 0}, {}, {0, 0}, false, false},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        Hud hud;
        const glm::vec2 play = hud.centre("Hud/Play");
        hud.events.pointerDown(1, play + g.down);
        // Selection is set by the press itself, before any frame, and a press on nothing leaves it
        // null.
        EXPECT_EQ(hud.events.selected(), g.onButton ? &hud.object("Hud/Play") : nullptr);
        for (glm::vec2 move : g.moves) hud.events.pointerMove(1, play + move);
        hud.events.pointerUp(1, play + g.up);
        EXPECT_TRUE(hud.handler().clicks.empty()) << "handlers wait for the input phase";
        hud.tw.frame();
        EXPECT_EQ(hud.handler().clicks, g.clicks ? std::vector<std::string>{"play"} : std::vector<std::string>{});
        // The pointer is forgotten on its lift whether or not it had pressed anything.
        EXPECT_EQ(hud.events.pointerCount(), 0u);
    }
}

TEST(EventSystem, AButtonSwitchedOffHiddenOrNotInteractableDoesNotClick) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; each gets
        // its Hud as an argument.
        void (*change)(Hud&);
    };
    // The last case leaves the Button working and turns off just its Image: without a picture at
    // that point there is nothing for the press to hit.
    const Case cases[] = {
        {"object switched off", [](Hud& h) { h.object("Hud/Play").setActive(false); }},
        {"parent switched off", [](Hud& h) { h.object("Hud").setActive(false); }},
        {"not interactable", [](Hud& h) { h.component<engine::Button>("Hud/Play").interactable = false; }},
        {"button component off", [](Hud& h) { h.component<engine::Button>("Hud/Play").setEnabled(false); }},
        {"picture hidden", [](Hud& h) { h.component<engine::Image>("Hud/Play").setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hud hud;
        // The border, outside the label, which stays visible in every case.
        const glm::vec2 border = hud.centre("Hud/Play") + glm::vec2(95, 45);
        // No frame runs between the change and the press, so the event system has to see the new
        // state at once and not a copy from an earlier frame.
        c.change(hud);
        hud.events.pointerDown(1, border);
        hud.events.pointerUp(1, border);
        hud.tw.frame();
        EXPECT_TRUE(hud.handler().clicks.empty());
    }
}

TEST(EventSystem, AHeldButtonShowsDarkerUntilItsPointerLetsGoAndKeepsAColourCodeSetMeanwhile) {
    const glm::vec4 rest{0.2f, 0.6f, 1.0f, 0.9f};
    // The shade multiplies red, green and blue but leaves alpha at 0.9, so a held button is darker
    // and no more transparent.
    const glm::vec4 held{0.2f * engine::Button::kHeldShade, 0.6f * engine::Button::kHeldShade, engine::Button::kHeldShade,
                         0.9f};
    const glm::vec4 recoloured{1.0f, 0.0f, 0.0f, 1.0f};
    struct Case {
        const char* name;
        // Ends the press in the case's own way. It gets the button's centre, since lifts are given
        // as positions.
        void (*end)(Hud&, glm::vec2 play);
        glm::vec4 after;
    };
    const Case cases[] = {
        {"lifted over it", [](Hud& h, glm::vec2 p) { h.events.pointerUp(1, p); }, rest},
        {"lifted beside it", [](Hud& h, glm::vec2 p) { h.events.pointerUp(1, p + glm::vec2(400, 0)); }, rest},
        {"press cancelled", [](Hud& h, glm::vec2) { h.events.pointerCancel(1); }, rest},
        {"switched off while held", [](Hud& h, glm::vec2) { h.object("Hud/Play").setActive(false); }, rest},
        {"recoloured by code while held",
         [](Hud& h, glm::vec2 p) {
             // The image shows the shaded colour at this moment. Letting go must notice that it
             // was replaced and not put the resting colour back over the red.
             h.component<engine::Image>("Hud/Play").color = {1.0f, 0.0f, 0.0f, 1.0f};
             h.events.pointerUp(1, p);
         },
         recoloured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hud hud;
        auto& image = hud.component<engine::Image>("Hud/Play");
        auto& button = hud.component<engine::Button>("Hud/Play");
        // Set before the press, because the colour to go back to is the one the image has when the
        // press begins.
        image.color = rest;
        const glm::vec2 play = hud.centre("Hud/Play");
        hud.events.pointerDown(1, play);
        EXPECT_TRUE(button.held());
        // The shade shows at once, without waiting for a frame as a click handler does.
        EXPECT_EQ(image.color, held);
        c.end(hud, play);
        // Switching the object off sends no pointer event, so the checks come after a frame, by
        // which time the press must have ended in every case.
        hud.tw.frame();
        EXPECT_FALSE(button.held());
        EXPECT_EQ(image.color, c.after);
    }
    // A button that cannot be clicked shows no press.
    Hud hud;
    hud.component<engine::Button>("Hud/Play").interactable = false;
    hud.events.pointerDown(1, hud.centre("Hud/Play"));
    // White is the image's colour in the Hud scene, so an unchanged value means no shade was
    // applied.
    EXPECT_EQ(hud.component<engine::Image>("Hud/Play").color, glm::vec4(1.0f));
}

TEST(EventSystem, APressGoesToTheTopmostRaycastTarget) {
    // Rectangles by their lower-left corner and size. The popup's canvas is
    // first in the file but sorts above the main one.
    const char* layers = R"({"objects": [
      {"name": "Popups", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
        {"name": "Popup", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [800, 400], "sizeDelta": [200, 200]}, {"type": "Image"}]}]},
      {"name": "Main", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "sizeDelta": [1000, 1000]}, {"type": "Image"}], "children": [
          {"name": "Play", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [100, 100], "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "Button"}]}]},
        {"name": "Cover", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [250, 100], "sizeDelta": [200, 200]}, {"type": "Image"}]},
        {"name": "Glass", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [500, 500], "sizeDelta": [300, 300]}, {"type": "Image", "raycastTarget": false}]},
        {"name": "Hidden", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [1200, 100], "sizeDelta": [200, 200]}, {"type": "Image", "enabled": false}, {"type": "Button"}]},
        {"name": "Gone", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
          "pivot": [0, 0], "anchoredPosition": [1200, 500], "sizeDelta": [200, 200]}, {"type": "Image"}]}
      ]}
    ]})";
    TestWorld tw{engine::InlineScenes().scene("Layers", layers)};
    tw.load("Layers");
    engine::EventSystem& events = engine::ensureEventSystem(tw.world());
    // {150, 150} is in both Play and Panel, and a child is above its parent. {275, 150} is where
    // Play (x 100 to 300) and Cover (250 to 450) overlap, and the later sibling's branch wins.
    // {650, 650} is on Glass, which takes no raycasts, so the hit falls through to Panel. {1300,
    // 200} has a Button whose Image is disabled, {1300, 600} an inactive object and {1500, 900} no
    // rectangle at all.
    const struct {
        glm::vec2 at;
        const char* hit;
    } probes[] = {
        {{150, 150}, "Play"},   {{275, 150}, "Cover"}, {{600, 200}, "Panel"}, {{650, 650}, "Panel"},
        {{900, 500}, "Popup"},  {{1300, 200}, nullptr}, {{1300, 600}, nullptr}, {{1500, 900}, nullptr},
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(::testing::Message() << probe.at.x << ", " << probe.at.y);
        engine::GameObject* hit = events.raycast(probe.at);
        // A miss is turned into a word on both sides, so a null hit is compared like any name and
        // a failure prints what was hit.
        EXPECT_EQ(hit ? hit->name() : "nothing", probe.hit ? probe.hit : "nothing");
    }
    // Raycast again without a frame in between: the sorting order is read at the time of the call.
    // Panel also covers {900, 500}, so it is next in line once Popups drops below Main.
    tw->find("Popups")->getComponent<engine::Canvas>()->sortingOrder = -1;
    ASSERT_NE(events.raycast({900, 500}), nullptr);
    EXPECT_EQ(events.raycast({900, 500})->name(), "Panel") << "a lower sorting order goes below";
}

TEST(EventSystem, DraggingTheStickGivesItsOffsetFromTheCentreOverItsRadius) {
    Hud hud;
    auto& stick = hud.component<engine::VirtualJoystick>("Hud/Stick");
    auto& knob = hud.component<engine::RectTransform>("Hud/Stick/Knob");
    const glm::vec2 centre = hud.centre("Hud/Stick");
    ASSERT_FLOAT_EQ(stick.radius(), 150.0f);
    // The value is offset / 150, cut to length 1. {30, -60} gives {0.2, -0.4}. {300, 300} is about
    // 424 long, so only its direction is kept and each axis is 0.7071, not 1.
    const struct {
        glm::vec2 offset;
        glm::vec2 value;
    } drags[] = {
        {{150, 0}, {1, 0}}, {{0, 75}, {0, 0.5f}}, {{30, -60}, {0.2f, -0.4f}}, {{-300, 0}, {-1, 0}},
        {{300, 300}, {0.70710678f, 0.70710678f}},
    };
    // One press at the centre serves all the drags, so each result must depend on the current
    // position and not on the path to it.
    hud.events.pointerDown(4, centre);
    for (const auto& d : drags) {
        SCOPED_TRACE(::testing::Message() << d.offset.x << ", " << d.offset.y);
        hud.events.pointerMove(4, centre + d.offset);
        expectNear(stick.value(), d.value);
        // The knob follows the limited value, so it stays within the radius however far the finger
        // goes.
        expectNear(knob.anchoredPosition, d.value * 150.0f);
    }
    // Pointer 5 lands on the stick while 4 holds it. If it were followed, the value would turn to
    // about {0, -0.67}.
    hud.events.pointerDown(5, centre + glm::vec2(-100, 0));
    hud.events.pointerMove(5, centre + glm::vec2(0, -100));
    {
        SCOPED_TRACE("a second finger does not take the stick over");
        expectNear(stick.value(), drags[4].value);
    }
    // Pointer 5 is still down here, yet the stick returns to its centre and does not pass to that
    // finger.
    hud.events.pointerUp(4, centre + drags[4].offset);
    expectNear(stick.value(), {0, 0});
    expectNear(knob.anchoredPosition, {0, 0});
}

TEST(EventSystem, DraggingTheSliderSetsItsValueAndRunsItsHandler) {
    Hud hud;
    auto& slider = hud.component<engine::Slider>("Hud/Volume");
    auto& handle = hud.component<engine::RectTransform>("Hud/Volume/Handle");
    const engine::Rect track = hud.rectOf("Hud/Volume");
    const float y = track.center().y;
    EXPECT_FLOAT_EQ(handle.anchorMin.x, 0.5f) << "the handle starts at the scene's value";

    // The press alone moves the slider, with no drag needed: a quarter of the way along a track
    // from 0 to 10 is 2.5, and both handle anchors go to the same fraction, 0.25.
    hud.events.pointerDown(2, {track.min.x + 0.25f * track.size().x, y});
    hud.tw.frame();
    EXPECT_FLOAT_EQ(slider.value, 2.5f);
    EXPECT_FLOAT_EQ(handle.anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(handle.anchorMax.x, 0.25f);
    EXPECT_EQ(hud.handler().changes, 1);

    // Far outside the track in both directions. The slider still follows its pointer, uses x alone
    // and stops at the end of its range.
    hud.events.pointerMove(2, {track.max.x + 500.0f, y + 300.0f});
    hud.tw.frame();
    EXPECT_FLOAT_EQ(slider.value, 10.0f) << "past the end is the maximum";
    // The lift brings a position of its own, left of the track, so it sets the value once more.
    // That makes three handler runs: press, move and lift.
    hud.events.pointerUp(2, {track.min.x - 500.0f, y});
    hud.tw.frame();
    EXPECT_FLOAT_EQ(slider.value, 0.0f);
    EXPECT_EQ(hud.handler().changes, 3);
}

TEST(EventSystem, AScreenButtonIsHeldInTheInputSystemWhileAPointerIsOnIt) {
    Hud hud;
    // Reads the control under the name "Gas", the same one the screen device is asked for directly
    // below.
    const engine::InputBinding gas{"", "", "Gas"};
    engine::GameObject& gasObject = hud.object("Hud/Gas");
    const glm::vec2 pedal = hud.centre("Hud/Gas");
    hud.events.pointerDown(1, pedal);
    // Exactly one radius to the right of the centre, so the stick should read {1, 0} while the
    // other finger holds the pedal.
    hud.events.pointerDown(2, hud.centre("Hud/Stick") + glm::vec2(150, 0));
    hud.tw.frame();
    EXPECT_TRUE(gas.pressed(hud.input));
    EXPECT_TRUE(hud.input.held(InputDevice::Screen, "Gas"));
    EXPECT_EQ(hud.component<engine::VirtualJoystick>("Hud/Stick").value(), glm::vec2(1, 0)) << "fingers are independent";

    hud.events.pointerDown(3, pedal + glm::vec2(50, 50));
    // Finger 3 went down before finger 1 lifts, so the pedal has a holder throughout and the
    // binding must report no release between them.
    hud.events.pointerUp(1, pedal);
    hud.tw.frame();
    EXPECT_TRUE(gas.held(hud.input)) << "another finger still holds it";
    EXPECT_FALSE(gas.released(hud.input));
    hud.events.pointerUp(3, pedal);
    hud.tw.frame();
    EXPECT_TRUE(gas.released(hud.input));
    EXPECT_FALSE(gas.held(hud.input));

    hud.events.pointerDown(4, pedal);
    hud.tw.frame();
    // Finger 4 is still down when the object goes off, so the release has to come from hiding the
    // control and not from a lift.
    gasObject.setActive(false);
    hud.tw.frame();
    EXPECT_TRUE(gas.released(hud.input)) << "a hidden control lets go";
    // Shown again, and then the old finger lifts. That lift must not bring back the hold or count
    // as a new press.
    gasObject.setActive(true);
    hud.events.pointerUp(4, pedal);
    hud.tw.frame();
    EXPECT_FALSE(gas.held(hud.input));
    EXPECT_FALSE(gas.pressed(hud.input));
}


// Two buttons sharing the key "f" that swap each other, as the car and hero
// buttons do, and a third on the pad's "start" that is switched off.
struct Swapper : engine::Component {
    // Names in the order they were clicked, so a double click or a wrong button shows up in the
    // comparison.
    std::vector<std::string> clicks;
    void Press(std::string name) {
        clicks.push_back(name);
        // "a" hides A and shows B; any other name, "pause" included, shows A and hides B. This
        // runs inside the click, so the other button comes on while the key is still down.
        const bool a = name == "a";
        engine::GameObject* hud = world().find("Hud");
        hud->findChild("A")->setActive(!a);
        hud->findChild("B")->setActive(a);
    }
};

TEST(ButtonShortcut, AKeyOrPadButtonClicksTheShownButtonOncePerPress) {
    TestWorld tw(engine::InlineScenes().scene("Main", R"({"objects": [
      {"name": "Swapper", "components": [{"type": "Swapper"}]},
      {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick":
          [{"target": "Swapper", "component": "Swapper", "method": "Press", "arg": "a"}]},
          {"type": "ButtonShortcut", "shortcut": {"key": "f", "joystick": "y"}}]},
        {"name": "B", "active": false, "components": [{"type": "RectTransform"}, {"type": "Button", "onClick":
          [{"target": "Swapper", "component": "Swapper", "method": "Press", "arg": "b"}]},
          {"type": "ButtonShortcut", "shortcut": {"key": "f"}}]},
        {"name": "Pause", "active": false, "components": [{"type": "RectTransform"}, {"type": "Button", "onClick":
          [{"target": "Swapper", "component": "Swapper", "method": "Press", "arg": "pause"}]},
          {"type": "ButtonShortcut", "shortcut": {"joystick": "start"}}]},
        {"name": "Menu", "active": false, "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Image"}]}]}]})"));
    // Registered before the load, because the scene refers to the component and its method by
    // these strings.
    tw->types().add<Swapper>("Swapper").method("Press", &Swapper::Press);
    tw.load("Main");
    auto& input = engine::ensureInput(tw.world());
    auto& swapper = *tw->find("Swapper")->getComponent<Swapper>();
    // One frame down and one frame up, so that each tap is a new press and the key is free again
    // before the next.
    auto tap = [&](InputDevice device, const char* name) {
        input.setButton(device, name, true);
        tw.frame();
        input.setButton(device, name, false);
        tw.frame();
    };
    using V = std::vector<std::string>;
    tap(InputDevice::Keyboard, "f");
    EXPECT_EQ(swapper.clicks, V({"a"})) << "B came on with that press: it waits for the next";
    tap(InputDevice::Keyboard, "f");
    EXPECT_EQ(swapper.clicks, V({"a", "b"}));
    // Only A has "y", and the click on B just brought A back. This press leaves B as the shown
    // button for the checks that follow.
    tap(InputDevice::Gamepad, "y");
    EXPECT_EQ(swapper.clicks, V({"a", "b", "a"}));
    // Pause is the only button on "start" and is inactive, so the count stays at three.
    tap(InputDevice::Gamepad, "start");
    EXPECT_EQ(swapper.clicks.size(), 3u) << "a hidden button takes no shortcut";
    // Menu is stretched over its whole parent, has an Image and is the last child, so it lies on
    // top of B.
    tw->find("Hud")->findChild("Menu")->setActive(true);
    tap(InputDevice::Keyboard, "f");
    EXPECT_EQ(swapper.clicks.size(), 3u) << "nor one under a menu";
    // The menu is taken away first, so that the interactable flag is the only thing that can stop
    // B in the next tap.
    tw->find("Hud")->findChild("Menu")->setActive(false);
    tw->find("Hud")->findChild("B")->getComponent<engine::Button>()->interactable = false;
    tap(InputDevice::Keyboard, "f");
    EXPECT_EQ(swapper.clicks.size(), 3u) << "nor one that is not interactable";
}

TEST(ButtonShortcut, AKeyOrTheMenusReturnShowsTheButtonPressedForAMomentAsItClicks) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
    };
    // The second case needs two taps: "down" moves the menu's selection to Play and "return"
    // clicks it. Both cases must end in one click and the same pressed look.
    const Case cases[] = {{"its shortcut key", {"f"}}, {"the menu's selection and Return", {"down", "return"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw(engine::InlineScenes().scene("Main", R"({"objects": [
          {"name": "Handler", "components": [{"type": "ClickLog"}]},
          {"name": "Menu", "components": [{"type": "Canvas"}, {"type": "MenuNavigation"}], "children": [
            {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]},
              {"type": "Image", "color": [0.5, 0.5, 0.5, 1]},
              {"type": "Button", "onClick": [{"target": "Handler", "component": "ClickLog", "method": "Clicked",
                                              "arg": "play"}]},
              {"type": "ButtonShortcut", "shortcut": {"key": "f"}}]}]}]})"));
        // Makes ClickLog known to the world before the scene that names it is loaded.
        ui_test::registerUiFixtures(tw->types());
        tw.load("Main");
        auto& input = engine::ensureInput(tw.world());
        // Every key is up again when the loop ends, so the pressed look checked below comes from
        // the tap's own timer and not from a key still held. It relies on kTapSeconds outlasting
        // the frames run after the click.
        for (const char* key : c.keys) {
            input.setButton(InputDevice::Keyboard, key, true);
            tw.frame();
            input.setButton(InputDevice::Keyboard, key, false);
            tw.frame();
        }
        const auto& image = *tw->find("Menu/Play")->getComponent<engine::Image>();
        // Exactly one entry: the frames in which the button still looks pressed must not click it
        // again.
        EXPECT_EQ(tw->find("Handler")->getComponent<ui_test::ClickLog>()->clicks, std::vector<std::string>{"play"});
        EXPECT_TRUE(tw->find("Menu/Play")->getComponent<engine::Button>()->held());
        EXPECT_FLOAT_EQ(image.color.r, 0.5f * engine::Button::kHeldShade);
        // The extra 0.05 s carries the world past the end of the tap, after which the colour must
        // be the scene's own 0.5 grey again.
        tw.advance(engine::Button::kTapSeconds + 0.05);
        EXPECT_FALSE(tw->find("Menu/Play")->getComponent<engine::Button>()->held());
        EXPECT_EQ(image.color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    }
}

}  // namespace
