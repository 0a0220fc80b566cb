#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace sdk {

// The platform's short on-screen notice: a text near the bottom of the
// screen, above everything (ads included), that fades by itself. One at a
// time; the others wait their turn, as a phone queues them. Each notice also
// goes to the log. Times are unscaled, so a paused game does not hold one.
class NoticeLayer final : public engine::WorldSystem {
public:
    static constexpr double kShortDuration = 2.0;
    static constexpr double kLongDuration = 3.5;
    static constexpr double kFade = 0.25;
    static constexpr int kSortingOrder = 32000;

    explicit NoticeLayer(engine::World& world) : world_(world) {}

    void show(std::string text, bool longDuration);

    bool showing() const { return showing_; }
    // The notice on screen now.
    const std::string& current() const { return current_.text; }
    std::size_t waiting() const { return queue_.size(); }

    void input() override;

private:
    struct Notice {
        std::string text;
        double duration = 0.0;
    };

    void build();
    void begin(Notice notice);
    void paint();

    engine::World& world_;
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::GameObject> box_;
    engine::Ref<engine::Image> background_;
    engine::Ref<engine::Text> label_;
    std::deque<Notice> queue_;
    Notice current_;
    double elapsed_ = 0.0;
    bool showing_ = false;
};

// The notice, through the world's notice layer (added on first use).
void showNotice(engine::World& world, std::string text, bool longDuration);

}  // namespace sdk
