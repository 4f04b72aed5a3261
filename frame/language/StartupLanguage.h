#pragma once

namespace frame {

// The start-up component's correction of the bootstrap's language pick (the start-up
// component's ExceptionInLanguages forwards here): the localization's own device language
// replaces the pick, unless it cannot tell the device language.
class StartupLanguage {
public:
    static void ExceptionInLanguages();
    // Every culture's calendar data is always present here; kept so the start-up order reads
    // as designed.
    static void PreventLinkerFromStrippingCommonLocalizationReferences();
};

}  // namespace frame
