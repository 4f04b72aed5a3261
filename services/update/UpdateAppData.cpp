/*
 * Finds out which store the app belongs to and looks up that store's link in the authored
 * settings. GetStoreLink relies on CurrentStoreType for the key, and GetPlatformName turns the
 * same enum into the service's spelling. The registrations give reflection the member names of the
 * settings types.
 */
#include "services/update/UpdateAppData.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceProfile.h"
#include "engine/scene/Reflection.h"

namespace services {

std::string UpdateAppData::GetStoreLink() const {
    const StoreType store = CurrentStoreType();
    // The first link for the store wins; a second entry for the same store is not reached.
    for (const UpdateDataLink& link : _updateDataLinks)
        if (link._storePlatform == store) return link._storeUrl;
    engine::Log::Error("[UpdateAppData] Platform not found, return empty link");
    return {};
}

StoreType CurrentStoreType() {
    auto facts = engine::DeviceProfile::Get();
    if (facts.platform == engine::Platform::Ios) return StoreType::IOS;
    // Either fact is enough for Amazon, so an Android platform whose store is Amazon gets the
    // Amazon page. What is neither iOS nor Amazon falls through to Google Play.
    if (facts.platform == engine::Platform::Amazon || facts.store == engine::Store::Amazon) return StoreType::Amazon;
    return StoreType::GooglePlay;
}

const char* GetPlatformName(StoreType store) {
    switch (store) {
        case StoreType::GooglePlay: return "android";
        case StoreType::Amazon: return "amazon";
        // Takes IOS and also a value outside the enum.
        default: return "ios";
    }
}

ENGINE_REGISTER(UpdateDataLink, "Services.UpdateDataLink") {
    t.Field("_storePlatform", &UpdateDataLink::_storePlatform);
    t.Field("_storeUrl", &UpdateDataLink::_storeUrl);
}

ENGINE_REGISTER(PopupLocalizationTerms, "Services.PopupLocalizationTerms") {
    t.Field("MainTitleForceText", &PopupLocalizationTerms::MainTitleForceText);
    t.Field("MainTitleSoftText", &PopupLocalizationTerms::MainTitleSoftText);
    t.Field("SecondTitleText", &PopupLocalizationTerms::SecondTitleText);
    t.Field("ButtonNowText", &PopupLocalizationTerms::ButtonNowText);
    t.Field("ButtonLaterText", &PopupLocalizationTerms::ButtonLaterText);
    t.Field("ButtonCloseText", &PopupLocalizationTerms::ButtonCloseText);
    t.Field("FontTerm", &PopupLocalizationTerms::FontTerm);
}

ENGINE_REGISTER(UpdateAppData, "Services.UpdateAppData") {
    t.Field("_requestTimeoutSeconds", &UpdateAppData::_requestTimeoutSeconds);
    t.Field("_updateDataLinks", &UpdateAppData::_updateDataLinks);
    t.Field("_terms", &UpdateAppData::_terms);
    t.Field("_updatePopupTemplate", &UpdateAppData::_updatePopupTemplate);
}

}  // namespace services
