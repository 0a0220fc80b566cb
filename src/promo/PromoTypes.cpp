#include "promo/PromoTypes.h"

#include "engine/scene/TypeBuilder.h"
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
    types.add<CallForData>("CallForData")
        .field("CPShort", &CallForData::CPShort)
        .field("JSONHandler", &CallForData::JSONHandler)
        .field("CrossPromotionScroller", &CallForData::CrossPromotionScroller)
        .field("CurrentAppPackageName", &CallForData::CurrentAppPackageName)
        .field("CPOffline", &CallForData::CPOffline)
        .method("hidePanel", &CallForData::hidePanel);
    types.add<JsonScrollHandler>("JsonScrollHandler")
        .field("ScrollViewContent", &JsonScrollHandler::ScrollViewContent)
        .field("Button_instantiate", &JsonScrollHandler::Button_instantiate)
        .field("CP_Panel", &JsonScrollHandler::CP_Panel)
        .field("entryStep", &JsonScrollHandler::entryStep)
        .method("ClickOnScrollView", &JsonScrollHandler::ClickOnScrollView)
        .method("Hide_CP", &JsonScrollHandler::Hide_CP);
    // The ad layer's interstitial chain calls ShowInterstitial by this name.
    types.add<Kelbo_Ads>("Kelbo_Ads")
        .field("MainImage", &Kelbo_Ads::MainImage)
        .field("Name", &Kelbo_Ads::Name)
        .field("interstitialPanel", &Kelbo_Ads::interstitialPanel)
        .field("CrossButton", &Kelbo_Ads::CrossButton)
        .method("ShowInterstitial", &Kelbo_Ads::ShowInterstitial)
        .method("InstallNow", &Kelbo_Ads::InstallNow)
        .method("Cross", &Kelbo_Ads::Cross);
    types.add<cpchecking>("cpchecking").field("Cp", &cpchecking::Cp);
    types.add<CallForSliderImages>("CallForSliderImages")
        .field("CrossPromotionSlider", &CallForSliderImages::CrossPromotionSlider)
        .field("JsonHandlerScript", &CallForSliderImages::JsonHandlerScript)
        .field("CurrentAppPackageName", &CallForSliderImages::CurrentAppPackageName);
    types.add<CrossPromoDataCall>("CrossPromoDataCall")
        .field("CPShort", &CrossPromoDataCall::CPShort)
        .field("JSONHandler", &CrossPromoDataCall::JSONHandler)
        .field("CrossPromotionScroller", &CrossPromoDataCall::CrossPromotionScroller)
        .field("CurrentAppPackageName", &CrossPromoDataCall::CurrentAppPackageName);
    types.add<JsonOffline>("JsonOffline")
        .field("Panel", &JsonOffline::Panel)
        .method("CrossPromotionClick", &JsonOffline::CrossPromotionClick);
    types.add<JsonConvert>("JsonConvert")
        .method("CrossPromotionClick", &JsonConvert::CrossPromotionClick)
        .method("NAVIG", &JsonConvert::NAVIG);
}

void resetPromoRun() {
    CallForData::resetRun();
    CallForSliderImages::resetRun();
    CrossPromoDataCall::resetRun();
}

}  // namespace promo
