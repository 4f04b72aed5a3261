#pragma once
#include <string>

namespace engine {

// A text kept as its term, so that it reads in whatever language is current when shown.
struct LocalizedString {
    std::string term;

    bool Empty() const { return term.empty(); }
    // The term's text now (see Localization::Get): empty when no language has it.
    std::string ToString() const;

    bool operator==(const LocalizedString&) const = default;
};

}  // namespace engine
