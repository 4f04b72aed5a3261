#pragma once
#include <string>

namespace engine {

// One language the localization data carries: the name the game uses ("Portuguese (Brazil)")
// and its code ("pt-BR"). The name is also the folder of its terms.
struct Language {
    std::string name;
    std::string code;

    bool operator==(const Language&) const = default;
};

}  // namespace engine
