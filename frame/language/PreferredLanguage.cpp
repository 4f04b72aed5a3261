/*
 * Shields callers from a failing platform call: a std::exception is logged and becomes an empty
 * tag, while other exception types pass through.
 */
#include "frame/language/PreferredLanguage.h"

#include <exception>

#include "engine/core/Log.h"
#include "toolkit/platform/MyNativeBindings.h"

namespace frame {

std::string PreferredLanguageTag() {
    try {
        return toolkit::MyNativeBindings::GetPrefferedLanguage();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The preferred language could not be read: ") + e.what());
        return {};
    }
}

}  // namespace frame
