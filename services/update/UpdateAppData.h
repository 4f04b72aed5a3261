#pragma once
#include <string>
#include <vector>

#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"

namespace services {

enum class StoreType { IOS = 0, GooglePlay = 1, Amazon = 2 };

// The app's store page on one store.
struct UpdateDataLink {
    ENGINE_REFLECT(UpdateDataLink);

    StoreType _storePlatform = StoreType::GooglePlay;
    std::string _storeUrl;
};

// The popup's terms; the texts live in the localization data.
struct PopupLocalizationTerms {
    ENGINE_REFLECT(PopupLocalizationTerms);

    std::string MainTitleForceText = "force-app-main-title-force";
    std::string MainTitleSoftText = "force-app-main-title-soft";
    std::string SecondTitleText = "force-app-second-title";
    std::string ButtonNowText = "force-app-button-now";
    std::string ButtonLaterText = "force-app-button-later";
    std::string ButtonCloseText = "force-app-button-close";
    std::string FontTerm = "font";
};

// The update check's authored settings.
struct UpdateAppData {
    ENGINE_REFLECT(UpdateAppData);

    int _requestTimeoutSeconds = 5;
    std::vector<UpdateDataLink> _updateDataLinks;
    PopupLocalizationTerms _terms;
    engine::TemplateRef _updatePopupTemplate{"UpdateAppPopup"};

    // The store page for the store the build is made for; empty (logged) when none is given.
    std::string GetStoreLink() const;
};

// The store the build is made for.
StoreType CurrentStoreType();
// "android", "amazon" or "ios", as the version service names the stores.
const char* GetPlatformName(StoreType store);

}  // namespace services
