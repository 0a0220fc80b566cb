#pragma once

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace engine {
class AudioSource;
class Image;
class Slider;
}  // namespace engine

namespace menus {

// The main menu: music volume and mute, the first visit's loading bar, the
// rating and exit dialogs, the store pages and the promotion panel's close.
class Handling : public engine::Component {
public:
    static void bind(engine::Binder<Handling>& binder);

    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef rate_exit_canvas;
    ObjectRef exit_canvas;
    // True: the next press of the sound button mutes.
    bool vloume = true;
    ObjectRef VolumeOn;
    ObjectRef VolumeOff;
    ObjectRef CP_Pannel;
    ObjectRef b_g_img;
    engine::Ref<engine::Image> loading_img;
    // The bar shows on the first visit of each run only.
    static inline bool need_bar = true;
    ObjectRef Slider_pannel;
    engine::Ref<engine::Slider> Vol;
    ObjectRef background_sound;

    void play();
    void rate_exit();
    void rate_yes();
    void rate_no_exit();
    void exit_yes();
    void exit_no();
    void VolumeHandler();
    void slider_on();
    void slider_off();
    void moreapps();
    void hide_CP_Pannel();

protected:
    void start() override;
    void update() override;

private:
    void updateLoadingBar();

    engine::Ref<engine::AudioSource> music_;
};

}  // namespace menus
