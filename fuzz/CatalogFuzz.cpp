// The promotion catalog as the server's reply brings it, read by each of the
// three loaders that parse it: every fault is a PromoDataError (which the
// loader logs), never another exception or a crash, and a reply read to the
// end gives lists aligned game by game.
#include <cstdlib>
#include <string>

#include "FuzzWorld.h"
#include "promo/CallForData.h"
#include "promo/CallForSliderImages.h"
#include "promo/CrossPromoDataCall.h"
#include "promo/PromoTypes.h"

namespace {

constexpr const char* kOwnPackage = "org.example.own";

struct Loaders {
    promo::CallForData* data;
    promo::CallForSliderImages* slider;
    promo::CrossPromoDataCall* steps;
};

// One object holding the three loaders, for the whole run. No frame is ever
// run, so none of them starts its own request.
Loaders& loaders() {
    static Loaders made = [] {
        engine::GameObject& object = fuzz::worldWith("").world.createObject("Loaders");
        Loaders l{&object.addComponent<promo::CallForData>(), &object.addComponent<promo::CallForSliderImages>(),
                  &object.addComponent<promo::CrossPromoDataCall>()};
        l.data->CurrentAppPackageName = l.slider->CurrentAppPackageName = l.steps->CurrentAppPackageName = kOwnPackage;
        return l;
    }();
    return made;
}

// Runs one parse; true when it read the whole reply.
template <class Loader>
bool parse(Loader& loader, const std::string& reply) {
    bool whole = true;
    try {
        loader.Processjson(reply);
    } catch (const promo::PromoDataError&) {
        whole = false;
    }
    // Without a web system every download fails at once, leaving the
    // missing image; whatever still waits is for frames that never come.
    loader.stopAllRoutines();
    return whole;
}

void requireSize(const std::shared_ptr<promo::TextList>& list, std::size_t size) {
    if (!list || list->size() != size) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    Loaders& l = loaders();
    promo::resetPromoRun();

    if (parse(*l.data, reply)) {
        using Store = promo::CallForData::parseJSON;
        const std::size_t others = Store::icon->size();
        requireSize(Store::link, others);
        requireSize(Store::BackImageLink, others);
        requireSize(Store::InterStitialLink, others);
        requireSize(Store::GameName, others);
    }

    parse(*l.slider, reply);

    // As its start() leaves the store before the reply arrives.
    using Steps = promo::CrossPromoDataCall::parseJSON;
    for (auto* texts : {&Steps::icon, &Steps::GameName, &Steps::link, &Steps::BackImageLink, &Steps::InterStitialLink})
        *texts = std::make_shared<promo::TextList>();
    for (auto* sprites : {&Steps::IconImages, &Steps::BackImages, &Steps::InterStitialImage})
        *sprites = std::make_shared<promo::SpriteList>();
    if (parse(*l.steps, reply)) requireSize(Steps::BackImageLink, Steps::link->size());
    return 0;
}
