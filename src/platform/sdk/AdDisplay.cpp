/*
 * Puts ads on screen: banners that stay until removed, and one full-screen ad at a time, whose
 * panel is built once and refilled for each show. present() fills the widgets and pauses the game;
 * step() then advances the clock, reports a video's end and updates buttons and countdown. Button
 * presses and the headless viewer both go through pressClose() and pressSkip(), which check the
 * time rules again and lead to finish(), where the pause is released and the network told the
 * result.
 */
#include "sdk/AdDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk {

namespace {
using engine::GameObject;

constexpr glm::vec4 kBackdrop{0.05f, 0.06f, 0.08f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kInk{0.1f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 kBadge{0.98f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 kBannerPaper{0.96f, 0.96f, 0.93f, 1.0f};

struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

constexpr Place stretch() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }
// Uses one point as both anchors and pivot, so a corner's offset runs from that corner: {-36, -24}
// at {1, 1} is 36 left and 24 down.
constexpr Place at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { return {anchor, anchor, anchor, position, size}; }

GameObject& uiObject(engine::World& world, GameObject* parent, std::string name, const Place& place) {
    GameObject& object = world.createObject(std::move(name), parent);
    auto& rect = object.addComponent<engine::RectTransform>();
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return object;
}

engine::Image& paint(GameObject& object, const glm::vec4& color) {
    auto& image = object.addComponent<engine::Image>();
    image.color = color;
    return image;
}

engine::Text& write(GameObject& object, std::string text, float fontSize, const glm::vec4& color,
                    engine::HorizontalAlignment alignment = engine::HorizontalAlignment::Center) {
    auto& label = object.addComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.horizontalAlignment = alignment;
    return label;
}

engine::Text& labelIn(engine::World& world, GameObject& parent, std::string name, const Place& place, std::string text,
                      float fontSize, const glm::vec4& color,
                      engine::HorizontalAlignment alignment = engine::HorizontalAlignment::Center) {
    return write(uiObject(world, &parent, std::move(name), place), std::move(text), fontSize, color, alignment);
}

GameObject& button(engine::World& world, GameObject& parent, std::string name, const Place& place,
                   const glm::vec4& color, std::string text, float fontSize, const glm::vec4& textColor,
                   std::function<void()> pressed) {
    GameObject& object = uiObject(world, &parent, std::move(name), place);
    paint(object, color);
    object.addComponent<engine::Button>().onClick.add(std::move(pressed));
    labelIn(world, object, "Label", stretch(), std::move(text), fontSize, textColor);
    return object;
}

glm::vec2 anchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return {0.5f, 1.0f};
        case AdPosition::Bottom: return {0.5f, 0.0f};
        case AdPosition::TopLeft: return {0.0f, 1.0f};
        case AdPosition::TopRight: return {1.0f, 1.0f};
        case AdPosition::BottomLeft: return {0.0f, 0.0f};
        case AdPosition::BottomRight: return {1.0f, 0.0f};
        case AdPosition::Center: break;
    }
    return {0.5f, 0.5f};
}

// Writes only when the text differs, so refresh() can run each step without touching an unchanged
// label; an empty reference is skipped.
void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

void setShown(const engine::Ref<GameObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->setActive(shown);
}

// Rounds up, so 2.3 shows as 3 and 0 appears only when the time is gone. The 1e-9 keeps a sum that
// lands a hair above 2 from showing 3.
std::string seconds(double s) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0, s) - 1e-9))); }
}  // namespace

GameObject& AdDisplay::layer() {
    if (layer_) return *layer_;
    GameObject& root = uiObject(world_, nullptr, "SdkAdLayer", stretch());
    root.addComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    // The ad's screen is the one thing that goes on while it pauses the game.
    root.setRunsWhilePaused(true);
    world_.keepAcrossLoads(root);
    layer_ = engine::Ref<GameObject>(root);
    banners_ = engine::Ref<GameObject>(uiObject(world_, &root, "Banners", stretch()));
    return root;
}

GameObject& AdDisplay::bannerRoot() {
    // banners_ is set only inside layer(), so that has to run before the dereference.
    layer();
    return *banners_;
}

int AdDisplay::addBanner(const BannerShow& banner) {
    // Points become canvas units at 1080 / 411, about 2.63: a 320 x 50 banner is about 841 x 131
    // units.
    const glm::vec2 size = glm::vec2(banner.size.width, banner.size.height) * kCanvasUnitsPerPoint;
    const glm::vec2 anchor = anchorOf(banner.position);
    // Standard banners (50 points tall) take the compact layout, medium rectangles (250) the one
    // with a creative area.
    const bool large = banner.size.height >= 100;
    const std::string name =
        "Banner " + std::to_string(banner.size.width) + "x" + std::to_string(banner.size.height);
    GameObject& view = uiObject(world_, &bannerRoot(), name, at(anchor, {0.0f, 0.0f}, size));
    paint(view, kBannerPaper);
    paint(uiObject(world_, &view, "Accent", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {12, 0}}), banner.accent);
    GameObject& badge = uiObject(world_, &view, "Badge", at({0, 1}, {18, -8}, {56, 32}));
    paint(badge, kBadge);
    labelIn(world_, badge, "Text", stretch(), "Ad", 22, kInk);
    const std::string sizeText = std::to_string(banner.size.width) + " × " + std::to_string(banner.size.height);
    if (large) {
        GameObject& art = uiObject(world_, &view, "Creative", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {6, 20}, {-72, -160}});
        paint(art, banner.accent);
        labelIn(world_, art, "Title", stretch(), banner.network, 52, kWhite);
        labelIn(world_, view, "Size", at({0.5f, 0}, {0, 70}, {size.x - 60, 40}), "Medium rectangle · " + sizeText,
                28, kInk);
        labelIn(world_, view, "Unit", at({0.5f, 0}, {0, 28}, {size.x - 60, 32}), banner.adUnitId, 20, kInk);
    } else {
        labelIn(world_, view, "Title", at({0.5f, 0.5f}, {20, 14}, {size.x - 120, 56}),
                banner.network + " · " + sizeText, 32, kInk);
        labelIn(world_, view, "Unit", at({0.5f, 0.5f}, {20, -32}, {size.x - 120, 32}), banner.adUnitId, 20, kInk);
    }
    const int id = nextBannerId_++;
    shownBanners_.push_back({id, banner, engine::Ref<GameObject>(view)});
    return id;
}

// An unknown or already removed id does nothing. The entry is erased even when its object
// reference is empty.
void AdDisplay::removeBanner(int id) {
    auto it = std::find_if(shownBanners_.begin(), shownBanners_.end(), [id](const auto& b) { return b.id == id; });
    if (it == shownBanners_.end()) return;
    if (it->object) world_.destroy(*it->object);
    shownBanners_.erase(it);
}

std::vector<BannerShow> AdDisplay::banners() const {
    std::vector<BannerShow> out;
    for (const auto& b : shownBanners_) out.push_back(b.look);
    return out;
}

// Builds only once: the panel stays hidden between shows, and present() and refresh() replace the
// empty texts. The button handlers capture this, not a show, so they act on whichever ad is up
// when pressed.
void AdDisplay::buildFullScreen() {
    if (w_.panel) return;
    GameObject& panel = uiObject(world_, &layer(), "FullScreenAd", stretch());
    // The backdrop catches every press: nothing under the ad can be touched.
    paint(panel, kBackdrop);
    w_.panel = engine::Ref<GameObject>(panel);
    w_.header = engine::Ref<engine::Text>(labelIn(world_, panel, "Header", at({0, 1}, {48, -36}, {900, 60}), "", 34,
                                                  kWhite, engine::HorizontalAlignment::Left));
    w_.countdown = engine::Ref<engine::Text>(labelIn(world_, panel, "Countdown", at({1, 1}, {-150, -36}, {360, 60}),
                                                     "", 34, kWhite, engine::HorizontalAlignment::Right));
    GameObject& art = uiObject(world_, &panel, "Creative", at({0.5f, 0.5f}, {0, 40}, {1100, 560}));
    w_.creative = engine::Ref<engine::Image>(paint(art, kBackdrop));
    w_.title = engine::Ref<engine::Text>(labelIn(world_, art, "Title", at({0.5f, 0.5f}, {0, 90}, {1000, 120}), "", 80,
                                                 kWhite));
    w_.detail = engine::Ref<engine::Text>(labelIn(world_, art, "Detail", at({0.5f, 0.5f}, {0, -10}, {1000, 50}), "",
                                                  28, kWhite));
    w_.learnMore = engine::Ref<GameObject>(button(world_, art, "LearnMore", at({0.5f, 0}, {0, 50}, {380, 96}), kWhite,
                                                  "Learn more", 36, kInk, [this] { pressLearnMore(); }));
    w_.status = engine::Ref<engine::Text>(labelIn(world_, panel, "Status", at({0.5f, 0}, {0, 100}, {1200, 56}), "", 34,
                                                  kWhite));
    w_.close = engine::Ref<GameObject>(button(world_, panel, "Close", at({1, 1}, {-36, -24}, {96, 96}), kWhite, "×",
                                              72, kInk, [this] { pressClose(); }));
    w_.skip = engine::Ref<GameObject>(button(world_, panel, "Skip", at({1, 0}, {-48, 96}, {300, 88}),
                                             {0.15f, 0.15f, 0.18f, 0.95f}, "Skip video ›", 36, kWhite,
                                             [this] { pressSkip(); }));
    GameObject& bar = uiObject(world_, &panel, "Progress", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 48}, {-96, 18}});
    paint(bar, {0.3f, 0.3f, 0.34f, 1.0f});
    w_.progress = engine::Ref<GameObject>(bar);
    auto& fill = paint(uiObject(world_, &bar, "Fill", stretch()), kWhite);
    fill.filled = true;
    w_.progressFill = engine::Ref<engine::Image>(fill);
    panel.setActive(false);
}

// Refuses a second ad without touching the running one or calling the refused show's callbacks;
// the caller learns of it only from the false result.
bool AdDisplay::present(FullScreenShow show) {
    if (showing_) return false;
    buildFullScreen();
    show_ = std::move(show);
    showing_ = true;
    reachedEnd_ = false;
    elapsed_ = 0.0;
    setText(w_.header, show_.network + " · Ad" + (show_.testAd ? " · Test ad" : ""));
    setText(w_.title, show_.testAd ? "Test ad" : show_.title);
    setText(w_.detail, show_.detail);
    if (w_.creative) w_.creative->color = show_.accent;
    if (w_.progressFill) w_.progressFill->color = show_.accent;
    setShown(w_.learnMore, show_.learnMore);
    setShown(w_.progress, show_.video);
    // Sets buttons and countdown for time zero before the panel appears, so nothing left from the
    // previous ad is seen.
    refresh();
    setShown(w_.panel, true);
    pause_ = world_.pauseGame();
    return true;
}

void AdDisplay::step(double dt) {
    if (!showing_) return;
    elapsed_ += dt;
    // reachedEnd_ is set before the callback and blocks this branch afterwards, so completed runs
    // at most once a show. The epsilon absorbs rounding in the summed dt: a total a hair below 15
    // still ends a 15-second video.
    if (show_.video && !reachedEnd_ && elapsed_ >= show_.length - engine::Time::epsilon) {
        reachedEnd_ = true;
        if (show_.completed) show_.completed();
    }
    if (autoView_) viewHeadless();
    // The viewer may just have closed the ad, and finish() has then emptied show_, so showing_ is
    // checked again.
    if (showing_) refresh();
}

// An ended video can be closed at once, a skippable one not before its end, and the rest from 3 s
// on. A 15-second video without a skip can therefore be closed at 3 s, which reports it as not
// completed.
bool AdDisplay::closeAllowed() const {
    if (reachedEnd_) return true;
    // The second network's videos can only be skipped before their end.
    if (show_.video && show_.skippable) return false;
    return elapsed_ >= kCloseAfter - engine::Time::epsilon;
}

bool AdDisplay::skipAllowed() const {
    return show_.skippable && !reachedEnd_ && elapsed_ >= kSkipAfter - engine::Time::epsilon;
}

void AdDisplay::viewHeadless() {
    switch (show_.ending) {
        // A skippable video refuses close before its end, so it is skipped from 5 s on instead;
        // either way closed gets false if the end has not come.
        case Ending::Close:
            if (closeAllowed()) pressClose();
            else if (skipAllowed()) pressSkip();
            return;
        case Ending::Skip:
            if (skipAllowed()) pressSkip();
            else if (!show_.skippable && closeAllowed()) pressClose();
            return;
        case Ending::Finish:
        case Ending::Fail:
            break;
    }
    // A 15-second video closes at 15.5 s, a still ad at 5 s. Fail and Finish are handled alike
    // here.
    const double end = show_.video ? show_.length + kLingerAfterVideo : kInterstitialTime;
    if (elapsed_ >= end - engine::Time::epsilon) pressClose();
}

void AdDisplay::refresh() {
    const bool canClose = closeAllowed();
    const bool canSkip = skipAllowed();
    setShown(w_.close, canClose);
    setShown(w_.skip, canSkip);
    std::string countdown;
    // For a skippable 12-second video, 2 s in gives "Skip in 3 · 10 s" and 6 s in gives "6 s";
    // after the end closing is allowed and the text is empty.
    if (show_.video && !reachedEnd_) {
        countdown = seconds(show_.length - elapsed_) + " s";
        if (show_.skippable && !canSkip) countdown = "Skip in " + seconds(kSkipAfter - elapsed_) + " · " + countdown;
    } else if (!canClose) {
        countdown = "Close in " + seconds(kCloseAfter - elapsed_);
    }
    setText(w_.countdown, countdown);
    std::string status;
    if (show_.video && show_.rewarded) status = reachedEnd_ ? "Reward earned" : "Watch to the end to earn the reward";
    setText(w_.status, status);
    // Half full at 6 s of 12. The clock runs on past the end, hence the cap at 1, and the 1e-6
    // floor avoids dividing by a zero length.
    if (w_.progressFill && show_.video)
        w_.progressFill->setFillAmount(static_cast<float>(std::min(1.0, elapsed_ / std::max(show_.length, 1e-6))));
}

// Passes reachedEnd_ on as the result, so a still ad reports false, since only a video sets that
// flag. A press before closing is allowed does nothing.
void AdDisplay::pressClose() {
    if (showing_ && closeAllowed()) finish(reachedEnd_);
}

void AdDisplay::pressSkip() {
    if (showing_ && skipAllowed()) finish(false);
}

// Only reports the press: the ad stays up and its clock keeps running.
void AdDisplay::pressLearnMore() {
    if (showing_ && show_.learnMore && show_.leftApplication) show_.leftApplication();
}

// Order matters: the callback is moved out before show_ is cleared, which would destroy it, and
// runs last, with showing_ false and the pause released. closed may thus call present() for the
// next ad at once.
void AdDisplay::finish(bool completed) {
    showing_ = false;
    setShown(w_.panel, false);
    pause_.release();
    auto closed = std::move(show_.closed);
    show_ = {};
    if (closed) closed(completed);
}

}  // namespace sdk
