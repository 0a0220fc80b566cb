/*
 * Makes the promotion components known to the engine by name and resets their class-wide values.
 * The strings are the names by which scenes refer to a type, so renaming a class must leave its
 * string alone.
 */
#include "promo/PromoTypes.h"

#include "engine/core/Binder.h"
#include "promo/CallForData.h"
#include "promo/CallForSliderImages.h"
#include "promo/CrossPromoDataCall.h"
#include "promo/JsonConvert.h"
#include "promo/JsonOffline.h"
#include "promo/JsonScrollHandler.h"
#include "promo/Kelbo_Ads.h"
#include "promo/cpchecking.h"

namespace promo {

void registerPromoTypes(engine::TypeRegistry& types) {
    types.add<CallForData>("CallForData");
    types.add<JsonScrollHandler>("JsonScrollHandler");
    // The ad layer's interstitial chain calls ShowInterstitial by this name.
    types.add<Kelbo_Ads>("Kelbo_Ads");
    types.add<cpchecking>("cpchecking");
    types.add<CallForSliderImages>("CallForSliderImages");
    types.add<CrossPromoDataCall>("CrossPromoDataCall");
    types.add<JsonOffline>("JsonOffline");
    types.add<JsonConvert>("JsonConvert");
}

// Static values outlive a world: without this, a second run in the same process would start with
// what the first one left.
void resetPromoRun() {
    CallForData::resetRun();
    CallForSliderImages::resetRun();
    CrossPromoDataCall::resetRun();
}

}  // namespace promo
