/*
 * Answers the game's questions to the phone's system without starting or opening anything on the
 * machine it runs on. Each method first records itself in DeviceCalls, then asks DeviceProfile,
 * looks in a fixed table or just logs what would happen. Checks inside a method go to
 * DeviceProfile directly, not to another Phone method, so one call leaves one record.
 */
#include "engine/device/Phone.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceCalls.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/SystemLocale.h"

#include <array>
#include <utility>

namespace engine {

std::string Phone::PreferredLanguageTag() {
    DeviceCalls::Record("Phone.PreferredLanguageTag");
    return DeviceProfile::LanguageTag();
}

int Phone::ApiLevel() {
    DeviceCalls::Record("Phone.ApiLevel");
    return DeviceProfile::Get().apiLevel;
}

std::optional<int> Phone::VersionCode(std::string_view name) {
    DeviceCalls::Record("Phone.VersionCode", {std::string(name)});
    static constexpr std::array kCodes{
        std::pair{"KITKAT", 19}, std::pair{"LOLLIPOP", 21}, std::pair{"LOLLIPOP_MR1", 22}, std::pair{"M", 23},
        std::pair{"N", 24},      std::pair{"N_MR1", 25},    std::pair{"O", 26},             std::pair{"O_MR1", 27},
        std::pair{"P", 28},      std::pair{"Q", 29},        std::pair{"R", 30},             std::pair{"S", 31},
        std::pair{"S_V2", 32},   std::pair{"TIRAMISU", 33}, std::pair{"UPSIDE_DOWN_CAKE", 34},
    };
    // Names match exactly, case included: "S_V2" gives 32, "s_v2" gives none.
    for (const auto& [code, level] : kCodes)
        if (name == code) return level;
    return std::nullopt;
}

std::string Phone::BuildNumber() {
    DeviceCalls::Record("Phone.BuildNumber");
    return DeviceProfile::BuildNumber();
}

bool Phone::IsPackageInstalled(std::string_view packageId) {
    DeviceCalls::Record("Phone.IsPackageInstalled", {std::string(packageId)});
    return DeviceProfile::IsPackageInstalled(packageId);
}

bool Phone::LaunchPackage(std::string_view packageId) {
    DeviceCalls::Record("Phone.LaunchPackage", {std::string(packageId)});
    if (!DeviceProfile::IsPackageInstalled(packageId)) {
        Log::Warning("Cannot start '" + std::string(packageId) + "': it is not installed");
        return false;
    }
    // True means only that the profile lists the package; the start itself is this log line.
    Log::Message("Starting the app '" + std::string(packageId) + "'");
    return true;
}

void Phone::OpenNotificationSettings() {
    DeviceCalls::Record("Phone.OpenNotificationSettings");
    Log::Message("Opening this app's notification settings");
}

std::string Phone::RegionCode() {
    DeviceCalls::Record("Phone.RegionCode");
    // The normalised tag ends in its region when it has one.
    std::string tag = SystemLocale::TagFrom(DeviceProfile::CultureName());
    auto cut = tag.rfind('-');
    // A tag without a dash, such as "ru", names no region.
    if (cut == std::string::npos) return {};
    // The last part counts only when it has two characters: a tag "ru-RU" gives "RU", while
    // "zh-Hans" or "es-419" gives an empty string.
    std::string region = tag.substr(cut + 1);
    return region.size() == 2 ? region : std::string();
}

}  // namespace engine
