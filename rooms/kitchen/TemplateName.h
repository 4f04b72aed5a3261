#pragma once
#include <string>

#include "engine/scene/TemplateRef.h"

namespace kitchen {

// A template's name: the last part of its path.
inline std::string TemplateName(const engine::TemplateRef& templateRef) {
    auto slash = templateRef.path.find_last_of('/');
    return slash == std::string::npos ? templateRef.path : templateRef.path.substr(slash + 1);
}

}  // namespace kitchen
