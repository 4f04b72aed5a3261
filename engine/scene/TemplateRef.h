#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// An authored reference to an object template: its path under assets/templates, without the
// extension ("Item/poof_effect").
struct TemplateRef {
    std::string path;

    TemplateRef() = default;
    explicit TemplateRef(std::string templatePath) : path(std::move(templatePath)) {}

    bool IsSet() const { return !path.empty(); }
    bool operator==(const TemplateRef&) const = default;

    // The same as the Templates::Instantiate overloads; none when unset or broken.
    Object Instantiate() const;
    Object Instantiate(Vector3 position) const;
    Object Instantiate(Vector3 position, Quaternion rotation) const;
    Object Instantiate(Vector3 position, Quaternion rotation, Transform parent) const;
    Object Instantiate(Transform parent, bool keepWorldPlacement = false) const;
};

}  // namespace engine
