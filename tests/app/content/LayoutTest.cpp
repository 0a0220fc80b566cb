/*
 * Brings up the game's screens one by one, lays test ad banners over them and reports elements
 * that a banner covers and buttons that a tap cannot reach. screens() says how to get into each
 * state; faultsOf gathers the active objects in drawing order, sets aside what an open dialog
 * shades, and checks the rest. A screen is brought up once in its own world and then resized
 * through kScreens, so the same live objects are judged at each size. A separate test keeps the
 * power notices off the timer and the defeat count.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MissionWorld.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenButton.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualJoystick.h"
#include "hero/PowerGainedBanner.h"
#include "sdk/AdDisplay.h"

namespace {

using content_test::MissionWorld;
using engine::GameObject;
using engine::Rect;

// The phone and desktop screens the layouts must hold on.
const glm::vec2 kScreens[] = {{800, 600}, {1280, 720}, {1920, 1080}, {1600, 720}, {2400, 1080}};

// One screen of a scene as a player meets it, brought up through the game's own handlers.
struct Screen {
    const char* scene;
    // Only names the screen in failure messages; bringUp does the work of reaching the state.
    const char* state;
    // The large banner is up (the moments the screens request it); the top
    // banner may be up anywhere, as it stays once requested.
    bool largeBanner;
    // Does nothing by default, for screens that are complete once the scene has loaded.
    std::function<void(MissionWorld&)> bringUp = [](MissionWorld&) {};
};

// A missing button is reported but does not stop the test, so the screen is still checked in
// whatever state it reached.
void press(MissionWorld& w, const char* path) { EXPECT_TRUE(w.click(path)) << "no button " << path; }

void startMission(MissionWorld& w) { press(w, "MenuCanvas/Instructions/Panel/Continue"); }

// Starts the controller's end routine directly instead of playing the mission out; the member
// pointer lets victory and failure share this path.
void runEnd(MissionWorld& w, engine::Routine (level::vGameController::*end)()) {
    startMission(w);
    auto* controller = w->findObjectOfType<level::vGameController>();
    // The ASSERT leaves only this function; the calling test goes on with the screen.
    ASSERT_NE(controller, nullptr);
    controller->startRoutine((controller->*end)());
    // Past the end screen's last part coming in.
    w.advance(14.0);
}

const std::vector<Screen>& screens() {
    // Built once and shared. Each entry is brought up in a world of its own, so an entry must do
    // all its steps itself.
    static const std::vector<Screen> all = {
        {"Startup", "cover", false},
        {"Startup", "instructions", false, [](MissionWorld& w) { w->find("Canvas")->findChild("Instructions")->setActive(true); }},
        {"MainScene", "menu", false},
        {"MainScene", "settings", false, [](MissionWorld& w) { press(w, "Canvas/Buttons/Settings"); }},
        {"MainScene", "rating dialog", true,
         [](MissionWorld& w) {
             press(w, "Canvas/Buttons/Exit");
             w.advance(7.0);
         }},
        {"MainScene", "exit dialog", true,
         [](MissionWorld& w) {
             // The exit dialog comes after the rating dialog, so this repeats that entry's steps
             // and then answers No.
             press(w, "Canvas/Buttons/Exit");
             w.advance(7.0);
             press(w, "Canvas/RateDialog/Panel/Buttons/No");
         }},
        {"MainScene", "promotion", false,
         [](MissionWorld& w) {
             // Both panels are switched on directly, without the clicks or conditions that would
             // show them in play.
             for (const char* panel : {"CP_Pannel", "CPShort"}) w->find("Canvas")->findChild(panel)->setActive(true);
         }},
        {"MainScene", "fallback promotion", false,
         [](MissionWorld& w) { w->find("Canvas")->findChild("CPOffline")->setActive(true); }},
        {"Loading_Characters", "loading", true},
        {"CharacterShop", "shop", false},
        {"CharacterShop", "not enough coins", false,
         [](MissionWorld& w) { w->find("Canvas")->findChild("NotEnoughCoins")->setActive(true); }},
        {"Loading_Levels", "loading", true},
        {"LevelManager", "missions", false},
        {"LevelManager", "settings", false, [](MissionWorld& w) { press(w, "Canvas/SettingsButton"); }},
        {"Loading", "briefing", true, [](MissionWorld& w) { w.advance(6.0); }},
        {"Mission", "instructions", false},
        {"Mission", "play", false, startMission},
        {"Mission", "pause", true,
         [](MissionWorld& w) {
             startMission(w);
             press(w, "Canvas/PauseButton");
         }},
        {"Mission", "story", false,
         [](MissionWorld& w) {
             // Mission 2 tells a story after its third defeat.
             ASSERT_TRUE(w.open(2, 0));
             // open(2, 0) has just replaced the mission 1 that the test opens by default, so the
             // new mission must be started here.
             startMission(w);
             // Sets the static defeat count in place of fighting; the time that follows lets the
             // game notice it.
             level::vGameController::kill = 3;
             w.advance(3.0);
             EXPECT_TRUE(w->find("MenuCanvas/StoryPanel")) << "the story did not start";
         }},
        {"Mission", "victory", true, [](MissionWorld& w) { runEnd(w, &level::vGameController::MC); }},
        {"Mission", "failure", true, [](MissionWorld& w) { runEnd(w, &level::vGameController::dead); }},
        {"Loading_mm", "loading", true},
        {"AdTest", "ad test", true},
    };
    return all;
}

// A button a player can see and press (the flying buttons hide their images on the ground).
bool isButton(const GameObject& o) {
    // A disabled image rules a button out even while its button component is active; an object
    // without an image can still count.
    const auto* button = o.getComponent<engine::Button>();
    const auto* screenButton = o.getComponent<engine::ScreenButton>();
    const auto* image = o.getComponent<engine::Image>();
    if (image && !image->isActiveAndEnabled()) return false;
    return (button && button->isActiveAndEnabled() && button->interactable) ||
           (screenButton && screenButton->isActiveAndEnabled());
}

// The HUD's own controls, which a modal panel must not leave showing under it.
bool isHudControl(const GameObject& o) {
    // The trailing slash limits the match to objects below HeroControls, leaving out HeroControls
    // itself.
    const std::string path = o.path();
    return path.starts_with("Canvas/HeroControls/") || path == "Canvas/PauseButton" || path == "Canvas/CarButton" ||
           path == "Canvas/HeroButton";
}

// The full-screen shade of an open dialog at or above `o`, if any.
const GameObject* modalShade(const GameObject* o) {
    // Walks upward from `o` itself and returns the nearest match. A shade must sit directly under
    // a canvas, take raycasts and have exactly the canvas's rectangle, so a smaller dialog panel
    // does not count.
    for (; o; o = o->parent()) {
        const auto* rect = o->getComponent<engine::RectTransform>();
        const auto* canvas = o->parent() ? o->parent()->getComponent<engine::Canvas>() : nullptr;
        const auto* image = o->getComponent<engine::Image>();
        if (rect && canvas && image && image->raycastTarget && rect->rect().min == canvas->rect().min &&
            rect->rect().max == canvas->rect().max)
            return o;
    }
    return nullptr;
}

// What a player reads or presses: buttons, sliders, sticks, texts and filled bars.
const char* kindOf(const GameObject& o) {
    // Tested first, so a button that also has a text or a filled image is reported as a button.
    if (isButton(o)) return "button";
    if (o.getComponent<engine::Slider>() || o.getComponent<engine::VirtualJoystick>()) return "control";
    const auto* text = o.getComponent<engine::Text>();
    // A text that is empty at the moment shows nothing, so a banner may cover it.
    if (text && text->isActiveAndEnabled() && !text->text.empty()) return "text";
    const auto* image = o.getComponent<engine::Image>();
    // Plain images have no kind and are skipped, which lets backgrounds and decoration lie under a
    // banner.
    if (image && image->isActiveAndEnabled() && image->filled) return "bar";
    return nullptr;
}

bool overlaps(const Rect& a, const Rect& b) {
    // Touching edges and slivers of up to half a unit do not count: an overlap of 100 by 0.4
    // passes, one of 100 by 0.6 is a fault.
    const Rect i = engine::intersect(a, b);
    return i.max.x - i.min.x > 0.5f && i.max.y - i.min.y > 0.5f;
}

// The part of an element a scroll view lets show.
Rect shownPart(const GameObject& o, Rect rect) {
    // Every enabled scroll view above the element clips it, so nested views narrow the rectangle
    // step by step. A view without a viewport clips to its own rectangle.
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        const auto* scroll = p->getComponent<engine::ScrollRect>();
        if (!scroll || !scroll->isActiveAndEnabled()) continue;
        const GameObject& view = scroll->viewport ? scroll->viewport->gameObject() : *p;
        rect = engine::intersect(rect, view.getComponent<engine::RectTransform>()->rect());
    }
    return rect;
}

// A raycast may hit a label or icon inside a button, so this climbs to the nearest object that
// takes presses. If there is none the hit itself is returned, so that a plain cover can still be
// named; null stays null.
GameObject* tapTaker(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        if (o->getComponent<engine::Button>() || o->getComponent<engine::ScreenButton>()) return o;
    return hit;
}

// Position first, then size: a 320x50 banner at 10,20 reads "(10,20 320x50)".
std::string where(const Rect& r) {
    char text[80];
    std::snprintf(text, sizeof text, "(%.0f,%.0f %.0fx%.0f)", r.min.x, r.min.y, r.size().x, r.size().y);
    return text;
}

struct Banner {
    const char* name;
    Rect rect;
};

// Objects in the order they draw: by canvas order, then in hierarchy order.
struct Drawn {
    GameObject* object;
    int canvasOrder;
    std::size_t index;
    // Canvas order decides first: order 5 with index 2 is above order 0 with index 90. Within
    // equal orders the higher index is on top.
    bool above(const Drawn& other) const {
        return canvasOrder != other.canvasOrder ? canvasOrder > other.canvasOrder : index > other.index;
    }
};

void collect(GameObject& o, int canvasOrder, std::vector<Drawn>& out) {
    // An inactive object takes its whole subtree out, since nothing below it is shown.
    if (!o.activeInHierarchy()) return;
    // A canvas sets the order for itself and everything below it; the parameter is a copy, so
    // siblings keep the outer order.
    if (const auto* canvas = o.getComponent<engine::Canvas>()) canvasOrder = canvas->sortingOrder;
    // The size before the push is the object's place in a parent-first walk. The roots share one
    // list, so the count runs on from one root to the next.
    out.push_back({&o, canvasOrder, out.size()});
    for (std::size_t i = 0; i < o.childCount(); ++i) collect(o.child(i), canvasOrder, out);
}

// The open dialog's shade drawn over `element`, if any: what lies under it is
// out of play while the dialog is up.
const GameObject* shadeOver(const Drawn& element, const std::vector<Drawn>& shades) {
    // The shade itself and everything inside its dialog stay in play, so the dialog's own buttons
    // and texts are still checked.
    for (const Drawn& shade : shades)
        if (shade.above(element) && !element.object->isDescendantOf(*shade.object) && element.object != shade.object)
            return shade.object;
    return nullptr;
}

// Every fault of one screen at one size, one line each.
std::vector<std::string> faultsOf(engine::World& world, const std::vector<Banner>& banners) {
    std::vector<std::string> faults;
    std::vector<Drawn> drawn;
    // The ad layer is left out, or the banners' own content would be checked as part of the
    // screen.
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        if (world.root(i).name() != "SdkAdLayer") collect(world.root(i), 0, drawn);
    // An object is a shade when the upward search stops at itself; objects inside a dialog find
    // their ancestor instead.
    std::vector<Drawn> shades;
    for (const Drawn& d : drawn)
        if (modalShade(d.object) == d.object) shades.push_back(d);
    const auto& events = engine::ensureEventSystem(world);
    for (const Drawn& d : drawn) {
        GameObject* o = d.object;
        const auto* rectTransform = o->getComponent<engine::RectTransform>();
        const char* kind = rectTransform ? kindOf(*o) : nullptr;
        if (!kind) continue;
        const Rect rect = shownPart(*o, rectTransform->rect());
        // Scrolled fully out of view, so there is nothing to read or press.
        if (rect.max.x <= rect.min.x || rect.max.y <= rect.min.y) continue;
        if (const GameObject* shade = shadeOver(d, shades)) {
            // Being under a dialog normally excuses an element from the other checks, but a HUD
            // button that is still visible there is a fault in itself.
            if (isButton(*o) && isHudControl(*o))
                faults.push_back("'" + o->path() + "' (HUD control) stays up under the panel '" + shade->path() + "'");
            continue;
        }
        // Each banner is tested on its own, so one element can give several lines.
        for (const Banner& banner : banners)
            if (overlaps(rect, banner.rect))
                faults.push_back("'" + o->path() + "' (" + kind + " " + where(rect) + ") lies under the " +
                                 banner.name + " " + where(banner.rect));
        if (!isButton(*o)) continue;
        // Taps the centre of the part that shows, so a button half scrolled out of its view is
        // tried where a player can still reach it.
        GameObject* taker = tapTaker(events.raycast(rect.center()));
        // A hit on the button or on something inside it is fine, and a ray that hits nothing is
        // not reported either.
        if (taker && taker != o && !taker->isDescendantOf(*o))
            faults.push_back("'" + o->path() + "' (button) has its centre covered by '" + taker->path() + "'");
    }
    return faults;
}

std::vector<std::string> sceneList() {
    std::ifstream in(std::string(CONTENT_DIR) + "/scenes/index.json");
    return nlohmann::json::parse(in)["scenes"].get<std::vector<std::string>>();
}

TEST(Layout, EveryScreenLeavesTheBannersRoomAndEveryButtonItsTap) {
    for (const std::string& scene : sceneList()) {
        // Ties the list to index.json: a scene added there without an entry in screens() fails
        // here.
        const bool walked = std::any_of(screens().begin(), screens().end(),
                                        [&](const Screen& s) { return s.scene == scene; });
        EXPECT_TRUE(walked) << "scene " << scene << " of index.json has no screen in this test";
    }
    for (const Screen& screen : screens()) {
        MissionWorld w;
        // Set before loading, so each state is brought up at the same size whatever sizes are
        // checked later.
        w->setScreenSize({1920, 1080});
        if (std::string(screen.scene) == "Mission") {
            // The mission scene is opened through MissionWorld with a mission number; the other
            // scenes load by name alone.
            ASSERT_TRUE(w.open(1, 0));
        } else {
            w->loadScene(screen.scene);
            w.frame();
        }
        w.frames(2);
        screen.bringUp(w);
        w.frame();
        // Created after bringUp, so no banner is in the way of the clicks that lead to the state.
        // It is made anew for each screen and goes before the world does.
        sdk::AdDisplay display(w.world(), true);
        display.addBanner({"test", "top", sdk::AdSize::banner(), sdk::AdPosition::Top});
        if (screen.largeBanner)
            display.addBanner({"test", "large", sdk::AdSize::mediumRectangle(), sdk::AdPosition::BottomLeft});
        for (const glm::vec2 size : kScreens) {
            w->setScreenSize(size);
            // Collected again after every resize, because the banners' rectangles belong to the
            // current screen size. A banner that was not added is not found and drops out.
            std::vector<Banner> banners;
            for (const auto& [name, path] : {std::pair{"top banner", "SdkAdLayer/Banners/Banner 320x50"},
                                             std::pair{"large banner", "SdkAdLayer/Banners/Banner 300x250"}})
                if (GameObject* b = w->find(path)) banners.push_back({name, b->getComponent<engine::RectTransform>()->rect()});
            for (const std::string& fault : faultsOf(w.world(), banners))
                ADD_FAILURE() << screen.scene << " [" << screen.state << "] at " << size.x << "x" << size.y << ": "
                              << fault;
        }
    }
}

TEST(Layout, ThePowerReadyNoticesNeverCoverTheTimerOrTheDefeats) {
    MissionWorld w;
    ASSERT_TRUE(w.open(1, 0));
    startMission(w);
    std::vector<GameObject*> notices;
    // Walks all children without asking whether they are active, unlike collect, so notices that
    // are hidden at the moment are found too.
    std::vector<GameObject*> stack{w->find("Canvas")};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->getComponent<hero::PowerGainedBanner>()) notices.push_back(o);
        for (std::size_t i = 0; i < o->childCount(); ++i) stack.push_back(&o->child(i));
    }
    // With an empty list the loops below would pass without checking anything.
    ASSERT_FALSE(notices.empty());
    for (const glm::vec2 size : kScreens) {
        w->setScreenSize(size);
        for (const char* shown : {"Canvas/Timer", "Canvas/Defeats"}) {
            // Only rectangles are compared, so a notice must keep clear of the timer and the
            // defeats even while it is hidden.
            const Rect covered = w->find(shown)->getComponent<engine::RectTransform>()->rect();
            for (GameObject* notice : notices)
                EXPECT_FALSE(overlaps(notice->getComponent<engine::RectTransform>()->rect(), covered))
                    << notice->path() << " over " << shown << " at " << size.x << "x" << size.y;
        }
    }
}

}  // namespace
