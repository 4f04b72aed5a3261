#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace kitchen {

// The produce name an item goes into the ice-cream machine by.
class IceMashineIDItem : public engine::Component {
    ENGINE_REFLECT(IceMashineIDItem);

public:
    std::string _name;
    const std::string& Name() const { return _name; }
};

}  // namespace kitchen
