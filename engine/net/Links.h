#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Links the game hands to the system: web pages, the app store, mail. Open records and logs
// the link; it goes further only through an opener that was set.
class Links {
public:
    // https://host..., market:..., amzn:..., mailto:...; schemes compared without case.
    // Whitespace and control characters anywhere are refused.
    static bool IsAllowedScheme(std::string_view url);
    // False, with a warning, for a refused link.
    static bool Open(std::string_view url);
    static std::vector<std::string> Opened();
    static void ClearOpened();

    // Where Open hands an accepted link once it is recorded; the game executable with a window
    // sets the desktop's opener. None (the default, and after an engine reset) only records.
    using Opener = std::function<void(std::string_view url)>;
    static void SetOpener(Opener opener);
};

}  // namespace engine
