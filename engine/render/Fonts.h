#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Font names to files, and which font each language's text uses. The DejaVu families that
// Debian ships are registered from the start; every language uses DejaVuSans unless set.
// A font whose file is missing is logged once and text falls back to the default font, then to
// boxes when that is missing too.
class Fonts {
public:
    static constexpr const char* kDefault = "DejaVuSans";

    // bold may be empty: bold text is then emboldened from the regular face.
    static void Register(std::string_view name, std::filesystem::path regular, std::filesystem::path bold = {});
    static bool IsRegistered(std::string_view name);
    // Empty when name is not registered.
    static std::filesystem::path FileOf(std::string_view name, bool bold);

    static void SetForLanguage(std::string_view language, std::string_view fontName);
    static std::string ForLanguage(std::string_view language);
    // The language of text that names no font; "en" at first.
    static void SetLanguage(std::string_view language);
    static const std::string& Language();

    // Back to the built-in table.
    static void Reset();
};

}  // namespace engine
