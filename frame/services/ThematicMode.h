#pragma once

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
};

}  // namespace frame
