/*
 * Sets the current language from the device language the localization reports, then lets the
 * installed culture override it for Filipino.
 */
#include "frame/language/StartupLanguage.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/locale/Culture.h"
#include "engine/locale/Localization.h"

namespace frame {

void StartupLanguage::PreventLinkerFromStrippingCommonLocalizationReferences() {}

void StartupLanguage::ExceptionInLanguages() {
    using engine::Localization;
    PreventLinkerFromStrippingCommonLocalizationReferences();
    const std::string threeLetterName = Localization::InstalledCulture().threeLetterName;
    const std::string deviceLanguage = Localization::DeviceLanguage();
    engine::Log::Message("Culture language: " + threeLetterName);
    engine::Log::Message("Device language: " + deviceLanguage);

    // The combined name is mapped to Croatian instead of being passed on as it is.
    if (deviceLanguage == "SerboCroatian") {
        Localization::SetCurrent("Croatian");
    } else if (deviceLanguage == engine::kUnknownLanguage) {
        return;  // the bootstrap's pick stays
    } else {
        Localization::SetCurrent(deviceLanguage);
    }
    // Comes last so that it wins over the choice above, but an unknown device language has already
    // returned.
    if (threeLetterName == "fil") Localization::SetCurrent("Tagalog");
}

}  // namespace frame
