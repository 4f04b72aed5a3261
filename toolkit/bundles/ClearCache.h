#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// A button's way to wipe the bundle cache and everything the app keeps in its data folder.
class ClearCache : public engine::Component {
    ENGINE_REFLECT(ClearCache);

public:
    void OnButtonClicked();
};

}  // namespace toolkit
