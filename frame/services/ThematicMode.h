#pragma once
#include "engine/core/Event.h"

namespace frame {

// The stored themed-decoration choice: -1 none (the default), 0 off, 1 on.
class ThematicMode {
public:
    static void EnableThematicMode();
    static void DisableThematicMode();
    static void DeleteChoice();
    static bool IsThematicModeEnabled();
    static bool HasChoice();
    static void SaveChoice(bool enabled);

    // Raised after every store, so the save store can follow the mode at once.
    static engine::Event<>& Changed();
};

}  // namespace frame
