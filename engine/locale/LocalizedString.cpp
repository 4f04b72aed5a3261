/*
 * Looks the term up anew at each call and keeps nothing.
 */
#include "engine/locale/LocalizedString.h"

#include "engine/locale/Localization.h"

namespace engine {

std::string LocalizedString::ToString() const { return Localization::Get(term); }

}  // namespace engine
