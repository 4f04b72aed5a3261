#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Hands a web or mail address to the desktop's opener (xdg-open), started directly with the
// address as its one argument: no shell ever sees it. Off unless the device profile's
// openLinksOnDesktop is set, and only for https and mailto addresses.
//
// The windowed game executable makes it the opener of Links (Links::SetOpener), so it sees only
// links that Links::Open accepted; game code opens links through Links alone.
class DesktopOpener {
public:
    // "https://host..." or "mailto:x" without whitespace or control characters.
    static bool IsOpenable(std::string_view url);
    // True when the opener was started.
    static bool Open(std::string_view url);

    // Starts argv[0] with argv; the default spawns the program without waiting for it.
    using Spawner = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetSpawner(Spawner spawner);  // tests; empty restores the default
};

}  // namespace engine
