#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace services {

// Pieces of the popups and scenes that the services build in code rather than from templates.

// A child rectangle of the given size at the given anchored position.
engine::Ref<engine::RectTransform> Element(const std::string& name, engine::Transform parent, engine::Vector2 position,
                                           engine::Vector2 size);

// A centred, plain-text label in the services' text colour that never takes a touch.
engine::Ref<engine::Label> PlainLabel(engine::Object object, int fontSize);

}  // namespace services
