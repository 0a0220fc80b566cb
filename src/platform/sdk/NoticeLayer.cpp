/*
 * Shows short text notices one after another in a box that fades in and out. show() either starts
 * a notice at once or queues it, and begin() creates the objects on first use, sizes the box to
 * the text and starts the clock. input() then advances that clock, repaints the fade and, when the
 * time is up, hides the box and starts the next in the queue. The flag showing_ decides between
 * starting and queueing, so it is set and cleared together with current_.
 */
#include "sdk/NoticeLayer.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk {

namespace {
constexpr float kFontSize = 38.0f;
constexpr float kMaxWidth = 1400.0f;
constexpr glm::vec4 kBoxColor{0.2f, 0.2f, 0.22f, 0.92f};
constexpr glm::vec4 kTextColor{1.0f};

engine::RectTransform& rectOf(engine::GameObject& object) {
    auto* rect = object.getComponent<engine::RectTransform>();
    return rect ? *rect : object.addComponent<engine::RectTransform>();
}
}  // namespace

void NoticeLayer::show(std::string text, bool longDuration) {
    world_.log().info("Notice: " + text);
    Notice notice{std::move(text), longDuration ? kLongDuration : kShortDuration};
    if (!showing_) begin(std::move(notice));
    else queue_.push_back(std::move(notice));
}

void NoticeLayer::build() {
    if (root_) return;
    engine::GameObject& root = world_.createObject("SdkNoticeLayer");
    auto& rootRect = rectOf(root);
    rootRect.anchorMin = {0.0f, 0.0f};
    rootRect.anchorMax = {1.0f, 1.0f};
    rootRect.sizeDelta = {0.0f, 0.0f};
    root.addComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    world_.keepAcrossLoads(root);
    engine::GameObject& box = world_.createObject("Notice", &root);
    auto& boxRect = rectOf(box);
    // Both anchors sit on one point, so sizeDelta is the box's full size, which begin() sets for
    // each text. The label inside stretches with the box instead, and its negative sizeDelta
    // leaves a margin.
    boxRect.anchorMin = boxRect.anchorMax = {0.5f, 0.0f};
    boxRect.pivot = {0.5f, 0.0f};
    boxRect.anchoredPosition = {0.0f, 150.0f};
    auto& background = box.addComponent<engine::Image>();
    // A notice never takes a press from the game.
    background.raycastTarget = false;
    engine::GameObject& label = world_.createObject("Text", &box);
    auto& labelRect = rectOf(label);
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {1.0f, 1.0f};
    labelRect.sizeDelta = {-48.0f, -24.0f};
    auto& text = label.addComponent<engine::Text>();
    text.fontSize = kFontSize;
    box.setActive(false);
    root_ = engine::Ref<engine::GameObject>(root);
    box_ = engine::Ref<engine::GameObject>(box);
    background_ = engine::Ref<engine::Image>(background);
    label_ = engine::Ref<engine::Text>(text);
}

void NoticeLayer::begin(Notice notice) {
    build();
    current_ = std::move(notice);
    showing_ = true;
    elapsed_ = 0.0;
    // showing_ is already set, so even without the objects the notice runs out its time in input()
    // and the queue moves on.
    if (!box_ || !label_) return;
    // Sized to the text as a phone's notice is: about half an em per letter.
    const float width = std::min(kMaxWidth, 0.55f * kFontSize * static_cast<float>(current_.text.size()) + 64.0f);
    // A letter counts as 20.9 units. 40 letters need 836, giving a box 900 wide with one line; 100
    // letters need 2090, so the width stops at 1400 and 1 + int(2090 / 1336) gives two lines.
    const int lines = 1 + static_cast<int>(0.55f * kFontSize * current_.text.size() / (kMaxWidth - 64.0f));
    rectOf(*box_).sizeDelta = {width, 24.0f + 1.3f * kFontSize * static_cast<float>(lines)};
    label_->text = current_.text;
    paint();
    box_->setActive(true);
}

void NoticeLayer::paint() {
    // The smaller ramp wins. In a 2 second notice, 0.125 s after the start gives alpha 0.5, the
    // middle is clamped to 1, and 1.9 s gives 0.4 on the way out.
    const double in = elapsed_ / kFade;
    const double out = (current_.duration - elapsed_) / kFade;
    const float alpha = static_cast<float>(std::clamp(std::min(in, out), 0.0, 1.0));
    if (background_) background_->color = {kBoxColor.r, kBoxColor.g, kBoxColor.b, kBoxColor.a * alpha};
    if (label_) label_->color = {kTextColor.r, kTextColor.g, kTextColor.b, alpha};
}

void NoticeLayer::input() {
    if (!showing_) return;
    elapsed_ += world_.time().unscaledDeltaTime;
    if (elapsed_ < current_.duration - engine::Time::epsilon) {
        paint();
        return;
    }
    // Clearing current_ makes current() return an empty text while nothing is shown.
    current_ = {};
    showing_ = false;
    if (box_) box_->setActive(false);
    if (queue_.empty()) return;
    Notice next = std::move(queue_.front());
    queue_.pop_front();
    // The next notice starts in the same step with its clock at zero; time left over from the last
    // one is not carried on.
    begin(std::move(next));
}

void showNotice(engine::World& world, std::string text, bool longDuration) {
    auto* layer = world.system<NoticeLayer>();
    if (!layer) layer = &world.addSystem<NoticeLayer>(world);
    layer->show(std::move(text), longDuration);
}

}  // namespace sdk
