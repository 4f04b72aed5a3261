#pragma once
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Assets.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"

namespace services {

// One page of the parents' area: its menu label (also the menu entry's object name), the
// entry's icon and the page template, whose root carries a PageSetup.
class PageData : public engine::DataAsset {
    ENGINE_REFLECT(PageData);

public:
    std::string Name;
    engine::AssetRef<engine::Sprite> MenuIcon;
    engine::TemplateRef Content;
};

}  // namespace services
