#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "promo/PromoImages.h"
#include "promo/PromoJson.h"

namespace promo {

// A loader for a slider panel: fetches the same catalog into a store of its
// own, only the wide images, and switches its slider and scroll list on.
class CallForSliderImages : public engine::Component {
public:
    static void bind(engine::Binder<CallForSliderImages>& binder);

    struct parseJSON {
        static inline std::string title;
        static inline std::shared_ptr<SpriteList> BackImages;
        static inline std::shared_ptr<TextList> BackImageLink;
    };
    static inline bool Fetched = false;

    engine::Ref<engine::GameObject> CrossPromotionSlider;
    engine::Ref<engine::GameObject> JsonHandlerScript;
    std::string CurrentAppPackageName;

    // Run-time state, not scene fields.
    JsonTree jsonvale;
    bool DataDone = false;

    engine::Routine FetchData();
    void Processjson(const std::string& jsonString);

    static void resetRun();

protected:
    void start() override;

private:
    engine::Routine CallConvertToSprite();
    engine::Routine ConvertToSpriteBackImage();
};

}  // namespace promo
