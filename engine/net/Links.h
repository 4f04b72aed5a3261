#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Links the game hands to the system: web pages, the app store, mail. On this desktop build
// Open only records and logs the link; nothing is ever run.
class Links {
public:
    // https://host..., market:..., amzn:..., mailto:...; schemes compared without case.
    // Whitespace and control characters anywhere are refused.
    static bool IsAllowedScheme(std::string_view url);
    // False, with a warning, for a refused link.
    static bool Open(std::string_view url);
    static std::vector<std::string> Opened();
    static void ClearOpened();
};

}  // namespace engine
