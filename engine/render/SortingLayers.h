#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named bands of the draw order; a later layer draws over an earlier one whatever the orders.
// Names match exactly ("default" is not "Default"). Layer ids are their draw positions.
class SortingLayers {
public:
    static constexpr int kDefault = 0;
    static constexpr const char* kDefaultName = "Default";
    static constexpr int kMaxLayers = 64;

    // Appends a layer drawn over the existing ones; its id, or the existing id of that name.
    // None (logged) once kMaxLayers exist.
    static std::optional<int> Add(std::string_view name);
    static std::optional<int> Find(std::string_view name);
    static bool IsValid(std::string_view name) { return Find(name).has_value(); }
    static bool IsValid(int id);
    static const std::string& NameOf(int id);  // empty for an unknown id
    static std::vector<std::string> Names();   // in draw order
    static int Count();
    // Back to the one "Default" layer.
    static void Reset();
};

}  // namespace engine
