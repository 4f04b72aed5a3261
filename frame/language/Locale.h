#pragma once
#include <map>
#include <string>
#include <string_view>

namespace frame {

// Short language codes from the device's preferred tag, with a stored override, and the paths
// of localized resources.
class Locale {
public:
    static constexpr std::string_view kShortCodeKey = "shord-code";  // plain preference
    static constexpr std::string_view kDefaultLanguage = "English";

    // Short code -> language folder name.
    static const std::map<std::string, std::string, std::less<>>& ShortCodeOfLanguage();

    // The stored code, else the code of the device's preferred tag.
    static std::string GetShortCode();
    // The folder name of GetShortCode, lower-cased; "english" for a code not in the table.
    static std::string CurrentLanguage();
    // The device's preferred tag as the phone gives it.
    static std::string GetDeviceShortCode();
    static void SetShortCode(std::string_view code);
    // "localization/<CurrentLanguage>/<nameOfFile>" when that resource exists, else
    // "localization/English/<nameOfFile>".
    static std::string LocalizedPathForResources(std::string_view nameOfFile);
};

}  // namespace frame
