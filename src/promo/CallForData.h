#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"
#include "promo/PromoImages.h"
#include "promo/PromoJson.h"

namespace engine {
class WebRequest;
}

namespace promo {

// A loader's class-wide catalog store. The lists are absent until the first
// parse and are index-aligned per other game; `Owner` gives each loader its own.
template <class Owner>
struct CatalogStore {
    static inline std::string title;
    static inline std::shared_ptr<TextList> icon;
    static inline std::shared_ptr<TextList> GameName;
    static inline std::shared_ptr<TextList> link;
    static inline std::shared_ptr<SpriteList> IconImages;
    static inline std::shared_ptr<SpriteList> BackImages;
    static inline std::shared_ptr<SpriteList> InterStitialImage;
    static inline std::shared_ptr<TextList> BackImageLink;
    static inline std::shared_ptr<TextList> InterStitialLink;

    // Every list absent again, as before the first parse.
    static void clear() {
        title.clear();
        icon = GameName = link = BackImageLink = InterStitialLink = nullptr;
        IconImages = BackImages = InterStitialImage = nullptr;
    }

    // Fresh empty lists for a new parse.
    static void startLists() {
        GameName = std::make_shared<TextList>();
        icon = std::make_shared<TextList>();
        link = std::make_shared<TextList>();
        BackImageLink = std::make_shared<TextList>();
        IconImages = std::make_shared<SpriteList>();
        BackImages = std::make_shared<SpriteList>();
        InterStitialLink = std::make_shared<TextList>();
        InterStitialImage = std::make_shared<SpriteList>();
    }
};

// Fetches the studio's catalog once per run, keeps every game but this one in
// the class-wide store, downloads the three image lists and switches the
// promotion surfaces on as their pictures arrive.
class CallForData : public engine::Component {
public:
    static void bind(engine::Binder<CallForData>& binder);

    // The catalog store, read by every promotion surface.
    using parseJSON = CatalogStore<CallForData>;

    static inline bool Fetched = false;
    static inline bool InterstitialAdsCP = false;
    static inline int Banner = 1;
    static inline int interstitial = 1;
    static inline int slider = 1;

    engine::Ref<engine::GameObject> CPShort;
    engine::Ref<engine::GameObject> JSONHandler;
    engine::Ref<engine::GameObject> CrossPromotionScroller;
    std::string CurrentAppPackageName;
    // The fallback list's own compact promotion (JsonOffline): off once a
    // catalog is parsed, so the two buttons never show together.
    engine::Ref<engine::GameObject> CPOffline;

    // Run-time state, not scene fields.
    JsonTree jsonvale;
    bool BackImagesDone = false;
    bool IconImagesDone = false;
    bool InterstitialImagesDone = false;

    engine::Routine FetchData();
    // Throws PromoDataError where the reply does not fit; the lists keep what
    // the passes reached.
    void Processjson(const std::string& jsonString);
    void hidePanel();

    // The class-wide values as at the start of a run (tests run many).
    static void resetRun();

protected:
    void start() override;

private:
    engine::Routine CallConvertToSprite();
    engine::Routine CallIconConvertToSprite();
    engine::Routine CallFullScreenConvertToSprite();
    engine::Routine ConvertToSprite();
    engine::Routine ConvertToSpriteBackImage();
    engine::Routine ConvertToSpriteInterstitial();
    bool isOwnEntry(const std::string& packageName) const { return packageName == CurrentAppPackageName; }
};

// The scroll list component on `handler`, switched on (it then builds itself).
void switchOnScrollList(const engine::Ref<engine::GameObject>& handler);
void setActive(const engine::Ref<engine::GameObject>& object, bool active);

// A finished catalog request, as every loader reads it: a failed request logs
// its "ERROR: " line (Failed); a reply `process` throws PromoDataError for
// logs where it went wrong (Rejected).
enum class CatalogReply { Taken, Failed, Rejected };
CatalogReply takeCatalogReply(engine::World& world, const engine::WebRequest& request,
                              const std::function<void(const std::string&)>& process);

}  // namespace promo
