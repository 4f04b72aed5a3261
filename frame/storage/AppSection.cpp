/*
 * Gives each section and storage key the text under which its data is stored. These strings go
 * into preference keys, and section names also become folder names, so editing one cuts off
 * existing data while reordering the enumerators does not.
 */
#include "frame/storage/AppSection.h"

namespace frame {

const char* ToString(AppSection section) {
    switch (section) {
        case AppSection::Core: return "Core";
        case AppSection::Gameplay: return "Gameplay";
        case AppSection::Parental: return "Parental";
        case AppSection::ABTest: return "ABTest";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "";
}

const char* ToString(AppStorageKey key) {
    switch (key) {
        case AppStorageKey::Meta: return "Meta";
        case AppStorageKey::Data: return "Data";
        case AppStorageKey::ImagesMd5: return "ImagesMd5";
        case AppStorageKey::MusicVolume: return "MusicVolume";
        case AppStorageKey::SfxVolume: return "SfxVolume";
        case AppStorageKey::ThematicMode: return "ThematicMode";
        case AppStorageKey::MainABTestStatus: return "MainABTestStatus";
        case AppStorageKey::UnknownExperiment: return "UnknownExperiment";
        case AppStorageKey::ParentalGate: return "ParentalGate";
        case AppStorageKey::Orientation: return "Orientation";
    }
    return "";
}

}  // namespace frame
