#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Text shipped with the game under assets/resources, named without extension:
// Load("android-runtime-config") reads resources/android-runtime-config.txt, else the .json.
class TextAssets {
public:
    // None when neither file exists or the name would leave the resources folder.
    static std::optional<std::string> Load(std::string_view resourcePath);
    // The assets folder; SANDBOX_ASSETS_DIR unless set (packaged builds, tests).
    static void SetRoot(std::filesystem::path assetsRoot);
    static std::filesystem::path Root();
};

}  // namespace engine
