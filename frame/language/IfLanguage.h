#pragma once

namespace frame {

// The bootstrap's pick of the interface language, from the installed interface culture.
class IfLanguage {
public:
    // Sets the localization's current language from the installed culture's name.
    static void SetupLanguage();
};

}  // namespace frame
