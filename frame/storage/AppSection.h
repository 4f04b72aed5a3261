#pragma once

namespace frame {

// Only the member names reach storage.
enum class AppSection { Core, Gameplay, Parental, ABTest };

enum class AppStorageKey {
    Meta,
    Data,
    ImagesMd5,
    MusicVolume,
    SfxVolume,
    ThematicMode,
    MainABTestStatus,
    UnknownExperiment,
    ParentalGate,
    Orientation,
};

const char* ToString(AppSection section);
const char* ToString(AppStorageKey key);

}  // namespace frame
