#pragma once
#include <string>

namespace objects {

// What a generating prop needs to make a generated item again.
struct ItemGenerateParams {
    int Id = 0;
    int Id2 = 0;
    int Id3 = 0;
    int Id4 = 0;
    std::string Name;
    bool operator==(const ItemGenerateParams&) const = default;
};

}  // namespace objects
